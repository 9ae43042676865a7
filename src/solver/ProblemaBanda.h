#pragma once
// The eigen problem on the banded global store (see solver/Arpack.h).

#include "solver/ProblemaAutovalori.h"
#include "solver/ProdottoSparso.h"

#include <memory>
#include <vector>

namespace brumak {

class SistemaGlobale;

// The banded global store. K holds the restraints (unit row and column);
// B has K's numbering (DimensionaCome) or is the diagonal vector Bdiag
// (program freedom i at index i - 1). 'gdl' lists the kept program freedoms,
// ascending: reduced freedom r is program freedom gdl[r - 1]. K's kept terms
// are taken at construction and K - sigma B is composed from them every
// time: K's values are not read again, and its store may be the one that
// K - sigma B is written to. A banded B is used up: its terms between kept
// freedoms are kept apart, and its store becomes the store of K - sigma B
// (no other band of the model's size); B must outlive the problem, and what
// it holds afterwards is no matrix of the model. With diagonal masses
// K - sigma M goes to 'spostata' when given (K's own store, or another; its
// content is lost), otherwise to a store of the problem's own.
class ProblemaBanda : public ProblemaAutovalori {
public:
    ProblemaBanda(const SistemaGlobale& K, SistemaGlobale& B, std::vector<int> gdl);
    // K given by its kept terms, ProdottoSparso(K, gdl), taken before K's
    // store was cleared for B: one band store serves K, B and K - sigma B.
    ProblemaBanda(ProdottoSparso Ks, SistemaGlobale& B, std::vector<int> gdl);
    ProblemaBanda(const SistemaGlobale& K, std::vector<double> Bdiag, std::vector<int> gdl,
                  SistemaGlobale* spostata = nullptr);
    ~ProblemaBanda() override;
    int n() const override { return static_cast<int>(gdl_.size()); }
    double DiagonaleB(int i) const override;
    std::vector<int> RigheB() const override;
    void MoltiplicaK(const double* x, double* y) const override;
    void MoltiplicaB(const double* x, double* y) const override;
    FormeQuadratiche Prodotti(const double* x, double* kx, double* bx) const override;
    void NormeAssolute(const double* x, double& k, double& b) const override;
    bool FattorizzaSpostato(double sigma) override;
    bool SpostatoDefinito() const override { return spostatoDefinito_; }
    bool FattoriDefiniti(double& sigma) const override {
        sigma = sigmaFattori_;
        return fattoriDefiniti_;
    }
    void RisolviSpostato(double* x) const override;
    bool FattorizzaTenuti(const std::vector<int>& tenuti) override;
    bool KDefinita() const override { return kDefinita_; }
    Inerzia ContaNegativi(double sigma) override;
    Inerzia ContaNegativiPivotato(double sigma) override;
    const std::vector<int>& Gdl() const { return gdl_; }

private:
    void Espandi(const double* x) const;
    // B x, x'B x and |x|'|B||x| of the diagonal masses.
    void FormaMasse(const double* x, double* bx, double& xBx, double& aBa) const;
    // K - sigma B into A_, from the kept terms; with 'ridotti' (zeros on
    // entry), the largest |entry| of each kept row by its reduced number.
    // With 'tenuti' (by reduced number, sigma 0): those freedoms held, a
    // unit row and column each.
    void Componi(double sigma, double* ridotti = nullptr, const std::vector<char>* tenuti = nullptr);
    // Where Componi writes in A_'s store (its numbering is K's): the band
    // position of each kept freedom by its reduced number, and of each
    // restrained one. Taken once.
    std::vector<int> bandaRidotta_, bandaVincolata_;
    void MappaBanda();
    std::size_t posizione(int r, int c) const;
    // The largest |entry| of each row of the last K - sigma B counted,
    // program order; then the kept rows' by reduced number.
    std::vector<double> massimi_;
    bool kDefinita_ = false, spostatoDefinito_ = false;
    // The factors in A_'s store now are a Cholesky factor of K - sigmaFattori_ B.
    bool fattoriDefiniti_ = false;
    double sigmaFattori_ = 0;

    const SistemaGlobale* K_ = nullptr; // for its numbering, when A_ has none yet
    bool Bbanda_ = false;
    std::vector<double> Bdiag_;
    std::vector<int> gdl_;
    ProdottoSparso Ks_, Bs_; // the products, on the non-zero terms of K and of a banded B
    std::unique_ptr<SistemaGlobale> proprio_;
    SistemaGlobale* A_ = nullptr; // K - sigma B: B's store, the one given, or proprio_
    bool Anumerato_ = false;      // A_ has K's numbering already
    bool comeK_ = false;          // A_ is K's store, still as K was given
    mutable std::vector<double> pieno_;
};

} // namespace brumak
