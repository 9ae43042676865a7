/*
 * Turns mouse and key events over the drawing into changes of the view, the selection and the
 * model. Mode flags decide what a press, a move and a release mean, while PrimoPunto and the
 * stored points carry a gesture from one event to the next. Positions are compared directly with
 * node coordinates, so they must arrive in drawing units. Click picks through SelezionaPunto,
 * which leaves its result in NodoCorrente and ElementoCorrente. A finished drag sets
 * TrascinamentoFatto so that the next Click does not pick as well. Output to the window goes
 * through optional callbacks, tested before use.
 */
#include "shell/InterazioneDisegno.h"

#include "common/Messaggi.h"
#include "common/Shell.h"
#include "common/Unita.h"
#include "graphics/Disegno.h"
#include "graphics/GeometriaPoligoni.h"
#include "graphics/GeometriaPunti.h"
#include "graphics/Plottaggio.h"
#include "model/DisegnoModello.h"
#include "model/Modello.h"
#include "model/ModoSelezione.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "model/UndoModello.h"
#include "shell/FormStrumenti.h"
#include "shell/InfoOggetti.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brumak {

namespace {
constexpr int MascheraShift = 1;
constexpr int MascheraCtrl = 2;

// True when the ElHide button has the value 1. The callers take true as ordinary selection and
// false as the mode in which picked elements have their hidden state flipped.
bool ElHidePremuto() { return Shell().ValorePulsante(QStringLiteral("ToolbarSx"), QStringLiteral("ElHide")) == 1; }
} // namespace

PosizioneEtichetta PosizionaEtichetta(double xMouse, double yMouse, double gap, double xc, double yc, double larghezza,
                                      double altezza) {
    PosizioneEtichetta p;
    // The label goes to the side of the mouse where the centre lies, with y growing upwards. With
    // the mouse at (2,3), the centre at (5,5), gap 0.1, width 1 and height 0.5, the left edge is
    // 2.1 and the top 3.6. Equal x puts it on the left, equal y above.
    p.sinistra = xc > xMouse ? xMouse + gap : xMouse - larghezza - gap;
    p.alto = yc >= yMouse ? yMouse + gap + altezza : yMouse - gap;
    return p;
}

InterazioneDisegno::InterazioneDisegno(DisegnoModello& disegno) : disegno_(disegno) {}

double InterazioneDisegno::DimWin() const { return disegno_.DimWin(); }

// A full redraw also ends the rubber band. The old picture is wiped before plotting, and the
// window is refreshed last, once the new one is complete.
void InterazioneDisegno::RidisegnaTutto() {
    ElasticoCorrente = Elastico::Nessuno;
    if (disegno_.Pulisci) disegno_.Pulisci();
    disegno_.PlottaBrumak();
    if (Aggiorna) Aggiorna();
}

void InterazioneDisegno::ApplicaFinestra() {
    // The plotter must know the new limits before the redraw, or the model would be drawn with the
    // previous window.
    PlottaggioCorrente().Inizializza(disegno_.xMin, disegno_.xMax, disegno_.yMin, disegno_.yMax, disegno_.Uscita,
                                     disegno_.MiaForm, 1, true, 0);
    RidisegnaTutto();
}

void InterazioneDisegno::Puntatore_(Puntatore p) {
    PuntatoreCorrente = p;
    if (ImpostaPuntatore) ImpostaPuntatore(p);
}

// ---------------------------------------------------------------- public members

void InterazioneDisegno::CreaBeam(bool Inizio) {
    CreaBeamAttivo = Inizio;
    // While beams are being created, true means that the next click gives the start node and false
    // that it gives the end node.
    PrimoPunto = Inizio;
    if (!Inizio && ElasticoCorrente != Elastico::Nessuno) CancellaElastico();
}

void InterazioneDisegno::ZoomInWindow() {
    // Saved before the zoom pointer replaces it; MouseUp puts it back.
    PuntatoreSalvato = PuntatoreCorrente;
    Puntatore_(Puntatore::Zoom);
    ZoomFinestraAttivo = true;
    PrimoPunto = true;
}

