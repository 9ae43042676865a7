// The linear static result of the external solver read back from its user
// output: a small hand-written file of a three-element frame (two beams and a
// truss, element lines in reverse order), its values placed by column; then
// every way the file can be malformed, each reported with its line and
// leaving the results as they were.
#include "PortaleDrain.h"

#include "common/NumeriRegionali.h"
#include "model/StatoModello.h"
#include "nonlinear/ImportaDrain.h"
#include "nonlinear/InputDrain.h"

#include <array>

#include <gtest/gtest.h>

namespace brumak::test {
namespace {

class StaticaDrain : public PortaleDrain {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PortaleDrain::SetUp());
        Portale(false);
        AggiungiLoadCase();
        AggiungiLoadCase();
        auto& s = Stato();
        s.TipoAnalisi = AnalisiLineareStatica;
        s.iLoadCaseDrain = 2;

        // An older result: one solution with marked values.
        s.nSoluzioni = 1;
        s.Spost.ReDim(1, 9, 1, 1);
        s.Spost(1, 1) = 42;
        s.iResultsCase = 1;
        for (const auto& e : ListaElementi()) {
            e->DimensionaIperstatiche();
            e->Iperstat(1, 7);
        }

        righe = Righe("drain/statica.usr");
        ASSERT_FALSE(righe.isEmpty());
    }

    QList<QByteArray> righe; // the fixture's lines, each ending with CR
};

TEST_F(StaticaDrain, DisplacementsAndEndForcesFillTheRunsLoadCase) {
    for (QChar dec : {QChar(u'.'), QChar(u',')}) {
        SeparatoriProvvisori sep(dec, dec == u'.' ? u',' : u'.');
        ScriviUsr(righe);
        ASSERT_TRUE(LeggeStaticaLineareDrain(job, mappa)) << msg.Testi().join(u'|').toStdString();
        auto& s = Stato();
        EXPECT_EQ(s.AnalisiFallita, 0);
        EXPECT_EQ(s.nSoluzioni, 3);
        EXPECT_EQ(s.iLoadCase, 2);
        EXPECT_EQ(s.iResultsCase, 2);
        ASSERT_EQ(s.Spost.UBound(1), 9);
        ASSERT_EQ(s.Spost.UBound(2), 3);
        const double atteso[9] = {0, 0, 0, 0.015, -0.0025, 0.001, 0.0149, -0.003, -0.00075};
        for (int i = 1; i <= 9; ++i) {
            EXPECT_DOUBLE_EQ(s.Spost(i, 2), atteso[i - 1]) << i;
            EXPECT_EQ(s.Spost(i, 1), 0) << i;
            EXPECT_EQ(s.Spost(i, 3), 0) << i;
        }
        // Beam lines: M1 V1 N1 ... M2 V2 N2 in the file, N V M per end in the model.
        const std::array<double, 6> trave1{2.5, -4, 10, -2.5, 4, -6};
        const std::array<double, 6> trave3{-3, 1, -6, 3, -1, 4};
        // The truss: N = 12.5 in the file, -N at the start, +N at the end.
        const std::array<double, 6> asta{-12.5, 0, 0, 12.5, 0, 0};
        EXPECT_EQ(Forze(1, 2), trave1);
        EXPECT_EQ(Forze(2, 2), asta);
        EXPECT_EQ(Forze(3, 2), trave3);
        // Every element was sized anew: the older column 1 is gone.
        const std::array<double, 6> zero{};
        for (int e = 1; e <= 3; ++e) {
            EXPECT_EQ(Forze(e, 1), zero) << e;
            EXPECT_EQ(Forze(e, 3), zero) << e;
        }
        EXPECT_TRUE(msg.Testi().isEmpty());
    }
}

TEST_F(StaticaDrain, AMalformedFileNamesItsLineAndChangesNoResult) {
    auto sostituisci = [](QByteArray r, int da, const QByteArray& testo) { return r.replace(da - 1, testo.size(), testo); };
    struct Caso {
        const char* nome;
        QList<QByteArray> righe;
        int riga;
        const char* motivo;
    };
    const QList<QByteArray> r = righe;
    const Caso casi[] = {
        {"empty file", {}, 1, "ends"},
        {"ends after the nodes", r.mid(0, 4), 5, "ends"},
        {"ends before the last element", r.mid(0, 6), 7, "ends"},
        {"node line cut at column 60", {r[0], r[1], r[2].left(60), r[3], r[4], r[5], r[6]}, 3, "columns 58-70"},
        {"Y of node 3 not a number", {r[0], r[1], r[2], sostituisci(r[3], 58, "  -3.0000E-0x"), r[4], r[5], r[6]}, 4,
         "not a number"},
        {"X of node 2 NaN", {r[0], r[1], sostituisci(r[2], 43, "          NaN"), r[3], r[4], r[5], r[6]}, 3,
         "not a number"},
        {"beam moment infinite", {r[0], r[1], r[2], r[3], r[4], r[5], sostituisci(r[6], 144, "         -inf")}, 7,
         "columns 144-156"},
        {"blank rotation", {r[0], r[1], r[2], r[3].left(72) + QByteArray(13, ' ') + "\r", r[4], r[5], r[6]}, 4,
         "not a number"},
        {"group 3 unknown", {r[0], r[1], r[2], r[3], sostituisci(r[4], 13, "  3"), r[5], r[6]}, 5, "group 3"},
        {"element 5 of group 1 unknown", {r[0], r[1], r[2], r[3], r[4], r[5], sostituisci(r[6], 18, "  5")}, 7,
         "Element 5 of group 1"},
        {"group not a number", {r[0], r[1], r[2], r[3], r[4], r[5], sostituisci(r[6], 13, "  A")}, 7, "columns 13-15"},
        {"an element twice", {r[0], r[1], r[2], r[3], r[4], r[5], r[4]}, 7, "twice"},
        {"truss force not a number", {r[0], r[1], r[2], r[3], r[4], sostituisci(r[5], 43, "      1.2.3.4"), r[6]}, 6,
         "columns 43-55"},
        {"beam line without its end node forces", {r[0], r[1], r[2], r[3], r[4], r[5], r[6].left(100) + "\r"}, 7,
         "columns 174-186"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        msg.registro.clear();
        auto& s = Stato();
        s.AnalisiFallita = 0;
        s.iResultsCase = 1;
        s.iLoadCase = 1;
        ScriviUsr(c.righe);
        EXPECT_FALSE(LeggeStaticaLineareDrain(job, mappa));
        EXPECT_EQ(s.AnalisiFallita, -1);
        ASSERT_NO_FATAL_FAILURE(LetturaRifiutata(c.riga, c.motivo));
        // The older results stand.
        EXPECT_EQ(s.nSoluzioni, 1);
        EXPECT_EQ(s.Spost.UBound(2), 1);
        EXPECT_EQ(s.Spost(1, 1), 42);
        EXPECT_EQ(s.iLoadCase, 1);
        EXPECT_EQ(Forze(1, 1)[0], 7);
    }
}

TEST_F(StaticaDrain, AMissingUserOutputIsReported) {
    EXPECT_FALSE(ApreFileUsr(job));
    EXPECT_EQ(msg.Testi(), QStringList{QStringLiteral("ERROR: File ") + job + QStringLiteral(".usr not found.")});
    EXPECT_EQ(msg.registro[0].stile & vbCritical, vbCritical);
    ScriviUsr(righe);
    EXPECT_TRUE(ApreFileUsr(job));
    EXPECT_EQ(msg.registro.size(), 1u);
}

} // namespace
} // namespace brumak::test
