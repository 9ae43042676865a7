/*
 * Draws crosses, rectangles, fills and arrows by building small point arrays for the shared line,
 * polyline, solid and hatch primitives. Fills ask StatoDisegno for the target and take a different
 * route on the screen. For an arrow, Asta shortens the shaft, AngoloTesta derives the head's
 * rotation from it and PuntaFreccia builds the head's three points. PuntaFrecciaSegmento follows
 * the same steps but returns the head as offsets, a form PlottaFreccia accepts through dxPunta and
 * dyPunta.
 */
#include "graphics/Simboli.h"

#include "common/Errori.h"
#include "common/FormatoNumeri.h"
#include "common/Vettori.h"
#include "graphics/Disegno.h"
#include "graphics/GeometriaPunti.h"
#include "graphics/Tratteggio.h"
#include "graphics/Trasformazioni.h"

#include <cmath>

namespace brumak {

namespace {
bool SuSchermo() { return StatoDisegno().UscitaCorrente == QLatin1String("VIDEO"); }

// Arrays of four points.
void Quattro(Vettore<double>& x, Vettore<double>& y) {
    x.ReDim(1, 4);
    y.ReDim(1, 4);
}

// The result is a double again, but its value has been rounded to single precision.
double Singolo(double v) { return static_cast<float>(v); }
} // namespace

void PlottaCroce(double x, double y, double d, double ScalaY) {
    PlottaLinea(x - d, y, x + d, y, ScalaY);
    PlottaLinea(x, y - d, x, y + d, ScalaY);
}

void PlottaRettangolo(double x1, double y1, double x2, double y2, double ScalaY) {
    PolilineaChiusa(4, Vettore<double>{x1, x2, x2, x1}, Vettore<double>{y1, y1, y2, y2}, ScalaY);
}

void PlottaRettangoloTrasformato(double x1, double y1, double x2, double y2, const Vettore<double>& M) {
    Vettore<double> x{x1, x2, x2, x1}, y{y1, y1, y2, y2};
    TrasformaPunti(x, y, M, x, y, 4);
    for (int i = 1; i <= 4; ++i) {
        x(i) = Singolo(x(i));
        y(i) = Singolo(y(i));
    }
    PolilineaChiusa(4, x, y, 1);
}

void RettangoloPieno(double x1, double y1, double x2, double y2) {
    if (SuSchermo()) {
        SuperficieDisegno* o = StatoDisegno().OggettoCorrente;
        if (!o) throw ErroreNumerato(91, QStringLiteral("Object variable or With block variable not set"));
        o->BoxPieno(x1, y1, x2, y2, StatoDisegno().ColoreCorrente);
        return;
    }
    // A solid takes four points, so each triangle repeats its last corner. The two share the
    // diagonal from (x1, y1) to (x2, y2) and together cover the rectangle.
    PlottaSolido(4, Vettore<double>{x1, x2, x2, x2}, Vettore<double>{y1, y1, y2, y2});
    PlottaSolido(4, Vettore<double>{x1, x2, x1, x1}, Vettore<double>{y1, y2, y2, y2});
}

void RiempiPoligono(int n, const Vettore<double>& x, const Vettore<double>& y) {
    if (!SuSchermo()) {
        TratteggiaOrizzontale(n, x, y, 100);
        return;
    }
    SuperficieDisegno* o = StatoDisegno().OggettoCorrente;
    if (!o) throw ErroreNumerato(91, QStringLiteral("Object variable or With block variable not set"));
    // The user scale must be read before the switch to pixels, both to convert the points and to
    // put it back at the end.
    const double sh = o->ScaleHeight(), sw = o->ScaleWidth(), st = o->ScaleTop(), sl = o->ScaleLeft();
    // A surface of no size has nothing to fill.
    if (sh == 0 || sw == 0) return;
    o->ImpostaScaleMode(ScalaPixel);
    // Pixels per world unit. A height of -100 over 400 pixels gives ry = -4, so with the top at
    // 100 a point at y = 75 lands 100 pixels down.
    const double rx = o->ScaleWidth() / sw;
    const double ry = o->ScaleHeight() / sh;
    Vettore<float> xp(1, std::max(n, 0)), yp(1, std::max(n, 0));
    for (int i = 1; i <= n; ++i) {
        xp(i) = static_cast<float>((x(i) - sl) * rx);
        yp(i) = static_cast<float>((y(i) - st) * ry);
    }
    ImpostaSpessore(1);
    // The user scale has to return even when the hatching throws, otherwise later drawing in world
    // coordinates would be read as pixels.
    try {
        TratteggiaOrizzontale(n, xp, yp, -1);
    } catch (...) {
        o->ImpostaScaleHeight(sh);
        o->ImpostaScaleWidth(sw);
        o->ImpostaScaleTop(st);
        o->ImpostaScaleLeft(sl);
        throw;
    }
    o->ImpostaScaleHeight(sh);
    o->ImpostaScaleWidth(sw);
    o->ImpostaScaleTop(st);
    o->ImpostaScaleLeft(sl);
}

void PuntaFreccia(double x, double y, double dimensione, double angolo, Vettore<double>& xP, Vettore<double>& yP) {
    // Arrays that already cover 1..3 keep their size, so the fourth element PlottaPuntaFreccia
    // prepares is still there afterwards.
    if (!xP.Allocato() || xP.LBound() > 1 || xP.UBound() < 3) xP.ReDimPreserve(1, 3);
    if (!yP.Allocato() || yP.LBound() > 1 || yP.UBound() < 3) yP.ReDimPreserve(1, 3);
    xP(1) = x;
    yP(1) = y;
    xP(2) = x + dimensione / 2;
    yP(2) = y + 2 * dimensione;
    xP(3) = x - dimensione / 2;
    yP(3) = y + 2 * dimensione;
    RuotaPuntiFreccia(3, xP, yP, x, y, angolo);
    // The stretch follows the rotation because it belongs to the y axis of the target, not to the
    // head; applied earlier it would turn with the head and distort it. With dimensione 2, the tip
    // at the origin, no rotation and k = 3, point 2 goes from (1, 4) to (1, 12). The tip is the
    // fixed point and is skipped.
    const double k = StatoDisegno().RapportoScale * StatoDisegno().ScalaYCorrente;
    for (int i = 2; i <= 3; ++i) yP(i) = y + k * (yP(i) - y);
    for (int i = 1; i <= 3; ++i) {
        xP(i) = Singolo(xP(i));
        yP(i) = Singolo(yP(i));
    }
}

void PlottaPuntaFreccia(double x, double y, double dimensione, double angolo, bool soloContorno) {
    Vettore<double> xP, yP;
    Quattro(xP, yP);
    PuntaFreccia(x, y, dimensione, angolo, xP, yP);
    // The solid needs a fourth corner, so the third is repeated; the outline uses only the first
    // three.
    xP(4) = xP(3);
    yP(4) = yP(3);
    if (soloContorno) PolilineaChiusa(3, xP, yP, 1);
    else PlottaSolido(4, xP, yP);
}

ValoreFreccia::ValoreFreccia(double v) : numero(v), testo(TestoRegionale(v)) {}

ValoreFreccia::ValoreFreccia(const QString& t) : testo(t) {
    // Only the copy used for parsing is changed, and testo keeps the text as given. With a comma
    // as regional separator both "12,5" and "12.5" give 12.5. Text that is not a number, empty
    // text included, raises error 13.
    QString n = t.trimmed();
    n.replace(SeparatoreDecimale(), QLatin1String("."));
    bool ok = false;
    numero = n.toDouble(&ok);
    if (!ok) throw ErroreNumerato(13, QStringLiteral("Type mismatch"));
}

namespace {
// Shaft ends: the second one scala times nearer to the first (singles).
void Asta(double scala, const Vettore<double>& X, const Vettore<double>& Y, Vettore<double>& xs,
          Vettore<double>& ys) {
    // The first end stays fixed: from (0, 0) to (10, 0) with scala 2 the shaft ends at (5, 0).
    // scala must not be zero.
    xs = Vettore<double>{Singolo(X(1)), Singolo(X(1) + (X(2) - X(1)) / scala)};
    ys = Vettore<double>{Singolo(Y(1)), Singolo(Y(1) + (Y(2) - Y(1)) / scala)};
}

// Head angle at end iPunta: along the shaft, tip at that end.
double AngoloTesta(int iPunta, const Vettore<double>& xs, const Vettore<double>& ys) {
    // 3 - iPunta exchanges ends 1 and 2. An unrotated head already opens upwards, so a quarter
    // turn is subtracted from the shaft's direction. For a shaft from (0, 0) to (5, 0) with its
    // tip at end 2, theta is pi and the result pi/2, which opens the head to the left, back along
    // the shaft.
    const int altro = 3 - iPunta;
    const double theta = AngoloPolare(ys(altro) - ys(iPunta), xs(altro) - xs(iPunta));
    return theta - 3.14159265358979 / 2;
}
} // namespace

void PlottaFreccia(int iPunta, int iTesto, double soglia, double scala, double hTesto, const ValoreFreccia& valore,
                   const Vettore<double>& X, const Vettore<double>& Y, double dimPunta, const QString& suffisso,
                   bool soloContorno, const Vettore<double>* dxPunta, const Vettore<double>* dyPunta,
                   std::optional<double> angoloPunta) {
    if (std::abs(valore.numero) <= soglia) return;
    Vettore<double> xs, ys;
    Asta(scala, X, Y, xs, ys);
    PlottaPolilinea(2, xs, ys, 1);
    if (!dxPunta) {
        const double angolo = (iPunta == 1 && angoloPunta) ? *angoloPunta : AngoloTesta(iPunta, xs, ys);
        PlottaPuntaFreccia(xs(iPunta), ys(iPunta), dimPunta, angolo, soloContorno);
    } else {
        Vettore<double> xP, yP;
        Quattro(xP, yP);
        // dxPunta alone selects the ready-made head; without dyPunta the y offsets count as zero.
        for (int k = 1; k <= 3; ++k) {
            xP(k) = Singolo(X(iPunta) + (*dxPunta)(k));
            yP(k) = Singolo(Y(iPunta) + (dyPunta ? (*dyPunta)(k) : 0.0));
        }
        if (soloContorno) {
            PolilineaChiusa(3, xP, yP, 1);
        } else {
            xP(4) = xP(3);
            yP(4) = yP(3);
            PlottaSolido(4, xP, yP);
        }
    }
    if (iTesto == 1 || iTesto == 2) PlottaTesto(xs(iTesto), ys(iTesto), hTesto, valore.testo + suffisso, 1);
}

void PuntaFrecciaSegmento(int iPunta, int /*iTesto*/, double soglia, double scala, double /*hTesto*/,
                          const ValoreFreccia& valore, const Vettore<double>& X, const Vettore<double>& Y,
                          double dimPunta, Vettore<double>& xP, Vettore<double>& yP) {
    // At or below the threshold xP and yP keep whatever they held, so the caller cannot take them
    // for a new head.
    if (std::abs(valore.numero) <= soglia) return;
    Vettore<double> xs, ys;
    Asta(scala, X, Y, xs, ys);
    PuntaFreccia(xs(iPunta), ys(iPunta), dimPunta, AngoloTesta(iPunta, xs, ys), xP, yP);
    // Subtracting the tip leaves point 1 at (0, 0) and makes the head independent of its position.
    for (int k = 1; k <= 3; ++k) {
        xP(k) = Singolo(xP(k) - xs(iPunta));
        yP(k) = Singolo(yP(k) - ys(iPunta));
    }
}

} // namespace brumak
