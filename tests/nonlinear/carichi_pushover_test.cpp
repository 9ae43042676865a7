// Pushover lateral load patterns: floors and column lines from the node
// coordinates, the first mode's shape and the floor masses, Gamma and m*,
// the pattern written into its load case, and the refusals.
#include "MessaggiRegistrati.h"
#include "model/ModelloProva.h"

#include "common/Cartelle.h"
#include "model/Property.h"
#include "nonlinear/CarichiPushOver.h"
#include "results/FileRisultati.h"
#include "solver/Frequenze.h"

#include <QTemporaryDir>

#include <cmath>

namespace brumak::test {
namespace {

class PushOverProva : public ModelloProva {
protected:
    void SetUp() override {
        ModelloProva::SetUp();
        ASSERT_TRUE(cartella.isValid());
        CartellaLavoro() = cartella.path();
        Stato().NomeModello = QStringLiteral("Telaio");
        auto p = Property_(1);
        p->E = 2.1e11;
        p->Area = 1e-2;
        p->Jota = 1e-4;
        p->Density = 0; // masses at the nodes only
    }
    void TearDown() override {
        MostraFormaCarichiPushOver() = nullptr;
        CartellaLavoro().clear();
        ModelloProva::TearDown();
    }

    // Two storeys of 3 m, two columns 6 m apart, supports at Y = 0:
    // nodes 1, 2 (supports), 3, 4 (floor 1), 5, 6 (floor 2); each floor
    // carries m in X, half on each node.
    static void TelaioDuePiani(double m) {
        const double xy[6][2] = {{0, 0}, {6, 0}, {0, 3}, {6, 3}, {0, 6}, {6, 6}};
        for (const auto& p : xy) Nodo_(p[0], p[1]);
        for (int i : {1, 2}) ListaNodi().Item(i)->Dx = ListaNodi().Item(i)->Dy = ListaNodi().Item(i)->r = 1;
        for (int i : {3, 4, 5, 6}) ListaNodi().Item(i)->MassX = ListaNodi().Item(i)->MassY = m / 2;
        const int aste[6][2] = {{1, 3}, {2, 4}, {3, 5}, {4, 6}, {3, 4}, {5, 6}};
        for (const auto& a : aste) Elemento_(a[0], a[1]);
    }
    // Column 1 of Spost: the X displacement of node i is ux[i - 1].
    static Matrice<double> Modo(const std::vector<double>& ux) {
        Matrice<double> m(3 * static_cast<int>(ux.size()), 1);
        for (std::size_t i = 0; i < ux.size(); ++i) m(3 * static_cast<int>(i) + 1, 1) = ux[i];
        return m;
    }
    // The natural-frequency results of that mode, written as the program does.
    static void ScriviNfa(const std::vector<double>& ux) {
        auto& s = Stato();
        s.TipoAnalisi = AnalisiFrequenze;
        s.nGdl = 3 * ListaNodi().Count();
        s.nSoluzioni = 1;
        s.nModi = 1;
        s.Spost = Modo(ux);
        s.Autovalori = Vettore<double>{1.5};
        s.PartecipazioneFrequenze = Vettore<double>{0.9};
        s.DirezionePartecipazione = Vettore<double>{1, 1, 0};
        for (const auto& el : ListaElementi()) el->ImpostaForzeEstremo(Matrice<double>(6, 1));
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        ASSERT_EQ(s.AnalisiFallita, 0);
        s.Spost.Erase();
        s.TipoAnalisi = AnalisiPushOver;
    }
    static void NomeCaso(int i, const QString& nome) {
        auto& s = Stato();
        while (s.nLoadCases < i) SubBrumak::AggiungiLoadCase(nome, s.nLoadCases);
        s.NomiLoadCases(i) = nome;
    }
    static double Fx(int nodo, int caso) { return ListaNodi().Item(nodo)->Carico(caso).Fx; }
    static double Fy(int nodo, int caso) { return ListaNodi().Item(nodo)->Carico(caso).Fy; }

    // The golden ratio's reciprocal: the lower floor's share of the first
    // mode of a two-storey shear frame with equal masses and stiffnesses
    // (det(K - w^2 M) = 0 with K = k[[2, -1], [-1, 1]]).
    static double Phi1() { return (std::sqrt(5.0) - 1) / 2; }

