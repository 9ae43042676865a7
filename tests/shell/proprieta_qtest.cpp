// The property dialog from the Property menu: list and commands, steel
// profiles, equivalent rectangle, section editor, buckling data, materials.
#include "common/Cartelle.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "graphics/Disegno.h"
#include "model/FileModello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "model/UndoModello.h"
#include "model/VistaSezione.h"
#include "results/Griglia.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmCarteNonLineari.h"
#include "shell/FrmCatalogoProfili.h"
#include "shell/FrmInfor.h"
#include "shell/FrmProperty.h"
#include "shell/MDIFormMain.h"

#include "model/AzzeraModello.h"
#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "Fixtures.h"
#include "MessaggiRegistrati.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace brumak;

namespace {

// Adds to the global list that the dialog works on. The returned pointer lets a test read what the
// dialog wrote after the window has closed.
PropertyPtr Aggiungi(int n, const QString& nome = QString()) {
    auto p = std::make_shared<Property>();
    p->iProp = n;
    p->NomeProp = nome.isEmpty() ? QStringLiteral("P%1").arg(n) : nome;
    ListaProperties().Add(p, QString::number(n));
    return p;
}

// A property with a drawn rectangle b x h (m) and a material.
PropertyPtr AggiungiRettangolo(int n, double b, double h, double E) {
    PropertyPtr p = Aggiungi(n);
    p->E = E;
    p->nU = 0.3;
    p->Density = 7850;
    p->Alfa = 1.2e-5;
    p->NomeMat = QStringLiteral("Steel");
    p->Area = b * h;
    p->RettangoloEquivalenteInserisce(b, h);
    p->SezioneEd.DatiLeggeScrive(QStringLiteral("S"));
    return p;
}

QStringList Voci(const QComboBox* c) {
    QStringList v;
    for (int i = 0; i < c->count(); ++i) v << c->itemText(i);
    return v;
}

// Types into a box as the user would (the text is replaced).
void Digita(QLineEdit* t, const QString& testo) {
    // Real key events are sent because setText does not emit textEdited, the signal of a user's
    // typing. Enter is left to the caller, so a test decides when the box is confirmed.
    t->selectAll();
    QTest::keyClick(t, Qt::Key_Backspace);
    QTest::keyClicks(t, testo);
}

// The tolerance is relative to b, so the expected value goes second. With b = 0 only an exact
// match passes.
bool Vicino(double a, double b, double relativo) { return std::abs(a - b) <= relativo * std::abs(b); }

} // namespace

// Drives the dialog through the main window's menu, as a user would, then checks both its widgets
// and the property behind them. The property list, units, current property and program folder are
// global, so init and cleanup reset them around each test. Message boxes are recorded by
// MessaggiRegistrati, which also supplies the answers.
class ProprietaTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MDIFormMain> main_;
    // Serves as the data folder for the whole run, so a materials file saved by one test is still
    // there for the next. Tests that need the defaults remove it first.
    QTemporaryDir dati_;

    // Returns null when the current tool form is not this dialog. The pointer is borrowed: closing
    // the dialog ends its use, and calling this again while one is open yields a different dialog.
    FrmProperty* Apri() {
        main_->MenuBarra(QStringLiteral("mnuProperty"))->trigger();
        auto* d = qobject_cast<FrmProperty*>(FormStrumenti());
        return d;
    }

