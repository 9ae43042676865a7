// QtCharts is present and paints offscreen.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <gtest/gtest.h>

TEST(Librerie, QtChartsPaintsASeriesOffscreen) {
    auto* serie = new QLineSeries;
    serie->append(0, 0);
    serie->append(1, 1);
    serie->setColor(Qt::red);
    QChartView vista;
    // The chart takes ownership of the series, so nothing deletes it here; createDefaultAxes
    // builds axes from the series already added, so it must come after.
    vista.chart()->addSeries(serie);
    vista.chart()->createDefaultAxes();
    // The legend marker is drawn in the series' colour and would add to the red count.
    vista.chart()->legend()->hide();
    vista.resize(300, 200);
    vista.show();
    QApplication::processEvents();
    QImage img = vista.grab().toImage();
    int rossi = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QColor c = img.pixelColor(x, y);
            // Pure red (255, 0, 0) counts; red half blended into white, about (255, 128, 128),
            // does not.
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++rossi;
        }
    EXPECT_GT(rossi, 20);
}
