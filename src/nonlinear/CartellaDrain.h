#pragma once
// The external solver's working folder and the names of a run. The folder is
// "Drain/" in the user's data folder (the program folder is read-only); the
// user puts the solver "D2DX.EXE" and its launcher "D2DX.BAT" there. Names in
// the folder are matched ignoring letter case, as the solver's own platform
// does, so that "DRAIN.INP" and "Drain.inp" are one file.

#include <QString>

namespace brumak {

// The names of a run, set whenever the options window opens.
struct NomiDrain {
    QString CartellaDrain;   // the solver folder, ending with "/"
    QString NomeJob;         // NomeJobDrain of the model name
    QString PercorsoJob;     // CartellaDrain & NomeJob: the solver's output files without extension
    QString PercorsoModello; // CartellaLavoro, "/", NomeModello: the model's own files without extension
};

// The solver folder in the user's data folder, with its trailing "/"; the
// folder is created when missing.
QString CartellaDrainUtente();

// The names from the shared state: the solver folder above, the model name
// (NomeModello) and the model folder (CartellaLavoro).
NomiDrain SettaNomi();
// The same names for a given solver folder (with or without its trailing "/").
NomiDrain SettaNomi(const QString& cartellaDrain);

// The first 8 characters of the model name with every blank among them
// replaced by "_": "My frame 1" gives "My_frame", "A B" gives "A_B".
QString NomeJobDrain(const QString& nomeModello);

// The path of the file `nome` in `cartella` (ending with "/"): the name of a
// file already there that equals it ignoring case, else `nome` itself.
QString PercorsoFileDrain(const QString& cartella, const QString& nome);
// True when a file of that name, ignoring case, is in the folder.
bool EsisteFileDrain(const QString& cartella, const QString& nome);

// The solver and its launcher must be in the folder. The first one missing is
// reported ("File <folder>D2DX.EXE not found.", critical icon) and false
// returned; true when both are there.
bool VerificaEseguibiliDrain(const QString& cartella);

} // namespace brumak
