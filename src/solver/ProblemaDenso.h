#pragma once
// The eigen problem on small full matrices (the check window, tests).

#include "solver/ProblemaAutovalori.h"

#include <vector>

namespace brumak {

// Small full matrices (1..n, 1..n), copied.
class ProblemaDenso : public ProblemaAutovalori {
public:
    ProblemaDenso(const Matrice<double>& K, const Matrice<double>& M, int n);
    int n() const override { return n_; }
    double DiagonaleB(int i) const override { return M_(i, i); }
    std::vector<int> RigheB() const override;
    void MoltiplicaK(const double* x, double* y) const override;
    void MoltiplicaB(const double* x, double* y) const override;
    FormeQuadratiche Prodotti(const double* x, double* kx, double* bx) const override;
    void NormeAssolute(const double* x, double& k, double& b) const override;
    bool FattorizzaSpostato(double sigma) override;
    void RisolviSpostato(double* x) const override;
    bool FattorizzaTenuti(const std::vector<int>& tenuti) override;
    bool KDefinita() const override { return kDefinita_; }
    // The factors of K proved positive definite (an LU of it solves as well).
    bool FattoriDefiniti(double& sigma) const override {
        sigma = 0;
        return fattoriK_;
    }
    Inerzia ContaNegativi(double sigma) override;

private:
    // LU_ into its pivoted factors; false when singular.
    bool FattorizzaLU();
    bool kDefinita_ = false, kProvata_ = false, fattoriK_ = false;
    int n_;
    Matrice<double> K_, M_, LU_;
    std::vector<int> ipiv_;
};

} // namespace brumak
