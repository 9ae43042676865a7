#include "model/RigidezzaElemento.h"

#include <algorithm>
#include <stdexcept>

namespace brumak {

namespace {
void Azzera6(Matrice<double>& M) { M.ReDim(1, 6, 1, 6); }
} // namespace

void SimmetrizzaMatrice(Matrice<double>& M, int n) {
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j < i; ++j) M(i, j) = M(j, i);
}

void MK_ElemLocale(Matrice<double>& St, const DatiRigidezza& d, const CostruttoreMatrice& MK_Svincoli) {
    Azzera6(St);
    if (d.SvincoliPresenti) {
        if (!MK_Svincoli) throw std::logic_error("element with releases but no release stiffness");
        MK_Svincoli(St);
        return;
    }
    const double L = d.Luce;
    St(1, 1) = d.EA / L;
    St(1, 4) = -St(1, 1);
    St(4, 4) = St(1, 1);
    if (d.tipo != TipoTruss) {
        St(2, 2) = 12 * d.EJ / (L * L * L);
        St(2, 3) = 6 * d.EJ / (L * L);
        St(2, 5) = -St(2, 2);
        St(2, 6) = St(2, 3);
        St(3, 3) = 4 * d.EJ / L;
        St(3, 5) = -St(2, 3);
        St(3, 6) = St(3, 3) / 2;
        St(5, 5) = St(2, 2);
        St(5, 6) = -St(2, 3);
        St(6, 6) = St(3, 3);
    }
    SimmetrizzaMatrice(St, 6);
}

void MatTrasform(Matrice<double>& T, double c, double s) {
    Azzera6(T);
    for (int b = 0; b <= 3; b += 3) {
        T(b + 1, b + 1) = c;
        T(b + 1, b + 2) = -s;
        T(b + 2, b + 1) = s;
        T(b + 2, b + 2) = c;
        T(b + 3, b + 3) = 1;
    }
}

void RuotaInGlobale(Matrice<double>& St, double c, double s) {
    Matrice<double> T;
    MatTrasform(T, c, s);
    Matrice<double> W(6, 6);
    for (int i = 1; i <= 6; ++i)
        for (int a = 1; a <= 6; ++a) {
            double v = 0;
            for (int k = 1; k <= 6; ++k) v += T(i, k) * St(k, a);
            W(i, a) = v;
        }
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b) {
            double v = 0;
            for (int k = 1; k <= 6; ++k) v += W(a, k) * T(b, k);
            St(a, b) = v;
        }
}

bool UsaMKGeo(int TipoAnal, const ImpostazioniPDelta& pd) {
    return TipoAnal == AnalisiSecondoOrdine || (TipoAnal == AnalisiFrequenze && pd.PDeltaFrequenze == 1) ||
           (TipoAnal == AnalisiSpettrale && pd.PDeltaSpettrale == 1);
}

double FattoreMKGeo(int TipoAnal, const ImpostazioniPDelta& pd) {
    // The natural-frequency analysis stores a factor of its own but never applies it.
    if (TipoAnal == AnalisiSecondoOrdine && pd.PDeltaQ2Ordine == 1)
        return std::max(static_cast<double>(pd.FattoreQ2Ordine), 1.0);
    if (TipoAnal == AnalisiSpettrale && pd.PDeltaQSpettrale == 1)
        return std::max(static_cast<double>(pd.FattoreQSpettrale), 1.0);
    return 1.0;
}

void MK_ElemGlobale(Matrice<double>& St, int TipoAnal, double c, double s, const ImpostazioniPDelta& pd,
                    const CostruttoreMatrice& elastica, const CostruttoreMatrice& geometrica) {
    auto riempi = [](Matrice<double>& M, const CostruttoreMatrice& f) {
        Azzera6(M);
        if (!f) throw std::logic_error("element matrix without its builder");
        f(M);
    };
    if (TipoAnal == AnalisiBuckling) {
        riempi(St, geometrica);
    } else if (UsaMKGeo(TipoAnal, pd)) {
        riempi(St, elastica);
        Matrice<double> G;
        riempi(G, geometrica);
        const double q = FattoreMKGeo(TipoAnal, pd);
        for (int j = 1; j <= 6; ++j)
            for (int i = 1; i <= 6; ++i) St(i, j) -= q * G(i, j);
    } else {
        riempi(St, elastica);
    }
    RuotaInGlobale(St, c, s);
}

void VN_ElemGlobale(Vettore<double>& FNEG, const Vettore<double>& R, double c, double s) {
    Matrice<double> T;
    MatTrasform(T, c, s);
    FNEG.ReDim(1, 6);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) FNEG(i) -= T(i, j) * R(j);
}

} // namespace brumak
