#pragma once
// The step results of the external solver (TipoAnalisi 5 linear dynamic, 6
// nonlinear dynamic, 7 pushover, 8 nonlinear static) read back from the user
// output <job>.usr.
//
// Layout: one line not read; the initial state (one displacement line per
// node, then one line per element); the marker line, whose first 15
// characters are "  AnalTitl ACCN" (dynamic, ground acceleration), "  AnalTitl
// FORN" (dynamic, force record) or "  AnalTitl STAT" (7, 8); then one block
// per output step: the node groups of the run (7, 8: displacements; 5, 6: the
// displacements, velocities and accelerations asked in RisultatiDinamica, in
// that order) and one line per element in any order. The last element line
// of a block holds the step number (21-25) and the time or load factor
// (26-35). A ground-acceleration run ends with one block more, not loaded.
//
// The file is read twice: the first pass counts the steps, so that every
// result array is sized once before any value is read; the second reads the
// values. Everything goes into copies that replace the results only when the
// whole file has read: a failure (see ImportaDrain.h) shows "Error reading
// file <job>.usr at line n." with the reason, sets AnalisiFallita to -1 and
// changes no result. Counts are 32-bit; a run whose results would not fit in
// memory is refused with the same message.

#include <QString>

namespace brumak {

class MappaElementiDrain;

// The whole step import for Stato().TipoAnalisi (5..8); elements are found
// through the element map of the run's input. On success: nGdl, nSoluzioni
// (the steps, the initial state being step 1), Spost (zeros for a run of
// type 5 or 6 that did not ask for displacements: never an older run's),
// VelocitaPassi and AccelerazioniPassi (5, 6, when asked; column 1 zero),
// every element's end forces, hinge rotations and truss plastic deformations
// (the accumulated end-node rotations and the current truss deformation
// derived step by step), TabellaPassi (5, 6: the time; 7, 8: step number and
// load factor), PassoPrimaCerniera (first step with a plastic deformation, 0
// when none) and iResultsCase = the last step; the velocities and
// accelerations the run did not ask for are left as they were. Returns false
// after its message otherwise.
bool LeggeRisultatiPassi(const QString& percorsoJob, const MappaElementiDrain& mappa);

// The most memory, in bytes, that the step results may take; 0 (the default)
// takes the computer's physical memory. Lets a test refuse a small run.
void ImpostaLimiteMemoriaPassi(long long byte);

} // namespace brumak
