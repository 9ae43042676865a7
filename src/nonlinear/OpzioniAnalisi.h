#pragma once
// The logic of the analysis-options window frmDrain: the choice of its role
// when it opens, the frame of each internal analysis with its caption and
// size, the load-case lists, and the internal role's controls (linear
// buckling, second-order static, natural frequency, spectral response):
// their set-up from the shared settings, their click handlers and the Solve
// that stores them back with its checks. No widget here: the window shows
// the fields of OpzioniAnalisiInterna and calls its handlers.

#include "common/CasellaEsatta.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace brumak {

// The roles of the window, in the order the opening tests them.
enum class RuoloFrmDrain { Cerniere, PlasticoTruss, FileRisultati, Interno, Drain };

// "Hinges" pressed, else "TrussPl" pressed (main toolbar), else ApriRisultati
// not 0, else SolutoreInterno: the internal analyses; otherwise the external solver.
RuoloFrmDrain ScegliRuoloFrmDrain(int ApriRisultati);

// Help context of the window: 110, 1030 for buckling and second order, 1040
// for natural frequency, spectral response and their combination.
int ContestoAiutoInterno(int tipo);

// The frame of an internal analysis: index, window caption, size in twips
// (frame 1 1260 high, frame 4 4760 high as the window shows them); frame -1
// for the types that have none.
struct FrameAnalisi {
    int frame = -1;
    QString caption;
    int larghezza = 0, altezza = 0;
};
FrameAnalisi FrameAnalisiInterna(int tipo);
// The window around a frame: 140 twips wider, 330 higher.
inline int LarghezzaFinestraTwips(const FrameAnalisi& f) { return f.larghezza + 140; }
inline int AltezzaFinestraTwips(const FrameAnalisi& f) { return f.altezza + 330; }

// "i: name" for every load case, in order.
QStringList VociLoadCasesDrain();

// The number of modes after an arrow of the up-down control: down lowers
// it by 1 above 1, up raises it by 1; a text that is no whole number becomes "1".
QString FrecciaModi(const QString& testo, bool su);

// One row of the spectral frame's modes grid.
struct RigaModo {
    QString modo, frequenza, partecipazione, include;
};
// The grid's "Include" column (0-based), the only one that takes its current cell.
inline constexpr int ColonnaIncludeModi = 3;

// The internal role's controls as plain values.
class OpzioniAnalisiInterna {
public:
    // Set-up of the frame of TipoAnalisi, after it is shown.
    void Imposta();

    // Handlers.
    // The load case at list position p (0-based) chosen in the frame's combo.
    void ClickComboLoads(int p);
    void ClickPDelta(bool spuntato);
    void ClickModePartecipation(bool spuntato);
    void ClickSpectLoad(bool spuntato);
    // A click on the modes grid: row r (1-based) toggles its "Include".
    void ClickGrigliaModi(int r);
    // The spectral frame's open button: a spectrum file (.Srf) through the
    // open dialog becomes the spectrum table; a file that cannot be read is
    // reported and changes nothing.
    void ApriFileSpettro();
    void FrecciaModi(bool su) { txtModes = brumak::FrecciaModi(txtModes, su); }

    // Solve: stores the options and checks them. AnalisiFallita is 0 when
    // the window may close; otherwise the control named in FocusErrore
    // ("txtModes", "txtX1", "txtX0", or empty) gets the focus.
    void LeggeParametriAnalisiInterna();
    // Cancel or the close box.
    static void Annulla();

    int tipo = 0;
    // Frames 1, 3: the load-case combo and its label.
    QStringList vociLoads;
    int sceltaLoads = -1; // list position, -1 none
    bool loadsVisibile = false;
    // Frame 3.
    QString txtModes;
    bool chkPDelta = false, pDeltaVisibile = false;
    bool chkModePartecipation = false, modePartecipationVisibile = false;
    bool frameDirVisibile = false, frameDirAbilitato = false;
    // Direction vector of the frame shown (1 or 0); an untouched box gives
    // back the exact component.
    CasellaEsatta txtX, txtY;
    // Frame 4.
    QString lblSpect0, txtSpect, lblSpect1, lblSpect3 = QStringLiteral("?");
    bool cmdGraphAbilitato = false;
    bool chkSRSS = false, chkSpectLoad = false;
    std::vector<RigaModo> righeModi;
    QString FocusErrore;

private:
    void RiempieGrigliaModi();
    void SommaPartecipazione();
};

} // namespace brumak
