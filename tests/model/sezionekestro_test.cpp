/*
 * Checks the outlines that SezioneKestro::CoordinateKestro builds for double-T, channel and angle
 * profiles against catalogue values, closed formulas and hand-listed points. A section is filled
 * in metres, from a catalogue entry through DaCatalogo or from bare dimensions through Profilo.
 * CoordinateKestro then writes its outline into a Poligono for a given number of arc divisions,
 * and the tests read vertices, area, inertia and extents. The outline comes back placed on its
 * centroid, or beside the axis for coupled channels, so point-by-point tests first shift it with
 * Relativi. The last tests cover unknown kinds and CopiaKestro.
 */
#include "model/CatalogoProfili.h"
#include "model/Poligono.h"
#include "model/Property.h"
#include "model/SezioneKestro.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace brumak;

namespace {

// The profile as the property dialog fills it from the catalogue's hand-over (mm to m).
SezioneKestro DaCatalogo(const ProfiloConsegnato& p) {
    SezioneKestro s;
    s.TipoSezione = p.TipoProfilo;
    s.H = p.Altezza / 1000;
    s.b = p.Larghezza / 1000;
    s.tw = p.SpessoreAnima / 1000;
    s.tf = p.SpessoreAla / 1000;
    s.bAlaInf = p.LarghezzaAlaInf / 1000;
    s.tAlaInf = p.SpessoreAlaInf / 1000;
    s.R1 = p.R1 / 1000;
    s.R2 = p.R2 / 1000;
    s.r = p.r / 1000;
    s.Saldata = p.Saldata;
    s.SaldataAsimm = p.SaldataAsimm;
    // Second moments go from mm⁴ to m⁴, hence 1000 to the fourth power: 1.943e7 mm⁴ becomes
    // 1.943e-5 m⁴. The division runs before the narrowing to float.
    s.Jy = float(p.Jy / 1e12);
    s.Jz = float(p.Jz / 1e12);
    return s;
}

// Takes metres. The weld size r, the bottom flange and the welded flags keep the values of a new
// SezioneKestro, so tests that need them set them afterwards.
SezioneKestro Profilo(const char* tipo, float H, float b, float tw, float tf, float R1, float R2) {
    SezioneKestro s;
    s.TipoSezione = tipo;
    s.H = H;
    s.b = b;
    s.tw = tw;
    s.tf = tf;
    s.R1 = R1;
    s.R2 = R2;
    return s;
}

struct Punto {
    double x, y;
};

// Outline points relative to point 1, which the builders place at a known spot.
std::vector<Punto> Relativi(const Poligono& p, Punto p1) {
    std::vector<Punto> v;
    // The shift is taken from vertex 1, so the outline must have at least one vertex. Poligono
    // counts from 1 and the returned vector from 0: vertex i ends up in v[i - 1].
    const double dx = p1.x - p.x(1), dy = p1.y - p.y(1);
    for (int i = 1; i <= p.nVertici(); ++i) v.push_back({p.x(i) + dx, p.y(i) + dy});
    return v;
}

void AttesiPunti(const std::vector<Punto>& ottenuti, const std::vector<Punto>& attesi, double tol) {
    // A failed ASSERT leaves only this helper, not the calling test. It must precede the loop,
    // which would otherwise index past the end of a shorter ottenuti.
    ASSERT_EQ(ottenuti.size(), attesi.size());
    for (size_t i = 0; i < attesi.size(); ++i) {
        EXPECT_NEAR(ottenuti[i].x, attesi[i].x, tol) << "point " << i + 1;
        EXPECT_NEAR(ottenuti[i].y, attesi[i].y, tol) << "point " << i + 1;
    }
}

} // namespace

