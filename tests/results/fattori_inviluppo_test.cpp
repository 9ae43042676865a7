// The factor dialog's logic: the grid of the envelope of linear static load
// cases and of the spectral + static combination, "Make Envelope" into the
// stored tables, "Delete", and the envelope pairs the getters give with
// them, checked against sums worked out by hand.
#include "AnalisiSuFile.h"

#include "common/Cartelle.h"
#include "common/Gdl.h"
#include "model/FileModello.h"
#include "results/FattoriInviluppo.h"
#include "results/FileRisultati.h"
#include "results/ModoRisultati.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <map>

namespace brumak::test {
namespace {

// Grid cells given by the test: (row, column) -> text; a cell not given is empty.
struct Celle {
    std::map<std::pair<int, int>, QString> testi;
    Celle& Riga(int r, const QString& min, const QString& max) {
        testi[{r, 1}] = min;
        testi[{r, 2}] = max;
        return *this;
    }
    std::function<QString(int, int)> Lettore() const {
        return [this](int r, int c) {
            auto it = testi.find({r, c});
            return it == testi.end() ? QString() : it->second;
        };
    }
};

class FattoriInviluppoProva : public AnalisiSuFile {
protected:
    // Load cases named in order.
    static void Nomi(const QStringList& nomi) {
        auto& s = Stato();
        LoadCases(nomi.size());
        s.nLoadCases = nomi.size();
        s.AccLoadCases.ReDimPreserve(1, s.nLoadCases, 1, 2);
        s.NomiLoadCases.ReDimPreserve(0, s.nLoadCases);
        for (int i = 1; i <= nomi.size(); ++i) s.NomiLoadCases(i) = nomi.at(i - 1);
    }
};

// ---- envelope of linear static load cases

// A cantilever of length L, tip load P1 down in case 1 and P2 up in case 2;
// factors (1, 1.5) and (0, 1). Tip deflections v = F L^3 / (3 E J):
// v1 = -P1 L^3/3EJ, v2 = +P2 L^3/3EJ. The rule gives
// minimum = 1.5 v1 + 0 v2 and maximum = 1 v1 + 1 v2.
TEST_F(FattoriInviluppoProva, CantileverTipEnvelopeIsTheRuleOnTheClosedForm) {
    const double L = 3, E = 210e9, J = 8356e-8, P1 = 10e3, P2 = 4e3;
    auto n1 = Nodo(0, 0, 1, 1, 1);
    auto n2 = Nodo(L, 0);
    Sezione(1, E, 53.8e-4, J);
    Elemento_(1, 2);
    Nomi({"Down", "Up"});
    Carico(n2, 1, 0, -P1, 0);
    Carico(n2, 2, 0, P2, 0);
    Risolvi();
    ASSERT_EQ(Stato().AnalisiFallita, 0);
    ASSERT_EQ(Stato().nSoluzioni, 2);

    LogicaInviluppo l;
    l.Carica();
    ASSERT_EQ(l.Righe(), 2);
    l.CreaInviluppo(Celle().Riga(1, "1", "1.5").Riga(2, "0", "1").Lettore());
    EXPECT_EQ(Stato().nInviluppo, 2);
    EXPECT_EQ(Stato().iLoadCase, 3); // the envelope entry

    const double v1 = -P1 * L * L * L / (3 * E * J), v2 = P2 * L * L * L / (3 * E * J);
    Stato().iResultsCase = Stato().nSoluzioni + 1;
    const ValoreRisultato punta = n2->SnY();
    ASSERT_TRUE(punta.Inviluppo);
    EXPECT_NEAR(punta.Coppia(1), 1.5 * v1, 1e-9 * std::abs(v1));
    EXPECT_NEAR(punta.Coppia(2), v1 + v2, 1e-9 * std::abs(v1));
}

// The rule on one value: -2 with Min 1 and Max 1.5 gives (-3, -2); 2 gives (2, 3).
TEST_F(FattoriInviluppoProva, OneValueWithFactorsOneAndOneAndAHalf) {
    Nomi({"A"});
    Stato().nSoluzioni = 1;
    LogicaInviluppo l;
    l.Carica();
    l.CreaInviluppo(Celle().Riga(1, "1", "1.5").Lettore());
    struct Caso {
        double v, min, max;
    };
    for (const Caso c : {Caso{-2, -3, -2}, Caso{2, 2, 3}, Caso{0, 0, 0}}) {
        double mn = 99, mx = 99;
        InviluppoCombinazione(Vettore<double>{c.v}, mn, mx, 0, Stato().FattoriInviluppo, Stato().nInviluppo,
                              Matrice<double>(), 0);
        EXPECT_DOUBLE_EQ(mn, c.min) << c.v;
        EXPECT_DOUBLE_EQ(mx, c.max) << c.v;
    }
}

TEST_F(FattoriInviluppoProva, EnvelopeGridTexts) {
    Nomi({"Dead", "Live", "Wind"});
    Stato().nSoluzioni = 3;
    LogicaInviluppo l;
    l.Carica();
    EXPECT_FALSE(l.Combinazione());
    EXPECT_EQ(l.Titolo(), QStringLiteral("Load Envelope"));
    EXPECT_EQ(l.Intestazione(), QStringLiteral("Load Cases"));
    ASSERT_EQ(l.Righe(), 3);
    EXPECT_EQ(l.TestoRiga(1), QStringLiteral("1: Dead"));
    EXPECT_EQ(l.TestoRiga(3), QStringLiteral("3: Wind"));
    // no stored table: every factor shows "0"
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) EXPECT_EQ(l.TestoFattore(r, c), QStringLiteral("0"));

