#pragma once
// What the model reset, the undo snapshot and the picking services need of
// the main window and of results mode. The shell installs its implementation
// at start-up; until then (and in tests) a neutral one answers: results mode
// is left in the shared state only, nothing is shown or redrawn but through
// Shell().

#include <QString>

namespace brumak {

class InterfacciaFinestreModello {
public:
    virtual ~InterfacciaFinestreModello() = default;
    // Leaves (false) or enters results mode. Leaving it also closes the
    // result windows and refills the result-set list with the load cases;
    // an implementation calls LasciaModoRisultatiStato() for the shared state.
    virtual void AbilitaRisultati(bool abilita);
    // Refills the main window's result-set list with the load cases and
    // selects the current one.
    virtual void RiempiComboLoadCases() {}
    // Enables or disables the main window's result-set list.
    virtual void AbilitaComboResults(bool abilitato) {}
    // Closes the hinge-legend window.
    virtual void ChiudiLegenda() {}
    // Shows the hinge-legend window as the tool window (it numbers the hinges).
    virtual void MostraLegenda() {}
    // The drawing window shows the whole model and redraws it.
    virtual void ZoomF3();
    // The model in memory was read anew (Undo): the counts shown and the open
    // tool window follow it. A redraw does not do it for a model without
    // nodes, which is not drawn.
    virtual void ModelloSostituito() {}
    // View > Solid Elements is checked.
    virtual bool ElementiPieniAttivo() const { return false; }
    // The name of the tool window now open; empty when none is.
    virtual QString NomeFormStrumenti() const { return QString(); }
};

InterfacciaFinestreModello& FinestreModello();
// Installs f (not owned); nullptr goes back to the neutral one.
void InstallaFinestreModello(InterfacciaFinestreModello* f);

// Results mode is on: the results held are drawn and queried.
bool RisultatiAttivi();

// The shared-state part of leaving results mode: ModoRisultati clear,
// TipoAnalisi 0, iLoadCase 1, no node or element selected, Ctrl and Shift
// flags clear.
void LasciaModoRisultatiStato();

} // namespace brumak
