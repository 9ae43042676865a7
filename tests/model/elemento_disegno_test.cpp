// Element drawing and internal-force diagrams on the recording target:
// toggles, colours, symbols, load arrows, temperature figure, hinges and the
// diagram polylines with their value labels.

#include "ModelloProva.h"

#include "common/Unita.h"
#include "graphics/DestinazioneRegistrata.h"
#include "model/FinestreModello.h"
#include "model/Property.h"

#include <cmath>
#include <cstdlib>
#include <string>

using namespace brumak;
using brumak::test::ModelloProva;

namespace {

class DisegnoElemento : public ModelloProva {
protected:
    void SetUp() override {
        ModelloProva::SetUp();
        UnitaDefault();
        ImpostaUscita(1, QStringLiteral("VIDEO"), &reg);
        ImpostaYorigine(0);
        auto& s = Stato();
        s.DimensioneSimbolo = 0.06f;
        s.AltezzaTesto = 0.3f;
        s.ImpostazioniDiagrammi(5) = 2; // 3 points
        s.ImpostazioniDiagrammi(6) = 1;
        auto p = Property_(4);
        p->tipo = 0;
        Nodo_(0, 0);
        Nodo_(4, 0);
        e = Elemento_(1, 2, 4);
        e->LuceSub();
        s.nSoluzioni = 1;
        s.iResultsCase = s.iLoadCase = 1;
    }
    void Forze(std::array<double, 6> f) {
        Matrice<double> m(1, 6, 1, 1);
        for (int i = 1; i <= 6; ++i) m(i, 1) = f[i - 1];
        e->ImpostaForzeEstremo(m);
    }
    std::vector<ChiamataDisegno> Di(const char* tipo) const { return reg.DiTipo(QString::fromLatin1(tipo)); }

    DestinazioneRegistrata reg;
    ElementoPtr e;
};

TEST_F(DisegnoElemento, MemberLineNumberAndColours) {
    e->PlottaElemento();
    EXPECT_TRUE(reg.Chiamate.empty()) << "\"Beam\" up";
    shell.Premi("Beam");
    shell.Premi("ElNumb");
    struct Caso {
        bool sel, evid, nascosto;
        int colore, spessore;
        bool numero;
    };
    const Caso casi[] = {
        {false, false, false, 4, 2, true}, // the property number is the colour
        {true, true, false, 8, 2, true},
        {false, true, false, 3, 2, true},
        {false, false, true, 8, 1, false},
    };
    for (const auto& c : casi) {
        reg.Chiamate.clear();
        e->Selezionato = c.sel;
        e->Evidenziato = c.evid;
        e->Nascosto = c.nascosto;
        e->PlottaElemento();
        ASSERT_EQ(reg.Conta("Linea"), 1);
        const auto l = Di("Linea")[0];
        EXPECT_EQ(l.colore, ColoreRGB(c.colore));
        EXPECT_EQ(l.spessore, c.spessore);
        EXPECT_EQ(reg.Conta("Testo"), c.numero ? 1 : 0);
    }
    reg.Chiamate.clear();
    e->Nascosto = false;
    e->Selezionato = false;
    e->Evidenziato = false;
    Stato().ColoreSfondo = -1;
    e->PlottaElemento();
    const auto t = Di("Testo");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].testo, "1");
    EXPECT_NEAR(t[0].valori[0], 2, 1e-6);
    EXPECT_EQ(t[0].colore, ColoreRGB(7));
}

