#pragma once
// Numbers typed by the user, under the system's regional separators.
// Every number shown in a dialog is written with the regional decimal and
// thousands characters, and every number typed is read back through
// NumeroDaTesto. Numbers in files always use "." and never pass through here.
//
// The separators are found once at start-up (ControllaImpostazioniInternazionali)
// and kept in a settable state, so that tests can run under any setting.

#include <QChar>
#include <QLocale>
#include <QString>
#include <concepts>

namespace brumak {

struct SeparatoriRegionali {
    // Regional decimal separator.
    QChar CarattereDecimale = u'.';
    // Regional thousands (digit-grouping) separator; QChar() (code 0) when none was found.
    QChar CarattereMigliaia = u',';
    // The keypad's decimal key was pressed and its character not yet delivered.
    bool TastoDecimaleKeypad = false;

    // Back to the state before start-up: "." and "," as in files, no key pending.
    void Reset() { *this = SeparatoriRegionali{}; }
};

SeparatoriRegionali& Separatori();
inline QChar CarattereDecimale() { return Separatori().CarattereDecimale; }
inline QChar CarattereMigliaia() { return Separatori().CarattereMigliaia; }
// Sets both separators (tests, and the start-up check).
void ImpostaSeparatori(QChar decimale, QChar migliaia);

// Sets the separators for its scope and puts the previous ones back on exit.
class SeparatoriProvvisori {
public:
    SeparatoriProvvisori(QChar decimale, QChar migliaia) : salvati_(Separatori()) {
        ImpostaSeparatori(decimale, migliaia);
    }
    ~SeparatoriProvvisori() { Separatori() = salvati_; }
    SeparatoriProvvisori(const SeparatoriProvvisori&) = delete;
    SeparatoriProvvisori& operator=(const SeparatoriProvvisori&) = delete;

private:
    SeparatoriRegionali salvati_;
};

// Finds the separators of `locale`, stores them and reports settings under
// which typed numbers could not be read back:
//  - no usable thousands character (missing, or the same as the decimal one):
//    critical box "ERRORE", CarattereMigliaia stays 0 and the check ends;
//  - 1234567.8 written with grouping does not read back: critical box "ERRORE";
//  - thousands "," with decimal ".": warning "ATTENZIONE ", unless `silenzioso`.
// `decimale`, when given, receives the decimal separator.
void ControllaImpostazioniInternazionali(bool silenzioso = false, QChar* decimale = nullptr,
                                         const QLocale& locale = QLocale::system());
// The same checks on separators already found (`migliaia` QChar() when none).
void ControllaSeparatori(QChar decimale, QChar migliaia, bool silenzioso = false);

// The leading number of a text, whatever the regional settings: blanks, tabs
// and line feeds anywhere are ignored; "." is the decimal point; sign,
// digits, one ".", exponent "E" or "D"; "&H" and "&O" integers. A text
// without a leading number gives 0, and so does a number too large for a
// double, which `oltre` (when given) reports; one too small for a double is 0.
double NumeroIniziale(const QString& testo, bool* oltre = nullptr);

// The number typed in a text: thousands characters dropped, the first decimal
// character read as ".", then the leading number of what is left (blanks, tabs
// and line feeds ignored; sign, digits, one ".", exponent "E" or "D"; "&H" and
// "&O" integers). A text without a leading number, or one too large for a
// double, gives 0. Never fails.
double NumeroDaTesto(const QString& testo);

// The same for a control (line edit, grid item ...): its text is read.
template <class Controllo>
    requires requires(const Controllo& c) { { c.text() } -> std::convertible_to<QString>; }
double NumeroDaTesto(const Controllo& controllo) {
    return NumeroDaTesto(QString(controllo.text()));
}
template <class Controllo>
    requires requires(const Controllo& c) { { c.text() } -> std::convertible_to<QString>; }
double NumeroDaTesto(const Controllo* controllo) {
    return controllo ? NumeroDaTesto(QString(controllo->text())) : 0.0;
}

// The text without the character at the 1-based position; position <= 0 (or
// past the end) gives the text unchanged.
QString CancellaCarattere(const QString& testo, int posizione);
// A copy of the text with the character at the 1-based position replaced;
// position <= 0 (or past the end) gives the copy unchanged.
QString SostituisceCarattere(const QString& testo, int posizione, QChar carattere);
// Every "," replaced by ".".
QString VirgolaInPunto(const QString& testo);

} // namespace brumak
