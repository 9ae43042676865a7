#pragma once
// The program keeps its tool windows above every other window of its own: a
// window that opens beneath one of them could never be raised, and one that
// opens entirely beneath it could not even be reached. So a window is placed,
// when it first opens, where it leaves the program's other windows in view:
// a window kept on top where it hides none of the others, any other where no
// window kept on top hides it. Only its first placement: what the user moves
// afterwards is left alone.

#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

namespace brumak {

// Where the frame `cornice` of a window opening goes, inside `area`: `sopra`
// says it is kept on top. `sempreSopra` are the frames of the other windows
// kept on top, `sotto` those of the windows beneath them (the main window is
// not among them). The place, among the one it has and those beside each
// window it meets, that leaves fewest windows entirely hidden, then the
// least of them hidden, then the nearest; its own place when it hides
// nothing and nothing hides it.
QPoint PostoScoperto(const QRect& cornice, bool sopra, const QList<QRect>& sempreSopra, const QList<QRect>& sotto,
                     const QRect& area);

// Installs, for the application's life, the guard that places each window of
// the program by PostoScoperto when it first opens, and moves a window kept
// on top by PostoScoperto, from where it stands, when the user activates a
// window it hides entirely (a window the user dragged it over). A window of
// the program (not the main window) that the user activates or clicks while
// a window kept on top meets it, whole or in part, or that such a window
// comes to meet while it is active, comes above it: it is kept on top itself
// until the keyboard goes to another window of the program than it and the
// boxes it asked. Needs a QApplication; calling it again does nothing.
void InstallaFinestreScoperte();

// Controls of other windows (the buttons that open it, the main window's
// menu bar and toolbars) that `finestra`, kept on top, leaves in view when
// it is placed: they count as windows beneath it. Added to those given
// before.
void LasciaInVista(QWidget& finestra, const QList<QWidget*>& controlli);

} // namespace brumak
