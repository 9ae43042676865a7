// Program folders at start-up and where the program's own files are found.
#include "common/Cartelle.h"
#include "common/NumeriRegionali.h"

#include "support/FileProva.h"
#include "support/MessaggiRegistrati.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brumak;

using brumak::test::ScriviFile;

// The start folder must be recorded as the working folder before the process moves to the program
// folder. Starting from a temporary folder keeps the two apart, so a wrong order would show.
TEST(Cartelle, StartUpStoresBothFoldersAndMovesToTheProgramFolder) {
    const QString prima = QDir::currentPath();
    QTemporaryDir lavoro;
    ASSERT_TRUE(lavoro.isValid());
    QDir::setCurrent(lavoro.path());
    {
        SeparatoriProvvisori sep(u'.', u',');
        test::MessaggiRegistrati msg;
        QChar dec;
        InizializzaAmbiente(true, &dec);
        EXPECT_EQ(dec, CarattereDecimale());
        EXPECT_EQ(QDir(CartellaProgramma()), QDir(QCoreApplication::applicationDirPath()));
        EXPECT_FALSE(CartellaProgramma().endsWith(u'/'));
        EXPECT_EQ(QDir(CartellaLavoro()), QDir(lavoro.path()));
        EXPECT_EQ(QDir(QDir::currentPath()), QDir(CartellaProgramma()));
    }
    // The current folder and the stored folders belong to the whole process, so both are put back
    // for the tests that follow.
    QDir::setCurrent(prima);
    StatoCartelle().Reset();
}

TEST(Cartelle, OwnFilesAreReadFromTheUserFolderFirst) {
    // Test mode sends the standard locations to separate folders, which keeps the user's own files
    // out of the test.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir programma;
    ASSERT_TRUE(programma.isValid());
    CartellaProgramma() = programma.path();
    const QString nome = QStringLiteral("Lingua-cartelle-test.ini");

    const QString scrittura = PercorsoDatiUtente(nome);
    EXPECT_TRUE(QDir(QFileInfo(scrittura).path()).exists());
    EXPECT_NE(QFileInfo(scrittura).path(), programma.path());
    // A copy left by an earlier run would be found first and hide the program's copy in the next
    // check.
    QFile::remove(scrittura);

    // Only the program's copy: read from there.
    ScriviFile(QDir(programma.path()).filePath(nome), "ENG");
    EXPECT_EQ(PercorsoDatiLettura(nome), QDir(programma.path()).filePath(nome));
    EXPECT_EQ(PercorsoProgramma(nome), QDir(programma.path()).filePath(nome));

    // Once the program has written its own copy, that one is read.
    ScriviFile(scrittura, "ITA");
    EXPECT_EQ(PercorsoDatiLettura(nome), scrittura);

    QFile::remove(scrittura);
    // CartellaProgramma() still names the temporary folder, which is deleted when the test ends.
    StatoCartelle().Reset();
    QStandardPaths::setTestModeEnabled(false);
}
