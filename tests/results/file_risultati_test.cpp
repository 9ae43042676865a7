// Result files: every analysis type written and read back, the exact layout
// of the lines, the header, count checks and failures.

#include "RisultatiProva.h"

#include "Fixtures.h"

#include <QFile>

namespace brumak::test {

// Fills the shared analysis state with recognisable values, writes it as a result file, wipes the
// state, reads the file and compares snapshots from before and after. Riempi calls Svuota first,
// so each type starts from the same blank state, and Istantanea and ConfrontaIstantanee do the
// comparison. Further tests fix the exact text of a pushover file and the number of lines each
// element takes. Righe stands outside the unnamed namespace because the other result tests split
// their files with it too.
void RisultatiProva::CopiaFixture(const QString& fixture, const QString& nome) const {
    QFile f(Fixture(QStringLiteral("results/") + fixture));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fixture.toStdString();
    ScriviFile(nome, f.readAll());
}

// Splits at line feeds and strips the carriage returns, so "a\r\nb\r\n" gives "a" and "b". Only
// the one empty piece after the final line break is dropped: a blank line before it stays, and
// empty input gives an empty list.
QList<QByteArray> Righe(const QByteArray& testo) {
    QList<QByteArray> r = testo.split('\n');
    if (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
    for (auto& riga : r)
        if (riga.endsWith('\r')) riga.chop(1);
    return r;
}

namespace {

// Distinct values that the records write and read without rounding: binary
// fractions with few digits, both signs.
double Valore(int a, int b, int c = 0) { return ((a + b + c) % 2 ? -1.0 : 1.0) * (a * 4096 + b * 64 + c) / 1024.0; }
// Sixteenths of small whole numbers are exact in a float: (2, 3) has an odd sum and gives -(2 * 64
// + 3) / 16 = -8.1875. Values stay distinct as long as b is below 64.
float ValoreSingolo(int a, int b) { return static_cast<float>(((a + b) % 2 ? -1.0 : 1.0) * (a * 64 + b) / 16.0); }

// The seed keeps tables apart, so a table read into the wrong place is noticed: with seed 1, cell
// (1, 1) is -(4096 + 64 + 1) / 1024. Rows and columns must stay below 64 for this to hold.
Matrice<double> Tabella(int righe, int colonne, int seme) {
    Matrice<double> m(righe, colonne);
    for (int i = 1; i <= righe; ++i)
        for (int j = 1; j <= colonne; ++j) m(i, j) = Valore(seme, i, j);
    return m;
}

// Everything a result file carries, to compare a read with a write.
struct Istantanea {
    // Prendi fills these members by position, so their order here and in its initialiser must
    // change together; two swapped integers would still compile.
    int TipoAnalisi, nGdl, nSoluzioni, iLoadCaseDrain, iLoadCaseBuckling, iLoadCaseSecondoOrdine, nModi,
        nModiBuckling, CombinaSRSS, ModoDominante, PassoPrimaCerniera;
    bool SolutoreInterno;
    Matrice<double> Spost, TabellaPassi;
    Matrice<float> VelocitaPassi, AccelerazioniPassi;
    Vettore<double> Autovalori, PartecipazioneFrequenze, DirezionePartecipazione, DirezioneSpettro;
    Vettore<Booleano> ModiInclusi;
    Vettore<int> RisultatiDinamica, LoadCasesDinamica, LoadCasesPushOver, LoadCasesNLStat;
    double ForzaTotalePushOver, GammaPushOver, MassaEqPushOver;
    std::vector<std::vector<double>> forze; // per element: 6 x nSoluzioni, column-wise

    static Istantanea Prendi() {
        const auto& s = Stato();
        Istantanea i{s.TipoAnalisi, s.nGdl, s.nSoluzioni, s.iLoadCaseDrain, s.iLoadCaseBuckling,
                     s.iLoadCaseSecondoOrdine, s.nModi, s.nModiBuckling, s.CombinaSRSS, s.ModoDominante,
                     s.PassoPrimaCerniera, s.SolutoreInterno, s.Spost, s.TabellaPassi, s.VelocitaPassi,
                     s.AccelerazioniPassi, s.Autovalori, s.PartecipazioneFrequenze, s.DirezionePartecipazione,
                     s.DirezioneSpettro, s.ModiInclusi, s.RisultatiDinamica, s.LoadCasesDinamica,
                     s.LoadCasesPushOver, s.LoadCasesNLStat, s.ForzaTotalePushOver, s.GammaPushOver,
                     s.MassaEqPushOver, {}};
        for (const auto& e : ListaElementi()) {
            std::vector<double> v;
            // Each element must hold at least nSoluzioni columns of end forces. Component r of set
            // c lands at index 6 * (c - 1) + r - 1, so component 2 of set 3 is at 13.
            for (int c = 1; c <= s.nSoluzioni; ++c)
                for (int r = 1; r <= 6; ++r) v.push_back(e->ForzaEstremoColonna(r, c));
            i.forze.push_back(v);
        }
        return i;
    }
};

// Comparison is exact, without tolerance, because the values are chosen to survive the text form
// unchanged. Expectations that do not stop the test let one run show each field that differs.
void ConfrontaIstantanee(const Istantanea& a, const Istantanea& b) {
    EXPECT_EQ(a.TipoAnalisi, b.TipoAnalisi);
    EXPECT_EQ(a.nGdl, b.nGdl);
    EXPECT_EQ(a.nSoluzioni, b.nSoluzioni);
    EXPECT_EQ(a.SolutoreInterno, b.SolutoreInterno);
    EXPECT_EQ(a.iLoadCaseDrain, b.iLoadCaseDrain);
    EXPECT_EQ(a.iLoadCaseBuckling, b.iLoadCaseBuckling);
    EXPECT_EQ(a.iLoadCaseSecondoOrdine, b.iLoadCaseSecondoOrdine);
    EXPECT_EQ(a.nModi, b.nModi);
    EXPECT_EQ(a.nModiBuckling, b.nModiBuckling);
    EXPECT_EQ(a.CombinaSRSS, b.CombinaSRSS);
    EXPECT_EQ(a.ModoDominante, b.ModoDominante);
    EXPECT_EQ(a.PassoPrimaCerniera, b.PassoPrimaCerniera);
    EXPECT_TRUE(a.Spost == b.Spost);
    EXPECT_TRUE(a.TabellaPassi == b.TabellaPassi);
    EXPECT_TRUE(a.VelocitaPassi == b.VelocitaPassi);
    EXPECT_TRUE(a.AccelerazioniPassi == b.AccelerazioniPassi);
    EXPECT_TRUE(a.Autovalori == b.Autovalori);
    EXPECT_TRUE(a.PartecipazioneFrequenze == b.PartecipazioneFrequenze);
    EXPECT_TRUE(a.DirezionePartecipazione == b.DirezionePartecipazione);
    EXPECT_TRUE(a.DirezioneSpettro == b.DirezioneSpettro);
    EXPECT_TRUE(a.ModiInclusi == b.ModiInclusi);
    EXPECT_TRUE(a.RisultatiDinamica == b.RisultatiDinamica);
    EXPECT_TRUE(a.LoadCasesDinamica == b.LoadCasesDinamica);
    EXPECT_TRUE(a.LoadCasesPushOver == b.LoadCasesPushOver);
    EXPECT_TRUE(a.LoadCasesNLStat == b.LoadCasesNLStat);
    EXPECT_EQ(a.ForzaTotalePushOver, b.ForzaTotalePushOver);
    EXPECT_EQ(a.GammaPushOver, b.GammaPushOver);
    EXPECT_EQ(a.MassaEqPushOver, b.MassaEqPushOver);
    EXPECT_EQ(a.forze, b.forze);
}

class FileRisultati : public RisultatiProva {
protected:
    // The results of an analysis of type tipo, every value distinct; what
    // the type does not carry stays as Svuota leaves it.
    void Riempi(int tipo) {
        // Without this, the eigenvalues of one type would still be in the snapshot of the next,
        // whose file may not carry them.
        Svuota();
        auto& s = Stato();
        s.TipoAnalisi = tipo;
        // Even types get true and odd ones false, so the loop over the types sees both values
        // written and read.
        s.SolutoreInterno = tipo % 2 == 0;
        s.iLoadCaseDrain = 2;
        s.nGdl = 3 * ListaNodi().Count();
        s.nSoluzioni = 3;
        s.Spost = Tabella(s.nGdl, s.nSoluzioni, 1);
        const Vettore<double> autovalori{Valore(2, 1), Valore(2, 2), Valore(2, 3)};
        switch (tipo) {
        case AnalisiBuckling:
            s.iLoadCaseBuckling = 2;
            s.Autovalori = autovalori;
            s.nModiBuckling = 3;
            break;
        case AnalisiSecondoOrdine: s.iLoadCaseSecondoOrdine = 2; break;
        case AnalisiFrequenze:
            s.Autovalori = autovalori;
            s.nModi = 3;
            s.DirezionePartecipazione = Vettore<double>{1, -0.25, 0.5};
            s.PartecipazioneFrequenze = Vettore<double>{0.5, 0.25, 0.125};
            break;
        case AnalisiSpettrale:
            // Two modes plus the SRSS set make the three sets of nSoluzioni, while the eigenvalues
            // and the inclusion flags count the modes alone.
            s.nModi = 2; // and the SRSS set
            s.CombinaSRSS = 1;
            s.Autovalori = Vettore<double>{Valore(2, 1), Valore(2, 2)};
            s.ModiInclusi = Vettore<Booleano>{true, false};
            s.DirezioneSpettro = Vettore<double>{1, 0.75, -0.5};
            s.ModoDominante = 2;
            break;
        case AnalisiDinamicaLineare:
        case AnalisiDinamicaNonLineare:
            // The flags ask for displacements, velocities and accelerations in the file; all are
            // set here so that all three tables are compared.
            s.RisultatiDinamica = Vettore<int>{1, 1, 1};
            s.VelocitaPassi.ReDim(1, s.nGdl, 1, s.nSoluzioni);
            s.AccelerazioniPassi.ReDim(1, s.nGdl, 1, s.nSoluzioni);
            for (int i = 1; i <= s.nGdl; ++i)
                for (int j = 1; j <= s.nSoluzioni; ++j) {
                    s.VelocitaPassi(i, j) = ValoreSingolo(i, j);
                    // The second argument starts at 21, while for velocities it ends at 3, so no
                    // acceleration equals a velocity and exchanged tables would show.
                    s.AccelerazioniPassi(i, j) = ValoreSingolo(j, i + 20);
                }
            // A dynamic step has one column here; the pushover and nonlinear static steps below
            // have two.
            s.TabellaPassi = Tabella(s.nSoluzioni, 1, 3);
            s.LoadCasesDinamica = Vettore<int>{1, 2};
            break;
        case AnalisiPushOver:
            s.TabellaPassi = Tabella(s.nSoluzioni, 2, 3);
            s.ForzaTotalePushOver = 1500.5;
            s.GammaPushOver = 1.25;
            s.MassaEqPushOver = 2000.75;
            s.PassoPrimaCerniera = 2;
            s.LoadCasesPushOver = Vettore<int>{2, 1};
            break;
        case AnalisiStaticaNonLineare:
            s.TabellaPassi = Tabella(s.nSoluzioni, 2, 3);
            s.LoadCasesNLStat = Vettore<int>{0, 2};
            break;
        default: break;
        }
        int k = 0;
        for (const auto& e : ListaElementi()) {
            ++k;
            // Seeds 11, 21 and 31 onwards keep the three kinds of table distinct for up to ten
            // elements. The plastic tables are set for every type, even those whose files leave
            // them out.
            e->ImpostaForzeEstremo(Tabella(6, s.nSoluzioni, 10 + k));
            e->ImpostaRisultatiPlastici(Tabella(6, s.nSoluzioni, 20 + k), Tabella(3, s.nSoluzioni, 30 + k));
        }
    }
    // Wipes what a read must restore.
    static void Svuota() {
        auto& s = Stato();
        s.TipoAnalisi = 0;
        s.SolutoreInterno = false;
        s.iLoadCaseDrain = s.iLoadCaseBuckling = s.iLoadCaseSecondoOrdine = 0;
        s.nGdl = s.nSoluzioni = s.nModi = s.nModiBuckling = s.CombinaSRSS = s.ModoDominante = 0;
        s.PassoPrimaCerniera = 0;
        s.Spost.Erase();
        s.TabellaPassi.Erase();
        s.VelocitaPassi.Erase();
        s.AccelerazioniPassi.Erase();
        s.Autovalori.Erase();
        s.PartecipazioneFrequenze.Erase();
        s.ModiInclusi.Erase();
        // These vectors are set to zeros at their usual length, not erased: a type that does not
        // carry them must show the same zeros before and after the read.
        s.DirezionePartecipazione = Vettore<double>{0, 0, 0};
        s.DirezioneSpettro = Vettore<double>{0, 0, 0};
        s.RisultatiDinamica = Vettore<int>{0, 0, 0};
        s.LoadCasesDinamica = s.LoadCasesPushOver = s.LoadCasesNLStat = Vettore<int>{0, 0};
        s.ForzaTotalePushOver = s.GammaPushOver = s.MassaEqPushOver = 0;
        for (const auto& e : ListaElementi()) {
            e->ImpostaForzeEstremo(Matrice<double>());
            e->ImpostaRisultatiPlastici(Matrice<double>(), Matrice<double>());
        }
    }
};

TEST_F(FileRisultati, EveryAnalysisTypeReadsBackWhatItWrote) {
    // The types run from 0 to 8 without a gap; a new one needs this bound raised and, if it
    // carries data of its own, a case in Riempi.
    for (int tipo = 0; tipo <= 8; ++tipo) {
        SCOPED_TRACE(tipo);
        Riempi(tipo);
        const Istantanea scritta = Istantanea::Prendi();
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        ASSERT_EQ(Stato().AnalisiFallita, 0);
        const QString nome = QStringLiteral("Telaio.") + EstensioneFileRisultati(tipo);
        const QByteArray primo = Contenuto(nome);
        ASSERT_FALSE(primo.isEmpty());
        EXPECT_EQ(Righe(primo).value(0), QByteArray("\"3.3\",\"2\",\"3\",\"4\""));

        // This also sets TipoAnalisi to 0, so with the second argument false the type itself has
        // to come back from the file.
        Svuota();
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, Percorso(nome));
        ASSERT_EQ(Stato().AnalisiFallita, 0);
        EXPECT_EQ(Stato().VersioneFileRisultati, QStringLiteral("3.3"));
        ConfrontaIstantanee(Istantanea::Prendi(), scritta);

        // What was read writes the same file again (the element's own tables included).
        QFile::remove(Percorso(nome));
        // The file was removed just before, so the old one cannot pass for a new one. The plastic
        // tables are not part of Istantanea; this comparison of the bytes is what covers them.
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        ASSERT_EQ(Stato().AnalisiFallita, 0);
        EXPECT_EQ(Contenuto(nome), primo);
    }
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(QLatin1Char('|')).toStdString();
}

// A dynamic result file without displacements (written when runs did not
// ask for them) reads with a zero table of its own steps: never the
// displacements of the results held before, and the drawing and the charts
// of its steps find a table of the right size.
TEST_F(FileRisultati, DynamicFileWithoutDisplacementsHasNoOlderDisplacements) {
    Riempi(AnalisiDinamicaNonLineare);
    auto& s = Stato();
    // Only the velocities go into the file; displacements and accelerations are left out.
    s.RisultatiDinamica = Vettore<int>{0, 1, 0};
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
    ASSERT_EQ(s.AnalisiFallita, 0);
    const int nGdl = s.nGdl;
    // Another run's displacements in memory, of another size.
    s.Spost = Tabella(nGdl, 7, 5);
    s.nSoluzioni = 7;
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, Percorso(QStringLiteral("Telaio.nda")));
    ASSERT_EQ(s.AnalisiFallita, 0);
    EXPECT_EQ(s.nSoluzioni, 3);
    ASSERT_EQ(s.Spost.UBound(1), nGdl);
    ASSERT_EQ(s.Spost.UBound(2), 3);
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= nGdl; ++i) EXPECT_EQ(s.Spost(i, j), 0) << i << ", " << j;
    // The velocities are still found, which shows that the read keeps its place in the file when
    // the displacements are absent.
    EXPECT_EQ(s.VelocitaPassi(2, 3), ValoreSingolo(2, 3));
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(QLatin1Char('|')).toStdString();
}

