#pragma once
// The small multipurpose dialog. Its role is chosen by `tipo` before it is
// shown; each role has a frame of its own. Role 0 is the about box; role 1
// asks for the number of the property to copy from and leaves it in
// iPropCopy() (0 when cancelled); role 2 is the external solver's wait box,
// closed only by the end of the process or by Cancel; role 3 chooses the
// pushover lateral pattern (DistribuzionePushOver, 0 when cancelled, and its
// load case in LoadCasesPushOver(2)); role 4 asks for the load case to copy
// from and leaves it in *iLoadCopy (0 when cancelled). The close box counts
// as Cancel.

#include <QDialog>
#include <QElapsedTimer>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QProcess;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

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

    // Role 2: the wait box over a running process; true when the process
    // ended by itself, false when the user cancelled it (it is then killed).
    static bool AttendiProcesso(QProcess& processo, QWidget* parent = nullptr);
    // Role 2: the end of the process: "Wait reading file" shows, the buttons
    // go, pending events are processed and the box closes.
    void ProcessoTerminato();
    // Role 2: ist true shows lblDrain(0), false lblDrain(1).
    void AlternaLabel(bool ist);
    // Role 2: what Cancel does to the process (before the box closes).
    std::function<void()> AnnullaProcesso;
    // Role 2: the elapsed-time text for that many seconds ("m:ss").
    static QString TempoTrascorso(qint64 secondi);

    // Role 4: where the chosen number goes; the caller owns it.
    int* iLoadCopy = nullptr;

    // Role 1 controls.
    QLabel* Label4 = nullptr;
    QLineEdit* txtiPropCopy = nullptr;
    std::array<QPushButton*, 5> cbOKPulsanti{};
    std::array<QPushButton*, 5> cmdCancelPulsanti{};
    // Role 2 controls.
    std::array<QLabel*, 2> lblDrain{};
    QLabel* lblTempo = nullptr;
    QProgressBar* barAttesa = nullptr;
    // Role 3 controls.
    std::array<QRadioButton*, 2> optPush{};
    // Role 4 controls.
    QLabel* Label5 = nullptr;
    QLineEdit* txtiLoadCopy = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* CreaInformazioni();
    QWidget* CreaCopiaProprieta();
    QWidget* CreaAttesa();
    QWidget* CreaPushOver();
    QWidget* CreaCopiaLoadCase();
    // Cancel's value for the role: what the caller reads as cancelled.
    void ValoreAnnullato();
    int tipo_;
    bool risposto_ = false;
    QTimer* orologio_ = nullptr;
    QElapsedTimer avvio_;
};

} // namespace brumak
