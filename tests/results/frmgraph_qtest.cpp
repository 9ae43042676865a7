// The result chart window on result fixtures: series per step, envelope,
// zoom and pan, value tips, export, print, capacity curve and assessment,
// interaction diagram.
#include "GraficoProva.h"
#include "DialoghiFinti.h"
#include "ColonneIntere.h"
#include "EtichetteAssi.h"
#include "graphics/StampaEsporta.h"
#include "model/GruppoElementi.h"
#include "results/FrmGraph.h"
#include "results/StatoGrafico.h"
#include "results/VerificaSismica.h"
#include "results/VistaGrafico.h"

#include <QChart>
#include <QClipboard>
#include <QChartView>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QValueAxis>
#include <QtTest>

#include <functional>
#include <optional>

using namespace brumak;
using namespace brumak::test;

namespace {

// Stands in for the print dialog: it points the printer at a PDF file and returns true, as an
// accepted dialog would, so that a test can print unattended and read the result. The path must be
// set before printing.
struct StampaPdf : DialogoStampa {
    QString file;
    bool Mostra(QPrinter& p) override {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(file);
        return true;
    }
};

// A spectrum service without a spectrum behind it: it hands out two settable numbers and counts
// how often its window is asked for. TC = 0 plays the part of a spectrum not yet defined, and
// definisceAllaChiusura that of a user who defines one before closing the window.
struct SpettroFinto : ServizioSpettroVerifica {
    float TC = 0.5f, Se = 0.2f;
    int finestre = 0;
    bool definisceAllaChiusura = false;
    // The first argument is ignored, so TC and Se are the same whatever value is asked about; the
    // assessment's figures can then be worked out by hand.
    void SpettroSpostPOEsterno(float, float& tc, float& se) override {
        tc = TC;
        se = Se;
    }
    // Returns at once instead of waiting for a user. If asked to, it leaves TC at 0.5 as it
    // returns, so a caller that reads the spectrum again afterwards finds one.
    void MostraFinestraSpettro(QWidget*) override {
        ++finestre;
        if (definisceAllaChiusura) TC = 0.5f;
    }
};

// Pixels of a strong colour in an image.
int Pixel(const QImage& img, QColor c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            // Within 60 on each channel, so that blended line edges near the full colour still
            // count: for pure blue, red and green must be below 60 and blue above 195.
            if (std::abs(p.red() - c.red()) < 60 && std::abs(p.green() - c.green()) < 60 &&
                std::abs(p.blue() - c.blue()) < 60)
                ++n;
        }
    return n;
}

// The chart's first axis in that direction, or null when it has none or it is not a value axis.
// The callers here use the result without testing it, so it is meant for charts with drawn series.
// After a pan or Zoom All the tests ask again instead of keeping the old pointer.
QValueAxis* Asse(FrmGraph* f, Qt::Orientation o) {
    const auto assi = f->Vista()->Chart()->axes(o);
    return assi.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(assi.first());
}

} // namespace

// Tests of the chart window driven as a user would, by clicks, menu actions and buttons. The
// window is reached through static functions, and its options, zoom mode and requests live in
// state outside it; init and cleanup therefore build and tear down the surroundings around each
// test slot, so that none depends on what the one before left.
class FrmGraphTest : public QObject {
    Q_OBJECT
    AmbienteGrafico* amb = nullptr;
    // Optional so that init can build it and cleanup destroy it for each test, instead of its
    // living as long as the test object.
    std::optional<DialoghiFinti> dialoghi;
    SpettroFinto spettro;