TEST(SezioneKestro, CatalogueOutlinesMatchPublishedAreaAndStrongAxisInertia) {
    auto catalogo = LeggeCatalogoProfili(test::DatoProgramma(NomeFileCatalogoProfili));
    ASSERT_FALSE(catalogo.empty());
    int controllati = 0;
    for (const auto& c : catalogo) {
        // Only these five families are compared; other catalogue entries are skipped and not
        // counted.
        if (c.Famiglia != "IPE" && c.Famiglia != "HEA" && c.Famiglia != "HEB" && c.Famiglia != "UPN" &&
            c.Famiglia != "L")
            continue;
        SezioneKestro s = DaCatalogo(c);
        Property prop;
        Poligono contorno;
        s.CoordinateKestro(8, contorno, prop);
        // The catalogue lists mm² and mm⁴ while the outline is in metres, so 2848 mm² is compared
        // as 2.848e-3 m².
        const double A = c.Area * 1e-6, I = c.Jy * 1e-12;
        // Small sizes whose listed second moment is rounded to few digits:
        // their area agrees, their inertia within 3 %. The non-standard
        // L 135x10 lists a second moment below even that of its two plain
        // legs without fillets (4.60e6 mm⁴), so only its area is checked.
        static const QStringList arrotondati{"UPN 30", "UPN 70", "L 35x3", "L 35x20x3,5"};
        const double tolI = arrotondati.contains(c.Descrizione) ? 0.03 : 0.01;
        EXPECT_NEAR(contorno.Area, A, 0.01 * A) << c.Descrizione.toStdString();
        if (c.Descrizione != "L 135x10")
            EXPECT_NEAR(contorno.jota_xG, I, tolI * I) << c.Descrizione.toStdString();
        ++controllati;
    }
    // Without this count the test would pass with nothing compared if the family names in the
    // catalogue stopped matching the filter.
    EXPECT_GT(controllati, 0);
}

TEST(SezioneKestro, Ipe200OutlineGivesPublishedValues) {
    // IPE 200: A = 2848 mm², Iy = 1.943e7 mm⁴ (published tables).
    SezioneKestro s = Profilo("SezioneDoppioT", 0.2f, 0.1f, 0.0056f, 0.0085f, 0.012f, 0);
    Property prop;
    Poligono c;
    s.CoordinateKestro(8, c, prop);
    EXPECT_NEAR(c.Area, 2848e-6, 0.01 * 2848e-6);
    EXPECT_NEAR(c.jota_xG, 1.943e-5, 0.01 * 1.943e-5);
    // Placed on its centroid, which for a double-T is the middle of the web.
    EXPECT_NEAR(c.xG, 0, 1e-12);
    EXPECT_NEAR(c.yG, 0, 1e-12);
    double xMin, xMax, yMin, yMax;
    c.MaxMin(xMin, xMax, yMin, yMax);
    // The height is stored as a float, and half of 0.2f is about 1.5e-9 away from 0.1; the
    // tolerance has to leave room for that rounding.
    EXPECT_NEAR(yMax, 0.1, 1e-7);
    EXPECT_NEAR(yMin, -0.1, 1e-7);
}

// Each rounded corner gains one point per extra division, so going from 1 to 8 divisions adds 7
// points per arc. The tapered double-T has 8 arcs, four at the roots and four at the toes: 20 +
// 8·7 = 76. The angle has 3: 9 + 3·7 = 30.
TEST(SezioneKestro, PointCountsPerDivisions) {
    struct Caso {
        const char* nome;
        SezioneKestro s;
        int n8, n1;
    };
    // Both radii are zero and the weld is described by r alone. There are no arcs to divide, so
    // the count stays at 20 for either number of divisions.
    SezioneKestro saldata = Profilo("SezioneDoppioT", 0.5f, 0.2f, 0.01f, 0.02f, 0, 0);
    saldata.Saldata = true;
    saldata.r = 0.006f;
    const Caso casi[] = {
        {"rolled tapered double-T", Profilo("SezioneDoppioT", 0.2f, 0.1f, 0.0075f, 0.0113f, 0.0075f, 0.0045f), 76, 20},
        {"rolled double-T", Profilo("SezioneDoppioT", 0.2f, 0.1f, 0.0056f, 0.0085f, 0.012f, 0), 44, 16},
        {"welded double-T", saldata, 20, 20},
        {"tapered channel", Profilo("SezioneProfiloU", 0.2f, 0.075f, 0.0085f, 0.0115f, 0.0115f, 0.006f), 40, 12},
        {"channel", Profilo("SezioneProfiloU", 0.2f, 0.075f, 0.0085f, 0.0115f, 0.0115f, 0), 24, 10},
        {"angle", Profilo("SezioneProfiloL", 0.1f, 0.1f, 0.01f, 0.01f, 0.012f, 0.006f), 30, 9},
    };
    for (const auto& k : casi) {
        Property prop;
        Poligono p8, p1;
        k.s.CoordinateKestro(8, p8, prop);
        k.s.CoordinateKestro(1, p1, prop);
        EXPECT_EQ(p8.nVertici(), k.n8) << k.nome;
        EXPECT_EQ(p1.nVertici(), k.n1) << k.nome;
    }
}

