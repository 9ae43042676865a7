// The deformed-shape scale and the diagram settings: the conversions between
// percent and absolute on a solved cantilever (closed form), the dialogs'
// opening values and corrections, the arrows, and the file round trip.
#include "ScenaRisultati.h"

#include "Fixtures.h"
#include "common/Cartelle.h"
#include "common/NumeriRegionali.h"
#include "graphics/DestinazioneRegistrata.h"
#include "model/DisegnoModello.h"
#include "model/FileModello.h"
#include "model/VisualizzaModello.h"
#include "shell/ScalaDiagrammiLogica.h"
#include "solver/Analisi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

// Checks the logic behind the deformed-shape and diagram dialogs without touching their widgets.
// The tests follow the path of a dialog: Carica() reads the settings in Stato(), the fields are
// changed directly or through Preset, ScegliTipo and Freccia, and Ok() writes them back. Tests on
// ScalaMensola first solve a cantilever, because converting between percent and absolute needs a
// computed deflection; those on ScenaRisultati set up just the state they need. PrintTo makes
// GoogleTest show a QString as readable text when a comparison fails.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace brumak::test {
namespace {

// The cantilever of tests/fixtures/shell/mensola.bmk: L = 2 m, E = 31e9 Pa,
// I = 0.003125 m^4, tip load P = 10 kN (load case 1).
constexpr double L = 2, E = 31e9, I = 0.003125, P = 10000;
// 10000 * 8 / (3 * 31e9 * 0.003125) = 80000 / 290625000, about 2.7527e-4 m.
constexpr double FrecciaPunta = P * L * L * L / (3 * E * I);

class ScalaMensola : public ScenaRisultati {
protected:
    // Works on a copy in a temporary folder, so that nothing written beside the model touches the
    // fixture. The order matters: the model is opened, solved, and only then put in results mode
    // with load case 1 selected. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ScenaRisultati::SetUp();
        ImpostaSeparatori(u'.', u',');
        ASSERT_TRUE(cartella.isValid());
        modello = QDir(cartella.path()).filePath(QStringLiteral("mensola.bmk"));
        ASSERT_TRUE(QFile::copy(Fixture(QStringLiteral("shell/mensola.bmk")), modello));
        ASSERT_TRUE(ApriModello(modello));
        auto& s = Stato();
        s.SolutoreInterno = true;
        s.TipoAnalisi = AnalisiLineareStatica;
        EseguiAnalisi();
        ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        s.ModoRisultati = -1;
        s.iResultsCase = s.iLoadCase = 1;
        double x0, x1, y0, y1;
        // The four limits are not used; the tests go on to rely on DimensioneModello, which is 2
        // for this model.
        ListaNodi().MaxMin(x0, x1, y0, y1);
    }
    QTemporaryDir cartella;
    QString modello;
};

TEST_F(ScalaMensola, TenPercentDrawsTheTipDeflectionAsATenthOfTheSpan) {
    ASSERT_DOUBLE_EQ(Stato().DimensioneModello, L);
    LogicaDeformata d;
    d.Carica();
    d.Preset(false, 2); // "10%"
    EXPECT_FALSE(d.assoluta);
    EXPECT_EQ(d.valore, "10");
    d.Ok();
    // The closed form on E and I as the model file gives them (single precision there).
    const auto& prop = *ListaProperties().Item(QStringLiteral("1"));
    const double freccia = P * L * L * L / (3 * prop.E * prop.Jota);
    ASSERT_NEAR(freccia, FrecciaPunta, 1e-6 * FrecciaPunta);
    // The tip must be drawn 0.1 * 2 = 0.2 m away from its place, so the multiplier is 0.2 divided
    // by the real deflection.
    const double atteso = 0.1 * L / freccia;
    EXPECT_NEAR(ScalaDeformata(), atteso, 1e-9 * atteso);
    EXPECT_NEAR(PercentualeInAssoluta(10), atteso, 1e-9 * atteso);
    EXPECT_NEAR(AssolutaInPercentuale(atteso), 10, 1e-9);
}

