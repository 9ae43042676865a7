#pragma once
// The fixed-width listings of the natural frequencies (with the mode
// participation when it was computed) and of the spectral response, built
// from the shared results. Lines end with CR LF; the last line has none.
// Numbers take the regional decimal character.

#include "common/Vettore.h"

#include <QString>

namespace brumak {

inline const char* TitoloListaFrequenze = "Natural Frequency List";
inline const char* TitoloListaSpettrale = "Spectral Response List";

// Frequencies, eigenvalues and periods of modes 1..nModi; the participation
// table when DirezionePartecipazione(1) is 1.
QString TestoListaFrequenze();

// The included modes: period, Sd/g, excitation A and amplitude q (1..nModi)
// and participation, with the total of the listed modes.
QString TestoListaRispostaSpettrale(const Vettore<double>& A, const Vettore<double>& q);

} // namespace brumak
