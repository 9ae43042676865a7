#pragma once
// The create tool window of the Create menu, one face per use (`tipo`):
// 0 Node, nodes from typed coordinates; 1 Connections, the drawing window in
// member creation by two node clicks, with the property new members get.
// The logic is shell/CreaLogica.h; the property list is the property
// dialog's (FrmProperty::CaricaComboProp).

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brumak {

class FrmPlotta;

class FrmCreate : public QDialog {
    Q_OBJECT
public:
    enum Faccia : int { FacciaNodo = 0, FacciaConnessioni = 1 };

    FrmCreate(int tipo, FrmPlotta* plotta, QWidget* parent = nullptr);
    ~FrmCreate() override;

    int tipo() const { return tipo_; }
    // What the window asks of the main window.
    std::function<void()> AggiornaStatusBar;

    // The property list, and its entry of iPropertyCorrente (empty text when
    // no property has that number).
    void CaricaComboProp();
    void AggiornaComboProp();
    // After every full redraw of the drawing window (the model may have
    // changed under the window: Undo, a property added by a new member): the
    // list is refilled only when its entries changed, and its entry of
    // iPropertyCorrente selected when that changed. The property box shows
    // iPropertyCorrente when it holds another number; a text that is no
    // number (being typed, or emptied) is the user's and stays.
    void AggiornaDalModello();
    // The model was replaced (Undo, a file read): the Node face proposes the
    // number the next node gets in the new model and names its length unit,
    // the Connections face drops
    // a member begun on the old one (its first node may be gone) and takes
    // the property list again.
    void ModelloSostituito();

    // ---- Node face
    QLineEdit* txtnNodo = nullptr;
    std::array<QCheckBox*, 2> chkCoord{};
    std::array<QLineEdit*, 2> txtCoord{};
    std::array<QLabel*, 2> lblLeng{};
    QPushButton* cmdApply = nullptr;
    // ---- Connections face
    QComboBox* ComType = nullptr;
    QLineEdit* txtProperty = nullptr;
    QWidget* UpDown1 = nullptr;
    QComboBox* ComboProp = nullptr;

    // ---- handlers
    void cmdApplyClick();
    void chkCoordClick(int i);
    void ComboPropClick(int indice);
    void txtPropertyChange();
    // +1 the up arrow, -1 the down arrow.
    void UpDown1Click(int passo);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QWidget* CreaNodoFaccia();
    QWidget* CreaConnessioni();
    void Scarica();

    int tipo_;
    FrmPlotta* plotta_;
    bool scaricato_ = false;
};

} // namespace brumak
