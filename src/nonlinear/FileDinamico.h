#pragma once
// The two-column table files of the options window: a response spectrum
// (.Srf: title, column heads, then "period value" per line) or a dynamic
// record. Two header lines, then one point per line up to the end of the
// file or the first empty line; each line holds two numbers separated by
// blanks or tabs, "." the decimal character whatever the regional one.
//
// A file is read into a copy: the target table, its count and titles change
// only when the whole file reads, and a failure names the line.
//
// Before a dynamic run the current time-history record is written into the
// solver folder as "DrainTmpAccn" (ground acceleration) or "DrainTmpFrce"
// (dynamic force): one line per point, two fields of 15 characters (time,
// value), each " 1.2345E-02" style with "." whatever the regional settings.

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
// three unchanged, when a data line cannot be read or the file holds no
// point (its third line missing or empty).
void LeggeFileDinamico(const QByteArray& dati, int& n, Matrice<float>& tabella, Vettore<QString>& titoli);

// The file at percorso into a table of the shared state: indice 0 the
// response spectrum (nSpettro, TabellaSpettro, TitoliSpettro; NormativaSpettro
// becomes 2, a table from a file); otherwise the time-history record that
// TipoInputDinamico selects (0 the ground acceleration, else the dynamic
// force). Throws ErroreFileDinamico when the file cannot be opened or read;
// then nothing changes.
void ApreFileDinamico(const QString& percorso, int indice);
inline void ApreFileSpettro(const QString& percorso) { ApreFileDinamico(percorso, 0); }

// The name of the solver record file of the current kind ("DrainTmpAccn" or
// "DrainTmpFrce").
QString NomeFileRecordDrain();

// The record file's text for the first n rows of tabella (CR LF line ends).
QByteArray TestoRecordDrain(int n, const Matrice<float>& tabella);

// Writes the record file of the current kind into cartellaDrain (ending with
// "/"), replacing it, for TipoAnalisi 5 and 6; nothing for other types.
// Throws ErroreFileDinamico when the current record holds no point (the run
// is refused) or the file cannot be written (an older file stays as it was).
void FileDYNdrainScrivi(const QString& cartellaDrain);

} // namespace brumak
