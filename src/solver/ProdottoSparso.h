#pragma once
// A symmetric matrix kept by its non-zero terms only, for the products of an
// eigen run. The band store holds every term within the half band; a frame
// numbered storey by storey uses about one in eight of them, and an eigen
// run multiplies hundreds of times.

#include "common/MemoriaGrande.h"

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
    // y = A x with x'A x and |x|'|A||x| from the same pass over the terms;
    // x'A x is summed again as Forma does when its terms cancel far.
    void MoltiplicaForma(const double* x, double* y, double& xAx, double& assoluta) const;
    // y = |A||x|: what the rounding of each term of A x is measured against.
    void MoltiplicaAssoluta(const double* x, double* y) const;
    // x'A x, summed as if in twice the precision (each product exact in two
    // parts, each sum with its rounding error kept), and |x|'|A||x|.
    void Forma(const double* x, double& xAx, double& assoluta) const;
    std::size_t Termini() const { return valore_.size() + diagonale_.size(); }
    // The order: the number of kept freedoms.
    int Ordine() const { return static_cast<int>(diagonale_.size()); }
    // A(r, r), reduced numbering.
    double Diagonale(int r) const { return diagonale_[static_cast<std::size_t>(r)]; }
    // f(r, c, v) for each kept term v = A(r, c) = A(c, r), once per pair
    // (r <= c, reduced numbering; the diagonal too).
    template <class F>
    void PerOgniTermine(F&& f) const {
        const int n = static_cast<int>(diagonale_.size());
        for (int r = 0; r < n; ++r) {
            f(r, r, diagonale_[static_cast<std::size_t>(r)]);
            for (int q = inizio_[static_cast<std::size_t>(r)]; q < inizio_[static_cast<std::size_t>(r) + 1]; ++q)
                f(r, colonna_[static_cast<std::size_t>(q)], valore_[static_cast<std::size_t>(q)]);
        }
    }

    // f(r, c, a, b) for each position where this matrix or B (of the same
    // order) keeps a term, once: a = A(r, c), b = B(r, c), 0 where one has
    // none. Row by row, the two rows' terms merged on chiave(r, c); false
    // when a row's terms did not come in ascending chiave, and a position
    // may then have been visited twice, once for each matrix.
    template <class C, class F>
    bool PerOgniTermineCon(const ProdottoSparso& B, C&& chiave, F&& f) const {
        const int n = Ordine();
        bool ordinati = true;
        for (int r = 0; r < n; ++r) {
            const std::size_t rr = static_cast<std::size_t>(r);
            f(r, r, diagonale_[rr], B.diagonale_[rr]);
            int p = inizio_[rr], q = B.inizio_[rr];
            const int p1 = inizio_[rr + 1], q1 = B.inizio_[rr + 1];
            auto cp = [&] { return chiave(r, colonna_[static_cast<std::size_t>(p)]); };
            auto cq = [&] { return chiave(r, B.colonna_[static_cast<std::size_t>(q)]); };
            bool prima = true;
            decltype(cp()) ultima{};
            auto segna = [&](auto k) {
                if (!prima && !(ultima < k)) ordinati = false;
                ultima = k;
                prima = false;
            };
            while (p < p1 || q < q1) {
                if (q == q1 || (p < p1 && cp() < cq())) {
                    segna(cp());
                    f(r, colonna_[static_cast<std::size_t>(p)], valore_[static_cast<std::size_t>(p)], 0.0);
                    ++p;
                } else if (p == p1 || cq() < cp()) {
                    segna(cq());
                    f(r, B.colonna_[static_cast<std::size_t>(q)], 0.0, B.valore_[static_cast<std::size_t>(q)]);
                    ++q;
                } else {
                    segna(cp());
                    f(r, colonna_[static_cast<std::size_t>(p)], valore_[static_cast<std::size_t>(p)],
                      B.valore_[static_cast<std::size_t>(q)]);
                    ++p;
                    ++q;
                }
            }
        }
        return ordinati;
    }

private:
    // Splits the rows in two halves of about as many terms, for two threads.
    void dividi();
    // Rows r0..r1-1: y(r) = A(r, r) x(r) + the row's terms; the terms' mirror
    // images go to y(c) for c < limite, added to
    // oltre[c - limite] beyond (nullptr when no column reaches limite).
    // With Assoluta, returns the rows' share of |x|'|A||x|.
    template <bool Assoluta>
    double righe(int r0, int r1, const double* x, double* y, double* oltre, int limite) const;
    template <bool Assoluta>
    double prodotto(const double* x, double* y) const;

    // Megabytes for a large model, filled as soon as made: on huge pages.
    VettoreGrande<double> diagonale_;
    // Terms above the diagonal, row by row: row r's columns c > r.
    VettoreGrande<int> inizio_, colonna_;
    VettoreGrande<double> valore_;
    // Split at row meta_ (0: not split). The first half's mirror terms that
    // fall in the second half's rows are summed apart in oltre_ and added
    // after both, so the two halves write disjoint entries.
    int meta_ = 0;
    int primaOltre_ = 0; // first row of the first half with a column >= meta_
    mutable std::vector<double> oltre_;
};

} // namespace brumak
