// Display units: labels, factors, formatted values, typed values and the
// round trip SI -> display -> SI.
#include "common/NumeriRegionali.h"
#include "common/Unita.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace brumak;

namespace {

// Checks the way from SI values to displayed numbers and labels and back from typed text to SI.
// The chosen units are program-wide state that the functions consult at each call, so a test sets
// them first, mostly through Imposta, and then converts. Each test starts from the defaults (m,
// MPa, t, kN, and cm for sections) with "." as decimal and "," for thousands, and the units are
// reset after it. Moment and force per length have no unit of their own: they combine those of
// force and length.
class UnitaVisualizzate : public ::testing::Test {
protected:
    void SetUp() override { UnitaDefault(); }
    void TearDown() override { Unita().Reset(); }
    SeparatoriProvvisori sep{u'.', u','};
};

// The text is stored unchecked, which lets the tests put in unknown units such as "CM" or an empty
// one.
void Imposta(IndiceUnita i, const char* testo) { UnitaCorrenti()(i) = QString::fromLatin1(testo); }

// The text a double is stored with in the model file: 15 significant digits.
std::string Memorizzato(double v) {
    // Sign, 15 digits, point and an exponent such as e-308 take 22 characters, so 40 leave room
    // for the closing zero.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

} // namespace

TEST_F(UnitaVisualizzate, DefaultsAndLabels) {
    EXPECT_FALSE(NoUnits());
    EXPECT_EQ(UnitaLunghezzaLabel(), QStringLiteral("m"));
    EXPECT_EQ(UnitaTensioneLabel(), QStringLiteral("MPa"));
    EXPECT_EQ(UnitaMassaLabel(), QStringLiteral("t"));
    EXPECT_EQ(UnitaForzaLabel(), QStringLiteral("kN"));
    EXPECT_EQ(UnitaSezioneLabel(true), QStringLiteral("(cm)"));
    EXPECT_EQ(UnitaForzaSuLunghezzaLabel(), QStringLiteral("kN/m"));
    EXPECT_EQ(UnitaMomentoLabel(true), QStringLiteral("(kNm)"));
    // The first argument asks for the brackets, the second for the power.
    EXPECT_EQ(UnitaSezionePotenzaLabel(true, true), QStringLiteral("(cm^4)"));
    EXPECT_EQ(UnitaSezionePotenzaLabel(false, false), QStringLiteral("cm"));
    EXPECT_EQ(UnitaModuloResistenzaLabel(false, true), QStringLiteral("cm^3"));

    // Clearing the unit texts is not the same as switching units off: the brackets are still
    // written, around nothing, and NoUnits() stays false.
    UnitaAzzera();
    EXPECT_EQ(UnitaLunghezzaLabel(true), QStringLiteral("()"));
    EXPECT_FALSE(NoUnits());
}

// The first character is the sign's place, blank for a positive number, as " 1.5" against "-1.5"
// shows. The values are converted before they are written: 2.1e11 Pa are 210000 MPa, and an
// inertia of 8.356e-5 m^4 times 1e8 is 8356 cm^4.
TEST_F(UnitaVisualizzate, DefaultTexts) {
    EXPECT_EQ(FormatoTensione(2.1e11), QStringLiteral(" 210,000"));
    EXPECT_EQ(FormatoLunghezza(1.5), QStringLiteral(" 1.5"));
    EXPECT_EQ(FormatoInerzia(8.356e-5), QStringLiteral(" 8,356"));
    EXPECT_EQ(FormatoArea(0.00285), QStringLiteral(" 28.5"));
    EXPECT_EQ(FormatoModuloResistenza(1.2e-4), QStringLiteral(" 120"));
    EXPECT_EQ(FormatoForzaSuLunghezza(12500), QStringLiteral(" 12.5"));
    EXPECT_EQ(FormatoMomento(250000), QStringLiteral(" 250"));
    EXPECT_EQ(FormatoMassa(7850), QStringLiteral(" 7.85"));
    EXPECT_EQ(FormatoForza(-1500), QStringLiteral("-1.5"));
    EXPECT_EQ(FormatoAdimensionale(0.3), QStringLiteral(" 0.3"));
    // Other digit counts: n digits in n + 6 characters.
    EXPECT_EQ(FormatoLunghezza(1.23456789, 6), QStringLiteral(" 1.23457"));
    // 2 digits leave 8 characters; 123,456,789 needs 11, so the exponent form is used.
    EXPECT_EQ(FormatoValore(123456789.0, 2), QStringLiteral(" 1.2E+08"));
}

TEST_F(UnitaVisualizzate, CombinedUnitsFollowForceAndLength) {
    Imposta(UnitaLunghezza, "cm");
    // 250000 Nm are 250 kNm, and 100 times as many kNcm. A force per length goes the other way:
    // 12.5 kN/m are 0.125 kN/cm.
    EXPECT_DOUBLE_EQ(MomentoVisualizzato(250000), 25000);  // kNcm
    EXPECT_DOUBLE_EQ(ForzaSuLunghezzaVisualizzata(12500), 0.125);  // kN/cm
    EXPECT_EQ(UnitaMomentoLabel(), QStringLiteral("kNcm"));
    EXPECT_EQ(UnitaForzaSuLunghezzaLabel(), QStringLiteral("kN/cm"));
    EXPECT_DOUBLE_EQ(MomentoSI(25000), 250000);
    EXPECT_DOUBLE_EQ(ForzaSuLunghezzaSI(0.125), 12500);
    // Section quantities follow the section unit, not the length unit.
    Imposta(UnitaSezione, "mm");
    // 1e-4 m^2 are 100 mm^2; by the length unit, still cm, the result would be 1.
    EXPECT_DOUBLE_EQ(AreaVisualizzata(1e-4), 100);
    // Now the reverse, with the finer unit on the length: an area that followed it would give 100
    // again.
    Imposta(UnitaLunghezza, "mm");
    Imposta(UnitaSezione, "m");
    EXPECT_DOUBLE_EQ(AreaVisualizzata(1e-4), 1e-4);
}

// Display value of 1 SI unit, for every option of every group (factors by hand).
TEST_F(UnitaVisualizzate, FactorsOfEveryOption) {
    struct Caso {
        IndiceUnita indice;
        const char* unita;
        // Pointer to the conversion under test, so that one loop covers all the groups.
        double (*conversione)(double);
        double atteso;
    };
    const std::vector<Caso> casi = {
        {UnitaLunghezza, "m", LunghezzaVisualizzata, 1},     {UnitaLunghezza, "cm", LunghezzaVisualizzata, 100},
        {UnitaLunghezza, "mm", LunghezzaVisualizzata, 1000}, {UnitaTensione, "Pa", TensioneVisualizzata, 1},
        {UnitaTensione, "kPa", TensioneVisualizzata, 1e-3},  {UnitaTensione, "MPa", TensioneVisualizzata, 1e-6},
        {UnitaMassa, "kg", MassaVisualizzata, 1},            {UnitaMassa, "t", MassaVisualizzata, 1e-3},
        {UnitaMassa, "g", MassaVisualizzata, 1e3},           {UnitaForza, "N", ForzaVisualizzata, 1},
        {UnitaForza, "kN", ForzaVisualizzata, 1e-3},         {UnitaForza, "MN", ForzaVisualizzata, 1e-6},
        {UnitaSezione, "m", AreaVisualizzata, 1},            {UnitaSezione, "cm", AreaVisualizzata, 1e4},
        {UnitaSezione, "mm", AreaVisualizzata, 1e6},         {UnitaSezione, "m", InerziaVisualizzata, 1},
        {UnitaSezione, "cm", InerziaVisualizzata, 1e8},      {UnitaSezione, "mm", InerziaVisualizzata, 1e12},
        {UnitaSezione, "cm", ModuloResistenzaVisualizzato, 1e6},
        {UnitaSezione, "mm", ModuloResistenzaVisualizzato, 1e9},
        // Unit texts are compared exactly: anything else converts as SI.
        {UnitaLunghezza, "CM", LunghezzaVisualizzata, 1},    {UnitaForza, "kn", ForzaVisualizzata, 1},
        {UnitaMassa, "", MassaVisualizzata, 1},
    };
    for (const auto& c : casi) {
        // Back to the defaults at each row, so a unit set by the row before cannot influence this
        // one.
        UnitaDefault();
        Imposta(c.indice, c.unita);
        EXPECT_DOUBLE_EQ(c.conversione(1.0), c.atteso) << c.unita;
    }
    Imposta(UnitaMassa, "t");
    EXPECT_DOUBLE_EQ(MassaSI(2), 2000);
    Imposta(UnitaMassa, "g");
    EXPECT_DOUBLE_EQ(MassaVisualizzata(1), 1000);
}

TEST_F(UnitaVisualizzate, NoUnitsTurnsEverythingOff) {
    // The switch outranks the unit texts: the defaults are still set, yet labels come out empty,
    // even without brackets, and conversions return their argument.
    NoUnits() = true;
    for (auto etichetta : {UnitaLunghezzaLabel, UnitaTensioneLabel, UnitaMassaLabel, UnitaForzaLabel,
                           UnitaSezioneLabel, UnitaForzaSuLunghezzaLabel, UnitaMomentoLabel}) {
        EXPECT_EQ(etichetta(false), QString());
        EXPECT_EQ(etichetta(true), QString());
    }
    EXPECT_EQ(UnitaSezionePotenzaLabel(true, true), QString());
    EXPECT_EQ(UnitaModuloResistenzaLabel(true, true), QString());
    const double v = 1234.5;
    // Compared exactly: the value must pass through untouched, not be scaled and scaled back.
    for (auto conv : {LunghezzaVisualizzata, ForzaVisualizzata, TensioneVisualizzata, MassaVisualizzata,
                      AreaVisualizzata, InerziaVisualizzata, ModuloResistenzaVisualizzato,
                      ForzaSuLunghezzaVisualizzata, MomentoVisualizzato, LunghezzaSI, ForzaSI, TensioneSI, MassaSI,
                      AreaSI, InerziaSI, ForzaSuLunghezzaSI, MomentoSI})
        EXPECT_EQ(conv(v), v);
    EXPECT_EQ(FormatoTensione(2.1e11), QStringLiteral(" 2.1E+11"));
}

TEST_F(UnitaVisualizzate, TypedValuesUnderBothSettings) {
    Imposta(UnitaLunghezza, "cm");
    {
        // Overrides the fixture's separators for this block only; the lines after it read "." as
        // the decimal again.
        SeparatoriProvvisori it(u',', u'.');
        EXPECT_DOUBLE_EQ(LeggeLunghezza(QStringLiteral("1,5")), 0.015);
        // The point is a thousands character here: 210000 MPa, not 210.
        EXPECT_DOUBLE_EQ(LeggeTensione(QStringLiteral("210.000")), 2.1e11);
        EXPECT_DOUBLE_EQ(LeggeMomento(QStringLiteral("25.000")), 250000);  // kNcm
    }
    EXPECT_DOUBLE_EQ(LeggeLunghezza(QStringLiteral("1.5")), 0.015);
    // 1500 kN. Under the Italian settings of the block above the same text would mean 1.5 kN.
    EXPECT_DOUBLE_EQ(LeggeForza(QStringLiteral("1,500")), 1.5e6);
    EXPECT_DOUBLE_EQ(LeggeMassa(QStringLiteral("2")), 2000);
    EXPECT_DOUBLE_EQ(LeggeArea(QStringLiteral("28.5")), 0.00285);
    EXPECT_DOUBLE_EQ(LeggeInerzia(QStringLiteral("8356")), 8.356e-5);
    EXPECT_DOUBLE_EQ(LeggeForzaSuLunghezza(QStringLiteral("0.125")), 12500);

    struct Casella {
        QString t;
        QString text() const { return t; }
    };
    const Casella c{QStringLiteral("250")};
    // A control is accepted by pointer as well: its 250 cm are 2.5 m.
    EXPECT_DOUBLE_EQ(LeggeLunghezza(&c), 2.5);
}

// Values as the model file stores them (15 significant digits) come back to
// the same stored text after a trip to any display unit and back.
TEST_F(UnitaVisualizzate, RoundTripKeepsTheStoredPrecision) {
    // A conversion, its inverse, the unit entry both depend on, and the texts to try in that
    // entry.
    struct Coppia {
        const char* nome;
        double (*visualizza)(double);
        double (*si)(double);
        IndiceUnita indice;
        std::vector<const char*> opzioni;
    };
    const std::vector<Coppia> coppie = {
        {"length", LunghezzaVisualizzata, LunghezzaSI, UnitaLunghezza, {"m", "cm", "mm"}},
        {"stress", TensioneVisualizzata, TensioneSI, UnitaTensione, {"Pa", "kPa", "MPa"}},
        {"mass", MassaVisualizzata, MassaSI, UnitaMassa, {"kg", "t", "g"}},
        {"force", ForzaVisualizzata, ForzaSI, UnitaForza, {"N", "kN", "MN"}},
        {"area", AreaVisualizzata, AreaSI, UnitaSezione, {"m", "cm", "mm"}},
        {"inertia", InerziaVisualizzata, InerziaSI, UnitaSezione, {"m", "cm", "mm"}},
    };
    std::mt19937_64 gen(20240611);
    // Whole numbers of exactly 15 digits, as many as the stored text keeps.
    std::uniform_int_distribution<long long> mantissa(100000000000000LL, 999999999999999LL);
    std::uniform_int_distribution<int> esponente(-16, 12);
    std::vector<double> valori = {1, 0.1, 2.1e11, 8.356e-5, 0.00285, 12500, 250000, 7850, -4.2, 9.99999999999999e2};
    for (int i = 0; i < 2000; ++i) {
        // Taking 14 off the exponent puts the point after the first digit: 123456789012345 with an
        // exponent of 3 becomes 123456789012345e-11, or 1234.56789012345.
        const std::string t = std::to_string(mantissa(gen)) + "e" + std::to_string(esponente(gen) - 14);
        valori.push_back((i % 2 ? -1 : 1) * std::stod(t));
    }

    // Compares stored texts, not doubles: each conversion may round, so the last bits can differ
    // where 15 digits still agree. A failed ASSERT leaves only this lambda, so one bad unit
    // reports a single value and the loops below go on to the next.
    auto controlla = [&](const char* nome, auto visualizza, auto si) {
        for (double v : valori) {
            const double indietro = si(visualizza(v));
            ASSERT_EQ(Memorizzato(indietro), Memorizzato(v)) << nome << " " << Memorizzato(v);
        }
    };
    for (const auto& c : coppie)
        for (const char* u : c.opzioni) {
            UnitaDefault();
            Imposta(c.indice, u);
            controlla((std::string(c.nome) + " " + u).c_str(), c.visualizza, c.si);
        }
    // The combined quantities depend on two entries, so all nine pairs of force and length are
    // tried.
    for (const char* f : {"N", "kN", "MN"})
        for (const char* l : {"m", "cm", "mm"}) {
            UnitaDefault();
            Imposta(UnitaForza, f);
            Imposta(UnitaLunghezza, l);
            controlla("force per length", ForzaSuLunghezzaVisualizzata, ForzaSuLunghezzaSI);
            controlla("moment", MomentoVisualizzato, MomentoSI);
        }
}
