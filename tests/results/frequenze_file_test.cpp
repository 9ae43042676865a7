// Natural frequencies run as the Solve menu runs them: the analysis, its
// result file, the file read back as the starting data of the spectral
// response, and that run. The expected values are the closed forms of a
// two-storey shear frame.
#include "AnalisiSuFile.h"

#include "results/FileRisultati.h"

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

} // namespace
} // namespace brumak::test
