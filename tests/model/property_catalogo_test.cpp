// Steel profiles from the program's catalogue, taken into a property the way
// the property dialog hands them over (mm, mm², mm⁴, mm³ to m, m², m⁴, m³),
// checked against published section tables and shown in display units.

#include "model/CatalogoProfili.h"
#include "model/Property.h"
#include "model/StatoModello.h"

#include "common/FileRecord.h"
#include "common/FormatoNumeri.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "MessaggiRegistrati.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <cmath>

using namespace brumak;

namespace {

const std::vector<ProfiloConsegnato>& Catalogo() {
    static const std::vector<ProfiloConsegnato> c =
        LeggeCatalogoProfili(test::DatoProgramma(QString::fromLatin1(NomeFileCatalogoProfili)));
    return c;
}

const ProfiloConsegnato& Riga(const QString& nome) {
    for (const auto& r : Catalogo())
        if (r.Descrizione == nome) return r;
    ADD_FAILURE() << "not in the catalogue: " << nome.toStdString();
    static const ProfiloConsegnato vuoto;
    return vuoto;
}

// The hand-over of a rolled profile: lengths ÷ 1000, area ÷ 1000²,
// second moments ÷ 1000⁴, plastic moduli ÷ 1000³, fy × 10⁶.
Property DaCatalogo(const QString& nome) {
    const ProfiloConsegnato& r = Riga(nome);
    Property p;
    p.iProp = 1;
    p.E = 2.1e11;
    p.SezioneConEdit = false;
    p.DidSezione = r.Descrizione;
    auto& s = p.SezionePr;
    s.TipoSezione = r.TipoProfilo;
    s.H = r.Altezza / 1000;
    s.b = r.Larghezza / 1000;
    s.tw = r.SpessoreAnima / 1000;
    s.tf = r.SpessoreAla / 1000;
    s.bAlaInf = r.LarghezzaAlaInf / 1000;
    s.tAlaInf = r.SpessoreAlaInf / 1000;
    s.R1 = r.R1 / 1000;
    s.R2 = r.R2 / 1000;
    s.Jy = float(double(r.Jy) / 1e12);
    s.Jz = float(double(r.Jz) / 1e12);
    s.Wply = double(r.Wply) / 1e9;
    s.Wplz = double(r.Wplz) / 1e9;
    p.Area = double(r.Area) / 1e6;
    p.fyBeam = double(r.fy) * 1e6;
    p.CurvaY = r.CurvaY;
    p.CurvaZ = r.CurvaZ;
    p.CoordinateCarStat(QStringLiteral("L"));
    return p;
}

} // namespace

TEST(ProfiloDaCatalogo, PropertyHoldsPublishedValuesInSI) {
    // Published tables: A cm², Iy cm⁴, Wel,y cm³, Wpl,y cm³, Iz cm⁴, h mm.
    struct Caso {
        const char* nome;
        double A, Iy, Wel, Wpl, Iz, h;
    } casi[] = {
        {"IPE 200", 28.48, 1943, 194.3, 220.6, 142.4, 200},
        {"HE 300 B", 149.1, 25170, 1678, 1869, 8563, 300},
    };
    test::MessaggiRegistrati msg;
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nome);
        Property p = DaCatalogo(k.nome);
        EXPECT_NEAR(p.Area, k.A * 1e-4, 0.001 * k.A * 1e-4);
        EXPECT_NEAR(p.Jota, k.Iy * 1e-8, 0.001 * k.Iy * 1e-8);
        EXPECT_NEAR(p.Wpl, k.Wpl * 1e-6, 0.001 * k.Wpl * 1e-6);
        // The elastic moduli come from the outline, in m³: a slip of units
        // between outline and catalogue would show here.
        EXPECT_NEAR(p.WxSup, k.Wel * 1e-6, 0.005 * k.Wel * 1e-6);
        EXPECT_NEAR(p.WxInf, k.Wel * 1e-6, 0.005 * k.Wel * 1e-6);
        EXPECT_NEAR(p.Contorno.Area, k.A * 1e-4, 0.005 * k.A * 1e-4);
        EXPECT_NEAR(p.Contorno.jota_xG, k.Iy * 1e-8, 0.005 * k.Iy * 1e-8);
        EXPECT_NEAR(p.AltezzaTotale(), k.h / 1000, 1e-6);
        // Yield moment of S235: fy · Wpl.
        EXPECT_NEAR(p.My_pos, 235e6 * k.Wpl * 1e-6, 0.001 * 235e6 * k.Wpl * 1e-6);
        EXPECT_FALSE(p.DatiErrati());
        EXPECT_TRUE(msg.Testi().isEmpty());

        // Weak-axis bending takes the catalogue's Iz.
        p.RuotaSezione();
        EXPECT_NEAR(p.Jota, k.Iz * 1e-8, 0.001 * k.Iz * 1e-8);
        EXPECT_NEAR(p.AltezzaTotale(), p.SezionePr.b, 1e-6);
    }
}

