#pragma once
// The external-solver role of the analysis-options window, without widgets:
// frame 0 (linear static), 2 (nonlinear static), 5 (linear and nonlinear
// dynamic) and 7 (pushover). Set-up from the shared settings, the control
// handlers, node picking, and the Solve checks that store the settings
// back. The window shows the fields and calls the handlers.
//
// Lengths are shown and typed in the display unit and held in metres. Boxes
// read as whole numbers (control nodes, output intervals) refuse any other
// text; a control node must be a node of the model. A number box keeps the
// exact setting behind the text it shows: Solve stores that setting again
// unless the text was changed.

#include "common/CasellaEsatta.h"
#include "nonlinear/ControlliDrain.h"
#include "nonlinear/OpzioniAnalisi.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace brumak {

// Frame, caption and designed size of an external-solver analysis; frame -1
// for the types that have none.
FrameAnalisi FrameAnalisiDrain(int tipo);

// Captions of the nonlinear static increments (lblNonLinear 0..3).
inline const char* const EtichetteNonLinear[4] = {"Displacement increment for step", "Total displacement for analysis",
                                                  "Load increment for step", "Total load inc. for analysis"};

// The refusal text of the nonlinear static increments; empty when accepted.
// controlloCarico: load control (tab 1), else displacement control.
QString ControllaIncrementiNonLinStatica(bool controlloCarico, double passo, double totale);

// A text holding a whole number (regional separators); nullopt otherwise.
std::optional<int> NumeroIntero(const QString& testo);

// A load-case combo: its items, the selected position (-1 none), shown or not.
struct ComboLoads {
    QStringList voci;
    int scelta = -1;
    bool visibile = true;
};

class OpzioniAnalisiDrain {
public:
    // The frame of TipoAnalisi filled and the saved settings restored.
    void Imposta();

    // ---- handlers
    // A choice in comboLoads(indice) at list position p.
    void ClickComboLoads(int indice, int p);
    void ClickComboDynamic(int p);
    void ClickDampAcc(bool rayleigh);
    void ClickStep(int i);
    // Enter in txtPO: marks the node typed (node 1 when there is none).
    void InvioPO();
    // A node picked in the drawing: its number into the frame's control-node box.
    void RicercaNodo(int iNodo);
    // The dynamic frame's open button: a record file of the current kind
    // through the open dialog; a file that cannot be read is reported and
    // changes nothing.
    void ApriFileRecord();
    // The title an edited record came back with.
    void TitoloRecordEditato(const QString& titolo) { txtFile = titolo; }
    // "Create P.O. Loads"; the seismic combo shows the case written.
    bool CreaCarichiPO(const std::function<void(bool)>& visibile = {});

    // Solve: reads and checks the frame; true lets the run go on. When
    // refused, FocusErrore names the control to focus (or is empty).
    bool LeggeParametriDrain();
    // What the input writer reads straight from the controls at Solve.
    ControlliDrain Controlli() const;

    int tipo = 0;
    int frame = -1;
    std::array<ComboLoads, 23> combo; // by comboLoads index: 0, 2, 22, 5, 6, 7, 8

    // Frame 2.
    int tab = 0; // 0 displacement control, 1 load control
    CasellaEsatta txtDispStep[2], txtLoadStep[2];
    QString txtCtrlNodeStat, txtOutStep;
    int optDir = 0;
    bool chkPDelta2 = false, chkMaterial2 = false, chkEvnt2 = false;
    QString lblUnit2;

    // Frame 5.
    QStringList vociDynamic;
    int comboDynamic = 0;
    QString frmGraphDyn, txtFile;
    bool frame2Visibile = true;
    CasellaEsatta txtAccX, txtAccY;
    bool rayleigh = false;
    int altezzaDampAcc = 800; // twips
    CasellaEsatta txtRayleigh[4]; // txtRayleigh 4..7
    bool chkNonLineari5Visibili = false;
    bool chkPDelta5 = false, chkMaterial5 = false, chkEvnt5 = false;
    CasellaEsatta txtTimeX, txtTot;
    bool optStep0 = true;
    CasellaEsatta txtDynOut[2];
    bool chkRisDin[3] = {true, false, false};
    bool cmdGraph5Abilitato = false;

    // Frame 7.
    QString txtPO, lblPOUnita;
    CasellaEsatta txtStepPO, txtTotPO;
    bool chkPDelta7 = false;

    QString FocusErrore;

private:
    bool LeggeParametriDinamica();
    bool LeggeParametriPushOver();
    bool LeggeParametriNonLinStatica();
    void CaricaParametriDrain();
    void MostraTitoloRecord();
    bool IncrudimentoAccettato();
    bool Rifiuta(const QString& testo, int icona, const QString& focus);
};

} // namespace brumak
