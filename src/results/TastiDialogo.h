#pragma once
// Keys shared by the dialogs: the keypad's decimal key always types the
// regional decimal separator, Enter may move to the next control in tab
// order, text boxes select their text, and the program's end.
//
// They sit at the lowest layer that has widgets, so that the result, solver
// option and spectrum windows use them as well as the shell's.

#include <QObject>
#include <QString>

class QEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace brumak {

// Key-down of a window's control: the keypad's decimal key is remembered for
// the key-press that follows; Enter moves the focus on (ControlloSuccessivo)
// when a window is given. True when Enter moved the focus.
bool ControllaKeyDown(const QKeyEvent& evento, QWidget* finestra = nullptr);
// Key-press: after the keypad's decimal key the character becomes the
// regional decimal separator (and the key is forgotten).
void ControllaKeyPress(QString& carattere);

// Gives the focus to the control that follows the focused one in the
// window's tab order and selects its text. The last control keeps the focus,
// and so does a next control that cannot take it (hidden or disabled).
void ControlloSuccessivo(QWidget* finestra);
// Selects the whole text of a text box (line edit or spin box).
void SelezionaTesto(QWidget* controllo);
// Rewrites the number typed in the box in the standard form.
void FormattaTextBox(QLineEdit* casella);

// Enter on a focused command button presses it, as Space does; a button that
// is no dialog default would otherwise let Enter go by, or pass it to the
// dialog's default button. Enter held down presses it once: its repeats are
// taken. For an eventFilter: true when taken.
bool InvioSulPulsante(QObject* oggetto, QEvent* evento);
// A repeat of Enter held down.
bool InvioRipetuto(QEvent* evento);

// A key press that repeats a key held down: one the window system marks as a
// repeat, or one that comes at the same moment as the release of that key
// just before it. Under X11 the keyboard's repeats come as a release and a
// press of one time; the window system marks them only when it reads the two
// together, and on a busy machine it reads them apart and hands the press on
// as a fresh one. The presses of the program's windows are followed from the
// first window that takes Enter (TastiDialogo, InvioPulsanti,
// InvioNonRipetuto); before that, and for an event that never reached a
// window (sent by the program), only the mark counts.
bool PressioneRipetuta(const QKeyEvent& evento);

// Applies ControllaKeyDown and ControllaKeyPress to every key of the window's
// controls, and InvioSulPulsante. `invioAvanza`: Enter moves to the next
// control instead, on a button too.
class TastiDialogo : public QObject {
    Q_OBJECT
public:
    TastiDialogo(QWidget* finestra, bool invioAvanza);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QWidget* finestra_;
    bool invioAvanza_;
};

// InvioSulPulsante alone, for a window that takes no other key of these.
class InvioPulsanti : public QObject {
    Q_OBJECT
public:
    explicit InvioPulsanti(QWidget* finestra);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QWidget* finestra_;
};

// Takes the repeats of Enter held down in the window: a box or dialog asked
// while Enter is held (the key pressed a button that asks) is answered only
// by a fresh press, not by the key that opened it.
class InvioNonRipetuto : public QObject {
    Q_OBJECT
public:
    explicit InvioNonRipetuto(QWidget* finestra);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QWidget* finestra_;
};

// Closes every window and ends the program; nothing is asked, nothing saved.
void ChiudeProgramma();

} // namespace brumak
