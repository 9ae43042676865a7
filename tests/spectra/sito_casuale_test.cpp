// Random sites and spectra against a reference worked out here, in double
// precision, straight from the public tables (the project's CSV copies, not
// the files the build makes): nearest node of each quadrant, inverse-distance
// mean, log-log between return periods, soil and topography factors and the
// decree's spectral shapes; the island groups and the municipality catalogue
// checked entry by entry.
#include "AmbienteSpettri.h"

#include "spectra/CalcoloSpettro.h"
#include "spectra/DatiNTC.h"
#include "spectra/RicercaSito.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

using namespace brumak;
using namespace brumak::test;

namespace {

// Indexed from 0, while the program's site arrays start at 1. It must stay ascending, because
// CalcolaAtteso walks up it to find the interval.
constexpr double TRgriglia[9] = {30, 50, 72, 101, 140, 201, 475, 975, 2475};

// A node of the public table; coordinates rounded to singles, as the data file stores them.
struct NodoCsv {
    int id;
    float lon, lat;
    // Return period i takes three places: 3 * i for ag, 3 * i + 1 for F0 and 3 * i + 2 for Tc*.
    std::array<double, 27> v; // (ag in g/10, F0, Tc*) by return period
};

// Splits plainly at commas, with no support for quoted fields. A file that cannot be opened gives
// an empty list, which the size checks of the tests turn into a failure.
QList<QStringList> LeggeCsv(const QString& nome) {
    QFile f(DatoProgramma(QStringLiteral("ntc2008/") + nome));
    QList<QStringList> righe;
    if (!f.open(QIODevice::ReadOnly)) return righe;
    const QStringList linee = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Starts at 1 to skip the header; trimming also drops a carriage return at the end of the
    // line.
    for (int i = 1; i < linee.size(); ++i) righe.append(linee[i].trimmed().split(u','));
    return righe;
}

const std::vector<NodoCsv>& Reticolo() {
    // Read and sorted once, at the first call, then shared by the tests. The vector never changes
    // afterwards, so pointers to its nodes stay valid.
    static const std::vector<NodoCsv> nodi = [] {
        std::vector<NodoCsv> r;
        for (const QStringList& c : LeggeCsv(QStringLiteral("ntc2008_grid.csv"))) {
            NodoCsv n;
            n.id = c[0].toInt();
            n.lon = static_cast<float>(c[1].toDouble());
            n.lat = static_cast<float>(c[2].toDouble());
            for (int k = 0; k < 27; ++k) n.v[k] = c[3 + k].toDouble();
            r.push_back(n);
        }
        // The order of the scan: west to east, equal longitudes by identifier.
        std::sort(r.begin(), r.end(), [](const NodoCsv& a, const NodoCsv& b) {
            // The order matters twice: the scan stops at the first node past the window, and of
            // two equally distant nodes the first one read stays.
            return a.lon != b.lon ? a.lon < b.lon : a.id < b.id;
        });
        return r;
    }();
    return nodi;
}

// The site's parameters by return period (ag in g), or nothing outside the grid.
struct SitoAtteso {
    // Outside the grid the values below keep their zeros, which is also what the program must
    // store for such a site.
    bool interno = false;
    int quadranti = 0;
    double dMin = 1000;
    int id[4] = {0, 0, 0, 0}; // NW, SW, NE, SE
    double ag[9] = {}, Fo[9] = {}, Tc[9] = {};
};

// One pass keeps the nearest node of each quadrant, then decides whether the site is inside, and
// only then averages. Quadrant counts, distances and node ids are filled for outside sites too, so
// they can be compared as well.
SitoAtteso CercaAtteso(float lon, float lat) {
    SitoAtteso s;
    const std::vector<NodoCsv>& g = Reticolo();
    // Single precision, like the coordinates, so that a node right at the limit falls on the same
    // side as in a single-precision search.
    const float lonMin = lon - 0.2f, lonMax = lon + 0.2f;
    // A node one degree away or farther never fills a slot.
    double best[4] = {1, 1, 1, 1};
    const NodoCsv* slot[4] = {};
    for (const NodoCsv& n : g) {
        if (n.lon > lonMin) {
            const double dx = double(lon) - n.lon, dy = double(lat) - n.lat;
            // Worked out in double but rounded to single before comparing, so distances that are
            // equal in single precision count as ties.
            const double d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
            // West and north include the axes. For a site at 12.0, 42.0 a node at 12.0, 42.05 goes
            // to slot 0 and one at 12.05, 42.0 to slot 2.
            const int k = n.lon <= lon ? (n.lat >= lat ? 0 : 1) : (n.lat >= lat ? 2 : 3);
            // Strictly less, so the first of equally near nodes is kept.
            if (d < best[k]) {
                best[k] = d;
                slot[k] = &n;
            }
        }
        // Tested after weighing, so the first node east of the window can still fill a slot.
        if (n.lon > lonMax) break;
    }
    for (int k = 0; k < 4; ++k)
        if (slot[k]) {
            ++s.quadranti;
            s.dMin = std::min(s.dMin, best[k]);
            s.id[k] = slot[k]->id;
        }
    // Three quadrants are enough at any distance found; with one or two, the nearest node must be
    // within 0.009 degrees.
    s.interno = s.quadranti >= 3 || (s.quadranti >= 1 && s.dMin < 0.009);
    if (!s.interno) return s;
    double W = 0, somma[27] = {};
    for (int k = 0; k < 4; ++k) {
        if (!slot[k]) continue;
        if (best[k] < 1e-5) { // on the node: its own values
            // The copy overwrites whatever earlier quadrants had added to the sums, and a weight
            // of 1 makes the division below leave the node's values as they are.
            W = 1;
            std::copy(slot[k]->v.begin(), slot[k]->v.end(), somma);
            break;
        }
        W += 1 / best[k];
        for (int j = 0; j < 27; ++j) somma[j] += slot[k]->v[j] / best[k];
    }
    for (int i = 0; i < 9; ++i) {
        // The further division by 10 turns tenths of g into g.
        s.ag[i] = somma[3 * i] / W / 10;
        s.Fo[i] = somma[3 * i + 1] / W;
        s.Tc[i] = somma[3 * i + 2] / W;
    }
    return s;
}

// The decree's spectrum of a site, worked out in double precision.
struct SpettroAtteso {
    int TR;
    double ag, Fo, Tc, Ss, Cc, ST, S, TB, TC, TD;
    bool verticale;
    int sl;
    double eta;

