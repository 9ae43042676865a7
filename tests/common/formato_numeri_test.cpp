// Numbers to shown texts under the English ("." and ",") and the Italian
// ("," and ".") separators. Expected texts are written out for both settings.
#include "common/FormatoNumeri.h"
#include "common/NumeriRegionali.h"

#include "support/MessaggiRegistrati.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

using namespace brumak;

namespace {

// A row holds a closure instead of a finished text because the separators in force when it runs
// decide the result; the same call is evaluated once under each setting.
struct CasoFormato {
    const char* nome;
    std::function<QString()> formatta;
    const char* inglese;
    const char* italiano;
};

// The inner braces matter: they end the life of the English sep before the Italian one is made, so
// the two settings never overlap. The row name goes into the failure message, since the line
// number is the same for all rows.
void ControllaFormati(const std::vector<CasoFormato>& casi) {
    for (const auto& c : casi) {
        {
            SeparatoriProvvisori sep(u'.', u',');
            EXPECT_EQ(c.formatta(), QString::fromUtf8(c.inglese)) << c.nome << " (English)";
        }
        {
            SeparatoriProvvisori sep(u',', u'.');
            EXPECT_EQ(c.formatta(), QString::fromUtf8(c.italiano)) << c.nome << " (Italian)";
        }
    }
}

class Formati : public ::testing::Test {
protected:
    // A narrow-field warning appears once over repeated calls, so its memory outlives a call.
    // Clearing it at both ends keeps a test from losing its expected message to one that ran
    // earlier.
    void SetUp() override { AzzeraAvvisiFormato(); }
    void TearDown() override { AzzeraAvvisiFormato(); }
    // As a fixture member it is built anew for each test, before SetUp, so registro starts without
    // the messages of other tests.
    test::MessaggiRegistrati msg;
};

} // namespace

// The digit count sets the decimals from the size of the value: 12.345678 has two integer digits,
// so four digits leave two decimals. The integer part is never cut, as 123,456 shows. A blank
// stands where a minus would go. The decimals are not recounted after rounding: 999.96 gets one
// decimal for its three integer digits and becomes 1,000.0, five digits long.
TEST_F(Formati, SignificantDigits) {
    // The closure must capture by value: it runs after cs has returned, when references to cifre
    // and v would dangle.
    auto cs = [](int cifre, double v) { return [=] { return FormatoCifreSignificative(cifre, v); }; };
    ControllaFormati({
        {"1234.5678", cs(4, 1.2345678e3), " 1,235", " 1.235"},
        {"12.345678", cs(4, 12.345678), " 12.35", " 12,35"},
        {"0.0012346", cs(4, 0.0012346), " 0.001235", " 0,001235"},
        {"one", cs(4, 1), " 1.000", " 1,000"},
        {"-0.5", cs(4, -0.5), "-0.5000", "-0,5000"},
        {"zero", cs(4, 0), " 0", " 0"},
        {"1e-25", cs(4, 1e-25), " 0", " 0"},
        {"integer part kept", cs(4, 1.23456e5), " 123,456", " 123.456"},
        {"rounds up to one", cs(3, 0.99999), " 1.000", " 1,000"},
        {"rounds up into a new group", cs(4, 999.96), " 1,000.0", " 1.000,0"},
        {"half away from zero", cs(2, 0.125), " 0.13", " 0,13"},
        {"15-digit value rounds up", cs(4, 1.0005), " 1.001", " 1,001"},
        {"negative millions", cs(4, -1234567.4), "-1,234,567", "-1.234.567"},
    });
    // The second call reuses the variable filled by the first, so the empty result proves that a
    // value shown as plain 0 clears the pattern and does not just leave it alone. The pattern is
    // written with comma and point in their English roles.
    QString pattern;
    FormatoCifreSignificative(4, 12.345678, &pattern);
    EXPECT_EQ(pattern, QStringLiteral("#,##0.00"));
    FormatoCifreSignificative(4, 1e-25, &pattern);
    EXPECT_EQ(pattern, QString());
    EXPECT_TRUE(msg.registro.empty());
}

