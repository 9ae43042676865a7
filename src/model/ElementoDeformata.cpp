// Deformed shape of an element: a polyline of n points rebuilt from the end
// forces, the end displacements, the span load, the thermal curvature, the
// end springs and the transverse releases, so that loaded spans, springs and
// sliding ends show their real deflection. For the envelope entry two
// polylines, from the minimum and from the maximum envelope values.

#include "model/Elemento.h"

#include "common/Errori.h"
#include "common/Gdl.h"
#include "model/InviluppoModello.h"
#include "model/Modello.h"
#include "model/Property.h"
#include "model/StatoModello.h"
#include "model/Svincoli.h"

#include <algorithm>
#include <cmath>

namespace brumak {

namespace {

double Dividi(double a, double b) {
    if (b == 0) throw ErroreNumerato(11, QStringLiteral("Division by zero"));
    return a / b;
}

// What the spring bounds of the stiffness matrix read; no property needed.
DatiRigidezza DatiMolle(const Elemento& el) { return {el.Luce, el.EJ, el.EA, TipoBeam, el.SvincoliPresenti}; }

struct Locale {
    Vettore<double> P, Q, R, S;
};

class Deformata {
public:
    Deformata(Elemento& el, int n) : el_(el), n_(n) {}

    // One result set: iResultsCase.
    void Caso(Locale& d) {
        // Sized once per shape; every entry below is written afresh.
        if (!d.P.Allocato() || d.P.UBound() != n_) {
            d.P.ReDim(1, n_);
            d.Q.ReDim(1, n_);
            d.R.ReDim(1, n_);
        }
        d.P(1) = d.Q(1) = d.R(1) = 0;
        for (int i = 2; i <= n_; ++i) d.Q(i) = 0;
        el_.LuceSub();
        el_.SpostamentiLocali(d.S);
        const double L = el_.Luce;
        const double Delta = d.S(4) - d.S(1);
        const double passo = L / (n_ - 1);
        for (int i = 2; i <= n_; ++i) d.P(i) = d.P(i - 1) + passo;
        Carichi(d);
        Assiale(d, Delta);
        double fi = Dividi(d.Q(n_) - (d.S(5) - d.S(2)), L);
        double delta = 0;
        if (el_.SvincoliPresenti) MolleTrasversali(fi, delta, d.S, d.Q(n_));
        for (int i = 2; i <= n_; ++i) d.Q(i) -= fi * d.P(i);
        for (int i = 1; i <= n_; ++i) {
            d.Q(i) = d.S(2) + delta + d.Q(i);
            d.P(i) = d.S(1) + d.P(i);
            d.R(i) = d.S(1) + d.R(i);
        }
    }

    // The envelope entry: the minimum (IstInv false) or maximum branch.
    void Inviluppo(Locale& d, bool IstInv) {
        auto& s = Stato();
        const int c = s.TipoAnalisi == 9 ? s.nInviluppo9 : s.nLoadCases;
        if (c < 1) throw IndiceFuoriLimiti("no load case for the envelope");
        Vettore<double> U(1, c);
        Matrice<double> B(1, n_, 1, c), C(1, n_, 1, c);
        {
            GuardiaCasi guardia;
            for (int k = 1; k <= c; ++k) {
                s.iLoadCase = k;
                s.iResultsCase = k;
                Caso(d);
                U(k) = d.S(1);
                for (int j = 1; j <= n_; ++j) {
                    B(j, k) = d.R(j) - d.P(j);
                    C(j, k) = d.Q(j);
                }
            }
        }
        const double u1 = Valore(U, IstInv);
        Vettore<double> riga(1, c);
        for (int j = 1; j <= n_; ++j) {
            d.P(j) = u1 + (d.P(j) - U(c));
            for (int k = 1; k <= c; ++k) riga(k) = B(j, k);
            d.R(j) = d.P(j) + Valore(riga, IstInv);
            for (int k = 1; k <= c; ++k) riga(k) = C(j, k);
            d.Q(j) = Valore(riga, IstInv);
        }
    }

private:
    static double Valore(const Vettore<double>& v, bool IstInv) {
        double minimo = 0, massimo = 0;
        InviluppoCombinazione(v, minimo, massimo);
        return IstInv ? massimo : minimo;
    }

