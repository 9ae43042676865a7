// The property dialog's plain logic: list, successor, New card rules, edit
// buffer with units, equivalent rectangle, materials table and file.
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "model/Properties.h"
#include "shell/ProprietaLogica.h"

#include "MessaggiRegistrati.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace brumak;

namespace {

// The list keeps the order of the arguments, so a call with {7, 1, 2} creates P7, P1 and P2 in
// that order and a test can tell sorting by number from order of creation. The key is the number
// as text.
Properties ConNumeri(std::initializer_list<int> numeri) {
    Properties lista;
    for (int n : numeri) {
        auto p = std::make_shared<Property>();
        p->iProp = n;
        p->NomeProp = QStringLiteral("P%1").arg(n);
        lista.Add(p, QString::number(n));
    }
    return lista;
}

class Logica : public ::testing::Test {
protected:
    // Separators and units are global, and the expected texts lean on both: "1,943" needs the
    // comma for grouping, and "30" in the area box means 30 cm² under these defaults.
    void SetUp() override {
        ImpostaSeparatori(u'.', u',');
        UnitaDefault(); // m, MPa, t, kN, cm
    }
    // A test may change the shared unit table, as the kPa one does, so the defaults are put back
    // for the next.
    void TearDown() override { UnitaDefault(); }
};

} // namespace

// iCombo goes from property number to row and iPropFunz from row to number. Rows 0, 1, 2 hold 1,
// 2, 7; a row outside that range gives 0, while a number not in the list gives row 0, the same
// answer as property 1.
TEST_F(Logica, ListaInOrdineDiNumeroQualunqueOrdineDiCreazione) {
    const Properties lista = ConNumeri({7, 1, 2});
    TabellaComboProp t;
    QStringList voci;
    ASSERT_TRUE(t.Carica(lista, voci));
    EXPECT_EQ(voci, (QStringList{"1: P1", "2: P2", "7: P7"}));
    EXPECT_EQ(t.iCombo(1), 0);
    EXPECT_EQ(t.iCombo(7), 2);
    EXPECT_EQ(t.iCombo(5), 0);  // missing: the first entry
    EXPECT_EQ(t.iPropFunz(2), 7);
    EXPECT_EQ(t.iPropFunz(-1), 0);
    EXPECT_EQ(t.iPropFunz(3), 0);
}

// On an empty list Carica returns false before changing the caller's texts, so the return value
// has to be checked before they are shown.
TEST_F(Logica, ListaVuotaNonToccaLaCombo) {
    TabellaComboProp t;
    QStringList voci{"keep"};
    EXPECT_FALSE(t.Carica(Properties{}, voci));
    EXPECT_EQ(voci, QStringList{"keep"});
}

TEST_F(Logica, NumeriGrandiESparsiSenzaScorrereOgniNumero) {
    // A loop over every number up to the largest would take billions of steps.
    const Properties lista = ConNumeri({2000000000, 3, 32767});
    // Rows follow the properties present, sorted as 3, 32767, 2000000000, so the largest number
    // sits in row 2.
    TabellaComboProp t;
    QStringList voci;
    ASSERT_TRUE(t.Carica(lista, voci));
    EXPECT_EQ(voci.size(), 3);
    EXPECT_EQ(t.iPropFunz(0), 3);
    EXPECT_EQ(t.iCombo(2000000000), 2);
}

// The number to delete is still in the list when the successor is asked for. The next higher
// number wins, as 2 in {1, 2, 7} gives 7; the highest falls back to the one below, so 7 gives 2; a
// lone property gives 0.
TEST_F(Logica, SuccessoreDopoEliminazione) {
    struct Caso {
        std::initializer_list<int> numeri;
        int eliminato, atteso;
    } casi[] = {
        {{1, 2, 7}, 7, 2}, {{1, 2, 7}, 1, 2}, {{1, 2, 7}, 2, 7}, {{7, 2, 1}, 7, 2}, {{5}, 5, 0}, {{3, 9}, 3, 9},
    };
    for (const Caso& c : casi) {
        const Properties lista = ConNumeri(c.numeri);
        EXPECT_EQ(SuccessoreEliminazione(lista, c.eliminato), c.atteso) << c.eliminato;
    }
}

