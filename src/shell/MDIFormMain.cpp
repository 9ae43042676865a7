#include "shell/MDIFormMain.h"

#include "shell/FrmPlotta.h"

namespace brumak {

MDIFormMain::MDIFormMain(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Brumak 2D - File: "));
    plotta_ = new FrmPlotta(this);
    setCentralWidget(plotta_);
    resize(1100, 800);
}

} // namespace brumak
