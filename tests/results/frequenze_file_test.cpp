// Natural frequencies run as the Solve menu runs them: the analysis, its
// result file, the file read back as the starting data of the spectral
// response, and that run. The expected values are the closed forms of a
// two-storey shear frame.
#include "AnalisiSuFile.h"

#include "results/FileRisultati.h"
#include "solver/Frequenze.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <numbers>

namespace brumak::test {
namespace {

constexpr double g = 9.81;

class FrequenzeSuFile : public AnalisiSuFile {
protected:
    // Two storeys of height h on one column (floors held against rotation
    // and shortening), storey stiffness k = 12 EI / h^3, floor masses m1, m2.
    void DuePiani() {
        Sezione(1, 1.0, 1e3, EI);
        Nodo(0, 0, 1, 1, 1);
        Nodo(0, h, 0, 1, 1)->MassX = m1;
        Nodo(0, 2 * h, 0, 1, 1)->MassX = m2;
        Elemento_(1, 2);
        Elemento_(2, 3);
    }
    // The two eigenvalues and mass-normalised shapes phi[mode][floor].
    void Modi(double lambda[2], double phi[2][2]) const {
        const double k = 12 * EI / (h * h * h);
        const double a = m1 * m2, b = -(m1 * k + m2 * 2 * k), c = k * k;
        const double r = std::sqrt(b * b - 4 * a * c);
        lambda[0] = (-b - r) / (2 * a);
        lambda[1] = (-b + r) / (2 * a);
        for (int i = 0; i < 2; ++i) {
            const double p2 = (2 * k - lambda[i] * m1) / k;
            const double norma = std::sqrt(m1 + m2 * p2 * p2);
            phi[i][0] = 1 / norma;
            phi[i][1] = p2 / norma;
        }
    }
    QString Percorso(const char* estensione) const {
        return QDir(cartella.path()).filePath(QStringLiteral("Prova.") + QLatin1String(estensione));
    }
    QList<QByteArray> Righe(const char* estensione) const {
        QFile f(Percorso(estensione));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QList<QByteArray> r = f.readAll().split('\n');
        for (auto& l : r) l = l.trimmed();
        return r;
    }

    const double EI = 3e6, h = 3, m1 = 20000, m2 = 12000;
};

// The options window's default leaves participation off; a new model never
// had it on. The frequency file must still be written whole, read back, and
// carry the spectral run.
TEST_F(FrequenzeSuFile, WithoutParticipationTheFileIsWrittenReadBackAndCarriesTheSpectralRun) {
    auto& s = Stato();
    ASSERT_EQ(s.DirezionePartecipazione(1), 0);
    ASSERT_FALSE(s.PartecipazioneFrequenze.Allocato());
    DuePiani();
    double lambda[2], phi[2][2];
    Modi(lambda, phi);

    s.nModi = 2;
    s.TipoAnalisi = AnalisiFrequenze;
    EseguiAnalisi();
    ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
    ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(" | ").toStdString();

    // After the displacements (9 freedoms, 2 modes): the placeholder, the
    // two frequencies, the direction flagged as not computed, one zero ratio
    // per mode, then the element records.
    const QList<QByteArray> righe = Righe("nfa");
    const int dopo = 7 + 9 * 2;
    ASSERT_GT(righe.size(), dopo + 6);
    EXPECT_EQ(righe[dopo], "0");
    EXPECT_EQ(righe[dopo + 3], "0,0,0");
    EXPECT_EQ(righe[dopo + 4], "0");
    EXPECT_EQ(righe[dopo + 5], "0");
    EXPECT_TRUE(righe[dopo + 6].startsWith("1,")) << righe[dopo + 6].toStdString();

    // Spectral response: the frequency results are its starting data.
    s.Autovalori = Vettore<double>();
    s.Spost = Matrice<double>();
    s.nModi = 0;
    s.TipoAnalisi = AnalisiSpettrale;
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, Percorso("nfa"));
    ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    ASSERT_EQ(s.nModi, 2);
    EXPECT_EQ(s.DirezionePartecipazione(1), 0);
    ASSERT_EQ(s.PartecipazioneFrequenze.UBound(), 2);
    EXPECT_EQ(s.PartecipazioneFrequenze(1), 0);
    EXPECT_EQ(s.PartecipazioneFrequenze(2), 0);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(s.Autovalori(i + 1), std::sqrt(lambda[i]) / (2 * std::numbers::pi), 1e-7) << i;

