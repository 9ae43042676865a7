/*
 * Checks the section values a Property derives (area, inertia, elastic and plastic moduli, fibre
 * levels, yield moments), its data checks, copying and file records, and the list that finds
 * properties by number. Expected values are mostly worked out by hand from the dimensions. The
 * helpers build a section, and Scrivi and Leggi pass it through the same LeggeScrive method, mode
 * "S" to write and "L" to read, so that a test can compare a property with its reread copy.
 * Reading depends on the file version held in the global Stato(), so that is set before a read.
 * MessaggiRegistrati collects messages for the tests to count and compare.
 */
#include "model/Properties.h"
#include "model/Property.h"
#include "model/StatoModello.h"

#include "common/FileRecord.h"
#include "MessaggiRegistrati.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <cmath>

using namespace brumak;

namespace {

// A property whose section is a drawn rectangle b x h (m).
Property Rettangolo(double b, double h) {
    Property p;
    // The two curves differ on purpose: CurvaInstab() then tells by its result which axis is in
    // use, "b" upright and "c" turned.
    p.CurvaY = "b";
    p.CurvaZ = "c";
    // Set before the section goes in, because inserting the rectangle also derives the yield
    // moments as fyBeam · Wpl.
    p.fyBeam = 235e6;
    p.RettangoloEquivalenteInserisce(b, h);
    return p;
}

// A drawn T: flange 0.4 x 0.1 on a web 0.1 x 0.3.
Property SezioneT() {
    Property p;
    p.SezioneConEdit = true;
    p.SezioneEd.CollEdit = Collezione<double>{1, 2, 0.4, 0.1, 0.1, 0.3};
    // Through the file's path, which checks the data and counts the points.
    FileDati f;
    // The leading 6 counts the values that follow it; two empty fields close the record. The six
    // values are the same as in CollEdit above.
    f.ApriLetturaDati("6,1,2,.4,.1,.1,.3,,\r\n");
    Stato().VersioneFileModello = "3.3";
    p.SezioneEd.LeggeScriveEdit(f, "L", p);
    // Reading the drawn data alone is not relied on for the derived values: this call works out
    // the outline, fibre levels, inertia and moduli that the tests look at.
    p.CoordinateCarStat("L");
    return p;
}

// Copies a collection into a vector, which can be compared with == and outlives later changes to
// the property.
std::vector<double> Valori(const Collezione<double>& c) { return {c.begin(), c.end()}; }

// Takes a non-const reference because LeggeScrive serves both directions and so may change its
// object. The writer is closed before the bytes are taken from the buffer.
QByteArray Scrivi(Property& p) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    FileDati f;
    f.ApriScrittura(&buf);
    p.LeggeScrive(f, "S");
    f.Chiudi();
    return buf.data();
}

// Starts from a fresh Property, so a field that the given version does not store shows its initial
// value. The version stays set in Stato() after the return.
Property Leggi(const QByteArray& dati, const QString& versione) {
    Stato().VersioneFileModello = versione;
    FileDati f;
    f.ApriLetturaDati(dati);
    Property p;
    p.LeggeScrive(f, "L");
    return p;
}