// A current number that exists is kept. An empty list gives 0, which NumeroProprietaValido refuses
// as a property number.
TEST_F(Logica, ProprietaDiApertura) {
    EXPECT_EQ(ProprietaIniziale(ConNumeri({1, 2, 7}), 2), 2);
    EXPECT_EQ(ProprietaIniziale(ConNumeri({1, 2, 3}), 9), 3);
    // Gaps: neither the current nor the count exists, the highest opens.
    EXPECT_EQ(ProprietaIniziale(ConNumeri({1, 2, 7}), 5), 7);
    EXPECT_EQ(ProprietaIniziale(ConNumeri({4, 8}), 0), 8);
    EXPECT_EQ(ProprietaIniziale(Properties{}, 1), 0);
}

// Whole numbers from 1 to 32767 pass, with blanks around them or a plus sign. A text too large for
// an int is refused, not wrapped, and so are trailing letters and decimals.
TEST_F(Logica, NumeroDellaNuovaProprieta) {
    struct Caso {
        const char* testo;
        int atteso; // 0: refused
    } casi[] = {
        {"8", 8}, {" 12 ", 12}, {"32767", 32767}, {"+3", 3}, {"abc", 0}, {"", 0}, {"0", 0}, {"-3", 0},
        {"1000000000000", 0}, {"32768", 0}, {"7.5", 0}, {"7a", 0},
    };
    for (const Caso& c : casi) {
        const auto n = NumeroProprietaValido(QString::fromLatin1(c.testo));
        EXPECT_EQ(n.value_or(0), c.atteso) << c.testo;
    }
}

// The complete prefix "Beam Property" is the test: with it the name is rebuilt from the number,
// without it, even one letter short, the name comes back as it was. This keeps a name typed by the
// user when the number changes.
TEST_F(Logica, IlNomeSegueIlNumeroSoloSeIniziaConBeamProperty) {
    EXPECT_EQ(NomeDaNumero("Beam Property 8", "12"), "Beam Property 12");
    EXPECT_EQ(NomeDaNumero("Beam Property", "3"), "Beam Property 3");
    EXPECT_EQ(NomeDaNumero("Beam Propert", "3"), "Beam Propert");
    EXPECT_EQ(NomeDaNumero("Column", "12"), "Column");
    EXPECT_EQ(NomeProprietaDefault(1), "Beam Property 1");
}

// A first argument of 0 means that no number is remembered, and 1 of 3 then proposes 2. A
// remembered number within the count comes back unchanged.
TEST_F(Logica, NumeroPropostoDalDialogoDiCopia) {
    EXPECT_EQ(PropDaCopiare(0, 1, 3), 2);
    EXPECT_EQ(PropDaCopiare(3, 3, 3), 3);
    EXPECT_EQ(PropDaCopiare(2, 5, 3), 2);
}

// The match is case-sensitive. Index 4 is the row of "d" and also the answer for a name that is
// not in the list, so "A" gives 4 and not the row of "a".
TEST_F(Logica, CurveDiInstabilita) {
    EXPECT_EQ(CurveInstab(), (QStringList{"a0", "a", "b", "c", "d"}));
    EXPECT_EQ(IndiceCurvaInstab("a0"), 0);
    EXPECT_EQ(IndiceCurvaInstab("c"), 3);
    EXPECT_EQ(IndiceCurvaInstab(""), 4);
    EXPECT_EQ(IndiceCurvaInstab("A"), 4);
}

// The boxes show about four digits: 2848.41e-6 m² is 28.4841 cm² and reads "28.48". Storing the
// text would lose the rest, so Memorizza must write the loaded value for a box nobody typed in.
// Hence the exact comparisons.
TEST_F(Logica, BufferNonTroncaIValoriNonToccati) {
    // IPE 200 as the catalogue gives it.
    Property p;
    p.E = 2.1e11;
    p.nU = 0.3;
    p.Density = 7850;
    p.Alfa = 1.2e-5;
    p.Area = 2848.41e-6;
    p.Jota = 19431700e-12;
    p.fyInstab = 275e6;
    BufferProprieta b;
    b.Carica(p);
    EXPECT_EQ(b.Testo(BufferProprieta::Area), "28.48");
    EXPECT_EQ(b.Testo(BufferProprieta::Inerzia), "1,943"); // regional grouping
    EXPECT_EQ(b.Testo(BufferProprieta::Snervamento), "275");
    EXPECT_FALSE(b.Modificato(BufferProprieta::Area));

    Property q;
    b.Memorizza(q, "Steel", "b", 0, "IPE 200");
    EXPECT_EQ(q.E, 2.1e11);
    EXPECT_EQ(q.Area, 2848.41e-6);
    EXPECT_EQ(q.Jota, 19431700e-12);
    EXPECT_EQ(q.nU, 0.3);
    EXPECT_EQ(q.Alfa, 1.2e-5);
    EXPECT_EQ(q.fyInstab, 275e6f);
    EXPECT_EQ(q.NomeMat, "Steel");
    EXPECT_EQ(q.CurvaInstab(), "b");
    EXPECT_EQ(q.DidSezione, "IPE 200");
}

