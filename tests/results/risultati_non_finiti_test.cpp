// Data so large that the run's results overflow: the run is refused with a
// message naming the first result that is not finite, and fails, so that no
// result file is written (a file could not hold such a number). Large finite
// data that were solved before still are, with the displacement warning.
#include "AnalisiSuFile.h"

#include "common/Gdl.h"
#include "common/Unita.h"
#include "results/FileRisultati.h"
#include "model/Property.h"
#include "solver/Frequenze.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace brumak::test {
namespace {

constexpr double Enorme = 1e308;

class RisultatiNonFiniti : public AnalisiSuFile {
protected:
    // Three nodes along x, 3 m apart: a pin, a roller and a roller.
    static void TraveDueCampate() {
        Sezione(1, 210e9, 1e-2, 1e-4);
        Nodo(0, 0, 1, 1, 0);
        Nodo(3, 0, 0, 1, 0);
        Nodo(6, 0, 0, 1, 0);
        Elemento_(1, 2);
        Elemento_(2, 3);
    }
    // A 6 m cantilever along x fixed at node 1.
    static NodoPtr Mensola() {
        Sezione(1, 210e9, 1e-2, 1e-4);
        Nodo(0, 0, 1, 1, 1);
        auto punta = Nodo(6, 0);
        Elemento_(1, 2);
        return punta;
    }
    void NuovoModello() {
        Azzera();
        Stato().NomeModello = QStringLiteral("Prova");
        Stato().SolutoreInterno = true;
        Stato().AccLoadCases.ReDim(1, Stato().nLoadCases, 1, 2);
        msg.registro.clear();
    }
    // The solve menu's last step: the result file, when the run did not fail.
    void ScriviRisultati() {
        if (!Stato().AnalisiFallita) FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
    }
    // The run was refused with one message, error icon, naming `dove` (a
    // pattern); no result file, no write failure. The loads' refusal where
    // `carichi`.
    void Rifiutata(const QString& dove, const QString& estensione, bool carichi = false) {
        EXPECT_NE(Stato().AnalisiFallita, 0);
        ASSERT_EQ(msg.registro.size(), 1u) << msg.Testi().join(" | ").toStdString();
        EXPECT_EQ(msg.registro[0].stile, vbCritical);
        const QString testa = carichi ? QStringLiteral("Loads out of range: the load at ")
                                      : QStringLiteral("Results are not finite numbers: ");
        const QString coda = carichi ? QStringLiteral(" (its nodal and span loads and the imposed displacements beside "
                                                      "it) is beyond what the solve can hold !!\r\nNo results.\r\nCheck "
                                                      "model data.")
                                     : QStringLiteral(" !!\r\nNo results.\r\nCheck model data.");
        const QRegularExpression atteso(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(testa) + dove + QRegularExpression::escape(coda)));
        EXPECT_TRUE(atteso.match(msg.registro[0].testo).hasMatch()) << msg.registro[0].testo.toStdString();
        EXPECT_FALSE(QFile::exists(QDir(cartella.path()).filePath(QStringLiteral("Prova.") + estensione)));
    }
    // The node and displacement a message names hold a number that is not
    // finite, and every free displacement before it in the message's order
    // (case, node, DX DY rotation) is finite: a case whose loads overflow is
    // no number at its supports either, and a support tells nothing.
    static void NominaIlPrimo(const QString& testo) {
        const auto m = QRegularExpression(QStringLiteral("Node (\\d+) (displacement DX|displacement DY|rotation) in "
                                                         "(?:Loadcase|Mode) (\\d+)"))
                           .match(testo);
        ASSERT_TRUE(m.hasMatch()) << testo.toStdString();
        const int nodo = m.captured(1).toInt(), caso = m.captured(3).toInt();
        const int j = m.captured(2).endsWith(QLatin1String("DX")) ? 0 : m.captured(2).endsWith(QLatin1String("DY")) ? 1 : 2;
        const int g = 3 * (nodo - 1) + 1 + j;
        const auto& Spost = Stato().Spost;
        EXPECT_FALSE(std::isfinite(Spost(g, caso)));
        auto libero = [](int i) {
            const auto& n = *ListaNodi().Item((i + 2) / 3);
            const int j = (i - 1) % 3;
            return j == 0 ? n.Dx == 0 : j == 1 ? n.Dy == 0 : n.r == 0 && n.AlmenoUnBeam;
        };
        EXPECT_TRUE(libero(g));
        for (int k = 1; k <= caso; ++k)
            for (int i = 1; i <= (k < caso ? Stato().nGdl : g - 1); ++i)
                if (libero(i)) EXPECT_TRUE(std::isfinite(Spost(i, k))) << i;
    }
};

