/*
 * Checks what polygons and property sections draw by reading back the calls recorded on a fake
 * surface, so positions are compared as world coordinates and not as pixels. The fixture resets
 * the shared drawing state around each test and installs a fake property dialog. The outline tests
 * call Poligono directly on the recorder, while the section tests hand a picture to PlottaSezione
 * and sort the recorded calls by kind and colour. The picture that the dialog reports as its own
 * gets the outline as the editor holds it; another picture gets the property's own outline.
 */
#include "model/Poligono.h"
#include "model/Property.h"
#include "model/StatoModello.h"
#include "model/VistaSezione.h"

#include "PoligoniProva.h"
#include "common/FileRecord.h"
#include "graphics/DestinazioneRegistrata.h"
#include "graphics/Disegno.h"
#include "graphics/Geometria.h"
#include "graphics/GeometriaPoligoni.h"
#include "MessaggiRegistrati.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace brumak;
using brumak::test::Da;

namespace {

// The colour tells the parts of a drawing apart: green for the axes, black for outlines and the
// centroid mark, red for the hatch.
constexpr std::int32_t Verde = 0xFF00, Nero = 0, Rosso = 0xFF;

// The property dialog: its editor picture and its "&Rotate" button.
class VistaFinta : public VistaSezione {
public:
    // The fake is installed for exactly as long as it lives, so the drawing code never keeps a
    // pointer to a destroyed dialog.
    VistaFinta() { InstallaVistaSezione(this); }
    ~VistaFinta() override { InstallaVistaSezione(nullptr); }
    SuperficieDisegno* Figura() const override { return figura; }
    void MostraRuota(bool visibile) override { ruota.push_back(visibile); }
    // PlottaSezione draws the editor outline when its surface is this one. Null means that no
    // surface counts as the editor picture, which is how most section tests run.
    SuperficieDisegno* figura = nullptr;
    // Keeps each call in order, so a test can tell "never touched" (empty) from "hidden once"
    // ({false}).
    std::vector<bool> ruota;
};

class SezioneDisegno : public ::testing::Test {
protected:
    // The drawing state is global: without the reset a window or pen left by one test would move
    // the coordinates of the next.
    void SetUp() override {
        AzzeraStatoDisegno();
        ImpostaZeroMaxDimen(1e-6);
    }
    // Removing the printer here also covers a test that stops at a failed ASSERT while its own
    // local printer is still installed.
    void TearDown() override {
        InstallaStampante(nullptr);
        AzzeraStatoDisegno();
    }
    // World coordinates drawn unchanged on the recorder.
    void SulRegistratore() {
        // Needed only by tests that call the polygon methods themselves; PlottaSezione is given
        // its surface as an argument.
        ImpostaUscita(1, QStringLiteral("VIDEO"), &reg);
        ImpostaYorigine(0);
    }
    // Declared before the dialog, so it is destroyed after it: vista.figura may point here until
    // the dialog is gone.
    DestinazioneRegistrata reg;
    VistaFinta vista;
    test::MessaggiRegistrati msg;
};

// Keeps the drawing order, on which the callers rely: among the green lines the first is the
// horizontal axis and the second the vertical one.
std::vector<ChiamataDisegno> Filtra(const std::vector<ChiamataDisegno>& c, const QString& nome, std::int32_t colore) {
    std::vector<ChiamataDisegno> r;
    for (const auto& k : c)
        if (k.nome == nome && k.colore == colore) r.push_back(k);
    return r;
}

// A drawn section read as the model file stores it ("count, values,").
Property SezioneDisegnata(const char* riga) {
    // The file version is shared state and has to be in place before the line is read.
    Stato().VersioneFileModello = "3.3";
    Property p;
    p.SezioneConEdit = true;
    FileDati f;
    // The caller gives only the count and the values; the closing commas and line end are added
    // here, so "4,4,.1,.05,50" is read as "4,4,.1,.05,50,,".
    f.ApriLetturaDati(QByteArray(riga) + ",,\r\n");
    p.SezioneEd.LeggeScriveEdit(f, "L", p);
    // The property holds its own inner radius beside the editor's, so it is copied by hand before
    // the outline and its statics are computed.
    p.RaggioInterno = p.SezioneEd.RaggioInterno();
    p.CoordinateCarStat("L");
    return p;
}

// Fills in the dimensions only, in metres. The caller must run CoordinateCarStat("L") before using
// the outline, and set any coupling before that call.
Property ProfiloKestro(const char* tipo, float H, float b, float tw, float tf, float R1) {
    Property p;
    p.SezioneConEdit = false;
    p.SezionePr.TipoSezione = tipo;
    p.SezionePr.H = H;
    p.SezionePr.b = b;
    p.SezionePr.tw = tw;
    p.SezionePr.tf = tf;
    p.SezionePr.R1 = R1;
    return p;
}

// The outline of a recorded closed polyline.
Poligono Contorno(const ChiamataDisegno& c) {
    std::vector<std::pair<double, double>> v;
    // Values come in x, y pairs, so 8 values give 4 vertices. Testing k + 1 also keeps an empty
    // list from being read.
    for (size_t k = 0; k + 1 < c.valori.size(); k += 2) v.emplace_back(c.valori[k], c.valori[k + 1]);
    return Da(v);
}

struct Segmento {
    double x1, y1, x2, y2;
};
// The four values are read without a size check, so pass only recorded "Linea" calls.
Segmento ComeSegmento(const ChiamataDisegno& c) { return {c.valori[0], c.valori[1], c.valori[2], c.valori[3]}; }

// Distance of the origin from the segment.
double DistanzaOrigine(const Segmento& s) {
    // Projects the origin on the line and clamps the foot to the segment. From (1, -1) to (1, 1) t
    // is 2 / 4 = 0.5 and the distance is 1; from (1, 1) to (1, 3) t would be -0.5, becomes 0, and
    // the distance is that of the first end, 1.414. The segment must have some length, or the
    // division is 0 / 0.
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double t = std::clamp(-(s.x1 * dx + s.y1 * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(s.x1 + t * dx, s.y1 + t * dy);
}

} // namespace

// ---- outlines ----

TEST_F(SezioneDisegno, OutlineIsOneClosedLineMappedByScalaY) {
    SulRegistratore();
    Poligono p = Da({{0, 0}, {2, 0}, {2, 4}, {0, 4}});
    // The argument divides y and leaves x alone: the vertex (2, 4) is recorded as (2, 2).
    p.Plotta(2);
    ASSERT_EQ(reg.Chiamate.size(), 1u);
    EXPECT_EQ(reg.Chiamate[0].nome, "PolilineaChiusa");
    // The first vertex is not repeated at the end, because the recorded call stands for a line
    // that closes itself.
    EXPECT_EQ(reg.Chiamate[0].valori, (std::vector<double>{0, 0, 2, 0, 2, 2, 0, 2}));
}

TEST_F(SezioneDisegno, HollowOutlineDrawsBothRingsWithoutTheBridge) {
    SulRegistratore();
    // 22 vertices: ring of 10, its first again, ring of 10, its first again.
    std::vector<std::pair<double, double>> v;
    // All points differ, unlike in a real ring, so the test shows which vertices are picked. The
    // first ring is taken from 1 to 10 and the second from 13 to 22: it skips vertex 12 and uses
    // its repeat, 22, which in a real outline is the same point.
    for (int i = 1; i <= 22; ++i) v.emplace_back(i, 100 + i);
    Da(v).Plotta(1, true);
    const auto r = reg.DiTipo("PolilineaChiusa");
    ASSERT_EQ(r.size(), 2u);
    ASSERT_EQ(r[0].valori.size(), 20u);
    ASSERT_EQ(r[1].valori.size(), 20u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(r[0].valori[size_t(2 * k)], 1 + k);
        EXPECT_EQ(r[1].valori[size_t(2 * k)], 13 + k);
        EXPECT_EQ(r[1].valori[size_t(2 * k + 1)], 113 + k);
    }
    EXPECT_EQ(reg.Chiamate.size(), 2u);

    // An odd count cannot be two rings: the whole outline.
    reg.Chiamate.clear();
    // 21 vertices remain, hence one polyline of 42 values.
    v.pop_back();
    Da(v).Plotta(1, true);
    ASSERT_EQ(reg.Chiamate.size(), 1u);
    EXPECT_EQ(reg.Chiamate[0].valori.size(), 42u);
}

TEST_F(SezioneDisegno, HatchAngleInDegreesAndStripCount) {
    SulRegistratore();
    // Four strips across a unit square need three inner lines, at 1/4, 2/4 and 3/4 of the width.
    // They are vertical only if 90 is taken as degrees.
    Da({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).Tratteggia(90, 4);
    const auto r = reg.DiTipo("Linea");
    ASSERT_EQ(r.size(), 3u);
    std::vector<double> xs;
    for (const auto& c : r) {
        const Segmento s = ComeSegmento(c);
        EXPECT_NEAR(s.x1, s.x2, 1e-6);
        // The absolute value leaves the drawing direction of a line free, and the sort below does
        // the same for the order of the lines.
        EXPECT_NEAR(std::abs(s.y2 - s.y1), 1, 1e-6);
        xs.push_back(s.x1);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], 0.25, 1e-6);
    EXPECT_NEAR(xs[1], 0.5, 1e-6);
    EXPECT_NEAR(xs[2], 0.75, 1e-6);
}

TEST_F(SezioneDisegno, VertexNumbersAtTheVertices) {
    SulRegistratore();
    // The first argument is the text height, recorded as the third value; the second divides y as
    // in Plotta, so (3, 2) gets its number at (3, 1).
    Da({{0, 0}, {3, 0}, {3, 2}}).NumeraVertici(0.2, 2);
    const auto r = reg.DiTipo("Testo");
    ASSERT_EQ(r.size(), 3u);
    const double attesi[3][2] = {{0, 0}, {3, 0}, {3, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r[size_t(i)].testo, QString::number(i + 1));
        EXPECT_EQ(r[size_t(i)].valori, (std::vector<double>{attesi[i][0], attesi[i][1], 0.2}));
    }
}

TEST_F(SezioneDisegno, EmptyOutlineDrawsNothing) {
    SulRegistratore();
    // A polygon that never received a vertex: each drawing method has to return before it derives
    // anything from the extents or the first point.
    Poligono p;
    p.Plotta();
    p.Plotta(1, true);
    p.Tratteggia(45, 40);
    p.NumeraVertici(1);
    p.PlottaRettangolini(Vettore<double>{1, 0, 0, 0, 1, 0});
    EXPECT_TRUE(reg.Chiamate.empty());
}

// ---- sections of properties ----

TEST_F(SezioneDisegno, RectangleSection) {
    Property p;
    p.RettangoloEquivalenteInserisce(0.3, 0.5);
    p.PlottaSezione("VIDEO", &reg);

    // Window of the 1000 x 800 pixel picture (15000 x 12000 twips): the
    // drawing area is 0.7 x 0.8 of it, the height governs, B = 0.5 / 9600
    // per twip; the whole picture is centred across on the section.
    const auto assi = Filtra(reg.Chiamate, "Linea", Verde);
    // Two green lines only, horizontal then vertical, crossing at the section's centre.
    ASSERT_EQ(assi.size(), 2u);
    const Segmento ox = ComeSegmento(assi[0]), oy = ComeSegmento(assi[1]);
    EXPECT_NEAR(ox.y1, 0, 1e-9);
    EXPECT_NEAR(ox.y2, 0, 1e-9);
    // 15000 twips at 0.5 / 9600 each make a window 0.78125 wide, half of it on either side. The
    // height is 12000 · 0.5 / 9600 = 0.625, which gives the 0.3125 below.
    EXPECT_NEAR(std::min(ox.x1, ox.x2), -0.390625, 1e-6);
    EXPECT_NEAR(std::max(ox.x1, ox.x2), 0.390625, 1e-6);
    EXPECT_NEAR(oy.x1, 0, 1e-9);
    EXPECT_NEAR(std::min(oy.y1, oy.y2), -0.3125, 1e-6);
    EXPECT_NEAR(std::max(oy.y1, oy.y2), 0.3125, 1e-6);

    const auto contorni = Filtra(reg.Chiamate, "PolilineaChiusa", Nero);
    ASSERT_EQ(contorni.size(), 1u);
    EXPECT_EQ(contorni[0].valori.size(), 8u);
    // Even positions hold x and odd ones y. Comparing absolute values leaves the starting corner
    // and the direction of travel free.
    for (size_t k = 0; k < 8; ++k) EXPECT_NEAR(std::abs(contorni[0].valori[k]), k % 2 ? 0.25 : 0.15, 1e-7);

    // 40 strips at 45°: 39 lines, each inside the rectangle.
    const auto tratteggio = Filtra(reg.Chiamate, "Linea", Rosso);
    ASSERT_EQ(tratteggio.size(), 39u);
    for (const auto& c : tratteggio) {
        const Segmento s = ComeSegmento(c);
        // Equal rises in x and y, signs included, mean +45° whichever end the line was drawn from.
        EXPECT_NEAR(s.y2 - s.y1, s.x2 - s.x1, 1e-7);
        for (double x : {s.x1, s.x2}) EXPECT_LE(std::abs(x), 0.15 + 1e-7);
        for (double y : {s.y1, s.y2}) EXPECT_LE(std::abs(y), 0.25 + 1e-7);
        EXPECT_EQ(c.spessore, 1);
    }

    // Centroid: a cross of 1/50 of the larger window side, "C" beside it,
    // 1/40 of the section's depth high.
    const auto croce = Filtra(reg.Chiamate, "Linea", Nero);
    // The outline is a polyline, so the only black "Linea" calls are the two arms of the cross,
    // horizontal first.
    ASSERT_EQ(croce.size(), 2u);
    // 0.78125 is the window width found above, the larger side, so each arm reaches 0.015625 from
    // the centroid.
    const double d = 0.78125 / 50;
    EXPECT_NEAR(ComeSegmento(croce[0]).x1, -d, 1e-7);
    EXPECT_NEAR(ComeSegmento(croce[0]).x2, d, 1e-7);
    EXPECT_NEAR(ComeSegmento(croce[1]).y1, -d, 1e-7);
    EXPECT_NEAR(ComeSegmento(croce[1]).y2, d, 1e-7);
    const auto testi = reg.DiTipo("Testo");
    ASSERT_EQ(testi.size(), 1u);
    EXPECT_EQ(testi[0].testo, "C");
    EXPECT_EQ(testi[0].colore, Nero);
    EXPECT_NEAR(testi[0].valori[0], d, 1e-7);
    EXPECT_NEAR(testi[0].valori[1], 0, 1e-9);
    EXPECT_NEAR(testi[0].valori[2], 0.5 / 40, 1e-7);

    // Order: axes, outline, hatch, centroid.
    EXPECT_EQ(reg.Chiamate.front().colore, Verde);
    // Calls 0 and 1 are the two axes, so the outline comes third.
    EXPECT_EQ(reg.Chiamate[2].nome, "PolilineaChiusa");
    EXPECT_EQ(reg.Chiamate.back().nome, "Testo");
}

TEST_F(SezioneDisegno, WideSectionKeepsTheRightFifthFree) {
    // 1 x 0.1: the width governs, A = 1 / 10500 per twip; the window runs
    // from 0.1 of its width left of the section to 0.2 right of it.
    Property p;
    // Here 1 / 10500 is more than 0.1 / 9600, so the width sets the scale, the reverse of the
    // rectangle above.
    p.RettangoloEquivalenteInserisce(1, 0.1);
    p.PlottaSezione("VIDEO", &reg);
    const auto assi = Filtra(reg.Chiamate, "Linea", Verde);
    ASSERT_EQ(assi.size(), 2u);
    const Segmento ox = ComeSegmento(assi[0]);
    // About 1.4286, made up of the section's 1 plus 0.1 and 0.2 of the window: the axis runs from
    // about -0.643 to 0.786.
    const double larghezza = 15000.0 / 10500;
    EXPECT_NEAR(std::min(ox.x1, ox.x2), -0.5 - 0.1 * larghezza, 1e-6);
    EXPECT_NEAR(std::max(ox.x1, ox.x2), 0.5 + 0.2 * larghezza, 1e-6);
}

TEST_F(SezioneDisegno, LineWidthFollowsThePictureSize) {
    // The sizes lie on either side of the limit. On the screen both sides must be large for a
    // thick line, while on paper the width alone decides.
    struct Caso {
        const char* uscita;
        int larghezza, altezza;   // twips (10 a pixel at 144 dpi)
        int atteso;
    };
    const Caso casi[] = {
        {"VIDEO", 2900, 2900, 1},
        {"VIDEO", 4000, 4000, 2},
        {"VIDEO", 4000, 2900, 1},
        {"VIDEO", 2900, 4000, 1},
        // On paper only a narrow picture gives thin lines.
        {"STAMPANTE", 4000, 2900, 2},
        {"STAMPANTE", 2900, 4000, 1},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::string(k.uscita) + " " + std::to_string(k.larghezza) + "x" + std::to_string(k.altezza));
        // At 144 dpi a pixel is 1440 / 144 = 10 twips, so 2900 twips become 290 pixels.
        DestinazioneRegistrata figura(k.larghezza / 10, k.altezza / 10, 144);
        // A printer of 10 twips a pixel: a width of w draws round(2w · 5.67 / 10) = w pixels.
        DestinazioneRegistrata stampante(2000, 2000, 144);
        InstallaStampante(&stampante);
        Property p;
        p.RettangoloEquivalenteInserisce(0.3, 0.5);
        p.PlottaSezione(k.uscita, &figura);
        // The picture always supplies the size that decides the line width, even when the drawing
        // itself goes to the printer.
        const auto& dove = QString(k.uscita) == "VIDEO" ? figura : stampante;
        const auto contorni = Filtra(dove.Chiamate, "PolilineaChiusa", Nero);
        ASSERT_EQ(contorni.size(), 1u);
        EXPECT_EQ(contorni[0].spessore, k.atteso);
        EXPECT_EQ(Filtra(dove.Chiamate, "Linea", Verde).front().spessore, k.atteso);
        // The hatch stays thin in each case, also where outline and axes are 2 wide.
        EXPECT_EQ(Filtra(dove.Chiamate, "Linea", Rosso).front().spessore, 1);
        // Must come before the end of the pass, where the local printer is destroyed.
        InstallaStampante(nullptr);
    }
}

TEST_F(SezioneDisegno, PrinterGetsItsFont) {
    DestinazioneRegistrata stampante(2000, 2000, 144);
    InstallaStampante(&stampante);
    Property p;
    p.RettangoloEquivalenteInserisce(0.3, 0.5);
    // Printing works without a picture: the output goes to the installed printer, and the recorder
    // of the fixture must stay untouched.
    p.PlottaSezione("STAMPANTE", nullptr);
    EXPECT_EQ(stampante.Font.family(), "Times New Roman");
    EXPECT_EQ(stampante.Font.pointSize(), 8);
    EXPECT_EQ(Filtra(stampante.Chiamate, "PolilineaChiusa", Nero).size(), 1u);
    EXPECT_TRUE(reg.Chiamate.empty());
}

TEST_F(SezioneDisegno, TSectionInTheEditorAndInTheGeometryPicture) {
    // Flange 0.4 x 0.1 on a web 0.1 x 0.3: the centroid lies
    // (0.04 · 0.05 + 0.03 · 0.25) / 0.07 below the top.
    const double yG = -(0.04 * 0.05 + 0.03 * 0.25) / 0.07;
    // Six values follow the count: kind 1, 2 rows, then width and height of the flange and of the
    // web.
    Property p = SezioneDisegnata("6,1,2,.4,.1,.1,.3");
    ASSERT_GT(p.Contorno.Area, 0);

    // Takes the horizontal arm, the first black line: its middle gives x and its level gives y.
    // With no cross drawn, at(0) throws and the test fails instead of reading past the end.
    auto centroCroce = [](const DestinazioneRegistrata& r) {
        const auto croce = Filtra(r.Chiamate, "Linea", Nero);
        const Segmento o = ComeSegmento(croce.at(0));
        return std::pair<double, double>((o.x1 + o.x2) / 2, o.y1);
    };

    // From here the recorder is the editor picture, so the outline hangs from y = 0 as it was
    // entered, with the centroid mark at yG, about -0.1357.
    vista.figura = &reg;
    p.PlottaSezione("VIDEO", &reg);
    {
        const auto contorni = Filtra(reg.Chiamate, "PolilineaChiusa", Nero);
        ASSERT_EQ(contorni.size(), 1u);
        double xMin, xMax, yMin, yMax;
        Contorno(contorni[0]).MaxMin(xMin, xMax, yMin, yMax);
        EXPECT_NEAR(yMax, 0, 1e-7);
        EXPECT_NEAR(yMin, -0.4, 1e-7);
        EXPECT_NEAR(xMax, 0.2, 1e-7);
        EXPECT_NEAR(xMin, -0.2, 1e-7);
        const auto [xC, yC] = centroCroce(reg);
        EXPECT_NEAR(xC, 0, 1e-7);
        EXPECT_NEAR(yC, yG, 1e-6);
        EXPECT_LT(yC, 0);
    }

    // A second surface, which the dialog does not report as its own. The same section is now
    // centred on its centroid: the top moves from 0 to 0.1357 and the bottom from -0.4 to -0.2643.
    DestinazioneRegistrata geometria;
    p.PlottaSezione("VIDEO", &geometria);
    const auto contorni = Filtra(geometria.Chiamate, "PolilineaChiusa", Nero);
    ASSERT_EQ(contorni.size(), 1u);
    double xMin, xMax, yMin, yMax;
    Contorno(contorni[0]).MaxMin(xMin, xMax, yMin, yMax);
    EXPECT_NEAR(yMax, -yG, 1e-6);
    EXPECT_NEAR(yMin, -0.4 - yG, 1e-6);
    const auto [xC, yC] = centroCroce(geometria);
    EXPECT_NEAR(xC, 0, 1e-7);
    EXPECT_NEAR(yC, 0, 1e-7);
    // Both axes pass through the centroid mark.
    const auto assi = Filtra(geometria.Chiamate, "Linea", Verde);
    ASSERT_EQ(assi.size(), 2u);
    EXPECT_NEAR(ComeSegmento(assi[0]).y1, yC, 1e-7);
    EXPECT_NEAR(ComeSegmento(assi[1]).x1, xC, 1e-7);
    // A section that is not coupled must leave the rotate button alone, on either picture.
    EXPECT_TRUE(vista.ruota.empty());
}

TEST_F(SezioneDisegno, HollowCircleIsTwoCirclesHatchedBetween) {
    Property p = SezioneDisegnata("4,4,.1,.05,50");
    ASSERT_EQ(p.TipoSezione, 4);
    ASSERT_FLOAT_EQ(p.RaggioInterno, 0.05f);
    // The editor picture shows a circle as the model holds it.
    vista.figura = &reg;
    p.PlottaSezione("VIDEO", &reg);
    const auto contorni = Filtra(reg.Chiamate, "PolilineaChiusa", Nero);
    ASSERT_EQ(contorni.size(), 2u);
    const double raggi[] = {0.1, 0.05};
    for (int k = 0; k < 2; ++k) {
        // 50 vertices per ring. The repeated first vertex that joins the rings in the stored
        // outline is not drawn.
        ASSERT_EQ(contorni[size_t(k)].valori.size(), 100u) << k;
        for (size_t i = 0; i < 100; i += 2)
            EXPECT_NEAR(std::hypot(contorni[size_t(k)].valori[i], contorni[size_t(k)].valori[i + 1]), raggi[k], 1e-7);
    }
    // The hatch lies in the ring: no line enters the hole (the inner
    // 50-gon reaches in to its apothem).
    const auto tratteggio = Filtra(reg.Chiamate, "Linea", Rosso);
    // A hatch line that meets the hole is split in two pieces, so there are more than the 39 lines
    // of a solid shape.
    ASSERT_GT(tratteggio.size(), 39u);
    const double apotema = 0.05 * std::cos(3.14159265358979 / 50);
    for (const auto& c : tratteggio) {
        const Segmento s = ComeSegmento(c);
        // The ends alone would not do: a chord straight through the hole has both ends on the
        // outer ring. The nearest point of the piece is therefore measured, against an apothem of
        // about 0.0499.
        EXPECT_GE(DistanzaOrigine(s), apotema - 1e-7);
        EXPECT_LE(std::hypot(s.x1, s.y1), 0.1 + 1e-7);
        EXPECT_LE(std::hypot(s.x2, s.y2), 0.1 + 1e-7);
    }
}

TEST_F(SezioneDisegno, DoubleTProfileHatchedInside) {
    // IPE 200 with its fillets.
    Property p = ProfiloKestro("SezioneDoppioT", 0.2f, 0.1f, 0.0056f, 0.0085f, 0.012f);
    p.CoordinateCarStat("L");
    p.PlottaSezione("VIDEO", &reg);
    const auto contorni = Filtra(reg.Chiamate, "PolilineaChiusa", Nero);
    ASSERT_EQ(contorni.size(), 1u);
    ASSERT_EQ(contorni[0].valori.size(), size_t(2 * p.Contorno.nVertici()));
    const auto tratteggio = Filtra(reg.Chiamate, "Linea", Rosso);
    // At least 39 and not exactly: a line that leaves the profile and enters it again gives more
    // than one piece.
    ASSERT_GE(tratteggio.size(), 39u);
    // Every piece lies inside the profile: its middle is inside, and it
    // never jumps the gaps beside the web.
    const Vettore<double> x = p.Contorno.CoordX(), y = p.Contorno.CoordY();
    for (const auto& c : tratteggio) {
        const Segmento s = ComeSegmento(c);
        EXPECT_NEAR(s.y2 - s.y1, s.x2 - s.x1, 1e-7);
        // The result 1 stands for a point inside. A piece drawn across a gap would have its middle
        // outside the outline.
        EXPECT_EQ(PuntoNelPoligono(x, y, (s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2, p.Contorno.nVertici()), 1);
    }
    EXPECT_EQ(reg.DiTipo("Testo").size(), 1u);
}

TEST_F(SezioneDisegno, CoupledChannelsWithTheirMirroredTwin) {
    const float d = 0.02f;
    Property p = ProfiloKestro("SezioneProfiloU", 0.2f, 0.075f, 0.0085f, 0.0115f, 0.0115f);
    // Coupling and gap are set before the outline is computed, because CoordinateCarStat shifts
    // the profile by half the gap: its left edge lands at x = 0.01.
    p.Doppi = true;
    p.dDoppi = d;
    p.CoordinateCarStat("L");
    double xMin, xMax, yMin, yMax;
    p.Contorno.MaxMin(xMin, xMax, yMin, yMax);
    ASSERT_NEAR(xMin, d / 2, 1e-7);

    p.PlottaSezione("VIDEO", &reg);
    // One call, which hides the button.
    EXPECT_EQ(vista.ruota, std::vector<bool>{false});
    const auto contorni = Filtra(reg.Chiamate, "PolilineaChiusa", Nero);
    ASSERT_EQ(contorni.size(), 2u);
    const auto& a = contorni[0].valori;
    const auto& b = contorni[1].valori;
    ASSERT_EQ(a.size(), b.size());
    // The twin has the same vertices in the same order, with only the sign of x changed.
    for (size_t i = 0; i < a.size(); i += 2) {
        EXPECT_DOUBLE_EQ(b[i], -a[i]);
        EXPECT_DOUBLE_EQ(b[i + 1], a[i + 1]);
    }
    // The profile hatched at +45°, its twin at -45°.
    int destra = 0, sinistra = 0;
    for (const auto& c : Filtra(reg.Chiamate, "Linea", Rosso)) {
        const Segmento s = ComeSegmento(c);
        // Both ends must be right of the axis to count for the profile. Any other line has to lie
        // wholly on the left, so one that crosses the gap fails below.
        if (s.x1 > 0 && s.x2 > 0) {
            ++destra;
            EXPECT_NEAR(s.y2 - s.y1, s.x2 - s.x1, 1e-7);
        } else {
            ++sinistra;
            EXPECT_LT(std::max(s.x1, s.x2), 0);
            EXPECT_NEAR(s.y2 - s.y1, -(s.x2 - s.x1), 1e-7);
        }
    }
    EXPECT_GE(destra, 39);
    EXPECT_GE(sinistra, 39);
    // The window was widened on the left by the profile's width and the gap,
    // which here makes it symmetric: extents -0.085..0.085 by 0.2, the
    // height governs (0.85 < 0.7 · 15000 / (0.8 · 12000)) and the picture,
    // 15000 twips at 0.2 / 9600 each, is centred on them.
    const auto assi = Filtra(reg.Chiamate, "Linea", Verde);
    ASSERT_EQ(assi.size(), 2u);
    const Segmento ox = ComeSegmento(assi[0]);
    // 15000 · 0.2 / 9600 = 0.3125, half on each side.
    EXPECT_NEAR(std::min(ox.x1, ox.x2), -0.15625, 1e-6);
    EXPECT_NEAR(std::max(ox.x1, ox.x2), 0.15625, 1e-6);
}

TEST_F(SezioneDisegno, EmptySectionDrawsNothing) {
    Property vuota;
    // No dimensions were ever given, so not even the axes may appear.
    vuota.PlottaSezione("VIDEO", &reg);
    EXPECT_TRUE(reg.Chiamate.empty());
    // A profile has no editor outline: nothing in the editor picture.
    Property ipe = ProfiloKestro("SezioneDoppioT", 0.2f, 0.1f, 0.0056f, 0.0085f, 0.012f);
    ipe.CoordinateCarStat("L");
    vista.figura = &reg;
    // The same kind of profile is drawn on an ordinary picture in the test above; only its being
    // the editor picture leaves it out here.
    ipe.PlottaSezione("VIDEO", &reg);
    EXPECT_TRUE(reg.Chiamate.empty());
    // The screen without a picture.
    vista.figura = nullptr;
    // A null surface on the screen is skipped silently: no exception and no message, here or in
    // the calls before.
    ipe.PlottaSezione("VIDEO", nullptr);
    EXPECT_TRUE(msg.Testi().isEmpty());
}
