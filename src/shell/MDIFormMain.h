#pragma once
// The main window: menus, the two toolbars, the result-set selector, the
// status bar and the drawing window at its centre. It owns the model
// document (file dialogs and command line) and answers the lower layers'
// questions about its toolbar buttons through Shell().

#include "common/DialoghiFile.h"

#include <QHash>
#include <QMainWindow>
#include <QPair>
#include <QSet>
#include <QVector>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QToolBar;

namespace brumak {

class FrmPeek;
class FrmPlotta;

class MDIFormMain : public QMainWindow, public ProprietarioDocumento {
    Q_OBJECT
public:
    explicit MDIFormMain(QWidget* parent = nullptr);
    ~MDIFormMain() override;

    // Start-up: folders and regional check, caption, place and size, units,
    // and the model named by `argomenti` (the program's arguments). Without a
    // model the drawing window stays hidden and only File and ? are enabled.
    void Carica(const QStringList& argomenti);

    FrmPlotta* Plotta() const { return plotta_; }

    // ---- controls, by the names and keys the program uses
    // A menu item by its menu ("mnuFileItem", "mnuVisualizzaItem", "BackColorItem",
    // "mnuSummaryItem", "mnuGlobalItem", "mnuLingua", "mnuCreateItem", "mnuNodeItem",
    // "mnuBeamItem", "mnuToolsItem", "mnuSolveItem", "mnuDrainItem",
    // "mnuResultsItem", "mnuPlotItem", "mnuAiutoItem") and index; separators too.
    QAction* Voce(const QString& menu, int indice) const;
    // A menu of the menu bar as its action: "mnuFile", "mnuVisualizza",
    // "mnuSummary", "mnuGlobal", "mnuCreate", "mnuAttributes", "mnuTools",
    // "mnuProperty", "mnuSolve", "mnuDrain", "mnuResults", "mnuPlot", "mnuAiuto".
    QAction* MenuBarra(const QString& nome) const;
    // A toolbar button by toolbar ("ToolbarUp", "ToolbarSx") and key, or by
    // its 1-based index (separators count).
    QAction* Pulsante(const QString& toolbar, const QString& chiave) const;
    QAction* Pulsante(const QString& toolbar, int indice) const;
    QToolBar* ToolbarUp() const { return toolbarUp_; }
    QToolBar* ToolbarSx() const { return toolbarSx_; }
    // Status bar panel 1..10.
    QLabel* Pannello(int i) const;
    QComboBox* ComboResults() const { return comboResults_; }
    QSpinBox* UpDownRes() const { return upDownRes_; }
    // The load case an analysis used, beside the selector.
    QLineEdit* TxtLoadCase() const { return txtLoadCase_; }
    bool TxtLoadCaseVisibile() const;

    // ---- public members
    // Enables or disables the model menus and buttons (File and ? untouched).
    void AbilitaMenu(bool abilitato);
    // Counts, units and analysis state in the status bar.
    void StatusBarCarica();
    // After the model in memory was replaced (File New, File Open, Undo): the
    // status bar, and the open tool window brought up to the new model. A
    // window that proposes from the model (the next node's number, the
    // property list) takes its proposals again; one that edits a copy of the
    // model or an object of it is closed, since its edits would reach a model
    // that is gone.
    void ModelloSostituito();
    // The result column of a selector entry of a spectral + static combination
    // (0 past the end of its entries).
    int iResultsCase9(int iCombo) const;
    // The language file: "S" writes Lingua, anything else reads it.
    void LeggeScriveLingua(const QString& Ist);

    // ---- the model document
    // The head of the caption that the model-file dialogs and the command-line
    // open put before the model name: "Brumak2D" from start-up.
    QString FormCaption;
    QString TestaCaption() const override { return FormCaption; }
    void ImpostaCaption(const QString& caption) override { setWindowTitle(caption); }
    // Reads or writes the whole model on the open file.
    void FileLeggeScrive(FileDati& file, const QString& Ist) override;

    // The model-file dialog.
    DialogoComune CMDialog1;

    // ---- menu commands (File, ?)
    void FileNew();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void FileSaveDeform();
    void FileDelete();
    void FilePrint();
    void HelpExampleFiles();
    void Help();
    // Property menu: the property dialog as the tool window.
    void MostraProprieta();
    // Attributes menu: the attributes window on page tipo as the tool window.
    void MostraAttributi(int tipo);

