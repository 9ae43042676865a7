/*
 * Builds an element's geometric stiffness in local axes from its axial force. MKGeo_ElemLocale
 * chooses between the truss terms, the cubic beam matrix and the release route; MKGeo_ElemLocale6
 * repeats the first two on a fixed array. The release route fills only the upper terms of v1,
 * theta1 and theta2 by one of three methods, then derives the v2 terms by equilibrium and mirrors
 * the triangle. MoltiplicaMKGeo is a separate last step on a finished matrix.
 */
#include "model/RigidezzaGeometrica.h"

#include "model/Svincoli.h"

#include <algorithm>
#include <stdexcept>

namespace brumak {

namespace {
void Azzera6(Matrice<double>& M) { M.ReDim(1, 6, 1, 6); }

// T^T H T: H seen through the freedoms T carries it to.
template <int n>
void Congruenza(const double (&T)[n][n], const double (&H)[n][n], double (&GT)[n][n]) {
    // GT must be a different array from T and H, because both are still being read while its
    // entries accumulate.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            GT[r][c] = 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) GT[r][c] += T[i][r] * H[i][j] * T[j][c];
        }
}
} // namespace

void MKGeo_ElemLocale(Matrice<double>& G, const DatiRigidezza& d, double N, const Vettore<double>& EndRel,
                      double FattoreModo) {
    // A truss stays out of the release route even when it is flagged with releases, since its
    // matrix has no rotational terms to release.
    if (d.SvincoliPresenti && d.tipo != TipoTruss) {
        MKGeo_Svincoli(G, d, N, EndRel);
        return;
    }
    Azzera6(G);
    const double L = d.Luce;
    if (d.tipo == TipoTruss) {
        // Only the transverse freedoms: the chord's rotation under N.
        G(2, 2) = DivisioneControllata(N, L);
        G(2, 5) = -G(2, 2);
        G(5, 2) = G(2, 5);
        G(5, 5) = G(2, 2);
        return;
    }
    G(2, 2) = 36;
    G(2, 3) = 3 * L;
    G(2, 5) = -36;
    G(2, 6) = 3 * L;
    G(3, 3) = 4 * L * L;
    G(3, 5) = -3 * L;
    G(3, 6) = -L * L;
    G(5, 5) = 36;
    G(5, 6) = -3 * L;
    G(6, 6) = 4 * L * L;
    SimmetrizzaMatrice(G, 6);
    // With N = 300 and L = 2, f is 5 before FattoreModo, so G(2, 2) = 36 * 5 = 180 and G(3, 3) =
    // 16 * 5 = 80.
    const double f = DivisioneControllata(N / 30, L) * FattoreModo;
    for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i) G(i, j) *= f;
}

void MKGeo_ElemLocale6(double (&G)[6][6], const DatiRigidezza& d, double N, double FattoreModo) {
    // Stricter than the general form: a truss flagged with releases throws here too.
    if (d.SvincoliPresenti) throw std::logic_error("element with releases in the plain geometric stiffness");
    for (auto& riga : G)
        for (double& v : riga) v = 0;
    const double L = d.Luce;
    if (d.tipo == TipoTruss) {
        G[1][1] = DivisioneControllata(N, L);
        G[1][4] = -G[1][1];
        G[4][1] = G[1][4];
        G[4][4] = G[1][1];
        return;
    }
    G[1][1] = 36;
    G[1][2] = 3 * L;
    G[1][4] = -36;
    G[1][5] = 3 * L;
    G[2][2] = 4 * L * L;
    G[2][4] = -3 * L;
    G[2][5] = -L * L;
    G[4][4] = 36;
    G[4][5] = -3 * L;
    G[5][5] = 4 * L * L;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < i; ++j) G[i][j] = G[j][i];
    // Every entry, the zeros too, as the general form does.
    const double f = DivisioneControllata(N / 30, L) * FattoreModo;
    // N / 30, the division by L and FattoreModo follow the order of the general form; regrouping
    // them could change the last bit.
    for (auto& riga : G)
        for (double& v : riga) v *= f;
}

void GeometricaCubica(double (&B)[4][4], double N, double L) {
    const double f = DivisioneControllata(N / 30, L);
    const double b[4][4] = {{36, 3 * L, -36, 3 * L},
                            {3 * L, 4 * L * L, -3 * L, -L * L},
                            {-36, -3 * L, 36, -3 * L},
                            {3 * L, -L * L, -3 * L, 4 * L * L}};
    // All sixteen entries are filled, not just a triangle, because Congruenza reads the whole
    // matrix.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) B[i][j] = f * b[i][j];
}

void MolleRigidezzeGeo(double Det, double Fi11, double Fi22, double Fi21, double m1, double m2, double beta,
                       double& M1, double& M2) {
    // Turns the first-order end moments into second-order end rotations, which MolleRigidezze then
    // solves like any imposed pair. With m1 = 360 and m2 = 0 they are 8 beta and -7 beta.
    const double Fi10 = beta * (m1 / 45 - 7 * m2 / 360);
    const double Fi20 = beta * (m2 / 45 - 7 * m1 / 360);
    MolleRigidezze(Det, Fi11, Fi22, Fi21, Fi10, Fi20, M1, M2);
}

