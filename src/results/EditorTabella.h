#pragma once
// The chart window as the editor of a solver input table: the response
// spectrum (analysis type 4), or the ground-acceleration or dynamic-force
// record (types 5 and 6, by TipoInputDinamico). Without widgets: the table
// is drawn into LogicaGrafico and its grid 0; the window's count and title
// boxes and the edited grid's texts come back through LeggeTabellaDyn.

#include "common/Vettore.h"

#include <QString>

#include <optional>

namespace brumak {

class LogicaGrafico;

// Draws the table of index 4 (spectrum) or 5 (the record of the current
// kind) in the window's style and fills grid 0. An empty table is shown as
// three rows of zeros and the count of the current analysis type becomes 3.
void TracciaGrafico_SpettroGroundAccForceDYN(int indice, LogicaGrafico& logica);

// The count and title of the table the analysis type edits, for the boxes;
// nullopt for other types.
struct BoxTabella {
    QString conteggio, titolo;
};
std::optional<BoxTabella> ScambiaTabellaDynS();

// The read-back: the count box (a whole number of at least 1; otherwise
// refused with a message and the table kept), the title box, and the grid's
// data texts (rows 1.., columns 1..2). The table becomes (1..count, 1..2),
// rows the grid lacks stay 0; a grid longer than the count fills the table
// and then reports "Errore in LeggeGriglia". The chart is redrawn. Returns
// the title for the options window, nullopt when refused or for other
// analysis types. A record keeps the title as its own; the spectrum's title
// is a copy.
std::optional<QString> LeggeTabellaDyn(const QString& conteggio, const QString& titolo, const Matrice<QString>& celle,
                                       LogicaGrafico& logica);

// Enter in the count box: the grid's new row count (header included) and
// the cell (row) where editing starts; nullopt, with a message, when the
// text is not a whole number of at least 1. righeAttuali: the grid's row
// count, header included.
struct NuoveRighe {
    int righe = 0;
    int rigaCorrente = 0;
};
std::optional<NuoveRighe> InvioRigheGriglia(int righeAttuali, const QString& testo);

} // namespace brumak
