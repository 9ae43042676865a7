/*
 * Checks how the section editor turns typed values into a stored section and its outlines, and
 * back again. A fake dialog holds the controls as plain values: FormLeggeDati reads them into a
 * SezioneEdit, CoordinateEdit builds the editor outline and the property's centred one, and
 * FormScriveDati shows the data again. DatiLeggeScrive packs the section into the flat list
 * CollEdit with "S" and unpacks it with "L". Units are shared state, so a test either switches
 * conversion off for its own duration or sets the units and resets them at the end.
 */
#include "model/Property.h"
#include "model/SezioneEdit.h"
#include "model/VistaSezione.h"

#include "common/Errori.h"
#include "common/Unita.h"
#include "MessaggiRegistrati.h"

#include <gtest/gtest.h>

#include <QMap>
#include <cmath>

using namespace brumak;

namespace {

// The section editor's controls, as plain values.
class VistaFinta : public VistaSezione {
public:
    // The section code finds the dialog through this installed pointer, so a test needs its fake
    // alive before it calls any Form method.
    VistaFinta() { InstallaVistaSezione(this); }
    ~VistaFinta() override { InstallaVistaSezione(nullptr); }

    void ImpostaDescrizione(const QString& t) override { descrizione = t; }
    // Exactly one kind can be chosen at a time, as with option buttons; the initial -1 answers no
    // to each valid kind.
    bool OpzioneTipoSezione(int i) const override { return i == tipo; }
    QString RigheGriglia() const override { return righe; }
    void ImpostaRigheGriglia(const QString& t) override { righe = t; }
    // The counts include the fixed header row and column at index 0, so data cells start at (1,
    // 1).
    int RigheFlexGrid() const override { return righeGriglia + 1; }
    int ColonneFlexGrid() const override { return colonneGriglia + 1; }
    // A cell never written reads as empty text, because QMap::value returns a default for a
    // missing key.
    QString TestoCella(int r, int c) const override { return celle.value({r, c}); }
    void ImpostaTestoCella(int r, int c, const QString& t) override { celle[{r, c}] = t; }
    QString Raggio(int i) const override { return raggi[i]; }
    void ImpostaRaggio(int i, const QString& t) override { raggi[i] = t; }
    // Sizes the grid from the row count text and the chosen kind, ignoring the argument. A
    // trapezoid row has three columns, the others two; text that is not a number gives 0 rows.
    void InizializzaGrigliaCorrente(int) override {
        righeGriglia = righe.toInt();
        colonneGriglia = tipo == SezTrapezi ? 3 : 2;
    }

    // Types a section of rows into the editor.
    void Righe(int tipoSezione, std::vector<std::vector<double>> valori) {
        // The first row sets the column count, so the list must not be empty and the other rows
        // must be at least as long. Cells of an earlier, larger section stay in the map but lie
        // outside the new counts.
        tipo = tipoSezione;
        righe = QString::number(valori.size());
        righeGriglia = int(valori.size());
        colonneGriglia = int(valori.front().size());
        for (int i = 0; i < righeGriglia; ++i)
            for (int j = 0; j < colonneGriglia; ++j) celle[{i + 1, j + 1}] = QString::number(valori[size_t(i)][size_t(j)]);
    }
    // Leaves the grid alone: round kinds are read from the three text boxes. The vertex count may
    // stay empty for a circle.
    void Cerchio(int tipoSezione, const QString& re, const QString& ri, const QString& nv = QString()) {
        tipo = tipoSezione;
        raggi[0] = re;
        raggi[1] = ri;
        raggi[2] = nv;
    }

