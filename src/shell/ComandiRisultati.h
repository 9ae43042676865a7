#pragma once
// The result-display commands of the main window's toolbar: "Deformata"
// (frmDeformata, modal), "MNV" (frmDiagrammi, modeless, one at a time),
// "Hinges" and "TrussPl" (the options window in its plastic display role,
// modeless) and the hinge legend, shown as the tool window.

#include <QPointer>
#include <functional>

class QWidget;

namespace brumak {

class FrmDiagrammi;
class FrmLegend;

void ApriScalaDeformata(QWidget* principale, const std::function<void()>& ridisegna);
FrmDiagrammi* ApriDiagrammi(QWidget* principale, const std::function<void()>& ridisegna);
// Leaving results mode: the result-display dialogs close.
void ChiudiDialoghiRisultati();

// "Hinges" (cerniere) or "TrussPl" pressed: the options window; released:
// the legend closes ("Hinges") and the model is redrawn.
void PulsantePlastico(bool cerniere, bool premuto, QWidget* principale, const std::function<void()>& ridisegna);

// The legend as the tool window, placed near the main window's right edge.
FrmLegend* MostraLegenda(QWidget* principale);
void ChiudiLegenda();
FrmLegend* LegendaAperta();

} // namespace brumak
