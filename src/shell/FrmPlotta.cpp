#include "shell/FrmPlotta.h"

namespace brumak {

FrmPlotta::FrmPlotta(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

} // namespace brumak
