#include "results/CorniceFinestra.h"

#include <QWidget>

namespace brumak {

void CorniceSenzaPulsanti(QWidget& finestra) {
    const Qt::WindowFlags tolti = Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowFullscreenButtonHint;
    // Without CustomizeWindowHint a plain window is given every button.
    const Qt::WindowFlags voluti = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                   Qt::MSWindowsFixedSizeDialogHint;
    const Qt::WindowFlags flag = (finestra.windowFlags() & ~tolti) | voluti;
    if (flag != finestra.windowFlags()) finestra.setWindowFlags(flag);
}

void CorniceFissa(QWidget& finestra) {
    CorniceSenzaPulsanti(finestra);
    finestra.setFixedSize(finestra.size());
}

} // namespace brumak