QByteArray Contenuto(const QString& fixture) {
    QFile f(test::Fixture(fixture));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

// Takes a 0.3 x 0.5 rectangle through two turns. The first must swap the roles of b and h, the
// second must bring back the starting values without piling up fibre levels or rounding errors.
TEST(Property, DrawnRectangleCharacteristicsAndTurningBack) {
    Property p = Rettangolo(0.3, 0.5);
    EXPECT_EQ(p.DidSezione, "Rettangolo equivalente");
    EXPECT_TRUE(p.SezioneConEdit);
    EXPECT_NEAR(p.Contorno.Area, 0.15, 1e-8);
    EXPECT_NEAR(p.Jota, 0.3 * std::pow(0.5, 3) / 12, 1e-9);    // 3.125e-3
    EXPECT_NEAR(p.Wpl, 0.3 * 0.25 / 4, 1e-7);                  // b·h²/4 = 0.01875
    EXPECT_NEAR(p.WxSup, 3.125e-3 / 0.25, 1e-8);
    EXPECT_NEAR(p.WxInf, 3.125e-3 / 0.25, 1e-8);
    ASSERT_EQ(p.Altezze.Count(), 2);
    EXPECT_NEAR(p.Altezze(1), 0.25, 1e-7);
    EXPECT_NEAR(p.Altezze(2), -0.25, 1e-7);
    EXPECT_EQ(p.nAltezze, 2);
    EXPECT_NEAR(p.AltezzaTotale(), 0.5, 1e-7);
    EXPECT_EQ(p.CurvaInstab(), "b");
    EXPECT_NEAR(p.My_pos, 235e6 * p.Wpl, 1e-3);
    EXPECT_DOUBLE_EQ(p.My_neg, -p.My_pos);

    // Copies taken before turning, since RuotaSezione changes the property in place and the second
    // turn is compared with these.
    const double jota = p.Jota, wpl = p.Wpl, wxs = p.WxSup, wxi = p.WxInf;
    const auto altezze = Valori(p.Altezze);
    const double x2 = p.Contorno.x(2), y2 = p.Contorno.y(2);

    // Turned, the section is 0.5 wide and 0.3 high: the inertia falls from 3.125e-3 to 1.125e-3 m⁴
    // and the extreme fibres move from ±0.25 to ±0.15 m.
    p.RuotaSezione();
    EXPECT_TRUE(p.SezioneRuotata);
    EXPECT_NEAR(p.Jota, 0.5 * std::pow(0.3, 3) / 12, 1e-9);    // 1.125e-3
    EXPECT_NEAR(p.Wpl, 0.5 * 0.09 / 4, 1e-7);                  // 0.01125
    EXPECT_NEAR(p.Altezze(1), 0.15, 1e-7);
    EXPECT_NEAR(p.Altezze(2), -0.15, 1e-7);
    EXPECT_EQ(p.Altezze.Count(), 2);
    EXPECT_EQ(p.nAltezze, 2);
    EXPECT_EQ(p.CurvaInstab(), "c");

    p.RuotaSezione();
    EXPECT_FALSE(p.SezioneRuotata);
    EXPECT_EQ(p.nAltezze, 2);
    EXPECT_NEAR(p.Jota, jota, 1e-12);
    EXPECT_NEAR(p.Wpl, wpl, 1e-9);
    EXPECT_NEAR(p.WxSup, wxs, 1e-12);
    EXPECT_NEAR(p.WxInf, wxi, 1e-12);
    auto dopo = Valori(p.Altezze);
    ASSERT_EQ(dopo.size(), altezze.size());
    for (size_t i = 0; i < dopo.size(); ++i) EXPECT_NEAR(dopo[i], altezze[i], 1e-7);
    EXPECT_NEAR(p.Contorno.x(2), x2, 1e-12);
    EXPECT_NEAR(p.Contorno.y(2), y2, 1e-12);
    EXPECT_EQ(p.CurvaInstab(), "b");
    EXPECT_NEAR(p.My_pos, 235e6 * wpl, 1e-2);
}

TEST(Property, EquivalentRectangleKeepsTypedAreaAndInertiaTurnedOrNot) {
    // Area 100 cm² and I 603.78 cm⁴ typed (the Iz of an IPE 300): the
    // rectangle of that area and inertia, b = sqrt(A³ / 12 I), h = A / b,
    // b h = A and b h³ / 12 = I: 0.11748 x 0.08512 m.
    const double A = 0.01, I = 6.0378e-6;
    const double b = std::sqrt(A * A * A / (12 * I)), h = A / b;
    ASSERT_NEAR(b, 0.11748, 1e-5);
    ASSERT_NEAR(h, 0.08512, 1e-5);
    for (bool ruotata : {false, true}) {
        SCOPED_TRACE(ruotata ? "turned" : "upright");
        // Starts from other dimensions, so the checks below pass only if the insertion replaces
        // the whole section.
        Property p = Rettangolo(0.1, 0.2);
        p.tipo = 0;
        p.E = 2.1e11;
        // The turn comes before the insertion: the method has to allow for a section already
        // turned and still give b as the width and h as the height in use.
        if (ruotata) p.RuotaSezione();
        p.RettangoloEquivalenteInserisce(b, h);
        // The section in use is b wide and h high whichever way it was turned.
        EXPECT_EQ(p.SezioneRuotata, ruotata);
        EXPECT_EQ(p.CurvaInstab(), ruotata ? "c" : "b");
        EXPECT_NEAR(p.AltezzaTotale(), h, 1e-7);
        EXPECT_NEAR(p.Contorno.Area, A, 1e-7 * A);
        EXPECT_NEAR(p.Jota, I, 1e-6 * I);
        EXPECT_NEAR(p.Wpl, b * h * h / 4, 1e-6 * b * h * h / 4);
        // The dialog stores the values typed.
        p.Area = A;
        p.Jota = I;

        // Saved, read back and saved again: the same area and inertia (both
        // written whole in the file's fifteen digits) and the same section.
        const Property q = Leggi(Scrivi(p), "3.3");
        EXPECT_EQ(q.SezioneRuotata, ruotata);
        // Exact equality, unlike the tolerances above: a stored value that agrees with the outline
        // is kept as typed and not replaced by the recomputed one, which may differ in the last
        // digits.
        EXPECT_EQ(q.Area, A);
        EXPECT_EQ(q.Jota, I);
        EXPECT_NEAR(q.AltezzaTotale(), h, 1e-7);
        EXPECT_EQ(q.CurvaInstab(), ruotata ? "c" : "b");
        // Scrivi needs an object it may change and q is const, so a copy is written. The second
        // round trip shows that repeated saving does not make the values drift.
        Property r = q;
        const Property t = Leggi(Scrivi(r), "3.3");
        EXPECT_EQ(t.Jota, q.Jota);
        EXPECT_EQ(t.Area, q.Area);
    }
}

TEST(Property, RectangleWhoseStoredInertiaIsNotItsOwnTakesTheOutline) {
    // A stored inertia far from the rectangle's (a file of another history)
    // is not kept: the outline's b h³ / 12 is.
    Property p = Rettangolo(0.3, 0.5);
    // This is the inertia of the same rectangle turned, 1.125e-3 instead of 3.125e-3 m⁴: too far
    // off to be a rounding of the typed value.
    p.Jota = 0.5 * std::pow(0.3, 3) / 12;
    const Property q = Leggi(Scrivi(p), "3.3");
    EXPECT_NEAR(q.Jota, 0.3 * std::pow(0.5, 3) / 12, 1e-9);
}

TEST(Property, TFibreLevelsIncludeTheFlangeUnderside) {
    Property p = SezioneT();
    // Centroid below the top: (0.04·0.05 + 0.03·0.25) / 0.07.
    const double yG = (0.04 * 0.05 + 0.03 * 0.25) / 0.07;
    // The order matters to callers that use an index: top fibre first, bottom second, intermediate
    // levels after them. With yG = 0.1357 the levels are 0.1357, -0.2643 and 0.0357 m, positive
    // above the centroid.
    ASSERT_EQ(p.Altezze.Count(), 3);
    EXPECT_NEAR(p.Altezze(1), yG, 1e-6);
    EXPECT_NEAR(p.Altezze(2), yG - 0.4, 1e-6);
    EXPECT_NEAR(p.Altezze(3), yG - 0.1, 1e-6);
    EXPECT_EQ(p.nAltezze, 3);
    // Each part's own b·h³ / 12 plus its area times the squared distance to the centroid, flange
    // first and then web: 9.440e-4 m⁴ in all.
    const double I = 0.4 * 1e-3 / 12 + 0.04 * std::pow(yG - 0.05, 2) + 0.1 * 0.027 / 12 + 0.03 * std::pow(0.25 - yG, 2);
    EXPECT_NEAR(p.Jota, I, 1e-9);
    EXPECT_NEAR(p.WxSup, I / yG, 1e-8);
    EXPECT_NEAR(p.WxInf, I / (0.4 - yG), 1e-8);
    // Plastic axis at half the area (0.035): the flange alone holds more, so
    // the axis lies in the flange, 0.035 / 0.4 = 0.0875 below the top.
    const double yp = 0.035 / 0.4;
    // First moments about the plastic axis: the flange above it, the 0.0125 strip of flange below
    // it, and the web with its centre 0.25 below the top. The sum is 1.531e-3 + 0.031e-3 +
    // 4.875e-3 = 6.4375e-3 m³.
    const double wpl = 0.4 * yp * yp / 2 + 0.4 * (0.1 - yp) * (0.1 - yp) / 2 + 0.03 * (0.25 - yp);
    EXPECT_NEAR(p.Wpl, wpl, 1e-6);
}

// Reasons are gathered in a fixed order into one message that ends with the property number. A
// truss (tipo 1) is not asked for an inertia, so its text lacks that line.
TEST(Property, LinearDataCheckReasons) {
    struct Caso {
        const char* nome;
        int tipo;
        bool sezione;
        double area, E;
        const char* testo;
    } casi[] = {
        {"new beam", 0, false, 0, 0,
         "Area <=0\r\nInertia <=0\r\nYoung Modulus <=0\r\nSection height = 0! Define the geometry\r\n in Property 7"},
        {"new truss", 1, false, 0, 0,
         "Area <=0\r\nYoung Modulus <=0\r\nSection height = 0! Define the geometry\r\n in Property 7"},
        {"no modulus", 0, true, 0.15, -1, "Young Modulus <=0\r\n in Property 7"},
        {"sound", 0, true, 0.15, 2.1e11, nullptr},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nome);
        test::MessaggiRegistrati msg;
        // A default Property has no outline and reports height 0, which brings in the geometry
        // line; the rectangle keeps that reason out of the other cases.
        Property p = k.sezione ? Rettangolo(0.3, 0.5) : Property();
        p.iProp = 7;
        p.tipo = k.tipo;
        p.Area = k.area;
        p.E = k.E;
        EXPECT_EQ(p.DatiErrati(), k.testo != nullptr);
        if (k.testo) {
            ASSERT_EQ(msg.registro.size(), 1u);
            EXPECT_EQ(msg.registro[0].testo, k.testo);
            // The mask keeps only the icon bits of the message style, so the buttons chosen do not
            // affect the check.
            EXPECT_EQ(msg.registro[0].stile & 0x70, vbCritical);
        } else {
            EXPECT_TRUE(msg.registro.empty());
        }
    }
}

