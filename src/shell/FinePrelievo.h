#pragma once
// The common end of an edit in an editing tool window (attributes, tools,
// load cases and groups).

#include <QString>

class QWidget;

namespace brumak {

// nessunoSelezionato true: the tool window goes behind the other windows,
// "No " + parola + " Selected" is shown (information icon) and the tool
// window is reactivated; the pick is kept. False: the picked node and the
// picked element lose their selected and highlight marks, the pick is
// emptied and the whole model is redrawn (Shell().Ridisegna()).
// The words used are "Nodes", "Elements" and "Nodes or Elements".
// finestra may be nullptr.
void FinePrelievo(bool nessunoSelezionato, const QString& parola, QWidget* finestra);

} // namespace brumak
