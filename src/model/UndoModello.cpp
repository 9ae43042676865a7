/*
 * Clears the model state before a model is loaded or started, and keeps a one-step undo by writing
 * the whole model to a file and reading it back. SalvaUndo has to run before the edit it protects.
 * The toolbar button follows the file: a successful save enables it, and a completed restore or
 * CancellaUndo deletes the file and disables it.
 */
#include "model/UndoModello.h"

#include "common/Cartelle.h"
#include "common/Messaggi.h"
#include "common/Shell.h"
#include "common/Unita.h"
#include "model/FileModello.h"
#include "model/FinestreModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brumak {

namespace {
const QString kToolbarUp = QStringLiteral("ToolbarUp");
const QString kUndo = QStringLiteral("Undo");
} // namespace

void InizializzaModello() {
    Stato().AzzeraContatoriModello();
    NoUnits() = false;
    Shell().ImpostaPulsante(kToolbarUp, QStringLiteral("TrussPl"), 0);
    FinestreModello().ChiudiLegenda();
}

void ResetModello() {
    AzzeraCollezioniModello();
    ListaProperties().Clear();
    ResetLoadCases();
    FinestreModello().AbilitaRisultati(false);
    Stato().MostraParametriInstab = false;
}

void ResetLoadCases() {
    Stato().ImpostaLoadCaseIniziale();
    FinestreModello().AbilitaComboResults(false);
}

QString NomeFileUndo() {
    // The path follows the current model name and folder, so a snapshot is found again only while
    // both are unchanged: "ponte" gives "ponte.~01".
    return QDir(CartellaLavoro()).filePath(Stato().NomeModello + QStringLiteral(".~01"));
}

bool SalvaUndo() {
    if (SalvaModello(NomeFileUndo())) {
        Shell().AbilitaPulsante(kToolbarUp, kUndo, true);
        return true;
    }
    // The edit goes on without a snapshot; an older one would undo more
    // than the user expects.
    CancellaUndo();
    return false;
}

bool EseguiUndo() {
    const QString nome = NomeFileUndo();
    if (!QFileInfo::exists(nome)) {
        MsgBox(QStringLiteral("No Undo File"), vbInformation);
        return false;
    }
    // A failed read leaves the snapshot and the button as they were and skips the refresh of the
    // windows.
    if (!ApriModello(nome)) return false;
    FinestreModello().RiempiComboLoadCases();
    FinestreModello().ZoomF3();
    FinestreModello().ModelloSostituito();
    CancellaUndo();
    return true;
}

void CancellaUndo() {
    const QString nome = NomeFileUndo();
    if (QFileInfo::exists(nome)) QFile::remove(nome);
    Shell().AbilitaPulsante(kToolbarUp, kUndo, false);
}

} // namespace brumak