private slots:
    void initTestCase() {
        // The user's data folder of the materials file.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dati_.path()));
        CartellaProgramma() = QStringLiteral(BRUMAK_DATA);
    }

    // Runs before each test. State and units are set before the main window is built, so that the
    // window starts from them. The program folder is set again here because catalogoAssente points
    // it elsewhere for a while.
    void init() {
        test::AzzeraModelloFinestra();
        CartellaProgramma() = QStringLiteral(BRUMAK_DATA);
        ImpostaSeparatori(u'.', u',');
        UnitaDefault(); // m, MPa, t, kN, cm
        ListaProperties().Clear();
        Stato().iPropertyCorrente = 1;
        Stato().MostraParametriInstab = false;
        // 0 stands for no remembered source, so the copy dialog proposes a number of its own
        // choice.
        iPropCopy() = 0;
        main_ = std::make_unique<MDIFormMain>();
        main_->AbilitaMenu(true);
    }

    // Also runs after a failed check, which leaves a test early; that is why the tool form is
    // closed here and not just in the tests. It goes before the main window, with a turn of the
    // event loop between, so that its pending events still find the window.
    void cleanup() {
        if (QWidget* w = FormStrumenti()) w->close();
        QApplication::processEvents();
        main_.reset();
        // The hook is static and would otherwise pick a profile when a later test opens the
        // catalogue.
        FrmCatalogoProfili::AllaApertura() = nullptr;
        ListaProperties().Clear();
        UnitaDefault();
    }

    // With no property to show, the dialog opens on the New card and proposes 1. cmdOkNew[0] is OK
    // and cmdOkNew[1] Cancel; Cancel has no base page to go back to here, so it closes the dialog,
    // while with properties in the list it returns to page 0.
    void modelloVuotoApreLaCartaNuova() {
        test::MessaggiRegistrati msg;
        QVERIFY(main_->MenuBarra("mnuProperty")->isEnabled());
        FrmProperty* d = Apri();
        QVERIFY(d);
        QCOMPARE(d->pagine->currentWidget(), d->FrameNew);
        QCOMPARE(d->txtNewPropNumber->text(), QStringLiteral("1"));
        QCOMPARE(d->TxtNewPropName->text(), QStringLiteral("Beam Property 1"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Beam Property"));
        QPointer<FrmProperty> guardia(d);
        d->cmdOkNew[1]->click(); // Cancel closes the dialog
        QApplication::processEvents();
        QVERIFY(!FormStrumenti());
        QCOMPARE(ListaProperties().Count(), 0);
        QVERIFY(msg.registro.empty());
    }

    // A new property starts with curve "d" and a yield stress of 0. No steel grade matches 0, so
    // the grade box reads "Generic".
    void nuovaConfermataDiventaCorrente() {
        test::MessaggiRegistrati msg;
        FrmProperty* d = Apri();
        d->cmdOkNew[0]->click();
        QCOMPARE(ListaProperties().Count(), 1);
        QCOMPARE(d->pagine->currentIndex(), 0);
        QCOMPARE(Voci(d->ComboProp), QStringList{"1: Beam Property 1"});
        QCOMPARE(d->windowTitle(), QStringLiteral("Beam Property 1: Beam Property 1"));
        QCOMPARE(d->cmbSteelCurve->currentText(), QStringLiteral("d"));
        QCOMPARE(d->cmbSteelInstab->currentText(), QStringLiteral("Generic"));
        QCOMPARE(d->txtSec[3]->text(), QStringLiteral("0"));
    }

    void nuovaConNumeriABuchi() {
        test::MessaggiRegistrati msg;
        Aggiungi(1);
        Aggiungi(7);
        Aggiungi(2);
        // The number 5 is missing and so is 3, the count, which leaves the highest, 7, to be
        // opened. It stands in row 2 because the list is sorted by number, not by creation.
        Stato().iPropertyCorrente = 5; // neither 5 nor the count (3) exists
        FrmProperty* d = Apri();
        QCOMPARE(Voci(d->ComboProp), (QStringList{"1: P1", "2: P2", "7: P7"}));
        QCOMPARE(d->PropertyCorrente()->iProp, 7);
        QCOMPARE(d->ComboProp->currentIndex(), 2);

        // The proposal is the highest number plus one, 7 + 1 = 8. The count plus one would give 4,
        // which says nothing about the numbers in use above it.
        d->cmdNewProp->click();
        QCOMPARE(d->txtNewPropNumber->text(), QStringLiteral("8"));
        QCOMPARE(d->TxtNewPropName->text(), QStringLiteral("Beam Property 8"));
        d->UpDown1Giu->click();
        QCOMPARE(d->txtNewPropNumber->text(), QStringLiteral("7"));
        QCOMPARE(d->TxtNewPropName->text(), QStringLiteral("Beam Property 7"));
        // A number already taken gives a message, then the card closes and the existing property 7
        // is shown. This differs from an invalid number, which keeps the card open.
        d->cmdOkNew[0]->click();
        QCOMPARE(msg.Testi(), QStringList{"Property N° 7 already exists. Choose another number"});
        QCOMPARE(ListaProperties().Count(), 3);
        QCOMPARE(d->pagine->currentIndex(), 0);
        QCOMPARE(d->PropertyCorrente()->iProp, 7);

        // Spinning down stops at 1.
        d->cmdNewProp->click();
        // Twelve steps down from 8 would reach -4 without the lower limit.
        for (int i = 0; i < 12; ++i) d->UpDown1Giu->click();
        QCOMPARE(d->txtNewPropNumber->text(), QStringLiteral("1"));
        d->txtNewPropNumber->setText("12");
        QCOMPARE(d->TxtNewPropName->text(), QStringLiteral("Beam Property 12"));
        // Once the name no longer starts with "Beam Property" the number stops driving it, so
        // going on to 13 leaves "Column" alone.
        d->TxtNewPropName->setText("Column");
        d->txtNewPropNumber->setText("13");
        QCOMPARE(d->TxtNewPropName->text(), QStringLiteral("Column"));
        d->cmdOkNew[1]->click();
        QCOMPARE(d->pagine->currentIndex(), 0);
        QCOMPARE(Voci(d->ComboProp).size(), 3);
    }

    void numeriRifiutatiLascianoLaCartaAperta() {
        test::MessaggiRegistrati msg;
        Aggiungi(1);
        FrmProperty* d = Apri();
        // Each text must give the one message and add nothing. The closing Cancel returns to the
        // base page so that the next round can open the card afresh, and the record is emptied
        // just before OK so that earlier messages do not count.
        for (const char* t : {"abc", "0", "-3", "1000000000000", "", "2.5"}) {
            d->cmdNewProp->click();
            d->txtNewPropNumber->setText(QString::fromLatin1(t));
            msg.registro.clear();
            d->cmdOkNew[0]->click();
            QVERIFY2(msg.Testi() == QStringList{MessaggioNumeroNonValido()}, t);
            QCOMPARE(d->pagine->currentWidget(), d->FrameNew);
            QCOMPARE(ListaProperties().Count(), 1);
            d->cmdOkNew[1]->click();
        }
        // A quote in the name would break the model file.
        d->cmdNewProp->click();
        d->TxtNewPropName->setText("Beam \"A\"");
        msg.registro.clear();
        d->cmdOkNew[0]->click();
        QCOMPARE(msg.registro.size(), size_t(1));
        QCOMPARE(d->pagine->currentWidget(), d->FrameNew);
        QCOMPARE(ListaProperties().Count(), 1);
        // The card is still open after the refusal with its number 2 untouched, so correcting the
        // name is enough for OK to succeed.
        d->TxtNewPropName->setText("Beam A");
        d->cmdOkNew[0]->click();
        QCOMPARE(ListaProperties().Count(), 2);
        QCOMPARE(ListaProperties().Item(2)->NomeProp, QStringLiteral("Beam A"));
    }

    // Renaming reuses the New card with the number box disabled. Elements refer to a property by
    // number, so OK changes the name of property 4 in place and the count stays 2.
    void rinominaTieneIlNumero() {
        test::MessaggiRegistrati msg;
        Aggiungi(1);
        Aggiungi(4);
        Stato().iPropertyCorrente = 4;
        FrmProperty* d = Apri();
        d->mnuEdit->trigger();
        QCOMPARE(d->lblFrameNew->text(), QStringLiteral("New Name"));
        QVERIFY(!d->txtNewPropNumber->isEnabled());
        d->TxtNewPropName->setText("Rafter");
        d->cmdOkNew[0]->click();
        QCOMPARE(Voci(d->ComboProp), (QStringList{"1: P1", "4: Rafter"}));
        QCOMPARE(d->windowTitle(), QStringLiteral("Beam Property 4: Rafter"));
        QCOMPARE(ListaProperties().Count(), 2);
    }

    // The swatch beside the list has the colour of the property's members on
    // the drawing: on a black background a property whose index is black
    // shows another colour, as its members do; in black-and-white mode the
    // members, and so the swatch, are black whatever the index.
    void coloreComeNelDisegno() {
        test::MessaggiRegistrati msg;
        Aggiungi(1);
        Aggiungi(4);
        Aggiungi(9);
        Aggiungi(12);
        const int sfondoPrima = Stato().ColoreSfondo;
        struct Caso {
            int sfondo, prop;
            QColor atteso;
        };
        // The first figure is the background's colour index and the second the property number,
        // which also selects the colour: 7 is a black background, 0 white, 8 grey and -1 the
        // black-and-white mode.
        const Caso casi[] = {
            {7, 9, QColor(0, 255, 0)},    // black on black: green, the next colour of the table
            {7, 12, QColor(255, 0, 255)}, // black on black: magenta
            {7, 1, QColor(255, 0, 0)},    // red shows as it is
            {0, 9, QColor(0, 0, 0)},      // black on white
            {8, 12, QColor(0, 0, 0)},     // black on grey
            {-1, 4, QColor(0, 0, 0)},     // black and white: cyan is drawn black
            {-1, 1, QColor(0, 0, 0)},
        };
        // The dialog is opened anew for each case, after background and current property are set,
        // so that the swatch is worked out from both.
        for (const Caso& c : casi) {
            Stato().ColoreSfondo = c.sfondo;
            Stato().iPropertyCorrente = c.prop;
            FrmProperty* d = Apri();
            QVERIFY(d);
            // The style text is compared, not a pixel, so the format "rgb(0,255,0)" without blanks
            // is part of what is checked.
            const QString foglio = d->cmdColore->styleSheet();
            QCOMPARE(foglio, QStringLiteral("background-color: rgb(%1,%2,%3)")
                                 .arg(c.atteso.red())
                                 .arg(c.atteso.green())
                                 .arg(c.atteso.blue()));
            d->close();
            QApplication::processEvents();
        }
        Stato().ColoreSfondo = sfondoPrima;
    }

    void eliminaMostraIlSuccessore() {
        test::MessaggiRegistrati msg;
        Aggiungi(1);
        Aggiungi(2);
        Aggiungi(7);
        Stato().iPropertyCorrente = 7;
        FrmProperty* d = Apri();
        // The answer is queued before the click, because the question is asked and answered inside
        // it.
        msg.Rispondi(vbOK);
        d->cmdDelete->click();
        QCOMPARE(msg.Testi(), QStringList{"Delete property:\n7: P7?"});
        QCOMPARE(Voci(d->ComboProp), (QStringList{"1: P1", "2: P2"}));
        // Property 7 was the highest, so the view falls back to 2. The list, the shown property
        // and the global current number have to move together, or the next opening would start
        // from a deleted property.
        QCOMPARE(d->PropertyCorrente()->iProp, 2);
        QCOMPARE(d->ComboProp->currentText(), QStringLiteral("2: P2"));
        QCOMPARE(Stato().iPropertyCorrente, 2);

        msg.Rispondi(vbCancel);
        d->cmdDelete->click();
        QCOMPARE(ListaProperties().Count(), 2);

        // Deleting 1 shows the next higher number, 2, which is then the single property left.
        d->ComboProp->setCurrentIndex(0);
        msg.Rispondi(vbOK);
        d->cmdDelete->click();
        QCOMPARE(Voci(d->ComboProp), QStringList{"2: P2"});
        // The last one stays.
        msg.registro.clear();
        d->cmdDelete->click();
        QCOMPARE(msg.Testi(), QStringList{"Property 1 can't be removed"});
        QCOMPARE(ListaProperties().Count(), 1);
        QVERIFY(d->isVisible());
        // Copy with a single property.
        msg.registro.clear();
        // Copying takes its data from another property, and with one in the list there is no
        // source.
        d->cmdCopy->click();
        QCOMPARE(msg.Testi(), QStringList{"Can't copy!"});
    }

    void eliminaRifiutataSeElementiLaUsano() {
        // attributi.bmk: element 1 uses property 1, elements 2 and 3 use
        // property 2 "Tie", property 7 "Column" is used by none.
        QTemporaryDir dir;
        test::DialoghiFinti dialoghi;
        test::AvviaFinestra(*main_);
        test::MessaggiRegistrati msg;
        const QString percorso = dir.filePath("attributi.bmk");
        // A copy in the temporary folder is opened, because the test saves the model later and the
        // fixture must stay as it is.
        QVERIFY(test::ApriCopia(*main_, dialoghi, test::Fixture("shell/attributi.bmk"), percorso));
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        Stato().iPropertyCorrente = 2;
        FrmProperty* d = Apri();
        QCOMPARE(d->ComboProp->currentText(), QStringLiteral("2: Tie"));
        // The use by elements is checked before the question: the refusal is the one message
        // recorded, and no answer was queued. A deletion here would leave elements 2 and 3
        // pointing at a missing property.
        d->cmdDelete->click();
        QCOMPARE(msg.Testi(), QStringList{"Property 2 can't be removed: used by elements 2, 3"});
        QVERIFY(d->isVisible());
        QCOMPARE(Voci(d->ComboProp), (QStringList{"1: Beam 30x50", "2: Tie", "7: Column"}));
        QCOMPARE(d->PropertyCorrente()->iProp, 2);
        QCOMPARE(ListaElementi()(2)->iProperty, 2);
        // One element: named in the singular.
        msg.registro.clear();
        d->ComboProp->setCurrentIndex(0);
        d->cmdDelete->click();
        QCOMPARE(msg.Testi(), QStringList{"Property 1 can't be removed: used by element 1"});
        QCOMPARE(ListaProperties().Count(), 3);
        // The one property no element uses goes, after the question.
        msg.registro.clear();
        d->ComboProp->setCurrentIndex(2);
        msg.Rispondi(vbOK);
        d->cmdDelete->click();
        QCOMPARE(msg.Testi(), QStringList{"Delete property:\n7: Column?"});
        QCOMPARE(Voci(d->ComboProp), (QStringList{"1: Beam 30x50", "2: Tie"}));
        d->cmdClose->click();
        QApplication::processEvents();

        // Saved and opened again: every element finds its property.
        main_->FileSave();
        msg.registro.clear();
        // The path is queued as the answer to the file dialog that FileOpen shows.
        dialoghi.risposte.push_back(percorso);
        main_->FileOpen();
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        QCOMPARE(ListaProperties().Count(), 2);
        // Element 1 is a beam, elements 2 and 3 trusses through property 2. The right counts show
        // that each element found its property again.
        QCOMPARE(main_->Pannello(2)->text(), QStringLiteral(" [1] BEAMS "));
        QCOMPARE(main_->Pannello(3)->text(), QStringLiteral(" [2] TRUSSES "));
    }

    void modelloConProprietaMancante() {
        // Written by an older version, which deleted property 1 while
        // elements 1 and 3 used it; element 2 is a truss of property 2.
        QTemporaryDir dir;
        test::DialoghiFinti dialoghi;
        test::AvviaFinestra(*main_);
        test::MessaggiRegistrati msg;
        const QString percorso = dir.filePath("mancante.bmk");
        QVERIFY(test::ApriCopia(*main_, dialoghi, test::Fixture("shell/proprieta_mancante.bmk"), percorso));
        // The missing property is reported but does not stop the loading: the three elements are
        // kept. Elements 1 and 3 have no property to give them a kind, so no beam is counted,
        // while element 2 still counts as a truss.
        QCOMPARE(msg.Testi(), QStringList{"Property 1 not defined: used by elements 1, 3"});
        QCOMPARE(ListaElementi().Count(), 3);
        QCOMPARE(main_->Pannello(1)->text(), QStringLiteral(" [4] NODES "));
        QCOMPARE(main_->Pannello(2)->text(), QStringLiteral(" [0] BEAMS "));
        QCOMPARE(main_->Pannello(3)->text(), QStringLiteral(" [1] TRUSSES "));
        QCOMPARE(main_->Pannello(5)->text(), QStringLiteral(" MPa "));
    }

    void copiaTieneNumeroENome() {
        test::MessaggiRegistrati msg;
        PropertyPtr due = AggiungiRettangolo(2, 0.1, 0.3, 3.1e10);
        due->NomeMat = QStringLiteral("Concrete");
        due->fyInstab = 355e6;
        due->CurvaInstab(QStringLiteral("c"));
        PropertyPtr cinque = AggiungiRettangolo(5, 0.2, 0.2, 2.1e11);
        cinque->NomeProp = QStringLiteral("Five");
        Stato().iPropertyCorrente = 5;
        FrmProperty* d = Apri();
        // The copy dialog is modal, so the click on cmdCopy returns only after it has closed. The
        // timer has to be set beforehand; it fires inside the modal loop and works the dialog from
        // there.
        QTimer::singleShot(0, [] {
            auto* c = qobject_cast<FrmInfor*>(QApplication::activeModalWidget());
            QVERIFY(c);
            QCOMPARE(c->windowTitle(), QStringLiteral("Copy property"));
            QCOMPARE(c->txtiPropCopy->text(), QStringLiteral("1")); // cut to the count
            // A valid number that no property has gives a message and keeps the dialog open, so
            // the second attempt with 2 can go on in the same window.
            c->txtiPropCopy->setText("9");
            c->cbOK(1);
            QVERIFY(c->isVisible()); // "Property 9 does not exist!"
            c->txtiPropCopy->setText("2");
            c->cbOK(1);
        });
        d->cmdCopy->click();
        QVERIFY(msg.Contiene("Property 9 does not exist!"));
        // The chosen number is handed back through the global iPropCopy, which also remembers it
        // for the next proposal.
        QCOMPARE(iPropCopy(), 2);
        QVERIFY(d->isVisible());
        d->close();
        // Number and name identify the property in the list and stay. Material, area, inertia,
        // buckling data and the drawn section come from property 2.
        QCOMPARE(cinque->iProp, 5);
        QCOMPARE(cinque->NomeProp, QStringLiteral("Five"));
        QCOMPARE(cinque->E, 3.1e10);
        QCOMPARE(cinque->NomeMat, QStringLiteral("Concrete"));
        QCOMPARE(cinque->Area, due->Area);
        QCOMPARE(cinque->Jota, due->Jota);
        QCOMPARE(cinque->fyInstab, 355e6f);
        QCOMPARE(cinque->CurvaInstab(), QStringLiteral("c"));
        QVERIFY(cinque->SezioneConEdit);
        // Row 1 of the section matrix holds a rectangle's width and height in metres; column 2 is
        // the 0.3 m height of the source.
        QCOMPARE(cinque->SezioneEd.MatSezione_()(1, 2), 0.3f);
    }

    void copiaNumeroNonValidoOChiusura() {
        test::MessaggiRegistrati msg;
        Aggiungi(1);
        Aggiungi(2);
        Stato().iPropertyCorrente = 1;
        // The remembered 7 is more than the two properties present, so the box proposes 2, while
        // iPropCopy itself stays 7 until the dialog is accepted or closed.
        iPropCopy() = 7;
        {
            FrmInfor c(FrmInfor::CopiaProprieta);
            QCOMPARE(c.txtiPropCopy->text(), QStringLiteral("2"));
            c.show();
            // Each of these is refused as a number, before any search for a property, even
            // 99999999, which lies above the limit of 32767. The window stays open and the
            // remembered number does not change.
            for (const char* t : {"abc", "0", "-3", "99999999"}) {
                c.txtiPropCopy->setText(QString::fromLatin1(t));
                c.cbOK(1);
                QVERIFY2(c.isVisible(), t);
            }
            QCOMPARE(msg.Conta(MessaggioNumeroNonValido()), 4);
            QCOMPARE(iPropCopy(), 7);
            // The close box counts as Cancel.
            c.close();
            // 0 tells the caller that nothing is to be copied.
            QCOMPARE(iPropCopy(), 0);
        }
    }

    void riaperturaDalMenuTieneLeModifiche() {
        test::MessaggiRegistrati msg;
        PropertyPtr p = AggiungiRettangolo(1, 0.1, 0.2, 2.1e11);
        FrmProperty* d = Apri();
        // Typed without Enter, so the text is still pending when the menu opens the second dialog.
        // The first must store its boxes before the second loads them, or the change would be
        // lost; the new dialog then shows it grouped, as "200,000".
        Digita(d->txtStru[0], "200000");
        d->txtMateriale->setText("S235");
        FrmProperty* e = Apri();
        QVERIFY(e != d);
        QCOMPARE(e->txtStru[0]->text(), QStringLiteral("200,000"));
        QCOMPARE(e->txtMateriale->text(), QStringLiteral("S235"));
        e->close();
        QCOMPARE(p->E, 2e11);
    }

    void trussNascondeInerziaPoissonInstabilita() {
        test::MessaggiRegistrati msg;
        Aggiungi(1);
        Stato().MostraParametriInstab = true;
        FrmProperty* d = Apri();
        // isHidden reports the widget's own state. isVisible would also be false for a widget on a
        // tab that is not in front, and the check would then say nothing about the rule.
        QVERIFY(!d->FrameInstab->isHidden());
        // optTipo[1] is truss and optTipo[0] beam, stored as tipo 1 and 0. A truss carries axial
        // force alone, so inertia, Poisson's ratio and the buckling data have no use.
        d->optTipo[1]->click();
        QVERIFY(d->windowTitle().startsWith("Truss Property "));
        QCOMPARE(ListaProperties().Item(1)->tipo, 1);
        for (QWidget* w : {static_cast<QWidget*>(d->txtSec[1]), static_cast<QWidget*>(d->txtStru[1]),
                           static_cast<QWidget*>(d->chkInstab), static_cast<QWidget*>(d->FrameInstab)})
            QVERIFY(w->isHidden());
        d->optTipo[0]->click();
        QVERIFY(!d->txtSec[1]->isHidden());
        QVERIFY(!d->FrameInstab->isHidden());
        d->chkInstab->setChecked(false);
        QVERIFY(d->FrameInstab->isHidden());
        QVERIFY(!Stato().MostraParametriInstab);
        // Going to truss and back must follow the check box, which is now off, and not simply show
        // the buckling frame again.
        d->optTipo[1]->click();
        d->optTipo[0]->click();
        QVERIFY(d->FrameInstab->isHidden());
    }

    void snervamentoSelezionaIlGrado() {
        test::MessaggiRegistrati msg;
        Aggiungi(1);
        FrmProperty* d = Apri();
        Digita(d->txtSec[3], "275");
        QTest::keyClick(d->txtSec[3], Qt::Key_Return);
        QCOMPARE(d->cmbSteelInstab->currentText(), QStringLiteral("S275 (Fe430)"));
        QCOMPARE(d->txtSec[3]->text(), QStringLiteral("275"));
        // No grade has 280 MPa: the grade box falls back to "Generic" and the typed stress stays.
        Digita(d->txtSec[3], "280");
        QTest::keyClick(d->txtSec[3], Qt::Key_Return);
        QCOMPARE(d->cmbSteelInstab->currentText(), QStringLiteral("Generic"));
        QCOMPARE(d->txtSec[3]->text(), QStringLiteral("280"));
        d->cmbSteelInstab->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
        // user, so the test emits it to have the grade fill in its stress.
        emit d->cmbSteelInstab->activated(2);
        QCOMPARE(d->txtSec[3]->text(), QStringLiteral("355"));
        // Row 3 of the list a0, a, b, c, d is "c". The section is not rotated, so the choice ends
        // up in CurvaY, the curve that CurvaInstab() then returns.
        d->cmbSteelCurve->setCurrentIndex(3);
        d->close();
        PropertyPtr p = ListaProperties().Item(1);
        QCOMPARE(p->fyInstab, 355e6f);
        QCOMPARE(p->CurvaY, QStringLiteral("c"));
        QCOMPARE(p->CurvaInstab(), QStringLiteral("c"));

        // kPa: the same stress in its unit.
        UnitaCorrenti()(UnitaTensione) = QStringLiteral("kPa");
        FrmProperty* e = Apri();
        QCOMPARE(e->txtSec[3]->text(), QStringLiteral("355,000"));
        Digita(e->txtSec[3], "275000");
        QTest::keyClick(e->txtSec[3], Qt::Key_Return);
        QCOMPARE(e->cmbSteelInstab->currentText(), QStringLiteral("S275 (Fe430)"));
        e->close();
        QCOMPARE(p->fyInstab, 275e6f);
    }

    void profiloIPE200() {
        test::MessaggiRegistrati msg;
        PropertyPtr p = Aggiungi(1);
        // The hook runs when the catalogue opens and chooses the profile at once, so the click on
        // cmdGeo[0] needs no user to finish.
        FrmCatalogoProfili::AllaApertura() = [](FrmCatalogoProfili& k) { k.Scegli(k.Indice("IPE 200")); };
        FrmProperty* d = Apri();
        d->SSTab1->setCurrentIndex(2);
        d->cmdGeo[0]->click();
        QVERIFY2(msg.registro.empty(), qPrintable(msg.Testi().join("|")));
        QVERIFY(d->isVisible());
        // The csv row: h 200, A 2848.41, Iy 19431700, Iz 1423680 (mm).
        QVERIFY(!p->SezioneConEdit);
        QCOMPARE(p->SezionePr.H, 0.2f);
        QVERIFY(Vicino(p->Area, 2848.41e-6, 1e-7));
        QVERIFY(Vicino(p->SezionePr.Jy, 19431700e-12, 1e-6));
        QVERIFY(Vicino(p->SezionePr.Jz, 1423680e-12, 1e-6));
        // The profile's values are single precision, so Jota is compared with the widened float
        // and not with 19431700e-12. The tolerances above allow for the same rounding.
        QCOMPARE(p->Jota, double(p->SezionePr.Jy));
        QCOMPARE(p->fyBeam, 235e6);
        QCOMPARE(d->txtDidSezione->text(), QStringLiteral("IPE 200"));
        {
            // The profile is drawn on the Geometry tab: its outline in black.
            QApplication::processEvents();
            // Counting black pixels shows that an outline was painted without tying the test to
            // its position or scale. The events are processed first so that the painting has taken
            // place.
            const QImage figura = d->PictureEdit->Superficie().Pixmap().toImage();
            QVERIFY(figura.width() > 50);
            int neri = 0;
            for (int y = 0; y < figura.height(); ++y)
                for (int x = 0; x < figura.width(); ++x) neri += figura.pixelColor(x, y) == Qt::black;
            QVERIFY(neri > 50);
        }
        QCOMPARE(d->txtSec[0]->text(), QStringLiteral("28.48"));
        QCOMPARE(d->txtSec[1]->text(), QStringLiteral("1,943"));
        QCOMPARE(p->CurvaInstab(), QStringLiteral("a"));
        QCOMPARE(d->cmbSteelCurve->currentText(), QStringLiteral("a"));

        // Leaving both boxes unchanged keeps the profile.
        emit d->txtSec[0]->editingFinished();
        emit d->txtSec[1]->editingFinished();
        QVERIFY(!p->SezioneConEdit);
        QCOMPARE(p->DidSezione, QStringLiteral("IPE 200"));

        // Rotate: the weak axis.
        d->cmdGeo[2]->click();
        QVERIFY(p->SezioneRuotata);
        QCOMPARE(p->Jota, double(p->SezionePr.Jz));
        QCOMPARE(d->txtSec[1]->text(), QStringLiteral("142.4"));
        QCOMPARE(d->cmbSteelCurve->currentText(), QStringLiteral("b"));
        QVERIFY(!d->lblGeo->isHidden());
        // After the turn the box holds a rounded text again, and leaving it must not convert the
        // profile either.
        emit d->txtSec[1]->editingFinished();
        QVERIFY(!p->SezioneConEdit);
        d->close();
        // Stored exactly, not as the four digits shown.
        QVERIFY(Vicino(p->Area, 2848.41e-6, 1e-7));
        QCOMPARE(p->Jota, double(p->SezionePr.Jz));
        QCOMPARE(p->CurvaInstab(), QStringLiteral("b"));
        QCOMPARE(p->DidSezione, QStringLiteral("IPE 200"));
    }

    void profiloSuSezioneRuotataMostraJz() {
        test::MessaggiRegistrati msg;
        PropertyPtr p = AggiungiRettangolo(1, 0.1, 0.2, 2.1e11);
        // The section is turned before the profile is chosen, and the rotation has to outlive the
        // choice: inertia and curve are those of the weak axis from the start.
        p->RuotaSezione();
        FrmCatalogoProfili::AllaApertura() = [](FrmCatalogoProfili& k) { k.Scegli(k.Indice("IPE 200")); };
        FrmProperty* d = Apri();
        d->cmdGeo[0]->click();
        QCOMPARE(d->txtSec[1]->text(), QStringLiteral("142.4"));
        QCOMPARE(d->cmbSteelCurve->currentText(), QStringLiteral("b"));
        d->close();
        QCOMPARE(p->Jota, double(p->SezionePr.Jz));
        QCOMPARE(p->CurvaInstab(), QStringLiteral("b"));
        // CurvaY keeps the strong axis's curve even while CurvaInstab() returns the other one, so
        // turning the section back can find it.
        QCOMPARE(p->CurvaY, QStringLiteral("a"));
    }

    // Without a usable catalogue the notice names its file and where it was
    // looked for: missing, unreadable (a folder in its place) or holding no
    // profile (empty, or a header alone).
    void catalogoAssente_data() {
        // Qt Test runs catalogoAssente once for each row, with init and cleanup around each run.
        QTest::addColumn<int>("stato");  // 0 missing, 1 a folder, 2 empty, 3 a header alone
        QTest::newRow("missing") << 0;
        QTest::newRow("a folder in its place") << 1;
        QTest::newRow("empty") << 2;
        QTest::newRow("a header alone") << 3;
    }
    void catalogoAssente() {
        QFETCH(int, stato);
        test::MessaggiRegistrati msg;
        Aggiungi(1);
        QTemporaryDir vuota;
        const QString file = vuota.filePath(QString::fromLatin1(NomeFileCatalogoProfili));
        QString attesa = QStringLiteral("The steel profile catalogue %1 holds no profile.").arg(file);
        if (stato == 0) {
            attesa = QStringLiteral("The steel profile catalogue steel_profiles_eu.csv was not found: it was looked "
                                    "for in %1.").arg(vuota.path());
        } else if (stato == 1) {
            // A folder bearing the file's name exists but cannot be opened as a file. The expected
            // text takes the reason from an attempt made the same way, so it agrees with the
            // system's own wording.
            QVERIFY(QDir().mkpath(file));
            QFile f(file);
            QVERIFY(!f.open(QIODevice::ReadOnly | QIODevice::Text));
            attesa = QStringLiteral("The steel profile catalogue %1 could not be read: %2.").arg(file, f.errorString());
        } else {
            QFile f(file);
            // Opening for writing is enough to create the empty file of case 2; case 3 adds the
            // header line and no profile.
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (stato == 3) f.write("family,name,h_mm,b_mm,tw_mm,tf_mm,r1_mm,r2_mm,A_mm2,Iy_mm4,Iz_mm4,Wply_mm3,Wplz_mm3\n");
        }
        CartellaProgramma() = vuota.path();
        FrmProperty* d = Apri();
        d->cmdGeo[0]->click();
        // Put back before the checks, because a failed check would leave the test at once.
        CartellaProgramma() = QStringLiteral(BRUMAK_DATA);
        QCOMPARE(msg.Testi(), QStringList{attesa});
        QVERIFY(d->isVisible());
        // The window is as it was: its Edit menu is there to use.
        QVERIFY(d->mnuEdit->isEnabled());
        QVERIFY(!ListaProperties().Item(1)->SezioneConEdit);
        QCOMPARE(ListaProperties().Item(1)->DidSezione, QString());
    }

    void rettangoloEquivalenteSenzaUnita() {
        test::MessaggiRegistrati msg;
        // Without units the boxes take plain numbers: 0.02 and 0.0000666666666666667 are the area
        // and inertia of a rectangle 0.1 x 0.2, as 0.1 · 0.2³ / 12 shows.
        NoUnits() = true;
        PropertyPtr p = Aggiungi(1);
        FrmProperty* d = Apri();
        Digita(d->txtSec[0], "0.02");
        Digita(d->txtSec[1], "0.0000666666666666667");
        // With the area alone the inertia is still 0 and no rectangle exists. Once both are
        // positive, Enter replaces the section with the drawn rectangle.
        QTest::keyClick(d->txtSec[1], Qt::Key_Return);
        QVERIFY(p->SezioneConEdit);
        QCOMPARE(p->SezioneEd.TipoSezione, 0);
        QVERIFY(Vicino(p->SezioneEd.MatSezione_()(1, 1), 0.1, 1e-6));
        QVERIFY(Vicino(p->SezioneEd.MatSezione_()(1, 2), 0.2, 1e-6));
        QCOMPARE(d->txtDidSezione->text(), QStringLiteral("Rettangolo equivalente"));
        d->close();
        // The typed area is kept exactly and not recomputed from the sides, which are held in
        // single precision.
        QCOMPARE(p->Area, 0.02);
        QVERIFY(Vicino(p->Jota, 0.1 * 0.008 / 12, 1e-6));
        QCOMPARE(p->DidSezione, QStringLiteral("Rettangolo equivalente"));
        NoUnits() = false;
    }

    void rettangoloEquivalenteDiSezioneRuotataRiaperto() {
        // IPE 300 turned (Iz 6037790 mm⁴), then an area of 100 cm² typed:
        // the rectangle with A = 0.01 m² and I = Iz, b = sqrt(A³ / 12 I)
        // = 0.11748 m wide and h = A / b = 0.08512 m high about the bending axis.
        test::MessaggiRegistrati msg;
        PropertyPtr p = Aggiungi(1, "Beam");
        p->E = 2.1e11;
        FrmCatalogoProfili::AllaApertura() = [](FrmCatalogoProfili& k) { k.Scegli(k.Indice("IPE 300")); };
        FrmProperty* d = Apri();
        d->SSTab1->setCurrentIndex(2);
        d->cmdGeo[0]->click();
        d->cmdGeo[2]->click();
        QVERIFY(p->SezioneRuotata);
        QCOMPARE(d->txtSec[1]->text(), QStringLiteral("603.8"));
        // The profile holds Iz as a float, so the expected value takes the same rounding before
        // the exact comparison.
        const double Iz = double(float(6037790e-12));
        QCOMPARE(p->Jota, Iz);
        d->SSTab1->setCurrentIndex(1);
        Digita(d->txtSec[0], "100");
        QTest::keyClick(d->txtSec[0], Qt::Key_Return);
        QVERIFY(p->SezioneConEdit);
        QVERIFY(p->SezioneRuotata);
        const double A = 0.01, b = std::sqrt(A * A * A / (12 * Iz)), h = A / b;
        QVERIFY(Vicino(b, 0.11748, 1e-4) && Vicino(h, 0.08512, 1e-4));
        // The outline is computed for the turned section, so its inertia about the bending axis
        // must be Iz and its total height h. With b and h swapped the height would be 0.117 m
        // instead of 0.085 m.
        QVERIFY(Vicino(p->Contorno.jota_xG, Iz, 1e-6));
        QVERIFY(Vicino(p->AltezzaTotale(), h, 1e-6));
        d->cmdClose->click();
        QApplication::processEvents();
        QVERIFY(Vicino(p->Area, A, 1e-15));
        QCOMPARE(p->Jota, Iz);

        // Saved, opened, saved and opened again: the area and inertia typed.
        QTemporaryDir dir;
        const QString f = dir.filePath("m.bmk");
        // The second round catches an error that one saving hides, such as sides swapped or
        // rounded a little more each time. The property is fetched from the list again because
        // opening replaces the model.
        for (int volta = 1; volta <= 2; ++volta) {
            QVERIFY(SalvaModello(f));
            QVERIFY(ApriModello(f));
            PropertyPtr q = ListaProperties().Item(1);
            QVERIFY(q && q->SezioneRuotata && q->SezioneConEdit);
            QVERIFY2(Vicino(q->Jota, Iz, 1e-14), qPrintable(QString::number(q->Jota, 'g', 17)));
            QVERIFY(Vicino(q->Area, A, 1e-14));
            QVERIFY(Vicino(q->AltezzaTotale(), h, 1e-6));
        }
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
    }

    void profiloLasciaLoSnervamentoDellInstabilita() {
        // A catalogue profile gives the nonlinear data their 235 MPa (fy of
        // the beam card, fyt and fyc of a truss); the buckling check's fy is
        // the Section tab's own and stays.
        test::MessaggiRegistrati msg;
        PropertyPtr p = Aggiungi(1);
        // A stress other than the profile's 235 MPa is set first, so that overwriting it would
        // show.
        p->fyInstab = 3.55e8f;
        FrmCatalogoProfili::AllaApertura() = [](FrmCatalogoProfili& k) { k.Scegli(k.Indice("IPE 300")); };
        FrmProperty* d = Apri();
        d->cmdGeo[0]->click();
        QCOMPARE(d->txtSec[3]->text(), QStringLiteral("355"));
        d->close();
        QCOMPARE(p->fyBeam, 235e6);
        QCOMPARE(p->Syt, 235e6);
        QCOMPARE(p->Syc, 235e6);
        QCOMPARE(p->fyInstab, 3.55e8f);
    }

    void editorSezioneT() {
        test::MessaggiRegistrati msg;
        PropertyPtr p = Aggiungi(1);
        FrmProperty* d = Apri();
        d->cmdGeo[1]->click();
        QCOMPARE(d->pagine->currentWidget(), d->FrameEdit);
        // While the editor is open, the dialog is the section view that the model code refers to.
        QVERIFY(&VistaSezioneCorrente() == d);
        d->OpTipoSezione[1]->click();
        QCOMPARE(d->FiguraEdit->Schizzo(), 1); // the T's sketch until the figure is computed
        // The T has a fixed size of two rectangles, flange and web, plus the heading row.
        QCOMPARE(d->FlexGrid0->rowCount(), 3);
        QCOMPARE(LeggeTestoCella(0, 1, *d->FlexGrid0), QStringLiteral("b (cm)"));
        // Flange 20 x 2 on a web 2 x 18 (cm).
        const char* celle[2][2] = {{"20", "2"}, {"2", "18"}};
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 2; ++c) ScriveCella(QString::fromLatin1(celle[r - 1][c - 1]), r, c, *d->FlexGrid0);
        // Reads the cells in the current unit and computes the outline. It must run after the
        // cells are filled, since the results and the check on OK depend on it.
        d->FiguraClick();
        QVERIFY(!d->SezioneErrata());
        QCOMPARE(d->FiguraEdit->Schizzo(), -1);
        // By hand: A = 40 + 36; centroid from the top (40·1 + 36·11) / 76;
        // I by parallel axes.
        const double A = 76, yc = (40.0 * 1 + 36.0 * 11) / 76;
        const double I = 20.0 * 8 / 12 + 40 * (yc - 1) * (yc - 1) + 2.0 * 18 * 18 * 18 / 12 + 36 * (11 - yc) * (11 - yc);
        QVERIFY(Vicino(p->Contorno.Area, A * 1e-4, 1e-6));
        QVERIFY(Vicino(p->Contorno.jota_xG, I * 1e-8, 1e-6));
        QCOMPARE(d->Risultati[1]->text(), QStringLiteral("76"));
        QCOMPARE(d->Risultati[2]->text(), QStringLiteral("2,880")); // I = 2880.09 cm⁴
        QCOMPARE(d->Risultati[3]->text(), QStringLiteral("0"));
        QCOMPARE(d->Risultati[4]->text(), QStringLiteral("-5.737")); // 436 / 76 below the top
        d->cmdOKEdit->click();
        QCOMPARE(d->pagine->currentIndex(), 0);
        QCOMPARE(d->txtSec[0]->text(), QStringLiteral("76"));
        // A drawn section carries no profile name, so the caption is empty.
        QCOMPARE(d->txtDidSezione->text(), QString());
        d->close();
        QVERIFY(Vicino(p->Area, A * 1e-4, 1e-6));
        QVERIFY(Vicino(p->Jota, I * 1e-8, 1e-6));
        QCOMPARE(p->SezioneEd.CollEdit.Count(), 6); // kind, rows, 2 x (b, h)
    }

    void editorCerchioCavoERaggi() {
        test::MessaggiRegistrati msg;
        PropertyPtr p = Aggiungi(1);
        FrmProperty* d = Apri();
        d->cmdGeo[1]->click();
        d->OpTipoSezione[4]->click();
        // Circles are given by radii, so the grid gives way to the two boxes: RaggioTxt[0] is the
        // external and RaggioTxt[1] the internal radius.
        QVERIFY(d->FlexGrid0->isHidden());
        QCOMPARE(d->RaggioFrm->title(), QStringLiteral("Hollow Circular Section"));
        d->RaggioTxt[0]->setText("10");
        d->RaggioTxt[1]->setText("12");
        // With 10 outside and 12 inside no ring exists: the section is marked wrong. A negative
        // internal radius has a message of its own, and a valid pair clears the mark.
        d->FiguraClick();
        QVERIFY(d->SezioneErrata());
        QCOMPARE(msg.Testi(), QStringList{"External radius must be > internal radius"});
        d->RaggioTxt[1]->setText("-1");
        msg.registro.clear();
        d->FiguraClick();
        QCOMPARE(msg.Testi(), QStringList{"Internal radius must be >= 0"});
        d->RaggioTxt[1]->setText("8");
        d->FiguraClick();
        QVERIFY(!d->SezioneErrata());
        // The 50-sided polygon's error on π(R² − r²) and π(R⁴ − r⁴)/4 is below 1 %.
        const double pi = 3.14159265358979;
        QVERIFY(Vicino(p->Contorno.Area, pi * (100 - 64) * 1e-4, 0.01));
        QVERIFY(Vicino(p->Contorno.jota_xG, pi * (1e4 - 4096) / 4 * 1e-8, 0.01));
        d->cmdOKEdit->click();
        d->close();
        QVERIFY(Vicino(p->Area, pi * 36e-4, 0.01));
        QCOMPARE(p->TipoSezione, 4);
    }

    void annullaEditorRipristinaIlProfilo() {
        test::MessaggiRegistrati msg;
        PropertyPtr p = Aggiungi(1);
        FrmCatalogoProfili::AllaApertura() = [](FrmCatalogoProfili& k) { k.Scegli(k.Indice("IPE 200")); };
        FrmProperty* d = Apri();
        d->cmdGeo[0]->click();
        const double jota = p->Jota, area = p->Contorno.Area;
        d->cmdGeo[1]->click();
        // Opening the editor turns the property into a drawn section at once, so Cancel has to
        // bring the profile back even when no figure was accepted.
        QVERIFY(p->SezioneConEdit);
        ScriveCella(QStringLiteral("5"), 1, 1, *d->FlexGrid0);
        ScriveCella(QStringLiteral("5"), 1, 2, *d->FlexGrid0);
        d->FiguraClick();
        d->cmdAnnullaEdit->click();
        QCOMPARE(d->pagine->currentIndex(), 0);
        QVERIFY(!p->SezioneConEdit);
        // Inertia and area are compared exactly: the profile must return as it was and not be
        // derived again from the 5 x 5 cm rectangle or from the rounded boxes.
        QCOMPARE(p->Jota, jota);
        QCOMPARE(p->Contorno.Area, area);
        QCOMPARE(d->txtSec[1]->text(), QStringLiteral("1,943"));
        d->close();
        // The profile survives the model file.
        QTemporaryDir dir;
        const QString f = dir.filePath("m.bmk");
        QVERIFY(SalvaModello(f));
        QVERIFY(ApriModello(f));
        PropertyPtr q = ListaProperties().Item(1);
        QVERIFY(!q->SezioneConEdit);
        QVERIFY(Vicino(q->Jota, jota, 1e-6));

        // Cancel on a drawn section keeps the section accepted by the last OK.
        PropertyPtr r = AggiungiRettangolo(2, 0.1, 0.2, 2.1e11);
        Stato().iPropertyCorrente = 2;
        FrmProperty* e = Apri();
        e->cmdGeo[1]->click();
        // The stored 0.1 m appears as 10 because the section unit is cm.
        QCOMPARE(NumeroDaTesto(LeggeTestoCella(1, 1, *e->FlexGrid0)), 10.0);
        ScriveCella(QStringLiteral("50"), 1, 1, *e->FlexGrid0);
        // The figure is computed with the new width of 50 cm before Cancel, so the test shows that
        // a computed but unaccepted section is dropped too.
        e->FiguraClick();
        e->cmdAnnullaEdit->click();
        e->close();
        QCOMPARE(r->SezioneEd.MatSezione_()(1, 1), 0.1f);
        QVERIFY(Vicino(r->Jota, 0.1 * 0.008 / 12, 1e-6));
    }

    void editorNavigazioneERighe() {
        test::MessaggiRegistrati msg;
        PropertyPtr p = Aggiungi(1);
        FrmProperty* d = Apri();
        d->cmdGeo[1]->click();
        // "1 Rect.": the editor opens on b; Enter goes to h, then to the picture.
        d->OpTipoSezione[0]->click();
        QVERIFY(d->txtRigheGriglia0->isHidden());
        QVERIFY(d->txtEdit0->InModifica());
        QCOMPARE(d->FlexGrid0->currentRow(), 1);
        QCOMPARE(d->FlexGrid0->currentColumn(), 1);
        // The keys go to the small edit box laid over the current cell. Enter writes its text to
        // the cell and opens the next one, so b and h can be typed in a row.
        QTest::keyClicks(d->txtEdit0->Casella(), "30");
        QTest::keyClick(d->txtEdit0->Casella(), Qt::Key_Return);
        QCOMPARE(d->FlexGrid0->currentRow(), 1);
        QCOMPARE(d->FlexGrid0->currentColumn(), 2);
        QTest::keyClicks(d->txtEdit0->Casella(), "60");
        QTest::keyClick(d->txtEdit0->Casella(), Qt::Key_Return);
        QCOMPARE(NumeroDaTesto(LeggeTestoCella(1, 1, *d->FlexGrid0)), 30.0);
        QCOMPARE(NumeroDaTesto(LeggeTestoCella(1, 2, *d->FlexGrid0)), 60.0);
        d->FiguraClick();
        QVERIFY(Vicino(p->Contorno.jota_xG, 0.3 * 0.6 * 0.6 * 0.6 / 12, 1e-6));

        // "n Rect.": the row count box holds 3; Enter sizes the grid.
        d->OpTipoSezione[2]->click();
        QCOMPARE(d->txtRigheGriglia0->text(), QStringLiteral("3"));
        QVERIFY(!d->txtRigheGriglia0->isHidden());
        d->txtRigheGriglia0->setText("2");
        QTest::keyClick(d->txtRigheGriglia0, Qt::Key_Return);
        // Two rectangles and the heading row.
        QCOMPARE(d->FlexGrid0->rowCount(), 3);
        QVERIFY(d->txtEdit0->InModifica());
        // The cell editor opened by Enter is closed before the cells are written directly, or its
        // own text could later replace the one in its cell.
        d->txtEdit0->FineModificaCella();
        ScriveCella(QStringLiteral("10"), 1, 1, *d->FlexGrid0);
        ScriveCella(QStringLiteral("10"), 1, 2, *d->FlexGrid0);
        ScriveCella(QStringLiteral("20"), 2, 1, *d->FlexGrid0);
        ScriveCella(QStringLiteral("10"), 2, 2, *d->FlexGrid0);
        // A count typed without Enter: the grid follows the box.
        d->txtRigheGriglia0->setText("1");
        msg.registro.clear();
        // Computing the figure first brings the grid to the count in the box: one row remains
        // beneath the heading, and the area is that of the first rectangle alone, 10 x 10 cm =
        // 0.01 m².
        d->FiguraClick();
        QVERIFY(msg.registro.empty());
        QVERIFY(!d->SezioneErrata());
        QCOMPARE(d->FlexGrid0->rowCount(), 2);
        QVERIFY(Vicino(p->Contorno.Area, 0.01, 1e-6));
        // A count that is not a whole number: no figure, no message.
        d->txtRigheGriglia0->setText("x");
        d->FiguraClick();
        QVERIFY(d->SezioneErrata());
        QVERIFY(msg.registro.empty());
        // OK does not leave the editor while the section is marked wrong, so an invalid figure
        // cannot reach the property. Cancel remains the way out.
        d->cmdOKEdit->click();
        QCOMPARE(d->pagine->currentWidget(), d->FrameEdit);
        d->cmdAnnullaEdit->click();
        QVERIFY(!p->SezioneConEdit || p->SezioneEd.CollEdit.Count() == 0);
    }

    void sezioneRiapertaInMillimetri() {
        test::MessaggiRegistrati msg;
        PropertyPtr p = AggiungiRettangolo(1, 0.1, 0.2, 2.1e11);
        // The section is stored in metres and just the display unit changes: 0.02 m² reads 20,000
        // mm² and the sides 100 and 200.
        UnitaCorrenti()(UnitaSezione) = QStringLiteral("mm");
        FrmProperty* d = Apri();
        QCOMPARE(d->txtSec[0]->text(), QStringLiteral("20,000"));
        d->cmdGeo[1]->click();
        QVERIFY(d->OpTipoSezione[0]->isChecked());
        QCOMPARE(LeggeTestoCella(0, 1, *d->FlexGrid0), QStringLiteral("b (mm)"));
        QCOMPARE(NumeroDaTesto(LeggeTestoCella(1, 1, *d->FlexGrid0)), 100.0);
        QCOMPARE(NumeroDaTesto(LeggeTestoCella(1, 2, *d->FlexGrid0)), 200.0);
        QCOMPARE(d->Risultati[1]->text(), QStringLiteral("20,000"));
        d->cmdAnnullaEdit->click();
        d->close();
        // Showing the section in another unit and cancelling must not write converted numbers
        // back.
        QCOMPARE(p->SezioneEd.MatSezione_()(1, 1), 0.1f);
    }

    void profiliLEVersioniVecchie() {
        test::MessaggiRegistrati msg;
        PropertyPtr p = Aggiungi(1);
        FrmProperty* d = Apri();
        // The catalogue is built but not shown; it serves as a source of profiles that the test
        // alters and hands to ComunicaProfilo directly.
        FrmCatalogoProfili catalogo(PercorsoProgramma(QString::fromLatin1(NomeFileCatalogoProfili)));
        QVERIFY(catalogo.Disponibile());
        // An angle marks its second moments as mm⁴ with -1: kept as converted.
        ProfiloConsegnato l = catalogo.Catalogo()[catalogo.Indice("L 100x10")];
        QCOMPARE(l.Wply, -1.0f);
        // A marker value: an angle brings no such modulus, so 7e-6 must still be there after the
        // profile is taken over.
        p->SezionePr.Wply = 7e-6;
        d->ComunicaProfilo(l);
        QVERIFY(Vicino(p->SezionePr.Jy, 1767000e-12, 1e-6));
        QCOMPARE(p->SezionePr.Wply, 7e-6); // never taken for an angle
        // With any other Wply, such as 5, the second moments of an angle are read in a unit a
        // thousand times larger, so the same 1767000 becomes 1767000e-9 instead of 1767000e-12 m⁴.
        l.Wply = 5;
        d->ComunicaProfilo(l);
        QVERIFY(Vicino(p->SezionePr.Jy, 1767000e-9, 1e-6));
        QVERIFY(msg.registro.empty());

        // Version 1: no radii, no curves; the advice once per run.
        ProfiloConsegnato k = catalogo.Catalogo()[catalogo.Indice("IPE 200")];
        // The radius and curve set here on the property are markers. A profile of version 1 does
        // not supply these fields, so 0.5 and "b" must survive although the profile says "d"; the
        // 235 MPa are still given.
        k.Versione = 1;
        k.CurvaY = QStringLiteral("d");
        p->SezionePr.R1 = 0.5f;
        p->CurvaY = QStringLiteral("b");
        d->ComunicaProfilo(k);
        // Handed over twice to show that the advice does not come back. Since it appears once per
        // run, an earlier test that delivered such a profile would use it up.
        d->ComunicaProfilo(k);
        QCOMPARE(msg.Conta("E' consigliabile installare la nuova versione di Kestro_v6"), 1);
        QCOMPARE(p->SezionePr.R1, 0.5f);
        QCOMPARE(p->CurvaY, QStringLiteral("b"));
        QCOMPARE(p->fyBeam, 235e6);
        QCOMPARE(p->Syt, 235e6);
        QCOMPARE(p->Syc, 235e6);
    }

    void kestroSenzaUnitaAvvisa() {
        test::MessaggiRegistrati msg;
        NoUnits() = true;
        PropertyPtr p = Aggiungi(1);
        FrmCatalogoProfili::AllaApertura() = [](FrmCatalogoProfili& k) { k.Scegli(k.Indice("IPE 200")); };
        FrmProperty* d = Apri();
        d->cmdGeo[0]->click();
        QCOMPARE(msg.registro.size(), size_t(1));
        QVERIFY(msg.registro[0].testo.startsWith("With the No Units setting all data from Kestro"));
        // The profile still arrives in metres, so the area box reads 0.002848 where cm² would show
        // 28.48. The stored area keeps the full 2848.41e-6.
        QCOMPARE(NumeroDaTesto(d->txtSec[0]->text()), 0.002848);
        d->close();
        NoUnits() = false;
        QVERIFY(Vicino(p->Area, 2848.41e-6, 1e-7));
    }

    void apriChiudiSalvaRiapriNonCambiaNulla() {
        test::MessaggiRegistrati msg;
        // These values have more digits than the boxes show, so storing a displayed text instead
        // of the loaded value would change them.
        PropertyPtr a = AggiungiRettangolo(1, 0.123457, 0.345679, 2.0594e11);
        a->nU = 0.28571;
        a->Density = 7851.3;
        a->Alfa = 1.23457e-5;
        a->fyInstab = 2.7531e8f;
        a->CurvaInstab(QStringLiteral("a0"));
        PropertyPtr b = Aggiungi(3, "IPE");
        FrmCatalogoProfili::AllaApertura() = [](FrmCatalogoProfili& k) { k.Scegli(k.Indice("IPE 200")); };
        Stato().iPropertyCorrente = 3;
        FrmProperty* d = Apri();
        d->cmdGeo[0]->click();
        d->close();
        // Copies by value, taken after the profile is in place. The pointers a and b follow
        // whatever the dialog writes and could not serve as a reference.
        const Property a0 = *a, b0 = *b;
        // Compares with == on purpose: a change in the last digit is what this test looks for.
        auto uguali = [](const Property& x, const Property& y) {
            return x.E == y.E && x.nU == y.nU && x.Density == y.Density && x.Alfa == y.Alfa && x.Area == y.Area &&
                   x.Jota == y.Jota && x.fyInstab == y.fyInstab && x.CurvaInstab() == y.CurvaInstab() &&
                   x.NomeMat == y.NomeMat && x.NomeProp == y.NomeProp && x.DidSezione == y.DidSezione &&
                   x.tipo == y.tipo && x.SezioneConEdit == y.SezioneConEdit;
        };
        // Opening and closing again, on each property, changes nothing.
        for (int n : {1, 3}) {
            Stato().iPropertyCorrente = n;
            FrmProperty* e = Apri();
            QCOMPARE(e->PropertyCorrente()->iProp, n);
            e->close();
        }
        QVERIFY(uguali(*a, a0));
        QVERIFY(uguali(*b, b0));
        QCOMPARE(a->E, 2.0594e11);
        QTemporaryDir dir;
        const QString f = dir.filePath("m.bmk");
        QVERIFY(SalvaModello(f));
        QVERIFY(ApriModello(f));
        PropertyPtr a1 = ListaProperties().Item(1), b1 = ListaProperties().Item(3);
        QVERIFY(a1 && b1);
        // The file keeps doubles to 15 digits.
        QVERIFY(Vicino(a1->E, a0.E, 1e-14) && Vicino(a1->Area, a0.Area, 1e-14));
        // A float needs at most nine significant digits, so it comes back from the file exactly,
        // while the doubles above need a small tolerance.
        QCOMPARE(a1->fyInstab, a0.fyInstab);
        QCOMPARE(a1->CurvaInstab(), QStringLiteral("a0"));
        QVERIFY(Vicino(b1->Area, b0.Area, 1e-14));
        QCOMPARE(b1->DidSezione, QStringLiteral("IPE 200"));
    }

    void carteRestituisconoLaMisuraDiBase() {
        // Each card takes the size it needs; closing it, by OK or Cancel,
        // gives the dialog back the base view's size taken at opening.
        test::MessaggiRegistrati msg;
        // Without a saved file the materials card starts from its defaults, whatever an earlier
        // test saved.
        QFile::remove(PercorsoMaterialiScrittura());
        PropertyPtr p = AggiungiRettangolo(1, 0.1, 0.2, 2.1e11);
        Aggiungi(2);
        FrmProperty* d = Apri();
        QApplication::processEvents();
        // Taken after the events are processed, when the layout has settled. It has to match the
        // size that the dialog recorded for itself.
        const QSize base = d->size();
        QCOMPARE(QSize(d->LarghezzaBase, d->AltezzaBase), base);
        struct Carta {
            const char* nome;
            std::function<void()> apri, chiudi;
        };
        const std::vector<Carta> carte = {
            {"Materials OK", [d] { d->cmdMaterials->click(); }, [d] { d->cmdOKMateriali[0]->click(); }},
            {"Materials Cancel", [d] { d->cmdMaterials->click(); }, [d] { d->cmdOKMateriali[1]->click(); }},
            {"beam card OK", [d] { d->cmdNonLinear->click(); }, [d] { d->FrameNonLinBeam_->cmdOKNL->click(); }},
            {"beam card Cancel", [d] { d->cmdNonLinear->click(); }, [d] { d->FrameNonLinBeam_->cmdAnnNL->click(); }},
            {"section editor Cancel", [d] { d->cmdGeo[1]->click(); }, [d] { d->cmdAnnullaEdit->click(); }},
            {"New Cancel", [d] { d->cmdNewProp->click(); }, [d] { d->cmdOkNew[1]->click(); }},
            {"truss card OK",
             [d] {
                 // The nonlinear card depends on the kind, so the property becomes a truss first.
                 // Closing switches back to beam, or the base page would be compared in a
                 // different state.
                 d->optTipo[1]->click();
                 d->cmdNonLinear->click();
             },
             [d] {
                 d->FrameNonLinTruss_->cmdOKNL->click();
                 d->optTipo[0]->click();
             }},
        };
        for (const Carta& c : carte) {
            c.apri();
            QApplication::processEvents();
            QVERIFY2(d->pagine->currentIndex() != 0, c.nome);
            // The card must really have changed the size, otherwise finding the base size after
            // closing would prove nothing.
            QVERIFY2(d->size() != base, c.nome);
            c.chiudi();
            QApplication::processEvents();
            QCOMPARE(d->pagine->currentIndex(), 0);
            QVERIFY2(d->size() == base, qPrintable(QStringLiteral("%1: %2 x %3")
                                                       .arg(QLatin1String(c.nome))
                                                       .arg(d->width())
                                                       .arg(d->height())));
        }
    }

    void materiali() {
        test::MessaggiRegistrati msg;
        const QString fileUtente = PercorsoMaterialiScrittura();
        // Starts without a user file, so that the first opening has to report it and fall back on
        // the defaults.
        QFile::remove(fileUtente);
        PropertyPtr p = Aggiungi(1);
        p->E = 2.1e11;
        p->NomeMat = QStringLiteral("Steel");
        FrmProperty* d = Apri();
        d->cmdMaterials->click();
        QCOMPARE(d->pagine->currentWidget(), d->FrameMaterials);
        QCOMPARE(msg.registro.size(), size_t(1));
        QVERIFY(msg.registro[0].testo.endsWith(" not found. Default materials data will be inserted."));
        // Eleven default materials and the heading row. The property's "Steel" is found in the
        // table and fills the boxes.
        QCOMPARE(d->MSFlexGrid1->rowCount(), 12);
        QCOMPARE(d->Text[0]->text(), QStringLiteral("Steel"));
        QCOMPARE(d->Text[1]->text(), QStringLiteral("210,000"));
        QCOMPARE(d->Label7->text(), QStringLiteral("MPa"));

        // A quote is refused at Add.
        d->Text[0]->setText("S\"460");
        msg.registro.clear();
        d->cmdAggiungi->click();
        QCOMPARE(msg.registro.size(), size_t(1));
        QCOMPARE(d->MSFlexGrid1->rowCount(), 12);
        // The refused row left the boxes as they were, so changing name and modulus is enough; the
        // other values are still those of steel.
        d->Text[0]->setText("S460");
        d->Text[1]->setText("200000");
        d->cmdAggiungi->click();
        QCOMPARE(d->MSFlexGrid1->rowCount(), 13);
        msg.registro.clear();
        d->cmdSalvaMat->click();
        QCOMPARE(msg.Testi(), QStringList{"Materials data are saved to file " + fileUtente});
        // Argument 1 is Cancel. It closes the card, but the file already saved stays, which the
        // next opening shows.
        d->OkMateriali(1);

        // Reopened: read back from the user's file.
        msg.registro.clear();
        d->cmdMaterials->click();
        QVERIFY(msg.registro.empty());
        QCOMPARE(d->MSFlexGrid1->rowCount(), 13);
        QCOMPARE(LeggeTestoCella(12, 1, *d->MSFlexGrid1), QStringLiteral("S460"));
        // Choosing a row marks it with ">" in column 0 and loads it into the boxes, from which OK
        // fills the Material tab.
        d->MaterialiClick(12);
        QCOMPARE(LeggeTestoCella(12, 0, *d->MSFlexGrid1), QStringLiteral(">"));
        d->cmdOKMateriali[0]->click();
        QCOMPARE(d->txtMateriale->text(), QStringLiteral("S460"));
        QCOMPARE(d->txtStru[0]->text(), QStringLiteral("200000"));

        // OK with every box empty leaves the Material tab alone.
        d->cmdMaterials->click();
        for (QLineEdit* t : d->Text) t->clear();
        d->cmdOKMateriali[0]->click();
        QCOMPARE(d->txtStru[0]->text(), QStringLiteral("200000"));

        // "Cancel Row" with no row current does nothing.
        d->txtMateriale->setText("Unknown");
        d->cmdMaterials->click();
        QCOMPARE(d->RigaMaterialeCorrente(), 0);
        msg.registro.clear();
        d->cmdEliminRiga->click();
        QVERIFY(msg.registro.empty());
        QCOMPARE(d->MSFlexGrid1->rowCount(), 13);
        d->MaterialiClick(1);
        d->cmdEliminRiga->click();
        QCOMPARE(d->MSFlexGrid1->rowCount(), 12);
        d->OkMateriali(1);
        d->txtMateriale->setText("S460");
        d->close();
        // The modulus comes from the row accepted earlier, 200000 MPa = 2e11 Pa. Cancelling the
        // later cards did not touch it.
        QCOMPARE(p->E, 2e11);
        QCOMPARE(p->NomeMat, QStringLiteral("S460"));
    }

    void salvataggioMaterialiFallito() {
        test::MessaggiRegistrati msg;
        Aggiungi(1);
        // A data folder that cannot be made: its parent is a plain file.
        QTemporaryDir dir;
        QFile blocco(dir.filePath("blocco"));
        QVERIFY(blocco.open(QIODevice::WriteOnly));
        blocco.close();
        // The variable is set once for the whole run, so its value is kept here and put back for
        // the tests that follow.
        const QByteArray prima = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("blocco/dati")));
        FrmProperty* d = Apri();
        d->cmdMaterials->click();
        const int righe = d->MSFlexGrid1->rowCount();
        msg.registro.clear();
        d->cmdSalvaMat->click();
        // Restored before the first check after the save, since a failed check would return and
        // leave the blocked folder in force.
        qputenv("XDG_DATA_HOME", prima);
        QCOMPARE(msg.registro.size(), size_t(1));
        QVERIFY(msg.registro[0].testo.startsWith("Materials data could not be saved to file "));
        // A failed save keeps the table and the open card, so no entry is lost and the user can
        // try again.
        QCOMPARE(d->MSFlexGrid1->rowCount(), righe);
        QCOMPARE(d->pagine->currentWidget(), d->FrameMaterials);
    }
};

// Creates the application object that widgets need and runs the private slots as tests. The class
// with Q_OBJECT is defined in a .cpp, so its generated moc code is included after it.
QTEST_MAIN(ProprietaTest)
#include "proprieta_qtest.moc"