void MKGeo_SvincoloTrasversale(Matrice<double>& G, double N, double L, double a, double b) {
    const double g = N * L / 3;
    if (a == 0 && b == 0) {
        G(3, 3) = g;
        G(3, 6) = g / 2;
        G(6, 6) = g;
    } else {
        // T^T H T, T the member's end rotations of the nodes', H the above.
        const double T[2][2] = {{1 - a, a}, {b, 1 - b}};
        const double H[2][2] = {{g, g / 2}, {g / 2, g}};
        double GT[2][2];
        Congruenza(T, H, GT);
        G(3, 3) = GT[0][0];
        G(3, 6) = GT[0][1];
        G(6, 6) = GT[1][1];
    }
    G(2, 2) = 0;
    G(2, 3) = 0;
    G(2, 6) = 0;
}

void MKGeo_Svincoli(Matrice<double>& G, const DatiRigidezza& d, double N, const Vettore<double>& EndRel) {
    Azzera6(G);
    double Fi11 = 0, Fi22 = 0, Fi21 = 0, Det = 0;
    MolleCoefInfluenza(Fi11, Fi22, Fi21, Det, d, EndRel);
    const double L = d.Luce;
    const double beta = -DivisioneControllata(N * L * L * L, d.EJ * d.EJ);
    // A transverse release at either end is tested before the transverse springs, so it decides
    // the route even when the other end has a spring.
    if (EndRel(2) == 0 || EndRel(5) == 0) {
        // The springs take their shares of the constant moment's rotation,
        // as the elastic terms 1 / Fi11 do.
        double a = 0, b = 0;
        if (EndRel(3) != -1 || EndRel(6) != -1) {
            double kR1 = 0, kR2 = 0;
            MolleRigidezzeControllo(kR1, kR2, 'R', d, EndRel);
            a = 1 / (kR1 * Fi11);
            b = 1 / (kR2 * Fi11);
        }
        MKGeo_SvincoloTrasversale(G, N, L, a, b);
    } else if (MolleTrasversali(EndRel)) {
        // A transverse spring turns the member's chord apart from the
        // nodes': the member's own consistent G on its own end freedoms,
        // T^T G T, T how they follow the nodes'.
        double T[4][4];
        MolleSpostamentiPropri(T, d, EndRel);
        double B[4][4];
        GeometricaCubica(B, N, L);
        double GT[4][4];
        Congruenza(T, B, GT);
        // Index 2 of the 4 x 4 order is v2; it is skipped here because its terms follow from those
        // of v1 below.
        G(2, 2) = GT[0][0];
        G(2, 3) = GT[0][1];
        G(2, 6) = GT[0][3];
        G(3, 3) = GT[1][1];
        G(3, 6) = GT[1][3];
        G(6, 6) = GT[3][3];
    } else {
        double m1 = 0, m2 = 0, M1 = 0, M2 = 0;
        // Unit rotation of the start.
        MolleRigidezze(Det, Fi11, Fi22, Fi21, -1, 0, m1, m2);
        MolleRigidezzeGeo(Det, Fi11, Fi22, Fi21, m1, m2, beta, M1, M2);
        G(3, 3) = M1;
        G(6, 3) = M2; // replaced by its mirror below
        // Unit rotation of the end.
        MolleRigidezze(Det, Fi11, Fi22, Fi21, 0, -1, m1, m2);
        MolleRigidezzeGeo(Det, Fi11, Fi22, Fi21, m1, m2, beta, M1, M2);
        G(3, 6) = M1;
        G(6, 6) = M2;
        // Unit transverse displacement of the start: the chord turns by 1/L.
        const double chord = -DivisioneControllata(1, L);
        // Both ends turn equally against the chord, so the same value goes in twice: -0.25 each
        // for L = 4, a quarter of the unit rotation states.
        MolleRigidezze(Det, Fi11, Fi22, Fi21, chord, chord, m1, m2);
        MolleRigidezzeGeo(Det, Fi11, Fi22, Fi21, m1, m2, beta, M1, M2);
        G(2, 3) = M1;
        G(2, 6) = M2;
        // Shear from the two end moments plus the axial force on the tilted chord. With the cubic
        // matrix's own terms for N = 10 and L = 2, (1 + 1) / 2 + 10 / 2 = 6, which equals 36 * 10
        // / (30 * 2).
        G(2, 2) = DivisioneControllata(G(2, 3) + G(2, 6), L) + DivisioneControllata(N, L);
    }
    // Shared by all three routes, so it must follow them: the v2 terms are the opposites of the v1
    // terms, and a pure translation gives no force.
    G(3, 5) = -G(2, 3);
    G(5, 6) = -G(2, 6);
    G(2, 5) = -G(2, 2);
    G(5, 5) = G(2, 2);
    SimmetrizzaMatrice(G, 6);
}

void MoltiplicaMKGeo(Matrice<double>& G, int TipoAnal, float q2, float qFrequenze, float qSpettrale) {
    float q = 0;
    switch (TipoAnal) {
    case AnalisiSecondoOrdine: q = q2; break;
    case AnalisiFrequenze: q = qFrequenze; break;
    case AnalisiSpettrale: q = qSpettrale; break;
    default: return;
    }
    // Written as a negated test so that a NaN factor also becomes 1; 0.8 becomes 1 and 1.3 stays.
    if (!(q >= 1)) q = 1;
    for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i) G(i, j) *= q;
}

} // namespace brumak
