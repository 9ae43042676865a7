#pragma once
// The nonlinear data cards of the property dialog, as pages laid over its
// base view: FrameNonLinBeam and FrameNonLinTruss. Thin views over
// shell/CarteNonLineari.h; the card calls Chiusa when OK or Cancel ends it
// (OK has already written the property). The handlers are named after their
// controls, as the buttons and options run them.

#include "shell/CarteNonLineari.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brumak {

class Property;

// The beam card's picture box: the sketch of the surface kind, or the
// preview of the surface drawn from the boxes.
class FiguraSuperficie : public QWidget {
    Q_OBJECT
public:
    explicit FiguraSuperficie(QWidget* parent = nullptr);
    void MostraSchizzo(int tipo);
    void MostraAnteprima(const DatiSuperficie& d);
    bool InAnteprima() const { return anteprima_; }
    const Anteprima& Disegno() const { return disegno_; }

signals:
    void Cliccata();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    int schizzo_ = 0;
    bool anteprima_ = false;
    DatiSuperficie dati_;
    Anteprima disegno_;
};

class FrameNonLinBeam : public QWidget {
    Q_OBJECT
public:
    explicit FrameNonLinBeam(QWidget* parent = nullptr);
    // Opens and fills the card on property p.
    void NonLinBeamMostra(Property* p, int tipoCorrente);
    void OpTipoPM_Click(int indice);
    void cmbSteel_Click(int indice);
    void cmdEC3_Click();
    // "Preview": the surface of the boxes drawn in Picture2.
    void cmdDisegna_Click();
    void SuperficieSnervamentoPlotta();
    void Picture2_Click();
    void cmdEnlarge_Click();
    void cmdOKNL_Click();
    void cmdAnnNL_Click();
    // The steel fields (grade, fy, Wpl) and the interaction fields (Nyc,
    // Nyt, A and B) shown or hidden.
    void AcciaioVisibile(bool visibile);
    void InterazioneVisibile(bool visibile);
    std::function<void()> Chiusa;
    const CartaTrave& Carta() const { return carta_; }

    std::array<QRadioButton*, 3> OpTipoPM{};
    QComboBox* cmbSteel = nullptr;
    QLineEdit* txtFyBeam = nullptr;
    QLabel *lblWpl = nullptr, *Label42 = nullptr;
    std::array<QLineEdit*, 13> Text{}; // 5..12
    std::array<QLabel*, 13> lblNL{};   // 5..12
    QLineEdit* txtYoung = nullptr;
    std::array<QLineEdit*, 4> txtRigidEnd{};
    QPushButton *cmdEC3 = nullptr, *cmdDisegna = nullptr, *cmdEnlarge = nullptr, *cmdOKNL = nullptr,
                *cmdAnnNL = nullptr;
    FiguraSuperficie* Picture2 = nullptr;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // The card's values into the widgets, and the texts typed back.
    void AggiornaCaselle();
    void CaselleLegge();
    QWidget* acciaio_[6] = {};
    QLabel *unitaNyc_ = nullptr, *unitaNyt_ = nullptr;
    std::array<QLabel*, 8> unita_{};
    Property* property_ = nullptr;
    CartaTrave carta_;
};

class FrameNonLinTruss : public QWidget {
    Q_OBJECT
public:
    explicit FrameNonLinTruss(QWidget* parent = nullptr);
    void NonLinTrussMostra(Property* p, int tipoCorrente);
    void OpTipoBuck_Click(int indice);
    void cmbSteel_Click(int indice);
    void cmdOKNL_Click();
    void cmdAnnNL_Click();
    std::function<void()> Chiusa;
    const CartaTruss& Carta() const { return carta_; }

    std::array<QRadioButton*, 2> OpTipoBuck{};
    QComboBox* cmbSteel = nullptr;
    std::array<QLineEdit*, 3> txtTruss{};
    QLabel *Label46 = nullptr, *Label47 = nullptr;
    QLabel* Picture4 = nullptr;
    QPushButton *cmdOKNL = nullptr, *cmdAnnNL = nullptr;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void AggiornaCaselle();
    void CaselleLegge();
    std::array<QLabel*, 5> unita_{};
    Property* property_ = nullptr;
    CartaTruss carta_;
};

} // namespace brumak
