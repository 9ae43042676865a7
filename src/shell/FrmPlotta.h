#pragma once
#include <QWidget>

namespace brumak {

// The drawing window.
class FrmPlotta : public QWidget {
    Q_OBJECT
public:
    explicit FrmPlotta(QWidget* parent = nullptr);
};

} // namespace brumak
