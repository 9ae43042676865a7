#pragma once
// The NTC 2008 site and spectrum settings that travel with the model, and the
// block of the model file that holds them (the last records of the file).
// The spectra subsystem computes with these values; they live here, below
// it, so that the model file can write and read them.

#include "common/Vettore.h"

#include <QString>

namespace brumak {

class FileDati;

struct DatiSpettroNTC {
    DatiSpettroNTC();
    // Back to the start-up values: zeros and empty texts.
    void Azzera() { *this = DatiSpettroNTC(); }

    // Site parameters at the nine grid return periods (30, 50, 72, 101, 140,
    // 201, 475, 975, 2475 years): ag in g, Fo, Tc* in s.
    Vettore<float> agSito, FoSito, TcStarSito; // 1..9
    float PeriodoVR = 0;         // reference period VR, years
    int StatoLimite = 0;         // 1 SLO, 2 SLD, 3 SLV, 4 SLC
    int CategoriaSuoloNTC = 0;   // 1..5 = A..E
    int CategoriaTopografica = 0; // 1..4 = T1..T4
    float hSuH = 0;              // h/H of the topographic factor
    float LongitudineSito = 0, LatitudineSito = 0; // degrees
    int TipoRicercaSito = 0;     // 0 by coordinates, 1 by municipality, 2 island
    int iRegione = 0, iProvincia = 0, iComune = 0, iIsola = 0; // list positions from 1; 0 never chosen
    QString NomeComune;          // municipality name and its province key in brackets
    QString NomeIsola;           // island name of the last island search (not in the file)
};

// The one instance. A model file older than the block leaves it as it was.
DatiSpettroNTC& SpettroNTC();

// The block in both directions ("S" writes, "L" reads): nine lines of
// (ag, Fo, Tc*), VR and the spectrum's inputs, the site, its list positions
// and name, the NTC title (TitoliSpettro(3)) and SpettroVerticale.
// A read failure ends the block quietly (the record layer has already said
// "Lettura incompleta del file"); the values read so far stay.
void LeggeScriveSpettroNTC(const QString& Ist, FileDati& NFile);

// The title of the current spectrum: TitoliSpettro(3) for NTC 2008,
// TitoliSpettro(1) for OPCM 3274 and spectrum files; empty otherwise. Here,
// beside the record that keeps the NTC title, so that every window showing
// the spectrum in use (the spectrum window, the spectral options) reads the
// same slot, and a reopened model shows what it was saved with.
QString TitoloSpettroCorrente();
// Stores a title in the slot of the current standard; other codes do nothing.
void ImpostaTitoloSpettro(const QString& titolo);

} // namespace brumak
