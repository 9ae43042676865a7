#pragma once
// The small multipurpose dialog. Its role is chosen by `tipo` before it is
// shown; each role has a frame of its own. Role 0 is the about box; role 1
// asks for the number of the property to copy from and leaves it in
// iPropCopy() (0 when cancelled).

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brumak {

class FrmInfor : public QDialog {
    Q_OBJECT
public:
    enum Ruolo : int { Informazioni = 0, CopiaProprieta = 1, AttesaSolutore = 2, PushOver = 3, CopiaLoadCase = 4 };

    explicit FrmInfor(int tipo, QWidget* parent = nullptr);
    int tipo() const { return tipo_; }

    // The about box, modeless; when one is open it is brought forward instead.
    static FrmInfor* MostraInformazioni(QWidget* parent);

    // Role 1: the number proposed in the box.
    static int PropDaCopiare();

    // OK and Cancel of a role (the buttons' index is the role).
    void cbOK(int indice);
    void cmdCancel(int indice);

    // Role 1 controls.
    QLabel* Label4 = nullptr;
    QLineEdit* txtiPropCopy = nullptr;
    std::array<QPushButton*, 5> cbOKPulsanti{};
    std::array<QPushButton*, 5> cmdCancelPulsanti{};

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* CreaInformazioni();
    QWidget* CreaCopiaProprieta();
    int tipo_;
    bool risposto_ = false;
};

} // namespace brumak
