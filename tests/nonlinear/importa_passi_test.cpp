// The step results of the external solver read back from its user output.
// Two small hand-written files of a portal frame (node 1 at the base, node 2
// at the top of the column, node 3 at the far end of the girder; element 1
// the column, 2 a truss brace, 3 the girder): a pushover of three steps with
// a hinge at the girder's end from step 3 and one at the column's base and a
// yielding brace at step 4, and a ground-motion run with displacements,
// velocities and accelerations whose brace yields in compression at step 2
// and whose extra last block must not be loaded. Every expected value below
// was set by hand when the files were written; the derived ones (accumulated
// rotations, current truss deformation) are worked out beside them.
#include "PortaleDrain.h"

#include "common/Cartelle.h"
#include "common/NumeriRegionali.h"
#include "model/StatoModello.h"
#include "nonlinear/ImportaDrain.h"
#include "nonlinear/ImportaPassi.h"
#include "nonlinear/InputDrain.h"
#include "results/FileRisultati.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <functional>
#include <random>

#include <gtest/gtest.h>

namespace brumak::test {
namespace {

using Riga6 = std::array<double, 6>;
using Riga3 = std::array<double, 3>;

class PassiDrain : public PortaleDrain {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PortaleDrain::SetUp());
        Portale(true);
        Precedenti();
    }
    void TearDown() override {
        ImpostaLimiteMemoriaPassi(0);
        PortaleDrain::TearDown();
    }

    // An older result, marked, that a failed import must leave alone, and
    // the settings of a pushover run.
    static void Precedenti() {
        auto& s = Stato();
        s.AnalisiFallita = 0;
        s.TipoAnalisi = AnalisiPushOver;
        s.TipoInputDinamico = 0;
        s.RisultatiDinamica = Vettore<int>{1, 1, 1};
        s.nGdl = 9;
        s.nSoluzioni = 1;
        s.Spost.ReDim(1, 9, 1, 1);
        s.Spost(1, 1) = 42;
        s.VelocitaPassi.ReDim(1, 9, 1, 1);
        s.VelocitaPassi(2, 1) = 43;
        s.AccelerazioniPassi.ReDim(1, 9, 1, 1);
        s.AccelerazioniPassi(3, 1) = 44;
        s.TabellaPassi.ReDim(1, 1, 1, 2);
        s.TabellaPassi(1, 2) = 99;
        s.PassoPrimaCerniera = 5;
        s.iResultsCase = 1;
        for (const auto& e : ListaElementi()) {
            e->DimensionaIperstatiche();
            e->Iperstat(1, 7);
            e->HingeRot(1, 8);
        }
    }

    static Riga6 Cerniere(int elemento, int passo) {
        Stato().iResultsCase = passo;
        Riga6 v{};
        for (int i = 1; i <= 6; ++i) v[static_cast<std::size_t>(i - 1)] = ListaElementi()(elemento)->HingeRot(i);
        return v;
    }
    static Riga3 Asta(int elemento, int passo) {
        Stato().iResultsCase = passo;
        Riga3 v{};
        for (int i = 1; i <= 3; ++i) v[static_cast<std::size_t>(i - 1)] = ListaElementi()(elemento)->DefPlTruss(i);
        return v;
    }
    static void EsattiVicini(const Riga6& a, const Riga6& b, const char* cosa) {
        for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(a[i], b[i], 1e-12) << cosa << " component " << i + 1;
    }
    static void EsattiVicini(const Riga3& a, const Riga3& b, const char* cosa) {
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-12) << cosa << " row " << i + 1;
    }

    // The older result is whole.
    void RisultatiPrecedentiIntatti() {
        auto& s = Stato();
        EXPECT_EQ(s.nSoluzioni, 1);
        EXPECT_EQ(s.Spost.UBound(2), 1);
        EXPECT_EQ(s.Spost(1, 1), 42);
        EXPECT_EQ(s.VelocitaPassi(2, 1), 43);
        EXPECT_EQ(s.AccelerazioniPassi(3, 1), 44);
        EXPECT_EQ(s.TabellaPassi.UBound(1), 1);
        EXPECT_EQ(s.TabellaPassi(1, 2), 99);
        EXPECT_EQ(s.PassoPrimaCerniera, 5);
        for (int e = 1; e <= 3; ++e) {
            EXPECT_EQ(Forze(e, 1)[0], 7) << e;
            EXPECT_EQ(Cerniere(e, 1)[0], 8) << e;
        }
    }
};

// ---- pushover

// The values written into pushover.usr, by step (1 the initial state).
const double PushNodo2X[4] = {0, 1e-2, 2e-2, 5e-2};
const double PushNodo3Rot[4] = {0, 1e-3, 2e-3, 5e-3};

