#pragma once
// The wait box of the external solver, as the run sequence sees it: while
// the solver's process runs the user sees that it works and may cancel it;
// the box closes by itself when the process ends. The shell installs the box
// at start-up; without one the run waits for the process to end.

#include <functional>

class QProcess;

namespace brumak {

// Shows the wait box while `processo` runs. True when the process ended by
// itself; false when the user cancelled it (it is then stopped with
// InterrompiSolutore).
using FunzioneAttesaSolutore = std::function<bool(QProcess& processo)>;

// Installs the box (an empty function goes back to waiting without one).
void InstallaAttesaSolutore(FunzioneAttesaSolutore f);
bool AttendiSolutore(QProcess& processo);

// Stops a running solver: the process and whatever it started in its own
// process group (the launcher runs the solver as a child) are asked to end,
// and killed when they are still there after the grace period. Returns when
// the process has been reaped. The wait runs the event loop without user
// input.
void InterrompiSolutore(QProcess& processo, int graziaMs = 3000);

} // namespace brumak
