#pragma once
// The analysis-options window: one dialog whose frames are the pages of a
// stacked widget; the role is chosen when it opens (OpzioniAnalisi.h). The
// internal role shows frame 1 (second-order static), frame 3 (linear
// buckling, natural frequency) or frame 4 (spectral response); the solve of
// the chosen analysis is left to the caller, which runs it when the window
// has cleared AnalisiFallita. Controls are named as the program names them,
// with the frame index after an underscore ("cmdSolve_3").

#include "nonlinear/OpzioniAnalisi.h"
#include "nonlinear/OpzioniPlastiche.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;

namespace brumak {

class PagineDrain;

class FrmDrain : public QDialog {
    Q_OBJECT
public:
    // Opens in the role the shared state and ApriRisultati choose.
    explicit FrmDrain(QWidget* genitore = nullptr);

    // Read when the window opens: -1 open a result file, 1 delete result
    // files, 0 the analysis options.
    static int ApriRisultati;

    RuoloFrmDrain Ruolo() const { return ruolo_; }
    // The frame shown; -1 when none.
    int FrameCorrente() const { return frame_; }
    int ContestoAiuto() const { return contestoAiuto_; }
    const OpzioniAnalisiInterna& Opzioni() const { return opz_; }
    // The external-solver frames (the Drain role); nullptr in the other roles.
    PagineDrain* Drain() const { return drain_; }
    // A node picked in the drawing while this is the tool window.
    void RicercaNodo();

    void done(int esito) override;

protected:
    // Centred on the screen whenever it is shown.
    void showEvent(QShowEvent* evento) override;

private:
    // The page shown, the window sized to it: the designed size in twips, or
    // more when the page's controls need it. The other pages count for
    // nothing, so a small frame never gets the room of the largest one.
    void DimensionaPerPagina(QWidget* pagina, int larghezzaTwips, int altezzaTwips);
    // The window at its designed size, or larger when its controls need it.
    void Adatta();
    void CreaFrame1();
    void CreaFrame3();
    void CreaFrame4();
    void AnalisiNonDrain();
    // Plastic display role (FrmDrainPlastico.cpp).
    void CreaFrameHinges();
    void ImpostaOpzioniPlastiche(bool cerniere);
    void ImpostaAnalisiDrain();
    // The Drain role's Solve, once the frame's checks passed: the whole run.
    void EseguiAnalisiDrain();
    void GraficoSpettro();
    void ImpostaFrameAnalisi(const FrameAnalisi& f);
    // Controls from the logic's values, and back.
    void Mostra();
    void Leggi();
    void Solve();
    void Cancel();
    QComboBox* ComboCorrente() const;

    RuoloFrmDrain ruolo_ = RuoloFrmDrain::Drain;
    int frame_ = -1;
    int contestoAiuto_ = 0;
    QSize progetto_; // the designed size of the window around the page shown, pixels
    OpzioniAnalisiInterna opz_;
    PagineDrain* drain_ = nullptr;
    bool aggiornando_ = false;
    bool inEsecuzione_ = false;

    QStackedWidget* pagine_ = nullptr;
    QWidget* vuota_ = nullptr;
    QWidget* frame1_ = nullptr;
    QWidget* frame3_ = nullptr;
    QWidget* frame4_ = nullptr;
    // Frame 1.
    QComboBox* comboLoads1_ = nullptr;
    // Frame 3.
    QLineEdit* txtModes3_ = nullptr;
    QToolButton* modiSu_ = nullptr;
    QToolButton* modiGiu_ = nullptr;
    QLabel* lblBuck3_ = nullptr;
    QComboBox* comboLoads3_ = nullptr;
    QCheckBox* chkPDelta3_ = nullptr;
    QCheckBox* chkModePartecipation1_ = nullptr;
    QGroupBox* frameDir1_ = nullptr;
    QLineEdit* txtX1_ = nullptr;
    QLineEdit* txtY1_ = nullptr;
    // Frame 4.
    QLabel* lblSpect0_ = nullptr;
    QLineEdit* txtSpect_ = nullptr;
    QPushButton* cmdCreateSpc_ = nullptr;
    QPushButton* cmdOpenAcc0_ = nullptr;
    QPushButton* cmdGraph4_ = nullptr;
    QLabel* lblSpect1_ = nullptr;
    QTableWidget* flexSpect_ = nullptr;
    QLabel* lblSpect3_ = nullptr;
    QCheckBox* chkSRSS_ = nullptr;
    QLineEdit* txtX0_ = nullptr;
    QLineEdit* txtY0_ = nullptr;
    QCheckBox* chkSpectLoad_ = nullptr;
    // Plastic display role.
    QWidget* frameHinges_ = nullptr;
    QRadioButton* optHinges_[3] = {};
    OpzioniPlastiche plastiche_;
};

} // namespace brumak