// Typed texts are converted from the unit of the box to base units: 30 cm² to 30e-4 m², 2000 cm⁴
// to 2000e-8 m⁴, 210000 MPa to 2.1e11 Pa. A text that is no number is stored as 0 without an
// error.
TEST_F(Logica, BufferLeggeIlTestoDigitatoNellUnitaDellaCasella) {
    Property p;
    BufferProprieta b;
    b.Carica(p);
    b.ImpostaTesto(BufferProprieta::Area, "30");       // cm²
    b.ImpostaTesto(BufferProprieta::Inerzia, "2000");  // cm⁴
    b.ImpostaTesto(BufferProprieta::Young, "210000");  // MPa
    b.ImpostaTesto(BufferProprieta::Snervamento, "x"); // not a number: 0
    EXPECT_TRUE(b.Modificato(BufferProprieta::Area));
    Property q;
    b.Memorizza(q, "", "d", 1, "");
    EXPECT_NEAR(q.Area, 30e-4, 1e-15);
    EXPECT_NEAR(q.Jota, 2000e-8, 1e-18);
    EXPECT_DOUBLE_EQ(q.E, 2.1e11);
    EXPECT_EQ(q.fyInstab, 0.0f);
    EXPECT_EQ(q.tipo, 1);

    // A typed value that is accepted becomes the box's own.
    b.Accetta(BufferProprieta::Area);
    EXPECT_FALSE(b.Modificato(BufferProprieta::Area));
    EXPECT_NEAR(b.Valore(BufferProprieta::Area), 30e-4, 1e-15);
}

TEST_F(Logica, SnervamentoSelezionaIlGradoInMPaEkPa) {
    BufferProprieta b;
    b.Carica(Property{});
    b.ImpostaTesto(BufferProprieta::Snervamento, "275");
    EXPECT_EQ(b.Valore(BufferProprieta::Snervamento), 275e6);
    // The unit changes while the buffer is loaded, and the next text is read in the new one:
    // 275000 kPa must land on exactly the same 275e6 Pa as 275 MPa.
    UnitaCorrenti()(UnitaTensione) = QStringLiteral("kPa");
    b.ImpostaTesto(BufferProprieta::Snervamento, "275000");
    EXPECT_EQ(b.Valore(BufferProprieta::Snervamento), 275e6);
    EXPECT_EQ(float(b.Valore(BufferProprieta::Snervamento)), 275e6f);
}

TEST_F(Logica, RettangoloEquivalente) {
    double b = -1, h = -1;
    ASSERT_TRUE(RettangoloEquivalente(0.02, 0.1 * 0.2 * 0.2 * 0.2 / 12, b, h));
    EXPECT_NEAR(b, 0.1, 1e-12);
    EXPECT_NEAR(h, 0.2, 1e-12);
    // b h³ / 12 = I and b h = A for any pair.
    ASSERT_TRUE(RettangoloEquivalente(3.5e-3, 7.1e-6, b, h));
    EXPECT_NEAR(b * h, 3.5e-3, 1e-15);
    EXPECT_NEAR(b * h * h * h / 12, 7.1e-6, 1e-17);
    for (auto [A, I] : {std::pair{0.02, 0.0}, {0.02, -1.0}, {-0.02, 1e-5}, {0.0, 1e-5}, {NAN, 1e-5}}) {
        // The value 7 is a marker: a refused pair, with an area or inertia that is zero, negative
        // or not a number, must leave the caller's value as it was.
        b = h = 7;
        EXPECT_FALSE(RettangoloEquivalente(A, I, b, h)) << A << " " << I;
        EXPECT_EQ(b, 7);
    }
}

// The table holds display texts, not numbers: grouped, with Young's modulus in MPa and fixed
// decimals for the others.
TEST_F(Logica, MaterialiDefault) {
    const auto righe = TabellaMateriali::Default();
    ASSERT_EQ(righe.size(), 11u);
    EXPECT_EQ(righe[0].nome, "Steel");
    EXPECT_EQ(righe[0].young, "210,000");
    EXPECT_EQ(righe[0].poisson, "0.3000");
    EXPECT_EQ(righe[0].densita, "7,850");
    EXPECT_EQ(righe[0].dilatazione, "1.200E-05");
    EXPECT_EQ(righe[4].nome, "Concrete C28/35");
    EXPECT_EQ(righe[4].young, "30,500");
    EXPECT_EQ(righe[10].nome, "Wood (Spruce)");
}

