// The external-solver runs end to end through the main window, with the
// test stand-in as the user's launcher in the solver folder of a temporary
// data folder: a cantilever solved linear static, pushover and nonlinear
// dynamic, checked against hand values; then each way a run can fail, which
// must leave the older result file as it was and results mode off.
#include "common/DialoghiFile.h"
#include "common/FigliPerTipo.h"
#include "common/Shell.h"
#include "common/Unita.h"
#include "model/Elementi.h"
#include "model/Modello.h"
#include "model/Nodi.h"
#include "model/Properties.h"
#include "model/Property.h"
#include "model/FileModello.h"
#include "model/StatoModello.h"
#include "results/FileRisultati.h"
#include "nonlinear/FrmDrain.h"
#include "results/FrmGraph.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmInfor.h"
#include "shell/MDIFormMain.h"

#include "model/AzzeraModello.h"
#include "AvvioFinestra.h"
#include "CartellaSolutore.h"
#include "DialoghiFinti.h"
#include "MessaggiRegistrati.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <deque>

using namespace brumak;

namespace {

// The cantilever (N, m): E = 2e11, I = 1e-4 (EI = 2e7), L = 3, yield moment
// 1e5, tip load 1e4 in X in load case 2, tip mass 2000 kg.
constexpr double E = 2e11, Jota = 1e-4, L = 3, My = 1e5, P = 1e4, Massa = 2000;
constexpr double EI = E * Jota;

using test::DialoghiFinti;

using test::CartellaSolutore;
using test::Scrivi;

QByteArray Leggi(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The cantilever in place of the loaded model (its name and folder stay):
// node 1 (0, 0) fixed, node 2 (0, L); load case 1 empty, case 2 the tip load.
void Mensola() {
    AzzeraCollezioniModello();
    ListaProperties().Clear();
    auto& s = Stato();
    auto p = std::make_shared<Property>();
    p->iProp = 1;
    p->E = E;
    p->Area = 1e-2;
    p->Jota = Jota;
    p->nU = 0.3;
    p->YieldSrf = 1;
    p->My_pos = My;
    p->My_neg = -My;
    p->Altezze.Add(0.15f);
    p->Altezze.Add(-0.15f);
    ListaProperties().Add(p, QStringLiteral("1"));
    for (int k = 1; k <= 2; ++k) {
        auto n = std::make_shared<Nodo>();
        n->iNodo = k;
        n->y = (k - 1) * L;
        if (k == 1) n->Dx = n->Dy = n->r = 1;
        else n->MassX = Massa;
        ListaNodi().Add(n);
    }
    auto e = std::make_shared<Elemento>();
    e->iElemento = 1;
    e->iStart = 1;
    e->iEnd = 2;
    e->iProperty = 1;
    ListaElementi().Add(e);
    s.nLoadCases = 2;
    s.NomiLoadCases.ReDim(0, 2);
    s.NomiLoadCases(1) = QStringLiteral("Dead");
    s.NomiLoadCases(2) = QStringLiteral("Push");
    s.AccLoadCases.ReDim(1, 2, 1, 2);
    ListaNodi().AggiornaLoadCases(2);
    ListaElementi().AggiornaLoadCases(2);
    ListaNodi().Item(2)->Carico(2).Fx = P;
}

template <class W> W* Controllo(QWidget* f, const char* nome) {
    W* w = Figlio<W>(*f, QString::fromLatin1(nome));
    if (!w) qWarning("control %s missing", nome);
    return w;
}

void Scegli(QWidget* f, const char* combo, int p) {
    auto* c = Controllo<QComboBox>(f, combo);
    c->setCurrentIndex(p);
    emit c->activated(p);
}

void Testo(QWidget* f, const char* box, const QString& t) { Controllo<QLineEdit>(f, box)->setText(t); }

} // namespace

class SolutoreStandInTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<DialoghiFinti> dialoghi;
    std::unique_ptr<MDIFormMain> w;

