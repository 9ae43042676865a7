#pragma once
#include <QMainWindow>

namespace brumak {

class FrmPlotta;

// The main window: menus, toolbars, status bar, the drawing window at its centre.
class MDIFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIFormMain(QWidget* parent = nullptr);

    FrmPlotta* Plotta() const { return plotta_; }

private:
    FrmPlotta* plotta_ = nullptr;
};

} // namespace brumak
