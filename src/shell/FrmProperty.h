#pragma once

#include <optional>
// The property dialog: the model's properties in a list, the current one's
// type, material, section values, section source and buckling data, and the
// commands New, rename (Edit menu), Copy, Delete and Close. The base view is
// a tab widget; the New, Materials and section editor cards are pages laid
// over it. The logic lives in shell/ProprietaLogica.h; the section objects of
// the model read and write the editor through VistaSezione, which the dialog
// installs while it is open.

#include "graphics/SuperficieVideo.h"
#include "model/CatalogoProfili.h"
#include "model/Properties.h"
#include "model/VistaSezione.h"
#include "shell/ProprietaLogica.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace brumak {

class EditorGriglia;
class FrameNonLinBeam;
class FrameNonLinTruss;

// A picture box for a section drawing: a backing surface shown as painted.
// A plain picture takes no input, no focus and no Tab stop. A picture that
// computes on a click (`cliccabile`) is a control: a click, or Space or
// Enter while it has the focus, is reported, and it shows its focus.
class FiguraSezione : public QWidget {
    Q_OBJECT
public:
    explicit FiguraSezione(QWidget* parent = nullptr, bool cliccabile = false);
    SuperficieVideo& Superficie() { return superficie_; }
    // Clears the drawing and the sketch.
    void Cls();
    // Shows the sketch of a section kind (0..6) until the next Cls.
    void MostraSchizzo(int tipo);
    int Schizzo() const { return schizzo_; }
    // Draws the picture again after a resize (a new surface is blank).
    std::function<void()> Ridisegna;

signals:
    void Cliccata();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    SuperficieVideo superficie_;
    bool cliccabile_;
    int schizzo_ = -1;
};

class FrmProperty : public QDialog, public VistaSezione {
    Q_OBJECT
public:
    explicit FrmProperty(QWidget* parent = nullptr);
    ~FrmProperty() override;

    // ---- members other windows use
    // Fills a list with the properties ("n: name", increasing number) and
    // rebuilds the shared table; with no property the list is left alone.
    static void CaricaComboProp(QComboBox* combo);
    static int iCombo(int numero) { return TabellaCombo().iCombo(numero); }
    static int iPropFunz(int indice) { return TabellaCombo().iPropFunz(indice); }

    // Redraw of the drawing window after Close, and the status bar refresh
    // after every unload (installed by the main window).
    std::function<void()> Ridisegna;
    std::function<void()> AggiornaStatusBar;

    // ---- operations
    void VisualizzaPerTipo();
    void AggiornaTxt();
    void PropertyAggiorna();
    QString CaptionProperty() const;
    void CurvaInstabSeleziona();
    void BottoneRuotaAggiorna();
    void SezionePlotta(FiguraSezione* figura);
    PropertyPtr PropertyCorrente() const { return propertyCorrente_; }
    // The base view's size (pixels), taken when the dialog opens; a card
    // gives it back when it closes.
    int LarghezzaBase = 0;
    int AltezzaBase = 0;
    int TipoCorrente() const { return tipoCorrente_; }
    const BufferProprieta& Buffer() const { return buffer_; }

    // Commands, as the buttons run them.
    void NuovaProprieta();
    void OkNuova(int indice);
    void Rinomina();
    void Copia();
    void Elimina();
    void Chiudi();
    void GeoClick(int indice);
    void ComunicaProfilo(const ProfiloConsegnato& k);
    void KestroNonInstallato(const QString& avviso);
    void SezioneTxtControlla();
    void ApriMateriali();
    void OpTipoSezioneClick(int k);
    void FiguraClick();
    void OkEdit();
    void AnnullaEdit();
    bool SezioneErrata() const { return sezioneErrata_; }

    // ---- VistaSezione
    void ImpostaDescrizione(const QString& testo) override;
    bool OpzioneTipoSezione(int i) const override;
    QString RigheGriglia() const override;
    void ImpostaRigheGriglia(const QString& testo) override;
    int RigheFlexGrid() const override;
    int ColonneFlexGrid() const override;
    QString TestoCella(int riga, int colonna) const override;
    void ImpostaTestoCella(int riga, int colonna, const QString& testo) override;
    QString Raggio(int i) const override;
    void ImpostaRaggio(int i, const QString& testo) override;
    void InizializzaGrigliaCorrente(int indice) override;
    void MostraRuota(bool visibile) override;
    SuperficieDisegno* Figura() const override;