TEST_F(ScalaMensola, KindChangeConvertsTheBoxAndBack) {
    LogicaDeformata d;
    d.Carica(); // the file holds "Percent", 10
    EXPECT_FALSE(d.assoluta);
    EXPECT_EQ(d.valore, "10");
    d.ScegliTipo(true);
    // 0.2 / 2.7527e-4 = 726.5625: scientific, two decimals.
    EXPECT_EQ(d.valore, "7.27E+02");
    // The rounded text 7.27E+02 is worth 727 * 2.7527e-4 / 2 = 10.006 percent, yet the box must
    // show a plain 10 again.
    d.ScegliTipo(false);
    EXPECT_EQ(d.valore, "10");
    // The same option again changes nothing.
    d.valore = QStringLiteral("12.5");
    d.ScegliTipo(false);
    EXPECT_EQ(d.valore, "12.5");
    // An absolute preset selects the kind, then writes its value over the conversion.
    d.Preset(true, 5);
    EXPECT_TRUE(d.assoluta);
    EXPECT_EQ(d.valore, "1000");
    d.Ok();
    // Element 1 of the setting holds the kind as a word, element 2 the number.
    EXPECT_EQ(Stato().ScalaDeformataImp(1).toString(), "Absolute");
    EXPECT_DOUBLE_EQ(ScalaDeformata(), 1000);
    // Letters in the box: read as 0 on a kind change and on OK.
    d.valore = QStringLiteral("abc");
    d.ScegliTipo(false);
    EXPECT_EQ(d.valore, "0");
    d.valore = QStringLiteral("x1");
    d.Ok();
    EXPECT_EQ(Stato().ScalaDeformataImp(1).toString(), "Percent");
    EXPECT_DOUBLE_EQ(Stato().ScalaDeformataImp(2).toDouble(), 0);
}

TEST_F(ScalaMensola, PresetZeroRemovesTheDeformedShape) {
    DestinazioneRegistrata reg{1000, 800, 96};
    DisegnoModello disegno;
    disegno.MiaForm = &reg;
    // Empties the record whenever the drawing is cleared, so each count covers one drawing and not
    // the sum of those before it.
    disegno.Pulisci = [&] { reg.Chiamate.clear(); };
    Stato().DisegnoPronto = -1;
    disegno.PltInizializza();
    const auto polilinee = [&] {
        disegno.PlottaBrumak();
        return reg.Conta(QStringLiteral("Polilinea"));
    };
    LogicaDeformata d;
    d.Carica();
    d.Preset(false, 2);
    d.Ok();
    const int conDeformata = polilinee();
    d.Carica();
    d.Preset(false, 0);
    EXPECT_EQ(d.valore, "0");
    d.Ok();
    const int senza = polilinee();
    // Only the order is checked, as the number of polylines for the deformed shape depends on how
    // the drawing splits it.
    EXPECT_GT(conDeformata, senza);
    // Results mode off: nothing of the results, the same drawing as with 0.
    Stato().ModoRisultati = 0;
    EXPECT_EQ(polilinee(), senza);
}

TEST_F(ScenaRisultati, ConversionsOnAModelWithoutSize) {
    // Every node at one point: no size, no division by it.
    auto p = std::make_shared<Property>();
    p->iProp = 1;
    ListaProperties().Add(p, QStringLiteral("1"));
    for (int k = 1; k <= 2; ++k) {
        auto n = std::make_shared<Nodo>();
        n->iNodo = k;
        n->x = n->y = 3;
        ListaNodi().Add(n);
    }
    auto& s = Stato();
    double x0, x1, y0, y1;
    ListaNodi().MaxMin(x0, x1, y0, y1);
    ASSERT_EQ(s.DimensioneModello, 0);
    // With size 0 and no deflection both conversions give 0, not an infinity or a NaN that would
    // end up in the box.
    EXPECT_EQ(AssolutaInPercentuale(50), 0);
    EXPECT_EQ(PercentualeInAssoluta(50), 0);
    s.ScalaDeformataImp(1) = QStringLiteral("Absolute");
    s.ScalaDeformataImp(2) = 50;
    LogicaDeformata d;
    d.Carica();
    // The stored absolute 50 goes through the same conversion here, so the box falls to 0 as well.
    d.ScegliTipo(false);
    EXPECT_EQ(d.valore, "0");
}

TEST_F(ScenaRisultati, DeformedDialogOpening) {
    LogicaDeformata d;
    d.Carica();
    EXPECT_TRUE(d.DialogoCaricato);
    EXPECT_FALSE(d.assoluta);
    EXPECT_EQ(d.valore, "0");
    // A stored small multiplier shows in full, under a comma separator too.
    SeparatoriProvvisori virgola(u',', u'.');
    Stato().ScalaDeformataImp(1) = QStringLiteral("Absolute");
    Stato().ScalaDeformataImp(2) = 2.5e-5;
    d.Carica();
    EXPECT_TRUE(d.assoluta);
    EXPECT_EQ(d.valore, "2,5E-05");
    // OK reads the text back with the comma still in force; 2,5E-05 must return exactly the stored
    // number, so opening and confirming changes nothing.
    d.Ok();
    EXPECT_EQ(Stato().ScalaDeformataImp(2).toDouble(), 2.5e-5);
}

