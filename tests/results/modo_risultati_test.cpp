// The result-set list of results mode: entry texts by analysis type, the
// spectral and envelope entries, the result set each entry stands for, the
// load-case name beside the list and the analysis panel.

#include "common/NumeriRegionali.h"
#include "model/StatoModello.h"
#include "results/ModoRisultati.h"

#include <gtest/gtest.h>

using namespace brumak;

namespace {

// Fixture for the tests that drive the results list through the one shared state returned by
// Stato(). The list functions take their input from that state, so a test sets the fields first,
// then calls VociRisultati and the selection functions. The two helpers keep the counts and the
// 1-based arrays in step.
class ListaRisultati : public ::testing::Test {
protected:
    // The state outlives a single test, so it is emptied before the initial load case is set;
    // otherwise fields left by an earlier test would shape the list.
    void SetUp() override {
        auto& s = Stato();
        s.Azzera();
        s.AzzeraContatoriModello();
        s.ImpostaLoadCaseIniziale();
    }
    void TearDown() override { Stato().Azzera(); }
    // Sets nLoadCases and the names together. Names are read from index 1 up, so "G", the first of
    // the QStringList, lands at index 1; index 0 exists but is not filled here.
    static void LoadCases(const QStringList& nomi) {
        auto& s = Stato();
        s.nLoadCases = static_cast<int>(nomi.size());
        s.NomiLoadCases.ReDim(0, s.nLoadCases);
        for (int i = 1; i <= s.nLoadCases; ++i) s.NomiLoadCases(i) = nomi[i - 1];
    }
    // Fills the modes with their frequencies, which the entries print in Hz as given. The flags in
    // inclusi are read by position without a check, so it needs at least as many items as f.
    // nSoluzioni is not touched: a test that depends on it sets it itself.
    static void Modi(const std::vector<double>& f, const std::vector<bool>& inclusi, int srss) {
        auto& s = Stato();
        s.nModi = static_cast<int>(f.size());
        s.Autovalori.ReDim(1, s.nModi);
        s.ModiInclusi.ReDim(1, s.nModi);
        for (int m = 1; m <= s.nModi; ++m) {
            s.Autovalori(m) = f[m - 1];
            s.ModiInclusi(m) = inclusi[m - 1];
        }
        s.CombinaSRSS = srss;
    }
};

TEST_F(ListaRisultati, ModesStepsAndIncrements) {
    auto& s = Stato();
    // -1 turns results mode on and 0 means input; the last test checks both values.
    s.ModoRisultati = -1;
    s.TipoAnalisi = AnalisiFrequenze;
    s.nSoluzioni = 2;
    s.Autovalori = Vettore<double>{1.2345, 12.5};
    EXPECT_EQ(VociRisultati(), (QStringList{"Mode:1 [1.2345E+00 Hz]", "Mode:2 [1.2500E+01 Hz]"}));
    s.TipoAnalisi = AnalisiBuckling;
    s.nSoluzioni = 1;
    s.Autovalori = Vettore<double>{3.2};
    EXPECT_EQ(VociRisultati(), QStringList{"Mode:1 [3.2000E+00]"});

    s.TipoAnalisi = AnalisiDinamicaLineare;
    s.nSoluzioni = 3;
    s.TabellaPassi.ReDim(1, 3, 1, 1);
    // Rows are steps and column 1 is the time. Row 3 is the only one written, hence the check on
    // at(2), the third entry counted from zero.
    s.TabellaPassi(3, 1) = 0.03;
    EXPECT_EQ(VociRisultati().at(2), "Step: 3 Time: 0.030 s");
    s.TipoAnalisi = AnalisiPushOver;
    s.nSoluzioni = 12;
    s.TabellaPassi.ReDim(1, 12, 1, 2);
    s.TabellaPassi(12, 1) = 12;
    // For push-over the load factor comes from column 2. The non-linear static check below reuses
    // the same table, and only the wording changes, from "Step" to "Inc".
    s.TabellaPassi(12, 2) = 0.5;
    EXPECT_EQ(VociRisultati().at(11), "Step: 12   Load Factor: 0.500");
    s.TipoAnalisi = AnalisiStaticaNonLineare;
    EXPECT_EQ(VociRisultati().at(11), "Inc: 12   Load Factor: 0.500");
}

TEST_F(ListaRisultati, LinearStaticEnvelopeEntry) {
    LoadCases({"G", "Q", "W"});
    auto& s = Stato();
    s.TipoAnalisi = AnalisiLineareStatica;
    s.nSoluzioni = 3;
    s.nInviluppo = 3;
    // ModoRisultati has not been set in this test yet, so this relies on SetUp leaving results
    // mode off.
    EXPECT_EQ(VociRisultati().size(), 3) << "no envelope entry outside results mode";
    s.ModoRisultati = -1;
    const QStringList voci = VociRisultati();
    EXPECT_EQ(voci, (QStringList{"1: G", "2: Q", "3: W", "4: [Envelope]"}));
    // The entry number counts from 1 while voci counts from 0, so entry 4 goes with voci.at(3).
    // The envelope's result set comes after the three solutions: 3 + 1 = 4.
    EXPECT_TRUE(SelezionaVoce(4, static_cast<int>(voci.size()), voci.at(3)));
    EXPECT_EQ(s.iResultsCase, 4);
    EXPECT_EQ(s.iLoadCase, 4);
    // The current case beyond the list selects the last entry.
    s.iLoadCase = 7;
    EXPECT_EQ(VoceLoadCaseIniziale(4), 4);
    s.iLoadCase = 2;
    EXPECT_EQ(VoceLoadCaseIniziale(4), 2);
    // An empty list has no entry to select, so the answer is 0 even though iLoadCase is 2.
    EXPECT_EQ(VoceLoadCaseIniziale(0), 0);
}

TEST_F(ListaRisultati, SpectralEntriesAndTheModeTheyShow) {
    auto& s = Stato();
    s.ModoRisultati = -1;
    s.TipoAnalisi = AnalisiSpettrale;
    // Mode 2 is left out, so entry numbers and mode numbers part: entry 2 is mode 3.
    Modi({2, 3, 5}, {true, false, true}, 1);
    const QStringList voci = VociRisultati();
    EXPECT_EQ(voci, (QStringList{"1: Spectral-Mode 1 [2.0000E+00 Hz]", "2: Spectral-Mode 3 [5.0000E+00 Hz]",
                                 "3: Spectral-SRSS "}));
    EXPECT_TRUE(SelezionaVoce(2, static_cast<int>(voci.size()), voci.at(1)));
    // The result set follows the mode number, not the place in the list.
    EXPECT_EQ(s.iResultsCase, 3);
    EXPECT_EQ(s.iLoadCase, 3);
    EXPECT_TRUE(SelezionaVoce(3, static_cast<int>(voci.size()), voci.at(2)));
    // The SRSS set comes after all three modes, the excluded one included: 3 + 1 = 4.
    EXPECT_EQ(s.iResultsCase, 4);
}

TEST_F(ListaRisultati, CombinationOfSpectralAndStaticResults) {
    LoadCases({"G", "Q"});
    auto& s = Stato();
    s.ModoRisultati = -1;
    s.TipoAnalisi = AnalisiCombinazioneSpettraleStatica;
    s.nRisultatiStatici = 2;
    Modi({1, 2, 4}, {true, true, true}, 0);
    // Two static sets plus three modes; the envelope's result set is the next one, 6.
    s.nSoluzioni = 5;
    QStringList voci = VociRisultati();
    ASSERT_EQ(voci.size(), 6);
    EXPECT_EQ(voci.at(2), "3: Spectral-Mode 1 [1.0000E+00 Hz]");
    EXPECT_EQ(voci.at(4), "5: Spectral-Mode 3 [4.0000E+00 Hz]");
    EXPECT_EQ(voci.at(5), "6: [Envelope]");
    EXPECT_EQ(VoceLoadCaseIniziale(6), 6);
    EXPECT_TRUE(SelezionaVoce(6, static_cast<int>(voci.size()), voci.at(5)));
    EXPECT_EQ(s.iResultsCase, 6);
    EXPECT_TRUE(SelezionaVoce(4, static_cast<int>(voci.size()), voci.at(3)));
    EXPECT_EQ(s.iResultsCase, 4);
    EXPECT_EQ(s.iLoadCase, 4);
    // SRSS on: its entry is number 6, and so is the envelope's.
    s.CombinaSRSS = 1;
    // The envelope's printed number is static sets plus modes plus one, 2 + 3 + 1 = 6, whether
    // SRSS is on or modes are left out. Printed numbers can therefore repeat or skip, and only the
    // position identifies an entry.
    voci = VociRisultati();
    ASSERT_EQ(voci.size(), 7);
    EXPECT_EQ(voci.at(5), "6: Spectral-SRSS ");
    EXPECT_EQ(voci.at(6), "6: [Envelope]");
    // Modes 1 and 3 included: entries 3 and 4, the envelope still 6.
    Modi({1, 2, 4}, {true, false, true}, 0);
    voci = VociRisultati();
    EXPECT_EQ(voci, (QStringList{"1: G", "2: Q", "3: Spectral-Mode 1 [1.0000E+00 Hz]",
                                 "4: Spectral-Mode 3 [4.0000E+00 Hz]", "6: [Envelope]"}));
    EXPECT_TRUE(SelezionaVoce(4, static_cast<int>(voci.size()), voci.at(3)));
    // Two static sets, then mode 3 at its own place among all the modes, though it is the second
    // one listed.
    EXPECT_EQ(s.iResultsCase, 2 + 3);
}

// An entry that stands for no result set held changes nothing: the SRSS set
// exists only when it was combined, and a position outside the list is no entry.
TEST_F(ListaRisultati, SelectionPastTheEndOfTheListChangesNothing) {
    auto& s = Stato();
    s.ModoRisultati = -1;
    s.TipoAnalisi = AnalisiSpettrale;
    Modi({2, 3, 5}, {true, false, true}, 0);
    const QStringList voci = VociRisultati();
    ASSERT_EQ(voci.size(), 2);
    // Entry number, SRSS flag and expected mode, where 0 means that the entry stands for nothing.
    struct Caso {
        int k, srss, modo;
    };
    // With modes 1 and 3 included, entry 3 exists only with SRSS on and gives 3 + 1 = 4; entry 4
    // is past the end even then.
    for (const Caso& c : {Caso{1, 0, 1}, Caso{2, 0, 3}, Caso{3, 0, 0}, Caso{0, 0, 0}, Caso{3, 1, 4}, Caso{4, 1, 0}}) {
        s.CombinaSRSS = c.srss;
        EXPECT_EQ(ModoDaIndiceCombo(c.k), c.modo) << "entry " << c.k << " SRSS " << c.srss;
    }
    s.CombinaSRSS = 0;
    // A known value in both fields, so that a refused selection which still wrote one of them
    // would show.
    s.iResultsCase = s.iLoadCase = 3;
    // A stale third entry (the list filled while SRSS was on) and positions outside the list.
    EXPECT_FALSE(SelezionaVoce(3, 3, QStringLiteral("3: Spectral-SRSS ")));
    EXPECT_FALSE(SelezionaVoce(3, 2, QStringLiteral("")));
    // The text is a valid one, but position 0 is refused all the same.
    EXPECT_FALSE(SelezionaVoce(0, 2, voci.at(0)));
    EXPECT_EQ(s.iResultsCase, 3);
    EXPECT_EQ(s.iLoadCase, 3);

    // Static load cases past the list are no entries either.
    s.TipoAnalisi = AnalisiLineareStatica;
    EXPECT_FALSE(SelezionaVoce(5, 4, QStringLiteral("")));
    EXPECT_EQ(s.iResultsCase, 3);
    EXPECT_TRUE(SelezionaVoce(4, 4, QStringLiteral("4: [Envelope]")));
    EXPECT_EQ(s.iResultsCase, 4);
}

TEST_F(ListaRisultati, CombinationEnvelopeIsOnlyTheLastEntry) {
    // A load case named like the envelope entry is still a load case.
    LoadCases({"Snow [Envelope]", "Q"});
    auto& s = Stato();
    s.ModoRisultati = -1;
    s.TipoAnalisi = AnalisiCombinazioneSpettraleStatica;
    s.nRisultatiStatici = 2;
    Modi({1, 2, 4}, {false, true, true}, 1);
    // Two static sets, three modes and the SRSS set, so the envelope's result set is 7 although
    // its entry is number 6.
    s.nSoluzioni = 6;
    const QStringList voci = VociRisultati();
    ASSERT_EQ(voci, (QStringList{"1: Snow [Envelope]", "2: Q", "3: Spectral-Mode 2 [2.0000E+00 Hz]",
                                 "4: Spectral-Mode 3 [4.0000E+00 Hz]", "5: Spectral-SRSS ", "6: [Envelope]"}));
    const int n = static_cast<int>(voci.size());
    // The text contains "[Envelope]", yet position 1 must give the first static set.
    EXPECT_TRUE(SelezionaVoce(1, n, voci.at(0)));
    EXPECT_EQ(s.iResultsCase, 1);
    EXPECT_EQ(s.iLoadCase, 1);
    // Entries 3, 4, 5: modes 2 and 3 and the SRSS set after the two static sets.
    for (int p : {3, 4, 5}) EXPECT_EQ(iResultsCase9(p), 2 + p - 1) << p;
    // The envelope is not a spectral entry, so this lookup answers 0 and SelezionaVoce below gives
    // it set 7.
    EXPECT_EQ(iResultsCase9(6), 0);
    EXPECT_TRUE(SelezionaVoce(5, n, voci.at(4)));
    EXPECT_EQ(s.iResultsCase, 2 + 3 + 1);
    EXPECT_TRUE(SelezionaVoce(6, n, voci.at(5)));
    EXPECT_EQ(s.iResultsCase, 7);
    EXPECT_EQ(s.iLoadCase, 7);
}

TEST_F(ListaRisultati, LoadCaseBesideTheListAndAnalysisPanel) {
    LoadCases({"Dead", "Live", "Wind"});
    auto& s = Stato();
    // Both flags are filled by TestoLoadCaseRisultati and reused from call to call.
    bool mostra = false, cambia = false;
    s.TipoAnalisi = AnalisiBuckling;
    s.iLoadCaseBuckling = 2;
    EXPECT_EQ(TestoLoadCaseRisultati(mostra, cambia), "Live");
    EXPECT_TRUE(mostra);
    s.TipoAnalisi = AnalisiPushOver;
    // Several load cases are joined by " + " in the order of the vector: 1 and 3 give "Dead +
    // Wind".
    s.LoadCasesPushOver = Vettore<int>{1, 3};
    EXPECT_EQ(TestoLoadCaseRisultati(mostra, cambia), "Dead + Wind");
    s.TipoAnalisi = AnalisiDinamicaNonLineare;
    TestoLoadCaseRisultati(mostra, cambia);
    EXPECT_FALSE(cambia);
    s.TipoAnalisi = AnalisiFrequenze;
    TestoLoadCaseRisultati(mostra, cambia);
    EXPECT_FALSE(mostra);
    EXPECT_TRUE(cambia);

    s.ModoRisultati = 0;
    EXPECT_FALSE(RisultatiAttivi());
    EXPECT_EQ(TestoPannelloAnalisi(), "Input");
    s.ModoRisultati = -1;
    EXPECT_TRUE(RisultatiAttivi());
    s.TipoAnalisi = AnalisiLineareStatica;
    EXPECT_EQ(TestoPannelloAnalisi(), "[LINEAR STATIC]");
    s.TipoAnalisi = AnalisiStaticaNonLineare;
    EXPECT_EQ(TestoPannelloAnalisi(), "[NON LINEAR STATIC]");
    s.TipoAnalisi = AnalisiCombinazioneSpettraleStatica;
    // The combination has no panel text, even with results mode on.
    EXPECT_EQ(TestoPannelloAnalisi(), "");
}

} // namespace
