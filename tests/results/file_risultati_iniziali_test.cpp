// Result files read as the starting data of a later analysis: the type read
// is set aside and each analysis takes the part of the file it needs.

#include "RisultatiProva.h"

namespace brumak::test {
namespace {

// Saves a result file from the shared model state, wipes what the read should bring back, then
// reads the file as the starting data of another analysis and checks what arrived. ScriviStatici
// fills the state and writes the static file, Cancella empties displacements and end forces, and
// LeggiIniziali names the new analysis and reads. The helpers work on the same Stato() and
// ListaElementi(), so the order write, wipe, read matters: with old values still in memory, a read
// that restored nothing could pass.
class InizialiRisultati : public RisultatiProva {
protected:
    // Linear static results, one set per load case: displacement j of set i
    // is 10 i + j; element e's end force r of set i is 100 e + 10 i + r,
    // but for the axial forces given (start, end) per element and set.
    static void ScriviStatici(int nSet, const std::vector<std::vector<std::pair<double, double>>>& assiali) {
        auto& s = Stato();
        s.TipoAnalisi = AnalisiLineareStatica;
        s.nGdl = 9;
        s.nSoluzioni = nSet;
        s.Spost.ReDim(1, 9, 1, nSet);
        for (int i = 1; i <= nSet; ++i)
            for (int j = 1; j <= 9; ++j) s.Spost(j, i) = 10 * i + j;
        int e = 0;
        for (const auto& el : ListaElementi()) {
            // Rows are the six end-force components and columns the sets, both from 1. With e
            // counted from 0, element 2, set 2, row 6 gets 100 * 2 + 10 * 2 + 6 = 226, the value
            // the tests look for.
            Matrice<double> f(6, nSet);
            for (int i = 1; i <= nSet; ++i)
                for (int r = 1; r <= 6; ++r) f(r, i) = 100 * (e + 1) + 10 * i + r;
            // The test on e lets an empty or short list leave the pattern values in place. An
            // element that is listed must give one pair for each set, as the inner index is not
            // checked.
            for (int i = 1; i <= nSet && e < static_cast<int>(assiali.size()); ++i) {
                f(1, i) = assiali[e][i - 1].first;
                f(4, i) = assiali[e][i - 1].second;
            }
            el->ImpostaForzeEstremo(f);
            ++e;
        }
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        ASSERT_EQ(s.AnalisiFallita, 0);
    }
    static void Cancella() {
        // Counts, eigenvalues and the analysis type stay as they are; a test that must see those
        // come back from the file clears them itself.
        Stato().Spost.Erase();
        for (const auto& el : ListaElementi()) el->ImpostaForzeEstremo(Matrice<double>());
    }
    void LeggiIniziali(int tipo, const QString& estensione) {
        // The type has to be in place before the read, which chooses by it: the same lsa file
        // gives different outcomes for buckling and for second order.
        Stato().TipoAnalisi = tipo;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, Percorso(QStringLiteral("Telaio.") + estensione));
    }
    static double Forza(int elemento, int riga, int colonna) {
        return ListaElementi().Item(elemento)->ForzaEstremoColonna(riga, colonna);
    }
};

TEST_F(InizialiRisultati, BucklingTakesTheAxialPairsFromTheStaticEndForces) {
    ScriviStatici(2, {{{30, -30}, {-5, 8}}, {{-1, 1}, {40, -40}}});
    Cancella();
    LeggiIniziali(AnalisiBuckling, QStringLiteral("lsa"));
    auto& s = Stato();
    ASSERT_EQ(s.AnalisiFallita, 0);
    EXPECT_EQ(s.TipoAnalisi, AnalisiBuckling);
    // These are the last values of the last set, 10 * 2 + 9 = 29 and 226, so a read that ended
    // early would miss them.
    EXPECT_DOUBLE_EQ(s.Spost(9, 2), 29);
    EXPECT_DOUBLE_EQ(Forza(2, 6, 2), 226);
    struct Atteso {
        int caso, elemento;
        float forza; // the smaller of minus the start force and the end force
    };
    // Load case 2 of element 1 is the telling row: start -5 and end 8 give 5 and 8, and 5 is the
    // smaller. In the other rows both candidates are equal.
    const Atteso attesi[] = {{1, 1, -30}, {2, 1, 5}, {1, 2, 1}, {2, 2, -40}};
    for (const auto& a : attesi) {
        // ForzaAssialeInstab takes no load case as an argument; it picks the pair by this field.
        s.iLoadCaseBuckling = a.caso;
        EXPECT_EQ(ListaElementi().Item(a.elemento)->ForzaAssialeInstab(), a.forza) << a.caso << " " << a.elemento;
    }
    // The buckling results written next carry those pairs after each element.
    s.iLoadCaseBuckling = 1;
    s.Autovalori = Vettore<double>{3, 4};
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
    ASSERT_EQ(s.AnalisiFallita, 0);
    const auto righe = Righe(Contenuto(QStringLiteral("Telaio.lba")));
    // Set 1 of element 1: 30 and -30 replace 111 and 114 of the pattern. The next line is set 2,
    // then comes one pair for each load case.
    const int i = righe.indexOf("1,30,112,113,-30,115,116");
    ASSERT_GT(i, 0);
    EXPECT_EQ(righe.mid(i + 1, 3), (QList<QByteArray>{"1,-5,122,123,8,125,126", "30,-30", "-5,8"}));
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(QLatin1Char('|')).toStdString();
}

TEST_F(InizialiRisultati, MoreLoadCasesThanStaticResults) {
    struct Caso {
        int tipo;
        QStringList messaggi;
    };
    const QString primo =
        QStringLiteral("Number of load cases > number of solutions.\r\nRun Linear Static Analysis first!");
    const Caso casi[] = {
        // buckling needs the pair of every load case and fails at the first one missing
        {AnalisiBuckling, {primo, QStringLiteral("errore FileLeggeScriveRisultatiAnalisiSub")}},
        // second order reads the whole file, the failure stays
        {AnalisiSecondoOrdine, {primo}},
    };
    ScriviStatici(2, {});
    auto& s = Stato();
    // The file already holds two sets, so load case 3 has none to match.
    s.nLoadCases = 3;
    ListaNodi().AggiornaLoadCases(3);
    ListaElementi().AggiornaLoadCases(3);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tipo);
        Cancella();
        // A recorder for each case keeps the messages of one read out of the next comparison.
        MessaggiRegistrati m;
        LeggiIniziali(c.tipo, QStringLiteral("lsa"));
        EXPECT_EQ(s.AnalisiFallita, -1);
        EXPECT_EQ(m.Testi(), c.messaggi);
        EXPECT_DOUBLE_EQ(Forza(1, 6, 2), 126);
        // Buckling stops before the end, so only element 1 is checked for both types; element 2
        // must be there only after the second-order read.
        if (c.tipo == AnalisiSecondoOrdine) EXPECT_DOUBLE_EQ(Forza(2, 6, 2), 226);
    }
}

