/*
 * Keeps a QtCharts view in step with a GraficoXY that it refers to but does not own. Aggiorna
 * carries the data over to the chart, and the event filter on the view's viewport carries clicks
 * back as axis values and signals. A click that GraficoMouseDown applies leads to another
 * Aggiorna, so the chart data stays the single source of what is drawn. ValoreDi and PixelDi
 * convert between pixels and values in opposite directions and depend on the series and ranges
 * that Aggiorna last set.
 */
#include "results/VistaGrafico.h"

#include "common/NumeriRegionali.h"
#include "results/GraficoXY.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brumak {

namespace {

// Twips to pixels; a width of 0 stays the thinnest line.
double Pixel(int twips) { return std::max(0.0, std::round(twips / TwipsPerPixel)); }

} // namespace

// Counts the 0 and # places that follow the regional decimal separator and stops at the first
// other character. With a decimal point, "0.00E+00" gives "%.2E"; a pattern without a separator,
// such as "0", gives "%.0f".
QString FormatoEtichetteQt(const QString& pattern) {
    // No pattern: the axis' own default, which chooses the decimals from the
    // tick interval. A localized axis draws nothing for "%g" (its localized
    // forms need a precision), so no printf form stands in for it.
    if (pattern.isEmpty()) return QString();
    const int dec = pattern.indexOf(CarattereDecimale());
    int decimali = 0;
    if (dec >= 0)
        for (int i = dec + 1; i < pattern.size() && (pattern[i] == u'0' || pattern[i] == u'#'); ++i) ++decimali;
    const bool esponente = pattern.contains(u'E');
    return QStringLiteral("%.") + QString::number(decimali) + (esponente ? QStringLiteral("E") : QStringLiteral("f"));
}

// The chart data is held by reference and must outlive the widget. The axes, view and footnote
// label have to exist before the closing Aggiorna, which uses them all.
VistaGrafico::VistaGrafico(GraficoXY& grafico, QWidget* parent) : QWidget(parent), g_(grafico) {
    chart_ = new QChart;
    chart_->legend()->hide();
    chart_->setLocalizeNumbers(true);
    // The two axes stay for the chart's life: one taken out of a chart that
    // has been shown leaves its labels painted until an outer event loop
    // deletes them, which never happens under a modal window.
    for (int a = 0; a <= 1; ++a) {
        assi_[a] = new QValueAxis;
        chart_->addAxis(assi_[a], a == 0 ? Qt::AlignBottom : Qt::AlignLeft);
    }
    // The view takes ownership of the chart.
    vista_ = new QChartView(chart_, this);
    vista_->setRenderHint(QPainter::Antialiasing);
    // The chart takes the mouse only: no Tab stop where the keys do nothing.
    vista_->setFocusPolicy(Qt::NoFocus);
    // Mouse events of a scroll-area view arrive at its viewport, so the filter goes there and not
    // on the view. Tracking delivers moves without a button held, which the pointer reset in
    // eventFilter relies on.
    vista_->viewport()->installEventFilter(this);
    vista_->viewport()->setMouseTracking(true);
    nota_ = new QLabel(this);
    nota_->setAlignment(Qt::AlignCenter);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(vista_, 1);
    l->addWidget(nota_);
    setAutoFillBackground(true);
    Aggiorna();
}

void VistaGrafico::resizeEvent(QResizeEvent* e) { QWidget::resizeEvent(e); }

