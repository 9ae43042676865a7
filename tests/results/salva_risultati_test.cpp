// A linear static solve followed by the writing of its result file, as the
// Solve menu runs them.

#include "RisultatiProva.h"

#include "solver/Analisi.h"

#include "support/DiscoPieno.h"

namespace brumak::test {
namespace {

class SalvaDopoAnalisi : public RisultatiProva {
protected:
    // A cantilever 2 m long.
    void SetUp() override {
        RisultatiProva::SetUp();
        Mensola(2);
    }
};

TEST_F(SalvaDopoAnalisi, CantileverDisplacementsReachTheFile) {
    // Tip loads: Fx = 4 N, Fy = -3 N, couple 1.5 N·m. By hand, with L = 2:
    // u = Fx L / EA = 0.004; v = Fy L³ / 3EJ + M L² / 2EJ = -0.008 + 0.003;
    // θ = Fy L² / 2EJ + M L / EJ = -0.006 + 0.003.
    auto& c = ListaNodi().Item(2)->Carico(1);
    c.Fx = 4;
    c.Fy = -3;
    c.M = 1.5;
    Stato().TipoAnalisi = AnalisiLineareStatica;
    EseguiAnalisi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(SalvaRisultati(Percorso(QStringLiteral("Mensola.bmk"))));

    const auto righe = Righe(Contenuto(QStringLiteral("Mensola.lsa")));
    const QList<QByteArray> attese{"\"3.3\",\"2\",\"3\",\"4\"",
                                   "0",       // linear static
                                   "2", "1",  // nodes, elements
                                   "#TRUE#,0", "6", "1",
                                   "0", "0", "0", ".004", "-.005", "-.003"};
    EXPECT_EQ(righe.mid(0, attese.size()), attese);
    // Then the element's end forces in its own axes: the support's reactions
    // at the start (N -4, V 3, M 6 - 1.5), the tip loads at the end.
    EXPECT_EQ(righe.mid(attese.size()), (QList<QByteArray>{"1,-4,3,4.5,4,-3,1.5"}));
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(QLatin1Char('|')).toStdString();
}

TEST_F(SalvaDopoAnalisi, FailedSolveWritesNothing) {
    ListaNodi().Item(1)->r = 0; // a pinned cantilever is a mechanism
    Stato().TipoAnalisi = AnalisiLineareStatica;
    EseguiAnalisi();
    ASSERT_NE(Stato().AnalisiFallita, 0);
    EXPECT_FALSE(SalvaRisultati(Percorso(QStringLiteral("Mensola.bmk"))));
    EXPECT_FALSE(QFile::exists(Percorso(QStringLiteral("Mensola.lsa"))));
}

TEST_F(SalvaDopoAnalisi, AResultFileThatDoesNotReachAFullDiskIsNoResult) {
    ListaNodi().Item(2)->Carico(1).Fy = -3;
    Stato().TipoAnalisi = AnalisiLineareStatica;
    EseguiAnalisi();
    ASSERT_EQ(Stato().AnalisiFallita, 0);
    const QByteArray prima = "previous results\r\n";
    {
        QFile f(Percorso(QStringLiteral("Mensola.lsa")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(prima);
    }
    for (rlim_t spazio : {rlim_t(0), rlim_t(40)}) {
        bool scritto;
        {
            DiscoPieno disco(spazio);
            ASSERT_TRUE(disco.Attivo());
            scritto = SalvaRisultati(Percorso(QStringLiteral("Mensola.bmk")));
        }
        EXPECT_FALSE(scritto) << spazio;
        EXPECT_NE(Stato().AnalisiFallita, 0);
        EXPECT_EQ(Contenuto(QStringLiteral("Mensola.lsa")), prima);
        EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files), QStringList{QStringLiteral("Mensola.lsa")});
        Stato().AnalisiFallita = 0;
    }
}

} // namespace
} // namespace brumak::test
