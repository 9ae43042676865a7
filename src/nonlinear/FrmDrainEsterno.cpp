// The Drain role of the options window: its frames live in PagineDrain.
#include "nonlinear/FrmDrain.h"
#include "nonlinear/CartellaDrain.h"
#include "nonlinear/EsecuzioneDrain.h"
#include "nonlinear/PagineDrain.h"

#include "common/Messaggi.h"
#include "results/FrmGraph.h"

#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>

namespace brumak {

void FrmDrain::ImpostaAnalisiDrain() {
    drain_ = new PagineDrain(this, pagine_);
    connect(drain_, &PagineDrain::ParametriAccettati, this, &FrmDrain::EseguiAnalisiDrain);
    if (!drain_->ImpostaAnalisiDrain(SettaNomi().CartellaDrain)) {
        // Nothing to show: the window closes as soon as it is shown.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    const FrameAnalisi f = drain_->Frame();
    frame_ = f.frame;
    setWindowTitle(f.caption);
    DimensionaPerPagina(drain_->Pagina(), LarghezzaFinestraTwips(f), AltezzaFinestraTwips(f));
}

void FrmDrain::EseguiAnalisiDrain() {
    // The pauses and the wait box run the event loop: one run at a time.
    if (inEsecuzione_) return;
    inEsecuzione_ = true;
    QPointer<FrmDrain> finestra(this);
    FinestraEsecuzioneDrain f;
    // Hidden on purpose: it stays the tool window while the solver runs.
    f.Nascondi = [finestra] {
        if (!finestra) return;
        finestra->setProperty("nascostaApposta", true);
        finestra->hide();
    };
    f.Mostra = [finestra] {
        if (!finestra) return;
        finestra->setProperty("nascostaApposta", false);
        finestra->show();
        finestra->raise();
        finestra->activateWindow();
    };
    f.Chiudi = [finestra] {
        if (!finestra) return;
        finestra->setProperty("nascostaApposta", false);
        finestra->close();
    };
    {
        EsecuzioneDrain esecuzione(SettaNomi(), drain_->Controlli());
        esecuzione.Esegui(f);
    }
    if (finestra) inEsecuzione_ = false;
}

// The spectral frame's Graph button: the spectrum table in the editor.
void FrmDrain::GraficoSpettro() {
    Leggi();
    if (txtSpect_->text().isEmpty()) {
        MsgBox(QStringLiteral("Nessun file selezionato."), vbExclamation);
        return;
    }
    if (const auto titolo = FrmGraph::GraficoSpettroDyn(4, this)) opz_.txtSpect = *titolo;
    setVisible(true);
    Mostra();
}

void FrmDrain::RicercaNodo() {
    if (drain_) drain_->RicercaNodo();
}

} // namespace brumak