    // Transverse shape relative to the start tangent: the end forces and
    // the span load of the result set's load case.
    void Carichi(Locale& d) {
        const auto& s = Stato();
        const int a = el_.IstanteRisultati();
        const auto prop = el_.PropertyEl();
        const bool truss = prop && prop->tipo == 1;
        const double V1 = el_.ForzaEstremoColonna(2, a);
        const double M1 = el_.ForzaEstremoColonna(3, a);
        const CaricoElem* carico = nullptr;
        const int t = s.TipoAnalisi;
        if (t != 1 && t != 3 && t != 4) {
            int k = a;
            if (t >= 5 && t <= 8) {
                int secondo = 0;
                k = LoadCasesAnalisiDrain(secondo);
            }
            if (k > 0 && k <= s.nLoadCases && k <= el_.nCarichi()) carico = &el_.CaricoLettura(k);
        }
        if (carico && !prop) throw ErroreNumerato(91, QStringLiteral("Object variable not set"));
        for (int i = 2; i <= n_; ++i) {
            const double x = d.P(i);
            if (!truss) d.Q(i) = Dividi(V1 * x * x * x / 6 - M1 * x * x / 2, el_.EJ);
            if (carico) d.Q(i) += carico->yDeformLocTrasversaleElemento(x, el_.Luce, el_.EJ, *prop);
        }
    }

    // Positions along the axis with the axial displacement: the member ends
    // follow their springs, the points between are spread evenly.
    void Assiale(Locale& d, double Delta) {
        const int c = Stato().iResultsCase;
        double a1 = 0, an = Delta;
        // Without releases or springs every end is rigid.
        const Vettore<double> rel = el_.SvincoliPresenti ? el_.EndRel() : Vettore<double>();
        if (el_.SvincoliPresenti && (rel(1) != -1 || rel(4) != -1)) {
            double k1 = 0, k2 = 0;
            MolleRigidezzeControllo(k1, k2, 'X', DatiMolle(el_), rel);
            if (rel(1) != -1) a1 = -el_.ForzaEstremoColonna(1, c) / k1;
            if (rel(4) != -1) an = Delta - el_.ForzaEstremoColonna(4, c) / k2;
        }
        for (int i = 1; i <= n_; ++i) d.R(i) = d.P(i) + a1 + (an - a1) * (i - 1) / (n_ - 1);
    }

    void MolleTrasversali(double& fi, double& delta, const Vettore<double>& S, double Qn) {
        const Vettore<double> rel = el_.EndRel();
        if (rel(2) == -1 && rel(5) == -1) return;
        const int c = Stato().iResultsCase;
        double k1 = 0, k2 = 0;
        MolleRigidezzeControllo(k1, k2, 'Y', DatiMolle(el_), rel);
        const double V1 = el_.ForzaEstremoColonna(2, c), M1 = el_.ForzaEstremoColonna(3, c);
        const double V2 = el_.ForzaEstremoColonna(5, c), M2 = el_.ForzaEstremoColonna(6, c);
        const double L = el_.Luce;
        delta = Svincolo(true, rel(2), rel(3), V1, M2, k1, S(3), S(6), S(5), S(3));
        const double delta2 = Svincolo(false, rel(5), rel(6), V2, -M1, k2, S(3), S(6), 0, S(6));
        if (rel(2) == 0) delta = delta + delta2 - S(2);
        if (rel(2) == 0 || (rel(2) != 0 && rel(5) != 0)) fi = fi - Dividi(delta2 - delta, L);
        else fi = Dividi(Qn - delta2, L);
    }

    // The offset of one end: none when rigid, the spring's give, or the
    // position of a sliding end.
    double Svincolo(bool start, double codice, double codiceR, double V, double m, double k, double t1, double t2,
                    double a, double b) {
        if (codice == -1) return 0;
        if (codice != 0) return -V / k;
        const int caso = Stato().iLoadCase;
        // Without a load case the sliding end only follows the end forces.
        static const CaricoElem vuoto;
        const CaricoElem& q = (caso >= 1 && caso <= el_.nCarichi()) ? el_.CaricoLettura(caso) : vuoto;
        const double L = el_.Luce;
        // The rigid and sprung cases read the opposite end's rotation; an end
        // free to turn as well hangs from the opposite node (t1 - t2).
        const double fi = codiceR == 0 ? t1 - t2 : (start ? -t2 : t1);
        const double f = q.FrecciaPattino(start, codiceR, m, L, el_.EJ, fi);
        return start ? a + f - L * b : L * b + f;
    }