TEST_F(ScenaRisultati, DiagramDialogOpeningValues) {
    // One row: the six settings as stored, what the dialog must show, and what elements 4 and 5
    // must hold after Carica(). In voci the order is three diagram switches, size, slices as text,
    // and number labels.
    struct Caso {
        const char* nome;
        QVariant voci[6];
        bool attesi[3];
        int dimensione;
        const char* fette;
        int numeri;
        QVariant dimensioneSalvata, fetteSalvate;
    };
    const Caso casi[] = {
        {"first use", {}, {true, false, false}, 8, "6", 2, QVariant(), QVariant()},
        {"size 0 opens as 8", {true, true, false, 0, QStringLiteral("10"), 1}, {true, true, false}, 8, "10", 1, 8,
         QStringLiteral("10")},
        {"slices 2 open as 4", {false, false, true, 5, QStringLiteral("2"), 0}, {false, false, true}, 5, "4", 0, 5,
         QStringLiteral("4")},
        {"slices 25 kept", {true, false, false, 15, QStringLiteral("25"), 2}, {true, false, false}, 15, "25", 2, 15,
         QStringLiteral("25")},
        {"slices not a number", {true, false, false, 3, QStringLiteral("ab"), 2}, {true, false, false}, 3, "4", 2, 3,
         QStringLiteral("4")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        auto& d = Stato().ImpostazioniDiagrammi;
        // The settings are numbered from 1, the table from 0. The first row writes empty values,
        // which stand for settings never saved.
        for (int i = 0; i < 6; ++i) d(i + 1) = c.voci[i];
        LogicaDiagrammi l;
        l.Carica();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(l.diagrammi[i], c.attesi[i]) << i;
        EXPECT_EQ(l.dimensione, c.dimensione);
        EXPECT_EQ(l.fette, c.fette);
        EXPECT_EQ(l.numeri, c.numeri);
        EXPECT_TRUE(l.diagrammiAbilitati);
        // The corrections reach the setting too; the first use writes nothing.
        EXPECT_EQ(d(4).toString(), c.dimensioneSalvata.toString());
        EXPECT_EQ(d(5).toString(), c.fetteSalvate.toString());
    }
}

TEST_F(ScenaRisultati, SliceArrowsHoldFourToTwenty) {
    struct Caso {
        const char* da;
        bool su;
        const char* a;
    };
    // The limits stop a step, they do not pull a value into range: 25 stays 25 going up and
    // becomes 24 going down. Text that is not a number becomes 6 whichever arrow is pressed, with
    // no step added.
    const Caso casi[] = {{"6", true, "7"},   {"6", false, "5"},   {"4", false, "4"}, {"20", true, "20"},
                         {"19", true, "20"}, {"25", true, "25"},  {"25", false, "24"}, {"x", true, "6"},
                         {"", false, "6"}};
    for (const auto& c : casi) {
        LogicaDiagrammi l;
        l.fette = QString::fromLatin1(c.da);
        l.Freccia(c.su);
        EXPECT_EQ(l.fette, c.a) << c.da << (c.su ? " up" : " down");
    }
}

TEST_F(ScenaRisultati, NaturalFrequencyGreysTheDiagramsOnly) {
    Stato().TipoAnalisi = AnalisiFrequenze;
    LogicaDiagrammi l;
    l.Carica();
    EXPECT_FALSE(l.diagrammiAbilitati);
    // Size, slices and labels are still set.
    l.dimensione = 3;
    // No slices were stored, so the arrow starts from the default 6 and "7" is what Ok() saves.
    l.Freccia(true);
    l.numeri = 1;
    l.Ok();
    const auto& d = Stato().ImpostazioniDiagrammi;
    EXPECT_EQ(d(4).toInt(), 3);
    EXPECT_EQ(d(5).toString(), "7");
    EXPECT_EQ(d(6).toInt(), 1);
}

TEST_F(ScenaRisultati, SettingsSurviveTheModelFile) {
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QString modello = QDir(cartella.path()).filePath(QStringLiteral("mensola.bmk"));
    ASSERT_TRUE(QFile::copy(Fixture(QStringLiteral("shell/mensola.bmk")), modello));
    ASSERT_TRUE(ApriModello(modello));
    LogicaDiagrammi l;
    l.Carica();
    // Every value here differs from the first-use defaults, so a setting lost in the file would
    // show up as its default after reopening.
    l.diagrammi = {false, true, true};
    l.dimensione = 12;
    l.fette = QStringLiteral("17");
    l.numeri = 1;
    l.Ok();
    LogicaDeformata d;
    d.Carica();
    // This preset is the absolute 10. The fixture holds 10 percent, so after reopening it is the
    // kind, not the number, that proves the new setting was saved.
    d.Preset(true, 3);
    d.Ok();
    ASSERT_TRUE(SalvaModello(modello));
    // Clears the state in memory; what the second opening shows can then come only from the file.
    Azzera();
    ASSERT_TRUE(ApriModello(modello));
    LogicaDiagrammi letta;
    letta.Carica();
    EXPECT_EQ(letta.diagrammi, (std::array<bool, 3>{false, true, true}));
    EXPECT_EQ(letta.dimensione, 12);
    EXPECT_EQ(letta.fette, "17");
    EXPECT_EQ(letta.numeri, 1);
    LogicaDeformata dl;
    dl.Carica();
    EXPECT_TRUE(dl.assoluta);
    EXPECT_EQ(dl.valore, "10");
}

} // namespace
} // namespace brumak::test
