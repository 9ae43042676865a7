/*
 * Builds the local stiffness of a beam or truss with released or sprung ends by adding
 * flexibilities in series and inverting them. MK_Svincoli drives it: axial terms first, then the
 * Fi coefficients, then unit displacements imposed one at a time, whose end moments are the
 * stiffness terms. Everything passes through arguments and no state is kept. A transverse release
 * takes its own path, because its Det of 0 cannot be divided by.
 */
#include "model/Svincoli.h"

#include "common/Errori.h"
#include "common/Messaggi.h"

#include <cmath>
#include <stdexcept>

namespace brumak {

namespace {
constexpr double Rigido = -1;
constexpr double FattoreLimite = 100000; // rigid = 1e5 * a, released = 1 / (1e5 * a)

bool IsRigido(double code) { return code == Rigido; }
} // namespace

double DivisioneControllata(double a, double b) {
    if (b == 0) throw ErroreNumerato(11, QStringLiteral("Division by zero"));
    const double r = a / b;
    if (!std::isfinite(r)) throw ErroreNumerato(6, QStringLiteral("Overflow"));
    return r;
}

bool SvincoliControlla(const Vettore<double>& EndRel, int iElemento) {
    bool presenti = false;
    int z = 0;
    for (int k = 1; k <= 6; ++k) {
        if (IsRigido(EndRel(k))) continue;
        presenti = true;
        if (EndRel(k) == 0) ++z;
    }
    const QString n = QString::number(iElemento);
    // The count is tested before the pairs: codes 1, 3 and 4 all 0 give z = 3 and the general
    // message, without the axial one.
    if (z >= 3) {
        MsgBox(QString::fromLatin1(MsgTroppiSvincoli) + n, vbCritical);
    } else if (z == 2) {
        if (EndRel(1) == 0 && EndRel(4) == 0)
            MsgBox(QString::fromLatin1(MsgAssialeNulla) + n);
        else if (EndRel(2) == 0 && EndRel(5) == 0)
            MsgBox(QString::fromLatin1(MsgTrasversaleNulla) + n);
    }
    return presenti;
}

void MolleRigidezzeControllo(double& k1, double& k2, char Ist, const DatiRigidezza& d,
                             const Vettore<double>& EndRel) {
    const double L = d.Luce;
    double a = 0;
    switch (Ist) {
    case 'R':
        k1 = EndRel(3);
        k2 = EndRel(6);
        a = DivisioneControllata(4 * d.EJ, L);
        break;
    case 'Y':
        k1 = EndRel(2);
        k2 = EndRel(5);
        a = DivisioneControllata(12 * d.EJ, L * L * L);
        break;
    case 'X':
        k1 = EndRel(1);
        k2 = EndRel(4);
        a = DivisioneControllata(d.EA, L);
        break;
    default:
        throw std::invalid_argument("kind of freedom other than X, Y, R");
    }
    // A zero EA or EJ makes b zero and stops at the next line with error 11, before a caller
    // divides by k1 or k2.
    const double b = a * FattoreLimite;
    const double c = DivisioneControllata(1, b);
    // Rigid must be replaced before the lower bound is applied, or -1 would be raised to c, the
    // softest spring. With a = 2, -1 becomes 200000, 0 becomes 0.000005 and 300 stays.
    for (double* k : {&k1, &k2}) {
        if (IsRigido(*k)) *k = b;
        if (*k < c) *k = c;
    }
}

void MolleAssiali(Matrice<double>& St, const DatiRigidezza& d, const Vettore<double>& EndRel) {
    St(1, 1) = DivisioneControllata(d.EA, d.Luce);
    const bool r1 = IsRigido(EndRel(1)), r4 = IsRigido(EndRel(4));
    if (!(r1 && r4)) {
        double k1 = 0, k2 = 0;
        MolleRigidezzeControllo(k1, k2, 'X', d, EndRel);
        double flex = 1 / St(1, 1);
        // One rigid end leaves just the other spring to add. With EA/L = 100 and k = 100, flex is
        // 0.01 + 0.01 and the term halves to 50.
        if (r1 || r4) flex += 1 / (r1 ? k2 : k1);
        else flex += 1 / k2 + 1 / k1;
        St(1, 1) = DivisioneControllata(1, flex);
    }
    St(1, 4) = -St(1, 1);
    St(4, 4) = St(1, 1);
}

void MolleCoefInfluenza(double& Fi11, double& Fi22, double& Fi21, double& Det, const DatiRigidezza& d,
                        const Vettore<double>& EndRel) {
    const double L = d.Luce;
    double kR1 = 0, kR2 = 0;
    MolleRigidezzeControllo(kR1, kR2, 'R', d, EndRel);
    const bool rot1 = !IsRigido(EndRel(3)), rot2 = !IsRigido(EndRel(6));

    if (EndRel(2) == 0 || EndRel(5) == 0) {
        Fi11 = DivisioneControllata(L, d.EJ);
        // One constant moment crosses both springs and the member, so their flexibilities add up;
        // a rigid end beside a sprung one still adds its tiny 1 / (1e5 * a).
        if (rot1 || rot2) Fi11 += 1 / kR1 + 1 / kR2;
        Fi22 = Fi11;
        Fi21 = 0;
        Det = 0;
        return;
    }

    const double f3 = DivisioneControllata(L, 3 * d.EJ);
    Fi11 = f3 + (rot1 ? 1 / kR1 : 0);
    Fi22 = f3 + (rot2 ? 1 / kR2 : 0);
    Fi21 = -DivisioneControllata(L, 6 * d.EJ);

    double kY1 = 0, kY2 = 0;
    MolleRigidezzeControllo(kY1, kY2, 'Y', d, EndRel);
    // A transverse spring lets the chord turn under the end shears.
    double t = 0;
    // A unit end moment makes a shear 1 / L, which moves the spring by 1 / (L * kY) and turns the
    // chord by that over L: 0.5, 0.005 and 0.0025 for L = 2, kY = 100. Both ends turn alike, so t
    // enters all three coefficients.
    if (!IsRigido(EndRel(2))) t = DivisioneControllata(1, L * L * kY1);
    if (!IsRigido(EndRel(5))) t += DivisioneControllata(1, L * L * kY2);
    Fi11 += t;
    Fi22 += t;
    Fi21 += t;
    Det = Fi11 * Fi22 - Fi21 * Fi21;
}

void MolleRigidezze(double Det, double Fi11, double Fi22, double Fi21, double Fi10, double Fi20, double& M1,
                    double& M2) {
    M1 = DivisioneControllata(Fi20 * Fi21 - Fi10 * Fi22, Det);
    M2 = DivisioneControllata(Fi10 * Fi21 - Fi20 * Fi11, Det);
}

bool MolleTrasversali(const Vettore<double>& EndRel) {
    auto molla = [](double c) { return !IsRigido(c) && c != 0; };
    return molla(EndRel(2)) || molla(EndRel(5));
}

void MolleSpostamentiPropri(double (&T)[4][4], const DatiRigidezza& d, const Vettore<double>& EndRel) {
    Matrice<double> St;
    MK_Svincoli(St, d, EndRel);
    double kY1 = 0, kY2 = 0, kR1 = 0, kR2 = 0;
    // St was built with these bounded values, so they must divide it here too: a released start
    // rotation has St(3, 3) close to kR1, which brings T[1][1] close to 0, and the raw code 0
    // would divide by zero.
    MolleRigidezzeControllo(kY1, kY2, 'Y', d, EndRel);
    MolleRigidezzeControllo(kR1, kR2, 'R', d, EndRel);
    const int gdl[4] = {2, 3, 5, 6};
    const double k[4] = {kY1, kR1, kY2, kR2};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            T[i][j] = i == j ? 1 : 0;
            // The spring carries the end force: the member's end lags the node by it.
            if (!IsRigido(EndRel(gdl[i]))) T[i][j] -= St(gdl[i], gdl[j]) / k[i];
        }
}

