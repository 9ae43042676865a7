// Typed numbers under the regional separators, the start-up check of the
// separators, and the character helpers.
#include "common/FormatoNumeri.h"
#include "common/NumeriRegionali.h"

#include "support/MessaggiRegistrati.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace brumak;

namespace {

// Reads typed texts under chosen decimal and thousands characters and compares the doubles, then
// checks what start-up does with the separators a locale gives. The separators are program-wide
// state, which the readers and formatters consult at each call; a SeparatoriProvvisori sets them
// for its own scope. NumeroDaTesto follows them, while NumeroIniziale takes the point whatever
// they are and also tells a number too large for a double from a plain 0. The start-up tests call
// the check directly and then look at both the separators it left and the message boxes it raised.
struct CasoTesto {
    const char* testo;
    double atteso;
};

// The separators hold until this function returns. Values are compared exactly, not within a
// tolerance, so a row such as "0,1" must give the very double that the literal 0.1 gives. All rows
// fail at the same statement, hence the text and decimal character in the failure message.
void ControllaTabella(QChar decimale, QChar migliaia, const std::vector<CasoTesto>& casi) {
    SeparatoriProvvisori sep(decimale, migliaia);
    for (const auto& c : casi)
        EXPECT_EQ(NumeroDaTesto(QString::fromUtf8(c.testo)), c.atteso)
            << "text '" << c.testo << "' decimal '" << QString(decimale).toStdString() << "'";
}

} // namespace

// Thousands characters and blanks go first, then the longest leading number is read.
// "1.234.567,89" becomes "1234567,89" and its comma the decimal point; "1,2,3" stops at the second
// comma and gives 1.2. D counts as an exponent letter like E, an exponent without digits is
// ignored, and &H and &O introduce hexadecimal and octal: &HFF is 15*16 + 15 = 255. Text with no
// number at its start gives 0.
TEST(NumeroDaTesto, ItalianSettings) {
    ControllaTabella(u',', u'.',
                     {
                         {"1,5", 1.5},
                         {"1.5", 15},  // the thousands character is dropped: groups join
                         {"1,2,3", 1.2},
                         {"1.234.567,89", 1234567.89},
                         {",5", 0.5},
                         {"-,25", -0.25},
                         {"1,5E-3", 0.0015},
                         {"-3e2", -300},
                         {"2D3", 2000},
                         {"2d-1", 0.2},
                         {"1e", 1},
                         {"1e+", 1},
                         {"", 0},
                         {"abc", 0},
                         {"-", 0},
                         {"12abc", 12},
                         {" 1 2", 12},
                         {"\t7\n", 7},
                         {"- 4", -4},
                         {"+4", 4},
                         {"&HFF", 255},
                         {"&h1f", 31},
                         {"&O17", 15},
                         {"&Z1", 0},
                         {"1e999", 0},  // too large for a double: read as no number
                         {"0,1", 0.1},
                     });
}

// The mirror of the Italian table: "1,5" is now 15 and "1.5" is 1.5. Where the groups fall is not
// checked, so "1,2.5" simply loses its comma and gives 12.5.
TEST(NumeroDaTesto, EnglishSettings) {
    ControllaTabella(u'.', u',',
                     {
                         {"1,5", 15},
                         {"1,2.5", 12.5},
                         {"1.5", 1.5},
                         {"1.2.3", 1.2},
                         {"1,234,567.89", 1234567.89},
                         {".5", 0.5},
                         {"-3e2", -300},
                         {"", 0},
                         {"12abc", 12},
                         {" 1 2", 12},
                         {"0.1", 0.1},
                     });
}

// With a blank for thousands, "1 234 567,8" closes up to 1234567,8. With a null character both "."
// and "," serve as the decimal mark, but only the first one met counts: "1.000,5" has used its
// point when the comma comes, so reading ends there with 1.0.
TEST(NumeroDaTesto, BlankOrMissingThousandsCharacter) {
    ControllaTabella(u',', u' ', {{"1 2,5", 12.5}, {"1 234 567,8", 1234567.8}});
    // No thousands character: nothing is removed, so "." still reads as a point.
    ControllaTabella(u',', QChar(), {{"1.5", 1.5}, {"1,5", 1.5}, {"1.000,5", 1.0}});
    // A null text reads as the empty one.
    EXPECT_EQ(NumeroDaTesto(QString()), 0.0);
}