// Data whose results overflow, in every static run, each refused naming
// where: a load that overflows or leaves the solve no room (a settlement
// times the stiffness, a span load's end reactions, a load of 1E+308), before
// any solve; of finite loads, a displacement, the first free one.
TEST_F(RisultatiNonFiniti, StaticRunsWithResultsThatOverflowAreRefused) {
    const QString carico = QStringLiteral("Node \\d+ (FX|FY|M) in Loadcase 1");
    struct Caso {
        const char* nome;
        int tipo;
        std::function<void()> modello;
        QString dove; // a pattern
        bool carichi = false;
    };
    const std::vector<Caso> casi = {
        {"settlement", AnalisiLineareStatica, [] { ListaNodi().Item(2)->DistorsioneY = Enorme; }, carico, true},
        // Across the member it is refused as an element data error.
        {"span load along the member", AnalisiLineareStatica,
         [] {
             ListaElementi().Item(2)->qEle(1, Enorme);
             ListaElementi().Item(2)->qEle(2, Enorme);
         },
         carico, true},
        {"settlement, second order", AnalisiSecondoOrdine, [] { ListaNodi().Item(2)->DistorsioneY = Enorme; },
         carico, true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        NuovoModello();
        TraveDueCampate();
        if (caso.tipo == AnalisiSecondoOrdine) {
            // Its axial forces from a linear static of a finite load.
            Carico(ListaNodi().Item(3), 1, -1e3, 0, 0);
            Prepara(AnalisiSecondoOrdine);
            ASSERT_FALSE(HasFatalFailure());
            Stato().iLoadCaseSecondoOrdine = 1;
            QFile::remove(FileLsa());
            msg.registro.clear();
        }
        caso.modello();
        Stato().TipoAnalisi = caso.tipo;
        EseguiAnalisi();
        ScriviRisultati();
        Rifiutata(caso.dove, EstensioneFileRisultati(caso.tipo), caso.carichi);
        if (!msg.registro.empty() && !caso.carichi) NominaIlPrimo(msg.registro[0].testo);
    }

    // A nodal load at a cantilever's tip.
    NuovoModello();
    Carico(Mensola(), 1, 0, Enorme, 0);
    Risolvi();
    ScriviRisultati();
    Rifiutata(QStringLiteral("Node 2 FY in Loadcase 1"), QStringLiteral("lsa"), true);

    // 1E+300 at the tip of a cantilever of E 1e-10 Pa: its displacements
    // overflow, and all of them are no number, its fixed base's too. The
    // tip is named, the first free freedom, not the base ("Node 1
    // displacement DX" was).
    NuovoModello();
    auto punta = Mensola();
    ListaProperties()(1)->E = 1e-10;
    Carico(punta, 1, 0, 1e300, 0);
    Risolvi();
    ScriviRisultati();
    Rifiutata(QStringLiteral("Node 2 (displacement DX|displacement DY|rotation) in Loadcase 1"), QStringLiteral("lsa"));
    if (!msg.registro.empty()) NominaIlPrimo(msg.registro[0].testo);
}

// Displacements and end forces finite, yet the support holds a load of
// 1.797E+308 (a support's load is no load the solve reads) and the member
// brings it 1E+305 more in one direction: its reaction, the sum, overflows,
// in case 2 only. Opposed, they leave it finite: solved, and written.
TEST_F(RisultatiNonFiniti, AReactionThatOverflowsIsNamedWithItsCase) {
    for (const double verso : {1.0, -1.0}) {
        SCOPED_TRACE(verso);
        NuovoModello();
        LoadCases(2);
        auto punta = Mensola();
        auto base = ListaNodi().Item(1);
        Carico(punta, 1, 1e3, 0, 0);
        Carico(punta, 2, 1e305, 0, 0);
        Carico(base, 2, verso * 1.797e308, 0, 0);
        Risolvi();
        for (int c = 1; c <= 2; ++c)
            for (int i = 1; i <= 6; ++i) {
                EXPECT_TRUE(std::isfinite(Spost(i, c)));
                EXPECT_TRUE(std::isfinite(ListaElementi().Item(1)->ForzaEstremoColonna(i, c)));
            }
        ScriviRisultati();
        if (verso > 0) {
            Rifiutata(QStringLiteral("Node 1 reaction FX in Loadcase 2"), QStringLiteral("lsa"));
        } else {
            EXPECT_EQ(Stato().AnalisiFallita, 0);
            EXPECT_NEAR(Reazione(base, 0, 1), -1e3, 1e-9);
            EXPECT_TRUE(QFile::exists(FileLsa()));
            EXPECT_FALSE(msg.Contiene(QStringLiteral("not finite")));
            EXPECT_EQ(msg.Conta(QStringLiteral("Scrittura incompleta del file")), 0);
        }
    }
}

// An axial force a linear static solved (1E+39 N, a finite double) is beyond
// the single precision the buckling file keeps every case's axial forces in:
// in the buckling case it makes the modes' end forces overflow, in another
// case it is that case's axial force.
TEST_F(RisultatiNonFiniti, BucklingWhoseAxialForcesOverflowASingleIsRefused) {
    struct Caso {
        int casoEnorme;
        QString dove;
    };
    for (const Caso& caso : {Caso{1, QStringLiteral("Element 1 end force N1 in Mode 1")},
                             Caso{2, QStringLiteral("Element 1 axial force N1 in Loadcase 2")}}) {
        SCOPED_TRACE(caso.casoEnorme);
        NuovoModello();
        LoadCases(2);
        Sezione(1, 210e9, 1e-2, 1e-4);
        Nodo(0, 0, 1, 1, 1);
        auto punta = Nodo(0, 3);
        Elemento_(1, 2);
        Carico(punta, 1, 0, -1e3, 0);
        Carico(punta, caso.casoEnorme, 0, -1e39, 0);
        Prepara(AnalisiBuckling);
        ASSERT_FALSE(HasFatalFailure());
        msg.registro.clear();
        auto& s = Stato();
        s.iLoadCaseBuckling = 1;
        s.nModiBuckling = 1;
        EseguiAnalisi();
        ScriviRisultati();
        Rifiutata(QRegularExpression::escape(caso.dove), QStringLiteral("lba"));
    }
}

// A mass of 1E+308 kg gives a frequency of some 1e-152 Hz, finite, and its
// file is written; the spectral response of that mode overflows.
TEST_F(RisultatiNonFiniti, SpectralResponseThatOverflowsIsRefusedBeforeItsListAndLoads) {
    NuovoModello();
    auto& s = Stato();
    Mensola()->MassX = Enorme;
    s.nModi = 1;
    s.TipoAnalisi = AnalisiFrequenze;
    EseguiAnalisi();
    ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    ASSERT_TRUE(std::isfinite(s.Autovalori(1)) && s.Autovalori(1) > 0);
    ScriviRisultati();
    ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();

    s.TipoAnalisi = AnalisiSpettrale;
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true,
                                    QDir(cartella.path()).filePath(QStringLiteral("Prova.nfa")));
    ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    s.nSpettro = 2;
    s.TabellaSpettro.ReDim(1, 2, 1, 2);
    s.TabellaSpettro(1, 1) = 0;
    s.TabellaSpettro(1, 2) = 0.3f;
    s.TabellaSpettro(2, 1) = 4;
    s.TabellaSpettro(2, 2) = 0.3f;
    s.DirezioneSpettro = Vettore<double>{1, 1, 0};
    s.ModiInclusi.ReDim(1, 1);
    s.ModiInclusi(1) = true;
    s.CombinaSRSS = 0;
    s.CreaLoadCasesSpettrali = 1;
    int listati = 0;
    const auto lista = MostraListaAnalisi();
    MostraListaAnalisi() = [&listati](int, const Vettore<double>&, const Vettore<double>&) { ++listati; };
    const int casi = s.nLoadCases;
    msg.registro.clear();
    EseguiAnalisi();
    MostraListaAnalisi() = lista;
    ScriviRisultati();
    Rifiutata(QStringLiteral("Node \\d+ (displacement DX|displacement DY|rotation) in Mode 1"), QStringLiteral("sra"));
    EXPECT_EQ(listati, 0);
    EXPECT_EQ(s.nLoadCases, casi);
}

