/*
 * Linear interpolation through two points, an iterative root search and the quadratic formula. The
 * first two report trouble through MsgBox and then give 0, while the quadratic shows nothing and
 * answers only by its return value. Nothing is kept between calls; the root search leaves its
 * progress in the caller's x1 and x2.
 */
#include "common/Interpolazione.h"

#include "common/Messaggi.h"

#include <cmath>

namespace brumak {

double yInterpola(double x, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    if (dx == 0) return y1;
    const double dy = y2 - y1;
    const double q = dy / dx;
    const double p = q * (x - x1);
    const double r = p + y1;
    // The intermediate values are tested as well as r: an infinite dx with a finite dy makes q 0,
    // and r would then be a plausible y1.
    if (!std::isfinite(dy) || !std::isfinite(dx) || !std::isfinite(q) || !std::isfinite(p) || !std::isfinite(r)) {
        MsgBox(QStringLiteral("Errore nella funzione yInterpola"), vbCritical);
        return 0;
    }
    return r;
}

double RisolviEquazione(const std::function<double(double)>& f, double& x1, double& x2, double tolleranza,
                        bool* riuscito) {
    auto esito = [riuscito](bool ok, double x) {
        if (riuscito) *riuscito = ok;
        return x;
    };
    auto nonConvergente = [&]() {
        MsgBox(QStringLiteral("ERRORE! Procedimento non convergente!\rRISULTATI ERRATI!"), vbOKOnly);
        return esito(false, 0.0);
    };

    // The question first comes at step 101; each Yes moves the limit on by 100, so the next comes
    // at step 201.
    int limite = 100;
    int passi = 0;
    // Yes for ever (a silent message service answers Yes) must still end.
    constexpr int PassiMassimi = 10000;
    double f1 = f(x1);
    if (std::abs(f1) < tolleranza) return esito(true, x1);
    double f2 = f(x2);
    if (std::abs(f2) < tolleranza) return esito(true, x2);
    if (f1 * f2 > 0) {
        MsgBox(QStringLiteral("ERRORE! La funzione non cambia segno fra x1 e x2"), vbCritical);
        return esito(false, 0.0);
    }

    for (;;) {
        const double x3 = x2 - f2 * (x2 - x1) / (f2 - f1);
        const double f3 = f(x3);
        if (std::abs(f3) < tolleranza) return esito(true, x3);
        // A residual that is not a number never improves: asking to go on is pointless.
        if (std::isnan(x3) || std::isnan(f3)) return nonConvergente();
        // When f3 has the sign of f2, the end x1 stays and its f1 is halved, which pulls the next
        // x3 towards it; otherwise the old x2 becomes x1, so f1 and f2 keep opposite signs. For
        // x^2 - 2 from 1 and 2, x3 is 1.333 and x1 becomes 2; the next x3 is 1.4, so f1 drops from
        // 2 to 1.
        if (f3 * f2 > 0) {
            f1 /= 2;
        } else {
            x1 = x2;
            f1 = f2;
        }
        x2 = x3;
        f2 = f3;
        ++passi;
        if (passi > limite) {
            if (passi > PassiMassimi) return nonConvergente();
            const QString domanda = QStringLiteral("ERRORE! Il procedimento non converge!\rSuperate ") +
                                    QStringLiteral(" ") + QString::number(passi) +
                                    QStringLiteral(" iterazioni.\rProseguire ?");
            if (MsgBox(domanda, vbYesNo) == vbYes) limite += 100;
            else return nonConvergente();
        }
    }
}

bool EquazioneSecondoGrado(double a, double b, double c, double& x1, double& x2) {
    // For x^2 - 3x + 2, D is 1 and the roots are 2 and 1; D = 0 gives the same root twice.
    const double D = b * b - 4 * a * c;
    if (D < 0) return false;
    x1 = ((-b + std::sqrt(D)) / 2) / a;
    x2 = ((-b - std::sqrt(D)) / 2) / a;
    return true;
}

} // namespace brumak
