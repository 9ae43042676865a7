#pragma once
// The plastic display role of the analysis-options window: which stored
// plastic value the drawing shows, hinge rotation (RotType, "Hinges" down)
// or truss deformation (PlDefType, "TrussPl" down). The choice is stored as
// soon as an option is clicked; OK shows the hinge legend or redraws, Cancel
// releases the toolbar button. No widget here.

#include <QString>

#include <array>

namespace brumak {

// The caption: the analysis name of the results ("Non Linear Dynamic",
// "PushOver", "Non Linear Static", else nothing) and " - Plastic Hinge
// Rotation" or " - Truss Plastic Deformation".
QString TitoloOpzioniPlastiche(int tipoAnalisi, bool cerniere);
// The three option captions of each use.
const std::array<QString, 3>& DidascalieCerniere();
const std::array<QString, 3>& DidascalieTrussPl();

class OpzioniPlastiche {
public:
    // Set-up for "Hinges" (ImpostaOpzioniCerniere) or "TrussPl"
    // (ImpostaOpzioniTrussPl): caption, option captions, option 0 chosen.
    void Imposta(bool cerniere);
    // An option clicked: RotType while "Hinges" is down, else PlDefType.
    void Scegli(int indice);
    // OK: the hinge legend while "Hinges" is down, else a redraw.
    void Ok();
    // Cancel: releases "Hinges" when down, else "TrussPl".
    void Annulla();

    QString caption;
    std::array<QString, 3> opzioni;
    int scelta = 0;
};

} // namespace brumak