    // a stored table of two rows: the third load case (added since) shows empty cells
    auto& s = Stato();
    s.nInviluppo = 2;
    s.FattoriInviluppo = Matrice<double>{{1, 1.35}, {-0.5, 2}};
    l.Carica();
    EXPECT_EQ(l.TestoFattore(1, 2), QStringLiteral("1.35"));
    EXPECT_EQ(l.TestoFattore(2, 1), QStringLiteral("-0.5"));
    EXPECT_EQ(l.TestoFattore(3, 1), QString());
    EXPECT_EQ(l.TestoFattore(3, 2), QString());
    // "Make Envelope" as the grid shows it: the empty row stores 0 and 0
    Celle celle;
    celle.Riga(1, "1", "1.35").Riga(2, "-0.5", "2").Riga(3, "", "");
    l.CreaInviluppo(celle.Lettore());
    ASSERT_EQ(s.nInviluppo, 3);
    EXPECT_EQ(s.FattoriInviluppo(2, 1), -0.5);
    EXPECT_EQ(s.FattoriInviluppo(3, 1), 0);
    EXPECT_EQ(s.FattoriInviluppo(3, 2), 0);

    // a stored table longer than the load cases shows only the load cases' rows
    s.nInviluppo = 4;
    s.FattoriInviluppo = Matrice<double>{{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    l.Carica();
    EXPECT_EQ(l.Righe(), 3);
    EXPECT_EQ(l.TestoFattore(3, 2), QStringLiteral("3"));
}

// Cells a user may leave: letters, blanks, empty, a number with trailing text.
TEST_F(FattoriInviluppoProva, CellsThatAreNotNumbersStoreZero) {
    Nomi({"A", "B", "C", "D"});
    Stato().nSoluzioni = 4;
    LogicaInviluppo l;
    l.Carica();
    l.CreaInviluppo(Celle().Riga(1, "abc", "").Riga(2, " ", "x1").Riga(3, "2kN", "-").Lettore());
    const auto& f = Stato().FattoriInviluppo;
    const double attesi[4][2] = {{0, 0}, {0, 0}, {2, 0}, {0, 0}};
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 2; ++c) EXPECT_EQ(f(r, c), attesi[r - 1][c - 1]) << r << "," << c;
}

// Results holding more sets than the grid has rows (load cases deleted while
// results mode stayed on): the sets without a row get 0 and 0.
TEST_F(FattoriInviluppoProva, ResultSetsBeyondTheGridReadAsZero) {
    Nomi({"A", "B"});
    Stato().nSoluzioni = 4;
    LogicaInviluppo l;
    l.Carica();
    ASSERT_EQ(l.Righe(), 2);
    bool fuori = false;
    l.CreaInviluppo([&](int r, int c) {
        if (r > 2) fuori = true;
        return QString::number(r * 10 + c);
    });
    EXPECT_FALSE(fuori) << "a row beyond the grid was asked for";
    const auto& s = Stato();
    ASSERT_EQ(s.nInviluppo, 4);
    EXPECT_EQ(s.FattoriInviluppo(2, 2), 22);
    for (int r = 3; r <= 4; ++r) {
        EXPECT_EQ(s.FattoriInviluppo(r, 1), 0);
        EXPECT_EQ(s.FattoriInviluppo(r, 2), 0);
    }
}

TEST_F(FattoriInviluppoProva, DeleteDropsTheEnvelopeEntryAndTheNextOpeningShowsZeros) {
    Nomi({"A", "B"});
    auto& s = Stato();
    s.nSoluzioni = 2;
    s.ModoRisultati = -1;
    LogicaInviluppo l;
    l.Carica();
    l.CreaInviluppo(Celle().Riga(1, "1", "2").Riga(2, "3", "4").Lettore());
    EXPECT_EQ(VociLoadCases().last(), QStringLiteral("3: [Envelope]"));
    l.Elimina();
    EXPECT_EQ(s.nInviluppo, 0);
    EXPECT_EQ(VociLoadCases(), (QStringList{"1: A", "2: B"}));
    l.Carica();
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) EXPECT_EQ(l.TestoFattore(r, c), QStringLiteral("0"));
}

// ---- combination of spectral and static results

class CombinazioneProva : public FattoriInviluppoProva {
protected:
    // Three nodes on a line, two elements; linear static results of two load
    // cases and spectral results of three modes (2, 3 and 5 Hz; 1 and 3
    // included, SRSS on) written beside the model. Static set i holds
    // 10 i + j at freedom j; spectral set i (mode 1..3, then SRSS) -(10 i + j).
    void Scrivi() {
        Nodo(0, 0, 1, 1, 1);
        Nodo(2, 0);
        Nodo(4, 0);
        Sezione(1, 2e11, 1e-2, 1e-4);
        Elemento_(1, 2);
        Elemento_(2, 3);
        Nomi({"Dead", "Live"});
        auto& s = Stato();
        s.TipoAnalisi = AnalisiLineareStatica;
        Insiemi(2, 1);
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        ASSERT_EQ(s.AnalisiFallita, 0);

        s.TipoAnalisi = AnalisiSpettrale;
        s.nModi = 3;
        s.CombinaSRSS = 1;
        s.Autovalori = Vettore<double>{2, 3, 5};
        s.ModiInclusi = Vettore<Booleano>{true, false, true};
        s.DirezioneSpettro = Vettore<double>{1, 1, 0};
        s.ModoDominante = 1;
        s.SdModi = Vettore<double>{0.1, 0.1, 0.1};
        s.PartecipazioneSpettrale = Vettore<double>{0.8, 0.1, 0.05};
        Insiemi(4, -1);
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        ASSERT_EQ(s.AnalisiFallita, 0);

        // what the reads must bring back
        s.Spost.Erase();
        s.nSoluzioni = 0;
        s.TipoAnalisi = AnalisiLineareStatica;
    }
    static void Insiemi(int n, double segno) {
        auto& s = Stato();
        s.nGdl = 9;
        s.nSoluzioni = n;
        s.Spost.ReDim(1, 9, 1, n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= 9; ++j) s.Spost(j, i) = segno * (10 * i + j);
        for (const auto& el : ListaElementi()) el->ImpostaForzeEstremo(Matrice<double>(6, n));
    }
};

TEST_F(CombinazioneProva, RowsMappingAndTheCombinedValueOfANode) {
    Scrivi();
    auto& s = Stato();
    ASSERT_TRUE(LeggiCombinazioneSpettraleStatica()) << msg.Testi().join(" | ").toStdString();
    EXPECT_EQ(s.TipoAnalisi, AnalisiCombinazioneSpettraleStatica);
    EXPECT_EQ(s.nRisultatiStatici, 2);
    ASSERT_EQ(s.nSoluzioni, 6);

    LogicaInviluppo l;
    l.Carica();
    EXPECT_TRUE(l.Combinazione());
    EXPECT_EQ(l.Titolo(), QStringLiteral("Combine Spectral+Static"));
    EXPECT_EQ(l.Intestazione(), QStringLiteral("Load Cases & Spectral"));
    QStringList righe;
    for (int r = 1; r <= l.Righe(); ++r) righe << l.TestoRiga(r);
    EXPECT_EQ(righe, (QStringList{"1: Dead", "2: Live", "3: Spectral-Mode 1 [2.0000E+00 Hz]",
                                  "4: Spectral-Mode 3 [5.0000E+00 Hz]", "5: Spectral-SRSS "}));
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(l.TestoFattore(r, 2), QStringLiteral("0"));
    // opening changes nothing stored
    EXPECT_EQ(s.nInviluppo9, 0);

    Celle celle;
    celle.Riga(1, "1", "1.35").Riga(2, "0", "1.5").Riga(3, "-1", "1").Riga(4, "-1", "1").Riga(5, "0.5", "2");
    l.CreaInviluppo(celle.Lettore());
    ASSERT_EQ(s.nInviluppo9, 6);
    EXPECT_EQ(s.iLoadCase, 7);
    // result set by result set: static 1, 2, mode 1, mode 2 (left out), mode 3, SRSS
    const double attesi[6][2] = {{1, 1.35}, {0, 1.5}, {-1, 1}, {0, 0}, {-1, 1}, {0.5, 2}};
    for (int e = 1; e <= 6; ++e) {
        EXPECT_EQ(s.FattoriInviluppo9(e, 1), attesi[e - 1][0]) << e;
        EXPECT_EQ(s.FattoriInviluppo9(e, 2), attesi[e - 1][1]) << e; // 1.35 kept in double
    }

    // Node 2, X (freedom 4): 14, 24 static; -14, -24, -34, -44 spectral.
    // min = 14*1 + 24*0 + (-14)*1 + (-34)*1 + (-44)*2 = -122 (mode 2 has no weight)
    // max = 14*1.35 + 24*1.5 + (-14)(-1) + (-34)(-1) + (-44)*0.5 = 80.9
    s.iResultsCase = s.nSoluzioni + 1;
    const ValoreRisultato v = ListaNodi().Item(2)->SnX();
    ASSERT_TRUE(v.Inviluppo);
    EXPECT_NEAR(v.Coppia(1), -122, 1e-12);
    EXPECT_NEAR(v.Coppia(2), 80.9, 1e-12);

    // the next opening maps the stored rows back onto the grid rows
    LogicaInviluppo dopo;
    dopo.Carica();
    EXPECT_EQ(dopo.TestoFattore(4, 1), QStringLiteral("-1"));
    EXPECT_EQ(dopo.TestoFattore(5, 2), QStringLiteral("2"));
    EXPECT_EQ(dopo.TestoFattore(1, 2), QStringLiteral("1.35"));
    EXPECT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join(" | ").toStdString();
}

TEST_F(CombinazioneProva, ElencoCasiStopsAtTheEndOfTheStoredTable) {
    Scrivi();
    ASSERT_TRUE(LeggiCombinazioneSpettraleStatica());
    // A stored table of 3 rows: grid rows 1..3 map to sets 1, 2, 3; row 4
    // (set 5) is beyond it and stays as it was.
    std::vector<CoppiaFattori> lavoro(5, std::make_pair(7.0, 7.0));
    ElencoCasiInviluppo(3, {{1, 2}, {3, 4}, {5, 6}}, lavoro);
    EXPECT_EQ(lavoro[2], std::make_optional(std::make_pair(5.0, 6.0)));
    EXPECT_EQ(lavoro[3], std::make_optional(std::make_pair(7.0, 7.0)));
    EXPECT_EQ(lavoro[4], std::make_optional(std::make_pair(7.0, 7.0)));
}

TEST_F(CombinazioneProva, ChangedLoadCaseCountOrMissingSpectralFileRefuses) {
    Scrivi();
    auto& s = Stato();
    Nomi({"Dead", "Live", "Wind"});
    EXPECT_FALSE(LeggiCombinazioneSpettraleStatica());
    EXPECT_TRUE(msg.Contiene(QStringLiteral("The number of Load Cases has changed. Run Linear Static.")));

    // back to two load cases, without the spectral file
    s.nLoadCases = 2;
    msg.registro.clear();
    ASSERT_TRUE(QFile::remove(PercorsoFileRisultati(QStringLiteral("sra"))));
    EXPECT_FALSE(LeggiCombinazioneSpettraleStatica());
    EXPECT_FALSE(msg.Testi().isEmpty());
}

// Both tables and their counts through the model file.
TEST_F(FattoriInviluppoProva, TablesSurviveTheModelFile) {
    Nodo(0, 0, 1, 1, 1);
    Nodo(2, 0);
    Sezione(1, 2e11, 1e-2, 1e-4);
    Elemento_(1, 2);
    Nomi({"A", "B"});
    auto& s = Stato();
    s.nInviluppo = 2;
    s.FattoriInviluppo = Matrice<double>{{1, 1.35}, {0, 1.5}};
    s.nInviluppo9 = 3;
    s.FattoriInviluppo9 = Matrice<double>{{1, 1.35}, {-1, 1}, {0.1, 0.7}};
    const QString percorso = QDir(cartella.path()).filePath(QStringLiteral("Prova.bmk"));
    ASSERT_TRUE(SalvaModello(percorso));
    s.nInviluppo = s.nInviluppo9 = 0;
    s.FattoriInviluppo.Erase();
    s.FattoriInviluppo9.Erase();
    ASSERT_TRUE(ApriModello(percorso));
    ASSERT_EQ(s.nInviluppo, 2);
    ASSERT_EQ(s.nInviluppo9, 3);
    EXPECT_TRUE((s.FattoriInviluppo == Matrice<double>{{1, 1.35}, {0, 1.5}}));
    EXPECT_TRUE((s.FattoriInviluppo9 == Matrice<double>{{1, 1.35}, {-1, 1}, {0.1, 0.7}}));
}

} // namespace
} // namespace brumak::test
