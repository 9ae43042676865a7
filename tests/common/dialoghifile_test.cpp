// Document file dialogs and the model named on the command line.
#include "common/Cartelle.h"
#include "common/DialoghiFile.h"
#include "common/Errori.h"

#include "support/CartelleSalvate.h"
#include "support/DialoghiFinti.h"
#include "support/FileProva.h"
#include "support/MessaggiRegistrati.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brumak;
using brumak::test::DialoghiFinti;
using brumak::test::Contenuto;
using brumak::test::ScriviFile;
using brumak::test::CartelleSalvate;

namespace {

// A document of one text record.
struct Documento : ProprietarioDocumento {
    QString contenuto = QStringLiteral("dati");
    QString caption;
    // Counters that let a test prove that a cancelled or empty command never reached the document.
    int letture = 0, scritture = 0;
    int erroreLettura = -1;  // number thrown by the reader, -1 none
    void FileLeggeScrive(FileDati& f, const QString& Ist) override {
        if (Ist == QStringLiteral("L")) {
            ++letture;
            // Thrown before the record is read, so contenuto keeps its value and the file's own
            // text plays no part.
            if (erroreLettura >= 0) throw ErroreNumerato(erroreLettura, QStringLiteral("broken"));
            // The same call serves both directions; Ist decides whether contenuto is filled from
            // the file or written to it.
            FileInOut(Ist, f, contenuto);
        } else {
            ++scritture;
            FileInOut(Ist, f, contenuto);
        }
    }
    void ImpostaCaption(const QString& c) override { caption = c; }
    QString TestaCaption() const override { return QStringLiteral("Brumak2D"); }
};

// A File command of the program's own model files (".bmk"), its title
// "Brumak2D" before the name in the caption.
EsitoFile ApreSalva(ModoFile modo, QString& nome, DialogoComune& d, Documento& doc) {
    return FileApreSalva(modo, QStringLiteral("Brumak2D"), nome, QStringLiteral("bmk"), d, doc,
                         QStringLiteral("Brumak2D"));
}

} // namespace

// Quotes separate words just as blanks do, so a quoted name with a blank still falls into two, and
// x"y z gives three. Words past the maximum are dropped: four words with a limit of 2 leave the
// first two.
TEST(DialoghiFile, CommandLineWords) {
    struct Caso {
        QString riga;
        int massimo;
        QStringList parole;
    } casi[] = {
        {QStringLiteral(""), 10, {}},
        {QStringLiteral("   \t "), 10, {}},
        {QStringLiteral("a b"), 10, {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("\"my model.bmk\""), 10, {QStringLiteral("my"), QStringLiteral("model.bmk")}},
        {QStringLiteral("x\"y z"), 10, {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}},
        {QStringLiteral("1 2 3 4"), 2, {QStringLiteral("1"), QStringLiteral("2")}},
    };
    for (const Caso& c : casi) EXPECT_EQ(ArgomentiLineaComando(c.riga, c.massimo), c.parole) << c.riga.toStdString();
}

// The order matters as well as the text: the document's own files are the second entry, the one
// the open dialog is expected to select with index 2.
TEST(DialoghiFile, DocumentFilterHoldsAllFilesAndTheDocumentsFiles) {
    EXPECT_EQ(FiltroDocumento(QStringLiteral("Brumak2D"), QStringLiteral("bmk")),
              QStringLiteral("Tutti i Files (*.*)|*.*|Files Brumak2D (*.bmk)|*.bmk"));
}

TEST(DialoghiFile, CommandLineModelWithBlanksIsFoundQuotedOrNot) {
    CartelleSalvate salvate;
    test::MessaggiRegistrati msg;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("my models")));
    const QString cartella = QDir(dir.path()).filePath(QStringLiteral("my models"));
    // The run of two blanks can survive only inside a single argument, because words joined again
    // get one blank between them. The unquoted case therefore uses another file, with single
    // blanks.
    const QString percorso = QDir(cartella).filePath(QStringLiteral("two  blanks.bmk"));
    ScriviFile(percorso, "\"letto\"\r\n");
    const QString percorsoUno = QDir(cartella).filePath(QStringLiteral("frame one.bmk"));
    ScriviFile(percorsoUno, "\"uno\"\r\n");

    // Splitting the whole path also cuts the folder "my models", so the second case checks that
    // blanks are restored in the folder as well as in the file name.
    struct Caso {
        QStringList argomenti;
        QString nome, contenuto;
    } casi[] = {
        // quoted: one argument holding every blank, runs included
        {{percorso}, QStringLiteral("two  blanks"), QStringLiteral("letto")},
        // unquoted: the words joined again with one blank
        {percorsoUno.split(QLatin1Char(' ')), QStringLiteral("frame one"), QStringLiteral("uno")},
    };
    // A new document and an empty name for each case, so that nothing from the first opening can
    // satisfy the checks of the second.
    for (const Caso& c : casi) {
        Documento doc;
        QString nome;
        ASSERT_TRUE(ApreFileLineaComando(c.argomenti, nome, doc));
        EXPECT_EQ(nome, c.nome);
        EXPECT_EQ(doc.contenuto, c.contenuto);
        EXPECT_EQ(CartellaLavoro(), cartella);
        // The name follows the title directly, with no blank between: "Brumak2Dframe one".
        EXPECT_EQ(doc.caption, QStringLiteral("Brumak2D") + c.nome);
    }
    EXPECT_TRUE(msg.Testi().isEmpty());
}

