// The result query window on small solved frames: tabs and what they
// remember, the grids and number boxes, the displays of the Beams tab, the
// Find buttons, the Instab tab after a buckling run, closing.
#include "solver/ModelloAnalisi.h"

#include "common/Cartelle.h"
#include "common/FormatoNumeri.h"
#include "common/Gdl.h"
#include "common/Shell.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "model/ModoSelezione.h"
#include "results/FileRisultati.h"
#include "results/FrmPeek.h"
#include "results/PeekInstab.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <optional>
#include <random>

using namespace brumak;

namespace {

constexpr double E = 210e9, A = 53.8e-4, J = 8356e-8, W = 557e-6;

// The column of the buckling tests: length and axial load.
constexpr double L = 6, P = 100e3;

// Hand values of the column: every element carries P, so alpha,ult,k =
// fy A / P, and the Euler load gives alpha,cr = pi^2 E J / (L^2 P).
double AlfaUlt(double fy) { return fy * A / P; }
double AlfaCr() { return M_PI * M_PI * E * J / (L * L * P); }
bool Vicino(const QLineEdit* t, double atteso) {
    return std::abs(NumeroDaTesto(t->text()) - atteso) <= 2e-3 * std::abs(atteso);
}
// Typed over the whole text, one key at a time.
void Digita(QLineEdit* t, const QString& testo) {
    t->setFocus();
    t->selectAll();
    if (testo.isEmpty()) QTest::keyClick(t, Qt::Key_Backspace);
    else QTest::keyClicks(t, testo);
}

// The fixture's model helpers, usable from a Qt Test.
struct Modello : test::ModelloAnalisi {
    void TestBody() override {}
    using ModelloAnalisi::Azzera;
    using ModelloAnalisi::Carico;
    using ModelloAnalisi::Elemento_;
    using ModelloAnalisi::LoadCases;
    using ModelloAnalisi::Nodo;
    using ModelloAnalisi::Risolvi;
    using ModelloAnalisi::Sezione;
    void Prepara() {
        Azzera();
        Stato().SolutoreInterno = true;
        Stato().AccLoadCases.ReDim(1, 1, 1, 2);
        UnitaDefault();
        FrmPeek::Memoria() = {};
    }
    PropertyPtr Profilo(int numero = 1) {
        auto p = Sezione(numero, E, A, J);
        p->WxSup = p->WxInf = W;
        p->fyInstab = 275e6;
        p->NomeProp = QStringLiteral("HEB 200");
        return p;
    }
};

// Toolbar buttons that keep what is set.
struct ShellPulsanti : InterfacciaShell {
    QHash<QString, int> valori;
    int ValorePulsante(const QString& t, const QString& k) const override { return valori.value(t + "/" + k, 0); }
    void ImpostaPulsante(const QString& t, const QString& k, int v) override { valori[t + "/" + k] = v; }
};

} // namespace

class FrmPeekTest : public QObject {
    Q_OBJECT

    Modello m;
    ShellPulsanti shell;
    test::MessaggiRegistrati* msg = nullptr;

    // Simply supported beam of two elements under a uniform load w, case 1
    // shown; a cantilever beside it under a tip load.
    void TelaioSemplice(double w = 10e3) {
        m.Profilo();
        m.Nodo(0, 0, 1, 1, 0);
        m.Nodo(3, 0);
        m.Nodo(6, 0, 0, 1, 0);
        for (int e : {1, 2}) {
            auto el = m.Elemento_(e, e + 1);
            el->qEle(3, -w);
            el->qEle(4, -w);
        }
        m.Nodo(0, 4, 1, 1, 1);
        auto punta = m.Nodo(2, 4);
        m.Elemento_(4, 5);
        m.Carico(punta, 1, 0, -5e3, 0);
        m.Risolvi();
        QCOMPARE(Stato().AnalisiFallita, 0);
        Stato().iResultsCase = Stato().iLoadCase = 1;
    }

private slots:
    void init() {
        m.Prepara();
        shell.valori.clear();
        InstallaShell(&shell);
        msg = new test::MessaggiRegistrati;
    }
    void cleanup() {
        delete msg;
        msg = nullptr;
        Unita().Reset();
        m.Azzera();
        InstallaShell(nullptr);
    }

