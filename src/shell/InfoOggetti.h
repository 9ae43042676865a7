#pragma once
// The texts of the hover label: what the drawing window shows beside the
// mouse while Shift is held over a node or an element. Values are in the
// current display units (default digits), temperatures with 4 significant
// digits; lines are separated by CR LF.

#include <QString>

#include <optional>

namespace brumak {

class Elemento;
class Nodo;

// Number, coordinates and length unit; then, each only when present, the
// restraints (with imposed displacements), the masses, the forces and the
// couple of the current load case. An error while building ends the text
// where it got to.
QString InfoNodo(Nodo& nodo);
// Highlights and redraws the element, builds its text (number and nodes,
// property, length, end releases, distributed loads and temperatures of the
// current load case) and clears the highlight flag without redrawing. An
// error gives no text and leaves the flag set (the next hover clears it).
std::optional<QString> InfoElemento(Elemento& el);
// The end-release lines of an element; empty when all six ends are rigid.
QString InfoSvincoli(const Elemento& el);
// Appends one release component "X", "Y" or "R"; nothing for a rigid one
// (a negative value).
void InfoSvincolo(const QString& nome, QString& testo, double valore);

} // namespace brumak
