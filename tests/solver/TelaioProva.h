#pragma once
// A small plane frame built in code for the solver tests: nodes, elements
// with their section values, and what the tests need around them (global
// element matrices, assembly into the band and into a dense matrix, the
// forces that the elements exert on a node).

#include "common/Vettore.h"
#include "model/RigidezzaElemento.h"
#include "solver/SistemaGlobale.h"

#include <array>
#include <vector>

namespace brumak::test {

struct AstaProva {
    int i = 0, j = 0;
    double EA = 0, EJ = 0;
    int tipo = TipoBeam;
};

struct TelaioProva {
    std::vector<std::array<double, 2>> nodi; // node k at index k - 1
    std::vector<AstaProva> aste;

    int Nodo(double x, double y);
    void Asta(int i, int j, double EA, double EJ, int tipo = TipoBeam);
    int nGdl() const { return 3 * static_cast<int>(nodi.size()); }

    std::vector<Collegamento> Collegamenti() const;
    Vettore<int> NCODE(const AstaProva& a) const;
    double Lunghezza(const AstaProva& a) const;
    // The element's 6 x 6 matrix in global axes.
    Matrice<double> MatriceGlobale(const AstaProva& a) const;

    // Sizes s for this frame and adds every element.
    void Assembla(SistemaGlobale& s, int nCasi) const;
    // The same stiffness as a dense nGdl x nGdl matrix.
    Matrice<double> AssemblaDensa() const;
    // Support reaction (X, Y, moment) at node k, which carries no load of its own,
    // for the displacements of column c of Spost: the sum of the element end
    // forces K_e * d_e at that node.
    std::array<double, 3> Reazione(int k, const Matrice<double>& Spost, int c) const;
};

// Dense LU solve (dgesv) of A x = B; returns false on a singular matrix.
bool RisolviDenso(Matrice<double> A, Matrice<double>& B);

} // namespace brumak::test