void InterazioneDisegno::Pan() {
    PanAttivo = true;
    PrimoPunto = true;
    PuntatoreSalvato = PuntatoreCorrente;
    Puntatore_(Puntatore::Pan);
}

void InterazioneDisegno::ZoomOut() {
    // One tenth of the longer side is added at every edge. A window of 0..10 by 0..4 gives g = 1
    // and becomes -1..11 by -1..5.
    const float g = 0.1f * std::max(disegno_.xMax - disegno_.xMin, disegno_.yMax - disegno_.yMin);
    disegno_.xMin -= g;
    disegno_.yMin -= g;
    disegno_.xMax += g;
    disegno_.yMax += g;
    ApplicaFinestra();
}

// Makes sure that property iProp exists, creating a default one if needed. The list callback runs
// in either case.
void InterazioneDisegno::PropAggiunge(int iProp) {
    auto& proprieta = ListaProperties();
    if (!proprieta.iPropEsistente(iProp)) {
        auto p = std::make_shared<Property>();
        p->iProp = iProp;
        p->NomeProp = QStringLiteral("Beam Property ") + QString::number(iProp);
        proprieta.Add(p, QString::number(iProp));
    }
    if (AggiornaListaProprieta) AggiornaListaProprieta();
}

// ---------------------------------------------------------------- mouse

void InterazioneDisegno::MouseDown(double x, double y, int Shift) {
    auto& s = Stato();
    xMouse = static_cast<float>(x);
    yMouse = static_cast<float>(y);
    // Flags use -1 for pressed. The comparison is exact, so Ctrl together with Shift (3) does not
    // count as Ctrl.
    s.CtrlPremuto = Shift == MascheraCtrl ? -1 : 0;

    if (ZoomFinestraAttivo || PanAttivo) {
        // Once the anchor is set, further presses are ignored until the release ends the gesture,
        // so the anchor cannot move halfway.
        if (!PrimoPunto) return;
        xPrimo = xAncora = xMouse;
        yPrimo = yAncora = yMouse;
        PrimoPunto = false;
    } else if (CreaBeamAttivo) {
        int i = 0;
        double d = 0;
        // With no node close enough the click is ignored and the state kept, so the same end of
        // the beam can be tried again.
        if (!NodoPiuVicino(i, d)) return;
        const Nodo& nodo = *ListaNodi().Item(i);
        if (PrimoPunto) {
            iStartNuovo = nodo.iNodo;
            xPrimo = xUltimo = static_cast<float>(nodo.x);
            yPrimo = yUltimo = static_cast<float>(nodo.y);
            PrimoPunto = false;
            return;
        }
        // Reset before the element is made, so the next click starts a new beam whether this one
        // is added, refused or dropped because both clicks hit the same node.
        PrimoPunto = true;
        ElasticoCorrente = Elastico::Nessuno;
        if (nodo.iNodo != iStartNuovo) {
            SalvaUndo();
            auto el = std::make_shared<Elemento>();
            el->iStart = iStartNuovo;
            el->iEnd = nodo.iNodo;
            el->iProperty = s.iPropertyCorrente;
            // Numbered by its coming position in the list; SelezionaPunto relies on this when it
            // passes an element's number to Item.
            el->iElemento = ListaElementi().Count() + 1;
            try {
                // Has to run before Add: if it throws, the element has not yet entered the list.
                el->LuceSub();
                ListaElementi().Add(el);
                PropAggiunge(s.iPropertyCorrente);
            } catch (const std::exception& e) {
                // Two distinct nodes on the same point: a member of no length is refused.
                MsgBox(QString::fromUtf8(e.what()), vbExclamation);
            }
        }
        RidisegnaTutto();
        return;
    } else if (SelezioneAttiva()) {
        // In selection mode true means a drag is in progress, the reverse of zoom and pan, where
        // it means that no anchor has been set yet. MouseMove tests it accordingly.
        PrimoPunto = true;
        xPrimo = xMouse;
        yPrimo = yMouse;
    } else {
        return;
    }
    // The rubber band starts with no length, at the pressed point.
    xUltimo = xMouse;
    yUltimo = yMouse;
}

