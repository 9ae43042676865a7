// A mechanism is a mechanism whatever its axial forces. A column of four
// elements, L = 4 m, solved as a cantilever and then turned into a mechanism
// by freeing its base rotation, its top held vertically only (three
// restraints, as the restraint check asks): K has no inverse, while K - G
// of a compressed column is indefinite but has one. Second order, natural
// frequencies (with or without P-delta) and linear buckling must all report
// the singular stiffness, never a load past its first buckling load. Held by
// tension the same column is a pendulum, stable in second order: u = H L / T
// at the top under a side load H, and f = sqrt(T / (L m)) / 2 pi for a mass m
// there (the straight column turns about its base, unbent).
#include "AnalisiSuFile.h"

#include "results/FileRisultati.h"
#include "solver/Frequenze.h"
#include "solver/ThreadBlas.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

extern "C" void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
                       double* work, const int* lwork, int* info, std::size_t, std::size_t);
extern "C" void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b, const int* ldb,
                       int* info);

namespace brumak::test {
namespace {

constexpr double pi = std::numbers::pi;
constexpr double E = 210e9, A = 53.8e-4, J = 8356e-8, EJ = E * J, L = 4, H = 1000, m = 5000;
// The cantilever's first buckling load, before the base is freed.
constexpr double Pcr = pi * pi * EJ / (4 * L * L);

class Meccanismo : public AnalisiSuFile {
protected:
    // The cantilever's linear static results (case 1: P down, compression
    // when P > 0, and H sideways at the top) read back for analysis tipo,
    // then its base rotation freed and its top held vertically. Masses at the top, and at mid-height
    // when there are two.
    void Colonna(double P, int tipo, int masse) {
        Azzera();
        auto& s = Stato();
        s.AccLoadCases.ReDim(1, 1, 1, 2);
        s.SolutoreInterno = true;
        s.NomeModello = QStringLiteral("Prova");
        Sezione(1, E, A, J);
        Nodo(0, 0, 1, 1, 1);
        for (int k = 1; k <= 4; ++k) {
            Nodo(0, L * k / 4);
            Elemento_(k, k + 1);
        }
        Carico(ListaNodi()(5), 1, H, -P, 0);
        ListaNodi()(5)->MassX = m;
        if (masse == 2) ListaNodi()(3)->MassX = m;
        Prepara(tipo);
        if (HasFatalFailure()) return;
        ListaNodi()(1)->r = 0;
        ListaNodi()(5)->Dy = 1;
        msg.registro.clear();
    }
};

TEST_F(Meccanismo, EveryAnalysisSaysTheStiffnessIsSingularWhateverTheAxialForce) {
    const QStringList singolare{QString::fromLatin1(MsgMatriceSingolare)};
    enum class Analisi { SecondoOrdine, Frequenze, FrequenzePDelta, Buckling };
    struct Caso {
        const char* nome;
        Analisi analisi;
        int masse;
        double P;      // case 1's load down the column: compression > 0, tension < 0
        bool riuscita; // the pendulum in tension: stable where its axial force counts
    };
    const Caso casi[] = {
        {"second order, compressed to 0.3 Pcr", Analisi::SecondoOrdine, 1, 0.3 * Pcr, false},
        {"second order, compressed to 1.2 Pcr", Analisi::SecondoOrdine, 1, 1.2 * Pcr, false},
        {"second order, no axial force", Analisi::SecondoOrdine, 1, 0, false},
        {"second order, tension 0.3 Pcr", Analisi::SecondoOrdine, 1, -0.3 * Pcr, true},
        {"P-delta frequency, one mass, 0.3 Pcr", Analisi::FrequenzePDelta, 1, 0.3 * Pcr, false},
        {"P-delta frequencies, two masses, 0.3 Pcr", Analisi::FrequenzePDelta, 2, 0.3 * Pcr, false},
        {"P-delta frequency, one mass, 1.2 Pcr", Analisi::FrequenzePDelta, 1, 1.2 * Pcr, false},
        {"P-delta frequencies, two masses, 1.2 Pcr", Analisi::FrequenzePDelta, 2, 1.2 * Pcr, false},
        {"P-delta frequency, one mass, tension 0.3 Pcr", Analisi::FrequenzePDelta, 1, -0.3 * Pcr, true},
        {"frequency without P-delta, one mass", Analisi::Frequenze, 1, 0.3 * Pcr, false},
        {"frequencies without P-delta, two masses", Analisi::Frequenze, 2, 0.3 * Pcr, false},
        {"buckling, 0.3 Pcr", Analisi::Buckling, 1, 0.3 * Pcr, false},
        {"buckling, tension 0.3 Pcr", Analisi::Buckling, 1, -0.3 * Pcr, false},
    };
    auto& s = Stato();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        switch (c.analisi) {
        case Analisi::SecondoOrdine:
            Colonna(c.P, AnalisiSecondoOrdine, c.masse);
            s.iLoadCaseSecondoOrdine = 1;
            break;
        case Analisi::Frequenze:
        case Analisi::FrequenzePDelta:
            Colonna(c.P, AnalisiFrequenze, c.masse);
            s.PDeltaFrequenze = c.analisi == Analisi::FrequenzePDelta ? 1 : 0;
            s.iLoadCasePDeltaFrequenze = 1;
            s.nModi = c.masse;
            break;
        case Analisi::Buckling:
            Colonna(c.P, AnalisiBuckling, c.masse);
            s.iLoadCaseBuckling = 1;
            s.nModiBuckling = 2;
            break;
        }
        if (HasFatalFailure()) return;
        const int tipo = s.TipoAnalisi;
        EseguiAnalisi();
        if (!c.riuscita) {
            EXPECT_NE(s.AnalisiFallita, 0);
            EXPECT_EQ(msg.Testi(), singolare) << msg.Testi().join(" | ").toStdString();
            // As the Solve menu does: no result file after a failed run.
            EXPECT_FALSE(SalvaRisultati(QDir(cartella.path()).filePath(QStringLiteral("Prova.bmk"))));
            EXPECT_FALSE(
                QFile::exists(QDir(cartella.path()).filePath(QStringLiteral("Prova") + EstensioneTipoAnalisi(tipo))));
            continue;
        }
        ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(" | ").toStdString();
        const double T = -c.P;
        if (c.analisi == Analisi::SecondoOrdine) {
            EXPECT_NEAR(Spost(3 * 5 - 2, 1), H * L / T, 1e-8 * H * L / T);
        } else {
            ASSERT_EQ(s.nModi, 1);
            const double f = std::sqrt(T / (L * m)) / (2 * pi);
            EXPECT_NEAR(s.Autovalori(1), f, 1e-8 * f);
        }
    }
}

// ---- random portals against a dense solution made here

// A square matrix on the free freedoms, column-major.
struct Densa {
    int n = 0;
    std::vector<double> a;
    explicit Densa(int n_) : n(n_), a(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_)) {}
    double& operator()(int i, int j) {
        return a[static_cast<std::size_t>(j) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)];
    }
};

