// The hazard data files: record layouts, readers on hand-made files, and the
// conversion of the public tables with its refusals.
#include "AmbienteSpettri.h"

#include "spectra/DatiNTC.h"

#include <QFile>
#include <QTemporaryDir>

using namespace brumak;
using namespace brumak::test;

namespace {

// Tests the binary hazard files, the island text reader and the conversion of the public tables,
// mostly by feeding them bytes made up on the spot. This helper loads a table from the program's
// data folder and gives an empty array if it can't be opened; Scrive puts bytes in a temporary
// folder and returns the path for a reader. Reader tests pass the same result object again after a
// good read, so a refused file must also empty it. The conversion test starts from the real tables
// and spoils one thing at a time.
QByteArray LeggeDato(const char* nome) {
    QFile f(DatoProgramma(QStringLiteral("ntc2008/") + QString::fromLatin1(nome)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing truncates the file, so one name can serve for several variants in a test.
// The QFile is closed on return, which puts all the bytes on disk before the reader opens the
// path.
QString Scrive(const QTemporaryDir& d, const char* nome, const QByteArray& dati) {
    const QString p = QDir(d.path()).filePath(QString::fromLatin1(nome));
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(dati);
    return p;
}

// Three 4-byte fields and three blocks of nine singles make 12 + 108 = 120 bytes: ag starts at
// byte 12, Fo at 48 and Tc* at 84. The four bytes of Id all differ, so a wrong byte order would
// show.
TEST(DatiNTC, GridRecordIsOneHundredTwentyLittleEndianBytes) {
    NodoReticolo n;
    n.Id = 0x01020304;
    n.Longitudine = 12.5f;
    n.Latitudine = 41.75f;
    for (int i = 0; i < 9; ++i) {
        n.agNodo[i] = static_cast<float>(i);
        n.FoNodo[i] = 2.5f;
        n.TcStarNodo[i] = -1.0f;
    }
    const QByteArray b = CodificaNodo(n);
    ASSERT_EQ(b.size(), 120);
    EXPECT_EQ(b.left(12), QByteArray::fromHex("04030201" "00004841" "00002742"));
    EXPECT_EQ(b.mid(12 + 4, 4), QByteArray::fromHex("0000803f")); // ag(2) = 1
    EXPECT_EQ(b.mid(84, 4), QByteArray::fromHex("000080bf"));     // first Tc* = -1
    const NodoReticolo r = DecodificaNodo(b.constData());
    EXPECT_EQ(r.Id, n.Id);
    EXPECT_EQ(r.agNodo[8], 8.0f);
    EXPECT_EQ(r.TcStarNodo[8], -1.0f);
}

TEST(DatiNTC, MunicipalityRecordOfTheExample) {
    CatalogoComuni c;
    c.Regioni = {QStringLiteral("R")};
    c.ProvincePerRegione = {{QStringLiteral("P")}};
    c.SiglePerRegione = {{QStringLiteral("XX")}};
    c.ComuniPerProvincia.insert(QStringLiteral("XX"), {Comune{QStringLiteral("Alfa"), 12.5f, 41.75f}});
    const QByteArray b = ScriveComuni(c);
    // A text is stored as a two-byte length, low byte first, and then its characters: 02 00 "XX",
    // 04 00 "Alfa", followed by longitude and latitude as singles. Only the last 18 bytes are
    // compared.
    EXPECT_EQ(b.right(18), QByteArray::fromHex("02005858" "0400416c6661" "00004841" "00002742"));
}

TEST(DatiNTC, CatalogueReaderRules) {
    QTemporaryDir d;
    // Part one: a region seen again later gives a second entry; "Regioni"
    // differing in case is an ordinary record. Part two empty.
    CatalogoComuni c;
    c.Regioni = {QStringLiteral("A"), QStringLiteral("Regioni"), QStringLiteral("A")};
    c.ProvincePerRegione = {{QStringLiteral("p1")}, {QStringLiteral("p2")}, {QStringLiteral("p3")}};
    c.SiglePerRegione = {{QStringLiteral("K1")}, {QStringLiteral("K2")}, {QStringLiteral("K3")}};
    CatalogoComuni r;
    ASSERT_TRUE(LeggeComuni(Scrive(d, "c.dat", ScriveComuni(c)), r));
    EXPECT_EQ(r.Regioni, (QStringList{"A", "Regioni", "A"}));
    // The second "A" keeps its own provinces; p3 is not merged into the list of the first.
    EXPECT_EQ(r.ProvincePerRegione[2], QStringList{"p3"});
    ASSERT_EQ(r.ComuniPerProvincia.size(), 1);
    EXPECT_TRUE(r.ComuniPerProvincia.contains(QStringLiteral("??")));
    EXPECT_TRUE(r.ComuniPerProvincia.value(QStringLiteral("??")).isEmpty());

    // Cut in the middle of a municipality, or without the end of part one: refused, nothing kept.
    c.ComuniPerProvincia.insert(QStringLiteral("K1"), {Comune{QStringLiteral("Alfa"), 12.5f, 41.75f}});
    const QByteArray intero = ScriveComuni(c);
    // Three bytes less leaves the last latitude with a single byte. r still holds the catalogue
    // read before, so the empty list below proves that it was cleared.
    EXPECT_FALSE(LeggeComuni(Scrive(d, "c.dat", intero.left(intero.size() - 3)), r));
    EXPECT_TRUE(r.Regioni.isEmpty());
    EXPECT_FALSE(LeggeComuni(Scrive(d, "c.dat", intero.left(10)), r));
}

TEST(DatiNTC, IslandFileReadItemByItem) {
    QTemporaryDir d;
    QByteArray t = "2\r\n\"Isola, con virgola\"\r\nBeta\r\n";
    for (int k = 0; k < 2; ++k) {
        QByteArrayList v;
        // ag is 10 k + i, so each value tells its island and period: island 2, period 9 gives 19.
        // The leading space and the missing zero before the point must both be accepted.
        for (int i = 1; i <= 9; ++i) v << QByteArray::number(k * 10 + i) << " 2.5" << ".3";
        t += v.join(',') + "\r\n";
    }
    TabellaIsole r;
    ASSERT_TRUE(LeggeIsole(Scrive(d, "i.txt", t), r));
    EXPECT_EQ(r.Nomi, (QStringList{"Isola, con virgola", "Beta"}));
    EXPECT_EQ(r.agIsole(2, 9), 19.0f);
    EXPECT_EQ(r.FoIsole(1, 1), 2.5f);
    EXPECT_EQ(r.TcStarIsole(2, 5), 0.3f);
    // Eight characters less removes the last Fo and Tc*, so the file ends before its count is
    // satisfied.
    EXPECT_FALSE(LeggeIsole(Scrive(d, "i.txt", t.left(t.size() - 8)), r));
    EXPECT_TRUE(r.Nomi.isEmpty());
    EXPECT_FALSE(LeggeIsole(Scrive(d, "i.txt", "x\r\n"), r));
}

// A value that is no finite number, or beyond a single, spoils the file; so
// does a count too large for what follows it.
TEST(DatiNTC, IslandFileRefusesValuesNotFiniteOrBeyondASingleAndHugeCounts) {
    QTemporaryDir d;
    auto file = [](const QByteArray& valore) {
        QByteArrayList v;
        for (int i = 1; i <= 9; ++i) v << "0.05" << "2.5" << ".3";
        // Values come in triples ag, Fo, Tc*, so index 13 = 4 x 3 + 1 is Fo of the fifth period,
        // read back below as FoIsole(1, 5).
        v[13] = valore;
        return "1\r\nAlfa\r\n" + v.join(',') + "\r\n";
    };
    TabellaIsole r;
    ASSERT_TRUE(LeggeIsole(Scrive(d, "i.txt", file("3.4e38")), r));
    EXPECT_FLOAT_EQ(r.FoIsole(1, 5), 3.4e38f);
    // 1e39 is a finite double but too large for a single, whereas 1e999 is beyond a double as
    // well.
    for (const char* valore : {"nan", "NaN", "inf", "-inf", "1e39", "-1e39", "1e999"}) {
        SCOPED_TRACE(valore);
        EXPECT_FALSE(LeggeIsole(Scrive(d, "i.txt", file(valore)), r));
        EXPECT_TRUE(r.Nomi.isEmpty());
    }
    for (const char* conta : {"2147483647", "2147483647\r\nAlfa\r\n", "715827882", "-1"}) {
        SCOPED_TRACE(conta);
        EXPECT_FALSE(LeggeIsole(Scrive(d, "i.txt", conta), r));
    }
}

TEST(DatiNTC, ConversionRefusesBrokenTables) {
    const QByteArray g = LeggeDato("ntc2008_grid.csv"), s = LeggeDato("ntc2008_islands.csv"),
                     m = LeggeDato("comuni_italiani.csv");
    ASSERT_FALSE(g.isEmpty());
    const QList<QByteArray> rg = g.split('\n'), rs = s.split('\n'), rm = m.split('\n');
    // The list is taken by value, so changing a row leaves the good table intact for the other
    // cases.
    auto sostituisce = [](QList<QByteArray> righe, int i, const QByteArray& nuova) {
        righe[i] = nuova;
        return righe.join('\n');
    };
    // The row is added straight after the text, so the table has to end with a line feed.
    auto aggiunge = [](const QByteArray& tutto, const QByteArray& riga) { return tutto + riga + "\n"; };
    QByteArray corta = rg[5];
    corta.truncate(corta.lastIndexOf(','));
    QByteArray fuori = rg[5];
    fuori.replace(rg[5].split(',')[1], "3.0");
    QByteArray g1 = rs[7]; // G1 at 475 years
    // Rows are picked by fixed position; if the table were reordered, this stops the test before
    // it spoils the wrong row.
    ASSERT_TRUE(g1.startsWith("G1,") && g1.contains(",475,")) << g1.constData();
    QByteArray nome = rm[3];
    nome.replace(rm[3].split(',')[1], QString::fromUtf8("Città Ł").toUtf8());

    struct Caso { const char* cosa; QByteArray g, s, m; const char* motivo; };
    // Keeping 42 island lines leaves the heading and 41 of the 45 rows, so the last group lacks
    // four periods. In the name case only the Ł is at fault, as à exists in Windows-1252.
    const Caso casi[] = {
        {"short row", sostituisce(rg, 5, corta), s, m, "30 fields"},
        {"repeated node", aggiunge(g, rg[5]), s, m, "repeated node"},
        {"off the map", sostituisce(rg, 5, fuori), s, m, "off the map"},
        {"G1 value", g, sostituisce(rs, 7, QByteArray(g1).replace(",0.500,", ",0.501,")), m, "G1"},
        {"four periods short", g, rs.mid(0, 42).join('\n'), m, "nine periods"},
        {"six groups", g, aggiunge(s, "G6,Nowhere,30,0.1,2.5,0.3"), m, "five groups"},
        {"name outside the code page", g, s, sostituisce(rm, 3, nome), "Windows-1252"},
    };
    for (const Caso& c : casi) {
        DatiNTCConvertiti d;
        QString errore;
        EXPECT_FALSE(ConverteDatiNTC(c.g, c.s, c.m, d, &errore)) << c.cosa;
        // The reason is checked too, since a table refused on other grounds would otherwise pass
        // unnoticed.
        EXPECT_TRUE(errore.contains(QLatin1String(c.motivo))) << c.cosa << ": " << qPrintable(errore);
    }
}

} // namespace
