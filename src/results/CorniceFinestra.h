#pragma once
// The frame of the program's small fixed windows: a title bar with the close
// button, no minimise or maximise button, not resized or maximised by the
// user.

#include <QSize>

class QWidget;

namespace brumak {

// Asks the window system for a title bar with only the close button (the
// window's kind, tool window or dialog, and its other hints are kept).
void CorniceSenzaPulsanti(QWidget& finestra);

// The same, and the window held at the size it has each time it is shown
// (at once when it is shown already; at its natural size when nothing sized
// it): its minimum and maximum sizes are that
// size, so the window manager offers no resizing and no maximising.
void CorniceFissa(QWidget& finestra);

// A fixed window that sizes itself: resized to `misura` and held there.
void FissaMisura(QWidget& finestra, const QSize& misura);

// A fixed window sized to what its contents ask for (shrinking too, and
// not capped at two thirds of the screen as adjustSize caps a window) and
// held there, never below `almeno`; cut to the screen by the guard when
// larger. One size is asked of the window manager, never a passing one.
void AdattaMisuraFissa(QWidget& finestra, const QSize& almeno = QSize());

// Puts the contents of the window (its layout; a menu bar stays above them)
// in a scroll area that asks for their own size and minimum size, so that
// the window is sized as without it. A window cut to the screen then shows
// its controls at their natural size and scrolls them, never squeezes them.
// Called once the window's layout is built.
void ContenutoScorrevole(QWidget& finestra);

// Brings the window's layout up to date at once, that of its scrolled
// contents first, so that its size hints are those of what it shows now.
void AttivaLayout(QWidget& finestra);

} // namespace brumak