    // ---- results mode (the window's side)
    // Enters (true) or leaves results mode: result buttons, the "Results"
    // button, the selector's list and the analysis panel.
    void AbilitaRisultati(bool on);
    // The selector lists the load cases (and the envelope entry of linear
    // static results) and selects the current one.
    void RiempiComboLoadCases();
    // The selector lists the result sets held.
    void RiempiComboRisultati();
    // No node or element selected, no Ctrl or Shift pick.
    void AnnullaSelezione();
    // The analysis panel of the status bar.
    void AggiornaStatoAnalisi();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    class ShellPrincipale;
    struct Voce_ {
        QAction* azione = nullptr;
        bool disponibile = true;
    };

    void CreaMenu();
    void CreaToolbar();
    void CreaStatusBar();
    QAction* aggiungiVoce(QMenu* menu, const QString& nome, int indice, const QString& caption,
                          const QKeySequence& tasto, bool disponibile, std::function<void()> azione);
    void aggiungiSeparatore(QMenu* menu, const QString& nome, int indice);
    QMenu* aggiungiMenu(const QString& nome, const QString& caption);

    class FinestrePrincipali;
    void SenzaModello();
    void PreparaDisegno(bool nuovoModello);
    void InizializzaModello();
    void ResetModello();
    void SolveItem(int indice);
    // Drain Solver items: the model checked for the external solver, then
    // the options window of the analysis as the tool window.
    void DrainItem(int indice);
    // Shows the options window of the internal analysis of TipoAnalisi
    // modally and runs the analysis when it was confirmed.
    void ImpostaEdEseguiAnalisi();
    // Solve > Combine Spectral+Static: the static and spectral results read,
    // then the factor dialog.
    void CombinaSpettraleStatica();
    // Results > Envelope: the factor dialog of the results held.
    void MostraInviluppo();
    void ToolsItem(int indice);
    void PurgaMesh();
    void ZoomF3();
    EsitoFile SalvaConNome(const QString& descrizione, const QString& estensione, bool copia);
    void CancellaFileModello(bool confermato = false);
    void CopiaFileRisultati(const QString& vecchioPercorso, const QString& nuovoNome, bool copia);
    // Open and Example Files: the open dialog in `cartella` proposing `nome`.
    void ApriDocumento(const QString& cartella, const QString& nome);
    void ToolbarUpClick(const QString& chiave);
    void ToolbarSxClick(const QString& chiave);
    void NascondiSelezionati(QAction* pulsante);
    void ComboResultsClick(int k);
    // The result query window when it is the open tool window.
    FrmPeek* FinestraPeek() const;
    void MostraPeek();
    // Selects entry p and runs the selector's click, also when p was selected.
    void SelezionaComboResults(int p);
    void MostraTxtLoadCase(bool mostra);
    void UpDownResPasso(int passi);
    void Ridisegna();

    FrmPlotta* plotta_ = nullptr;
    QToolBar* toolbarUp_ = nullptr;
    QToolBar* toolbarSx_ = nullptr;
    QToolBar* toolbar1_ = nullptr;
    QComboBox* comboResults_ = nullptr;
    QSpinBox* upDownRes_ = nullptr;
    QAction* azioneUpDownRes_ = nullptr;  // its place on the toolbar beside the list
    QLineEdit* txtLoadCase_ = nullptr;
    QAction* azioneTxtLoadCase_ = nullptr;  // its place on the toolbar shows or hides it
    QVector<QLabel*> pannelli_;
    QHash<QPair<QString, int>, Voce_> voci_;
    QHash<QString, QAction*> menuBarra_;
    QStringList menuModello_;
    QHash<QString, QVector<QAction*>> pulsanti_;  // by toolbar, index - 1
    QHash<QPair<QString, QString>, QAction*> perChiave_; // by toolbar and key
    QSet<QString> pulsantiNonDisponibili_;
    bool elementiNascosti_ = false;
    bool riempiendoRisultati_ = false;
    bool chiusura_ = false;
    std::unique_ptr<ShellPrincipale> shell_;
    std::unique_ptr<FinestrePrincipali> finestre_;
};

} // namespace brumak
