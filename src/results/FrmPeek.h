#pragma once
// The result query window "Peek": one node's displacements or reactions,
// one element's end forces, drift, release deformations, diagrams, values
// and fibre stresses at an abscissa, the minimum and maximum searches, and
// after linear buckling the imperfection check. A modeless tool window; the
// logic is results/Peek.h and results/PeekInstab.h, this class only shows
// it. The main window calls AggiornaPeek after a pick and after a change of
// result set.

#include "model/Elemento.h"
#include "results/Peek.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

namespace brumak {

class SuperficieVideo;

// One diagram picture: the 101 points, the marker, the colour, the highlight.
class FiguraDiagramma : public QWidget {
    Q_OBJECT
public:
    FiguraDiagramma(int tipo, QWidget* parent = nullptr);
    void Imposta(const DiagrammaPeek& d, double xMarcatore);
    void Pulisci();
    void Evidenzia(bool on);
    bool Evidenziata() const { return evidenziata_; }
    const DiagrammaPeek& Dati() const { return dati_; }
    double Marcatore() const { return marcatore_; }

signals:
    void Cliccata();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    int tipo_;
    DiagrammaPeek dati_;
    bool vuota_ = true;
    double marcatore_ = 0;
    bool evidenziata_ = false;
};

// The section picture: a screen surface the property draws into. It takes
// no input, so it takes no focus and no Tab stop.
class FiguraSezionePeek : public QWidget {
    Q_OBJECT
public:
    explicit FiguraSezionePeek(QWidget* parent = nullptr);
    ~FiguraSezionePeek() override;
    SuperficieVideo& Superficie() { return *superficie_; }
    std::function<void()> Ridisegna;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    std::unique_ptr<SuperficieVideo> superficie_;
};

class FrmPeek : public QWidget {
    Q_OBJECT
public:
    explicit FrmPeek(QWidget* parent = nullptr);
    ~FrmPeek() override;

    // Rewrites the tab shown for the current node or element and result set.
    void AggiornaPeek();
    void ScriviGrigliaNode();
    // The element of an end search of two candidates per element.
    int CercaMinMaxBeam(int indice, const std::vector<double>& coll, const std::vector<double>& coll2) const;

    // The drawing window: redraw the model (after a new deformed-shape
    // scale), repaint it after a selection change, blink a point.
    std::function<void()> RidisegnaModello;
    std::function<void()> AggiornaDisegno;

    // ---- handlers, public for the tests
    void TabClick(int tab);
    void OptionQuantNClick(int i);
    void OptionQuantClick(int i);
    void GrigliaNodeClick();
    void GrigliaBeamClick();
    void FraDriftClick();
    void PictureClick(int i);
    void CmdFindNodeClick(int indice);
    void CmdFindBeamClick(int indice);
    void TxtNodeInvio();
    void TxtBeamInvio();
    void TxtXInvio();
    void AggiornaValoriX();
    void AggiornaPeekInstab();
    void CmdFindInstabClick();
    void CmdSetDeformScaleClick();
    void TxtInstabModificato(int i);

    // ---- controls
    QTabWidget* TabStripPeek = nullptr;
    QWidget* FrameNode = nullptr;
    QWidget* FrameBeam = nullptr;
    QWidget* FrameInstab = nullptr;
    QLineEdit* txtNode = nullptr;
    std::array<QRadioButton*, 2> OptionQuantN{};
    QLabel* lblQuantN = nullptr;
    QTableWidget* GrigliaNode = nullptr;
    QGroupBox* FindNode = nullptr;
    std::array<QPushButton*, 2> cmdFindNode{};
    std::array<QCheckBox*, 2> chkAbs{};

    QLineEdit* txtBeam = nullptr;
    std::array<QRadioButton*, 4> OptionQuant{};
    QGroupBox* FindBeam = nullptr;
    std::array<QPushButton*, 2> cmdFindBeam{};
    QWidget* FrameX = nullptr;
    QLineEdit* txtX = nullptr;
    QLabel* lblX = nullptr;
    QStackedWidget* FrameDisplay = nullptr;
    QWidget* FrameEndForce = nullptr;
    QLabel* lblNodes = nullptr;
    QLabel* lblLength = nullptr;
    QLabel* lblProperty = nullptr;
    QFrame* FraDrift = nullptr;
    std::array<QLabel*, 2> lblDrift{};
    QTableWidget* GrigliaBeam = nullptr;
    QWidget* FrameDiaNVM = nullptr;
    std::array<FiguraDiagramma*, 3> Picture1{};
    std::array<QLabel*, 3> lblMin{};  // lblNMin, lblVMin, lblMMin
    std::array<QLabel*, 3> lblMax{};
    std::array<QLabel*, 3> lblValX{}; // lblNX, lblVX, lblMX
    QWidget* FrameSigma = nullptr;
    FiguraSezionePeek* Picture2 = nullptr;
    std::array<QCheckBox*, 3> chkAction{}; // 0 "N", 2 "M"
    std::array<QLabel*, 5> lblSigma{};

    std::array<QLineEdit*, 15> txtInstab{};
    std::array<QLabel*, 6> lblInstabDim{};
    QPushButton* cmdFindInstab = nullptr;
    QPushButton* cmdSetDeformScale = nullptr;
    QLabel* lblSoloTruss = nullptr;

    // The fields that outlive the window: what was shown last.
    struct Ricordo {
        int NodoPeek = 0;
        int ElementoPeek = 0;
        int RigaNodo = 0;
        int RigaBeam = 0;
        int DiagrammaScelto = 0;
        int PicturaEvidenziata = 0;
    };
    static Ricordo& Memoria();
    bool CaricamentoInstab = false;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CostruisciNodo();
    void CostruisciBeam();
    void CostruisciInstab();
    void ApriInstab();
    void ScriviGrigliaBeam();
    void ScriviGrigliaRilasci();
    void ScriviDatiElemento();
    void ScriviMinMaxNVM();
    void DisegnaSezionePeek();
    void EvidenziaRigaGriglia(QTableWidget* griglia, int& ricordata);
    void ScriviGriglia(QTableWidget* griglia, const QVector<RigaPeek>& righe);
    void SelezionaNodoMostrato(int n);
    void SelezionaElementoMostrato(int e);
    int OpzioneBeam() const;
    void Ridisegna();
    void Aggiorna();
    ElementoPtr ElementoMostrato() const;

    int RigaNodoEvidenziata_ = 0;
    int RigaBeamEvidenziata_ = 0;
    bool scrivendoInstab_ = false;
    // The Instab box being typed in (-1 none): no message opens and its
    // text is not rewritten while the check follows the keys.
    int digitandoInstab_ = -1;
};

} // namespace brumak