    const double Sd = 0.3;
    s.nSpettro = 2;
    s.TabellaSpettro.ReDim(1, 2, 1, 2);
    s.TabellaSpettro(1, 1) = 0;
    s.TabellaSpettro(1, 2) = static_cast<float>(Sd);
    s.TabellaSpettro(2, 1) = 4;
    s.TabellaSpettro(2, 2) = static_cast<float>(Sd);
    s.DirezioneSpettro = Vettore<double>{1, 1, 0};
    s.ModiInclusi.ReDim(1, 2);
    s.ModiInclusi(1) = s.ModiInclusi(2) = true;
    s.CombinaSRSS = 0;
    EseguiAnalisi();
    ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    ASSERT_EQ(s.nSoluzioni, 2);
    // Floor displacement of mode i: Sd g |L_i| / lambda_i times its shape,
    // L_i = m1 phi_i1 + m2 phi_i2 (the shape's sign is the solver's).
    for (int i = 0; i < 2; ++i) {
        const double q = Sd * g * std::abs(m1 * phi[i][0] + m2 * phi[i][1]) / lambda[i];
        for (int p = 0; p < 2; ++p) {
            const double atteso = q * phi[i][p];
            EXPECT_NEAR(std::abs(Spost(4 + 3 * p, i + 1)), std::abs(atteso), 1e-6 * std::abs(atteso)) << i << p;
        }
    }
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
    EXPECT_EQ(s.AnalisiFallita, 0);
    EXPECT_TRUE(QFile::exists(Percorso("sra")));
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(" | ").toStdString();
}

// Ratios held from elsewhere (an earlier run, a file read) do not belong to
// modes whose file says they were not computed: zeros go out, one per mode.
TEST_F(FrequenzeSuFile, RatiosNotComputedAreWrittenAsZerosWhateverIsHeld) {
    auto& s = Stato();
    DuePiani();
    s.DirezionePartecipazione = Vettore<double>{1, 1, 0};
    s.nModi = 2;
    s.TipoAnalisi = AnalisiFrequenze;
    EseguiAnalisi();
    ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    const int dopo = 7 + 9 * 2;
    for (int caso = 0; caso < 2; ++caso) {
        SCOPED_TRACE(caso);
        s.DirezionePartecipazione(1) = 0;
        if (caso == 0) s.PartecipazioneFrequenze = Vettore<double>{0.75, 0.25, 0.5};
        else s.PartecipazioneFrequenze = Vettore<double>();
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        const QList<QByteArray> righe = Righe("nfa");
        ASSERT_GT(righe.size(), dopo + 6);
        EXPECT_EQ(righe[dopo + 3], "0,1,0");
        EXPECT_EQ(righe[dopo + 4], "0");
        EXPECT_EQ(righe[dopo + 5], "0");
        EXPECT_TRUE(righe[dopo + 6].startsWith("1,")) << righe[dopo + 6].toStdString();
    }
}

// P-delta frequencies of a cantilever column (8 elements, L = 4 m) with one
// lumped mass at the tip, or one more at mid-height, the column compressed by
// P at the tip. Below the first buckling load Pcr = pi^2 EJ / (4 L^2) the run
// goes on; with the tip mass alone its frequency is that of the beam-column's
// lateral stiffness k P / (tan kL - kL), k = sqrt(P / EJ). Past that load
// K - G has a negative eigenvalue: "Press OK", then "Error! Check model data",
// and no results.
TEST_F(FrequenzeSuFile, PDeltaPastTheBucklingLoadGivesTheNegativeEigenvalueMessages) {
    constexpr double pi = std::numbers::pi;
    const double E = 210e9, A = 53.8e-4, J = 8356e-8, EJ = E * J, L = 4, m = 5000;
    const double Pcr = pi * pi * EJ / (4 * L * L);
    auto& s = Stato();
    for (int masse : {1, 2})
        for (double rapporto : {0.95, 1.05, 1.2}) {
            SCOPED_TRACE(testing::Message() << masse << " masses, P = " << rapporto << " Pcr");
            Azzera();
            s.AccLoadCases.ReDim(1, 1, 1, 2);
            s.SolutoreInterno = true;
            s.NomeModello = QStringLiteral("Prova");
            const double P = rapporto * Pcr;
            Sezione(1, E, A, J);
            Nodo(0, 0, 1, 1, 1);
            for (int k = 1; k <= 8; ++k) {
                Nodo(0, L * k / 8);
                Elemento_(k, k + 1);
            }
            Carico(ListaNodi()(9), 1, 0, -P, 0);
            ListaNodi()(9)->MassX = m;
            if (masse == 2) ListaNodi()(5)->MassX = m;

            Risolvi();
            ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
            FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
            ASSERT_EQ(s.AnalisiFallita, 0);
            s.TipoAnalisi = AnalisiFrequenze;
            FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, Percorso("lsa"));
            ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
            s.PDeltaFrequenze = 1;
            s.iLoadCasePDeltaFrequenze = 1;
            s.nModi = masse;
            msg.registro.clear();
            EseguiAnalisi();
            if (rapporto > 1) {
                EXPECT_NE(s.AnalisiFallita, 0);
                EXPECT_EQ(msg.Testi(), (QStringList{QString::fromLatin1(MsgPremiOK),
                                                    QString::fromLatin1(MsgErroreDatiModello)}));
                continue;
            }
            ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
            EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(" | ").toStdString();
            ASSERT_EQ(s.nModi, masse);
            EXPECT_GT(s.Autovalori(1), 0);
            if (masse == 1) {
                const double k = std::sqrt(P / EJ);
                const double f = std::sqrt(k * P / (std::tan(k * L) - k * L) / m) / (2 * pi);
                EXPECT_NEAR(s.Autovalori(1), f, 1e-3 * f);
            }
        }
}

