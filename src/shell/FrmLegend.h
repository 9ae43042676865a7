#pragma once
// The hinge legend "Double Click to Set" (frmLegend): four colour classes of
// the plastic rotation and, expanded by a double click on a label, the boxes
// of the upper and lower limits. A thin view over shell/LegendaLogica.h; it
// numbers the hinges when it opens and gives the display toggles back when
// it closes.

#include "shell/LegendaLogica.h"

#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brumak {

class FrmLegend : public QWidget {
    Q_OBJECT
public:
    explicit FrmLegend(QWidget* parent = nullptr);

    void Espandi();
    void Ok();
    void Annulla();
    bool Espansa() const;
    const LogicaLegenda& Logica() const { return logica_; }

    QGroupBox* FrameLegend = nullptr;
    std::array<QLabel*, 4> Shape{};
    std::array<QLabel*, 4> lblValues{};
    std::array<QLineEdit*, 2> txtLimit{};
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Mostra();
    QWidget* limiti_ = nullptr;
    LogicaLegenda logica_;
    bool chiuso_ = false;
};

} // namespace brumak
