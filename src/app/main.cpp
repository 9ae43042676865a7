#include "shell/MDIFormMain.h"
#include "shell/MessaggiQt.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brumak2D"));
    brumak::MessaggiQt messaggi;
    brumak::InstallaServizioMessaggi(&messaggi);
    brumak::MDIFormMain finestra;
    finestra.show();
    int rc = app.exec();
    brumak::InstallaServizioMessaggi(nullptr);
    return rc;
}
