#pragma once
// What the mouse and the keys do on the drawing window, without the widget:
// point picks, rectangle selection, highlighting, new elements by two node
// clicks, zoom by window, zoom out, pan, deleting the selection, the
// coordinate read-out and the Shift hover. The widget converts pixels into
// model coordinates and Qt keys into the key codes below, feeds the events
// in, and paints what this class asks for: the backing pixmap (redrawn
// through the DisegnoModello), the rubber band over it, the hover label and
// the cursor. A mouse move never redraws the model; only the band moves.
//
// Coordinates are model units (y upwards). Key-state masks: 1 Shift, 2 Ctrl,
// 4 Alt. Key codes: F3 114, F6 117, F7 118, F10 121, Delete 46, Shift 16,
// Ctrl 17.

#include <QString>

#include <functional>

namespace brumak {

class DisegnoModello;
class Elemento;
class Nodo;

// Where the hover label goes: its left edge and top edge in model units,
// beside the mouse on the side towards the middle of the window (xc, yc).
struct PosizioneEtichetta {
    double sinistra = 0, alto = 0;
};
PosizioneEtichetta PosizionaEtichetta(double xMouse, double yMouse, double gap, double xc, double yc, double larghezza,
                                      double altezza);

class InterazioneDisegno {
public:
    enum class Elastico { Nessuno, Linea, Rettangolo };
    enum class Puntatore { Freccia, Zoom, Pan };
    enum Tasto : int { TastoF3 = 114, TastoF6 = 117, TastoF7 = 118, TastoF10 = 121, TastoCanc = 46, TastoShift = 16, TastoCtrl = 17 };

    explicit InterazioneDisegno(DisegnoModello& disegno);

    // ---- what the widget does for it
    // The backing pixmap or the band changed: repaint.
    std::function<void()> Aggiorna;
    // Shows the hover label with this text (placed by PosizionaEtichetta), or hides it.
    std::function<void(const QString&)> MostraEtichetta;
    std::function<void()> NascondiEtichetta;
    // Status panel 9.
    std::function<void(const QString&)> MostraCoordinate;
    std::function<void(Puntatore)> ImpostaPuntatore;
    // The create window brings its property list up to date after
    // PropAggiunge and, through the drawing window, after every full redraw.
    std::function<void()> AggiornaListaProprieta;
    // The open tool window follows a pick: whether a node, an element was picked.
    std::function<void(bool nodo, bool elemento)> AggiornaFinestraStrumenti;

    // ---- public members of the window
    // Element-creation mode on (the create window's connection page) or off.
    void CreaBeam(bool Inizio);
    // The next drag is a zoom window.
    void ZoomInWindow();
    // Widens every side of the window by a tenth of its larger extent.
    void ZoomOut();
    // The next drag moves the model with the mouse.
    void Pan();
    // A property numbered iProp, named "Beam Property " and the number, when none exists.
    void PropAggiunge(int iProp);

    // ---- events
    void MouseDown(double x, double y, int Shift);
    void MouseMove(double x, double y, int Shift);
    void MouseUp(double x, double y, int Shift);
    // After a mouse up on the window.
    void Click();
    void KeyDown(int KeyCode, int Shift);
    // The release of Shift ends the hover (one redraw) when Shift was down as
    // far as the drawing knows: pressed over it, or held while the mouse moved
    // over it. A release seen again, or a Shift that only typed into another
    // window, does nothing.
    void KeyUp(int KeyCode, int Shift);

    // ---- state
    bool CreaBeamAttivo = false;
    bool PrimoPunto = false;
    bool TrascinamentoFatto = false;
    float xPrimo = 0, yPrimo = 0, xUltimo = 0, yUltimo = 0;
    bool ZoomFinestraAttivo = false;
    bool PanAttivo = false;
    float xAncora = 0, yAncora = 0;
    Puntatore PuntatoreSalvato = Puntatore::Freccia;
    Puntatore PuntatoreCorrente = Puntatore::Freccia;
    float xMouse = 0, yMouse = 0;
    int iStartNuovo = 0;
    // The band to paint over the model, from (xPrimo, yPrimo) to (xUltimo, yUltimo).
    Elastico ElasticoCorrente = Elastico::Nessuno;

    // ---- steps, public for the tests
    // The node nearest to the mouse: found with a single node, or nearer than DimWin / 10.
    bool NodoPiuVicino(int& indice, double& distanza);
    // The element nearest to the mouse, nearer than DimWin / 10.
    bool ElementoPiuVicino(int& numero, double& distanza);
    void SelezionaPunto();
    void SelezioneRettangolare(double x, double y);

private:
    DisegnoModello& disegno_;
    bool shiftTenuto_ = false;

    double DimWin() const;
    void RidisegnaTutto();
    void ApplicaFinestra();
    void DisegnaElastico(double x, double y, Elastico tipo);
    void CancellaElastico();
    void EvidenziaOggetti(Nodo* nodo, Elemento* el, bool inverti, bool evidenzia);
    void InvertiNascostoElemento();
    void AggiornaCoordinate();
    void Puntatore_(Puntatore p);
    void CancellaSelezione();
};

} // namespace brumak
