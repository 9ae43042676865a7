#pragma once
// Element matrices built by the tests themselves, to check the assembly and
// the end forces against: the elastic stiffness and the geometric stiffness
// of a plane beam or truss in local axes from their closed forms, and the
// turn into global axes. A beam with releases or springs takes its local
// matrices from the release formulation (tested on its own), so that the
// checks cover what the assembly and the end forces do with them.
#include "model/Elemento.h"
#include "model/RigidezzaGeometrica.h"

#include <array>

namespace brumak::test {

using Matrice6 = std::array<std::array<double, 6>, 6>;

// Elastic stiffness in local axes (u1, v1, theta1, u2, v2, theta2).
inline Matrice6 RigidezzaLocaleProva(const Elemento& e) {
    Matrice6 K{};
    if (e.SvincoliPresenti) {
        Matrice<double> M;
        e.MK_ElemLocale(M);
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 6; ++b) K[a][b] = M(a + 1, b + 1);
        return K;
    }
    const DatiRigidezza d = e.DatiRigidezzaEl();
    const double L = d.Luce, k = d.EA / L;
    K[0][0] = K[3][3] = k;
    K[0][3] = K[3][0] = -k;
    if (d.tipo == TipoTruss) return K;
    const double EJ = d.EJ, a = 12 * EJ / (L * L * L), b = 6 * EJ / (L * L), c = 4 * EJ / L, f = 2 * EJ / L;
    const double v[4][4] = {{a, b, -a, b}, {b, c, -b, f}, {-a, -b, a, -b}, {b, f, -b, c}};
    const int q[4] = {1, 2, 4, 5};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) K[q[i]][q[j]] = v[i][j];
    return K;
}

// Geometric stiffness in local axes for axial force N (compression
// positive): a truss N/L on its transverse freedoms; a beam without releases
// N/(30L) times the cubic-beam matrix, times 'fattore' (a buckling mode's
// load factor); a released or sprung beam the release formulation.
inline Matrice6 GeometricaLocaleProva(const Elemento& e, double N, double fattore = 1) {
    Matrice6 G{};
    const DatiRigidezza d = e.DatiRigidezzaEl();
    const double L = d.Luce;
    if (d.tipo == TipoTruss) {
        G[1][1] = G[4][4] = N / L;
        G[1][4] = G[4][1] = -N / L;
        return G;
    }
    if (e.SvincoliPresenti) {
        Matrice<double> M;
        MKGeo_ElemLocale(M, d, N, e.EndRel());
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 6; ++b) G[a][b] = M(a + 1, b + 1);
        return G;
    }
    const double v[4][4] = {
        {36, 3 * L, -36, 3 * L}, {3 * L, 4 * L * L, -3 * L, -L * L}, {-36, -3 * L, 36, -3 * L}, {3 * L, -L * L, -3 * L, 4 * L * L}};
    const int q[4] = {1, 2, 4, 5};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) G[q[i]][q[j]] = v[i][j] * N / (30 * L) * fattore;
    return G;
}

// T M T^T, T the two blocks (c, -s, 0; s, c, 0; 0, 0, 1) of the element's direction.
inline Matrice6 InGlobaleProva(const Elemento& e, const Matrice6& M) {
    Matrice6 T{}, R{};
    for (int b = 0; b < 6; b += 3) {
        T[b][b] = T[b + 1][b + 1] = e.CosBeam;
        T[b][b + 1] = -e.SinBeam;
        T[b + 1][b] = e.SinBeam;
        T[b + 2][b + 2] = 1;
    }
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 6; ++k)
                for (int l = 0; l < 6; ++l) R[i][j] += T[i][k] * M[k][l] * T[j][l];
    return R;
}

} // namespace brumak::test
