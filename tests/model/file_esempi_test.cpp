// The files the program writes beside the example models stay out of git.
#include "common/Cartelle.h"
#include "model/StatoModello.h"
#include "model/UndoModello.h"

#include "support/Fixtures.h"
#include "support/MessaggiRegistrati.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace brumak;

// git check-ignore with -q exits with 0 for a path that an ignore rule covers and with 1 for one
// that none covers, so the exit code alone separates the generated names from the models.
TEST(FileEsempi, ResultFilesAndUndoSnapshotsBesideTheExamplesAreIgnoredByGit) {
    const QString radice = QDir::cleanPath(test::Fixture(QStringLiteral("../..")));
    if (QStandardPaths::findExecutable(QStringLiteral("git")).isEmpty() ||
        !QFileInfo::exists(QDir(radice).filePath(QStringLiteral(".git"))))
        GTEST_SKIP() << "not a git checkout";
    test::MessaggiRegistrati msg;
    QStringList scritti;
    for (int tipo = 0; tipo <= 8; ++tipo) scritti << QStringLiteral("examples/Portal") + EstensioneTipoAnalisi(tipo);
    // NomeFileUndo takes the folder and the model name from this shared state, so both are set for
    // the call and put back at once; the ASSERT in the loop below can leave the test early.
    const Cartelle cartellePrima = StatoCartelle();
    const QString nomePrima = Stato().NomeModello;
    CartellaLavoro() = QDir(radice).filePath(QStringLiteral("examples"));
    Stato().NomeModello = QStringLiteral("Portal");
    scritti << QDir(radice).relativeFilePath(NomeFileUndo());
    StatoCartelle() = cartellePrima;
    Stato().NomeModello = nomePrima;
    // The models themselves stay tracked.
    const QStringList modelli = {QStringLiteral("examples/Portal.bmk")};
    for (const QString& f : scritti + modelli) {
        QProcess git;
        git.setWorkingDirectory(radice);
        // Without --no-index git reports a tracked file as not ignored, and a rule that covers
        // Portal.bmk would go unseen.
        git.start(QStringLiteral("git"), {QStringLiteral("check-ignore"), QStringLiteral("-q"),
                                          QStringLiteral("--no-index"), f});
        ASSERT_TRUE(git.waitForFinished(30000));
        EXPECT_EQ(git.exitCode(), modelli.contains(f) ? 1 : 0) << f.toStdString();
    }
}