TEST(SezioneKestro, SquareFilletDoubleTOneDivisionPoints) {
    const double H = 0.2, b = 0.1, tw = 0.006, tf = 0.01, R1 = 0.012;
    SezioneKestro s = Profilo("SezioneDoppioT", float(H), float(b), float(tw), float(tf), float(R1), 0);
    Property prop;
    Poligono c;
    s.CoordinateKestro(1, c, prop);
    // The expected points must start from the values after rounding to float: 0.2f differs from
    // 0.2 by about 3e-9, more than the 1e-9 tolerance used below.
    const double Hf = float(H), bf = float(b), twf = float(tw), tff = float(tf), R1f = float(R1);
    // The right half, from the bottom flange tip up to the top one. With one division a root
    // fillet shrinks to its two end points, joined by a straight chord.
    std::vector<Punto> destra = {{bf / 2, 0},          {bf / 2, tff},        {twf / 2 + R1f, tff},
                                 {twf / 2, tff + R1f}, {twf / 2, Hf - tff - R1f}, {twf / 2 + R1f, Hf - tff},
                                 {bf / 2, Hf - tff},   {bf / 2, Hf}};
    std::vector<Punto> attesi = destra;
    // The left half is the right one mirrored and walked backwards, because the outline goes up
    // one side and down the other. That makes 8 + 8 = 16 points, the count given for a
    // square-fillet double-T at one division.
    for (int i = 7; i >= 0; --i) attesi.push_back({-destra[size_t(i)].x, destra[size_t(i)].y});
    AttesiPunti(Relativi(c, {bf / 2, 0}), attesi, 1e-9);
    // The placed outline is centred: point 1 sits half the height below the centroid.
    EXPECT_NEAR(c.x(1), bf / 2, 1e-9);
    EXPECT_NEAR(c.y(1), -Hf / 2, 1e-9);
}

TEST(SezioneKestro, AngleOneDivisionPointsAndCentroid) {
    const float H = 0.08f, b = 0.06f, t = 0.008f, R1 = 0.008f, R2 = 0.004f;
    SezioneKestro s = Profilo("SezioneProfiloL", H, b, t, t, R1, R2);
    Property prop;
    Poligono c;
    s.CoordinateKestro(1, c, prop);
    // Double copies of the float dimensions, so that the expected points carry the same float
    // rounding as the section but the sums run in double. Point 4, for example, is (0.06 - 0.004,
    // 0.008) = (0.056, 0.008).
    const double h = H, B = b, T = t, r1 = R1, r2 = R2;
    AttesiPunti(Relativi(c, {0, 0}),
                {{0, 0}, {B, 0}, {B, T - r2}, {B - r2, T}, {T + r1, T}, {T, T + r1}, {T, h - r2}, {T - r2, h}, {0, h}},
                1e-9);

    // Without radii the angle is two rectangles: its heel ends at minus the centroid.
    SezioneKestro netto = Profilo("SezioneProfiloL", H, b, t, t, 0, 0);
    Poligono cn;
    netto.CoordinateKestro(1, cn, prop);
    // The horizontal leg takes the full width and the vertical one only the height above it, so
    // the corner is counted once: 4.8e-4 + 5.76e-4 = 1.056e-3 m². The centroid then lies about
    // 0.0158 m right of the heel and 0.0258 m above it.
    const double A1 = B * T, A2 = T * (h - T);
    const double xG = (A1 * B / 2 + A2 * T / 2) / (A1 + A2);
    const double yG = (A1 * T / 2 + A2 * (T + (h - T) / 2)) / (A1 + A2);
    EXPECT_NEAR(cn.Area, A1 + A2, 1e-12);
    EXPECT_NEAR(cn.x(1), -xG, 1e-7);
    EXPECT_NEAR(cn.y(1), -yG, 1e-7);
}

