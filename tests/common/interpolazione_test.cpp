// Table interpolation, two-point interpolation, the regula falsi root finder
// with its messages, and quadratic roots.
#include "common/Interpolazione.h"

#include "support/MessaggiRegistrati.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

using namespace brumak;
using brumak::test::MessaggiRegistrati;

namespace {
const QString NonCambiaSegno = QStringLiteral("ERRORE! La funzione non cambia segno fra x1 e x2");
const QString NonConvergente = QStringLiteral("ERRORE! Procedimento non convergente!\rRISULTATI ERRATI!");
QString Domanda(int passi) {
    return QStringLiteral("ERRORE! Il procedimento non converge!\rSuperate  %1 iterazioni.\rProseguire ?").arg(passi);
}
} // namespace

TEST(InterpolaTabella, LinearInsideAndExtrapolatedBeyond) {
    struct Caso {
        const char* nome;
        std::vector<double> X, Y;
        double x, atteso;
    } casi[] = {
        {"first interval", {0, 1, 2}, {0, 10, 40}, 0.5, 5},
        {"on an entry", {0, 1, 2}, {0, 10, 40}, 1, 10},
        {"second interval", {0, 1, 2}, {0, 10, 40}, 1.5, 25},
        {"last entry", {0, 1, 2}, {0, 10, 40}, 2, 40},
        {"beyond", {0, 1, 2}, {0, 10, 40}, 3, 70},
        {"first entry", {0, 1, 2}, {0, 10, 40}, 0, 0},
        // the guess rounds to the last entry but x lies in the last interval
        {"last interval", {0, 1, 2, 3}, {0, 1, 4, 9}, 2.9, 4 + 0.9 * 5},
        // uneven spacing: x lies in the first interval, far from the last
        {"uneven table", {0, 3.8, 3.9, 4.0}, {0, 38, 100, 200}, 3.5, 35},
        {"uneven, near the end", {0, 3.8, 3.9, 4.0}, {0, 38, 100, 200}, 3.95, 150},
    };
    for (const auto& c : casi) {
        Vettore<double> X = Vettore<double>::Da(c.X), Y = Vettore<double>::Da(c.Y);
        EXPECT_NEAR(InterpolaTabella(static_cast<int>(c.X.size()), X, Y, c.x), c.atteso, 1e-12) << c.nome;
        EXPECT_NEAR(InterpolaTabella(static_cast<int>(c.X.size()), X, Y, c.x, true), c.atteso, 1e-12) << c.nome;
    }
}

TEST(InterpolaTabella, UsesOnlyTheFirstNEntriesOfALongerTable) {
    Vettore<double> X{0, 1, 2, 0, 0}, Y{0, 10, 40, 0, 0};
    EXPECT_NEAR(InterpolaTabella(3, X, Y, 3.0), 70, 1e-12);
    EXPECT_NEAR(InterpolaTabella(3, X, Y, 1.5), 25, 1e-12);
}

TEST(yInterpola, TwoPoints) {
    MessaggiRegistrati msg;
    EXPECT_EQ(yInterpola(5, 2, 7, 2, 9), 7);
    EXPECT_DOUBLE_EQ(yInterpola(1.5, 1, 10, 2, 40), 25);
    EXPECT_DOUBLE_EQ(yInterpola(-1, 0, 0, 2, 4), -2);
    EXPECT_TRUE(msg.registro.empty());
}

TEST(yInterpola, OverflowShowsTheMessageAndGivesZero) {
    MessaggiRegistrati msg;
    EXPECT_EQ(yInterpola(1e300, 0, 0, 1e-10, 1e300), 0);
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(msg.registro[0].testo, QStringLiteral("Errore nella funzione yInterpola"));
    EXPECT_EQ(msg.registro[0].stile & 0x70, vbCritical);
}

TEST(RisolviEquazione, FindsTheSquareRootOfTwo) {
    MessaggiRegistrati msg;
    double x1 = 0, x2 = 2;
    bool ok = false;
    const double r = RisolviEquazione([](double x) { return x * x - 2; }, x1, x2, 1e-9, &ok);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(r, std::sqrt(2.0), 1e-9 / 2.8);
    // the bracket of the last completed step still holds the root
    EXPECT_LE(std::min(x1, x2), std::sqrt(2.0));
    EXPECT_GE(std::max(x1, x2), std::sqrt(2.0));
    EXPECT_FALSE(x1 == 0 && x2 == 2);
    EXPECT_TRUE(msg.registro.empty());
}

