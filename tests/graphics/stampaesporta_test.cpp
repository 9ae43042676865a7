// The print and export driver of the Plot menu.
#include "common/Cartelle.h"
#include "common/DialoghiFile.h"
#include "common/Errori.h"
#include "graphics/Disegno.h"
#include "graphics/StampaEsporta.h"

#include "support/CartelleSalvate.h"
#include "support/DialoghiFinti.h"
#include "support/MessaggiRegistrati.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brumak;
using brumak::test::CartelleSalvate;

namespace {

// A drawing window that draws one line on every target and records them.
struct FinestraFinta : FinestraDisegno {
    QStringList uscite;
    int errore = -1;  // thrown while drawing, -1 none
    void PlottaInOggetto(const QString& Uscita) override {
        // Noted before the possible throw, so a failed attempt to draw is listed as well.
        uscite.append(Uscita);
        if (errore >= 0) throw ErroreNumerato(errore, QStringLiteral("printer failure"));
        if (Uscita == QStringLiteral("STAMPANTE")) {
            ImpostaUscita(1, Uscita, nullptr);
            PlottaLinea(0, 0, 100, 100, 1);
        } else if (Uscita == QStringLiteral("DXF")) {
            ImpostaUscita(1, Uscita, nullptr);
            // The window opens no file itself: the DXF file has to be open already when the driver
            // calls it.
            PlottaLinea(0, 0, 1, 2, 1);
        }
        // Puts the output back on the screen after each normal drawing. An exception thrown above
        // skips this line.
        ImpostaUscita(1, QStringLiteral("VIDEO"), nullptr);
    }
};

// Prints to a PDF file with the copies asked.
struct StampaSuPdf : DialogoStampa {
    QString file;
    int copie = 1;
    bool annulla = false;
    // Installs itself for as long as it lives. The destructor sets the dialog to null and not to
    // an earlier one, so two of these should not overlap.
    StampaSuPdf() { InstallaDialogoStampa(this); }
    ~StampaSuPdf() override { InstallaDialogoStampa(nullptr); }
    // False stands for a cancelled dialog and leaves the printer as it was. Otherwise the choices
    // are written into the printer that the driver passes in.
    bool Mostra(QPrinter& p) override {
        if (annulla) return false;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(file);
        p.setCopyCount(copie);
        return true;
    }
};

int PaginePdf(const QString& percorso) {
    QFile f(percorso);
    // -1 tells a file that is missing or cannot be opened from one without pages, which gives 0.
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray d = f.readAll();
    // Each pattern includes the character that follows the name, so the "/Type /Pages" of the page
    // tree is not counted.
    return int(d.count("/Type /Page\n") + d.count("/Type /Page\r") + d.count("/Type /Page ") +
               d.count("/Type /Page/") + d.count("/Type /Page>"));
}

} // namespace

TEST(StampaEsporta, TwoCopiesGiveTwoPagesEachWithTheWholeDrawing) {
    // Declared first and so destroyed last, after the objects that work with the folders changed
    // below.
    CartelleSalvate salvate;
    test::MessaggiRegistrati msg;
    QTemporaryDir dir;
    // The function returns a reference, so this assignment changes the shared working folder
    // itself.
    CartellaLavoro() = dir.path();
    CartellaProgramma() = dir.path();
    StampaSuPdf stampa;
    stampa.file = QDir(dir.path()).filePath(QStringLiteral("out.pdf"));
    stampa.copie = 2;
    FinestraFinta finestra;
    DialogoComune dialogo;
    StampaEsporta(StampaDisegno, QStringLiteral("Frame1"), finestra, dialogo);
    // The window is asked to draw once for each copy. Together with the page count below, this
    // shows that two copies are two pages in one file.
    EXPECT_EQ(finestra.uscite, (QStringList{QStringLiteral("STAMPANTE"), QStringLiteral("STAMPANTE")}));
    EXPECT_EQ(PaginePdf(stampa.file), 2);
    EXPECT_TRUE(msg.Testi().isEmpty());
    // The printer lives only during the operation, so its shared pointer has to be null again
    // afterwards.
    EXPECT_EQ(StampanteCorrente(), nullptr);
}

