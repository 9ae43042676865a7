#include "EC3.h"

#include "common/Messaggi.h"

#include <algorithm>
#include <cmath>

namespace brumak {
namespace EC3 {

std::optional<float> FattoreImperfezione(const QString& curva) {
    // Table 6.1; compared exactly, so "A" or " b" are not curves.
    if (curva == QLatin1String("a0")) return 0.13f;
    if (curva == QLatin1String("a")) return 0.21f;
    if (curva == QLatin1String("b")) return 0.34f;
    if (curva == QLatin1String("c")) return 0.49f;
    if (curva == QLatin1String("d")) return 0.76f;
    return std::nullopt;
}

float FattoreImperfezioneEC3(const QString& curva, const QString& idProp) {
    if (const auto alfa = FattoreImperfezione(curva)) return *alfa;
    MsgBox(QStringLiteral("Invalid buckling curve for property ") + idProp, vbOKOnly);
    return 0.0f;
}

float FiInstabEC3(double alfa, double lambda) {
    return static_cast<float>(0.5 * (1.0 + alfa * (lambda - 0.2) + lambda * lambda));
}

float ChiInstabEC3(double alfa, double lambda) {
    const double fi = FiInstabEC3(alfa, lambda);
    // Phi^2 - lambda^2 >= 0 in exact arithmetic, but with alpha = 0 (a curve
    // not recognised) and lambda just below 1 the rounded Phi makes it a hair
    // negative: the square root would give NaN instead of chi = 1.
    const double radicando = std::max(0.0, fi * fi - lambda * lambda);
    const float chi = static_cast<float>(1.0 / (fi + std::sqrt(radicando)));
    return chi > 1.0f ? 1.0f : chi;
}

} // namespace EC3
} // namespace brumak