void ControllaPushover(int passi) {
    auto& s = Stato();
    EXPECT_EQ(s.nSoluzioni, passi);
    EXPECT_EQ(s.nGdl, 9);
    EXPECT_EQ(s.iResultsCase, passi);
    ASSERT_EQ(s.Spost.UBound(1), 9);
    ASSERT_EQ(s.Spost.UBound(2), 4);
    for (int m = 1; m <= 4; ++m) {
        EXPECT_DOUBLE_EQ(s.Spost(4, m), PushNodo2X[m - 1]) << m;
        EXPECT_DOUBLE_EQ(s.Spost(9, m), PushNodo3Rot[m - 1]) << m;
        EXPECT_EQ(s.Spost(1, m), 0) << m;
    }
    EXPECT_DOUBLE_EQ(s.Spost(5, 1), -1e-4);
    EXPECT_DOUBLE_EQ(s.Spost(8, 4), -6e-4);
    // Step number and load factor of each step; the initial state has 0, 0.
    ASSERT_EQ(s.TabellaPassi.UBound(1), 4);
    ASSERT_EQ(s.TabellaPassi.UBound(2), 2);
    const double numero[4] = {0, 10, 20, 30}, fattore[4] = {0, 0.4, 0.8, 0.9};
    for (int m = 1; m <= 4; ++m) {
        EXPECT_EQ(s.TabellaPassi(m, 1), numero[m - 1]) << m;
        EXPECT_DOUBLE_EQ(s.TabellaPassi(m, 2), fattore[m - 1]) << m;
    }
    // The girder's end hinge at step 3 comes before the column's base.
    EXPECT_EQ(s.PassoPrimaCerniera, 3);
}

TEST_F(PassiDrain, PushoverStepsDisplacementsEndForcesAndHinges) {
    const auto righe = Righe("drain/pushover.usr");
    for (int tipo : {AnalisiPushOver, AnalisiStaticaNonLineare}) {
        for (QChar dec : {QChar(u'.'), QChar(u',')}) {
            SCOPED_TRACE(tipo);
            SCOPED_TRACE(dec.toLatin1());
            Precedenti();
            SeparatoriProvvisori sep(dec, dec == u'.' ? u',' : u'.');
            Stato().TipoAnalisi = tipo;
            ScriviUsr(righe);
            ASSERT_TRUE(LeggeRisultatiPassi(job, mappa)) << msg.Testi().join(u'|').toStdString();
            EXPECT_EQ(Stato().AnalisiFallita, 0);
            EXPECT_TRUE(msg.Testi().isEmpty());
            ControllaPushover(4);
            // Column: N1 V1 M1 N2 V2 M2 from M1 V1 N1 ... M2 V2 N2 of the file.
            EsattiVicini(Forze(1, 1), {-5, 0, 0, 5, 0, 0}, "column, step 1");
            EsattiVicini(Forze(1, 2), {-5, -40, 120, 5, 40, 0}, "column, step 2");
            EsattiVicini(Forze(1, 3), {-5, -80, 240, 5, 80, 0}, "column, step 3");
            EsattiVicini(Forze(1, 4), {-5, -90, 270, 5, 90, 0}, "column, step 4");
            // Brace: N written 56.25 at step 4 gives -N at the start, +N at the end.
            EsattiVicini(Forze(2, 2), {-25, 0, 0, 25, 0, 0}, "brace, step 2");
            EsattiVicini(Forze(2, 4), {-56.25, 0, 0, 56.25, 0, 0}, "brace, step 4");
            EsattiVicini(Forze(3, 4), {-3, -7.5, 30, 3, 7.5, -30}, "girder, step 4");
            // Hinges: rows 1-4 as written; 5, 6 the accumulated end rotation.
            // Girder end: 0, 0, 1.5e-3, 5e-4 -> increments +1.5e-3 then -1e-3.
            EsattiVicini(Cerniere(3, 2), {0, 0, 0, 0, 0, 0}, "girder hinges, step 2");
            EsattiVicini(Cerniere(3, 3), {0, 0, 0, 1.5e-3, 1.5e-3, 0}, "girder hinges, step 3");
            EsattiVicini(Cerniere(3, 4), {-1e-4, 0, -1e-4, 5e-4, 1.5e-3, -1e-3}, "girder hinges, step 4");
            EsattiVicini(Cerniere(1, 3), {0, 0, 0, 0, 0, 0}, "column hinges, step 3");
            EsattiVicini(Cerniere(1, 4), {2e-3, 2e-3, 0, 0, 0, 0}, "column hinges, step 4");
            // Brace: positive plastic deformation 3e-4 at step 4, current 3e-4.
            EsattiVicini(Asta(2, 3), {0, 0, 0}, "brace, step 3");
            EsattiVicini(Asta(2, 4), {3e-4, 0, 3e-4}, "brace, step 4");
            // Every element was sized anew: the marks of the older result are gone.
            EXPECT_EQ(Cerniere(2, 1)[0], 0);
            // Velocities and accelerations belong to dynamic runs only.
            EXPECT_EQ(Stato().VelocitaPassi(2, 1), 43);
            EXPECT_EQ(Stato().AccelerazioniPassi(3, 1), 44);
        }
    }
}