    int tipo = -1;
    QString descrizione, righe;
    int righeGriglia = 0, colonneGriglia = 0;
    QMap<QPair<int, int>, QString> celle;
    // External radius, internal radius and number of vertices, as typed.
    QString raggi[3];
};

// Metres in the editor, so the values typed are the values stored.
struct UnitaMetri {
    // The flag is global. The destructor clears it instead of restoring an earlier value, so two
    // of these must not be nested.
    UnitaMetri() { NoUnits() = true; }
    ~UnitaMetri() { NoUnits() = false; }
};

struct Punto {
    double x, y;
};

void VerificaPunti(const Poligono& p, const std::vector<Punto>& attesi) {
    // A failed ASSERT leaves only this helper, not the calling test, but it keeps the loop from
    // reading vertices that do not exist. Polygon vertices count from 1, the expected ones from 0.
    ASSERT_EQ(p.nVertici(), int(attesi.size()));
    for (size_t i = 0; i < attesi.size(); ++i) {
        EXPECT_NEAR(p.x(int(i) + 1), attesi[i].x, 1e-7) << "point " << i + 1;
        EXPECT_NEAR(p.y(int(i) + 1), attesi[i].y, 1e-7) << "point " << i + 1;
    }
}

// A plain vector lets a whole list be compared in one step and printed when it differs.
std::vector<double> Valori(const Collezione<double>& c) { return {c.begin(), c.end()}; }

} // namespace

TEST(SezioneEdit, RectangleOutlinesInEditorAndCentred) {
    SezioneEdit s;
    s.RettangoloEquivalenteInserisce(0.3, 0.5);
    // The list is kind 0, one row, then width and height.
    EXPECT_EQ(Valori(s.CollEdit), (std::vector<double>{0, 1, 0.3, 0.5}));
    EXPECT_EQ(s.nPuntiContorno_(), 4);
    Poligono c;
    // One call fills both outlines: the editor's, hanging from y = 0, and the property's in c,
    // raised by half the depth, 0.25, to sit on its centroid.
    s.CoordinateEdit(c, false);
    VerificaPunti(s.ContornoEd, {{0.15, 0}, {0.15, -0.5}, {-0.15, -0.5}, {-0.15, 0}});
    VerificaPunti(c, {{0.15, 0.25}, {0.15, -0.25}, {-0.15, -0.25}, {-0.15, 0.25}});
    EXPECT_NEAR(c.Area, 0.15, 1e-8); // dimensions held in single precision
    EXPECT_NEAR(c.jota_xG, 0.3 * 0.125 / 12, 1e-9);
}

TEST(SezioneEdit, RowKindsBuildTheirEditorOutline) {
    UnitaMetri m;
    VistaFinta v;
    test::MessaggiRegistrati msg;
    // What a row means depends on the kind: width and height of each rectangle from the top down
    // for the T, top width, bottom width and height for the trapezoid, x and y of a vertex for
    // coordinates, which are kept as typed.
    struct Caso {
        const char* nome;
        int tipo;
        std::vector<std::vector<double>> righe;
        std::vector<Punto> attesi;
    } casi[] = {
        {"T", SezT, {{0.4, 0.1}, {0.1, 0.3}},
         {{0.2, 0}, {0.2, -0.1}, {0.05, -0.1}, {0.05, -0.4}, {-0.05, -0.4}, {-0.05, -0.1}, {-0.2, -0.1}, {-0.2, 0}}},
        {"trapezoid", SezTrapezi, {{0.2, 0.4, 0.3}}, {{0.1, 0}, {0.2, -0.3}, {-0.2, -0.3}, {-0.1, 0}}},
        {"coordinates", SezCoordinate, {{0, 0}, {0.2, 0}, {0, 0.3}}, {{0, 0}, {0.2, 0}, {0, 0.3}}},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nome);
        v.Righe(k.tipo, k.righe);
        SezioneEdit s;
        Property prop;
        ASSERT_TRUE(s.FormLeggeDati(prop));
        EXPECT_EQ(s.TipoSezione, k.tipo);
        Poligono c;
        s.CoordinateEdit(c, false);
        VerificaPunti(s.ContornoEd, k.attesi);
        // The property's outline is the same shape moved to its centroid.
        EXPECT_NEAR(c.xG, 0, 1e-9);
        EXPECT_NEAR(c.yG, 0, 1e-9);
        // Moving the shape must not change its size, so both outlines have the same area.
        EXPECT_NEAR(c.Area, s.ContornoEd.Area, 1e-8);
    }
    // T: 0.4 x 0.1 flange on a 0.1 x 0.3 web.
    EXPECT_TRUE(msg.Testi().isEmpty());
}

