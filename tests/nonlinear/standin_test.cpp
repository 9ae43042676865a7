// The stand-in for the external solver, run as the launcher of a temporary
// solver folder on inputs written by our own writer: a cantilever's linear
// static answer against the hand values, read back through the linear
// static import; its pushover hinge; its quasi-static record runs; and each
// failure it can be asked for.
#include "ImpostazioniAnalisi.h"
#include "MessaggiRegistrati.h"
#include "model/ModelloProva.h"

#include "model/Elementi.h"
#include "model/Nodi.h"
#include "nonlinear/ImportaDrain.h"
#include "nonlinear/InputDrain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace brumak::test {
namespace {

// Cantilever of the tests (N, m): E = 2e11, I = 1e-4 (EI = 2e7), A = 1e-2,
// L = 3, yield moment 1e5, tip load 1e4.
constexpr double E = 2e11, Jota = 1e-4, Area = 1e-2, L = 3, My = 1e5, P = 1e4;
constexpr double EI = E * Jota;

QList<QByteArray> Righe(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> r = f.readAll().split('\n');
    if (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
    return r;
}

double Campo(const QByteArray& riga, int da, int a) { return riga.mid(da - 1, a - da + 1).trimmed().toDouble(); }

class StandIn : public ModelloProva {
protected:
    void SetUp() override {
        ModelloProva::SetUp();
        ASSERT_TRUE(dir.isValid());
        cartella = dir.path() + QLatin1Char('/');
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRUMAK_STANDIN_EXE), cartella + QStringLiteral("D2DX.BAT")));
        QFile exe(cartella + QStringLiteral("D2DX.EXE"));
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    }

    // Vertical cantilever: node 1 (0, 0) fixed, node 2 (0, L) free. Load case
    // 1 empty, case 2 the tip load P in X.
    void Mensola(bool caricoInX = true) {
        AggiungiLoadCase();
        Stato().AccLoadCases.ReDim(1, 2, 1, 2);
        auto p = Property_(1);
        p->E = E;
        p->Et = 0;
        p->Area = Area;
        p->Jota = Jota;
        p->nU = 0.3;
        p->YieldSrf = 1;
        p->My_pos = My;
        p->My_neg = -My;
        auto n1 = Nodo_(0, 0);
        auto n2 = Nodo_(0, L);
        n1->Dx = n1->Dy = n1->r = 1;
        Elemento_(1, 2, 1);
        if (caricoInX) n2->Carico(2).Fx = P;
    }

    void Scrivi(const ControlliDrain& c = ControlliDrain()) {
        ScrittoreInputDrain w(cartella, QStringLiteral("Mensola"), c);
        w.ScriviInput();
        ASSERT_TRUE(w.Completato()) << msg.Testi().join(QLatin1Char('|')).toStdString();
        mappa = w.Mappa();
    }

    // Starts the launcher as the run does: its absolute path, no arguments,
    // the solver folder as working directory.
    void Esegui(const QString& modo = QString()) {
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        if (modo.isEmpty()) env.remove(QStringLiteral("BRUMAK_STANDIN"));
        else env.insert(QStringLiteral("BRUMAK_STANDIN"), modo);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(cartella);
        p.start(cartella + QStringLiteral("D2DX.BAT"), {});
        ASSERT_TRUE(p.waitForStarted());
        ASSERT_TRUE(p.waitForFinished(60000));
        crash = p.exitStatus() == QProcess::CrashExit;
        codice = p.exitCode();
    }

    QString Job(const char* est) const { return cartella + QStringLiteral("Mensola") + QLatin1String(est); }
    bool Accettato() const { return Righe(Job(".ECH")).contains(" No data errors found"); }

    // The step blocks after the marker: each is its node lines (k groups)
    // then the element lines.
    QList<QList<QByteArray>> Blocchi(const char* marcatore, int gruppiNodi) const {
        const auto r = Righe(Job(".usr"));
        const int nNodi = ListaNodi().Count(), nEl = ListaElementi().Count();
        const int lung = gruppiNodi * nNodi + nEl;
        int i = 0;
        while (i < r.size() && !r[i].startsWith(marcatore)) ++i;
        QList<QList<QByteArray>> out;
        for (++i; i + lung <= r.size(); i += lung) out << r.mid(i, lung);
        EXPECT_EQ((r.size() - i), 0) << "a partial block at the end";
        return out;
    }

    QTemporaryDir dir;
    QString cartella;
    MappaElementiDrain mappa;
    MessaggiRegistrati msg;
    bool crash = false;
    int codice = -1;
};

