#pragma once
// Results mode's list of result sets: the entries of the main window's
// selector for the results held, the result set an entry stands for, the
// load-case name shown beside it and the analysis panel of the status bar.
// The main window fills its controls from these; nothing here is a widget.
// RisultatiAttivi() (results mode is on) is declared with the shared state
// of results mode in model/FinestreModello.h, so that the drawing reads it too.

#include "model/FinestreModello.h"

#include <QString>
#include <QStringList>

namespace brumak {

// Mode texts of the spectral entries, without their numbers: every included
// mode "Spectral-Mode m [f Hz]", then "Spectral-SRSS " when CombinaSRSS is 1.
QStringList AggiungiVociSpettrali();
// The spectral entries numbered from n on ("n: text"); n ends one past the last.
QStringList AggiungiVociCombinazione(int& n);
// The load-case list: "i: name" for every load case; for type 9 the
// spectral entries numbered on, and its envelope entry; the envelope entry
// of linear static results in results mode when an envelope is defined.
QStringList VociLoadCases();
// The entries for the results held (TipoAnalisi).
QStringList VociRisultati();
// The entry the list selects when it is filled with the load cases: the last
// for type 9, else iLoadCase, or the last when iLoadCase lies beyond the list;
// 0 for an empty list.
int VoceLoadCaseIniziale(int nVoci);
// The result set of the k-th spectral entry (k from 1): the k-th included
// mode in increasing order, then nModi + 1 (the SRSS set) when CombinaSRSS is
// 1; 0 past the end of that list.
int ModoDaIndiceCombo(int k);
// The result set of entry p of a spectral + static combination: p itself for
// a static load case (p <= nRisultatiStatici), else nRisultatiStatici plus
// the mode of the spectral entry; 0 past the end of the spectral entries.
int iResultsCase9(int p);
// Entry p (1-based) of a list of nVoci entries chosen: iResultsCase and
// iLoadCase as the analysis type wants. voce is the entry's text (type 9
// recognises its envelope, the last entry, by it). An entry that stands for
// no result set (p outside the list, a spectral entry past the modes held)
// changes nothing and gives false.
bool SelezionaVoce(int p, int nVoci, const QString& voce);
// The text beside the list (the load case the analysis used) and whether it
// is shown; types 5, 6 and 8 leave it as it is (mostra and cambia false).
QString TestoLoadCaseRisultati(bool& mostra, bool& cambia);
// Panel 10 of the status bar: "Input" outside results mode, the bracketed
// name of the analysis in it, empty for the spectral and static combination.
QString TestoPannelloAnalisi();

} // namespace brumak
