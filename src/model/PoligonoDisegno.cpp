// Drawing of an outline (outline, hatch, vertex numbers) and its
// discretisation into horizontal strips.

#include "model/Poligono.h"

#include "graphics/Disegno.h"
#include "graphics/GeometriaPoligoni.h"
#include "graphics/GeometriaPunti.h"
#include "graphics/Simboli.h"
#include "graphics/Tratteggio.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brumak {

namespace {
constexpr int PezziPerStriscia = 20;
constexpr float PiGrecoSingolo = static_cast<float>(3.14159265358979);
constexpr float MezzoPiGrecoSingolo = static_cast<float>(1.570796326794895);
} // namespace

void Poligono::Plotta(double ScalaY, bool SezioneCava) const {
    if (n_ < 1) return;
    // A hollow outline is outer ring, its first vertex again, inner ring, its
    // first vertex again: 2m + 2 vertices. Any other count is drawn whole.
    if (!SezioneCava || n_ % 2 != 0 || n_ < 4) {
        PolilineaChiusa(n_, x_, y_, ScalaY);
        return;
    }
    const int meta = n_ / 2;
    PolilineaChiusa(meta - 1, x_, y_, ScalaY);
    Vettore<double> xInt, yInt;
    int nInt = 0;
    TogliePuntiInizialiDaPoligonale(x_, y_, n_, xInt, yInt, nInt, meta + 1);
    if (nInt > 0) PolilineaChiusa(nInt, xInt, yInt, ScalaY);
}

void Poligono::Tratteggia(double Angolo, double nDivisioni, double ScalaY) const {
    if (n_ < 1) return;
    TratteggiaPoligono(n_, x_, y_, Angolo, nDivisioni, ScalaY);
}

void Poligono::NumeraVertici(double hTesto, double ScalaY) const {
    for (int i = 1; i <= n_; ++i) PlottaTesto(x_(i), y_(i), hTesto, QString::number(i), ScalaY);
}

void Poligono::DiscretizzaPoligono(int nMaxRettangolini_, float& hTotale_, float& bTotale, float& ySezMax_,
                                   int /*TipoSezione*/, const Vettore<double>& /*MatriceCerchio*/,
                                   bool UsaFormuleSezioneRettangolare) {
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    if (n_ >= 1) MaxMin(xMin, xMax, yMin, yMax);
    ySezMax_ = yMax;
    hTotale_ = ySezMax_ - yMin;
    bTotale = xMax - xMin;
    if (UsaFormuleSezioneRettangolare) return;

    // No strips asked for, or nothing to cut: no strips.
    const int n = (n_ >= 3 && nMaxRettangolini_ >= 1) ? nMaxRettangolini_ : 0;
    const double h = n > 0 ? static_cast<double>(hTotale_) / n : 0.0;
    hRettangolino_ = h;
    nRettangolini_ = n;
    hRett_.ReDim(1, n);
    yRett_.ReDim(1, n);
    bRett_.ReDim(1, n, 1, PezziPerStriscia);
    xRett_.ReDim(1, n, 1, PezziPerStriscia);
    nPezzi_.ReDim(1, n);
    if (n == 0) return;

    // Each centre from the top rather than from the centre above: singles
    // stepped down thousands of times would drift.
    for (int i = 1; i <= n; ++i) {
        hRett_(i) = static_cast<float>(h);
        yRett_(i) = static_cast<float>(ySezMax_ - h / 2 - (i - 1) * h);
    }

    // The centre line of strip i is 0·x + 1·y + c = 0, c growing by h.
    double c = -(ySezMax_ - h / 2);
    for (int i = 1; i <= n; ++i, c += h) {
        // A side counts when one end lies strictly below the line and the
        // other on or above it: a centre line through a vertex then still
        // meets the outline an even number of times, and the two coincident
        // bridge sides of a hollow outline give two points that split a
        // strip without losing any of it.
        Collezione<double> incroci;
        IntersezioniOrizzontalePoligono(x_, y_, n_, -c, incroci);
        std::vector<double> xi(incroci.begin(), incroci.end());
        std::sort(xi.begin(), xi.end());
        const int k = static_cast<int>(xi.size());
        nPezzi_(i) = 0;
        for (int p = 0; p + 1 < k; p += 2) {
            const int j = ++nPezzi_(i);
            if (j > bRett_.UBound(2)) {
                bRett_.ReDimPreserve(1, n, 1, j);
                xRett_.ReDimPreserve(1, n, 1, j);
            }
            bRett_(i, j) = static_cast<float>(std::abs(xi[p + 1] - xi[p]));
            xRett_(i, j) = static_cast<float>((xi[p + 1] + xi[p]) / 2);
        }
    }
}

