// The same model analysed again in one session gives the same eigenvalues
// and mode shapes to the last bit, signs included, whatever eigen runs of
// other models came between: a library run whose start vector followed
// from the runs before moved the frequencies in their last digits and
// turned some modes over.
#include "ModelloAnalisi.h"
#include "solver/Arpack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace brumak::test {
namespace {

class AutovaloriRipetibili : public ModelloAnalisi {
protected:
    // What a run left for the user: the eigenvalues and the mode shapes.
    struct Esito {
        std::vector<double> valori, modi;
    };

    // A frame of 'piani' storeys and 'campate' bays of 5 m, 3.2 m high,
    // bases fixed, steel columns and beams with their masses, gravity on
    // every beam node and a little sway in case 1.
    static void Telaio(int piani, int campate) {
        Azzera();
        Stato().SolutoreInterno = true;
        Stato().AccLoadCases.ReDim(1, Stato().nLoadCases, 1, 2);
        Sezione(1, 210e9, 1.49e-2, 2.52e-4)->Density = 7850;
        Sezione(2, 210e9, 7.27e-3, 1.63e-4)->Density = 7850;
        for (int p = 0; p <= piani; ++p)
            for (int c = 0; c <= campate; ++c) {
                const NodoPtr n = p == 0 ? Nodo(5.0 * c, 0, 1, 1, 1) : Nodo(5.0 * c, 3.2 * p);
                if (p > 0) Carico(n, 1, c == 0 ? 2e3 : 0, -3e5, 0);
            }
        auto indice = [&](int p, int c) { return p * (campate + 1) + c + 1; };
        for (int p = 1; p <= piani; ++p) {
            for (int c = 0; c <= campate; ++c) Elemento_(indice(p - 1, c), indice(p, c), 1);
            for (int c = 0; c < campate; ++c) Elemento_(indice(p, c), indice(p, c + 1), 2);
        }
    }

    static Esito Letto() {
        const auto& s = Stato();
        Esito e;
        for (int i = 1; i <= s.nSoluzioni; ++i) e.valori.push_back(s.Autovalori(i));
        for (int k = 1; k <= s.nSoluzioni; ++k)
            for (int i = 1; i <= s.nGdl; ++i) e.modi.push_back(s.Spost(i, k));
        return e;
    }

