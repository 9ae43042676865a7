#pragma once
// A modal box or dialog asked over a window of the program gives the focus
// back to that window when it is done. Left to itself the window manager
// hands it to the main window: a tool window is no place it falls back to.

namespace brumak {

// Installs, for the application's life, the guard that remembers the window
// active when a modal window opens and activates it again when the modal one
// closes, if it is still shown and nothing else took the focus meanwhile:
// it is activated again as soon as the window manager has given the focus
// to the window it falls back to, or at once if the keyboard never left it.
// Needs a QApplication; calling it again does nothing.
void InstallaRitornoFuoco();

} // namespace brumak
