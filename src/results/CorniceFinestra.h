#pragma once
// The frame of the program's small fixed windows: a title bar with the close
// button, no minimise or maximise button, not resized or maximised by the
// user.

class QSize;
class QWidget;

namespace brumak {

// Asks the window system for a title bar with only the close button (the
// window's kind, tool window or dialog, and its other hints are kept).
void CorniceSenzaPulsanti(QWidget& finestra);

// The same, and the window held at the size it has each time it is shown
// (at once when it is shown already): its minimum and maximum sizes are that
// size, so the window manager offers no resizing and no maximising.
void CorniceFissa(QWidget& finestra);

// A fixed window that sizes itself: resized to `misura` and held there.
void FissaMisura(QWidget& finestra, const QSize& misura);

// A fixed window sized to what its contents ask for (as adjustSize does,
// shrinking too) and held there.
void AdattaMisuraFissa(QWidget& finestra);

} // namespace brumak
