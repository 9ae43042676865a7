#pragma once
// The one modeless tool window shown at a time, kept above the other windows.
// Showing a tool window unloads (closes and deletes) the previous one; a tool
// window closed by the user clears the slot by itself.

#include <QPointer>
#include <QWidget>

#include <functional>

namespace brumak {

// The current tool window, or nullptr.
QWidget* FormStrumenti();

// Makes `finestra` the tool window and shows it modeless and top-most
// (Qt::Tool | Qt::WindowStaysOnTopHint). The window is deleted when it is
// closed. The previous tool window is unloaded; when it is `finestra` itself
// it is hidden and shown again, so it goes through its show handling anew.
// `chiamante` is not used.
void MostraFinestraInPrimoPiano(QWidget* finestra, QWidget* chiamante = nullptr);

// Gives the focus back to the tool window; a tool window that is no longer
// shown (the user closed it) is forgotten, unless it hid itself on purpose
// (NascostaApposta) and stays the tool window while hidden.
void RiattivaFinestraStrumenti();

// Hides (true) or shows again (false) the tool window, keeping it the tool
// window meanwhile: the graph request behind its chart still takes the picks.
void NascostaApposta(QWidget* finestra, bool nascosta);

// For MessaggioSopraForm: hides `finestra` while the question is asked and
// shows it again with the focus, which the window manager would otherwise
// give to the main window.
std::function<void(bool)> FuoriMentreChiede(QWidget* finestra);

// Forgets the tool window without closing it (a window that unloads itself).
void AzzeraFormStrumenti();

} // namespace brumak
