#pragma once
// The frame of the program's small fixed windows: a title bar with the close
// button, no minimise or maximise button, not resized by the user.

class QWidget;

namespace brumak {

// Asks the window system for a title bar with only the close button (the
// window's kind, tool window or dialog, and its other hints are kept).
void CorniceSenzaPulsanti(QWidget& finestra);

// The same, and the window's present size fixed: the window manager then
// offers no resizing and no maximising either. Called once the window has
// its size.
void CorniceFissa(QWidget& finestra);

} // namespace brumak
