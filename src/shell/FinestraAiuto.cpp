/*
 * Shows the built-in help pages in one browser window that is created on demand and reused while
 * it stays open.
 */
#include "shell/FinestraAiuto.h"

#include <QPointer>

// The pages live in a static library: their resource has to be registered by hand.
static void RegistraPagineAiuto() { Q_INIT_RESOURCE(Aiuto); }

namespace brumak {

FinestraAiuto::FinestraAiuto(QWidget* parent) : QTextBrowser(parent) {
    // Comes before setSource, which loads a page from this resource.
    RegistraPagineAiuto();
    setWindowFlag(Qt::Window, true);
    setWindowTitle(QStringLiteral("Brumak 2D - Help"));
    setOpenExternalLinks(false);
    setSearchPaths({QStringLiteral(":/aiuto")});
    setSource(QUrl(QStringLiteral("qrc:/aiuto/index.html")));
    resize(640, 560);
}

FinestraAiuto* MostraAiuto(QWidget* parent) {
    // The QPointer turns null when closing deletes the window, so the next call builds a new one.
    static QPointer<FinestraAiuto> finestra;
    if (!finestra) {
        finestra = new FinestraAiuto(parent);
        finestra->setAttribute(Qt::WA_DeleteOnClose, true);
    }
    finestra->setSource(QUrl(QStringLiteral("qrc:/aiuto/index.html")));
    finestra->show();
    finestra->raise();
    finestra->activateWindow();
    return finestra;
}

} // namespace brumak
