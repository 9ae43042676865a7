/*
 * Ends an edit in one of two ways: it reports that nothing was picked and keeps the pick, or it
 * clears the pick and redraws the model.
 */
#include "shell/FinePrelievo.h"

#include "common/Messaggi.h"
#include "common/Shell.h"
#include "model/Modello.h"
#include "shell/FormStrumenti.h"

#include <QWidget>

namespace brumak {

void FinePrelievo(bool nessunoSelezionato, const QString& parola, QWidget* finestra) {
    if (nessunoSelezionato) {
        // The tool window stays on top; the message must not fall behind it.
        if (finestra) finestra->lower();
        MsgBox(QStringLiteral("No ") + parola + QStringLiteral(" Selected"), vbInformation);
        RiattivaFinestraStrumenti();
        return;
    }
    // Bound by reference, so reset() empties the shared slot itself; the marks are cleared first,
    // while the object is still reachable.
    if (auto& nodo = NodoCorrente()) {
        nodo->Selezionato = false;
        nodo->Evidenziato = false;
        nodo.reset();
    }
    if (auto& el = ElementoCorrente()) {
        el->Selezionato = false;
        el->Evidenziato = false;
        el.reset();
    }
    Shell().Ridisegna();
}

} // namespace brumak