TEST(Property, SectionWithoutOutlineReportsItsHeight) {
    // A drawn section with no vertex leaves the outlines empty: the levels
    // then span -1e20..1e20 and the height is reported as it is.
    test::MessaggiRegistrati msg;
    Property p;
    p.iProp = 3;
    p.Area = 1;
    p.E = 1;
    // Overwritten with 0 by CoordinateCarStat below, while Area keeps its 1. That is why the
    // expected text names the inertia and not the area.
    p.Jota = 1;
    p.SezioneConEdit = true;
    p.CoordinateCarStat("L");
    EXPECT_FLOAT_EQ(p.AltezzaTotale(), -2e20f);
    EXPECT_TRUE(p.DatiErrati());
    ASSERT_EQ(msg.registro.size(), 1u);
    // The inertia, recomputed from the empty outline, is 0 as well.
    EXPECT_EQ(msg.registro[0].testo, "Inertia <=0\r\nSection height = -2E+20! Define the geometry\r\n in Property 3");
}

// DatiNonLinearErrati returns true and fills in the reason when data are unusable. Beams are
// judged on yield moments and, with YieldSrf 2 or 3, on axial forces and interaction ratios;
// trusses on Syc and Syt. With YieldSrf 1 the negative Pyt of the first case goes unnoticed, as it
// is not used.
TEST(Property, NonlinearDataCheck) {
    struct Caso {
        const char* nome;
        int tipo;
        double myPos, myNeg;
        int yieldSrf;
        double pyc, pyt, r1, r2, r3, r4;
        double syc, syt;
        const char* motivo;
        bool avviso;
    } casi[] = {
        {"beam, no interaction", 0, 1, -1, 1, 0, -5, 0, 0, 0, 0, 0, 0, nullptr, false},
        {"beam, zero Pyc", 0, 1, -1, 2, 0, 5, 1, 1, 1, 1, 0, 0, "Zero value for traction and/or compression.", false},
        {"beam, zero My", 0, 0, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0, "Zero value for traction and/or compression.", false},
        {"beam, My sign", 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, "Incorrect My signs.", false},
        {"beam, Ny sign", 0, 1, -1, 3, -1, 5, 1, 1, 1, 1, 0, 0, "Incorrect Ny signs.", false},
        {"beam, zero ratio", 0, 1, -1, 2, 1, 5, 1, 0, 1, 1, 0, 0, "Zero value in interaction diagram.", false},
        {"beam, later reason wins", 0, 0, -1, 2, 1, 5, 1, 1, -0.5, 1, 0, 0, "Incorrect signs in interaction diagram.",
         false},
        {"truss, no compression", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2e8, nullptr, true},
        {"truss, none", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Zero value for traction and/or compression.", true},
        {"truss, sign", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -2e8, 2e8, "Incorrect traction and/or compression signs.", false},
        {"truss, sound", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2e8, 2e8, nullptr, false},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nome);
        test::MessaggiRegistrati msg;
        Property p;
        p.iProp = 4;
        p.tipo = k.tipo;
        p.My_pos = k.myPos;
        p.My_neg = k.myNeg;
        p.YieldSrf = k.yieldSrf;
        p.Pyc = k.pyc;
        p.Pyt = k.pyt;
        // The four ratios go in this order, so "zero ratio" puts its 0 in MsuMy_negB and "later
        // reason wins" its -0.5 in PsuPycA. In that last case the zero moment is found first and
        // its reason then overwritten.
        p.MsuMy_posA = k.r1;
        p.MsuMy_negB = k.r2;
        p.PsuPycA = k.r3;
        p.PsuPycB = k.r4;
        p.Syc = k.syc;
        p.Syt = k.syt;
        // A marker text: it has to survive when the data are accepted, which shows that the
        // argument is written only on an error.
        QString m = "untouched";
        EXPECT_EQ(p.DatiNonLinearErrati(m), k.motivo != nullptr);
        EXPECT_EQ(m, k.motivo ? k.motivo : "untouched");
        // The warning is a separate message, not a reason. A truss with only one of the two
        // resistances at zero is warned about yet accepted; with both at zero it is warned about
        // and refused.
        EXPECT_EQ(msg.Conta("Warning: no traction or compression resistance in property 4"), k.avviso ? 1 : 0);
    }
}

