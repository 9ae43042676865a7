/*
 * Holds the hinge legend's numbers, limits, labels and button states, with no widget of its own.
 * Carica resets the limits, numbers the hinges and saves the left toolbar's toggles. Espandi and
 * Ok pass the limits through two text fields, and Chiudi gives the toggles back. The limits live
 * in the shared model state, so a change to them ends in a redraw through the shell.
 */
#include "shell/LegendaLogica.h"

#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "common/Shell.h"
#include "model/Modello.h"
#include "model/StatoModello.h"

#include <numbers>

namespace brumak {

namespace {
const QString BarraSx = QStringLiteral("ToolbarSx");
const QString BarraSu = QStringLiteral("ToolbarUp");
} // namespace

void NumeraCerniere() {
    auto& s = Stato();
    // The loop below moves iResultsCase from step to step, because HingeRot takes no step of its
    // own; the guard puts the caller's case back.
    GuardiaCasi guardia;
    const auto& elementi = ListaElementi();
    for (const auto& el : elementi) {
        el->iHingeStart = 0;
        el->iHingeEnd = 0;
    }
    int contatore = 1;
    for (int passo = 1; passo <= s.nSoluzioni; ++passo) {
        s.iResultsCase = passo;
        for (const auto& el : elementi) {
            if (!el->TabellaCernierePresente(passo)) continue;
            // The test for 0 keeps the first number: an end that yields in step 2 and still
            // rotates in step 5 is not counted again.
            if (el->HingeRot(1) != 0 && el->iHingeStart == 0) el->iHingeStart = contatore++;
            if (el->HingeRot(4) != 0 && el->iHingeEnd == 0) el->iHingeEnd = contatore++;
        }
    }
}

QString FormatoLimite(double v) { return FormatoPattern(v, QStringLiteral("0.000")); }

std::array<QString, 4> EtichetteLegenda(double inferiore, double superiore) {
    // Limits 0.001 and 0.003 give the middle 0.002, so the second label reads ">0.002  <=0.003".
    const double medio = inferiore + (superiore - inferiore) / 2;
    const QString sup = FormatoLimite(superiore), med = FormatoLimite(medio), inf = FormatoLimite(inferiore);
    return {QStringLiteral(">") + sup, QStringLiteral(">") + med + QStringLiteral("  <=") + sup,
            QStringLiteral(">") + inf + QStringLiteral("  <=") + med,
            QStringLiteral("             <=") + inf + QStringLiteral(" ")};
}

QString MessaggioLimitiFuoriIntervallo() {
    return QStringLiteral("I valori inseriti escono dall'intervallo consentito.");
}

const std::array<QString, 7>& PulsantiVisualizzazione() {
    static const std::array<QString, 7> p{QStringLiteral("Nodi"),   QStringLiteral("Beam"),
                                          QStringLiteral("NdAttrib"), QStringLiteral("ElAttrib"),
                                          QStringLiteral("NdNumb"), QStringLiteral("ElNumb"),
                                          QStringLiteral("ElHide")};
    return p;
}

void LogicaLegenda::Carica() {
    auto& s = Stato();
    s.LimiteInferioreLegenda = 0.001;
    s.LimiteSuperioreLegenda = 0.003;
    s.LimiteMedioLegenda = 0.002;
    etichette = EtichetteLegenda(s.LimiteInferioreLegenda, s.LimiteSuperioreLegenda);
    espansa = false;
    NumeraCerniere();
    HingeSettaggiVisualizzazione(true);
    Shell().Ridisegna();
}

void LogicaLegenda::Espandi() {
    espansa = true;
    txtSuperiore = FormatoLimite(Stato().LimiteSuperioreLegenda);
    txtInferiore = FormatoLimite(Stato().LimiteInferioreLegenda);
}

bool LogicaLegenda::Ok() {
    const double sup = NumeroDaTesto(txtSuperiore);
    const double inf = NumeroDaTesto(txtInferiore);
    // Both values are tested before either is stored, so a refused entry leaves the limits, the
    // labels and the expanded window as they were.
    if (sup >= std::numbers::pi / 2 || inf >= std::numbers::pi / 2) {
        MsgBox(MessaggioLimitiFuoriIntervallo(), vbExclamation);
        return false;
    }
    auto& s = Stato();
    s.LimiteSuperioreLegenda = sup;
    s.LimiteInferioreLegenda = inf;
    s.LimiteMedioLegenda = inf + (sup - inf) / 2;
    etichette = EtichetteLegenda(inf, sup);
    espansa = false;
    Shell().Ridisegna();
    return true;
}

void LogicaLegenda::Chiudi() {
    Shell().ImpostaPulsante(BarraSu, QStringLiteral("Hinges"), 0);
    Shell().ImpostaPulsante(BarraSu, QStringLiteral("TrussPl"), 0);
    HingeSettaggiVisualizzazione(false);
    Shell().Ridisegna();
}

void LogicaLegenda::HingeSettaggiVisualizzazione(bool imposta) {
    const auto& pulsanti = PulsantiVisualizzazione();
    if (imposta) {
        for (std::size_t i = 0; i < pulsanti.size(); ++i) {
            salvati_[i] = Shell().ValorePulsante(BarraSx, pulsanti[i]);
            // Index 1 is "Beam", the one toggle left pressed.
            Shell().ImpostaPulsante(BarraSx, pulsanti[i], i == 1 ? 1 : 0);
        }
        salvato_ = true;
    } else if (salvato_) {
        for (std::size_t i = 0; i < pulsanti.size(); ++i) Shell().ImpostaPulsante(BarraSx, pulsanti[i], salvati_[i]);
        // Lowering the flag makes the restore happen once: a second call with false leaves the
        // user's later choices alone.
        salvato_ = false;
    }
}

} // namespace brumak
