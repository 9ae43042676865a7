#pragma once
// A tool window keeps its owner's shortcuts working while it is active, so
// Alt and a letter may underline both one of its buttons and a menu of the
// main window; the two would then take turns. The tool window's own button
// wins while it is active.

namespace brumak {

// Installs, for the application's life, the guard that gives Alt and a
// letter, in an active tool window that underlines that letter on one of
// its shown and enabled buttons, to that button (pressed, as its mnemonic
// presses it), before the owner's menus are looked at. Several buttons of
// the window with that letter take the focus in turn. Needs a QApplication;
// calling it again does nothing.
void InstallaMnemoniciPropri();

} // namespace brumak
