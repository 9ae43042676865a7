// The attributes window through the main window's Attributes menu and real
// picks on the drawing: each page's Apply and Delete over the selection, the
// Ctrl-pick that shows what an object holds, the property page with gaps in
// the property numbers and with typing a new user would try, the Enter keys,
// and supports, loads and a release given in the window solved against hand
// statics.

#include "common/Gdl.h"
#include "common/NumeriRegionali.h"
#include "common/Shell.h"
#include "common/Unita.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "shell/AttributiLogica.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmAttributes.h"
#include "shell/FrmPlotta.h"
#include "shell/MDIFormMain.h"

#include "model/AzzeraModello.h"
#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "Fixtures.h"
#include "MessaggiRegistrati.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cmath>

using namespace brumak;
using test::DialoghiFinti;

namespace {

// The number goes straight to Item and the result is dereferenced unchecked, so ask only for a
// node the loaded drawing holds. Numbers count from 1.
Nodo& N(int i) { return *ListaNodi().Item(i); }
Elemento& E(int i) { return *ListaElementi().Item(i); }

// Copies the 1-based release vector into an array so that one QCOMPARE covers both ends. Entries 1
// to 3 belong to the start end and 4 to 6 to the other end. -1 is rigid, 0 is free, and a positive
// value is a spring stiffness in N/m or Nm/rad.
std::array<double, 6> Rilasci(int i) {
    const auto r = E(i).EndRel();
    return {r(1), r(2), r(3), r(4), r(5), r(6)};
}

// Stops at the first selected node or element. The tests use it to prove that Apply or closing the
// window left nothing selected.
bool Selezionati() {
    for (const auto& n : ListaNodi())
        if (n->Selezionato) return true;
    for (const auto& e : ListaElementi())
        if (e->Selezionato) return true;
    return false;
}

// The tolerance scales with the expected value, so an expected 0 would demand an exact 0. A
// quantity that should vanish needs an absolute bound instead, as the moment at the prop has in
// the last test.
bool Vicino(double calcolato, double atteso, double relativo) {
    return std::abs(calcolato - atteso) <= relativo * std::abs(atteso);
}

// Menu and index of each page's item.
struct VoceMenu {
    const char* menu;
    int indice;
};
// Indexed by page number, so the rows must stay in the order of the Pagina constants: restraints
// 0, forces 1, property 2, distributed load 3, releases 4, masses 5, temperature 6. The masses are
// on the node menu although their page comes after the beam pages.
const VoceMenu VociPagine[7] = {{"mnuNodeItem", 0}, {"mnuNodeItem", 2}, {"mnuBeamItem", 0}, {"mnuBeamItem", 4},
                                {"mnuBeamItem", 2}, {"mnuNodeItem", 4}, {"mnuBeamItem", 6}};

} // namespace