void VistaGrafico::Aggiorna() {
    // This also deletes the old series, so a series pointer must not be kept across a call to
    // Aggiorna.
    chart_->removeAllSeries();
    // The axis labels follow the same decimal separator as the rest of the program, not the system
    // locale; thousands are left ungrouped.
    QLocale locale = CarattereDecimale() == u',' ? QLocale(QLocale::Italian) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    chart_->setLocale(locale);

    for (int a = 0; a <= 1; ++a) {
        const AsseGraficoXY& d = g_.Asse(a);
        QValueAxis* asse = assi_[a];
        double lo = 0, hi = 1;
        g_.Limiti(a, lo, hi);
        asse->setRange(lo, hi);
        asse->setTitleText(d.Titolo);
        asse->setLabelFormat(FormatoEtichetteQt(d.FormatoEtichette));
        QFont f = asse->labelsFont();
        f.setBold(d.StileEtichette != 0);
        asse->setLabelsFont(f);
        QPen p = asse->linePen();
        p.setWidthF(std::max(1.0, Pixel(d.SpessoreLinea)));
        asse->setLinePen(p);
    }
    chart_->setTitle(g_.Titolo);
    QFont tf = chart_->titleFont();
    tf.setPointSize(g_.DimensioneTitolo);
    chart_->setTitleFont(tf);

    for (int k = 1; k <= g_.NumeroSerie(); ++k) {
        auto* s = new QLineSeries;
        QList<QPointF> punti;
        punti.reserve(g_.Righe());
        // Columns go in pairs, X then Y, counted from 1: series 2 reads columns 3 and 4. The style
        // is looked up by the X column.
        for (int i = 1; i <= g_.Righe(); ++i) punti.append(QPointF(g_.Valore(i, 2 * k - 1), g_.Valore(i, 2 * k)));
        s->replace(punti);
        // The series must be in the chart before axes can be attached to it. Adding it also gives
        // it the theme's colour, so the pen read further down already holds the default for a
        // series without Colore.
        chart_->addSeries(s);
        s->attachAxis(assi_[0]);
        s->attachAxis(assi_[1]);
        const StileSerieXY st = g_.StileDi(2 * k - 1);
        QPen pen = s->pen();
        if (st.Colore) pen.setColor(*st.Colore);
        if (st.SpessoreLinea) pen.setWidthF(Pixel(*st.SpessoreLinea));
        pen.setStyle(st.StilePenna == PennaTratteggiata ? Qt::DashLine
                     : st.StilePenna == PennaPunteggiata ? Qt::DotLine
                                                         : Qt::SolidLine);
        s->setPen(pen);
        // Points are shown only when the style sets markers explicitly; automatic markers count as
        // none.
        const bool marker = !st.MarkerAutomatici && st.MarkerMostrati && st.StileMarker != MarkerNessuno;
        s->setPointsVisible(marker);
        if (marker) s->setMarkerSize(std::max(4.0, st.DimensioneMarker / TwipsPerPixel * 1.5));
        if (st.Colore) {
            s->setColor(*st.Colore);
            s->setBrush(QBrush(*st.Colore));
        }
    }
    nota_->setText(g_.NotaPiede);
    nota_->setVisible(!g_.NotaPiede.isEmpty());
    AggiornaCursore();
}

void VistaGrafico::AggiornaCursore() {
    switch (g_.CursoreMouse) {
    case GraficoXY::Puntatore::Croce: vista_->viewport()->setCursor(Qt::CrossCursor); break;
    case GraficoXY::Puntatore::Frecce: vista_->viewport()->setCursor(Qt::SizeAllCursor); break;
    default: vista_->viewport()->unsetCursor(); break;
    }
}

// Takes viewport pixels and passes through scene and chart coordinates, because mapToValue expects
// the chart's own.
QPointF VistaGrafico::ValoreDi(QPoint punto) const {
    const QPointF scena = vista_->mapToScene(punto);
    const QPointF nelChart = chart_->mapFromScene(scena);
    const auto serie = chart_->series();
    if (!serie.isEmpty()) return chart_->mapToValue(nelChart, serie.first());
    // No series: the axes' scale over the plot area.
    const QRectF area = chart_->plotArea();
    double xa = 0, xb = 1, ya = 0, yb = 1;
    g_.Limiti(0, xa, xb);
    g_.Limiti(1, ya, yb);
    if (area.width() <= 0 || area.height() <= 0) return QPointF(xa, ya);
    // Linear scale over the plot area: with left 50, width 200 and an axis from 0 to 10, x = 100
    // gives 2.5. Y is measured from the bottom because pixels grow downwards. The test above
    // avoids dividing by the size of an area not yet laid out.
    return QPointF(xa + (nelChart.x() - area.left()) / area.width() * (xb - xa),
                   ya + (area.bottom() - nelChart.y()) / area.height() * (yb - ya));
}

