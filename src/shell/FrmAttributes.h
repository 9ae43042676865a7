#pragma once
// The node and beam attributes window: one page per kind of attribute
// (tipo 0 restraints, 1 forces, 2 property, 3 distributed loads, 4 end
// releases, 5 masses, 6 temperatures), shown alone in a stacked widget. A
// modeless tool window; the main window's Attributes menu opens it through
// MostraFinestraInPrimoPiano. The window reads its boxes in the display
// units and hands SI values to shell/AttributiLogica.h.

#include "shell/AttributiLogica.h"

#include <QWidget>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace brumak {

class FrmAttributes : public QWidget {
    Q_OBJECT
public:
    FrmAttributes(int tipo, QWidget* parent = nullptr);

    const int tipo;

    // Set by the main window: creates property n when it does not exist
    // (the drawing window's PropAggiunge), and what the unloading asks of
    // it (the hover label hidden, the model redrawn).
    std::function<void(int)> PropAggiunge;
    std::function<void()> AllaChiusura;

    // ---- commands
    void cmdApplyClick(int pagina);
    void cmdDeleteClick(int pagina);
    // Page 0: "Free" (0) and "Fix" (1).
    void cmdFixClick(int indice);
    // The window is activated: after a Ctrl-pick the page shows the picked
    // node's or element's attributes and the pick is released.
    void Attivata();
    // Page 2: the arrows beside the property box.
    void UpDown1Click(bool su);
    // Page 2: an entry of the list chosen.
    void ComboPropClick(int indice);
    // The model was replaced (Undo, a file read): the unit names and the
    // property list are those of the new model; what is typed stays.
    void ModelloSostituito();

    // ---- controls
    QStackedWidget* Pagine = nullptr;
    std::array<QGroupBox*, 7> Frame{};
    std::array<QPushButton*, 7> cmdApply{};
    std::array<QPushButton*, 7> cmdDelete{};  // none on page 2
    std::array<QCheckBox*, 8> chkCoord{};
    std::array<QLineEdit*, 8> txtCoord{};
    std::array<QLabel*, 3> lblRest{};
    std::array<QPushButton*, 2> cmdFix{};
    QLineEdit* txtProperty = nullptr;
    QToolButton* UpDown1Su = nullptr;
    QToolButton* UpDown1Giu = nullptr;
    QComboBox* ComboProp = nullptr;
    QCheckBox* chkQuniforme = nullptr;
    std::array<QCheckBox*, 2> chkDir{};
    std::array<QLineEdit*, 2> txtQstart{};
    std::array<QLineEdit*, 2> txtQend{};
    std::array<QLabel*, 2> lblQstart{};  // "q Start", "q End"
    std::array<QRadioButton*, 2> optRelNode{};
    // Rows 0 "Trans. 1" (optRelX), 1 "Trans. 2" (optRelY), 2 "Rot. 3" (optRelR);
    // columns 0 Fix, 1 Release, 2 Partial.
    std::array<std::array<QRadioButton*, 3>, 3> optRel{};
    std::array<QLabel*, 3> lblRelease{};
    std::array<QLineEdit*, 3> txtRelease{};
    std::array<QLabel*, 3> lblRelUnit{};
    std::array<QLineEdit*, 2> txtTemperatura{};
    std::array<QLabel*, 2> lblTemperatura{};
    QCheckBox* chkTemperatura = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CreaPagine();
    QLineEdit* Casella(const QString& nome, QWidget* genitore);
    void Carica();
    // The display units in the labels and frame captions.
    void MostraUnita();
    void RiempiListaProprieta();
    void ControllaNumeroProprieta();
    void txtPropertyChange();
    void RegolaQuniforme();
    void RegolaTemperatura();
    void SceltaSvincolo(int riga, int scelta);
    void MostraAttributiNodoElemento();
    void Invio(QLineEdit* casella);

    ListaProprietaAttributi listaProprieta_;
    bool caricata_ = false;
    bool scriveProprieta_ = false;
};

} // namespace brumak