// One main window serves all the tests, while the drawing is loaded afresh before each one. A test
// opens a page with Pagina, fills its boxes, picks objects with Clic and presses Apply or Delete,
// then reads the model directly. Because window, shell and model are shared, a test that changes
// pick mode, load case or results mode can affect the next one unless init or cleanup undoes it.
class AttributiTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Declared before the window so that it is destroyed after it. Apri pushes the file path here,
    // and the next open dialog is answered with it.
    std::unique_ptr<DialoghiFinti> dialoghi_;
    std::unique_ptr<MDIFormMain> w_;
    // Not owned: it comes from the main window and is valid only while w_ lives.
    FrmPlotta* p_ = nullptr;

    // Loads a private copy of the fixture, so nothing a test does can reach the original. A
    // failing QVERIFY in here returns from this helper only; the failure is recorded, but the
    // caller's next line still runs.
    void Apri(const QString& fixture) {
        const QString percorso = QDir(dir_.path()).filePath(fixture);
        // QFile::copy refuses to overwrite, and the same fixture is opened before each test, so
        // the copy of the previous test has to go first.
        QFile::remove(percorso);
        QVERIFY(QFile::copy(test::Fixture("shell/" + fixture), percorso));
        // The copy takes the permissions of its source. A read-only source tree would otherwise
        // give a read-only drawing, and the next remove could fail on some platforms.
        QFile::setPermissions(percorso, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        test::MessaggiRegistrati msg;
        // The answer must be queued before FileOpen, which asks for the path while it runs.
        dialoghi_->risposte.push_back(percorso);
        w_->FileOpen();
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        // Fits the model to the drawing, so that the model coordinates given to Clic fall on
        // visible pixels.
        p_->ZoomF3();
    }
    // Opens a page as a user would, through its menu item. Returns null when the item is missing
    // or disabled, or when the open tool window is not an attributes window. Opening a page
    // replaces the window of the page before, so a pointer from an earlier call must not be used
    // again.
    FrmAttributes* Pagina(int tipo) {
        QAction* voce = w_->Voce(VociPagine[tipo].menu, VociPagine[tipo].indice);
        if (!voce || !voce->isEnabled()) return nullptr;
        voce->trigger();
        return qobject_cast<FrmAttributes*>(FormStrumenti());
    }
    // Takes model coordinates in metres and converts them with the current view, so a click stays
    // right after a zoom. Plain clicks add up: a second object joins the selection, and a second
    // click on the same object takes it out.
    void Clic(double x, double y, Qt::KeyboardModifiers m = {}) {
        QTest::mouseClick(p_, Qt::LeftButton, m, p_->InPixel(x, y).toPoint());
    }
    // Objects given to deleteLater normally wait for the event loop, which a test body does not
    // return to. Sending the deferred deletions by hand makes a replaced or closed window really
    // go before the next check.
    static void Elimina() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    void initTestCase() {
        // Test mode moves the standard paths to a separate place, so the user's own settings are
        // neither read nor changed. It has to come before the window is made.
        QStandardPaths::setTestModeEnabled(true);
        test::AzzeraModelloFinestra();
        dialoghi_ = std::make_unique<DialoghiFinti>();
        w_ = std::make_unique<MDIFormMain>();
        test::AvviaFinestra(*w_);
        w_->resize(1000, 750);
        w_->show();
        // Mouse picks need a window that is on screen and has its final size, since pixel
        // positions are worked out from it.
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        p_ = w_->Plotta();
    }
    void init() { Apri("attributi.bmk"); }
    void cleanup() {
        // Closing gives back the drawing's pick mode and clears the selection. Without it, a test
        // that failed half way would leave its page open for the next one.
        if (QWidget* f = FormStrumenti()) f->close();
        Elimina();
    }
    void cleanupTestCase() {
        // The window goes first, while the object that answers its dialogs still exists.
        w_.reset();
        dialoghi_.reset();
    }

    // Walks the seven pages in the order of VociPagine. The table gives the expected window title,
    // frame title and whether the page works on nodes or beams.
    void menuItemsOpenTheirPage() {
        const struct {
            const char* titolo;
            const char* frame;
            bool nodi;
        } pagine[7] = {
            {"Node Attributes", "Node Restraints", true},
            {"Node Attributes", "Node Force (kN) - Moment (kNcm)", true},
            {"Beam Attributes", "Beam Property Type", false},
            {"Beam Attributes", "Distributed Load (kN/cm)", false},
            {"Beam Attributes", "End Release", false},
            {"Node Attributes", "Node Translational Mass (t)", true},
            {"Beam Attributes", "Temperature (°C)", false},
        };
        // The drawing's pick mode before: beams only, "Select" up.
        Shell().ImpostaPulsante("ToolbarUp", "Select", 0);
        Shell().ImpostaPulsante("ToolbarUp", "ToggleNode", 0);
        Shell().ImpostaPulsante("ToolbarUp", "ToggleBeam", 1);
        // A QPointer turns null by itself when its window is destroyed. It is null on the first
        // pass, so the check below starts to mean something from the second page on.
        QPointer<FrmAttributes> precedente;
        for (int tipo = 0; tipo < 7; ++tipo) {
            FrmAttributes* f = Pagina(tipo);
            QVERIFY2(f, qPrintable(QString::number(tipo)));
            // Must run before the check on the previous window, whose deletion may still be
            // pending at this point.
            Elimina();
            QVERIFY(!precedente);  // another item reloads the window
            QCOMPARE(f->tipo, tipo);
            QVERIFY(f->isVisible());
            QVERIFY(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            QCOMPARE(f->Pagine->currentIndex(), tipo);
            QCOMPARE(f->windowTitle(), QString::fromUtf8(pagine[tipo].titolo));
            QCOMPARE(f->Frame[tipo]->title(), QString::fromUtf8(pagine[tipo].frame));
            // Opening a page turns picking on and limits it to the kind of object the page edits:
            // node pages switch beams off and beam pages switch nodes off.
            QCOMPARE(Shell().ValorePulsante("ToolbarUp", "Select"), 1);
            QCOMPARE(Shell().ValorePulsante("ToolbarUp", "ToggleNode"), pagine[tipo].nodi ? 1 : 0);
            QCOMPARE(Shell().ValorePulsante("ToolbarUp", "ToggleBeam"), pagine[tipo].nodi ? 0 : 1);
            // The property page has no Delete button and its entry is null, since an element
            // cannot be left without a property number. Code that loops over the pages must test
            // the entry first.
            QCOMPARE(f->cmdDelete[tipo] != nullptr, tipo != PaginaProprieta);
            precedente = f;
        }
        // Closing gives the drawing its pick mode back and clears the selection.
        N(2).Selezionato = true;
        precedente->close();
        Elimina();
        QVERIFY(!FormStrumenti());
        // The values expected are those set before the first page was opened. Six reloads lie in
        // between, so moving from page to page must not replace the saved pick mode with the one
        // the window itself set.
        QCOMPARE(Shell().ValorePulsante("ToolbarUp", "Select"), 0);
        QCOMPARE(Shell().ValorePulsante("ToolbarUp", "ToggleNode"), 0);
        QCOMPARE(Shell().ValorePulsante("ToolbarUp", "ToggleBeam"), 1);
        QVERIFY(!Selezionati());
    }

    // Apply and Delete act on the ticked directions only. Node 2 starts free and node 3
    // restrained, so a direction that was written by mistake would show on one of the two.
    void restraintXOnlyOnTwoNodes() {
        FrmAttributes* f = Pagina(PaginaVincoli);
        QVERIFY(f);
        QCOMPARE(f->lblRest[0]->text(), QStringLiteral("cm"));
        QCOMPARE(f->lblRest[2]->text(), QStringLiteral("rad"));
        // The page opens with all three directions ticked. Free clears the ticks, and a cleared
        // tick hides its displacement box.
        for (int i = 0; i < 3; ++i) QVERIFY(f->chkCoord[i]->isChecked() && !f->txtCoord[i]->isHidden());
        f->cmdFix[0]->click();  // Free
        for (int i = 0; i < 3; ++i) QVERIFY(!f->chkCoord[i]->isChecked() && f->txtCoord[i]->isHidden());
        f->chkCoord[0]->setChecked(true);
        QVERIFY(!f->txtCoord[0]->isHidden());
        f->txtCoord[0]->setText("0.5");  // cm
        f->txtCoord[1]->setText("9");    // hidden, not ticked
        Clic(2, 0);
        Clic(4, 0);
        // Both stay selected after two plain clicks, so one Apply covers them together.
        QVERIFY(N(2).Selezionato && N(3).Selezionato);
        test::MessaggiRegistrati msg;
        f->cmdApply[0]->click();
        QVERIFY(msg.Testi().isEmpty());
        for (int i : {2, 3}) {
            QCOMPARE(N(i).Dx, 1);
            // The box is in cm and the model in metres: 0.5 cm is stored as 0.005.
            QCOMPARE(N(i).DistorsioneX, 0.005);
        }
        // Y and R as they were: node 2 free, node 3 restrained.
        QCOMPARE(N(2).Dy + N(2).r, 0);
        // The flags are 0 or 1, so a sum of 2 means that both Y and rotation are still held.
        QCOMPARE(N(3).Dy + N(3).r, 2);
        QCOMPARE(N(3).DistorsioneY, 0.0);
        QCOMPARE(N(1).Dx, 0);
        // Apply uses up the selection and the current node but leaves the window open, ready for
        // the next pick.
        QVERIFY(!Selezionati());
        QVERIFY(!NodoCorrente());
        QVERIFY(f->isVisible());

        // Delete with X only frees X and clears its displacement.
        Clic(4, 0);
        // Only X is still ticked, so Delete must leave Y of node 3 held. Node 2 is not selected
        // this time and keeps its restraint.
        f->cmdDelete[0]->click();
        QCOMPARE(N(3).Dx, 0);
        QCOMPARE(N(3).DistorsioneX, 0.0);
        QCOMPARE(N(3).Dy, 1);
        QCOMPARE(N(2).Dx, 1);
    }

    void forcesGoIntoLoadCaseTwoOnly() {
        // The combo counts from 0 and the load cases from 1, so index 1 is case 2. Apply writes
        // into the case chosen here.
        w_->ComboResults()->setCurrentIndex(1);
        QCOMPARE(Stato().iLoadCase, 2);
        FrmAttributes* f = Pagina(PaginaForze);
        QVERIFY(f);
        f->txtCoord[3]->setText("1.5");
        f->txtCoord[4]->setText("-10");
        f->txtCoord[5]->setText("200");  // kNcm
        // Y is unticked after its box was filled, so the -10 must not arrive: Fy stays 0 while Fx
        // and M are written.
        f->chkCoord[4]->setChecked(false);
        Clic(2, 0);
        f->cmdApply[1]->click();
        QCOMPARE(N(2).Fx(), 1500.0);
        QCOMPARE(N(2).Fy(), 0.0);
        // 200 kNcm is 200 x 1000 N x 0.01 m = 2000 Nm, just as 1.5 kN above is 1500 N.
        QCOMPARE(N(2).M(), 2000.0);
        // Fx() and M() read the current load case, so switching the case is enough to see that
        // case 1 was left empty.
        Stato().iLoadCase = 1;
        QCOMPARE(N(2).Fx(), 0.0);
        QCOMPARE(N(2).M(), 0.0);
    }

    void massTypedNegativeIsStoredPositive() {
        FrmAttributes* f = Pagina(PaginaMasse);
        QVERIFY(f);
        f->txtCoord[6]->setText("-2");   // t
        f->txtCoord[7]->setText("0.5");
        Clic(0, 0);
        f->cmdApply[5]->click();
        // The sign is dropped and tonnes become kilograms: -2 t gives 2000 kg.
        QCOMPARE(N(1).MassX, 2000.0);
        QCOMPARE(N(1).MassY, 500.0);
        // The picked node gets the masses though the click deselected it.
        Clic(0, 0);
        // Apply had cleared the selection, so the first click selects the node and this one
        // deselects it. The node stays the current one, and Apply falls back on it when nothing is
        // selected.
        Clic(0, 0);
        QVERIFY(!N(1).Selezionato);
        QVERIFY(NodoCorrente() == ListaNodi().Item(1));
        f->txtCoord[6]->setText("3");
        f->cmdApply[5]->click();
        QCOMPARE(N(1).MassX, 3000.0);
    }

    // Entries 1 and 2 of the load are X at start and end, 3 and 4 are Y at start and end. With
    // equal ends ticked, the start box serves for both.
    void equalEndsGiveBothEndsTheStartValue() {
        FrmAttributes* f = Pagina(PaginaCaricoDistribuito);
        QVERIFY(f);
        QVERIFY(f->chkQuniforme->isChecked());
        QVERIFY(f->txtQend[0]->isHidden() && f->txtQend[1]->isHidden() && f->lblQstart[1]->isHidden());
        f->txtQstart[0]->setText("0");
        f->txtQstart[1]->setText("-0.1");  // kN/cm
        f->txtQend[1]->setText("-99");     // hidden: ignored
        Clic(1, 0);
        f->cmdApply[3]->click();
        QCOMPARE(E(1).qEle(1), 0.0);
        QCOMPARE(E(1).qEle(2), 0.0);
        // -0.1 kN/cm is -100 N over 0.01 m, which is -10000 N/m.
        QCOMPARE(E(1).qEle(3), -10000.0);
        QCOMPARE(E(1).qEle(4), -10000.0);
        // Clearing "q Start = q End" shows the end boxes whatever the directions say.
        f->chkDir[1]->setChecked(false);
        f->chkQuniforme->setChecked(false);
        QVERIFY(!f->txtQend[0]->isHidden() && !f->lblQstart[1]->isHidden());
        QVERIFY(!f->txtQend[1]->isHidden());
        f->chkDir[1]->setChecked(false);
        // The box was already clear, so the setChecked above sends no signal. Two toggles, on and
        // then off, run its handler and leave the direction off, which now hides both Y boxes.
        f->chkDir[1]->toggle();
        f->chkDir[1]->toggle();
        QVERIFY(f->txtQend[1]->isHidden() && f->txtQstart[1]->isHidden());
    }

    // Covers the three choices of a row (Fix, Release, Partial), the refusal for trusses, and
    // Delete, which is allowed on trusses too.
    void endReleasesAndTrusses() {
        FrmAttributes* f = Pagina(PaginaSvincoli);
        QVERIFY(f);
        QVERIFY(f->optRelNode[0]->isChecked());
        for (int r = 0; r < 3; ++r) {
            QVERIFY(f->optRel[r][0]->isChecked());
            QVERIFY(f->txtRelease[r]->isHidden());
        }
        // Chooses the second end, so the three rows below write entries 4 to 6 and leave 1 to 3
        // alone.
        f->optRelNode[1]->click();
        f->optRel[2][1]->click();  // Rot. 3: Release
        Clic(1, 0);
        f->cmdApply[4]->click();
        QCOMPARE(Rilasci(1), (std::array<double, 6>{-1, -1, -1, -1, -1, 0}));

        // Partial shows its stiffness box with the unit.
        f->optRel[0][2]->click();
        QVERIFY(!f->txtRelease[0]->isHidden());
        QCOMPARE(f->lblRelUnit[0]->text(), QStringLiteral("kN/cm"));
        f->optRel[2][2]->click();
        QCOMPARE(f->lblRelUnit[2]->text(), QStringLiteral("kNcm/rad"));
        f->txtRelease[0]->setText("50");     // kN/cm
        f->txtRelease[2]->setText("1000");   // kNcm/rad

        // Two trusses and a beam: a message per truss, the beam changed.
        Clic(1, 0);
        // Element 2 passes through (3, 0) and element 3 through (4, 1); both are trusses. Element
        // 1 was picked just before.
        Clic(3, 0);
        Clic(4, 1);
        {
            test::MessaggiRegistrati msg;
            f->cmdApply[4]->click();
            // The list is compared whole, so the order of the messages counts as well, and nothing
            // else may be said.
            QCOMPARE(msg.Testi(), (QStringList{"End releases not allowed for Truss element N°2",
                                               "End releases not allowed for Truss element N°3"}));
        }
        // Row 1 gives entry 4: 50 kN/cm is 50000 N over 0.01 m, or 5e6 N/m. Row 3 gives entry 6:
        // 1000 kNcm/rad is 1e4 Nm/rad. Row 2 is still on Fix, so entry 5 is -1.
        QCOMPARE(Rilasci(1), (std::array<double, 6>{-1, -1, -1, 5e6, -1, 1e4}));
        QCOMPARE(Rilasci(2), (std::array<double, 6>{-1, -1, -1, -1, -1, -1}));
        QVERIFY(!Selezionati());

        // Delete over the same selection: the end rigid on all three, no message, rows to Fix.
        for (int i = 1; i <= 3; ++i) E(i).EndRel(Vettore<double>({0, 0, 0, 0, 0, 0}, 1));
        Clic(1, 0);
        Clic(3, 0);
        Clic(4, 1);
        test::MessaggiRegistrati msg;
        f->cmdDelete[4]->click();
        QVERIFY(msg.Testi().isEmpty());
        // The second end is still chosen, so the zeros put into entries 1 to 3 must survive while
        // 4 to 6 return to rigid.
        for (int i = 1; i <= 3; ++i) QCOMPARE(Rilasci(i), (std::array<double, 6>{0, 0, 0, -1, -1, -1}));
        for (int r = 0; r < 3; ++r) QVERIFY(f->optRel[r][0]->isChecked());
    }

    // The reverse of Apply: values are put into the model in N, m and kg, and a Ctrl-pick must
    // show them in the units of the page. Each page opens as a new window, so nothing can be left
    // over from the page before.
    void ctrlPickFillsEachPage() {
        // Attributes in the model, in the fixture's units: cm, kN, t.
        N(3).DistorsioneY = 0.002;
        N(3).Fx(1500);
        N(3).M(-300);
        N(3).MassX = 1250;
        E(1).qEle(1, 100);  // N/m: 0.001 kN/cm at the start
        E(1).qEle(2, 200);
        E(1).EndRel(Vettore<double>({0, 5e6, -1, -1, -1, -1}, 1));
        E(3).Temperatura(1, 12.5);
        E(3).Temperatura(2, 12.5);
        // Compares the number and not its text, so the format and decimal sign of the box do not
        // matter.
        const auto numero = [](QLineEdit* t) { return NumeroDaTesto(t->text()); };

        FrmAttributes* f = Pagina(PaginaVincoli);
        QVERIFY(f);
        Clic(4, 0, Qt::ControlModifier);
        // Node 3 is free in X, so the pick has to remove the tick that a new page starts with.
        QVERIFY(!f->chkCoord[0]->isChecked() && f->txtCoord[0]->isHidden());
        QVERIFY(f->chkCoord[1]->isChecked() && f->chkCoord[2]->isChecked());
        QCOMPARE(numero(f->txtCoord[1]), 0.2);  // cm
        QVERIFY(!NodoCorrente());               // the pick is released
        QCOMPARE(Stato().CtrlPremuto, 0);
        QVERIFY(!N(3).Selezionato);             // a Ctrl-pick selects nothing

        f = Pagina(PaginaForze);
        Clic(4, 0, Qt::ControlModifier);
        // 1500 N shows as 1.5 kN, and the moment of -300 Nm further down as -30 kNcm.
        QCOMPARE(numero(f->txtCoord[3]), 1.5);
        QCOMPARE(numero(f->txtCoord[4]), 0.0);
        QCOMPARE(numero(f->txtCoord[5]), -30.0);  // kNcm

        f = Pagina(PaginaMasse);
        Clic(4, 0, Qt::ControlModifier);
        QCOMPARE(numero(f->txtCoord[6]), 1.25);

        f = Pagina(PaginaProprieta);
        Clic(4, 1, Qt::ControlModifier);
        QCOMPARE(f->txtProperty->text(), QStringLiteral("2"));
        QCOMPARE(f->ComboProp->currentText(), QStringLiteral("2: Tie"));
        QVERIFY(!ElementoCorrente());

        f = Pagina(PaginaCaricoDistribuito);
        Clic(1, 0, Qt::ControlModifier);
        // The X values are 100 and 200 N/m, so the pick unticks equal ends and brings up the end
        // boxes, which would otherwise hide the second value.
        QVERIFY(!f->chkQuniforme->isChecked());  // the X ends differ
        QVERIFY(!f->txtQend[0]->isHidden());
        QCOMPARE(numero(f->txtQstart[0]), 0.001);
        QCOMPARE(numero(f->txtQend[0]), 0.002);

        f = Pagina(PaginaSvincoli);
        Clic(1, 0, Qt::ControlModifier);
        QVERIFY(f->optRel[0][1]->isChecked());  // 0: Release
        QVERIFY(f->optRel[1][2]->isChecked());  // 5e6 N/m: Partial
        QCOMPARE(numero(f->txtRelease[1]), 50.0);  // kN/cm
        QVERIFY(f->optRel[2][0]->isChecked());  // -1: Fix

        f = Pagina(PaginaTemperatura);
        Clic(4, 1, Qt::ControlModifier);
        QCOMPARE(numero(f->txtTemperatura[0]), 12.5);
        // Both temperatures are 12.5, the opposite case to the load above: the tick for equal
        // values stays on and the second box stays hidden.
        QVERIFY(f->chkTemperatura->isChecked());
        QVERIFY(f->txtTemperatura[1]->isHidden());
    }

    void propertyPageWithGapsAndBadNumbers() {
        // The page opens on the current property, so a known start is set before it is opened.
        Stato().iPropertyCorrente = 1;
        FrmAttributes* f = Pagina(PaginaProprieta);
        QVERIFY(f);
        QStringList voci;
        for (int i = 0; i < f->ComboProp->count(); ++i) voci << f->ComboProp->itemText(i);
        // Numbers 3 to 6 are not used, so a position in the combo is not a property number:
        // position 2 holds property 7.
        QCOMPARE(voci, (QStringList{"1: Beam 30x50", "2: Tie", "7: Column"}));
        QCOMPARE(f->txtProperty->text(), QStringLiteral("1"));
        QCOMPARE(f->ComboProp->currentIndex(), 0);

        // "7: Column" assigns property 7 and creates nothing.
        f->ComboProp->setCurrentIndex(2);
        // setCurrentIndex from code does not send activated, which Qt keeps for a choice made by
        // the user, so the test sends it.
        emit f->ComboProp->activated(2);
        QCOMPARE(f->txtProperty->text(), QStringLiteral("7"));
        QCOMPARE(Stato().iPropertyCorrente, 7);
        Clic(1, 0);
        f->cmdApply[2]->click();
        QCOMPARE(E(1).iProperty, 7);
        QCOMPARE(ListaProperties().Count(), 3);

        // Texts that are no property number: refused, the selection kept.
        for (const char* t : {"abc", "-3", "0", "2.5", "3abc", "2147483648", "99999999999"}) {
            // The last two are whole numbers too large for a 32-bit int: 2147483648 is one above
            // the limit. "2.5" and "3abc" show that a text which merely begins with a number is
            // refused as well.
            f->txtProperty->setText(QString::fromLatin1(t));
            Clic(1, 0);
            test::MessaggiRegistrati msg;
            f->cmdApply[2]->click();
            QCOMPARE(msg.Testi(), QStringList{MessaggioProprietaNonValida()});
            QCOMPARE(E(1).iProperty, 7);
            // A refused Apply keeps the element selected so the user can correct the number and
            // try again. The click that follows deselects it, because otherwise the next pass
            // would start by switching it off.
            QVERIFY2(E(1).Selezionato, t);
            Clic(1, 0);  // deselect
        }
        QCOMPARE(ListaProperties().Count(), 3);

        // A number no property has: no entry selected; Apply creates it.
        f->txtProperty->setText("9");
        // The text is taken while it is typed: the combo and the current property have already
        // changed before Apply is pressed.
        QCOMPARE(f->ComboProp->currentIndex(), -1);
        QCOMPARE(Stato().iPropertyCorrente, 9);
        Clic(3, 0);
        f->cmdApply[2]->click();
        QCOMPARE(E(2).iProperty, 9);
        // Apply makes the missing property under exactly the number typed, with a default name,
        // and adds it to the combo.
        QVERIFY(ListaProperties().Item(9));
        QCOMPARE(ListaProperties().Item(9)->NomeProp, QStringLiteral("Beam Property 9"));
        QCOMPARE(f->ComboProp->count(), 4);
        QCOMPARE(f->ComboProp->currentText(), QStringLiteral("9: Beam Property 9"));

        // The arrows: down stops at 1, up passes the largest number.
        f->txtProperty->setText("1");
        f->UpDown1Giu->click();
        QCOMPARE(f->txtProperty->text(), QStringLiteral("1"));
        f->txtProperty->setText("9");
        // The arrows count by number and not by entry: 9 goes to 10, which nothing uses, and the
        // combo shows no entry. Two steps down give 8, also unused, and one more reaches 7, which
        // selects its entry again.
        f->UpDown1Su->click();
        QCOMPARE(f->txtProperty->text(), QStringLiteral("10"));
        QCOMPARE(f->ComboProp->currentIndex(), -1);
        f->UpDown1Giu->click();
        f->UpDown1Giu->click();
        QCOMPARE(f->txtProperty->text(), QStringLiteral("8"));
        QCOMPARE(f->ComboProp->currentIndex(), -1);
        f->UpDown1Giu->click();
        QCOMPARE(f->ComboProp->currentText(), QStringLiteral("7: Column"));

        // A 32-bit number is taken.
        f->txtProperty->setText("2147483647");
        Clic(1, 0);
        f->cmdApply[2]->click();
        // This is the largest 32-bit int, so the check for bad texts must stop one above it.
        QCOMPARE(E(1).iProperty, 2147483647);
    }

    void releaseOnAnElementWithoutItsProperty() {
        // The property was deleted in the property dialog: the element takes
        // the release as a beam, and the solve names the missing property.
        E(1).iProperty = 42;
        // The type of an element comes from its property, and 42 does not exist. The page must not
        // take the element for a truss and refuse it.
        FrmAttributes* f = Pagina(PaginaSvincoli);
        QVERIFY(f);
        f->optRel[0][1]->click();
        Clic(1, 0);
        test::MessaggiRegistrati msg;
        f->cmdApply[4]->click();
        QVERIFY(msg.Testi().isEmpty());
        QCOMPARE(Rilasci(1), (std::array<double, 6>{0, -1, -1, -1, -1, -1}));
        w_->Voce("mnuSolveItem", 0)->trigger();
        // The recorder has been on since before Apply, so this also proves that the release gave
        // no message and that the solve gave exactly one.
        QCOMPARE(msg.Testi(), QStringList{"Property 42 not defined"});
        QVERIFY(!Stato().ModoRisultati);
    }

    // With nothing picked, Apply and Delete must each give the one message for the page's kind of
    // object and change nothing else.
    void nothingPickedSaysSo() {
        const struct {
            int tipo;
            const char* messaggio;
        } casi[] = {{PaginaVincoli, "No Nodes Selected"},   {PaginaForze, "No Nodes Selected"},
                    {PaginaMasse, "No Nodes Selected"},     {PaginaProprieta, "No Elements Selected"},
                    {PaginaCaricoDistribuito, "No Elements Selected"},
                    {PaginaSvincoli, "No Elements Selected"}, {PaginaTemperatura, "No Elements Selected"}};
        for (const auto& c : casi) {
            FrmAttributes* f = Pagina(c.tipo);
            QVERIFY(f);
            test::MessaggiRegistrati msg;
            f->cmdApply[c.tipo]->click();
            // Null on the property page, which then counts one message where the others count two.
            if (f->cmdDelete[c.tipo]) f->cmdDelete[c.tipo]->click();
            const int volte = f->cmdDelete[c.tipo] ? 2 : 1;
            QCOMPARE(msg.Conta(QString::fromLatin1(c.messaggio)), volte);
            // The count above looks at one text only. The size of the whole record shows that no
            // other message came with it.
            QCOMPARE(msg.registro.size(), std::size_t(volte));
            QVERIFY(f->isVisible());
            QCOMPARE(FormStrumenti(), static_cast<QWidget*>(f));
        }
    }

    void enterMovesOn() {
        FrmAttributes* f = Pagina(PaginaVincoli);
        QVERIFY(f);
        f->activateWindow();
        // Keyboard focus takes effect only in the active window, so without this wait focusWidget
        // would not follow setFocus.
        QVERIFY(QTest::qWaitForWindowActive(f));
        // Puts the focus on a box, presses Enter there and returns the widget that has the focus
        // afterwards. If it returns the same box, Enter did not move on.
        const auto invio = [](QWidget* da) {
            da->setFocus();
            QTest::keyClick(da, Qt::Key_Return);
            return QApplication::focusWidget();
        };
        QCOMPARE(invio(f->txtCoord[0]), static_cast<QWidget*>(f->txtCoord[1]));
        // From the last box Enter goes to Apply, so a second Enter can finish the page.
        QCOMPARE(invio(f->txtCoord[2]), static_cast<QWidget*>(f->cmdApply[0]));
        f->chkCoord[1]->setChecked(false);
        QCOMPARE(invio(f->txtCoord[0]), static_cast<QWidget*>(f->txtCoord[0]));  // the next box is hidden

        f = Pagina(PaginaCaricoDistribuito);
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QCOMPARE(invio(f->txtQstart[0]), static_cast<QWidget*>(f->txtQstart[0]));  // end boxes hidden
        f->chkQuniforme->setChecked(false);
        QCOMPARE(invio(f->txtQstart[0]), static_cast<QWidget*>(f->txtQend[0]));
        // The order runs by direction: X start, X end, Y start, Y end, then Apply.
        QCOMPARE(invio(f->txtQend[0]), static_cast<QWidget*>(f->txtQstart[1]));
        QCOMPARE(invio(f->txtQend[1]), static_cast<QWidget*>(f->cmdApply[3]));
        f->chkDir[1]->setChecked(false);
        // With Y unticked its boxes are hidden, so Enter on the X end skips them and goes straight
        // to Apply.
        QCOMPARE(invio(f->txtQend[0]), static_cast<QWidget*>(f->cmdApply[3]));

        f = Pagina(PaginaMasse);
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QCOMPARE(invio(f->txtCoord[6]), static_cast<QWidget*>(f->txtCoord[7]));
        // On this page the last box keeps the focus; there is no step on to Apply as on the
        // restraints page.
        QCOMPARE(invio(f->txtCoord[7]), static_cast<QWidget*>(f->txtCoord[7]));
    }

    // Keys typed in the attributes window must reach the drawing's commands, because the window
    // stays on top and holds the focus.
    void ctrlZAndF3FromTheWindow() {
        FrmAttributes* f = Pagina(PaginaVincoli);
        QVERIFY(f);
        // An edit on the drawing that keeps an undo step: Delete of a selected element.
        Shell().ImpostaPulsante("ToolbarUp", "ToggleBeam", 1);
        Clic(4, 1);
        QVERIFY(E(3).Selezionato);
        // Sent to the drawing, which owns this Delete; the element removed here is what Ctrl+Z has
        // to bring back.
        QTest::keyClick(p_, Qt::Key_Delete);
        QCOMPARE(ListaElementi().Count(), 2);
        // Ctrl+Z typed in a box of the attributes window undoes it; the box keeps its text.
        f->txtCoord[0]->setText("7");
        // A line edit has an undo of its own on Ctrl+Z. The model command must win, which is why
        // both the element count and the unchanged text are checked.
        QTest::keyClick(f->txtCoord[0], Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ListaElementi().Count(), 3);
        QCOMPARE(f->txtCoord[0]->text(), QStringLiteral("7"));
        // F3 fits the whole model to the drawing.
        p_->Disegno().xMin = 100;
        p_->Disegno().xMax = 200;
        QTest::keyClick(f->txtCoord[0], Qt::Key_F3);
        // The view was moved to 100 to 200, far from the model, which spans 0 to 4 in X. Only a
        // real fit brings both limits around it.
        QVERIFY(p_->Disegno().xMin <= 0 && p_->Disegno().xMax >= 4);
    }

    void supportsLoadsAndAReleaseGivenInTheWindowSolve() {
        // Replaces the drawing that init has just loaded. This one works in m and kN, so the
        // numbers typed below differ in scale from the other tests.
        Apri("trave.bmk");
        // E = 31 GPa, the 30 x 50 cm rectangle's J = 0.003125 m^4 as the
        // section holds it (single precision), L = 4 m; units m and kN.
        const PropertyPtr prop = ListaProperties().Item(1);
        QVERIFY(prop);
        QVERIFY(Vicino(prop->Jota, 0.3 * 0.5 * 0.5 * 0.5 / 12, 1e-7));
        // Takes J from the section and not from the formula. The stored value is single precision,
        // good to about 1e-7, and the solved results are compared at 1e-10.
        const double EJ = 31e9 * prop->Jota, L = 4, P = 10000, q = 5000;

        // Node 1 fixed (all ticked, displacements 0), a 10 kN downward tip load in case 1.
        FrmAttributes* f = Pagina(PaginaVincoli);
        QVERIFY(f);
        Clic(0, 0);
        // A new restraints page has all directions ticked and zero displacements, so Apply alone
        // makes a fixed end.
        f->cmdApply[0]->click();
        f = Pagina(PaginaForze);
        f->txtCoord[3]->setText("0");
        f->txtCoord[4]->setText("-10");
        f->txtCoord[5]->setText("0");
        Clic(L, 0);
        f->cmdApply[1]->click();
        {
            test::MessaggiRegistrati msg;
            w_->Voce("mnuSolveItem", 0)->trigger();
            QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        }
        QVERIFY(Stato().ModoRisultati);
        // Cantilever: tip deflection P L^3 / 3EJ downwards, rotation P L^2 / 2EJ clockwise.
        QVERIFY(Vicino(Stato().Spost(GdlY(2), 1), -P * L * L * L / (3 * EJ), 1e-10));
        // With EJ = 9.6875e7 Nm2 the tip goes down about 2.20 mm and turns about 8.26e-4 rad. Both
        // are negative: Y points up and rotation is positive anticlockwise.
        QVERIFY(Vicino(Stato().Spost(GdlRotazione(2), 1), -P * L * L / (2 * EJ), 1e-10));
        // Leaves results mode, so that the supports and loads can be edited again.
        w_->Pulsante("ToolbarUp", "Results")->trigger();
        QVERIFY(!Stato().ModoRisultati);

        // Node 2 fixed too, its rotation released at the element's end, and
        // 5 kN/m downwards in case 2: a propped cantilever.
        f = Pagina(PaginaVincoli);
        Clic(L, 0);
        f->cmdApply[0]->click();
        f = Pagina(PaginaSvincoli);
        f->optRelNode[1]->click();
        f->optRel[2][1]->click();
        // Picks at mid-span, well away from both nodes.
        Clic(L / 2, 0);
        f->cmdApply[4]->click();
        QCOMPARE(Rilasci(1), (std::array<double, 6>{-1, -1, -1, -1, -1, 0}));
        w_->ComboResults()->setCurrentIndex(1);
        QCOMPARE(Stato().iLoadCase, 2);
        f = Pagina(PaginaCaricoDistribuito);
        f->txtQstart[0]->setText("0");
        // In this drawing -5 is already kN/m, stored as -5000 N/m.
        f->txtQstart[1]->setText("-5");
        Clic(L / 2, 0);
        f->cmdApply[3]->click();
        {
            test::MessaggiRegistrati msg;
            w_->Voce("mnuSolveItem", 0)->trigger();
            QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        }
        QVERIFY(Stato().ModoRisultati);
        // The solve covers all load cases; this chooses case 2 as the one whose reactions are
        // read.
        w_->ComboResults()->setCurrentIndex(1);
        QCOMPARE(Stato().iResultsCase, 2);
        // Reactions 5qL/8 at the fixed end, 3qL/8 at the prop, qL^2/8 anticlockwise at the fixed end.
        QVERIFY(Vicino(N(1).Reazione(1).Valore, 5 * q * L / 8, 1e-10));
        // The two vertical reactions are 12500 N and 7500 N, and their sum is the whole load qL =
        // 20000 N. The moment at the fixed end is 10000 Nm.
        QVERIFY(Vicino(N(2).Reazione(1).Valore, 3 * q * L / 8, 1e-10));
        QVERIFY(Vicino(N(1).Reazione(2).Valore, q * L * L / 8, 1e-10));
        // The release makes this moment vanish although the node itself is fixed. Zero has no
        // relative error, so the bound is taken from the load: 1e-10 x 80000 = 8e-6 Nm.
        QVERIFY(std::abs(N(2).Reazione(2).Valore) <= 1e-10 * q * L * L);
        w_->Pulsante("ToolbarUp", "Results")->trigger();
    }
};

QTEST_MAIN(AttributiTest)
#include "attributi_qtest.moc"
