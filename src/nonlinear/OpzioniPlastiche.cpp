/*
 * Keeps the choice of plastic value to display and writes it to the drawing settings. Which
 * setting is written, and what OK and Cancel act on, depends on the state of the "Hinges" toolbar
 * button at the moment of the call, not on the argument given to Imposta. The button must
 * therefore be in its final state before Imposta runs.
 */
#include "nonlinear/OpzioniPlastiche.h"

#include "common/Shell.h"
#include "model/FinestreModello.h"
#include "model/StatoModello.h"
#include "model/VisualizzaPlastico.h"

#include <algorithm>

namespace brumak {

namespace {
const QString BarraSu = QStringLiteral("ToolbarUp");
bool CernierePremuto() { return Shell().ValorePulsante(BarraSu, QStringLiteral("Hinges")) == 1; }
} // namespace

QString TitoloOpzioniPlastiche(int tipoAnalisi, bool cerniere) {
    QString nome;
    if (tipoAnalisi == AnalisiDinamicaNonLineare) nome = QStringLiteral("Non Linear Dynamic");
    else if (tipoAnalisi == AnalisiPushOver) nome = QStringLiteral("PushOver");
    else if (tipoAnalisi == AnalisiStaticaNonLineare) nome = QStringLiteral("Non Linear Static");
    // Another analysis type leaves the name empty, so the caption starts with the dash.
    return nome + (cerniere ? QStringLiteral(" - Plastic Hinge Rotation") : QStringLiteral(" - Truss Plastic Deformation"));
}

const std::array<QString, 3>& DidascalieCerniere() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<QString, 3> d{QStringLiteral("Current plastic hinges rotation"),
                                          QStringLiteral("Accumulated positive plastic hinges rotation"),
                                          QStringLiteral("Accumulated negative plastic hinges rotation")};
    return d;
}

const std::array<QString, 3>& DidascalieTrussPl() {
    static const std::array<QString, 3> d{QStringLiteral("Current plastic deformation"),
                                          QStringLiteral("Accumulated positive plastic deformation"),
                                          QStringLiteral("Accumulated negative plastic deformation")};
    return d;
}

void OpzioniPlastiche::Imposta(bool cerniere) {
    caption = TitoloOpzioniPlastiche(Stato().TipoAnalisi, cerniere);
    opzioni = cerniere ? DidascalieCerniere() : DidascalieTrussPl();
    // Also overwrites the display type stored earlier, so reopening the options returns to the
    // first value.
    Scegli(0);
}

void OpzioniPlastiche::Scegli(int indice) {
    // Out-of-range indices go to the nearest option: -1 becomes 0 and 5 becomes 2.
    scelta = std::clamp(indice, 0, 2);
    if (CernierePremuto()) VisualizzaPlastico().RotType = scelta;
    else VisualizzaPlastico().PlDefType = scelta;
}

void OpzioniPlastiche::Ok() {
    if (CernierePremuto()) FinestreModello().MostraLegenda();
    else Shell().Ridisegna();
}

void OpzioniPlastiche::Annulla() {
    const QString chiave = CernierePremuto() ? QStringLiteral("Hinges") : QStringLiteral("TrussPl");
    Shell().ImpostaPulsante(BarraSu, chiave, 0);
}

} // namespace brumak
