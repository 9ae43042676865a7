// The result-display windows over the main window: the diagram dialog's
// greyed boxes, the plastic display role of the options window with the
// hinge legend (opened twice, closed), and Cancel on the nonlinear cards.
#include "common/FigliPerTipo.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "model/VisualizzaPlastico.h"
#include "nonlinear/FrmDrain.h"
#include "results/FrmGraph.h"
#include "results/VistaGrafico.h"
#include "shell/ComandiRisultati.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmCarteNonLineari.h"
#include "shell/FrmLegend.h"
#include "shell/FrmProperty.h"
#include "shell/FrmScalaDiagrammi.h"
#include "shell/MDIFormMain.h"

#include "EtichetteAssi.h"
#include "MessaggiRegistrati.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QtTest>

using namespace brumak;

// Drives a real MDIFormMain through its toolbar actions, menu entries and dialog widgets, then
// reads back what the result windows did. Each test starts from the empty model and fresh main
// window made by init(), sets the analysis type or adds one property, and works the window it
// opened. Open windows are found through FormStrumenti(), the children of the main window or
// FrmGraph::Istanza(). Effects are checked in the toolbar toggles, in VisualizzaPlastico() and in
// the property itself. Events are processed after a close or a replacement, before anything is
// checked that depends on it.
class RisultatiFinestreTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MDIFormMain> main_;

    // Looks an action up by its key in the current main_, so a pointer obtained here must not be
    // kept past cleanup(), which destroys that window.
    QAction* Su(const char* chiave) { return main_->Pulsante(QStringLiteral("ToolbarUp"), QString::fromLatin1(chiave)); }
    QAction* Sx(const char* chiave) { return main_->Pulsante(QStringLiteral("ToolbarSx"), QString::fromLatin1(chiave)); }