    void openingShowsNodeOneAndTwoTabs() {
        TelaioSemplice();
        FrmPeek f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Peek: Linear Static"));
        QCOMPARE(f.TabStripPeek->count(), 2);
        QCOMPARE(f.txtNode->text(), QStringLiteral("1"));
        QCOMPARE(f.lblQuantN->text(), QStringLiteral("Displacement"));
        QCOMPARE(f.GrigliaNode->item(0, 0)->text(), QStringLiteral("DX (m) "));
        QCOMPARE(f.FindNode->title(), QStringLiteral("Find DX"));
        QVERIFY(SelezioneAttiva());
        QVERIFY(ToggleNodoAttivo());
        QVERIFY(!ToggleBeamAttivo());
        QVERIFY(ListaNodi()(1)->Selezionato);
        QVERIFY(f.OptionQuantN[1]->isEnabled());
    }

    void reactionsDisabledAfterFrequencies() {
        TelaioSemplice();
        Stato().TipoAnalisi = AnalisiFrequenze;
        {
            FrmPeek f;
            QVERIFY(!f.OptionQuantN[1]->isEnabled());
            QCOMPARE(f.windowTitle(), QStringLiteral("Peek: Natural Frequency"));
        }
        Stato().TipoAnalisi = AnalisiLineareStatica;
        FrmPeek g;
        QVERIFY(g.OptionQuantN[1]->isEnabled());
    }

    void tabsRememberTheirObjectAndRow() {
        TelaioSemplice();
        FrmPeek f;
        f.txtNode->setText(QStringLiteral("5"));
        f.TxtNodeInvio();
        QCOMPARE(f.GrigliaNode->item(1, 1)->text(), FormatoLunghezza(ListaNodi()(5)->SnY().Valore));
        f.GrigliaNode->setCurrentCell(1, 1);
        f.GrigliaNodeClick();
        QCOMPARE(f.FindNode->title(), QStringLiteral("Find DY"));
        f.TabStripPeek->setCurrentIndex(1);
        QVERIFY(ToggleBeamAttivo());
        QVERIFY(!ToggleNodoAttivo());
        QCOMPARE(f.txtBeam->text(), QStringLiteral("1"));
        f.txtBeam->setText(QStringLiteral("3"));
        f.TxtBeamInvio();
        QCOMPARE(f.lblNodes->text(), QStringLiteral("[4,5]"));
        QCOMPARE(f.lblProperty->text(), QStringLiteral("1: HEB 200"));
        // Back on the Node tab: the node shown before, its row highlighted again.
        f.TabStripPeek->setCurrentIndex(0);
        QCOMPARE(f.txtNode->text(), QStringLiteral("5"));
        QCOMPARE(f.FindNode->title(), QStringLiteral("Find DY"));
        QCOMPARE(f.GrigliaNode->item(1, 0)->background().color(), QColor(0, 255, 255));
        f.TabStripPeek->setCurrentIndex(1);
        QCOMPARE(f.txtBeam->text(), QStringLiteral("3"));
    }

    void numberBoxesAreForcedIntoTheModel() {
        TelaioSemplice();
        FrmPeek f;
        struct Caso {
            const char* testo;
            const char* dopo;
        };
        const Caso nodi[] = {{"0", "1"}, {"-3", "1"}, {"abc", "1"}, {"99", "5"}, {"1e12", "5"}, {"4", "4"}};
        for (const Caso& c : nodi) {
            f.txtNode->setText(QString::fromLatin1(c.testo));
            f.TxtNodeInvio();
            QCOMPARE(f.txtNode->text(), QString::fromLatin1(c.dopo));
        }
        f.TabStripPeek->setCurrentIndex(1);
        f.txtBeam->setText(QStringLiteral("77"));
        f.TxtBeamInvio();
        QCOMPARE(f.txtBeam->text(), QStringLiteral("3"));
    }

    void endForceGridRowsAndDrift() {
        TelaioSemplice();
        FrmPeek f;
        f.TabStripPeek->setCurrentIndex(1);
        QCOMPARE(f.FindBeam->title(), QStringLiteral("Find N"));
        f.GrigliaBeam->setCurrentCell(7, 1);
        f.GrigliaBeamClick();
        QCOMPARE(f.GrigliaBeam->currentRow(), 3);
        QCOMPARE(f.FindBeam->title(), QStringLiteral("Find M"));
        QCOMPARE(FrmPeek::Memoria().RigaBeam, 3);
        f.FraDriftClick();
        QCOMPARE(f.FindBeam->title(), QStringLiteral("Find Drift"));
        for (int r = 0; r < 8; ++r) QVERIFY(f.GrigliaBeam->item(r, 0)->background().color() != QColor(0, 255, 255));
        // The cantilever has the largest drift magnitude (its tip sinks, no sway: every drift is 0 but rounding)
        f.cmdFindBeam[1]->click();
        QVERIFY(!f.txtBeam->text().isEmpty());
        // "Max" of M on the grid: the largest shown end moment is the
        // simply supported beam's mid-span node.
        f.GrigliaBeam->setCurrentCell(3, 1);
        f.GrigliaBeamClick();
        f.cmdFindBeam[1]->click();
        QVERIFY(f.txtBeam->text() == QStringLiteral("1") || f.txtBeam->text() == QStringLiteral("2"));
    }