// Trailing decimal zeros go, so four digits of 12.5 give 12.5 and not 12.50, while the zeros of
// 100 stay. The width picks the form: 1,234,567 with its leading blank takes exactly 10 characters
// and stays plain, but 25,000,000 would take 11 and turns scientific.
TEST_F(Formati, ColumnText) {
    // togli removes the leading blank of a positive number only; a minus in that place stays.
    auto col = [](int cifre, int larg, double v, bool togli) {
        return [=] { return FormatoNumeroColonna(cifre, larg, v, togli); };
    };
    ControllaFormati({
        {"12.5", col(4, 10, 12.5, false), " 12.5", " 12,5"},
        {"10", col(4, 10, 10, false), " 10", " 10"},
        {"100 keeps its integer zeros", col(4, 10, 100, false), " 100", " 100"},
        {"1234567", col(4, 10, 1.234567e6, false), " 1,234,567", " 1.234.567"},
        {"2.5e7 scientific", col(4, 10, 2.5e7, false), " 2.5E+07", " 2,5E+07"},
        {"-2.5e7", col(4, 10, -2.5e7, false), "-2.5E+07", "-2,5E+07"},
        {"1e9", col(4, 10, 1e9, false), " 1E+09", " 1E+09"},
        {"small scientific", col(4, 10, 1.5e-8, false), " 1.5E-08", " 1,5E-08"},
        {"small plain", col(4, 10, 0.000123, false), " 0.000123", " 0,000123"},
        {"blank dropped", col(4, 10, 12.5, true), "12.5", "12,5"},
        {"minus kept", col(4, 10, -12.5, true), "-12.5", "-12,5"},
        {"zero", col(4, 10, 0, false), " 0", " 0"},
        {"two digits in 8", col(2, 8, 12345678.9, false), " 1.2E+07", " 1,2E+07"},
        {"mantissa of ten", col(4, 10, 1.0e10, false), " 1E+10", " 1E+10"},
        {"three-digit exponent", col(4, 10, 1.5e300, false), " 1.5E+300", " 1,5E+300"},
        {"infinite", col(4, 10, -std::numeric_limits<double>::infinity(), false), "-Inf", "-Inf"},
        {"not a number", col(4, 10, std::numeric_limits<double>::quiet_NaN(), false), " NaN", " NaN"},
    });
    // Turning scientific is ordinary in a column and raises no message, unlike in
    // FormatoNumeroLarghezza, tested next.
    EXPECT_TRUE(msg.registro.empty());
}

// Neither form fits 8 characters: plain and scientific text both take 10 here. The scientific one
// is returned whole, longer than the field, and the message names the 10 characters needed.
TEST_F(Formati, NarrowFieldWarnsOnceAndGoesScientific) {
    QString pattern;
    for (int volta = 0; volta < 3; ++volta)
        EXPECT_EQ(FormatoNumeroLarghezza(4, 8, 1.234567e6, &pattern), QStringLiteral(" 1.235E+06"));
    // The scientific pattern carries the leading blank itself, and its three decimals come from
    // the four digits asked.
    EXPECT_EQ(pattern, QStringLiteral(" 0.000E+00"));
    EXPECT_EQ(msg.Conta(QStringLiteral("n. caratteri minimo = 10")), 1);
    // The total rules out a further message with some other text.
    EXPECT_EQ(msg.registro.size(), 1u);
    // A text that fits needs no message.
    EXPECT_EQ(FormatoNumeroLarghezza(4, 8, 12.5), QStringLiteral(" 12.50"));
    EXPECT_EQ(msg.registro.size(), 1u);
}

// The mantissa needs its digits plus six places: sign, separator and a two-digit exponent such as
// E+03. Four digits thus fill 10, and a 12-wide field gets two more blanks on the left. When
// rounding carries, as 9.996 to three digits, the mantissa returns to 1.00 and the exponent goes
// up by one.
TEST_F(Formati, ExponentFields) {
    auto esp = [](int cifre, int larg, double v) { return [=] { return FormatoEsponenziale(cifre, larg, v); }; };
    // This variant keeps the point under the Italian setting too, which is why both expected texts
    // are the same in its rows.
    auto punto = [](int cifre, int larg, double v) {
        return [=] { return FormatoEsponenzialePunto(cifre, larg, v); };
    };
    ControllaFormati({
        {"12 wide", esp(4, 12, 1.23456e3), "   1.235E+03", "   1,235E+03"},
        {"negative", esp(4, 12, -1.23456e-3), "  -1.235E-03", "  -1,235E-03"},
        {"rounds into the exponent", esp(3, 10, 9.996), "  1.00E+01", "  1,00E+01"},
        {"solver field 5 in 15", punto(5, 15, 0.0123456), "     1.2346E-02", "     1.2346E-02"},
        {"solver field negative", punto(5, 15, -0.0123456), "    -1.2346E-02", "    -1.2346E-02"},
        {"solver field 3 in 9", punto(3, 9, 2.1e11), " 2.10E+11", " 2.10E+11"},
        {"solver field 4 in 10", punto(4, 10, 0.0), " 0.000E+00", " 0.000E+00"},
        {"three-digit exponent", punto(5, 15, 1.5e120), "    1.5000E+120", "    1.5000E+120"},
    });
    EXPECT_TRUE(msg.registro.empty());
}