TEST_F(DisegnoElemento, MomentDiagramLiesOnTheLocalLeftAndLabelsTheReversedSign) {
    // M = 12.5 kN m all along.
    Forze({0, 0, 12.5e3, 0, 0, -12.5e3});
    e->DiagrammaEl(3, "M");
    e->PltMNT(3, 1e-4, "M");
    const auto poli = Di("Polilinea");
    ASSERT_EQ(poli.size(), 1u);
    const std::vector<double> attesi{0, 1.25, 2, 1.25, 4, 1.25};
    ASSERT_EQ(poli[0].valori.size(), attesi.size());
    for (size_t i = 0; i < attesi.size(); ++i) EXPECT_NEAR(poli[0].valori[i], attesi[i], 1e-9) << i;
    EXPECT_EQ(poli[0].colore, ColoreRGB(1));
    // Ordinates from the axis stations to the diagram.
    const auto ordinate = Di("Linea");
    ASSERT_EQ(ordinate.size(), 3u);
    EXPECT_NEAR(ordinate[1].valori[0], 2, 1e-9);
    EXPECT_NEAR(ordinate[1].valori[1], 0, 1e-9);
    EXPECT_NEAR(ordinate[1].valori[3], 1.25, 1e-9);
    const auto testi = Di("Testo");
    ASSERT_EQ(testi.size(), 3u);
    for (const auto& t : testi) EXPECT_EQ(t.testo.trimmed(), "-12.5");
    EXPECT_EQ(reg.Conta("Cerchio"), 3);

    // Shear keeps its sign in the label, and is blue.
    reg.Chiamate.clear();
    Forze({0, 3e3, 0, 0, -3e3, 12e3});
    e->DiagrammaEl(3, "T");
    e->PltMNT(3, 1e-4, "T");
    for (const auto& t : Di("Testo")) EXPECT_EQ(t.testo.trimmed(), "3");
    EXPECT_EQ(Di("Polilinea")[0].colore, ColoreRGB(5));
}

TEST_F(DisegnoElemento, LabelModesBlackAndWhiteHiddenAndEnvelope) {
    Forze({-2e3, 0, 0, 2e3, 0, 0});
    auto& s = Stato();
    struct Caso {
        int modo, etichette;
    };
    for (const Caso c : {Caso{0, 0}, Caso{1, 3}, Caso{2, 2}}) {
        reg.Chiamate.clear();
        s.ImpostazioniDiagrammi(6) = c.modo;
        e->DiagrammaEl(3, "N");
        e->PltMNT(3, 1e-3, "N");
        EXPECT_EQ(reg.Conta("Testo"), c.etichette) << c.modo;
        EXPECT_EQ(reg.Conta("Cerchio"), c.etichette) << c.modo;
        EXPECT_EQ(Di("Polilinea")[0].colore, ColoreRGB(3));
    }
    reg.Chiamate.clear();
    s.ColoreSfondo = -1;
    e->PltMNT(3, 1e-3, "N");
    EXPECT_EQ(Di("Polilinea")[0].colore, ColoreRGB(7));
    reg.Chiamate.clear();
    e->Nascosto = true;
    e->PltMNT(3, 1e-3, "N");
    EXPECT_TRUE(reg.Chiamate.empty());
    e->Nascosto = false;

    // The envelope entry draws both branches.
    s.ColoreSfondo = 7;
    Matrice<double> m(1, 6, 1, 2);
    m(1, 1) = -2e3;
    m(1, 2) = 1e3;
    e->ImpostaForzeEstremo(m);
    AggiungiLoadCase();
    s.nSoluzioni = 2;
    s.nInviluppo = 2;
    s.FattoriInviluppo.ReDim(1, 2, 1, 2);
    s.FattoriInviluppo(1, 2) = s.FattoriInviluppo(2, 2) = 1;
    s.iResultsCase = s.iLoadCase = 3;
    reg.Chiamate.clear();
    s.ImpostazioniDiagrammi(6) = 2;
    e->DiagrammaEl(3, "N");
    e->PltMNT(3, 1e-3, "N");
    const auto poli = Di("Polilinea");
    ASSERT_EQ(poli.size(), 2u);
    EXPECT_NEAR(poli[0].valori[1], -1e-3 * 1e3, 1e-9); // minimum: the compression of case 2
    EXPECT_NEAR(poli[1].valori[1], 1e-3 * 2e3, 1e-9);  // maximum: the tension of case 1
    EXPECT_EQ(reg.Conta("Testo"), 4);
}

TEST_F(DisegnoElemento, ReleaseAndSpringSymbols) {
    Vettore<double> r{-1, 5e5, -1, -1, -1, 0};
    e->EndRel(r);
    e->PlottaEndRel();
    EXPECT_TRUE(reg.Chiamate.empty()) << "\"ElAttrib\" up";
    shell.Premi("Beam");
    shell.Premi("ElAttrib");
    e->PlottaEndRel();
    // The spring across the member at Lung = min(0.3, 4/6) from the start,
    // the released rotation as a circle at Lung from the end.
    const auto seg = Di("Polilinea");
    ASSERT_EQ(seg.size(), 1u);
    const std::vector<double> atteso{0.3, -0.15, 0.3, 0.15};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(seg[0].valori[i], atteso[i], 1e-6);
    EXPECT_EQ(seg[0].colore, ColoreRGB(4));
    EXPECT_EQ(seg[0].spessore, 2);
    const auto c = Di("Cerchio");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_NEAR(c[0].valori[0], 3.7, 1e-6);
    EXPECT_NEAR(c[0].valori[2], 0.3 / 3.5, 1e-6);
    reg.Chiamate.clear();
    e->Nascosto = true;
    e->PlottaEndRel();
    EXPECT_TRUE(reg.Chiamate.empty());
}