    QTemporaryDir cartella;
    MessaggiRegistrati msg;
};

TEST_F(PushOverProva, FloorsAreExactYValuesAndTheFirstColumnLineTheSmallestX) {
    // Y 3 and 3.0000001 are two floors; four nodes at X = 0 on one line.
    Nodo_(0, 0);
    Nodo_(0, 3);
    Nodo_(5, 3.0000001);
    Nodo_(0, 6);
    Nodo_(5, 6);
    Nodo_(0, 9);
    Nodo_(-0.0, 9); // coincident with node 6: the later node counts
    CarichiPushOver c;
    c.CostruisceGrigliaPiani();
    ASSERT_EQ(c.Piani.size(), 5u);
    const double y[] = {0, 3, 3.0000001, 6, 9};
    const int primo[] = {1, 2, 0, 4, 7};
    for (std::size_t f = 0; f < 5; ++f) {
        EXPECT_EQ(c.Piani[f].y, y[f]) << f;
        EXPECT_EQ(c.Piani[f].nodoPrimaColonna, primo[f]) << f;
    }
    EXPECT_EQ(c.xPrimaColonna, 0);
}

TEST_F(PushOverProva, ShapeIsTheFloorMeanScaledAtTheControlFloor) {
    // Four floors, one node each; supports at floor 1; mean first-mode X
    // displacements 0.2, 0.5, 1.0 on floors 2 to 4 (two nodes on floor 3
    // with 0.4 and 0.6).
    Nodo_(0, 0);
    Nodo_(0, 3);
    Nodo_(0, 6);
    Nodo_(4, 6);
    Nodo_(0, 9);
    const Matrice<double> modo = Modo({0, 0.2, 0.4, 0.6, 1.0});
    Vettore<double> M(1, 15);
    struct Caso {
        int controllo;
        double phi[4];
    } casi[] = {{5, {0, 0.2, 0.5, 1.0}}, {3, {0, 0.4, 1.0, 2.0}}, {4, {0, 0.4, 1.0, 2.0}}};
    for (const auto& k : casi) {
        CarichiPushOver c;
        c.CostruisceGrigliaPiani();
        ASSERT_TRUE(c.CalcolaMasseFormaModale(k.controllo, M, modo)) << c.Errore.toStdString();
        for (int f = 0; f < 4; ++f) EXPECT_NEAR(c.Piani[static_cast<std::size_t>(f)].phi, k.phi[f], 1e-12);
    }
}

TEST_F(PushOverProva, GammaAndEquivalentMassOfATwoStoreyShearFrame) {
    const double m = 10000; // kg per floor
    TelaioDuePiani(m);
    // The mode at any scale, the two columns of floor 1 moving unequally
    // around their mean phi1.
    const double a = 0.05;
    Stato().Spost = Modo({0, 0, a * (Phi1() - 0.01), a * (Phi1() + 0.01), a, a});
    CarichiPushOver c;
    ASSERT_TRUE(PreparaCarichiPushOver(c, 5)) << msg.Testi().join(QLatin1Char('|')).toStdString();
    // m* = m (phi1 + 1), sum m phi^2 = m (phi1^2 + 1), Gamma = their ratio.
    const double p = Phi1();
    EXPECT_NEAR(c.MassaEq, m * (1 + p), 1e-6);
    EXPECT_NEAR(c.Gamma, (1 + p) / (1 + p * p), 1e-12);
    EXPECT_NEAR(c.Gamma, 1.1708203932, 1e-9);
    EXPECT_EQ(Stato().GammaPushOver, c.Gamma);
    EXPECT_EQ(Stato().MassaEqPushOver, c.MassaEq);
    // The supports' floor carries no mass (restrained freedoms take none).
    EXPECT_EQ(c.Piani[0].massa, 0);
    EXPECT_NEAR(c.DistribuzioneModale[1], m * p, 1e-6);
    EXPECT_NEAR(c.DistribuzioneUniforme[2], m, 1e-9);
}

TEST_F(PushOverProva, RefusedComputations) {
    struct Caso {
        const char* nome;
        std::vector<double> ux;
        int controllo;
        double massa;
        const char* messaggio;
    } casi[] = {
        {"control floor does not move", {0, 0, 0, 0, 0.1, 0.1}, 3, 10000, "does not move the floor of control node 3"},
        {"no mass", {0, 0, 0.6, 0.6, 1, 1}, 5, 0, "participation factor cannot be computed"},
        {"control node beyond the model", {0, 0, 0.6, 0.6, 1, 1}, 999, 10000, "Control node 999 does not exist"},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nome);
        Azzera();
        Property_(1);
        TelaioDuePiani(k.massa);
        Stato().Spost = Modo(k.ux);
        MessaggiRegistrati m;
        CarichiPushOver c;
        EXPECT_FALSE(PreparaCarichiPushOver(c, k.controllo));
        ASSERT_EQ(m.registro.size(), 1u);
        EXPECT_TRUE(m.Contiene(QString::fromLatin1(k.messaggio))) << m.Testi().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Stato().GammaPushOver, 0);
    }
}