    void releaseHidesFindAndAbscissaAndKeepsDrift() {
        TelaioSemplice();
        FrmPeek f;
        f.TabStripPeek->setCurrentIndex(1);
        const QString drift = f.lblDrift[1]->text();
        QVERIFY(!drift.isEmpty());
        f.OptionQuant[3]->click();
        QVERIFY(f.FindBeam->isHidden());
        QVERIFY(f.FrameX->isHidden());
        QCOMPARE(f.lblDrift[1]->text(), drift);
        QCOMPARE(f.GrigliaBeam->item(1, 0)->text(), QStringLiteral("Trans. 1 (m) "));
        QCOMPARE(f.GrigliaBeam->item(1, 1)->text(), FormatoLunghezza(0));
    }

    void diagramsValuesAndTheirSearch() {
        const double w = 10e3;
        TelaioSemplice(w);
        FrmPeek f;
        f.TabStripPeek->setCurrentIndex(1);
        f.OptionQuant[1]->click();
        QCOMPARE(f.FrameDisplay->currentWidget(), f.FrameDiaNVM);
        QVERIFY(!f.FrameX->isHidden());
        QCOMPARE(f.lblX->text(), QStringLiteral("m"));
        // Nothing clicked: "Max" marks the N picture and finds the largest N.
        f.cmdFindBeam[1]->click();
        QCOMPARE(f.FindBeam->title(), QStringLiteral("Find N"));
        QVERIFY(f.Picture1[0]->Evidenziata());
        // The M picture: "Max" finds mid-span of the 6 m beam, w L^2 / 8.
        f.Picture1[2]->Cliccata();
        QCOMPARE(f.FindBeam->title(), QStringLiteral("Find M"));
        QVERIFY(!f.Picture1[0]->Evidenziata());
        f.cmdFindBeam[1]->click();
        const int e = f.txtBeam->text().toInt();
        QVERIFY(e == 1 || e == 2);
        const double x = LeggeLunghezza(f.txtX->text());
        QVERIFY(std::abs(3 * (e - 1) + x - 3) < 1e-3);
        QCOMPARE(f.lblValX[2]->text(), QStringLiteral("M(x) = ") + FormatoMomento(w * 36 / 8) + QStringLiteral(" kNm"));
        QCOMPARE(f.Picture1[2]->Marcatore(), x);
        // Letters in the box: 0 and the values at the start node.
        f.txtX->setText(QStringLiteral("abc"));
        f.TxtXInvio();
        QCOMPARE(f.txtX->text(), QStringLiteral("0"));
        // Beyond the span: the span with three digits.
        f.txtX->setText(QStringLiteral("9"));
        f.TxtXInvio();
        QCOMPARE(f.txtX->text(), FormatoLunghezza(3, 3));
        // Choosing "Dia NVM" again keeps the highlighted picture.
        f.OptionQuant[0]->click();
        f.OptionQuant[1]->click();
        QVERIFY(f.Picture1[2]->Evidenziata());
    }

    void stressDisplay() {
        const double w = 10e3;
        TelaioSemplice(w);
        FrmPeek f;
        f.TabStripPeek->setCurrentIndex(1);
        f.OptionQuant[2]->click();
        QCOMPARE(f.FindBeam->title(), QStringLiteral("Find stress"));
        f.txtX->setText(QStringLiteral("3"));
        f.TxtXInvio();
        // Element 1 ends at mid-span: top fibre -w L^2 / 8 / W.
        QCOMPARE(f.lblSigma[0]->text(), QStringLiteral(" sup = ") + FormatoTensione(-w * 36 / 8 / W) + " MPa");
        f.chkAction[2]->click();
        QCOMPARE(f.lblSigma[0]->text(), QStringLiteral(" sup = ") + FormatoTensione(0) + " MPa");
    }