// For a catalogue profile the inertia and plastic modulus come from the stored Jy, Wply or,
// turned, Jz, Wplz, while the height comes from the outline.
TEST(Property, SteelProfileTakesCatalogueStiffness) {
    Property p;
    p.SezioneConEdit = false;
    auto& s = p.SezionePr;
    s.TipoSezione = "SezioneProfiloU";
    s.H = 0.2f; s.b = 0.075f; s.tw = 0.0085f; s.tf = 0.0115f; s.R1 = 0.0115f; s.R2 = 0.006f;
    s.Jy = 1.91e-5f; s.Jz = 1.48e-6f; s.Wply = 2.28e-4; s.Wplz = 5.18e-5;
    p.fyBeam = 2.35e8;
    p.CoordinateCarStat("L");
    // Compared as float because Jy is stored in single precision; the widened double would not
    // equal the literal 1.91e-5.
    EXPECT_FLOAT_EQ(float(p.Jota), 1.91e-5f);
    EXPECT_DOUBLE_EQ(p.Wpl, 2.28e-4);
    EXPECT_NEAR(p.AltezzaTotale(), 0.2, 1e-6);

    p.RuotaSezione();
    EXPECT_FLOAT_EQ(float(p.Jota), 1.48e-6f);
    EXPECT_DOUBLE_EQ(p.Wpl, 5.18e-5);
    EXPECT_NEAR(p.AltezzaTotale(), 0.075, 1e-6);
    // Back upright, so that the coupled checks below use the strong axis values again.
    p.RuotaSezione();

    // Coupled: twice the plastic modulus, the profile's own inertia.
    p.Doppi = true;
    p.dDoppi = 0.01f;
    // The coupling fields are assigned directly, so the derived values have to be worked out
    // again. My_pos becomes 2.35e8 · 4.56e-4 = 107160 N·m.
    p.CoordinateCarStat("L");
    EXPECT_DOUBLE_EQ(p.Wpl, 2 * 2.28e-4);
    EXPECT_FLOAT_EQ(float(p.Jota), 1.91e-5f);
    EXPECT_DOUBLE_EQ(p.My_pos, 2.35e8 * 2 * 2.28e-4);
}

