#pragma once
// Small outlines and a relative-error check shared by the polygon tests.

#include "model/Poligono.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace brumak::test {

inline Poligono Da(const std::vector<std::pair<double, double>>& v) {
    Poligono p;
    const int n = static_cast<int>(v.size());
    Vettore<double> x(1, n), y(1, n);
    for (int i = 1; i <= n; ++i) {
        x(i) = v[i - 1].first;
        y(i) = v[i - 1].second;
    }
    p.Coordinate(x, y, n);
    return p;
}

inline PoligonoPtr DaPtr(const std::vector<std::pair<double, double>>& v) {
    return std::make_shared<Poligono>(Da(v));
}

// Rectangle b x h with its lower-left corner at (x0, y0), counter-clockwise.
inline Poligono Rettangolo(double b, double h, double x0 = 0, double y0 = 0) {
    return Da({{x0, y0}, {x0 + b, y0}, {x0 + b, y0 + h}, {x0, y0 + h}});
}

// The vertices as (x, y) pairs, for comparing whole outlines.
inline std::vector<std::pair<double, double>> Vertici(const Poligono& p) {
    std::vector<std::pair<double, double>> v;
    for (int i = 1; i <= p.nVertici(); ++i) v.emplace_back(p.x(i), p.y(i));
    return v;
}

inline ::testing::AssertionResult Relativo(double atteso, double valore, double tol = 1e-12) {
    const double scala = std::max(std::abs(atteso), 1e-300);
    if (std::abs(valore - atteso) <= tol * scala) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << atteso << ", got " << valore << " (relative error "
                                         << std::abs(valore - atteso) / scala << ")";
}

} // namespace brumak::test