    QString Modello(const char* est) const { return QDir(dir.path()).filePath(QStringLiteral("Mensola") + QLatin1String(est)); }
    static FrmDrain* Opzioni() { return qobject_cast<FrmDrain*>(FormStrumenti()); }

    // The main window with a saved model named Mensola in the temporary
    // folder, then the cantilever in its place.
    void Apri() {
        dialoghi = std::make_unique<DialoghiFinti>();
        w = std::make_unique<MDIFormMain>();
        test::AvviaFinestra(*w);
        QVERIFY(test::ApriCopia(*w, *dialoghi, QStringLiteral(BRUMAK_DATA "/../examples/Portal.bmk"), Modello(".bmk")));
        QCOMPARE(Stato().NomeModello, QStringLiteral("Mensola"));
        Mensola();
    }

    // The options window of a Drain Solver menu item.
    FrmDrain* Voce(int voce) {
        w->Voce("mnuDrainItem", voce)->trigger();
        return Opzioni();
    }

    FrmDrain* LinearStatic() {
        FrmDrain* f = Voce(0);
        if (f) Scegli(f, "comboLoads_0", 1);
        return f;
    }

    // Solve and wait for the run's end: the window is unloaded when the
    // solver ran, accepted or not.
    void Risolvi(FrmDrain* f, int frame) {
        QPointer<FrmDrain> p(f);
        Controllo<QPushButton>(f, qPrintable(QStringLiteral("cmdSolve_%1").arg(frame)))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!p, 30000);
        QVERIFY(!Opzioni());
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir.isValid());
    }
    void init() {
        qunsetenv("BRUMAK_STANDIN");
        test::AzzeraModelloFinestra();
        QDir().mkpath(CartellaSolutore());
        Scrivi(CartellaSolutore() + QStringLiteral("D2DX.EXE"), "");
        QFile::remove(CartellaSolutore() + QStringLiteral("D2DX.BAT"));
        QVERIFY(QFile::copy(QStringLiteral(BRUMAK_STANDIN_EXE), CartellaSolutore() + QStringLiteral("D2DX.BAT")));
    }
    void cleanup() {
        qunsetenv("BRUMAK_STANDIN");
        if (auto* g = FrmGraph::Istanza()) g->close();
        MostraFinestraInPrimoPiano(nullptr);

        w.reset();
        dialoghi.reset();
        QDir(CartellaSolutore()).removeRecursively();
    }

    void linearStaticCantilever() {
        Apri();
        test::MessaggiRegistrati msg;
        Scrivi(Modello(".lsa"), "older result");
        FrmDrain* f = LinearStatic();
        QVERIFY2(f, qPrintable(msg.Testi().join('|')));
        Risolvi(f, 0);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(msg.registro.empty(), qPrintable(msg.Testi().join('|')));
        auto& s = Stato();
        QVERIFY(s.ModoRisultati);
        QVERIFY(Leggi(Modello(".lsa")) != "older result");
        QVERIFY(QFile::exists(Modello("-ech.lsa")));
        QVERIFY(QFile::exists(Modello("-eng.lsa")));
        QCOMPARE(s.iLoadCase, 2);
        const double tip = P * L * L * L / (3 * EI);
        QVERIFY2(std::abs(s.Spost(4, 2) - tip) <= 1e-5 * tip, qPrintable(QString::number(s.Spost(4, 2))));
        s.iResultsCase = 2;
        const double base = ListaElementi().Item(1)->Iperstat(3).Valore;
        QVERIFY2(std::abs(base - P * L) <= 1e-5 * P * L, qPrintable(QString::number(base)));
    }

    void pushoverCantilever() {
        Apri();
        test::MessaggiRegistrati msg;
        FrmDrain* f = Voce(2);
        QVERIFY2(f, qPrintable(msg.Testi().join('|')));
        Scegli(f, "comboLoads_7", 0);
        Scegli(f, "comboLoads_8", 1);
        Testo(f, "txtPO", QStringLiteral("2"));
        Testo(f, "txtStepPO", QStringLiteral("0.004"));
        Testo(f, "txtTotPO", QStringLiteral("0.04"));
        Risolvi(f, 7);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(msg.registro.empty(), qPrintable(msg.Testi().join('|')));
        auto& s = Stato();
        QVERIFY(s.ModoRisultati);
        QVERIFY(QFile::exists(Modello(".poa")));
        QVERIFY(QFile::exists(Modello("-ech.poa")));
        QVERIFY(QFile::exists(Modello("-eng.poa")));
        // The initial state and ten steps of 4 mm; yield at d_y = My L^2 / 3EI
        // = 15 mm, so the fourth step (16 mm, result step 5) is the first past it.
        QCOMPARE(s.nSoluzioni, 11);
        QCOMPARE(s.TabellaPassi(1, 2), 0.0);
        const double dy = My * L * L / (3 * EI);
        const double lambdaY = My / (P * L);
        for (int k = 2; k <= 11; ++k) {
            const double d = 0.004 * (k - 1);
            const double lambda = d <= dy ? d / (P * L * L * L / (3 * EI)) : lambdaY;
            QVERIFY2(std::abs(s.TabellaPassi(k, 2) - lambda) <= 1e-5 * lambda, qPrintable(QString::number(k)));
            QVERIFY2(std::abs(s.Spost(4, k) - d) <= 1e-5 * d, qPrintable(QString::number(k)));
        }
        QCOMPARE(s.PassoPrimaCerniera, 5);
        s.iResultsCase = 11;
        auto& e = *ListaElementi().Item(1);
        const double rot = (0.04 - dy) / L;
        QVERIFY2(std::abs(e.HingeRot(1) - rot) <= 1e-5 * rot, qPrintable(QString::number(e.HingeRot(1))));

        // The capacity curve of the control node.
        w->Pulsante("ToolbarUp", "Graphs")->trigger();
        QWidget* richiesta = FormStrumenti();
        QVERIFY(richiesta);
        Testo(richiesta, "txtNode", QStringLiteral("2"));
        Controllo<QPushButton>(richiesta, "cmdOKGraph_0")->click();
        QVERIFY2(msg.registro.empty(), qPrintable(msg.Testi().join('|')));
        QTRY_VERIFY(FrmGraph::Istanza() && FrmGraph::Istanza()->isVisible());
    }

    void nonlinearDynamicCantilever() {
        Apri();
        test::MessaggiRegistrati msg;
        // A ground acceleration rising linearly from 0 to 1 over 1 s.
        auto& s = Stato();
        s.nPuntiAccelerogramma = 2;
        s.Accelerogramma.ReDim(1, 2, 1, 2);
        s.Accelerogramma(2, 1) = 1;
        s.Accelerogramma(2, 2) = 1;
        s.TitoliAccelerogramma = Vettore<QString>{QStringLiteral("Ramp"), QString()};
        s.VelocitaPassi.ReDim(1, 1, 1, 1);
        s.VelocitaPassi(1, 1) = 7;
        FrmDrain* f = Voce(8);
        QVERIFY2(f, qPrintable(msg.Testi().join('|')));
        QCOMPARE(s.TipoAnalisi, 6);
        Testo(f, "txtTot", QStringLiteral("1"));
        Testo(f, "txtTimeX", QStringLiteral("0.01"));
        Testo(f, "txtAccX", QStringLiteral("1"));
        Testo(f, "txtAccY", QStringLiteral("0"));
        Controllo<QRadioButton>(f, "optStep_1")->click();
        Testo(f, "txtDynOut_1", QStringLiteral("0.1"));
        Controllo<QCheckBox>(f, "chkRisDin_1")->setChecked(true);
        Controllo<QCheckBox>(f, "chkRisDin_2")->setChecked(false);
        Controllo<QCheckBox>(f, "chkRisDin_3")->setChecked(true);
        Risolvi(f, 5);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(msg.registro.empty(), qPrintable(msg.Testi().join('|')));
        QVERIFY(s.ModoRisultati);
        QVERIFY(QFile::exists(Modello(".nda")));
        // Ten output steps of 0.1 s and the initial state.
        QCOMPARE(s.nSoluzioni, 11);
        QCOMPARE(s.Spost.UBound(2), 11);
        QCOMPARE(s.AccelerazioniPassi.UBound(2), 11);
        QCOMPARE(s.VelocitaPassi(1, 1), 7.0f); // not asked: left as it was
        // Quasi-static: the tip follows -m a(t) L^3 / 3EI.
        const double u0 = -Massa * L * L * L / (3 * EI);
        for (int k = 2; k <= 11; ++k) {
            const double t = 0.1 * (k - 1);
            QVERIFY2(std::abs(s.TabellaPassi(k, 1) - t) <= 1e-6, qPrintable(QString::number(k)));
            QVERIFY2(std::abs(s.Spost(4, k) - t * u0) <= 1e-5 * std::abs(u0), qPrintable(QString::number(k)));
            // A straight record has no second derivative.
            QVERIFY2(std::abs(s.AccelerazioniPassi(4, k)) <= 1e-6 * std::abs(u0), qPrintable(QString::number(k)));
        }
    }

    // A saved model that kept "no displacements" for the dynamic runs is
    // reopened; after a pushover in the same session, the nonlinear dynamic
    // run with the settings as they came asks for displacements, and its
    // own displacements (not the pushover's) are imported and charted.
    void dynamicRunAfterPushoverShowsItsOwnDisplacements() {
        Apri();
        test::MessaggiRegistrati msg;
        auto& s = Stato();
        s.nPuntiAccelerogramma = 2;
        s.Accelerogramma.ReDim(1, 2, 1, 2);
        s.Accelerogramma(2, 1) = 1;
        s.Accelerogramma(2, 2) = 1;
        s.TitoliAccelerogramma = Vettore<QString>{QStringLiteral("Ramp"), QString()};
        s.RisultatiDinamica = Vettore<int>{0, 0, 0};
        s.RisultatoDinGrafico = 1;
        QVERIFY(SalvaModello(Modello(".bmk")));
        QVERIFY(Leggi(Modello(".bmk")).contains("\r\n0,0,0,1\r\n"));
        dialoghi->risposte.push_back(Modello(".bmk"));
        w->FileOpen();
        QCOMPARE(ListaNodi().Count(), 2);
        QCOMPARE(s.RisultatiDinamica(1), 1);
        QCOMPARE(s.nPuntiAccelerogramma, 2);
        Mensola(); // the hand-built section, as the file cannot rebuild it
        msg.registro.clear();

        FrmDrain* f = Voce(2);
        QVERIFY2(f, qPrintable(msg.Testi().join('|')));
        Scegli(f, "comboLoads_7", 0);
        Scegli(f, "comboLoads_8", 1);
        Testo(f, "txtPO", QStringLiteral("2"));
        Testo(f, "txtStepPO", QStringLiteral("0.004"));
        Testo(f, "txtTotPO", QStringLiteral("0.04"));
        Risolvi(f, 7);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(s.TipoAnalisi, 7);
        QVERIFY(std::abs(s.Spost(4, 3) - 0.008) <= 1e-8);

        f = Voce(8);
        QVERIFY2(f, qPrintable(msg.Testi().join('|')));
        auto* spostamenti = Controllo<QCheckBox>(f, "chkRisDin_1");
        QVERIFY(spostamenti->isChecked());
        QVERIFY(!spostamenti->isEnabled());
        Testo(f, "txtTot", QStringLiteral("1"));
        Testo(f, "txtTimeX", QStringLiteral("0.01"));
        Testo(f, "txtAccX", QStringLiteral("1"));
        Testo(f, "txtAccY", QStringLiteral("0"));
        Controllo<QRadioButton>(f, "optStep_1")->click();
        Testo(f, "txtDynOut_1", QStringLiteral("0.1"));
        Risolvi(f, 5);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(msg.registro.empty(), qPrintable(msg.Testi().join('|')));
        QCOMPARE(s.TipoAnalisi, 6);
        QVERIFY(s.ModoRisultati);
        // Asked of the solver, and written by it.
        const QByteArray input = Leggi(CartellaSolutore() + QStringLiteral("Drain.inp"));
        QVERIFY2(input.contains("\r\nNSD"), input.constData());
        QCOMPARE(s.nSoluzioni, 11);
        QCOMPARE(s.Spost.UBound(2), 11);
        // Quasi-static: the tip follows -m a(t) L^3 / 3EI, a(t) = t.
        const double u0 = -Massa * L * L * L / (3 * EI);
        for (int k = 1; k <= 11; ++k) {
            const double atteso = 0.1 * (k - 1) * u0;
            QVERIFY2(std::abs(s.Spost(4, k) - atteso) <= 1e-5 * std::abs(u0), qPrintable(QString::number(k)));
        }
        // The same steps in the result file: reread, they are this run's.
        s.Spost.ReDim(1, 6, 1, 1);
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, Modello(".nda"));
        QCOMPARE(s.AnalisiFallita, 0);
        QCOMPARE(s.Spost.UBound(2), 11);
        QVERIFY(std::abs(s.Spost(4, 11) - u0) <= 1e-5 * std::abs(u0));

        // The displacement chart of the tip: DX in m against time.
        w->Pulsante("ToolbarUp", "Graphs")->trigger();
        QWidget* richiesta = FormStrumenti();
        QVERIFY(richiesta);
        auto* opzione = Controllo<QRadioButton>(richiesta, "optRes_1");
        QVERIFY(opzione && opzione->isEnabled() && opzione->isChecked());
        Testo(richiesta, "txtNode", QStringLiteral("2"));
        Controllo<QRadioButton>(richiesta, "optDispl_0")->click();
        Controllo<QRadioButton>(richiesta, "optXAxis_1")->click(); // time
        Controllo<QPushButton>(richiesta, "cmdOKGraph_0")->click();
        QVERIFY2(msg.registro.empty(), qPrintable(msg.Testi().join('|')));
        QTRY_VERIFY(FrmGraph::Istanza() && FrmGraph::Istanza()->isVisible());
        const GraficoXY& g = FrmGraph::Istanza()->Logica().Grafico;
        QCOMPARE(g.Righe(), 11);
        for (int k = 1; k <= 11; ++k) {
            const double t = 0.1 * (k - 1);
            QVERIFY2(std::abs(g.Valore(k, 1) - t) <= 1e-6, qPrintable(QString::number(k)));
            QVERIFY2(std::abs(g.Valore(k, 2) - t * u0) <= 1e-5 * std::abs(u0), qPrintable(QString::number(k)));
        }
    }

    void failedRunsLeaveTheOlderResult() {
        Apri();
        const QString usr = CartellaSolutore() + QStringLiteral("Mensola.usr");
        const struct {
            const char* modo;
            QString messaggio;
        } casi[] = {
            {"noecho", QStringLiteral("FATAL ERROR!\r\nFile: Mensola.ECH not found!")},
            {"nousr", QStringLiteral("ERROR: File ") + usr + QStringLiteral(" not found.")},
            // Title, two nodes and the element: the file ends at line 3.
            {"truncate", QStringLiteral("Error reading file ") + usr + QStringLiteral(" at line 4.")},
            {"crash", QStringLiteral("The solver's launcher D2DX.BAT ended abnormally")},
        };
        for (const auto& c : casi) {
            Scrivi(Modello(".lsa"), "older result");
            w->AbilitaRisultati(false);
            qputenv("BRUMAK_STANDIN", c.modo);
            test::MessaggiRegistrati msg;
            FrmDrain* f = LinearStatic();
            QVERIFY2(f, c.modo);
            Risolvi(f, 0);
        if (QTest::currentTestFailed()) return;
            QVERIFY2(msg.Contiene(c.messaggio), qPrintable(QLatin1String(c.modo) + ": " + msg.Testi().join('|')));
            QCOMPARE(Leggi(Modello(".lsa")), QByteArray("older result"));
            QVERIFY2(!Stato().ModoRisultati, c.modo);
            QCOMPARE(Stato().AnalisiFallita, -1);
            MostraFinestraInPrimoPiano(nullptr);
        }
    }

    void missingOrUnusableSolverFiles() {
        Apri();
        const QString exe = CartellaSolutore() + QStringLiteral("D2DX.EXE");
        const QString bat = CartellaSolutore() + QStringLiteral("D2DX.BAT");
        const auto prova = [&](const char* nome, const QString& atteso, bool finestraAperta) {
            Scrivi(Modello(".lsa"), "older result");
            test::MessaggiRegistrati msg;
            QPointer<FrmDrain> f = Voce(0);
            QTest::qWait(0); // a window without its solver closes at once
            if (f && f->isVisible()) {
                Scegli(f, "comboLoads_0", 1);
                Controllo<QPushButton>(f, "cmdSolve_0")->click();
            }
            QVERIFY2(msg.Testi().size() == 1, qPrintable(msg.Testi().join(QLatin1Char('|'))));
            QVERIFY2(msg.Testi().first().startsWith(atteso), qPrintable(QLatin1String(nome) + ": " + msg.Testi().first()));
            if (finestraAperta) QVERIFY2(f && f->isVisible(), nome);
            else QTRY_VERIFY(!f || !f->isVisible());
            QCOMPARE(Leggi(Modello(".lsa")), QByteArray("older result"));
            QVERIFY2(!Stato().ModoRisultati, nome);
            MostraFinestraInPrimoPiano(nullptr);
        };
        // Both missing: only the solver is reported.
        QFile::remove(exe);
        QFile::remove(bat);
        prova("no solver", QStringLiteral("File ") + exe + QStringLiteral(" not found."), false);
        Scrivi(exe, "");
        prova("no launcher", QStringLiteral("File ") + bat + QStringLiteral(" not found."), false);
        Scrivi(bat, "#!/bin/sh\nexit 0\n"); // not executable
        prova("launcher not executable", QStringLiteral("Error calling Shell(\"D2DX.BAT\", vbNormalFocus)"), true);
    }

    void cancelWhileTheSolverRuns() {
        Apri();
        Scrivi(Modello(".lsa"), "older result");
        qputenv("BRUMAK_STANDIN", "slow=30");
        test::MessaggiRegistrati msg;
        QPointer<FrmDrain> f = LinearStatic();
        QVERIFY(f);
        // Cancel as soon as the wait box shows.
        bool box = false;
        QTimer attesa;
        attesa.setInterval(100);
        QObject::connect(&attesa, &QTimer::timeout, [&] {
            auto* b = qobject_cast<FrmInfor*>(QApplication::activeModalWidget());
            if (!b || b->tipo() != FrmInfor::AttesaSolutore) return;
            box = true;
            attesa.stop();
            b->cmdCancelPulsanti[2]->click();
        });
        attesa.start();
        QElapsedTimer tempo;
        tempo.start();
        Controllo<QPushButton>(f, "cmdSolve_0")->click();
        QVERIFY(box);
        QVERIFY(tempo.elapsed() < 20000);
        QVERIFY2(msg.registro.empty(), qPrintable(msg.Testi().join('|')));
        QVERIFY(f && f->isVisible());
        QVERIFY(!Stato().ModoRisultati);
        QCOMPARE(Leggi(Modello(".lsa")), QByteArray("older result"));
        QVERIFY(!QFile::exists(CartellaSolutore() + QStringLiteral("Mensola.usr")));
    }
};

QTEST_MAIN(SolutoreStandInTest)
#include "solutore_standin_qtest.moc"