TEST_F(PushOverProva, ControlNodeTextMustNameANode) {
    TelaioDuePiani(1000);
    struct Caso {
        const char* testo;
        int nodo; // 0 refused
        const char* parte;
    } casi[] = {{"5", 5, ""}, {" 6 ", 6, ""}, {"999", 0, "999 does not exist: the model has 6 nodes"},
                {"0", 0, "0 does not exist"}, {"abc", 0, "whole number"}, {"2.5", 0, "whole number"}, {"", 0, "whole number"}};
    for (const auto& k : casi) {
        QString errore;
        const auto n = NodoControlloDaTesto(QString::fromLatin1(k.testo), errore);
        EXPECT_EQ(n.value_or(0), k.nodo) << k.testo;
        EXPECT_TRUE(errore.contains(QString::fromLatin1(k.parte))) << k.testo << " " << errore.toStdString();
    }
}

TEST_F(PushOverProva, CreateWritesTheChosenPatternIntoANewCase) {
    const double m = 10000;
    TelaioDuePiani(m);
    ScriviNfa({0, 0, Phi1(), Phi1(), 1, 1});
    auto& s = Stato();
    struct Caso {
        int tipo;
        const char* nome;
        double f3, f5;
    } casi[] = {{2, "PushOver-Modal", m * Phi1(), m}, {1, "PushOver-Uniform", m, m}};
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nome);
        s.DistribuzionePushOver = k.tipo;
        const int prima = s.nLoadCases;
        std::vector<bool> visibile;
        ASSERT_TRUE(CreaCarichiPushOver(QStringLiteral("5"), [&](bool v) { visibile.push_back(v); }))
            << msg.Testi().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(visibile, (std::vector<bool>{false, true}));
        ASSERT_EQ(s.nLoadCases, prima + 1);
        EXPECT_EQ(s.NomiLoadCases(s.nLoadCases), QString::fromLatin1(k.nome));
        EXPECT_EQ(s.LoadCasesPushOver(2), s.nLoadCases);
        EXPECT_NEAR(Fx(3, s.nLoadCases), k.f3, 1e-6);
        EXPECT_NEAR(Fx(5, s.nLoadCases), k.f5, 1e-9);
        // Only the first column line is loaded; the supports' floor has no mass.
        EXPECT_EQ(Fx(4, s.nLoadCases), 0);
        EXPECT_EQ(Fx(6, s.nLoadCases), 0);
        EXPECT_EQ(Fx(1, s.nLoadCases), 0);
        EXPECT_EQ(s.TipoAnalisi, AnalisiPushOver);
        EXPECT_FALSE(s.SolutoreInterno);
    }
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(PushOverProva, ReplacingAnExistingPatternAsksFirstAndKeepsOtherLoads) {
    const double m = 10000;
    TelaioDuePiani(m);
    ScriviNfa({0, 0, Phi1(), Phi1(), 1, 1});
    auto& s = Stato();
    NomeCaso(2, QStringLiteral("PushOver-Modal"));
    ListaNodi().Item(3)->Carico(2).Fx = 1;
    ListaNodi().Item(3)->Carico(2).Fy = -7;
    ListaNodi().Item(4)->Carico(2).Fx = 9;
    s.DistribuzionePushOver = 2;

    // No: nothing changes.
    msg.Rispondi(vbNo);
    EXPECT_FALSE(CreaCarichiPushOver(QStringLiteral("5")));
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(msg.registro[0].testo, QStringLiteral("Load case 'PushOver-Modal' already exists!\r\nReplace it?"));
    EXPECT_EQ(s.nLoadCases, 2);
    EXPECT_EQ(Fx(3, 2), 1);

    EXPECT_EQ(s.DistribuzionePushOver, 0);

    // Yes: the first-column forces are rewritten, every other load stays.
    s.DistribuzionePushOver = 2;
    msg.Rispondi(vbYes);
    ASSERT_TRUE(CreaCarichiPushOver(QStringLiteral("5")));
    EXPECT_EQ(msg.registro.size(), 2u);
    EXPECT_EQ(s.nLoadCases, 2);
    EXPECT_NEAR(Fx(3, 2), m * Phi1(), 1e-6);
    EXPECT_NEAR(Fx(5, 2), m, 1e-9);
    EXPECT_EQ(Fy(3, 2), -7);
    EXPECT_EQ(Fx(4, 2), 9);
    EXPECT_EQ(Fx(3, 1), 0);
}