TEST(StampaEsporta, CancelledDialogsDoNothingAndSayNothing) {
    CartelleSalvate salvate;
    test::MessaggiRegistrati msg;
    QTemporaryDir dir;
    CartellaLavoro() = dir.path();
    FinestraFinta finestra;
    DialogoComune dialogo;
    {
        // The inner block removes this dialog before the export case below begins.
        StampaSuPdf stampa;
        stampa.annulla = true;
        StampaEsporta(StampaDisegno, QStringLiteral("Frame1"), finestra, dialogo);
    }
    {
        test::DialoghiFinti salva;  // no answer: cancelled
        StampaEsporta(EsportaDxf, QStringLiteral("Frame1"), finestra, dialogo);
        EXPECT_EQ(dialogo.FileName, QString());
    }
    EXPECT_TRUE(finestra.uscite.isEmpty());
    EXPECT_TRUE(msg.Testi().isEmpty());
    // A cancelled export must not leave even an empty DXF file behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(CartellaLavoro(), dir.path());
}

TEST(StampaEsporta, DxfExportWritesTheChosenFileAndMovesTheWorkingFolder) {
    CartelleSalvate salvate;
    test::MessaggiRegistrati msg;
    // Two folders are needed to see the move: the export starts in one, and the chosen file lies
    // in the other.
    QTemporaryDir lavoro, altra;
    CartellaLavoro() = lavoro.path();
    CartellaProgramma() = lavoro.path();
    test::DialoghiFinti salva;
    const QString percorso = QDir(altra.path()).filePath(QStringLiteral("telaio.dxf"));
    salva.risposte.push_back(percorso);
    FinestraFinta finestra;
    DialogoComune dialogo;
    StampaEsporta(EsportaDxf, QStringLiteral("Frame1"), finestra, dialogo);

    // The suggested name is the title passed to StampaEsporta with the extension added.
    EXPECT_EQ(salva.ultima().nome, QStringLiteral("Frame1.dxf"));
    EXPECT_EQ(salva.ultima().filtro, QStringLiteral("All Files (*.*)|*.*|Files per Autocad (*.dxf)|*.dxf"));
    // The filter string alternates descriptions and patterns, and the index counts these pairs
    // from 1, so 2 selects the *.dxf pair.
    EXPECT_EQ(salva.ultima().indice, 2);
    EXPECT_TRUE(salva.ultima().sovrascrittura);
    EXPECT_EQ(finestra.uscite, QStringList{QStringLiteral("DXF")});
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dati = f.readAll();
    EXPECT_TRUE(dati.contains("ENTITIES"));
    EXPECT_TRUE(dati.contains("LINE"));
    // EOF at the end shows that the driver had closed the file by the time it returned. The trim
    // removes the line break after it.
    EXPECT_TRUE(dati.trimmed().endsWith("EOF"));
    EXPECT_EQ(CartellaLavoro(), altra.path());
    EXPECT_TRUE(msg.Testi().isEmpty());
}

TEST(StampaEsporta, ErrorsOfTheOperationAreReportedByNumber) {
    // Three of the numbers have a text of their own and 438 is passed over in silence. 1234 stands
    // for the rest: its message carries the number and, on a second line, the text of the
    // exception.
    struct Caso {
        int numero;
        QString messaggio;  // "" none
    } casi[] = {
        {57, QStringLiteral("La stampante potrebbe essere spenta.")},
        {68, QStringLiteral("Stampante non presente o non disponibile.")},
        {438, QString()},
        {482, QStringLiteral("Errore generico della stampante.")},
        {1234, QStringLiteral("Si è verificato durante il processo di stampa il seguente errore: 1234\r\nprinter failure")},
    };
    CartelleSalvate salvate;
    QTemporaryDir dir;
    CartellaLavoro() = dir.path();
    for (const Caso& c : casi) {
        // A new recorder for every case, so the count of one message below is not affected by the
        // cases before it.
        test::MessaggiRegistrati msg;
        StampaSuPdf stampa;
        stampa.file = QDir(dir.path()).filePath(QStringLiteral("x.pdf"));
        FinestraFinta finestra;
        finestra.errore = c.numero;
        DialogoComune dialogo;
        StampaEsporta(StampaDisegno, QStringLiteral("Frame1"), finestra, dialogo);
        if (c.messaggio.isEmpty()) {
            EXPECT_TRUE(msg.Testi().isEmpty()) << c.numero;
        } else {
            ASSERT_EQ(msg.registro.size(), 1u) << c.numero;
            EXPECT_EQ(msg.registro[0].testo, c.messaggio);
            EXPECT_EQ(msg.registro[0].stile, vbInformation);
        }
        // The printer has to be removed on the error path too, where the exception cuts the
        // drawing short.
        EXPECT_EQ(StampanteCorrente(), nullptr);
    }
}
