#include "model/CarichiCampata.h"

#include "model/MotoElemento.h"
#include "model/RigidezzaGeometrica.h"
#include "model/Svincoli.h"

namespace brumak {

namespace {

constexpr double Rigido = -1;

void Dimensiona6(VettoreFisso<double, 6>& R) { R.Azzera(); }

// Simple-beam shares of the transverse load at the two ends.
double QuotaInizio(double L, const CaricoLocale& c) { return L * (c.q1 / 3 + c.q2 / 6); }
double QuotaFine(double L, const CaricoLocale& c) { return L * (c.q1 / 6 + c.q2 / 3); }

// Adds to both end rotations the chord rotation of the transverse end springs
// under the simple-beam end shares of the load.
void RotazioniCordaMolle(double L, const CaricoLocale& c, const DatiRigidezza& d, const Vettore<double>& EndRel,
                         double& fi10, double& fi20) {
    const double R1 = QuotaInizio(L, c), R2 = QuotaFine(L, c);
    double k1 = 0, k2 = 0;
    MolleRigidezzeControllo(k1, k2, 'Y', d, EndRel);
    double psi = 0;
    if (EndRel(2) != Rigido) psi = -R1 / (L * k1);
    if (EndRel(5) != Rigido) psi += R2 / (L * k2);
    fi10 += psi;
    fi20 += psi;
}

// The member seen from its sliding end (no shear there) and held by the
// opposite node. qA, qB: the load at the sliding end and at the opposite
// end; sign +1 slider at the start, -1 at the end.
void ReazioniSvincoloTaglioSub(double L, double EJ, double Fi11, double qA, double qB, double kR, double kROrig,
                               double sign, double kappa, double& Mrel, double& Mopp, double& Vrel,
                               double& Vopp) {
    // Moment at the sliding end of the span held by the slider and a pin.
    const double C = L * L * (qA / 3 + qB / 6);
    double theta = -DivisioneControllata(L * L * L * (5 * qA / 24 + qB / 8), EJ) - sign * L * kappa;
    if (kROrig != Rigido) theta -= C / kR;
    Vrel = 0;
    Vopp = -L * (qA + qB) / 2;
    Mopp = -DivisioneControllata(theta, Fi11);
    Mrel = C - Mopp;
}

template <class V>
void ReazioniSvincoloTaglio(V& R, const CaricoLocale& c, const DatiRigidezza& d,
                            const Vettore<double>& EndRel, double Fi11) {
    double kR1 = 0, kR2 = 0;
    MolleRigidezzeControllo(kR1, kR2, 'R', d, EndRel);
    const double L = d.Luce;
    if (EndRel(2) == 0) {
        ReazioniSvincoloTaglioSub(L, d.EJ, Fi11, c.q1, c.q2, kR1, EndRel(3), +1, c.kappa, R(3), R(6), R(2), R(5));
    } else {
        ReazioniSvincoloTaglioSub(L, d.EJ, Fi11, -c.q2, -c.q1, kR2, EndRel(6), -1, c.kappa, R(6), R(3), R(5),
                                  R(2));
        R(2) = -R(2);
    }
}

} // namespace

ValoriTermici CalcolaValoriTermici(double T1, double T2, double Alfa, double AltezzaTotale) {
    ValoriTermici t;
    t.DeformazioneTermica = Alfa * (T1 + T2) / 2;
    t.DeltaDeformazioneTermica = Alfa * (T1 - T2);
    t.CurvaturaTermica = DivisioneControllata(Alfa * (T1 - T2), AltezzaTotale);
    return t;
}

void CaricoAccelerazione(double& mx, double& my, bool SolutoreInterno, double Area, double Density, double ax,
                         double ay) {
    mx = 0;
    my = 0;
    if (!SolutoreInterno) return;
    mx = Area * Density * ax;
    my = Area * Density * ay;
}

namespace {
template <class Q, class L>
void CarichiLocaliT(L& r, const Q& qEle, double mx, double my, double SinBeam, double CosBeam) {
    const double X1 = qEle(1) + mx, X2 = qEle(2) + mx;
    const double Y1 = qEle(3) + my, Y2 = qEle(4) + my;
    double p1 = 0, p2 = 0, q1 = 0, q2 = 0;
    Ruota(CosBeam, SinBeam, X1, Y1, p1, q1);
    Ruota(CosBeam, SinBeam, X2, Y2, p2, q2);
    r(1) = p1;
    r(2) = p2;
    r(3) = q1;
    r(4) = q2;
}
} // namespace

void CarichiLocali(VettoreFisso<double, 4>& r, const VettoreFisso<double, 4>& qEle, double mx, double my,
                   double SinBeam, double CosBeam) {
    CarichiLocaliT(r, qEle, mx, my, SinBeam, CosBeam);
}

void RotazioniTraveAppoggiata(double L, double EJ, const CaricoLocale& c, double& fi10, double& fi20) {
    const double L3 = L * L * L;
    fi10 = DivisioneControllata(L3 * (c.q1 / 45 + 7 * c.q2 / 360), EJ) + L * c.kappa / 2;
    fi20 = -DivisioneControllata(L3 * (7 * c.q1 / 360 + c.q2 / 45), EJ) - L * c.kappa / 2;
}

namespace {
template <class V> void SenzaSvincoli(V& R, const CaricoLocale& c, const DatiRigidezza& d) {
    Dimensiona6(R);
    const double L = d.Luce;
    double M1 = 0, M2 = 0;
    if (d.tipo != TipoTruss) {
        M1 = -L * L * (9 * c.q1 + 6 * c.q2) / 180 - d.EJ * c.kappa;
        M2 = L * L * (6 * c.q1 + 9 * c.q2) / 180 + d.EJ * c.kappa;
    }
    const double taglio = DivisioneControllata(M1 + M2, L);
    R(1) = -L * (c.p1 / 3 + c.p2 / 6) + d.EA * c.eps;
    R(2) = taglio - QuotaInizio(L, c);
    R(3) = M1;
    R(4) = -L * (c.p1 / 6 + c.p2 / 3) - d.EA * c.eps;
    R(5) = -QuotaFine(L, c) - taglio;
    R(6) = M2;
}

} // namespace

void ReazioniIncastroSenzaSvincoli(VettoreFisso<double, 6>& R, const CaricoLocale& c, const DatiRigidezza& d) {
    SenzaSvincoli(R, c, d);
}

void ReazioniAssialiCarico(double& N1, double& N2, const CaricoLocale& c, const DatiRigidezza& d,
                           const Vettore<double>& EndRel) {
    const double L = d.Luce;
    double k1 = 0, k2 = 0;
    MolleRigidezzeControllo(k1, k2, 'X', d, EndRel);
    const double f = DivisioneControllata(L, d.EA) + 1 / k1 + 1 / k2;
    const double P = L * (c.p1 + c.p2) / 2;
    // Free displacement of the start with the element held at the end.
    const double u0 = DivisioneControllata(L * L * (c.p1 / 3 + c.p2 / 6), d.EA) + P / k2 - L * c.eps;
    N1 = -u0 / f;
    N2 = -P - N1;
}

namespace {
template <class V>
void Svincolato(V& R, const CaricoLocale& c, const DatiRigidezza& d, const Vettore<double>& EndRel) {
    Dimensiona6(R);
    const double L = d.Luce;
    if (d.tipo == TipoTruss) {
        // The transverse load goes to the nodes as on a simple beam, whatever
        // the axial releases: dropping it would lose load from the model.
        R(2) = -QuotaInizio(L, c);
        R(5) = -QuotaFine(L, c);
    } else {
        double Fi11 = 0, Fi22 = 0, Fi21 = 0, Det = 0;
        MolleCoefInfluenza(Fi11, Fi22, Fi21, Det, d, EndRel);
        if (EndRel(2) == 0 || EndRel(5) == 0) {
            ReazioniSvincoloTaglio(R, c, d, EndRel, Fi11);
        } else {
            double fi10 = 0, fi20 = 0;
            RotazioniTraveAppoggiata(L, d.EJ, c, fi10, fi20);
            RotazioniCordaMolle(L, c, d, EndRel, fi10, fi20);
            MolleRigidezze(Det, Fi11, Fi22, Fi21, fi10, fi20, R(3), R(6));
            const double taglio = DivisioneControllata(R(3) + R(6), L);
            R(2) = taglio - QuotaInizio(L, c);
            R(5) = -QuotaFine(L, c) - taglio;
        }
    }
    ReazioniAssialiCarico(R(1), R(4), c, d, EndRel);
}

template <class V>
void Incastro(V& R, const CaricoLocale& c, const DatiRigidezza& d, const Vettore<double>& EndRel) {
    if (d.SvincoliPresenti) Svincolato(R, c, d, EndRel);
    else SenzaSvincoli(R, c, d);
}
} // namespace

void ReazioniIncastroSvincolato(VettoreFisso<double, 6>& R, const CaricoLocale& c, const DatiRigidezza& d,
                                const Vettore<double>& EndRel) {
    Svincolato(R, c, d, EndRel);
}

void ReazioniIncastro(VettoreFisso<double, 6>& R, const CaricoLocale& c, const DatiRigidezza& d,
                      const Vettore<double>& EndRel) {
    Incastro(R, c, d, EndRel);
}

namespace {
// Second-order increments of a member whose end slides across it (no
// shear there), seen with its held end H at x = 0 and its sliding end S at
// x = L: qH, qS the load there, kappa the thermal curvature, MH, MS the
// first-order end moments, kRH the rotational spring of H (its code kROrig),
// Fi11 the member's flexibility to a moment it carries whole. The axial force
// acts at the slid end, so the moment grows by N (v(L) - v(x)) over the
// deflection v of the first-order state (v(0) = 0, v'(0) the turn of H's
// spring): the end moments take N times the slide apart, and the constant
// moment their difference leaves answers the rotation that growth makes.
// The shears stay: the slide carries none.
void Scorrimento2Ordine(double L, double EJ, double N, double qH, double qS, double kappa, double MH, double MS,
                        double kRH, double kROrig, double Fi11, double& dMH, double& dMS) {
    const double thetaH = kROrig != Rigido ? -MH / kRH : 0;
    const double L2 = L * L, L3 = L2 * L;
    // v(L), and the integral of v less L v(L).
    const double Delta = L * thetaH - L2 * kappa / 2 -
                         DivisioneControllata(L2 * L2 * (qH / 45 + 7 * qS / 360) + L2 * (MH / 3 - MS / 6), EJ);
    const double I = L3 * kappa / 3 - L2 * thetaH / 2 +
                     DivisioneControllata(L3 * L2 * (11 * qH / 720 + qS / 72) + L3 * (5 * MH / 24 - MS / 8), EJ);
    double theta = -N * I / EJ;
    if (kROrig != Rigido) theta += N * Delta / kRH;
    dMS = -DivisioneControllata(theta, Fi11);
    dMH = -dMS - N * Delta;
}

// Second-order increments of a member with a transverse spring, whose ends
// move apart from the nodes' and turn its chord. To first order in N the
// increment at node freedom j is -N int v0' w_j' dx, v0 the member's
// first-order deflection with the nodes held, w_j the one of a unit node
// freedom j; both are the deflections of the member held at its own ends
// plus the cubic shapes of its own end displacements. So the increments of
// the member held at its own ends (its fixed-end moments of the load; a
// gradient bends it nothing), less the geometric forces G s of its own end
// displacements s in the fixed-end state, carried to the nodes by T^T (how
// its own end freedoms follow the nodes').
template <class V>
void MolleTrasversali2Ordine(V& R, const CaricoLocale& c, const DatiRigidezza& d, const Vettore<double>& EndRel,
                             double N, double beta) {
    const double L = d.Luce, EJ = d.EJ, L2 = L * L;
    const double M1 = -L2 * (9 * c.q1 + 6 * c.q2) / 180, M2 = L2 * (6 * c.q1 + 9 * c.q2) / 180;
    const double fi10 = beta * (L2 * (2 * c.q1 / 945 + 31 * c.q2 / 15120) + M1 / 45 - 7 * M2 / 360);
    const double fi20 = beta * (-L2 * (31 * c.q1 / 15120 + 2 * c.q2 / 945) + M2 / 45 - 7 * M1 / 360);
    const double F11 = DivisioneControllata(L, 3 * EJ), F21 = -DivisioneControllata(L, 6 * EJ);
    double dM1 = 0, dM2 = 0;
    MolleRigidezze(F11 * F11 - F21 * F21, F11, F11, F21, fi10, fi20, dM1, dM2);
    const double dV = DivisioneControllata(dM1 + dM2, L);
    double y[4] = {dV, dM1, -dV, dM2};
    double kY1 = 0, kY2 = 0, kR1 = 0, kR2 = 0;
    MolleRigidezzeControllo(kY1, kY2, 'Y', d, EndRel);
    MolleRigidezzeControllo(kR1, kR2, 'R', d, EndRel);
    const int gdl[4] = {2, 3, 5, 6};
    const double k[4] = {kY1, kR1, kY2, kR2};
    // The spring carries the reaction: the member's end is off the node by it.
    double s[4];
    for (int i = 0; i < 4; ++i) s[i] = EndRel(gdl[i]) != Rigido ? -R(gdl[i]) / k[i] : 0;
    double B[4][4];
    GeometricaCubica(B, N, L);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) y[i] -= B[i][j] * s[j];
    double T[4][4];
    MolleSpostamentiPropri(T, d, EndRel);
    for (int j = 0; j < 4; ++j) {
        double v = 0;
        for (int i = 0; i < 4; ++i) v += T[i][j] * y[i];
        R(gdl[j]) += v;
    }
}

template <class V>
void Sub2Ordine(V& R, const CaricoLocale& c, const DatiRigidezza& d, const Vettore<double>& EndRel, double N) {
    const double L = d.Luce, EJ = d.EJ;
    if (d.SvincoliPresenti && (EndRel(2) == 0 || EndRel(5) == 0)) {
        double Fi11 = 0, Fi22 = 0, Fi21 = 0, Det = 0;
        MolleCoefInfluenza(Fi11, Fi22, Fi21, Det, d, EndRel);
        double kR1 = 0, kR2 = 0;
        MolleRigidezzeControllo(kR1, kR2, 'R', d, EndRel);
        double dM1 = 0, dM2 = 0;
        // As the first-order reactions: the start slides when both do; the
        // member seen from its end turns the load and the curvature over.
        if (EndRel(5) == 0 && EndRel(2) != 0)
            Scorrimento2Ordine(L, EJ, N, c.q1, c.q2, c.kappa, R(3), R(6), kR1, EndRel(3), Fi11, dM1, dM2);
        else
            Scorrimento2Ordine(L, EJ, N, -c.q2, -c.q1, -c.kappa, R(6), R(3), kR2, EndRel(6), Fi11, dM2, dM1);
        R(3) += dM1;
        R(6) += dM2;
        return;
    }
    const double beta = DivisioneControllata(N * L * L * L, EJ * EJ);
    if (d.SvincoliPresenti && MolleTrasversali(EndRel)) {
        MolleTrasversali2Ordine(R, c, d, EndRel, N, beta);
        return;
    }
    // The member bends by its whole curvature, M/EJ less the thermal one: a
    // gradient's share of the end moments that holds a fully fixed member
    // straight (-EJ kappa, +EJ kappa) deflects nothing, while a hinged or
    // sprung member bows by the curvature its ends let it keep.
    const double M1 = R(3) + EJ * c.kappa, M2 = R(6) - EJ * c.kappa;
    const double L2 = L * L;
    const double fi10 = beta * (L2 * (2 * c.q1 / 945 + 31 * c.q2 / 15120) + M1 / 45 - 7 * M2 / 360);
    const double fi20 = beta * (-L2 * (31 * c.q1 / 15120 + 2 * c.q2 / 945) + M2 / 45 - 7 * M1 / 360);
    // The rotations are answered by the member with its own ends: a hinge
    // takes no increment, a spring its share.
    double F11 = 0, F22 = 0, F21 = 0, Det = 0;
    if (d.SvincoliPresenti) {
        MolleCoefInfluenza(F11, F22, F21, Det, d, EndRel);
    } else {
        F11 = DivisioneControllata(L, 3 * EJ);
        F22 = F11;
        F21 = -DivisioneControllata(L, 6 * EJ);
        Det = F11 * F22 - F21 * F21;
    }
    double dM1 = 0, dM2 = 0;
    MolleRigidezze(Det, F11, F22, F21, fi10, fi20, dM1, dM2);
    R(3) += dM1;
    R(6) += dM2;
    const double dV = DivisioneControllata(dM1 + dM2, L);
    R(2) += dV;
    R(5) -= dV;
}

template <class Q, class T, class L, class R>
void Reverse(Q& qEle, T& Temperatura, L& qEleLocale, R& ReazioniIncastro, ValoriTermici& Termici) {
    auto scambia = [](auto& v, int i, int j, bool nega) {
        const auto a = v(i);
        v(i) = nega ? -v(j) : v(j);
        v(j) = nega ? -a : a;
    };
    scambia(qEle, 1, 2, false);
    scambia(qEle, 3, 4, false);
    scambia(Temperatura, 1, 2, false);
    Termici.DeltaDeformazioneTermica = -Termici.DeltaDeformazioneTermica;
    Termici.CurvaturaTermica = -Termici.CurvaturaTermica;
    if (qEleLocale.Allocato()) {
        scambia(qEleLocale, 1, 2, true);
        scambia(qEleLocale, 3, 4, true);
    }
    if (ReazioniIncastro.Allocato()) {
        scambia(ReazioniIncastro, 1, 4, true);
        scambia(ReazioniIncastro, 2, 5, true);
        scambia(ReazioniIncastro, 3, 6, false);
    }
}

template <class L> CaricoLocale LocaleDa(const L& qEleLocale, const ValoriTermici& t) {
    CaricoLocale c;
    c.p1 = qEleLocale(1);
    c.p2 = qEleLocale(2);
    c.q1 = qEleLocale(3);
    c.q2 = qEleLocale(4);
    c.eps = t.DeformazioneTermica;
    c.kappa = t.CurvaturaTermica;
    return c;
}

} // namespace