// Four digits need 10 characters, so a field of 8 leaves room for 8 - 6 = 2. The digits are
// reduced and the width is respected, where FormatoNumeroLarghezza would exceed it.
TEST_F(Formati, NarrowExponentFieldDropsDigitsWithOneMessage) {
    SeparatoriProvvisori sep(u',', u'.');
    EXPECT_EQ(FormatoEsponenziale(4, 8, 1.23456e3), QStringLiteral(" 1,2E+03"));
    EXPECT_EQ(FormatoEsponenzialePunto(4, 8, 1.23456e3), QStringLiteral(" 1.2E+03"));
    // Both calls meet the same shortage, yet one message is expected: the two functions share the
    // memory of having warned. ASSERT is needed because the next lines index registro[0].
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(msg.registro[0].testo,
              QStringLiteral("n. caratteri minimo = 10\r\nIl numero viene troncato a 2 cifre significative"));
    EXPECT_EQ(msg.registro[0].stile, vbOKOnly);
}

// Three rules differ here. FormatoNumero has no leading blank and stops at 8 decimals.
// FormatoNumeroTesto never turns scientific: below one it shows one decimal fewer than the digits,
// so 0.00012 at four digits reads 0.000, and a value rounded to 0 loses its minus.
// FormatoNumeroCifre turns scientific below one. The last two leave already short numbers such as
// 12 without padding zeros.
TEST_F(Formati, EditBoxListingAndChartTexts) {
    auto num = [](double v) { return [=] { return FormatoNumero(v); }; };
    auto testo = [](int cifre, double v) { return [=] { return FormatoNumeroTesto(cifre, v); }; };
    auto cifre = [](int c, double v) { return [=] { return FormatoNumeroCifre(c, v); }; };
    ControllaFormati({
        {"FormatoNumero 1234.5", num(1.2345e3), "1,234.5", "1.234,5"},
        {"FormatoNumero 1234", num(1.234e3), "1,234", "1.234"},
        {"FormatoNumero 8 decimals", num(1.123456789), "1.12345679", "1,12345679"},
        {"FormatoNumero small", num(-0.00001), "-0.00001", "-0,00001"},
        {"FormatoNumeroTesto 0.00012", testo(4, 0.00012), " 0.000", " 0,000"},
        {"FormatoNumeroTesto -0.3", testo(1, -0.3), " 0", " 0"},
        {"FormatoNumeroTesto 123.456", testo(4, 123.456), " 123.5", " 123,5"},
        {"FormatoNumeroTesto -1234.5", testo(4, -1234.5), "-1,235", "-1.235"},
        {"FormatoNumeroTesto short", testo(4, 12), " 12", " 12"},
        {"FormatoNumeroTesto never scientific", testo(3, 0.000012345), " 0.00", " 0,00"},
        {"FormatoNumeroCifre 1234.5", cifre(3, 1234.5), " 1,235", " 1.235"},
        {"FormatoNumeroCifre below one", cifre(3, 0.012345), " 1.23E-02", " 1,23E-02"},
        {"FormatoNumeroCifre short", cifre(3, 12), " 12", " 12"},
        {"FormatoNumeroCifre short negative", cifre(3, -2.5), "-2.5", "-2,5"},
        {"FormatoNumeroCifre decimals", cifre(3, 3.14159), " 3.14", " 3,14"},
    });
    // Starting from "x" tells a cleared pattern from an untouched one: 12 is short enough to be
    // shown without a pattern, and the variable must come back empty.
    QString pattern = QStringLiteral("x");
    FormatoNumeroCifre(3, 12, &pattern);
    EXPECT_EQ(pattern, QString());
    FormatoNumeroCifre(3, 0.012345, &pattern);
    EXPECT_EQ(pattern, QStringLiteral("#.00E+00"));
    FormatoNumeroCifre(3, 3.14159, &pattern);
    EXPECT_EQ(pattern, QStringLiteral("#,##0.00"));
}

