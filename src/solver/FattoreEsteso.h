#pragma once
// A second factor of a refined model's matrix, for the stiff frames whose
// factor in double fails or does not resolve them: each element's matrix
// summed in extended precision (64-bit mantissa) and factored L D L^T in
// the band of the system's numbering. Where a member is 1e14 times stiffer
// than the others, the double's sums keep 1e-2 of the soft members' terms
// at the nodes they share with it, this one 1e-5: its pivots' signs then
// tell the inertia (K - G past its first buckling load or not), and its
// solves precondition the refinement at a rate of about 1e-5.

#include "common/MemoriaGrande.h"
#include "solver/Inerzia.h"

#include <cstddef>
#include <vector>

namespace brumak {

class SistemaGlobale;

namespace accuratezza {
class ModelloRaffinato;
}

class FattoreEsteso {
public:
    // From the elements' matrices of analysis TipoAnal (the geometric part
    // with them in second order), the restrained freedoms taken as rows and
    // columns of the identity; MK gives the numbering and the band. False
    // where a pivot is zero or not finite, or the memory is not there: no
    // factor then.
    bool Costruisci(int TipoAnal, const SistemaGlobale& MK);
    // The most memory a factor may take, in bytes, where set lower than
    // what the machine has free (MemoriaLibera): a model whose factor
    // would take more has none, and keeps the route of one too large for
    // the memory, never the system's end of a process out of it.
    static std::size_t& MemoriaMassima();
    // Three quarters of what the machine can still give without swapping,
    // in bytes: the rest of the run takes its share too.
    static std::size_t MemoriaLibera();
    // Whether the factor of MK's numbering and band fits in it, with `resa`
    // bytes given back before it is built.
    static bool Entra(const SistemaGlobale& MK, std::size_t resa = 0);
    // For tests: every build fails, as one that met a zero pivot or found
    // no memory.
    static bool& Guasta();
    // The negative pivots, reliable where no pivot lies within the
    // rounding of what cancelled in it.
    const Inerzia& Conta() const { return inerzia_; }
    // x = A^-1 x for the k columns (n rows each, program order) attive
    // marks (all when empty). One solve at a time: its work columns are
    // the factor's.
    void Risolvi(double* x, int k, const std::vector<bool>& attive) const;

private:
    bool Costruisci(const accuratezza::ModelloRaffinato& m, const SistemaGlobale& MK);

    // Where row i's term of column j (i - kd <= j <= i) stands: rows of kd +
    // 1 terms, the diagonal (d_i) last; each term v = alto + basso.
    std::size_t Posto(int i, int j) const {
        return static_cast<std::size_t>(i) * (static_cast<std::size_t>(kd_) + 1) + static_cast<std::size_t>(j - i + kd_);
    }
    void Libera();
    double* Alto() const { return reinterpret_cast<double*>(alto_.data()); }
    double* Basso() const { return reinterpret_cast<double*>(basso_.data()); }
    int n_ = 0, kd_ = 0;
    std::vector<int> interno_;            // program freedom (0-based) -> band row
    // The factor, row by row, in two doubles; of the rows above the band's
    // width, the terms left of column 0 are never written nor read.
    BloccoGrande alto_, basso_;
    Inerzia inerzia_;
    // The solves' columns in two doubles, kept from one solve to the next.
    mutable std::vector<double> y1_, y2_;
};

} // namespace brumak