// The call copies from da into a. The target's number and name stay, and the nonlinear values are
// copied only if the source has SezioneNL set; the flag itself is copied either way.
TEST(Property, CopyLeavesNumberNameAndMissingNonlinearData) {
    Property da = Rettangolo(0.3, 0.5);
    da.iProp = 1;
    da.NomeProp = "beam";
    da.NomeMat = "C25/30";
    da.E = 3e10;
    Property a;
    a.iProp = 9;
    a.NomeProp = "other";
    a.SezioneNL = true;
    a.fyBeam = 5;
    a.Syt = 6;
    da.CopiaProperty(a);
    EXPECT_EQ(a.iProp, 9);
    EXPECT_EQ(a.NomeProp, "other");
    EXPECT_EQ(a.NomeMat, "C25/30");
    EXPECT_FALSE(a.SezioneNL);
    // The source holds 235e6 here, set by Rettangolo, so a 5 proves that the value was skipped and
    // not merely equal.
    EXPECT_EQ(a.fyBeam, 5);
    EXPECT_EQ(a.Syt, 6);
    EXPECT_EQ(Valori(a.SezioneEd.CollEdit), Valori(da.SezioneEd.CollEdit));
    EXPECT_EQ(a.Contorno.nVertici(), 4);
    EXPECT_DOUBLE_EQ(a.Jota, da.Jota);

    da.SezioneNL = true;
    da.fyBeam = 3.55e8;
    da.Syt = 1;
    da.CopiaProperty(a);
    EXPECT_TRUE(a.SezioneNL);
    EXPECT_EQ(a.fyBeam, 3.55e8);
    EXPECT_EQ(a.Syt, 1);
}

TEST(Property, WxMinTakesBottomWhenEqual) {
    Property p;
    p.WxSup = 2;
    p.WxInf = 2;
    EXPECT_EQ(p.WxMin(), 2.0f);
    p.WxSup = 1;
    EXPECT_EQ(p.WxMin(), 1.0f);
}

