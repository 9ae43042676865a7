// A three-storey shear frame under an NTC 2008 design spectrum, end to end:
// the site parameters, the spectrum table as the spectrum window hands it to
// the analysis, the frequencies and participation, the scaled modes, the
// signed SRSS and the spectral load cases, against the chain of closed
// forms worked out here.
#include "solver/ModelloAnalisi.h"

#include "model/SpettroNTCRecord.h"
#include "solver/Frequenze.h"
#include "spectra/CalcoloSpettro.h"
#include "spectra/NTC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace brumak::test {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double g = 9.81;

// Site values on the nine grid periods: only 475 and 975 years are read
// for VR = 100 years at SLV (TR = 949).
const float agSito[9] = {0.04f, 0.05f, 0.06f, 0.07f, 0.08f, 0.1f, 0.2f, 0.26f, 0.35f};
const float FoSito[9] = {2.5f, 2.5f, 2.5f, 2.45f, 2.45f, 2.42f, 2.4f, 2.45f, 2.5f};
const float TcSito[9] = {0.25f, 0.26f, 0.27f, 0.28f, 0.28f, 0.29f, 0.3f, 0.32f, 0.34f};

// The design spectrum worked out from the code's formulas.
struct SpettroAtteso {
    double ag, Fo, Tc, Ss, Cc, ST, S, TB, TC, TD, eta;
    double Sd(double T) const {
        const double a = ag * S * eta * Fo;
        double v;
        if (T < TB)
            v = ag * S * eta * Fo * (T / TB + 1 / (eta * Fo) * (1 - T / TB));
        else if (T < TC)
            v = a;
        else if (T < TD)
            v = a * TC / T;
        else
            v = a * TC * TD / (T * T);
        return std::max(v, 0.2 * ag); // SLV
    }
};

SpettroAtteso Atteso(double q) {
    SpettroAtteso s{};
    const double TR = 949; // -100 / ln(0.9) = 949.1
    const double x = std::log(TR / 475) / std::log(975.0 / 475);
    s.ag = 0.2 * std::pow(0.26 / 0.2, x);
    s.Fo = 2.4 * std::pow(2.45 / 2.4, x);
    s.Tc = 0.3 * std::pow(0.32 / 0.3, x);
    // Soil C, T2 with h/H = 0.5.
    s.Ss = std::clamp(1.70 - 0.60 * s.Fo * s.ag, 1.0, 1.5);
    s.Cc = 1.05 * std::pow(s.Tc, -0.33);
    s.ST = 1 + 0.2 * 0.5;
    s.S = s.Ss * s.ST;
    s.TC = s.Cc * s.Tc;
    s.TB = s.TC / 3;
    s.TD = 4 * s.ag + 1.6;
    s.eta = 1 / q;
    return s;
}

class SpettroTelaioNTC : public ModelloAnalisi {
protected:
    void SetUp() override {
        ModelloAnalisi::SetUp();
        SpettroNTC().Azzera();
        CalcoliNTC() = ValoriNTC();
    }
    void TearDown() override {
        SpettroNTC().Azzera();
        CalcoliNTC() = ValoriNTC();
        ModelloAnalisi::TearDown();
    }
    // The spectrum window's reading of the NTC inputs and its table, and
    // what its Close button hands to the analysis.
    static void SpettroDaFinestra(double q, int punti) {
        auto& d = SpettroNTC();
        d.agSito.ReDim(1, 9);
        d.FoSito.ReDim(1, 9);
        d.TcStarSito.ReDim(1, 9);
        for (int i = 1; i <= 9; ++i) {
            d.agSito(i) = agSito[i - 1];
            d.FoSito(i) = FoSito[i - 1];
            d.TcStarSito(i) = TcSito[i - 1];
        }
        d.PeriodoVR = 100;
        d.StatoLimite = 3;
        d.CategoriaSuoloNTC = 3;
        d.CategoriaTopografica = 2;
        d.hSuH = 0.5f;
        auto& s = Stato();
        s.NormativaSpettro = 0;
        s.SpettroVerticale = 0;
        CalcoloSpettro c;
        CalcolaParametriNTC();
        PeriodiSpettroNTC(c.TB, c.TC, c.TD);
        c.q = static_cast<float>(q);
        c.CalcolaTabellaSpettro(punti);
        s.nSpettro = c.nPunti;
        s.TabellaSpettro.ReDim(0, s.nSpettro, 0, 2);
        for (int i = 1; i <= s.nSpettro; ++i) {
            s.TabellaSpettro(i, 1) = c.Periodi(i);
            s.TabellaSpettro(i, 2) = c.ValoriSpettro(i);
        }
    }
};

