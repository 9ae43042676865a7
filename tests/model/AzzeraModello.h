#pragma once
// Starting a test from an empty model: the model's collections and state are
// global, so each test clears what the one before it left.

#include "common/Unita.h"
#include "graphics/Disegno.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"

namespace brumak::test {

// What is reset besides the nodes, elements, groups, properties and model
// state, which always are.
struct Azzeramento {
    bool contatori = true;        // counters of cases, modes, combinations to zero
    bool loadCaseIniziale = true; // the one load case "Load case 1"
    bool disegno = true;          // nothing drawn, no printer
    bool unita = false;           // units back to their defaults
};

inline void AzzeraModelloProva(Azzeramento a = {}) {
    AzzeraCollezioniModello();
    ListaProperties().Clear();
    Stato().Azzera();
    if (a.contatori) Stato().AzzeraContatoriModello();
    if (a.loadCaseIniziale) Stato().ImpostaLoadCaseIniziale();
    if (a.disegno) AzzeraStatoDisegno();
    if (a.unita) Unita().Reset();
}

// Where a window test that builds or opens its own model starts: a fresh
// model state and default units.
inline void AzzeraModelloFinestra() {
    AzzeraModelloProva({.contatori = false, .loadCaseIniziale = false, .disegno = false, .unita = true});
}

} // namespace brumak::test
