/*
 * Opens, replaces and closes the result windows, keeping one pointer to the current window of each
 * kind. Opening a modeless window first closes the one before it, and the close functions work
 * through the same pointers. Redrawing is left to the callback the caller passes in.
 */
#include "shell/ComandiRisultati.h"

#include "common/Shell.h"
#include "nonlinear/FrmDrain.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmLegend.h"
#include "shell/FrmScalaDiagrammi.h"
#include "results/PosizioneFinestra.h"

#include <QMainWindow>

#include <algorithm>

namespace brumak {

namespace {
// A QPointer turns null by itself when its window is destroyed, so the tests below hold after the
// user closes a window that deletes itself.
QPointer<FrmDiagrammi>& Diagrammi() {
    static QPointer<FrmDiagrammi> d;
    return d;
}
QPointer<FrmDeformata>& Deformata() {
    static QPointer<FrmDeformata> d;
    return d;
}
QPointer<FrmLegend>& Legenda() {
    static QPointer<FrmLegend> l;
    return l;
}
QPointer<FrmDrain>& FinestraPlastica() {
    static QPointer<FrmDrain> f;
    return f;
}

void Centra(QWidget* w, QWidget* principale) {
    if (principale) CentraFinestra(*w, principale);
}
} // namespace

// The dialog lives on the stack and exec() blocks here. The pointer is set for that time so that
// ChiudiDialoghiRisultati can reject it from within the dialog's event loop.
void ApriScalaDeformata(QWidget* principale, const std::function<void()>& ridisegna) {
    FrmDeformata d(principale);
    d.Ridisegna = ridisegna;
    Deformata() = &d;
    d.adjustSize();
    Centra(&d, principale);
    d.exec();
    Deformata() = nullptr;
}

// The window deletes itself on closing, so the returned pointer is valid only until then.
FrmDiagrammi* ApriDiagrammi(QWidget* principale, const std::function<void()>& ridisegna) {
    if (Diagrammi()) Diagrammi()->close();
    auto* d = new FrmDiagrammi(principale);
    d->setAttribute(Qt::WA_DeleteOnClose, true);
    d->Ridisegna = ridisegna;
    Diagrammi() = d;
    d->adjustSize();
    Centra(d, principale);
    d->show();
    return d;
}

void ChiudiDialoghiRisultati() {
    if (Diagrammi()) Diagrammi()->close();
    if (Deformata()) Deformata()->reject();
}

// Pressing either button replaces the options window, but only "TrussPl" redraws at once.
// Releasing redraws for both and leaves the options window open.
void PulsantePlastico(bool cerniere, bool premuto, QWidget* principale, const std::function<void()>& ridisegna) {
    if (premuto) {
        if (FinestraPlastica()) FinestraPlastica()->close();
        auto* f = new FrmDrain(principale);
        f->setAttribute(Qt::WA_DeleteOnClose, true);
        FinestraPlastica() = f;
        Centra(f, principale);
        f->show();
        if (!cerniere && ridisegna) ridisegna();
        return;
    }
    if (cerniere) ChiudiLegenda();
    if (ridisegna) ridisegna();
}

FrmLegend* MostraLegenda(QWidget* principale) {
    // A legend already open gives the toggles back before the new one keeps them.
    if (Legenda()) {
        // The "Hinges" state is read before closing and written back after, so that replacing the
        // legend leaves the button as it was.
        const int cerniere = Shell().ValorePulsante(QStringLiteral("ToolbarUp"), QStringLiteral("Hinges"));
        Legenda()->close();
        Shell().ImpostaPulsante(QStringLiteral("ToolbarUp"), QStringLiteral("Hinges"), cerniere);
    }
    auto* l = new FrmLegend(principale);
    Legenda() = l;
    MostraFinestraInPrimoPiano(l, principale);
    if (principale) {
        const QRect g = principale->geometry();
        // Leaves half a legend's width free at the right: a main window 1200 wide at x = 0 and a
        // legend of 200 give x = 900.
        QPoint posto(g.left() + g.width() - int(1.5 * l->width()), g.top() + l->height() / 2);
        // Never above the drawing: the menus, the toolbars and the load-case
        // selector stay in view.
        if (auto* m = qobject_cast<QMainWindow*>(principale); m && m->centralWidget())
            posto.setY(std::max(posto.y(), m->centralWidget()->mapToGlobal(QPoint()).y()));
        PortaCornice(*l, CorniceNelloSchermo(QRect(posto, l->frameGeometry().size()), AreaDisponibile(*l)).topLeft());
    }
    return l;
}

void ChiudiLegenda() {
    if (Legenda()) Legenda()->close();
}

FrmLegend* LegendaAperta() { return Legenda().data(); }

} // namespace brumak