TEST(SezioneEdit, SolidAndHollowCircles) {
    UnitaMetri m;
    VistaFinta v;
    SezioneEdit s;
    Property prop;
    v.Cerchio(SezCircolare, "0.1", "0");
    ASSERT_TRUE(s.FormLeggeDati(prop));
    Poligono fine, grezzo;
    // The flag false asks for the fine outline of 50 vertices; true, used further down, gives a
    // coarse one of 10.
    s.CoordinateEdit(fine, false);
    ASSERT_EQ(fine.nVertici(), 50);
    EXPECT_NEAR(fine.x(1), 0, 1e-8);
    EXPECT_NEAR(fine.y(1), 0.1, 1e-8);
    // Clockwise from the top: the second point at 90° - 7.2°.
    EXPECT_NEAR(std::atan2(fine.y(2), fine.x(2)) * 180 / M_PI, 82.8, 1e-9);
    // The 50-gon alone would give about 0.03133 instead of 0.03142, far outside the tolerance.
    EXPECT_NEAR(fine.Area, M_PI * 0.01, 1e-9);   // circle formulas, not the 50-gon
    // The plastic modulus of a solid circle is 4/3 of the radius cubed: 4/3 · 0.001.
    EXPECT_NEAR(s.Wplastico(fine), 4.0 / 3 * 1e-3, 1e-10);
    s.CoordinateEdit(grezzo, true);
    EXPECT_EQ(grezzo.nVertici(), 10);

    v.Cerchio(SezCircolare, "0.1", "0.05");
    ASSERT_TRUE(s.FormLeggeDati(prop));
    s.CoordinateEdit(fine, false);
    // Each ring repeats its first vertex, so 2 · (50 + 1) = 102. Point 51 closes the outer ring at
    // the top and 52 starts the inner one.
    ASSERT_EQ(fine.nVertici(), 102);
    EXPECT_NEAR(fine.x(51), 0, 1e-8);
    EXPECT_NEAR(fine.y(51), 0.1, 1e-8);
    EXPECT_NEAR(fine.y(52), 0.05, 1e-8);
    EXPECT_NEAR(fine.y(102), 0.05, 1e-8);
    // Inner ring counter-clockwise: the point after the top lies to the left.
    EXPECT_LT(fine.x(53), 0);
    EXPECT_NEAR(fine.Area, M_PI * (0.01 - 0.0025), 1e-9);
    EXPECT_NEAR(s.RaggioInterno(), 0.05f, 1e-9);
    s.CoordinateEdit(grezzo, true);
    // The coarse form follows the same layout: 2 · (10 + 1) = 22.
    EXPECT_EQ(grezzo.nVertici(), 22);
}

TEST(SezioneEdit, RingChecksAndTheirMessages) {
    UnitaMetri m;
    VistaFinta v;
    // The last field is the expected number of outline points: 14 for a hollow hexagon, 2 · (6 +
    // 1), and the fixed 50 for a solid circle. It is not looked at in the refused cases.
    struct Caso {
        int tipo;
        const char* re;
        const char* ri;
        const char* nv;
        bool valido;
        const char* messaggio;
        int punti;
    } casi[] = {
        {SezPoligono, "0.1", "0", "3", true, nullptr, 3},
        {SezPoligono, "0.1", "0.05", "6", true, nullptr, 14},
        {SezPoligono, "0.1", "0", "2", false, "n Vertex must be > 3", 0},
        {SezCircolare, "0.1", "0.1", "", false, "External radius must be > internal radius", 0},
        {SezCircolare, "0.1", "-0.01", "", false, "Internal radius must be >= 0", 0},
        // A zero external radius passes here: the property's check reports it.
        {SezCircolare, "0", "0", "", true, nullptr, 50},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(std::string(k.re) + " " + k.ri + " " + k.nv);
        // A new recorder for each case, so messages of an earlier one are not counted.
        test::MessaggiRegistrati msg;
        v.Cerchio(k.tipo, k.re, k.ri, k.nv);
        SezioneEdit s;
        Property prop;
        EXPECT_EQ(s.FormLeggeDati(prop), k.valido);
        if (k.messaggio) {
            // One message for each refusal, not one for each box.
            ASSERT_EQ(msg.registro.size(), 1u);
            EXPECT_EQ(msg.registro[0].testo, k.messaggio);
            // The style is a set of bits, so only the critical ones are compared.
            EXPECT_EQ(msg.registro[0].stile & vbCritical, vbCritical);
        } else {
            EXPECT_TRUE(msg.registro.empty());
            // The count is known right after reading, before any outline is built.
            EXPECT_EQ(s.nPuntiContorno_(), k.punti);
        }
    }
}

