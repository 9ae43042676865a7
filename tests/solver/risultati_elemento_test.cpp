// Internal-force diagrams, deformed shapes and drift of models solved by the
// dispatcher, against closed-form beam results; and the full redraw of a
// solved portal on the recording target: layer order and diagram labels.

#include "ModelloAnalisi.h"

#include "common/Unita.h"
#include "graphics/DestinazioneRegistrata.h"
#include "model/DisegnoModello.h"

#include <cmath>
#include <numbers>

namespace brumak::test {
namespace {

using RisultatiElemento = ModelloAnalisi;

// A uniform load w (N/m, along local y) on a horizontal element, given as
// its global, local and fixed-end values.
void CaricoUniforme(const ElementoPtr& e, double w) {
    e->qEle(3, w);
    e->qEle(4, w);
    auto& c = e->Carico(1);
    const double L = e->Luce;
    c.qEleLocale = Vettore<double>{0, 0, w, w};
    c.ReazioniIncastro = Vettore<double>{0, -w * L / 2, -w * L * L / 12, 0, -w * L / 2, w * L * L / 12};
}

TEST_F(RisultatiElemento, SimplySupportedBeamMomentAndShear) {
    const double E = 210e9, J = 8e-5, L = 5, q = 9e3;
    Sezione(1, E, 1e-2, J);
    Nodo(0, 0, 1, 1, 0);
    Nodo(L, 0, 0, 1, 0);
    auto e = Elemento_(1, 2);
    e->LuceSub();
    CaricoUniforme(e, -q);
    Risolvi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    Stato().iResultsCase = Stato().iLoadCase = 1;
    const double tol = 1e-6 * q * L * L;
    EXPECT_NEAR(e->AzIntXCaso(0, "M"), 0, tol);
    EXPECT_NEAR(e->AzIntXCaso(L, "M"), 0, tol);
    EXPECT_NEAR(e->AzIntXCaso(L / 2, "M"), -q * L * L / 8, tol);
    EXPECT_NEAR(e->AzIntXCaso(0, "T"), q * L / 2, 1e-6 * q * L);
    EXPECT_NEAR(e->AzIntXCaso(L, "T"), -q * L / 2, 1e-6 * q * L);
    e->DiagrammaEl(11, "M");
    double vMin = 0, vMax = 0, xMin = 0, xMax = 0;
    e->AzioneInternaMinMax(11, vMin, vMax, xMin, xMax, false, 1);
    EXPECT_NEAR(vMin, -q * L * L / 8, tol);
    EXPECT_NEAR(xMin, L / 2, 1e-12);
}

TEST_F(RisultatiElemento, InclinedCantileverMomentDiagram) {
    const double E = 210e9, J = 5e-5, L = 4, P = 6e3, a = std::numbers::pi / 6;
    const double c = std::cos(a), s = std::sin(a);
    Sezione(1, E, 1e-2, J);
    Nodo(0, 0, 1, 1, 1);
    auto punta = Nodo(L * c, L * s);
    auto e = Elemento_(1, 2);
    Carico(punta, 1, -s * P, c * P, 0); // P across the member, towards local +y
    Risolvi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    Stato().iResultsCase = Stato().iLoadCase = 1;
    e->DiagrammaEl(5, "M");
    // The tip force bends the member with -P (L - x): PL at the fixed end.
    for (int i = 1; i <= 5; ++i) {
        const double x = L * (i - 1) / 4;
        EXPECT_NEAR(e->Disegno().yDiag(i), -P * (L - x), 1e-6 * P * L) << i;
    }
    EXPECT_NEAR(e->AzioneInternaMax(5), P * L, 1e-6 * P * L);
}

TEST_F(RisultatiElemento, FixedFixedBeamDeflectsQL4Over384EJ) {
    const double E = 210e9, J = 2e-5, L = 6, q = 5e3;
    Sezione(1, E, 1e-2, J);
    Nodo(0, 0, 1, 1, 1);
    Nodo(L, 0, 1, 1, 1);
    auto e = Elemento_(1, 2);
    e->LuceSub();
    CaricoUniforme(e, -q);
    Risolvi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    Stato().iResultsCase = Stato().iLoadCase = 1;
    const double f = q * std::pow(L, 4) / (384 * E * J);
    e->DeformElemento(9, 100, true);
    EXPECT_NEAR(e->Disegno().yDef(5), -100 * f, 1e-9 * 100 * f + 1e-12);
    EXPECT_NEAR(e->DefMax, 100 * f, 1e-6 * 100 * f);
    EXPECT_NEAR(e->Disegno().yDef(1), 0, 1e-12);
    EXPECT_NEAR(e->Disegno().yDef(9), 0, 1e-12);
    // End moments ±qL²/12, midspan qL²/24.
    EXPECT_NEAR(e->AzIntXCaso(0, "M"), q * L * L / 12, 1e-6 * q * L * L);
    EXPECT_NEAR(e->AzIntXCaso(L / 2, "M"), -q * L * L / 24, 1e-6 * q * L * L);
}

// The points of a drawing belong to their element, are kept only once
// drawn, and a new result set drawn again replaces them.
TEST_F(RisultatiElemento, DiagramPointsAreEachElementsOwnAndANewResultSetReplacesThem) {
    const double E = 210e9, J = 5e-5, L = 3, P = 4e3;
    Sezione(1, E, 1e-2, J);
    Nodo(0, 0, 1, 1, 1);
    Nodo(L, 0);
    auto punta = Nodo(2 * L, 0);
    auto e1 = Elemento_(1, 2), e2 = Elemento_(2, 3);
    Carico(punta, 1, 0, P, 0);
    Risolvi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    EXPECT_FALSE(e1->DisegnoPresente());
    EXPECT_FALSE(e2->DisegnoPresente());
    Stato().iResultsCase = Stato().iLoadCase = 1;
    // The tip force P along +y bends the cantilever with -P (2L - X).
    const auto momento = [&](double forza, double X) { return -forza * (2 * L - X); };
    e1->DiagrammaEl(5, "M");
    e2->DiagrammaEl(3, "M");
    ASSERT_EQ(e1->Disegno().yDiag.Count(), 5);
    ASSERT_EQ(e2->Disegno().yDiag.Count(), 3);
    for (int i = 1; i <= 5; ++i) EXPECT_NEAR(e1->Disegno().yDiag(i), momento(P, L * (i - 1) / 4), 1e-6 * P * L) << i;
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(e2->Disegno().yDiag(i), momento(P, L + L * (i - 1) / 2), 1e-6 * P * L) << i;

    // A new result set: the element drawn again holds the new diagram only.
    Carico(punta, 1, 0, 2 * P, 0);
    Risolvi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    Stato().iResultsCase = Stato().iLoadCase = 1;
    e1->DiagrammaEl(3, "M");
    ASSERT_EQ(e1->Disegno().xDiag.Count(), 3);
    ASSERT_EQ(e1->Disegno().yDiag.Count(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_DOUBLE_EQ(e1->Disegno().xDiag(i), L * (i - 1) / 2);
        EXPECT_NEAR(e1->Disegno().yDiag(i), momento(2 * P, L * (i - 1) / 2), 2e-6 * P * L) << i;
    }
    double vMin = 0, vMax = 0, xMin = 0, xMax = 0;
    e1->AzioneInternaMinMax(3, vMin, vMax, xMin, xMax, false, 1);
    EXPECT_NEAR(vMin, -4 * P * L, 2e-6 * P * L);
    EXPECT_EQ(xMin, 0);
    // The other element keeps what it drew.
    EXPECT_NEAR(e2->Disegno().yDiag(1), momento(P, L), 1e-6 * P * L);
}

// A portal of fixed columns and a beam far stiffer than them: a top force H
// sways both columns by H h³ / (24 EJ).
TEST_F(RisultatiElemento, DriftOfAPortalColumn) {
    const double E = 210e9, Jc = 2e-5, h = 3, b = 5, H = 10e3;
    Sezione(1, E, 1.0, Jc);
    Sezione(2, E, 1.0, Jc * 1e6);
    Nodo(0, 0, 1, 1, 1);
    auto t1 = Nodo(0, h);
    auto t2 = Nodo(b, h);
    Nodo(b, 0, 1, 1, 1);
    auto col = Elemento_(1, 2, 1);
    Elemento_(2, 3, 2);
    auto col2 = Elemento_(4, 3, 1);
    Carico(t1, 1, H, 0, 0);
    Risolvi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    Stato().iResultsCase = Stato().iLoadCase = 1;
    const double drift = H * h * h / (24 * E * Jc) * 100;
    EXPECT_NEAR(col->DriftFunz(false), drift, 1e-4 * drift);
    EXPECT_NEAR(col2->DriftFunz(false), drift, 1e-4 * drift);
    std::swap(col->iStart, col->iEnd);
    EXPECT_NEAR(col->DriftFunz(false), -drift, 1e-4 * drift);
    EXPECT_NEAR(col->DriftFunz(true), drift, 1e-4 * drift);
}

// The full redraw of a solved portal with a loaded beam.
TEST_F(RisultatiElemento, FullRedrawDrawsTheLayersInOrderWithSignedLabels) {
    UnitaDefault();
    const double E = 210e9, J = 8e-5, h = 3, b = 6, w = -10e3;
    Sezione(4, E, 1e-2, J); // property 4: cyan members
    auto n1 = Nodo(0, 0, 1, 1, 1);
    auto n2 = Nodo(0, h);
    Nodo(b, h);
    Nodo(b, 0, 1, 1, 1);
    Elemento_(1, 2, 4);
    auto trave = Elemento_(2, 3, 4);
    Elemento_(4, 3, 4);
    trave->LuceSub();
    CaricoUniforme(trave, w);
    Carico(n2, 1, 5e3, 0, 0);
    n1->MassX = n1->MassY = 100;
    Risolvi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();

    auto& s = Stato();
    s.iResultsCase = s.iLoadCase = 1;
    s.ModoRisultati = -1;
    s.DisegnoPronto = -1;
    s.ScalaDeformataImp(1) = "Absolute";
    s.ScalaDeformataImp(2) = 50;
    s.ImpostazioniDiagrammi(1) = 1;
    s.ImpostazioniDiagrammi(4) = 8;
    s.ImpostazioniDiagrammi(5) = 2;
    s.ImpostazioniDiagrammi(6) = 1;
    for (const char* k : {"Beam", "Nodi", "NdAttrib", "ElAttrib"}) shell.Premi(k);

    DestinazioneRegistrata reg(800, 600);
    DisegnoModello d;
    d.MiaForm = &reg;
    int pulito = 0, statusBar = 0;
    d.Pulisci = [&] {
        reg.Chiamate.clear();
        ++pulito;
    };
    d.AggiornaStatusBar = [&] { ++statusBar; };
    d.ZoomF3();
    EXPECT_GE(pulito, 1);
    EXPECT_EQ(statusBar, 1);
    EXPECT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join(" | ").toStdString();

    // First and last call of each layer, recognised by its colour.
    const auto strato = [&](int colore, const char* nome, size_t valori = 0) {
        std::pair<int, int> r{-1, -1};
        for (size_t i = 0; i < reg.Chiamate.size(); ++i) {
            const auto& c = reg.Chiamate[i];
            if (c.colore != ColoreRGB(colore) || c.nome != QLatin1String(nome)) continue;
            if (valori && c.valori.size() != valori) continue;
            if (r.first < 0) r.first = static_cast<int>(i);
            r.second = static_cast<int>(i);
        }
        return r;
    };
    const auto masse = strato(5, "Cerchio");
    const auto aste = strato(4, "Linea");
    const auto nodi = strato(2, "PolilineaChiusa");
    const auto forze = strato(3, "Polilinea");
    const auto carichi = strato(13, "Polilinea");
    const auto deformata = strato(6, "Polilinea", 18);
    const auto momenti = strato(1, "Polilinea");
    const std::pair<int, int> ordine[] = {masse, aste, nodi, forze, carichi, deformata, momenti};
    for (size_t k = 0; k < std::size(ordine); ++k) ASSERT_GE(ordine[k].first, 0) << "layer " << k << " missing";
    // The node squares come back at the displaced positions with the deformed shape.
    for (size_t k = 1; k < std::size(ordine); ++k) {
        const int fine = k - 1 == 2 ? ordine[k - 1].first : ordine[k - 1].second;
        EXPECT_LT(fine, ordine[k].first) << "layer " << k << " starts before layer " << k - 1 << " ends";
    }
    int quadrati = 0;
    for (int i = 0; i < forze.first; ++i)
        if (reg.Chiamate[i].nome == QLatin1String("PolilineaChiusa") && reg.Chiamate[i].colore == ColoreRGB(2))
            ++quadrati;
    EXPECT_EQ(quadrati, 4);
    int spostati = 0;
    for (int i = deformata.second; i < momenti.first; ++i)
        if (reg.Chiamate[i].nome == QLatin1String("PolilineaChiusa") && reg.Chiamate[i].colore == ColoreRGB(2))
            ++spostati;
    EXPECT_EQ(spostati, 4);

    // The beam's moment labels: hogging ends negative, sagging middle
    // positive; the middle point lies below the beam.
    std::vector<ChiamataDisegno> etichette;
    for (const auto& c : reg.DiTipo("Testo"))
        if (c.colore == ColoreRGB(1)) etichette.push_back(c);
    ASSERT_EQ(etichette.size(), 9u); // three elements, three points each
    const auto& inizio = etichette[3];
    const auto& mezzo = etichette[4];
    const auto& fine = etichette[5];
    EXPECT_LT(inizio.testo.trimmed().toDouble(), 0) << inizio.testo.toStdString();
    EXPECT_GT(mezzo.testo.trimmed().toDouble(), 0) << mezzo.testo.toStdString();
    EXPECT_LT(fine.testo.trimmed().toDouble(), 0) << fine.testo.toStdString();
    EXPECT_NEAR(mezzo.valori[0], b / 2, 1e-6);
    EXPECT_LT(mezzo.valori[1], h);
    EXPECT_GT(inizio.valori[1], h);
    // The loads drawn are those of the load case; iLoadCase is put back.
    EXPECT_EQ(s.iLoadCase, 1);
}

} // namespace
} // namespace brumak::test
