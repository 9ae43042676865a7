// Undo puts back a model written before the last edit; the windows then show
// that model, as after File > Open: the node count of the status bar, the
// number the create window proposes and the node it makes, a member begun on the model undone, the
// property list of the attributes window and the groups list; the windows
// that edit a copy of the model undone close. Undo is given from the Tools
// menu, the toolbar and with Ctrl+Z in the create window.
#include "model/AzzeraModello.h"
#include "model/GruppoElementi.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/Property.h"
#include "model/StatoModello.h"
#include "common/Cartelle.h"
#include "common/Unita.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmAttributes.h"
#include "shell/FrmCreate.h"
#include "shell/FrmGlobal.h"
#include "shell/FrmPlotta.h"
#include "shell/MDIFormMain.h"

#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "Fixtures.h"
#include "MessaggiRegistrati.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace brumak;

class UndoFinestreTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    test::DialoghiFinti dialoghi_;
    std::unique_ptr<MDIFormMain> w_;

    static void Elimina() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QString Nodi() const { return w_->Pannello(1)->text(); }
    FrmCreate* ApriCrea(int faccia) {
        w_->Voce("mnuCreateItem", faccia)->trigger();
        return qobject_cast<FrmCreate*>(FormStrumenti());
    }
    // Global > Load Cases, the first case renamed, OK: the undo snapshot.
    void Istantanea(const QString& nome) {
        test::MessaggiRegistrati msg;
        w_->Voce("mnuGlobalItem", 0)->trigger();
        QPointer<FrmGlobal> g = qobject_cast<FrmGlobal*>(FormStrumenti());
        QVERIFY(g);
        g->lstLoadCases->setCurrentRow(0);
        msg.RispondiTesto(nome);
        g->lstLoadCasesDblClick();
        g->cmdOKPulsanti[1]->click();
        Elimina();
        QVERIFY(!g);
        QCOMPARE(Stato().NomiLoadCases(1), nome);
        QVERIFY(w_->Pulsante("ToolbarUp", "Undo")->isEnabled());
    }
    void Clic(double x, double y) {
        FrmPlotta* p = w_->Plotta();
        QTest::mouseClick(p, Qt::LeftButton, {}, p->InPixel(x, y).toPoint());
    }
    void ApriModello(const QString& fixture) {
        const QString percorso = dir_.filePath(fixture);
        QFile::remove(percorso);
        QVERIFY(QFile::copy(test::Fixture("shell/" + fixture), percorso));
        QFile::setPermissions(percorso, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        dialoghi_.risposte.push_back(percorso);
        w_->FileOpen();
        QCOMPARE(Stato().NomeModello, QFileInfo(fixture).completeBaseName());
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        test::AzzeraModelloFinestra();
        w_ = std::make_unique<MDIFormMain>();
        test::AvviaFinestra(*w_);
        w_->resize(1000, 750);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    }
    // Lengths in metres, whatever model an earlier test opened.
    void init() { UnitaDefault(); }
    void cleanup() {
        if (QWidget* f = FormStrumenti()) f->close();
        Elimina();
    }
    void cleanupTestCase() { w_.reset(); }

    // File > New, the snapshot, seven nodes typed (they take no snapshot),
    // Undo: no node, and the create window proposes node 1 and makes it.
    void undoTakesTheCountsAndTheNextNodeBack() {
        const struct {
            const char* via;
            std::function<void(UndoFinestreTest&, FrmCreate&)> undo;
        } vie[] = {
            {"Tools > Undo", [](UndoFinestreTest& t, FrmCreate&) { t.w_->Voce("mnuToolsItem", 7)->trigger(); }},
            {"toolbar", [](UndoFinestreTest& t, FrmCreate&) { t.w_->Pulsante("ToolbarUp", "Undo")->trigger(); }},
            {"Ctrl+Z", [](UndoFinestreTest&, FrmCreate& c) {
                 QTest::keyClick(c.txtCoord[0], Qt::Key_Z, Qt::ControlModifier);
             }},
        };
        for (const auto& via : vie) {
            test::MessaggiRegistrati msg;
            CartellaLavoro() = dir_.path();
            w_->FileNew();
            msg.registro.clear();
            Istantanea(QStringLiteral("Dead"));
            QPointer<FrmCreate> c = ApriCrea(FrmCreate::FacciaNodo);
            QVERIFY2(c, via.via);
            for (int i = 0; i < 7; ++i) {
                c->txtCoord[0]->setText(QString::number(i));
                c->cmdApply->click();
            }
            QCOMPARE(Nodi(), QStringLiteral(" [7] NODES "));
            QCOMPARE(c->txtnNodo->text(), QStringLiteral("8"));

            via.undo(*this, *c);
            QVERIFY2(c, via.via);
            QCOMPARE(ListaNodi().Count(), 0);
            QCOMPARE(Stato().NomiLoadCases(1), QStringLiteral("Load case 1"));
            QVERIFY2(Nodi() == QStringLiteral(" [0] NODES "), qPrintable(via.via + QStringLiteral(": ") + Nodi()));
            QVERIFY2(c->txtnNodo->text() == QStringLiteral("1"),
                     qPrintable(via.via + QStringLiteral(": ") + c->txtnNodo->text()));
            QVERIFY(!w_->Pulsante("ToolbarUp", "Undo")->isEnabled());

            // The node proposed is the node made, alone in the model.
            c->txtCoord[0]->setText(QStringLiteral("2"));
            c->txtCoord[1]->setText(QStringLiteral("3"));
            c->cmdApply->click();
            QCOMPARE(ListaNodi().Count(), 1);
            QCOMPARE(ListaNodi()(1)->iNodo, 1);
            QCOMPARE(ListaNodi()(1)->x, 2.0);
            QCOMPARE(ListaNodi()(1)->y, 3.0);
            QCOMPARE(Nodi(), QStringLiteral(" [1] NODES "));
            QCOMPARE(c->txtnNodo->text(), QStringLiteral("2"));
            c->close();
            Elimina();
            QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        }
    }

    // File > Open with the Node window open: the model read in is the one
    // the window numbers after, and its length unit the one it reads.
    void aModelOpenedIsTheOneTheNodeWindowNumbersAfter() {
        test::MessaggiRegistrati msg;
        CartellaLavoro() = dir_.path();
        w_->FileNew();
        msg.registro.clear();
        QPointer<FrmCreate> c = ApriCrea(FrmCreate::FacciaNodo);
        QVERIFY(c);
        c->cmdApply->click();
        QCOMPARE(c->txtnNodo->text(), QStringLiteral("2"));
        QCOMPARE(c->lblLeng[0]->text(), QStringLiteral("m"));
        ApriModello(QStringLiteral("attributi.bmk"));
        QVERIFY(c);
        QCOMPARE(ListaNodi().Count(), 4);
        QCOMPARE(Nodi(), QStringLiteral(" [4] NODES "));
        QCOMPARE(c->txtnNodo->text(), QStringLiteral("5"));
        QCOMPARE(c->lblLeng[0]->text(), QStringLiteral("cm"));
        QCOMPARE(c->lblLeng[1]->text(), QStringLiteral("cm"));
        c->txtCoord[0]->setText(QStringLiteral("9"));
        c->cmdApply->click();
        QCOMPARE(ListaNodi().Count(), 5);
        QCOMPARE(ListaNodi()(5)->x, 0.09);
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
    }

    // A member whose first node was picked before Undo, on a node the model
    // put back does not have: the next pick starts a member anew, and the
    // member made joins two nodes of the model.
    void aMemberBegunOnTheUndoneModelIsDropped() {
        test::MessaggiRegistrati msg;
        CartellaLavoro() = dir_.path();
        w_->FileNew();
        msg.registro.clear();
        QPointer<FrmCreate> n = ApriCrea(FrmCreate::FacciaNodo);
        QVERIFY(n);
        for (double x : {0.0, 5.0}) {
            n->txtCoord[0]->setText(QString::number(x));
            n->cmdApply->click();
        }
        Istantanea(QStringLiteral("Dead"));
        n = ApriCrea(FrmCreate::FacciaNodo);
        n->txtCoord[0]->setText(QStringLiteral("5"));
        n->txtCoord[1]->setText(QStringLiteral("5"));
        n->cmdApply->click();
        QCOMPARE(ListaNodi().Count(), 3);

        QPointer<FrmCreate> c = ApriCrea(FrmCreate::FacciaConnessioni);
        QVERIFY(c);
        Clic(5, 5);  // node 3: the member's first end
        w_->Voce("mnuToolsItem", 7)->trigger();
        QCOMPARE(ListaNodi().Count(), 2);
        QVERIFY(w_->Plotta()->Interazione().CreaBeamAttivo);
        Clic(0, 0);
        QCOMPARE(ListaElementi().Count(), 0);
        Clic(5, 0);
        QCOMPARE(ListaElementi().Count(), 1);
        QCOMPARE(ListaElementi()(1)->iStart, 1);
        QCOMPARE(ListaElementi()(1)->iEnd, 2);
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
    }

    // Ctrl+Z typed in a box of any attributes page: one Undo, the snapshot
    // put back and nothing said (the box's own undo and the menu's shortcut
    // must not take the key as well).
    void ctrlZInAnAttributesBoxUndoesOnce() {
        const struct {
            const char* pagina;
            const char* menu;
            int voce;
            std::function<QLineEdit*(FrmAttributes&)> casella;
        } casi[] = {
            {"Restraint", "mnuNodeItem", 0,
             [](FrmAttributes& a) {
                 a.chkCoord[0]->setChecked(true);
                 return a.txtCoord[0];
             }},
            {"Force - Moment", "mnuNodeItem", 2,
             [](FrmAttributes& a) {
                 a.chkCoord[3]->setChecked(true);
                 return a.txtCoord[3];
             }},
            {"Translational Mass", "mnuNodeItem", 4,
             [](FrmAttributes& a) {
                 a.chkCoord[6]->setChecked(true);
                 return a.txtCoord[6];
             }},
            {"Property Type", "mnuBeamItem", 0, [](FrmAttributes& a) { return a.txtProperty; }},
            {"Distributed Loads", "mnuBeamItem", 4, [](FrmAttributes& a) { return a.txtQstart[0]; }},
            {"Temperature", "mnuBeamItem", 6, [](FrmAttributes& a) { return a.txtTemperatura[0]; }},
        };
        for (const auto& c : casi) {
            test::MessaggiRegistrati msg;
            CartellaLavoro() = dir_.path();
            w_->FileNew();
            msg.registro.clear();
            Istantanea(QStringLiteral("Dead"));
            w_->Voce(QString::fromLatin1(c.menu), c.voce)->trigger();
            QPointer<FrmAttributes> a = qobject_cast<FrmAttributes*>(FormStrumenti());
            QVERIFY2(a, c.pagina);
            QLineEdit* casella = c.casella(*a);
            QVERIFY2(casella && casella->isVisible(), c.pagina);
            a->activateWindow();
            casella->setFocus();
            QApplication::processEvents();
            QTest::keyClick(casella, Qt::Key_Z, Qt::ControlModifier);
            QApplication::processEvents();
            QVERIFY2(Stato().NomiLoadCases(1) == QStringLiteral("Load case 1"), c.pagina);
            QVERIFY2(!w_->Pulsante("ToolbarUp", "Undo")->isEnabled(), c.pagina);
            QVERIFY2(msg.Testi().isEmpty(), qPrintable(QString::fromLatin1(c.pagina) + QStringLiteral(": ") +
                                                       msg.Testi().join(" | ")));
            if (a) a->close();
            Elimina();
        }
    }

    // The other tool windows after Tools > Undo: the lists follow the model
    // put back; a window editing a copy of the model undone closes (its OK
    // would write that copy back).
    void theOpenToolWindowFollowsTheModelPutBack() {
        const struct {
            const char* finestra;
            std::function<QWidget*(MDIFormMain&)> apri;  // after the snapshot
            bool resta;
            std::function<void(QWidget&)> verifica;       // on the window that stays
        } casi[] = {
            {"Beam > Property Type",
             [](MDIFormMain& w) {
                 auto p = std::make_shared<Property>();
                 p->iProp = 5;
                 p->NomeProp = QStringLiteral("Added");
                 ListaProperties().Add(p, QStringLiteral("5"));
                 w.Voce("mnuBeamItem", 0)->trigger();
                 auto* a = qobject_cast<FrmAttributes*>(FormStrumenti());
                 if (a && a->ComboProp->count() != 4) return static_cast<QWidget*>(nullptr);
                 return static_cast<QWidget*>(a);
             },
             true,
             [](QWidget& f) {
                 auto& a = static_cast<FrmAttributes&>(f);
                 QCOMPARE(a.ComboProp->count(), 3);
                 QVERIFY(a.ComboProp->findText(QStringLiteral("5: Added")) < 0);
             }},
            {"Global > Groups",
             [](MDIFormMain& w) {
                 w.Voce("mnuGlobalItem", 2)->trigger();
                 auto* g = qobject_cast<FrmGlobal*>(FormStrumenti());
                 if (g) g->cmdGroup(1);
                 return static_cast<QWidget*>(g && g->ListView1->count() == 1 ? g : nullptr);
             },
             true,
             [](QWidget& f) {
                 QCOMPARE(static_cast<FrmGlobal&>(f).ListView1->count(), 0);
                 QVERIFY(Gruppi());
                 QCOMPARE(Gruppi()->Count(), 1);
             }},
            {"Global > Load Cases",
             [](MDIFormMain& w) {
                 w.Voce("mnuGlobalItem", 0)->trigger();
                 return FormStrumenti();
             },
             false, nullptr},
            {"Global > Units",
             [](MDIFormMain& w) {
                 w.Voce("mnuGlobalItem", 1)->trigger();
                 return FormStrumenti();
             },
             false, nullptr},
            {"Summary > Information",
             [](MDIFormMain& w) {
                 w.Voce("mnuSummaryItem", 0)->trigger();
                 return FormStrumenti();
             },
             false, nullptr},
            {"Property",
             [](MDIFormMain& w) {
                 w.MostraProprieta();
                 return FormStrumenti();
             },
             false, nullptr},
        };
        for (const auto& caso : casi) {
            test::MessaggiRegistrati msg;
            ApriModello(QStringLiteral("attributi.bmk"));
            Istantanea(QStringLiteral("Permanent"));
            QPointer<QWidget> f = caso.apri(*w_);
            QVERIFY2(f, caso.finestra);
            w_->Voce("mnuToolsItem", 7)->trigger();
            Elimina();
            QCOMPARE(Stato().NomiLoadCases(1), QStringLiteral("Dead"));
            QCOMPARE(ListaProperties().Count(), 3);
            QVERIFY2(static_cast<bool>(f) == caso.resta, caso.finestra);
            if (f) {
                QCOMPARE(FormStrumenti(), f.data());
                caso.verifica(*f);
                f->close();
                Elimina();
            } else {
                QVERIFY2(!FormStrumenti(), caso.finestra);
            }
            QVERIFY2(msg.Testi().isEmpty(), qPrintable(caso.finestra + QStringLiteral(": ") + msg.Testi().join(" | ")));
        }
    }
};

QTEST_MAIN(UndoFinestreTest)
#include "undo_finestre_qtest.moc"
