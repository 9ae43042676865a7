#pragma once
// Keys of the tool windows that type into boxes: F3 and Ctrl+Z reach the
// window even from a box (a text box would take Ctrl+Z as its own undo, and
// a shortcut of the main window would take it first), and a box entered
// selects its whole text. For a window's eventFilter: true when taken.
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>

namespace brumak {

template <class F>
bool FiltroTastiFinestra(QObject* oggetto, QEvent* evento, F&& tasto) {
    if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(evento);
        const bool comune = k->key() == Qt::Key_F3 || (k->key() == Qt::Key_Z && (k->modifiers() & Qt::ControlModifier));
        if (comune) {
            if (evento->type() == QEvent::ShortcutOverride) {
                evento->accept(); // delivered as a key press, not taken by a shortcut
                return true;
            }
            tasto(k);
            // Taken: an event left ignored would go on to the box's parents,
            // the window among them, and act twice.
            k->accept();
            return true;
        }
    }
    if (evento->type() == QEvent::FocusIn)
        if (auto* t = qobject_cast<QLineEdit*>(oggetto))
            QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
    return false;
}

} // namespace brumak
