#pragma once
// A second factor of a refined model's matrix, for the stiff frames whose
// factor in double fails or does not resolve them: each element's matrix
// summed in extended precision (64-bit mantissa) and factored L D L^T in
// the band of the system's numbering. Where a member is 1e14 times stiffer
// than the others, the double's sums keep 1e-2 of the soft members' terms
// at the nodes they share with it, this one 1e-5: its pivots' signs then
// tell the inertia (K - G past its first buckling load or not), and its
// solves precondition the refinement at a rate of about 1e-5.

#include "solver/Inerzia.h"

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
    // The negative pivots, reliable where no pivot lies within the
    // rounding of what cancelled in it.
    const Inerzia& Conta() const { return inerzia_; }
    // x = A^-1 x for the k columns (n rows each, program order) attive
    // marks (all when empty).
    void Risolvi(double* x, int k, const std::vector<bool>& attive) const;

private:
    bool Costruisci(const accuratezza::ModelloRaffinato& m, const SistemaGlobale& MK);

    int n_ = 0, kd_ = 0;
    std::vector<int> interno_;     // program freedom (0-based) -> band row
    std::vector<long double> l_;   // column j's rows j..j+kd, the diagonal d_j
    Inerzia inerzia_;
};

} // namespace brumak
