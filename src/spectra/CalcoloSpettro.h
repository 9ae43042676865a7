#pragma once
// The logic of the spectrum window: the OPCM 3274 zone and soil tables, the
// design value Sd(T) of either standard, the period table, the displacement
// spectrum of the pushover assessment, the titles and the spectrum file.
// The window shows this state and feeds it what the user types.
//
// Accelerations in g, periods in s, displacements in m; values are 32-bit
// floats as the spectrum table and file hold them.

#include "common/Vettore.h"

#include <QByteArray>
#include <QString>

namespace brumak {

// What the chart window lends the spectrum while it assesses a pushover:
// the elastic spectrum (q = 1, no lower bound) and the equivalent oscillator.
struct ContestoVerifica {
    bool Verif = false;
    float Tstar = 0;  // T* (s)
    float FyStar = 0; // Fy* (N)
};

class CalcoloSpettro {
public:
    // OPCM state; for NTC 2008 TB, TC, TD come from PeriodiSpettroNTC.
    int iZona = 0, iSuolo = 0;
    float S = 0, TB = 0, TC = 0, TD = 0, ag = 0;
    float q = 0;   // the behaviour factor typed; never changed by the computation
    float T = 0;   // period of the period box, T* in the verification
    ContestoVerifica Verifica;

    // The period table and its values (1..nPunti).
    int nPunti = 0;
    Vettore<float> Periodi, ValoriSpettro;

    void ParametriSuoloOPCM(int suolo);
    void AccelerazioneZonaOPCM(int zona);

    // Sd(T) in g of the current standard (Stato().NormativaSpettro) and limit
    // state. SLD and the verification compute with q = 1; q <= 0 gives 0.
    float SpettroProgetto(float periodo) const;
    // Elastic-plastic displacement of the equivalent oscillator (m).
    float SpettroSpostamento(float periodo) const;

    // Number of grid points from the points box: a whole number 1..10000;
    // 0 (and a message) otherwise.
    static int LeggeNumeroPunti(const QString& testo);
    // The table: points + 1 periods from 0 to 4 s, then TB, TB/2, TC,
    // (TC + TB)/2 and TD in their sorted places; values by SpettroProgetto,
    // or SpettroSpostamento in the verification.
    void CalcolaTabellaSpettro(int punti);

    // The values for the assessment from the stored settings (the window's
    // controls are not read): TC of the spectrum and Se(p) in g.
    void SpettroSpostPOEsterno(float p, float& TCtmp, float& Se);

    // "Spectrum-OPCM-Zona=1-Suolo=1-q=3.5-SLU" or "...-SLD".
    QString TitoloSpettroOPCM() const;

    // The spectrum file: title, "Periodo" and "Sd" in 14-character zones, one
    // line per row; "." decimals, CR LF, Windows-1252.
    QByteArray FileSpettro(const QString& titolo) const;
};

} // namespace brumak
