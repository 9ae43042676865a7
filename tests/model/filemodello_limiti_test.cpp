// Damaged and cut model files: a count that the file cannot hold, a value
// too large for its 16-bit field, a node or element number that is not the
// record's position, an element end that is no node, a last record without
// its line break. The reader refuses them before anything is sized or
// indexed by them, says so once (the file and the line where reading
// stopped), and a later Save still works.
#include "model/FileModello.h"

#include "AggiungiOggetti.h"
#include "AmbienteFileModello.h"

#include <QDir>
#include <QTemporaryDir>

#include <tuple>

using namespace brumak;
using brumak::test::LeggiModello;
using brumak::test::MessaggiRegistrati;
using brumak::test::RigheFile;
using brumak::test::ScriviModello;

namespace {

QString Messaggio(const QString& percorso, int riga) {
    return QStringLiteral("Lettura incompleta del file ") + QDir::toNativeSeparators(percorso) +
           QStringLiteral("\r\nriga ") + QString::number(riga);
}

using FileModelloDanneggiato = test::AmbienteFileModello;

// The full model with one line replaced (riga from 1).
QByteArray ConRiga(const QByteArray& completo, int riga, const QByteArray& testo, const QByteArray& atteso) {
    QList<QByteArray> righe = RigheFile(completo);
    EXPECT_EQ(righe[riga - 1], atteso + "\r\n") << riga;
    righe[riga - 1] = testo + "\r\n";
    QByteArray r;
    for (const auto& x : righe) r += x;
    return r;
}

TEST_F(FileModelloDanneggiato, DamagedCountsAndNumbersAreRefusedBeforeTheyIndexAnything) {
    const QByteArray completo = Contenuto("modelfile/completo_v33.bmk");
    struct Caso {
        int riga;
        const char* atteso;
        const char* danneggiato;
        bool modelloPrecedente; // before the load-case accelerations: the whole file is refused
    } casi[] = {
        {3, "3", "21483647", true},           // nodes
        {3, "3", "-1", true},
        {4, "2", "2147483647", true},         // load cases: every node sizes its loads by it
        {4, "2", "-2", true},
        {14, "2", "5000000", true},           // elements
        {27, "2", "9490316", true},           // properties
        {42, "4,0,1,.3,.5,,", "4,0,3E+10,.3,.5,,", true},  // drawn section: rows past 16 bits
        {42, "4,0,1,.3,.5,,", "4,-3E+10,1,.3,.5,,", true}, // and its kind
        {60, "2", "2147483647", false},       // combinations
        {63, "2", "2147483647", false},       // envelope rows
        {63, "2", "-5", false},
        {68, "3", "2000000000", false},       // spectrum rows
        {77, "3,2", "2147483647,2", false},   // modes
        // A node's number is its position, which its freedoms (3n - 2 .. 3n)
        // and every array of the nodes are indexed by; an element's ends index
        // the nodes. Three nodes (lines 5, 8, 11), two elements (lines 15, 21).
        {5, "1,0,0,1,1,1,0,0,0,0,0", "0,0,0,1,1,1,0,0,0,0,0", true},
        {5, "1,0,0,1,1,1,0,0,0,0,0", "-2147483648,0,0,1,1,1,0,0,0,0,0", true},
        {8, "2,0,3.5,0,0,0,.001,0,0,1200,1500", "2000000000,0,3.5,0,0,0,.001,0,0,1200,1500", true},
        {8, "2,0,3.5,0,0,0,.001,0,0,1200,1500", "3,0,3.5,0,0,0,.001,0,0,1200,1500", true},  // out of order
        {11, "3,4,3.5,1,1,0,0,-.002,0,0,0", "2,4,3.5,1,1,0,0,-.002,0,0,0", true},        // twice
        {11, "3,4,3.5,1,1,0,0,-.002,0,0,0", "4,4,3.5,1,1,0,0,-.002,0,0,0", true},
        {15, "1,1,2,1,0,0", "2,1,2,1,0,0", true},
        {15, "1,1,2,1,0,0", "0,1,2,1,0,0", true},
        {21, "2,2,3,5,0,0", "2000000000,2,3,5,0,0", true},
        {15, "1,1,2,1,0,0", "1,0,2,1,0,0", true},           // ends: no node 0
        {15, "1,1,2,1,0,0", "1,1,4,1,0,0", true},           // nor past the last
        {21, "2,2,3,5,0,0", "2,2000000000,3,5,0,0", true},
        {21, "2,2,3,5,0,0", "2,2,-2147483648,5,0,0", true},
    };
    const QByteArray precedente = Contenuto("modelfile/modello_v3.2.bmk");
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.danneggiato) + " at line " + std::to_string(c.riga));
        Azzera();
        LeggiModello(precedente);
        const QByteArray primaDellaLettura = ScriviModello();
        const QString percorso = ScriviFile("danneggiato.bmk", ConRiga(completo, c.riga, c.danneggiato, c.atteso));

        MessaggiRegistrati msg;
        EXPECT_EQ(ApriModello(percorso), !c.modelloPrecedente);
        EXPECT_EQ(msg.Testi(), QStringList{Messaggio(percorso, c.riga)});
        if (c.modelloPrecedente) {
            EXPECT_EQ(ScriviModello(), primaDellaLettura);
        } else {
            // What came before the count stays; the count is the reset's.
            EXPECT_EQ(ListaNodi().Count(), 3);
            EXPECT_EQ(Stato().nLoadCases, 2);
            EXPECT_GE(Stato().nCombinazioni, 0);
            EXPECT_LE(Stato().nCombinazioni, 2);
            EXPECT_LE(Stato().nInviluppo, 2);
            EXPECT_LE(Stato().nSpettro, 3);
            EXPECT_LE(Stato().nModi, 3);
        }
        // A later Save writes the model in memory, and it reads back whole.
        const QByteArray inMemoria = ScriviModello();
        const QString salvato = Percorso("salvato.bmk");
        EXPECT_TRUE(SalvaModello(salvato));
        EXPECT_EQ(LeggiFile(salvato), inMemoria);
        EXPECT_TRUE(ApriModello(salvato));
        EXPECT_EQ(ScriviModello(), inMemoria);
        EXPECT_EQ(msg.registro.size(), 1u) << msg.Testi().join(" | ").toStdString();
    }
}

