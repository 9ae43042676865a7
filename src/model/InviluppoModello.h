#pragma once
// The envelope of a getter's values over the result sets, with the envelope
// factors of the shared model state for the analysis shown.

#include "common/Gdl.h"
#include "model/StatoModello.h"

namespace brumak {

inline void InviluppoCombinazione(const Vettore<double>& valori, double& minimo, double& massimo) {
    const StatoModello& s = Stato();
    InviluppoCombinazione(valori, minimo, massimo, s.TipoAnalisi, s.FattoriInviluppo, s.nInviluppo,
                          s.FattoriInviluppo9, s.nInviluppo9);
}

} // namespace brumak
