// The hand-checked models of tests/fixtures/verifica, solved, written to
// their linear static result file and read back: the displacements and end
// forces that come back are those of the solve, to the 15 digits a double
// keeps in the file.

#include "RisultatiProva.h"

#include "Fixtures.h"
#include "common/Gdl.h"
#include "model/ControlliModello.h"
#include "model/FileModello.h"
#include "solver/Analisi.h"

#include <cmath>

namespace brumak::test {
namespace {

using RisultatiVerifica = RisultatiProva;

// Largest absolute value of a table.
double MassimoAssoluto(const Matrice<double>& m) {
    // Starting from 0 makes an empty table give 0, and the loops use the table's own bounds, so
    // the lowest index need not be 1.
    double v = 0;
    for (int i = m.LBound(1); i <= m.UBound(1); ++i)
        for (int j = m.LBound(2); j <= m.UBound(2); ++j) v = std::max(v, std::abs(m(i, j)));
    return v;
}

TEST_F(RisultatiVerifica, SolvedModelsReadBackTheirDisplacementsAndEndForces) {
    const char* files[] = {"portale_incastrato.bmk", "portale_cerniere.bmk", "trave_tre_campate.bmk",
                           "reticolare_pratt.bmk", "mensola_inclinata.bmk", "trave_incastrata.bmk",
                           "trave_svincolata.bmk"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // Made anew for each model, so the messages checked below belong to this model alone.
        MessaggiRegistrati msg;
        const QString modello = Percorso(QString::fromLatin1(file));
        // QFile::copy refuses to overwrite, so a copy left by an earlier run would fail the next
        // assertion.
        QFile::remove(modello);
        ASSERT_TRUE(QFile::copy(Fixture(QStringLiteral("verifica/") + QString::fromLatin1(file)), modello));
        ASSERT_TRUE(ApriModello(modello));
        auto& s = Stato();
        s.SolutoreInterno = true;
        ASSERT_FALSE(DatiModelloErrati());
        s.TipoAnalisi = AnalisiLineareStatica;
        EseguiAnalisi();
        ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        ASSERT_TRUE(SalvaRisultati(modello));
        // Drops the three letters of the extension but keeps the dot: "trave_incastrata.bmk" gives
        // "trave_incastrata.lsa".
        const QString lsa = modello.left(modello.size() - 3) + QStringLiteral("lsa");
        ASSERT_TRUE(QFile::exists(lsa));

        // Keep the solve, then spoil what the file must give back.
        const Matrice<double> spost = s.Spost;
        // One 6 by nSoluzioni table per element, in the order of ListaElementi; the comparison
        // below pairs them by position, so that order must not change in between.
        std::vector<Matrice<double>> forze;
        for (const auto& e : ListaElementi()) {
            Matrice<double> f(6, s.nSoluzioni);
            for (int i = 1; i <= 6; ++i)
                for (int k = 1; k <= s.nSoluzioni; ++k) f(i, k) = e->ForzaEstremoColonna(i, k);
            forze.push_back(f);
            Matrice<double> zero(6, s.nSoluzioni);
            e->ImpostaForzeEstremo(zero);
        }
        // Cleared element by element, so the table keeps its bounds and a displacement the reading
        // leaves out stays 0.
        for (int i = s.Spost.LBound(1); i <= s.Spost.UBound(1); ++i)
            for (int k = s.Spost.LBound(2); k <= s.Spost.UBound(2); ++k) s.Spost(i, k) = 0;

        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, lsa);
        ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        EXPECT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join(" | ").toStdString();
        // The bounds must match before the loops below index both tables with those of the saved
        // copy.
        ASSERT_EQ(s.Spost.LBound(1), spost.LBound(1));
        ASSERT_EQ(s.Spost.UBound(1), spost.UBound(1));
        ASSERT_EQ(s.Spost.LBound(2), spost.LBound(2));
        ASSERT_EQ(s.Spost.UBound(2), spost.UBound(2));
        // With a largest displacement of 0.02, tolS is 2e-16: a value of 0.01 may differ by 1e-16,
        // while values under a thousandth of the largest share the floor of 2e-19.
        const double tolS = 1e-14 * MassimoAssoluto(spost);
        // A solve with no displacements would match the cleared table without anything being read.
        ASSERT_GT(tolS, 0.0);
        for (int i = spost.LBound(1); i <= spost.UBound(1); ++i)
            for (int k = spost.LBound(2); k <= spost.UBound(2); ++k)
                EXPECT_NEAR(s.Spost(i, k), spost(i, k), std::max(1e-14 * std::abs(spost(i, k)), 1e-3 * tolS))
                    << "freedom " << i << " case " << k;
        int n = 0;
        for (const auto& e : ListaElementi()) {
            const auto& f = forze[n++];
            // The scale is the element's own largest force: if that is 5000, each of its forces
            // may differ by 5e-11, even one near zero. An element with no forces gets 0 and must
            // match exactly.
            const double tolF = 1e-14 * MassimoAssoluto(f);
            for (int i = 1; i <= 6; ++i)
                for (int k = 1; k <= s.nSoluzioni; ++k)
                    EXPECT_NEAR(e->ForzaEstremoColonna(i, k), f(i, k), std::max(1e-14 * std::abs(f(i, k)), tolF))
                        << "element " << e->iElemento << " force " << i << " case " << k;
        }
    }
}

} // namespace
} // namespace brumak::test