TEST(SezioneKestro, RootFilletEndsOnWebFace) {
    struct Caso {
        const char* tipo;
        float H, b, tw, tf, R1, R2;
    } casi[] = {
        {"SezioneDoppioT", 0.2f, 0.1f, 0.0075f, 0.0113f, 0.0075f, 0.0045f},
        {"SezioneDoppioT", 0.2f, 0.1f, 0.0056f, 0.0085f, 0.012f, 0},
        {"SezioneProfiloU", 0.2f, 0.075f, 0.0085f, 0.0115f, 0.0115f, 0.006f},
        {"SezioneProfiloU", 0.4f, 0.11f, 0.014f, 0.018f, 0.018f, 0.009f},
        {"SezioneProfiloU", 0.2f, 0.075f, 0.0085f, 0.0115f, 0.0115f, 0},
    };
    for (const auto& k : casi) {
        for (int n : {1, 3, 8}) {
            SezioneKestro s = Profilo(k.tipo, k.H, k.b, k.tw, k.tf, k.R1, k.R2);
            Property prop;
            Poligono c;
            s.CoordinateKestro(n, c, prop);
            const bool doppioT = QString(k.tipo) == "SezioneDoppioT";
            // Relative to point 1: the tip of the bottom flange (double-T) or the heel (channel).
            auto p = Relativi(c, doppioT ? Punto{k.b / 2.0, 0} : Punto{0, 0});
            // The first root fillet closes the first quarter of a double-T outline and the first
            // half of a channel outline, whatever the number of divisions. A square double-T at
            // one division has 16 points, so point 4 must lie on the web face at x = tw/2.
            const int ultimo = doppioT ? c.nVertici() / 4 : c.nVertici() / 2;
            EXPECT_NEAR(p[size_t(ultimo - 1)].x, doppioT ? k.tw / 2.0 : double(k.tw), 1e-9) << k.tipo << " n " << n;
        }
    }
}

TEST(SezioneKestro, ChannelSlopeChangesAboveThreeHundredMillimetres) {
    struct Caso {
        float H, R2;
        double pendenza;
    } casi[] = {{0.3f, 0.008f, 0.08}, {0.31f, 0.008f, 0.05}, {0.2f, 0.006f, 0.08}, {0.3f, 0, 0}};
    for (const auto& k : casi) {
        SezioneKestro s = Profilo("SezioneProfiloU", k.H, 0.1f, 0.01f, 0.016f, 0.016f, k.R2);
        // A height of exactly 300 mm still takes the steeper slope of 0.08. A zero toe radius
        // means parallel flanges, so the slope is 0.
        EXPECT_DOUBLE_EQ(s.pfProfiloU(), k.pendenza) << k.H;
    }
    // The tip thickness follows the same split: with 1 division and the toe
    // arc reduced to its end, point 3 is the tip raised by tTip - R2·tan(β/2).
    for (const auto& k : casi) {
        // Without a toe radius there is no toe arc whose end could be checked.
        if (k.R2 == 0) continue;
        SezioneKestro s = Profilo("SezioneProfiloU", k.H, 0.1f, 0.01f, 0.016f, 0.016f, k.R2);
        Property prop;
        Poligono c;
        s.CoordinateKestro(1, c, prop);
        const double sl = k.pendenza, b = 0.1f, tf = 0.016f;
        // The nominal thickness tf applies halfway along cc, so the tip is thinner by slope · cc /
        // 2. Up to 300 mm cc is the full width; above, it is the width less tf.
        const double cc = k.H <= 0.3f ? b : b - tf;
        // The angle the outline turns at the toe, from the vertical tip face to the sloping inner
        // face. An arc of radius R2 starts R2·tan(β/2) before the corner: at 300 mm the tip is
        // 0.016 - 0.004 = 0.012 m thick and the arc starts at about 0.0046 m.
        const double beta = 1.570796326794895 - std::atan(sl);
        auto p = Relativi(c, {0, 0});
        EXPECT_NEAR(p[2].y, tf - sl * cc / 2 - double(k.R2) * std::tan(beta / 2), 1e-9) << k.H;
    }
}

TEST(SezioneKestro, WeldedAsymmetricHasItsOwnBottomFlange) {
    SezioneKestro s = Profilo("SezioneDoppioT", 0.6f, 0.2f, 0.01f, 0.015f, 0, 0);
    s.SaldataAsimm = true;
    s.bAlaInf = 0.3f;
    s.tAlaInf = 0.02f;
    s.r = 0.005f;
    Property prop;
    Poligono c;
    s.CoordinateKestro(8, c, prop);
    // Stops the test before the first ten points are copied out of a shorter outline.
    ASSERT_EQ(c.nVertici(), 20);
    const double H = 0.6f, b = 0.2f, tw = 0.01f, tf = 0.015f, bi = 0.3f, ti = 0.02f, r = 0.005f;
    auto p = Relativi(c, {bi / 2, 0});
    // The right side from the bottom up, with bAlaInf below and b on top. The weld size only adds
    // points lying on the plate faces, so it does not change the area: 0.006 + 0.003 + 0.00565 =
    // 0.01465 m².
    AttesiPunti(std::vector<Punto>(p.begin(), p.begin() + 10),
                {{bi / 2, 0}, {bi / 2, ti}, {tw / 2 + r, ti}, {tw / 2, ti}, {tw / 2, ti + r},
                 {tw / 2, H - tf - r}, {tw / 2, H - tf}, {tw / 2 + r, H - tf}, {b / 2, H - tf}, {b / 2, H}},
                1e-9);
    // Area of three plates, independent of the outline's points.
    EXPECT_NEAR(c.Area, bi * ti + b * tf + tw * (H - ti - tf), 1e-12);
}

