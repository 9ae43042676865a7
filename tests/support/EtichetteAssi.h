#pragma once
// The tick texts a chart has drawn beside its axes, read from the label
// items of the rendered scene: the numbers below the plot area (X) and those
// to its left (Y). Titles and other texts are left out; numbers drawn
// anywhere else are kept apart.
//
// The scene is read as the window paints it: items whose deletion is still
// pending are read too, since they are painted until an event loop of their
// level runs (never while a modal window opened from an event handler is up).

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLocale>
#include <QStringList>
#include <QValueAxis>

namespace brumak::test {

struct EtichetteAssi {
    QStringList x, y;
    // Numbers neither below nor left of the plot area.
    QStringList altre;
};

inline bool TestoNumerico(QString t) {
    t = t.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    QLocale::c().toDouble(t, &ok);
    if (!ok) QLocale(QLocale::Italian).toDouble(t, &ok);
    return ok;
}

inline EtichetteAssi LeggiEtichetteAssi(QChartView* vista) {
    EtichetteAssi e;
    // Layout requests, then the render that makes the label items.
    QCoreApplication::processEvents();
    (void)vista->grab();
    QChart* chart = vista->chart();
    const QRectF area = chart->mapToScene(chart->plotArea()).boundingRect();
    for (QGraphicsItem* it : vista->scene()->items()) {
        if (!it->isVisible()) continue;
        QString testo;
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(it)) testo = t->toPlainText();
        else if (auto* s = dynamic_cast<QGraphicsSimpleTextItem*>(it)) testo = s->text();
        else continue;
        if (!TestoNumerico(testo)) continue;
        const QPointF c = it->sceneBoundingRect().center();
        if (c.y() > area.bottom() && c.x() >= area.left() - 30 && c.x() <= area.right() + 30)
            e.x << testo.trimmed();
        else if (c.x() < area.left() && c.y() >= area.top() - 15 && c.y() <= area.bottom() + 15)
            e.y << testo.trimmed();
        else
            e.altre << testo.trimmed();
    }
    return e;
}

// How many tick labels the chart's value axes of one orientation draw at
// most (QtCharts hides labels that would overlap, never adds any).
inline int EtichettePossibili(QChart* chart, Qt::Orientation o) {
    int n = 0;
    for (QAbstractAxis* a : chart->axes(o))
        if (auto* v = qobject_cast<QValueAxis*>(a); v && v->isVisible() && v->labelsVisible()) n += v->tickCount();
    return n;
}

// Empty when the chart draws one set of labels per axis and no numbers
// elsewhere; else what it draws.
inline QString EtichetteInPiu(QChartView* vista) {
    const EtichetteAssi e = LeggiEtichetteAssi(vista);
    QStringList guasti;
    const int nx = EtichettePossibili(vista->chart(), Qt::Horizontal);
    const int ny = EtichettePossibili(vista->chart(), Qt::Vertical);
    if (e.x.size() > nx) guasti << QStringLiteral("X %1 labels for %2 ticks: %3").arg(e.x.size()).arg(nx).arg(e.x.join(' '));
    if (e.y.size() > ny) guasti << QStringLiteral("Y %1 labels for %2 ticks: %3").arg(e.y.size()).arg(ny).arg(e.y.join(' '));
    if (!e.altre.isEmpty()) guasti << QStringLiteral("numbers elsewhere: ") + e.altre.join(' ');
    return guasti.join(QStringLiteral("; "));
}

} // namespace brumak::test