// The leading number whatever the settings, and whether it was beyond a
// double: only then does a caller learn that the 0 it got was no value.
TEST(NumeroIniziale, ReportsANumberBeyondADoubleButNotOneBelowIt) {
    // The comma is the decimal here, yet the rows are written with a point: if the settings were
    // followed, "1.5e3x" would lose its point and give 15000 instead of 1500.
    SeparatoriProvvisori sep(u',', u'.');
    struct Caso {
        const char* testo;
        double atteso;
        // Expected state of the flag: true only for a number whose size passes the largest double,
        // in which case the value returned is 0.
        bool oltre;
    };
    // Digits and exponent have to be judged together. "0.000018E+313" is 1.8E+308, just over the
    // largest double of about 1.797E+308, whereas "0.0E+999" is plain zero despite its exponent.
    // "12345E-330" is 1.2345E-326, under the smallest double above zero, so it gives 0 without
    // being reported. The exponents of twenty digits would overflow an integer that collected them
    // unchecked.
    const Caso casi[] = {
        {"1.5e3x", 1500, false},
        {" - 2 .5", -2.5, false},
        {"1.7976931348623157E+308", 1.7976931348623157e308, false},
        {"1.8E+308", 0, true},
        {"-1.0E+999", 0, true},
        {"180000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000",
         0, true},
        {"0.000018E+313", 0, true},
        {"1e99999999999999999999", 0, true},
        {"1E-400", 0, false},
        {"-123.4D-500", 0, false},
        {"12345E-330", 0, false},
        {"0.0E+999", 0, false},
        {"1e-99999999999999999999", 0, false},
        {"nan", 0, false},
        {"&H1F", 31, false},
        {"", 0, false},
    };
    for (const auto& c : casi) {
        // Starts as the opposite of what is expected, so a call that leaves the flag unwritten
        // fails too.
        bool oltre = !c.oltre;
        EXPECT_EQ(NumeroIniziale(QString::fromLatin1(c.testo), &oltre), c.atteso) << c.testo;
        EXPECT_EQ(oltre, c.oltre) << c.testo;
    }
}

// The reader against the C library's strtod on random decimal numbers, with
// blanks strewn among their characters (the step import's columns hold
// them): the same double within a double's range, "beyond" exactly where
// strtod overflows, and 0 or strtod's own value where it underflows.
TEST(NumeroIniziale, MatchesStrtodOnRandomNumbers) {
    SeparatoriProvvisori sep(u',', u'.');
    // A fixed seed repeats the same texts at each run with a given standard library, so a failure
    // can be reproduced.
    std::mt19937 gen(15122026);
    // Both ends are included: tra(0, 2) == 0 holds one time in three.
    auto tra = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    for (int k = 0; k < 400; ++k) {
        std::string compatto;
        if (tra(0, 2) == 0) compatto += tra(0, 1) ? '-' : '+';
        // With no whole digits at least one decimal is forced, so there is always a digit for
        // strtod to read. The second initialiser may use intere because declarators are evaluated
        // from left to right.
        const int intere = tra(0, 25), decimali = tra(intere == 0 ? 1 : 0, 20);
        for (int i = 0; i < intere; ++i) compatto += static_cast<char>('0' + tra(0, 9));
        if (decimali > 0 || tra(0, 1)) compatto += '.';
        for (int i = 0; i < decimali; ++i) compatto += static_cast<char>('0' + tra(0, 9));
        if (tra(0, 3) > 0) {
            compatto += tra(0, 1) ? 'E' : 'e';
            // Half of the exponents carry no sign, which must read as a plus.
            if (tra(0, 1)) compatto += tra(0, 1) ? '-' : '+';
            // Mostly near the ends of a double's range.
            compatto += std::to_string(tra(0, 1) ? tra(280, 345) : tra(0, 60));
        }
        // The two readers get different texts: strtod would stop at a blank inside the number, so
        // it is given compatto, and only NumeroIniziale sees the blanks. They can fall anywhere
        // before the last character, even between the exponent's letter, sign and digits.
        std::string testo;
        for (char c : compatto) {
            if (tra(0, 4) == 0) testo += ' ';
            testo += c;
        }
        SCOPED_TRACE(testo);
        // strtod sets errno on a range error but never clears it, so a value left by an earlier
        // round would pass for an overflow.
        errno = 0;
        const double atteso = std::strtod(compatto.c_str(), nullptr);
        // ERANGE alone may also mean underflow; the infinite result singles out overflow.
        const bool traboccato = errno == ERANGE && std::isinf(atteso);
        bool oltre = !traboccato;
        const double v = NumeroIniziale(QString::fromLatin1(testo.c_str()), &oltre);
        EXPECT_EQ(oltre, traboccato);
        // The limit in the next branch is the smallest normal double. Below it precision fades, so
        // either 0 or strtod's value is accepted; from there up the two must agree to the last
        // bit.
        if (traboccato) EXPECT_EQ(v, 0.0);
        else if (std::fabs(atteso) < 2.2250738585072014e-308) EXPECT_TRUE(v == 0.0 || v == atteso) << v;
        else EXPECT_EQ(v, atteso);
    }
}

