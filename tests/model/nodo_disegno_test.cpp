// Node drawing on the recording target and the model display helpers:
// toolbar toggles, colours by state, restraint symbols, forces, couples,
// masses, the deformed drawing, the blink.

#include "ModelloProva.h"

#include "graphics/DestinazioneRegistrata.h"
#include "model/VisualizzaModello.h"

#include <cmath>

using namespace brumak;
using brumak::test::ModelloProva;

namespace {

// Drawing goes to a recording target, and the tests read back each call with its coordinates,
// colour, pen width and text. What a node draws depends on shared state: the toolbar buttons
// pressed through shell, the NodoPlottato flag that PlottaNodo sets and PlottaVincoli needs, and
// the displacements in Spost. A deformed drawing shifts the node by scale times displacement.
// Recorded calls pile up until reg.Chiamate is cleared, so counts cover everything drawn since
// then.
constexpr double Pi = 3.14159265358979;

class DisegnoNodi : public ModelloProva {
protected:
    void SetUp() override {
        ModelloProva::SetUp();
        // The output receives the address of a member, which stays valid for the whole test body;
        // clearing its list of calls keeps the same target installed.
        ImpostaUscita(1, QStringLiteral("VIDEO"), &reg);
        ImpostaYorigine(0);
        auto& s = Stato();
        s.DimensioneSimbolo = 0.1f;
        s.AltezzaTesto = 0.5f;
        s.OffsetTestoX = 0.25f;
        s.OffsetTestoY = 0.75f;
        // This is node 1, the number expected in the text and in the saved record.
        n = Nodo_(2, 3);
    }
    // Returns a copy in drawing order, so results can be indexed and stay valid after the
    // recording is cleared.
    std::vector<ChiamataDisegno> Di(const char* tipo) const { return reg.DiTipo(QString::fromLatin1(tipo)); }

