// Global > Load Cases, Units and Groups through the main window: deletions
// in any order applied on OK with each case keeping its own loads, names and
// accelerations, the envelope rows, Cancel, the copy dialog, save and reopen
// byte for byte, Undo, regional decimals, the units in the status bar and the
// hover texts, and the groups page.
#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "common/DialoghiFile.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "model/AzzeraModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmGlobal.h"
#include "shell/FrmInfor.h"
#include "shell/InfoOggetti.h"
#include "shell/MDIFormMain.h"
#include "solver/Frequenze.h"

#include "Fixtures.h"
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
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>

using namespace brumak;

namespace {

using test::DialoghiFinti;
using test::Contenuto;

// Case k of the base model: name, node 2 Fy, element uniform load, accelerations.
struct Caso {
    QString nome;
    // Only load component 3 of element 1 is kept as q. The setup writes the same value to
    // components 3 and 4, so one is enough to recognise a case.
    double fy, q, ax, ay;
};
// k counts from 1, and every field depends on it, so a load that ends up under the wrong case
// shows in a comparison. Case 3 is "C" with Fy -3000, q -300 and accelerations 3 and 1.5.
Caso Originale(int k) { return {QString(QChar(u'A' + k - 1)), -1000.0 * k, -100.0 * k, 1.0 * k, 0.5 * k}; }
// n is the position the new case takes in the list when it is added, not a running number: with
// three cases left the next one is "Load case 4". A new case starts with no loads and no
// accelerations.
Caso Nuovo(int n) { return {QStringLiteral("Load case ") + QString::number(n), 0, 0, 0, 0}; }

// The model's cases, read back through the model.
QList<Caso> CasiModello() {
    QList<Caso> v;
    auto& s = Stato();
    GuardiaLoadCase g;
    // Fy() and qEle() take no case number and answer for the case in iLoadCase, so it must be set
    // before each read. Names and accelerations are addressed by k directly. Counting starts at 1
    // because name 0 is the "None" entry.
    for (int k = 1; k <= s.nLoadCases; ++k) {
        s.iLoadCase = k;
        v << Caso{s.NomiLoadCases(k), ListaNodi()(2)->Fy(), ListaElementi()(1)->qEle(3), s.AccLoadCases(k, 1),
                  s.AccLoadCases(k, 2)};
    }
    return v;
}

bool Uguali(const QList<Caso>& a, const QList<Caso>& b) {
    // The sizes must match before the loop, which indexes b with the positions of a.
    if (a.size() != b.size()) return false;
    // Names and loads must match exactly. Accelerations are compared after rounding to float,
    // because a value typed in the window reaches the model in single precision: 9.81 comes back
    // as double(9.81f).
    for (int i = 0; i < a.size(); ++i)
        if (a[i].nome != b[i].nome || a[i].fy != b[i].fy || a[i].q != b[i].q || float(a[i].ax) != float(b[i].ax) ||
            float(a[i].ay) != float(b[i].ay))
            return false;
    return true;
}

// Text for a failed check, one group per case: the original case A prints as "A -1000 -100 1 0.5".
QString Descrivi(const QList<Caso>& c) {
    QStringList t;
    for (const Caso& x : c) t << QStringLiteral("%1 %2 %3 %4 %5").arg(x.nome).arg(x.fy).arg(x.q).arg(x.ax).arg(x.ay);
    return t.join(QStringLiteral(" | "));
}

} // namespace

