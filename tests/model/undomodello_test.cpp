/*
 * Tests clearing the model and the single-level undo, which keeps a snapshot of the model in a
 * file. SalvaUndo writes the snapshot before an edit and enables the toolbar command; EseguiUndo
 * reads it back, deletes it and disables the command. The file name comes from the working folder
 * and the model name, so the tests set both before saving. The shell and finestre members of the
 * fixture record what the code asks of the user interface.
 */
#include "model/FileModello.h"
#include "model/ModoSelezione.h"
#include "model/UndoModello.h"

#include "AmbienteFileModello.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace brumak;
using brumak::test::AggiungiNodo;
using brumak::test::MessaggiRegistrati;

namespace {

class UndoModello : public test::AmbienteFileModello {
protected:
    // A command that was never switched on or off has no entry and counts as disabled.
    bool UndoAbilitato() const { return shell.abilitati.value("ToolbarUp/Undo", false); }
};

TEST_F(UndoModello, InizializzaClearsCountsAndSummary) {
    auto& s = Stato();
    s.Sommario = Collezione<QString>{"a"};
    s.nLoadCases = 4;
    s.nModi = 3;
    s.nSpettro = 2;
    s.nCombinazioni = 1;
    s.iPropertyCorrente = 8;
    NoUnits() = true;
    shell.valori["ToolbarUp/TrussPl"] = 1;

    InizializzaModello();
    // Starting from one entry, the summary must end with exactly two empty ones; the ASSERT keeps
    // Item from being called on missing entries.
    ASSERT_EQ(s.Sommario.Count(), 2);
    EXPECT_TRUE(s.Sommario.Item(1).isEmpty() && s.Sommario.Item(2).isEmpty());
    EXPECT_EQ(s.nLoadCases, 0);
    EXPECT_EQ(s.nModi, 0);
    EXPECT_EQ(s.nSpettro, 0);
    EXPECT_EQ(s.nCombinazioni, 0);
    EXPECT_EQ(s.iPropertyCorrente, 1);
    EXPECT_FALSE(NoUnits());
    EXPECT_EQ(shell.valori["ToolbarUp/TrussPl"], 0);
    EXPECT_EQ(finestre.legendeChiuse, 1);
}

TEST_F(UndoModello, ResetLeavesOneLoadCaseAndNothingPicked) {
    ASSERT_NO_THROW(ApriModello(test::Fixture("modelfile/completo_v33.bmk")));
    auto& s = Stato();
    s.ModoRisultati = -1;
    s.TipoAnalisi = 4;
    s.iLoadCase = 2;
    NodoCorrente() = ListaNodi().Item(1);
    ElementoCorrente() = ListaElementi().Item(1);
    // These preconditions make the later checks meaningful: the groups and the flag must be
    // present before the reset for their absence afterwards to prove anything.
    ASSERT_TRUE(Gruppi());
    ASSERT_TRUE(s.MostraParametriInstab);
    finestre.comboAbilitata = true;

    ResetModello();
    EXPECT_EQ(ListaNodi().Count(), 0);
    EXPECT_EQ(ListaElementi().Count(), 0);
    EXPECT_EQ(ListaProperties().Count(), 0);
    EXPECT_FALSE(Gruppi());
    EXPECT_FALSE(NodoCorrente());
    EXPECT_FALSE(ElementoCorrente());
    EXPECT_EQ(s.nLoadCases, 1);
    EXPECT_EQ(s.iLoadCase, 1);
    EXPECT_EQ(s.NomiLoadCases(0), "None");
    EXPECT_EQ(s.NomiLoadCases(1), "Load case 1");
    // One row of accelerations is left, matching the single load case.
    EXPECT_EQ(s.AccLoadCases.UBound(1), 1);
    EXPECT_EQ(s.AccLoadCases(1, 2), 0);
    EXPECT_EQ(s.ModoRisultati, 0);
    EXPECT_EQ(s.TipoAnalisi, 0);
    EXPECT_FALSE(s.MostraParametriInstab);
    EXPECT_FALSE(finestre.comboAbilitata);
    EXPECT_GE(finestre.risultatiLasciati, 1);
}

// Each SalvaUndo replaces the snapshot before it. The first holds one node, the second two nodes
// and the name "Prima"; a third node and "Dopo" follow. Undo therefore returns to two nodes, the
// second at x = 1, and a further undo finds no file and leaves the model alone.
TEST_F(UndoModello, OneLevelOfUndo) {
    QTemporaryDir cartella;
    CartellaLavoro() = cartella.path();
    Stato().NomeModello = "Frame1";
    EXPECT_EQ(NomeFileUndo(), QDir(cartella.path()).filePath("Frame1.~01"));
    AggiungiNodo(0, 0);
    Stato().NomiLoadCases(1) = "Prima";

    // Edit 1: a node; edit 2: another node and a new load-case name.
    ASSERT_TRUE(SalvaUndo());
    EXPECT_TRUE(UndoAbilitato());
    AggiungiNodo(1, 0);
    ASSERT_TRUE(SalvaUndo());
    AggiungiNodo(2, 0);
    Stato().NomiLoadCases(1) = "Dopo";
    EXPECT_TRUE(QFileInfo::exists(NomeFileUndo()));

    MessaggiRegistrati msg;
    EXPECT_TRUE(EseguiUndo());
    EXPECT_EQ(ListaNodi().Count(), 2);
    EXPECT_EQ(ListaNodi().Item(2)->x, 1);
    EXPECT_EQ(Stato().NomiLoadCases(1), "Prima");
    EXPECT_FALSE(QFileInfo::exists(NomeFileUndo()));
    EXPECT_FALSE(UndoAbilitato());
    EXPECT_EQ(finestre.comboRiempite, 1);
    EXPECT_EQ(finestre.zoom, 1);
    EXPECT_TRUE(msg.registro.empty());

    EXPECT_FALSE(EseguiUndo());
    EXPECT_EQ(msg.Testi(), QStringList{"No Undo File"});
    // The mask keeps only the icon bits of the message style, so the buttons do not matter here.
    EXPECT_EQ(msg.registro[0].stile & 0x70, vbInformation);
    EXPECT_EQ(ListaNodi().Count(), 2);

    // Ctrl+Z of the tool windows is the same command; Z alone does nothing.
    ASSERT_TRUE(SalvaUndo());
    AggiungiNodo(3, 0);
    TastiComuni(90, 0);
    EXPECT_EQ(ListaNodi().Count(), 3);
    // Key code 90 is Z, and the second argument 2 stands for Ctrl. The same key with 0 left all
    // three nodes in place just above.
    TastiComuni(90, 2);
    EXPECT_EQ(ListaNodi().Count(), 2);
    TastiComuni(114, 0);
    EXPECT_EQ(finestre.zoom, 3);
}

TEST_F(UndoModello, SnapshotFollowsTheModelNameAndCanBeDropped) {
    QTemporaryDir cartella;
    CartellaLavoro() = cartella.path();
    Stato().NomeModello = "Trave";
    ASSERT_TRUE(SalvaUndo());
    // The name is looked up at the moment of the call. After the rename undo searches for the file
    // of Trave2 and finds none, while the snapshot of Trave stays on disk until CancellaUndo runs
    // under the old name.
    Stato().NomeModello = "Trave2";
    MessaggiRegistrati msg;
    EXPECT_FALSE(EseguiUndo());
    EXPECT_EQ(msg.Conta("No Undo File"), 1);
    Stato().NomeModello = "Trave";
    CancellaUndo();
    EXPECT_FALSE(QFileInfo::exists(NomeFileUndo()));
    EXPECT_FALSE(UndoAbilitato());
}

TEST_F(UndoModello, SnapshotThatCannotBeWrittenDropsTheOldOne) {
    QTemporaryDir cartella;
    CartellaLavoro() = cartella.path();
    Stato().NomeModello = "Telaio";
    ASSERT_TRUE(SalvaUndo());
    // The model now holds a text the file cannot take: the snapshot fails.
    Stato().NomiLoadCases(1) = "a \"b\"";
    MessaggiRegistrati msg;
    // A failed save must also remove the earlier snapshot and disable the command. Otherwise undo
    // would jump back to a state older than the last edit.
    EXPECT_FALSE(SalvaUndo());
    EXPECT_EQ(msg.Conta("Scrittura incompleta del file"), 1);
    EXPECT_FALSE(QFileInfo::exists(NomeFileUndo()));
    EXPECT_FALSE(UndoAbilitato());
}

} // namespace