    DestinazioneRegistrata reg;
    NodoPtr n;
};

// The square of half side 0.1 about (2, 3).
void AttesoQuadrato(const ChiamataDisegno& c, double x, double y) {
    // The eight values are four corners, anticlockwise from the lower left. A wrong size ends this
    // helper before it reads past the end, but the calling test goes on.
    ASSERT_EQ(c.valori.size(), 8u);
    const std::vector<double> atteso{x - 0.1, y - 0.1, x + 0.1, y - 0.1, x + 0.1, y + 0.1, x - 0.1, y + 0.1};
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(c.valori[i], atteso[i], 1e-6) << i;
}

TEST_F(DisegnoNodi, ToggleButtonsDecideWhatIsDrawn) {
    n->PlottaNodo(false, 0);
    EXPECT_TRUE(reg.Chiamate.empty()) << "\"Nodi\" up";
    EXPECT_EQ(Stato().NodoPlottato, 0);

    shell.Premi("Nodi");
    n->PlottaNodo(false, 0);
    ASSERT_EQ(reg.Conta("PolilineaChiusa"), 1);
    AttesoQuadrato(Di("PolilineaChiusa")[0], 2, 3);
    EXPECT_EQ(reg.Conta("Testo"), 0);
    // The flag is -1 when set, and it records that the symbol was really drawn; with the button up
    // it stayed 0.
    EXPECT_EQ(Stato().NodoPlottato, -1);

    shell.Premi("NdNumb");
    n->PlottaNodo(false, 0);
    // The recording was not cleared, so this single text comes from the second drawing. It sits at
    // (2 + 0.25, 3 + 0.75), the node plus the text offsets.
    ASSERT_EQ(reg.Conta("Testo"), 1);
    const auto t = Di("Testo")[0];
    EXPECT_EQ(t.testo, "1");
    EXPECT_NEAR(t.valori[0], 2.25, 1e-6);
    EXPECT_NEAR(t.valori[1], 3.75, 1e-6);
    EXPECT_NEAR(t.valori[2], 0.5, 1e-6);

    // The deformed drawing writes no number.
    Stato().nSoluzioni = 1;
    Stato().iResultsCase = 1;
    // The deformed drawing reads the displacements, so the table needs the three freedoms of the
    // node; zeros leave it in place.
    Stato().Spost.ReDim(1, 3, 1, 1);
    reg.Chiamate.clear();
    n->PlottaNodo(true, 1);
    EXPECT_EQ(reg.Conta("Testo"), 0);
    EXPECT_EQ(reg.Conta("PolilineaChiusa"), 1);
}

TEST_F(DisegnoNodi, ColourAndWidthFollowTheNodeState) {
    shell.Premi("Nodi");
    struct Caso {
        bool selezionato, evidenziato;
        int colore, spessore;
        bool evidenziatoDopo;
    };
    // Screen on the black background: ColoreUscita is 2.
    const Caso casi[] = {
        {false, false, 2, 1, false},
        {true, true, 6, 2, true}, // selected wins; the highlight stays for a later drawing
        {false, true, 3, 2, false},
    };
    for (const auto& c : casi) {
        reg.Chiamate.clear();
        n->Selezionato = c.selezionato;
        n->Evidenziato = c.evidenziato;
        n->PlottaNodo(false, 0);
        ASSERT_EQ(reg.Chiamate.size(), 1u);
        EXPECT_EQ(reg.Chiamate[0].colore, ColoreRGB(c.colore));
        EXPECT_EQ(reg.Chiamate[0].spessore, c.spessore);
        // Drawing a node in its highlight colour uses the highlight up, so it shows once. When the
        // selection colour hides it, it must survive.
        EXPECT_EQ(n->Evidenziato, c.evidenziatoDopo);
    }
}

TEST_F(DisegnoNodi, RestraintStrokesAndImposedDisplacementArrows) {
    shell.Premi("NdAttrib");
    n->Dx = 1;
    n->PlottaVincoli(0.05f, false, 0);
    EXPECT_TRUE(reg.Chiamate.empty()) << "no node symbol drawn yet";

    // Set by hand in place of a PlottaNodo call, since the "Nodi" button is up and the call would
    // draw nothing.
    Stato().NodoPlottato = -1;
    n->PlottaVincoli(0.05f, false, 0);
    ASSERT_EQ(reg.Chiamate.size(), 1u);
    const auto& tratto = reg.Chiamate[0];
    EXPECT_EQ(tratto.nome, "Linea");
    const std::vector<double> atteso{2, 3, 2.5, 3};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(tratto.valori[i], atteso[i], 1e-6);
    EXPECT_EQ(tratto.colore, ColoreRGB(6));
    EXPECT_EQ(tratto.spessore, 3);

    // -0.01 imposed: an arrow of length 0.5 + 2 * 0.05 towards -x.
    reg.Chiamate.clear();
    n->DistorsioneX = -0.01;
    n->PlottaVincoli(0.05f, false, 0);
    // The arrow replaces the plain stroke. Its shaft starts at the node and ends at 2 - 0.6 = 1.4
    // with y unchanged, so the sign of the imposed value sets the direction.
    EXPECT_EQ(reg.Conta("Linea"), 0);
    ASSERT_EQ(reg.Conta("Polilinea"), 1);
    const auto asta = Di("Polilinea")[0];
    EXPECT_NEAR(asta.valori[0], 2, 1e-6);
    EXPECT_NEAR(asta.valori[2], 1.4, 1e-6);
    EXPECT_NEAR(asta.valori[1], 3, 1e-6);
    EXPECT_NEAR(asta.valori[3], 3, 1e-6);
}

TEST_F(DisegnoNodi, ImposedRotationIsAHalfCircleAtTheDrawnPosition) {
    shell.Premi("NdAttrib");
    Stato().NodoPlottato = -1;
    n->r = 1;
    n->DistorsioneR = 0.002;
    auto& s = Stato();
    s.nSoluzioni = 1;
    s.iResultsCase = 1;
    s.Spost.ReDim(1, 3, 1, 1);
    s.Spost(1, 1) = 0.01;
    s.Spost(2, 1) = -0.02;
    // The scale of 10 gives 2 + 10 * 0.01 = 2.1 and 3 - 10 * 0.02 = 2.8. The symbol must follow
    // the displaced node and not its model coordinates.
    n->PlottaVincoli(0.05f, true, 10); // deformed: (2.1, 2.8)
    ASSERT_EQ(reg.Conta("Arco"), 1);
    const auto a = Di("Arco")[0];
    EXPECT_NEAR(a.valori[0], 2.1, 1e-6);
    EXPECT_NEAR(a.valori[1], 2.8, 1e-6);
    EXPECT_NEAR(a.valori[2], 0.15, 1e-6);
    // Positive: anticlockwise from the downward radius through +x to the top.
    EXPECT_NEAR(a.valori[3], 3 * Pi / 2, 1e-6);
    EXPECT_NEAR(a.valori[4], Pi / 2, 1e-6);
}

TEST_F(DisegnoNodi, TheEnvelopeDrawsTwoSquaresAtTheExtremes) {
    shell.Premi("Nodi");
    auto& s = Stato();
    s.nSoluzioni = 2;
    s.iResultsCase = 3;
    s.TipoAnalisi = 0;
    s.nInviluppo = 2;
    // Factors 0 for the minimum and 1 for the maximum: a positive value adds to
    // the maximum only, a negative one to the minimum only.
    // X: 0.1 and -0.3 give (-0.3, 0.1); Y: 0.2 and 0 give (0, 0.2).
    s.FattoriInviluppo = Matrice<double>{{0, 1}, {0, 1}};
    s.Spost.ReDim(1, 3, 1, 2);
    s.Spost(1, 1) = 0.1;
    s.Spost(1, 2) = -0.3;
    s.Spost(2, 1) = 0.2;
    n->PlottaNodo(true, 1);
    const auto q = Di("PolilineaChiusa");
    ASSERT_EQ(q.size(), 2u);
    // The first square joins both minima, (2 - 0.3, 3 + 0), and the second both maxima, (2 + 0.1,
    // 3 + 0.2). The two directions are enveloped separately, so neither square needs to be a
    // position reached in one result set.
    AttesoQuadrato(q[0], 1.7, 3.0);
    AttesoQuadrato(q[1], 2.1, 3.2);
}

TEST_F(DisegnoNodi, ForcesEndAtTheNode) {
    n->Fx(10);
    n->Fy(-4);
    n->PlottaForze(2, 1, 0.05f, 0.3f);
    const auto aste = Di("Polilinea");
    ASSERT_EQ(aste.size(), 2u);
    // X: tail at 2 - 10/2; Y: tail at 3 + 4/2. Head at the node.
    const std::vector<double> x{2, 3, -3, 3}, y{2, 3, 2, 5};
    // Each shaft is recorded from the node outwards to the tail, the X force before the Y force.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(aste[0].valori[i], x[i], 1e-5) << i;
        EXPECT_NEAR(aste[1].valori[i], y[i], 1e-5) << i;
    }
    EXPECT_EQ(reg.Conta("Arco"), 0) << "no couple";
}