// Eigenvalues, ascending.
std::vector<double> Autovalori(Densa m) {
    std::vector<double> w(static_cast<std::size_t>(m.n));
    int lwork = -1, info = 0;
    double q = 0;
    dsyev_("N", "U", &m.n, m.a.data(), &m.n, w.data(), &q, &lwork, &info, 1, 1);
    lwork = static_cast<int>(q);
    std::vector<double> lavoro(static_cast<std::size_t>(lwork));
    dsyev_("N", "U", &m.n, m.a.data(), &m.n, w.data(), lavoro.data(), &lwork, &info, 1, 1);
    EXPECT_EQ(info, 0);
    return w;
}

// x = A^-1 b for the columns of b (n x nrhs).
std::vector<double> RisolviDensa(Densa m, std::vector<double> b) {
    const int nrhs = static_cast<int>(b.size()) / m.n;
    std::vector<int> piv(static_cast<std::size_t>(m.n));
    int info = 0;
    dgesv_(&m.n, &nrhs, m.a.data(), &m.n, piv.data(), b.data(), &m.n, &info);
    EXPECT_EQ(info, 0);
    return b;
}

// The global matrix of analysis tipo (K alone for linear static), on the
// freedoms that the restraints leave free; `liberi` gets their numbers.
Densa MatriceLibera(int tipo, std::vector<int>& liberi) {
    liberi.clear();
    for (const auto& nd : ListaNodi()) {
        const int b = 3 * nd->iNodo;
        if (nd->Dx != 1) liberi.push_back(b - 2);
        if (nd->Dy != 1) liberi.push_back(b - 1);
        if (nd->r != 1) liberi.push_back(b);
    }
    const int nGdl = 3 * ListaNodi().Count();
    std::vector<int> posto(static_cast<std::size_t>(nGdl) + 1, -1);
    for (std::size_t k = 0; k < liberi.size(); ++k) posto[static_cast<std::size_t>(liberi[k])] = static_cast<int>(k);
    Densa m(static_cast<int>(liberi.size()));
    for (const auto& e : ListaElementi()) {
        Matrice<double> Ke;
        e->MK_ElemGlobale(Ke, tipo);
        Vettore<int> c;
        e->VettorePosizionamento(c);
        for (int a = 1; a <= 6; ++a)
            for (int b = 1; b <= 6; ++b) {
                const int i = posto[static_cast<std::size_t>(c(a))], j = posto[static_cast<std::size_t>(c(b))];
                if (i >= 0 && j >= 0) m(i, j) += Ke(a, b);
            }
    }
    return m;
}