// A control is read through its text() member, given by reference or by pointer, and a null
// pointer counts as an empty text. A local type with just that member is enough, so no widget or
// application object is needed.
TEST(NumeroDaTesto, ReadsItsControlsText) {
    struct Casella {
        QString t;
        QString text() const { return t; }
    };
    SeparatoriProvvisori sep(u',', u'.');
    const Casella c{QStringLiteral("2,5")};
    EXPECT_EQ(NumeroDaTesto(c), 2.5);
    EXPECT_EQ(NumeroDaTesto(&c), 2.5);
    EXPECT_EQ(NumeroDaTesto(static_cast<const Casella*>(nullptr)), 0.0);
}

// What the program shows must read back as the same number under both settings.
TEST(NumeroDaTesto, ShownTextsReadBack) {
    struct Caso {
        double v;
        double letto;  // what the shown text (4 significant digits) stands for
    };
    // A row expects the rounded number where rounding shows: -1234.5 has four digits before its
    // point already, so it comes back as -1235. 1234567 must come back whole although it has
    // seven.
    const std::vector<Caso> casi = {
        {1234567, 1234567}, {2.5e7, 2.5e7}, {-0.5, -0.5}, {12.5, 12.5}, {1e9, 1e9}, {0.000123, 0.000123},
        {-1234.5, -1235}, {1.5e-8, 1.5e-8},
    };
    // Formatting and reading happen under the same pair, then the pair is swapped: a grouping
    // comma that was written must be dropped again, not taken for the decimal.
    for (auto [dec, mig] : {std::pair{QChar(u'.'), QChar(u',')}, std::pair{QChar(u','), QChar(u'.')}}) {
        SeparatoriProvvisori sep(dec, mig);
        for (const auto& c : casi) {
            const QString t = FormatoNumeroColonna(4, 10, c.v, false);
            EXPECT_DOUBLE_EQ(NumeroDaTesto(t), c.letto) << t.toStdString();
        }
    }
}

// The checks under test leave the separators they chose in the program-wide state, so salva
// brackets each test and gives it a known start. msg collects the message boxes raised, in order,
// in registro.
class ControlloSeparatori : public ::testing::Test {
protected:
    SeparatoriProvvisori salva{u'.', u','};
    test::MessaggiRegistrati msg;
};