void ReazioniIncastroPerfettoSub2Ordine(VettoreFisso<double, 6>& R, const CaricoLocale& c, const DatiRigidezza& d,
                                        const Vettore<double>& EndRel, double N) {
    Sub2Ordine(R, c, d, EndRel, N);
}

void ReverseqEle(VettoreFisso<double, 4>& qEle, VettoreFisso<float, 2>& Temperatura,
                 VettoreFisso<double, 4>& qEleLocale, VettoreFisso<double, 6>& ReazioniIncastro,
                 ValoriTermici& Termici) {
    Reverse(qEle, Temperatura, qEleLocale, ReazioniIncastro, Termici);
}

CaricoLocale CaricoLocaleDa(const VettoreFisso<double, 4>& qEleLocale, const ValoriTermici& t) {
    return LocaleDa(qEleLocale, t);
}

CarichiCampata CalcolaCarichiLocali(const VettoreFisso<double, 4>& qEle, double T1, double T2, const DatiCampata& d) {
    CarichiCampata r;
    double mx = 0, my = 0;
    CaricoAccelerazione(mx, my, d.SolutoreInterno, d.Area, d.Density, d.ax, d.ay);
    CarichiLocali(r.qEleLocale, qEle, mx, my, d.SinBeam, d.CosBeam);
    if (d.Alfa * (T1 - T2) == 0) r.Termici.DeformazioneTermica = d.Alfa * (T1 + T2) / 2;
    else r.Termici = CalcolaValoriTermici(T1, T2, d.Alfa, d.AltezzaTotale);
    ReazioniIncastro(r.ReazioniIncastro, CaricoLocaleDa(r.qEleLocale, r.Termici), d.el, d.EndRel);
    return r;
}

} // namespace brumak
