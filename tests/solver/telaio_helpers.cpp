/*
 * Builds small plane frames for tests from a list of nodes and a list of members that refer to
 * nodes by number. One routine turns a member into its 6 x 6 global matrix, and the global system,
 * the dense matrix and the node forces all draw on it with the same freedom numbering. Nodes and
 * members must be added before anything is assembled, and no supports are applied here.
 */
#include "TelaioProva.h"

#include "solver/Lapack.h"

#include <cmath>

namespace brumak::test {

// Returns the size after the insertion, so node numbers start at 1 and lookups in nodi subtract 1.
int TelaioProva::Nodo(double x, double y) {
    nodi.push_back({x, y});
    return static_cast<int>(nodi.size());
}

void TelaioProva::Asta(int i, int j, double EA, double EJ, int tipo) { aste.push_back({i, j, EA, EJ, tipo}); }

std::vector<Collegamento> TelaioProva::Collegamenti() const {
    std::vector<Collegamento> c;
    for (const auto& a : aste) c.emplace_back(a.i, a.j);
    return c;
}

Vettore<int> TelaioProva::NCODE(const AstaProva& a) const {
    Vettore<int> v(1, 6);
    for (int k = 1; k <= 3; ++k) {
        // Three consecutive freedoms per node, from 1: a member from node 1 to node 3 gets 1, 2,
        // 3, 7, 8, 9.
        v(k) = 3 * (a.i - 1) + k;
        v(k + 3) = 3 * (a.j - 1) + k;
    }
    return v;
}

double TelaioProva::Lunghezza(const AstaProva& a) const {
    return std::hypot(nodi[a.j - 1][0] - nodi[a.i - 1][0], nodi[a.j - 1][1] - nodi[a.i - 1][1]);
}

Matrice<double> TelaioProva::MatriceGlobale(const AstaProva& a) const {
    const double L = Lunghezza(a);
    // Direction cosines from node i to node j; the two nodes must not coincide, since L divides.
    const double c = (nodi[a.j - 1][0] - nodi[a.i - 1][0]) / L, s = (nodi[a.j - 1][1] - nodi[a.i - 1][1]) / L;
    Matrice<double> St;
    MK_ElemLocale(St, DatiRigidezza{L, a.EJ, a.EA, a.tipo, false});
    RuotaInGlobale(St, c, s);
    return St;
}

void TelaioProva::Assembla(SistemaGlobale& s, int nCasi) const {
    s.Dimensiona(static_cast<int>(nodi.size()), Collegamenti(), nCasi);
    for (const auto& a : aste) s.AggiungiBlocco(NCODE(a), MatriceGlobale(a));
}

Matrice<double> TelaioProva::AssemblaDensa() const {
    Matrice<double> K(nGdl(), nGdl());
    for (const auto& a : aste) {
        Vettore<int> g = NCODE(a);
        Matrice<double> St = MatriceGlobale(a);
        for (int p = 1; p <= 6; ++p)
            for (int q = 1; q <= 6; ++q) K(g(p), g(q)) += St(p, q);
    }
    return K;
}

std::array<double, 3> TelaioProva::Reazione(int k, const Matrice<double>& Spost, int c) const {
    std::array<double, 3> f{0, 0, 0};
    for (const auto& a : aste) {
        if (a.i != k && a.j != k) continue;
        Vettore<int> g = NCODE(a);
        Matrice<double> St = MatriceGlobale(a);
        // Rows 1 to 3 are the forces at end i, rows 4 to 6 those at end j.
        const int base = a.i == k ? 0 : 3;
        for (int r = 1; r <= 3; ++r)
            for (int q = 1; q <= 6; ++q) f[r - 1] += St(base + r, q) * Spost(g(q), c);
    }
    return f;
}

// A is taken by value because dgesv_ overwrites it with its factors; B receives the solution,
// valid only when true is returned.
bool RisolviDenso(Matrice<double> A, Matrice<double>& B) {
    int n = A.Righe(), nrhs = B.Colonne(), info = 0;
    std::vector<int> ipiv(static_cast<std::size_t>(n));
    dgesv_(&n, &nrhs, A.data(), &n, ipiv.data(), B.data(), &n, &info);
    return info == 0;
}

} // namespace brumak::test