TEST_F(ControlloSeparatori, ItalianLocaleNeedsNoMessage) {
    QChar dec;
    // The locale is passed in, so the outcome does not hang on the settings of the machine that
    // runs the test.
    ControllaImpostazioniInternazionali(false, &dec, QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_EQ(dec, QChar(u','));
    EXPECT_EQ(CarattereDecimale(), QChar(u','));
    EXPECT_EQ(CarattereMigliaia(), QChar(u'.'));
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(ControlloSeparatori, EnglishLocaleWarnsUnlessSilent) {
    // Set beforehand so that the check for false below proves that the call cleared it.
    Separatori().TastoDecimaleKeypad = true;
    ControllaImpostazioniInternazionali(false, nullptr, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(CarattereDecimale(), QChar(u'.'));
    EXPECT_EQ(CarattereMigliaia(), QChar(u','));
    EXPECT_FALSE(Separatori().TastoDecimaleKeypad);
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(msg.registro[0].stile, vbExclamation);
    EXPECT_EQ(msg.registro[0].titolo, QStringLiteral("ATTENZIONE "));
    EXPECT_EQ(msg.registro[0].testo,
              QStringLiteral("E' impostato come separatore decimale \".\" e come separatore delle migliaia \",\"\r\n"
                             "Se la lingua è Italiano è meglio usare la  \",\" come separatore decimale.\r\n"
                             "Il programma funzionerà comunque correttamente se si usa come separatore delle "
                             "migliaia lo spazio,\r\n"
                             "impostazione consigliata perchè elimina qualunque ambiguità.\r\n"
                             "Il tastierino numerico inserisce il separatore decimale scelto nelle impostazioni "
                             "internazionali."));

    // The log is not emptied in between: a size still at 1 means the silent call added nothing.
    ControllaImpostazioniInternazionali(true, nullptr, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(msg.registro.size(), 1u);
}

TEST_F(ControlloSeparatori, MissingOrEqualGroupingCharacterIsAnError) {
    // Lines end in a bare \r here, while the warning for the English locale uses \r\n; the texts
    // are compared whole, so the difference matters.
    const QString atteso = QStringLiteral(
        "Errore nelle impostazioni internazionali del pannello di controllo.\r"
        "Il separatore decimale è stato impostato come \",\"\r"
        "E' stato impostato lo stesso carattere per il simbolo raggruppamento cifre.\r"
        "Cambiare il simbolo raggruppamento cifre e riavviare il programma.");
    for (QChar mig : {QChar(), QChar(u',')}) {
        // Without this the second round would find two messages.
        msg.registro.clear();
        ControllaSeparatori(u',', mig, true);  // the error box is shown even when silent
        ASSERT_EQ(msg.registro.size(), 1u);
        EXPECT_EQ(msg.registro[0].testo, atteso);
        EXPECT_EQ(msg.registro[0].stile, vbCritical);
        EXPECT_EQ(msg.registro[0].titolo, QStringLiteral("ERRORE"));
        EXPECT_EQ(CarattereDecimale(), QChar(u','));
        // A character equal to the decimal one is not kept as thousands character: dropping it
        // from a typed "1,5" would give 15.
        EXPECT_TRUE(CarattereMigliaia().isNull());
    }
}

// Grouped with "5" the number reads 152345567.8; dropping each "5" again also takes the number's
// own, leaving 123467.8. Unlike an equal character, this one stays set after the error.
TEST_F(ControlloSeparatori, GroupingThatBreaksTheReadBackIsAnError) {
    // A digit as thousands character: 1234567.8 grouped cannot read back.
    ControllaSeparatori(u'.', u'5', false);
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(msg.registro[0].testo,
              QStringLiteral("Errore sconosciuto nelle impostazioni internazionali del pannello di controllo.\r"
                             "Provare a cambiare i simboli del separatore decimale\r"
                             "e del raggruppamento cifre e riavviare il programma."));
    EXPECT_EQ(msg.registro[0].stile, vbCritical);
    // Start-up goes on with the separators found.
    EXPECT_EQ(CarattereMigliaia(), QChar(u'5'));
}

// Positions count from 1, and one outside the text (0, -1, or 4 in a text of three) leaves it
// unchanged instead of failing. The replacement works on a copy, so the caller's string keeps its
// comma, and VirgolaInPunto changes every comma, not just the first.
TEST(CaratteriTesto, DeleteReplaceAndCommaToPoint) {
    EXPECT_EQ(CancellaCarattere(QStringLiteral("abc"), 2), QStringLiteral("ac"));
    EXPECT_EQ(CancellaCarattere(QStringLiteral("abc"), 1), QStringLiteral("bc"));
    EXPECT_EQ(CancellaCarattere(QStringLiteral("abc"), 0), QStringLiteral("abc"));
    EXPECT_EQ(CancellaCarattere(QStringLiteral("abc"), -1), QStringLiteral("abc"));
    EXPECT_EQ(CancellaCarattere(QStringLiteral("abc"), 4), QStringLiteral("abc"));

    const QString originale = QStringLiteral("1,5");
    EXPECT_EQ(SostituisceCarattere(originale, 2, u'.'), QStringLiteral("1.5"));
    EXPECT_EQ(originale, QStringLiteral("1,5"));
    EXPECT_EQ(SostituisceCarattere(originale, 0, u'.'), QStringLiteral("1,5"));

    EXPECT_EQ(VirgolaInPunto(QStringLiteral("1,5,7")), QStringLiteral("1.5.7"));
}
