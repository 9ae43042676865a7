/*
 * Hands out the installed window implementation, or a neutral static one that exists from the
 * first call. The neutral bodies work through Stato() and Shell(), and LasciaModoRisultatiStato()
 * holds the part of leaving results mode that an override must still run.
 */
#include "model/FinestreModello.h"

#include "common/Shell.h"
#include "model/Modello.h"
#include "model/StatoModello.h"

namespace brumak {

namespace {
InterfacciaFinestreModello& Neutra() {
    static InterfacciaFinestreModello neutra;
    return neutra;
}
InterfacciaFinestreModello* installata = nullptr;
} // namespace

void InterfacciaFinestreModello::AbilitaRisultati(bool abilita) {
    // Passing true does nothing here: the neutral version can clear ModoRisultati but does not set
    // it.
    if (!abilita) LasciaModoRisultatiStato();
}

void InterfacciaFinestreModello::ZoomF3() { Shell().Ridisegna(); }

InterfacciaFinestreModello& FinestreModello() { return installata ? *installata : Neutra(); }

void InstallaFinestreModello(InterfacciaFinestreModello* f) { installata = f; }

bool RisultatiAttivi() { return Stato().ModoRisultati != 0; }

void LasciaModoRisultatiStato() {
    auto& s = Stato();
    s.ModoRisultati = 0;
    s.TipoAnalisi = 0;
    s.iLoadCase = 1;
    for (const auto& nodo : ListaNodi()) nodo->Selezionato = false;
    for (const auto& el : ListaElementi()) el->Selezionato = false;
    s.CtrlPremuto = 0;
    s.ShiftPremuto = 0;
}

} // namespace brumak
