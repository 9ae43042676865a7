#pragma once
// The tick texts a chart has drawn beside its axes, read from the label
// items of the rendered scene: the numbers below the plot area (X) and those
// to its left (Y). Titles and other texts are left out.

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLocale>
#include <QStringList>

namespace brumak::test {

struct EtichetteAssi {
    QStringList x, y;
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
    // The axes of an earlier drawing go and the new ones are laid out before
    // the render that makes their label items.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
    }
    return e;
}

} // namespace brumak::test