    // Clicks the chart at a data value of series k.
    void Clicca(FrmGraph* f, double x, double y, int serie = 1) {
        // Three coordinate systems meet here: data values become a pixel of the VistaGrafico,
        // which is then mapped to the viewport of the chart view inside it, where the mouse event
        // has to be sent. The series number counts from 1.
        VistaGrafico* v = f->Vista();
        const QPoint p = v->PixelDi(x, y, serie);
        const QPoint inViewport = v->Vista()->viewport()->mapFrom(v, p);
        QTest::mouseClick(v->Vista()->viewport(), Qt::LeftButton, {}, inViewport);
    }
    // The window of a node's series, shown; null when it never was.
    FrmGraph* ApriNodo(const char* file, const QString& grandezza = QStringLiteral("DX")) {
        // The order matters: the results are read first, then the units are set, then the request
        // for node 2 is made, and only then is the window shown, which charts what it finds. With
        // cm and kN chosen, the titles and values checked by the tests are in those units.
        AmbienteGrafico::Leggi(QString::fromLatin1(file));
        AmbienteGrafico::ImpostaUnita(QStringLiteral("cm"), QStringLiteral("kN"));
        AmbienteGrafico::RichiestaNodo(2, grandezza, QStringLiteral("Step"));
        FrmGraph* f = FrmGraph::Mostra();
        f->resize(f->size());
        // Clicks and grabbed images need a window that is really on screen. A timeout comes back
        // as null, which the calling test turns into a failure instead of going on with an
        // unexposed window.
        return QTest::qWaitForWindowExposed(f) ? f : nullptr;
    }

private slots:
    void init() {
        amb = new AmbienteGrafico;
        dialoghi.emplace();
        InstallaServizioSpettro(&spettro);
        // Assigning a fresh object puts back TC, Se, the counter and the flag but keeps the
        // address, so the pointer installed above stays valid.
        spettro = SpettroFinto{};
    }
    void cleanup() {
        // The window goes first, while the dialogs, the spectrum service and the environment it
        // may call on are still there; the pending events are then processed before these are
        // taken away.
        FrmGraph::Chiudi();
        QApplication::processEvents();
        dialoghi.reset();
        InstallaServizioSpettro(nullptr);
        InstallaDialogoStampa(nullptr);
        // The hooks set by the tests capture local variables by reference, so one must not be left
        // for the next test to call.
        FrmGraph::AllaChiusura() = nullptr;
        // Created first in init, deleted last here.
        delete amb;
    }

    void nodeSeriesIsChartedGriddedAndPainted() {
        FrmGraph* f = ApriNodo("dinamica.nda");
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Brumak2D - Graph"));
        QCOMPARE(f->Vista()->Chart()->title(), QStringLiteral("Node 2"));
        QCOMPARE(f->Vista()->Chart()->series().size(), 1);
        auto* s = qobject_cast<QLineSeries*>(f->Vista()->Chart()->series().first());
        QCOMPARE(s->count(), 3);
        // Point 2 counts from 0, so this is the third step; the grid shows the same value below in
        // row 3, its row 0 holding no data point.
        QCOMPARE(s->at(2).y(), 2.5);
        QCOMPARE(Asse(f, Qt::Vertical)->titleText(), QStringLiteral("DX (cm)"));
        QVERIFY(f->MenuCurva()->menuAction()->isVisible() == false);
        // Data shows grid 0 with the same numbers.
        f->CmdValoriClick();
        QVERIFY(f->Griglia(0)->isVisible());
        QVERIFY(!f->Vista()->isVisible());
        QCOMPARE(f->Griglia(0)->item(3, 2)->text(), QStringLiteral(" 2.500"));
        f->CmdGraficoClick();
        QVERIFY(f->Vista()->isVisible());
        QVERIFY(!f->Griglia(0)->isVisible());
        // The series could be right and still not be drawn: counting blue pixels in a grabbed
        // image shows that the curve is painted after the switch back from Data.
        QVERIFY(Pixel(f->Vista()->grab().toImage(), QColor(0, 0, 255)) > 20);
    }

