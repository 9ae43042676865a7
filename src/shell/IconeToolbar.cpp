/*
 * Draws the toolbar pictures with QPainter and hands them out as QIcon objects by button key. A
 * static table maps a key to a drawing function that works on a 24 x 24 grid; an icon engine holds
 * a copy of one such function and scales the grid to the size asked for. IconaPropria looks up the
 * key and wraps the function, and IconaPulsante prefers the desktop theme where a theme name is
 * listed. Drawing functions may leave pen, brush and font changed, because the engine saves the
 * painter before the call and restores it afterwards. Within one picture the order of the strokes
 * decides what covers what.
 */
#include "shell/IconeToolbar.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <functional>

namespace brumak {

namespace {

// Every picture is drawn on a 24 x 24 grid.
using Disegno = std::function<void(QPainter&)>;

const QColor Nero(30, 30, 30);
const QColor Blu(30, 90, 180);
const QColor Rosso(200, 40, 40);

// Width is in grid units and grows with the icon: 1.6 becomes 3.2 pixels on a 48 pixel icon. The
// line is solid, so dashed strokes build their own QPen instead.
QPen Penna(const QColor& c = Nero, double w = 1.6) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Arrow from `da` to its tip `a`, in the pen the caller has set. The head is two short lines of
// length `punta` that start at the tip and lean 30 degrees either side of the shaft.
void Freccia(QPainter& p, QPointF da, QPointF a, double punta = 3) {
    p.drawLine(da, a);
    // Runs backwards, from tip to tail, so that shortening and turning the copies keeps the tip
    // fixed. For an arrow from (12,12) to (12,2) the angle is 270; the barbs take 300 and 240 and
    // end near (13.5,4.6) and (10.5,4.6).
    QLineF l(a, da);
    QLineF l1 = l, l2 = l;
    l1.setLength(punta);
    l2.setLength(punta);
    l1.setAngle(l.angle() + 30);
    l2.setAngle(l.angle() - 30);
    p.drawLine(l1);
    p.drawLine(l2);
}

// Leaves the thick handle pen set, so a caller that draws inside the lens must choose its own pen
// afterwards.
void Lente(QPainter& p) {
    p.setPen(Penna(Nero, 1.8));
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    p.setPen(Penna(Nero, 3));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
}

// A filled dot without outline. It leaves the painter with no pen and no brush: lines drawn after
// it stay invisible until a pen is set again.
void Nodo(QPainter& p, QPointF c, double r = 2.2, const QColor& col = Nero) {
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
}

// The white fill hides what lies beneath the pointer; the brush is then cleared so that later
// shapes stay hollow.
void Cursore(QPainter& p) {
    const QPolygonF f{{5, 3}, {5, 19}, {9, 15}, {12, 21}, {14.5, 20}, {11.5, 14}, {17, 14}};
    p.setPen(Penna(Nero, 1.3));
    p.setBrush(Qt::white);
    p.drawPolygon(f);
    p.setBrush(Qt::NoBrush);
}

// An open polyline, two columns and a beam, so the base has no line. The pen comes from the caller
// because the pictures need it thin, thick or dashed.
void Telaio(QPainter& p, const QPen& penna) {
    p.setPen(penna);
    p.drawPolyline(QPolygonF{{5, 21}, {5, 6}, {19, 6}, {19, 21}});
}

void Testo(QPainter& p, const QRectF& r, const QString& t, const QColor& c = Blu) {
    QFont f = p.font();
    // The text height follows the box: a box 12 units high gives a 12 unit font, which the
    // painter's scale then enlarges with the rest of the picture.
    f.setPixelSize(int(r.height()));
    f.setBold(true);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, t);
}

// The table is built on the first call and kept for the life of the program, so the reference
// stays valid and iterators from separate calls can be compared. A new button needs an entry here
// under its exact key, otherwise IconaPropria gives a null icon.
const QHash<QString, Disegno>& Disegni() {
    static const QHash<QString, Disegno> d = {
        {QStringLiteral("New"),
         [](QPainter& p) {
             p.setPen(Penna());
             p.drawPolygon(QPolygonF{{5, 2}, {14, 2}, {19, 7}, {19, 22}, {5, 22}});
             p.drawPolyline(QPolygonF{{14, 2}, {14, 7}, {19, 7}});
         }},
        {QStringLiteral("Open"),
         [](QPainter& p) {
             p.setPen(Penna());
             p.drawPolygon(QPolygonF{{2, 5}, {9, 5}, {11, 7}, {20, 7}, {20, 19}, {2, 19}});
             // The front flap is filled and drawn last so that it covers the lines of the back
             // where they overlap.
             p.setBrush(QColor(240, 200, 90));
             p.drawPolygon(QPolygonF{{2, 19}, {6, 10}, {23, 10}, {20, 19}});
         }},
        {QStringLiteral("Save"),
         [](QPainter& p) {
             p.setPen(Penna());
             p.drawPolygon(QPolygonF{{3, 3}, {18, 3}, {21, 6}, {21, 21}, {3, 21}});
             p.drawRect(QRectF(7, 3, 9, 6));
             p.drawRect(QRectF(6, 13, 12, 8));
         }},
        {QStringLiteral("Print"),
         [](QPainter& p) {
             p.setPen(Penna());
             p.drawRect(QRectF(7, 2, 10, 7));
             p.drawRect(QRectF(2, 9, 20, 9));
             // The brush is set only now: the lower sheet must cover the body's bottom edge
             // between x 7 and 17, while the earlier rectangles stay hollow.
             p.setBrush(Qt::white);
             p.drawRect(QRectF(7, 14, 10, 8));
         }},
        {QStringLiteral("Undo"),
         [](QPainter& p) {
             p.setPen(Penna(Nero, 2));
             QPainterPath c;
             c.moveTo(6, 10);
             c.cubicTo(12, 4, 22, 8, 19, 16);
             c.lineTo(14, 20);
             p.drawPath(c);
             // With a head length of 0.1 the barbs practically vanish; the right-angled polyline
             // below forms the visible head, with its corner on the same tip (4,12).
             Freccia(p, QPointF(8, 8.5), QPointF(4, 12), 0.1);
             p.drawPolyline(QPolygonF{{4, 5}, {4, 12}, {11, 12}});
         }},
        {QStringLiteral("ZoomIn"),
         [](QPainter& p) {
             Lente(p);
             p.setPen(Penna(Blu, 1.8));
             p.drawLine(QPointF(7, 10), QPointF(13, 10));
             p.drawLine(QPointF(10, 7), QPointF(10, 13));
         }},
        {QStringLiteral("ZoomOut"),
         [](QPainter& p) {
             Lente(p);
             p.setPen(Penna(Blu, 1.8));
             p.drawLine(QPointF(7, 10), QPointF(13, 10));
         }},
        {QStringLiteral("Pan"),
         [](QPainter& p) {
             p.setPen(Penna(Nero, 1.8));
             Freccia(p, {12, 12}, {12, 2});
             Freccia(p, {12, 12}, {12, 22});
             Freccia(p, {12, 12}, {2, 12});
             Freccia(p, {12, 12}, {22, 12});
         }},
        {QStringLiteral("ZoomAll"),
         [](QPainter& p) {
             p.setPen(Penna(Nero, 1.8));
             // Each polygon is one corner bracket of three points, drawn as a polyline so that it
             // stays open.
             for (QPolygonF angolo : {QPolygonF{{2, 8}, {2, 2}, {8, 2}}, QPolygonF{{16, 2}, {22, 2}, {22, 8}},
                                      QPolygonF{{22, 16}, {22, 22}, {16, 22}}, QPolygonF{{8, 22}, {2, 22}, {2, 16}}})
                 p.drawPolyline(angolo);
             Telaio(p, Penna(Blu, 1.6));
         }},
        {QStringLiteral("Select"), [](QPainter& p) { Cursore(p); }},
        {QStringLiteral("ClearSelect"),
         [](QPainter& p) {
             Cursore(p);
             p.setPen(Penna(Rosso, 2));
             p.drawLine(QPointF(15, 3), QPointF(22, 10));
             p.drawLine(QPointF(22, 3), QPointF(15, 10));
         }},
        {QStringLiteral("ToggleNode"),
         [](QPainter& p) {
             p.setPen(QPen(Blu, 1.2, Qt::DashLine));
             p.drawRect(QRectF(5, 5, 14, 14));
             Nodo(p, {12, 12}, 3);
         }},
        {QStringLiteral("ToggleBeam"),
         [](QPainter& p) {
             p.setPen(QPen(Blu, 1.2, Qt::DashLine));
             p.drawRect(QRectF(2, 8, 20, 8));
             p.setPen(Penna(Nero, 2.4));
             p.drawLine(QPointF(5, 12), QPointF(19, 12));
         }},
        {QStringLiteral("Results"),
         [](QPainter& p) {
             p.setPen(QPen(Nero, 1.2, Qt::DashLine));
             p.drawLine(QPointF(3, 8), QPointF(21, 8));
             p.setPen(Penna(Blu, 2));
             QPainterPath c;
             c.moveTo(3, 8);
             // Both control points lie at y 20, but the curve only gets as low as (8 + 60 + 60 +
             // 8) / 8 = 17, halfway along.
             c.cubicTo(9, 20, 15, 20, 21, 8);
             p.drawPath(c);
             // The end dots come last so that they cover the ends of both the dashed line and the
             // curve.
             Nodo(p, {3, 8});
             Nodo(p, {21, 8});
         }},
        {QStringLiteral("Deformata"),
         [](QPainter& p) {
             p.setPen(QPen(Nero, 1.2, Qt::DashLine));
             p.drawLine(QPointF(2, 6), QPointF(15, 6));
             p.setPen(Penna(Blu, 2));
             QPainterPath c;
             c.moveTo(2, 6);
             c.cubicTo(8, 6, 12, 10, 15, 16);
             p.drawPath(c);
             p.setPen(Penna(Nero, 1.5));
             Freccia(p, {20, 12}, {20, 3});
             Freccia(p, {20, 12}, {20, 21});
         }},
        {QStringLiteral("MNV"),
         [](QPainter& p) {
             QPainterPath c;
             c.moveTo(3, 8);
             // The control point at y 28 is outside the grid, yet the curve's lowest point is (8 +
             // 56 + 8) / 4 = 18, so nothing is cut off.
             c.quadTo(12, 28, 21, 8);
             c.closeSubpath();
             p.setPen(Penna(Blu, 1.4));
             p.setBrush(QColor(150, 190, 240));
             p.drawPath(c);
             // The axis is stroked after the fill and thicker than the outline, so it covers the
             // closing edge of the diagram.
             p.setBrush(Qt::NoBrush);
             p.setPen(Penna(Nero, 2.2));
             p.drawLine(QPointF(3, 8), QPointF(21, 8));
         }},
        {QStringLiteral("Peek"),
         [](QPainter& p) {
             p.setPen(Penna(Nero, 1.5));
             p.drawEllipse(QPointF(12, 12), 7, 7);
             p.drawLine(QPointF(12, 1), QPointF(12, 8));
             p.drawLine(QPointF(12, 16), QPointF(12, 23));
             p.drawLine(QPointF(1, 12), QPointF(8, 12));
             p.drawLine(QPointF(16, 12), QPointF(23, 12));
             // The four hair lines stop 4 units short of the centre, which leaves room for this
             // dot.
             Nodo(p, {12, 12}, 1.6, Rosso);
         }},
        {QStringLiteral("Graphs"),
         [](QPainter& p) {
             p.setPen(Penna(Nero, 1.5));
             Freccia(p, {3, 21}, {3, 2});
             Freccia(p, {3, 21}, {22, 21});
             p.setPen(Penna(Blu, 1.8));
             p.drawPolyline(QPolygonF{{4, 18}, {8, 10}, {12, 14}, {16, 5}, {21, 9}});
         }},
        {QStringLiteral("Hinges"),
         [](QPainter& p) {
             p.setPen(Penna(Nero, 2.2));
             p.drawLine(QPointF(2, 12), QPointF(22, 12));
             Nodo(p, {12, 12}, 4, Rosso);
         }},
        {QStringLiteral("TrussPl"),
         [](QPainter& p) {
             p.setPen(Penna(Nero, 1.6));
             p.drawPolygon(QPolygonF{{3, 19}, {21, 19}, {12, 5}});
             p.setPen(Penna(Rosso, 3));
             p.drawLine(QPointF(12, 5), QPointF(21, 19));
         }},
        {QStringLiteral("PlList"),
         [](QPainter& p) {
             for (double y : {6.0, 12.0, 18.0}) {
                 Nodo(p, {4, y}, 1.6, Rosso);
                 // The pen has to be set again in each pass, since Nodo has just switched it off.
                 p.setPen(Penna(Nero, 1.6));
                 p.drawLine(QPointF(8, y), QPointF(21, y));
             }
         }},
        {QStringLiteral("Nodi"),
         [](QPainter& p) {
             for (QPointF c : {QPointF(5, 19), QPointF(5, 6), QPointF(19, 6), QPointF(19, 19)}) Nodo(p, c, 2.6);
         }},
        {QStringLiteral("Beam"), [](QPainter& p) { Telaio(p, Penna(Nero, 2.4)); }},
        {QStringLiteral("NdAttrib"),
         [](QPainter& p) {
             p.setPen(Penna(Nero, 1.6));
             p.drawPolygon(QPolygonF{{12, 9}, {5, 18}, {19, 18}});
             p.drawLine(QPointF(3, 21), QPointF(21, 21));
             Nodo(p, {12, 7}, 2.6, Blu);
         }},
        {QStringLiteral("ElAttrib"),
         [](QPainter& p) {
             p.setPen(Penna(Blu, 1.4));
             // Tips end at y 13 and the beam's upper edge is at 16 - 1.2 = 14.8, so a gap stays
             // between load and beam.
             for (double x : {4.0, 9.0, 14.0, 19.0}) Freccia(p, {x, 3}, {x, 13}, 2.5);
             p.drawLine(QPointF(4, 3), QPointF(19, 3));
             p.setPen(Penna(Nero, 2.4));
             p.drawLine(QPointF(2, 16), QPointF(22, 16));
         }},
        {QStringLiteral("NdNumb"),
         [](QPainter& p) {
             Nodo(p, {7, 17}, 3);
             Testo(p, QRectF(10, 2, 12, 12), QStringLiteral("1"));
         }},
        {QStringLiteral("ElNumb"),
         [](QPainter& p) {
             p.setPen(Penna(Nero, 2.4));
             p.drawLine(QPointF(2, 19), QPointF(22, 19));
             Testo(p, QRectF(6, 2, 12, 13), QStringLiteral("1"));
         }},
        {QStringLiteral("ElHide"),
         [](QPainter& p) {
             Telaio(p, QPen(Nero, 1.6, Qt::DashLine));
             p.setPen(Penna(Rosso, 2));
             p.drawLine(QPointF(3, 3), QPointF(21, 21));
         }},
    };
    return d;
}

// Draws the picture afresh at every size and state asked (sharp on any screen).
class MotoreIcona : public QIconEngine {
public:
    // Keeps its own copy of the drawing function, so the engine does not depend on the table entry
    // it came from.
    explicit MotoreIcona(Disegno d) : disegno_(std::move(d)) {}
    void paint(QPainter* p, const QRect& r, QIcon::Mode modo, QIcon::State) override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // Translate has to come before scale: the corner of `r` is in target pixels and would
        // otherwise be multiplied by the factor too. A 48 x 48 rectangle gives a factor of 2 both
        // ways; one that is not square stretches the picture.
        p->translate(r.topLeft());
        p->scale(r.width() / 24.0, r.height() / 24.0);
        // Disabled is the only mode drawn differently, as a faded version of the same picture; the
        // on/off state has no effect.
        if (modo == QIcon::Disabled) p->setOpacity(0.35);
        disegno_(*p);
        p->restore();
    }
    QPixmap pixmap(const QSize& s, QIcon::Mode modo, QIcon::State stato) override {
        QPixmap pm(s);
        // A new pixmap has undefined contents, so it must be cleared before painting or the
        // background would show garbage.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), s), modo, stato);
        return pm;
    }
    // QIcon asks for a clone when a shared icon has to be detached; the caller owns the new
    // engine.
    QIconEngine* clone() const override { return new MotoreIcona(disegno_); }
    // An engine exists only for a key that was found, so a null icon from IconaPropria means an
    // unknown key and nothing else.
    bool isNull() override { return false; }

private:
    Disegno disegno_;
};