void InterazioneDisegno::MouseMove(double x, double y, int Shift) {
    auto& s = Stato();
    xMouse = static_cast<float>(x);
    yMouse = static_cast<float>(y);
    AggiornaCoordinate();
    // Two tests on purpose: any combination with Shift counts as held for KeyUp, but only Shift
    // alone starts the hover below.
    shiftTenuto_ = (Shift & MascheraShift) != 0;
    if (Shift == MascheraShift) {
        s.ShiftPremuto = -1;
        // Hovering reuses the click path; ShiftPremuto, set just before, makes it highlight and
        // describe the object instead of toggling its selection.
        Click();
        return;
    }
    if (NascondiEtichetta) NascondiEtichetta();
    s.ShiftPremuto = 0;
    if (CreaBeamAttivo) {
        if (!PrimoPunto) DisegnaElastico(x, y, Elastico::Linea);
    } else if (ZoomFinestraAttivo) {
        if (!PrimoPunto) DisegnaElastico(x, y, Elastico::Rettangolo);
    } else if (PanAttivo) {
        if (!PrimoPunto) DisegnaElastico(x, y, Elastico::Linea);
    } else if (SelezioneAttiva()) {
        if (PrimoPunto) DisegnaElastico(x, y, Elastico::Rettangolo);
    }
}

void InterazioneDisegno::DisegnaElastico(double x, double y, Elastico tipo) {
    ElasticoCorrente = tipo;
    xUltimo = static_cast<float>(x);
    yUltimo = static_cast<float>(y);
    if (Aggiorna) Aggiorna();
}

void InterazioneDisegno::CancellaElastico() {
    ElasticoCorrente = Elastico::Nessuno;
    if (Aggiorna) Aggiorna();
}

void InterazioneDisegno::MouseUp(double x, double y, int Shift) {
    const float xf = static_cast<float>(x), yf = static_cast<float>(y);
    if (ZoomFinestraAttivo) {
        ZoomFinestraAttivo = false;
        Puntatore_(PuntatoreSalvato);
        // Minimum and maximum let the rectangle be dragged in any direction.
        disegno_.xMin = std::min(xAncora, xf);
        disegno_.xMax = std::max(xAncora, xf);
        disegno_.yMin = std::min(yAncora, yf);
        disegno_.yMax = std::max(yAncora, yf);
        ApplicaFinestra();
    } else if (PanAttivo) {
        PanAttivo = false;
        Puntatore_(PuntatoreSalvato);
        // The window moves against the drag so that the drawing follows the mouse. Dragging from x
        // 3 to 5 turns 0..10 into -2..8, and the point 3 is then 5 units from the left edge, where
        // the mouse is.
        const float dx = xf - xAncora, dy = yf - yAncora;
        disegno_.xMin -= dx;
        disegno_.xMax -= dx;
        disegno_.yMin -= dy;
        disegno_.yMax -= dy;
        ApplicaFinestra();
    } else if (SelezioneAttiva()) {
        PrimoPunto = false;
        CancellaElastico();
        SelezioneRettangolare(x, y);
    }
}

void InterazioneDisegno::SelezioneRettangolare(double x, double y) {
    // A movement of at most a thousandth of the window size counts as a click: 0.02 for a size of
    // 20. The point pick is then left to Click.
    if (DistanzaDuePunti(xPrimo, yPrimo, x, y) <= DimWin() / 1000) {
        TrascinamentoFatto = false;
        return;
    }
    TrascinamentoFatto = true;
    const Vettore<double> xR{xPrimo, x}, yR{yPrimo, y};
    if (ToggleNodoAttivo()) {
        for (const auto& n : ListaNodi()) {
            if (PuntoNelRettangolo(xR, yR, n->x, n->y, 0)) n->Selezionato = !n->Selezionato;
            // Runs for nodes outside the rectangle too, so the current node becomes the last
            // selected one in list order, even if it was selected earlier.
            if (n->Selezionato) NodoCorrente() = n;
        }
    }
    if (ToggleBeamAttivo()) {
        Vettore<double> xx(1, 5), yy(1, 5);
        VerticiRettangolo(xPrimo, yPrimo, x, y, xx, yy);
        // Read once, so one drag treats all elements in the same way.
        const bool normale = ElHidePremuto();
        for (const auto& el : ListaElementi()) {
            el->SelezioneRettangolareEvidenzia(xR, yR, xx, yy);
            if (!el->Selezionato) continue;
            if (normale) {
                ElementoCorrente() = el;
            } else {
                // In hide mode selection is only a means of marking: the element changes its
                // hidden state and is deselected at once.
                el->Nascosto = !el->Nascosto;
                el->Selezionato = false;
            }
        }
    }
    RidisegnaTutto();
}

