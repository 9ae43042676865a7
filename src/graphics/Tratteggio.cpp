/*
 * Hatches a polygon by sweeping a horizontal line up through it and drawing the parts that fall
 * inside. For slanted hatches a rotated copy of the polygon is swept, and the crossings are mapped
 * back before drawing. Each entry point sets the output state first, because the lines go to
 * whatever output is current. Strip count and spacing are settled once, before the sweep.
 */
#include "graphics/Tratteggio.h"

#include "graphics/Disegno.h"
#include "graphics/Geometria.h"
#include "graphics/GeometriaPoligoni.h"
#include "graphics/Trasformazioni.h"

#include <cmath>

namespace brumak {

namespace {

// Strip count and spacing (single precision); false when nothing is to be drawn.
bool Strisce(double passo, float yMin, float yMax, int& N, float& s) {
    if (passo == 0 || std::isnan(passo)) return false;
    double g;
    if (passo < 0) {
        s = static_cast<float>(-passo);
        // A given spacing is kept as it is and only the count is rounded: height 10 with passo -3
        // gives 3.33, so N = 3 and lines at 3 and 6 above the bottom.
        g = static_cast<float>((yMax - yMin) / s);
    } else {
        g = passo;
    }
    // Written as a negated range test so that a NaN is refused too, before the conversion to int.
    if (!(g > -32768.5 && g < 32767.5)) return false;
    N = dettaglio::ArrotondaPari(g, -32768, 32767);
    if (passo > 0) {
        // A passo such as 0.4 rounds to no strips and would divide by zero below.
        if (N == 0) return false;
        // A given count stretches the spacing to fit: height 10 with passo 4 gives 2.5, so lines
        // at 2.5, 5 and 7.5.
        s = static_cast<float>((yMax - yMin) / N);
    }
    return true;
}

// The hatch lines over the polygon (xr, yr) of its own frame; Minv (when
// given) maps the points found back to the plane, where the polygon is x, y.
void Traccia(int n, const Vettore<double>& x, const Vettore<double>& y, const Vettore<double>& xr,
             const Vettore<double>& yr, double passo, const Vettore<double>* Minv) {
    double xMin, xMax, yMinD, yMaxD;
    MinMaxXY(n, xr, yr, xMin, xMax, yMinD, yMaxD);
    const float yMin = static_cast<float>(yMinD), yMax = static_cast<float>(yMaxD);
    int N = 0;
    float s = 0;
    if (!Strisce(passo, yMin, yMax, N, s)) return;
    // The line is 0 x + 1 y + c = 0, so c is minus its height; the first one lies one spacing
    // above the bottom, and lowering c raises it.
    double c = -(static_cast<double>(s) + yMin);
    Vettore<double> xi, yi;
    Vettore<int> iLato;
    for (int k = 1; k <= N - 1; ++k) {
        int nInt = 0, nTolti = 0;
        IntersezioniRettaPoligono(0, 1, c, xr, yr, xi, yi, n, iLato, nInt, &nTolti);
        if (nInt > 0) {
            if (Minv) TrasformaPunti(xi, yi, *Minv, xi, yi, nInt);
            OrdinaPuntiSuRetta(xi, yi, nInt, &iLato);
            // An even count with nTolti at 0 pairs up as entry and exit: 1-2 and 3-4 are drawn,
            // the gap 2-3 is not. Otherwise the pairing may be off, and each piece is tested by
            // itself.
            if (nInt % 2 == 0 && nTolti == 0) {
                for (int j = 1; j < nInt; j += 2) PlottaLinea(xi(j), yi(j), xi(j + 1), yi(j + 1), 1);
            } else {
                // The crossings are in the plane by now, so they are tested against x, y and not
                // the rotated copy.
                TracciaSegmentiInterni(n, x, y, xi, yi, nInt);
            }
        }
        c -= s;
    }
}

void Prepara(int n, const Vettore<double>& x, const Vettore<double>& y, std::optional<double> ScalaY,
             std::optional<QString> Uscita, std::optional<SuperficieDisegno*> Oggetto) {
    ImpostaZeroMaxDimen(CalcolaZeroMaxDimen(x, y, n, 1000000));
    ParametriUscita(ScalaY, std::move(Uscita), Oggetto);
}

} // namespace

void TratteggiaPoligono(int n, const Vettore<double>& x, const Vettore<double>& y, double angolo, double passo,
                        std::optional<double> ScalaY, std::optional<QString> Uscita,
                        std::optional<SuperficieDisegno*> Oggetto) {
    if (n < 3) return;
    Prepara(n, x, y, ScalaY, std::move(Uscita), Oggetto);
    const double theta = angolo * 3.14159265358979 / 180.0;
    Vettore<double> M, Minv;
    // In this frame the hatch lines are horizontal: at 90 degrees the frame's y is -x, so a line
    // of constant height there is vertical in the plane.
    MatriceRotoTraslazione(0, 0, theta, M, Minv);
    Vettore<double> xr(1, n), yr(1, n);
    TrasformaPunti(x, y, M, xr, yr, n);
    // The rotated copy is held in single precision.
    for (int i = 1; i <= n; ++i) {
        xr(i) = static_cast<float>(xr(i));
        yr(i) = static_cast<float>(yr(i));
    }
    Traccia(n, x, y, xr, yr, passo, &Minv);
}

void TratteggiaOrizzontale(int n, const Vettore<double>& x, const Vettore<double>& y, double passo,
                           std::optional<double> ScalaY, std::optional<QString> Uscita,
                           std::optional<SuperficieDisegno*> Oggetto) {
    if (n < 3) return;
    Prepara(n, x, y, ScalaY, std::move(Uscita), Oggetto);
    Traccia(n, x, y, x, y, passo, nullptr);
}

void TratteggiaOrizzontale(int n, const Vettore<float>& x, const Vettore<float>& y, double passo,
                           std::optional<double> ScalaY, std::optional<QString> Uscita,
                           std::optional<SuperficieDisegno*> Oggetto) {
    if (n < 3) return;
    TratteggiaOrizzontale(n, InDouble(x, n), InDouble(y, n), passo, ScalaY, std::move(Uscita), Oggetto);
}

void TracciaSegmentiInterni(int n, const Vettore<double>& x, const Vettore<double>& y, const Vettore<double>& xi,
                            const Vettore<double>& yi, int nInt) {
    if (n < 1) return;
    for (int k = 1; k <= nInt - 1; ++k) {
        // No edge is crossed between neighbouring points, so the midpoint decides for the whole
        // piece.
        const double xm = (xi(k) + xi(k + 1)) / 2;
        const double ym = (yi(k) + yi(k + 1)) / 2;
        if (PuntoNelPoligono(x, y, xm, ym, n) == 1) PlottaLinea(xi(k), yi(k), xi(k + 1), yi(k + 1), 1);
    }
}

} // namespace brumak
