#pragma once
// The graph request "Brumak2D - Graph": a tool window with a "Node" and an
// "Element" tab choosing what the chart window plots over the steps of a
// dynamic, pushover or nonlinear static run. The logic is in
// shell/RichiestaGrafico.h; the window copies its SceltaGrafico into the
// controls and back. "OK" stores the request, hides the window and opens the
// chart through ApriGrafico(); the chart's Back shows the window again.

#include "shell/RichiestaGrafico.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedLayout;
class QTabWidget;

namespace brumak {

class FrmGraphInp : public QWidget {
    Q_OBJECT
public:
    explicit FrmGraphInp(QWidget* genitore = nullptr);
    ~FrmGraphInp() override;

    // Opens the chart for the request just stored; the chart window by
    // default, a fake in tests. The argument is the main window.
    static std::function<void(QWidget*)>& ApriGrafico();

    // A pick on the drawing window while this is the tool window.
    void RicercaNodo();
    // "OK" of tab 0 (node) or 1 (element); true when the request was taken.
    bool CmdOKGraphClick(int indice);
    // The chart window went back: the window is shown again.
    void MostraDiNuovo();

    const SceltaGrafico& Scelta() const { return scelta_; }
    QTabWidget* Schede() const { return tab_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Mostra();      // scelta_ into the controls
    void Leggi();       // the controls into scelta_
    void TabClick(int indice);
    QRadioButton* Opzione(QButtonGroup* gruppo, QWidget* frame, const QString& nome, int id, const QString& testo);

    SceltaGrafico scelta_;
    bool mostrando_ = false;
    bool caricata_ = false;
    QTabWidget* tab_ = nullptr;
    QLineEdit *txtNode_ = nullptr, *txtElement_ = nullptr;
    QButtonGroup *optDispl_ = nullptr, *optXAxis_ = nullptr, *optRes_ = nullptr, *optNode_ = nullptr,
                 *optNodeEnvelope_ = nullptr, *optQuant_ = nullptr, *optXAxisEle_ = nullptr;
    QGroupBox *frameX_ = nullptr, *frameDynRes_ = nullptr, *fraEnvelope_[2] = {nullptr, nullptr};
    QStackedLayout* posto_ = nullptr;
    QCheckBox* chkGraphEnvelope_[2] = {nullptr, nullptr};
    QLabel* lblPropGroup_ = nullptr;
    QComboBox* comboProp_ = nullptr;
    QPushButton *cmdOK_[2] = {nullptr, nullptr}, *cmdCanc_[2] = {nullptr, nullptr};
};

} // namespace brumak
