#pragma once
// The model summary window "Information": the model's name, and its title
// and comments in two boxes. It reads the summary once when it opens; OK
// writes the boxes into the summary (logic in shell/SommarioLogica.h), and
// the main window closes it when the model is replaced, so the boxes never
// reach another model. Nothing is written to disk here.

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace brumak {

class FrmInformation : public QDialog {
    Q_OBJECT
public:
    explicit FrmInformation(QWidget* parent = nullptr);

    // OK (0) and Cancel (1).
    void Command1(int indice);

    QLabel* lblFileName = nullptr;
    QLineEdit* txtTitolo = nullptr;        // txtSummary(1)
    QPlainTextEdit* txtCommenti = nullptr; // txtSummary(2)
    std::array<QPushButton*, 2> Command1Pulsanti{};
};

} // namespace brumak