// TestoRegionale gives up to 15 significant digits without grouping, so 2/3 ends in a rounded 7.
// In a pattern the comma always means grouping and the point decimals; only the output follows the
// setting. A pattern ending in a point leaves a bare separator, and -0.3 rounded to no decimals is
// 0 without a minus.
TEST_F(Formati, RegionalTextAndSeparator) {
    ControllaFormati({
        {"separator", [] { return SeparatoreDecimale(); }, ".", ","},
        {"0.1", [] { return TestoRegionale(0.1); }, "0.1", "0,1"},
        {"small", [] { return TestoRegionale(1.5e-5); }, "1.5E-05", "1,5E-05"},
        {"large", [] { return TestoRegionale(1e15); }, "1E+15", "1E+15"},
        {"15 digits", [] { return TestoRegionale(2.0 / 3.0); }, "0.666666666666667", "0,666666666666667"},
        {"grouped pattern", [] { return FormatoPattern(1234567.8, QStringLiteral("#,#.#")); }, "1,234,567.8",
         "1.234.567,8"},
        {"bare point", [] { return FormatoPattern(2.4, QStringLiteral("#,##0.")); }, "2.", "2,"},
        {"no minus on zero", [] { return FormatoPattern(-0.3, QStringLiteral("#,##0")); }, "0", "0"},
    });
}

// Positions count from 1: in 1.50E+03 the zero is the fourth character. The search stops at the
// exponent, so E+10, with no mantissa, finds nothing although it ends in 0.
TEST(UltimaCifraZero, FindsTheLastMantissaDigit) {
    struct Caso {
        const char* s;
        bool zero;
        int posizione;
    };
    for (const Caso& c : std::vector<Caso>{{"1.50E+03", true, 4},
                                           {"1.5E+00", false, 0},
                                           {"10", true, 2},
                                           {"1.5", false, 0},
                                           {"", false, 0},
                                           {"E+10", false, 0}}) {
        int pos = 0;
        EXPECT_EQ(UltimaCifraZero(QString::fromLatin1(c.s), pos), c.zero) << c.s;
        // The position is compared only when a zero was found; the 0 in the other rows is a
        // filler.
        if (c.zero) EXPECT_EQ(pos, c.posizione) << c.s;
    }
}

// Text that is too long loses its start, so the rightmost characters survive: abcdefg in 5 becomes
// cdefg.
TEST(AllineaADestra, CutsOrPads) {
    EXPECT_EQ(AllineaADestra(5, QStringLiteral("abcdefg")), QStringLiteral("cdefg"));
    EXPECT_EQ(AllineaADestra(5, QStringLiteral("ab")), QStringLiteral("   ab"));
    EXPECT_EQ(AllineaADestra(2, QStringLiteral("ab")), QStringLiteral("ab"));
}

namespace {

// The fewest significant digits whose correctly rounded decimal reads back as
// v, found through printf: the independent route for the single's text.
int CifreMinime(float v) {
    char buf[64];
    // Nine significant digits tell any two finite singles apart, so the loop finds a match for
    // each of them; a NaN equals nothing and ends at -1.
    for (int d = 1; d <= 9; ++d) {
        // The precision is d - 1 because %e already writes one digit before the point. Widening to
        // double is exact, so printf rounds the single's true value.
        std::snprintf(buf, sizeof buf, "%.*e", d - 1, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) return d;
    }
    return -1;
}

// Significant digits of a single's text: the mantissa without point, sign,
// leading and trailing zeros.
int CifreTesto(const QString& t) {
    // The exponent is cut first, or its digits would be counted as well.
    QString m = t.left(t.indexOf(u'E') < 0 ? t.size() : t.indexOf(u'E'));
    // The sign and separators must go before the zeros are stripped: -0.0012 becomes 00012 and
    // then 12, two digits. A text of zero ends up with none.
    m.remove(u'-').remove(u'.').remove(u',');
    while (m.startsWith(u'0')) m.remove(0, 1);
    while (m.endsWith(u'0')) m.chop(1);
    return static_cast<int>(m.size());
}

} // namespace

