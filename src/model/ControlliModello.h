#pragma once
// The checks that run before an analysis starts.

namespace brumak {

// True when the model must not be solved: a property fails its linear data
// check, an element names a property that does not exist ("Property n not
// defined"), or an element cannot be prepared for the solve (the element
// has said why). Prepares every element when the data are sound.
bool DatiModelloErrati();

// True when the external solver must not run: every node is fully fixed
// (also without nodes). End releases and imposed displacements, which that
// solver ignores, are only reported.
bool ControllaDatiDrain();

} // namespace brumak
