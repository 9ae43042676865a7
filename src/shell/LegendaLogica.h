#pragma once
// The logic of the hinge legend (frmLegend): the numbering of the plastic
// hinges in order of formation, the three class limits with their labels,
// and the seven display toggles of the left toolbar, which the legend keeps
// on "beams only" while it is open and gives back when it closes. No widget
// here; toolbar buttons go through the shell seam.

#include <QString>

#include <array>

namespace brumak {

// Gives every element end its formation number: over the steps 1..nSoluzioni,
// elements in collection order, start before end, the first step whose
// current plastic rotation is not 0. Ends without a hinge, and every end of
// results without hinge tables, get 0. iResultsCase is kept.
void NumeraCerniere();

// The four labels of the classes, top (red) to bottom (cyan), for the limits.
std::array<QString, 4> EtichetteLegenda(double inferiore, double superiore);
// A limit as the boxes show it ("0.000", regional separator).
QString FormatoLimite(double v);

// The left toolbar's toggles, in order.
const std::array<QString, 7>& PulsantiVisualizzazione();

class LogicaLegenda {
public:
    // Opening: limits 0.001 / 0.002 / 0.003 and their labels, the hinges
    // numbered, the toggles saved and set to beams only.
    void Carica();
    // A double click on a label: the boxes show the limits, the window expands.
    void Espandi();
    // OK with the two boxes: false (a warning shown, nothing changed) when a
    // value is not below pi/2; otherwise the limits and labels are set and
    // the window collapses.
    bool Ok();
    void Annulla() { espansa = false; }
    // Closing: "Hinges" and "TrussPl" released, the toggles given back.
    void Chiudi();
    // Saves the toggles and sets beams only (true), or gives them back (false).
    void HingeSettaggiVisualizzazione(bool imposta);

    std::array<QString, 4> etichette;
    QString txtSuperiore, txtInferiore;
    bool espansa = false;

private:
    std::array<int, 7> salvati_{};
    bool salvato_ = false;
};

// The warning of a limit out of range.
QString MessaggioLimitiFuoriIntervallo();

} // namespace brumak