TEST(SezioneEdit, EditorUnitsConvertToMetres) {
    VistaFinta v;
    UnitaDefault();          // section length in cm
    // No UnitaMetri here, so conversion is active: 300 typed in mm must be stored as 0.3.
    UnitaCorrenti()(5) = "mm";
    v.Righe(SezRettangolo, {{300, 500}});
    SezioneEdit s;
    Property prop;
    ASSERT_TRUE(s.FormLeggeDati(prop));
    EXPECT_FLOAT_EQ(s.MatSezione_()(1, 1), 0.3f);
    EXPECT_FLOAT_EQ(s.MatSezione_()(1, 2), 0.5f);

    // Radii shown in mm.
    SezioneEdit c;
    c.CollEdit = Collezione<double>{4, 0.05, 0, 50};
    // The list has to be unpacked first, since FormScriveDati shows the unpacked section. The 0.05
    // m radius then appears as 50.
    c.DatiLeggeScrive("L");
    c.FormScriveDati();
    EXPECT_EQ(v.raggi[0].trimmed(), "50");
    EXPECT_EQ(v.raggi[1].trimmed(), "0");

    // A row count that is not a number is a conversion error for the dialog.
    v.righe = "due";
    // Unlike a bad radius, which returns false with a message, this throws and the caller has to
    // catch it.
    EXPECT_THROW(s.FormLeggeDati(prop), ErroreNumerato);

    UnitaCorrenti()(5) = "cm";
    v.Righe(SezTrapezi, {{20, 40, 30}});
    ASSERT_TRUE(s.FormLeggeDati(prop));
    EXPECT_FLOAT_EQ(s.MatSezione_()(1, 3), 0.3f);
    // Shown back in the grid in the same unit.
    v.celle.clear();
    // The cells were cleared, so what is read next can only come from this call: 0.4 m goes back
    // to 40 in the second column.
    s.FormScriveDati();
    EXPECT_EQ(v.righe, "1");
    EXPECT_DOUBLE_EQ(v.celle.value({1, 2}).trimmed().toDouble(), 40);
    // The units would otherwise stay changed for the tests that follow.
    UnitaAzzera();
}

TEST(SezioneEdit, PackingAndUnpackingRestoreTheSection) {
    UnitaMetri m;
    VistaFinta v;
    v.Righe(SezTrapezi, {{0.2, 0.4, 0.3}, {0.4, 0.1, 0.2}});
    SezioneEdit s;
    Property prop;
    ASSERT_TRUE(s.FormLeggeDati(prop));
    s.DatiLeggeScrive("S");
    // Kind, row count and 2 · 3 dimensions.
    EXPECT_EQ(Valori(s.CollEdit).size(), 8u);
    EXPECT_EQ(s.CollEdit(1), SezTrapezi);
    EXPECT_EQ(s.CollEdit(2), 2);
    EXPECT_FALSE(s.ScritturaSucc);

    SezioneEdit copia = s.CopiaEdit();
    EXPECT_EQ(copia.nRighe_(), 0); // only the list travels
    // The copy has no rows until this call rebuilds them from the list.
    copia.DatiLeggeScrive("L");
    EXPECT_EQ(copia.TipoSezione, SezTrapezi);
    ASSERT_EQ(copia.nRighe_(), 2);
    EXPECT_TRUE(copia.MatSezione_() == s.MatSezione_());
    EXPECT_FALSE(copia.LetturaSucc);

    // A list shorter than its kind needs is an error for the caller.
    SezioneEdit corta;
    // Kind 0 with 2 rows needs 2 + 2 · 2 = 6 values and the list has 4, so unpacking runs past its
    // end.
    corta.CollEdit = Collezione<double>{0, 2, 0.3, 0.5};
    EXPECT_THROW(corta.DatiLeggeScrive("L"), IndiceFuoriLimiti);
}
