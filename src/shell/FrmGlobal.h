#pragma once
// The global settings tool window of the Global menu, one page per use
// (`tipo`): 0 the load cases (edited on a working copy, applied by OK with an
// undo snapshot first), 1 the display units, 2 the element groups (changed at
// once). The logic is shell/GlobaleLogica.h; this window only shows it.

#include "shell/GlobaleLogica.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace brumak {

class FrmGlobal : public QDialog {
    Q_OBJECT
public:
    enum Pagina : int { PaginaLoadCases = 0, PaginaUnita = 1, PaginaGruppi = 2 };

    FrmGlobal(int tipo, QWidget* parent = nullptr);
    ~FrmGlobal() override;

    int tipo() const { return tipo_; }
    // Source of a copy, set by the copy dialog; 0 when it was cancelled.
    int iLoadCopy = 0;

    // What the window asks of the main window.
    std::function<void()> AggiornaStatusBar;
    std::function<void()> Ridisegna;

    // ---- Load Cases page
    QListWidget* lstLoadCases = nullptr;
    QLabel* lblMassFct = nullptr;
    std::array<QLineEdit*, 2> txtMassFct{};
    QPushButton* cmdNewLoad = nullptr;
    QPushButton* cmdDeleteLoad = nullptr;
    QPushButton* cmdCopyLoad = nullptr;
    // ---- Units page
    std::array<std::array<QRadioButton*, 3>, 5> optUnita{}; // optLeng, optStress, optMass, optForce, optArea
    QCheckBox* chkNoUnits = nullptr;
    QPushButton* cmdSI = nullptr;
    // ---- Groups page
    QListWidget* ListView1 = nullptr;
    QCheckBox* chkAllElements = nullptr;
    std::array<QPushButton*, 5> cmdGroupPulsanti{};
    // OK and Cancel: index 1 the Load Cases page, 0 the Units page.
    std::array<QPushButton*, 2> cmdOKPulsanti{};
    std::array<QPushButton*, 2> cmdCancelPulsanti{};

    // ---- handlers
    void lstLoadCasesClick(int riga);
    void lstLoadCasesDblClick();
    void cmdNewLoadClick();
    void cmdDeleteLoadClick();
    void cmdCopyLoadClick();
    void cmdOK(int indice);
    void cmdCancel(int indice);
    void chkNoUnitsClick();
    void cmdSIClick();
    // 0 Toggle, 1 New, 2 Assign, 3 Delete, 4 Redraw.
    void cmdGroup(int indice);

    // The model was replaced (Undo, a file read): the groups page lists the
    // new model's groups; the load-case and unit pages, whose OK would write
    // a copy of the model that is gone, close.
    void ModelloSostituito();

    // The working copy of the load cases (page 0).
    CasiDiLavoro& Lavoro() { return *lavoro_; }
    // The case whose accelerations the boxes show.
    int CasoMostrato() const { return mostrato_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QWidget* CreaLoadCases();
    QWidget* CreaUnita();
    QWidget* CreaGruppi();
    void RiempiListaLoadCases();
    void MostraCaso(int k);
    void MemorizzaBoxes();
    void ApplicaLoadCases();
    void AbilitaOpzioniUnita(bool abilita);
    void ScegliSI();
    void RiempiListaGruppi();
    int GruppoSelezionato() const;
    void Scarica();

    int tipo_;
    std::unique_ptr<CasiDiLavoro> lavoro_;
    int mostrato_ = 0;
    bool riempiendo_ = false;
    bool scaricato_ = false;
};

} // namespace brumak