    double Sd(double T) const {
        // The vertical amplification depends on ag as well: for F0 2.6264 and ag 0.12022 it is
        // 1.229.
        const double F = verticale ? 1.35 * Fo * std::sqrt(ag) : Fo;
        const double a = ag * S * eta * F;
        double v;
        // At T = 0 this leaves a / (eta * Fo), which for the horizontal spectrum is ag * S
        // whatever q is.
        if (T < TB) v = a * (T / TB + 1 / (eta * Fo) * (1 - T / TB));
        else if (T < TC) v = a;
        else if (T < TD) v = a * TC / T;
        else v = a * TC * TD / (T * T);
        // The lower bound applies to limit states 3 and 4 only; 1 and 2 may fall below 0.2 * ag.
        if (sl >= 3) v = std::max(v, 0.2 * ag);
        return v;
    }
};

// A straight line on logarithmic axes: it returns p1 at TR1 and p2 at TR2. For TR 949 between 475
// and 975 the exponent is 0.692 / 0.719 = 0.962.
double LogLog(double p1, double p2, double TR, double TR1, double TR2) {
    // A zero start value would be divided by in the ratio.
    if (p1 == 0) return 0;
    return p1 * std::pow(p2 / p1, std::log(TR / TR1) / std::log(TR2 / TR1));
}

// Takes the nine site values with ag in g. They must come from an inside site: a zero Tc* would go
// to a negative power in the soil factors.
SpettroAtteso CalcolaAtteso(const double ag9[9], const double Fo9[9], const double Tc9[9], double VR, int sl,
                            int suolo, int topo, double hH, bool verticale, double q) {
    // The leading zero lets sl, from 1 to 4, be used directly as the index.
    static const double P[5] = {0, 0.81, 0.63, 0.10, 0.05};
    SpettroAtteso e{};
    e.verticale = verticale;
    e.sl = sl;
    e.eta = 1 / q;
    const double tr = -VR / std::log(1 - P[sl]);
    // VR 50 with sl 3 gives 474.56 and so 475. The ends are cut: VR 5 with sl 1 gives 3 and
    // becomes 30, VR 2000 with sl 4 becomes 2475.
    e.TR = std::clamp(static_cast<int>(std::lround(tr)), 30, 2475);
    // The clamp above guarantees that the walk ends by i = 8. A TR equal to a table value ends its
    // interval: 475 stops at i = 6, between 201 and 475, with exponent 1.
    int i = 1;
    while (e.TR > TRgriglia[i]) ++i;
    e.ag = LogLog(ag9[i - 1], ag9[i], e.TR, TRgriglia[i - 1], TRgriglia[i]);
    // F0 is never taken below 2.2, and the raised value also enters the soil factor.
    e.Fo = std::max(2.2, LogLog(Fo9[i - 1], Fo9[i], e.TR, TRgriglia[i - 1], TRgriglia[i]));
    e.Tc = LogLog(Tc9[i - 1], Tc9[i], e.TR, TRgriglia[i - 1], TRgriglia[i]);
    const double FoAg = e.Fo * e.ag;
    switch (suolo) {
    case 1: e.Ss = 1; e.Cc = 1; break;
    case 2: e.Ss = std::clamp(1.40 - 0.40 * FoAg, 1.0, 1.2); e.Cc = 1.10 * std::pow(e.Tc, -0.20); break;
    case 3: e.Ss = std::clamp(1.70 - 0.60 * FoAg, 1.0, 1.5); e.Cc = 1.05 * std::pow(e.Tc, -0.33); break;
    case 4: e.Ss = std::clamp(2.40 - 1.50 * FoAg, 0.9, 1.8); e.Cc = 1.25 * std::pow(e.Tc, -0.50); break;
    case 5: e.Ss = std::clamp(2.00 - 1.10 * FoAg, 1.0, 1.6); e.Cc = 1.15 * std::pow(e.Tc, -0.40); break;
    }
    // Comes after the switch to override the soil's Ss. Cc needs no reset, since the vertical
    // corner periods do not use it.
    if (verticale) e.Ss = 1;
    // Categories 2 and 3 share the same factor. With hH 0.5 they give 1.1 and category 4 gives
    // 1.2.
    e.ST = topo == 1 ? 1 : topo == 4 ? 1 + 0.4 * hH : 1 + 0.2 * hH;
    e.S = e.Ss * e.ST;
    if (verticale) {
        e.TB = 0.05;
        e.TC = 0.15;
        e.TD = 1.0;
    } else {
        e.TC = e.Cc * e.Tc;
        e.TB = e.TC / 3;
        e.TD = 4 * e.ag + 1.6;
    }
    return e;
}

// The small absolute term lets values match when the expected one is zero, as at sites outside the
// grid, and absorbs rounding on tiny numbers.
bool ViciniRel(double atteso, double v, double rel) { return std::abs(v - atteso) <= rel * std::abs(atteso) + 1e-7; }
// Single-precision results against the double-precision reference.
bool Vicini(double atteso, double v) { return ViciniRel(atteso, v, 2e-5); }

class SitoCasuale : public AmbienteSpettri {
protected:
    RicercaSito r{CartellaBin()};

