// An element whose end nodes coincide (the Move tool leaves one when a node
// is kept on top of another): it is drawn without its direction-dependent
// symbols, the whole model is still drawn, the one message comes after the
// drawing, and the editing members refuse what needs a length.

#include "ModelloProva.h"

#include "MessaggiRegistrati.h"
#include "common/Unita.h"
#include "graphics/DestinazioneRegistrata.h"
#include "model/DisegnoModello.h"
#include "model/FileModello.h"
#include "model/Property.h"
#include "support/Fixtures.h"

#include <functional>

using namespace brumak;
using brumak::test::ModelloProva;

namespace {

const QString ErroreElemento2 = QStringLiteral("Error plotting element n. 2");

class LunghezzaZero : public ModelloProva {
protected:
    void SetUp() override {
        ModelloProva::SetUp();
        UnitaDefault();
        ImpostaUscita(1, QStringLiteral("VIDEO"), &reg);
        ImpostaYorigine(0);
        auto& s = Stato();
        s.DimensioneSimbolo = 0.06f;
        s.AltezzaTesto = 0.3f;
        s.ImpostazioniDiagrammi(5) = 2;
        s.ImpostazioniDiagrammi(6) = 1;
        Property_(1)->tipo = 0;
        Nodo_(0, 0);
        Nodo_(2, 0);
        Nodo_(2, 0);
        Elemento_(1, 2)->LuceSub();
        e = Elemento_(2, 3);
    }
    // Everything the drawing can show of the element: a released end
    // rotation, a span load, face temperatures, end forces, hinge rotations.
    void CaricaTutto() {
        auto& s = Stato();
        e->EndRel(Vettore<double>({-1, -1, -1, -1, -1, 0}, 1));
        e->SvincoliPresenti = true;
        e->qEle(3, -5000);
        e->qEle(4, -5000);
        e->Temperatura(1, 10);
        e->Temperatura(2, -10);
        s.nSoluzioni = 1;
        s.iResultsCase = s.iLoadCase = 1;
        s.Spost.ReDim(1, 9, 1, 1);
        ImpostaForze(*e, {{1, 2, 3, -1, -2, 4}});
        Matrice<double> h(1, 6, 1, 1), t(1, 3, 1, 1);
        h(1, 1) = 0.002;
        h(4, 1) = 0.004;
        e->ImpostaRisultatiPlastici(h, t);
        e->iHingeStart = 1;
        e->iHingeEnd = 2;
        s.LimiteInferioreLegenda = 0.001;
        s.LimiteMedioLegenda = 0.002;
        s.LimiteSuperioreLegenda = 0.003;
        shell.Premi("Beam");
        shell.Premi("ElAttrib");
        shell.Premi("ElNumb");
        shell.pulsanti[QStringLiteral("ToolbarUp/Hinges")] = 1;
    }