    // ---- controls, by the names the program uses
    QComboBox* ComboProp = nullptr;
    QPushButton* cmdColore = nullptr;
    std::array<QRadioButton*, 2> optTipo{};
    QPushButton *cmdNewProp = nullptr, *cmdDelete = nullptr, *cmdCopy = nullptr, *cmdClose = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* mnuEdit = nullptr;
    QStackedWidget* pagine = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QLineEdit* txtMateriale = nullptr;
    std::array<QLineEdit*, 4> txtStru{};
    std::array<QLabel*, 4> lblStruNome{};
    QLabel* lblStru0 = nullptr;
    QPushButton *cmdMaterials = nullptr, *cmdNonLinear = nullptr;
    std::array<QLineEdit*, 4> txtSec{};  // 0 area, 1 inertia, 3 fy (2 unused)
    QLabel *lblSecArea = nullptr, *lblSecI = nullptr, *lblSec0 = nullptr, *lblSec1 = nullptr, *lblSec2 = nullptr,
           *lblSec3 = nullptr, *lblSec4 = nullptr;
    QCheckBox* chkInstab = nullptr;
    QGroupBox* FrameInstab = nullptr;
    QComboBox *cmbSteelCurve = nullptr, *cmbSteelInstab = nullptr;
    QLineEdit* txtDidSezione = nullptr;
    FiguraSezione* PictureEdit = nullptr;
    QLabel* lblGeo = nullptr;
    std::array<QPushButton*, 3> cmdGeo{};
    // New card
    QWidget* FrameNew = nullptr;
    QLabel* lblFrameNew = nullptr;
    QLineEdit *TxtNewPropName = nullptr, *txtNewPropNumber = nullptr;
    QToolButton *UpDown1Su = nullptr, *UpDown1Giu = nullptr;
    std::array<QPushButton*, 2> cmdOkNew{};
    // Materials card
    QWidget* FrameMaterials = nullptr;
    QTableWidget* MSFlexGrid1 = nullptr;
    std::array<QLineEdit*, 5> Text{};
    QLabel* Label7 = nullptr;
    QPushButton *cmdAggiungi = nullptr, *cmdEliminRiga = nullptr, *cmdSalvaMat = nullptr, *cmdMatDefault = nullptr;
    std::array<QPushButton*, 2> cmdOKMateriali{};
    // Section editor card
    QWidget* FrameEdit = nullptr;
    std::array<QRadioButton*, 7> OpTipoSezione{};
    QTableWidget* FlexGrid0 = nullptr;
    EditorGriglia* txtEdit0 = nullptr;
    QLineEdit* txtRigheGriglia0 = nullptr;
    QLabel* LblRigheGriglia0 = nullptr;
    QGroupBox* RaggioFrm = nullptr;
    std::array<QLineEdit*, 3> RaggioTxt{};
    std::array<QLabel*, 3> RaggioLbl{};
    std::array<QLabel*, 2> RaggioUnit{};
    FiguraSezione* FiguraEdit = nullptr;
    QLabel* lblFigura = nullptr;
    std::array<QLabel*, 5> Risultati{};     // 1..4
    std::array<QLabel*, 5> lblRisultati{};  // 1..4
    QPushButton *cmdOKEdit = nullptr, *cmdAnnullaEdit = nullptr;
    // Nonlinear data cards (shell/FrmCarteNonLineari.h)
    FrameNonLinBeam* FrameNonLinBeam_ = nullptr;
    FrameNonLinTruss* FrameNonLinTruss_ = nullptr;
    // "Non linear ...": the card of the type chosen.
    void cmdNonLinear_Click();

    // The materials table of the card.
    TabellaMateriali& Materiali() { return materiali_; }
    int RigaMaterialeCorrente() const { return rigaMateriale_; }
    void MaterialiClick(int riga);
    void MaterialiAggiungi();
    void MaterialiEliminaRiga();
    void MaterialiSalva();
    void MaterialiDefault();
    void OkMateriali(int indice);

protected:
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CreaControlli();
    QWidget* CreaBase();
    QWidget* CreaNuova();
    QWidget* CreaMateriali();
    QWidget* CreaEditor();
    void Apertura();
    void Scarica();
    void SceltaProprieta(int indice);
    void TipoClick(int indice);
    void ImpostaCasella(BufferProprieta::Campo c, double v);
    void CaricaCasella(BufferProprieta::Campo c);
    QLineEdit* Casella(BufferProprieta::Campo c) const;
    void SelezionaAcciaioCombo(double fy);
    void AcciaioClick(int indice);
    void SnervamentoInvio();
    void MostraPagina(QWidget* pagina, const QSize& almeno = QSize());
    // The frame's place before a card larger than the base view opened,
    // while the window stands where keeping the card on the screen put it.
    std::optional<QPoint> postoBase_;
    void ChiudiCarta();
    void ChiudiCartaNonLineare();
    void InizializzaGriglie();
    void MaterialiGriglia();
    void NumeroNuovaCambiato();
    void CentraSuPrincipale();

    PropertyPtr propertyCorrente_;
    int tipoCorrente_ = 0;
    bool rinomina_ = false;
    bool scaricato_ = false;
    bool sezioneErrata_ = false;
    bool aggiornaTxt_ = false;
    BufferProprieta buffer_;
    TabellaMateriali materiali_;
    int rigaMateriale_ = 0;
    // The section as it was when the editor opened, for its Cancel.
    std::unique_ptr<Property> sezioneAllApertura_;
    // Editor columns: captions 0..3 and the data column count.
    std::array<QString, 4> intestazioni_{};
    int colonneGriglia_ = 2;
};

} // namespace brumak
