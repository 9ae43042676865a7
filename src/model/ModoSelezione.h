#pragma once
// Small services of the editing and result windows: the picking mode (the
// "Select", "ToggleNode" and "ToggleBeam" buttons of the upper toolbar are
// the state), numbers typed for a node, an element or a load case forced into
// the range that exists, the keys shared by the tool windows, the steel-grade
// list and the four-digit listing text.
//
// Flags follow the program's convention: -1 set. The setters taking an int
// press a button for -1 exactly; the bool overloads take true as set.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace brumak {

// ---- picking mode
// A tool window is open and its name is nome (exact comparison).
bool FormAttiva(const QString& nome);
bool SelezioneAttiva();
void ImpostaSelezione(int flag);
void ImpostaSelezione(bool premuto);
bool ToggleNodoAttivo();
void ImpostaToggleNodo(int flag);
void ImpostaToggleNodo(bool premuto);
bool ToggleBeamAttivo();
void ImpostaToggleBeam(int flag);
void ImpostaToggleBeam(bool premuto);
// View > Solid Elements is checked.
bool ElementiPieniAttivo();
// Without an argument saves the three buttons in StatoSalvato; with any
// argument sets them back from there.
void SalvaRipristinaModoSelezione();
void SalvaRipristinaModoSelezione(const QVariant& ripristina);
// Presses "Select"; "N" nodes only, "E" elements only, "NE" both; any other
// text (case counts) leaves the two toggles alone.
void ImpostaModoSelezione(const QString& modo);
// Sets "Select" from on and clears CtrlPremuto. With on: "NOD" picks nodes
// only, any other kind elements only. Without: releases the toggle of the kind.
void ImpostaSelezioneNodoOBeam(bool on, const QString& tipo);

// ---- validated numbers
// The number a value holds: a number, a boolean (-1, 0) or a text read under
// the regional separators; nullopt when it holds none.
std::optional<double> ValoreNumerico(const QVariant& valore);
// Not a number: the value becomes 1. Then its integer value (halves to the
// even one) forced into 1 .. the number of nodes (elements). Values of any
// size are accepted.
int NodoValido(QVariant& valore);
int ElementoValido(QVariant& valore);
// The integer value forced into 1 .. nLoadCases; a value that is not a number gives 1.
int LoadCaseValido(const QVariant& valore);
// LoadCaseValido - 1: the list position of a load case.
int IndiceListaLoadCase(const QVariant& valore);
// As LoadCaseValido, but with conNessuno 0 ("None") takes the place of 1 for
// values that are not numbers or are below 1; the value is replaced when it
// is not a number.
int LoadCaseValidoDrain(QVariant& valore, bool conNessuno = false);
// Works on a text box's text: not a number or below 1 gives "1"; above the
// number of nodes (tipo "N") or of elements (any other tipo) gives that
// number. The text keeps the corrected value; the result is its integer value.
int NumeroValidoInTextBox(QString& testo, const QString& tipo);

// ---- other services
// Blinks and clears the picked node and the picked element.
void AnnullaNodoElementoCorrente();
// Keys of the editing tool windows: F3 (114) redraws the whole model,
// Ctrl (shift state 2) + Z (90) undoes the last edit.
void TastiComuni(int tasto, int shift);
// Hides a window (visibile(false)), asks, shows it again; the answer.
int MessaggioSopraForm(const std::function<void(bool)>& visibile, const QString& testo, int pulsanti);
// The steel grades of the property dialog, in their order.
void CaricaComboAcciai(QStringList& lista);
// The position of a yield stress (Pa) in that list: 235, 275, 355 MPa exactly, else "Generic".
int SelezionaAcciaio(double fy);
// The listing text with four significant digits.
QString FormattaQuattroCifre(double numero);

} // namespace brumak