    DestinazioneRegistrata reg;
    ElementoPtr e;
};

TEST_F(LunghezzaZero, MembersThatNeedADirectionDrawNothingAndFailNothing) {
    CaricaTutto();
    test::MessaggiRegistrati msg;
    struct Caso {
        const char* nome;
        std::function<void()> disegna;
        int chiamate; // primitives drawn
    };
    int errore = 0;
    const Caso casi[] = {
        {"release symbols", [&] { e->PlottaEndRel(); }, 0},
        {"span-load arrows", [&] { e->PlottaCarichi(1000, 0.1f, 0.05f); }, 0},
        {"temperature figure", [&] { e->PlottaTemperatura(10); }, 0},
        {"deformed shape", [&] { e->PlottaDeformata(9, 100, errore); }, 0},
        {"moment diagram", [&] { e->PltMNT(3, 1e-3, QStringLiteral("M")); }, 0},
        // The hinges belong to the nodes: two circles and their numbers.
        {"hinges", [&] { e->PlottaHinges(); }, 4},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        reg.Chiamate.clear();
        EXPECT_NO_THROW(c.disegna());
        EXPECT_EQ(static_cast<int>(reg.Chiamate.size()), c.chiamate);
    }
    EXPECT_EQ(errore, 0) << "the other elements' shapes go on";
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join('|').toStdString();
    const auto cerchi = reg.DiTipo(QStringLiteral("Cerchio"));
    ASSERT_EQ(cerchi.size(), 2u);
    for (const auto& c : cerchi) {
        EXPECT_DOUBLE_EQ(c.valori[0], 2);
        EXPECT_DOUBLE_EQ(c.valori[1], 0);
    }
}

TEST_F(LunghezzaZero, TheMemberIsDrawnAndItsErrorToldOnce) {
    CaricaTutto();
    test::MessaggiRegistrati msg;
    for (int volta = 1; volta <= 3; ++volta) {
        SCOPED_TRACE(volta);
        reg.Chiamate.clear();
        e->PlottaElemento();
        // A point where the member is, and its number.
        const auto linee = reg.DiTipo(QStringLiteral("Linea"));
        ASSERT_EQ(linee.size(), 1u);
        EXPECT_EQ(linee[0].valori, (std::vector<double>{2, 0, 2, 0}));
        EXPECT_EQ(reg.Conta(QStringLiteral("Testo")), 1);
    }
    EXPECT_EQ(msg.Testi(), QStringList{ErroreElemento2});
    EXPECT_EQ(e->Luce, 0);
    // Once it has a length again it draws quietly; a new zero length is told again.
    ListaNodi()(3)->x = 3;
    e->PlottaElemento();
    EXPECT_EQ(e->Luce, 1);
    ListaNodi()(3)->x = 2;
    e->PlottaElemento();
    EXPECT_EQ(msg.Testi(), (QStringList{ErroreElemento2, ErroreElemento2}));
}

// A message box runs the event loop, and the window may ask for a redraw
// from there (its resize): the box stands in for it by redrawing.
class MessaggiConRidisegno : public test::MessaggiRegistrati {
public:
    int MsgBox(const QString& testo, int stile, const QString& titolo) override {
        ++aperti;
        profonditaMassima = std::max(profonditaMassima, aperti);
        disegnatoAlMessaggio.push_back(reg ? reg->Conta(QStringLiteral("PolilineaChiusa")) : -1);
        if (ridisegna) ridisegna();
        const int r = test::MessaggiRegistrati::MsgBox(testo, stile, titolo);
        --aperti;
        return r;
    }
    std::function<void()> ridisegna;
    const DestinazioneRegistrata* reg = nullptr;
    int aperti = 0, profonditaMassima = 0;
    std::vector<int> disegnatoAlMessaggio;
};

TEST_F(LunghezzaZero, TheModelFileOpensAndIsDrawnWholeWithOneMessageAfterTheDrawing) {
    AzzeraCollezioniModello();
    ASSERT_TRUE(ApriModello(test::Fixture(QStringLiteral("shell/lunghezza_zero.bmk"))));
    ASSERT_EQ(ListaNodi().Count(), 3);
    ASSERT_EQ(ListaElementi().Count(), 2);
    DestinazioneRegistrata schermo(1000, 800, 96);
    DisegnoModello d;
    d.MiaForm = &schermo;
    d.Pulisci = [&] { schermo.Chiamate.clear(); };
    Stato().DisegnoPronto = -1;
    for (const char* t : {"Nodi", "Beam", "NdAttrib", "ElAttrib", "NdNumb", "ElNumb"}) shell.Premi(t);

    MessaggiConRidisegno msg;
    msg.reg = &schermo;
    int ridisegni = 0;
    msg.ridisegna = [&] {
        if (++ridisegni <= 3) d.PlottaBrumak();
    };
    d.ZoomF3();
    const int nodi = schermo.Conta(QStringLiteral("PolilineaChiusa"));
    EXPECT_GE(nodi, 3) << "every node is drawn";
    EXPECT_EQ(msg.Testi(), QStringList{ErroreElemento2});
    EXPECT_EQ(msg.profonditaMassima, 1) << "no message from inside another";
    ASSERT_EQ(msg.disegnatoAlMessaggio.size(), 1u);
    EXPECT_EQ(msg.disegnatoAlMessaggio[0], nodi) << "the message comes after a whole drawing";
    EXPECT_GE(d.nPlottaggi, 2) << "the redraw asked for while the box was up was made";

    // Redraws of the same model say nothing new.
    msg.ridisegna = nullptr;
    d.PlottaBrumak();
    d.ZoomF3();
    EXPECT_EQ(msg.Testi(), QStringList{ErroreElemento2});
}

// A redraw asked for while one is being made is made as a second pass; the
// element's error, told once, was already told in the first: it is kept.
TEST_F(LunghezzaZero, TheMessageOfAFirstPassIsKeptWhenTheRedrawIsMadeAgain) {
    AzzeraCollezioniModello();
    ASSERT_TRUE(ApriModello(test::Fixture(QStringLiteral("shell/lunghezza_zero.bmk"))));
    DestinazioneRegistrata schermo(1000, 800, 96);
    DisegnoModello d;
    d.MiaForm = &schermo;
    d.Pulisci = [&] { schermo.Chiamate.clear(); };
    Stato().DisegnoPronto = -1;
    shell.Premi("Beam");
    test::MessaggiRegistrati msg;
    int richieste = 0;
    // The status bar's refresh at the end of the first pass asks for another.
    d.AggiornaStatusBar = [&] {
        if (++richieste <= 2) d.PlottaBrumak();
    };
    const long prima = d.nPlottaggi;
    d.ZoomF3();
    EXPECT_EQ(d.nPlottaggi - prima, 3) << "three passes";
    EXPECT_EQ(msg.Testi(), QStringList{ErroreElemento2});
}

TEST_F(LunghezzaZero, SubdivideRefusesBeforeChangingAnything) {
    CaricaTutto();
    const QList<QPair<int, int>> estremi = Estremi();
    for (const int n : {2, 3}) {
        SCOPED_TRACE(n);
        bool fatto = true;
        EXPECT_NO_THROW(fatto = e->Dividi(n));
        EXPECT_FALSE(fatto);
        EXPECT_EQ(ListaNodi().Count(), 3);
        EXPECT_EQ(Estremi(), estremi);
        EXPECT_EQ(e->EndRel()(6), 0) << "the end release stays";
        EXPECT_EQ(e->qEle(3), -5000);
    }
}

TEST_F(LunghezzaZero, ReverseAndCopyNeedNoLength) {
    CaricaTutto();
    e->ReverseElemento();
    EXPECT_EQ(e->iStart, 3);
    EXPECT_EQ(e->iEnd, 2);
    EXPECT_EQ(e->EndRel()(3), 0);
    e->ReverseElemento();
    EXPECT_EQ(e->iStart, 2);
    test::MessaggiRegistrati msg;
    EXPECT_NO_THROW(e->Copia(0, 5));
}

} // namespace