// Serves both the real click and the Shift hover. It picks only in selection mode or with a key
// flag set, and only if nodes or beams can be picked.
void InterazioneDisegno::Click() {
    auto& s = Stato();
    // The drag has already done the selecting; the flag is used up here so that the following
    // click works normally.
    if (TrascinamentoFatto) {
        TrascinamentoFatto = false;
        RiattivaFinestraStrumenti();
        return;
    }
    if (!SelezioneAttiva() && !s.CtrlPremuto && !s.ShiftPremuto) return;
    if (!ToggleNodoAttivo() && !ToggleBeamAttivo()) return;

    SelezionaPunto();
    const NodoPtr nodo = NodoCorrente();
    const ElementoPtr el = ElementoCorrente();
    // The label is hidden when no node was found, then shown again if an element was:
    // SelezionaPunto leaves at most one of the two.
    if (s.ShiftPremuto && !s.CtrlPremuto) {
        if (!nodo) {
            if (NascondiEtichetta) NascondiEtichetta();
        } else if (MostraEtichetta) {
            MostraEtichetta(InfoNodo(*nodo));
        }
        if (el) {
            const auto testo = InfoElemento(*el);
            if (testo && MostraEtichetta) MostraEtichetta(*testo);
        }
        if (Aggiorna) Aggiorna();
    }
    if (!ElHidePremuto()) InvertiNascostoElemento();
    RiattivaFinestraStrumenti();
    if (AggiornaFinestraStrumenti && (nodo || el)) AggiornaFinestraStrumenti(nodo != nullptr, el != nullptr);
}

void InterazioneDisegno::SelezionaPunto() {
    auto& s = Stato();
    // Removes the highlight of the previous pick before the current objects are replaced;
    // afterwards they could no longer be reached from here.
    if (s.CtrlPremuto || s.ShiftPremuto) EvidenziaOggetti(NodoCorrente().get(), ElementoCorrente().get(), false, false);
    NodoPtr nodo;
    ElementoPtr el;
    double dN = DimWin() * 1000;
    int i = 0;
    if (ToggleNodoAttivo() && NodoPiuVicino(i, dN)) nodo = ListaNodi().Item(i);
    int j = 0;
    double dE = 0;
    if (ToggleBeamAttivo() && ElementoPiuVicino(j, dE)) {
        // An element wins only when strictly nearer than the node. At equal distance, as where a
        // beam ends in the node, the node is kept.
        if (!nodo || dE < dN) {
            el = ListaElementi().Item(j);
            nodo.reset();
        }
    }
    NodoCorrente() = nodo;
    ElementoCorrente() = el;
    // With Ctrl the pick is recorded as current, but neither its selection nor its highlight
    // changes.
    if (s.CtrlPremuto) return;
    if (s.ShiftPremuto) EvidenziaOggetti(nodo.get(), el.get(), false, true);
    else EvidenziaOggetti(nodo.get(), el.get(), true, false);
}

// Either pointer may be null. `inverti` flips the selection, while `evidenzia` is assigned, so
// passing false clears a highlight. Only the objects given are plotted, not the whole model.
void InterazioneDisegno::EvidenziaOggetti(Nodo* nodo, Elemento* el, bool inverti, bool evidenzia) {
    if (nodo) {
        if (inverti) nodo->Selezionato = !nodo->Selezionato;
        nodo->Evidenziato = evidenzia;
        nodo->PlottaNodo(false, 0);
    }
    if (el) {
        if (inverti) el->Selezionato = !el->Selezionato;
        el->Evidenziato = evidenzia;
        el->PlottaElemento();
    }
    if ((nodo || el) && Aggiorna) Aggiorna();
}