    void clickedPointShowsItsTipAndADragHidesIt() {
        FrmGraph* f = ApriNodo("dinamica.nda");
        QVERIFY(f);
        Clicca(f, 2, 1.25);
        QVERIFY(f->Tip(0)->isVisible());
        QCOMPARE(f->TestoTip(0), QStringLiteral("i = 2\r\nx =  2.000\r\ny =  1.250"));
        // Centred under the click, 27 pixels below it.
        const QPoint click = f->Vista()->PixelDi(2, 1.25);
        // The tip is placed in the window's coordinates, so the view's own position is added to
        // the click. Two pixels of slack allow for rounding.
        const QPoint attesa = f->Vista()->pos() + click + QPoint(-f->Tip(0)->width() / 2, 27);
        QVERIFY((f->Tip(0)->pos() - attesa).manhattanLength() <= 2);
        // Press on the point, release far away: hidden.
        VistaGrafico* v = f->Vista();
        QWidget* vp = v->Vista()->viewport();
        const QPoint a = vp->mapFrom(v, click);
        // Press and release are sent apart because a mouseClick would do both at one place. The
        // release lands a fifth of the view's width to the right, far enough to count as a drag.
        QTest::mousePress(vp, Qt::LeftButton, {}, a);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, a + QPoint(v->width() / 5, 0));
        QVERIFY(!f->Tip(0)->isVisible());
    }

    void zoomTakesTwoClicksAndPanMovesTheView() {
        FrmGraph* f = ApriNodo("dinamica.nda");
        QVERIFY(f);
        // Option 3 arms the zoom and shows the cross. The first click fixes one corner and leaves
        // the mode at 2; the second fixes the opposite corner, applies the limits and returns the
        // mode to 0.
        f->OpzioniGrafico(3);
        QCOMPARE(f->Vista()->Vista()->viewport()->cursor().shape(), Qt::CrossCursor);
        Clicca(f, 1.5, 0.5);
        QCOMPARE(ZoomPan().ModoZoomPan, 2);
        Clicca(f, 2.5, 2.0);
        QCOMPARE(ZoomPan().ModoZoomPan, 0);
        QCOMPARE(f->Vista()->Vista()->viewport()->cursor().shape(), Qt::ArrowCursor);
        QValueAxis* x = Asse(f, Qt::Horizontal);
        QValueAxis* y = Asse(f, Qt::Vertical);
        // Three significant digits of the clicked values.
        QVERIFY(std::abs(x->min() - 1.5) < 0.02 && std::abs(x->max() - 2.5) < 0.02);
        // A click lands on a whole pixel, so the limits can only be near the values aimed at.
        QVERIFY(std::abs(y->min() - 0.5) < 0.02 && std::abs(y->max() - 2.0) < 0.02);
        // ArrotondaValore rounds its argument in place. A limit that it leaves unchanged was
        // already rounded when the zoom set it.
        double m = x->min();
        ArrotondaValore(m);
        QCOMPARE(m, x->min());
        // Pan: a drag to the right shows smaller X values.
        const double prima = x->min();
        f->OpzioniGrafico(4);
        // The two clicks are 0.4 apart, so the lower limit should go from about 1.5 to about 1.1;
        // asking for a fall of 0.3 leaves room for pixels and rounding.
        Clicca(f, 1.8, 1.0);
        Clicca(f, 2.2, 1.0);
        x = Asse(f, Qt::Horizontal);
        QVERIFY(x->min() < prima - 0.3);
        // Zoom All.
        f->OpzioniGrafico(5);
        x = Asse(f, Qt::Horizontal);
        // The steps run from 1 to 3, and the whole of them must be in view again.
        QVERIFY(x->min() <= 1 && x->max() >= 3);
    }

    void exportWritesTheGridByteForByte() {
        FrmGraph* f = ApriNodo("dinamica.nda");
        QVERIFY(f);
        QTemporaryDir dir;
        const QString percorso = dir.filePath(QStringLiteral("dati.txt"));
        // The next answer the file dialog will give, in place of a user's choice.
        dialoghi->risposte.push_back(percorso);
        // Exporting must not change the program's working folder, nor, as checked below, the
        // window's title.
        const QString cartella = CartellaLavoro();
        f->EsportaDatiGraph();
        QCOMPARE(CartellaLavoro(), cartella);
        QCOMPARE(f->windowTitle(), QStringLiteral("Brumak2D - Graph"));
        QFile file(percorso);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The first column is 14 characters wide: "Step" with 10 spaces, or " 1 " with 11. Numbers
        // are written with the digits they need, 1.25 and not the grid's 1.250, and lines end in
        // CR LF.
        const QByteArray atteso = QByteArray("Titolo assente\r\n") + "Step" + QByteArray(10, ' ') + "DX (cm)\r\n" +
                                  " 1 " + QByteArray(11, ' ') + " 0 \r\n" + " 2 " + QByteArray(11, ' ') +
                                  " 1.25 \r\n" + " 3 " + QByteArray(11, ' ') + " 2.5 \r\n";
        QCOMPARE(file.readAll(), atteso);
        // A cancelled export writes nothing and says nothing.
        dialoghi->risposte.clear();
        const QString altro = dir.filePath(QStringLiteral("dati.txt"));
        // This is the path of the first export, so its file is removed beforehand; otherwise its
        // presence would say nothing about the cancelled one.
        QFile::remove(altro);
        f->EsportaDatiGraph();
        QVERIFY(!QFile::exists(altro));
        QVERIFY(amb->messaggi.registro.empty());
    }

    void envelopeHasNoGridItsTipNamesTheElementAndItsExportOnlyHeaders() {
        AmbienteGrafico::Leggi(QStringLiteral("dinamica.nda"));
        // An earlier single chart filled the grid.
        AmbienteGrafico::RichiestaNodo(2, QStringLiteral("DX"), QStringLiteral("Step"));
        FrmGraph::Mostra();
        AmbienteGrafico::RichiestaElemento(1, QStringLiteral("N"), 1, QStringLiteral("Step"));
        // 1 asks for the envelope over a property and 2, used in the next test, over a group. The
        // end is 1 for Start and 2 for End, as the chart titles show.
        Stato().InviluppoGrafico = 1;
        Stato().PropertyInviluppoGrafico = 1;
        Stato().EstremoInviluppoGrafico = 2;
        FrmGraph* f = FrmGraph::Mostra();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // One series for each element of the property.
        QCOMPARE(f->Vista()->Chart()->series().size(), 2);
        QCOMPARE(f->Vista()->Chart()->title(), QStringLiteral("Envelope Propety 1 Node End"));
        f->CmdValoriClick();
        QVERIFY(!f->Griglia(0)->isVisible());
        f->CmdGraficoClick();
        // Element 2's series: step 3, N2 = -600.
        Clicca(f, 3, -600, 2);
        // Tips count from 0 and series from 1, so the second series answers with tip 1. Its text
        // opens with a line naming the element, which a single series does not need.
        QVERIFY(f->Tip(1)->isVisible());
        QVERIFY(f->TestoTip(1).startsWith(QStringLiteral("Elem. 2 End\r\ni = 3\r\n")));
        QTemporaryDir dir;
        const QString inviluppo = dir.filePath(QStringLiteral("inv.txt"));
        dialoghi->risposte.push_back(inviluppo);
        f->EsportaDatiGraph();
        QFile file(inviluppo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // No units were set in this test, so the brackets are empty. No rows follow, although the
        // earlier node chart had filled the grid: its numbers must not end up in the envelope's
        // file.
        QCOMPARE(file.readAll(), QByteArray("Titolo assente\r\nStep          N ()\r\n"));
    }

    void emptyEnvelopeGroupSaysSoAndDrawsNothing() {
        AmbienteGrafico::Leggi(QStringLiteral("dinamica.nda"));
        Gruppi() = std::make_unique<CollezioneGruppi>();
        // Neither group is given elements. The request below takes the second, counting from 1,
        // which is why the title reads Vuoto.
        for (const char* nome : {"All elements", "Vuoto"}) {
            auto g = std::make_shared<GruppoElementi>();
            g->Nome = QString::fromLatin1(nome);
            Gruppi()->Add(g);
        }
        AmbienteGrafico::RichiestaElemento(1, QStringLiteral("N"), 1, QStringLiteral("Step"));
        Stato().InviluppoGrafico = 2;
        Stato().GruppoInviluppoGrafico = 2;
        Stato().EstremoInviluppoGrafico = 1;
        FrmGraph* f = FrmGraph::Mostra();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QVERIFY(amb->messaggi.Contiene(QStringLiteral("No elements in group")));
        QCOMPARE(f->Vista()->Chart()->series().size(), 0);
        QCOMPARE(f->Vista()->Chart()->title(), QStringLiteral("Envelope Vuoto Node Start"));
        // A click on the empty chart and a zoom do no harm.
        f->OpzioniGrafico(3);
        QTest::mouseClick(f->Vista()->Vista()->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseClick(f->Vista()->Vista()->viewport(), Qt::LeftButton, {}, QPoint(200, 200));
        // Both clicks are taken even with no series to read values from, so the zoom ends and does
        // not stay armed for the next chart.
        QCOMPARE(ZoomPan().ModoZoomPan, 0);
        // The groups are held globally, so the collection made here is dropped again.
        Gruppi().reset();
    }

    void zoomArmedHereCompletesOnAnotherChart() {
        FrmGraph* f = ApriNodo("dinamica.nda");
        QVERIFY(f);
        // A second chart independent of the window, with one line from (0, 0) to (10, 100). The
        // zoom mode is shared between charts, so a zoom armed in the window is carried out by
        // clicks here.
        GraficoXY altro;
        Matrice<double> m{{0, 0}, {10, 100}};
        CaricaSerieXY(altro, m, 1);
        VistaGrafico vista(altro);
        vista.resize(400, 300);
        vista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vista));
        f->OpzioniGrafico(3);
        QTest::mouseClick(vista.Vista()->viewport(), Qt::LeftButton, {},
                          vista.Vista()->viewport()->mapFrom(&vista, vista.PixelDi(2, 20)));
        QTest::mouseClick(vista.Vista()->viewport(), Qt::LeftButton, {},
                          vista.Vista()->viewport()->mapFrom(&vista, vista.PixelDi(6, 70)));
        QCOMPARE(ZoomPan().ModoZoomPan, 0);
        // Zooming fixes the limits, so the axis no longer scales itself to the data; X must run
        // from about 2 to about 6, the two places clicked.
        QVERIFY(!altro.Asse(0).Automatico);
        QVERIFY(std::abs(altro.Asse(0).Minimo - 2) < 0.1 && std::abs(altro.Asse(0).Massimo - 6) < 0.1);
        // The first window's cross goes when the pointer moves over it.
        QTest::mouseMove(f->Vista()->Vista()->viewport(), QPoint(50, 50));
        // Sent straight to the viewport, so that the move is handled before the cursor is checked,
        // whatever the platform does with the simulated pointer.
        QMouseEvent mossa(QEvent::MouseMove, QPointF(60, 60), QPointF(60, 60), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(f->Vista()->Vista()->viewport(), &mossa);
        QCOMPARE(f->Vista()->Vista()->viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    void pushoverOpensOnTheCapacityCurveAndAssesses() {
        FrmGraph* f = ApriNodo("bilineare.poa");
        QVERIFY(f);
        QVERIFY(f->MenuCurva()->menuAction()->isVisible());
        QVERIFY(!f->BottoneVerifica()->isVisible());
        QCOMPARE(Asse(f, Qt::Vertical)->titleText(), QStringLiteral("Load Factor"));
        // Four series without the assessment and nine with it; closing the assessment must bring
        // back exactly four.
        QCOMPARE(f->Vista()->Chart()->series().size(), 4);
        QVERIFY(StatoGraph().CurvaFattoreCarico);
        // Base shear: 1000 N shown in kN.
        f->TipoCurva(5);
        QCOMPARE(Asse(f, Qt::Vertical)->titleText(), QStringLiteral("Fb [kN]"));
        auto* s = qobject_cast<QLineSeries*>(f->Vista()->Chart()->series().first());
        QCOMPARE(s->at(9).y(), 1.0);
        QVERIFY(f->BottoneVerifica()->isVisible());
        // Kept because the window grows to make room for the assessment's frame and must return to
        // this height when it closes.
        const int altezza = f->height();
        f->CmdVerifClick();
        QVERIFY(StatoGraph().Verif);
        QCOMPARE(f->BottoneVerifica()->text(), QStringLiteral("Close Assesment"));
        QVERIFY(f->FrameVerifica()->isVisible());
        QVERIFY(f->height() > altezza);
        // The curve cannot be changed while an assessment based on it is open.
        QVERIFY(!f->MenuCurva()->isEnabled());
        QCOMPARE(f->Vista()->Chart()->series().size(), 9);
        QCOMPARE(f->Etichetta(QStringLiteral("lblGamma1"))->text(), QStringLiteral("1.000"));
        QCOMPARE(f->Etichetta(QStringLiteral("lblTC"))->text(), QStringLiteral(" 0.5 s"));
        // T* = 2 pi sqrt(100 000 kg x 0.025 m / 1000 N) = 9.93 s >= TC: equal displacements;
        // d* = 0.2 x 9.81 x (T*/2pi)^2 = 4.905 m > dc,u = 0.1 m: NO.
        QCOMPARE(f->Etichetta(QStringLiteral("lblUguaglianza"))->text(), QStringLiteral("T*>=Tc (uguaglianza spost.)"));
        QCOMPARE(f->Etichetta(QStringLiteral("lblFinale"))->text(), QStringLiteral("NO"));
        QCOMPARE(f->Etichetta(QStringLiteral("lblFinale"))->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(f->Etichetta(QStringLiteral("lblG1dmaxstar"))->text().endsWith(QStringLiteral(" > dc,u ?")));
        // The assessment's curves include a green one, which must be painted and not just present
        // in the chart.
        QVERIFY(Pixel(f->Vista()->grab().toImage(), QColor(0, 255, 0)) > 10);
        // Data view of the assessment: three grids.
        f->CmdValoriClick();
        QVERIFY(f->Griglia(1)->isVisible() && f->Griglia(2)->isVisible());
        f->CmdGraficoClick();
        f->CmdVerifClick();
        QVERIFY(!StatoGraph().Verif);
        QCOMPARE(f->BottoneVerifica()->text(), QStringLiteral("Assesment"));
        QVERIFY(!f->FrameVerifica()->isVisible());
        QCOMPARE(f->height(), altezza);
        QCOMPARE(f->Vista()->Chart()->series().size(), 4);
    }

    void withoutSpectrumTheSpectrumWindowOpensThenTheAssessmentCompletes() {
        // Must be set before the assessment is opened: with TC at 0 the window of the spectrum is
        // shown once, sets 0.5, and the same click goes on to a verdict.
        spettro.TC = 0;
        spettro.definisceAllaChiusura = true;
        FrmGraph* f = ApriNodo("bilineare.poa");
        QVERIFY(f);
        f->TipoCurva(5);
        f->CmdVerifClick();
        QCOMPARE(spettro.finestre, 1);
        QCOMPARE(f->Etichetta(QStringLiteral("lblTC"))->text(), QStringLiteral(" 0.5 s"));
        QVERIFY(!f->Etichetta(QStringLiteral("lblFinale"))->text().isEmpty());
        // Still none after the window: nothing loops.
        f->CmdVerifClick();
        spettro.TC = 0;
        spettro.definisceAllaChiusura = false;
        f->CmdVerifClick();
        QCOMPARE(spettro.finestre, 2);
        QVERIFY(f->Etichetta(QStringLiteral("lblFinale"))->text().isEmpty());
    }

    void noParticipationFactorNoAssessmentButton() {
        AmbienteGrafico::Leggi(QStringLiteral("discesa.poa"));
        // Set after the file is read, so that reading cannot put another value in its place, and
        // before the window is shown.
        Stato().GammaPushOver = 0;
        AmbienteGrafico::RichiestaNodo(2, QStringLiteral("DX"), QStringLiteral("Step"));
        FrmGraph* f = FrmGraph::Mostra();
        f->TipoCurva(5);
        QVERIFY(!f->BottoneVerifica()->isVisible());
        // Going to Data and back sets the buttons' visibility again, and must not bring this one
        // back.
        f->CmdValoriClick();
        f->CmdGraficoClick();
        QVERIFY(!f->BottoneVerifica()->isVisible());
    }

    void curveNeverReachingSixtyPercentReportsAndGivesNoVerdict() {
        FrmGraph* f = ApriNodo("mai_06.poa");
        QVERIFY(f);
        f->TipoCurva(5);
        f->CmdVerifClick();
        QVERIFY(amb->messaggi.Contiene(QStringLiteral("Errore in CalcolaApprox: ")));
        // With no bilinear curve there is no period: a dash is shown and the verdict stays empty,
        // so that no result from an incomplete calculation can be read.
        QCOMPARE(f->Etichetta(QStringLiteral("lblTstar"))->text(), QStringLiteral("-"));
        QVERIFY(f->Etichetta(QStringLiteral("lblFinale"))->text().isEmpty());
        QCOMPARE(spettro.finestre, 0);
    }

    void interactionDiagramIsAPlainChart() {
        auto& s = Stato();
        // Four corners with the first not repeated; the chart has to close the outline itself.
        s.DominioNM = Matrice<double>{{-100, 0}, {0, 50}, {100, 0}, {0, -50}};
        s.DominioNMEC3.ReDim(1, 101, 1, 2);
        for (int i = 1; i <= 101; ++i) {
            // Runs from -100 at row 1 to 100 at row 101 in steps of 2, across the full width of
            // the domain above.
            s.DominioNMEC3(i, 1) = -100 + 2 * (i - 1);
            s.DominioNMEC3(i, 2) = 40;
        }
        // Tells the window to chart the domain instead of a results request, so it has to be set
        // before Mostra.
        StatoGraph().GraphProperty = true;
        StatoGraph().EC3 = true;
        bool richiesta = false;
        FrmGraph::AllaChiusura() = [&] { richiesta = true; };
        FrmGraph* f = FrmGraph::Mostra();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QVERIFY(!f->BottoneValori()->isVisible());
        QVERIFY(!f->BottoneGrafico()->isVisible());
        QVERIFY(!f->MenuFile()->menuAction()->isVisible());
        const auto serie = f->Vista()->Chart()->series();
        QCOMPARE(serie.size(), 2);
        auto* dominio = qobject_cast<QLineSeries*>(serie[0]);
        // Closed on its first point; the rows the EC3 curve adds repeat it.
        QCOMPARE(dominio->at(4), dominio->at(0));
        // Four corners and the closing point make 5, but the EC3 curve has 101 rows and both
        // series share that length; points 5 to 100 lie on the first one and add nothing to the
        // drawing.
        QCOMPARE(dominio->count(), 101);
        QCOMPARE(dominio->at(100), dominio->at(0));
        QCOMPARE(qobject_cast<QLineSeries*>(serie[1])->pen().style(), Qt::DotLine);
        QVERIFY(Pixel(f->Vista()->grab().toImage(), QColor(0, 0, 255)) > 20);
        f->close();
        // Closing clears the flag, so that the next window shown charts a results request again.
        QVERIFY(!StatoGraph().GraphProperty);
        QVERIFY(!richiesta); // the request window is not the way in here
    }

    // Every use of the window draws numbers beside both axes: the series per
    // step (whose X axis has no label pattern), the capacity curve on either
    // scale and with its assessment, and the interaction diagram; redrawn
    // twice, each still draws one set of labels per axis.
    void everyChartShowsOneSetOfNumbersOnBothAxes() {
        // A name for the failure messages and a function that opens the chart, returning null when
        // its window never appeared.
        struct Caso {
            const char* nome;
            std::function<FrmGraph*()> apri;
        };
        auto dominio = [] {
            auto& s = Stato();
            s.DominioNM = Matrice<double>{{-100, 0}, {0, 50}, {100, 0}, {0, -50}};
            StatoGraph().GraphProperty = true;
            StatoGraph().EC3 = false;
            FrmGraph* f = FrmGraph::Mostra();
            return QTest::qWaitForWindowExposed(f) ? f : nullptr;
        };
        const Caso casi[] = {
            {"node series", [this] { return ApriNodo("dinamica.nda"); }},
            {"load-factor curve", [this] { return ApriNodo("bilineare.poa"); }},
            {"base-shear curve",
             [this] {
                 FrmGraph* f = ApriNodo("bilineare.poa");
                 // Null is passed on, for the loop to report under the case's name.
                 if (!f) return f;
                 f->TipoCurva(5);
                 return f;
             }},
            {"assessment",
             [this] {
                 FrmGraph* f = ApriNodo("bilineare.poa");
                 if (!f) return f;
                 f->TipoCurva(5);
                 f->CmdVerifClick();
                 return f;
             }},
            {"interaction diagram", dominio},
        };
        for (const Caso& c : casi) {
            FrmGraph* f = c.apri();
            QVERIFY2(f, c.nome);
            const EtichetteAssi e = LeggiEtichetteAssi(f->Vista()->Vista());
            // One number alone gives no scale, so each axis must show at least two.
            QVERIFY2(e.x.size() >= 2, qPrintable(QStringLiteral("%1: X %2").arg(c.nome, e.x.join(' '))));
            QVERIFY2(e.y.size() >= 2, qPrintable(QStringLiteral("%1: Y %2").arg(c.nome, e.y.join(' '))));
            // Labels from an earlier drawing could be left under the new ones; redrawing twice
            // would then show as extra labels in the list below.
            f->Vista()->Aggiorna();
            f->Vista()->Aggiorna();
            const QString inPiu = EtichetteInPiu(f->Vista()->Vista());
            QVERIFY2(inPiu.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(c.nome, inPiu)));
            // Closed before the next case, so that it opens its own window and not this one with
            // its curve and assessment.
            FrmGraph::Chiudi();
            QApplication::processEvents();
        }
    }

    // The values grids fit their boxes: the row numbers (or steps) and both
    // value columns are in view when Data opens, with no sideways scrolling;
    // column 0 is w wide and each value column 2w.
    void valuesGridColumnsFitTheGrid() {
        // A failed check inside this lambda returns from the lambda only: the failure is recorded,
        // and the test goes on to the other grids.
        auto controlla = [](QTableWidget* g, const QString& nome) {
            QVERIFY2(g->isVisible(), qPrintable(nome));
            QVERIFY2(g->columnCount() == 3, qPrintable(nome));
            QVERIFY2(g->horizontalScrollBar()->maximum() == 0, qPrintable(nome));
            QVERIFY2(g->columnViewportPosition(0) == 0, qPrintable(nome));
            int totale = 0;
            for (int c = 0; c < g->columnCount(); ++c) totale += g->columnWidth(c);
            QVERIFY2(totale <= g->viewport()->width(), qPrintable(nome));
            // Widths are whole pixels, so twice column 0 may be one off: with column 0 at 50, 99
            // to 101 pass.
            QVERIFY2(std::abs(g->columnWidth(1) - 2 * g->columnWidth(0)) <= 1, qPrintable(nome));
            QVERIFY2(g->columnWidth(2) == g->columnWidth(1), qPrintable(nome));
            QVERIFY2(g->columnWidth(0) >= g->fontMetrics().horizontalAdvance(QStringLiteral("Step")), qPrintable(nome));
            const QStringList tagliati = test::TestiTagliati(*g);
            QVERIFY2(tagliati.isEmpty(), qPrintable(nome + QStringLiteral(": ") + tagliati.join(" | ")));
        };
        for (const char* file : {"dinamica.nda", "bilineare.poa"}) {
            FrmGraph* f = ApriNodo(file);
            QVERIFY(f);
            f->CmdValoriClick();
            // Lets the layout settle, since the widths are measured against the grid as shown.
            QApplication::processEvents();
            controlla(f->Griglia(0), QString::fromLatin1(file));
            FrmGraph::Chiudi();
            QApplication::processEvents();
        }
        // The assessment's three grids.
        FrmGraph* f = ApriNodo("bilineare.poa");
        QVERIFY(f);
        f->TipoCurva(5);
        f->CmdVerifClick();
        f->CmdValoriClick();
        QApplication::processEvents();
        // An assessment fills three grids at once, and each must fit its own box.
        for (int i = 0; i < 3; ++i) controlla(f->Griglia(i), QStringLiteral("assessment grid %1").arg(i));
    }

    void closingReopensTheRequestAndResetsTheOptions() {
        bool richiesta = false;
        FrmGraph::AllaChiusura() = [&] { richiesta = true; };
        FrmGraph* f = ApriNodo("dinamica.nda");
        QVERIFY(f);
        // Option 0 is kept at index 1 of the state: -1 once switched, 0 by default. Closing the
        // window must bring it back to 0.
        f->OpzioniGrafico(0); // markers off
        QCOMPARE(StatoGraph().StatoOpzioniGrafico(1), -1);
        f->close();
        // For a chart of results, closing leads back to the request window through the hook; the
        // interaction diagram, tested above, must not call it.
        QVERIFY(richiesta);
        QCOMPARE(StatoGraph().StatoOpzioniGrafico(1), 0);
        QCOMPARE(StatoGraph().StatoOpzioniGrafico(2), 0);
    }

    void printAndCopy() {
        FrmGraph* f = ApriNodo("dinamica.nda");
        QVERIFY(f);
        QTemporaryDir dir;
        StampaPdf stampa;
        stampa.file = dir.filePath(QStringLiteral("grafico.pdf"));
        // The dialog is a local object; cleanup removes the installed pointer before another test
        // can print.
        InstallaDialogoStampa(&stampa);
        f->Stampa();
        QFile pdf(stampa.file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file begins with this signature, so the printer did write one and not just an
        // empty file.
        QVERIFY(pdf.readAll().startsWith("%PDF"));
        f->CopiaInClipboard();
        QVERIFY(!QApplication::clipboard()->pixmap().isNull());
    }
};

// Supplies main with an application object and runs the private slots in turn, init before and
// cleanup after each. The moc file is included below because the class with Q_OBJECT is defined in
// a source file and not in a header.
QTEST_MAIN(FrmGraphTest)
#include "frmgraph_qtest.moc"