TEST_F(SpettroTelaioNTC, ThreeStoreyShearFrameUnderTheSitesDesignSpectrum) {
    const double q = 2, m = 20000, h = 3, T1 = 0.6;
    const SpettroAtteso sp = Atteso(q);
    SpettroDaFinestra(q, 20);
    auto& s = Stato();
    EXPECT_EQ(CalcoliNTC().TempoRitorno, 949);

    // The table: 0 to 4 s every 0.2 s with TB, TB/2, TC, (TC + TB)/2, TD in place.
    std::vector<double> T;
    for (int i = 0; i <= 20; ++i) T.push_back(0.2 * i);
    for (double p : {sp.TB, sp.TB / 2, sp.TC, (sp.TC + sp.TB) / 2, sp.TD}) T.push_back(p);
    std::sort(T.begin(), T.end());
    ASSERT_EQ(s.nSpettro, static_cast<int>(T.size()));
    for (int i = 1; i <= s.nSpettro; ++i) {
        const double t = T[static_cast<std::size_t>(i - 1)];
        EXPECT_NEAR(s.TabellaSpettro(i, 1), t, 2e-6) << i;
        EXPECT_NEAR(s.TabellaSpettro(i, 2), sp.Sd(t), 2e-5 * sp.Sd(t)) << "T " << t;
    }
    auto interpolata = [&](double t) {
        std::size_t i = 1;
        while (i + 1 < T.size() && t > T[i]) ++i;
        return sp.Sd(T[i - 1]) + (sp.Sd(T[i]) - sp.Sd(T[i - 1])) * (t - T[i - 1]) / (T[i] - T[i - 1]);
    };

    // Three equal storeys of equal masses, rotations and shortening held:
    // omega_j^2 = 4 k / m sin^2((2j - 1) pi / 14), phi_j(i) = sin((2j - 1) i pi / 7).
    const double w1 = 2 * Pi / T1;
    const double k = w1 * w1 * m / (4 * std::pow(std::sin(Pi / 14), 2));
    const double EI = k * h * h * h / 12;
    Sezione(1, 1.0, 1e3, EI);
    Nodo(0, 0, 1, 1, 1);
    for (int p = 1; p <= 3; ++p) Nodo(0, p * h, 0, 1, 1)->MassX = m;
    for (int p = 1; p <= 3; ++p) Elemento_(p, p + 1);
    double omega[3], phi[3][3], L[3];
    for (int j = 0; j < 3; ++j) {
        omega[j] = 2 * std::sqrt(k / m) * std::sin((2 * j + 1) * Pi / 14);
        double norma = 0;
        for (int i = 0; i < 3; ++i) {
            phi[j][i] = std::sin((2 * j + 1) * (i + 1) * Pi / 7);
            norma += m * phi[j][i] * phi[j][i];
        }
        L[j] = 0;
        for (int i = 0; i < 3; ++i) {
            phi[j][i] /= std::sqrt(norma);
            L[j] += m * phi[j][i];
        }
    }
    // The periods fall on three branches: past TC, the plateau, below TB.
    ASSERT_GT(2 * Pi / omega[0], sp.TC);
    ASSERT_LT(2 * Pi / omega[1], sp.TC);
    ASSERT_GT(2 * Pi / omega[1], sp.TB);
    ASSERT_LT(2 * Pi / omega[2], sp.TB);

    s.DirezionePartecipazione = Vettore<double>{1, 1, 0};
    s.nModi = 3;
    s.TipoAnalisi = AnalisiFrequenze;
    EseguiAnalisi();
    ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join('|').toStdString();
    ASSERT_EQ(s.nModi, 3);
    double modo[3][3];
    double somma = 0;
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(s.Autovalori(j + 1), omega[j] / (2 * Pi), 1e-9 * omega[j]);
        EXPECT_NEAR(s.PartecipazioneFrequenze(j + 1), L[j] * L[j] / (3 * m), 1e-9) << j;
        somma += s.PartecipazioneFrequenze(j + 1);
        for (int i = 0; i < 3; ++i) modo[j][i] = Spost(4 + 3 * i, j + 1);
    }
    EXPECT_NEAR(somma, 1.0, 1e-9);

    // Direction (3, 4): the unit direction takes 0.6 of every mass, and its
    // length 5 multiplies every amplitude.
    s.DirezioneSpettro = Vettore<double>{1, 3, 4};
    s.ModiInclusi.ReDim(1, 3);
    for (int j = 1; j <= 3; ++j) s.ModiInclusi(j) = true;
    s.CombinaSRSS = 1;
    s.CreaLoadCasesSpettrali = 1;
    const int casi = s.nLoadCases;
    s.TipoAnalisi = AnalisiSpettrale;
    EseguiAnalisi();
    ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join('|').toStdString();
    ASSERT_EQ(s.nSoluzioni, 4);
    ASSERT_EQ(s.nLoadCases, casi + 3);
    EXPECT_EQ(s.ModoDominante, 1);
    double u[3][3];
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j + 1);
        const double Sd = interpolata(2 * Pi / omega[j]);
        EXPECT_NEAR(s.SdModi(j + 1), Sd, 1e-5 * Sd);
        EXPECT_NEAR(s.PartecipazioneSpettrale(j + 1), L[j] * L[j] / (3 * m), 1e-9);
        const double A = std::abs(0.6 * L[j]) * 5;
        const double ampiezza = Sd * g * A / (omega[j] * omega[j]);
        // The program's shape, its sign included, times the amplitude.
        const double segno = modo[j][2] * phi[j][2] < 0 ? -1 : 1;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(modo[j][i], segno * phi[j][i], 1e-9 / std::sqrt(m)) << i;
            u[j][i] = ampiezza * segno * phi[j][i];
            EXPECT_NEAR(Spost(4 + 3 * i, j + 1), u[j][i], 1e-5 * ampiezza * std::abs(phi[j][0])) << i;
        }
        // Its load case: m omega^2 u at every floor, whose resultant is Sd g
        // times the mode's effective mass L^2, times |d| 0.6 = 3.
        EXPECT_EQ(s.NomiLoadCases(casi + j + 1), QString("Spectral loads %1").arg(j + 1));
        double taglio = 0;
        for (int i = 0; i < 3; ++i) {
            const double F = ListaNodi().Item(i + 2)->Carico(casi + j + 1).Fx;
            EXPECT_NEAR(F, m * omega[j] * omega[j] * u[j][i], 1e-5 * std::abs(m * omega[j] * omega[j] * u[j][0])) << i;
            EXPECT_EQ(ListaNodi().Item(i + 2)->Carico(casi + j + 1).Fy, 0);
            taglio += F;
        }
        EXPECT_NEAR(std::abs(taglio), Sd * g * 3 * L[j] * L[j], 1e-5 * Sd * g * 3 * L[j] * L[j]);
    }
    for (int i = 0; i < 3; ++i) {
        const double v = std::sqrt(u[0][i] * u[0][i] + u[1][i] * u[1][i] + u[2][i] * u[2][i]);
        EXPECT_NEAR(Spost(4 + 3 * i, 4), u[0][i] < 0 ? -v : v, 1e-5 * v) << i;
    }
}

} // namespace
} // namespace brumak::test
