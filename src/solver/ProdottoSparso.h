#pragma once
// A symmetric matrix kept by its non-zero terms only, for the products of an
// eigen run. The band store holds every term within the half band; a frame
// numbered storey by storey uses about one in eight of them, and an eigen
// run multiplies hundreds of times.

#include <vector>

namespace brumak {

class SistemaGlobale;

class ProdottoSparso {
public:
    ProdottoSparso() = default;
    // The terms of MK between the kept program freedoms 'gdl' (ascending),
    // renumbered 0..gdl.size()-1 in that order.
    ProdottoSparso(const SistemaGlobale& MK, const std::vector<int>& gdl);
    // y = A x, vectors in the reduced numbering.
    void Moltiplica(const double* x, double* y) const;
    std::size_t Termini() const { return valore_.size() + diagonale_.size(); }

private:
    std::vector<double> diagonale_;
    // Terms above the diagonal, row by row: row r's columns c > r.
    std::vector<int> inizio_, colonna_;
    std::vector<double> valore_;
};

} // namespace brumak
