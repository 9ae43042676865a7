#pragma once
// Degree-of-freedom numbers and the envelope of a value over load cases.

#include "common/Vettore.h"

namespace brumak {

// Node i (1-based, its position in the node collection) owns 3i-2 (x),
// 3i-1 (y) and 3i (rotation). 32-bit: no limit on the node count below
// what memory allows; the numbers written in files are the same.
constexpr int GdlX(int nodo) { return 3 * (nodo - 1) + 1; }
constexpr int GdlY(int nodo) { return 3 * (nodo - 1) + 2; }
constexpr int GdlRotazione(int nodo) { return 3 * (nodo - 1) + 3; }

// Envelope (minimum, maximum) of `valori` (1-based by load case or result
// set) with the envelope factors: row i of `fattori` belongs to case i,
// column 1 is the factor for the minimum, column 2 the one for the maximum.
// A value >= 0 adds F(i,1)*v to the minimum and F(i,2)*v to the maximum, a
// negative one F(i,2)*v and F(i,1)*v. The table is chosen by the analysis
// type: 0 takes `fattori`/`nFattori` (linear static load cases), 9 takes
// `fattori9`/`nFattori9` (spectral and static combination), any other type
// gives (0, 0). Rows beyond the values or the table held are left out.
void InviluppoCombinazione(const Vettore<double>& valori, double& minimo, double& massimo, int tipoAnalisi,
                           const Matrice<double>& fattori, int nFattori, const Matrice<double>& fattori9,
                           int nFattori9);

} // namespace brumak