TEST(ProfiloDaCatalogo, SectionValuesShownInTheSectionUnit) {
    // Default units: sections in cm. Texts under both separator settings.
    struct Caso {
        const char* nome;
        const char* area;
        const char* inerzia;
        const char* wpl;
        const char* areaIt;
        const char* inerziaIt;
        const char* wplIt;
    } casi[] = {
        // 2848.41 mm² = 28.4841 cm²; 19431700 mm⁴ = 1943.17 cm⁴; 220657 mm³ = 220.657 cm³.
        {"IPE 200", " 28.48", " 1,943", " 220.7", " 28,48", " 1.943", " 220,7"},
        // 14907.8 mm² = 149.078 cm²; 251657000 mm⁴ = 25165.7 cm⁴; 1868800 mm³ = 1868.8 cm³.
        {"HE 300 B", " 149.1", " 25,166", " 1,869", " 149,1", " 25.166", " 1.869"},
    };
    const StatoUnita salvate = Unita();
    UnitaDefault();
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nome);
        const Property p = DaCatalogo(k.nome);
        {
            SeparatoriProvvisori en(u'.', u',');
            EXPECT_EQ(FormatoArea(p.Area), k.area);
            EXPECT_EQ(FormatoInerzia(p.Jota), k.inerzia);
            EXPECT_EQ(FormatoModuloResistenza(p.Wpl), k.wpl);
        }
        {
            SeparatoriProvvisori it(u',', u'.');
            EXPECT_EQ(FormatoArea(p.Area), k.areaIt);
            EXPECT_EQ(FormatoInerzia(p.Jota), k.inerziaIt);
            EXPECT_EQ(FormatoModuloResistenza(p.Wpl), k.wplIt);
        }
    }

    // The same IPE 200 inertia in the other section units: 1.94317e-5 m⁴ is
    // 19,431,700 mm⁴ (too wide for 10 characters) and 0.00001943 m⁴.
    const Property ipe = DaCatalogo("IPE 200");
    SeparatoriProvvisori en(u'.', u',');
    UnitaCorrenti()(UnitaSezione) = QStringLiteral("mm");
    EXPECT_EQ(FormatoInerzia(ipe.Jota), " 1.943E+07");
    EXPECT_EQ(FormatoArea(ipe.Area), " 2,848");
    EXPECT_EQ(UnitaSezionePotenzaLabel(true, true), "(mm^4)");
    UnitaCorrenti()(UnitaSezione) = QStringLiteral("m");
    EXPECT_EQ(FormatoInerzia(ipe.Jota), " 1.943E-05");
    EXPECT_EQ(FormatoArea(ipe.Area), " 0.002848");
    // The model length unit does not move section values.
    UnitaCorrenti()(UnitaSezione) = QStringLiteral("cm");
    UnitaCorrenti()(UnitaLunghezza) = QStringLiteral("mm");
    EXPECT_EQ(FormatoInerzia(ipe.Jota), " 1,943");
    Unita() = salvate;
}

TEST(ProfiloDaCatalogo, TypedSectionValuesReadBackInSI) {
    const StatoUnita salvate = Unita();
    UnitaDefault();
    {
        SeparatoriProvvisori it(u',', u'.');
        EXPECT_DOUBLE_EQ(LeggeArea(QStringLiteral("28,48")), 28.48e-4);
        EXPECT_DOUBLE_EQ(LeggeInerzia(QStringLiteral("25.170")), 25170e-8);
    }
    {
        SeparatoriProvvisori en(u'.', u',');
        EXPECT_DOUBLE_EQ(LeggeArea(QStringLiteral("149.1")), 149.1e-4);
        EXPECT_DOUBLE_EQ(LeggeInerzia(QStringLiteral("1,943")), 1943e-8);
        UnitaCorrenti()(UnitaSezione) = QStringLiteral("mm");
        EXPECT_DOUBLE_EQ(LeggeInerzia(QStringLiteral("19431700")), 1.94317e-5);
        EXPECT_DOUBLE_EQ(LeggeArea(QStringLiteral("2848")), 2.848e-3);
    }
    Unita() = salvate;
}

