#pragma once
// A Solve item run through its options window (FrmDrain), and the listing
// the run may show afterwards.
#include "FinestraModale.h"
#include "nonlinear/FrmDrain.h"
#include "results/FrmEcho.h"

#include <QAction>
#include <QString>

namespace brumak::test {

// The listing shown modally after a run: its text and its caption.
struct Listato {
    QString testo, titolo;
};

// Triggers `voce`; the options window it shows gets `azione`. With `listato`,
// the listing that may follow is read into it and closed. True when the
// options window came.
inline bool SolveConOpzioni(QAction* voce, std::function<void(FrmDrain&)> azione, Listato* listato = nullptr) {
    bool visto = false;
    SullaModale<FrmDrain>(
        [azione, listato](FrmDrain& f) {
            if (listato) {
                // The listing's own loop starts after the options window closes.
                QTimer::singleShot(0, [listato] {
                    auto* e = qobject_cast<FrmEcho*>(QApplication::activeModalWidget());
                    if (!e) return;
                    listato->testo = e->Testo();
                    listato->titolo = e->windowTitle();
                    e->accept();
                });
            }
            azione(f);
        },
        &visto);
    voce->trigger();
    return visto;
}

} // namespace brumak::test
