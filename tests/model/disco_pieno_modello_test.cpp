// Model files and undo snapshots on a full disk: no success reported, the
// file that was there stays whole, no temporary file left behind.
#include "model/FileModello.h"
#include "model/UndoModello.h"

#include "AmbienteFileModello.h"
#include "support/DiscoPieno.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace brumak;
using brumak::test::DiscoPieno;
using brumak::test::MessaggiRegistrati;

namespace {

class DiscoPienoModello : public test::AmbienteFileModello {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::AmbienteFileModello::SetUp());
        CartellaLavoro() = cartellaFile.path();
        ASSERT_TRUE(ApriModello(test::Fixture("modelfile/completo_v33.bmk")));
    }
    QStringList Files() const { return QDir(cartellaFile.path()).entryList(QDir::Files | QDir::Hidden); }

    // No room at all, and room for part of the file: both fail on the last
    // flush of a file small enough to sit whole in the write buffer.
    const rlim_t spazi[2] = {0, 300};
};

TEST_F(DiscoPienoModello, ModelSaveFailsAndKeepsThePreviousFile) {
    const QString percorso = ScriviFile("Telaio.bmk", "previous model\r\n");
    for (rlim_t spazio : spazi) {
        MessaggiRegistrati msg;
        bool salvato;
        {
            DiscoPieno disco(spazio);
            ASSERT_TRUE(disco.Attivo());
            salvato = SalvaModello(percorso);
        }
        EXPECT_FALSE(salvato) << spazio;
        EXPECT_EQ(msg.Conta("Scrittura incompleta del file"), 1) << spazio;
        EXPECT_EQ(LeggiFile(percorso), QByteArray("previous model\r\n")) << spazio;
        EXPECT_EQ(Files(), QStringList{"Telaio.bmk"}) << spazio;
    }
    // With room again the same save succeeds.
    EXPECT_TRUE(SalvaModello(percorso));
    EXPECT_GT(LeggiFile(percorso).size(), 1000);
}

TEST_F(DiscoPienoModello, UndoSnapshotFailsAndLeavesNoSnapshot) {
    Stato().NomeModello = "Telaio";
    ASSERT_TRUE(SalvaUndo());
    ASSERT_TRUE(QFileInfo::exists(NomeFileUndo()));
    for (rlim_t spazio : spazi) {
        MessaggiRegistrati msg;
        bool salvato;
        {
            DiscoPieno disco(spazio);
            ASSERT_TRUE(disco.Attivo());
            salvato = SalvaUndo();
        }
        EXPECT_FALSE(salvato) << spazio;
        EXPECT_EQ(msg.Conta("Scrittura incompleta del file"), 1) << spazio;
        // An older snapshot would undo more than the last edit.
        EXPECT_TRUE(Files().isEmpty()) << Files().join(' ').toStdString();
        EXPECT_FALSE(shell.abilitati.value("ToolbarUp/Undo", true));
    }
}

} // namespace
