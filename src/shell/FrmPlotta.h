#pragma once
#include "common/DialoghiFile.h"
#include "graphics/StampaEsporta.h"
#include "graphics/SuperficieVideo.h"
#include "model/DisegnoModello.h"
#include "shell/InterazioneDisegno.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace brumak {

// The drawing window: the model is drawn on a backing pixmap, which the
// window shows when painted, so uncovering it needs no redraw. The rubber
// band and the hover label are painted over it; moving the mouse never
// redraws the model.
class FrmPlotta : public QWidget, public FinestraDisegno {
    Q_OBJECT
public:
    explicit FrmPlotta(QWidget* parent = nullptr);

    // The drawing target: "VIDEO", "STAMPANTE", "DXF" or "DWG".
    QString Uscita = QStringLiteral("VIDEO");
    // Refreshes the main window's status bar after every full redraw.
    std::function<void()> AggiornaStatusBar;
    // Shows the mouse position in status panel 9.
    std::function<void(const QString&)> MostraCoordinate;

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

    // ---- mouse and keys (the logic is InterazioneDisegno's)
    InterazioneDisegno& Interazione() { return interazione_; }
    // Element creation by two node clicks on (the create window) or off.
    void CreaBeam(bool Inizio) { interazione_.CreaBeam(Inizio); }
    void ZoomInWindow() { interazione_.ZoomInWindow(); }
    void ZoomOut() { interazione_.ZoomOut(); }
    void Pan() { interazione_.Pan(); }
    // Adds property iProp ("Beam Property n") when it does not exist.
    void PropAggiunge(int iProp) { interazione_.PropAggiunge(iProp); }
    // The background colour; the main window's layout gives the size.
    void InizializzaForm();
    // The key handler: key codes of InterazioneDisegno, Shift mask 1 Shift, 2 Ctrl, 4 Alt.
    void Form_KeyDown(int KeyCode, int Shift) { interazione_.KeyDown(KeyCode, Shift); }
    // A pixel of the window in model coordinates, and back.
    QPointF InModello(QPointF pixel) const;
    QPointF InPixel(double x, double y) const;
    // The hover label and the exact text it shows (lines joined by CR LF).
    QLabel* lblShiftClick() const { return lblShiftClick_; }
    QString TestoEtichetta() const { return testoEtichetta_; }

    // The print and export dialog of the window.
    DialogoComune cmDialog2;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // Shift released over another window of the program ends the hover too.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Allinea();
    void MostraEtichetta(const QString& testo);
    SuperficieVideo superficie_;
    DisegnoModello disegno_;
    InterazioneDisegno interazione_{disegno_};
    QLabel* lblShiftClick_ = nullptr;
    QString testoEtichetta_;
    bool premuto_ = false;
};

} // namespace brumak
