// "PlList" in results mode of a step-by-step run: the plastic-deformation
// listing as the tool window, its tabs, element list and option buttons over
// the result files of the fixtures (values read off the files by hand),
// element picks on the drawing, closing, and leaving results mode.

#include "common/Cartelle.h"
#include "common/FigliPerTipo.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "model/AzzeraModello.h"
#include "model/Modello.h"
#include "model/ModoSelezione.h"
#include "model/Properties.h"
#include "model/Property.h"
#include "model/StatoModello.h"
#include "results/FileRisultati.h"
#include "results/FrmEcho.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmPlotta.h"
#include "shell/MDIFormMain.h"

#include "Fixtures.h"
#include "MessaggiRegistrati.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace brumak;

namespace {

void Azzera() {
    test::AzzeraModelloProva({.disegno = false, .unita = true});
    Separatori().Reset();
}

// Nodes at (x, y); elements (start, end, property); property k is a truss
// when truss[k - 1].
void Modello(const QList<QPointF>& nodi, const QList<std::array<int, 3>>& elementi, const QList<bool>& truss) {
    for (int k = 1; k <= truss.size(); ++k) {
        auto p = std::make_shared<Property>();
        p->iProp = k;
        p->tipo = truss[k - 1] ? 1 : 0;
        p->E = 2.0e11;
        p->Area = 1.0e-2;
        p->Jota = 1.0e-4;
        ListaProperties().Add(p, QString::number(k));
    }
    for (int k = 1; k <= nodi.size(); ++k) {
        auto n = std::make_shared<Nodo>();
        n->iNodo = k;
        n->x = nodi[k - 1].x();
        n->y = nodi[k - 1].y();
        ListaNodi().Add(n);
    }
    for (int k = 1; k <= elementi.size(); ++k) {
        auto e = std::make_shared<Elemento>();
        e->iElemento = k;
        e->iStart = elementi[k - 1][0];
        e->iEnd = elementi[k - 1][1];
        e->iProperty = elementi[k - 1][2];
        ListaElementi().Add(e);
    }
    ListaNodi().AggiornaLoadCases(Stato().nLoadCases);
    ListaElementi().AggiornaLoadCases(Stato().nLoadCases);
}

} // namespace

class ListaPlasticaTest : public QObject {
    Q_OBJECT

    QTemporaryDir cartella_;
    std::unique_ptr<MDIFormMain> w_;

