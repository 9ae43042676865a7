#pragma once
// Pushover lateral load patterns. Floors are the distinct Y coordinates of
// the nodes (exact equality), column lines the distinct X coordinates; each
// floor keeps its own sums (first-mode X displacement, lumped X mass, node
// count) and the node it has on the column line of smallest X, which takes
// the floor's force. No nY x nX table is built: a frame of thousands of
// irregular nodes would fill it with empty cells.
//
// The uniform pattern is the floor mass m, the modal one m * phi with the
// first mode's mean X displacement phi normalised to 1 at the control
// node's floor; m* = sum m phi, Gamma = m* / sum m phi^2. Masses come from
// the diagonal of the lumped mass matrix, the mode from column 1 of Spost
// (the natural-frequency results).

#include "common/Vettore.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace brumak {

struct PianoPushOver {
    double y = 0;
    int nodoPrimaColonna = 0; // the node on the column line of smallest X; 0 none
    int nNodi = 0;            // nodes counted (one per distinct X)
    double sommaSpost = 0;    // first-mode X displacements of those nodes
    double massa = 0;         // m: their X masses (kg)
    double phi = 0;           // mean displacement, normalised at the control floor
};

class CarichiPushOver {
public:
    // Floors in ascending Y from the model's nodes. Of nodes sharing both
    // coordinates the later in the node list counts.
    void CostruisceGrigliaPiani();
    // m and phi of every floor. M: the lumped masses by freedom (1..);
    // modi: the displacements by freedom and mode, column 1 the first mode.
    // False, with Errore, for a control node that does not exist, results
    // that do not cover the model, or a control floor the mode does not move.
    bool CalcolaMasseFormaModale(int nodoControllo, const Vettore<double>& M, const Matrice<double>& modi);
    // The two patterns, MassaEq (m*) and Gamma. False, with Errore, when
    // sum m phi^2 is 0.
    bool CalcolaDistribuzioniPushOver();
    // Fx of each floor's node on the first column line, in load case
    // iLoadCase: the modal pattern for tipo 2, the uniform one otherwise.
    // Nothing else of the case changes. False, with Errore and nothing
    // written, when a floor with a force has no node on that line.
    bool AssegnaCarichiPushOver(int tipo);

    std::vector<PianoPushOver> Piani;
    double xPrimaColonna = 0;
    std::vector<double> DistribuzioneModale, DistribuzioneUniforme;
    double MassaEq = 0, Gamma = 0;
    QString Errore;
};

// The control node typed in a box: a whole number naming a node of the
// model. Otherwise nullopt and the refusal in errore.
std::optional<int> NodoControlloDaTesto(const QString& testo, QString& errore);

// The model's natural-frequency result file exists; otherwise its message.
bool VerificaFileNfa();
// Loads it into the result arrays; SolutoreInterno false and TipoAnalisi 7
// again afterwards. False when the reader failed (it has said why).
bool CaricaRisultatiNfa();
// Floors, masses of the current model, patterns; GammaPushOver and
// MassaEqPushOver stored. False when refused (the message shown).
bool PreparaCarichiPushOver(CarichiPushOver& c, int nodoControllo);

// "Create P.O. Loads": the results, the control node of txtPO, the
// load-shape dialog (visibile hides and shows the options window around
// it), the pattern into its load case. True when a pattern was written;
// its case is then LoadCasesPushOver(2).
bool CreaCarichiPushOver(const QString& txtPO, const std::function<void(bool)>& visibile = {});
// Before a run: for a seismic case named "PushOver-Uniform" or
// "PushOver-Modal", Gamma and m* again from the current model. False only
// when the model refuses the computation (the message shown); a missing
// result file is reported and the run goes on.
bool AggiornaCarichiPushOver();
// ForzaTotalePushOver = sum of Fx in the current load case.
void SommaForzePushOver();

// The load-shape dialog: leaves DistribuzionePushOver (1 uniform, 2 modal,
// 0 cancelled) and, on OK, LoadCasesPushOver(2). The shell installs the
// dialog; until then the pattern in DistribuzionePushOver (at least 1) is
// taken and its case looked up or appended (a case that exists is replaced
// only when the user agrees).
using DialogoFormaPushOver = std::function<void()>;
DialogoFormaPushOver& MostraFormaCarichiPushOver();

inline const char* NomeCarichiUniforme = "PushOver-Uniform";
inline const char* NomeCarichiModale = "PushOver-Modal";

} // namespace brumak
