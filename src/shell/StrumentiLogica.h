#pragma once
// The logic of the Tools window: move, subdivide, copy and reverse the
// objects selected on the drawing window. Increments come in metres; the
// window reads its boxes and calls these, then ends the pick as the result
// says. None of them takes the undo snapshot: the window does, before.
//
// Every tool walks a list of the objects selected when its walk starts:
// moving a node may merge it into another one (the node leaves the model and
// later ones are renumbered), copying and subdividing append nodes and
// elements. Objects merged away are skipped, objects added are never visited.

#include <QString>

namespace brumak {

// How a tool ended.
struct EsitoStrumento {
    // The pick is ended (FinePrelievo): false when the tool stopped before
    // touching anything and the pick and the selection stay as they were.
    bool finePrelievo = true;
    // Nothing of the tool's kind was picked; `parola` names the kind for the
    // message "No <parola> Selected".
    bool nienteSelezionato = false;
    QString parola;
};

// Selected elements hand their end nodes to the node walk; every selected
// node then moves by (dx, dy) once. Both 0: nothing moves. When something
// moved, results mode is left: its results belong to the old geometry.
EsitoStrumento MuoviSelezionati(double dx, double dy);

// Number of parts typed in the divisions box (already read as a number):
// rounded to the nearest whole number, halves to the even one.
double DivisioniDaNumero(double valore);
// Largest number of parts accepted.
inline constexpr int MaxDivisioni = 32767;
// Splits every selected element into `n` equal parts (n as DivisioniDaNumero
// gives it). Fewer than 2 parts end the tool at once, silently; more than
// MaxDivisioni are refused with a message. An element of zero length is
// left as it is with a message naming it. Results mode is left.
EsitoStrumento DividiSelezionati(double n);

// Copies the selected elements (with their end nodes) and then the selected
// nodes still selected by (dx, dy). Both 0: "Invalid increments" and nothing
// else. Results mode is left.
EsitoStrumento CopiaSelezionati(double dx, double dy);

// Reverses every selected element. Results mode stays: the end forces are
// swapped with the ends.
EsitoStrumento InvertiSelezionati();

// The spin buttons of the divisions box: the text after the up or down
// arrow. Down never goes below 1.
QString DivisioniSu(const QString& testo);
QString DivisioniGiu(const QString& testo);

} // namespace brumak