TEST_F(Logica, MaterialiSalvaERilegge) {
    test::MessaggiRegistrati msg;
    QTemporaryDir dir;
    const QString percorso = dir.filePath(TabellaMateriali::NomeFile());
    TabellaMateriali t;
    EXPECT_FALSE(t.Leggi(percorso)); // no file: defaults
    ASSERT_EQ(t.righe.size(), 11u);
    // Aggiungi returns the reason for a refusal, so an empty optional means that the row was
    // added.
    ASSERT_FALSE(t.Aggiungi("S460", "210000", "0.3", "7850", "0.000012").has_value());
    ASSERT_TRUE(t.Salva(percorso));

    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file starts with the row count, then gives two lines to each material, a quoted name and
    // its numbers. The numbers are in base units with a plain decimal point, so "210,000" MPa
    // becomes 2.1E+11. Trimming drops any carriage return left by the split.
    const QList<QByteArray> righe = f.readAll().split('\n');
    EXPECT_EQ(righe[0].trimmed(), "12");
    EXPECT_EQ(righe[1].trimmed(), "\"Steel\"");
    EXPECT_EQ(righe[2].trimmed(), "2.1E+11,.3,7850,1.2E-05");
    f.close();

    TabellaMateriali u;
    ASSERT_TRUE(u.Leggi(percorso));
    ASSERT_EQ(u.righe.size(), 12u);
    EXPECT_EQ(u.righe[11].nome, "S460");
    EXPECT_EQ(u.righe[11].young, "210,000");
    EXPECT_EQ(u.righe[11].dilatazione, "1.200E-05");
    // Trova counts from 1, so righe[11] is found as 12 and 0 is free to mean not found. Case
    // matters.
    EXPECT_EQ(u.Trova("S460"), 12);
    EXPECT_EQ(u.Trova("s460"), 0);
}

TEST_F(Logica, MaterialiFileRovinatoDaIDefault) {
    test::MessaggiRegistrati msg;
    QTemporaryDir dir;
    const QString percorso = dir.filePath(TabellaMateriali::NomeFile());
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The count promises three materials but the file stops after the second name. The good first
    // row is not kept: Leggi returns false and puts the defaults in its place.
    f.write("3\r\n\"Steel\"\r\n2.1E+11,.3,7850,1.2E-05\r\n\"Short\"\r\n");
    f.close();
    TabellaMateriali t;
    // Emptied first, so that the 11 rows checked below can come from Leggi alone.
    t.righe.clear();
    EXPECT_FALSE(t.Leggi(percorso));
    EXPECT_EQ(t.righe.size(), 11u);
}

TEST_F(Logica, MaterialiSalvataggioFallitoLasciaTabellaEFile) {
    test::MessaggiRegistrati msg;
    QTemporaryDir dir;
    // A folder that cannot hold the file: its parent is a plain file.
    const QString finto = dir.filePath("file");
    {
        QFile f(finto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TabellaMateriali t;
    t.ImpostaDefault();
    EXPECT_FALSE(t.Salva(finto + "/" + TabellaMateriali::NomeFile()));
    EXPECT_EQ(t.righe.size(), 11u);
}

TEST_F(Logica, MaterialiAggiungiEliminaRiga) {
    TabellaMateriali t;
    t.ImpostaDefault();
    // Names stand between quotes in the file, so a quote inside one is refused and the table keeps
    // its 11 rows. Empty fields are accepted and a missing number becomes "0".
    const auto rifiuto = t.Aggiungi("Steel \"S355\"", "1", "2", "3", "4");
    ASSERT_TRUE(rifiuto.has_value());
    EXPECT_EQ(t.righe.size(), 11u);
    ASSERT_FALSE(t.Aggiungi("", "", "", "", "").has_value());
    EXPECT_EQ(t.righe.back().young, "0");
    EXPECT_EQ(t.righe.size(), 12u);

    // Rows count from 1 and row 0 means that none is chosen. The result is false just when the
    // last remaining row would go; asking for row 0 is no failure, even with one row left.
    EXPECT_TRUE(t.EliminaRiga(0)); // no row current: nothing
    EXPECT_EQ(t.righe.size(), 12u);
    EXPECT_TRUE(t.EliminaRiga(1));
    EXPECT_EQ(t.righe.front().nome, "Aluminium");
    t.righe.resize(1);
    EXPECT_FALSE(t.EliminaRiga(1)); // the last one stays
    EXPECT_EQ(t.righe.size(), 1u);
    EXPECT_TRUE(t.EliminaRiga(0));
}