TEST_F(DisegnoNodi, CouplesTurnAsTheirSign) {
    struct Caso {
        double M, a1, a2;
    };
    // CoppiaMax 4 makes a half circle: right half anticlockwise, left half clockwise.
    const Caso casi[] = {{4, 3 * Pi / 2, Pi / 2}, {-4, Pi / 2, 3 * Pi / 2}, {2, 3 * Pi / 2, 2 * Pi}};
    // The swept angle is half a turn times |M| / 4, so a couple of 2 gives a quarter, from 3/2 pi
    // to 2 pi. Arcs are recorded anticlockwise, so a negative couple shows by its side and not by
    // swapped angles.
    for (const auto& c : casi) {
        reg.Chiamate.clear();
        n->M(c.M);
        n->PlottaCoppia(4, 0.05f, 0.5f);
        ASSERT_EQ(reg.Conta("Arco"), 1);
        const auto a = Di("Arco")[0];
        EXPECT_NEAR(a.valori[2], 0.5, 1e-6);
        EXPECT_NEAR(a.valori[3], c.a1, 1e-6) << c.M;
        EXPECT_NEAR(a.valori[4], c.a2, 1e-6) << c.M;
        // The radius down from the centre.
        const auto l = Di("Linea")[0];
        EXPECT_NEAR(l.valori[3], 2.5, 1e-6);
    }
}

TEST_F(DisegnoNodi, MassCircleGrowsWithTheSquareRootOfTheMass) {
    // A quarter of the reference mass gives half the radius: 0.6 * sqrt(200 / 800) = 0.3. The -1
    // marks the case where no mass means no drawing at all.
    for (const auto& [massa, raggio] : {std::pair{800.0, 0.6}, std::pair{200.0, 0.3}, std::pair{0.0, -1.0}}) {
        reg.Chiamate.clear();
        n->MassX = massa;
        n->PlottaMasse(800, 0.6f);
        if (raggio < 0) {
            EXPECT_TRUE(reg.Chiamate.empty());
            continue;
        }
        ASSERT_EQ(reg.Conta("Cerchio"), 1);
        EXPECT_NEAR(Di("Cerchio")[0].valori[2], raggio, 1e-6);
    }
}