TEST(DialoghiFile, CommandLineFailures) {
    CartelleSalvate salvate;
    QTemporaryDir dir;
    const QString vecchio = QDir(dir.path()).filePath(QStringLiteral("old.bmk"));
    // Not a valid text record, which does not matter for the cases that set erroreLettura: their
    // reader throws before it looks at the content.
    ScriviFile(vecchio, "x\r\n");
    const QString mancante = QDir(dir.path()).filePath(QStringLiteral("missing.bmk"));

    {   // nothing named: false and silent
        test::MessaggiRegistrati msg;
        Documento doc;
        QString nome = QStringLiteral("prima");
        // An argument of blanks counts as no argument. The reader is not called and no message
        // appears, as at a normal start without a model.
        EXPECT_FALSE(ApreFileLineaComando({QStringLiteral("  ")}, nome, doc));
        EXPECT_FALSE(ApreFileLineaComando({}, nome, doc));
        EXPECT_TRUE(msg.Testi().isEmpty());
        EXPECT_EQ(doc.letture, 0);
    }
    {   // a missing file
        test::MessaggiRegistrati msg;
        Documento doc;
        QString nome;
        EXPECT_FALSE(ApreFileLineaComando({mancante}, nome, doc));
        EXPECT_TRUE(nome.isEmpty());
        ASSERT_EQ(msg.registro.size(), 1u);
        // The blank at the end belongs to the expected message; the comparison is exact.
        EXPECT_EQ(msg.registro[0].testo, QStringLiteral("File ") + mancante + QStringLiteral(" non trovato "));
        EXPECT_EQ(msg.registro[0].stile, vbCritical);
    }
    {   // a file older than a record counts as read
        test::MessaggiRegistrati msg;
        Documento doc;
        // This one error number is accepted: the name and the caption are set as after a full
        // read, and nothing is shown.
        doc.erroreLettura = ErrVersioneFile;
        QString nome;
        EXPECT_TRUE(ApreFileLineaComando({vecchio}, nome, doc));
        EXPECT_EQ(nome, QStringLiteral("old"));
        EXPECT_EQ(doc.caption, QStringLiteral("Brumak2Dold"));
        EXPECT_TRUE(msg.Testi().isEmpty());
    }
    {   // any other error of the reader: its description, no model
        test::MessaggiRegistrati msg;
        Documento doc;
        // A number other than ErrVersioneFile, which is enough to turn the opening into a failure
        // with the name left empty.
        doc.erroreLettura = 5;
        QString nome;
        EXPECT_FALSE(ApreFileLineaComando({vecchio}, nome, doc));
        EXPECT_TRUE(nome.isEmpty());
        EXPECT_EQ(msg.Conta(QStringLiteral("broken")), 1);
    }
    {   // an incomplete read: the record layer's message alone, naming file and line
        test::MessaggiRegistrati msg;
        Documento doc;
        // Replaces the earlier content with a text record whose closing quote is missing, so the
        // real record layer fails here and not the document's simulated error.
        ScriviFile(vecchio, "\"cut");
        QString nome;
        EXPECT_FALSE(ApreFileLineaComando({vecchio}, nome, doc));
        // Compares the complete list of messages: a second one, such as a general read error on
        // top of this, would fail the test.
        EXPECT_EQ(msg.Testi(), QStringList{QStringLiteral("Lettura incompleta del file ") +
                                           QDir::toNativeSeparators(vecchio) + QStringLiteral("\r\nriga 1")});
    }
}