void MK_SvincoloTrasversale(Matrice<double>& St, double Fi22) {
    St(3, 3) = DivisioneControllata(1, Fi22);
    // Without shear the end moments are equal and opposite, hence the minus sign. The zeros of row
    // 2 also clear freedom 5, which MK_Svincoli derives from them.
    St(3, 6) = -St(3, 3);
    St(6, 6) = St(3, 3);
    St(2, 2) = 0;
    St(2, 3) = 0;
    St(2, 6) = 0;
}

void MK_Svincoli(Matrice<double>& St, const DatiRigidezza& d, const Vettore<double>& EndRel) {
    St.ReDim(1, 6, 1, 6);
    MolleAssiali(St, d, EndRel);
    if (d.tipo == TipoTruss) {
        SimmetrizzaMatrice(St, 6);
        return;
    }
    double Fi11 = 0, Fi22 = 0, Fi21 = 0, Det = 0;
    MolleCoefInfluenza(Fi11, Fi22, Fi21, Det, d, EndRel);
    const double L = d.Luce;
    if (EndRel(2) == 0 || EndRel(5) == 0) {
        MK_SvincoloTrasversale(St, Fi22);
    } else {
        double M1 = 0, M2 = 0;
        // Unit rotation of the start.
        MolleRigidezze(Det, Fi11, Fi22, Fi21, -1, 0, M1, M2);
        // With all ends rigid Det is L^2 / (12 EJ^2), which gives M1 = 4EJ/L and M2 = 2EJ/L.
        St(3, 3) = M1;
        St(3, 6) = M2;
        // Unit rotation of the end.
        MolleRigidezze(Det, Fi11, Fi22, Fi21, 0, -1, M1, M2);
        St(6, 6) = M2;
        // Unit transverse displacement of the start: the chord turns by 1/L.
        const double chord = -DivisioneControllata(1, L);
        MolleRigidezze(Det, Fi11, Fi22, Fi21, chord, chord, M1, M2);
        St(2, 3) = M1;
        St(2, 6) = M2;
        // The end shear balances the two end moments: with rigid ends, twice 6EJ/L^2 over L is
        // 12EJ/L^3.
        St(2, 2) = DivisioneControllata(St(2, 3) + St(2, 6), L);
    }
    // Moving the end turns the chord the opposite way to moving the start, so these terms are
    // those of freedom 2 with the sign changed.
    St(3, 5) = -St(2, 3);
    St(5, 6) = -St(2, 6);
    St(2, 5) = -St(2, 2);
    St(5, 5) = St(2, 2);
    SimmetrizzaMatrice(St, 6);
}

} // namespace brumak
