#pragma once
// Draws a GraficoXY with QtCharts and turns the mouse into the chart
// helpers' events: a press goes to GraficoMouseDown (pixels and the axis
// values under them), selects the nearest data point when the chart's
// selection is on, and a release is reported for the value tips.

#include <QWidget>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QValueAxis;

namespace brumak {

class GraficoXY;

class VistaGrafico : public QWidget {
    Q_OBJECT
public:
    explicit VistaGrafico(GraficoXY& grafico, QWidget* parent = nullptr);

    // Rebuilds the series and sets the axes, titles and footnote from the
    // chart data; the two axes are made once and kept.
    void Aggiorna();
    // The mouse pointer the chart data asks for.
    void AggiornaCursore();
    QChart* Chart() const { return chart_; }
    QChartView* Vista() const { return vista_; }
    // Where a value pair is drawn, in this widget's pixels (series k, from 1).
    QPoint PixelDi(double x, double y, int serie = 1) const;

signals:
    void MouseDown(QPoint punto);
    void MouseUp(QPoint punto);
    // A data point clicked: the series' X column and the row.
    void PuntoSelezionato(int colonnaX, int riga);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QPointF ValoreDi(QPoint punto) const;
    GraficoXY& g_;
    QChartView* vista_;
    QChart* chart_;
    QValueAxis* assi_[2];
    QLabel* nota_;
};

// The printf form of a label pattern of FormatoAsse ("###0,00" -> "%.2f");
// empty for an empty pattern (the axis' default).
QString FormatoEtichetteQt(const QString& pattern);

} // namespace brumak