    // Linear static (for buckling's axial forces), buckling and frequencies
    // of the model as it stands.
    Esito Buckling(int modi) {
        Risolvi();
        EXPECT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join('|').toStdString();
        // The axial forces of case 1, as the static results read back give them.
        for (const auto& e : ListaElementi()) {
            Matrice<float> n(1, 2, 1, 1);
            n(1, 1) = static_cast<float>(Forza(e, 1, 1));
            n(2, 1) = static_cast<float>(Forza(e, 4, 1));
            e->ImpostaForzaAssialeInstab(n);
        }
        Stato().TipoAnalisi = AnalisiBuckling;
        Stato().iLoadCaseBuckling = 1;
        Stato().nModiBuckling = modi;
        EseguiAnalisi();
        EXPECT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join('|').toStdString();
        EXPECT_EQ(Stato().nSoluzioni, modi);
        return Letto();
    }
    Esito Frequenze(int modi) {
        Stato().nModi = modi;
        Stato().TipoAnalisi = AnalisiFrequenze;
        EseguiAnalisi();
        EXPECT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join('|').toStdString();
        EXPECT_EQ(Stato().nSoluzioni, modi);
        return Letto();
    }

public:
    // A library run on a random pencil of order n (no dense solve).
    static void AltraRun(unsigned seme, int n) {
        std::mt19937 gen(seme);
        std::uniform_real_distribution<double> u(0.5, 1.5);
        Matrice<double> K(n, n), M(n, n);
        for (int i = 1; i <= n; ++i) {
            K(i, i) = 2 * u(gen);
            M(i, i) = u(gen);
            if (i > 1) K(i, i - 1) = K(i - 1, i) = -0.5 * u(gen);
        }
        ProblemaDenso P(K, M, n);
        int modi = 3, info = 0, trovati = 0;
        double sigma = 0;
        Vettore<double> l;
        Matrice<double> X;
        CalcolaAutovaloriArpackIterativo(n, n, modi, P, l, X, sigma, 3, info, trovati);
        EXPECT_EQ(info, 0);
    }

protected:
    static void StessiBit(const Esito& a, const Esito& b, const char* cosa) {
        ASSERT_EQ(a.valori.size(), b.valori.size()) << cosa;
        ASSERT_EQ(a.modi.size(), b.modi.size()) << cosa;
        for (std::size_t i = 0; i < a.valori.size(); ++i)
            EXPECT_EQ(std::memcmp(&a.valori[i], &b.valori[i], sizeof(double)), 0)
                << cosa << " eigenvalue " << i + 1 << ": " << a.valori[i] << " then " << b.valori[i];
        std::size_t diversi = 0, primo = 0;
        for (std::size_t i = 0; i < a.modi.size(); ++i)
            if (std::memcmp(&a.modi[i], &b.modi[i], sizeof(double)) != 0 && diversi++ == 0) primo = i;
        EXPECT_EQ(diversi, 0u) << cosa << ": " << diversi << " mode shape values differ, the first "
                               << a.modi[primo] << " then " << b.modi[primo];
    }
};

// A 5-storey 3-bay frame three times, with buckling and frequency runs of
// another frame and library runs of random pencils in between; 6 modes each
// (the library's runs, not the dense solve: a basis of 13 among 60 masses).
TEST_F(AutovaloriRipetibili, SameModelGivesTheSameBitsWhateverRanBefore) {
    Telaio(5, 3);
    const Esito b1 = Buckling(6), f1 = Frequenze(6);
    for (int volta = 2; volta <= 3; ++volta) {
        SCOPED_TRACE(volta);
        Telaio(3 + volta, 2);
        Buckling(4);
        Frequenze(5);
        AltraRun(static_cast<unsigned>(volta), 40 + 7 * volta);
        Telaio(5, 3);
        const Esito b = Buckling(6), f = Frequenze(6);
        StessiBit(b1, b, "buckling");
        StessiBit(f1, f, "frequencies");
    }
}

// Ten identical uncoupled parts of three masses: three eigenvalues, each
// ten times over. Which modes of an eigenspace the library returns follows
// its start vector alone: the same bits each time, with other runs in
// between.
TEST(AutovaloriRipetibiliLibreria, RepeatedEigenvaluesGiveTheSameModesEachTime) {
    const int parti = 10, n = 3 * parti;
    Matrice<double> K(n, n), M(n, n);
    for (int p = 0; p < parti; ++p) {
        const int a = 3 * p + 1;
        const double blocco[3][3] = {{2, -1, 0}, {-1, 2, -1}, {0, -1, 1}};
        for (int i = 0; i < 3; ++i) {
            M(a + i, a + i) = 1 + 0.5 * i;
            for (int j = 0; j < 3; ++j) K(a + i, a + j) = blocco[i][j];
        }
    }
    auto risolvi = [&] {
        ProblemaDenso P(K, M, n);
        int modi = 6, info = 0, trovati = 0;
        double sigma = 0;
        Vettore<double> l;
        Matrice<double> X;
        CalcolaAutovaloriArpackIterativo(n, n, modi, P, l, X, sigma, 3, info, trovati);
        std::vector<double> bit;
        bit.push_back(info);
        bit.push_back(trovati);
        for (int k = 1; k <= trovati; ++k) {
            bit.push_back(l(k));
            for (int i = 1; i <= n; ++i) bit.push_back(X(i, k));
        }
        return bit;
    };
    const std::vector<double> primo = risolvi();
    ASSERT_GT(primo.size(), 2u);
    for (int volta = 2; volta <= 3; ++volta) {
        AutovaloriRipetibili::AltraRun(static_cast<unsigned>(volta), 30 + 11 * volta);
        const std::vector<double> altro = risolvi();
        ASSERT_EQ(altro.size(), primo.size()) << "run " << volta;
        EXPECT_EQ(std::memcmp(altro.data(), primo.data(), primo.size() * sizeof(double)), 0) << "run " << volta;
    }
}

} // namespace
} // namespace brumak::test