TEST_F(PassiDrain, FirstPlasticStep) {
    // Line numbers of pushover.usr: 5-7 the elements of the initial state
    // (girder, brace, column), 8 the marker, 12-14 step 2 (girder, brace,
    // column), 18-20 step 3 (column, girder, brace).
    auto campo = [](QByteArray r, int da, const QByteArray& testo) { return r.replace(da - 1, testo.size(), testo); };
    const auto r = Righe("drain/pushover.usr");
    struct Caso {
        const char* nome;
        int riga;
        int colonna;
        const char* valore;
        int atteso;
    };
    const Caso casi[] = {
        {"the written file", 1, 1, " ", 3},
        {"a hinge in the initial state", 7, 91, "  1.00000E-05", 1},
        {"the brace yields in compression at step 2", 13, 103, " -1.00000E-05", 2},
        {"accumulated rotation alone is no hinge", 14, 106, "  1.00000E-05", 3},
        {"the brace yields in tension at step 2", 13, 88, "  1.00000E-05", 2},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        auto righe = r;
        if (c.riga > 1) righe[c.riga - 1] = campo(righe[c.riga - 1], c.colonna, c.valore);
        ScriviUsr(righe);
        ASSERT_TRUE(LeggeRisultatiPassi(job, mappa)) << msg.Testi().join(u'|').toStdString();
        EXPECT_EQ(Stato().PassoPrimaCerniera, c.atteso);
    }
}

// The accumulated end rotations and the current truss deformation, worked out
// while the steps are read, against sums over the whole history taken here
// on random histories of the pushover file's elements.
TEST_F(PassiDrain, DerivedPlasticValuesMatchTheirSumsOverTheHistory) {
    const auto r = Righe("drain/pushover.usr");
    std::vector<int> righeElementi; // by step, in file order
    for (int i = 0; i < r.size(); ++i)
        if (r[i].startsWith("  ET")) righeElementi.push_back(i);
    ASSERT_EQ(righeElementi.size(), 12u);
    auto elemento = [](const QByteArray& riga) {
        const int g = riga.mid(12, 3).trimmed().toInt(), j = riga.mid(17, 3).trimmed().toInt();
        return g == 2 ? 2 : (j == 1 ? 1 : 3);
    };
    auto campo = [](QByteArray x, int da, double v) {
        return x.replace(da - 1, 13, QByteArray::number(v, 'E', 5).rightJustified(13, ' '));
    };
    std::mt19937 gen(20261215);
    std::uniform_real_distribution<double> valore(-1e-2, 1e-2);
    std::uniform_int_distribution<int> dado(0, 3);
    // A value that often stays as it was, so that the unchanged branches run.
    auto prossimo = [&](double prima) {
        const int d = dado(gen);
        return d == 0 ? prima : d == 1 ? 0.0 : std::round(valore(gen) * 1e6) / 1e6;
    };
    for (int variante = 0; variante < 300; ++variante) {
        SCOPED_TRACE(variante);
        auto righe = r;
        // [element][step] of hinge row 4, truss rows 1 and 2.
        double rot[4][5] = {}, pos[4][5] = {}, neg[4][5] = {};
        for (int passo = 1; passo <= 4; ++passo)
            for (int k = 0; k < 3; ++k) {
                auto& riga = righe[righeElementi[static_cast<std::size_t>(3 * (passo - 1) + k)]];
                const int e = elemento(riga);
                if (e == 2) {
                    pos[e][passo] = std::fabs(prossimo(pos[e][passo - 1]));
                    neg[e][passo] = -std::fabs(prossimo(neg[e][passo - 1]));
                    riga = campo(campo(riga, 88, pos[e][passo]), 103, neg[e][passo]);
                } else {
                    rot[e][passo] = prossimo(rot[e][passo - 1]);
                    riga = campo(riga, 189, rot[e][passo]);
                }
            }
        Precedenti();
        ScriviUsr(righe);
        ASSERT_TRUE(LeggeRisultatiPassi(job, mappa)) << msg.Testi().join(u'|').toStdString();
        for (int e : {1, 3}) {
            double su = 0, giu = 0;
            for (int passo = 1; passo <= 4; ++passo) {
                const double d = rot[e][passo] - rot[e][passo - 1];
                (d > 0 ? su : giu) += d;
                const auto c = Cerniere(e, passo);
                EXPECT_NEAR(c[3], rot[e][passo], 1e-15);
                EXPECT_NEAR(c[4], su, 1e-12) << e << ", step " << passo;
                EXPECT_NEAR(c[5], giu, 1e-12) << e << ", step " << passo;
            }
        }
        // The brace's current deformation: the change of the positive
        // accumulation when there is one, else minus the growth of the
        // negative accumulation's size.
        double corrente = 0;
        for (int passo = 1; passo <= 4; ++passo) {
            if (pos[2][passo] != pos[2][passo - 1]) corrente += pos[2][passo] - pos[2][passo - 1];
            else corrente -= std::fabs(neg[2][passo]) - std::fabs(neg[2][passo - 1]);
            EXPECT_NEAR(Asta(2, passo)[2], corrente, 1e-12) << "step " << passo;
        }
    }
}

