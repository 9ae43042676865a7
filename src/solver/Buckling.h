#pragma once
// Linear buckling: the load factors lambda and mode shapes phi of
// K phi = lambda Kg phi, Kg the geometric stiffness of the axial forces of
// load case iLoadCaseBuckling (read from the linear static results before
// the run). K and Kg stay in the banded store; the restrained freedoms are
// left out through the list of kept freedoms, never by copying a matrix.
// Two eigen runs (shift-invert at 0, buckling mode at 1) and the better one
// is kept.

#include "common/Vettore.h"

#include <vector>

namespace brumak {

class SistemaGlobale;

namespace SubBrumak {

// Fills Autovalori, Spost (1..nGdl, 1..count, zero at restrained freedoms),
// nModiBuckling and nSoluzioni (= count); failures show their message and
// set AnalisiFallita. MK: the stiffness with restraints; its store then
// takes the geometric stiffness and the eigen operators (no stiffness is
// left in it afterwards). Returns the modes asked (0 on a failure): the
// caller says "Only N modes have converged" (DiciModiConvergenti) when fewer
// were found, once it has judged them.
int AnalisiBuckling(SistemaGlobale& MK);

// The kept (unrestrained) program freedoms of MK, ascending: those that are
// not a unit row and column (SistemaGlobale::IsGdlVincolato).
std::vector<int> RiduciGdlVincolati(const SistemaGlobale& MK);

// V (1..nR, 1..nModi) of the kept freedoms becomes (1..nGdl, 1..nModi):
// row gdl[d - 1] = old row d, zeros elsewhere.
void EspandiAutovettori(Matrice<double>& V, int nModi, int nGdl, const std::vector<int>& gdl);

} // namespace SubBrumak
} // namespace brumak
