#pragma once
// What a grid does not show whole at its present size: a header or a cell
// whose text is wider than its column (less the margins the cells keep), or
// columns that need scrolling sideways.
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTableWidget>

namespace brumak::test {

inline QStringList TestiTagliati(const QTableWidget& g) {
    QStringList tagliati;
    const int margine = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
    int totale = 0;
    for (int c = 0; c < g.columnCount(); ++c) {
        if (g.isColumnHidden(c)) continue;
        const int w = g.columnWidth(c);
        totale += w;
        if (!g.horizontalHeader()->isHidden() && g.horizontalHeaderItem(c)) {
            const QString t = g.horizontalHeaderItem(c)->text();
            const QFontMetrics fm(g.horizontalHeader()->font());
            if (fm.horizontalAdvance(t) + margine > w)
                tagliati << QStringLiteral("header %1 \"%2\" in %3 px").arg(c).arg(t).arg(w);
        }
        for (int r = 0; r < g.rowCount(); ++r) {
            const QTableWidgetItem* it = g.item(r, c);
            if (!it) continue;
            const QFontMetrics fm(it->data(Qt::FontRole).isValid() ? it->font() : g.font());
            if (fm.horizontalAdvance(it->text()) + margine > w)
                tagliati << QStringLiteral("cell %1,%2 \"%3\" in %4 px").arg(r).arg(c).arg(it->text()).arg(w);
        }
    }
    if (totale > g.viewport()->width() || g.horizontalScrollBar()->maximum() > 0)
        tagliati << QStringLiteral("columns %1 px in a view of %2 px").arg(totale).arg(g.viewport()->width());
    return tagliati;
}

} // namespace brumak::test