// Theme names of the buttons whose command the desktop has a picture for.
const QHash<QString, QString>& NomiTema() {
    static const QHash<QString, QString> n = {
        {QStringLiteral("New"), QStringLiteral("document-new")},
        {QStringLiteral("Open"), QStringLiteral("document-open")},
        {QStringLiteral("Save"), QStringLiteral("document-save")},
        {QStringLiteral("Print"), QStringLiteral("document-print")},
        {QStringLiteral("Undo"), QStringLiteral("edit-undo")},
        {QStringLiteral("ZoomIn"), QStringLiteral("zoom-in")},
        {QStringLiteral("ZoomOut"), QStringLiteral("zoom-out")},
        {QStringLiteral("ZoomAll"), QStringLiteral("zoom-fit-best")},
    };
    return n;
}

} // namespace

QIcon IconaPropria(const QString& chiave) {
    const auto it = Disegni().constFind(chiave);
    if (it == Disegni().constEnd()) return QIcon();
    // QIcon takes ownership of the engine.
    return QIcon(new MotoreIcona(*it));
}

QIcon IconaPulsante(const QString& chiave) {
    const QIcon propria = IconaPropria(chiave);
    const QString tema = NomiTema().value(chiave);
    // Two cases end here: an unknown key, with a null icon, and a key without a theme name, such
    // as "Pan", with the program's own picture.
    if (propria.isNull() || tema.isEmpty()) return propria;
    // The own picture is passed as the fallback, which Qt returns when the current theme lacks the
    // name.
    return QIcon::fromTheme(tema, propria);
}

} // namespace brumak
