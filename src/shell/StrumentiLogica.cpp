/*
 * Runs the four drawing tools on the current pick and tells the caller how each ended. A tool
 * first checks that something is picked, then its arguments, and only then touches the model, so
 * an early return leaves the model unchanged. The work goes through copied lists of the selected
 * objects, with each entry checked again just before use. Elements go before nodes, because
 * handling an element changes which nodes are still selected.
 */
#include "shell/StrumentiLogica.h"

#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "model/FinestreModello.h"
#include "model/Modello.h"

#include <cfenv>
#include <cmath>
#include <vector>

namespace brumak {

namespace {

const QString ParolaNodiElementi = QStringLiteral("Nodes or Elements");
const QString ParolaElementi = QStringLiteral("Elements");

// Ends the pick as well, whereas Interrotto keeps it so that the user can correct the input and
// retry.
EsitoStrumento NienteSelezionato(const QString& parola) { return {true, true, parola}; }
EsitoStrumento Fatto() { return {}; }
EsitoStrumento Interrotto() { return {false, false, {}}; }

bool QualcosaPrelevato() { return NodoCorrente() || ElementoCorrente(); }

// Returns a copy because the loops that use it change the model's own list as they run.
std::vector<NodoPtr> NodiSelezionati() {
    std::vector<NodoPtr> v;
    for (const auto& n : ListaNodi())
        if (n->Selezionato) v.push_back(n);
    return v;
}

std::vector<ElementoPtr> ElementiSelezionati() {
    std::vector<ElementoPtr> v;
    for (const auto& e : ListaElementi())
        if (e->Selezionato) v.push_back(e);
    return v;
}

// The node is still in the model (not merged into another one) and still
// waits for the tool (an earlier step may have deselected it).
bool DaVisitare(const NodoPtr& n) {
    // The range test must come before Item. The final identity test is needed because, after a
    // merge and renumbering, a stale number can belong to another node.
    const auto& nodi = ListaNodi();
    return n->Selezionato && n->iNodo >= 1 && n->iNodo <= nodi.Count() && nodi.Item(n->iNodo) == n;
}

bool DaVisitare(const ElementoPtr& e) {
    const auto& elementi = ListaElementi();
    return e->Selezionato && e->iElemento >= 1 && e->iElemento <= elementi.Count() && elementi.Item(e->iElemento) == e;
}

QString NumeroSemplice(double v) {
    QString t = QString::number(v, 'g', 15);
    return t.replace(QLatin1Char('.'), CarattereDecimale());
}

} // namespace

EsitoStrumento MuoviSelezionati(double dx, double dy) {
    if (!QualcosaPrelevato()) return NienteSelezionato(ParolaNodiElementi);
    // A zero move counts as done and ends the pick; a zero copy is interrupted and keeps it.
    if (dx == 0 && dy == 0) return Fatto();

    for (const auto& e : ElementiSelezionati())
        if (DaVisitare(e)) e->Muovi();
    bool mosso = false;
    // The list is built only now, so it includes end nodes selected by the element loop above.
    for (const auto& n : NodiSelezionati()) {
        if (!DaVisitare(n)) continue;
        n->Muovi(dx, dy);
        mosso = true;
    }
    // Results of the old geometry would be drawn on the new lengths.
    if (mosso && RisultatiAttivi()) FinestreModello().AbilitaRisultati(false);
    return Fatto();
}

// Forces round-to-nearest for the call, then restores the caller's mode: 2.5 gives 2, 3.5 gives 4.
// NaN and infinities pass through for DividiSelezionati to turn away.
double DivisioniDaNumero(double valore) {
    if (!std::isfinite(valore)) return valore;
    const int modo = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double n = std::nearbyint(valore);
    std::fesetround(modo);
    return n;
}

EsitoStrumento DividiSelezionati(double n) {
    if (!ElementoCorrente()) return NienteSelezionato(ParolaElementi);
    // Written as a negation so that NaN stops here too.
    if (!(n >= 2)) return Interrotto();
    if (n > MaxDivisioni) {
        MsgBox(QStringLiteral("The number of divisions must not exceed ") + QString::number(MaxDivisioni) +
                   QLatin1Char('.'),
               vbExclamation);
        return Interrotto();
    }
    // With n between 2 and 32767, the cast cannot overflow.
    const int parti = static_cast<int>(n);
    for (const auto& e : ElementiSelezionati()) {
        if (!DaVisitare(e)) continue;
        if (e->EstremiCoincidenti()) {
            MsgBox(QStringLiteral("Element ") + QString::number(e->iElemento) +
                       QStringLiteral(" has zero length!\r\nSubdivision ignored."),
                   vbExclamation);
            continue;
        }
        e->Dividi(parti);
    }
    // Reached even when every element was skipped.
    FinestreModello().AbilitaRisultati(false);
    return Fatto();
}

EsitoStrumento CopiaSelezionati(double dx, double dy) {
    if (!QualcosaPrelevato()) return NienteSelezionato(ParolaNodiElementi);
    if (dx == 0 && dy == 0) {
        MsgBox(QStringLiteral("Invalid increments"), vbInformation);
        return Interrotto();
    }
    // An element copies its end nodes and deselects them: the node walk
    // leaves them out, so each node is copied once.
    for (const auto& e : ElementiSelezionati())
        if (DaVisitare(e)) e->Copia(dx, dy);
    for (const auto& n : NodiSelezionati()) {
        if (!DaVisitare(n)) continue;
        int nuovo = 0;
        n->Copia(dx, dy, nuovo, true);
    }
    FinestreModello().AbilitaRisultati(false);
    return Fatto();
}

EsitoStrumento InvertiSelezionati() {
    if (!QualcosaPrelevato()) return NienteSelezionato(ParolaElementi);
    for (const auto& e : ElementiSelezionati()) {
        if (!DaVisitare(e)) continue;
        e->ReverseElemento();
        e->Selezionato = false;
    }
    return Fatto();
}

// No upper limit here: from 32767 it gives 32768, which DividiSelezionati then refuses.
QString DivisioniSu(const QString& testo) { return NumeroSemplice(NumeroDaTesto(testo) + 1); }

QString DivisioniGiu(const QString& testo) {
    // From 1 the result 0 becomes "1", while 2.5 gives 1.5 and keeps its fraction.
    const double v = NumeroDaTesto(testo) - 1;
    return v < 1 ? QStringLiteral("1") : NumeroSemplice(v);
}

} // namespace brumak
