// The factor in extended precision against a dense solve in long double of
// the same element matrices: each row of the band summed from the elements
// that reach it, restrained freedoms as rows of the identity, the band's
// numbering apart from the program's, and solves that reuse their work
// columns from one call to the next (more columns, fewer, some skipped).
#include "ModelloAnalisi.h"

#include "model/DestinazioneAssemblaggio.h"
#include "model/Elementi.h"
#include "model/Nodi.h"
#include "solver/FattoreEsteso.h"
#include "solver/SistemaGlobale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <utility>
#include <vector>

namespace brumak::test {
namespace {

// The elements' matrices summed in long double, each term in the order of
// the elements; a restrained freedom's row and column those of the identity.
class DensaEstesa : public DestinazioneAssemblaggio {
public:
    explicit DensaEstesa(int n) : n_(n), a_(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0L) {
        mn_.ReDim(1, n, 1, Stato().nLoadCases);
    }
    void AggiungiBlocco(const Vettore<int>& NCODE, const Matrice<double>& St) override {
        for (int p = NCODE.LBound(); p <= NCODE.UBound(); ++p)
            for (int q = NCODE.LBound(); q <= NCODE.UBound(); ++q) A(NCODE(p) - 1, NCODE(q) - 1) += St(p, q);
    }
    void AggiungiBlocco6(const int (&gdl)[6], const double (&St)[6][6]) override {
        for (int p = 0; p < 6; ++p)
            for (int q = 0; q < 6; ++q) A(gdl[p] - 1, gdl[q] - 1) += St[p][q];
    }
    Matrice<double>& MN() override { return mn_; }
    void AggiungiDistorsione(int, double) override {}
    void InserisciVincolo(int k, double, bool) override {
        for (int i = 0; i < n_; ++i) A(k - 1, i) = A(i, k - 1) = 0;
        A(k - 1, k - 1) = 1;
        vincolati.push_back(k - 1);
    }
    long double& A(int i, int j) { return a_[static_cast<std::size_t>(i) * static_cast<std::size_t>(n_) + static_cast<std::size_t>(j)]; }

    // x = A^-1 b by Gaussian elimination with row pivoting.
    std::vector<double> Risolvi(const double* b) const {
        std::vector<long double> a = a_, x(b, b + n_);
        const std::size_t n = static_cast<std::size_t>(n_);
        for (std::size_t k = 0; k < n; ++k) {
            std::size_t p = k;
            for (std::size_t i = k + 1; i < n; ++i)
                if (std::fabs(a[i * n + k]) > std::fabs(a[p * n + k])) p = i;
            for (std::size_t j = 0; j < n; ++j) std::swap(a[k * n + j], a[p * n + j]);
            std::swap(x[k], x[p]);
            for (std::size_t i = k + 1; i < n; ++i) {
                const long double f = a[i * n + k] / a[k * n + k];
                for (std::size_t j = k; j < n; ++j) a[i * n + j] -= f * a[k * n + j];
                x[i] -= f * x[k];
            }
        }
        for (std::size_t k = n; k-- > 0;) {
            for (std::size_t j = k + 1; j < n; ++j) x[k] -= a[k * n + j] * x[j];
            x[k] /= a[k * n + k];
        }
        return std::vector<double>(x.begin(), x.end());
    }

