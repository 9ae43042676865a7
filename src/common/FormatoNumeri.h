#pragma once
// Doubles to the texts the program shows and writes: significant digits for
// dialogs and grids, fixed-width fields for listings, scientific fields with
// "." for the external solver's input files.
//
// Every formatter writes the regional decimal and thousands characters of
// Separatori(). Rounding: the value is first taken to 15 significant digits
// (what a double holds as a decimal), then rounded half away from zero, so
// 2.5 shows as 3 and 1.0005 with three decimals as 1.001.
//
// Where a field is narrower than its digits need, a message box says so; each
// such message is shown once per run, so that filling a grid never stacks up
// boxes.

#include <QString>

namespace brumak {

// The value written with a format pattern, in the forms the program uses:
//   "#,##0"             integer, grouped, at least one digit
//   "#,##0.000"         grouped, exactly three decimals ("#,##0." ends in the decimal character)
//   "#,##0.########"    grouped, up to eight decimals, no trailing zeros
//   " 0.000E+00"        a blank, one digit, decimals, exponent with sign and two digits or more
//   "#.000E+00"         the same without the blank
// A leading blank of the pattern gives way to the "-" of a negative value.
// A negative value that rounds to zero is written without its sign.
QString FormatoPattern(double v, const QString& pattern);

// The regional text of a double: up to 15 significant digits, scientific
// ("1.5E-05", "1E+15") below 1e-4 and from 1e15 up.
QString TestoRegionale(double v);

// The regional decimal separator as a one-character text.
QString SeparatoreDecimale();

// Grouped integer, or with up to 8 decimals when the value has a fractional part.
QString FormatoNumero(double v);

// `cifre` significant digits in sign-column form (a blank before values >= 0).
// Integer parts are never rounded: 123456 with 4 digits is " 123,456".
// `pattern`, when given, receives the pattern used ("" for a value below 1e-19).
QString FormatoCifreSignificative(int cifre, double v, QString* pattern = nullptr);

// FormatoCifreSignificative when it fits in `larghezza` characters, else
// " 0.000E+00" with `cifre` digits (message once when larghezza < cifre + 6).
QString FormatoNumeroLarghezza(int cifre, int larghezza, double v, QString* pattern = nullptr);

// FormatoNumeroLarghezza without the zeros that end its decimals (and without
// the decimal character left alone); `togliSpazio` drops the sign blank of a
// positive value. The standard display text of a number is (4, 10, v, false).
QString FormatoNumeroColonna(int cifre, int larghezza, double v, bool togliSpazio = false);

// True when the last digit of the mantissa (before "E", or the last
// character) is "0"; `posizione` receives its 1-based position.
bool UltimaCifraZero(const QString& s, int& posizione);

// The text right-aligned in `n` characters: the rightmost n of a longer text.
QString AllineaADestra(int n, const QString& testo);

// Scientific text "#.000E+00" with `cifre` digits right-aligned in `larghezza`
// characters; a field narrower than cifre + 6 shows a message (once) and
// drops digits to fit.
QString FormatoEsponenziale(int cifre, int larghezza, double v);

// FormatoEsponenziale with "." as decimal character whatever the regional one.
QString FormatoEsponenzialePunto(int cifre, int larghezza, double v);

// Sign-column text with at least `cifre` digits, scientific below 1.
QString FormatoNumeroCifre(int cifre, double v, QString* pattern = nullptr);

// Sign-column text for listings, never scientific; a result of "-0." or " 0."
// becomes " 0".
QString FormatoNumeroTesto(int cifre, double v);

// Forgets which width messages were shown (tests).
void AzzeraAvvisiFormato();

} // namespace brumak

namespace brumak {

// The plain text of a 32-bit value with "." as decimal point: the shortest
// digits that read back as the same single (rounded, never cut: up to nine
// significant digits), no trailing zeros, in the old runtime's layout: fixed
// while the leading zeros and digits fit in 7 places or the value lies
// between 0.1 and 10^7 ("0.075", "0.12345679", "12.345679", "1234567"),
// otherwise with a two-digit exponent ("3.3333335E-02", "1.5E+07").
// Regional: the same with the regional decimal character.
QString TestoSingoloPunto(float v);
QString TestoSingolo(float v);

// The value a single was typed as: the shortest decimal that reads back as
// it (as the model file writes it), read into a double. A double of 43.38
// where the single holds 43.380001068: what is derived from it in double
// keeps the typed value's digits, not the single's rounding.
double SingoloComeDigitato(float v);

} // namespace brumak