TEST(PropertyRecords, DrawnSectionWithNonlinearDataRoundTrips) {
    Property p = Rettangolo(0.3, 0.5);
    p.iProp = 12;
    p.E = 3.1e10; p.nU = 0.2; p.Alfa = 1e-5; p.Density = 2500;
    // The comma inside the material name is also the field separator of the file, so this checks
    // that texts are kept in one piece.
    p.NomeMat = "C30/37, slab"; p.NomeProp = "Beam 30x50"; p.Area = 0.15;
    p.fyInstab = 2.35e8f;
    p.SezioneNL = true;
    p.fyBeam = 4.5e8;
    p.My_pos = 1.5e5; p.My_neg = -1.2e5; p.Pyc = 2e6; p.Pyt = 5e5;
    p.MsuMy_posA = 0.8; p.MsuMy_negB = 0.7; p.PsuPycA = 0.3; p.PsuPycB = 0.4;
    p.YieldSrf = 3; p.Xi = 0.1; p.xj = 0.2; p.Yi = 0.05; p.yj = 0.06; p.Et = 2e9;
    // Turning derives the yield moments afresh: 4.5e8 · 0.01125 = 5.0625e6. The typed values
    // therefore have to be set again afterwards, and they are far enough from this for the reread
    // copy to show which of the two was kept.
    p.RuotaSezione();
    p.My_pos = 1.5e5; p.My_neg = -1.2e5; // typed after the section was set
    const QByteArray dati = Scrivi(p);
    // The drawn section is one line: count, values, two empty fields.
    EXPECT_TRUE(dati.contains("\r\n4,0,1,.3,.5,,\r\n")) << dati.toStdString();

    Property q = Leggi(dati, "3.3");
    EXPECT_EQ(q.iProp, 12);
    EXPECT_EQ(q.NomeMat, "C30/37, slab");
    EXPECT_EQ(q.NomeProp, "Beam 30x50");
    EXPECT_DOUBLE_EQ(q.E, 3.1e10);
    EXPECT_DOUBLE_EQ(q.Alfa, 1e-5);
    EXPECT_TRUE(q.SezioneRuotata);
    EXPECT_EQ(q.CurvaY, "b");
    EXPECT_EQ(q.CurvaZ, "c");
    EXPECT_EQ(q.CurvaInstab(), "c");
    EXPECT_FLOAT_EQ(q.fyInstab, 2.35e8f);
    // Rebuilt from the section just read, turned.
    EXPECT_NEAR(q.Jota, 0.5 * 0.027 / 12, 1e-9);
    EXPECT_NEAR(q.AltezzaTotale(), 0.3, 1e-6);
    // The stored yield moments win over fyBeam·Wpl.
    EXPECT_DOUBLE_EQ(q.My_pos, 1.5e5);
    EXPECT_DOUBLE_EQ(q.My_neg, -1.2e5);
    EXPECT_EQ(q.YieldSrf, 3);
    EXPECT_DOUBLE_EQ(q.PsuPycB, 0.4);
    EXPECT_DOUBLE_EQ(q.yj, 0.06);
    EXPECT_DOUBLE_EQ(q.Et, 2e9);
    // Written again, the records are the same.
    EXPECT_EQ(Scrivi(q), dati);
}

TEST(PropertyRecords, ProfileAndTrussRoundTrip) {
    Property p;
    p.iProp = 2;
    p.tipo = 1;
    p.E = 2.1e11;
    p.Area = 2.848e-3;
    p.DidSezione = "HE 200 B";
    auto& s = p.SezionePr;
    s.TipoSezione = "SezioneDoppioT";
    s.H = 0.2f; s.b = 0.2f; s.tw = 0.009f; s.tf = 0.015f; s.bAlaInf = 0.2f; s.tAlaInf = 0.015f;
    s.R1 = 0.018f; s.R2 = 0; s.r = 0.001f; s.Saldata = false; s.SaldataAsimm = false;
    s.Jy = 5.696e-5f; s.Jz = 2.003e-5f; s.Wply = 6.425e-4; s.Wplz = 3.06e-4; s.VersioneSezioneKestro = 3;
    p.Doppi = true; p.dDoppi = 0.012f; p.DoppiCorto = true;
    p.SezioneNL = true; p.fyBeam = 2.75e8; p.Et = 1e9; p.BuckCode = 1; p.Syc = 2.75e8; p.Syt = 2.75e8;
    p.CoordinateCarStat("L");
    const QByteArray dati = Scrivi(p);

    Property q = Leggi(dati, "3.3");
    EXPECT_EQ(q.SezionePr.TipoSezione, "SezioneDoppioT");
    // Pointers to members let one loop compare the float fields. The comparison is exact, so the
    // text in the file must carry enough digits to restore each float.
    const float SezioneKestro::*f[] = {&SezioneKestro::H, &SezioneKestro::b, &SezioneKestro::tw, &SezioneKestro::tf,
                                       &SezioneKestro::R1, &SezioneKestro::R2, &SezioneKestro::r,
                                       &SezioneKestro::bAlaInf, &SezioneKestro::tAlaInf, &SezioneKestro::Jy,
                                       &SezioneKestro::Jz};
    for (auto m : f) EXPECT_EQ(q.SezionePr.*m, p.SezionePr.*m);
    EXPECT_DOUBLE_EQ(q.SezionePr.Wply, 6.425e-4);
    EXPECT_EQ(q.SezionePr.VersioneSezioneKestro, 0); // not stored
    EXPECT_TRUE(q.Doppi);
    EXPECT_FLOAT_EQ(q.dDoppi, 0.012f);
    EXPECT_TRUE(q.DoppiCorto);
    EXPECT_EQ(q.BuckCode, 1);
    EXPECT_DOUBLE_EQ(q.Syc, 2.75e8);
    // Wpl is derived again on reading, with the coupling already known: 2 · 6.425e-4 = 1.285e-3
    // m³.
    EXPECT_DOUBLE_EQ(q.Wpl, 2 * 6.425e-4);
    EXPECT_EQ(Scrivi(q), dati);
}

