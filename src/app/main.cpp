/*
 * Starts Qt, installs the application's services, then opens the main window with the command-line
 * arguments and returns the exit code of the event loop.
 */
#include "common/DialoghiFile.h"
#include "graphics/StampaEsporta.h"
#include "results/FinestreScoperte.h"
#include "results/MnemoniciPropri.h"
#include "results/PosizioneFinestra.h"
#include "results/RitornoFuoco.h"
#include "shell/DialoghiQt.h"
#include "shell/MDIFormMain.h"
#include "shell/MessaggiQt.h"
#include "spectra/FrmSpettro.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Qt derives the per-user data folder from this name, so it has to be set before any path in
    // that folder is asked for.
    QApplication::setApplicationName(QStringLiteral("Brumak2D"));
    brumak::MessaggiQt messaggi;
    brumak::InstallaServizioMessaggi(&messaggi);
    brumak::DialoghiFileQt dialoghi;
    brumak::InstallaDialoghiFile(&dialoghi);
    brumak::DialogoStampaQt stampa;
    brumak::InstallaDialogoStampa(&stampa);
    brumak::InstallaSpettroVerifica();
    brumak::InstallaFinestreNelloSchermo();
    brumak::InstallaFinestreScoperte();
    brumak::InstallaRitornoFuoco();
    brumak::InstallaMnemoniciPropri();

    int rc = 0;
    {
        // The inner block destroys the window while the services are still installed. They are
        // withdrawn afterwards, before the local objects behind them go out of scope.
        brumak::MDIFormMain finestra;
        finestra.show();
        QStringList argomenti = QCoreApplication::arguments();
        argomenti.removeFirst();
        finestra.Carica(argomenti);
        rc = app.exec();
    }
    brumak::InstallaDialogoStampa(nullptr);
    brumak::InstallaDialoghiFile(nullptr);
    brumak::InstallaServizioMessaggi(nullptr);
    return rc;
}