// The step number and the load factor are the number at the start of their
// columns, blanks removed, and 0 when there is none: what the solver writes
// there is kept as it reads.
TEST_F(PassiDrain, StepNumberAndLoadFactorAreTheNumberAtTheStartOfTheirColumns) {
    auto campo = [](QByteArray r, int da, const QByteArray& testo) { return r.replace(da - 1, testo.size(), testo); };
    const auto r = Righe("drain/pushover.usr"); // 14, 20, 26: the last lines of steps 2, 3, 4
    struct Caso {
        const char* nome;
        int riga, colonna;
        const char* testo;
        int passo, colonnaTabella;
        double atteso;
    };
    const Caso casi[] = {
        {"blank load factor", 26, 26, "          ", 4, 2, 0},
        {"blank step number", 14, 21, "     ", 2, 1, 0},
        {"text after the number", 20, 26, "      0.4x", 3, 2, 0.4},
        {"a second point ends the number", 20, 26, " 8.0.0E-01", 3, 2, 8.0},
        {"blanks inside are removed", 14, 26, "  1 2.5E-1", 2, 2, 1.25},
        {"an exponent without digits is no exponent", 26, 26, "     1.5E+", 4, 2, 1.5},
        {"signed, point first", 26, 26, "    -.5e1x", 4, 2, -5},
        {"no number at the start", 20, 26, "       abc", 3, 2, 0},
        {"step number with an exponent", 20, 21, "  1e1", 3, 1, 10},
        {"step number followed by text", 26, 21, " 12ab", 4, 1, 12},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Precedenti();
        msg.registro.clear();
        auto righe = r;
        righe[c.riga - 1] = campo(righe[c.riga - 1], c.colonna, c.testo);
        ScriviUsr(righe);
        ASSERT_TRUE(LeggeRisultatiPassi(job, mappa)) << msg.Testi().join(u'|').toStdString();
        EXPECT_EQ(Stato().AnalisiFallita, 0);
        EXPECT_DOUBLE_EQ(Stato().TabellaPassi(c.passo, c.colonnaTabella), c.atteso);
        // The other steps keep the values written.
        EXPECT_DOUBLE_EQ(Stato().TabellaPassi(c.passo == 2 ? 3 : 2, 2), c.passo == 2 ? 0.8 : 0.4);
    }
}

