// Numbers at the edge of a double's range, typed as a user types them: masses
// and densities near the largest double, whose frequencies are some 1e-152 Hz
// and finite, and loads and settlements whose products with the stiffness
// overflow. A run gives the model's own results, or refuses naming the
// number out of range; never a result off with no message, nor an overflow
// told as a contrast of stiffnesses.
#include "AnalisiSuFile.h"
#include "Fixtures.h"
#include "TelaioDelModello.h"
#include "TelaioEsteso.h"

#include "model/Modello.h"
#include "model/Property.h"
#include "solver/SistemaGlobale.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace brumak::test {
namespace {

using esteso::Telaio;
using LD = long double;

constexpr double Eps = std::numeric_limits<double>::epsilon();

// The model open in the program as the reference's frame (it has no end
// releases).
Telaio TelaioAperto() {
    Telaio t;
    EXPECT_TRUE(TelaioDelModello(t));
    return t;
}

class NumeriAlLimite : public AnalisiSuFile {
protected:
    // The user's frame with its upper left column x1e13, opened afresh for
    // an analysis of kind tipo: for second order (its case 2), with the
    // axial forces of the file's own linear static.
    void ApriColonnaRiscaldata(int tipo) {
        QFile::remove(QDir(cartella.path()).filePath(QStringLiteral("Prova.bmk")));
        ApriFixture(QStringLiteral("rigidi/second_order_heated_stiff_column_x1e13_named.bmk"));
        if (HasFatalFailure() || tipo != AnalisiSecondoOrdine) return;
        Prepara(AnalisiSecondoOrdine);
        if (HasFatalFailure()) return;
        Stato().iLoadCaseSecondoOrdine = 2;
    }
    std::string Testi() const {
        QString t = msg.Testi().join(QStringLiteral(" | "));
        t.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
        return t.toStdString();
    }
};

// The user's two-storey frame with its upper left column x1e13, and one mass
// input at 1E+307 or 1E+308 (as typed in the grids): a beam's density, a
// node's mass. Its frequencies were given with no message 10 % off
// (6.4682E-152 Hz for 7.2052E-152 Hz with the beams' density at 1E+308), or
// with "Only 1 modes have converged": LAPACK had been handed numbers that
// are not finite. Now each is the frame's own, worked out here in extended
// precision, within ten times what rounding the model's terms to double
// moves it by (at least 1e-8), one mode, three or all eight; where ordinary
// masses stand beside such a one, the modes the solve resolves, with the
// mass named. The stiff column's section times such a density is a mass
// per length beyond the largest double: refused, naming it.
TEST_F(NumeriAlLimite, FrequenciesOfMassesNearTheLargestDoubleAreTheModelsOwnOrNamed) {
    struct Caso {
        const char* nome;
        std::function<void(double)> imposta;
        const char* rifiuto; // empty: the frequencies
        // Where not every mode: the mass named, the modes given right.
        const char* pesante = "";
    };
    const char* const colonna = "Error in element 4 (property 3)\r\nArea x Density out of range";
    const std::vector<Caso> casi = {
        {"the beams' density", [](double v) { ListaProperties()(2)->Density = v; }, ""},
        // The stiff column's nodes keep their ordinary mass beside them.
        {"the columns' density", [](double v) { ListaProperties()(1)->Density = v; }, "", "Property 1 density = "},
        // A node outweighing its members' ordinary masses by 1e305: the light
        // masses' shifts times its mass pass the largest double, and the
        // modes beyond what the solve resolves are left out, the mass named.
        {"node 3 mass in X", [](double v) { ListaNodi()(3)->MassX = v; }, "", "Node 3 mass in X = "},
        {"node 6 masses", [](double v) {
             ListaNodi()(6)->MassX = v;
             ListaNodi()(6)->MassY = v;
         }, "", "Node 6 mass in X = "},
        {"the stiff column's density", [](double v) { ListaProperties()(3)->Density = v; }, colonna},
        {"every density", [](double v) {
             for (const auto& p : ListaProperties()) p->Density = v;
         }, colonna},
    };
    auto& s = Stato();
    for (const auto& caso : casi)
        for (const double v : {1e307, 1e308})
            for (const int nModi : {1, 3, 8}) {
            char valore[64];
            std::snprintf(valore, sizeof valore, " %g, %d modes", v, nModi);
            SCOPED_TRACE(std::string(caso.nome) + valore);
            QFile::remove(QDir(cartella.path()).filePath(QStringLiteral("Prova.bmk")));
            ApriFixture(QStringLiteral("rigidi/second_order_heated_stiff_column_x1e13_named.bmk"));
            if (HasFatalFailure()) return;
            caso.imposta(v);
            msg.registro.clear();
            s.TipoAnalisi = AnalisiFrequenze;
            s.PDeltaFrequenze = 0;
            s.nModi = nModi;
            EseguiAnalisi();
            if (*caso.rifiuto) {
                EXPECT_NE(s.AnalisiFallita, 0);
                ASSERT_FALSE(msg.registro.empty());
                EXPECT_EQ(msg.registro[0].testo.toStdString(), caso.rifiuto);
                continue;
            }
            EXPECT_EQ(s.AnalisiFallita, 0) << Testi();
            if (s.AnalisiFallita != 0) continue;
            if (*caso.pesante && s.nModi < nModi) {
                ASSERT_GE(s.nModi, 1);
                ASSERT_EQ(msg.registro.size(), 2u) << Testi();
                const QString nome = QString::fromLatin1(caso.pesante) + QString::number(v, 'E', 4);
                EXPECT_EQ(msg.registro[0].testo, QStringLiteral("Masses out of range: ") + nome +
                                                     QStringLiteral(" outweighs the other masses by more than the "
                                                                    "eigen solve resolves."));
                EXPECT_EQ(msg.registro[1].testo,
                          QStringLiteral("Only ") + QString::number(s.nModi) + QStringLiteral(" modes have converged"));
            } else {
                EXPECT_TRUE(msg.registro.empty()) << Testi();
                EXPECT_EQ(s.nModi, nModi);
                if (s.nModi != nModi) continue;
            }
            const auto r = esteso::CalcolaSpettro<LD>(TelaioAperto(), true, false, nModi);
            ASSERT_GE(r.frequenze.size(), static_cast<std::size_t>(nModi));
            for (int k = 1; k <= s.nModi; ++k) {
                const std::size_t i = static_cast<std::size_t>(k - 1);
                const double atteso = static_cast<double>(r.frequenze[i]);
                const double tol = std::max(1e-8, 10 * Eps * static_cast<double>(r.devFrequenze[i]) / 2);
                EXPECT_NEAR(s.Autovalori(k), atteso, tol * atteso) << "mode " << k;
            }
            // The modes are the model's, normalised to its own masses: each
            // mode's x'M x is 1 (the masses summed in long double).
            const Telaio t = TelaioAperto();
            for (int k = 1; k <= s.nModi; ++k) {
                LD xMx = 0;
                for (std::size_t a = 0; a < t.aste.size(); ++a) {
                    const auto& asta = t.aste[a];
                    const auto& z = t.sezioni[static_cast<std::size_t>(asta.sezione)];
                    const auto& ni = t.nodi[static_cast<std::size_t>(asta.i)];
                    const auto& nj = t.nodi[static_cast<std::size_t>(asta.j)];
                    const LD L = std::hypot(LD(nj.x) - ni.x, LD(nj.y) - ni.y);
                    const LD m = LD(z.A) * LD(z.densita) * L / 2;
                    for (const int n : {asta.i, asta.j})
                        for (int j = 1; j <= 2; ++j) {
                            const LD x = s.Spost(3 * n + j, k);
                            xMx += m * x * x;
                        }
                }
                for (std::size_t n = 0; n < t.nodi.size(); ++n) {
                    const LD x = s.Spost(3 * static_cast<int>(n) + 1, k), y = s.Spost(3 * static_cast<int>(n) + 2, k);
                    xMx += LD(t.nodi[n].mx) * x * x + LD(t.nodi[n].my) * y * y;
                }
                EXPECT_NEAR(static_cast<double>(xMx), 1.0, 1e-6) << "mode " << k;
            }
        }
}

// The same file with one load or settlement at +-1E+308, in a linear static
// and in second order (its case 2): each was refused as "the members'
// stiffnesses differ by more than the solver resolves" (a settlement times
// the column's stiffness, or a span load's end reactions, overflow the
// loads before any solve), or named "Node 1 displacement DX", a pinned base
// (the whole case is no number, its supports included). Now the load that
// overflowed, or stands within 2^10 of the largest double, is named before
// the solve. A load of 1E+300 is solved: the frame's answer to 1 kN times
// 1e297, each displacement within 1e-6 of the case's largest, with the
// displacement warning.
TEST_F(NumeriAlLimite, OverflowingLoadsAndSettlementsAreNamedNotTakenForAContrast) {
    struct Caso {
        const char* nome;
        std::function<void()> imposta;
        const char* dove; // the message's pattern after its head
    };
    const char* const carico = "Node \\d (FX|FY|M) in Loadcase \\d";
    const std::vector<Caso> casi = {
        {"base 1 settling 1E+308 in Y", [] { ListaNodi()(1)->DistorsioneY = 1e308; }, carico},
        {"base 2 settling -1E+308 in X", [] { ListaNodi()(2)->DistorsioneX = -1e308; }, carico},
        // Along the lower beam (across it, the element's own set-up refuses it).
        {"a span load of 1E+308 along the lower beam", [] {
             for (int c = 1; c <= Stato().nLoadCases; ++c) {
                 auto& q = ListaElementi()(3)->Carico(c);
                 q.qEle(1, 1e308);
                 q.qEle(2, 1e308);
             }
         }, carico},
        // Finite, but no room left for the sums the solve makes: their
        // displacements times the column's stiffness pass the largest double.
        {"1E+308 in X at nodes 5 and 6", [] {
             for (int c = 1; c <= Stato().nLoadCases; ++c) {
                 ListaNodi()(5)->Carico(c).Fx = 1e308;
                 ListaNodi()(6)->Carico(c).Fx = 1e308;
             }
         }, "Node 5 FX in Loadcase 1"},
        {"1E+308 down at node 5", [] {
             for (int c = 1; c <= Stato().nLoadCases; ++c) ListaNodi()(5)->Carico(c).Fy = -1e308;
         }, "Node 5 FY in Loadcase 1"},
    };
    auto& s = Stato();
    for (const int tipo : {AnalisiLineareStatica, AnalisiSecondoOrdine})
        for (const auto& caso : casi) {
            SCOPED_TRACE(std::string(caso.nome) + (tipo == AnalisiSecondoOrdine ? ", second order" : ""));
            ApriColonnaRiscaldata(tipo);
            if (HasFatalFailure()) return;
            caso.imposta();
            msg.registro.clear();
            s.TipoAnalisi = tipo;
            EseguiAnalisi();
            EXPECT_NE(s.AnalisiFallita, 0);
            ASSERT_EQ(msg.registro.size(), 1u) << Testi();
            const QString testa = QStringLiteral("Loads out of range: the load at ");
            const QRegularExpression atteso(QStringLiteral("^") + QRegularExpression::escape(testa) +
                                            QString::fromLatin1(caso.dove) +
                                            QRegularExpression::escape(QStringLiteral(
                                                " (its nodal and span loads and the imposed displacements beside "
                                                "it) is beyond what the solve can hold !!\r\nNo results.\r\nCheck "
                                                "model data.")) +
                                            QStringLiteral("$"));
            EXPECT_TRUE(atteso.match(msg.registro[0].testo).hasMatch()) << Testi();
            EXPECT_EQ(msg.registro[0].stile, vbCritical);
        }

    for (const int tipo : {AnalisiLineareStatica, AnalisiSecondoOrdine}) {
        SCOPED_TRACE(tipo == AnalisiSecondoOrdine ? "1E+300 down at node 5, second order" : "1E+300 down at node 5");
        Matrice<double> unita;
        for (const double f : {-1e3, -1e300}) {
            ApriColonnaRiscaldata(tipo);
            if (HasFatalFailure()) return;
            // Only that load, in every case (no span load, no heat).
            for (const auto& n : ListaNodi())
                for (int c = 1; c <= s.nLoadCases; ++c) n->Carico(c) = CaricoNodale{};
            for (const auto& e : ListaElementi())
                for (int c = 1; c <= s.nLoadCases; ++c) {
                    for (int i = 1; i <= 4; ++i) e->Carico(c).qEle(i, 0);
                    for (int i = 1; i <= 2; ++i) e->Carico(c).Temperatura(i, 0);
                }
            for (int c = 1; c <= s.nLoadCases; ++c) ListaNodi()(5)->Carico(c).Fy = f;
            msg.registro.clear();
            s.TipoAnalisi = tipo;
            EseguiAnalisi();
            ASSERT_EQ(s.AnalisiFallita, 0) << Testi();
            if (f == -1e3) {
                unita = s.Spost;
                continue;
            }
            ASSERT_EQ(msg.registro.size(), 1u) << Testi();
            EXPECT_EQ(msg.registro[0].stile, vbExclamation);
            for (int c = 1; c <= s.nLoadCases; ++c) {
                double massimo = 0;
                for (int g = 1; g <= s.nGdl; ++g) massimo = std::max(massimo, std::abs(unita(g, c)) * 1e297);
                for (int g = 1; g <= s.nGdl; ++g) EXPECT_NEAR(s.Spost(g, c), unita(g, c) * 1e297, 1e-6 * massimo) << g;
            }
        }
    }
}


} // namespace
} // namespace brumak::test