TEST(DialoghiFile, CancelledOpenChangesNothing) {
    CartelleSalvate salvate;
    test::MessaggiRegistrati msg;
    // No answer is queued in this test, so each request for a file ends as cancelled.
    DialoghiFinti dialoghi;
    QTemporaryDir dir;
    CartellaLavoro() = dir.path();
    Documento doc;
    doc.caption = QStringLiteral("prima");
    DialogoComune d;

    QString nome;  // no model loaded
    EXPECT_EQ(ApreSalva(FileApri, nome, d, doc), EsitoFile::Annullato);
    // With no model loaded the name comes back as "*", the stem of the proposed "*.bmk", and not
    // empty as it went in.
    EXPECT_EQ(nome, QStringLiteral("*"));
    EXPECT_EQ(doc.caption, QStringLiteral("prima"));
    EXPECT_EQ(CartellaLavoro(), dir.path());
    EXPECT_EQ(doc.letture, 0);
    EXPECT_TRUE(msg.Testi().isEmpty());
    ASSERT_EQ(dialoghi.richieste.size(), 1u);
    EXPECT_EQ(dialoghi.richieste[0].nome, QStringLiteral("*.bmk"));
    // Counted from 1: the second entry of the filter, the one for the document's own files.
    EXPECT_EQ(dialoghi.richieste[0].indice, 2);
    EXPECT_EQ(dialoghi.richieste[0].cartella, dir.path());

    nome = QStringLiteral("Beam2");
    EXPECT_EQ(ApreSalva(FileSalvaConNome, nome, d, doc), EsitoFile::Annullato);
    // A name that was set before the command survives the cancelled dialog, and the document is
    // not written.
    EXPECT_EQ(nome, QStringLiteral("Beam2"));
    EXPECT_EQ(doc.scritture, 0);
    EXPECT_TRUE(dialoghi.richieste.back().salva);
    // The request must ask for the overwrite question, so that choosing an existing file is
    // confirmed in the dialog.
    EXPECT_TRUE(dialoghi.richieste.back().sovrascrittura);
}

TEST(DialoghiFile, OpenReadsTheChosenFileAndFollowsItsFolder) {
    CartelleSalvate salvate;
    test::MessaggiRegistrati msg;
    DialoghiFinti dialoghi;
    QTemporaryDir dir;
    const QString scelto = QDir(dir.path()).filePath(QStringLiteral("Portal.bmk"));
    ScriviFile(scelto, "\"portale\"\r\n");
    // Answers are queued before the command that uses them; each dialog takes one.
    dialoghi.risposte.push_back(scelto);
    Documento doc;
    DialogoComune d;
    QString nome = QStringLiteral("Frame1");
    EXPECT_EQ(ApreSalva(FileApri, nome, d, doc), EsitoFile::Fatto);
    EXPECT_EQ(nome, QStringLiteral("Portal"));
    EXPECT_EQ(doc.contenuto, QStringLiteral("portale"));
    EXPECT_EQ(CartellaLavoro(), dir.path());
    // Both folders must move: the program's stored working folder and the current folder of the
    // process.
    EXPECT_EQ(QDir::currentPath(), dir.path());
    EXPECT_EQ(doc.caption, QStringLiteral("Brumak2DPortal"));

    // A missing file typed in the dialog: the caption already names it, the error is shown.
    dialoghi.risposte.push_back(QDir(dir.path()).filePath(QStringLiteral("Nothing.bmk")));
    // The caption changes before the file is opened, so after a failure it names the file that was
    // asked for while the document still holds the earlier content.
    EXPECT_EQ(ApreSalva(FileApri, nome, d, doc), EsitoFile::Fallito);
    EXPECT_EQ(doc.caption, QStringLiteral("Brumak2DNothing"));
    EXPECT_EQ(msg.Conta(QStringLiteral("File not found")), 1);
}

