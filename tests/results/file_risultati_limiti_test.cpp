// Result files of every size the solver takes, and damaged or cut ones:
// counts are 32-bit, and a count that the rest of the file cannot hold is
// refused before it sizes anything, leaving the results held before; an
// element record of another element's number is refused on its line.

#include "RisultatiProva.h"

#include "Fixtures.h"
#include "solver/Analisi.h"

namespace brumak::test {
namespace {

class RisultatiGrandi : public RisultatiProva {
protected:
    QString Incompleta(int riga) const {
        return QStringLiteral("Lettura incompleta del file ") + QDir::toNativeSeparators(Percorso("Mensola.lsa")) +
               QStringLiteral("\r\nriga ") + QString::number(riga);
    }
};

// 11,001 nodes: 33,003 freedoms, past any 16-bit count.
TEST_F(RisultatiGrandi, AModelOfMoreThanElevenThousandNodesReadsItsResultsBack) {
    const int n = 11001;
    Mensola(n);
    // A bar: every node held across and against turning, so that the system
    // stays well conditioned over 22 km; the file still holds 3 freedoms a node.
    for (int k = 2; k <= n; ++k) {
        auto& nodo = *ListaNodi().Item(k);
        nodo.Dy = nodo.r = 1;
    }
    ListaNodi().Item(n)->Carico(1).Fx = 4;
    EseguiAnalisi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(SalvaRisultati(Percorso(QStringLiteral("Mensola.bmk"))));
    ASSERT_EQ(Stato().nGdl, 3 * n);

    // Read back over emptied results.
    Stato().Spost.Erase();
    Stato().nGdl = 0;
    Stato().nSoluzioni = 0;
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, QStringLiteral("Mensola.lsa"));
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Stato().nGdl, 3 * n);
    EXPECT_EQ(Stato().nSoluzioni, 1);
    // By hand: u = F x / EA = 4 · 2 (k - 1) / 2000; no bending.
    for (int k : {2, 5000, 10923, n}) {
        const auto& nodo = *ListaNodi().Item(k);
        EXPECT_NEAR(Stato().Spost(3 * nodo.iNodo - 2, 1), 0.004 * (k - 1), 1e-9 * k) << k;
        EXPECT_NEAR(Stato().Spost(3 * nodo.iNodo - 1, 1), 0, 1e-9) << k;
    }
    // Every element carries the tip load as its axial force (N = -4 at its start).
    EXPECT_NEAR(ListaElementi().Item(n - 1)->ForzaEstremoColonna(1, 1), -4, 1e-9);
    EXPECT_NEAR(ListaElementi().Item(1)->ForzaEstremoColonna(4, 1), 4, 1e-9);
}

TEST_F(RisultatiGrandi, DamagedCountsAreRefusedBeforeTheySizeAnything) {
    Mensola(3);
    auto& s = Stato();
    struct Caso {
        const char* nome;
        QByteArray dati;
        int riga;
        bool spostamenti; // the displacements held before stay
    } casi[] = {
        // two 32,767 counts would ask for 8.6 GB; no model of 3 nodes has 32,767 freedoms
        {"freedoms past the model's", "0\r\n3\r\n2\r\n#TRUE#,0\r\n32767\r\n32767\r\n0\r\n", 5, true},
        {"result sets past 32 bits' worth of file", "0\r\n3\r\n2\r\n#TRUE#,0\r\n9\r\n2147483647\r\n0\r\n", 6,
         true},
        {"negative freedoms", "0\r\n3\r\n2\r\n#TRUE#,0\r\n-3\r\n1\r\n0\r\n", 5, true},
        {"spectral modes", "4\r\n3\r\n2\r\n#TRUE#,0\r\n0\r\n0\r\n0,2147483647,0\r\n", 7, false},
        {"dynamic kinds", "5\r\n3\r\n2\r\n#TRUE#,0\r\n9\r\n1\r\n1,1,1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n", 7, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The results held before the read.
        s.TipoAnalisi = AnalisiLineareStatica;
        s.nGdl = 9;
        s.nSoluzioni = 2;
        s.nModi = 3;
        s.Spost.ReDim(1, 9, 1, 2);
        s.Spost(9, 2) = 0.25;
        ScriviFile(QStringLiteral("Mensola.lsa"), c.dati);
        MessaggiRegistrati m;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, QStringLiteral("Mensola.lsa"));
        EXPECT_EQ(s.AnalisiFallita, -1);
        EXPECT_EQ(m.Testi(), (QStringList{Incompleta(c.riga), QStringLiteral("errore FileLeggeScriveRisultatiAnalisiSub")}));
        // No count of the damaged file stays to size anything later.
        EXPECT_LE(s.nGdl, 9);
        EXPECT_LE(s.nSoluzioni, 2);
        EXPECT_EQ(s.nModi, 3);
        if (!c.spostamenti) continue;
        EXPECT_EQ(s.Spost.Righe(), 9);
        EXPECT_EQ(s.Spost.Colonne(), 2);
        EXPECT_EQ(s.Spost(9, 2), 0.25);
    }
}