TEST_F(InizialiRisultati, SpectralTakesTheFrequenciesOnly) {
    auto& s = Stato();
    ScriviStatici(2, {});
    // natural-frequency results of two modes
    s.TipoAnalisi = AnalisiFrequenze;
    s.Autovalori = Vettore<double>{2.5, 7.25};
    s.DirezionePartecipazione = Vettore<double>{1, 0.5, -0.75};
    s.PartecipazioneFrequenze = Vettore<double>{0.625, 0.125};
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
    ASSERT_EQ(s.AnalisiFallita, 0);

    s.Autovalori.Erase();
    s.PartecipazioneFrequenze.Erase();
    s.DirezionePartecipazione = Vettore<double>{0, 0, 0};
    s.nModi = 0;
    // One zero column, where the file has two: had the element records been read, value (1, 1)
    // would be 111 and column 2 would exist.
    const Matrice<double> marcate(6, 1);
    for (const auto& el : ListaElementi()) el->ImpostaForzeEstremo(marcate);
    LeggiIniziali(AnalisiSpettrale, QStringLiteral("nfa"));
    ASSERT_EQ(s.AnalisiFallita, 0);
    EXPECT_EQ(s.TipoAnalisi, AnalisiSpettrale);
    EXPECT_EQ(s.nModi, 2);
    EXPECT_TRUE((s.Autovalori == Vettore<double>{2.5, 7.25}));
    EXPECT_TRUE((s.PartecipazioneFrequenze == Vettore<double>{0.625, 0.125}));
    EXPECT_TRUE((s.DirezionePartecipazione == Vettore<double>{1, 0.5, -0.75}));
    EXPECT_DOUBLE_EQ(s.Spost(3, 2), 23);
    // the element records are not read
    EXPECT_EQ(ListaElementi().Item(1)->ForzaEstremoColonna(1, 1), 0);
    EXPECT_THROW(ListaElementi().Item(1)->ForzaEstremoColonna(1, 2), IndiceFuoriLimiti);
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(QLatin1Char('|')).toStdString();
}