// The version decides which fields are read. Those a version lacks must be left at their initial
// values and must not consume input meant for the next field.
TEST(PropertyRecords, OlderFilesKeepLaterFieldsAsTheyWere) {
    test::MessaggiRegistrati msg;
    // Version 2.9: no turned flag, no buckling curves or fy.
    Property d = Leggi(Contenuto("model/proprieta_v29.txt"), "2.9");
    EXPECT_EQ(d.iProp, 3);
    EXPECT_FALSE(d.SezioneRuotata);
    EXPECT_TRUE(d.CurvaY.isEmpty());
    EXPECT_TRUE(d.CurvaZ.isEmpty());
    EXPECT_EQ(d.fyInstab, 0.0f);
    EXPECT_NEAR(d.Jota, 0.2 * 0.064 / 12, 1e-9);  // rectangle 0.2 x 0.4 rebuilt
    EXPECT_FALSE(d.SezioneNL);

    // Version 2.5: the profile has no coupling and no radii records.
    Property k = Leggi(Contenuto("model/proprieta_v25.txt"), "2.5");
    EXPECT_EQ(k.SezionePr.TipoSezione, "SezioneDoppioT");
    EXPECT_FLOAT_EQ(k.SezionePr.H, 0.2f);
    EXPECT_EQ(k.SezionePr.R1, 0.0f);
    EXPECT_EQ(k.SezionePr.R2, 0.0f);
    EXPECT_FALSE(k.SezionePr.Saldata);
    EXPECT_FALSE(k.Doppi);
    EXPECT_FLOAT_EQ(float(k.Jota), 1.943e-5f);
    // Without radii the fillets fall on their corners: 8 divisions, 44 points.
    EXPECT_EQ(k.Contorno.nVertici(), 44);
    // Two flanges of 0.1 x 0.0085 and a web of 0.183 x 0.0056, where 0.183 = 0.2 - 2 · 0.0085:
    // together 2.7248e-3 m².
    EXPECT_NEAR(k.Contorno.Area, 2 * 0.1 * 0.0085 + 0.183 * 0.0056, 1e-7);
    // The record after the property (a sentinel line) is still there to read.
    FileDati f;
    Stato().VersioneFileModello = "2.5";
    f.ApriLetturaDati(Contenuto("model/proprieta_v25.txt"));
    Property k2;
    k2.LeggeScrive(f, "L");
    int sentinella = 0;
    // If the property had read one field too many or too few, this number would not come out as
    // 4242.
    FileInOut("L", f, sentinella);
    EXPECT_EQ(sentinella, 4242);
    EXPECT_TRUE(msg.registro.empty());
}

TEST(PropertyRecords, BadDrawnSectionIsReportedAndReadingGoesOn) {
    test::MessaggiRegistrati msg;
    Property p = Leggi(Contenuto("model/proprieta_cerchio_errato.txt"), "3.3");
    EXPECT_EQ(msg.Conta("Error in Function LeggeScriveEdit"), 1);
    // These fields come after the drawn section in the record, so their values show that the
    // reader was still at the right place after the error.
    EXPECT_TRUE(p.SezioneNL);
    EXPECT_DOUBLE_EQ(p.fyBeam, 2.35e8);
}

TEST(PropertyRecords, TruncatedFileRaisesIncompleteRead) {
    test::MessaggiRegistrati msg;
    Stato().VersioneFileModello = "3.3";
    FileDati f;
    // The data stop after the second flag, while the property still has fields to read.
    f.ApriLetturaDati("1,2.1E+11,.3,.000012,7850,\"S235\",.01,.0001,\"P\",0,\"d\",#TRUE#\r\n#FALSE#\r\n");
    Property p;
    try {
        p.LeggeScrive(f, "L");
        // Reached only if LeggeScrive returns normally; the failure must arrive both as an
        // exception and as one recorded message.
        FAIL() << "no error";
    } catch (const ErroreNumerato& e) {
        EXPECT_EQ(e.Numero(), ErrLetturaIncompleta);
    }
    EXPECT_EQ(msg.Conta("Lettura incompleta del file"), 1);
    EXPECT_EQ(p.iProp, 1); // values read before the failure stay
}

