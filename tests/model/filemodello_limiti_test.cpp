// Damaged and cut model files: a count that the file cannot hold, a value
// too large for its 16-bit field, a last record without its line break. The
// reader refuses them before anything is sized by them, says so once (the
// file and the line where reading stopped), and a later Save still works.
#include "model/FileModello.h"

#include "AmbienteFileModello.h"

#include <QDir>
#include <QTemporaryDir>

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

TEST_F(FileModelloDanneggiato, DamagedCountsAreRefusedBeforeTheySizeAnything) {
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