// Each element's lines carry its number, which is its position: arrays of
// the elements are indexed by it. A line of another number is damaged: the
// read stops on it, and no element takes that number.
TEST_F(RisultatiGrandi, AnElementLineOfAnotherNumberIsRefused) {
    Mensola(3);
    ListaNodi().Item(3)->Carico(1).Fy = -5;
    EseguiAnalisi();
    ASSERT_TRUE(SalvaRisultati(Percorso(QStringLiteral("Mensola.bmk"))));
    const QByteArray statica = Contenuto(QStringLiteral("Mensola.lsa"));
    // Element 1's line, then element 2's, last (one load case).
    const int righeStatica = Righe(statica).size();
    QFile f(Fixture(QStringLiteral("results/pushover-1.1.poa")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pushover = f.readAll();

    struct Caso {
        const char* nome;
        const QByteArray* file;
        const char* estensione;
        int riga;
        QByteArray numero; // replaces the line's first field
    } casi[] = {
        {"static, element 2 numbered 2e9", &statica, "lsa", righeStatica, "2000000000"},
        {"static, element 1 numbered 2", &statica, "lsa", righeStatica - 1, "2"},
        {"static, element 1 numbered 0", &statica, "lsa", righeStatica - 1, "0"},
        {"pushover, element 1's end forces numbered 2", &pushover, "poa", 20, "2"},
        {"pushover, element 1's hinges numbered 2", &pushover, "poa", 21, "2"},
        {"pushover, element 2's hinges numbered -2147483648", &pushover, "poa", 25, "-2147483648"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QList<QByteArray> righe = Righe(*c.file);
        QByteArray& riga = righe[c.riga - 1];
        ASSERT_TRUE(riga.startsWith(c.riga == 25 || c.riga == righeStatica ? "2," : "1,"));
        riga = c.numero + riga.mid(riga.indexOf(','));
        const QString nome = QStringLiteral("Mensola.") + QLatin1String(c.estensione);
        ScriviFile(nome, righe.join("\r\n") + "\r\n");
        MessaggiRegistrati m;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, nome);
        EXPECT_EQ(Stato().AnalisiFallita, -1);
        EXPECT_EQ(m.Testi(), (QStringList{QStringLiteral("Lettura incompleta del file ") +
                                              QDir::toNativeSeparators(Percorso(nome)) + QStringLiteral("\r\nriga ") +
                                              QString::number(c.riga),
                                          QStringLiteral("errore FileLeggeScriveRisultatiAnalisiSub")}));
        EXPECT_EQ(ListaElementi().Item(1)->iElemento, 1);
        EXPECT_EQ(ListaElementi().Item(2)->iElemento, 2);
    }
    // Each file whole reads without a message.
    for (const auto& [file, nome] : {std::pair{&statica, "Mensola.lsa"}, std::pair{&pushover, "Mensola.poa"}}) {
        ScriviFile(QLatin1String(nome), *file);
        MessaggiRegistrati m;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, QLatin1String(nome));
        EXPECT_EQ(Stato().AnalisiFallita, 0) << nome;
        EXPECT_TRUE(m.registro.empty()) << m.Testi().join(QLatin1Char('|')).toStdString();
    }
}

// The writer ends every record with its line break: a file whose last value
// has none was cut, and "1" is not what "1.5" was.
TEST_F(RisultatiGrandi, AResultFileCutInsideItsLastValueIsIncomplete) {
    Mensola(2);
    auto& c = ListaNodi().Item(2)->Carico(1);
    c.Fx = 4;
    c.Fy = -3;
    c.M = 1.5;
    EseguiAnalisi();
    ASSERT_TRUE(SalvaRisultati(Percorso(QStringLiteral("Mensola.bmk"))));
    const QByteArray intero = Contenuto(QStringLiteral("Mensola.lsa"));
    ASSERT_TRUE(intero.endsWith("\r\n1,-4,3,4.5,4,-3,1.5\r\n")) << intero.toStdString();
    const int righe = Righe(intero).size();

    ScriviFile(QStringLiteral("Mensola.lsa"), intero.left(intero.size() - 4));
    MessaggiRegistrati m;
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, QStringLiteral("Mensola.lsa"));
    EXPECT_EQ(Stato().AnalisiFallita, -1);
    EXPECT_EQ(m.Testi(), (QStringList{Incompleta(righe), QStringLiteral("errore FileLeggeScriveRisultatiAnalisiSub")}));

    ScriviFile(QStringLiteral("Mensola.lsa"), intero);
    MessaggiRegistrati m2;
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, QStringLiteral("Mensola.lsa"));
    EXPECT_EQ(Stato().AnalisiFallita, 0);
    EXPECT_TRUE(m2.registro.empty());
    EXPECT_EQ(ListaElementi().Item(1)->ForzaEstremoColonna(6, 1), 1.5);
}

} // namespace
} // namespace brumak::test
