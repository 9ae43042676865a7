#pragma once
// The three messages that exist in Italian and in English, chosen by Lingua.

#include <QString>

namespace brumak {

// "ITA" for Italian, "ENG" for English; empty until the user chooses. Only
// "ITA" exactly gives Italian: any other text gives English.
QString& Lingua();

// The limit n on the number of modes to compute.
QString MsgNumeroModi(int n);
// All diagonal entries of the geometric stiffness matrix are zero.
QString MsgDiagonaleGeometricaNulla();
// The question before deleting a property (the caller adds the property).
QString MsgCancellaProprieta();

} // namespace brumak
