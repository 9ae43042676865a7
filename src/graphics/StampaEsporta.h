#pragma once
// The print and export driver of the Plot menu: prints the drawing of the
// model, exports it to a DXF file or draws it into the CAD program. It draws
// nothing itself: it prepares the target, asks the drawing window to redraw
// the whole model on it (PlottaInOggetto), and finishes the target.

#include <QString>

class QPrinter;

namespace brumak {

class DialogoComune;

// What the driver needs of the drawing window.
class FinestraDisegno {
public:
    virtual ~FinestraDisegno() = default;
    // Sets the target ("STAMPANTE", "DXF", "DWG"), fits and redraws the whole
    // model on it, then goes back to "VIDEO" and redraws the screen.
    virtual void PlottaInOggetto(const QString& Uscita) = 0;
};

// The printer dialog, installed by the shell (QPrintDialog); tests install
// their own. Until something is installed the dialog is cancelled.
class DialogoStampa {
public:
    virtual ~DialogoStampa() = default;
    // Lets the user set up the printer (copies included); false when cancelled.
    virtual bool Mostra(QPrinter& stampante);
};
DialogoStampa& DialogoStampaCorrente();
// Installs d (not owned); nullptr goes back to the one that cancels.
void InstallaDialogoStampa(DialogoStampa* d);

enum SceltaStampa : int { StampaDisegno = 0, EsportaDxf = 1, DisegnaInCad = 2 };

// scelta 0 prints (as many copies as chosen, one page each), 1 exports to the
// DXF file chosen in the save dialog (nomeFile.dxf proposed), 2 draws into the
// CAD program. A cancelled dialog does nothing and says nothing; other errors
// are reported here with the information icon. A print or export leaves
// CartellaLavoro at the folder current at its end (the DXF file's folder).
void StampaEsporta(int scelta, const QString& nomeFile, FinestraDisegno& finestra, DialogoComune& dialogo);

// The message of the driver for an error number ("" when none is shown).
QString MessaggioErroreStampa(int numero, const QString& descrizione);

} // namespace brumak
