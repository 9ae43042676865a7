#pragma once
// The program's two folders and where its own files are found.
//
// CartellaProgramma holds the program's read-only data (language file,
// materials, help, hazard data, the external solver's folder); in the build
// tree the build copies data/ beside the executable. Files the program writes
// for itself go to the user's writable data folder and are read from there
// first, from the program folder second. CartellaLavoro is the folder of the
// current model, which the file dialogs, the command-line open, a print and a
// DXF export replace.

#include <QString>

namespace brumak {

struct Cartelle {
    QString CartellaProgramma;  // no trailing separator
    QString CartellaLavoro;
    void Reset() { *this = Cartelle{}; }
};

Cartelle& StatoCartelle();
inline QString& CartellaProgramma() { return StatoCartelle().CartellaProgramma; }
inline QString& CartellaLavoro() { return StatoCartelle().CartellaLavoro; }

// Start-up, before anything else: CartellaProgramma = the executable's folder,
// CartellaLavoro = the current folder, the program folder becomes current,
// then the regional separators are checked (ControllaImpostazioniInternazionali,
// with the same arguments).
void InizializzaAmbiente(bool silenzioso = false, QChar* decimale = nullptr);

// Path of a read-only file of the program (in CartellaProgramma).
QString PercorsoProgramma(const QString& nome);
// Path where the program writes a file of its own (the user's data folder,
// created when missing).
QString PercorsoDatiUtente(const QString& nome);
// Path to read a file the program may have written: the user's copy when it
// exists, else the program folder's.
QString PercorsoDatiLettura(const QString& nome);

} // namespace brumak
