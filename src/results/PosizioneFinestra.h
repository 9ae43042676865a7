#pragma once
// Where the program's windows open: always inside the available area of their
// screen (the screen less its panels), wherever the owner window stands and
// however large the window grows. One routine for every top-level window; the
// guard installed at start-up applies it to each window when it is shown and
// when the program resizes it.

#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace brumak {

// The frame `cornice` moved the least that puts it inside `disponibile`. A
// frame wider or taller than the area is cut to the area on that side, from
// its left or top edge, so the title bar stays within reach.
QRect CorniceNelloSchermo(const QRect& cornice, const QRect& disponibile);

// `cornice` with its centre on the centre of `riferimento`, then kept inside
// `disponibile` as above.
QRect CorniceCentrata(const QRect& cornice, const QRect& riferimento, const QRect& disponibile);

// The available area of the screen a top-level window opens on: its owner's
// screen, else the screen under its centre, else the primary one. Empty
// without a screen.
QRect AreaDisponibile(const QWidget& finestra);

// The largest size of the top-level `finestra` whose frame (the one it has,
// or will get once framed) fits the available area of its screen; empty
// without a screen.
QSize MisuraMassima(const QWidget& finestra);

// The margins of the frame of the top-level `finestra`: its own once the
// window manager has framed it; before that, those it will get (the last
// framed window's of the program, else its owner's; none without frames).
QMargins BordiAttesi(const QWidget& finestra);

// Moves the top-level `finestra` so that its frame lies inside the available
// area of its screen, shrinking it when it is larger than the area: a
// resizable window never below its minimum size, a fixed one (minimum and
// maximum size the same) to the area, and held there, so that all of it shows.
// A maximised or full-screen window is left alone.
void TieniNelloSchermo(QWidget& finestra);

// Centres the top-level `finestra` on the window of `riferimento` (on the
// available area of its owner's screen when `riferimento` is null), then
// keeps it inside as TieniNelloSchermo does.
void CentraFinestra(QWidget& finestra, const QWidget* riferimento);

// Puts the frame's top left corner of the shown top-level `finestra` at
// `punto`, whatever Qt knows yet of the frame.
void PortaCornice(QWidget& finestra, const QPoint& punto);

// Puts the frame's top left corner of the top-level `finestra` at the top
// left corner of the available area of its owner's screen (of the primary
// screen without an owner). Called before the window is first shown. Until a
// window manager has framed the window Qt knows no frame, and the window
// system may take the position as the client area's (openbox does): the
// title bar would open above the screen. So once the window manager has
// mapped and framed the window after a showing, a window whose client area
// sits at the corner is moved down to put its frame there.
void InAltoASinistra(QWidget& finestra);

// Puts the frame's top right corner of the top-level `finestra` at the top
// right corner of `riferimento` (a widget shown in another window, the
// drawing area), kept inside the available area of the screen under it:
// the window opens over that widget, clear of what surrounds it. Called when
// the window's size is known, before it appears or while it is shown.
void InAltoADestra(QWidget& finestra, const QWidget& riferimento);

// Installs, for the application's life, the guard that places every top-level
// widget window just before it appears: one that nothing has placed is
// centred on its owner window (on the screen when it has none), and every one
// is kept inside the screen; a window the program resizes while shown is kept
// inside again. A window not yet framed is placed by the frame it will get
// (that of the program's last framed window); once the window manager has
// mapped and framed it, a frame it put outside the screen is put back inside,
// once, whenever its answer comes. A modal box or dialog is stacked above the
// program's windows kept on top (the tool windows) while it is shown, but not
// above other programs. What the user does (moving, resizing) is left alone,
// even at once after the window opens. Menus, pop-ups and tips are not
// windows here. Needs a QApplication; calling it again does nothing.
void InstallaFinestreNelloSchermo();

// Whether the first placement of `finestra` since it was last shown is over:
// the window manager has mapped and framed it, and the program has asked
// for the correction needed then (its answer may still be on its way). True
// for a window the guard never watched; a
// window never framed (no window manager, or a platform without frames)
// stays false.
bool CollocazioneFinita(const QWidget& finestra);

// Calls `fatto` with each window whose placement is over (CollocazioneFinita
// turns true), at that moment: the frame the window manager reported last
// is its place, before any later report of an older request can come.
void AllaCollocazione(std::function<void(QWidget&)> fatto);

} // namespace brumak
