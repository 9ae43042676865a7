#pragma once
// Pictures of the main window's toolbar buttons, by button key.
//
// The desktop theme's icon is used where one means the same command (New,
// Open, Save, Print, Undo, the zooms); otherwise, and when the theme has
// none, the program's own picture: simple line drawings made here at every
// size asked, so that no image file or image plug-in is needed.

#include <QIcon>
#include <QString>

namespace brumak {

// The picture of a button of ToolbarUp or ToolbarSx; a null icon for an
// unknown key.
QIcon IconaPulsante(const QString& chiave);
// The program's own picture alone (no theme): what tests compare.
QIcon IconaPropria(const QString& chiave);

} // namespace brumak
