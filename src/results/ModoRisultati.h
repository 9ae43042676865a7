#pragma once
// Results mode's list of result sets: the entries of the main window's
// selector for the results held, the result set an entry stands for, the
// load-case name shown beside it and the analysis panel of the status bar.
// The main window fills its controls from these; nothing here is a widget.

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
// Entry p (1-based) chosen: iResultsCase and iLoadCase as the analysis type
// wants. voce is the entry's text (type 9 recognises its envelope by it).
void SelezionaVoce(int p, const QString& voce);
// The text beside the list (the load case the analysis used) and whether it
// is shown; types 5, 6 and 8 leave it as it is (mostra and cambia false).
QString TestoLoadCaseRisultati(bool& mostra, bool& cambia);
// Panel 10 of the status bar: "Input" outside results mode, the bracketed
// name of the analysis in it, empty for the spectral and static combination.
QString TestoPannelloAnalisi();

} // namespace brumak