    std::vector<int> vincolati; // 0-based

private:
    int n_;
    std::vector<long double> a_;
    Matrice<double> mn_;
};

class FattoreEstesoTest : public ModelloAnalisi {
protected:
    // Column c of x against the dense solve of column c of b: the largest
    // difference of each kind (translations, rotations) over that kind's
    // largest value.
    static double Scarto(const DensaEstesa& densa, const std::vector<double>& b, const std::vector<double>& x, int n, int c) {
        const std::size_t o = static_cast<std::size_t>(c) * static_cast<std::size_t>(n);
        const std::vector<double> atteso = densa.Risolvi(b.data() + o);
        double massimo[2] = {0, 0}, scarto[2] = {0, 0};
        for (int g = 0; g < n; ++g) {
            const int tipo = g % 3 == 2;
            massimo[tipo] = std::max(massimo[tipo], std::abs(atteso[static_cast<std::size_t>(g)]));
            scarto[tipo] = std::max(scarto[tipo], std::abs(x[o + static_cast<std::size_t>(g)] - atteso[static_cast<std::size_t>(g)]));
        }
        return std::max(scarto[0] / massimo[0], scarto[1] / massimo[1]);
    }
};

// Frames of 1 to 4 bays (from 2 bays the band's numbering is not the
// program's), bases fixed or pinned, a beam made stiff; K, and K - G of
// the static's axial forces. Both solves err by about n kappa eps of long
// double, kappa within 1e7 for these frames (the stiff beam's 1e4 over the
// frame's own spread): 1e-8 of each kind's largest holds that with room,
// and a term lost, doubled or misplaced moves the answer by its own size.
TEST_F(FattoreEstesoTest, SolvesAsADenseSolveOfTheSameElementMatrices) {
    struct Caso {
        int campate;
        bool incernierata; // bases pinned
        double rigida;     // the first beam's A and I times this
        int tipo;          // AnalisiLineareStatica or AnalisiSecondoOrdine
    };
    const Caso casi[] = {{1, false, 1, AnalisiLineareStatica}, {2, true, 1, AnalisiLineareStatica},
                         {4, false, 1e4, AnalisiLineareStatica}, {3, true, 1e4, AnalisiLineareStatica},
                         {3, false, 1, AnalisiSecondoOrdine},   {4, true, 1e4, AnalisiSecondoOrdine}};
    bool permutata = false;
    for (const Caso& k : casi) {
        SCOPED_TRACE(testing::Message() << k.campate << " bays, pinned " << k.incernierata << ", beam x" << k.rigida
                                        << ", analysis " << k.tipo);
        Azzera();
        Stato().SolutoreInterno = true;
        Stato().AccLoadCases.ReDim(1, Stato().nLoadCases, 1, 2);
        Sezione(1, 210e9, 1.49e-2, 2.517e-4);
        Sezione(2, 210e9, 8.45e-3, 2.313e-4);
        Sezione(3, 210e9, 8.45e-3 * k.rigida, 2.313e-4 * k.rigida);
        const std::vector<NodoPtr> cime = TelaioUnPiano(k.campate, 6.0, 3.5);
        for (const ElementoPtr& e : ListaElementi())
            if (e->iProperty == 2) {
                e->iProperty = 3; // the first beam
                break;
            }
        for (const NodoPtr& p : ListaNodi())
            if (k.incernierata && p->y == 0) p->r = 0;
        for (const NodoPtr& p : cime) Carico(p, 1, 0, -2e5, 0);
        Carico(cime.front(), 1, 1e4, -2e5, 0);
        Risolvi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();

        // K - G of the static's axial forces of case 1.
        Stato().TipoAnalisi = k.tipo;
        Stato().iLoadCaseSecondoOrdine = 1;
        const SistemaGlobale& MK = SistemaCorrente();
        const int n = MK.nGdl();
        ASSERT_EQ(n, 3 * ListaNodi().Count());
        for (int g = 1; g <= n; ++g) permutata = permutata || MK.GdlInterno(g) != g;
        DensaEstesa densa(n);
        ListaElementi().AssemblaMK(densa, k.tipo);
        ListaNodi().InserisciVincoli(densa, false);
        FattoreEsteso fattore;
        ASSERT_TRUE(fattore.Costruisci(k.tipo, MK));

        // Three columns; then the first and the last, the middle one left
        // as it was; then one alone, in work columns the three left. Loads
        // of every free freedom, no motion of the restrained ones.
        std::mt19937 gen(17);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        std::vector<double> b(3 * static_cast<std::size_t>(n));
        const auto carichi = [&] {
            for (double& v : b) v = 1e4 * u(gen);
            for (std::size_t o = 0; o < b.size(); o += static_cast<std::size_t>(n))
                for (const int g : densa.vincolati) b[o + static_cast<std::size_t>(g)] = 0;
        };
        carichi();
        std::vector<double> x = b;
        fattore.Risolvi(x.data(), 3, {});
        for (int c = 0; c < 3; ++c) EXPECT_LE(Scarto(densa, b, x, n, c), 1e-8) << "column " << c;

        carichi();
        x = b;
        fattore.Risolvi(x.data(), 3, {true, false, true});
        EXPECT_LE(Scarto(densa, b, x, n, 0), 1e-8);
        EXPECT_LE(Scarto(densa, b, x, n, 2), 1e-8);
        EXPECT_TRUE(std::equal(b.begin() + n, b.begin() + 2 * n, x.begin() + n)) << "the column skipped was changed";

        // A residual's solve after the answer's: its load 1e-12 times as
        // large, so that anything the last solve left in the work columns
        // outweighs it.
        carichi();
        b.resize(static_cast<std::size_t>(n));
        for (double& v : b) v *= 1e-12;
        x = b;
        fattore.Risolvi(x.data(), 1, {});
        EXPECT_LE(Scarto(densa, b, x, n, 0), 1e-8);
    }
    EXPECT_TRUE(permutata) << "no frame took a band numbering apart from the program's";
}

} // namespace
} // namespace brumak::test