    void SetUp() override {
        AmbienteSpettri::SetUp();
        // Stops a test when the table was not read; with an empty one, size() - 1 in the random
        // index ranges would wrap around.
        ASSERT_EQ(Reticolo().size(), 10751u);
    }

    // The program's site against the reference; returns whether it is inside.
    bool ConfrontaSito(float lon, float lat) {
        const SitoAtteso a = CercaAtteso(lon, lat);
        const RicercaSito::Esito e = r.CercaSito(lon, lat);
        // Either of the other two outcomes counts as not inside.
        EXPECT_EQ(e == RicercaSito::Esito::Interno, a.interno) << lon << ", " << lat;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(r.NodiVicini[k].Id, a.id[k]) << "slot " << k + 1 << " at " << lon << ", " << lat;
        const DatiSpettroNTC& d = SpettroNTC();
        // Run for outside sites too, where the expected values are zeros, so this also checks that
        // the values of the previous site were cleared.
        for (int i = 1; i <= 9; ++i) {
            EXPECT_PRED2(Vicini, a.ag[i - 1], d.agSito(i)) << "ag TR " << TRgriglia[i - 1] << " at " << lon << ", " << lat;
            EXPECT_PRED2(Vicini, a.Fo[i - 1], d.FoSito(i)) << "Fo TR " << TRgriglia[i - 1] << " at " << lon << ", " << lat;
            EXPECT_PRED2(Vicini, a.Tc[i - 1], d.TcStarSito(i)) << "Tc* TR " << TRgriglia[i - 1] << " at " << lon << ", " << lat;
        }
        return a.interno;
    }

