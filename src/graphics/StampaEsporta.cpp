/*
 * Sends a drawing window to the printer, to a DXF file or to a CAD program, and turns failures
 * into messages. StampaEsporta chooses the route; each one prepares its target and then calls
 * PlottaInOggetto with the target's name, so the drawing itself stays with the window. Printing
 * and DXF export begin in the working folder, store the folder they end up with, and go back to
 * the program folder. Cancelling travels as an ErroreNumerato and ends without a message.
 */
#include "graphics/StampaEsporta.h"

#include "common/Cartelle.h"
#include "common/DialoghiFile.h"
#include "common/Errori.h"
#include "common/Messaggi.h"
#include "graphics/Autocad.h"
#include "graphics/Disegno.h"
#include "graphics/Dxf.h"
#include "graphics/SuperficieStampante.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <algorithm>

namespace brumak {

namespace {
// The default dialog answers false, so printing counts as cancelled until another one is
// installed. dialogoStampa is never null.
DialogoStampa annullaStampa;
DialogoStampa* dialogoStampa = &annullaStampa;

void RendiCorrente(const QString& cartella) {
    if (!cartella.isEmpty()) QDir::setCurrent(cartella);
}

// The printer surface is the "STAMPANTE" target only while a print runs.
class GuardiaStampante {
public:
    // Restoring in the destructor also covers a drawing that throws; without it the global printer
    // would still point to the local surface of Stampa after its end.
    explicit GuardiaStampante(SuperficieDisegno* s) : prima_(StampanteCorrente()) { InstallaStampante(s); }
    ~GuardiaStampante() { InstallaStampante(prima_); }

private:
    SuperficieDisegno* prima_;
};

void Stampa(FinestraDisegno& finestra) {
    RendiCorrente(CartellaLavoro());
    QPrinter stampante(QPrinter::HighResolution);
    // Refusal is thrown rather than returned so that StampaEsporta handles it like any other
    // cancel, restoring the folder.
    if (!DialogoStampaCorrente().Mostra(stampante))
        throw ErroreNumerato(ErrAnnullato, QStringLiteral("Cancel was selected."));
    // Each copy is a page of its own, drawn anew.
    const int copie = std::max(1, stampante.copyCount());
    // The loop below draws the copies itself. If the printer kept a count of 3 as well, three
    // copies could come out as nine pages.
    stampante.setCopyCount(1);
    SuperficieStampante superficie(stampante);
    {
        GuardiaStampante guardia(&superficie);
        for (int copia = 1; copia <= copie; ++copia) {
            if (copia > 1) superficie.NewPage();
            finestra.PlottaInOggetto(QStringLiteral("STAMPANTE"));
        }
    }
    superficie.EndDoc();
    // The current folder must be read before the next line changes it.
    CartellaLavoro() = QDir::currentPath();
    RendiCorrente(CartellaProgramma());
}

void Dxf(const QString& nomeFile, FinestraDisegno& finestra, DialogoComune& dialogo) {
    RendiCorrente(CartellaLavoro());
    dialogo.Flags = DialogoComune::cdlOFNOverwritePrompt;
    dialogo.Filter = QStringLiteral("All Files (*.*)|*.*|Files per Autocad (*.dxf)|*.dxf");
    dialogo.FilterIndex = 2;
    dialogo.InitDir = CartellaLavoro();
    dialogo.FileName = nomeFile + QStringLiteral(".dxf");
    // The lines that follow count on a cancelled dialog leaving by exception, which is what
    // CancelError, set in StampaEsporta, asks for.
    dialogo.ShowSave();
    ApreFileDxf(dialogo.FileName, 1);
    finestra.PlottaInOggetto(QStringLiteral("DXF"));
    ChiudeFileDxf();
    // The dialog's folder becomes the working folder.
    CartellaLavoro() = QFileInfo(dialogo.FileName).absolutePath();
    RendiCorrente(CartellaProgramma());
}

void Cad(FinestraDisegno& finestra) {
    if (!ApreAutocad()) return;
    finestra.PlottaInOggetto(QStringLiteral("DWG"));
    AttivaFinestra(Autocad().AppAutocad->Caption());
    Autocad().AppAutocad->ZoomExtents();
}
} // namespace

bool DialogoStampa::Mostra(QPrinter&) { return false; }
DialogoStampa& DialogoStampaCorrente() { return *dialogoStampa; }
// The pointer is not owned, so the dialog must outlive its use; null brings back the cancelling
// default.
void InstallaDialogoStampa(DialogoStampa* d) { dialogoStampa = d ? d : &annullaStampa; }

QString MessaggioErroreStampa(int numero, const QString& descrizione) {
    switch (numero) {
    case 57: return QStringLiteral("La stampante potrebbe essere spenta.");
    case 68: return QStringLiteral("Stampante non presente o non disponibile.");
    // An empty text tells StampaEsporta to show no message.
    case 438: return QString();
    case 482: return QStringLiteral("Errore generico della stampante.");
    case 483: return QStringLiteral("Il driver della stampante non supporta la proprietà specificata.");
    case 484:
        return QStringLiteral("Problemi di recupero delle informazioni sulla stampante nel sistema.\r\n"
                              "Verificare che la stampante sia impostata correttamente.");
    case ErrAnnullato: return QString();
    default:
        return QStringLiteral("Si è verificato durante il processo di stampa il seguente errore: ") +
               QString::number(numero) + QStringLiteral("\r\n") + descrizione;
    }
}

void StampaEsporta(int scelta, const QString& nomeFile, FinestraDisegno& finestra, DialogoComune& dialogo) {
    dialogo.CancelError = true;
    try {
        switch (scelta) {
        case StampaDisegno: Stampa(finestra); break;
        case EsportaDxf: Dxf(nomeFile, finestra, dialogo); break;
        case DisegnaInCad: Cad(finestra); break;
        default: break;
        }
    } catch (const ErroreNumerato& e) {
        RendiCorrente(CartellaProgramma());
        if (e.Numero() == ErrAnnullato) {
            // The name proposed before the cancel must not be left behind as if it had been
            // chosen.
            dialogo.FileName.clear();
            return;
        }
        const QString testo = MessaggioErroreStampa(e.Numero(), e.Testo());
        if (!testo.isEmpty()) MsgBox(testo, vbInformation);
    } catch (const std::exception& e) {
        RendiCorrente(CartellaProgramma());
        // Number 0 matches no case, so the general text with the exception's own description is
        // shown.
        MsgBox(MessaggioErroreStampa(0, QString::fromUtf8(e.what())), vbInformation);
    }
}

} // namespace brumak