// ---- linear static

TEST_F(StandIn, LinearStaticCantileverGivesTheHandDeflectionAndBaseMoment) {
    Mensola();
    auto& s = Stato();
    s.TipoAnalisi = 0;
    s.iLoadCaseDrain = 2;
    Scrivi();
    Esegui();
    EXPECT_EQ(codice, 0);
    EXPECT_TRUE(Accettato());
    EXPECT_TRUE(QFile::exists(Job(".slo")));
    ASSERT_TRUE(LeggeStaticaLineareDrain(cartella + QStringLiteral("Mensola"), mappa));
    const double tip = P * L * L * L / (3 * EI), rot = P * L * L / (2 * EI);
    EXPECT_NEAR(s.Spost(4, 2), tip, 1e-5 * tip);
    EXPECT_NEAR(s.Spost(5, 2), 0, 1e-12);
    // A load in +X bends the tip clockwise.
    EXPECT_NEAR(s.Spost(6, 2), -rot, 1e-5 * rot);
    auto& e = *ListaElementi().Item(1);
    s.iResultsCase = 2;
    EXPECT_NEAR(e.Iperstat(3).Valore, P * L, 1e-5 * P * L); // base moment, counter-clockwise on the element
    EXPECT_NEAR(e.Iperstat(6).Valore, 0, 1e-6 * P * L);
    EXPECT_NEAR(e.Iperstat(2).Valore, P, 1e-5 * P);   // local y points to -X
    EXPECT_NEAR(e.Iperstat(5).Valore, -P, 1e-5 * P);
    EXPECT_TRUE(msg.registro.empty());
}

// Span load and truss: a horizontal cantilever under a uniform load with a
// truss hanging its tip from a pinned support above (element lines then come
// from two groups, written last group first).
TEST_F(StandIn, SpanLoadsAndTrussForcesInTheImportsConvention) {
    constexpr double q = 2e4, Et = 2e11, At = 1e-3, h = 2;
    auto p = Property_(1);
    p->E = E;
    p->Area = Area;
    p->Jota = Jota;
    auto t = Property_(2);
    t->tipo = 1;
    t->E = Et;
    t->Area = At;
    auto n1 = Nodo_(0, 0);
    Nodo_(L, 0);
    auto n3 = Nodo_(L, h);
    n1->Dx = n1->Dy = n1->r = 1;
    n3->Dx = n3->Dy = 1;
    auto b = Elemento_(1, 2, 1);
    Elemento_(2, 3, 2);
    b->Carico(1).qEle(3, -q);
    b->Carico(1).qEle(4, -q);
    Stato().TipoAnalisi = 0;
    Stato().iLoadCaseDrain = 1;
    Scrivi();
    Esegui();
    ASSERT_TRUE(Accettato());
    ASSERT_TRUE(LeggeStaticaLineareDrain(cartella + QStringLiteral("Mensola"), mappa));
    // Compatibility at the tip: qL^4/8EI - T L^3/3EI = T h / (E A).
    const double cb = L * L * L / (3 * EI), ct = h / (Et * At);
    const double T = q * L * L * L * L / (8 * EI) / (cb + ct);
    const double v = T * ct;
    auto& s = Stato();
    s.iResultsCase = 1;
    EXPECT_NEAR(s.Spost(5, 1), -v, 1e-5 * v);
    auto& truss = *ListaElementi().Item(2);
    EXPECT_NEAR(truss.Iperstat(4).Valore, T, 1e-5 * T); // tension positive at the end
    EXPECT_NEAR(truss.Iperstat(1).Valore, -T, 1e-5 * T);
    auto& beam = *ListaElementi().Item(1);
    const double m1 = q * L * L / 2 - T * L;
    EXPECT_NEAR(beam.Iperstat(3).Valore, m1, 1e-5 * q * L * L);
    EXPECT_NEAR(beam.Iperstat(2).Valore, q * L - T, 1e-5 * q * L);
}

// ---- pushover

