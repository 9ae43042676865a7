#pragma once
// The model reset before a model is read or started, and the one-level undo
// snapshot: the whole model written as a model file beside the model
// (CartellaLavoro / NomeModello.~01). Whether a snapshot exists is whether
// the file exists.

#include <QString>

namespace brumak {

// Two empty summary texts, units on, no load case, mode, spectrum point,
// envelope or combination, current property 1; "TrussPl" released, the
// hinge legend closed.
void InizializzaModello();
// No nodes, elements, properties or groups, no picked node or element, the
// single default load case, results mode left, MostraParametriInstab off.
void ResetModello();
// One load case, "Load case 1", no acceleration, current; the result-set
// list disabled.
void ResetLoadCases();

// The undo file of the current model name and folder.
QString NomeFileUndo();
// Writes the model to the undo file (replacing the one there) and enables
// "Undo". When it cannot be written the old snapshot is dropped too, so that
// Undo never brings back an older state than the last edit; false then.
bool SalvaUndo();
// Reads the model back from the undo file, refills the load-case list,
// redraws at full extent, brings the counts and the open tool window up to
// date and deletes the snapshot. Without a snapshot:
// "No Undo File" and nothing else. False when nothing was restored.
bool EseguiUndo();
// Deletes the undo file, if any, and disables "Undo".
void CancellaUndo();

} // namespace brumak
