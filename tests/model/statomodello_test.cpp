/*
 * Exercises the global model state reached through Stato() and the functions that work on it. The
 * fixture resets that one shared object around each test, because whatever a test sets would
 * otherwise reach the next one. The tests cover the reset steps, the lookup tables by analysis
 * type, saving and restoring the current cases, and the load cases of the external analyses. The
 * last one sends settings through the record layer to a buffer and back.
 */
#include "model/StatoModello.h"

#include "common/FileRecord.h"
#include "support/MessaggiRegistrati.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace brumak;
using brumak::test::MessaggiRegistrati;

namespace {
// Resets the state on both sides: before, so a test does not depend on what ran earlier, and
// after, so tests outside this fixture do not inherit its values.
class StatoModelloTest : public ::testing::Test {
protected:
    void SetUp() override { Stato().Azzera(); }
    void TearDown() override { Stato().Azzera(); }
};
} // namespace

TEST_F(StatoModelloTest, StartStateHoldsZerosButTheBackground) {
    // Fields are made dirty first, so the checks below show that Azzera restores them and not
    // merely that they started out right.
    Stato().nLoadCases = 5;
    Stato().ColoreSfondo = 0;
    Stato().DirezioneSpettro(2) = 1;
    Stato().Azzera();
    const auto& s = Stato();
    EXPECT_EQ(s.ColoreSfondo, 7);
    EXPECT_EQ(s.nLoadCases, 0);
    EXPECT_EQ(s.TipoAnalisi, 0);
    EXPECT_FALSE(s.Spost.Allocato());
    // Fixed-size arrays exist from the start, with zeros and empty values.
    EXPECT_EQ(s.DirezioneSpettro, (Vettore<double>{0, 0, 0}));
    EXPECT_EQ(s.LoadCasesDinamica, (Vettore<int>{0, 0}));
    // Dynamic runs always ask for their displacements.
    EXPECT_EQ(s.RisultatiDinamica, (Vettore<int>{1, 0, 0}));
    EXPECT_EQ(s.TitoliSpettro.UBound(), 3);
    EXPECT_FALSE(s.ScalaDeformataImp(1).isValid());
    EXPECT_EQ(s.ImpostazioniDiagrammi.UBound(), 6);
}

TEST_F(StatoModelloTest, ModelResetSteps) {
    auto& s = Stato();
    s.nLoadCases = 3;
    s.nModi = 4;
    s.nSpettro = 10;
    s.nInviluppo = 2;
    s.iPropertyCorrente = 9;
    s.AzzeraContatoriModello();
    // The summary is not left empty: it holds two empty texts. The current property likewise goes
    // back to 1, not 0.
    EXPECT_EQ(s.Sommario, (Collezione<QString>{"", ""}));
    EXPECT_EQ(s.nLoadCases, 0);
    EXPECT_EQ(s.nModi, 0);
    EXPECT_EQ(s.nSpettro, 0);
    EXPECT_EQ(s.nInviluppo, 0);
    EXPECT_EQ(s.iPropertyCorrente, 1);

    // Two rows and a current case of 2 must shrink to one zero row and case 1. The names are
    // indexed from 0, with "None" in slot 0, so case 1 has index 1.
    s.AccLoadCases = Matrice<double>{{1, 2}, {3, 4}};
    s.iLoadCase = 2;
    s.ImpostaLoadCaseIniziale();
    EXPECT_EQ(s.nLoadCases, 1);
    EXPECT_EQ(s.iLoadCase, 1);
    EXPECT_EQ(s.NomiLoadCases, (Vettore<QString>({"None", "Load case 1"}, 0)));
    EXPECT_EQ(s.AccLoadCases, (Matrice<double>{{0, 0}}));
}

TEST_F(StatoModelloTest, ExtensionsOfTheAnalysisTypes) {
    MessaggiRegistrati msg;
    const char* attese[] = {".lsa", ".lba", ".soa", ".nfa", ".sra", ".lda", ".nda", ".poa", ".nla"};
    for (int t = 0; t <= 8; ++t) EXPECT_EQ(EstensioneTipoAnalisi(t), attese[t]) << t;
    EXPECT_TRUE(msg.Testi().isEmpty());
    // A type outside 0 to 8 gives an empty extension and one message, hence two records after both
    // values.
    for (int t : {9, -1}) {
        EXPECT_EQ(EstensioneTipoAnalisi(t), "") << t;
    }
    ASSERT_EQ(msg.registro.size(), 2u);
    EXPECT_EQ(msg.registro[0].testo, "Errore in EstensioneTipoAnalisi");
    EXPECT_EQ(msg.registro[0].stile, vbInformation);

    EXPECT_EQ(TestoStatoAnalisi(6), "[NON LINEAR DYNAMIC]");
    EXPECT_EQ(TestoStatoAnalisi(9), "");
}

// Called without an argument the functions save, with "R" they restore. The pair (2, 5) goes into
// one slot and load case 3 into the other. Restoring the load case alone gives 3 and leaves the
// results case at 6; restoring the pair then gives 2 and 5. With a shared slot the last step would
// find 3 instead of 2.
TEST_F(StatoModelloTest, SavedCasesUseTwoSeparateSlots) {
    auto& s = Stato();
    s.iLoadCase = 2;
    s.iResultsCase = 5;
    SalvaRipristinaCasi();
    s.iLoadCase = 3;
    SalvaRipristinaLoadCase();
    s.iLoadCase = 4;
    s.iResultsCase = 6;
    SalvaRipristinaLoadCase("R");
    EXPECT_EQ(s.iLoadCase, 3);
    EXPECT_EQ(s.iResultsCase, 6);
    SalvaRipristinaCasi("R");
    EXPECT_EQ(s.iLoadCase, 2);
    EXPECT_EQ(s.iResultsCase, 5);
}

