#pragma once
// The model file (.bmk): one whole model with all its settings, written and
// read by one routine that walks the same records in both directions.
// Records that later versions added are read only from files of at least
// that version (compared as text); a file written here carries
// VersioneFileModelloCorrente and opens in every version of the program
// that knows it.
//
// Reading replaces the model. A failure before the load-case accelerations
// (the model's own objects) leaves the model that was open before the read,
// and reaches the caller; a failure from there on ends the reading quietly
// after one "Lettura incompleta del file", keeping what was read.

#include <QString>

namespace brumak {

class FileDati;

inline const QString VersioneFileModelloCorrente = QStringLiteral("3.3");

// The whole model on an open file: "S" writes it, "L" reads it. Throws
// ErroreNumerato when a read fails before the load-case accelerations (the
// previous model is then back in memory), or when a write cannot go on
// (the caller drops the file: the old one stays). A failed read has shown
// its one message, naming the file and the line where reading stopped, and
// throws ErroreNumerato(1000) with that text: no other box is due.
// Counts are checked against what the rest of the file can hold before they
// size anything.
// With SalvaDeformata set, every node is written, and left in memory, at its
// drawn deformed position; the deformed-shape multiplier is computed once,
// before the first node moves.
void LeggeScriveModello(FileDati& NFile, const QString& Ist);

// Opens and reads the model file at percorso. False, after telling the user,
// when it could not be read; the model open before then stays.
bool ApriModello(const QString& percorso);
// Writes the model to percorso through a file beside it that replaces the
// old one only when the whole model was written. False, after telling the
// user, when it was not: the old file stays as it was.
bool SalvaModello(const QString& percorso);

} // namespace brumak