// Large but finite: the settlement of 1E+12 m is warned about as before,
// solved and written.
TEST_F(RisultatiNonFiniti, LargeFiniteSettlementIsStillSolvedWithItsWarning) {
    NuovoModello();
    UnitaDefault();
    TraveDueCampate();
    ListaNodi().Item(2)->DistorsioneY = 1e12;
    Risolvi();
    ScriviRisultati();
    EXPECT_EQ(Stato().AnalisiFallita, 0);
    EXPECT_EQ(Spost(GdlY(2), 1), 1e12);
    ASSERT_EQ(msg.registro.size(), 1u) << msg.Testi().join(" | ").toStdString();
    EXPECT_EQ(msg.registro[0].stile, vbExclamation);
    EXPECT_TRUE(msg.registro[0].testo.startsWith(QStringLiteral("Node 2 displacement DY=  1E+12(m) in Loadcase 1 !!")))
        << msg.registro[0].testo.toStdString();
    EXPECT_TRUE(msg.registro[0].testo.endsWith(QStringLiteral("\r\nCheck model data.")));
    EXPECT_TRUE(QFile::exists(FileLsa()));
}

// The model file, opened as the user opens it: node 2 of a pinned portal
// settles 1E+308 m, which times the stiffness overflows the loads. Refused;
// the same model settling 1E+12 m is solved.
TEST_F(RisultatiNonFiniti, ModelFileWithASettlementOf1E308IsRefused) {
    ApriFixture(QStringLiteral("modelfile/portale_cedimento_1e308.bmk"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(msg.registro.empty()) << msg.Testi().join(" | ").toStdString();
    ASSERT_EQ(ListaNodi().Item(2)->DistorsioneY, Enorme);
    Risolvi();
    ScriviRisultati();
    Rifiutata(QStringLiteral("Node \\d+ (FX|FY|M) in Loadcase 1"), QStringLiteral("lsa"), true);

    msg.registro.clear();
    ListaNodi().Item(2)->DistorsioneY = 1e12;
    Risolvi();
    ScriviRisultati();
    EXPECT_EQ(Stato().AnalisiFallita, 0);
    EXPECT_EQ(Spost(GdlY(2), 1), 1e12);
    ASSERT_EQ(msg.registro.size(), 1u) << msg.Testi().join(" | ").toStdString();
    EXPECT_TRUE(msg.registro[0].testo.startsWith(QStringLiteral("Node 2 displacement DY= "))) << msg.registro[0].testo.toStdString();
    EXPECT_TRUE(QFile::exists(FileLsa()));
}

} // namespace
} // namespace brumak::test
