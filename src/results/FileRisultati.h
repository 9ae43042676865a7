#pragma once
// The result file of an analysis: one text file beside the model, named after
// the model with the extension of the analysis type (".lsa" .. ".nla"). It is
// written after every successful analysis and read back when the user opens
// it, when a later analysis starts from it (buckling, second order and
// P-delta frequencies from the linear static results, spectral response from
// the frequencies, the spectral+static combination from both) and by the
// pushover load patterns.
//
// One routine serves both directions ("S" writes, "L" reads), record by
// record, so that the reader takes back exactly what the writer put out. The
// records are lines of the record layer; the arrays are those of Stato() and
// of every element (its own records, Elemento::LeggeScriveSollecitazioni).
//
// The only outcome the callers test is Stato().AnalisiFallita: cleared at the
// start of a call and set (-1) on every failure, a write that did not reach
// the disk included; a failed write leaves the previous file untouched.

#include "common/Vettore.h"

#include <QString>

namespace brumak {

class FileDati;

// The version every result file is written with.
inline constexpr const char* VersioneRisultatiScritta = "3.3";

// Extension of the result file of an analysis type, without its dot; "" for
// the types that have none (the spectral+static combination and unknown codes).
QString EstensioneFileRisultati(int tipo);
// The same for the current TipoAnalisi.
QString EstensioneFileRisultati();
// The name of a new model.
QString NomeFrameDefault();
// The result file of the current model for an extension (without dot): the
// working folder, the model name, "." and the extension.
QString PercorsoFileRisultati(const QString& estensione);

// Writes ("S") or reads ("L") one result file. Without NomeFile the file is
// the current model's one for TipoAnalisi; a relative NomeFile is taken in
// the working folder. InitialConditions true reads a file of another type as
// the starting data of the analysis in TipoAnalisi.
void FileLeggeScriveRisultatiAnalisi(const QString& Ist, bool InitialConditions,
                                     const QString& NomeFile = QString());

// The records after the header, in file order; failures are reported here.
void FileLeggeScriveRisultatiAnalisiSub(FileDati& NFile, const QString& Ist, bool InitialConditions);
// The header line and VersioneFileRisultati. Reading a file without header
// reopens it at its first line (percorso) and leaves the version "1.0".
void LeggeScriveIntestazioneRisultati(FileDati& NFile, const QString& Ist, const QString& percorso);
// nGdl, nSoluzioni and the displacements (the three kinds of a dynamic run).
void LeggeScriveSpostamenti(FileDati& NFile, const QString& Ist);
void LeggeScriveRisultatiDinamici(FileDati& NFile, const QString& Ist);
// One value per line: for step i = primo..nPassi, for every freedom j, (j, i).
void LeggeScriveVettoriPasso(FileDati& NFile, const QString& Ist, int nPassi, int primo, Matrice<double>& dati);
void LeggeScriveVettoriPasso(FileDati& NFile, const QString& Ist, int nPassi, int primo, Matrice<float>& dati);
// The load-case (buckling) or placeholder record and the eigenvalues.
void LeggeScriveAutovalori(FileDati& NFile, const QString& Ist);
void LeggeScriveDatiFrequenze(FileDati& NFile, const QString& Ist);
void LeggeScriveDatiSpettrali(FileDati& NFile, const QString& Ist);
// The fixed load-case pair of the external-solver analyses (files from "2.0").
void LeggeScriveCasoFisso(const QString& Ist, FileDati& NFile, int& primo, int& secondo);

// Critical box with the text (for buckling and second order followed by
// "Run Linear Static Analysis first!"); sets AnalisiFallita.
void ErroreFileRisultati(const QString& testo);

// Writes the results of the analysis just solved (TipoAnalisi) beside the
// model file percorsoModello: its folder, its name without extension and the
// type's extension. Nothing is written after a failed analysis. Returns true
// when the file was written completely; otherwise AnalisiFallita is set and
// results mode must stay off.
bool SalvaRisultati(const QString& percorsoModello);

} // namespace brumak
