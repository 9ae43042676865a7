// Result files written by older versions of the program: what each version
// holds is read, what it lacks keeps its previous value.

#include "RisultatiProva.h"

#include "Fixtures.h"

namespace brumak::test {
namespace {

// Puts a stored result file beside the test's model and loads it into the shared state. The tests
// first seed that state with values the file should either replace or leave alone, so a field the
// reader skips can be told from one it read.
class VersioniRisultati : public RisultatiProva {
protected:
    // The fixture is copied under the model's name first, and "L" with false then reads that copy,
    // so the stored fixture itself is not the file opened.
    void Leggi(const QString& fixture, const QString& nome) {
        CopiaFixture(fixture, nome);
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, Percorso(nome));
    }
    // Rows run from 1 to 6 within an element, and the column is the solution. The expected values
    // follow 6 * (element - 1) + row, negated in column 2: element 2, row 6 gives 12, then -12. A
    // read that slips by one value therefore shows.
    static double Forza(int elemento, int riga, int colonna) {
        return ListaElementi().Item(elemento)->ForzaEstremoColonna(riga, colonna);
    }
};

TEST_F(VersioniRisultati, PushoverWithoutHeaderEndsAfterTheElementsAsComplete) {
    auto& s = Stato();
    // Seeds that differ from what the file could give: 5 and {2, 1} must survive, while the "3.3"
    // below must become "1.0" although the file has no header to say so.
    s.PassoPrimaCerniera = 5;
    s.LoadCasesPushOver = Vettore<int>{2, 1};
    s.VersioneFileRisultati = QStringLiteral("3.3");
    Leggi(QStringLiteral("pushover-1.0.poa"), QStringLiteral("Telaio.poa"));

    EXPECT_EQ(s.AnalisiFallita, 0);
    EXPECT_EQ(s.VersioneFileRisultati, QStringLiteral("1.0"));
    EXPECT_EQ(s.TipoAnalisi, AnalisiPushOver);
    EXPECT_EQ(s.nGdl, 9);
    EXPECT_EQ(s.nSoluzioni, 1);
    // With 9 degrees of freedom this is the last displacement of the only solution, so the whole
    // column has to have been read.
    EXPECT_DOUBLE_EQ(s.Spost(9, 1), 0.9);
    EXPECT_DOUBLE_EQ(s.ForzaTotalePushOver, 1500);
    EXPECT_DOUBLE_EQ(s.GammaPushOver, 1.5);
    EXPECT_DOUBLE_EQ(s.MassaEqPushOver, 2000);
    EXPECT_DOUBLE_EQ(s.TabellaPassi(1, 2), 0.25);
    EXPECT_DOUBLE_EQ(Forza(1, 6, 1), 6);
    EXPECT_DOUBLE_EQ(Forza(2, 1, 1), 7);
    EXPECT_DOUBLE_EQ(Forza(2, 6, 1), 12);
    // Not in a "1.0" file: kept.
    EXPECT_EQ(s.PassoPrimaCerniera, 5);
    EXPECT_TRUE((s.LoadCasesPushOver == Vettore<int>{2, 1}));
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(QLatin1Char('|')).toStdString();
}

TEST_F(VersioniRisultati, PushoverOfVersion11ReadsTheFirstHingeStepButNoFixedCases) {
    auto& s = Stato();
    s.PassoPrimaCerniera = 5;
    s.LoadCasesPushOver = Vettore<int>{2, 1};
    Leggi(QStringLiteral("pushover-1.1.poa"), QStringLiteral("Telaio.poa"));
    EXPECT_EQ(s.AnalisiFallita, 0);
    EXPECT_EQ(s.VersioneFileRisultati, QStringLiteral("1.1"));
    // The seed was 5, so 3 can only have come from the file; the load cases on the next line still
    // hold their seed.
    EXPECT_EQ(s.PassoPrimaCerniera, 3);
    EXPECT_TRUE((s.LoadCasesPushOver == Vettore<int>{2, 1}));
    EXPECT_DOUBLE_EQ(Forza(2, 6, 1), 12);
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(QLatin1Char('|')).toStdString();
}

// A file before the fixed load cases: a held fixed case the model does not
// have is asked for until the answer is one of the model's cases.
TEST_F(VersioniRisultati, MissingFixedLoadCaseIsAskedFor) {
    struct Caso {
        const char* nome;
        int tenuto;
        // Answers are queued in the order they are given. nullopt is a cancelled box, while a null
        // QString is a box accepted with no text; both end the read as failed.
        std::vector<std::optional<QString>> risposte;
        int domande;
        bool fallisce;
        int atteso;
    };
    // The model's cases are 0 (none) to 2. A number outside them is asked again: "7" and then "1"
    // makes two questions and keeps 1. Text that is no number fails at the first question, and the
    // held 5 stays.
    const Caso casi[] = {
        {"held case exists: no question", 1, {}, 0, false, 1},
        {"none (0) exists", 0, {}, 0, false, 0},
        {"answer taken", 5, {QStringLiteral("2")}, 1, false, 2},
        {"answer rounded", 5, {QStringLiteral(" 1.5 ")}, 1, false, 2},
        {"answer outside the cases asked again", 5, {QStringLiteral("7"), QStringLiteral("1")}, 2, false, 1},
        {"not a number", 5, {QStringLiteral("abc")}, 1, true, 5},
        {"empty", 5, {QString()}, 1, true, 5},
        {"cancel", 5, {std::nullopt}, 1, true, 5},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // A recorder for each row keeps the questions counted and the answers queued from running
        // into the next row.
        MessaggiRegistrati m;
        for (const auto& r : c.risposte) m.RispondiTesto(r);
        auto& s = Stato();
        // Set again on every pass, because the state outlives the loop and an accepted answer
        // would become the next row's held case. The second entry, 2, exists in the model, so only
        // the first can raise a question.
        s.LoadCasesNLStat = Vettore<int>{c.tenuto, 2};
        Leggi(QStringLiteral("nlstat-1.1.nla"), QStringLiteral("Telaio.nla"));
        int domande = 0;
        for (const auto& r : m.registro)
            if (r.inputBox) {
                ++domande;
                EXPECT_EQ(r.testo, QStringLiteral("Fixed Load Case 0 - 2"));
            }
        EXPECT_EQ(domande, c.domande);
        EXPECT_EQ(s.AnalisiFallita != 0, c.fallisce);
        EXPECT_EQ(m.Conta(QStringLiteral("errore FileLeggeScriveRisultatiAnalisiSub")), c.fallisce ? 1 : 0);
        EXPECT_EQ(s.LoadCasesNLStat(1), c.atteso);
        EXPECT_EQ(s.LoadCasesNLStat(2), 2);
        // The element records before the question were read in every case.
        EXPECT_DOUBLE_EQ(Forza(2, 6, 1), 12);
    }
}

// Buckling files before "3.0" hold no axial-force pairs: every element is
// still read, and the pairs are 0.
TEST_F(VersioniRisultati, BucklingBeforeAxialPairsReadsEveryElement) {
    auto& s = Stato();
    Leggi(QStringLiteral("buckling-2.0.lba"), QStringLiteral("Telaio.lba"));
    EXPECT_EQ(s.AnalisiFallita, 0);
    EXPECT_EQ(s.TipoAnalisi, AnalisiBuckling);
    // Checked before the loop below, which overwrites the load case read from the file.
    EXPECT_EQ(s.iLoadCaseBuckling, 2);
    EXPECT_EQ(s.nModiBuckling, 2);
    EXPECT_TRUE((s.Autovalori == Vettore<double>{12.5, 20.25}));
    EXPECT_DOUBLE_EQ(s.Spost(4, 2), -4);
    EXPECT_DOUBLE_EQ(Forza(1, 6, 2), -6);
    EXPECT_DOUBLE_EQ(Forza(2, 1, 1), 7);
    EXPECT_DOUBLE_EQ(Forza(2, 6, 2), -12);
    for (int caso = 1; caso <= 2; ++caso) {
        // ForzaAssialeInstab answers for the current buckling load case, so each case is selected
        // in turn to look at its own pair.
        s.iLoadCaseBuckling = caso;
        for (const auto& e : ListaElementi()) EXPECT_EQ(e->ForzaAssialeInstab(), 0.0f);
    }
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(QLatin1Char('|')).toStdString();
}

TEST_F(VersioniRisultati, BucklingFromVersion30ReadsThePairsOfEveryLoadCase) {
    auto& s = Stato();
    Leggi(QStringLiteral("buckling-3.0.lba"), QStringLiteral("Telaio.lba"));
    EXPECT_EQ(s.AnalisiFallita, 0);
    EXPECT_DOUBLE_EQ(Forza(2, 6, 2), -12);
    // The smaller of minus the start force and the end force.
    struct Atteso {
        int caso, elemento;
        float forza;
    };
    // Signs and sizes differ between the four entries, so pairs swapped between elements or
    // between load cases would not match.
    const Atteso attesi[] = {{1, 1, -30}, {2, 1, 5}, {1, 2, 1}, {2, 2, -40}};
    for (const auto& a : attesi) {
        s.iLoadCaseBuckling = a.caso;
        EXPECT_EQ(ListaElementi().Item(a.elemento)->ForzaAssialeInstab(), a.forza) << a.caso << " " << a.elemento;
    }
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(QLatin1Char('|')).toStdString();
}

// Versions compare as texts: "10.0" comes before "2.0".
TEST_F(VersioniRisultati, DynamicFixedCasesFollowTheVersionText) {
    struct Caso {
        QByteArray intestazione;
        int primo, secondo;
    };
    // The held cases are {1, 0} and the file's are {2, 1}. "3.3" sorts after "2.0" and reads them;
    // "10.0" sorts before it, since '1' is less than '2', and keeps {1, 0}.
    const Caso casi[] = {{"\"2.0\",\"2\",\"3\",\"4\"", 2, 1},
                         {"\"3.3\",\"2\",\"3\",\"4\"", 2, 1},
                         {"\"10.0\",\"2\",\"3\",\"4\"", 1, 0}};
    QFile f(Fixture(QStringLiteral("results/dynamic-2.0.lda")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray originale = f.readAll();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.intestazione.toStdString());
        auto& s = Stato();
        // Restored on each pass, or the {2, 1} read by an earlier row would still be there when
        // "10.0" has to leave the held cases alone.
        s.LoadCasesDinamica = Vettore<int>{1, 0};
        // A run that stored displacements only leaves the other kinds alone.
        s.VelocitaPassi = Matrice<float>{{1.5f}};
        s.AccelerazioniPassi.Erase();
        // Each row edits a fresh copy: once the header has been replaced, the "2.0" text searched
        // for below is no longer there to find.
        QByteArray dati = originale;
        dati.replace("\"2.0\",\"2\",\"3\",\"4\"", c.intestazione);
        ScriviFile(QStringLiteral("Telaio.lda"), dati);
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, QStringLiteral("Telaio.lda"));
        EXPECT_EQ(s.AnalisiFallita, 0);
        EXPECT_TRUE((s.LoadCasesDinamica == Vettore<int>{c.primo, c.secondo}));
        EXPECT_TRUE((s.RisultatiDinamica == Vettore<int>{1, 0, 0}));
        EXPECT_DOUBLE_EQ(s.Spost(9, 2), -9);
        EXPECT_TRUE((s.TabellaPassi == Matrice<double>{{0.01}, {0.02}}));
        // One kind was seeded with a value and the other erased, so the load must neither clear
        // the first nor allocate the second.
        EXPECT_TRUE((s.VelocitaPassi == Matrice<float>{{1.5f}}));
        EXPECT_FALSE(s.AccelerazioniPassi.Allocato());
        EXPECT_DOUBLE_EQ(Forza(2, 6, 2), -12);
    }
    // This log belongs to the test and not to a row, so one check after the loop covers all three
    // loads.
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace brumak::test
