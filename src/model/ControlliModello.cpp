/*
 * Decides whether an analysis may start. One check covers the model's own data and prepares the
 * elements, the other covers what the external Drain solver cannot handle; both answer true to
 * stop the run.
 */
#include "model/ControlliModello.h"

#include "common/Errori.h"
#include "common/Messaggi.h"
#include "model/Modello.h"
#include "model/Properties.h"

namespace brumak {

bool DatiModelloErrati() {
    if (ListaProperties().DatiErrati()) return true;
    // Every element's property must exist before any element reads it.
    if (ListaElementi().DatiErrati()) return true;
    // Only ErrDatiElemento turns into a plain true; other numbered errors are thrown on, because
    // nothing here has told the user about them.
    try {
        ListaElementi().InizializzaElementi();
    } catch (const ErroreNumerato& e) {
        // The element has shown which of its data is missing.
        if (e.Numero() == ErrDatiElemento) return true;
        throw;
    }
    return false;
}

bool ControllaDatiDrain() {
    bool errato = false;
    if (ListaElementi().SvincoliPresenti())
        MsgBox(QStringLiteral("End Releases not implemented in Drain Solver.\r\nThey will be ignored."), vbInformation);
    if (ListaNodi().TuttiVincolati()) {
        MsgBox(QStringLiteral("At least one degree of freedom must be free in Drain Solver.\r\nSolution aborted."),
               vbCritical);
        errato = true;
    }
    if (ListaNodi().DistorsionePresente())
        MsgBox(QStringLiteral("Nodes imposed displacements not implemented in Drain Solver.\r\nThey will be ignored."),
               vbInformation);
    return errato;
}

} // namespace brumak