TEST(Properties, FoundByNumberNotPosition) {
    Properties l;
    // The gap after 2 separates number from position: property 5 is the third in the list, and
    // number 3 is missing although there are three items.
    for (int n : {1, 2, 5}) {
        auto p = std::make_shared<Property>();
        p->iProp = n;
        l.Add(p, QString::number(n));
    }
    EXPECT_EQ(l.Item(5)->iProp, 5);
    EXPECT_EQ(l.Item("5")->iProp, 5);
    EXPECT_EQ(l.Item(2)->iProp, 2);
    EXPECT_EQ(l.Item(3), nullptr);
    EXPECT_EQ(l.Item("abc"), nullptr);
    EXPECT_EQ(l.PropMax(), 5);
    EXPECT_TRUE(l.iPropEsistente("5"));
    EXPECT_FALSE(l.iPropEsistente(3));
    // A number already in use is refused with an exception and the list is left as it was, still
    // three items.
    EXPECT_THROW(l.Add(std::make_shared<Property>(), "5"), ErroreNumerato);
    EXPECT_EQ(l.Count(), 3);

    l.Remove(1);
    EXPECT_EQ(l.Item(1), nullptr);
    EXPECT_EQ(l.Item(2)->iProp, 2);
    l.Remove("5");
    EXPECT_EQ(l.Count(), 1);
    // Removing a missing number throws, while Item() answers a missing one with nullptr; callers
    // must handle the two differently.
    EXPECT_THROW(l.Remove("5"), ErroreNumerato);
    EXPECT_THROW(l.Remove(4), ErroreNumerato);

    Properties vuota;
    EXPECT_EQ(vuota.PropMax(), 0);
    test::MessaggiRegistrati msg;
    // True means that all is well here, the opposite of DatiErrati and DatiNonLinearErrati. An
    // empty list passes.
    EXPECT_TRUE(vuota.ControllafyInstab());
    EXPECT_TRUE(msg.registro.empty());
}

TEST(Properties, ChecksStopAtTheFirstFailure) {
    Properties l;
    // Property 3 has sound nonlinear data, while 8 and 9 both have a negative Pyc. A single
    // message naming 8 thus shows that the check passes over 3 and never gets to 9.
    for (int n : {3, 8, 9}) {
        auto p = std::make_shared<Property>();
        p->iProp = n;
        p->tipo = 0;
        p->My_pos = 1;
        p->My_neg = -1;
        p->YieldSrf = 2;
        p->Pyc = n == 3 ? 1 : -1;
        p->Pyt = 1;
        p->MsuMy_posA = p->MsuMy_negB = p->PsuPycA = p->PsuPycB = 1;
        // Only property 8 lacks its yield stress, so the check has to go past the first item to
        // find it.
        p->fyInstab = n == 8 ? 0.0f : 2.35e8f;
        l.Add(p, QString::number(n));
    }
    {
        test::MessaggiRegistrati msg;
        EXPECT_TRUE(l.DatiNonLinearErrati());
        ASSERT_EQ(msg.registro.size(), 1u);
        EXPECT_EQ(msg.registro[0].testo, "Incorrect Ny signs.\r\nCheck Non Linear Data in property 8");
    }
    {
        test::MessaggiRegistrati msg;
        EXPECT_FALSE(l.ControllafyInstab());
        EXPECT_EQ(msg.Testi(), QStringList{"Null yield stress fy in property 8"});
    }
    {
        test::MessaggiRegistrati msg;
        // No area, modulus or section was set on these properties, so the linear check already
        // fails at the first one, number 3.
        EXPECT_TRUE(l.DatiErrati());
        ASSERT_EQ(msg.registro.size(), 1u);
        EXPECT_TRUE(msg.registro[0].testo.endsWith(" in Property 3"));
    }
}

TEST(Properties, ElementListOfAMessage) {
    std::vector<int> venticinque;
    // Five more than the 20 numbers that a message lists; beyond those the text ends with dots and
    // the total count.
    for (int i = 1; i <= 25; ++i) venticinque.push_back(i);
    const struct {
        std::vector<int> numeri;
        const char* atteso;
    } casi[] = {
        {{2}, "element 2"},
        {{2, 3}, "elements 2, 3"},
        {{1, 3, 8}, "elements 1, 3, 8"},
        {venticinque,
         "elements 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, ... (25 elements)"},
    };
    for (const auto& c : casi) EXPECT_EQ(ElencoElementi(c.numeri).toStdString(), c.atteso);
}
