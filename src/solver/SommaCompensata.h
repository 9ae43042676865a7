#pragma once
// A sum and the rounding errors of its additions (Knuth's two-sum), and of
// the products added (split exactly by a fused multiply-add): a sum of terms
// far larger than itself, as x'K x of a stiffness with a member made rigid
// by large numbers, comes out as if summed in twice the precision.

#include <cmath>

namespace brumak {

struct SommaCompensata {
    double s = 0, e = 0;
    // a * p, where p + pe is a product b * c exactly (pe = fma(b, c, -p)).
    void Aggiungi(double a, double p, double pe) {
        const double q = a * p;
        const double t = s + q, z = t - s;
        e += ((s - (t - z)) + (q - z)) + (std::fma(a, p, -q) + a * pe);
        s = t;
    }
    // a * b * c.
    void AggiungiProdotto(double a, double b, double c) {
        const double p = b * c;
        Aggiungi(a, p, std::fma(b, c, -p));
    }
    double Valore() const { return s + e; }
};

} // namespace brumak