// A file that cannot be read is said once, while the caption names it.
TEST(DialoghiFile, AnIncompleteReadIsReportedOnceUnderTheNewCaption) {
    // Notes the caption at the moment of each message. Looking at it after the command could not
    // tell whether it changed before or after the message.
    struct MessaggiConCaption : test::MessaggiRegistrati {
        const Documento* doc = nullptr;
        QStringList captions;
        int MsgBox(const QString& testo, int stile, const QString& titolo) override {
            captions << doc->caption;
            // Passes the message on to the base recorder, so that Testi() still lists it.
            return test::MessaggiRegistrati::MsgBox(testo, stile, titolo);
        }
    };
    CartelleSalvate salvate;
    DialoghiFinti dialoghi;
    QTemporaryDir dir;
    const QString scelto = QDir(dir.path()).filePath(QStringLiteral("picture.bmk"));
    ScriviFile(scelto, "\"half");
    dialoghi.risposte.push_back(scelto);
    Documento doc;
    MessaggiConCaption msg;
    // Must be set before the command runs, since the first message reads the caption through this
    // pointer.
    msg.doc = &doc;
    DialogoComune d;
    QString nome = QStringLiteral("Frame1");
    EXPECT_EQ(ApreSalva(FileApri, nome, d, doc), EsitoFile::Fallito);
    EXPECT_EQ(msg.Testi(), QStringList{QStringLiteral("Lettura incompleta del file ") +
                                       QDir::toNativeSeparators(scelto) + QStringLiteral("\r\nriga 1")});
    // One entry proves that there was a single message; its value proves that the new caption was
    // already in place.
    EXPECT_EQ(msg.captions, QStringList{QStringLiteral("Brumak2Dpicture")});
}

TEST(DialoghiFile, SaveWritesSilentlyWithANameAndAsksWithout) {
    CartelleSalvate salvate;
    test::MessaggiRegistrati msg;
    DialoghiFinti dialoghi;
    QTemporaryDir dir;
    CartellaLavoro() = dir.path();
    Documento doc;
    DialogoComune d;

    QString nome = QStringLiteral("Beam2");
    // With a name, Save goes straight to the working folder, adding the extension: "Beam2" becomes
    // Beam2.bmk.
    EXPECT_EQ(ApreSalva(FileSalva, nome, d, doc), EsitoFile::Fatto);
    EXPECT_TRUE(dialoghi.richieste.empty());
    // A text record on disk is the text between quotes, ended by carriage return and line feed.
    EXPECT_EQ(Contenuto(QDir(dir.path()).filePath(QStringLiteral("Beam2.bmk"))), QByteArray("\"dati\"\r\n"));

    // Without a name, the save dialog; its folder becomes the working folder.
    QTemporaryDir altra;
    // A folder other than the current working folder, so that the later check can see the change.
    dialoghi.risposte.push_back(QDir(altra.path()).filePath(QStringLiteral("Nuovo.bmk")));
    nome.clear();
    EXPECT_EQ(ApreSalva(FileSalva, nome, d, doc), EsitoFile::Fatto);
    // One request in total, for the second Save; the first had left the list empty.
    ASSERT_EQ(dialoghi.richieste.size(), 1u);
    EXPECT_EQ(dialoghi.richieste[0].nome, QStringLiteral("*.bmk"));
    EXPECT_EQ(nome, QStringLiteral("Nuovo"));
    EXPECT_EQ(CartellaLavoro(), altra.path());
    EXPECT_EQ(Contenuto(QDir(altra.path()).filePath(QStringLiteral("Nuovo.bmk"))), QByteArray("\"dati\"\r\n"));
    EXPECT_TRUE(msg.Testi().isEmpty());
}

