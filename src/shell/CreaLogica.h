#pragma once
// The logic of the create window: a node from the two coordinate boxes, and
// the property number that new members receive. Nothing here touches a
// widget; messages go through MsgBox.

#include <QString>

#include <optional>

namespace brumak {

// The property number brought into the list's range as the Connections face
// opens: below 1 it is 1, above the number of entries that number, and 1
// for an empty list.
int ProprietaInRange(int numero, int nVoci);
// A property number typed in the box: a text that reads as a positive
// number, rounded to a whole number; nothing for any other text.
std::optional<int> NumeroProprietaDaTesto(const QString& testo);

// Apply of the Node face: a node at the two coordinates, read in the display
// length unit, numbered after the last, also where a node already stands. A
// box that does not read as a number is refused with a message and no node is
// made. The node's number, or nothing.
std::optional<int> CreaNodo(const QString& testoX, const QString& testoY);

} // namespace brumak
