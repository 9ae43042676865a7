#pragma once
// What the drawing window does without being a widget: it fits the model
// window to the current target, sizes texts, symbols, arrows and loads, and
// redraws the whole model in its fixed layer order (groups, masses,
// elements with releases and hinges, nodes with restraints, loads, deformed
// shape, internal-force diagrams). The window widget owns one, hands it its
// screen surface and the two calls it cannot make itself (clear the surface,
// refresh the status bar), and blits the surface when painted.

#include "graphics/DestinazioneDisegno.h"

#include <QString>

#include <exception>
#include <functional>
#include <vector>

namespace brumak {

class DisegnoModello {
public:
    // "VIDEO", "STAMPANTE", "DXF" or "DWG"; "VIDEO" but inside PlottaInOggetto.
    QString Uscita = QStringLiteral("VIDEO");
    // The surface that receives the screen drawing.
    SuperficieDisegno* MiaForm = nullptr;
    // The model window shown, model units, y upwards.
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    // Arrow and restraint-symbol size of the current target.
    float DimensioneFreccia = 0;
    // Full redraws made so far (the drawing window's mouse moves must add none).
    long nPlottaggi = 0;

    // Clears the screen surface.
    std::function<void()> Pulisci;
    // Refreshes the main window's status bar after a full redraw.
    std::function<void()> AggiornaStatusBar;

    // Fits the whole model, clears and redraws.
    void ZoomF3();
    // Draws the whole model on another target, then fits and redraws the
    // screen; the screen comes back even when the other target fails.
    void PlottaInOggetto(const QString& Uscita_);
    // Fits the model window to the node extents for the current target.
    void PltInizializza();
    // The window of a model whose first node was just made at (x, y).
    void SettaScalaPrimoPunto(double x, double y);
    // Reference length: the diagonal of the surface's user area on screen
    // and printer, the model size elsewhere.
    double DimWin() const;
    void DimensionaTestoPuntoFreccia();
    // The full redraw. Nothing while DisegnoPronto is clear; an error shows
    // "Errore in PlottaBrumak" and ends it. Its notices (messages with the
    // OK button alone) are shown after the drawing, never from inside it: a
    // message box runs the event loop, and the window may ask for a redraw
    // from there. A redraw asked for while one is being made follows it.
    void PlottaBrumak();
    // When false, PlottaBrumak keeps its notices for MostraMessaggiRinviati:
    // the window's resize must not run an event loop at all (it comes in the
    // middle of the main window's layout).
    bool MessaggiSubito = true;
    // Shows the notices kept so far, each once; none while they are already
    // being shown (a redraw from inside one of their boxes).
    void MostraMessaggiRinviati();
    bool MessaggiInAttesa() const { return !rinviati_.empty(); }
    void PlottaMasseNodali();
    void PlottaForzeNodali();
    void PlottaCarichiElementi();
    void PltDeformata();
    double MaxMassaNodale() const;
    double MaxForzaNodale(double& Mmax) const;
    double MaxCaricoTrapezio(double& Tmax) const;
    // The load case whose loads are drawn for the analysis type; 0 none.
    int LoadCaseCorrente() const;
    // "Errore n "description"" LF "Sub name. Controllare i dati", question icon.
    static void ErrorePlottaggio(const QString& nome, const std::exception& e);
    static void ScalePossibiliFissa(int& nScalePossibili, Vettore<double>& ScalePossibili, double& Arrotondamento);

private:
    struct Avviso {
        QString testo;
        int stile = 0;
        QString titolo;
    };
    void Disegna();
    void Rinvia(const std::vector<Avviso>& nuovi);
    std::vector<Avviso> rinviati_;
    QString inMostra_; // the notice whose box is up
    bool inCorso_ = false, ridisegna_ = false, mostrando_ = false;
};

} // namespace brumak
