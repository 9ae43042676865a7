#pragma once
// The NTC 2008 response spectrum of one site: return period of the limit
// state, site parameters at that period (log-log between the nine grid
// periods), soil and topographic factors, corner periods and Sd(T).
//
// Inputs are the model's NTC block (SpettroNTC(): site arrays, VR, limit
// state, soil, topography, h/H) and Stato().SpettroVerticale; the values
// derived from them are held in CalcoliNTC() and recomputed by
// CalcolaParametriNTC. Accelerations in g, periods in s, TR and VR in years.
// Spectral values are 32-bit floats, as they are stored and exported.

#include "model/SpettroNTCRecord.h"

#include <QString>

namespace brumak {

// The nine return periods of the hazard grid, years; element i (1-based) of
// every site array belongs to GrigliaTR[i - 1].
inline constexpr int GrigliaTR[9] = {30, 50, 72, 101, 140, 201, 475, 975, 2475};

struct ValoriNTC {
    int TempoRitorno = 0;   // TR after clamping to [30, 2475]
    float agNTC = 0;        // ag at TR (g)
    float FoNTC = 0;        // Fo at TR, at least 2.2
    float TcStarNTC = 0;    // Tc* at TR (s)
    float CoeffSs = 0, CoeffCc = 0, CoeffST = 0, CoeffS = 0;
};

// The derived values of the one NTC module.
ValoriNTC& CalcoliNTC();

// P_VR of a limit state (1 SLO 0.81, 2 SLD 0.63, 3 SLV 0.10, 4 SLC 0.05); 0 otherwise.
float ProbabilitaSuperamento(int statoLimite);
// -VR / ln(1 - P_VR), unrounded; 0 for limit state 0 (or any without P_VR).
float PeriodoRitorno(float VR, int statoLimite);
// 10^(log p1 + log(p2/p1) log(TR/TR1) / log(TR2/TR1)); 0 when p1 = 0.
float InterpolaLogLog(float p1, float p2, double TR, double TR1, double TR2);
// Clamps TR into [30, 2475] (the caller's value changes) and interpolates the
// site's ag, Fo, Tc*; Fo is raised to 2.2 after the interpolation.
void InterpolaParametriTR(int& TR, float& ag, float& Fo, float& TcStar);
// Clamps v into [vMin, vMax]: below the minimum first, then above the maximum.
void LimitaValore(float& v, float vMin, float vMax);
// Ss and Cc by the soil category of the NTC block; an unchosen category
// leaves both as they were. Tc* = 0 with soils B..E stops after Ss (the
// power cannot be formed): Cc keeps its value and the vertical step is skipped.
void CoefficientiSuolo(float& Ss, float& Cc);
// ST by the topographic category: T1 1, T2/T3 1 + 0.2 h/H, T4 1 + 0.4 h/H; otherwise unchanged.
void CoefficienteTopografico(float hH, float& ST);
// TR, ag, Fo, Tc*, Ss, Cc, ST and S from the stored inputs.
void CalcolaParametriNTC();
// Corner periods of the current values: vertical 0.05, 0.15, 1.0;
// horizontal TC = Cc Tc*, TB = TC / 3, TD = 4 ag + 1.6.
void PeriodiSpettroNTC(float& TB, float& TC, float& TD);
// Sd(T) in g for eta = 1/q. Raised to 0.2 ag for SLV and SLC unless 'verifica'
// (the pushover assessment wants the elastic spectrum). 0 where the
// arithmetic cannot be done (TB = 0 at T = 0, T = 0 past TC, eta = 0).
float SpettroNTC(float T, float TB, float TC, float TD, float eta, bool verifica);

// "SLO", "SLD", "SLV", "SLC" for the stored limit state; empty otherwise.
QString NomeStatoLimite();
// The value with three decimals and the regional separator.
QString FormatoTre(double v);

// The advice of the code on the behaviour factor typed as 'testo'; returns
// q (read as NumeroDaTesto does) unchanged whatever is shown.
float ControllaFattoreStruttura(const QString& testo);

// TitoloSpettroCorrente and ImpostaTitoloSpettro: model/SpettroNTCRecord.h.

// The NTC part of a spectrum title: "Spectrum-NTC - <site> - <SL> VR=... Suolo=... Topo=... h/H=...".
// The texts of the three combos are passed as they show ("?" when none is chosen).
QString TitoloSpettroNTC(const QString& statoLimite, const QString& suolo, const QString& topo);

} // namespace brumak
