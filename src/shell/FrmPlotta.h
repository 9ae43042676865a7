#pragma once
#include "common/DialoghiFile.h"
#include "graphics/StampaEsporta.h"
#include "graphics/SuperficieVideo.h"
#include "model/DisegnoModello.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace brumak {

// The drawing window: the model is drawn on a backing pixmap, which the
// window shows when painted, so uncovering it needs no redraw.
class FrmPlotta : public QWidget, public FinestraDisegno {
    Q_OBJECT
public:
    explicit FrmPlotta(QWidget* parent = nullptr);

    // The drawing target: "VIDEO", "STAMPANTE", "DXF" or "DWG".
    QString Uscita = QStringLiteral("VIDEO");
    // Refreshes the main window's status bar after every full redraw.
    std::function<void()> AggiornaStatusBar;

    // Redraws the whole model on the target Uscita_, then goes back to the
    // screen and redraws it there; the screen target comes back also when the
    // redraw fails.
    void PlottaInOggetto(const QString& Uscita_) override;
    // Fits the window to the whole model, clears and redraws.
    void ZoomF3();
    // Fits the model window to the node extents for the current target.
    void PltInizializza();
    // Clears and redraws the whole model.
    void PlottaBrumak();
    // The window of a model whose first node was just made.
    void SettaScalaPrimoPunto(double x, double y);
    double DimWin();
    // Plot menu: 0 print, 1 export DXF, 2 draw in the CAD program.
    void mnufileitem(int indice);

    // The surface the model is drawn on, and the drawing logic.
    SuperficieVideo& Superficie() { return superficie_; }
    DisegnoModello& Disegno() { return disegno_; }

    // The print and export dialog of the window.
    DialogoComune cmDialog2;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Allinea();
    SuperficieVideo superficie_;
    DisegnoModello disegno_;
};

} // namespace brumak
