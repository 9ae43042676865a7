// A model built from an empty start inside the program: nodes typed in the
// create window, the member drawn by two clicks, a load case added in the
// global window, restraints and the span load set through the model
// services, Solve > Linear Static. The propped cantilever (fixed at x = 0,
// propped at x = L, uniform q) gives by compatibility of the tip deflection,
// q L^4 / 8EI = R L^3 / 3EI: R = 3qL/8 at the prop, 5qL/8 and qL^2/8 at the
// fixed end. Then the create window's property controls and refusals.
#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "common/Cartelle.h"
#include "common/DialoghiFile.h"
#include "common/Shell.h"
#include "common/Unita.h"
#include "model/AzzeraModello.h"
#include "model/FinestreModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmCreate.h"
#include "shell/FrmGlobal.h"
#include "shell/FrmPlotta.h"
#include "shell/MDIFormMain.h"

#include "MessaggiRegistrati.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <deque>
#include <stdexcept>

using namespace brumak;

namespace {

using test::DialoghiFinti;
using test::Contenuto;

} // namespace

class CreaTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    DialoghiFinti dialoghi_;
    std::unique_ptr<MDIFormMain> w_;

    FrmCreate* Apri(int faccia) {
        QAction* voce = w_->Voce("mnuCreateItem", faccia);
        if (!voce || !voce->isEnabled()) return nullptr;
        voce->trigger();
        return qobject_cast<FrmCreate*>(FormStrumenti());
    }
    static void Elimina() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void Clic(double x, double y) {
        FrmPlotta* p = w_->Plotta();
        QTest::mouseClick(p, Qt::LeftButton, {}, p->InPixel(x, y).toPoint());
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
    void cleanupTestCase() { w_.reset(); }

    // Apply where a node stands makes a second node there, unasked and with
    // no message (Tools > Purge Mesh condenses coincident nodes).
    void aNodeWhereOneStandsIsMade() {
        test::MessaggiRegistrati msg;
        CartellaLavoro() = dir_.path();
        w_->FileNew();
        msg.registro.clear();
        QPointer<FrmCreate> n = Apri(FrmCreate::FacciaNodo);
        QVERIFY(n);
        for (int i = 0; i < 2; ++i) {
            n->txtCoord[0]->setText(QStringLiteral("1.5"));
            n->txtCoord[1]->setText(QStringLiteral("-2"));
            n->cmdApply->click();
        }
        QCOMPARE(ListaNodi().Count(), 2);
        for (int i : {1, 2}) {
            QCOMPARE(ListaNodi()(i)->iNodo, i);
            QCOMPARE(ListaNodi()(i)->x, 1.5);
            QCOMPARE(ListaNodi()(i)->y, -2.0);
        }
        QCOMPARE(n->txtnNodo->text(), QStringLiteral("3"));
        QCOMPARE(w_->Pannello(1)->text(), QStringLiteral(" [2] NODES "));
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        n->close();
        Elimina();
    }

    void proppedCantileverFromAnEmptyStart() {
        test::MessaggiRegistrati msg;
        CartellaLavoro() = dir_.path();
        w_->FileNew();
        msg.registro.clear();  // the Delete question of a new model's name
        QCOMPARE(ListaNodi().Count(), 0);
        QCOMPARE(Stato().nLoadCases, 1);

        // Nodes typed in the create window, in the display length unit (m).
        QPointer<FrmCreate> n = Apri(FrmCreate::FacciaNodo);
        QVERIFY(n);
        QCOMPARE(n->windowTitle(), QStringLiteral("Node"));
        QCOMPARE(n->txtnNodo->text(), QStringLiteral("1"));
        QCOMPARE(n->lblLeng[0]->text(), QStringLiteral("m"));
        QCOMPARE(n->txtCoord[1]->text(), QStringLiteral("0"));
        n->cmdApply->click();
        QCOMPARE(n->txtnNodo->text(), QStringLiteral("2"));
        // Letters: refused, nothing made.
        n->txtCoord[0]->setText(QStringLiteral("5m"));
        n->cmdApply->click();
        QCOMPARE(ListaNodi().Count(), 1);
        QCOMPARE(msg.Testi(), (QStringList{"The X coordinate is not a number: 5m"}));
        msg.registro.clear();

        // A disabled box is still read.
        n->txtCoord[0]->setText(QStringLiteral("5"));
        n->chkCoord[1]->click();
        QVERIFY(!n->txtCoord[1]->isEnabled());
        n->cmdApply->click();
        QCOMPARE(ListaNodi().Count(), 2);
        QCOMPARE(ListaNodi()(2)->x, 5.0);
        QCOMPARE(ListaNodi()(2)->y, 0.0);
        QCOMPARE(w_->Pannello(1)->text(), QStringLiteral(" [2] NODES "));

        // The member: Create > Element, then two clicks on the nodes.
        QPointer<FrmCreate> c = Apri(FrmCreate::FacciaConnessioni);
        Elimina();
        QVERIFY(!n);
        QVERIFY(c);
        QCOMPARE(c->windowTitle(), QStringLiteral("Connections"));
        QVERIFY(w_->Plotta()->Interazione().CreaBeamAttivo);
        QCOMPARE(c->txtProperty->text(), QStringLiteral("1"));
        QCOMPARE(c->ComboProp->count(), 0);
        QCOMPARE(c->ComType->currentText(), QStringLiteral("Beam2"));
        Clic(0, 0);
        Clic(5, 0);
        QCOMPARE(ListaElementi().Count(), 1);
        QCOMPARE(ListaElementi()(1)->iStart, 1);
        QCOMPARE(ListaElementi()(1)->iEnd, 2);
        QCOMPARE(ListaElementi()(1)->iProperty, 1);
        // The drawing window made property 1 and the list followed.
        QCOMPARE(c->ComboProp->count(), 1);
        QCOMPARE(c->ComboProp->currentText(), QStringLiteral("1: Beam Property 1"));
        c->close();
        Elimina();
        QVERIFY(!c);
        QVERIFY(!w_->Plotta()->Interazione().CreaBeamAttivo);

        // A second load case, named in the global window.
        w_->Voce("mnuGlobalItem", 0)->trigger();
        QPointer<FrmGlobal> g = qobject_cast<FrmGlobal*>(FormStrumenti());
        QVERIFY(g);
        g->cmdNewLoad->click();
        msg.RispondiTesto(QStringLiteral("Uniform"));
        g->lstLoadCasesDblClick();
        g->cmdOKPulsanti[1]->click();
        Elimina();
        QCOMPARE(Stato().nLoadCases, 2);
        QCOMPARE(Stato().NomiLoadCases(2), QStringLiteral("Uniform"));

        // Section, restraints and the span load through the model services.
        const double L = 5.0, q = 10000.0, E = 3.0e10, b = 0.2, H = 0.4, A = b * H, I = b * H * H * H / 12;
        auto p = ListaProperties().Item(QStringLiteral("1"));
        QVERIFY(p);
        p->RettangoloEquivalenteInserisce(b, H);
        p->E = E;
        p->Area = A;  // the inertia comes from the section, as the property dialog gives it
        QVERIFY(std::abs(p->Jota - I) < 1e-7 * I);
        auto& nodi = ListaNodi();
        nodi(1)->Dx = nodi(1)->Dy = nodi(1)->r = 1;
        nodi(2)->Dy = 1;
        {
            GuardiaLoadCase guardia;
            Stato().iLoadCase = 2;
            ListaElementi()(1)->qEle(3, -q);
            ListaElementi()(1)->qEle(4, -q);
        }
        w_->FileSave();
        const QString percorso = QDir(dir_.path()).filePath(QStringLiteral("Frame1.bmk"));
        QVERIFY(QFile::exists(percorso));

        w_->Voce("mnuSolveItem", 0)->trigger();
        QVERIFY2(!Stato().AnalisiFallita, qPrintable(msg.Testi().join(" | ")));
        QVERIFY2(RisultatiAttivi(), qPrintable(msg.Testi().join(" | ")));
        GuardiaCasi guardia;
        Stato().iResultsCase = 2;
        Stato().iLoadCase = 2;
        const double tolleranza = 1e-9 * q * L;
        QVERIFY(std::abs(nodi(2)->Reazione(1).Valore - 3 * q * L / 8) < tolleranza);
        QVERIFY(std::abs(nodi(1)->Reazione(1).Valore - 5 * q * L / 8) < tolleranza);
        QVERIFY(std::abs(std::abs(nodi(1)->Reazione(2).Valore) - q * L * L / 8) < tolleranza * L);
        QVERIFY(std::abs(nodi(1)->Reazione(0).Valore) < tolleranza);
        // The unloaded first case has no reactions.
        Stato().iResultsCase = 1;
        Stato().iLoadCase = 1;
        QVERIFY(std::abs(nodi(2)->Reazione(1).Valore) < tolleranza);

        // The saved file opens again as it was written.
        const QByteArray scritto = Contenuto(percorso);
        dialoghi_.risposte.push_back(percorso);
        w_->FileOpen();
        QCOMPARE(ListaNodi().Count(), 2);
        QCOMPARE(ListaElementi().Count(), 1);
        QCOMPARE(Stato().NomiLoadCases(2), QStringLiteral("Uniform"));
        QCOMPARE(ListaNodi()(2)->Dy, 1);
        w_->FileSave();
        QCOMPARE(Contenuto(percorso), scritto);
        // The name asked for the new case, and nothing else.
        QCOMPARE(msg.Testi(), QStringList{"Case name"});
    }

    void connectionsPropertyControls() {
        test::MessaggiRegistrati msg;
        w_->Voce("mnuSolveItem", 0)->trigger();
        QVERIFY(RisultatiAttivi());
        // Properties 1, 5 and 6 with 5 current: cut to the 3 entries, and
        // entry 3 holds property 6, which becomes current.
        for (int k : {1, 5, 6}) {
            if (ListaProperties().iPropEsistente(k)) continue;
            auto p = std::make_shared<Property>();
            p->iProp = k;
            p->NomeProp = QStringLiteral("P%1").arg(k);
            ListaProperties().Add(p, QString::number(k));
        }
        QCOMPARE(ListaProperties().Count(), 3);
        Stato().iPropertyCorrente = 5;
        // Opening leaves results mode and clears the pick.
        ElementoCorrente() = ListaElementi()(1);
        QPointer<FrmCreate> c = Apri(FrmCreate::FacciaConnessioni);
        QVERIFY(c);
        QVERIFY(!RisultatiAttivi());
        QVERIFY(!ElementoCorrente());
        QCOMPARE(Stato().iPropertyCorrente, 6);
        QCOMPARE(c->txtProperty->text(), QStringLiteral("6"));
        QCOMPARE(c->ComboProp->currentIndex(), 2);
        // Texts that are no positive number change nothing.
        for (const char* t : {"0", "-2", "abc"}) {
            c->txtProperty->setText(QString::fromLatin1(t));
            QCOMPARE(Stato().iPropertyCorrente, 6);
        }
        // A number without a property: the list's text empties.
        c->txtProperty->setText(QStringLiteral("3"));
        QCOMPARE(Stato().iPropertyCorrente, 3);
        QCOMPARE(c->ComboProp->currentText(), QString());
        c->txtProperty->setText(QStringLiteral("5"));
        QCOMPARE(c->ComboProp->currentText(), QStringLiteral("5: P5"));
        // The arrows: up without bound, down not below 1.
        c->UpDown1Click(+1);
        QCOMPARE(Stato().iPropertyCorrente, 6);
        c->UpDown1Click(+1);
        QCOMPARE(c->txtProperty->text(), QStringLiteral("7"));
        Stato().iPropertyCorrente = 1;
        c->UpDown1Click(-1);
        QCOMPARE(Stato().iPropertyCorrente, 1);
        QCOMPARE(c->txtProperty->text(), QStringLiteral("1"));
        // Choosing from the list.
        c->ComboPropClick(1);
        QCOMPARE(Stato().iPropertyCorrente, 5);
        QCOMPARE(c->txtProperty->text(), QStringLiteral("5"));
        c->close();
        Elimina();

        // With no property at all: "1" and an empty list.
        ListaProperties().Clear();
        Stato().iPropertyCorrente = 4;
        c = Apri(FrmCreate::FacciaConnessioni);
        QCOMPARE(c->txtProperty->text(), QStringLiteral("1"));
        QCOMPARE(c->ComboProp->count(), 0);
        c->close();
        Elimina();
        QVERIFY(msg.Testi().isEmpty());
    }

    void theArrowsBesideThePropertyShowWhole() {
        QPointer<FrmCreate> c = Apri(FrmCreate::FacciaConnessioni);
        QVERIFY(c);
        c->show();
        QVERIFY(QTest::qWaitForWindowExposed(c));
        // An up-down control: its two arrows and no text box of its own,
        // inside the control and at their full size.
        QVERIFY(c->UpDown1->isVisible());
        QVERIFY(c->UpDown1->findChildren<QLineEdit*>().isEmpty());
        const auto frecce = c->UpDown1->findChildren<QToolButton*>();
        QCOMPARE(frecce.size(), 2);
        for (QToolButton* b : frecce) {
            QVERIFY(b->isVisible());
            QVERIFY(b->arrowType() == Qt::UpArrow || b->arrowType() == Qt::DownArrow);
            QVERIFY(c->UpDown1->rect().contains(b->geometry()));
            QVERIFY(b->width() >= 12 && b->height() >= 10);
        }
        // Not clipped by the window either.
        const QRect inFinestra(c->UpDown1->mapTo(c.data(), QPoint(0, 0)), c->UpDown1->size());
        QVERIFY(c->rect().contains(inFinestra));
        // The arrows step the number.
        Stato().iPropertyCorrente = 3;
        QTest::mouseClick(c->findChild<QToolButton*>("UpDown1Up"), Qt::LeftButton);
        QCOMPARE(c->txtProperty->text(), QStringLiteral("4"));
        QTest::mouseClick(c->findChild<QToolButton*>("UpDown1Down"), Qt::LeftButton);
        QTest::mouseClick(c->findChild<QToolButton*>("UpDown1Down"), Qt::LeftButton);
        QCOMPARE(Stato().iPropertyCorrente, 2);
        c->close();
        Elimina();
    }

    void undoTakesTheNewPropertyOffTheList() {
        test::MessaggiRegistrati msg;
        // The propped cantilever as saved: property 1 only.
        dialoghi_.risposte.push_back(QDir(dir_.path()).filePath(QStringLiteral("Frame1.bmk")));
        w_->FileOpen();
        QCOMPARE(ListaProperties().Count(), 1);
        w_->Plotta()->ZoomF3();
        QPointer<FrmCreate> c = Apri(FrmCreate::FacciaConnessioni);
        QVERIFY(c);
        c->txtProperty->setText(QStringLiteral("9"));
        Clic(0, 0);
        Clic(5, 0);
        QCOMPARE(ListaElementi().Count(), 2);
        QCOMPARE(ListaElementi()(2)->iProperty, 9);
        QCOMPARE(c->ComboProp->count(), 2);
        QCOMPARE(c->ComboProp->currentText(), QStringLiteral("9: Beam Property 9"));

        // Ctrl+Z in the window: the member and its property are gone, and so
        // is the entry. The model read back brings its own current property
        // (1), which the box shows: the next member gets the number shown.
        QTest::keyClick(c->txtProperty, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ListaElementi().Count(), 1);
        QVERIFY(!ListaProperties().iPropEsistente(9));
        QCOMPARE(c->ComboProp->count(), 1);
        QCOMPARE(c->ComboProp->itemText(0), QStringLiteral("1: Beam Property 1"));
        QCOMPARE(Stato().iPropertyCorrente, 1);
        QCOMPARE(c->txtProperty->text(), QStringLiteral("1"));
        QCOMPARE(c->ComboProp->currentText(), QStringLiteral("1: Beam Property 1"));
        // The list and the box still work on the model read back.
        c->txtProperty->setText(QStringLiteral("9"));
        QCOMPARE(c->ComboProp->currentText(), QString());
        c->ComboPropClick(0);
        QCOMPARE(Stato().iPropertyCorrente, 1);
        QCOMPARE(c->txtProperty->text(), QStringLiteral("1"));
        c->close();
        Elimina();
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
    }

    // Every full redraw (a member made, Undo, the end of a hover) tells the
    // window the model may have changed: the list is refilled only when the
    // properties changed, and what the user is typing stays as typed.
    void aRedrawLeavesTheTypingAlone() {
        test::MessaggiRegistrati msg;
        CartellaLavoro() = dir_.path();
        w_->FileNew();
        msg.registro.clear();
        for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{5.0, 0.0}}) {
            auto n = std::make_shared<Nodo>();
            n->iNodo = ListaNodi().Count() + 1;
            n->x = x;
            n->y = y;
            ListaNodi().Add(n);
        }
        for (int k : {1, 2}) {
            auto p = std::make_shared<Property>();
            p->iProp = k;
            p->NomeProp = QStringLiteral("P%1").arg(k);
            ListaProperties().Add(p, QString::number(k));
        }
        Stato().iPropertyCorrente = 1;
        FrmPlotta* plotta = w_->Plotta();
        plotta->ZoomF3();
        QPointer<FrmCreate> c = Apri(FrmCreate::FacciaConnessioni);
        QVERIFY(c);
        c->show();
        QVERIFY(QTest::qWaitForWindowExposed(c));
        int riempimenti = 0;
        connect(c->ComboProp->model(), &QAbstractItemModel::rowsInserted, c, [&] { ++riempimenti; });

        // The box emptied, then a number on its way: each redraw leaves it.
        c->txtProperty->setFocus();
        c->txtProperty->selectAll();
        QTest::keyClick(c->txtProperty, Qt::Key_Backspace);
        QCOMPARE(c->txtProperty->text(), QString());
        plotta->PlottaBrumak();
        QCOMPARE(c->txtProperty->text(), QString());
        QCOMPARE(Stato().iPropertyCorrente, 1);
        QTest::keyClick(c->txtProperty, Qt::Key_2);
        QCOMPARE(Stato().iPropertyCorrente, 2);
        QCOMPARE(c->ComboProp->currentText(), QStringLiteral("2: P2"));
        plotta->PlottaBrumak();
        QCOMPARE(c->txtProperty->text(), QStringLiteral("2"));
        QCOMPARE(c->ComboProp->currentText(), QStringLiteral("2: P2"));
        // Text typed over the list's entry stays too.
        c->ComboProp->lineEdit()->setFocus();
        c->ComboProp->lineEdit()->selectAll();
        QTest::keyClicks(c->ComboProp->lineEdit(), QStringLiteral("P"));
        plotta->PlottaBrumak();
        QCOMPARE(c->ComboProp->lineEdit()->text(), QStringLiteral("P"));
        QCOMPARE(riempimenti, 0);

        // A member with a new property number: the list is refilled once,
        // with the entry the drawing window made, and shows it.
        c->txtProperty->setText(QStringLiteral("3"));
        Clic(0, 0);
        Clic(5, 0);
        QCOMPARE(ListaElementi().Count(), 1);
        QCOMPARE(ListaElementi()(1)->iProperty, 3);
        QCOMPARE(riempimenti, 1);
        QCOMPARE(c->ComboProp->count(), 3);
        QCOMPARE(c->ComboProp->currentText(), QStringLiteral("3: Beam Property 3"));
        QCOMPARE(c->txtProperty->text(), QStringLiteral("3"));
        c->close();
        Elimina();
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
    }

    // A create window that fails while opening says so in words, with the
    // reason, and leaves no window behind.
    void aWindowThatCannotOpenSaysWhy() {
        struct ShellGuasta : InterfacciaShell {
            int ValorePulsante(const QString&, const QString& chiave) const override {
                if (chiave == QLatin1String("Select")) throw std::runtime_error("toolbar not available");
                return 0;
            }
        } guasta;
        InterfacciaShell& finestra = Shell();
        CartellaLavoro() = dir_.path();
        w_->FileNew();
        if (QWidget* t = FormStrumenti()) t->close();
        Elimina();
        test::MessaggiRegistrati msg;
        InstallaShell(&guasta);
        w_->Voce("mnuCreateItem", FrmCreate::FacciaNodo)->trigger();
        InstallaShell(&finestra);
        QCOMPARE(msg.Testi(), QStringList{"The Create window could not be opened: toolbar not available"});
        QVERIFY(!qobject_cast<FrmCreate*>(FormStrumenti()));
    }
};

QTEST_MAIN(CreaTest)
#include "crea_qtest.moc"
