/*
 * Works out the key figures of a pushover curve. CercaPiccoCurva yields the peak factor and its
 * row, the two values CercaDcu needs to follow the curve down to 85 % of that peak. CalcolaApprox
 * reads Fbu, dcu and PassoDcu from the shared StatoFrmGraph, so these must be set before it runs,
 * and it leaves its results there. A table not yet allocated counts as one with no rows.
 */
#include "results/CurvaCapacita.h"

#include "graphics/GeometriaPoligoni.h"
#include "common/Interpolazione.h"
#include "common/FormatoNumeri.h"
#include "results/StatoGrafico.h"

#include <algorithm>
#include <cmath>

namespace brumak {

double CercaPiccoCurva(const Matrice<double>& passi, int& passoPicco) {
    double picco = 0;
    const int n = passi.Allocato() ? passi.UBound(1) : 0;
    for (int i = 1; i <= n; ++i) {
        // The first drop ends the search, so factors 1, 2, 2, 1.5, 3 give 2 at row 3. A negative
        // first factor is already a drop from 0 and leaves passoPicco as it was.
        if (passi(i, 2) < picco) break;
        picco = passi(i, 2);
        passoPicco = i;
    }
    return picco;
}

double ValoreAlfa1(const Matrice<double>& passi, const QString& versione, int& passoPrimaCerniera,
                   int& rigaMarker) {
    const int n = passi.Allocato() ? passi.UBound(1) : 0;
    if (n < 1) {
        rigaMarker = 1;
        return 0;
    }
    // The versions are compared as text, and "1.1" itself takes the older path below.
    if (QString::compare(versione, QStringLiteral("1.1")) > 0) {
        if (passoPrimaCerniera < 3) passoPrimaCerniera = 3;
        rigaMarker = std::clamp(passoPrimaCerniera, 1, n);
        return passi(rigaMarker, 2);
    }
    // Older files hold no first-hinge row: the solver repeats the step
    // number of the step at which a hinge forms.
    for (int i = 1; i < n; ++i)
        if (std::lround(passi(i, 1)) == std::lround(passi(i + 1, 1))) {
            rigaMarker = i + 1;
            return passi(i + 1, 2);
        }
    rigaMarker = n;
    return passi(n, 2);
}

double CercaDcu(const Matrice<double>& passi, double picco, int passoPicco, int& passoDcu) {
    const double soglia = 0.85 * picco;
    const int n = passi.Allocato() ? passi.UBound(1) : 0;
    // With a peak of 2 the threshold is 1.7: factors 2, 1.9, 1.6, 1.8 stop at the second, and the
    // later rise is ignored.
    for (int i = std::max(1, passoPicco); i <= n; ++i) {
        if (passi(i, 2) < soglia) break;
        passoDcu = i;
    }
    return soglia;
}

std::optional<QString> CalcolaApprox(const Matrice<double>& equivalente, Matrice<double>& bilineare, double gamma,
                                     StatoFrmGraph& st) {
    auto fallisce = [&](const QString& motivo) -> std::optional<QString> {
        // The previous curve's values must not reach the assessment.
        st.dyStar = 0;
        st.FyStar = 0;
        return motivo;
    };
    if (gamma == 0) return fallisce(QStringLiteral("Division by zero"));
    const float FbuStar = static_cast<float>(st.Fbu / gamma);
    st.duStar = static_cast<float>(st.dcu / gamma);
    st.F06Star = 0.6f * FbuStar;

    const int n = equivalente.Allocato() ? equivalente.UBound(1) : 0;
    Vettore<double> d(1, n), F(1, n);
    for (int i = 1; i <= n; ++i) {
        d(i) = static_cast<float>(equivalente(i, 1));
        F(i) = static_cast<float>(equivalente(i, 2));
    }
    Vettore<double> xi, yi;
    Vettore<int> lati;
    int nInt = 0;
    if (!IntersezioniRettaPoligonale(0, 1, -st.F06Star, d, F, xi, yi, n, lati, nInt, true) || nInt < 1)
        return fallisce(QStringLiteral("the equivalent curve does not reach 0.6 F*bu"));
    st.d06Star = static_cast<float>(xi(1));
    if (st.d06Star == 0) return fallisce(QStringLiteral("Division by zero"));

    // The area under the curve stops at the row of dc,u, kept inside the table; its first piece is
    // the triangle from the origin.
    const int ultimo = std::clamp(st.PassoDcu, 1, std::max(1, n));
    double E = n >= 1 ? d(1) * F(1) / 2 : 0;
    for (int i = 2; i <= std::min(ultimo, n); ++i) E += (F(i) + F(i - 1)) * (d(i) - d(i - 1)) / 2;

    // Equal areas with k = F06Star / d06Star give 0.5 dy² - du dy + E / k = 0. For du = 5, k = 2
    // and E = 9 the roots are 1 and 9; dy = 1 gives Fy = 2, and 2 x (5 - 0.5) is 9 again.
    double x1 = 0, x2 = 0;
    if (!EquazioneSecondoGrado(0.5, -st.duStar, st.d06Star * E / st.F06Star, x1, x2))
        return fallisce(QStringLiteral("no bilinear curve of equal area up to dc,u"));
    st.dyStar = x2;
    st.FyStar = st.F06Star * st.dyStar / st.d06Star;

    bilineare.ReDim(1, n, 1, 2);
    // The points are evenly spaced and end at duStar: du = 4, n = 4, dy = 2, Fy = 6 give forces 3,
    // 6, 6, 6.
    const double passo = st.duStar / n;
    for (int i = 1; i <= n; ++i) {
        bilineare(i, 1) = i * passo;
        bilineare(i, 2) = i * passo <= st.dyStar ? st.FyStar * i * passo / st.dyStar : st.FyStar;
    }
    return std::nullopt;
}

QString TestoRapporto(double a, double b) {
    if (b == 0) return QStringLiteral("-");
    return FormatoPattern(a / b, QStringLiteral("0.00"));
}

} // namespace brumak