    // Reads the fixture as the model's result file and enters results mode.
    void Risultati(const QString& fixture) {
        const QString file = QDir(cartella_.path()).filePath(QStringLiteral("Telaio.") + QFileInfo(fixture).suffix());
        QFile::remove(file);
        QVERIFY(QFile::copy(test::Fixture(fixture), file));
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, file);
        QCOMPARE(Stato().AnalisiFallita, 0);
        w_->AbilitaRisultati(true);
        w_->Plotta()->ZoomF3();
    }
    // A click on the drawing at model point (x, y).
    void Clic(double x, double y) {
        QTest::mouseClick(w_->Plotta(), Qt::LeftButton, {}, w_->Plotta()->InPixel(x, y).toPoint());
    }
    FrmEcho* Apri() {
        QAction* plList = w_->Pulsante("ToolbarUp", "PlList");
        if (!plList->isEnabled()) qWarning("PlList disabled");
        plList->trigger();
        return qobject_cast<FrmEcho*>(FormStrumenti());
    }
    template <class T> static T* C(QWidget* f, const char* nome) { return Figlio<T>(*f, QString::fromLatin1(nome)); }
    static QStringList Voci(QComboBox* c) {
        QStringList v;
        for (int i = 0; i < c->count(); ++i) v << c->itemText(i);
        return v;
    }
    static QStringList Riga(QTableWidget* g, int r) {
        QStringList v;
        for (int c = 0; c < g->columnCount(); ++c) v << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return v;
    }
    static void Scegli(FrmEcho* f, const QString& elemento) {
        auto* cmb = C<QComboBox>(f, "cmbElem");
        const int i = cmb->findText(elemento);
        cmb->setCurrentIndex(i);
        emit cmb->activated(i);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        QVERIFY(cartella_.isValid());
        Azzera();
        w_ = std::make_unique<MDIFormMain>();
        CartellaLavoro() = cartella_.path();
        Stato().NomeModello = QStringLiteral("Telaio");
        w_->resize(1000, 750);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    }
    void cleanup() {
        w_.reset();
        Azzera();
        CartellaLavoro().clear();
    }

    void pushoverHingesByElementAndOption() {
        // Column 1-2 and beam 3-2 (drawn from node 3), no truss; the file
        // holds two steps: (0.1, 0.25) and (0.2, 0.5); element 1 has 0.002
        // current and accumulated positive at its start in step 2; element 2
        // has -0.004 current (step 1) and accumulated negative (both steps)
        // at its end.
        Modello({{0, 0}, {0, 3}, {4, 3}}, {{1, 2, 1}, {3, 2, 1}}, {false});
        Risultati(QStringLiteral("shell/cerniere-2passi.poa"));
        test::MessaggiRegistrati msg;
        QCOMPARE(Stato().TipoAnalisi, int(AnalisiPushOver));
        w_->ComboResults()->setCurrentIndex(1);
        QCOMPARE(Stato().iResultsCase, 2);

        QPointer<FrmEcho> f = Apri();
        QVERIFY(f);
        QVERIFY(w_->Pulsante("ToolbarUp", "PlList")->isChecked());
        QCOMPARE(f->windowTitle(), QStringLiteral("Plastic Deformation Listing"));
        QVERIFY(!C<QWidget>(f, "txtEcho"));
        // No truss: the listing opens on "Beam", element 1 listed.
        auto* tab = C<QTabBar>(f, "TabStripPL");
        QCOMPARE(tab->currentIndex(), 1);
        QCOMPARE(tab->tabText(1), QStringLiteral("Beam"));
        auto* cmb = C<QComboBox>(f, "cmbElem");
        QCOMPARE(Voci(cmb), (QStringList{"1", "2"}));
        QCOMPARE(C<QRadioButton>(f, "optHinges_0")->text(), QStringLiteral("Current plastic hinges rotation"));
        QCOMPARE(C<QRadioButton>(f, "optHinges_2")->text(),
                 QStringLiteral("Accumulated negative plastic hinges rotation"));
        QVERIFY(C<QRadioButton>(f, "optHinges_0")->isChecked());
        auto* g = C<QTableWidget>(f, "ElemGrid");
        QCOMPARE(g->rowCount(), 3);
        QCOMPARE(Riga(g, 0), (QStringList{"  Step", "Load Factor", "Node 1", "Node 2"}));
        QCOMPARE(Riga(g, 1), (QStringList{"0.1", "0.250", "0.00000", "0.00000"}));
        QCOMPARE(Riga(g, 2), (QStringList{"0.2", "0.500", "0.00200", "0.00000"}));

        struct Caso {
            const char* elemento;
            int opzione;
            QStringList testa, passo1, passo2;
        } casi[] = {
            {"1", 1, {"  Step", "Load Factor", "Node 1", "Node 2"}, {"0.1", "0.250", "0.00000", "0.00000"},
             {"0.2", "0.500", "0.00200", "0.00000"}},
            {"1", 2, {"  Step", "Load Factor", "Node 1", "Node 2"}, {"0.1", "0.250", "0.00000", "0.00000"},
             {"0.2", "0.500", "0.00000", "0.00000"}},
            // Element 2 runs from node 3 to node 2: start first.
            {"2", 2, {"  Step", "Load Factor", "Node 3", "Node 2"}, {"0.1", "0.250", "0.00000", "-0.00400"},
             {"0.2", "0.500", "0.00000", "-0.00400"}},
            {"2", 0, {"  Step", "Load Factor", "Node 3", "Node 2"}, {"0.1", "0.250", "0.00000", "-0.00400"},
             {"0.2", "0.500", "0.00000", "0.00000"}},
            {"2", 1, {"  Step", "Load Factor", "Node 3", "Node 2"}, {"0.1", "0.250", "0.00000", "0.00000"},
             {"0.2", "0.500", "0.00000", "0.00000"}},
        };
        for (const auto& c : casi) {
            Scegli(f, QString::fromLatin1(c.elemento));
            C<QRadioButton>(f, QStringLiteral("optHinges_%1").arg(c.opzione).toLatin1().constData())->click();
            const QString nome = QStringLiteral("element %1 option %2").arg(c.elemento).arg(c.opzione);
            QCOMPARE(Riga(g, 0), c.testa);
            QVERIFY2(Riga(g, 1) == c.passo1, qPrintable(nome + ": " + Riga(g, 1).join('|')));
            QVERIFY2(Riga(g, 2) == c.passo2, qPrintable(nome + ": " + Riga(g, 2).join('|')));
        }
        // The result set shown is the one shown before.
        QCOMPARE(Stato().iResultsCase, 2);
        QCOMPARE(w_->ComboResults()->currentIndex(), 1);

        // The listing is the tool window: element picking on, nodes off.
        QVERIFY(SelezioneAttiva());
        QVERIFY(ToggleBeamAttivo());
        QVERIFY(!ToggleNodoAttivo());
        // A pick of element 1 on the drawing lists it, and the pick is cleared.
        Clic(0, 1.5);
        QCOMPARE(cmb->currentText(), QStringLiteral("1"));
        QCOMPARE(Riga(g, 0), (QStringList{"  Step", "Load Factor", "Node 1", "Node 2"}));
        QVERIFY(!ElementoCorrente());

        // "Truss": none in the model, so "-" and no grid, no options.
        tab->setCurrentIndex(0);
        QCOMPARE(Voci(cmb), QStringList{"-"});
        QVERIFY(!g->isVisible());
        QVERIFY(!C<QRadioButton>(f, "optHinges_0")->isVisible());
        QCOMPARE(C<QRadioButton>(f, "optHinges_0")->text(), QStringLiteral("Current plastic deformation"));
        // A beam picked while "Truss" is shown changes nothing.
        Clic(2, 3);
        QCOMPARE(Voci(cmb), QStringList{"-"});
        QVERIFY(!ElementoCorrente());

        // "PlList" pressed again keeps the one listing.
        Apri();
        QCOMPARE(FormStrumenti(), static_cast<QWidget*>(f.data()));
        QVERIFY(w_->Pulsante("ToolbarUp", "PlList")->isChecked());

        // Closing releases the button and the picking.
        f->close();
        QVERIFY(!w_->Pulsante("ToolbarUp", "PlList")->isChecked());
        QVERIFY(!SelezioneAttiva());
        QVERIFY(!ToggleBeamAttivo());
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
        QVERIFY(msg.registro.empty());
    }

    void dynamicTrussDeformationsAndLeavingResults() {
        // Four nodes on the x axis, beams 1 and 2, truss 3. Three steps at
        // 0, 0.01 and 0.02 s; the truss's (accumulated +, accumulated -,
        // current) are (0.001, -0.002, 0.003) times the step number; beam 1's
        // six rotations are (0.01 ... 0.06) times the step number.
        Modello({{0, 0}, {2, 0}, {4, 0}, {6, 0}}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}}, {false, true});
        Risultati(QStringLiteral("results/grafici/dinamica.nda"));
        test::MessaggiRegistrati msg;
        QCOMPARE(Stato().TipoAnalisi, int(AnalisiDinamicaNonLineare));
        QPointer<FrmEcho> f = Apri();
        QVERIFY(f);
        auto* tab = C<QTabBar>(f, "TabStripPL");
        QCOMPARE(tab->currentIndex(), 0);
        QCOMPARE(Voci(C<QComboBox>(f, "cmbElem")), QStringList{"3"});
        auto* g = C<QTableWidget>(f, "ElemGrid");
        QVERIFY(g->isVisible());
        QCOMPARE(g->columnCount(), 3);
        QCOMPARE(g->rowCount(), 4);
        QCOMPARE(Riga(g, 0), (QStringList{"  Step", "Time", "Elem. 3"}));
        const struct {
            int opzione;
            const char* didascalia;
            const char* valori[3];
        } casi[] = {
            {0, "Current plastic deformation", {"0.00300", "0.00600", "0.00900"}},
            {1, "Accumulated positive plastic deformation", {"0.00100", "0.00200", "0.00300"}},
            {2, "Accumulated negative plastic deformation", {"-0.00200", "-0.00400", "-0.00600"}},
        };
        const char* tempi[] = {"0.000", "0.010", "0.020"};
        for (const auto& c : casi) {
            auto* o = C<QRadioButton>(f, QStringLiteral("optHinges_%1").arg(c.opzione).toLatin1().constData());
            QCOMPARE(o->text(), QString::fromLatin1(c.didascalia));
            o->click();
            for (int i = 1; i <= 3; ++i)
                QCOMPARE(Riga(g, i), (QStringList{QString::number(i), tempi[i - 1], c.valori[i - 1]}));
        }
        // The beam tab keeps the option chosen: accumulated negative at both ends.
        tab->setCurrentIndex(1);
        QCOMPARE(Voci(C<QComboBox>(f, "cmbElem")), (QStringList{"1", "2"}));
        QCOMPARE(Riga(g, 0), (QStringList{"  Step", "Time", "Node 1", "Node 2"}));
        QCOMPARE(Riga(g, 3), (QStringList{"3", "0.020", "0.09000", "0.18000"}));

        // Leaving results mode closes the listing (it reads the results).
        w_->AbilitaRisultati(false);
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
        QVERIFY(!w_->Pulsante("ToolbarUp", "PlList")->isEnabled());
        QVERIFY(!w_->Pulsante("ToolbarUp", "PlList")->isChecked());
        QVERIFY(msg.registro.empty());
    }

    void closingATextListingReleasesSelect() {
        // The frequency listing is the text role of the same window: its
        // text as given, and closing it releases "Select".
        w_->Pulsante("ToolbarUp", "Select")->setChecked(true);
        QVERIFY(SelezioneAttiva());
        QString testo, titolo;
        QTimer::singleShot(0, [&] {
            auto* e = qobject_cast<FrmEcho*>(QApplication::activeModalWidget());
            if (!e) return;
            testo = e->Testo();
            titolo = e->windowTitle();
            QVERIFY(!C<QWidget>(e, "TabStripPL"));
            e->accept();
        });
        FrmEcho::MostraLista(QStringLiteral("Natural Frequency List"), QStringLiteral("\r\n  Mode 1"), w_.get());
        QCOMPARE(titolo, QStringLiteral("Natural Frequency List"));
        QCOMPARE(testo, QStringLiteral("\n  Mode 1"));
        QVERIFY(!SelezioneAttiva());
        QVERIFY(!w_->Pulsante("ToolbarUp", "Select")->isChecked());
    }

    void notOfferedForLinearResults() {
        Modello({{0, 0}, {2, 0}, {4, 0}, {6, 0}}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}}, {false, true});
        Stato().TipoAnalisi = AnalisiLineareStatica;
        Stato().nSoluzioni = 1;
        w_->AbilitaRisultati(true);
        QVERIFY(!w_->Pulsante("ToolbarUp", "PlList")->isEnabled());
        w_->AbilitaRisultati(false);
    }
};

QTEST_MAIN(ListaPlasticaTest)
#include "lista_plastica_qtest.moc"
