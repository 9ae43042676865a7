#pragma once
// The factor dialog: a Min and a Max factor per result set, for the envelope
// of linear static load cases ("Load Envelope") or the combination of
// spectral and static results ("Combine Spectral+Static"), by TipoAnalisi.
// Modal. The logic is LogicaInviluppo; the window shows its grid and hands
// the cells back. The caller acts on Esito(): results mode on after
// "&Make Envelope", the result-set list refilled after "&Delete".

#include "results/FattoriInviluppo.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace brumak {

class EditorGriglia;

class FrmInviluppo : public QDialog {
    Q_OBJECT
public:
    enum class Esito { Annullato, Creato, Eliminato };

    explicit FrmInviluppo(QWidget* genitore = nullptr);

    Esito EsitoDialogo() const { return esito_; }
    QTableWidget* Griglia() const { return griglia_; }
    EditorGriglia* Editor() const { return editor_; }
    QPushButton* BottoneCrea() const { return cmdOK_; }
    QPushButton* BottoneElimina() const { return cmdDelete_; }
    QPushButton* BottoneAnnulla() const { return cmdCancel_; }
    const LogicaInviluppo& Logica() const { return logica_; }

    void CmdOKClick();
    void CmdDeleteClick();

private:
    void ScriveGriglia();

    LogicaInviluppo logica_;
    QTableWidget* griglia_ = nullptr;
    EditorGriglia* editor_ = nullptr;
    QLabel* lblLoadFactors_ = nullptr;
    QPushButton *cmdDelete_ = nullptr, *cmdOK_ = nullptr, *cmdCancel_ = nullptr;
    Esito esito_ = Esito::Annullato;
};

} // namespace brumak
