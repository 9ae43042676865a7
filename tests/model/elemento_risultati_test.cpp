// The element's result tables: sizing per analysis type, the reads that
// follow the result set shown, envelopes, end reactions in global axes, the
// buckling-check values, plastic accumulation and the result-file records.

#include "MessaggiRegistrati.h"
#include "ModelloProva.h"

#include "common/Errori.h"

#include <array>
#include <vector>

namespace brumak::test {
namespace {

class TabelleRisultatiElemento : public ModelloProva {
protected:
    // An element from (0, 0) to (x, y) with a property of area 2 m².
    ElementoPtr Asta(double x, double y) {
        auto p = Property_(1);
        p->Area = 2;
        Nodo_(0, 0);
        Nodo_(x, y);
        auto e = Elemento_(1, 2);
        e->LuceSub();
        return e;
    }
    // Sizes the tables for tipo with n result sets.
    static void Risultati(const ElementoPtr& e, int tipo, int n) {
        Stato().TipoAnalisi = tipo;
        Stato().nSoluzioni = n;
        e->DimensionaIperstatiche();
    }
    // Writes the six end forces of column k.
    static void Colonna(const ElementoPtr& e, int k, std::array<double, 6> f) {
        GuardiaCasi g;
        Stato().iResultsCase = k;
        for (int i = 1; i <= 6; ++i) e->Iperstat(i, f[i - 1]);
    }
    static double Leggi(const ElementoPtr& e, int i, int k) {
        Stato().iResultsCase = k;
        return e->Iperstat(i).Valore;
    }
    MessaggiRegistrati msg;
};

TEST_F(TabelleRisultatiElemento, EndReactionInGlobalAxesAtEitherNode) {
    auto e = Asta(0, 3); // along +y: c = 0, s = 1
    Risultati(e, AnalisiLineareStatica, 1);
    Colonna(e, 1, {10, 2, 5, -10, -2, 1});
    Stato().iResultsCase = 1;
    EXPECT_EQ(e->ReazioneEl(1, 0), -2);
    EXPECT_EQ(e->ReazioneEl(1, 1), 10);
    EXPECT_EQ(e->ReazioneEl(1, 2), 5);
    // Any node but the start reads the end node's forces.
    EXPECT_EQ(e->ReazioneEl(2, 0), 2);
    EXPECT_EQ(e->ReazioneEl(2, 1), -10);
    EXPECT_EQ(e->ReazioneEl(7, 2), 1);
    // One result set at a time: the envelope is the node's own business.
    Stato().iResultsCase = 2;
    EXPECT_THROW(e->ReazioneEl(1, 0), IndiceFuoriLimiti);
}

TEST_F(TabelleRisultatiElemento, ReadsFollowTheAnalysisTypeAndTheSetShown) {
    auto e = Asta(4, 0);
    AggiungiLoadCase();
    auto& s = Stato();
    Risultati(e, AnalisiLineareStatica, 2);
    Colonna(e, 1, {0, 0, 4, 0, 0, 0});
    Colonna(e, 2, {0, 0, -6, 0, 0, 0});
    EXPECT_EQ(Leggi(e, 3, 2), -6);
    // Envelope: case 1 factors (1, 1.5), case 2 (0, 1.3). 4 adds 4 and 6;
    // -6 adds 1.3 * -6 to the minimum and 0 to the maximum.
    s.nInviluppo = 2;
    s.FattoriInviluppo = Matrice<double>{{1, 1.5}, {0, 1.3}};
    s.iLoadCase = 2;
    s.iResultsCase = 3;
    const ValoreRisultato v = e->Iperstat(3);
    ASSERT_TRUE(v.Inviluppo);
    EXPECT_DOUBLE_EQ(v.Coppia(1), 4 - 7.8);
    EXPECT_DOUBLE_EQ(v.Coppia(2), 6);
    EXPECT_EQ(s.iLoadCase, 2);
    EXPECT_EQ(s.iResultsCase, 3);
    // Second order: the column of its load case, whatever the set shown.
    s.TipoAnalisi = AnalisiSecondoOrdine;
    s.iLoadCaseSecondoOrdine = 2;
    EXPECT_EQ(Leggi(e, 3, 1), -6);
    EXPECT_EQ(Leggi(e, 3, 5), -6);
    // Another analysis type has no envelope factors.
    s.TipoAnalisi = AnalisiFrequenze;
    s.iResultsCase = 3;
    const ValoreRisultato f = e->Iperstat(3);
    ASSERT_TRUE(f.Inviluppo);
    EXPECT_EQ(f.Coppia(1), 0);
    EXPECT_EQ(f.Coppia(2), 0);
    // Buckling modes have no envelope: a set beyond the table is an error.
    s.TipoAnalisi = AnalisiBuckling;
    EXPECT_THROW(e->Iperstat(3), IndiceFuoriLimiti);
    EXPECT_THROW(Leggi(e, 7, 1), IndiceFuoriLimiti);
}

// Thousands of elements are sized in parts side by side: each gets its own
// buckling axial forces, and an element whose table lacks the buckling load
// case stops the sizing with the error it gives alone.
TEST_F(TabelleRisultatiElemento, SizingEveryElementOfALargeModel) {
    const int n = 9001;
    auto& s = Stato();
    Property_(1)->Area = 2;
    for (int k = 0; k <= n; ++k) Nodo_(k, 0);
    std::vector<ElementoPtr> el;
    for (int k = 1; k <= n; ++k) {
        el.push_back(Elemento_(k, k + 1));
        Risultati(el.back(), AnalisiLineareStatica, 2);
        Colonna(el.back(), 2, {-1.0 * k, 0, 0, 2.0 * k, 0, 0});
    }
    s.iLoadCaseBuckling = 2;
    s.TipoAnalisi = -1;
    s.nSoluzioni = 3;
    ListaElementi().DimensionaIperstatiche();
    int errati = 0;
    for (int k = 1; k <= n; ++k)
        for (int c = 1; c <= 3; ++c)
            if (Leggi(el[k - 1], 1, c) != -k || Leggi(el[k - 1], 4, c) != 2 * k || Leggi(el[k - 1], 2, c) != 0) ++errati;
    EXPECT_EQ(errati, 0);
    for (int guasto : {1, n / 2 + 7, n}) {
        SCOPED_TRACE(guasto);
        for (const auto& e : el) Risultati(e, AnalisiLineareStatica, 2);
        Risultati(el[guasto - 1], AnalisiLineareStatica, 1);
        s.TipoAnalisi = -1;
        s.nSoluzioni = 3;
        EXPECT_THROW(ListaElementi().DimensionaIperstatiche(), IndiceFuoriLimiti);
    }
}

TEST_F(TabelleRisultatiElemento, SizingKeepsStaticSetsAndCopiesTheBucklingAxialForce) {
    auto e = Asta(4, 0);
    auto& s = Stato();
    Risultati(e, AnalisiLineareStatica, 2);
    Colonna(e, 1, {1, 2, 3, 4, 5, 6});
    Colonna(e, 2, {-7, 1, 1, 8, 1, 1});
    // Spectral + static: the static sets stay, the new ones start at zero.
    s.nRisultatiStatici = 2;
    Risultati(e, AnalisiCombinazioneSpettraleStatica, 4);
    EXPECT_EQ(Leggi(e, 6, 1), 6);
    EXPECT_EQ(Leggi(e, 1, 2), -7);
    EXPECT_EQ(Leggi(e, 1, 4), 0);
    // Buckling modes: N1 and N2 of the buckling load case in every column.
    s.iLoadCaseBuckling = 2;
    Risultati(e, -1, 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(Leggi(e, 1, k), -7);
        EXPECT_EQ(Leggi(e, 4, k), 8);
        EXPECT_EQ(Leggi(e, 2, k), 0);
    }
    // Linear types leave the plastic tables alone; nonlinear ones size them.
    EXPECT_THROW(e->HingeRot(1), IndiceFuoriLimiti);
    Risultati(e, AnalisiPushOver, 2);
    s.iResultsCase = 2;
    EXPECT_EQ(e->HingeRot(6), 0);
    EXPECT_EQ(e->DefPlTruss(3), 0);
    EXPECT_THROW(e->DefPlTruss(4), IndiceFuoriLimiti);
}

// Linear results never make the plastic tables: reading them fails as
// before and makes nothing; tables moved in are read as set.
TEST_F(TabelleRisultatiElemento, PlasticTablesExistOnlyOnceANonlinearSetHasThem) {
    auto e = Asta(4, 0);
    Risultati(e, AnalisiLineareStatica, 2);
    Stato().iResultsCase = 1;
    EXPECT_THROW(e->HingeRot(1), IndiceFuoriLimiti);
    EXPECT_THROW(e->DefPlTruss(1), IndiceFuoriLimiti);
    EXPECT_FALSE(e->TabellaCernierePresente(1));
    EXPECT_FALSE(e->RisultatiPlasticiPresenti());

    Matrice<double> hinge(1, 6, 1, 2), truss(1, 3, 1, 2);
    hinge(4, 2) = 0.01;
    truss(3, 2) = -0.002;
    e->PreparaRisultatiPlastici();
    e->ImpostaRisultatiPlastici(std::move(hinge), std::move(truss));
    Stato().iResultsCase = 2;
    EXPECT_EQ(e->HingeRot(4), 0.01);
    EXPECT_EQ(e->DefPlTruss(3), -0.002);
    EXPECT_TRUE(e->TabellaCernierePresente(2));
    EXPECT_FALSE(e->TabellaCernierePresente(3));
    // A later linear set leaves them as they were.
    Risultati(e, AnalisiLineareStatica, 2);
    EXPECT_EQ(e->HingeRot(4), 0.01);
}

TEST_F(TabelleRisultatiElemento, PlasticRotationsAndTrussDeformationsAccumulate) {
    auto e = Asta(4, 0);
    auto& s = Stato();
    struct Passi {
        std::vector<double> rot, pos, neg;
    };
    const Passi tabella[] = {
        {{0.001, 0.003, 0.003, 0.0}, {0.001, 0.003, 0.003, 0.003}, {0, 0, 0, -0.003}},
        {{-0.002, -0.001}, {0, 0.001}, {-0.002, -0.002}},
    };
    for (const auto& t : tabella) {
        const int n = static_cast<int>(t.rot.size());
        Risultati(e, AnalisiDinamicaNonLineare, n);
        for (int k = 1; k <= n; ++k) {
            s.iResultsCase = k;
            e->HingeRot(4, t.rot[k - 1]);
            e->RotPlAcciEnd();
            EXPECT_DOUBLE_EQ(e->HingeRot(5), t.pos[k - 1]) << k;
            EXPECT_DOUBLE_EQ(e->HingeRot(6), t.neg[k - 1]) << k;
        }
    }
    // Truss: a change of row 1 counts first, then the size of row 2.
    const double riga1[] = {0, 0.002, 0.002, 0.002, 0.004};
    const double riga2[] = {0, 0, 0, -0.001, -0.003};
    const double attesa[] = {0, 0.002, 0.002, 0.001, 0.003};
    Risultati(e, AnalisiStaticaNonLineare, 5);
    for (int k = 1; k <= 5; ++k) {
        s.iResultsCase = k;
        e->DefPlTruss(1, riga1[k - 1]);
        e->DefPlTruss(2, riga2[k - 1]);
        e->DefPlCorrTruss();
        EXPECT_DOUBLE_EQ(e->DefPlTruss(3), attesa[k - 1]) << k;
    }
    Risultati(e, AnalisiStaticaNonLineare, 1);
    s.iResultsCase = 1;
    e->DefPlTruss(1, 0.004);
    e->DefPlCorrTruss();
    EXPECT_EQ(e->DefPlTruss(3), 0.004);
}

TEST_F(TabelleRisultatiElemento, SrssColumnTakesTheSignOfTheDominantMode) {
    auto e = Asta(4, 0);
    auto& s = Stato();
    s.nModi = 3;
    s.CombinaSRSS = 1;
    s.ModiInclusi.ReDim(1, 3);
    s.ModiInclusi(1) = true;
    s.ModiInclusi(2) = true;
    s.ModiInclusi(3) = false;
    s.ModoDominante = 2;
    Risultati(e, AnalisiSpettrale, 4);
    Colonna(e, 1, {0, 0, 3, 6, 0, 0});
    Colonna(e, 2, {0, 0, -4, 8, 0, 0});
    Colonna(e, 3, {0, 0, 100, 100, 0, 0}); // not included
    e->IperstatSRSS();
    EXPECT_DOUBLE_EQ(Leggi(e, 3, 4), -5);
    EXPECT_DOUBLE_EQ(Leggi(e, 4, 4), 10);
    EXPECT_EQ(Leggi(e, 1, 4), 0);
}

// Result-file records: one line of the element's number and its six end
// forces per set; the buckling axial forces; the version rule.
TEST_F(TabelleRisultatiElemento, ResultRecordsWriteAndReadBack) {
    auto e = Asta(4, 0);
    auto& s = Stato();
    AggiungiLoadCase();
    Risultati(e, AnalisiLineareStatica, 2);
    Colonna(e, 1, {10, 2, -3.5, -10, -2, 0.5});
    Colonna(e, 2, {0, 1.25, 7, 0, -1.25, 0});
    const QByteArray scritto = Scritto([&](FileDati& f) { e->LeggeScriveSollecitazioni(f, "S", false, false); });
    EXPECT_EQ(scritto, QByteArray("1,10,2,-3.5,-10,-2,.5\r\n1,0,1.25,7,0,-1.25,0\r\n"));

    // Reading: records in collection order, each holding the element's own
    // number; another element's records are damaged, and their number never
    // becomes the element's.
    auto altro = Elemento_(2, 1);
    const QByteArray proprio("2,10,2,-3.5,-10,-2,.5\r\n2,0,1.25,7,0,-1.25,0\r\n");
    Letto(proprio, [&](FileDati& f) { altro->LeggeScriveSollecitazioni(f, "L", false, false); });
    EXPECT_EQ(Leggi(altro, 6, 1), 0.5);
    EXPECT_EQ(Leggi(altro, 3, 2), 7);
    {
        MessaggiRegistrati msg;
        EXPECT_THROW(Letto(scritto, [&](FileDati& f) { altro->LeggeScriveSollecitazioni(f, "L", false, false); }),
                     ErroreNumerato);
        EXPECT_EQ(msg.Testi(), QStringList{QStringLiteral("Lettura incompleta del file")});
        EXPECT_EQ(altro->iElemento, 2);
    }

    // Buckling results: the axial forces of every load case follow block A.
    s.iLoadCaseBuckling = 1;
    const QByteArray buckling("1,30,0,0,-30,0,0\r\n1,-5,0,0,8,0,0\r\n30,-30\r\n-5,8\r\n");
    s.VersioneFileRisultati = QStringLiteral("3.0");
    Risultati(e, AnalisiBuckling, 2);
    Letto(buckling, [&](FileDati& f) { e->LeggeScriveSollecitazioni(f, "L", true, false); });
    EXPECT_EQ(e->ForzaAssialeInstab(), -30); // compression
    EXPECT_EQ(e->SigmaAssialeInstab(), -15);
    s.iLoadCaseBuckling = 2;
    EXPECT_EQ(e->ForzaAssialeInstab(), 5); // tension
    EXPECT_EQ(Scritto([&](FileDati& f) { e->LeggeScriveSollecitazioni(f, "S", true, false); }), buckling);
    // A zero yield stress is a division by zero, not an infinite ratio.
    EXPECT_THROW(e->SigmaAssialeInstabSuFy(), ErroreNumerato);

    // Older files hold no axial-force lines: they stay zero.
    s.VersioneFileRisultati = QStringLiteral("2.1");
    Letto(buckling.left(buckling.indexOf("30,-30")),
          [&](FileDati& f) { e->LeggeScriveSollecitazioni(f, "L", true, false); });
    EXPECT_EQ(e->ForzaAssialeInstab(), 0);
    // Starting data of a buckling analysis: taken from the end forces just read.
    Letto(buckling.left(buckling.indexOf("30,-30")),
          [&](FileDati& f) { e->LeggeScriveSollecitazioni(f, "L", true, true); });
    EXPECT_EQ(e->ForzaAssialeInstab(), 5);
    s.iLoadCaseBuckling = 1;
    EXPECT_EQ(e->ForzaAssialeInstab(), -30);
}

TEST_F(TabelleRisultatiElemento, SpectralStaticAppendAndNonlinearBlocks) {
    auto e = Asta(4, 0);
    auto& s = Stato();
    s.nRisultatiStatici = 1;
    Risultati(e, AnalisiLineareStatica, 1);
    Colonna(e, 1, {1, 1, 1, 1, 1, 1});
    Risultati(e, AnalisiCombinazioneSpettraleStatica, 2);
    Colonna(e, 2, {2, 0, 0, 0, 0, 3});
    // Only the spectral set is written; reading keeps the static one.
    const QByteArray scritto = Scritto([&](FileDati& f) { e->LeggeScriveSollecitazioni(f, "S", false, false); });
    EXPECT_EQ(scritto, QByteArray("1,2,0,0,0,0,3\r\n"));
    Colonna(e, 2, {0, 0, 0, 0, 0, 0});
    Letto(scritto, [&](FileDati& f) { e->LeggeScriveSollecitazioni(f, "L", false, false); });
    EXPECT_EQ(Leggi(e, 1, 1), 1);
    EXPECT_EQ(Leggi(e, 6, 2), 3);

    // Nonlinear dynamics: hinge lines, then the truss rows twice over.
    s.nRisultatiStatici = 0;
    Risultati(e, AnalisiDinamicaNonLineare, 1);
    s.iResultsCase = 1;
    e->HingeRot(4, 0.25);
    e->DefPlTruss(1, 0.5);
    e->DefPlTruss(3, 0.75);
    EXPECT_EQ(Scritto([&](FileDati& f) { e->LeggeScriveSollecitazioni(f, "S", false, false); }),
              QByteArray("1,0,0,0,0,0,0\r\n1,0,0,0,.25,0,0\r\n.5,0\r\n.5,0,.75\r\n"));
    // A linear dynamic file carries no plastic lines.
    Risultati(e, AnalisiDinamicaLineare, 1);
    EXPECT_EQ(Scritto([&](FileDati& f) { e->LeggeScriveSollecitazioni(f, "S", false, false); }),
              QByteArray("1,0,0,0,0,0,0\r\n"));
}

} // namespace
} // namespace brumak::test
