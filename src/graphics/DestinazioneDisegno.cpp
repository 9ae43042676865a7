/*
 * Turns primitives given in a surface's scale into device pixels and paints them with QPainter.
 * The shape calls map their points through the scale in force, take the output state's current
 * colour and end in the device-level methods, which a surface may override. Thin lines may wait in
 * shared lists that hold a single colour at a time. Drawing that cannot join those lists gets its
 * painter from PittorePronto, which sends the waiting lines first, so the drawing order holds.
 * Surfaces without a painter get polylines and groups of lines as single Linea calls.
 */
#include "graphics/DestinazioneDisegno.h"

#include "graphics/Disegno.h"
#include "graphics/Tratteggio.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QLineF>
#include <QPolygonF>
#include <QVector>
#include <QStringList>
#include <cmath>

namespace brumak {

namespace {
constexpr double DuePiGreco = 6.28318530717958;

// Angle in [0, 2pi).
double Normalizza(double a) {
    // fmod keeps the sign of its first argument, so a negative remainder needs one turn added:
    // -1.5708 becomes 4.7124.
    a = std::fmod(a, DuePiGreco);
    if (a < 0) a += DuePiGreco;
    return a;
}
} // namespace

// Red sits in the lowest byte: 0x000000FF gives pure red and 0x00FF0000 pure blue. The top byte is
// ignored.
QColor ColoreQt(std::int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// The pen of lines; set only when it differs from the painter's, since a
// full redraw sends hundreds of thousands of lines in a few colours.
static void PennaLinea(QPainter* p, std::int32_t colore, int larghezza) {
    // Done before the pen is compared, because the early return below would skip it.
    if (p->testRenderHint(QPainter::Antialiasing)) p->setRenderHint(QPainter::Antialiasing, false);
    const QPen& attuale = p->pen();
    const QColor c = ColoreQt(colore);
    // Round ends cost a curve at each end of every wide line; on lines two
    // pixels wide square ends look the same.
    const Qt::PenCapStyle estremo = larghezza <= 2 ? Qt::SquareCap : Qt::RoundCap;
    const Qt::PenJoinStyle giunto = larghezza <= 2 ? Qt::MiterJoin : Qt::RoundJoin;
    // The comparison is with the painter's actual pen, not a remembered one, so it stays right
    // after arcs and text have set pens of their own.
    if (attuale.color() == c && attuale.width() == larghezza && attuale.style() == Qt::SolidLine &&
        attuale.capStyle() == estremo && attuale.joinStyle() == giunto)
        return;
    p->setPen(QPen(c, larghezza, Qt::SolidLine, estremo, giunto));
}

// Lines held back before they are sent anyway, to bound the memory.
constexpr int MassimoTrattenute = 8192;

// Elements 1..n of an array, their indices checked once as one by one.
static const double* DaUno(const Vettore<double>& v, int n) {
    // The result counts from 0, so p[0] is v(1). Reading on from it needs the elements to lie one
    // after another in memory.
    if (n < 1) return nullptr;
    v(n);
    return &v(1);
}

void SuperficieDisegno::passaAUtente() {
    if (modo_ == ScalaUtente) return;
    sx_ = 0;
    sy_ = 0;
    // The sizes must be read while modo_ still holds the old mode. In twips, a device 800 pixels
    // wide at 96 dpi gives sw_ = 800 / 96 * 1440 = 12000.
    sw_ = LarghezzaInModo(modo_);
    sh_ = AltezzaInModo(modo_);
    modo_ = ScalaUtente;
}

// Leaving ScalaUtente gives up the user scale for good: coming back through passaAUtente
// overwrites the four values with the device's size in the mode being left.
void SuperficieDisegno::ImpostaScaleMode(int modo) {
    if (modo == ScalaUtente) passaAUtente();
    else modo_ = modo;
}

// At 96 dpi, 96 pixels are 72 points, 25.4 millimetres or 1440 twips. Any mode without a case of
// its own counts as twips.
static double PixelInModo(double pixel, double dpi, int modo) {
    switch (modo) {
    case ScalaPixel: return pixel;
    case 2: return pixel / dpi * 72.0;           // points
    case 5: return pixel / dpi;                  // inches
    case ScalaMillimetri: return pixel / dpi * 25.4;
    case 7: return pixel / dpi * 2.54;           // centimetres
    default: return pixel / dpi * 1440.0;        // twips
    }
}

double SuperficieDisegno::LarghezzaInModo(int modo) const { return PixelInModo(LarghezzaPixel(), DpiX(), modo); }
double SuperficieDisegno::AltezzaInModo(int modo) const { return PixelInModo(AltezzaPixel(), DpiY(), modo); }

// A negative height turns y upwards: with top 100, height -100 and 600 pixels, y = 75 maps to (75
// - 100) * 600 / -100 = 150. A zero width or height maps that coordinate to 0 instead of dividing.
SuperficieDisegno::MappaPixel SuperficieDisegno::Mappa() const {
    return {ScaleLeft(), ScaleTop(), ScaleWidth(), ScaleHeight(), static_cast<double>(LarghezzaPixel()),
            static_cast<double>(AltezzaPixel()), coordinateSingole_};
}

QPointF SuperficieDisegno::InPixel(double x, double y) const { return Mappa()(x, y); }

void SuperficieDisegno::Linea(double x1, double y1, double x2, double y2) {
    const MappaPixel m = Mappa();
    LineaDispositivo(m(x1, y1), m(x2, y2), StatoDisegno().ColoreCorrente);
}

void SuperficieDisegno::Polilinea(int n, const Vettore<double>& x, const Vettore<double>& y) {
    if (n < 2) return;
    // Without a painter each segment goes through Linea to LineaDispositivo, so a surface that
    // only records needs to override just that one for polylines.
    if (!Pittore()) {
        for (int i = 1; i <= n - 1; ++i) Linea(x(i), y(i), x(i + 1), y(i + 1));
        return;
    }
    const MappaPixel m = Mappa();
    const double *px = DaUno(x, n), *py = DaUno(y, n);
    punti_.resize(n);
    QPointF* q = punti_.data();
    for (int i = 0; i < n; ++i) q[i] = m(px[i], py[i]);
    PolilineaDispositivo(punti_, StatoDisegno().ColoreCorrente);
}

QPainter* SuperficieDisegno::Trattiene(std::int32_t colore) {
    // A width of 0 or less counts as 1. Returning nullptr here leaves the held lines waiting; the
    // callers then use PittorePronto, which sends them.
    if (!trattieneLinee_ || std::max(DrawWidth, 1) != 1) return nullptr;
    QPainter* p = Pittore();
    if (!p) return nullptr;
    // The lists must be emptied before the colour changes, since ScaricaLinee paints them in
    // coloreTrattenuto_. The limit is tested before the new lines are added, so a long polyline
    // may take the list past it.
    if (colore != coloreTrattenuto_ || lineeTrattenute_.size() >= MassimoTrattenute) ScaricaLinee();
    coloreTrattenuto_ = colore;
    return p;
}

void SuperficieDisegno::ScaricaLinee() {
    if (lineeTrattenute_.isEmpty() && puntiTrattenuti_.isEmpty()) return;
    // Pittore is asked directly, because PittorePronto would call back into this method. With no
    // painter the lists are cleared unpainted, hence the need to send them before the painter
    // ends.
    if (QPainter* p = Pittore()) {
        PennaLinea(p, coloreTrattenuto_, 1);
        if (!puntiTrattenuti_.isEmpty()) p->drawPoints(puntiTrattenuti_.constData(), puntiTrattenuti_.size());
        if (!lineeTrattenute_.isEmpty()) p->drawLines(lineeTrattenute_);
    }
    lineeTrattenute_.clear();
    puntiTrattenuti_.clear();
}

// Sending the lines can change the painter's pen, so callers set their own pen after this call,
// not before.
QPainter* SuperficieDisegno::PittorePronto() {
    ScaricaLinee();
    return Pittore();
}

void DestinazioneDisegno::Linee(int n, const Vettore<double>& x1, const Vettore<double>& y1,
                                const Vettore<double>& x2, const Vettore<double>& y2) {
    for (int i = 1; i <= n; ++i) Linea(x1(i), y1(i), x2(i), y2(i));
}

void SuperficieDisegno::Linee(int n, const Vettore<double>& x1, const Vettore<double>& y1,
                              const Vettore<double>& x2, const Vettore<double>& y2) {
    const std::int32_t colore = StatoDisegno().ColoreCorrente;
    const MappaPixel m = Mappa();
    if (Trattiene(colore)) {
        const double *ax = DaUno(x1, n), *ay = DaUno(y1, n), *bx = DaUno(x2, n), *by = DaUno(y2, n);
        lineeTrattenute_.reserve(lineeTrattenute_.size() + std::max(n, 0));
        for (int i = 0; i < n; ++i) {
            const QPointF a = m(ax[i], ay[i]), b = m(bx[i], by[i]);
            // A line whose ends fall on the same pixel position is kept as a point, so that it
            // still leaves a mark.
            if (a == b) puntiTrattenuti_ << a;
            else lineeTrattenute_ << QLineF(a, b);
        }
        return;
    }
    QPainter* p = PittorePronto();
    // The base version sends the lines one by one through Linea, which reaches the overridable
    // LineaDispositivo.
    if (!p) {
        DestinazioneDisegno::Linee(n, x1, y1, x2, y2);
        return;
    }
    PennaLinea(p, colore, std::max(DrawWidth, 1));
    linee_.clear();
    linee_.reserve(n);
    for (int i = 1; i <= n; ++i) {
        const QPointF a = m(x1(i), y1(i)), b = m(x2(i), y2(i));
        if (a == b) p->drawPoint(a);
        else linee_ << QLineF(a, b);
    }
    p->drawLines(linee_);
}

void SuperficieDisegno::PolilineaChiusa(int n, const Vettore<double>& x, const Vettore<double>& y) {
    if (n < 1) return;
    if (!Pittore()) {
        for (int i = 1; i <= n - 1; ++i) Linea(x(i), y(i), x(i + 1), y(i + 1));
        Linea(x(n), y(n), x(1), y(1));
        return;
    }
    const MappaPixel m = Mappa();
    const double *px = DaUno(x, n), *py = DaUno(y, n);
    // The extra place repeats the first point to close the outline: 3 points give 4 entries and 3
    // segments. For n = 1 the two equal entries are drawn as a single point.
    punti_.resize(n + 1);
    QPointF* q = punti_.data();
    for (int i = 0; i < n; ++i) q[i] = m(px[i], py[i]);
    q[n] = q[0];
    PolilineaDispositivo(punti_, StatoDisegno().ColoreCorrente);
}

// The radius follows the horizontal scale alone, so the circle stays round when the vertical scale
// differs. With width 200 on 800 pixels, r = 10 gives 40 pixels; a negative width gives the same.
void SuperficieDisegno::Cerchio(double x, double y, double r) {
    const double w = ScaleWidth();
    const double rp = w == 0 ? 0.0 : std::abs(r * LarghezzaPixel() / w);
    ArcoDispositivo(InPixel(x, y), rp, 0, 0, true, StatoDisegno().ColoreCorrente);
}

void SuperficieDisegno::Arco(double x, double y, double r, double a1, double a2) {
    const double w = ScaleWidth();
    const double rp = w == 0 ? 0.0 : std::abs(r * LarghezzaPixel() / w);
    ArcoDispositivo(InPixel(x, y), rp, a1, a2, false, StatoDisegno().ColoreCorrente);
}

void SuperficieDisegno::Testo(double x, double y, double /*h*/, const QString& testo) {
    const std::int32_t prima = ForeColor;
    ForeColor = StatoDisegno().ColoreCorrente;
    CurrentX = x;
    CurrentY = y;
    const double hp = AltezzaPixel();
    // The step takes the sign of ScaleHeight, so lines run down the device in either direction of
    // y. A 16-pixel line on 600 pixels with height -300 gives -8, which maps back to 16 pixels
    // lower.
    const double passo = hp == 0 ? 0.0 : AltezzaRigaPixel() * ScaleHeight() / hp;
    // Empty parts are kept, so a blank line still moves the position down by one step.
    const QStringList righe = QString(testo).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& riga : righe) {
        TestoDispositivo(InPixel(CurrentX, CurrentY), riga, ForeColor);
        CurrentY += passo;
        CurrentX = x;
    }
    // The text ends with a line break: the next one starts at the left edge.
    CurrentX = ScaleLeft();
    ForeColor = prima;
}

void SuperficieDisegno::Solido(int n, const Vettore<double>& x, const Vettore<double>& y) {
    // For a triangle passed with n = 4 the repeated last point is left out: the outline runs 1, 2,
    // 3, 1.
    PolilineaChiusa(n - 1, x, y);
    TratteggiaPoligono(n - 1, x, y, 0, 20);
}

void SuperficieDisegno::BoxPieno(double x1, double y1, double x2, double y2, std::int32_t colore) {
    QPainter* p = PittorePronto();
    if (!p) return;
    // With y upwards the mapped corners can give a negative height; normalized() swaps the edges
    // so that the rectangle is valid.
    p->fillRect(QRectF(InPixel(x1, y1), InPixel(x2, y2)).normalized(), ColoreQt(colore));
}

void SuperficieDisegno::LineaDispositivo(QPointF a, QPointF b, std::int32_t colore) {
    if (Trattiene(colore)) {
        if (a == b) puntiTrattenuti_ << a;
        else lineeTrattenute_ << QLineF(a, b);
        return;
    }
    QPainter* p = PittorePronto();
    if (!p) return;
    PennaLinea(p, colore, std::max(DrawWidth, 1));
    if (a == b) p->drawPoint(a);
    else p->drawLine(a, b);
}

void SuperficieDisegno::PolilineaDispositivo(const QPolygonF& punti, std::int32_t colore) {
    if (punti.isEmpty()) return;
    // Segments of no length still mark their point, as single lines do.
    bool unPunto = true;
    // The search stops at the first point that differs, so it runs to the end only when all the
    // points, or all but the last, coincide.
    for (const QPointF& q : punti)
        if (q != punti.first()) {
            unPunto = false;
            break;
        }
    if (Trattiene(colore)) {
        if (unPunto) {
            puntiTrattenuti_ << punti.first();
        } else {
            // Thin lines take the painter's line path, much quicker than a stroked polygon.
            for (int i = 0; i + 1 < punti.size(); ++i) lineeTrattenute_ << QLineF(punti[i], punti[i + 1]);
        }
        return;
    }
    QPainter* p = PittorePronto();
    if (!p) return;
    PennaLinea(p, colore, std::max(DrawWidth, 1));
    if (unPunto) {
        p->drawPoint(punti.first());
    } else if (std::max(DrawWidth, 1) == 1) {
        // Thin lines take the painter's line path, much quicker than a stroked polygon.
        linee_.clear();
        linee_.reserve(punti.size() - 1);
        for (int i = 0; i + 1 < punti.size(); ++i) linee_ << QLineF(punti[i], punti[i + 1]);
        p->drawLines(linee_);
    } else {
        // Wide lines go as one stroke so that the pen's join style shapes the corners, which
        // separate lines would not have.
        p->drawPolyline(punti);
    }
}

void SuperficieDisegno::ArcoDispositivo(QPointF c, double r, double a1, double a2, bool cerchio,
                                        std::int32_t colore) {
    QPainter* p = PittorePronto();
    if (!p) return;
    p->setPen(QPen(ColoreQt(colore), std::max(DrawWidth, 1)));
    p->setBrush(Qt::NoBrush);
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    if (cerchio) {
        if (FillStyle == RiempimentoPieno) p->setBrush(ColoreQt(FillColor));
        p->drawEllipse(box);
        // The fill is removed again so that it does not carry over to later shapes on the same
        // painter.
        p->setBrush(Qt::NoBrush);
        return;
    }
    const double inizio = Normalizza(a1);
    // Normalising the difference lets an arc cross the zero angle: from 350 to 10 degrees the
    // sweep is 20. Equal angles leave 0, which is taken as a full turn.
    double ampiezza = Normalizza(a2 - a1);
    if (ampiezza == 0) ampiezza = DuePiGreco;
    // Qt takes arc angles in sixteenths of a degree, positive counter-clockwise: a quarter turn is
    // 90 * 16 = 1440.
    p->drawArc(box, static_cast<int>(std::lround(inizio * 180.0 / 3.14159265358979 * 16.0)),
               static_cast<int>(std::lround(ampiezza * 180.0 / 3.14159265358979 * 16.0)));
}

void SuperficieDisegno::TestoDispositivo(QPointF angolo, const QString& riga, std::int32_t colore) {
    QPainter* p = PittorePronto();
    if (!p) return;
    // The font must be set first, since fontMetrics() below measures the painter's current font.
    p->setFont(Font);
    p->setPen(ColoreQt(colore));
    // Qt writes at the baseline; the point is the text's top-left corner.
    p->drawText(QPointF(angolo.x(), angolo.y() + p->fontMetrics().ascent()), riga);
}

// Measuring paints nothing, so the held lines can stay where they are. Without a painter the
// height comes from the font alone.
double SuperficieDisegno::AltezzaRigaPixel() {
    if (QPainter* p = Pittore()) {
        p->setFont(Font);
        return p->fontMetrics().height();
    }
    return QFontMetricsF(Font).height();
}

} // namespace brumak