// Portals of two columns (two elements each) and a beam or a strut between
// their tops, of random sizes, solved as fixed at the bases and then given
// pinned bases at random: with a strut and both bases pinned they are
// mechanisms. The tops carry random loads, down or up, from a tenth to
// three times the columns' cantilever buckling load. Second order and P-delta
// frequencies on each: the dense solution made here decides what each must
// say. K - G positive definite: results, the displacements those of
// (K - G) u = f and the first frequency that of K - G and the masses; K not
// positive definite: a mechanism's message; otherwise the load is past its
// first buckling load.
TEST_F(Meccanismo, RandomPortalsAreSolvedRefusedOrCalledMechanismsAsTheirMatricesSay) {
    std::mt19937 gen(20261215);
    auto tra = [&gen](double a, double b) { return std::uniform_real_distribution<double>(a, b)(gen); };
    auto moneta = [&gen] { return std::bernoulli_distribution(0.5)(gen); };
    const QStringList singolare{QString::fromLatin1(MsgMatriceSingolare)};
    const QStringList autovaloreNegativo{QString::fromLatin1(MsgPremiOK), QString::fromLatin1(MsgErroreDatiModello)};
    enum Esito { Risultati, Meccanismo_, OltreCarico, Esiti };
    int visti[2][Esiti] = {};
    auto& s = Stato();
    // The dense solutions here are tiny: BLAS threads would only spin.
    ThreadBlasSingolo unThread;
    const QString lsa = FileLsa();
    for (int variante = 0; variante < 300; ++variante) {
        SCOPED_TRACE(variante);
        Azzera();
        s.AccLoadCases.ReDim(1, 1, 1, 2);
        s.SolutoreInterno = true;
        s.NomeModello = QStringLiteral("Prova");
        const double h = tra(3, 5), b = tra(4, 8), Jc = tra(2e-5, 2e-4), Jb = tra(2e-5, 4e-4);
        Sezione(1, E, A, Jc);
        Sezione(2, E, A, Jb, moneta() ? 1 : 0);
        for (double x : {0.0, b}) {
            Nodo(x, 0, 1, 1, 1);
            Nodo(x, h / 2);
            Nodo(x, h);
        }
        Elemento_(1, 2);
        Elemento_(2, 3);
        Elemento_(4, 5);
        Elemento_(5, 6);
        Elemento_(3, 6, 2);
        const double Pe = pi * pi * E * Jc / (4 * h * h), scala = std::exp(tra(std::log(0.1), std::log(3.0)));
        Carico(ListaNodi()(3), 1, tra(-0.01, 0.01) * Pe, -scala * tra(-0.3, 1) * Pe, 0);
        Carico(ListaNodi()(6), 1, 0, -scala * tra(-0.3, 1) * Pe, 0);
        const bool unaMassa = moneta();
        ListaNodi()(3)->MassX = tra(1000, 9000);
        if (!unaMassa) {
            ListaNodi()(3)->MassY = tra(1000, 9000);
            ListaNodi()(6)->MassX = tra(1000, 9000);
            ListaNodi()(6)->MassY = tra(1000, 9000);
        }
        Risolvi();
        ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        ASSERT_EQ(s.AnalisiFallita, 0);
        if (moneta()) ListaNodi()(1)->r = 0;
        if (moneta()) ListaNodi()(4)->r = 0;

        for (int tipo : {AnalisiSecondoOrdine, AnalisiFrequenze}) {
            SCOPED_TRACE(tipo);
            s.TipoAnalisi = tipo;
            FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, lsa);
            ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
            s.iLoadCaseSecondoOrdine = 1;
            s.PDeltaFrequenze = 1;
            s.iLoadCasePDeltaFrequenze = 1;
            s.nModi = unaMassa ? 1 : 2;
            ListaElementi().InizializzaElementi();
            std::vector<int> liberi;
            const Densa K = MatriceLibera(AnalisiLineareStatica, liberi);
            const Densa KG = MatriceLibera(tipo, liberi);
            const std::vector<double> lk = Autovalori(K), lkg = Autovalori(KG);
            const double grande = lk.back();
            // Too close to the first buckling load to call either way.
            if (std::abs(lkg.front()) <= 1e-8 * grande) continue;
            const Esito atteso = lkg.front() > 0 ? Risultati : lk.front() <= 1e-10 * grande ? Meccanismo_ : OltreCarico;
            ++visti[tipo == AnalisiFrequenze][atteso];

            msg.registro.clear();
            EseguiAnalisi();
            if (atteso == Meccanismo_) {
                EXPECT_NE(s.AnalisiFallita, 0);
                EXPECT_EQ(msg.Testi(), singolare) << msg.Testi().join(" | ").toStdString();
                continue;
            }
            if (atteso == OltreCarico) {
                EXPECT_NE(s.AnalisiFallita, 0);
                EXPECT_EQ(msg.Testi(),
                          tipo == AnalisiSecondoOrdine ? QStringList{TestoOltreCaricoCritico(1)} : autovaloreNegativo)
                    << msg.Testi().join(" | ").toStdString();
                continue;
            }
            ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
            // Only the large-displacement warning may come.
            EXPECT_FALSE(msg.Contiene(singolare[0]));
            EXPECT_FALSE(msg.Contiene(TestoOltreCaricoCritico(1)));
            const int n = KG.n;
            if (tipo == AnalisiSecondoOrdine) {
                std::vector<double> f(static_cast<std::size_t>(n));
                for (int k = 0; k < n; ++k) {
                    const int g = liberi[static_cast<std::size_t>(k)];
                    const auto& c = ListaNodi()((g + 2) / 3)->Carico(1);
                    f[static_cast<std::size_t>(k)] = g % 3 == 1 ? c.Fx : g % 3 == 2 ? c.Fy : c.M;
                }
                const std::vector<double> u = RisolviDensa(KG, f);
                double umax = 0;
                for (double v : u) umax = std::max(umax, std::abs(v));
                for (int k = 0; k < n; ++k)
                    ASSERT_NEAR(Spost(liberi[static_cast<std::size_t>(k)], 1), u[static_cast<std::size_t>(k)],
                                1e-6 * umax)
                        << "freedom " << liberi[static_cast<std::size_t>(k)];
                continue;
            }
            // The flexibility on the massed freedoms, scaled by the square
            // roots of their masses: its largest eigenvalue is 1 / omega1^2.
            std::vector<std::size_t> masse;
            std::vector<double> radici;
            for (std::size_t k = 0; k < liberi.size(); ++k) {
                const int g = liberi[k];
                const auto& nd = ListaNodi()((g + 2) / 3);
                const double mm = g % 3 == 1 ? nd->MassX : g % 3 == 2 ? nd->MassY : 0;
                if (mm > 0) {
                    masse.push_back(k);
                    radici.push_back(std::sqrt(mm));
                }
            }
            const std::size_t nm = masse.size(), nn = liberi.size();
            std::vector<double> unita(nn * nm, 0.0);
            for (std::size_t j = 0; j < nm; ++j) unita[j * nn + masse[j]] = 1;
            const std::vector<double> F = RisolviDensa(KG, unita);
            Densa W(static_cast<int>(nm));
            for (std::size_t j = 0; j < nm; ++j)
                for (std::size_t i = 0; i < nm; ++i) {
                    // F is symmetric: its mean with the transpose.
                    const double fij = (F[j * nn + masse[i]] + F[i * nn + masse[j]]) / 2;
                    W(static_cast<int>(i), static_cast<int>(j)) = radici[i] * radici[j] * fij;
                }
            const double f1 = 1 / std::sqrt(Autovalori(W).back()) / (2 * pi);
            ASSERT_GE(s.nModi, 1);
            EXPECT_NEAR(s.Autovalori(1), f1, 1e-6 * f1);
        }
    }
    // The sweep met every outcome in both analyses.
    for (int a = 0; a < 2; ++a)
        for (int e = 0; e < Esiti; ++e)
            EXPECT_GE(visti[a][e], 10) << (a ? "frequencies" : "second order") << ", outcome " << e;
}

} // namespace
} // namespace brumak::test