void InterazioneDisegno::InvertiNascostoElemento() {
    const ElementoPtr el = ElementoCorrente();
    if (!el) return;
    el->Nascosto = !el->Nascosto;
    el->Selezionato = false;
    RidisegnaTutto();
}

bool InterazioneDisegno::NodoPiuVicino(int& indice, double& distanza) {
    const auto& nodi = ListaNodi();
    const double dimWin = DimWin();
    int i = 0;
    double d = 1e20;
    if (nodi.Count() > 0) OggettoPiuVicino(nodi, nodi.Count(), xMouse, yMouse, i, 1, &d);
    // A single node is accepted at any distance; with several, the nearest must lie within a tenth
    // of the window size, for example under 2 for a size of 20.
    if (nodi.Count() == 1 || (nodi.Count() > 1 && d < dimWin / 10)) {
        indice = i;
        distanza = d;
        return true;
    }
    // A distance far beyond the window, so that any element found compares as nearer.
    distanza = dimWin * 1000;
    return false;
}

// Gives the element's own number, not its position in the loop. On failure both output arguments
// keep their values.
bool InterazioneDisegno::ElementoPiuVicino(int& numero, double& distanza) {
    const auto& elementi = ListaElementi();
    if (elementi.Count() == 0) return false;
    const double dimWin = DimWin();
    double migliore = dimWin;
    int trovato = 0;
    // No pending window events are run here: a second pick could otherwise
    // start in the middle of this one.
    MemoriaPulsanti pulsanti;
    for (const auto& el : elementi) {
        const double d = el->DistanzaPunto(xMouse, yMouse);
        if (d < migliore) {
            migliore = d;
            trovato = el->iElemento;
        }
    }
    // Element numbers start at 1, so 0 means that none came closer than the starting limit.
    if (trovato == 0 || !(migliore < dimWin / 10)) return false;
    numero = trovato;
    distanza = migliore;
    return true;
}

void InterazioneDisegno::AggiornaCoordinate() {
    if (!MostraCoordinate) return;
    MostraCoordinate(QStringLiteral(" X=") + FormatoLunghezza(xMouse, -1) + QStringLiteral("   ") +
                     QStringLiteral(" Y=") + FormatoLunghezza(yMouse, -1) + QStringLiteral(" "));
}

// ---------------------------------------------------------------- keys

void InterazioneDisegno::KeyDown(int KeyCode, int Shift) {
    auto& s = Stato();
    switch (KeyCode) {
    case TastoF3:
        // The band is dropped by hand because this key does not go through RidisegnaTutto.
        ElasticoCorrente = Elastico::Nessuno;
        disegno_.ZoomF3();
        if (Aggiorna) Aggiorna();
        break;
    case TastoF6: ZoomInWindow(); break;
    case TastoF7: ZoomOut(); break;
    case TastoF10: Pan(); break;
    case TastoCanc: CancellaSelezione(); break;
    case TastoShift:
        s.ShiftPremuto = -1;
        shiftTenuto_ = true;
        break;
    case TastoCtrl: s.CtrlPremuto = -1; break;
    default: break;
    }
}

void InterazioneDisegno::CancellaSelezione() {
    // The snapshot has to be taken before the two deletions, or undo would have nothing to bring
    // back.
    SalvaUndo();
    ListaElementi().CancellaElementi();
    ListaNodi().CancellaNodi(false);
    RidisegnaTutto();
}

void InterazioneDisegno::KeyUp(int KeyCode, int Shift) {
    auto& s = Stato();
    if (KeyCode == TastoShift) {
        // One release may be seen more than once (by the window object, then
        // by the widget with the keyboard): only the first ends the hover.
        if (!std::exchange(shiftTenuto_, false)) return;
        if (NascondiEtichetta) NascondiEtichetta();
        s.ShiftPremuto = 0;
        // InfoElemento clears its flag without plotting, so this redraw is what takes an element's
        // highlight off the screen.
        RidisegnaTutto();
    } else if (KeyCode == TastoCtrl) {
        s.CtrlPremuto = 0;
    }
}

} // namespace brumak