TEST_F(StatoModelloTest, GuardsRestoreNestedAndOnErrors) {
    auto& s = Stato();
    s.iLoadCase = 1;
    s.iResultsCase = 1;
    try {
        // The inner guards start when both cases are 2. If they overwrote what this guard holds,
        // it would bring back 2 instead of 1.
        GuardiaCasi esterna;
        s.iLoadCase = s.iResultsCase = 2;
        {
            GuardiaCasi interna;
            GuardiaLoadCase soloLoadCase;
            s.iLoadCase = s.iResultsCase = 3;
        }
        EXPECT_EQ(s.iLoadCase, 2);
        EXPECT_EQ(s.iResultsCase, 2);
        // Unwinding destroys the outer guard before the handler is entered, so the values after
        // the try block are the restored ones.
        throw std::runtime_error("failure in a loop over result sets");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(s.iLoadCase, 1);
    EXPECT_EQ(s.iResultsCase, 1);
}

TEST_F(StatoModelloTest, LoadCasesOfTheExternalAnalyses) {
    auto& s = Stato();
    s.LoadCasesDinamica = Vettore<int>{1, 2};
    s.LoadCasesPushOver = Vettore<int>{3, 4};
    s.LoadCasesNLStat = Vettore<int>{5, 6};
    struct Caso { int tipo; int input; int primo; int secondo; };
    const Caso casi[] = {
        {5, 0, 1, 0},  // ground acceleration: no dynamic load case
        {6, 0, 1, 0},
        {5, 1, 1, 2},  // force history
        {6, 1, 1, 2},
        {7, 0, 3, 4},
        {8, 1, 5, 6},
        {0, 1, 0, -7}, // others: 0, second left alone
        {3, 1, 0, -7},
        {9, 1, 0, -7},
    };
    for (const auto& c : casi) {
        s.TipoAnalisi = c.tipo;
        s.TipoInputDinamico = c.input;
        // An impossible case number as a marker: it tells a second case set to 0, as for ground
        // acceleration, from one the function never wrote.
        int secondo = -7;
        EXPECT_EQ(LoadCasesAnalisiDrain(secondo), c.primo) << c.tipo;
        EXPECT_EQ(secondo, c.secondo) << c.tipo;
    }
}

TEST_F(StatoModelloTest, AddingALoadCaseAddsAZeroAccelerationRow) {
    int n = 2;
    Matrice<double> acc{{1.5, -9.81}, {0.3, 0}};
    // Both arguments are changed in place. Despite the name, the matrix grows by a row, since each
    // load case has one row with two accelerations.
    AggiungiColonnaCaso(n, acc);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(acc, (Matrice<double>{{1.5, -9.81}, {0.3, 0}, {0, 0}}));

    int zero = 0;
    // Never dimensioned, so the first load case has to create the matrix as well as fill it.
    Matrice<double> mai;
    AggiungiColonnaCaso(zero, mai);
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(mai, (Matrice<double>{{0, 0}}));
}

TEST_F(StatoModelloTest, SettingsGoThroughTheRecordLayer) {
    // The modes of the spectral combination are booleans of the model file.
    auto& s = Stato();
    s.nModi = 3;
    s.ModiInclusi.ReDim(1, 3);
    s.ModiInclusi(1) = true;
    s.ModiInclusi(3) = true;
    s.ScalaDeformataImp(1) = QString("Percent");
    s.ScalaDeformataImp(2) = 10;
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    FileDati f;
    ASSERT_TRUE(f.ApriScrittura(&b));
    // One call writes one line, with its values separated by commas. Texts are quoted, numbers
    // bare and booleans written as #TRUE# or #FALSE#; mode 2 was never set and comes out false.
    FileInOut("S", f, s.ScalaDeformataImp(1), s.ScalaDeformataImp(2));
    for (int i = 1; i <= s.nModi; ++i) FileInOut("S", f, s.ModiInclusi(i));
    ASSERT_TRUE(f.Chiudi());
    EXPECT_EQ(b.data(), QByteArray("\"Percent\",10\r\n#TRUE#\r\n#FALSE#\r\n#TRUE#\r\n"));

    s.Azzera();
    // The reset dropped the modes, so the array needs its three places again before reading. nModi
    // is not set again, which is why the loop below counts to 3 by itself.
    s.ModiInclusi.ReDim(1, 3);
    FileDati g;
    g.ApriLetturaDati(b.data());
    FileInOut("L", g, s.ScalaDeformataImp(1), s.ScalaDeformataImp(2));
    for (int i = 1; i <= 3; ++i) FileInOut("L", g, s.ModiInclusi(i));
    EXPECT_EQ(s.ScalaDeformataImp(1).toString(), "Percent");
    EXPECT_EQ(s.ScalaDeformataImp(2).toInt(), 10);
    EXPECT_EQ(s.ModiInclusi, (Vettore<Booleano>{true, false, true}));
}