// Every finite single, through its text and back, is the same single, with
// no more digits than it needs: what a box shows reads back as its value.
// A single's value as typed: the double of the decimal the file writes of
// it, not the single widened (43.38f is 43.380001068115234).
TEST(SingoloComeDigitato, IsTheDoubleOfTheDecimalTheFileWrites) {
    // The comparison is exact, so each double literal must be the decimal that the single's text
    // carries. The rows reach from near the largest single down to 1e-45f, the smallest one above
    // zero.
    const struct {
        float singolo;
        double digitato;
    } casi[] = {{43.38f, 43.38},   {-33.74f, -33.74},     {0.1f, 0.1},      {1.2e-5f, 1.2e-5},
                {20.0f, 20.0},     {0.33333334f, 0.33333334}, {3.4e38f, 3.4e38}, {1e-45f, 1e-45},
                {0.0f, 0.0}};
    for (const auto& c : casi) EXPECT_EQ(SingoloComeDigitato(c.singolo), c.digitato) << c.singolo;
    EXPECT_NE(SingoloComeDigitato(43.38f), static_cast<double>(43.38f));
    EXPECT_TRUE(std::isnan(SingoloComeDigitato(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(SingoloComeDigitato(-std::numeric_limits<float>::infinity()), -std::numeric_limits<double>::infinity());
    // Every single read back from its text gives the same single.
    std::mt19937 caso(20261217);
    // Drawing all 32 bits reaches both signs and every exponent, subnormal numbers included;
    // infinities and NaNs also turn up and are skipped below.
    std::uniform_int_distribution<std::uint32_t> bit;
    for (int k = 0; k < 100000; ++k) {
        const std::uint32_t b = bit(caso);
        float v;
        std::memcpy(&v, &b, sizeof v);
        if (!std::isfinite(v)) continue;
        const double d = SingoloComeDigitato(v);
        ASSERT_EQ(static_cast<float>(d), v) << v;
        // Ties the two functions together: the double must equal exactly what strtod reads from
        // the text with a point. The Latin-1 temporary lives until the end of the expression, so
        // its pointer stays valid during the call.
        ASSERT_EQ(d, std::strtod(TestoSingoloPunto(v).toLatin1().constData(), nullptr)) << v;
    }
}

TEST(TestoSingolo, ReadsBackAsTheSameSingleWithTheFewestDigits) {
    std::mt19937 caso(20261215);
    std::uniform_int_distribution<std::uint32_t> bit;
    std::uniform_real_distribution<double> scala(-12, 12);
    int provati = 0;
    for (int k = 0; k < 200000; ++k) {
        // Half raw bit patterns (every exponent), half values of working size.
        float v;
        if (k % 2 == 0) {
            const std::uint32_t b = bit(caso);
            std::memcpy(&v, &b, sizeof v);
        } else {
            v = static_cast<float>(std::pow(10.0, scala(caso)) * (bit(caso) % 2 ? 1 : -1));
        }
        // Zero is left out because the two counts differ for it: CifreTesto strips every digit and
        // gives 0, while CifreMinime gives 1.
        if (!std::isfinite(v) || v == 0) continue;
        ++provati;
        const QString punto = TestoSingoloPunto(v);
        ASSERT_EQ(std::strtof(punto.toLatin1().constData(), nullptr), v) << punto.toStdString();
        ASSERT_EQ(CifreTesto(punto), CifreMinime(v)) << punto.toStdString();
        // The text must also read back under either decimal sign, with the other sign set for
        // grouping, so writer and reader have to follow the same setting.
        for (QChar decimale : {QChar(u'.'), QChar(u',')}) {
            SeparatoriProvvisori sep(decimale, decimale == u'.' ? u',' : u'.');
            ASSERT_EQ(static_cast<float>(NumeroDaTesto(TestoSingolo(v))), v) << TestoSingolo(v).toStdString();
        }
    }
    // Guards against a loop that skips nearly everything and passes. Only about one raw pattern in
    // 256 is infinite or NaN, some 400 of the 100000 drawn.
    EXPECT_GT(provati, 190000);
}
