#pragma once
// The result chart window "Brumak2D - Graph": a chart over a values grid
// with Back, Data and Graph buttons; series per step of an external-solver
// run, the pushover capacity curve with its seismic assessment, and the N-M
// interaction diagram of a section. What it shows is built by LogicaGrafico;
// the window copies it into its widgets and forwards the mouse.
//
// One window for the program (Istanza); its state (StatoGraph) outlives it.
// The graph-request window and the property dialog set the request (or
// GraphProperty) and call Mostra.

#include "common/DialoghiFile.h"
#include "results/LogicaGrafico.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableWidget;

namespace brumak {

class EditorGriglia;
class VistaGrafico;

class FrmGraph : public QDialog, public ProprietarioDocumento {
    Q_OBJECT
public:
    explicit FrmGraph(QWidget* parent = nullptr);
    ~FrmGraph() override;

    // Opens the window modeless (the open one is closed and opened anew,
    // since the content is built when it loads).
    static FrmGraph* Mostra(QWidget* parent = nullptr);
    static FrmGraph* Istanza();
    // Closes the open window (leaving results mode).
    static void Chiudi();
    // Called when the window closes outside the interaction-diagram use:
    // the graph-request window shows itself again.
    static std::function<void()>& AllaChiusura();

    // The editor of a solver input table, shown modally: index 4 the
    // response spectrum, 5 the record of the current kind (the owner, the
    // options window, is hidden meanwhile; the caller shows it again). The
    // Graph button and the close read the grid back into the table; the
    // title last read back goes to the options window, nullopt when none was.
    static std::optional<QString> GraficoSpettroDyn(int indice, QWidget* genitore);

    // Computes and shows the assessment (the spectrum window's close).
    void EseguiVerifica();
    // The export file on the open file (Ist "S").
    void FileLeggeScrive(FileDati& file, const QString& Ist) override;
    void ImpostaCaption(const QString& caption) override;

    // ---- for the menus, buttons and tests
    void EsportaDatiGraph();
    void CopiaInClipboard();
    void Stampa();
    void OpzioniGrafico(int indice);
    void TipoCurva(int indice); // 4 load factor, 5 base shear
    void CmdVerifClick();
    void CmdRespSpectClick();
    void CmdValoriClick();
    void CmdGraficoClick();

    LogicaGrafico& Logica() { return logica_; }
    VistaGrafico* Vista() const { return vista_; }
    QTableWidget* Griglia(int i) const { return griglie_[i]; }
    QLabel* Tip(int i) const { return tip_[i]; }
    // The tip's text as built (CR LF line ends).
    QString TestoTip(int i) const { return testoTip_[i]; }
    QPushButton* BottoneVerifica() const { return cmdVerif_; }
    QPushButton* BottoneValori() const { return cmdValues_; }
    QPushButton* BottoneGrafico() const { return cmdGraph_; }
    QMenu* MenuCurva() const { return menuCurva_; }
    QMenu* MenuFile() const { return menuFile_; }
    QMenu* MenuOpzioni() const { return menuOpzioni_; }
    QGroupBox* FrameVerifica() const { return frameVerifica_; }
    // The value label of the assessment frame by its form name ("lblFinale" ...).
    QLabel* Etichetta(const QString& nome) const;
    QMenuBar* BarraMenu() const { return barra_; }
    // Table-editor controls: the count and title boxes in their frame, the cell editor of grid 0.
    QGroupBox* FrameTabella() const { return fraForceDYN_; }
    QLineEdit* BoxConteggio() const { return txtConteggio_; }
    QLineEdit* BoxTitolo() const { return titoloTabella_; }
    EditorGriglia* Editor() const { return editor_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Carica();
    void Scarica();
    void DimensionaFormGraph();
    void MostraGriglie();
    static void DimensionaColonne(QTableWidget& g);
    void PuntoSelezionato(int colonnaX, int riga);
    void MouseUp(QPoint punto);
    void ImpostaAltezza(int twips);
    void MostraTip(int i, const QString& testo);
    void LeggeTabella();
    void InvioConteggio();
    void ApplicaRighe(int righe, int rigaCorrente, bool modifica);

    LogicaGrafico logica_;
    VistaGrafico* vista_ = nullptr;
    QWidget* corpo_ = nullptr;
    QMenuBar* barra_ = nullptr;
    QMenu *menuFile_ = nullptr, *menuOpzioni_ = nullptr, *menuCurva_ = nullptr;
    QPushButton *cmdBack_ = nullptr, *cmdValues_ = nullptr, *cmdGraph_ = nullptr, *cmdVerif_ = nullptr;
    QPushButton* cmdRespSpect_ = nullptr;
    QTableWidget* griglie_[3] = {nullptr, nullptr, nullptr};
    QLabel* tip_[2] = {nullptr, nullptr};
    QString testoTip_[2];
    QGroupBox* frameVerifica_ = nullptr;
    QGroupBox* fraForceDYN_ = nullptr;
    QLineEdit* txtConteggio_ = nullptr;  // txtRigheGriglia(0): the row count of an edited table
    QLineEdit* titoloTabella_ = nullptr; // txtRigheGriglia(1): its title
    EditorGriglia* editor_ = nullptr;
    std::optional<QString> titoloLetto_;
    bool scaricata_ = false;
};

} // namespace brumak