TEST_F(DisegnoNodi, BlinkDrawsSixCirclesThenRedraws) {
    Stato().ColoreSfondo = 8;
    // Each radius, one to three symbol sizes, is drawn in colour 3 and again in the background
    // colour to wipe it, with a wait after each circle. Wiping also erases what lay beneath, hence
    // the one redraw at the end.
    n->BlipNodo();
    const auto c = Di("Cerchio");
    ASSERT_EQ(c.size(), 6u);
    const double raggi[] = {0.1, 0.1, 0.2, 0.2, 0.3, 0.3};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(c[i].valori[2], raggi[i], 1e-6);
        EXPECT_EQ(c[i].colore, ColoreRGB(i % 2 == 0 ? 3 : 8));
    }
    EXPECT_EQ(shell.attese, std::vector<int>(6, 100));
    EXPECT_EQ(shell.ridisegni, 1);
}

// ---- display helpers

TEST_F(DisegnoNodi, ColoursByBackgroundAndTarget) {
    struct Caso {
        int sfondo;
        const char* uscita;
        int codice, nodi, vincoli, forze, carichi;
    };
    // Background -1 yields code 0 just as 0 does, yet restraints, forces and loads turn to 7 for
    // it and keep 6, 3 and 13 for 0. Those colours therefore depend on the raw setting, not on
    // CodiceSfondo().
    const Caso casi[] = {
        {7, "VIDEO", 7, 2, 6, 3, 13},   {0, "VIDEO", 0, 7, 6, 3, 13},   {-1, "VIDEO", 0, 7, 7, 7, 7},
        {8, "STAMPANTE", 8, 7, 6, 3, 13}, {-1, "DXF", 0, 2, 7, 7, 7},   {7, "DWG", 7, 2, 6, 3, 13},
    };
    for (const auto& c : casi) {
        Stato().ColoreSfondo = c.sfondo;
        StatoDisegno().UscitaCorrente = QString::fromLatin1(c.uscita);
        SCOPED_TRACE(c.uscita);
        EXPECT_EQ(CodiceSfondo(), c.codice);
        EXPECT_EQ(ColoreUscita(), c.nodi);
        EXPECT_EQ(ColoreVincoli(), c.vincoli);
        EXPECT_EQ(ColoreForzeNodali(), c.forze);
        EXPECT_EQ(ColoreCarichiElementi(), c.carichi);
    }
}

TEST_F(DisegnoNodi, DeformedScaleAbsoluteOrPercentOfTheModelSize) {
    auto& s = Stato();
    // The first slot holds the mode and the second the number. "Absolute" returns the number as it
    // is, while "Percent" also needs the model size and the largest deformation, hence the element
    // and results below.
    s.ScalaDeformataImp(1) = "Absolute";
    s.ScalaDeformataImp(2) = 50;
    EXPECT_EQ(ScalaDeformata(), 50);
    // No deformation anywhere: the largest counts as 1, so 10 % of 20 m gives 2.
    s.ScalaDeformataImp(1) = "Percent";
    s.ScalaDeformataImp(2) = 10;
    s.DimensioneModello = 20;
    Nodo_(7, 3);
    Property_(1);
    auto e = Elemento_(1, 2);
    e->LuceSub();
    e->EJ = e->EA = 1;
    // Zero end forces together with zero displacements leave the element undeformed, which brings
    // in the fallback divisor.
    e->ImpostaForzeEstremo(Matrice<double>(1, 6, 1, 1));
    s.nSoluzioni = s.iResultsCase = 1;
    s.Spost.ReDim(1, 6, 1, 1);
    EXPECT_DOUBLE_EQ(ScalaDeformata(), 2);
    // The fallback of 1 is stored in the state, not just used for this one scale.
    EXPECT_EQ(s.DeformazioneMassima, 1.0);
}

TEST_F(DisegnoNodi, SavingTheDeformedModelWritesTheDisplacedPosition) {
    auto& s = Stato();
    s.ScalaDeformataImp(1) = "Absolute";
    s.ScalaDeformataImp(2) = 100;
    s.nSoluzioni = 1;
    s.iResultsCase = 1;
    s.Spost.ReDim(1, 3, 1, 1);
    s.Spost(1, 1) = 0.01;
    s.Spost(2, 1) = -0.005;
    s.SalvaDeformata = -1;
    const QByteArray dati = Scritto([&](FileDati& f) { n->LeggeScriveDatiNew(f, "S"); });
    // The scale of 100 gives x = 2 + 100 * 0.01 = 3 and y = 3 - 100 * 0.005 = 2.5.
    EXPECT_TRUE(dati.startsWith("1,3,2.5,")) << dati.constData();
    // Saving in this mode changes the node as well as the record: its x is 3 afterwards, no longer
    // 2.
    EXPECT_DOUBLE_EQ(n->x, 3);
}

} // namespace