// The outline holds one channel of the pair, standing right of the axis by half the distance: with
// d = 0.1 it spans x from 0.05 to 0.125. Coupling on the short side mirrors it within the same
// extents, so only the position of point 1 tells the two cases apart.
TEST(SezioneKestro, CoupledChannelsSitBesideTheAxis) {
    const double b = 0.075f, H = 0.2f, d = 0.1f;
    for (bool corto : {false, true}) {
        SezioneKestro s = Profilo("SezioneProfiloU", float(H), float(b), 0.0085f, 0.0115f, 0.0115f, 0.006f);
        Property prop;
        prop.Doppi = true;
        prop.dDoppi = float(d);
        prop.DoppiCorto = corto;
        Poligono c;
        s.CoordinateKestro(8, c, prop);
        double xMin, xMax, yMin, yMax;
        c.MaxMin(xMin, xMax, yMin, yMax);
        EXPECT_NEAR(xMin, d / 2, 1e-7);
        EXPECT_NEAR(xMax, d / 2 + b, 1e-7);
        EXPECT_NEAR(yMin, -H / 2, 1e-7);
        EXPECT_NEAR(yMax, H / 2, 1e-7);
        // Point 1 is the heel of the web: on the inner side unless coupled on the short side.
        EXPECT_NEAR(c.x(1), corto ? d / 2 + b : d / 2, 1e-7) << corto;
    }
}

TEST(SezioneKestro, UnknownKindLeavesOutlineUntouched) {
    Poligono c;
    // A triangle of area 0.5 stands in the outline beforehand. Its properties must be computed
    // here, since the check afterwards reads Area as well as the vertex count.
    c.Coordinate(Vettore<double>{0, 1, 1}, Vettore<double>{0, 0, 1}, 3);
    c.CaratteristicheStatiche();
    for (const char* tipo : {"", "SezioneTubo"}) {
        SezioneKestro s = Profilo(tipo, 0.2f, 0.1f, 0.01f, 0.01f, 0, 0);
        Property prop;
        s.CoordinateKestro(8, c, prop);
        EXPECT_EQ(c.nVertici(), 3);
        EXPECT_DOUBLE_EQ(c.Area, 0.5);
    }
}

TEST(SezioneKestro, CopyHoldsEveryField) {
    // Every value set here is nonzero or true, so a field that came out of the copy as zero or
    // false would show.
    SezioneKestro s = Profilo("SezioneDoppioT", 0.6f, 0.2f, 0.01f, 0.015f, 0.02f, 0.01f);
    s.r = 0.004f; s.bAlaInf = 0.3f; s.tAlaInf = 0.02f; s.SaldataAsimm = true; s.Saldata = true;
    s.Jy = 1e-4f; s.Jz = 2e-5f; s.Wply = 3e-3; s.Wplz = 4e-4; s.VersioneSezioneKestro = 3;
    SezioneKestro c = s.CopiaKestro();
    EXPECT_EQ(c.TipoSezione, s.TipoSezione);
    const float SezioneKestro::*f[] = {&SezioneKestro::H, &SezioneKestro::b, &SezioneKestro::tw, &SezioneKestro::tf,
                                       &SezioneKestro::R1, &SezioneKestro::R2, &SezioneKestro::r,
                                       &SezioneKestro::bAlaInf, &SezioneKestro::tAlaInf, &SezioneKestro::Jy,
                                       &SezioneKestro::Jz};
    // Compared exactly, as a copy involves no arithmetic. A float field added to SezioneKestro is
    // covered only once it is listed in the array above.
    for (auto m : f) EXPECT_EQ(c.*m, s.*m);
    EXPECT_EQ(c.SaldataAsimm, true);
    EXPECT_EQ(c.Saldata, true);
    EXPECT_EQ(c.Wply, s.Wply);
    EXPECT_EQ(c.Wplz, s.Wplz);
    EXPECT_EQ(c.VersioneSezioneKestro, 3);
}
