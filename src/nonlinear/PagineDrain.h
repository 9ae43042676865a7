#pragma once
// The external-solver frames of the options window (frames 0, 2, 5 and 7),
// added to its stacked widget. Logic in OpzioniAnalisiDrain; this class
// builds the controls, copies the logic's values into them and back, and
// forwards the clicks. Controls are named as the program names them, with
// the frame index after an underscore ("cmdSolve_7", "txtDispStep_0").

#include "nonlinear/OpzioniDrain.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace brumak {

class PagineDrain : public QObject {
    Q_OBJECT
public:
    PagineDrain(QDialog* finestra, QStackedWidget* pagine);

    // The Drain role's set-up: the solver's files checked in its folder,
    // then the frame of TipoAnalisi. False when the files are missing
    // (reported) or the type has no frame.
    bool ImpostaAnalisiDrain(const QString& cartellaDrain);
    // The frame shown, with its caption and size.
    FrameAnalisi Frame() const { return frame_; }
    QWidget* Pagina() const;

    // A node picked in the drawing (NodoCorrente).
    void RicercaNodo();

    OpzioniAnalisiDrain& Opzioni() { return opz_; }
    // The controls the input writer reads, as they stand.
    ControlliDrain Controlli() {
        Leggi();
        return opz_.Controlli();
    }

signals:
    // Solve passed every check of the frame.
    void ParametriAccettati();

private:
    void CreaFrame0();
    void CreaFrame2();
    void CreaFrame5();
    void CreaFrame7();
    void Mostra();
    void Leggi();
    void Solve();
    void Cancel();
    void GraficoRecord();
    void Focus(const QString& nome);
    QComboBox* Combo(int indice) const;

    QDialog* finestra_;
    QStackedWidget* pagine_;
    OpzioniAnalisiDrain opz_;
    FrameAnalisi frame_;
    QWidget* frame0_ = nullptr;
    QWidget* frame2_ = nullptr;
    QWidget* frame5_ = nullptr;
    QWidget* frame7_ = nullptr;
    QComboBox* combo_[23] = {};
    // Frame 2.
    QTabWidget* SSTab1_ = nullptr;
    QLineEdit* txtDispStep_[2] = {};
    QLineEdit* txtLoadStep_[2] = {};
    QLabel* lblUnit2_[2] = {};
    QLineEdit* txtCtrlNodeStat_ = nullptr;
    QLineEdit* txtOutStep_ = nullptr;
    QRadioButton* optDir_[3] = {};
    QCheckBox* chkPDelta2_ = nullptr;
    QCheckBox* chkMaterial2_ = nullptr;
    QCheckBox* chkEvnt2_ = nullptr;
    // Frame 5.
    QComboBox* ComboDynamic_ = nullptr;
    QGroupBox* frmGraphDyn_ = nullptr;
    QLineEdit* txtFile_ = nullptr;
    QPushButton* cmdGraph5_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    QLineEdit* txtAccX_ = nullptr;
    QLineEdit* txtAccY_ = nullptr;
    QLabel* lblBuck5_ = nullptr;
    QGroupBox* FrameDampAcc_ = nullptr;
    QRadioButton* optDampAcc_[2] = {};
    QWidget* rayleigh_ = nullptr;
    QLineEdit* txtRayleigh_[4] = {};
    QCheckBox* chkPDelta5_ = nullptr;
    QCheckBox* chkMaterial5_ = nullptr;
    QCheckBox* chkEvnt5_ = nullptr;
    QLineEdit* txtTimeX_ = nullptr;
    QLineEdit* txtTot_ = nullptr;
    QRadioButton* optStep_[2] = {};
    QLineEdit* txtDynOut_[2] = {};
    QCheckBox* chkRisDin_[3] = {};
    // Frame 7.
    QLineEdit* txtPO_ = nullptr;
    QLineEdit* txtStepPO_ = nullptr;
    QLineEdit* txtTotPO_ = nullptr;
    QLabel* lblPO_[2] = {}; // lblPO 5 and 6: the length unit
    QCheckBox* chkPDelta7_ = nullptr;
    QPushButton* cmdSolve7_ = nullptr;
};

} // namespace brumak