// The largest numbers the model holds are read: a node's number is its
// position, and an element may join the last node (the numbers past them
// are refused with the damaged counts above).
TEST_F(FileModelloDanneggiato, TheLargestNumbersThatIndexTheModelAreRead) {
    const QByteArray completo = Contenuto("modelfile/completo_v33.bmk");
    // The largest numbers the model holds: element 2 joining the last node,
    // element 1 the last and the first.
    for (const auto& [riga, atteso, valido] :
         {std::tuple{15, "1,1,2,1,0,0", "1,3,1,1,0,0"}, std::tuple{21, "2,2,3,5,0,0", "2,3,3,5,0,0"}}) {
        Azzera();
        MessaggiRegistrati msg;
        EXPECT_TRUE(ApriModello(ScriviFile("valido.bmk", ConRiga(completo, riga, valido, atteso)))) << valido;
        EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(" | ").toStdString();
        EXPECT_EQ(ListaElementi().Count(), 2);
        EXPECT_EQ(ListaElementi().Item(riga == 15 ? 1 : 2)->iStart, 3);
    }
}

// A frame whose seventh node record reads 2,000,000,000 in every field: it
// opened, and a solve took 3 x 2e9 as a freedom number.
TEST_F(FileModelloDanneggiato, ANodeNumberOfTwoBillionIsRefused) {
    const QString percorso = ScriviFile("nodo.bmk", Contenuto("modelfile/node_number_2e9.bmk"));
    MessaggiRegistrati msg;
    EXPECT_FALSE(ApriModello(percorso));
    EXPECT_EQ(msg.Testi(), QStringList{Messaggio(percorso, 35)});
    EXPECT_EQ(ListaNodi().Count(), 0);
}

// Numbers past 16 bits are a model's own: 40,000 nodes in a row, the last
// element joining the last node back to the first, read back whole.
TEST_F(FileModelloDanneggiato, NodeNumbersPast16BitsReadBack) {
    const int n = 40000;
    for (int k = 1; k <= n; ++k) test::AggiungiNodo(0.5 * k, 0);
    for (int k = 1; k < n; ++k) test::AggiungiElemento(k, k + 1);
    test::AggiungiElemento(n, 1);
    auto p = std::make_shared<Property>();
    p->iProp = 1;
    ListaProperties().Add(p, QStringLiteral("1"));
    const QByteArray scritto = ScriviModello();
    const QString percorso = ScriviFile("lungo.bmk", scritto);
    Azzera();
    MessaggiRegistrati msg;
    ASSERT_TRUE(ApriModello(percorso));
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(" | ").toStdString();
    ASSERT_EQ(ListaNodi().Count(), n);
    EXPECT_EQ(ListaNodi().Item(n)->iNodo, n);
    ASSERT_EQ(ListaElementi().Count(), n);
    EXPECT_EQ(ListaElementi().Item(n)->iStart, n);
    EXPECT_EQ(ScriviModello(), scritto);
}

TEST_F(FileModelloDanneggiato, ALastRecordWithoutItsLineBreakIsCut) {
    // Cut inside its last value: 1.05 must not load as 1.
    const QByteArray v31 = Contenuto("modelfile/modello_v3.1.bmk");
    ASSERT_TRUE(v31.endsWith("#TRUE#\r\n1.05\r\n"));
    const int ultima = RigheFile(v31).size();
    Stato().GammaM1 = 1.1f;
    const QString tagliato = ScriviFile("tagliato.bmk", v31.left(v31.size() - 5));
    {
        MessaggiRegistrati msg;
        EXPECT_TRUE(ApriModello(tagliato));
        EXPECT_EQ(msg.Testi(), QStringList{Messaggio(tagliato, ultima)});
        EXPECT_TRUE(Stato().MostraParametriInstab);
        EXPECT_EQ(Stato().GammaM1, 1.1f);
        EXPECT_EQ(ListaElementi().Count(), 1);
    }
    {
        // The same file whole reads 1.05 without a message.
        MessaggiRegistrati msg;
        EXPECT_TRUE(ApriModello(ScriviFile("intero.bmk", v31)));
        EXPECT_TRUE(msg.registro.empty());
        EXPECT_EQ(Stato().GammaM1, 1.05f);
    }
    {
        // A file of a header line alone, without its break, is no model.
        const QByteArray prima = ScriviModello();
        MessaggiRegistrati msg;
        const QString soloTesta = ScriviFile("testa.bmk", "\"\",\"3.3\"");
        EXPECT_FALSE(ApriModello(soloTesta));
        EXPECT_EQ(msg.Testi(), QStringList{Messaggio(soloTesta, 1)});
        EXPECT_EQ(ScriviModello(), prima);
    }
}

} // namespace
