/*
 * Collects where lines and segments cross polygon sides, and answers point-in-polygon and
 * rectangle questions from such data. The crossing functions walk the sides in order, get each
 * candidate from the plane geometry primitives and append the point with its side number, keeping
 * the coordinate and side lists in step. Tidying sorts or walks a list and drops neighbours that
 * coincide within ZeroMaxDimen, a shared tolerance that IntersezioniRettaPoligonale sets itself
 * and the other functions here take as they find it. The point-in-polygon test counts the
 * horizontal crossings on either side of the point.
 */
#include "graphics/GeometriaPoligoni.h"

#include "common/Vettori.h"
#include "graphics/Geometria.h"
#include "graphics/Trasformazioni.h"

#include <algorithm>
#include <cmath>

namespace brumak {

namespace {

// Next vertex of a 1-based closed polygon.
int Successivo(int i, int n) { return i < n ? i + 1 : 1; }

// The two slots exist before any point is found, so the upper bound of the arrays is not the
// number of points; nInt is.
void CreaLista(Vettore<double>& xi, Vettore<double>& yi, Vettore<int>& iLato) {
    xi.ReDim(1, 2);
    yi.ReDim(1, 2);
    iLato.ReDim(1, 2);
}

// Appends a point, growing a full array by one entry.
void Accoda(Vettore<double>& xi, Vettore<double>& yi, Vettore<int>& iLato, int& nInt, double x, double y, int lato) {
    // The first two points fill the slots made by CreaLista; from the third on, each array grows
    // by one entry.
    ++nInt;
    if (xi.UBound() < nInt) xi.ReDimPreserve(1, nInt);
    if (yi.UBound() < nInt) yi.ReDimPreserve(1, nInt);
    if (iLato.UBound() < nInt) iLato.ReDimPreserve(1, nInt);
    xi(nInt) = x;
    yi(nInt) = y;
    iLato(nInt) = lato;
}

} // namespace

void IntersezioniRettaPoligono(double a, double b, double c, const Vettore<double>& x, const Vettore<double>& y,
                               Vettore<double>& xi, Vettore<double>& yi, int n, Vettore<int>& iLato, int& nInt,
                               int* nTolti) {
    CreaLista(xi, yi, iLato);
    nInt = 0;
    // This local tolerance only rejects sides without length. The removal of coincident points
    // further down works with ZeroMaxDimen, which is not changed here.
    const double zero = CalcolaZeroMaxDimen(x, y, n, 100000);
    for (int i = 1; i <= n; ++i) {
        const int j = Successivo(i, n);
        double xp, yp;
        if (IntersezioneRettaSegmento(a, b, c, Vettore<double>{x(i), x(j)}, Vettore<double>{y(i), y(j)}, xp, yp, zero))
            Accoda(xi, yi, iLato, nInt, xp, yp, i);
    }
    if (nInt == 0 || !nTolti) return;
    const int prima = nInt;
    TogliePuntiCoincidenti(xi, yi, iLato, nInt);
    *nTolti = prima - nInt;
}

// Sorting first makes coincident points neighbours, so one comparison with the next point is
// enough. Sorted points at x = 1, 1, 4 on one horizontal line keep the second and third; two equal
// points keep nothing, because the last one also coincides with the first.
void TogliePuntiCoincidenti(Vettore<double>& xi, Vettore<double>& yi, Vettore<int>& iLato, int& n) {
    if (n < 1) return;
    OrdinaPuntiSuRetta(xi, yi, n, &iLato);

    Vettore<int> restano(1, n);
    int m = 0;
    for (int k = 1; k < n; ++k)
        if (!PuntiCoincidentiXY(xi(k), yi(k), xi(k + 1), yi(k + 1))) restano(++m) = k;
    // The last point closes on the first: a single point, or a run of points
    // that all coincide, leaves nothing.
    if (!PuntiCoincidentiXY(xi(n), yi(n), xi(1), yi(1))) restano(++m) = n;

    // The survivors' indices increase and restano(k) is never below k, so copying forward in place
    // does not overwrite an entry still to be read.
    for (int k = 1; k <= m; ++k) {
        const int da = restano(k);
        xi(k) = xi(da);
        yi(k) = yi(da);
        iLato(k) = iLato(da);
    }
    n = m;
}

void OrdinaPuntiSuRetta(Vettore<double>& xi, Vettore<double>& yi, int n, Vettore<int>* iLato) {
    if (n < 1) return;
    double xMin, xMax, yMin, yMax;
    MinMaxXY(n, xi, yi, xMin, xMax, yMin, yMax);
    Vettore<int> perm;
    // The wider axis is the sort key because on a vertical line all x are equal and would give no
    // order. The permutation found for the key is then applied to the other coordinate.
    if (xMax - xMin > yMax - yMin) {
        Ordina(xi, n, perm);
        CopiaVettore(RiordinaVettore(yi, perm, n), yi);
    } else {
        Ordina(yi, n, perm);
        CopiaVettore(RiordinaVettore(xi, perm, n), xi);
    }
    // The side numbers follow the same permutation, so each one stays with its point.
    if (iLato) CopiaVettore(RiordinaVettore(*iLato, perm, n), *iLato);
}

bool IntersezioniSegmentoPoligonale(const Vettore<double>& xs, const Vettore<double>& ys, const Vettore<double>& x,
                                    const Vettore<double>& y, int n, Vettore<double>& xi, Vettore<double>& yi,
                                    int& nInt, Vettore<int>& iLato, bool escludiEstremi) {
    // This tolerance matters only with escludiEstremi, where it decides whether a meeting point
    // falls on an end. With n below 2 the loop does not run and the result is false with an empty
    // list.
    const double zero = CalcolaZeroMaxDimen(x, y, n, 1000000);
    CreaLista(xi, yi, iLato);
    nInt = 0;
    bool trovato = false;
    for (int i = 1; i <= n - 1; ++i) {
        double xp, yp;
        if (IntersezioneSegmenti(xs, ys, Vettore<double>{x(i), x(i + 1)}, Vettore<double>{y(i), y(i + 1)}, xp, yp, zero,
                                 escludiEstremi)) {
            trovato = true;
            Accoda(xi, yi, iLato, nInt, xp, yp, i);
        }
    }
    return trovato;
}

bool IntersezioniRettaPoligonale(double a, double b, double c, const Vettore<double>& x, const Vettore<double>& y,
                                 Vettore<double>& xi, Vettore<double>& yi, int n, Vettore<int>& iLato, int& nInt,
                                 bool togliDoppi) {
    if (n < 2) {
        nInt = 0;
        xi.ReDim(1, 0);
        yi.ReDim(1, 0);
        iLato.ReDim(1, 0);
        return false;
    }
    // Must come before the removal of doubles, which compares points with ZeroMaxDimen.
    ImpostaZeroMaxDimen(CalcolaZeroMaxDimen(x, y, n, 1000000));

    Collezione<double> xc, yc;
    Collezione<int> latoc;
    const Vettore<double> W{1, 1};
    // Meeting point of the line with the line of segment i, wherever it falls.
    auto incontro = [&](int i, double& xp, double& yp) {
        double as, bs, cs;
        // The fixed 1e-6 makes a segment without length yield no meeting point, so such a segment
        // is passed over.
        return RettaPerDuePunti(Vettore<double>{x(i), x(i + 1)}, Vettore<double>{y(i), y(i + 1)}, W, as, bs, cs,
                                1e-6) &&
               IntersezioneRette(a, b, c, as, bs, cs, xp, yp);
    };
    for (int i = 1; i <= n - 1; ++i) {
        double xp, yp;
        if (incontro(i, xp, yp) &&
            PuntoSuSegmento(Vettore<double>{x(i), x(i + 1)}, Vettore<double>{y(i), y(i + 1)}, xp, yp, false)) {
            xc.Add(xp);
            yc.Add(yp);
            latoc.Add(i);
        }
    }
    const bool trovato = xc.Count() > 0;
    if (!trovato) {
        // The caller still gets where the line meets the last segment produced.
        double xp, yp;
        // The position test is left out here, so the point may lie beyond the polyline. Segments
        // run from 1 to n - 1, so the number n marks a point that lies on none of them. If this
        // last line is parallel or has no length, the list stays empty.
        if (incontro(n - 1, xp, yp)) {
            xc.Add(xp);
            yc.Add(yp);
            latoc.Add(n);
        }
    }
    if (togliDoppi) TogliePuntiDoppiCollezioni(xc, yc, latoc);

    // The collections are copied to arrays of exactly nInt entries, which may be none.
    nInt = xc.Count();
    xi.ReDim(1, nInt);
    yi.ReDim(1, nInt);
    iLato.ReDim(1, nInt);
    for (int k = 1; k <= nInt; ++k) {
        xi(k) = xc(k);
        yi(k) = yc(k);
        iLato(k) = latoc(k);
    }
    return trovato;
}

void TogliePuntiDoppiCollezioni(Collezione<double>& xc, Collezione<double>& yc, Collezione<int>& latoc) {
    if (xc.Count() < 2) return;
    // After a removal the walk still moves on: of three coincident points in
    // a row the first and the third remain.
    for (int i = 1; i < xc.Count(); ++i) {
        if (PuntiCoincidentiXY(xc(i), yc(i), xc(i + 1), yc(i + 1))) {
            xc.Remove(i + 1);
            yc.Remove(i + 1);
            latoc.Remove(i + 1);
        }
    }
}

void IntersezioniOrizzontalePoligono(const Vettore<double>& x, const Vettore<double>& y, int n, double y0,
                                     Collezione<double>& lista) {
    const double zero = CalcolaZeroMaxDimen(x, y, n, 100000);
    for (int i = 1; i <= n; ++i) {
        const int j = Successivo(i, n);
        double xp, yp;
        // The coefficients 0, 1, -y0 stand for the line y = y0.
        if (!IntersezioneRettaSegmento(0, 1, -y0, Vettore<double>{x(i), x(j)}, Vettore<double>{y(i), y(j)}, xp, yp,
                                       zero))
            continue;
        // A vertex on the line counts once for the side that leaves it downwards.
        if ((y(i) < yp && y(j) >= yp) || (y(j) < yp && y(i) >= yp)) lista.Add(xp);
    }
}

// The abscissa xp is sorted together with the crossings, and its rank tells how many lie on its
// left and right. For the square (0, 0) to (4, 4) and the point (1, 2), the crossings 4 and 0 sort
// with 1 into 0, 1, 4: one on each side, both odd, so inside. For (5, 2) there are two on the left
// and none on the right, so outside.
int PuntoNelPoligono(const Vettore<double>& x, const Vettore<double>& y, double xp, double yp, int n) {
    Collezione<double> incroci;
    IntersezioniOrizzontalePoligono(x, y, n, yp, incroci);
    const int m = incroci.Count();
    Vettore<double> v(1, m + 1);
    v(1) = xp;
    for (int k = 1; k <= m; ++k) v(k + 1) = incroci(k);
    // xp comes first and the sort is stable: a crossing equal to xp lies on its right.
    Vettore<int> perm;
    Ordina(v, m + 1, perm);
    // Entry 1 of v was xp, so the place of the value 1 in the permutation is xp's rank after
    // sorting.
    const int posizione = CercaValore(perm, 1, m + 1);
    const int sinistra = posizione - 1;
    const int destra = m + 1 - posizione;
    return Dispari(sinistra) && Dispari(destra) ? 1 : -1;
}

bool PuntoNelRettangolo(const Vettore<double>& xr, const Vettore<double>& yr, double x, double y,
                        double tolleranza) {
    // The corners may come in either order. With x corners 10 and 0 and tolleranza 1, x must lie
    // strictly between 1 and 9.
    const double xMin = std::min(xr(1), xr(2)), xMax = std::max(xr(1), xr(2));
    const double yMin = std::min(yr(1), yr(2)), yMax = std::max(yr(1), yr(2));
    return xMin + tolleranza < x && x < xMax - tolleranza && yMin + tolleranza < y && y < yMax - tolleranza;
}

Vettore<double> EstremiPunti(const Vettore<double>& x, const Vettore<double>& y, int n) {
    double xMin, xMax, yMin, yMax;
    MinMaxXY(n, x, y, xMin, xMax, yMin, yMax);
    return Vettore<double>{xMin, yMin, xMax, yMax};
}

void VerticiRettangolo(double x1, double y1, double x2, double y2, Vettore<double>& X, Vettore<double>& Y) {
    for (Vettore<double>* v : {&X, &Y})
        if (!v->Allocato() || v->LBound() > 1 || v->UBound() < 4)
            v->ReDimPreserve(1, v->Allocato() ? std::max(4, v->UBound()) : 4);
    X(1) = x1; Y(1) = y1;
    X(2) = x2; Y(2) = y1;
    X(3) = x2; Y(3) = y2;
    X(4) = x1; Y(4) = y2;
    // The size of Y alone decides whether the outline is closed with a fifth point; X is extended
    // to match when it is shorter.
    if (Y.UBound() >= 5) {
        if (X.UBound() < 5) X.ReDimPreserve(1, 5);
        X(5) = x1;
        Y(5) = y1;
    }
}

void PuntiArco(Vettore<double>& X, Vettore<double>& Y, int n, int k0, double xc, double yc, double r,
               double angolo0, double dAngolo) {
    // The angle is built up by adding the step. With centre (0, 0), r = 2, start 0 and a step of a
    // quarter turn, three points give (2, 0), (0, 2) and (-2, 0), up to rounding.
    double a = angolo0;
    for (int i = 1; i <= n; ++i) {
        X(k0 + i - 1) = xc + r * std::cos(a);
        Y(k0 + i - 1) = yc + r * std::sin(a);
        a += dAngolo;
    }
}

} // namespace brumak