// The reverse path of ValoreDi, ending in this widget's pixels. A series number out of range gives
// the point (0, 0), which cannot be told from a real position there.
QPoint VistaGrafico::PixelDi(double x, double y, int serie) const {
    const auto s = chart_->series();
    if (serie < 1 || serie > s.size()) return QPoint();
    const QPointF nelChart = chart_->mapToPosition(QPointF(x, y), s[serie - 1]);
    const QPoint inVista = vista_->mapFromScene(chart_->mapToScene(nelChart));
    return vista_->viewport()->mapTo(const_cast<VistaGrafico*>(this), inVista);
}

// Presses and releases are consumed here, so the chart view does not act on them; moves and enters
// pass on after the pointer check.
bool VistaGrafico::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto != vista_->viewport()) return QWidget::eventFilter(oggetto, evento);
    if (evento->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(evento);
        // Two positions are kept: the viewport's for ValoreDi and the distance search, this
        // widget's for GraficoMouseDown and the signals.
        const QPoint locale = m->position().toPoint();
        const QPoint punto = vista_->viewport()->mapTo(this, locale);
        const QPointF valore = ValoreDi(locale);
        // Read before GraficoMouseDown receives the chart data, so the setting in force at the
        // moment of the click decides.
        const bool selezione = g_.SelezioneParti;
        const bool applicato = GraficoMouseDown(punto, valore, g_);
        emit MouseDown(punto);
        if (applicato) {
            Aggiorna();
        } else if (selezione) {
            // The data point nearest the click, within a few pixels.
            int migliorK = 0, migliorI = 0;
            // Squared distances, so no root is needed: a point 5 and 6 pixels away gives 61 and is
            // taken, one 6 and 6 away gives 72 and is not. The limit shrinks to the best found,
            // and on a tie the earlier point stays.
            double migliore = 8.0 * 8.0;
            const auto serie = chart_->series();
            for (int k = 1; k <= serie.size() && k <= g_.NumeroSerie(); ++k)
                for (int i = 1; i <= g_.Righe(); ++i) {
                    const QPointF p = chart_->mapToPosition(QPointF(g_.Valore(i, 2 * k - 1), g_.Valore(i, 2 * k)),
                                                            serie[k - 1]);
                    const QPointF v = vista_->mapFromScene(chart_->mapToScene(p));
                    const double d = (v.x() - locale.x()) * (v.x() - locale.x()) +
                                     (v.y() - locale.y()) * (v.y() - locale.y());
                    if (d < migliore) {
                        migliore = d;
                        migliorK = k;
                        migliorI = i;
                    }
                }
            // Reports the X column, not the series number: series 2 is sent as column 3.
            if (migliorK > 0) emit PuntoSelezionato(2 * migliorK - 1, migliorI);
        }
        return true;
    }
    if (evento->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(evento);
        emit MouseUp(vista_->viewport()->mapTo(this, m->position().toPoint()));
        return true;
    }
    if (evento->type() == QEvent::MouseMove || evento->type() == QEvent::Enter) {
        // A zoom completed on another chart leaves this one's pointer behind.
        if (ZoomPan().ModoZoomPan == 0 && g_.CursoreMouse != GraficoXY::Puntatore::Normale) {
            g_.CursoreMouse = GraficoXY::Puntatore::Normale;
            AggiornaCursore();
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

} // namespace brumak