TEST_F(StandIn, PushoverCantileverYieldsAtTheHandStepAndRotatesPlastically) {
    Mensola();
    ImpostaPushover(1, 2, 2, 0.004f, 0.04f);
    Scrivi();
    Esegui();
    ASSERT_TRUE(Accettato());
    const auto blocchi = Blocchi("  AnalTitl STAT", 1);
    ASSERT_EQ(blocchi.size(), 10);
    const double dy = My * L * L / (3 * EI); // 0.015
    const double lambdaY = My / (P * L);
    int primo = 0;
    for (int k = 1; k <= 10; ++k) {
        const auto& b = blocchi[k - 1];
        const QByteArray& el = b[2];
        const double d = 0.004 * k;
        EXPECT_EQ(Campo(el, 21, 25), k);
        EXPECT_NEAR(Campo(b[1], 43, 55), d, 1e-5 * d) << k;
        const double rot = Campo(el, 91, 103);
        const double lambda = Campo(el, 26, 35);
        if (d <= dy) {
            EXPECT_NEAR(lambda, d / (P * L * L * L / (3 * EI)), 1e-6) << k;
            EXPECT_EQ(rot, 0) << k;
        } else {
            if (!primo) primo = k;
            EXPECT_NEAR(lambda, lambdaY, 1e-6) << k;
            EXPECT_NEAR(rot, (d - dy) / L, 1e-5 * (d - dy) / L) << k;
            EXPECT_NEAR(Campo(el, 106, 118), (d - dy) / L, 1e-5 * (d - dy) / L) << k;
            EXPECT_EQ(Campo(el, 121, 133), 0) << k;
            EXPECT_NEAR(Campo(el, 46, 58), My, 1e-5 * My) << k; // the base moment stays
        }
    }
    EXPECT_EQ(primo, 4); // 0.016 is the first step past 0.015
}

// ---- quasi-static record runs