TEST_F(PassiDrain, AMalformedFileNamesItsLineAndChangesNoResult) {
    auto campo = [](QByteArray r, int da, const QByteArray& testo) { return r.replace(da - 1, testo.size(), testo); };
    const auto r = Righe("drain/pushover.usr"); // 26 lines, each ending with CR
    auto con = [&](int riga, const QByteArray& nuova) {
        auto x = r;
        x[riga - 1] = nuova;
        return x;
    };
    auto senza = [&](int riga) {
        auto x = r;
        x.removeAt(riga - 1);
        return x;
    };
    const auto d = Righe("drain/dinamica.usr");
    auto dinamica = [&](int riga, int colonna, const QByteArray& testo) {
        auto x = d;
        x[riga - 1] = campo(x[riga - 1], colonna, testo);
        return x;
    };
    struct Caso {
        const char* nome;
        QList<QByteArray> righe;
        int tipo;
        int riga;
        const char* motivo;
    };
    const Caso casi[] = {
        {"empty file", {}, AnalisiPushOver, 1, "ends"},
        {"no marker", senza(8), AnalisiPushOver, 26, "AnalTitl STAT\" that starts the steps was not found"},
        {"the marker of another run", r, AnalisiDinamicaNonLineare, 27, "AnalTitl ACCN"},
        {"a node missing in the initial state", senza(3), AnalisiPushOver, 7, "initial state has 5 lines; 6"},
        {"ends with half a block", r.mid(0, 24), AnalisiPushOver, 25, "ends"},
        {"a trailing empty line starts a block", r + QList<QByteArray>{""}, AnalisiPushOver, 28, "ends"},
        {"node line cut at column 60", con(16, r[15].left(60)), AnalisiPushOver, 16, "columns 58-70"},
        {"node value not a number", con(22, campo(r[21], 43, "  5.0000E-0x")), AnalisiPushOver, 22, "not a number"},
        // No value of the solver is NaN or infinite, nor beyond the range of
        // the array it goes into.
        {"node value NaN", con(16, campo(r[15], 43, "          NaN")), AnalisiPushOver, 16, "not a number"},
        {"node rotation infinite", con(9, campo(r[8], 73, "          inf")), AnalisiPushOver, 9, "columns 73-85"},
        {"hinge rotation NaN", con(25, campo(r[24], 189, "          nan")), AnalisiPushOver, 25,
         "columns 189-201"},
        {"load factor NaN", con(20, campo(r[19], 26, "       NaN")), AnalisiPushOver, 20, "columns 26-35"},
        {"load factor infinite", con(14, campo(r[13], 26, "      -inf")), AnalisiPushOver, 14, "columns 26-35"},
        {"load factor beyond a double", con(26, campo(r[25], 26, " 1.0E+999")), AnalisiPushOver, 26,
         "columns 26-35"},
        {"step number infinite", con(20, campo(r[19], 21, "  Inf")), AnalisiPushOver, 20, "columns 21-25"},
        // Values the import works out from two steps: each read is a double,
        // their difference is not. The column's end rotation swings from
        // -9e307 (initial state, line 7) to 9e307 (step 2, line 14); the
        // brace's positive plastic deformation the same (lines 6 and 13).
        {"accumulated end rotation beyond a double",
         [&] {
             auto x = con(7, campo(r[6], 189, "   -9.00E+307"));
             x[13] = campo(x[13], 189, "    9.00E+307");
             return x;
         }(),
         AnalisiPushOver, 14, "columns 189-201"},
        {"current truss deformation beyond a double",
         [&] {
             auto x = con(6, campo(r[5], 88, "   -9.00E+307"));
             x[12] = campo(x[12], 88, "    9.00E+307");
             return x;
         }(),
         AnalisiPushOver, 13, "columns 88-100"},
        // The other branch: row 1 goes to -1.7e308 at step 2 (line 13), then
        // stays while row 2 goes to -1.7e308 at step 3 (line 20): the current
        // deformation adds the two.
        {"current truss deformation from the negative accumulation beyond a double",
         [&] {
             auto x = con(13, campo(r[12], 88, "   -1.70E+308"));
             x[19] = campo(campo(x[19], 88, "   -1.70E+308"), 103, "   -1.70E+308");
             return x;
         }(),
         AnalisiPushOver, 20, "columns 103-115"},
        {"time NaN", dinamica(20, 26, "       nan"), AnalisiDinamicaNonLineare, 20, "columns 26-35"},
        {"velocity beyond single precision", dinamica(13, 43, "  1.00000E+39"), AnalisiDinamicaNonLineare, 13,
         "columns 43-55"},
        {"acceleration beyond single precision", dinamica(16, 58, " -1.0000E+300"), AnalisiDinamicaLineare, 16,
         "columns 58-70"},
        {"group 3 unknown", con(13, campo(r[12], 13, "  3")), AnalisiPushOver, 13,
         "Element 1 of group 3 is not an element"},
        {"element 5 of group 1 unknown", con(19, campo(r[18], 18, "  5")), AnalisiPushOver, 19,
         "Element 5 of group 1"},
        {"group not a number", con(6, campo(r[5], 13, "  A")), AnalisiPushOver, 6, "columns 13-15"},
        {"an element twice in a step", con(13, r[11]), AnalisiPushOver, 13, "appears twice in step 2"},
        {"beam line without its end hinge", con(25, r[24].left(188) + "\r"), AnalisiPushOver, 25,
         "columns 189-201"},
        {"truss line without its plastic deformation", con(6, r[5].left(100) + "\r"), AnalisiPushOver, 6,
         "columns 103-115"},
        {"not a step run", r, AnalisiLineareStatica, 0, "no step results"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        msg.registro.clear();
        auto& s = Stato();
        s.AnalisiFallita = 0;
        s.iResultsCase = 1;
        s.TipoAnalisi = c.tipo;
        ScriviUsr(c.righe);
        EXPECT_FALSE(LeggeRisultatiPassi(job, mappa));
        EXPECT_EQ(s.AnalisiFallita, -1);
        ASSERT_NO_FATAL_FAILURE(LetturaRifiutata(c.riga, c.motivo));
        RisultatiPrecedentiIntatti();
    }
}

TEST_F(PassiDrain, ARunTooLargeForMemoryIsRefusedWithTheReadMessage) {
    // 4 steps x (9 displacements x 8 bytes + 3 elements x 15 values x 8 bytes
    // + 2 table values x 8 bytes) = 1792 bytes.
    ScriviUsr(Righe("drain/pushover.usr"));
    ImpostaLimiteMemoriaPassi(1791);
    EXPECT_FALSE(LeggeRisultatiPassi(job, mappa));
    EXPECT_EQ(Stato().AnalisiFallita, -1);
    ASSERT_NO_FATAL_FAILURE(LetturaRifiutata(26, "memory"));
    RisultatiPrecedentiIntatti();

    Stato().AnalisiFallita = 0;
    ImpostaLimiteMemoriaPassi(1792);
    EXPECT_TRUE(LeggeRisultatiPassi(job, mappa)) << msg.Testi().join(u'|').toStdString();
}

TEST_F(PassiDrain, MoreThan32767Steps) {
    // Two nodes and one truss, one line per node and element: a count held in
    // 16 bits would stop at step 32767.
    AzzeraCollezioniModello();
    Nodo_(0, 0);
    Nodo_(1, 0);
    Elemento_(1, 2);
    MappaElementiDrain m;
    m.Aggiungi(m.NuovoGruppo(), 1);
    constexpr int blocchi = 32768;
    auto nodo = [](int i, double x) {
        return QByteArray::number(i).rightJustified(5, ' ').leftJustified(42, ' ') +
               QByteArray::number(x, 'E', 5).rightJustified(13, ' ') + "    0.00000E+00    0.00000E+00";
    };
    auto asta = [](int passo, double n) {
        QByteArray r = "  ET1         1    1" + QByteArray::number(passo).rightJustified(5, ' ') +
                       QByteArray::number(passo * 1e-3, 'f', 4).rightJustified(10, ' ');
        r = r.leftJustified(42, ' ') + QByteArray::number(n, 'E', 5).rightJustified(13, ' ');
        return r.leftJustified(87, ' ') + "  0.00000E+00    0.00000E+00";
    };
    QFile f(job + QStringLiteral(".usr"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("  long pushover\n" + nodo(1, 0) + '\n' + nodo(2, 0) + '\n' + asta(0, 0) + "\n  AnalTitl STAT\n");
    for (int b = 1; b <= blocchi; ++b)
        f.write(nodo(1, 0) + '\n' + nodo(2, b * 1e-4) + '\n' + asta(b, b) + '\n');
    f.close();
    ASSERT_TRUE(LeggeRisultatiPassi(job, m)) << msg.Testi().join(u'|').toStdString();
    auto& s = Stato();
    EXPECT_EQ(s.nSoluzioni, blocchi + 1);
    EXPECT_EQ(s.TabellaPassi(blocchi + 1, 1), blocchi);
    EXPECT_DOUBLE_EQ(s.TabellaPassi(blocchi + 1, 2), 32.768);
    EXPECT_DOUBLE_EQ(s.Spost(4, blocchi + 1), 3.2768);
    EXPECT_EQ(Forze(1, blocchi + 1)[3], blocchi);
}

// ---- dynamic runs

// dinamica.usr by line: the title; the initial state (3 displacement lines,
// 3 element lines); the marker; then three blocks of 3 displacement, 3
// velocity, 3 acceleration and 3 element lines (column, brace, girder) at
// t = 0.01, 0.02 and 0.03 s.
struct Dinamica {
    QList<QByteArray> titolo, iniziale, blocchi[3][4]; // [block][D, V, A, elements]
    QByteArray marcatore;

    explicit Dinamica(const QList<QByteArray>& r) {
        titolo = r.mid(0, 1);
        iniziale = r.mid(1, 6);
        marcatore = r[7];
        for (int b = 0; b < 3; ++b)
            for (int g = 0; g < 4; ++g) blocchi[b][g] = r.mid(8 + 12 * b + 3 * g, 3);
    }
    // The file with the node groups asked (D, V, A) and a marker.
    QList<QByteArray> File(std::array<bool, 3> gruppi, const QByteArray& tipo, bool spostIniziali = true) const {
        QList<QByteArray> r = titolo;
        r += spostIniziali ? iniziale : iniziale.mid(3);
        r += QByteArray(marcatore).replace("ACCN", tipo);
        for (const auto& b : blocchi) {
            for (int g = 0; g < 3; ++g)
                if (gruppi[static_cast<std::size_t>(g)]) r += b[g];
            r += b[3];
        }
        return r;
    }
};

TEST_F(PassiDrain, GroundMotionLoadsAllButTheLastBlock) {
    const Dinamica d(Righe("drain/dinamica.usr"));
    for (QChar dec : {QChar(u'.'), QChar(u',')}) {
        SCOPED_TRACE(dec.toLatin1());
        Precedenti();
        SeparatoriProvvisori sep(dec, dec == u'.' ? u',' : u'.');
        auto& s = Stato();
        s.TipoAnalisi = AnalisiDinamicaNonLineare;
        ScriviUsr(d.File({true, true, true}, "ACCN"));
        ASSERT_TRUE(LeggeRisultatiPassi(job, mappa)) << msg.Testi().join(u'|').toStdString();
        EXPECT_EQ(s.nSoluzioni, 3);
        EXPECT_EQ(s.iResultsCase, 3);
        ASSERT_EQ(s.TabellaPassi.UBound(1), 3);
        ASSERT_EQ(s.TabellaPassi.UBound(2), 1);
        EXPECT_EQ(s.TabellaPassi(1, 1), 0);
        EXPECT_DOUBLE_EQ(s.TabellaPassi(2, 1), 0.01);
        EXPECT_DOUBLE_EQ(s.TabellaPassi(3, 1), 0.02);
        ASSERT_EQ(s.Spost.UBound(2), 3);
        ASSERT_EQ(s.VelocitaPassi.UBound(2), 3);
        ASSERT_EQ(s.AccelerazioniPassi.UBound(2), 3);
        // Node 2: X and rotation per step.
        const double dx[3] = {0, 1e-3, 2.5e-3}, dr[3] = {0, -2e-4, -5e-4};
        const float vx[3] = {0, 0.1f, 0.15f}, vr[3] = {0, -0.02f, -0.03f};
        const float ax[3] = {0, 10, 5}, ar[3] = {0, -2, -1};
        for (int m = 1; m <= 3; ++m) {
            EXPECT_DOUBLE_EQ(s.Spost(4, m), dx[m - 1]) << m;
            EXPECT_DOUBLE_EQ(s.Spost(6, m), dr[m - 1]) << m;
            EXPECT_FLOAT_EQ(s.VelocitaPassi(4, m), vx[m - 1]) << m;
            EXPECT_FLOAT_EQ(s.VelocitaPassi(6, m), vr[m - 1]) << m;
            EXPECT_FLOAT_EQ(s.AccelerazioniPassi(4, m), ax[m - 1]) << m;
            EXPECT_FLOAT_EQ(s.AccelerazioniPassi(6, m), ar[m - 1]) << m;
        }
        // The initial state has no velocity or acceleration.
        for (int i = 1; i <= 9; ++i) {
            EXPECT_EQ(s.VelocitaPassi(i, 1), 0) << i;
            EXPECT_EQ(s.AccelerazioniPassi(i, 1), 0) << i;
        }
        EsattiVicini(Forze(1, 3), {-5, -25, 75, 5, 25, 0}, "column, step 3");
        EsattiVicini(Forze(2, 2), {-12, 0, 0, 12, 0, 0}, "brace, step 2");
        EsattiVicini(Forze(3, 3), {0, 0, 0, 0, 0, 4}, "girder, step 3");
        // Brace in compression: -2e-4 then -3e-4 accumulated, current the same.
        EsattiVicini(Asta(2, 2), {0, -2e-4, -2e-4}, "brace, step 2");
        EsattiVicini(Asta(2, 3), {0, -3e-4, -3e-4}, "brace, step 3");
        EXPECT_EQ(s.PassoPrimaCerniera, 2);
        // The column's hinge is in the block not loaded.
        for (int m = 1; m <= 3; ++m) EsattiVicini(Cerniere(1, m), {0, 0, 0, 0, 0, 0}, "column hinges");
    }
}

TEST_F(PassiDrain, ForceRecordLoadsEveryBlock) {
    const Dinamica d(Righe("drain/dinamica.usr"));
    auto& s = Stato();
    s.TipoAnalisi = AnalisiDinamicaLineare;
    s.TipoInputDinamico = 1;
    ScriviUsr(d.File({true, true, true}, "FORN"));
    ASSERT_TRUE(LeggeRisultatiPassi(job, mappa)) << msg.Testi().join(u'|').toStdString();
    EXPECT_EQ(s.nSoluzioni, 4);
    EXPECT_DOUBLE_EQ(s.TabellaPassi(4, 1), 0.03);
    EXPECT_DOUBLE_EQ(s.Spost(4, 4), 3e-3);
    EXPECT_FLOAT_EQ(s.AccelerazioniPassi(4, 4), -10);
    EsattiVicini(Forze(2, 4), {-999, 0, 0, 999, 0, 0}, "brace, step 4");
    EsattiVicini(Cerniere(1, 4), {5e-3, 0, 0, 0, 0, 0}, "column hinges, step 4");
}

TEST_F(PassiDrain, AGroundMotionRunWithoutItsExtraBlockHasNoStep) {
    // Initial state, marker, no block: nothing to load once the last block is dropped.
    const auto r = Righe("drain/dinamica.usr").mid(0, 8);
    Stato().TipoAnalisi = AnalisiDinamicaNonLineare;
    ScriviUsr(r);
    EXPECT_FALSE(LeggeRisultatiPassi(job, mappa));
    EXPECT_EQ(Stato().AnalisiFallita, -1);
    EXPECT_EQ(msg.Testi(), QStringList{QStringLiteral("Error reading file ") + job +
                                       QStringLiteral(".usr at line 8.\r\nThe file holds no step after the initial state.")});
    RisultatiPrecedentiIntatti();
}

TEST_F(PassiDrain, OnlyTheGroupsAskedAreReadTheOthersKeptAndNoOlderDisplacement) {
    const Dinamica d(Righe("drain/dinamica.usr"));
    struct Caso {
        const char* nome;
        std::array<bool, 3> gruppi;
        bool spostIniziali;
    };
    const Caso casi[] = {
        {"displacements and accelerations", {true, false, true}, true},
        {"velocities alone", {false, true, false}, true},
        {"velocities alone, no initial displacements", {false, true, false}, false},
        {"accelerations alone", {false, false, true}, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Precedenti();
        auto& s = Stato();
        s.TipoAnalisi = AnalisiDinamicaNonLineare;
        s.RisultatiDinamica = Vettore<int>{c.gruppi[0], c.gruppi[1], c.gruppi[2]};
        ScriviUsr(d.File(c.gruppi, "ACCN", c.spostIniziali));
        ASSERT_TRUE(LeggeRisultatiPassi(job, mappa)) << msg.Testi().join(u'|').toStdString();
        EXPECT_EQ(s.nSoluzioni, 3);
        EXPECT_EQ(s.nGdl, 9);
        // Displacements not asked: this run's steps hold zeros, never the
        // older run's table.
        ASSERT_EQ(s.Spost.UBound(1), 9);
        ASSERT_EQ(s.Spost.UBound(2), 3);
        if (c.gruppi[0]) {
            EXPECT_DOUBLE_EQ(s.Spost(4, 3), 2.5e-3);
        } else {
            for (int m = 1; m <= 3; ++m)
                for (int i = 1; i <= 9; ++i) EXPECT_EQ(s.Spost(i, m), 0) << i << ", " << m;
        }
        if (c.gruppi[1]) EXPECT_FLOAT_EQ(s.VelocitaPassi(4, 3), 0.15f);
        else EXPECT_EQ(s.VelocitaPassi(2, 1), 43);
        if (c.gruppi[2]) {
            EXPECT_FLOAT_EQ(s.AccelerazioniPassi(4, 3), 5);
            EXPECT_EQ(s.AccelerazioniPassi(3, 1), 0);
        } else {
            EXPECT_EQ(s.AccelerazioniPassi(3, 1), 44);
        }
        EsattiVicini(Forze(1, 3), {-5, -25, 75, 5, 25, 0}, "column, step 3");
        EXPECT_EQ(s.PassoPrimaCerniera, 2);
    }
}

// ---- the result file holds everything imported

TEST_F(PassiDrain, ResultFileRoundTrip) {
    const Dinamica d(Righe("drain/dinamica.usr"));
    struct Caso {
        int tipo;
        QList<QByteArray> righe;
        const char* estensione;
    };
    const Caso casi[] = {
        {AnalisiPushOver, Righe("drain/pushover.usr"), "poa"},
        {AnalisiStaticaNonLineare, Righe("drain/pushover.usr"), "nla"},
        {AnalisiDinamicaNonLineare, d.File({true, true, true}, "ACCN"), "nda"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.estensione);
        Precedenti();
        auto& s = Stato();
        s.TipoAnalisi = c.tipo;
        ScriviUsr(c.righe);
        ASSERT_TRUE(LeggeRisultatiPassi(job, mappa)) << msg.Testi().join(u'|').toStdString();
        ASSERT_EQ(EstensioneFileRisultati(), QString::fromLatin1(c.estensione));
        const QString file = dir.filePath(QStringLiteral("Portale.") + QString::fromLatin1(c.estensione));
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false, file);
        ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(u'|').toStdString();

        // Everything the import filled, then wiped and read back.
        const int n = s.nSoluzioni;
        const auto spost = s.Spost;
        const auto vel = s.VelocitaPassi;
        const auto acc = s.AccelerazioniPassi;
        const auto tabella = s.TabellaPassi;
        const int prima = s.PassoPrimaCerniera;
        std::vector<std::vector<Riga6>> forze(4), cerniere(4);
        std::vector<std::vector<Riga3>> aste(4);
        for (int e = 1; e <= 3; ++e)
            for (int m = 1; m <= n; ++m) {
                forze[e].push_back(Forze(e, m));
                cerniere[e].push_back(Cerniere(e, m));
                aste[e].push_back(Asta(e, m));
            }
        Precedenti();
        s.TipoAnalisi = AnalisiLineareStatica;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, file);
        ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(u'|').toStdString();
        EXPECT_EQ(s.TipoAnalisi, c.tipo);
        ASSERT_EQ(s.nSoluzioni, n);
        EXPECT_EQ(s.nGdl, 9);
        EXPECT_EQ(s.Spost, spost);
        EXPECT_EQ(s.TabellaPassi, tabella);
        if (c.tipo == AnalisiDinamicaNonLineare) {
            EXPECT_EQ(s.VelocitaPassi, vel);
            EXPECT_EQ(s.AccelerazioniPassi, acc);
        } else if (c.tipo == AnalisiPushOver) {
            // Only the pushover file keeps it (for its capacity curve).
            EXPECT_EQ(s.PassoPrimaCerniera, prima);
        }
        for (int e = 1; e <= 3; ++e)
            for (int m = 1; m <= n; ++m) {
                SCOPED_TRACE(e * 100 + m);
                // Derived values keep 15 significant digits in the file.
                EsattiVicini(Forze(e, m), forze[e][static_cast<std::size_t>(m - 1)], "end forces");
                EsattiVicini(Cerniere(e, m), cerniere[e][static_cast<std::size_t>(m - 1)], "hinges");
                EsattiVicini(Asta(e, m), aste[e][static_cast<std::size_t>(m - 1)], "truss");
            }
    }
}

} // namespace
} // namespace brumak::test
