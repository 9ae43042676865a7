#pragma once
// Linear interpolation in a table, the root of a function between two
// bracketing values, and the real roots of a quadratic.

#include "common/Vettore.h"
#include "common/Vettori.h"

#include <concepts>
#include <functional>
#include <optional>

namespace brumak {

// y1 + (x - x1)(y2 - y1)/(x2 - x1). Equal abscissae give y1; an overflow shows
// "Errore nella funzione yInterpola" and gives 0.
double yInterpola(double x, double x1, double y1, double x2, double y2);

// Value at x of the table X(1..n), Y(1..n) (X ascending, n >= 2): linear in
// the interval holding x, extrapolated along the last interval beyond the
// table. The flag goes to CercaIntervallo as it is (only its presence counts).
template <class T, class U>
double InterpolaTabella(int n, const Vettore<T>& X, const Vettore<U>& Y, double x,
                        std::optional<bool> flag = std::nullopt) {
    if (n < 2) return static_cast<double>(Y(1));
    const int i = CercaIntervallo(X, x, n, flag);
    // At (or, on a longer array, past) the last entry: the last interval.
    const int k = i >= n ? n - 1 : i;
    return yInterpola(x, static_cast<double>(X(k)), static_cast<double>(Y(k)), static_cast<double>(X(k + 1)),
                      static_cast<double>(Y(k + 1)));
}

// A root of f between x1 and x2 by the regula falsi with the Illinois halving,
// stopped when |f| < tolleranza (a positive tolerance). x1 and x2 are updated
// with the bracket of the last completed step. Every 100 steps the user is
// asked whether to go on, up to 10000 steps in all. On failure (no sign change, the user stops, a
// residual that is not a number) the messages are shown and the result is 0;
// *riuscito, when given, tells a failure from a root at 0.
double RisolviEquazione(const std::function<double(double)>& f, double& x1, double& x2, double tolleranza,
                        bool* riuscito = nullptr);

// The same for a function taking an extra argument, passed through after x.
template <class F, class E>
    requires std::invocable<F&, double, E&>
double RisolviEquazione(F&& f, double& x1, double& x2, double tolleranza, E extra, bool* riuscito = nullptr) {
    return RisolviEquazione([&](double x) { return static_cast<double>(f(x, extra)); }, x1, x2, tolleranza,
                            riuscito);
}

// Real roots of a x^2 + b x + c = 0 (a != 0): false, x1 and x2 untouched, when
// there are none; x1 >= x2 when a > 0.
bool EquazioneSecondoGrado(double a, double b, double c, double& x1, double& x2);

} // namespace brumak