void Poligono::DiscretizzaCerchio(int nMaxRettangolini_, const Vettore<double>& MatriceCerchio) {
    const int n = nMaxRettangolini_;
    if (n < 1 || !MatriceCerchio.Allocato() || MatriceCerchio.LBound() > 1 || MatriceCerchio.UBound() < 1) return;
    // Room for n strips of at least one piece, keeping what is there.
    if (!hRett_.Allocato() || hRett_.Size() < n) {
        const int colonne = std::max(1, bRett_.Colonne());
        hRett_.ReDimPreserve(1, n);
        yRett_.ReDimPreserve(1, n);
        nPezzi_.ReDimPreserve(1, n);
        bRett_.ReDimPreserve(1, n, 1, colonne);
        xRett_.ReDimPreserve(1, n, 1, colonne);
    } else if (bRett_.Colonne() < 1) {
        bRett_.ReDimPreserve(1, bRett_.Righe(), 1, 1);
        xRett_.ReDimPreserve(1, xRett_.Righe(), 1, 1);
    }

    const float R = static_cast<float>(MatriceCerchio(1));
    const float d = PiGrecoSingolo / static_cast<float>(n);
    float aPrec = MezzoPiGrecoSingolo - d;
    // Strip 1: from the top (chord 0) to the level of aPrec.
    bRett_(1, 1) = R * std::cos(aPrec);
    hRett_(1) = R - R * std::sin(aPrec);
    yRett_(1) = R - hRett_(1) / 2;
    for (int i = 2; i <= n; ++i) {
        const float a = aPrec - d;
        bRett_(i, 1) = R * std::cos(aPrec) + R * std::cos(a);
        hRett_(i) = R * std::sin(aPrec) - R * std::sin(a);
        yRett_(i) = (R * std::sin(aPrec) + R * std::sin(a)) / 2;
        aPrec = a;
    }
    for (int i = 1; i <= n; ++i) {
        nPezzi_(i) = 1;
        xRett_(i, 1) = 0;
    }
}

void Poligono::PlottaRettangolini(const Vettore<double>& Mat) const {
    ImpostaSpessore(1);
    for (int i = 1; i <= nRettangolini_; ++i) {
        for (int j = 1; j <= nPezzi_(i); ++j) {
            const double xc = xRett_(i, j), b = bRett_(i, j);
            const double yc = yRett_(i), h = hRett_(i);
            PlottaRettangoloTrasformato(xc - b / 2, yc - h / 2, xc + b / 2, yc + h / 2, Mat);
        }
    }
}

double Poligono::RettangolinoArea(double& y, double yNeut, double yP, double& YGI, int i) const {
    y += hRett_(i);
    if (y > yNeut) y = yNeut;
    YGI = (yP + y) / 2;
    double area = 0;
    for (int j = 1; j <= nPezzi_(i); ++j) area += (y - yP) * bRett_(i, j);
    return area;
}

void Poligono::RettangolinoMomenti(double& y, double yNeut, double yP, double& YGI, int i, double& Mx, double& My,
                                   double xPtoCalcM, double yPtoCalcM) const {
    y += hRett_(i);
    if (y > yNeut) y = yNeut;
    YGI = (yP + y) / 2;
    Mx = 0;
    My = 0;
    for (int j = 1; j <= nPezzi_(i); ++j) {
        const double A = (y - yP) * bRett_(i, j);
        Mx += (yRett_(i) - yPtoCalcM) * A;
        My += (xRett_(i, j) - xPtoCalcM) * A;
    }
}

} // namespace brumak
