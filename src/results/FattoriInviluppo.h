#pragma once
// The factor dialog's logic: a Min and a Max factor for every result set held,
// for the envelope of linear static load cases (TipoAnalisi 0) or for the
// combination of spectral and static results (TipoAnalisi 9). It reads the
// stored tables of Stato() into a working table, gives the grid's texts, and
// writes the grid back into FattoriInviluppo / FattoriInviluppo9. The
// envelope itself is computed by the result getters (InviluppoCombinazione).
//
// The working table is double precision, as the stored tables and the model
// file are: a factor typed as 1.35 is kept as 1.35.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace brumak {

// Min and Max of one grid row; empty when the stored table has no such row.
using CoppiaFattori = std::optional<std::pair<double, double>>;

// Copies a stored combination table (rows 1..n of the Min, Max columns) onto
// the working rows through the grid-row to result-set mapping (iResultsCase9):
// working row d takes stored row iResultsCase9(d). The copy stops at the first
// row whose result set is beyond the stored table (or that maps to none).
void ElencoCasiInviluppo(int n, const std::vector<std::pair<double, double>>& tabella,
                         std::vector<CoppiaFattori>& lavoro);

class LogicaInviluppo {
public:
    // The working table from the shared state, by TipoAnalisi (9 the
    // combination, anything else the envelope). Nothing in Stato() changes.
    void Carica();

    bool Combinazione() const { return combinazione_; }
    // "Load Envelope" or "Combine Spectral+Static".
    QString Titolo() const;
    // Header of the names column: "Load Cases" or "Load Cases & Spectral".
    QString Intestazione() const;
    // Grid data rows: the load cases, then the spectral entries.
    int Righe() const { return static_cast<int>(nomi_.size()); }
    // Column 0 of data row r (1-based): "r: name".
    QString TestoRiga(int r) const;
    // Factor cell of data row r, column 1 (Min) or 2 (Max): the value's
    // regional text, or empty when the working table has no such row.
    QString TestoFattore(int r, int c) const;
    const std::vector<CoppiaFattori>& Lavoro() const { return lavoro_; }

    // "&Make Envelope": reads the factor cells through cella(r, c) (r data
    // row from 1, c 1 Min or 2 Max; an empty or non-numeric text counts 0,
    // rows beyond the grid too) and writes the table of the role, sized to
    // nSoluzioni; iLoadCase points at the envelope entry. The caller then
    // switches results mode on.
    void CreaInviluppo(const std::function<QString(int r, int c)>& cella) const;
    // "&Delete" confirmed: the table of the role counts as absent.
    void Elimina() const;

private:
    bool combinazione_ = false;
    QStringList nomi_;
    std::vector<CoppiaFattori> lavoro_;
};

// Solve > "Combine Spectral+Static" up to the factor dialog: TipoAnalisi 9,
// the linear static results, then the spectral results appended behind them.
// A failed read or a changed number of load cases (its error box) gives
// false, and results mode must stay off.
bool LeggiCombinazioneSpettraleStatica();

} // namespace brumak
