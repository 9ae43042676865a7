#pragma once
// The load combinations table's logic: one factor per load case for every
// combination (FattoriCombinazioni, nCombinazioni of Stato()). The window
// shows its grid and hands the cells back on "&OK"; nothing else reads the
// table.
//
// Grid layout: row 0 the headers ("Load cases", then the combination
// numbers), row 1 left empty, row r + 1 load case r.

#include <QString>

#include <functional>

namespace brumak {

class LogicaCombinazioni {
public:
    // The window's own count starts at nCombinazioni.
    void Carica();

    int Combinazioni() const { return n_; }
    // Data rows of the grid below the empty row: one per load case.
    int CasiCarico() const;
    // Column 0 of grid row r + 1: the name of load case r.
    QString NomeCaso(int r) const;
    // Factor (r, c) as its regional text; empty when the stored table has no
    // such row or column (load cases added after the table was stored).
    QString TestoFattore(int r, int c) const;
    // "&Add": one more combination; its number.
    int Aggiungi() { return ++n_; }
    // "&OK": nCombinazioni = the window's count; the table made anew with
    // nLoadCases rows from cella(r, c) (load case r, combination c; an empty
    // or non-numeric text counts 0).
    void Conferma(const std::function<QString(int r, int c)>& cella) const;

private:
    int n_ = 0;
};

} // namespace brumak