TEST_F(PushOverProva, CreateRefusals) {
    TelaioDuePiani(10000);
    auto& s = Stato();
    // No result file.
    EXPECT_FALSE(CreaCarichiPushOver(QStringLiteral("5")));
    EXPECT_EQ(msg.Testi(), QStringList{QStringLiteral(
                               "File \".nfa\" not found.\r\nFor the Assesment procedure run the Natural Frquency "
                               "Analysis first")});
    EXPECT_EQ(msg.registro[0].stile, vbInformation);
    ScriviNfa({0, 0, 0.6, 0.6, 1, 1});
    struct Caso {
        const char* txtPO;
        const char* messaggio;
    } casi[] = {{"1", "Control node 1 is fixed in X direction!"},
                {"999", "Control node 999 does not exist: the model has 6 nodes."},
                {"x", "The control node must be a whole number: \"x\" is not."}};
    for (const auto& k : casi) {
        MessaggiRegistrati m;
        EXPECT_FALSE(CreaCarichiPushOver(QString::fromLatin1(k.txtPO)));
        EXPECT_EQ(m.Testi(), QStringList{QString::fromLatin1(k.messaggio)});
        EXPECT_EQ(s.nLoadCases, 1);
    }
    // A floor with mass but no node on the first column line: refused
    // before any load case is added.
    Nodo_(9, 8)->MassX = 500;
    ListaNodi().Item(7)->r = 1;
    ScriviNfa({0, 0, 0.6, 0.6, 1, 1, 1.2});
    MessaggiRegistrati m;
    EXPECT_FALSE(CreaCarichiPushOver(QStringLiteral("5")));
    EXPECT_TRUE(m.Contiene(QStringLiteral("has no node on the column line X = 0"))) << m.Testi().join('|').toStdString();
    EXPECT_EQ(s.nLoadCases, 1);
}

TEST_F(PushOverProva, RefreshAndTotalForce) {
    const double m = 10000;
    TelaioDuePiani(m);
    ScriviNfa({0, 0, Phi1(), Phi1(), 1, 1});
    auto& s = Stato();
    NomeCaso(2, QStringLiteral("Wind"));
    ListaNodi().Item(3)->Carico(2).Fx = 100;
    ListaNodi().Item(6)->Carico(2).Fx = -30;
    ListaNodi().Item(6)->Carico(1).Fx = 1e6;
    // Another name: nothing recomputed.
    s.iLoadCase = 2;
    s.GammaPushOver = 0;
    s.NodoControlloPushOver = 5;
    EXPECT_TRUE(AggiornaCarichiPushOver());
    EXPECT_EQ(s.GammaPushOver, 0);
    SommaForzePushOver();
    EXPECT_EQ(s.ForzaTotalePushOver, 70);
    // A pushover case: Gamma again from the model, the forces untouched.
    s.NomiLoadCases(2) = QStringLiteral("PushOver-Uniform");
    EXPECT_TRUE(AggiornaCarichiPushOver());
    EXPECT_NEAR(s.GammaPushOver, (1 + Phi1()) / (1 + Phi1() * Phi1()), 1e-12);
    EXPECT_EQ(s.iLoadCase, 2);
    EXPECT_EQ(Fx(3, 2), 100);
    EXPECT_TRUE(msg.registro.empty());
}

} // namespace
} // namespace brumak::test