// A mechanism is not taken for buckling: with the P-delta case carrying no
// axial force, K - G is K, singular, and the message is a mechanism's,
// whatever the number of masses.
TEST_F(FrequenzeSuFile, PDeltaOnAMechanismStillSaysTheStiffnessIsSingular) {
    auto& s = Stato();
    for (int masse : {1, 2}) {
        SCOPED_TRACE(masse);
        Azzera();
        s.SolutoreInterno = true;
        s.NomeModello = QStringLiteral("Prova");
        LoadCases(2);
        Sezione(1, 210e9, 53.8e-4, 8356e-8);
        Nodo(0, 0, 1, 1, 1);
        for (int k = 1; k <= 4; ++k) {
            Nodo(0, k);
            Elemento_(k, k + 1);
        }
        Carico(ListaNodi()(5), 1, 0, -1e5, 0);
        ListaNodi()(5)->MassX = 5000;
        if (masse == 2) ListaNodi()(3)->MassX = 5000;
        Risolvi();
        ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        s.TipoAnalisi = AnalisiFrequenze;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, Percorso("lsa"));
        ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        // The column turns about a pinned base, its top held vertically.
        ListaNodi()(1)->r = 0;
        ListaNodi()(5)->Dy = 1;
        s.PDeltaFrequenze = 1;
        s.iLoadCasePDeltaFrequenze = 2;
        s.nModi = masse;
        msg.registro.clear();
        EseguiAnalisi();
        EXPECT_NE(s.AnalisiFallita, 0);
        EXPECT_EQ(msg.Testi(), QStringList{QString::fromLatin1(MsgMatriceSingolare)});
    }
}

} // namespace
} // namespace brumak::test