TEST_F(InizialiRisultati, CombinationAppendsTheSpectralSetsToTheStaticOnes) {
    auto& s = Stato();
    // spectral results: two modes and the SRSS set
    s.TipoAnalisi = AnalisiSpettrale;
    s.nGdl = 9;
    s.nSoluzioni = 3;
    s.nModi = 2;
    s.CombinaSRSS = 1;
    s.Autovalori = Vettore<double>{2.5, 7.25};
    s.ModiInclusi = Vettore<Booleano>{true, true};
    s.DirezioneSpettro = Vettore<double>{1, 1, 0};
    s.ModoDominante = 1;
    s.Spost.ReDim(1, 9, 1, 3);
    // Same magnitudes as the static sets but negative, so the sign shows which file a value came
    // from.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 9; ++j) s.Spost(j, i) = -(10 * i + j);
    for (const auto& el : ListaElementi()) {
        Matrice<double> f(6, 3);
        for (int i = 1; i <= 3; ++i)
            for (int r = 1; r <= 6; ++r) f(r, i) = -(100 * el->iElemento + 10 * i + r);
        el->ImpostaForzeEstremo(f);
    }
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
    ASSERT_EQ(s.AnalisiFallita, 0);
    // This reuses the state for two static sets and writes the lsa file; the spectral results now
    // exist only in their sra file.
    ScriviStatici(2, {});
    Cancella();
    s.Autovalori.Erase();

    s.nRisultatiStatici = 0;
    LeggiIniziali(AnalisiCombinazioneSpettraleStatica, QStringLiteral("lsa"));
    ASSERT_EQ(s.AnalisiFallita, 0);
    // Must be set between the two reads: it tells the second how many columns to keep. The count
    // is 2 here and 2 + 3 = 5 afterwards.
    s.nRisultatiStatici = s.nSoluzioni;
    ASSERT_EQ(s.nRisultatiStatici, 2);
    LeggiIniziali(AnalisiCombinazioneSpettraleStatica, QStringLiteral("sra"));
    ASSERT_EQ(s.AnalisiFallita, 0);

    EXPECT_EQ(s.nSoluzioni, 5);
    EXPECT_EQ(s.nModi, 2);
    EXPECT_TRUE((s.Autovalori == Vettore<double>{2.5, 7.25}));
    for (int i = 1; i <= 5; ++i) {
        const double segno = i <= 2 ? 1 : -1;
        // Columns 3 to 5 are spectral sets 1 to 3: column 4 is set 2, so its displacement 3 is
        // -(20 + 3) = -23.
        const int set = i <= 2 ? i : i - 2;
        for (int j = 1; j <= 9; ++j) EXPECT_DOUBLE_EQ(s.Spost(j, i), segno * (10 * set + j)) << i << "," << j;
        for (int e = 1; e <= 2; ++e)
            for (int r = 1; r <= 6; ++r)
                EXPECT_DOUBLE_EQ(Forza(e, r, i), segno * (100 * e + 10 * set + r)) << e << "," << r << "," << i;
    }
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace brumak::test
