#pragma once
// The two-column table files of the options window: a response spectrum
// (.Srf: title, column heads, then "period value" per line) or a dynamic
// record. Two header lines, then one point per line up to the end of the
// file or the first empty line; each line holds two numbers separated by
// blanks or tabs, "." the decimal character whatever the regional one.
//
// A file that cannot be read leaves the target table as it was.

#include "common/Vettore.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace brumak {

// A text that is not a number, or a data line that is not two numbers.
class ErroreFileDinamico : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number written with "." (or, without one, the regional decimal
// character); blanks around it ignored. Throws ErroreFileDinamico otherwise.
double SepDec(const QString& testo);

// The two numbers of a data line. Throws ErroreFileDinamico when the line
// has no blank or tab between two numbers.
void SeparaCoppiaValori(const QString& riga, double& primo, double& secondo);

// Reads the file's bytes (Windows-1252) into n, tabella (1..n, 1..2) and
// titoli (1..2, the header lines). Throws ErroreFileDinamico, leaving the
// three unchanged, when a data line cannot be read.
void LeggeFileDinamico(const QByteArray& dati, int& n, Matrice<float>& tabella, Vettore<QString>& titoli);

// The spectrum file at percorso into nSpettro, TabellaSpettro, TitoliSpettro;
// NormativaSpettro becomes 2 (a table from a file). Throws ErroreFileDinamico
// when the file cannot be opened or read; then nothing changes.
void ApreFileSpettro(const QString& percorso);

} // namespace brumak