TEST(DialoghiFile, AFailedWriteIsNotASaveAndKeepsTheOldFile) {
    CartelleSalvate salvate;
    test::MessaggiRegistrati msg;
    QTemporaryDir dir;
    CartellaLavoro() = dir.path();
    const QString percorso = QDir(dir.path()).filePath(QStringLiteral("Beam2.bmk"));
    // The previous version of the file, whose bytes must be the same after the failed save.
    ScriviFile(percorso, "old\r\n");
    Documento doc;
    // Quotes delimit a text record, so a text that contains them makes the write fail without any
    // fault of the disk or folder.
    doc.contenuto = QStringLiteral("a \"quoted\" text");  // the record layer refuses it
    DialogoComune d;
    QString nome = QStringLiteral("Beam2");
    EXPECT_EQ(ApreSalva(FileSalva, nome, d, doc), EsitoFile::Fallito);
    // Fallito alone would not be enough: a file emptied or half written before the error would
    // also give that result.
    EXPECT_EQ(Contenuto(percorso), QByteArray("old\r\n"));
}

// The extension is added only where the chosen name has none: "telaio.old" keeps its own. In all
// three cases the document's name afterwards is "telaio", without extension.
TEST(DialoghiFile, SaveAsAddsTheDocumentsExtensionToANameWithoutOne) {
    struct Caso {
        QString scelto, scritto, nome;
    } casi[] = {
        {QStringLiteral("telaio"), QStringLiteral("telaio.bmk"), QStringLiteral("telaio")},
        {QStringLiteral("telaio.bmk"), QStringLiteral("telaio.bmk"), QStringLiteral("telaio")},
        {QStringLiteral("telaio.old"), QStringLiteral("telaio.old"), QStringLiteral("telaio")},
    };
    for (const Caso& c : casi) {
        CartelleSalvate salvate;
        test::MessaggiRegistrati msg;
        DialoghiFinti dialoghi;
        // A new folder for each case, so that its list of files shows exactly what that case
        // wrote.
        QTemporaryDir dir;
        Documento doc;
        DialogoComune d;
        dialoghi.risposte.push_back(QDir(dir.path()).filePath(c.scelto));
        QString nome = QStringLiteral("Beam2");
        EXPECT_EQ(ApreSalva(FileSalvaConNome, nome, d, doc), EsitoFile::Fatto);
        EXPECT_EQ(nome, c.nome);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{c.scritto}) << c.scelto.toStdString();
        // The next Save writes the same file.
        EXPECT_EQ(ApreSalva(FileSalva, nome, d, doc), EsitoFile::Fatto);
        // Save builds the file from the name and "bmk". After "telaio.old" it would therefore
        // write telaio.bmk beside it, so the check for a single file holds just for the cases
        // saved as .bmk.
        if (c.scritto.endsWith(QStringLiteral(".bmk")))
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{c.scritto}) << c.scelto.toStdString();
    }
}

TEST(DialoghiFile, ARelativeCommandLinePathIsTakenFromTheStartingFolder) {
    CartelleSalvate salvate;
    test::MessaggiRegistrati msg;
    QTemporaryDir avvio, programma;
    ASSERT_TRUE(QDir(avvio.path()).mkdir(QStringLiteral("sub")));
    ScriviFile(QDir(avvio.path()).filePath(QStringLiteral("sub/rel.bmk")), "\"relativo\"\r\n");
    // As at start-up: the working folder is where the program was started,
    // the process already sits in the program's folder.
    CartellaLavoro() = avvio.path();
    // Taken from this folder the relative path would lead nowhere, so the opening succeeds only if
    // it is resolved against CartellaLavoro().
    QDir::setCurrent(programma.path());
    for (const QStringList& argomenti : {QStringList{QStringLiteral("sub/rel.bmk")},
                                         QStringList{QStringLiteral("./sub/rel.bmk")}}) {
        // Set again on each turn, because the opening before has moved the working folder into
        // "sub".
        CartellaLavoro() = avvio.path();
        Documento doc;
        QString nome;
        ASSERT_TRUE(ApreFileLineaComando(argomenti, nome, doc)) << msg.Testi().join(" | ").toStdString();
        EXPECT_EQ(nome, QStringLiteral("rel"));
        EXPECT_EQ(doc.contenuto, QStringLiteral("relativo"));
        EXPECT_EQ(CartellaLavoro(), QDir(avvio.path()).filePath(QStringLiteral("sub")));
    }
}

