/*
 * Holds the number table behind an XY chart and the operations on it: loading series, axis limits,
 * label formats, mouse zoom and pan, sign and axis exchanges. Rows are points and columns go in
 * pairs, X in the odd column and Y in the even one after it, both counted from 1; a series style
 * is keyed by its X column. Axis 0 is X and axis 1 is Y. Limits come from the data until a zoom or
 * pan fixes them on the axis. A gesture runs through one state shared by all charts:
 * ImpostaModoGrafico arms it, GraficoMouseDown collects two points, ZoomPanGrafico applies them.
 */
#include "results/GraficoXY.h"

#include "common/FormatoNumeri.h"
#include "common/NumeriRegionali.h"
#include "graphics/Trasformazioni.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace brumak {

namespace {

// The automatic scale of [a, b]: out to a step of 1, 2 or 5 x 10^k giving
// at most ten intervals; a single value gets a unit band around it.
void ScalaAutomatica(double a, double b, double& minimo, double& massimo) {
    // The negated test also catches NaN, and the case of a column without finite values, where
    // Limiti passes +infinity and -infinity. Both give the band 0 to 1.
    if (!(a <= b)) {
        minimo = 0;
        massimo = 1;
        return;
    }
    if (a == b) {
        const double d = a == 0 ? 1.0 : std::fabs(a) * 0.1;
        a -= d;
        b += d;
    }
    const double ampiezza = b - a;
    // For 0 to 37, a tenth of the span is 3.7, so the base is 1. Steps 1 and 2 need more than ten
    // intervals, 5 needs 7.4, and the scale becomes 0 to 40.
    const double base = std::pow(10.0, std::floor(std::log10(ampiezza / 10.0)));
    double passo = base;
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        passo = f * base;
        if (ampiezza / passo <= 10.0) break;
    }
    // The 1e-9 absorbs rounding, so a bound already on a multiple of the step is not pushed out by
    // one more step.
    minimo = std::floor(a / passo + 1e-9) * passo;
    massimo = std::ceil(b / passo - 1e-9) * passo;
    if (minimo == massimo) massimo = minimo + passo;
}

} // namespace

// ---- GraficoXY

void GraficoXY::ImpostaDimensioni(int righe, int colonne) {
    righe = std::max(0, righe);
    colonne = std::max(0, colonne);
    // Cells are stored row by row, so a new column count moves them all. The copy reads with the
    // old colonne_ and writes with the new one, which is why the members change only afterwards.
    // Cells outside the old table stay 0.
    std::vector<double> nuove(static_cast<std::size_t>(righe) * static_cast<std::size_t>(colonne), 0.0);
    for (int i = 0; i < std::min(righe, righe_); ++i)
        for (int j = 0; j < std::min(colonne, colonne_); ++j)
            nuove[static_cast<std::size_t>(i * colonne + j)] = celle_[static_cast<std::size_t>(i * colonne_ + j)];
    celle_ = std::move(nuove);
    righe_ = righe;
    colonne_ = colonne;
}

double GraficoXY::Valore(int riga, int colonna) const {
    if (riga < 1 || riga > righe_ || colonna < 1 || colonna > colonne_)
        throw IndiceFuoriLimiti("chart cell " + std::to_string(riga) + ", " + std::to_string(colonna));
    return celle_[static_cast<std::size_t>((riga - 1) * colonne_ + colonna - 1)];
}

// Writing does not enlarge the table: ImpostaDimensioni must come first, or the cell is refused as
// in Valore.
void GraficoXY::ImpostaValore(int riga, int colonna, double v) {
    if (riga < 1 || riga > righe_ || colonna < 1 || colonna > colonne_)
        throw IndiceFuoriLimiti("chart cell " + std::to_string(riga) + ", " + std::to_string(colonna));
    celle_[static_cast<std::size_t>((riga - 1) * colonne_ + colonna - 1)] = v;
}

Matrice<double> GraficoXY::Dati() const {
    Matrice<double> m(1, righe_, 1, colonne_);
    for (int i = 1; i <= righe_; ++i)
        for (int j = 1; j <= colonne_; ++j) m(i, j) = Valore(i, j);
    return m;
}

// The matrix may start at any lower bound; its first cell lands in row 1, column 1. The table
// takes the size of the matrix, so no earlier cell survives.
void GraficoXY::ImpostaDati(const Matrice<double>& dati) {
    const int r = dati.Righe(), c = dati.Colonne();
    ImpostaDimensioni(r, c);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j) ImpostaValore(i + 1, j + 1, dati(dati.LBound(1) + i, dati.LBound(2) + j));
}