TEST_F(FileRisultati, CountsAndExtensionsOfTheTypes) {
    const char* attese[] = {"lsa", "lba", "soa", "nfa", "sra", "lda", "nda", "poa", "nla"};
    for (int tipo = 0; tipo <= 8; ++tipo) EXPECT_EQ(EstensioneFileRisultati(tipo), QLatin1String(attese[tipo]));
    // A type on either side of the range 0 to 8 gives an empty extension and, as checked at the
    // end, no message.
    EXPECT_EQ(EstensioneFileRisultati(9), QString());
    EXPECT_EQ(EstensioneFileRisultati(-1), QString());
    EXPECT_EQ(NomeFrameDefault(), QStringLiteral("Frame1"));
    EXPECT_EQ(PercorsoFileRisultati(QStringLiteral("nfa")), Percorso(QStringLiteral("Telaio.nfa")));
    EXPECT_TRUE(msg.registro.empty());
}

// The lines of a pushover file of one element and one step, field by field.
TEST_F(FileRisultati, PushoverLinesInTheirOrder) {
    Azzera();
    Stato().NomeModello = QStringLiteral("Telaio");
    // Two nodes and the one element between them: at three freedoms a node this gives the six
    // displacements set below.
    CostruisciModello(2);
    auto& s = Stato();
    s.TipoAnalisi = AnalisiPushOver;
    s.SolutoreInterno = false;
    s.iLoadCaseDrain = 2;
    s.nGdl = 6;
    s.nSoluzioni = 1;
    s.Spost.ReDim(1, 6, 1, 1);
    // The values cover the number formats: 0.5 is written without its leading zero, 1.5e-7 as
    // 1.5E-07, and whole numbers without a decimal point.
    const double spost[] = {0.5, -1.25, 0, 2.5, 1.5e-7, -3};
    for (int j = 1; j <= 6; ++j) s.Spost(j, 1) = spost[j - 1];
    s.ForzaTotalePushOver = 1500.5;
    s.GammaPushOver = 1.25;
    s.MassaEqPushOver = 2000.75;
    s.TabellaPassi = Matrice<double>{{1, 0.25}};
    s.PassoPrimaCerniera = 2;
    s.LoadCasesPushOver = Vettore<int>{2, 1};
    auto e = ListaElementi().Item(1);
    e->ImpostaForzeEstremo(Matrice<double>{{10}, {-20}, {30.5}, {-40}, {50}, {-60}});
    // The first table has six rows and the second three. In the text below the second appears
    // twice, first with its first two rows and then with all three.
    e->ImpostaRisultatiPlastici(Matrice<double>{{0.001}, {0}, {0}, {0.002}, {0}, {0}},
                                Matrice<double>{{0}, {-0.003}, {0.004}});

    FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
    ASSERT_EQ(s.AnalisiFallita, 0);
    // After the header come the type, nodes, elements, solver flag with load case, freedoms and
    // sets, then the six displacements. The step line "1,.25" precedes the element's four lines;
    // the first-hinge step and the load cases close the file.
    const QByteArray atteso = "\"3.3\",\"2\",\"3\",\"4\"\r\n"
                              "7\r\n2\r\n1\r\n#FALSE#,2\r\n6\r\n1\r\n"
                              ".5\r\n-1.25\r\n0\r\n2.5\r\n1.5E-07\r\n-3\r\n"
                              "0\r\n1500.5,1.25,2000.75\r\n1,.25\r\n"
                              "1,10,-20,30.5,-40,50,-60\r\n"
                              "1,.001,0,0,.002,0,0\r\n0,-.003\r\n0,-.003,.004\r\n"
                              "2\r\n2,1\r\n";
    EXPECT_EQ(Contenuto(QStringLiteral("Telaio.poa")), atteso);
}

