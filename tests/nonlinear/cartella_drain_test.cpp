// The solver folder and the names of a run: job name, solver files found
// whatever their letter case, and the report of the first one missing.
#include "MessaggiRegistrati.h"

#include "common/Cartelle.h"
#include "model/StatoModello.h"
#include "nonlinear/CartellaDrain.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brumak::test {
namespace {

// Checks how a model name and a solver folder turn into the paths of a run, and how the solver's
// files are looked up on a file system that tells letter case apart. Real files are created in
// temporary folders, one byte each since only their names matter, and the messages of the check
// are caught by a recorder. The model name and the working folder are global state, so the test
// that sets them clears them again.
void Crea(const QString& percorso) {
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

TEST(CartellaDrain, JobNameIsTheFirstEightCharactersWithBlanksAsUnderscores) {
    const struct {
        const char *modello, *job;
    } casi[] = {{"My frame 1", "My_frame"}, {"A B", "A_B"}, {"Telaio", "Telaio"}, {"", ""},
                {"12345678901", "12345678"}, {" a  b   c", "_a__b___"}};
    // Blanks are neither trimmed nor merged: " a  b   c" has nine characters, so the c falls off
    // and the other eight become _a__b___.
    for (const auto& c : casi) EXPECT_EQ(NomeJobDrain(QString::fromUtf8(c.modello)), QString::fromUtf8(c.job)) << c.modello;
}

TEST(CartellaDrain, NamesOfARun) {
    Stato().NomeModello = QStringLiteral("My frame 1");
    CartellaLavoro() = QStringLiteral("/home/u/modelli");
    const NomiDrain n = SettaNomi(QStringLiteral("/tmp/solutore"));
    EXPECT_EQ(n.CartellaDrain, QStringLiteral("/tmp/solutore/"));
    EXPECT_EQ(n.NomeJob, QStringLiteral("My_frame"));
    EXPECT_EQ(n.PercorsoJob, QStringLiteral("/tmp/solutore/My_frame"));
    EXPECT_EQ(n.PercorsoModello, QStringLiteral("/home/u/modelli/My frame 1"));
    Stato().NomeModello.clear();
    CartellaLavoro().clear();
}

TEST(CartellaDrain, FilesAreFoundIgnoringCase) {
    QTemporaryDir dir;
    const QString c = dir.path() + QLatin1Char('/');
    Crea(c + QStringLiteral("DRAIN.INP"));
    EXPECT_TRUE(EsisteFileDrain(c, QStringLiteral("Drain.inp")));
    // The path comes back with the spelling found on disk, so it can be opened as it is.
    EXPECT_EQ(PercorsoFileDrain(c, QStringLiteral("drain.inp")), c + QStringLiteral("DRAIN.INP"));
    EXPECT_FALSE(EsisteFileDrain(c, QStringLiteral("Drain.ech")));
    // Without a match the requested spelling is returned, which still gives a message a full path
    // to name.
    EXPECT_EQ(PercorsoFileDrain(c, QStringLiteral("Drain.ech")), c + QStringLiteral("Drain.ech"));
}

TEST(CartellaDrain, SolverFilesCheckedInOrderWithTheirFullPath) {
    QTemporaryDir dir;
    const QString c = dir.path() + QLatin1Char('/');
    MessaggiRegistrati msg;
    // Both missing: only the solver is reported.
    EXPECT_FALSE(VerificaEseguibiliDrain(c));
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(msg.registro[0].testo, QStringLiteral("File ") + c + QStringLiteral("D2DX.EXE not found."));
    // The mask 0x70 keeps the icon bits of a message box style, leaving buttons and defaults out
    // of the comparison.
    EXPECT_EQ(msg.registro[0].stile & 0x70, vbCritical);
    // The solver in lower case counts; the launcher is missing.
    Crea(c + QStringLiteral("d2dx.exe"));
    msg.registro.clear();
    // The folder is passed without its final slash here, yet the message must show exactly one.
    EXPECT_FALSE(VerificaEseguibiliDrain(dir.path()));
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(msg.registro[0].testo, QStringLiteral("File ") + c + QStringLiteral("D2DX.BAT not found."));
    Crea(c + QStringLiteral("D2dx.Bat"));
    msg.registro.clear();
    EXPECT_TRUE(VerificaEseguibiliDrain(c));
    EXPECT_TRUE(msg.registro.empty());
}

} // namespace
} // namespace brumak::test