TEST_F(DisegnoElemento, HingesNeedTheirTableAndColourByRotation) {
    shell.pulsanti[QStringLiteral("ToolbarUp/Hinges")] = 1;
    // Linear results: no hinge table, nothing drawn and nothing read.
    e->PlottaHinges();
    EXPECT_TRUE(reg.Chiamate.empty());

    auto& s = Stato();
    s.LimiteInferioreLegenda = 0.001;
    s.LimiteMedioLegenda = 0.002;
    s.LimiteSuperioreLegenda = 0.003;
    e->iHingeStart = 2;
    struct Caso {
        double rot;
        int colore;
    };
    const Caso casi[] = {{0.004, 1}, {0.003, 2}, {0.0015, 3}, {0.001, 4}, {-0.0025, 2}};
    for (const auto& c : casi) {
        Matrice<double> h(1, 6, 1, 1), t(1, 3, 1, 1);
        h(1, 1) = c.rot;
        e->ImpostaRisultatiPlastici(h, t);
        reg.Chiamate.clear();
        e->PlottaHinges();
        const auto cerchi = Di("Cerchio");
        ASSERT_EQ(cerchi.size(), 1u) << c.rot; // the end has no rotation
        EXPECT_NEAR(cerchi[0].valori[0], 0.4, 1e-6);
        EXPECT_EQ(cerchi[0].colore, ColoreRGB(c.colore)) << c.rot;
        ASSERT_EQ(reg.Conta("Testo"), 1);
        EXPECT_EQ(Di("Testo")[0].testo, "2");
    }
    // The envelope column lies beyond the table: nothing.
    s.iResultsCase = 2;
    reg.Chiamate.clear();
    e->PlottaHinges();
    EXPECT_TRUE(reg.Chiamate.empty());
}

TEST_F(DisegnoElemento, SpanLoadArrowsOfAChangingSign) {
    // Luce 4, Dist 1: n = 5 stations apart... 1 + 4/1 = 5 steps, 6 arrows.
    e->qEle(3, 5);
    e->qEle(4, -5);
    e->PlottaCarichi(1, 1, 0.1f);
    // Values 5, 3, 1, -1, -3, -5: none is 0, six shafts along y.
    const auto aste = Di("Polilinea");
    ASSERT_EQ(aste.size(), 6u);
    const double valori[] = {5, 3, 1, -1, -3, -5};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(aste[k].valori[0], 0.8 * k, 1e-6);
        EXPECT_NEAR(aste[k].valori[1], 0, 1e-6);
        EXPECT_NEAR(aste[k].valori[3], -valori[k], 1e-6) << k;
    }
    EXPECT_EQ(reg.Conta("PolilineaChiusa"), 6);

    // 5 to -5 with 4 steps: the middle arrow is 0 and is left out.
    reg.Chiamate.clear();
    e->PlottaCarichiSub(5, -5, 4, 1, 0, 1, 0.1f, false);
    EXPECT_EQ(reg.Conta("Polilinea"), 4);
    reg.Chiamate.clear();
    e->Nascosto = true;
    e->PlottaCarichi(1, 1, 0.1f);
    EXPECT_TRUE(reg.Chiamate.empty());
}

TEST_F(DisegnoElemento, TemperatureFigureAndTheLoadColourAfterIt) {
    e->Temperatura(1, 10);
    e->Temperatura(2, -10);
    ImpostaColore(13);
    e->PlottaTemperatura(10);
    const auto l = Di("Linea");
    ASSERT_EQ(l.size(), 5u);
    // d = min(0.3, 4/6); point 3 = (2 + 1, 0.3), point 5 = (2 - 1, -0.3), point 4 on the axis.
    EXPECT_NEAR(l[2].valori[2], 2, 1e-6);
    EXPECT_NEAR(l[2].valori[3], 0, 1e-6);
    EXPECT_EQ(l[0].colore, ColoreRGB(4));
    EXPECT_EQ(l[1].colore, ColoreRGB(1));
    EXPECT_EQ(l[4].colore, ColoreRGB(5));
    EXPECT_EQ(StatoDisegno().ColoreCorrente, ColoreRGB(13));
}

} // namespace