    void emptyModelAndDeletedProperty() {
        {
            FrmPeek f;
            QCOMPARE(f.txtNode->text(), QString());
            f.cmdFindNode[1]->click();
            f.TabStripPeek->setCurrentIndex(1);
            QCOMPARE(f.txtBeam->text(), QString());
            f.cmdFindBeam[0]->click();
            f.OptionQuant[1]->click();
            f.OptionQuant[2]->click();
        }
        TelaioSemplice();
        ListaProperties().Clear();
        FrmPeek f;
        f.TabStripPeek->setCurrentIndex(1);
        QCOMPARE(f.txtBeam->text(), QStringLiteral("1"));
        QCOMPARE(f.lblProperty->text(), QStringLiteral("1"));
        for (int r = 0; r < 8; ++r) QVERIFY(f.GrigliaBeam->item(r, 1)->text().isEmpty());
        f.OptionQuant[2]->click();
        QVERIFY(f.lblSigma[0]->text().isEmpty());
    }

    void closingLeavesBothPickingsOn() {
        TelaioSemplice();
        auto* f = new FrmPeek;
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->show();
        QVERIFY(!ToggleBeamAttivo());
        f->close();
        QVERIFY(ToggleNodoAttivo());
        QVERIFY(ToggleBeamAttivo());
        QVERIFY(SelezioneAttiva());
        for (const auto& n : ListaNodi()) QVERIFY(!n->Selezionato);
    }