TEST(DialoghiFile, FileNameFromATitleKeepsItWhole) {
    // Path separators, reserved characters and control characters each become "_", while blanks
    // and dots at the ends are removed. Dots inside stay: "q=3.9-SLU" must not be taken for a name
    // with an extension. A title with nothing left, such as "..", gives an empty name and not a
    // bare ".Srf".
    const struct {
        const char* titolo;
        const char* estensione;
        const char* atteso;
    } casi[] = {
        {"Horizontal-Spectrum-NTC - Comune Roma (RM) - SLV VR=50 Suolo=B Topo=T1 h/H=0", "Srf",
         "Horizontal-Spectrum-NTC - Comune Roma (RM) - SLV VR=50 Suolo=B Topo=T1 h_H=0.Srf"},
        {"Horizontal-Spectrum-OPCM-Zona=2-Suolo=3-q=3.9-SLU", "Srf", "Horizontal-Spectrum-OPCM-Zona=2-Suolo=3-q=3.9-SLU.Srf"},
        {"Long=12.5 Lat=41.9", "Srf", "Long=12.5 Lat=41.9.Srf"},
        {"a\\b:c*d?e\"f<g>h|i/j", "txt", "a_b_c_d_e_f_g_h_i_j.txt"},
        {"tab\there\nand\x7f", "txt", "tab_here_and_.txt"},
        {" .hidden title. ", "Srf", "hidden title.Srf"},
        {"..", "Srf", ""},
        {"", "Srf", ""},
    };
    for (const auto& c : casi)
        EXPECT_EQ(NomeFileDaTitolo(QString::fromUtf8(c.titolo), QString::fromUtf8(c.estensione)).toStdString(), c.atteso)
            << c.titolo;
}

TEST(DialoghiFile, SaveAsProposesTheNameMadeOfATitle) {
    CartelleSalvate salvate;
    test::MessaggiRegistrati msg;
    DialoghiFinti dialoghi;
    QTemporaryDir dir;
    CartellaLavoro() = dir.path();
    Documento doc;
    DialogoComune d;
    // The name goes in with its extension and with a dot in each number, so cutting at the first
    // dot would reduce it to "Spectrum q=1".
    QString nome = NomeFileDaTitolo(QStringLiteral("Spectrum q=1.5 h/H=0.5"), QStringLiteral("bmk"));
    const QString scelto = QDir(dir.path()).filePath(QStringLiteral("Spectrum q=1.5 h_H=0.5.bmk"));
    dialoghi.risposte.push_back(scelto);
    EXPECT_EQ(ApreSalva(FileSalvaConNome, nome, d, doc), EsitoFile::Fatto);
    ASSERT_EQ(dialoghi.richieste.size(), 1u);
    // Proposed as it is, without a second ".bmk" after the one it already has.
    EXPECT_EQ(dialoghi.richieste[0].nome, QStringLiteral("Spectrum q=1.5 h_H=0.5.bmk"));
    EXPECT_EQ(dialoghi.richieste[0].cartella, dir.path());
    // Only the final ".bmk" is taken off; the ".5" before it stays part of the name.
    EXPECT_EQ(nome, QStringLiteral("Spectrum q=1.5 h_H=0.5"));
    EXPECT_EQ(Contenuto(scelto), QByteArray("\"dati\"\r\n"));
    EXPECT_TRUE(msg.Testi().isEmpty());
}