// Returns a default style for a series without an entry and does not add one to the map.
StileSerieXY GraficoXY::StileDi(int colonnaX) const {
    auto it = stili_.find(colonnaX);
    return it == stili_.end() ? StileSerieXY{} : it->second;
}

void GraficoXY::Limiti(int asse, double& minimo, double& massimo) const {
    const AsseGraficoXY& a = Asse(asse);
    if (!a.Automatico) {
        minimo = a.Minimo;
        massimo = a.Massimo;
        return;
    }
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    // Takes every second column, from 1 for X or from 2 for Y, so one scale covers all series.
    for (int j = asse == 0 ? 1 : 2; j <= colonne_; j += 2)
        for (int i = 1; i <= righe_; ++i) {
            const double v = Valore(i, j);
            // A single NaN or infinity would otherwise spoil the scale of the whole axis.
            if (!std::isfinite(v)) continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    ScalaAutomatica(lo, hi, minimo, massimo);
}

// ---- series

void CaricaSerieXY(GraficoXY& grafico, const Matrice<double>& dati, int n, bool etichetteRighe, bool marker) {
    const int m = dati.Allocato() ? dati.UBound(1) : 0;
    const int c1 = 1; // X in column 1, Y in column 2, whatever the lower bound
    const int r0 = grafico.Righe();
    // Series 1 starts the table afresh with its own row count. Later series never reduce the rows,
    // but the resize keeps only 2 * n columns, so series must be loaded in ascending order of n.
    const int r = n == 1 ? m : std::max(m, r0);
    grafico.ImpostaDimensioni(r, 2 * n);
    for (int i = 1; i <= m; ++i) {
        grafico.ImpostaValore(i, 2 * n - 1, dati(i, c1));
        grafico.ImpostaValore(i, 2 * n, dati(i, c1 + 1));
    }
    // A shorter series ends in copies of its last point, which draw nothing new.
    if (m >= 1 && m < r && n > 1)
        for (int i = m + 1; i <= r; ++i) {
            grafico.ImpostaValore(i, 2 * n - 1, dati(m, c1));
            grafico.ImpostaValore(i, 2 * n, dati(m, c1 + 1));
        }
    // The new series is longer, so the earlier ones repeat their last row. With 5 points in series
    // 1 and 8 in series 2, rows 6 to 8 of columns 1 and 2 copy row 5; left at 0, they would draw a
    // line to the origin and widen the automatic scale.
    if (r > r0 && n > 1 && r0 >= 1)
        for (int j = 1; j <= 2 * (n - 1); ++j) {
            const double v = grafico.Valore(r0, j);
            for (int i = r0 + 1; i <= r; ++i) grafico.ImpostaValore(i, j, v);
        }
    if (etichetteRighe) grafico.EtichetteRighe = 0;
    if (marker) {
        StileSerieXY& s = grafico.Stile(2 * n - 1);
        s.MarkerAutomatici = false;
        s.MarkerMostrati = true;
    }
}

// Pairs the two vectors by index from 1. The length comes from x alone, so y must reach at least
// as far.
void CaricaSerieXY(GraficoXY& grafico, const Vettore<double>& x, int n, const Vettore<double>& y, bool etichetteRighe,
                   bool marker) {
    const int m = x.Allocato() ? x.UBound() : 0;
    Matrice<double> dati(1, m, 1, 2);
    for (int i = 1; i <= m; ++i) {
        dati(i, 1) = x(i);
        dati(i, 2) = y(i);
    }
    CaricaSerieXY(grafico, dati, n, etichetteRighe, marker);
}

void StileSerie(int colonnaX, GraficoXY& grafico, int rosso, int verde, int blu, int stileMarker,
                int dimensioneMarker, std::optional<int> spessoreLinea, std::optional<int> stilePenna) {
    StileSerieXY& s = grafico.Stile(colonnaX);
    s.MarkerAutomatici = false;
    s.MarkerMostrati = true;
    // QColor is invalid when a component lies outside 0 to 255, hence the clamping.
    s.Colore = QColor(std::clamp(rosso, 0, 255), std::clamp(verde, 0, 255), std::clamp(blu, 0, 255));
    s.DimensioneMarker = dimensioneMarker;
    s.StileMarker = stileMarker;
    // An omitted line width or pen leaves the current setting of the series as it is.
    if (spessoreLinea) s.SpessoreLinea = *spessoreLinea;
    if (stilePenna) s.StilePenna = *stilePenna;
}

// ---- label formats

QString FormatoAsse(GraficoXY& grafico, int asse, int cifre, std::optional<double> riferimento) {
    double v = 0;
    if (riferimento) {
        v = *riferimento;
    } else {
        double minimo = 0;
        // Without a reference value the upper limit of the axis is used; the lower one is
        // discarded.
        grafico.Limiti(asse, minimo, v);
    }
    QString pattern;
    FormatoNumeroLarghezza(cifre, cifre + 6, v, &pattern);
    const int virgola = pattern.indexOf(u',');
    // The comma goes before the point is replaced. In the other order, a decimal separator that is
    // itself a comma could be the one removed.
    if (virgola >= 0) pattern.remove(virgola, 1);
    const int punto = pattern.indexOf(u'.');
    if (punto >= 0) pattern.replace(punto, 1, SeparatoreDecimale());
    grafico.Asse(asse).FormatoEtichette = pattern;
    return pattern;
}

double ValoreEstremoColonna(const Matrice<double>& matrice, int colonna) {
    const int n = matrice.Allocato() ? matrice.UBound(1) : 0;
    const int c = colonna == 0 ? 1 : 2;
    Vettore<double> v(1, n);
    for (int i = 1; i <= n; ++i) v(i) = matrice(i, c);
    double vMin = 0, vMax = 0;
    MinMaxVettore(n, v, vMin, vMax);
    // When all values share a sign, the one farthest from zero is returned with its sign: 2, 5, 9
    // give 9, and -9, -2 give -9. Other mixtures go to MassimoAssolutoVettore.
    if ((vMin > 0 && vMax > 0) || (vMin < 0 && vMax < 0) || (vMin == 0 && vMax == 0))
        return vMax >= 0 ? vMax : vMin;
    return MassimoAssolutoVettore(v);
}

int DimensioneTitoloGrafico(int lunghezza) {
    if (lunghezza <= 48) return 12;
    if (lunghezza <= 58) return 10;
    if (lunghezza <= 67) return 8;
    if (lunghezza <= 106) return 7;
    return 6;
}

// ---- zoom and pan

StatoZoomPan& ZoomPan() {
    static StatoZoomPan stato;
    return stato;
}

void ImpostaModoGrafico(GraficoXY& grafico, int modo, bool selezione) {
    ZoomPan().ModoZoomPan = modo;
    grafico.SelezioneParti = selezione;
}

// Modes 1 and 3 wait for the first point of a zoom or a pan, 2 and 4 for the second. Returns true
// only on the press that ends the gesture. PuntoMouse is stored in every mode, because the value
// tip is placed and hidden relative to it.
bool GraficoMouseDown(QPoint punto, QPointF valore, GraficoXY& grafico) {
    StatoZoomPan& z = ZoomPan();
    z.PuntoMouse = punto;
    switch (z.ModoZoomPan) {
    case 1:
        z.Primo = valore;
        z.ModoZoomPan = 2;
        return false;
    case 3:
        z.Primo = valore;
        z.ModoZoomPan = 4;
        return false;
    case 2:
    case 4:
        z.Secondo = valore;
        ZoomPanGrafico(grafico);
        grafico.SelezioneParti = true;
        return true;
    default: return false;
    }
}

bool GraficoMouseUpNascondeTip(QPoint punto, int larghezza, int altezza) {
    const QPoint p = ZoomPan().PuntoMouse;
    // The limit is a tenth of each dimension, measured from the last press: on a width of 200 the
    // pointer must move more than 20 pixels.
    return std::abs(punto.x() - p.x()) > larghezza / 10.0 || std::abs(punto.y() - p.y()) > altezza / 10.0;
}

void ArrotondaValore(double& v) { v = NumeroDaTesto(FormatoNumeroCifre(3, v)); }

void ZoomPanGrafico(GraficoXY& grafico) {
    StatoZoomPan& z = ZoomPan();
    double x1 = z.Primo.x(), y1 = z.Primo.y(), x2 = z.Secondo.x(), y2 = z.Secondo.y();
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    // The current limits are read before either axis is changed, since a pan shifts them, whether
    // they were automatic or fixed.
    grafico.Limiti(0, xMin, xMax);
    grafico.Limiti(1, yMin, yMax);
    double nxMin = 0, nxMax = 0, nyMin = 0, nyMax = 0;
    const bool zoom = z.ModoZoomPan == 2;
    if (zoom) {
        // The two corners may be given in any order.
        if (x2 < x1) std::swap(x1, x2);
        if (y2 < y1) std::swap(y1, y2);
        nxMin = x1;
        nxMax = x2;
        nyMin = y1;
        nyMax = y2;
    } else {
        // The drawing follows the pointer: a drag to the right shows smaller X.
        const double dx = x2 - x1, dy = y2 - y1;
        // With X from 0 to 10, a drag from 4 to 6 gives dx = 2 and the new range -2 to 8.
        nxMin = xMin - dx;
        nxMax = xMax - dx;
        nyMin = yMin - dy;
        nyMax = yMax - dy;
    }
    for (double* v : {&nxMin, &nxMax, &nyMin, &nyMax}) ArrotondaValore(*v);
    // Checked after rounding, which can make two close corners equal. A rejected range leaves both
    // axes untouched, yet the gesture still ends below.
    const bool valido = std::isfinite(nxMin) && std::isfinite(nxMax) && std::isfinite(nyMin) &&
                        std::isfinite(nyMax) && nxMin < nxMax && nyMin < nyMax;
    if (valido) {
        AsseGraficoXY& ax = grafico.Asse(0);
        ax.Automatico = false;
        ax.Minimo = nxMin;
        ax.Massimo = nxMax;
        AsseGraficoXY& ay = grafico.Asse(1);
        ay.Automatico = false;
        ay.Minimo = nyMin;
        ay.Massimo = nyMax;
    }
    grafico.CursoreMouse = GraficoXY::Puntatore::Normale;
    z.ModoZoomPan = 0;
}

// ---- value tip

std::optional<QString> TestoValorePunto(const GraficoXY& grafico, int colonnaX, int riga) {
    // Valore throws for a point outside the table; a standard exception here becomes an empty
    // result, so the caller needs no range check.
    try {
        const double x = grafico.Valore(riga, colonnaX);
        const double y = grafico.Valore(riga, colonnaX + 1);
        return QStringLiteral("i = ") + QString::number(riga) + QStringLiteral("\r\nx = ") +
               FormatoNumeroLarghezza(4, 10, x) + QStringLiteral("\r\ny = ") + FormatoNumeroLarghezza(4, 10, y);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QPoint PosizioneTip(int larghezzaTip) {
    const QPoint p = ZoomPan().PuntoMouse;
    // Centres the tip under the pressed point, 400 twips lower; at 15 twips per pixel that is 27
    // pixels.
    return QPoint(p.x() - larghezzaTip / 2, p.y() + static_cast<int>(std::lround(400.0 / TwipsPerPixel)));
}

// ---- exchanges and signs

void ScambiaColonneXY(Matrice<double>& dati) {
    if (!dati.Allocato()) return;
    const int c0 = dati.LBound(2);
    // The test on c + 1 leaves a last column without a partner where it is.
    for (int i = dati.LBound(1); i <= dati.UBound(1); ++i)
        for (int c = c0; c + 1 <= dati.UBound(2); c += 2) std::swap(dati(i, c), dati(i, c + 1));
}

void ScambiaAssiXY(GraficoXY& grafico) {
    const int etichette = grafico.EtichetteRighe;
    Matrice<double> dati = grafico.Dati();
    ScambiaColonneXY(dati);
    grafico.ImpostaDati(dati);
    grafico.EtichetteRighe = etichette;
    // The titles change places too, so each one stays with its data.
    std::swap(grafico.Asse(0).Titolo, grafico.Asse(1).Titolo);
}

// Negates the chosen coordinate in every series; the other coordinate of each pair is written back
// unchanged.
void CambiaSegnoAsse(GraficoXY& grafico, int asse) {
    const int etichette = grafico.EtichetteRighe;
    Matrice<double> dati = grafico.Dati();
    const int primo = asse == 0 ? 1 : 2;
    for (int i = 1; i <= grafico.Righe(); ++i)
        for (int j = primo; j <= grafico.Colonne(); j += 2) dati(i, j) = -dati(i, j);
    grafico.ImpostaDati(dati);
    grafico.EtichetteRighe = etichette;
}

} // namespace brumak
