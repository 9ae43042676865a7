#pragma once
// "Displacement Scale" (frmDeformata, modal) and "Element Results Display"
// (frmDiagrammi, modeless): thin views over shell/ScalaDiagrammiLogica.h.
// OK writes the setting and calls Ridisegna (installed by the main window).

#include "shell/ScalaDiagrammiLogica.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;

namespace brumak {

class FrmDeformata : public QDialog {
    Q_OBJECT
public:
    explicit FrmDeformata(QWidget* parent = nullptr);

    std::function<void()> Ridisegna;
    void Ok();

    std::array<QRadioButton*, 2> OptScale{};
    std::array<QPushButton*, 6> cmdPercent{}, cmdAbsolute{};
    QLineEdit* txtValue = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;
    const LogicaDeformata& Logica() const { return logica_; }

private:
    void Mostra();
    LogicaDeformata logica_;
};

class FrmDiagrammi : public QDialog {
    Q_OBJECT
public:
    explicit FrmDiagrammi(QWidget* parent = nullptr);

    std::function<void()> Ridisegna;
    void Ok();

    std::array<QCheckBox*, 3> Check1{};
    QSlider* Slider1 = nullptr;
    QLineEdit* txtSlices = nullptr;
    QToolButton *UpDown1Su = nullptr, *UpDown1Giu = nullptr;
    std::array<QRadioButton*, 3> optNumber{};
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;

private:
    void Mostra();
    void Leggi();
    LogicaDiagrammi logica_;
};

} // namespace brumak