namespace {

class FinestrePieni : public InterfacciaFinestreModello {
public:
    bool ElementiPieniAttivo() const override { return true; }
};

TEST_F(DisegnoElemento, SolidBandOfTheSectionLevels) {
    FinestrePieni pieni;
    InstallaFinestreModello(&pieni);
    shell.Premi("Beam");
    auto p = ListaProperties().Item(4);
    p->Altezze.Add(0.2);
    p->Altezze.Add(-0.1);
    p->Altezze.Add(0.05);
    p->nAltezze = 3;
    e->PlottaElemento();
    // Horizontal member: one filled box from the bottom level to the top
    // level, its grey outline, and the inner level as a grey line.
    const auto box = Di("BoxPieno");
    ASSERT_EQ(box.size(), 1u);
    const std::vector<double> angoli{0, -0.1, 4, 0.2};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(box[0].valori[i], angoli[i], 1e-6) << i;
    const auto contorno = Di("PolilineaChiusa");
    ASSERT_EQ(contorno.size(), 1u);
    EXPECT_EQ(contorno[0].colore, ColoreRGB(8));
    const auto livelli = Di("Linea");
    ASSERT_EQ(livelli.size(), 1u);
    EXPECT_NEAR(livelli[0].valori[1], 0.05, 1e-6);
    // A truss shown with its plastic display stays a line.
    reg.Chiamate.clear();
    p->tipo = 1;
    shell.pulsanti[QStringLiteral("ToolbarUp/TrussPl")] = 1;
    e->PlottaElemento();
    EXPECT_EQ(reg.Conta("BoxPieno"), 0);
    EXPECT_EQ(reg.Conta("Linea"), 1);
    EXPECT_EQ(Di("Linea")[0].spessore, 2);
    InstallaFinestreModello(nullptr);
}

// The outline and the inner levels of a solid band stand apart from its
// fill and from the background, whatever the member's colour and state.
TEST_F(DisegnoElemento, SolidBandOutlineShowsOnItsFillAndTheBackground) {
    FinestrePieni pieni;
    InstallaFinestreModello(&pieni);
    shell.Premi("Beam");
    const int proprieta[] = {2, 4, 8, 9};
    for (int numero : proprieta) {
        auto p = numero == 4 ? ListaProperties().Item(4) : Property_(numero);
        p->Altezze.Add(0.2);
        p->Altezze.Add(-0.1);
        p->Altezze.Add(0.05);
        p->nAltezze = 3;
    }
    const auto Distinguibili = [](std::int32_t a, std::int32_t b) {
        for (int s = 0; s < 24; s += 8)
            if (std::abs(((a >> s) & 0xFF) - ((b >> s) & 0xFF)) >= 0x40) return true;
        return false;
    };
    struct Sfondo {
        int codice;
        std::int32_t rgb;
    };
    for (const Sfondo s : {Sfondo{7, 0}, Sfondo{8, 0x808080}, Sfondo{0, 0xFFFFFF}, Sfondo{-1, 0xFFFFFF}}) {
        Stato().ColoreSfondo = s.codice;
        for (int numero : proprieta) {
            e->iProperty = numero;
            for (bool selezionato : {false, true}) {
                e->Selezionato = selezionato;
                reg.Chiamate.clear();
                e->PlottaElemento();
                const auto box = Di("BoxPieno");
                const auto contorno = Di("PolilineaChiusa");
                const auto livelli = Di("Linea");
                ASSERT_EQ(box.size(), 1u);
                ASSERT_EQ(contorno.size(), 1u);
                ASSERT_EQ(livelli.size(), 1u);
                const std::string dove = "background " + std::to_string(s.codice) + ", property " +
                                         std::to_string(numero) + (selezionato ? ", selected" : "");
                EXPECT_TRUE(Distinguibili(contorno[0].colore, box[0].colore)) << dove;
                EXPECT_TRUE(Distinguibili(contorno[0].colore, s.rgb)) << dove;
                EXPECT_EQ(livelli[0].colore, contorno[0].colore) << dove;
            }
        }
    }
    e->Selezionato = false;
    e->iProperty = 4;
    InstallaFinestreModello(nullptr);
}

} // namespace
