// The list of a model's result files and solver copies: order, labels, the
// shortened path, which lines open as text, and deleting a selection.
#include "MessaggiRegistrati.h"

#include "common/Messaggi.h"
#include "nonlinear/GestioneFileRisultati.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brumak::test {
namespace {

// Checks the list of a model's result files against real files in a temporary folder. Each test
// that touches the disk creates one-byte files sharing the model's path, picks a mode, has the
// folder listed, and then compares the visible lines with the paths behind them. Lines, paths and
// the text flag are read by the same index, so the deletion tests check that they still agree
// after lines are removed. Path shortening is tested on plain strings, without files.
void Crea(const QString& percorso) {
    QFile f(percorso);
    // A failed ASSERT_TRUE returns from this helper alone, which is why it must be void; the
    // calling test carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << percorso.toStdString();
    f.write("x");
}

// Owns the folder for one test: QTemporaryDir deletes it with its contents on destruction. The
// model path has no extension, so tests append suffixes such as "-ech.lsa" directly.
struct CartellaModello {
    QTemporaryDir dir;
    QString modello() const { return dir.filePath(QStringLiteral("Telaio")); }
};

// Paths of up to 60 characters stay whole. Longer ones become " ... " plus their last 40
// characters, cut further to start at the first slash among them: the 75-character path keeps 31,
// giving 36 in all. With no slash in that tail, all 40 stay, giving 45.
TEST(GestioneFileRisultati, DisplayTextOfAPath) {
    const QString lunga75 = QStringLiteral("/home/ingegnere/progetti/2026/capannone-nord/varianti/verifica/Telaio12.lsa");
    ASSERT_EQ(lunga75.size(), 75);
    const QString senzaBarra = QStringLiteral("/a/") + QString(70, QLatin1Char('x'));
    const QString sessanta = QStringLiteral("/") + QString(55, QLatin1Char('m')) + QStringLiteral(".lsa");
    ASSERT_EQ(sessanta.size(), 60);
    const struct {
        QString percorso, atteso;
    } casi[] = {
        // Its last 40 characters are "none-nord/varianti/verifica/Telaio12.lsa".
        {lunga75, QStringLiteral(" ... /varianti/verifica/Telaio12.lsa")},
        {senzaBarra, QStringLiteral(" ... ") + QString(40, QLatin1Char('x'))},
        {sessanta, sessanta},
        {sessanta + QStringLiteral("x"), QStringLiteral(" ... ") + (sessanta + QStringLiteral("x")).right(40)},
    };
    for (const auto& c : casi) {
        const QString t = GestioneFileRisultati::TestoVisualizzato(c.percorso);
        EXPECT_EQ(t, c.atteso) << c.percorso.toStdString();
        if (c.percorso.size() > 60) EXPECT_LE(t.size(), 5 + 40);
    }
}

TEST(GestioneFileRisultati, OpenModeListsSolutionsAndTheBoxesAddCopies) {
    CartellaModello c;
    const QString m = c.modello();
    Crea(m + ".lsa");
    Crea(m + "-ech.poa");
    Crea(m + "-eng.poa");
    QDir().mkdir(m + ".nla"); // a folder is not a result file
    Crea(m + "Altro.lsa");    // another model beginning with the same name
    GestioneFileRisultati g(m);
    g.ImpostaModo(true);
    g.Elenca();
    EXPECT_EQ(g.Righe(), QStringList{m + ".lsa   [LINEAR STATIC]"});
    EXPECT_EQ(g.Percorsi(), QStringList{m + ".lsa"});
    // Box 1 adds the echo copy but not the energy one, so "-eng.poa" stays out. The echo is listed
    // although no ".poa" solution exists.
    g.Spunta[1] = true;
    g.Elenca();
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(g.Righe(), (QStringList{m + ".lsa   [LINEAR STATIC]", m + "-ech.poa   [PUSHOVER]"}));
}

TEST(GestioneFileRisultati, DeleteModeListsEveryKindInOrder) {
    CartellaModello c;
    const QString m = c.modello();
    // Created out of order: the list follows the kinds, then solution, echo, energy.
    const char* nomi[] = {"-eng.poa", ".poa", "-ech.nda", ".lsa", "-eng.lsa", "-ech.lsa", ".sra", ".lba",
                          ".soa",     ".nla", ".nfa",     ".lda", "-eng.nda", ".nda"};
    for (const char* n : nomi) Crea(m + n);
    GestioneFileRisultati g(m);
    g.ImpostaModo(false);
    g.Elenca();
    const QStringList attesi = {
        m + ".lsa   [LINEAR STATIC]",        m + "-ech.lsa   [LINEAR STATIC]",       m + "-eng.lsa   [LINEAR STATIC]",
        m + ".lba   [LINEAR BUCKLING]",      m + ".soa   [SECOND ORDER]",            m + ".nla   [NON LINEAR STATIC]",
        m + ".nfa   [NATURAL FREQUENCY]",    m + ".sra   [SPECTRAL RESPONSE]",       m + ".lda   [LINEAR DYNAMIC]",
        m + ".nda   [NON LINEAR DYNAMIC]",   m + "-ech.nda   [NON LINEAR DYNAMIC]",  m + "-eng.nda   [NON LINEAR DYNAMIC]",
        m + ".poa   [PUSHOVER]",             m + "-eng.poa   [PUSHOVER]",
    };
    // Short temporary paths are shown whole.
    ASSERT_LE(m.size() + 8, 60);
    EXPECT_EQ(g.Righe(), attesi);
    // Parallel to the expected lines: true just for the "-ech" and "-eng" copies, at positions 1,
    // 2, 10, 11 and 13.
    const bool testo[] = {false, true, true, false, false, false, false, false, false, false, true, true, false, true};
    for (int i = 0; i < g.Percorsi().size(); ++i) EXPECT_EQ(g.CopiaTesto(i), testo[i]) << i;
}

TEST(GestioneFileRisultati, DeletingLinesOneAndThreeKeepsTheSecondWithItsPath) {
    CartellaModello c;
    const QString m = c.modello();
    for (const char* n : {".lsa", "-ech.lsa", "-eng.lsa"}) Crea(m + n);
    MessaggiRegistrati msg;
    GestioneFileRisultati g(m);
    g.ImpostaModo(false);
    g.Elenca();
    ASSERT_EQ(g.Percorsi().size(), 3);
    EXPECT_TRUE(g.Elimina({0, 2}).isEmpty());
    EXPECT_FALSE(QFile::exists(m + ".lsa"));
    EXPECT_TRUE(QFile::exists(m + "-ech.lsa"));
    EXPECT_FALSE(QFile::exists(m + "-eng.lsa"));
    EXPECT_EQ(g.Percorsi(), QStringList{m + "-ech.lsa"});
    EXPECT_EQ(g.Righe(), QStringList{m + "-ech.lsa   [LINEAR STATIC]"});
    // The text flag has to move with its line: the echo copy was at index 1, and index 0 used to
    // be the solution, which is not text.
    EXPECT_TRUE(g.CopiaTesto(0));
    EXPECT_TRUE(msg.registro.empty());
}

TEST(GestioneFileRisultati, AFileThatCannotBeDeletedIsNamedAndKeepsItsLine) {
    CartellaModello c;
    const QString m = c.modello();
    for (const char* n : {".lsa", ".nfa", ".poa"}) Crea(m + n);
    MessaggiRegistrati msg;
    GestioneFileRisultati g(m);
    g.Elenca();
    ASSERT_EQ(g.Percorsi().size(), 3);
    // After the listing the frequency file is replaced by a folder, and the
    // pushover file is removed by another program.
    ASSERT_TRUE(QFile::remove(m + ".nfa"));
    ASSERT_TRUE(QDir().mkdir(m + ".nfa"));
    ASSERT_TRUE(QFile::remove(m + ".poa"));
    // QFile::remove fails on a folder, so ".nfa" is returned as not deleted. The ".poa" that has
    // already vanished is not reported, yet its line stays in the list below.
    EXPECT_EQ(g.Elimina({0, 1, 2}), QStringList{m + ".nfa"});
    EXPECT_FALSE(QFile::exists(m + ".lsa"));
    EXPECT_EQ(g.Percorsi(), (QStringList{m + ".nfa", m + ".poa"}));
    EXPECT_EQ(g.Righe(), (QStringList{m + ".nfa   [NATURAL FREQUENCY]", m + ".poa   [PUSHOVER]"}));
    // One message covers the whole deletion.
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_TRUE(msg.registro[0].testo.contains(m + ".nfa"));
    EXPECT_FALSE(msg.registro[0].testo.contains(m + ".poa"));
    // The mask tests the icon bits alone, so other style bits may be set too.
    EXPECT_EQ(msg.registro[0].stile & vbCritical, vbCritical);
}

} // namespace
} // namespace brumak::test