// The slots share one main window and the one global model. Each slot therefore starts by opening
// its own copy of the base file, which replaces whatever the slot before it left in the model.
class GlobaleTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Queue of file names for the file dialogs. A path must be pushed before FileOpen is called,
    // since the dialog asks for it inside that call.
    DialoghiFinti dialoghi_;
    // Built in initTestCase rather than with the object, so that test mode for the standard paths
    // and the model reset come first.
    std::unique_ptr<MDIFormMain> w_;
    QString base_;

    QString Percorso(const QString& nome) const { return QDir(dir_.path()).filePath(nome); }

    // A fresh copy of the five-case model, opened.
    QString ApriBase(const QString& nome) {
        const QString p = Percorso(nome);
        // QFile::copy does not overwrite, and the deletion table opens the same name once per row,
        // so the previous copy has to go first.
        QFile::remove(p);
        if (!QFile::copy(base_, p)) return {};
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        test::MessaggiRegistrati msg;
        dialoghi_.risposte.push_back(p);
        w_->FileOpen();
        // An empty string stands for a failed copy as well as for an open that raised a message,
        // so callers need a single isEmpty() check.
        return msg.Testi().isEmpty() ? p : QString();
    }
    // Returns null when the menu entry is missing or disabled, or when the tool window is of
    // another type. The window is not modal, so trigger() returns while it is still open and the
    // test can drive it.
    FrmGlobal* Apri(int pagina) {
        QAction* voce = w_->Voce("mnuGlobalItem", pagina);
        if (!voce || !voce->isEnabled()) return nullptr;
        voce->trigger();
        return qobject_cast<FrmGlobal*>(FormStrumenti());
    }
    // A closed window is deleted through a posted event. Delivering those events here, for all
    // receivers, makes the caller's QPointer turn null at once; without it the checks that the
    // window is gone would run too early.
    static void Chiuso(QPointer<FrmGlobal>&) { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Selects the entry and presses Delete; the question is answered OK.
    static void Cancella(FrmGlobal* f, int riga) {
        // riga counts from 1 like the numbers shown in the list, while list rows count from 0. It
        // is the position at this moment, so it shifts after an earlier deletion.
        f->lstLoadCases->setCurrentRow(riga - 1);
        f->cmdDeleteLoad->click();
    }

private slots:
    void initTestCase() {
        // Must come before the window is created, so that settings and data paths point to Qt's
        // test locations and not to the user's own.
        QStandardPaths::setTestModeEnabled(true);
        test::AzzeraModelloFinestra();
        w_ = std::make_unique<MDIFormMain>();
        test::AvviaFinestra(*w_);
        // The base: the cantilever of two nodes and one element with five
        // cases A..E, each with its own loads and accelerations, and an
        // envelope of three rows.
        base_ = Percorso("base.bmk");
        QVERIFY(QFile::copy(test::Fixture("shell/mensola.bmk"), base_));
        // QFile::copy carries the permissions over, so a read-only fixture would give a base that
        // the FileSave below could not write.
        QFile::setPermissions(base_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        test::MessaggiRegistrati msg;
        dialoghi_.risposte.push_back(base_);
        w_->FileOpen();
        auto& s = Stato();
        QCOMPARE(s.nLoadCases, 2);
        // The fixture brings two cases; three more are appended, each after the current last one,
        // to reach A to E.
        for (int k = 3; k <= 5; ++k) SubBrumak::AggiungiLoadCase(QString(), s.nLoadCases);
        {
            GuardiaLoadCase g;
            for (int k = 1; k <= 5; ++k) {
                const Caso c = Originale(k);
                s.NomiLoadCases(k) = c.nome;
                s.AccLoadCases(k, 1) = c.ax;
                s.AccLoadCases(k, 2) = c.ay;
                // Selects the case that the Fy and qEle setters below write to. Set any later, the
                // loads of case k would land in the previous case.
                s.iLoadCase = k;
                ListaNodi()(2)->Fy(c.fy);
                ListaElementi()(1)->qEle(3, c.q);
                ListaElementi()(1)->qEle(4, c.q);
            }
        }
        // Row k belongs to case k, so A, B and C have a row and D and E have none. Row 2 holds the
        // factors 2 and 20, which lets the tests tell which row survived a deletion.
        s.nInviluppo = 3;
        s.FattoriInviluppo.ReDim(1, 3, 1, 2);
        for (int k = 1; k <= 3; ++k) {
            s.FattoriInviluppo(k, 1) = k;
            s.FattoriInviluppo(k, 2) = 10.0 * k;
        }
        // The model in memory has to reach base_ here, because the other slots copy that file.
        w_->FileSave();
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
    }
    void cleanupTestCase() { w_.reset(); }

    void deleteCThenDOkSavedAndReopenedByteForByte() {
        const QString p = ApriBase("cd.bmk");
        QVERIFY(!p.isEmpty());
        QPointer<FrmGlobal> f = Apri(FrmGlobal::PaginaLoadCases);
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Load Cases"));
        QCOMPARE(f->lstLoadCases->count(), 5);
        QCOMPARE(f->lstLoadCases->item(2)->text(), QStringLiteral("3: C"));
        QCOMPARE(f->lstLoadCases->toolTip(), QStringLiteral("Double click to edit"));
        test::MessaggiRegistrati msg;
        Cancella(f, 3);
        QCOMPARE(msg.Testi(), QStringList{"Are you shure?"});
        // The low three bits of a message box style hold the button set, so the mask leaves out
        // the icon and the other flags.
        QCOMPARE(msg.registro.back().stile & 7, vbOKCancel);
        QCOMPARE(f->lstLoadCases->item(2)->text(), QStringLiteral("3: D"));
        Cancella(f, 3);  // D, now third
        QCOMPARE(f->lstLoadCases->count(), 3);
        QCOMPARE(f->lstLoadCases->item(2)->text(), QStringLiteral("3: E"));
        // Nothing reaches the model before OK.
        QCOMPARE(Stato().nLoadCases, 5);
        // The OK and Cancel buttons are arrays indexed by page: 1 for load cases, 0 for units.
        f->cmdOKPulsanti[1]->click();
        Chiuso(f);
        QVERIFY(!f);

        // E moves from fifth to third but must keep its own values: Fy -5000, q -500,
        // accelerations 5 and 2.5.
        const QList<Caso> attesi{Originale(1), Originale(2), Originale(5)};
        QVERIFY2(Uguali(CasiModello(), attesi), qPrintable(Descrivi(CasiModello())));
        QCOMPARE(Stato().NomiLoadCases(0), QStringLiteral("None"));
        // Nodes and elements hold one set of loads per case, and these must shrink together with
        // the list of cases.
        for (const auto& n : ListaNodi()) QCOMPARE(n->nCarichi(), 3);
        QCOMPARE(ListaElementi()(1)->nCarichi(), 3);
        // C was envelope row 3; D (fourth) had none.
        QCOMPARE(Stato().nInviluppo, 2);
        QCOMPARE(Stato().FattoriInviluppo(2, 2), 20.0);
        // The selector lists the three cases.
        QCOMPARE(w_->ComboResults()->count(), 3);
        QCOMPARE(w_->ComboResults()->itemText(2), QStringLiteral("3: E"));

        w_->FileSave();
        // The bytes of the first save are the reference: reading the file back and saving it again
        // must give the same content.
        const QByteArray salvato = Contenuto(p);
        dialoghi_.risposte.push_back(p);
        w_->FileOpen();
        QVERIFY2(Uguali(CasiModello(), attesi), qPrintable(Descrivi(CasiModello())));
        w_->FileSave();
        QCOMPARE(Contenuto(p), salvato);
        // The two messages are the two deletion questions; one raised by OK, saving or reopening
        // would raise the count.
        QVERIFY2(msg.Testi().size() == 2, qPrintable(msg.Testi().join(" | ")));
    }

    void theTableOfDeletionsAndNewCases() {
        // Steps: 0 New, k Delete the entry at k.
        struct Riga {
            const char* nome;
            // Positions refer to the list as it stands at that step. With 1, 4 the first step
            // leaves B, C, D, E, so the second removes E. With 2, 4, 0 the cases A, C, D remain
            // and the new one becomes "Load case 4".
            std::vector<int> passi;
            QList<Caso> attesi;
        };
        const std::vector<Riga> righe = {
            {"first then last (now fourth)", {1, 4}, {Originale(2), Originale(3), Originale(4)}},
            {"two deleted and one added", {2, 4, 0}, {Originale(1), Originale(3), Originale(4), Nuovo(4)}},
            {"a new one deleted, then the first", {0, 6, 1}, {Originale(2), Originale(3), Originale(4), Originale(5)}},
        };
        for (const Riga& r : righe) {
            QVERIFY(!ApriBase("tabella.bmk").isEmpty());
            QPointer<FrmGlobal> f = Apri(FrmGlobal::PaginaLoadCases);
            QVERIFY(f);
            test::MessaggiRegistrati msg;
            for (int p : r.passi) {
                if (p == 0) f->cmdNewLoad->click();
                else Cancella(f, p);
            }
            f->cmdOKPulsanti[1]->click();
            Chiuso(f);
            QVERIFY2(Uguali(CasiModello(), r.attesi), qPrintable(QString::fromLatin1(r.nome) + ": " + Descrivi(CasiModello())));
            // The load sets of each node must follow the final number of cases, also where
            // deletions and additions are mixed.
            for (const auto& n : ListaNodi()) QCOMPARE(n->nCarichi(), int(r.attesi.size()));
        }
    }

    void newCaseThenCancelAndTheOnlyCase() {
        const QString p = ApriBase("annulla.bmk");
        QVERIFY(!p.isEmpty());
        const QByteArray prima = Contenuto(p);
        QPointer<FrmGlobal> f = Apri(FrmGlobal::PaginaLoadCases);
        QVERIFY(f);
        test::MessaggiRegistrati msg;
        f->cmdNewLoad->click();
        QCOMPARE(f->lstLoadCases->count(), 6);
        QCOMPARE(f->lstLoadCases->currentItem()->text(), QStringLiteral("6: Load case 6"));
        QCOMPARE(f->lblMassFct->text(), QStringLiteral("6"));
        QCOMPARE(f->txtMassFct[0]->text(), QStringLiteral("0"));
        // Typed accelerations, then another case and back: kept in the working copy.
        f->txtMassFct[0]->setText(QStringLiteral("3.5"));
        // Changing the row stores the typed text for the entry being left and shows the values of
        // the entry being entered, here 1 for A.
        f->lstLoadCases->setCurrentRow(0);
        QCOMPARE(f->txtMassFct[0]->text(), QStringLiteral("1"));
        f->lstLoadCases->setCurrentRow(5);
        QCOMPARE(f->txtMassFct[0]->text(), QStringLiteral("3.5"));
        // Leaves a deletion pending beside the new case, so that Cancel has both kinds of change
        // to discard.
        Cancella(f, 2);
        f->cmdCancelPulsanti[1]->click();
        Chiuso(f);
        QVERIFY(!f);
        QCOMPARE(Stato().nLoadCases, 5);
        w_->FileSave();
        QCOMPARE(Contenuto(p), prima);

        // The only case cannot go; with two the first can.
        f = Apri(FrmGlobal::PaginaLoadCases);
        msg.registro.clear();
        // Each deletion moves the rest up, so deleting entry 1 four times removes A, B, C and D
        // and leaves E as the only case.
        for (int i = 0; i < 4; ++i) Cancella(f, 1);
        QCOMPARE(f->lstLoadCases->count(), 1);
        QCOMPARE(f->lstLoadCases->item(0)->text(), QStringLiteral("1: E"));
        msg.registro.clear();
        Cancella(f, 1);
        QCOMPARE(msg.Testi(), QStringList{"Load case 1 must not be deleted"});
        // Bits 4 to 6 of the style hold the icon, apart from the buttons checked with the mask 7.
        QCOMPARE(msg.registro.back().stile & 0x70, vbCritical);
        // No row is current while a single case is left. The message expected below is the one for
        // a missing selection, so that test comes before the one for the only case.
        f->lstLoadCases->setCurrentRow(-1);
        msg.registro.clear();
        f->cmdDeleteLoad->click();
        QCOMPARE(msg.Testi(), QStringList{"No load case selected"});
        // Answering Cancel to the question deletes nothing.
        f->cmdNewLoad->click();
        // The answer must be queued before the click, because the question is asked and answered
        // inside it.
        msg.Rispondi(vbCancel);
        Cancella(f, 1);
        QCOMPARE(f->lstLoadCases->count(), 2);
        f->cmdCancelPulsanti[1]->click();
        Chiuso(f);
    }

    void undoBringsBackTheCasesBeforeOK() {
        const QString p = ApriBase("undo.bmk");
        QVERIFY(!p.isEmpty());
        const QByteArray prima = Contenuto(p);
        QPointer<FrmGlobal> f = Apri(FrmGlobal::PaginaLoadCases);
        test::MessaggiRegistrati msg;
        Cancella(f, 2);
        f->cmdNewLoad->click();
        f->cmdOKPulsanti[1]->click();
        Chiuso(f);
        QCOMPARE(Stato().nLoadCases, 5);
        // Four cases remain after B is deleted, so the new one is the fifth and takes that number.
        QCOMPARE(Stato().NomiLoadCases(5), QStringLiteral("Load case 5"));
        QVERIFY(w_->Pulsante("ToolbarUp", "Undo")->isEnabled());
        // Ctrl+Z in the window: the window goes without applying its edits,
        // and the model comes back as it was before OK.
        f = Apri(FrmGlobal::PaginaLoadCases);
        QVERIFY(f);
        Cancella(f, 1);
        // The key goes to a line edit, which has its own undo on Ctrl+Z. The checks below tell
        // that the model's undo ran instead, and that the pending deletion of A was dropped.
        QTest::keyClick(f->txtMassFct[0], Qt::Key_Z, Qt::ControlModifier);
        Chiuso(f);
        QVERIFY(!f);
        QVERIFY2(Uguali(CasiModello(), {Originale(1), Originale(2), Originale(3), Originale(4), Originale(5)}),
                 qPrintable(Descrivi(CasiModello())));
        // The envelope row removed together with B must return as well.
        QCOMPARE(Stato().nInviluppo, 3);
        w_->FileSave();
        QCOMPARE(Contenuto(p), prima);
        QVERIFY2(msg.Testi().size() == 2, qPrintable(msg.Testi().join(" | ")));
    }

    void renameCopyAndRegionalAccelerations() {
        QVERIFY(!ApriBase("copia.bmk").isEmpty());
        // Held until the end of the test, so the texts typed, shown and applied on OK all follow
        // the same separators.
        SeparatoriProvvisori virgola(u',', u'.');
        QPointer<FrmGlobal> f = Apri(FrmGlobal::PaginaLoadCases);
        test::MessaggiRegistrati msg;
        // Rename by double click: an empty answer and a double quote are refused.
        f->lstLoadCases->setCurrentRow(1);
        QCOMPARE(f->txtMassFct[1]->text(), QStringLiteral("1"));
        // Each answer is queued before the double click handler runs, since the handler opens the
        // input box itself.
        msg.RispondiTesto(QString());
        f->lstLoadCasesDblClick();
        msg.RispondiTesto(QStringLiteral("Wind \"W1\""));
        f->lstLoadCasesDblClick();
        msg.RispondiTesto(QStringLiteral("Wind"));
        f->lstLoadCasesDblClick();
        QVERIFY(f->isVisible());
        // Three input boxes plus one refusal for each of the two rejected names make five entries.
        QCOMPARE(msg.registro.size(), std::size_t(5));
        QVERIFY(msg.registro[0].inputBox);
        QCOMPARE(msg.registro[0].testo, QStringLiteral("Case name"));
        QCOMPARE(msg.registro[0].titolo, QStringLiteral("Edit Case Name"));
        QCOMPARE(f->lstLoadCases->item(1)->text(), QStringLiteral("2: Wind"));

        // "9,81" with the comma as decimal separator.
        f->txtMassFct[0]->setText(QStringLiteral("9,81"));
        f->txtMassFct[1]->setText(QStringLiteral("-0,5"));

        // Copy from E (entry 5) into the case shown (B); the box starts at "1".
        bool visto = false;
        // The click on Copy blocks in the modal dialog's own event loop, so the timer must be
        // armed beforehand and fires there. visto proves that the expected dialog was really
        // reached.
        QTimer::singleShot(0, [&visto] {
            auto* c = qobject_cast<FrmInfor*>(QApplication::activeModalWidget());
            if (!c || c->tipo() != FrmInfor::CopiaLoadCase) return;
            visto = c->txtiLoadCopy->text() == QStringLiteral("1");
            c->txtiLoadCopy->setText(QStringLiteral("x"));
            c->cbOKPulsanti[4]->click();  // refused, stays open
            c->txtiLoadCopy->setText(QStringLiteral("5"));
            c->cbOKPulsanti[4]->click();
        });
        f->cmdCopyLoad->click();
        QVERIFY(visto);
        QCOMPARE(f->iLoadCopy, 5);
        QVERIFY(f->isVisible());
        // Carico(2) reads case 2 whatever iLoadCase holds. The copy is in the model at once,
        // before OK, unlike deletions and new cases: B now has Fy -5000.
        QCOMPARE(ListaNodi()(2)->Carico(2).Fy, Originale(5).fy);
        // A source that does not exist is refused.
        QTimer::singleShot(0, [] {
            if (auto* c = qobject_cast<FrmInfor*>(QApplication::activeModalWidget())) {
                c->txtiLoadCopy->setText(QStringLiteral("9"));
                c->cbOKPulsanti[4]->click();
            }
        });
        f->cmdCopyLoad->click();
        QVERIFY(msg.Contiene(QStringLiteral("Load case 9 does not exist!")));
        // The refused source leaves the result of the earlier copy in place.
        QCOMPARE(ListaNodi()(2)->Carico(2).Fy, Originale(5).fy);
        // Cancel in the copy dialog copies nothing.
        QTimer::singleShot(0, [] {
            if (auto* c = qobject_cast<FrmInfor*>(QApplication::activeModalWidget())) c->cmdCancelPulsanti[4]->click();
        });
        f->cmdCopyLoad->click();
        // Zero means that no source was chosen; the 5 of the earlier copy must not linger.
        QCOMPARE(f->iLoadCopy, 0);

        f->cmdOKPulsanti[1]->click();
        Chiuso(f);
        QCOMPARE(Stato().NomiLoadCases(2), QStringLiteral("Wind"));
        // 9.81 has no exact binary form, so the expected value takes the same step through float.
        // -0.5 is exact in both types and needs none.
        QCOMPARE(Stato().AccLoadCases(2, 1), double(9.81f));
        QCOMPARE(Stato().AccLoadCases(2, 2), -0.5);
    }

    void unitsShowTheModelsValuesInTheChosenUnits() {
        QVERIFY(!ApriBase("unita.bmk").isEmpty());
        QPointer<FrmGlobal> f = Apri(FrmGlobal::PaginaUnita);
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Model Units"));
        // m, MPa, t, kN, cm from the file.
        QVERIFY(f->optUnita[0][0]->isChecked());
        QVERIFY(f->optUnita[1][1]->isChecked());
        f->optUnita[0][1]->setChecked(true);  // cm
        f->optUnita[3][1]->setChecked(true);  // kN
        f->cmdOKPulsanti[0]->click();
        Chiuso(f);
        // UnitaCorrenti counts from 1 and optUnita from 0. In the status bar the length is panel 4
        // and the force, quantity 3, is panel 7.
        QCOMPARE(UnitaCorrenti()(1), QStringLiteral("cm"));
        QCOMPARE(w_->Pannello(4)->text(), QStringLiteral(" cm "));
        QCOMPARE(w_->Pannello(7)->text(), QStringLiteral(" kN "));
        // Node 2 stands at x = 2 m with -1000 N in case 1: 200 cm and -1 kN.
        Stato().iLoadCase = 1;
        // The text gives the loads of the current case, so case 1 is selected first.
        const QString testo = InfoNodo(*ListaNodi()(2));
        QVERIFY2(testo.contains(QStringLiteral("200")) && testo.contains(QStringLiteral("cm")), qPrintable(testo));
        QVERIFY2(testo.contains(QStringLiteral("FY: -1 kN")), qPrintable(testo));
        QCOMPARE(ListaNodi()(2)->x, 2.0);  // stored in SI

        // No Units: the box decides on OK; unchecking it chooses SI.
        f = Apri(FrmGlobal::PaginaUnita);
        f->chkNoUnits->click();
        QVERIFY(!f->optUnita[0][0]->isEnabled());
        f->cmdCancelPulsanti[0]->click();
        Chiuso(f);
        // Checking the box greys the units at once, but the setting itself changes only on OK.
        QVERIFY(!NoUnits());
        f = Apri(FrmGlobal::PaginaUnita);
        f->chkNoUnits->click();
        f->cmdOKPulsanti[0]->click();
        Chiuso(f);
        QVERIFY(NoUnits());
        QCOMPARE(w_->Pannello(4)->text(), QStringLiteral(" - "));
        f = Apri(FrmGlobal::PaginaUnita);
        QVERIFY(f->chkNoUnits->isChecked());
        QVERIFY(!f->optUnita[2][0]->isEnabled());
        f->chkNoUnits->click();
        // Unchecking the box must put all five quantities on their SI unit, even though cm and kN
        // were chosen earlier in this test.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(f->optUnita[std::size_t(i)][0]->isChecked());
            QVERIFY(f->optUnita[std::size_t(i)][0]->isEnabled());
        }
        f->cmdOKPulsanti[0]->click();
        Chiuso(f);
        QVERIFY(!NoUnits());
        QCOMPARE(UnitaCorrenti()(2), QStringLiteral("Pa"));
        // The units are global state, so they go back to their defaults for the slots that follow.
        UnitaDefault();
    }

    void groupsNewRenameAssignDelete() {
        QVERIFY(!ApriBase("gruppi.bmk").isEmpty());
        // The page switches picking on and turns it to elements while it is open. The earlier
        // states are kept so that the end of the test can check they are restored.
        const bool selezionePrima = w_->Pulsante("ToolbarUp", "Select")->isChecked();
        const bool traviPrima = w_->Pulsante("ToolbarUp", "ToggleBeam")->isChecked();
        QPointer<FrmGlobal> f = Apri(FrmGlobal::PaginaGruppi);
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Groups"));
        QVERIFY(w_->Pulsante("ToolbarUp", "Select")->isChecked());
        // Picking turns to elements only while the page is open.
        QCOMPARE(w_->Pulsante("ToolbarUp", "ToggleBeam")->isChecked(), true);
        QCOMPARE(w_->Pulsante("ToolbarUp", "ToggleNode")->isChecked(), false);
        QVERIFY(f->chkAllElements->isChecked());
        test::MessaggiRegistrati msg;
        // The group buttons by index: 0 toggles, 1 adds, 2 assigns the picked elements, 3 deletes,
        // 4 redraws.
        f->cmdGroupPulsanti[1]->click();
        QCOMPARE(f->ListView1->count(), 1);
        QCOMPARE(f->ListView1->item(0)->text(), QStringLiteral("Group 1"));
        // A name already used is refused and the entry goes back.
        f->ListView1->item(0)->setText(QStringLiteral("All elements"));
        // Changing the item's text runs the rename check at once. The clash is with the built-in
        // group, which has a name but no entry in this list.
        QCOMPARE(msg.Testi(), QStringList{"A group named 'All elements' already exists"});
        QCOMPARE(f->ListView1->item(0)->text(), QStringLiteral("Group 1"));
        f->ListView1->item(0)->setText(QStringLiteral("Cantilever"));
        // Group 1 is the built-in one for all elements, so list row 0 is group 2 and row r is
        // group r + 2.
        QCOMPARE(Gruppi()->Item(2)->Nome, QStringLiteral("Cantilever"));
        // Assign without a pick, then with the element picked.
        f->cmdGroupPulsanti[2]->click();
        QCOMPARE(msg.Testi().back(), QStringLiteral("No Elements Selected"));
        // Imitates a pick in the drawing: the element is flagged as selected and also becomes the
        // current one. Assign then clears the current element.
        ListaElementi()(1)->Selezionato = true;
        ElementoCorrente() = ListaElementi()(1);
        f->cmdGroupPulsanti[2]->click();
        QCOMPARE(Gruppi()->Item(2)->ElementiInclusi, (Collezione<int>{1}));
        QVERIFY(!ElementoCorrente());
        // Toggle with nothing selected inverts "View All Elements".
        f->ListView1->clearSelection();
        f->cmdGroupPulsanti[0]->click();
        QVERIFY(!Gruppi()->Item(1)->Checked);
        // Toggle the group: unchecked, its element hidden at the next redraw.
        f->ListView1->item(0)->setSelected(true);
        f->cmdGroupPulsanti[0]->click();
        QVERIFY(!Gruppi()->Item(2)->Checked);
        f->cmdGroupPulsanti[4]->click();
        QVERIFY(ListaElementi()(1)->Nascosto);
        f->cmdGroupPulsanti[1]->click();
        f->cmdGroupPulsanti[1]->click();
        // The number in a new name is the count of groups before the addition, the built-in one
        // included. The renamed "Cantilever" still counts, so these two become "Group 2" and
        // "Group 3".
        QCOMPARE(Gruppi()->Item(4)->Nome, QStringLiteral("Group 3"));
        f->ListView1->clearSelection();
        f->ListView1->item(1)->setSelected(true);
        f->cmdGroupPulsanti[3]->click();
        // Removing "Group 2" leaves three groups in the model but two in the list, which does not
        // show the built-in one.
        QCOMPARE(Gruppi()->Count(), 3);
        QCOMPARE(f->ListView1->count(), 2);
        // This page needs no OK: its changes were already in the model while the window was open,
        // so closing it is enough.
        f->close();
        Chiuso(f);
        QVERIFY(!f);
        QCOMPARE(w_->Pulsante("ToolbarUp", "ToggleBeam")->isChecked(), traviPrima);
        QCOMPARE(w_->Pulsante("ToolbarUp", "Select")->isChecked(), selezionePrima);
        // The toggle above left the built-in group unchecked in the shared state; this puts it
        // back.
        Gruppi()->Item(1)->Checked = true;
    }
};

// Supplies main() with the QApplication the widgets need. The .moc include after it is required
// because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(GlobaleTest)
#include "globale_qtest.moc"