class StandInDinamica : public StandIn {
protected:
    // A record f(t) = t over 1 s: f' = 1, f'' = 0.
    void Record(const char* nome) {
        QFile f(cartella + QLatin1String(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("      0.000E+00      0.000E+00\r\n      1.000E+00      1.000E+00\r\n");
    }
    void Imposta(int input, bool d, bool v, bool a) {
        ImpostaDinamica(6, input, 1);
        auto& s = Stato();
        s.RisultatiDinamica(1) = d;
        s.RisultatiDinamica(2) = v;
        s.RisultatiDinamica(3) = a;
        s.OutputPerPassi = false;
        s.IntervalloTempoOut = 0.1f;
    }
    ControlliDrain Controlli() const {
        ControlliDrain c;
        c.txtTimeX = QStringLiteral("0.01");
        c.txtTot = QStringLiteral("1");
        c.txtAccX = QStringLiteral("1");
        c.txtAccY = QStringLiteral("0");
        return c;
    }
};

TEST_F(StandInDinamica, ForceRecordGivesTheStaticShapeTimesTheRecord) {
    Mensola();
    ListaNodi().Item(2)->MassX = 1000;
    Imposta(1, true, true, false);
    Record("DrainTmpFrce");
    Scrivi(Controlli());
    Esegui();
    ASSERT_TRUE(Accettato());
    const auto blocchi = Blocchi("  AnalTitl FORN", 2);
    ASSERT_EQ(blocchi.size(), 10);
    const double tip = P * L * L * L / (3 * EI);
    for (int k = 1; k <= 10; ++k) {
        const auto& b = blocchi[k - 1];
        const double t = 0.1 * k;
        EXPECT_NEAR(Campo(b[4], 26, 35), t, 1e-7);
        EXPECT_NEAR(Campo(b[1], 43, 55), t * tip, 1e-5 * tip) << k;   // displacement
        EXPECT_NEAR(Campo(b[3], 43, 55), tip, 1e-4 * tip) << k; // velocity, f' = 1
        EXPECT_NEAR(Campo(b[4], 46, 58), t * P * L, 1e-5 * P * L) << k;
    }
}

TEST_F(StandInDinamica, GroundAccelerationWritesOneBlockMoreWithTheInertiaLoad) {
    constexpr double m = 2000;
    Mensola(false);
    ListaNodi().Item(2)->MassX = m;
    Imposta(0, true, false, true);
    Record("DrainTmpAccn");
    Scrivi(Controlli());
    Esegui();
    ASSERT_TRUE(Accettato());
    const auto blocchi = Blocchi("  AnalTitl ACCN", 2);
    ASSERT_EQ(blocchi.size(), 11);
    const double tip = -m * L * L * L / (3 * EI); // under a unit ground acceleration in +X
    EXPECT_NEAR(Campo(blocchi[4][1], 43, 55), 0.5 * tip, 1e-5 * std::abs(tip));
    EXPECT_NEAR(Campo(blocchi[4][3], 43, 55), 0, 1e-9); // f'' = 0 on the straight record
}

// ---- failures

TEST_F(StandIn, FailuresItCanBeAskedFor) {
    Mensola();
    Stato().TipoAnalisi = 0;
    Stato().iLoadCaseDrain = 2;
    Scrivi();
    Esegui();
    const int righeIntere = static_cast<int>(Righe(Job(".usr")).size());
    ASSERT_EQ(righeIntere, 1 + 2 + 1);

    const struct {
        const char* modo;
        bool eco, usr, crash;
        int righe, codice; // the exit code of a run that did not crash
    } casi[] = {
        {"noecho", false, true, false, righeIntere, 0},
        {"nousr", true, false, false, 0, 0},
        {"truncate", true, true, false, righeIntere - 1, 0},
        {"crash", false, false, true, 0, 0},
        {"fail", false, false, false, 0, 1},
    };
    for (const auto& c : casi) {
        for (const char* est : {".ECH", ".slo", ".usr"}) QFile::remove(Job(est));
        Esegui(QString::fromLatin1(c.modo));
        EXPECT_EQ(crash, c.crash) << c.modo;
        if (!c.crash) EXPECT_EQ(codice, c.codice) << c.modo;
        EXPECT_EQ(QFile::exists(Job(".ECH")), c.eco) << c.modo;
        EXPECT_EQ(QFile::exists(Job(".usr")), c.usr) << c.modo;
        if (c.eco) EXPECT_TRUE(Accettato()) << c.modo;
        if (c.usr) EXPECT_EQ(Righe(Job(".usr")).size(), c.righe) << c.modo;
    }

    QElapsedTimer tempo;
    tempo.start();
    Esegui(QStringLiteral("slow=1"));
    EXPECT_GE(tempo.elapsed(), 1000);
    EXPECT_TRUE(Accettato());
}

TEST_F(StandIn, AnInputWithoutStopOrWithABadFieldIsRejectedNamingTheLine) {
    Mensola();
    Stato().TipoAnalisi = 0;
    Stato().iLoadCaseDrain = 2;
    Scrivi();
    QFile f(cartella + QStringLiteral("Drain.inp"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray buono = f.readAll();
    f.close();

    const struct {
        const char* nome;
        QByteArray testo;
        const char* errore;
    } casi[] = {
        {"no *STOP", QByteArray(buono).replace("*STOP\r\n", ""), "input line"},
        {"a coordinate that is not a number", QByteArray(buono).replace("C2          .000E+00", "C2          .0x0E+00"),
         "input line 5:"},
    };
    for (const auto& c : casi) {
        for (const char* est : {".ECH", ".slo", ".usr"}) QFile::remove(Job(est));
        ASSERT_NE(c.testo, buono) << c.nome;
        // The input is looked up whatever its letter case.
        QFile::remove(cartella + QStringLiteral("Drain.inp"));
        QFile g(cartella + QStringLiteral("drain.INP"));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(c.testo);
        g.close();
        Esegui();
        EXPECT_EQ(codice, 1) << c.nome;
        EXPECT_TRUE(QFile::exists(Job(".ECH"))) << c.nome;
        EXPECT_FALSE(Accettato()) << c.nome;
        EXPECT_TRUE(Righe(Job(".ECH")).last().contains(c.errore)) << c.nome;
        EXPECT_FALSE(QFile::exists(Job(".usr"))) << c.nome;
        QFile::remove(cartella + QStringLiteral("drain.INP"));
        QFile h(cartella + QStringLiteral("Drain.inp"));
        ASSERT_TRUE(h.open(QIODevice::WriteOnly));
        h.write(buono);
    }
}

} // namespace
} // namespace brumak::test
