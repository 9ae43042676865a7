// The result-set list of results mode: entry texts by analysis type, the
// spectral and envelope entries, the result set each entry stands for, the
// load-case name beside the list and the analysis panel.

#include "common/NumeriRegionali.h"
#include "model/StatoModello.h"
#include "results/ModoRisultati.h"

#include <gtest/gtest.h>

using namespace brumak;

namespace {

class ListaRisultati : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = Stato();
        s.Azzera();
        s.AzzeraContatoriModello();
        s.ImpostaLoadCaseIniziale();
    }
    void TearDown() override { Stato().Azzera(); }
    static void LoadCases(const QStringList& nomi) {
        auto& s = Stato();
        s.nLoadCases = static_cast<int>(nomi.size());
        s.NomiLoadCases.ReDim(0, s.nLoadCases);
        for (int i = 1; i <= s.nLoadCases; ++i) s.NomiLoadCases(i) = nomi[i - 1];
    }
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
    s.TabellaPassi(3, 1) = 0.03;
    EXPECT_EQ(VociRisultati().at(2), "Step: 3 Time: 0.030 s");
    s.TipoAnalisi = AnalisiPushOver;
    s.nSoluzioni = 12;
    s.TabellaPassi.ReDim(1, 12, 1, 2);
    s.TabellaPassi(12, 1) = 12;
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
    EXPECT_EQ(VociRisultati().size(), 3) << "no envelope entry outside results mode";
    s.ModoRisultati = -1;
    const QStringList voci = VociRisultati();
    EXPECT_EQ(voci, (QStringList{"1: G", "2: Q", "3: W", "4: [Envelope]"}));
    SelezionaVoce(4, voci.at(3));
    EXPECT_EQ(s.iResultsCase, 4);
    EXPECT_EQ(s.iLoadCase, 4);
    // The current case beyond the list selects the last entry.
    s.iLoadCase = 7;
    EXPECT_EQ(VoceLoadCaseIniziale(4), 4);
    s.iLoadCase = 2;
    EXPECT_EQ(VoceLoadCaseIniziale(4), 2);
    EXPECT_EQ(VoceLoadCaseIniziale(0), 0);
}

TEST_F(ListaRisultati, SpectralEntriesAndTheModeTheyShow) {
    auto& s = Stato();
    s.ModoRisultati = -1;
    s.TipoAnalisi = AnalisiSpettrale;
    Modi({2, 3, 5}, {true, false, true}, 1);
    const QStringList voci = VociRisultati();
    EXPECT_EQ(voci, (QStringList{"1: Spectral-Mode 1 [2.0000E+00 Hz]", "2: Spectral-Mode 3 [5.0000E+00 Hz]",
                                 "3: Spectral-SRSS "}));
    SelezionaVoce(2, voci.at(1));
    EXPECT_EQ(s.iResultsCase, 3);
    EXPECT_EQ(s.iLoadCase, 3);
    SelezionaVoce(3, voci.at(2));
    EXPECT_EQ(s.iResultsCase, 4);
}

TEST_F(ListaRisultati, CombinationOfSpectralAndStaticResults) {
    LoadCases({"G", "Q"});
    auto& s = Stato();
    s.ModoRisultati = -1;
    s.TipoAnalisi = AnalisiCombinazioneSpettraleStatica;
    s.nRisultatiStatici = 2;
    Modi({1, 2, 4}, {true, true, true}, 0);
    s.nSoluzioni = 5;
    QStringList voci = VociRisultati();
    ASSERT_EQ(voci.size(), 6);
    EXPECT_EQ(voci.at(2), "3: Spectral-Mode 1 [1.0000E+00 Hz]");
    EXPECT_EQ(voci.at(4), "5: Spectral-Mode 3 [4.0000E+00 Hz]");
    EXPECT_EQ(voci.at(5), "6: [Envelope]");
    EXPECT_EQ(VoceLoadCaseIniziale(6), 6);
    SelezionaVoce(6, voci.at(5));
    EXPECT_EQ(s.iResultsCase, 6);
    SelezionaVoce(4, voci.at(3));
    EXPECT_EQ(s.iResultsCase, 4);
    EXPECT_EQ(s.iLoadCase, 4);
    // SRSS on: its entry is number 6, and so is the envelope's.
    s.CombinaSRSS = 1;
    voci = VociRisultati();
    ASSERT_EQ(voci.size(), 7);
    EXPECT_EQ(voci.at(5), "6: Spectral-SRSS ");
    EXPECT_EQ(voci.at(6), "6: [Envelope]");
    // Modes 1 and 3 included: entries 3 and 4, the envelope still 6.
    Modi({1, 2, 4}, {true, false, true}, 0);
    voci = VociRisultati();
    EXPECT_EQ(voci, (QStringList{"1: G", "2: Q", "3: Spectral-Mode 1 [1.0000E+00 Hz]",
                                 "4: Spectral-Mode 3 [4.0000E+00 Hz]", "6: [Envelope]"}));
    SelezionaVoce(4, voci.at(3));
    EXPECT_EQ(s.iResultsCase, 2 + 3);
}

TEST_F(ListaRisultati, LoadCaseBesideTheListAndAnalysisPanel) {
    LoadCases({"Dead", "Live", "Wind"});
    auto& s = Stato();
    bool mostra = false, cambia = false;
    s.TipoAnalisi = AnalisiBuckling;
    s.iLoadCaseBuckling = 2;
    EXPECT_EQ(TestoLoadCaseRisultati(mostra, cambia), "Live");
    EXPECT_TRUE(mostra);
    s.TipoAnalisi = AnalisiPushOver;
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
    EXPECT_EQ(TestoPannelloAnalisi(), "Input");
    s.ModoRisultati = -1;
    s.TipoAnalisi = AnalisiLineareStatica;
    EXPECT_EQ(TestoPannelloAnalisi(), "[LINEAR STATIC]");
    s.TipoAnalisi = AnalisiStaticaNonLineare;
    EXPECT_EQ(TestoPannelloAnalisi(), "[NON LINEAR STATIC]");
    s.TipoAnalisi = AnalisiCombinazioneSpettraleStatica;
    EXPECT_EQ(TestoPannelloAnalisi(), "");
}

} // namespace
