// The span load's share of the deflection and of the internal forces along
// the element, from the local load p1, p2 (axial), q1, q2 (transverse) and
// the thermal curvature, each varying linearly from the start to the end.

#include "model/CaricoElem.h"

#include "model/Property.h"
#include "model/StatoModello.h"

namespace brumak {

namespace {

struct Locale {
    double p1 = 0, p2 = 0, q1 = 0, q2 = 0;
};

Locale CaricoLocale(const VettoreFisso<double, 4>& q) { return {q(1), q(2), q(3), q(4)}; }

// Buckling, natural frequencies and spectral results carry no span load.
bool ResultantiAttive() {
    switch (Stato().TipoAnalisi) {
    case 0: case 2: case 5: case 6: case 7: case 8: case 9:
        return true;
    default:
        return false;
    }
}

} // namespace

double CaricoElem::yDeformLocTrasversaleElemento(double x, double L, double EJ, const Property& Prop) const {
    const Locale c = CaricoLocale(qEleLocale);
    double carico = 0;
    if (Prop.tipo != 1) {
        const double x4 = x * x * x * x;
        carico = (c.q1 * x4 / 24 + (c.q2 - c.q1) * x4 * x / (120 * L)) / EJ;
    }
    return carico - static_cast<double>(CurvaturaTermica) * x * x / 2;
}

double CaricoElem::yMomElemento(double x, double L) const {
    if (!ResultantiAttive()) return 0;
    const Locale c = CaricoLocale(qEleLocale);
    return -(c.q1 * x * x / 2 + (c.q2 - c.q1) * x * x * x / (6 * L));
}

double CaricoElem::yTaglioElemento(double x, double L) const {
    if (!ResultantiAttive()) return 0;
    const Locale c = CaricoLocale(qEleLocale);
    const double qx = c.q1 + x * (c.q2 - c.q1) / L;
    return x * (qx + c.q1) / 2;
}

double CaricoElem::yAssialeElemento(double x, double L) const {
    if (!ResultantiAttive()) return 0;
    const Locale c = CaricoLocale(qEleLocale);
    const double px = c.p1 + x * (c.p2 - c.p1) / L;
    return x * (px + c.p1) / 2;
}

double CaricoElem::FrecciaPattino(bool NodoStart, double RelR, double m, double L, double EJ, double fi) const {
    const Locale c = CaricoLocale(qEleLocale);
    // A: the load at the held end, B: at the sliding end.
    const double A = NodoStart ? c.q2 : c.q1;
    const double B = NodoStart ? c.q1 : c.q2;
    const double k = CurvaturaTermica;
    const double L2 = L * L, L4 = L2 * L2;
    double r = 0;
    if (RelR < 0) {
        r = (L4 * (3 * A / 40 + 2 * B / 15) - L2 * m / 2) / EJ;
    } else if (RelR > 0) {
        r = (L4 * (3 * A / 40 + 2 * B / 15) - L2 * m / 2) / EJ + L * (L2 * (A / 6 + B / 3) - m) / RelR;
    } else {
        // A cantilever from the opposite node: its free-end deflection (the
        // larger share comes from the load near the free end) and its
        // thermal bending, plus the rigid turn fi of the held end.
        r = L * fi + L4 * (11 * B / 120 + A / 30) / EJ - L2 * k;
    }
    return r + L2 * k / 2;
}

} // namespace brumak
