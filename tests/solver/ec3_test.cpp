// The buckling reduction factor checked against EN 1993-1-1 (6.3.1.2)
// worked out here in double precision, and the curve names the program
// refuses.

#include "solver/EC3.h"

#include "MessaggiRegistrati.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brumak::test {
namespace {

using namespace brumak::EC3;

// chi of the standard, straight from its formulas.
double ChiNorma(double alfa, double lambda) {
    const double fi = 0.5 * (1.0 + alfa * (lambda - 0.2) + lambda * lambda);
    return std::min(1.0, 1.0 / (fi + std::sqrt(fi * fi - lambda * lambda)));
}

struct Curva {
    const char* nome;
    double alfa;
};
constexpr Curva kCurve[] = {{"a0", 0.13}, {"a", 0.21}, {"b", 0.34}, {"c", 0.49}, {"d", 0.76}};

TEST(EC3, FattoreImperfezioneDelleCinqueCurve) {
    MessaggiRegistrati msg;
    for (const auto& c : kCurve) {
        SCOPED_TRACE(c.nome);
        const float a = FattoreImperfezioneEC3(QString::fromLatin1(c.nome), QStringLiteral("1"));
        // The single-precision value nearest to the table's.
        EXPECT_EQ(a, static_cast<float>(c.alfa));
    }
    EXPECT_TRUE(msg.registro.empty());
}

TEST(EC3, CurvaNonRiconosciutaDaMessaggioEZero) {
    for (const char* curva : {"A", " b", "b ", "B", "", "e", "a0 "}) {
        SCOPED_TRACE(curva);
        MessaggiRegistrati msg;
        EXPECT_EQ(FattoreImperfezioneEC3(QString::fromLatin1(curva), QStringLiteral("7")), 0.0f);
        ASSERT_EQ(msg.registro.size(), 1u);
        EXPECT_EQ(msg.registro[0].testo, QStringLiteral("Invalid buckling curve for property 7"));
        EXPECT_EQ(msg.registro[0].stile, vbOKOnly);
    }
}

TEST(EC3, CurvaBALambdaUno) {
    // Phi = 0.5 (1 + 0.34 * 0.8 + 1) = 1.136; chi = 1 / (1.136 + sqrt(1.136^2 - 1)).
    EXPECT_EQ(FiInstabEC3(0.34f, 1.0), 1.136f);
    EXPECT_NEAR(ChiInstabEC3(0.34f, 1.0), 0.5970, 5e-5);
}

TEST(EC3, LambdaFinoAZeroVirgolaDueDaChiUno) {
    for (const auto& c : kCurve) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(FiInstabEC3(static_cast<float>(c.alfa), 0.2), 0.52f);
        EXPECT_EQ(ChiInstabEC3(static_cast<float>(c.alfa), 0.2), 1.0f);
        // At lambda = 0 the formula gives more than 1 and is cut to 1.
        EXPECT_EQ(ChiInstabEC3(static_cast<float>(c.alfa), 0.0), 1.0f);
    }
}

TEST(EC3, CinqueCurveControLaNorma) {
    for (const auto& c : kCurve) {
        for (const double lambda : {0.5, 1.0, 1.5, 2.0}) {
            SCOPED_TRACE(std::string(c.nome) + " lambda " + std::to_string(lambda));
            const float alfa = FattoreImperfezioneEC3(QString::fromLatin1(c.nome), QStringLiteral("1"));
            const double atteso = ChiNorma(c.alfa, lambda);
            const float chi = ChiInstabEC3(alfa, lambda);
            // Single precision all along: a few units in the seventh digit.
            EXPECT_NEAR(chi, atteso, 2e-6 * atteso);
            EXPECT_LT(chi, 1.0f);
        }
    }
    // Values of the published chi tables.
    EXPECT_NEAR(ChiInstabEC3(0.21f, 1.0), 0.6656, 1e-4);
    EXPECT_NEAR(ChiInstabEC3(0.49f, 1.5), 0.3145, 1e-4);
    EXPECT_NEAR(ChiInstabEC3(0.76f, 2.0), 0.1766, 1e-4);
}

TEST(EC3, CurvaNonRiconosciutaDaEuleroSenzaNaN) {
    // alpha = 0: chi = 1 up to lambda = 1 and 1/lambda^2 beyond, also for
    // lambda a hair below 1, where the rounded Phi is just short of lambda.
    for (const double lambda : {0.5, 0.9999999, 1.0, 1.0000001, 1.5, 2.0}) {
        SCOPED_TRACE(lambda);
        const float chi = ChiInstabEC3(0.0f, lambda);
        ASSERT_FALSE(std::isnan(chi));
        EXPECT_NEAR(chi, std::min(1.0, 1.0 / (lambda * lambda)), 1e-3);
    }
}

} // namespace
} // namespace brumak::test