    Elemento& el_;
    int n_;
};

} // namespace

void Elemento::SpostamentiLocali(Vettore<double>& S) const {
    const auto& s = Stato();
    Vettore<int> ncode;
    VettorePosizionamento(ncode);
    const int c = s.iResultsCase;
    const double cs = CosBeam, sn = SinBeam;
    S.ReDim(1, 6);
    for (int e = 0; e < 2; ++e) {
        const double X = s.Spost(ncode(3 * e + 1), c);
        const double Y = s.Spost(ncode(3 * e + 2), c);
        S(3 * e + 1) = cs * X + sn * Y;
        S(3 * e + 2) = -sn * X + cs * Y;
        S(3 * e + 3) = s.Spost(ncode(3 * e + 3), c);
    }
}

void Elemento::DeformataLocale(int nPunti, Vettore<double>& U, Vettore<double>& V) {
    if (nPunti < 2) throw ErroreNumerato(5, QStringLiteral("Invalid procedure call or argument"));
    Deformata calcolo(*this, nPunti);
    Locale d;
    if (Stato().iResultsCase <= Stato().nSoluzioni) calcolo.Caso(d);
    else calcolo.Inviluppo(d, false);
    U = d.R;
    V = d.Q;
}

void Elemento::MolleDeformazioni(Vettore<double>& D) {
    if (!SvincoliPresenti) return;
    const auto& s = Stato();
    const int c = s.iResultsCase;
    if (c < 1 || c > s.nSoluzioni)
        throw IndiceFuoriLimiti("release deformations asked for the envelope of element " + std::to_string(iElemento));
    const Vettore<double> rel = EndRel_;
    const double L = Luce;
    Vettore<double> U, V, S;
    DeformataLocale(3, U, V);
    // The nodes' displacements along the element's own axes, so that the
    // values are the gaps across the releases for any direction of the member.
    SpostamentiLocali(S);
    if (rel(1) != -1) D(1) = U(1) - S(1);
    if (rel(4) != -1) D(4) = (U(3) - L) - S(4);
    if (rel(2) != -1) D(2) = V(1) - S(2);
    if (rel(5) != -1) D(5) = V(3) - S(5);
    if (rel(3) == -1 && rel(6) == -1) return;
    double fi10 = 0, fi20 = 0;
    if (s.iLoadCase >= 1 && s.iLoadCase <= s.nLoadCases && s.iLoadCase <= nCarichi())
        CaricoLettura(s.iLoadCase).RotazioniTraveAppoggiata(L, EJ, fi10, fi20);
    double kR1 = 0, kR2 = 0;
    MolleRigidezzeControllo(kR1, kR2, 'R', DatiMolle(*this), rel);
    const double M1 = Iperstat_(3, c), M2 = Iperstat_(6, c);
    const auto& nodi = ListaNodi();
    if (rel(3) == 0) D(3) = brumak::Dividi(D(5) - D(2), L) + fi10 - brumak::Dividi(M2 * L, 6 * EJ);
    else if (rel(3) > 0) D(3) = nodi.Item(iStart)->SnR().Valore - M1 / kR1;
    if (rel(6) == 0) D(6) = brumak::Dividi(D(5) - D(2), L) + fi20 - brumak::Dividi(M1 * L, 6 * EJ);
    else if (rel(6) > 0) D(6) = nodi.Item(iEnd)->SnR().Valore - M2 / kR2;
}

void Elemento::DeformElementoSub(int nPunti, double Molt, Collezione<double>& xD, Collezione<double>& yD, bool IstInv,
                                 bool CalcolaMax) {
    if (nPunti < 2) throw ErroreNumerato(5, QStringLiteral("Invalid procedure call or argument"));
    Deformata calcolo(*this, nPunti);
    // Working arrays kept between elements: a redraw computes thousands of shapes.
    static Locale d;
    if (Stato().iResultsCase <= Stato().nSoluzioni) calcolo.Caso(d);
    else calcolo.Inviluppo(d, IstInv);
    const auto& a = ListaNodi().Item(iStart);
    const double cs = CosBeam, sn = SinBeam;
    xD.Clear();
    yD.Clear();
    for (int i = 1; i <= nPunti; ++i) {
        const double X = d.P(i) + (Molt - 1) * d.P(1) + Molt * (d.R(i) - d.P(i));
        const double Y = Molt * d.Q(i);
        xD.Add(a->x + cs * X - sn * Y);
        yD.Add(a->y + sn * X + cs * Y);
    }
    if (!CalcolaMax) return;
    CoordinateIntermedie(nPunti);
    const auto& corda = Disegno();
    DefMax = 0;
    for (int i = 1; i <= nPunti; ++i)
        DefMax = std::max({DefMax, std::abs(corda.xInter(i) - xD(i)), std::abs(corda.yInter(i) - yD(i))});
    Stato().DeformazioneMassima = DefMax;
}

void Elemento::DeformElemento(int nPunti, double Molt, bool CalcolaMax) {
    auto& d = Disegno();
    DeformElementoSub(nPunti, Molt, d.xDef, d.yDef, false, CalcolaMax);
    if (Stato().iResultsCase > Stato().nSoluzioni) DeformElementoSub(nPunti, Molt, d.xDefInv, d.yDefInv, true, CalcolaMax);
}

} // namespace brumak