    // A pinned column of eight elements under an axial load P, after linear
    // static and linear buckling; mode 1 shown. With fy2 the upper four
    // elements are of a property 2 of the same section.
    void ColonnaDopoBuckling(const QTemporaryDir& dir, float fy, std::optional<float> fy2 = {}) {
        CartellaLavoro() = dir.path();
        Stato().NomeModello = QStringLiteral("Colonna");
        for (int n = 1; n <= (fy2 ? 2 : 1); ++n) {
            auto p = m.Profilo(n);
            p->CurvaInstab(QString());
            p->fyInstab = n == 1 ? fy : *fy2;
        }
        m.Nodo(0, 0, 1, 1, 0);
        NodoPtr top;
        for (int k = 1; k <= 8; ++k) {
            top = m.Nodo(0, L * k / 8, k == 8 ? 1 : 0, 0, 0);
            m.Elemento_(k, k + 1, fy2 && k > 4 ? 2 : 1);
        }
        m.Carico(top, 1, 0, -P, 0);
        m.Risolvi();
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        Stato().TipoAnalisi = AnalisiBuckling;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, QDir(dir.path()).filePath("Colonna.lsa"));
        Stato().iLoadCaseBuckling = 1;
        Stato().nModiBuckling = 1;
        EseguiAnalisi();
        QCOMPARE(Stato().AnalisiFallita, 0);
        Stato().iResultsCase = 1;
        Stato().GammaM1 = 0;
        msg->registro.clear();
    }

    void instabTabAfterBuckling() {
        QTemporaryDir dir;
        ColonnaDopoBuckling(dir, 275e6);

        FrmPeek f;
        QCOMPARE(f.TabStripPeek->count(), 3);
        f.TabStripPeek->setCurrentIndex(2);
        QCOMPARE(Stato().GammaM1, 1.05f);
        QCOMPARE(f.txtInstab[BoxGammaM1]->text(), QStringLiteral("1.05"));
        QCOMPARE(f.txtInstab[BoxFy]->text(), FormatoTensione(275e6));
        // An empty curve is shown and used as "d".
        QCOMPARE(f.txtInstab[BoxCurva]->text(), QStringLiteral("d"));
        QCOMPARE(f.txtInstab[BoxAlfa]->text(), FormatoNumeroColonna(4, 10, 0.76f));
        QVERIFY(!f.CaricamentoInstab);
        const int scelto = f.txtInstab[BoxElemento]->text().toInt();
        QVERIFY(scelto >= 1 && scelto <= 8);
        // Every value from the logic for that element.
        Elemento& el = *ListaElementi()(scelto);
        const RisultatoInstab r = CalcolaInstab(DatiInstabElemento(el, 275e6, QStringLiteral("d")));
        for (const auto& [box, t] : r.testi) QCOMPARE(f.txtInstab[box]->text(), t);
        QVERIFY2(msg->Testi().isEmpty(), qPrintable(msg->Testi().join(" | ")));

        // A curve that is not one of the five, met by a search: its message,
        // alpha 0, the rest computed.
        el.PropertyEl()->CurvaInstab(QStringLiteral("A"));
        f.cmdFindInstab->click();
        QCOMPARE(msg->Testi(), QStringList{QStringLiteral("Invalid buckling curve for property 1")});
        QCOMPARE(f.txtInstab[BoxCurva]->text(), QStringLiteral("A"));
        QCOMPARE(f.txtInstab[BoxAlfa]->text(), FormatoNumeroColonna(4, 10, 0));
        QVERIFY(!f.txtInstab[BoxScala]->text().isEmpty());
        el.PropertyEl()->CurvaInstab(QString());

        // An element number outside the model: element 1.
        f.txtInstab[BoxElemento]->setText(QStringLiteral("42"));
        f.TxtInstabModificato(BoxElemento);
        QCOMPARE(f.txtInstab[BoxElemento]->text(), QStringLiteral("1"));

        // An element without axial force reached by a pick: the message, and
        // the boxes from the buckling length on keep what they showed.
        Matrice<float> zero(1, 2, 1, 1);
        zero(1, 1) = zero(2, 1) = 0;
        ListaElementi()(2)->ImpostaForzaAssialeInstab(zero);
        const QString lcr = f.txtInstab[BoxLcr]->text(), chi = f.txtInstab[BoxChi]->text();
        msg->registro.clear();
        ElementoCorrente() = ListaElementi()(2);
        f.AggiornaPeek();
        QCOMPARE(msg->Testi(), QStringList{QStringLiteral("Errore in AggiornaPeekInstab")});
        QCOMPARE(f.txtInstab[BoxN]->text(), FormatoForza(0));
        QCOMPARE(f.txtInstab[BoxLcr]->text(), lcr);
        QCOMPARE(f.txtInstab[BoxChi]->text(), chi);

        // "Set Deform Scale" after typing 2,5 with the comma as separator.
        SeparatoriProvvisori sep(u',', u'.');
        int ridisegni = 0;
        f.RidisegnaModello = [&ridisegni] { ++ridisegni; };
        f.txtInstab[BoxScala]->setText(QStringLiteral("2,5"));
        f.cmdSetDeformScale->click();
        QCOMPARE(Stato().ScalaDeformataImp(1).toString(), QStringLiteral("Absolute"));
        QCOMPARE(Stato().ScalaDeformataImp(2).toDouble(), 2.5);
        QCOMPARE(ridisegni, 1);
        CartellaLavoro().clear();
    }

    // A property without fy stops the opening search with its message; the
    // boxes still answer: typing fy stores it and gives the check, and the
    // search then finds the member without a further message.
    void instabAnswersAfterTheNullYieldStressMessage() {
        QTemporaryDir dir;
        ColonnaDopoBuckling(dir, 0);
        FrmPeek f;
        f.TabStripPeek->setCurrentIndex(2);
        QCOMPARE(msg->Conta(QStringLiteral("Null yield stress fy in property 1")), 1);
        QVERIFY(f.txtInstab[BoxElemento]->text().isEmpty());

        f.txtInstab[BoxFy]->clear();
        QTest::keyClicks(f.txtInstab[BoxFy], QStringLiteral("235"));
        QCOMPARE(ListaProperties().Item(1)->fyInstab, 235e6f);
        QCOMPARE(f.txtInstab[BoxElemento]->text(), QStringLiteral("1"));
        const RisultatoInstab r =
            CalcolaInstab(DatiInstabElemento(*ListaElementi()(1), 235e6, QStringLiteral("d")));
        for (const auto& [box, t] : r.testi) QCOMPARE(f.txtInstab[box]->text(), t);
        // Every element carries P: N = -P and sigma,N = -P / A in the boxes.
        QCOMPARE(f.txtInstab[BoxN]->text(), FormatoForza(-100e3));

        msg->registro.clear();
        f.cmdFindInstab->click();
        QVERIFY2(msg->Testi().isEmpty(), qPrintable(msg->Testi().join(" | ")));
        QVERIFY(!f.txtInstab[BoxElemento]->text().isEmpty());

        // A beam number typed is taken too.
        f.txtInstab[BoxElemento]->clear();
        QTest::keyClicks(f.txtInstab[BoxElemento], QStringLiteral("5"));
        QCOMPARE(f.txtInstab[BoxElemento]->text(), QStringLiteral("5"));
        QCOMPARE(FrmPeek::Memoria().ElementoPeek, 5);
        CartellaLavoro().clear();
    }

    // Two properties without fy: the opening names property 1 once; typing
    // 235 in fy opens no box, every key reaches the box and the check is
    // made with 235 MPa; an element of property 2 shows no check until its
    // own fy is typed; the search then checks with the fy of the property of
    // the element it finds, not with the one left in the box.
    void typingFyWithTwoNullYieldStressesOpensNoBox() {
        QTemporaryDir dir;
        ColonnaDopoBuckling(dir, 0, 0.0f);
        FrmPeek f;
        f.TabStripPeek->setCurrentIndex(2);
        QCOMPARE(msg->Testi(), QStringList{QStringLiteral("Null yield stress fy in property 1")});
        msg->registro.clear();

        QLineEdit* fy = f.txtInstab[BoxFy];
        Digita(fy, QStringLiteral("235"));
        QVERIFY2(msg->Testi().isEmpty(), qPrintable(msg->Testi().join(" | ")));
        QCOMPARE(fy->text(), QStringLiteral("235"));
        QCOMPARE(ListaProperties().Item(1)->fyInstab, 235e6f);
        QCOMPARE(ListaProperties().Item(2)->fyInstab, 0.0f);
        QCOMPARE(f.txtInstab[BoxElemento]->text(), QStringLiteral("1"));
        QVERIFY2(Vicino(f.txtInstab[BoxAlfaUlt], AlfaUlt(235e6)), qPrintable(f.txtInstab[BoxAlfaUlt]->text()));
        QVERIFY2(Vicino(f.txtInstab[BoxAlfaCr], AlfaCr()), qPrintable(f.txtInstab[BoxAlfaCr]->text()));
        QVERIFY2(Vicino(f.txtInstab[BoxLambda], std::sqrt(AlfaUlt(235e6) / AlfaCr())),
                 qPrintable(f.txtInstab[BoxLambda]->text()));

        // Element 6 is of property 2: its fy (none) in the box, no check.
        Digita(f.txtInstab[BoxElemento], QStringLiteral("6"));
        QVERIFY2(msg->Testi().isEmpty(), qPrintable(msg->Testi().join(" | ")));
        QCOMPARE(NumeroDaTesto(fy->text()), 0.0);
        QCOMPARE(f.txtInstab[BoxN]->text(), FormatoForza(-P));
        for (int b : {BoxAlfaUlt, BoxLambda, BoxAlfa, BoxChi, BoxE0d, BoxScala})
            QVERIFY2(f.txtInstab[b]->text().isEmpty(), qPrintable(QString::number(b) + ": " + f.txtInstab[b]->text()));

        Digita(fy, QStringLiteral("355"));
        QVERIFY2(msg->Testi().isEmpty(), qPrintable(msg->Testi().join(" | ")));
        QCOMPARE(ListaProperties().Item(2)->fyInstab, 355e6f);
        QCOMPARE(ListaProperties().Item(1)->fyInstab, 235e6f);
        QVERIFY2(Vicino(f.txtInstab[BoxAlfaUlt], AlfaUlt(355e6)), qPrintable(f.txtInstab[BoxAlfaUlt]->text()));
        QVERIFY(!f.txtInstab[BoxScala]->text().isEmpty());

        // The most compressed relative to its fy is of property 1.
        f.cmdFindInstab->click();
        QVERIFY2(msg->Testi().isEmpty(), qPrintable(msg->Testi().join(" | ")));
        const int scelto = f.txtInstab[BoxElemento]->text().toInt();
        QVERIFY2(scelto >= 1 && scelto <= 4, qPrintable(f.txtInstab[BoxElemento]->text()));
        QCOMPARE(NumeroDaTesto(fy->text()), 235.0);
        QVERIFY2(Vicino(f.txtInstab[BoxAlfaUlt], AlfaUlt(235e6)), qPrintable(f.txtInstab[BoxAlfaUlt]->text()));
        CartellaLavoro().clear();
    }

    // The opening search checks the member it finds with the fy of that
    // member's property, whichever element the box was filled from.
    void openingChecksWithTheFyOfTheFoundMembersProperty() {
        struct Caso {
            float fy1, fy2;
            int primo, ultimo; // the elements of the weaker property
        };
        for (const Caso c : {Caso{355e6f, 235e6f, 5, 8}, Caso{235e6f, 355e6f, 1, 4}}) {
            cleanup();
            init();
            QTemporaryDir dir;
            ColonnaDopoBuckling(dir, c.fy1, c.fy2);
            FrmPeek f;
            f.TabStripPeek->setCurrentIndex(2);
            const QString nome = QStringLiteral("fy %1/%2").arg(c.fy1).arg(c.fy2);
            QVERIFY2(msg->Testi().isEmpty(), qPrintable(nome + ": " + msg->Testi().join(" | ")));
            const int scelto = f.txtInstab[BoxElemento]->text().toInt();
            QVERIFY2(scelto >= c.primo && scelto <= c.ultimo, qPrintable(nome));
            QCOMPARE(NumeroDaTesto(f.txtInstab[BoxFy]->text()), 235.0);
            QVERIFY2(Vicino(f.txtInstab[BoxAlfaUlt], AlfaUlt(235e6)),
                     qPrintable(nome + ": " + f.txtInstab[BoxAlfaUlt]->text()));
            CartellaLavoro().clear();
        }
    }

    // Three hundred variants of the column: random yield stresses of its two
    // properties (same section) and a random property for each element. The
    // search, an element typed and a new fy typed are each checked with the
    // fy of the shown element's own property: alpha,ult,k = fy A / P by hand.
    void checkTakesTheOwnFyOnRandomVariants() {
        QTemporaryDir dir;
        ColonnaDopoBuckling(dir, 235e6f, 355e6f);
        std::mt19937 gen(45);
        std::uniform_int_distribution<int> mpa(100, 500), elemento(1, 8);
        std::bernoulli_distribution seconda(0.5);
        auto fyDi = [](int k) { return double(ListaElementi()(k)->PropertyEl()->fyInstab); };
        for (int v = 0; v < 300; ++v) {
            const QString nome = QStringLiteral("variant %1").arg(v);
            for (int n : {1, 2}) ListaProperties().Item(n)->fyInstab = float(mpa(gen)) * 1e6f;
            double minimo = 1e30;
            for (const auto& el : ListaElementi()) {
                el->iProperty = seconda(gen) ? 2 : 1;
                minimo = std::min(minimo, double(el->PropertyEl()->fyInstab));
            }
            FrmPeek::Memoria() = {};
            ElementoCorrente() = nullptr;
            Stato().GammaM1 = 0;
            FrmPeek f;
            f.TabStripPeek->setCurrentIndex(2);
            QVERIFY2(msg->Testi().isEmpty(), qPrintable(nome + ": " + msg->Testi().join(" | ")));
            const int k = f.txtInstab[BoxElemento]->text().toInt();
            QVERIFY2(k >= 1 && k <= 8, qPrintable(nome));
            QVERIFY2(fyDi(k) == minimo, qPrintable(nome));
            QVERIFY2(NumeroDaTesto(f.txtInstab[BoxFy]->text()) * 1e6 == fyDi(k), qPrintable(nome));
            QVERIFY2(Vicino(f.txtInstab[BoxAlfaUlt], AlfaUlt(fyDi(k))), qPrintable(nome));

            const int j = elemento(gen);
            Digita(f.txtInstab[BoxElemento], QString::number(j));
            QVERIFY2(NumeroDaTesto(f.txtInstab[BoxFy]->text()) * 1e6 == fyDi(j), qPrintable(nome));
            QVERIFY2(Vicino(f.txtInstab[BoxAlfaUlt], AlfaUlt(fyDi(j))), qPrintable(nome));

            const int nuovo = mpa(gen);
            const int altra = ListaElementi()(j)->iProperty == 1 ? 2 : 1;
            const float fyAltra = ListaProperties().Item(altra)->fyInstab;
            Digita(f.txtInstab[BoxFy], QString::number(nuovo));
            QVERIFY2(fyDi(j) == nuovo * 1e6, qPrintable(nome));
            QVERIFY2(ListaProperties().Item(altra)->fyInstab == fyAltra, qPrintable(nome));
            QVERIFY2(Vicino(f.txtInstab[BoxAlfaUlt], AlfaUlt(nuovo * 1e6)), qPrintable(nome));
            QVERIFY2(msg->Testi().isEmpty(), qPrintable(nome + ": " + msg->Testi().join(" | ")));
        }
        CartellaLavoro().clear();
    }

    // Whatever is half typed in a box, no box opens and no check made with
    // other data stays shown: a division by zero (gamma,M1 0, an element
    // without axial force), a curve not among the five, an empty fy leave
    // the check empty; the value completed gives it back. The message of a
    // property without fy comes at the next search.
    void typingNeverOpensABoxNorLeavesAStaleCheck() {
        QTemporaryDir dir;
        ColonnaDopoBuckling(dir, 235e6);
        FrmPeek f;
        f.TabStripPeek->setCurrentIndex(2);
        Matrice<float> zero(1, 2, 1, 1);
        zero(1, 1) = zero(2, 1) = 0;
        ListaElementi()(2)->ImpostaForzaAssialeInstab(zero);
        Digita(f.txtInstab[BoxElemento], QStringLiteral("3"));
        msg->registro.clear();
        struct Caso {
            int box;
            const char* testo;
            bool vuoto;
        };
        const Caso casi[] = {
            {BoxGammaM1, "0", true},  {BoxGammaM1, "0.9", false}, {BoxCurva, "x", true},
            {BoxCurva, "", false},    {BoxCurva, "b", false},     {BoxFy, "", true},
            {BoxFy, "275", false},    {BoxElemento, "2", true},   {BoxElemento, "3", false},
        };
        for (const Caso& c : casi) {
            const QString nome = QStringLiteral("box %1 \"%2\"").arg(c.box).arg(QLatin1String(c.testo));
            Digita(f.txtInstab[c.box], QString::fromLatin1(c.testo));
            QVERIFY2(msg->Testi().isEmpty(), qPrintable(nome + ": " + msg->Testi().join(" | ")));
            QCOMPARE(f.txtInstab[c.box]->text(), QString::fromLatin1(c.testo));
            for (int b : {BoxE0d, BoxScala})
                QVERIFY2(f.txtInstab[b]->text().isEmpty() == c.vuoto,
                         qPrintable(nome + QStringLiteral(": box %1 \"%2\"").arg(b).arg(f.txtInstab[b]->text())));
        }
        QCOMPARE(Stato().GammaM1, 0.9f);
        QCOMPARE(ListaProperties().Item(1)->fyInstab, 275e6f);
        QCOMPARE(ListaProperties().Item(1)->CurvaInstab(), QStringLiteral("b"));
        QCOMPARE(f.txtInstab[BoxAlfa]->text(), FormatoNumeroColonna(4, 10, 0.34f));

        // fy 0 typed: no box; the search names the property, once.
        Digita(f.txtInstab[BoxFy], QStringLiteral("0"));
        QVERIFY(msg->Testi().isEmpty());
        f.cmdFindInstab->click();
        QCOMPARE(msg->Testi(), QStringList{QStringLiteral("Null yield stress fy in property 1")});
        CartellaLavoro().clear();
    }

    // At its first size the window shows every row of its grids: the end
    // moment at the end node is not behind a scroll bar.
    void gridsShowAllTheirRowsAtTheFirstSize() {
        TelaioSemplice();
        FrmPeek f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        for (QTableWidget* g : {f.GrigliaNode, f.GrigliaBeam}) {
            f.TabStripPeek->setCurrentIndex(g == f.GrigliaNode ? 0 : 1);
            QApplication::processEvents();
            QVERIFY2(g->isVisible(), qPrintable(g->objectName()));
            QCOMPARE(g->verticalScrollBar()->maximum(), 0);
            const int ultima = g->rowCount() - 1;
            QVERIFY2(g->rowViewportPosition(ultima) + g->rowHeight(ultima) <= g->viewport()->height(),
                     qPrintable(g->objectName()));
            QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
        }
        QVERIFY(!f.GrigliaBeam->item(7, 1)->text().isEmpty());
    }

    void instabOnATrussOnlyModel() {
        m.Sezione(1, E, A, J, 1)->fyInstab = 235e6;
        m.Nodo(0, 0, 1, 1, 1);
        m.Nodo(3, 0, 0, 1, 1);
        m.Elemento_(1, 2);
        Stato().TipoAnalisi = AnalisiBuckling;
        Stato().nSoluzioni = 1;
        Stato().iResultsCase = 1;
        FrmPeek f;
        f.TabStripPeek->setCurrentIndex(2);
        QVERIFY(!f.lblSoloTruss->isHidden());
        f.cmdFindInstab->click();
        QVERIFY(f.txtInstab[BoxN]->text().isEmpty());
    }
};

QTEST_MAIN(FrmPeekTest)
#include "frmpeek_qtest.moc"