TEST(ProfiloDaCatalogo, CorrectedRowsAgreeWithTheirGeometry) {
    // Areas from the listed dimensions. Channels above 300 mm: flanges
    // sloped 5 %, tf at the middle of the free flange, root and toe fillets
    // between faces meeting at 90° + atan(0.05). Equal angles: two legs
    // (2b − t)·t, plus (1 − π/4)·r1² at the root, minus (1 − π/4)·r2² at each toe.
    const double phi = M_PI / 2 + std::atan(0.05);
    auto raccordo = [&](double r) { return r * r * (1 / std::tan(phi / 2) - (M_PI - phi) / 2); };
    auto canale = [&](double h, double b, double tw, double tf, double r1, double r2) {
        return h * tw + 2 * (b - tw) * tf + 2 * raccordo(r1) - 2 * raccordo(r2);
    };
    struct Caso {
        const char* nome;
        double A;  // mm²
    } casi[] = {
        {"UPN 320", canale(320, 100, 14, 17.5, 17.5, 8.75)},  // 7577.7
        {"UPN 350", canale(350, 100, 14, 16, 16, 8)},         // 7725.3
        {"UPN 380", canale(380, 102, 13.5, 16, 16, 8)},       // 8035.3
        {"UPN 400", canale(400, 110, 14, 18, 18, 9)},         // 9148.7
        {"L 180x20", (2 * 180 - 20) * 20 + (1 - M_PI / 4) * (18 * 18 - 2 * 9 * 9)},  // 6834.8
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nome);
        const ProfiloConsegnato& r = Riga(k.nome);
        EXPECT_NEAR(r.Area, k.A, 0.002 * k.A);
    }
    // The angle's toe radius is half its root radius, as the area needs.
    EXPECT_FLOAT_EQ(Riga("L 180x20").R2, 9);
    // Its second moment, published 2040 cm⁴ (2043 from the geometry).
    EXPECT_NEAR(Riga("L 180x20").Jy, 2043e4, 0.005 * 2043e4);
}

TEST(ProfiloDaCatalogo, TrussWithNonlinearDataDerivesItsYieldMoments) {
    // A truss's record carries no yield moments: reading it back derives
    // them from fyBeam and the profile, as for a new section.
    Property p = DaCatalogo("IPE 200");
    p.tipo = 1;
    p.SezioneNL = true;
    p.Et = 1e9;
    p.Syc = 2.35e8;
    p.Syt = 2.35e8;
    p.CoordinateCarStat(QStringLiteral("L"));
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    FileDati w;
    w.ApriScrittura(&buf);
    p.LeggeScrive(w, "S");
    w.Chiudi();

    Stato().VersioneFileModello = "3.3";
    FileDati f;
    f.ApriLetturaDati(buf.data());
    Property q;
    q.My_pos = 7;  // values a reused object might hold
    q.My_neg = -7;
    q.LeggeScrive(f, "L");
    const double my = 235e6 * 220.657e-6;
    EXPECT_NEAR(q.My_pos, my, 1e-6 * my);
    EXPECT_NEAR(q.My_neg, -my, 1e-6 * my);
}

TEST(ProfiloDaCatalogo, HeavyIpe750SectionsNamedByTheirMass) {
    // The eight IPE 750 sections are told apart by their mass per metre,
    // "IPE 750x137" to "IPE 750x222"; the bare run-together names are gone.
    const char* masse[] = {"137", "147", "161", "173", "185", "196", "210", "222"};
    for (const char* m : masse) {
        SCOPED_TRACE(m);
        const QString nome = QStringLiteral("IPE 750x") + QLatin1String(m);
        EXPECT_EQ(Riga(nome).TipoProfilo, QStringLiteral("SezioneDoppioT"));
        for (const auto& r : Catalogo()) EXPECT_NE(r.Descrizione, QStringLiteral("IPE 750") + QLatin1String(m));
    }
    // IPE 750x137: h 753, b 263, A 17458.6 mm², Iy 159877 cm⁴ (published 159900).
    const ProfiloConsegnato& r = Riga(QStringLiteral("IPE 750x137"));
    EXPECT_FLOAT_EQ(r.Altezza, 753);
    EXPECT_FLOAT_EQ(r.Larghezza, 263);
    EXPECT_NEAR(r.Jy, 159900e4, 0.001 * 159900e4);
}

TEST(ProfiloDaCatalogo, ModelWithAnOldProfileNameKeepsItsValues) {
    // A property saved when the catalogue still called it "IPE 750137":
    // its record carries the profile itself, so it reads back whole, name
    // and values, whatever the catalogue now calls the section.
    Property p = DaCatalogo(QStringLiteral("IPE 750x137"));
    p.DidSezione = QStringLiteral("IPE 750137");
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    FileDati w;
    w.ApriScrittura(&buf);
    p.LeggeScrive(w, "S");
    ASSERT_TRUE(w.Chiudi());

    Stato().VersioneFileModello = "3.3";
    FileDati f;
    f.ApriLetturaDati(buf.data());
    Property q;
    q.LeggeScrive(f, "L");
    EXPECT_EQ(q.DidSezione, QStringLiteral("IPE 750137"));
    EXPECT_FALSE(q.SezioneConEdit);
    EXPECT_EQ(q.SezionePr.TipoSezione, QStringLiteral("SezioneDoppioT"));
    // h 753 mm, A 17458.6 mm², Iy 1598770000 mm⁴, Wpl,y 4865310 mm³.
    EXPECT_FLOAT_EQ(q.SezionePr.H, 0.753f);
    EXPECT_EQ(q.Area, p.Area);
    EXPECT_NEAR(q.Area, 17458.6e-6, 1e-7 * 17458.6e-6);
    EXPECT_FLOAT_EQ(q.SezionePr.Jy, float(1598770000e-12));
    EXPECT_DOUBLE_EQ(q.Jota, double(float(1598770000e-12)));
    EXPECT_NEAR(q.Wpl, 4865310e-9, 1e-9 * 4865310e-9);
}
