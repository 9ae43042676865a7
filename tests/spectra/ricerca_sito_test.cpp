// The site search on the hazard data files made by the build from the public
// tables, checked against figures worked out independently from the same
// tables by the decree's rules (quadrant nodes, inverse distance, log-log in TR).
#include "AmbienteSpettri.h"

#include "spectra/CalcoloSpettro.h"
#include "spectra/DatiNTC.h"
#include "spectra/RicercaSito.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>

using namespace brumak;
using namespace brumak::test;

namespace {

// Fixture for the built data files. CercaSito and ScegliIsola leave the nine site values in
// SpettroNTC(); Spettro turns them into the design parameters held by CalcoliNTC(), and Sd reads
// the spectrum from there.
class Sito : public AmbienteSpettri {
protected:
    RicercaSito r{CartellaBin()};

    // Empty quadrant slots have Id 0 and are skipped. A set drops the slot order, so the tests
    // using it check which nodes were chosen and not which quadrant each one fills.
    QSet<int> Nodi() const {
        QSet<int> s;
        for (const NodoReticolo& n : r.NodiVicini)
            if (n.Id > 0) s.insert(n.Id);
        return s;
    }
    // NTC spectrum of the current site, horizontal unless told, q = 1.
    void Spettro(float VR, int sl, int suolo, float& TB, float& TC, float& TD) {
        SpettroNTC().PeriodoVR = VR;
        SpettroNTC().StatoLimite = sl;
        SpettroNTC().CategoriaSuoloNTC = suolo;
        SpettroNTC().CategoriaTopografica = 1;
        // The parameters come before the corner periods, which depend on them: with TcStar 0.3500
        // on soil 1, TC is 0.35 and TB a third of it, 0.11667.
        CalcolaParametriNTC();
        PeriodiSpettroNTC(TB, TC, TD);
    }
    // Horizontal or vertical is not an argument here: it follows Stato().SpettroVerticale, so the
    // same call gives either spectrum.
    float Sd(float T, float TB, float TC, float TD) { return SpettroNTC(T, TB, TC, TD, 1.0f, false); }
};

TEST_F(Sito, DataFilesHoldTheWholePublicTables) {
    int n = 0;
    // Lower than any longitude, so the first node passes the order check.
    float lonPrec = -1000;
    bool ordinato = true;
    ASSERT_TRUE(ScorreReticolo(QDir(CartellaBin()).filePath(FileReticoloNTC), [&](const NodoReticolo& x) {
        ++n;
        // Equal longitudes are allowed, but a step back west is not: the search stops at the first
        // node east of its window and would miss nodes stored out of order.
        ordinato = ordinato && x.Longitudine >= lonPrec;
        lonPrec = x.Longitudine;
        return true;
    }));
    EXPECT_EQ(n, 10751);
    EXPECT_TRUE(ordinato);

    CatalogoComuni c;
    ASSERT_TRUE(LeggeComuni(QDir(CartellaBin()).filePath(FileComuniNTC), c));
    EXPECT_EQ(c.Regioni.size(), 20);
    int province = 0, comuni = 0;
    for (const QStringList& p : c.ProvincePerRegione) province += p.size();
    for (const auto& l : c.ComuniPerProvincia) comuni += l.size();
    EXPECT_EQ(province, 107);
    EXPECT_EQ(comuni, 7978);
    EXPECT_EQ(c.Regioni.first(), QStringLiteral("Abruzzo"));
    EXPECT_EQ(c.Regioni.last(), QStringLiteral("Veneto"));

    TabellaIsole t;
    ASSERT_TRUE(LeggeIsole(QDir(CartellaBin()).filePath(FileIsoleNTC), t));
    EXPECT_EQ(t.Nomi.size(), 20);
    // Islands are numbered from 1. A missing name gives -1 + 1 = 0, which the next assertion
    // catches.
    const int sardegna = t.Nomi.indexOf(QStringLiteral("Sardegna")) + 1;
    ASSERT_GT(sardegna, 0);
    // Position 7 of the nine return periods is 475 years. The table holds ag in tenths of g, so
    // 0.500 here is the 0.05 g expected in the Sardinia spectrum test.
    EXPECT_FLOAT_EQ(t.agIsole(sardegna, 7), 0.500f);
    EXPECT_FLOAT_EQ(t.FoIsole(sardegna, 7), 2.88f);
    EXPECT_FLOAT_EQ(t.TcStarIsole(sardegna, 7), 0.340f);
}

TEST_F(Sito, ConverterGivesTheSameFilesEveryTime) {
    QByteArray g, s, m;
    // Naming std::pair in the first entry fixes the element type that the other braces convert to.
    for (auto [nome, dest] : {std::pair{"ntc2008_grid.csv", &g}, {"ntc2008_islands.csv", &s}, {"comuni_italiani.csv", &m}}) {
        QFile f(DatoProgramma(QStringLiteral("ntc2008/") + QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        *dest = f.readAll();
    }
    DatiNTCConvertiti d;
    QString errore;
    ASSERT_TRUE(ConverteDatiNTC(g, s, m, d, &errore)) << qPrintable(errore);
    for (auto [nome, dati] : {std::pair{FileReticoloNTC, &d.Reticolo}, {FileComuniNTC, &d.Comuni}, {FileIsoleNTC, &d.Isole}}) {
        QFile f(QDir(CartellaBin()).filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full.
        EXPECT_TRUE(f.readAll() == *dati) << nome;
    }
}

TEST_F(Sito, SiteOnANodeTakesThatNodeUnweighted) {
    // The site lies on a node, where an inverse-distance weight would divide by zero, so the
    // node's own 475-year values must come back unchanged.
    EXPECT_EQ(r.CercaSito(13.35477f, 42.38487f), RicercaSito::Esito::Interno);
    EXPECT_NEAR(SpettroNTC().agSito(7), 0.2606, 1e-6);
    EXPECT_NEAR(SpettroNTC().FoSito(7), 2.36, 1e-6);
    EXPECT_NEAR(SpettroNTC().TcStarSito(7), 0.35, 1e-6);
}

TEST_F(Sito, LAquilaFromItsMunicipality) {
    ASSERT_TRUE(r.LeggeComuni());
    const int regione = r.Catalogo.Regioni.indexOf(QStringLiteral("Abruzzo")) + 1;
    // ComuniDellaProvincia takes only a position within the current region, so
    // ProvinceDellaRegione has to be called first. The second call also fills CoordinateComuni, in
    // the same order as the names it returns.
    const int provincia = r.ProvinceDellaRegione(regione).indexOf(QStringLiteral("L'Aquila")) + 1;
    ASSERT_GT(provincia, 0);
    const int comune = r.ComuniDellaProvincia(provincia).indexOf(QStringLiteral("L'Aquila")) + 1;
    ASSERT_GT(comune, 0);
    const QPointF p = r.CoordinateComuni[comune - 1];
    EXPECT_EQ(r.CercaSito(static_cast<float>(p.x()), static_cast<float>(p.y())), RicercaSito::Esito::Interno);
    EXPECT_EQ(Nodi(), (QSet<int>{26305, 26527, 26306, 26528}));

    float TB, TC, TD;
    Spettro(50, 3, 1, TB, TC, TD);
    // The reference stays bound to the shared results, so after the second Spettro call below it
    // shows the new values without being fetched again.
    const ValoriNTC& c = CalcoliNTC();
    // TR = -50 / ln(1 - 0.10) = 474.56, rounded to 475, which is a return period of the table; VR
    // 100 gives 949, between 475 and 975, and so exercises the log-log interpolation.
    EXPECT_EQ(c.TempoRitorno, 475);
    Vicino(0.26075, c.agNTC);
    Vicino(2.360, c.FoNTC);
    Vicino(0.3500, c.TcStarNTC);
    Vicino(0.11667, TB);
    // TD = 4 * 0.26075 + 1.6 = 2.643.
    Vicino(2.6430, TD);
    Vicino(0.26075, Sd(0, TB, TC, TD));
    Vicino(0.61536, Sd(TB, TB, TC, TD));
    // Just short of TC, to stay on the plateau of 0.26075 * 2.360. At TD the value has dropped to
    // 0.61536 * 0.35 / 2.643 = 0.08149.
    Vicino(0.61536, Sd(TC - 1e-6f, TB, TC, TD));
    Vicino(0.08149, Sd(TD, TB, TC, TD));

    Spettro(100, 3, 1, TB, TC, TD);
    EXPECT_EQ(c.TempoRitorno, 949);
    Vicino(0.33097, c.agNTC);
    Vicino(2.3985, c.FoNTC);
    Vicino(0.35962, c.TcStarNTC);
}

TEST_F(Sito, RomaSoilBHorizontalAndVertical) {
    ASSERT_TRUE(r.LeggeComuni());
    const int regione = r.Catalogo.Regioni.indexOf(QStringLiteral("Lazio")) + 1;
    const int provincia = r.ProvinceDellaRegione(regione).indexOf(QStringLiteral("Roma")) + 1;
    const int comune = r.ComuniDellaProvincia(provincia).indexOf(QStringLiteral("Roma")) + 1;
    ASSERT_GT(comune, 0);
    const QPointF p = r.CoordinateComuni[comune - 1];
    r.CercaSito(static_cast<float>(p.x()), static_cast<float>(p.y()));
    EXPECT_EQ(Nodi(), (QSet<int>{28290, 28512, 28291, 28734}));

    float TB, TC, TD;
    Spettro(50, 3, 2, TB, TC, TD);
    const ValoriNTC& c = CalcoliNTC();
    Vicino(0.12022, c.agNTC);
    Vicino(2.6264, c.FoNTC);
    Vicino(0.29444, c.TcStarNTC);
    // 1.40 - 0.40 * 2.6264 * 0.12022 = 1.274 is cut to the upper limit of 1.2. Cc is 1.10 *
    // 0.29444^-0.20 = 1.4047, hence TC = 0.41361.
    Vicino(1.2, c.CoeffSs);
    Vicino(1.4047, c.CoeffCc);
    Vicino(0.13787, TB);
    Vicino(0.41361, TC);
    Vicino(2.0809, TD);
    Vicino(0.14426, Sd(0, TB, TC, TD));
    Vicino(0.37890, Sd(0.3f, TB, TC, TD));
    Vicino(0.07531, Sd(TD, TB, TC, TD));

    // The flag goes in before Spettro runs again, because the vertical spectrum has its own corner
    // periods.
    Stato().SpettroVerticale = true;
    Spettro(50, 3, 2, TB, TC, TD);
    Vicino(0.05627, Sd(0, TB, TC, TD));
    // Plateau: 0.12022 * 1.35 * 2.6264 * sqrt(0.12022) = 0.1478, without the soil factor 1.2.
    Vicino(0.14780, Sd(0.1f, TB, TC, TD));
    // The falling branch would give 0.1478 * 0.15 = 0.0222, so the lower bound 0.2 * 0.12022 =
    // 0.024044 governs.
    Vicino(0.024044, Sd(1.0f, TB, TC, TD));
}

TEST_F(Sito, SardiniaIsAnIslandWithConstantHazard) {
    ASSERT_TRUE(r.LeggeIsole());
    const int k = r.Isole.Nomi.indexOf(QStringLiteral("Sardegna")) + 1;
    // An island needs no coordinates: choosing it puts its group's values straight into
    // SpettroNTC().
    r.ScegliIsola(k);
    EXPECT_EQ(r.iIsola, k);
    float TB, TC, TD;
    Spettro(50, 3, 1, TB, TC, TD);
    Vicino(0.05, CalcoliNTC().agNTC);
    // 0.2 s is on the plateau, so the value is 0.05 * 2.88.
    Vicino(0.144, Sd(0.2f, TB, TC, TD));
}

TEST_F(Sito, OutsideTheGridGivesZerosAndTheMessage) {
    // Filled beforehand so that the zeros below can only come from the search.
    for (int i = 1; i <= 9; ++i) SpettroNTC().agSito(i) = 0.3f;
    EXPECT_EQ(r.CercaSito(10.0f, 40.0f), RicercaSito::Esito::Esterno);
    EXPECT_EQ(msg.Conta(QStringLiteral("Sito esterno al reticolo")), 1);
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(SpettroNTC().agSito(i), 0.0f);
}

TEST_F(Sito, ZeroCoordinateMeansNoSearch) {
    SpettroNTC().agSito(7) = 0.3f;
    // One zero coordinate is enough to skip the search. Unlike a site outside the grid, this keeps
    // the old values and shows no message.
    EXPECT_EQ(r.CercaSito(0.0f, 42.0f), RicercaSito::Esito::NessunaRicerca);
    EXPECT_EQ(SpettroNTC().agSito(7), 0.3f);
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(Sito, MissingDataFileIsNamedAndNothingChanges) {
    QTemporaryDir vuota;
    RicercaSito s(vuota.path());
    SpettroNTC().agSito(7) = 0.3f;
    // A missing grid file counts as no search, not as an outside site, which would have cleared
    // agSito.
    EXPECT_EQ(s.CercaSito(13.0f, 42.0f), RicercaSito::Esito::NessunaRicerca);
    EXPECT_FALSE(s.LeggeComuni());
    EXPECT_FALSE(s.LeggeIsole());
    EXPECT_EQ(SpettroNTC().agSito(7), 0.3f);
    // Each of the three failed reads adds one message, in call order. This is an assertion because
    // the next lines index into the list.
    ASSERT_EQ(msg.registro.size(), 3u);
    EXPECT_TRUE(msg.registro[0].testo.contains(QLatin1String(FileReticoloNTC)));
    EXPECT_TRUE(msg.registro[1].testo.contains(QLatin1String(FileComuniNTC)));
    EXPECT_TRUE(msg.Contiene(QLatin1String(FileIsoleNTC)));
    EXPECT_TRUE(s.Catalogo.Regioni.isEmpty());
    EXPECT_TRUE(s.Isole.Nomi.isEmpty());
}

TEST_F(Sito, OkStoresTheSiteCancelKeepsTheOld) {
    SpettroNTC().TipoRicercaSito = 0;
    SpettroNTC().LongitudineSito = 13.0f;
    // Carica comes after the stored values are set, since it takes the working copy from them;
    // that is where the 13.0 checked at the end comes from.
    r.Carica();
    ASSERT_TRUE(r.LeggeComuni());
    r.Tipo = 1;
    r.iRegione = r.Catalogo.Regioni.indexOf(QStringLiteral("Lazio")) + 1;
    r.iProvincia = r.ProvinceDellaRegione(r.iRegione).indexOf(QStringLiteral("Roma")) + 1;
    r.iComune = r.ComuniDellaProvincia(r.iProvincia).indexOf(QStringLiteral("Roma")) + 1;
    EXPECT_EQ(SpettroNTC().TipoRicercaSito, 0); // nothing stored before OK
    r.Conferma(QStringLiteral("Roma"), QString());
    EXPECT_EQ(SpettroNTC().TipoRicercaSito, 1);
    // The abbreviation in brackets belongs to the selected province; only the bare name is passed
    // in.
    EXPECT_EQ(SpettroNTC().NomeComune, QStringLiteral("Roma (RM)"));
    EXPECT_EQ(SpettroNTC().LongitudineSito, 13.0f); // the working coordinates, not the municipality's
}

// A small grid written by the test: the quadrant rules and the scan window.
class GrigliaPiccola : public AmbienteSpettri {
protected:
    QTemporaryDir dir;
    // Opening for writing truncates the file, so a second call replaces the grid. Nodes are
    // written in the order given, without sorting, and the tests rely on that order.
    void Scrive(const QList<NodoReticolo>& nodi) {
        QFile f(QDir(dir.path()).filePath(FileReticoloNTC));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const NodoReticolo& n : nodi) f.write(CodificaNodo(n));
    }
    // The same values at all nine return periods, so any position can be checked. ag is in tenths
    // of g: 2 means 0.2 g.
    static NodoReticolo Nodo(int id, float lon, float lat, float ag) {
        NodoReticolo n;
        n.Id = id;
        n.Longitudine = lon;
        n.Latitudine = lat;
        for (int i = 0; i < 9; ++i) {
            n.agNodo[i] = ag;
            n.FoNodo[i] = 2.5f;
            n.TcStarNodo[i] = 0.3f;
        }
        return n;
    }
};

TEST_F(GrigliaPiccola, MeridianIsWestParallelIsNorthFirstOfEqualStays) {
    // Nodes 1 and 4 are both 0.05 degrees north of the site, so only the reading order decides
    // between them.
    Scrive({Nodo(1, 12.0f, 42.05f, 1), Nodo(2, 12.0f, 41.95f, 1), Nodo(3, 12.05f, 42.0f, 1),
            Nodo(4, 12.0f, 42.05f, 9) /* same place as 1, read later */});
    RicercaSito r(dir.path());
    r.LeggeTabellaSpettri(12.0f, 42.0f);
    EXPECT_EQ(r.NodiVicini[0].Id, 1); // on the meridian, north: NW
    EXPECT_EQ(r.NodiVicini[1].Id, 2); // SW
    EXPECT_EQ(r.NodiVicini[2].Id, 3); // on the parallel, east: NE
    EXPECT_EQ(r.NodiVicini[3].Id, 0);
}

TEST_F(GrigliaPiccola, ScanWindowAndStop) {
    // At exactly lon - 0.2 a node is not weighed; the first east of lon + 0.2 is.
    Scrive({Nodo(1, 11.75f, 42.1f, 1), Nodo(2, 12.3f, 42.1f, 1), Nodo(3, 12.35f, 41.9f, 1)});
    RicercaSito r(dir.path());
    // The window runs from 11.75 to 12.15. Node 2 at 12.3 is already past it but is still weighed
    // before the scan ends; node 3 would have filled the SE slot.
    r.LeggeTabellaSpettri(11.95f, 42.0f);
    EXPECT_EQ(r.NodiVicini[0].Id, 0);
    EXPECT_EQ(r.NodiVicini[2].Id, 2);
    EXPECT_EQ(r.NodiVicini[3].Id, 0); // the scan stopped at node 2
}

TEST_F(GrigliaPiccola, InsideWithTwoQuadrantsOnlyWhenANodeIsClose) {
    // Two nodes 0.005 and 0.015 degrees away: inverse-distance mean.
    Scrive({Nodo(1, 11.995f, 42.0f, 2), Nodo(2, 12.015f, 42.0f, 4)});
    RicercaSito r(dir.path());
    // Fewer than three quadrants are filled, but the nearest node is within 0.009 degrees, so the
    // site still counts as inside.
    EXPECT_EQ(r.CercaSito(12.0f, 42.0f), RicercaSito::Esito::Interno);
    const double d1 = RicercaSito::DistanzaNodo(12.0f, 42.0f, r.NodiVicini[0]);
    const double d2 = RicercaSito::DistanzaNodo(12.0f, 42.0f, r.NodiVicini[2]);
    // About (2 / 0.005 + 4 / 0.015) / (1 / 0.005 + 1 / 0.015) = 2.5 tenths of g, or 0.25 g. The
    // distances come from DistanzaNodo because single-precision coordinates are not exactly 0.005
    // and 0.015 apart.
    EXPECT_NEAR(SpettroNTC().agSito(1), (2 / d1 + 4 / d2) / (1 / d1 + 1 / d2) / 10, 1e-5);

    // The nearest node is now 0.01 degrees away, past the limit. The same object must read the
    // rewritten file, not reuse the earlier nodes.
    Scrive({Nodo(1, 11.99f, 42.0f, 2), Nodo(2, 12.015f, 42.0f, 4)});
    EXPECT_EQ(r.CercaSito(12.0f, 42.0f), RicercaSito::Esito::Esterno);
}

TEST_F(GrigliaPiccola, DamagedGridKeepsTheNodesReadBeforeTheDamage) {
    QFile f(QDir(dir.path()).filePath(FileReticoloNTC));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(CodificaNodo(Nodo(1, 11.99f, 42.01f, 2)));
    f.write(QByteArray(50, '\0'));
    // Closing flushes the data to disk before the search opens the file.
    f.close();
    RicercaSito r(dir.path());
    // Node 1 alone fills one quadrant at 0.0141 degrees, too far for an inside site, yet it stays
    // in its slot.
    EXPECT_EQ(r.CercaSito(12.0f, 42.0f), RicercaSito::Esito::Esterno);
    EXPECT_EQ(r.NodiVicini[0].Id, 1);
    EXPECT_TRUE(msg.Contiene(QStringLiteral("Damaged data file")));
}

TEST(PosizioneInLista, StoredPositionsPastTheListFallBack) {
    // Positions count from 1 and the last one is valid; zero, negative and too large values all
    // become 1.
    EXPECT_EQ(PosizioneInLista(0, 5), 1);
    EXPECT_EQ(PosizioneInLista(5, 5), 5);
    EXPECT_EQ(PosizioneInLista(6, 5), 1);
    EXPECT_EQ(PosizioneInLista(-3, 5), 1);
}

} // namespace
