// Writing on a full disk: every write through the record layer and the
// document dialogs reports the failure and leaves the previous file whole.
#include "common/Cartelle.h"
#include "common/DialoghiFile.h"
#include "common/FileRecord.h"

#include "support/CartelleSalvate.h"
#include "support/DialoghiFinti.h"
#include "support/DiscoPieno.h"
#include "support/FileProva.h"
#include "support/MessaggiRegistrati.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brumak;
using brumak::test::DiscoPieno;
using brumak::test::Contenuto;
using brumak::test::ScriviFile;
using brumak::test::CartelleSalvate;

namespace {

// A document of a few hundred bytes, small enough to stay in Qt's write
// buffer until the file is closed.
struct Documento : ProprietarioDocumento {
    // Each of the twenty records carries an 18-character text and a number, so the texts alone
    // make 360 bytes: with room for 100 the disk fills partway through the document, not at its
    // first byte.
    void FileLeggeScrive(FileDati& f, const QString& Ist) override {
        for (int i = 1; i <= 20; ++i) {
            QString testo = QStringLiteral("riga del documento");
            double v = i * 1.25;
            FileInOut(Ist, f, i, testo, v);
        }
    }
    void ImpostaCaption(const QString&) override {}
};

// No room at all, and room for the first part of the file.
const rlim_t Spazi[] = {0, 100};

} // namespace

TEST(DiscoPieno, TheRecordLayerReportsAFileThatDidNotReachTheDisk) {
    QTemporaryDir dir;
    const QString percorso = dir.filePath(QStringLiteral("dati.txt"));
    // Written once, before the loop: the second pass starts from whatever the first left, so
    // damage done at 0 bytes would show again at 100.
    ScriviFile(percorso, "previous\r\n");
    for (rlim_t spazio : Spazi) {
        test::MessaggiRegistrati msg;
        // Declared outside the inner block so that the result outlives the disk limit, and the
        // checks below read the folder once the limit is gone.
        bool chiuso;
        {
            DiscoPieno disco(spazio);
            // Without a limit in force the writes would succeed and the failures expected below
            // would mean nothing, so the test stops here.
            ASSERT_TRUE(disco.Attivo());
            FileDati f;
            ASSERT_TRUE(f.ApriScrittura(percorso));
            Documento().FileLeggeScrive(f, QStringLiteral("S"));
            // The close must come while the limit still holds, since it is what pushes the
            // buffered records to the disk.
            chiuso = f.Chiudi();
            EXPECT_TRUE(f.ScritturaFallita());
        }
        EXPECT_FALSE(chiuso) << spazio;
        // One message in all, however many of the twenty records were lost.
        EXPECT_EQ(msg.Conta(QStringLiteral("Scrittura incompleta del file")), 1);
        EXPECT_EQ(Contenuto(percorso), QByteArray("previous\r\n"));
        // The old file must also be alone in the folder: a partly written temporary left beside it
        // would fail this.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("dati.txt")});
    }
}

TEST(DiscoPieno, ASaveFileIsCommittedOnlyWhenItsBytesWereFlushed) {
    QTemporaryDir dir;
    const QString percorso = dir.filePath(QStringLiteral("x.dat"));
    ScriviFile(percorso, "previous");
    {
        DiscoPieno disco(0);
        ASSERT_TRUE(disco.Attivo());
        QSaveFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // These 12 bytes fit in the buffer, so the write itself shows no error; the failure
        // surfaces only when the confirmation flushes them.
        f.write("new contents");
        EXPECT_FALSE(ConfermaSalvataggio(f));
    }
    EXPECT_EQ(Contenuto(percorso), QByteArray("previous"));
    // The same save on the same path, now with room, shows that the limit alone caused the
    // refusal.
    QSaveFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("new contents");
    EXPECT_TRUE(ConfermaSalvataggio(f));
    EXPECT_EQ(Contenuto(percorso), QByteArray("new contents"));
    QSaveFile chiuso(percorso);
    EXPECT_FALSE(ConfermaSalvataggio(chiuso));  // never opened
}

TEST(DiscoPieno, SaveAndSaveAsOnAFullDiskAreNoSave) {
    for (int modo : {int(FileSalva), int(FileSalvaConNome)}) {
        for (rlim_t spazio : Spazi) {
            CartelleSalvate salvate;
            test::MessaggiRegistrati msg;
            test::DialoghiFinti dialogo;
            QTemporaryDir dir;
            CartellaLavoro() = dir.path();
            const QString percorso = dir.filePath(QStringLiteral("Telaio.bmk"));
            ScriviFile(percorso, "previous\r\n");
            // The answer is the path of the existing file, so Save As too aims at a file that has
            // contents to lose.
            dialogo.risposte.push_back(percorso);
            Documento doc;
            DialogoComune d;
            QString nome = QStringLiteral("Telaio");
            EsitoFile esito;
            {
                DiscoPieno disco(spazio);
                ASSERT_TRUE(disco.Attivo());
                esito = FileApreSalva(modo, QStringLiteral("Brumak2D"), nome, QStringLiteral("bmk"), d, doc,
                                      QStringLiteral("Brumak2D"));
            }
            EXPECT_EQ(esito, EsitoFile::Fallito) << modo << " " << spazio;
            EXPECT_EQ(msg.Conta(QStringLiteral("Scrittura incompleta del file")), 1);
            EXPECT_EQ(Contenuto(percorso), QByteArray("previous\r\n"));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Telaio.bmk")});
        }
    }
}