// Buckling files carry per element its end forces of every mode, then the
// axial-force pair of every load case; spectral files the modes and the
// SRSS set.
TEST_F(FileRisultati, ElementRecordsFollowEachElement) {
    struct Caso {
        int tipo;
        int righeElemento; // lines of one element's records
    };
    // three result sets and two load cases
    const Caso casi[] = {{AnalisiLineareStatica, 3}, {AnalisiBuckling, 3 + 2}, {AnalisiDinamicaLineare, 3},
                         {AnalisiDinamicaNonLineare, 3 * 4}, {AnalisiStaticaNonLineare, 3 * 4}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tipo);
        Riempi(c.tipo);
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        ASSERT_EQ(Stato().AnalisiFallita, 0);
        const auto righe = Righe(Contenuto(QStringLiteral("Telaio.") + EstensioneFileRisultati(c.tipo)));
        // The first line of element 2 follows all lines of element 1.
        int primaDi2 = -1, ultimaDi1 = -1;
        for (int i = 0; i < righe.size(); ++i) {
            // An element number and six values make six commas, which passes over the buckling
            // pairs with their single comma. This index keeps moving to the last match, while the
            // one for element 2 stays at the first.
            if (righe[i].startsWith("1,") && righe[i].count(',') == 6) ultimaDi1 = i;
            if (primaDi2 < 0 && righe[i].startsWith("2,") && righe[i].count(',') == 6) primaDi2 = i;
        }
        ASSERT_GT(primaDi2, 0);
        int primaDi1 = -1;
        // The first loop kept only the last match for element 1, so its first line needs a scan of
        // its own.
        for (int i = 0; i < righe.size(); ++i)
            if (righe[i].startsWith("1,") && righe[i].count(',') == 6) { primaDi1 = i; break; }
        // The distance between the two first lines equals the size of element 1's block only
        // because element 2 follows at once; the next check makes sure no line of element 1 comes
        // later.
        EXPECT_EQ(primaDi2 - primaDi1, c.righeElemento);
        EXPECT_LT(ultimaDi1, primaDi2);
    }
}

} // namespace
} // namespace brumak::test