    // The spectrum table of the current site for random inputs against the reference.
    void ConfrontaSpettro(std::mt19937& rng) {
        std::uniform_int_distribution<int> VRs(5, 400), sls(1, 4), suoli(1, 5), topi(1, 4), due(0, 1);
        std::uniform_real_distribution<double> u(0, 1);
        // The draws happen in the order written, so a fixed seed always gives the same cases.
        const int VR = VRs(rng), sl = sls(rng), suolo = suoli(rng), topo = topi(rng);
        const float hH = static_cast<float>(u(rng));
        const bool verticale = due(rng) == 1;
        // About half the cases use q = 1, the rest a value between 1 and 5.
        const float q = due(rng) ? 1.0f : static_cast<float>(1 + 4 * u(rng));
        const double P[5] = {0, 0.81, 0.63, 0.10, 0.05};
        const double tr = -VR / std::log(1 - P[sl]);
        // Near a half, single and double precision may round to different years. The case is
        // dropped before any shared state is touched.
        if (std::abs(tr - std::floor(tr) - 0.5) < 1e-3) return; // a half: the rounding is not the point here

        DatiSpettroNTC& d = SpettroNTC();
        double ag9[9], Fo9[9], Tc9[9];
        // The input is what the program stored, already compared by ConfrontaSito, so a mismatch
        // below points at the spectrum and not at the site search.
        for (int i = 1; i <= 9; ++i) {
            ag9[i - 1] = d.agSito(i);
            Fo9[i - 1] = d.FoSito(i);
            Tc9[i - 1] = d.TcStarSito(i);
        }
        const SpettroAtteso e = CalcolaAtteso(ag9, Fo9, Tc9, VR, sl, suolo, topo, hH, verticale, q);

        // 0 selects the NTC spectrum; the OPCM test sets 1. The state and the site inputs must all
        // be in place before CalcolaParametriNTC.
        Stato().NormativaSpettro = 0;
        Stato().SpettroVerticale = verticale;
        d.PeriodoVR = static_cast<float>(VR);
        d.StatoLimite = sl;
        d.CategoriaSuoloNTC = suolo;
        d.CategoriaTopografica = topo;
        d.hSuH = hH;
        CalcoloSpettro c;
        CalcolaParametriNTC();
        // The table is built from the corner periods and q held in the object, so these are set
        // before CalcolaTabellaSpettro.
        PeriodiSpettroNTC(c.TB, c.TC, c.TD);
        c.q = q;
        c.CalcolaTabellaSpettro(20);

        const ValoriNTC& v = CalcoliNTC();
        // Called only when a check fails, because the text streamed into an expectation is not
        // evaluated otherwise.
        const auto caso = [&] {
            return QStringLiteral("VR %1 SL %2 soil %3 T%4 h/H %5 %6 q %7")
                .arg(VR).arg(sl).arg(suolo).arg(topo).arg(hH).arg(verticale ? "vertical" : "horizontal").arg(q)
                .toStdString();
        };
        EXPECT_EQ(v.TempoRitorno, e.TR) << caso();
        EXPECT_PRED2(Vicini, e.ag, v.agNTC) << caso();
        EXPECT_PRED2(Vicini, e.Fo, v.FoNTC) << caso();
        EXPECT_PRED2(Vicini, e.Tc, v.TcStarNTC) << caso();
        EXPECT_PRED2(Vicini, e.S, v.CoeffS) << caso();
        EXPECT_PRED2(Vicini, e.TB, c.TB) << caso();
        EXPECT_PRED2(Vicini, e.TC, c.TC) << caso();
        EXPECT_PRED2(Vicini, e.TD, c.TD) << caso();
        ASSERT_GE(c.nPunti, 21);
        // The table must hold the corners themselves, plus the middle of the rising branch and of
        // the plateau, so that a plot does not cut them off.
        for (double Tk : {e.TB, e.TB / 2, e.TC, (e.TB + e.TC) / 2, e.TD}) {
            bool trovato = false;
            for (int i = 1; i <= c.nPunti; ++i) trovato = trovato || ViciniRel(Tk, c.Periodi(i), 1e-6);
            EXPECT_TRUE(trovato) << "corner " << Tk << " missing, " << caso();
        }
        for (int i = 1; i <= c.nPunti; ++i) {
            // Strictly rising, so a regular step that falls on a corner must not appear twice. The
            // first test keeps period 0 from being read.
            ASSERT_TRUE(i == 1 || c.Periodi(i) > c.Periodi(i - 1)) << caso();
            // The reference is evaluated at the program's own period, so rounding of the period
            // does not count as an error.
            EXPECT_PRED2(Vicini, e.Sd(c.Periodi(i)), c.ValoriSpettro(i)) << "T " << c.Periodi(i) << ", " << caso();
        }
    }
};

TEST_F(SitoCasuale, RandomPointsOverTheCountryAndTheirSpectra) {
    std::mt19937 rng(20081);
    // The box takes in sea and land beyond the border, which gives the outside cases.
    std::uniform_real_distribution<double> lon(6.3, 18.8), lat(36.4, 47.2);
    int interni = 0, esterni = 0;
    for (int k = 0; k < 400; ++k) {
        const float x = static_cast<float>(lon(rng)), y = static_cast<float>(lat(rng));
        if (ConfrontaSito(x, y)) {
            ++interni;
            // Only for inside sites: zero parameters give no spectrum to compare.
            ConfrontaSpettro(rng);
        } else {
            ++esterni;
        }
        // One bad site can report up to 32 mismatches, so the loop ends at the first site that
        // fails.
        if (HasFailure()) return;
    }
    // Both outcomes were exercised.
    EXPECT_GT(interni, 100);
    EXPECT_GT(esterni, 50);
}

TEST_F(SitoCasuale, PointsOnNodesOnTheirMeridiansAndCloseToThem) {
    const std::vector<NodoCsv>& g = Reticolo();
    std::mt19937 rng(3274);
    std::uniform_int_distribution<size_t> quale(0, g.size() - 1);
    // Offsets reach past 0.009 degrees on both sides, so both near and farther sites occur around
    // a node.
    std::uniform_real_distribution<double> poco(-0.012, 0.012);
    for (int k = 0; k < 150; ++k) {
        const NodoCsv& n = g[quale(rng)];
        // On the node, on its meridian, on its parallel, and a little off it.
        ConfrontaSito(n.lon, n.lat);
        // Keeps the longitude exactly equal to the node's, which tests that the meridian counts as
        // west; the next line does the same for the parallel and north.
        ConfrontaSito(n.lon, n.lat + static_cast<float>(poco(rng)));
        ConfrontaSito(n.lon + static_cast<float>(poco(rng)), n.lat);
        ConfrontaSito(n.lon + static_cast<float>(poco(rng)), n.lat + static_cast<float>(poco(rng)));
        if (HasFailure()) return;
    }
}

// Just off the nodes on the border of the grid: one or two quadrants, inside
// only within 0.009 degrees of a node.
TEST_F(SitoCasuale, EdgeOfTheGrid) {
    const std::vector<NodoCsv>& g = Reticolo();
    std::mt19937 rng(2008);
    std::uniform_int_distribution<size_t> quale(0, g.size() - 1);
    // The distance from the node straddles the 0.009 limit, so both outcomes turn up.
    std::uniform_real_distribution<double> passo(0.002, 0.016), angolo(0, 2 * 3.14159265358979);
    int dentro = 0, fuori = 0;
    // Nodes are drawn from the whole grid and many tries are rejected, hence the high limit on
    // attempts for 200 useful sites.
    for (int k = 0; k < 20000 && dentro + fuori < 200; ++k) {
        const NodoCsv& n = g[quale(rng)];
        const double r = passo(rng), a = angolo(rng);
        const float x = n.lon + static_cast<float>(r * std::cos(a)), y = n.lat + static_cast<float>(r * std::sin(a));
        const SitoAtteso e = CercaAtteso(x, y);
        // With three quadrants the distance no longer decides. Distances too close to 0.009 are
        // left out because rounding could tip them either way.
        if (e.quadranti > 2 || std::abs(e.dMin - 0.009) < 1e-5) continue;
        (ConfrontaSito(x, y) ? dentro : fuori)++;
        if (HasFailure()) return;
    }
    EXPECT_GT(dentro, 30);
    EXPECT_GT(fuori, 30);
}

TEST_F(SitoCasuale, MunicipalitiesFromTheCatalogue) {
    ASSERT_TRUE(r.LeggeComuni());
    const QList<QStringList> comuni = LeggeCsv(QStringLiteral("comuni_italiani.csv"));
    ASSERT_EQ(comuni.size(), 7978);
    std::mt19937 rng(7978);
    std::uniform_int_distribution<qsizetype> quale(0, comuni.size() - 1);
    int interni = 0;
    for (int k = 0; k < 300; ++k) {
        const QStringList& c = comuni[quale(rng)]; // istat, name, region, key, province, lat, lon
        const QString& nome = c[1];
        const int regione = r.Catalogo.Regioni.indexOf(c[2]) + 1;
        ASSERT_GT(regione, 0) << qPrintable(c[2]);
        // Region, province, municipality in this order: each list depends on the choice before it,
        // and the abbreviations checked below belong to the region just listed.
        const int provincia = r.ProvinceDellaRegione(regione).indexOf(c[4]) + 1;
        ASSERT_GT(provincia, 0) << qPrintable(c[4]);
        EXPECT_EQ(r.SigleProvinceCorrenti.value(provincia - 1), c[3]);
        const int comune = r.ComuniDellaProvincia(provincia).indexOf(nome) + 1;
        ASSERT_GT(comune, 0) << qPrintable(nome);
        const QPointF p = r.CoordinateComuni[comune - 1];
        // The CSV has latitude before longitude, so x comes from column 6 and y from column 5.
        const float x = static_cast<float>(c[6].toDouble()), y = static_cast<float>(c[5].toDouble());
        // Exact equality is meant: both sides are the same decimal figure rounded to single.
        ASSERT_EQ(static_cast<float>(p.x()), x) << qPrintable(nome);
        ASSERT_EQ(static_cast<float>(p.y()), y) << qPrintable(nome);
        if (ConfrontaSito(x, y)) ++interni;
        if (HasFailure()) return;
    }
    EXPECT_GT(interni, 250); // the few outside are small islands off the grid
}

TEST_F(SitoCasuale, EveryIslandTakesItsGroupsValues) {
    ASSERT_TRUE(r.LeggeIsole());
    const QList<QStringList> righe = LeggeCsv(QStringLiteral("ntc2008_islands.csv"));
    // Five groups of nine return periods, one row each.
    ASSERT_EQ(righe.size(), 45);
    int isole = 0;
    for (int g = 0; g < 5; ++g) {
        // Every group lists its islands in the second column, separated by slashes; the first row
        // of the group is enough.
        const QStringList nomi = righe[9 * g][1].split(u'/');
        for (const QString& nome : nomi) {
            const int k = r.Isole.Nomi.indexOf(nome.trimmed()) + 1;
            ASSERT_GT(k, 0) << qPrintable(nome);
            ++isole;
            r.ScegliIsola(k);
            double ag9[9], Fo9[9], Tc9[9];
            for (int i = 1; i <= 9; ++i) {
                // For g = 2 and i = 7 this is row 24. The check after it makes sure the rows
                // follow the order of the return periods.
                const QStringList& c = righe[9 * g + i - 1];
                ASSERT_EQ(c[2].toInt(), TRgriglia[i - 1]);
                ag9[i - 1] = c[3].toDouble() / 10;
                Fo9[i - 1] = c[4].toDouble();
                Tc9[i - 1] = c[5].toDouble();
                EXPECT_PRED2(Vicini, ag9[i - 1], SpettroNTC().agSito(i)) << qPrintable(nome);
                EXPECT_PRED2(Vicini, Fo9[i - 1], SpettroNTC().FoSito(i)) << qPrintable(nome);
                EXPECT_PRED2(Vicini, Tc9[i - 1], SpettroNTC().TcStarSito(i)) << qPrintable(nome);
            }
        }
    }
    // Every name was found above, so an equal count means the program's list has no island beyond
    // those in the table.
    EXPECT_EQ(isole, r.Isole.Nomi.size());
}

// Return periods between the grid's, for every limit state and reference
// periods from 1 to 2000 years, on a real node's values.
TEST_F(SitoCasuale, ReturnPeriodsBetweenTheGridOnes) {
    const NodoCsv& n = Reticolo()[Reticolo().size() / 2];
    // Searching right on the node puts its unweighted values in SpettroNTC(), so the reference can
    // take the same ones from the CSV.
    ConfrontaSito(n.lon, n.lat);
    double ag9[9], Fo9[9], Tc9[9];
    for (int i = 0; i < 9; ++i) {
        ag9[i] = n.v[3 * i] / 10;
        Fo9[i] = n.v[3 * i + 1];
        Tc9[i] = n.v[3 * i + 2];
    }
    SpettroNTC().CategoriaSuoloNTC = 1;
    SpettroNTC().CategoriaTopografica = 1;
    // The shortest VR falls below 30 years and the longest go past 2475 for some limit states, so
    // both ends of the clamp are covered too.
    for (int sl = 1; sl <= 4; ++sl)
        for (int VR : {1, 10, 20, 35, 50, 75, 100, 150, 200, 300, 500, 750, 1000, 1500, 2000}) {
            SpettroNTC().PeriodoVR = static_cast<float>(VR);
            SpettroNTC().StatoLimite = sl;
            CalcolaParametriNTC();
            const SpettroAtteso e = CalcolaAtteso(ag9, Fo9, Tc9, VR, sl, 1, 1, 0, false, 1);
            EXPECT_EQ(CalcoliNTC().TempoRitorno, e.TR) << "VR " << VR << " SL " << sl;
            EXPECT_PRED2(Vicini, e.ag, CalcoliNTC().agNTC) << "VR " << VR << " SL " << sl;
            EXPECT_PRED2(Vicini, e.Fo, CalcoliNTC().FoNTC) << "VR " << VR << " SL " << sl;
            EXPECT_PRED2(Vicini, e.Tc, CalcoliNTC().TcStarNTC) << "VR " << VR << " SL " << sl;
        }
}

// OPCM 3274: every zone and soil, SLU with random q and SLD, against the ordinance.
TEST_F(SitoCasuale, OpcmZonesSoilsAndBehaviourFactors) {
    // Position 0 is unused, because zones and soils are numbered from 1.
    const double agZona[5] = {0, 0.35, 0.25, 0.15, 0.05};
    // Each row holds S, TB, TC and TD.
    const double suolo[4][4] = {{}, {1.0, 0.15, 0.40, 2.0}, {1.25, 0.15, 0.50, 2.0}, {1.35, 0.20, 0.80, 2.0}};
    std::mt19937 rng(3274);
    std::uniform_real_distribution<double> u(0, 1);
    Stato().NormativaSpettro = 1;
    for (int k = 0; k < 200; ++k) {
        // The zone changes at every step, the soil every 4 and the limit state every 12, so 24
        // steps cover all combinations. For k = 17 this gives zone 2, soil 2 and SLD.
        const int z = 1 + k % 4, s = 1 + (k / 4) % 3;
        const bool sld = (k / 12) % 2 == 1;
        CalcoloSpettro c;
        Stato().SpettroSLD = sld ? 1 : 0;
        c.AccelerazioneZonaOPCM(z);
        c.ParametriSuoloOPCM(s);
        c.q = static_cast<float>(1 + 5 * u(rng));
        c.CalcolaTabellaSpettro(20);
        const double ag = agZona[z], S = suolo[s][0], TB = suolo[s][1], TC = suolo[s][2], TD = suolo[s][3];
        // The random q is set in the object for SLD as well, but must have no effect there.
        const double q = sld ? 1 : c.q;
        for (int i = 1; i <= c.nPunti; ++i) {
            const double T = c.Periodi(i);
            double v = T < TB   ? ag * S * (1 + T / TB * (2.5 / q - 1))
                       : T < TC ? ag * S * 2.5 / q
                       : T < TD ? ag * S * 2.5 / q * TC / T
                                : ag * S * 2.5 / q * TC * TD / (T * T);
            // SLD divides the elastic spectrum by 2.5 and has no lower bound. In zone 1 on soil 1
            // the plateau 0.35 * 2.5 = 0.875 becomes 0.35, while SLU never goes below 0.07.
            v = sld ? v / 2.5 : std::max(v, 0.2 * ag);
            EXPECT_PRED2(Vicini, v, c.ValoriSpettro(i)) << "zone " << z << " soil " << s << (sld ? " SLD" : " SLU")
                                                        << " q " << c.q << " T " << T;
        }
    }
}

} // namespace