private slots:
    void init() {
        // Point for decimals, comma for groups: expected texts such as ">0.003" depend on it.
        ImpostaSeparatori(u'.', u',');
        UnitaDefault();
        ListaProperties().Clear();
        Stato().Azzera();
        // The plastic display settings live outside the window and Stato(), so a RotType of 2 left
        // by one test would otherwise reach the next.
        VisualizzaPlastico() = {};
        main_ = std::make_unique<MDIFormMain>();
        main_->AbilitaMenu(true);
    }
    void cleanup() {
        // The tool window and the result dialogs are closed while main_ and the model still exist;
        // only then are the window and the state they refer to taken away.
        if (QWidget* w = FormStrumenti()) w->close();
        ChiudiDialoghiRisultati();
        QApplication::processEvents();
        main_.reset();
        ListaProperties().Clear();
        Stato().Azzera();
    }

    void diagrammiGrigiInFrequenze() {
        Stato().TipoAnalisi = AnalisiFrequenze;
        main_->AbilitaRisultati(true);
        QVERIFY(Su("MNV")->isEnabled());
        QVERIFY(Su("Deformata")->isEnabled());
        QVERIFY(!Su("Hinges")->isEnabled());
        FrmDiagrammi* d = ApriDiagrammi(main_.get(), {});
        // Closing may delete the dialog, so a plain pointer could not be tested afterwards. The
        // guard accepts both outcomes, deleted or merely hidden.
        QPointer<FrmDiagrammi> guardia(d);
        for (QCheckBox* c : d->Check1) QVERIFY(!c->isEnabled());
        // The state was just cleared, so the box opens on its default of 6 and one click up gives
        // 7: the slices stay editable while the diagram boxes are grey.
        QCOMPARE(d->txtSlices->text(), QStringLiteral("6"));
        d->UpDown1Su->click();
        QCOMPARE(d->txtSlices->text(), QStringLiteral("7"));
        // Leaving results mode closes it.
        main_->AbilitaRisultati(false);
        QApplication::processEvents();
        QVERIFY(guardia.isNull() || !guardia->isVisible());
    }

    void cerniereOkLegendaEChiusura() {
        test::MessaggiRegistrati msg;
        Stato().TipoAnalisi = AnalisiPushOver;
        main_->AbilitaRisultati(true);
        QVERIFY(Su("Hinges")->isEnabled());
        QVERIFY(Su("TrussPl")->isEnabled());
        // Deliberately the opposite of what the legend imposes (Nodi off, Beam on), so that both
        // the change and the later restoring can be seen.
        Sx("Nodi")->setChecked(true);
        Sx("Beam")->setChecked(false);
        Su("Hinges")->trigger(); // pressed: the options window in its hinge role
        auto* f = Figlio<FrmDrain>(*main_);
        QVERIFY(f);
        QCOMPARE(f->Ruolo(), RuoloFrmDrain::Cerniere);
        QCOMPARE(f->windowTitle(), QStringLiteral("PushOver - Plastic Hinge Rotation"));
        auto* opt2 = f->findChild<QRadioButton*>(QStringLiteral("optHinges_2"));
        QCOMPARE(opt2->text(), QStringLiteral("Accumulated negative plastic hinges rotation"));
        // The choice reaches RotType at the click, before OK is pressed.
        opt2->click();
        QCOMPARE(VisualizzaPlastico().RotType, 2);
        f->findChild<QPushButton*>(QStringLiteral("cmdOKHinges"))->click();
        QApplication::processEvents();
        auto* l = qobject_cast<FrmLegend*>(FormStrumenti());
        QVERIFY(l);
        QCOMPARE(l->lblValues[0]->text(), QStringLiteral(">0.003"));
        QVERIFY(!Sx("Nodi")->isChecked());
        QVERIFY(Sx("Beam")->isChecked());
        // Opened twice: the toggles still come back as they were before the first.
        MostraLegenda(main_.get());
        QApplication::processEvents();
        auto* l2 = qobject_cast<FrmLegend*>(FormStrumenti());
        QVERIFY(l2);
        QVERIFY(l2 != l);
        QVERIFY(Su("Hinges")->isChecked());
        QVERIFY(Sx("Beam")->isChecked());
        l2->Espandi();
        QVERIFY(l2->Espansa());
        // Letters count as 0, so the first label goes from ">0.003" to ">0.000". Ok() applies the
        // limits and leaves the legend open.
        l2->txtLimit[0]->setText(QStringLiteral("abc"));
        l2->Ok();
        QCOMPARE(l2->lblValues[0]->text(), QStringLiteral(">0.000"));
        // The second legend opened when Nodi was already off and Beam on. Had it remembered those
        // values, closing it would leave them so; the expected state is the one set before the
        // first legend.
        l2->close();
        QApplication::processEvents();
        QVERIFY(!FormStrumenti());
        QVERIFY(!Su("Hinges")->isChecked());
        QVERIFY(Sx("Nodi")->isChecked());
        QVERIFY(!Sx("Beam")->isChecked());

        // Reopened and cancelled: RotType 0 and "Hinges" up.
        Su("Hinges")->trigger();
        QApplication::processEvents();
        QVERIFY(Su("Hinges")->isChecked());
        FrmDrain* g = nullptr;
        // The options window of the first opening may still be among the children, so the visible
        // one is taken.
        for (FrmDrain* c : Figli<FrmDrain>(*main_))
            if (c->isVisible()) g = c;
        QVERIFY(g);
        // Read before Cancel is pressed: the 2 chosen earlier is already gone once the window is
        // open again.
        QCOMPARE(VisualizzaPlastico().RotType, 0);
        g->findChild<QPushButton*>(QStringLiteral("cmdCancHinges"))->click();
        QVERIFY(!Su("Hinges")->isChecked());
    }

    void carteAnnullateNonScrivono() {
        auto p = std::make_shared<Property>();
        p->iProp = 1;
        p->Area = 1e-2;
        p->Wpl = 1e-3;
        p->fyBeam = 275e6;
        ListaProperties().Add(p, QStringLiteral("1"));
        Stato().iPropertyCorrente = 1;
        main_->MenuBarra(QStringLiteral("mnuProperty"))->trigger();
        auto* d = qobject_cast<FrmProperty*>(FormStrumenti());
        QVERIFY(d);
        QVERIFY(d->cmdNonLinear->isEnabled());
        d->cmdNonLinear->click();
        QCOMPARE(d->pagine->currentWidget(), static_cast<QWidget*>(d->FrameNonLinBeam_));
        auto* b = d->FrameNonLinBeam_;
        QCOMPARE(b->cmbSteel->currentIndex(), 1);
        // Letters would be stored as 0, so My_pos alone cannot tell Cancel from OK. The null
        // SezioneNL does, because OK creates it even with letters in a box, as shown below.
        for (int i = 5; i <= 12; ++i) b->Text[i]->setText(QStringLiteral("letters"));
        b->cmdAnnNL->click();
        QCOMPARE(d->pagine->currentIndex(), 0);
        QVERIFY(!p->SezioneNL);
        QCOMPARE(p->My_pos, 0.0);
        // OK with letters: zeros, no crash.
        d->cmdNonLinear->click();
        b->Text[5]->setText(QStringLiteral("abc"));
        b->cmdDisegna->click();
        QVERIFY(b->Picture2->InAnteprima());
        b->cmdOKNL->click();
        QVERIFY(p->SezioneNL);
        QCOMPARE(p->My_pos, 0.0);
        QCOMPARE(p->fyBeam, 275e6);
        // The truss card.
        d->optTipo[1]->setChecked(true);
        // The same button opens the beam or the truss card, according to the type option selected
        // at that moment.
        d->cmdNonLinear->click();
        QCOMPARE(d->pagine->currentWidget(), static_cast<QWidget*>(d->FrameNonLinTruss_));
        d->FrameNonLinTruss_->txtTruss[1]->setText(QStringLiteral("300"));
        d->FrameNonLinTruss_->cmdAnnNL->click();
        QCOMPARE(p->Syt, 0.0);
    }

    // "Enlarge" of the beam card shows the N-M domain with numbers on both
    // axes, one set of them also after two redraws.
    void enlargeShowsTheDomainWithNumbersOnItsAxes() {
        auto p = std::make_shared<Property>();
        p->iProp = 1;
        p->Area = 1e-2;
        p->Wpl = 1e-3;
        p->fyBeam = 275e6;
        ListaProperties().Add(p, QStringLiteral("1"));
        Stato().iPropertyCorrente = 1;
        main_->MenuBarra(QStringLiteral("mnuProperty"))->trigger();
        auto* d = qobject_cast<FrmProperty*>(FormStrumenti());
        QVERIFY(d);
        d->cmdNonLinear->click();
        auto* b = d->FrameNonLinBeam_;
        b->OpTipoPM[1]->click();
        QVERIFY(b->cmdEnlarge->isEnabled());
        b->cmdEnlarge->click();
        FrmGraph* g = FrmGraph::Istanza();
        QVERIFY(g);
        // The labels are read from the view, so the window must be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(g));
        QCOMPARE(g->Vista()->Chart()->series().size(), 1);
        const test::EtichetteAssi e = test::LeggiEtichetteAssi(g->Vista()->Vista());
        // One number alone gives an axis no scale, hence at least two on each.
        QVERIFY2(e.x.size() >= 2, qPrintable(e.x.join(' ')));
        QVERIFY2(e.y.size() >= 2, qPrintable(e.y.join(' ')));
        // Redrawn twice, one set of labels per axis.
        g->Vista()->Aggiorna();
        g->Vista()->Aggiorna();
        const QString inPiu = test::EtichetteInPiu(g->Vista()->Vista());
        QVERIFY2(inPiu.isEmpty(), qPrintable(inPiu));
        // The graph window is reached through a static accessor and not through main_, so it is
        // closed here before the card is cancelled.
        FrmGraph::Chiudi();
        QApplication::processEvents();
        b->cmdAnnNL->click();
    }
};

// Supplies main() with the QApplication that widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(RisultatiFinestreTest)
#include "risultati_finestre_qtest.moc"