TEST(RisolviEquazione, ReturnsAnEndAtOnceWhenItIsARoot) {
    int chiamate = 0;
    auto f = [&](double x) {
        ++chiamate;
        return x * x - 2;
    };
    double x1 = 1.41421356237, x2 = 3;
    EXPECT_EQ(RisolviEquazione(f, x1, x2, 1e-6), 1.41421356237);
    EXPECT_EQ(chiamate, 1);
    EXPECT_EQ(x2, 3);
    chiamate = 0;
    x1 = 3;
    x2 = -1.41421356237;
    EXPECT_EQ(RisolviEquazione(f, x1, x2, 1e-6), -1.41421356237);
    EXPECT_EQ(chiamate, 2);
}

TEST(RisolviEquazione, NoSignChangeIsAFailureTellableFromARootAtZero) {
    MessaggiRegistrati msg;
    double x1 = 2, x2 = 3;
    bool ok = true;
    EXPECT_EQ(RisolviEquazione([](double x) { return x * x - 2; }, x1, x2, 1e-9, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(x1, 2);
    EXPECT_EQ(x2, 3);
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(msg.registro[0].testo, NonCambiaSegno);
    EXPECT_EQ(msg.registro[0].stile, vbCritical);

    // a true root at 0 reports success
    x1 = -1;
    x2 = 2;
    ok = false;
    EXPECT_NEAR(RisolviEquazione([](double x) { return x; }, x1, x2, 1e-12, &ok), 0, 1e-12);
    EXPECT_TRUE(ok);
}

// x^8 - 1 on [0, 2]: the end at 2 (f = 255) stays put while the steps creep
// up from 0. Plain regula falsi then shrinks the error by about
// 1 - f'(1) (2 - 1) / f(2) = 247/255 a step, so reaching |f| < 1e-9
// (|x - 1| < 1.25e-10) from |x - 1| ~ 1 takes more than
// ln(1.25e-10) / ln(247/255) > 700 steps. Halving the retained end's value
// brings it down to the slope's size within log2(255 / 8) ~ 5 halvings,
// after which the steps converge superlinearly: a few dozen steps at most.
TEST(RisolviEquazione, IllinoisHalvingKeepsAStuckEndFromSlowingTheSteps) {
    MessaggiRegistrati msg;
    std::vector<double> punti;
    auto f = [&](double x) {
        punti.push_back(x);
        return std::pow(x, 8) - 1;
    };
    double x1 = 0, x2 = 2;
    bool ok = false;
    const double r = RisolviEquazione(f, x1, x2, 1e-9, &ok);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(r, 1, 1e-9 / 8);
    EXPECT_TRUE(msg.registro.empty());
    EXPECT_LE(punti.size(), 2u + 30u);
    // By hand: the first step falls at 2 - 255 * 2 / 256 = 1/128 (f < 0, the
    // bracket becomes [2, 1/128]); the second at 1/128 + (2 - 1/128) / 256,
    // again below the root, so the end at 2 is kept and its 255 halved: the
    // third step falls at x = b + (2 - b) f(b) / (f(b) - 127.5) with b the second.
    ASSERT_GE(punti.size(), 5u);
    const double a = 1.0 / 128;
    EXPECT_DOUBLE_EQ(punti[2], a);
    const double fa = std::pow(a, 8) - 1;
    const double b = a - fa * (a - 2) / (fa - 255);
    EXPECT_DOUBLE_EQ(punti[3], b);
    const double fb = std::pow(b, 8) - 1;
    EXPECT_DOUBLE_EQ(punti[4], b - fb * (b - 2) / (fb - 127.5));
}

TEST(RisolviEquazione, AsksAfterEveryHundredStepsAndStopsOnNo) {
    // a step function: the residual never drops below the tolerance
    int chiamate = 0;
    auto gradino = [&](double x) {
        ++chiamate;
        return x < 1 ? -1.0 : 1.0;
    };
    {
        MessaggiRegistrati msg;
        msg.Rispondi(vbNo);
        double x1 = 0, x2 = 2;
        bool ok = true;
        EXPECT_EQ(RisolviEquazione(gradino, x1, x2, 1e-9, &ok), 0);
        EXPECT_FALSE(ok);
        EXPECT_EQ(chiamate, 2 + 101);
        ASSERT_EQ(msg.registro.size(), 2u);
        EXPECT_EQ(msg.registro[0].testo, Domanda(101));
        EXPECT_EQ(msg.registro[0].stile & 7, vbYesNo);
        EXPECT_EQ(msg.registro[1].testo, NonConvergente);
        EXPECT_EQ(msg.registro[1].stile & 7, vbOKOnly);
        EXPECT_LE(std::min(x1, x2), 1.0);
        EXPECT_GE(std::max(x1, x2), 1.0);
    }
    {
        MessaggiRegistrati msg;
        msg.Rispondi(vbYes);
        msg.Rispondi(vbNo);
        chiamate = 0;
        double x1 = 0, x2 = 2;
        EXPECT_EQ(RisolviEquazione(gradino, x1, x2, 1e-9), 0);
        EXPECT_EQ(chiamate, 2 + 201);
        EXPECT_EQ(msg.Testi(), (QStringList{Domanda(101), Domanda(201), NonConvergente}));
    }
}

// Answered Yes for ever (as a silent message service answers), the steps still
// end: after 10000 the routine stops as on No.
TEST(RisolviEquazione, YesForEverStillEnds) {
    int chiamate = 0;
    auto gradino = [&](double x) {
        // Far past the bound: the steps would never end.
        if (++chiamate > 1000000) throw std::runtime_error("no end");
        return x < 1 ? -1.0 : 1.0;
    };
    MessaggiRegistrati msg; // answers Yes to every question
    double x1 = 0, x2 = 2;
    bool ok = true;
    ASSERT_NO_THROW(EXPECT_EQ(RisolviEquazione(gradino, x1, x2, 1e-9, &ok), 0));
    EXPECT_FALSE(ok);
    EXPECT_EQ(chiamate, 2 + 10001);
    // 99 questions (after steps 101 ... 9901), then the end without one more.
    ASSERT_EQ(msg.registro.size(), 100u);
    EXPECT_EQ(msg.registro[0].testo, Domanda(101));
    EXPECT_EQ(msg.registro[98].testo, Domanda(9901));
    EXPECT_EQ(msg.registro.back().testo, NonConvergente);
}

TEST(RisolviEquazione, ANaNResidualStopsWithoutAsking) {
    MessaggiRegistrati msg;
    double x1 = -1, x2 = 1;
    bool ok = true;
    auto f = [](double x) { return x > 0.5 ? 1.0 : (x < -0.5 ? -1.0 : std::numeric_limits<double>::quiet_NaN()); };
    EXPECT_EQ(RisolviEquazione(f, x1, x2, 1e-9, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(msg.Testi(), QStringList{NonConvergente});
}

TEST(RisolviEquazione, PassesTheExtraArgumentThrough) {
    // the level that cuts a 2 x 4 rectangle (area 8) in a wanted part
    auto parte = [](double livello, bool verticale) { return verticale ? 2 * livello - 3 : 4 * livello - 3; };
    double x1 = 0, x2 = 4;
    bool ok = false;
    EXPECT_NEAR(RisolviEquazione(parte, x1, x2, 1e-12, true, &ok), 1.5, 1e-12);
    EXPECT_TRUE(ok);
    x1 = 0;
    x2 = 2;
    EXPECT_NEAR(RisolviEquazione(parte, x1, x2, 1e-12, false), 0.75, 1e-12);
}

TEST(EquazioneSecondoGrado, RealRootsOrNone) {
    double x1 = 7, x2 = 8;
    EXPECT_TRUE(EquazioneSecondoGrado(1, -3, 2, x1, x2));
    EXPECT_EQ(x1, 2);
    EXPECT_EQ(x2, 1);
    x1 = 7;
    x2 = 8;
    EXPECT_FALSE(EquazioneSecondoGrado(1, 0, 1, x1, x2));
    EXPECT_EQ(x1, 7);
    EXPECT_EQ(x2, 8);
    EXPECT_TRUE(EquazioneSecondoGrado(1, 2, 1, x1, x2));
    EXPECT_EQ(x1, -1);
    EXPECT_EQ(x2, -1);
    EXPECT_TRUE(EquazioneSecondoGrado(-2, 0, 8, x1, x2));  // a < 0: x1 <= x2
    EXPECT_EQ(x1, -2);
    EXPECT_EQ(x2, 2);
}
