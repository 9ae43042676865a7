#pragma once
// Flexural buckling reduction factor chi of EN 1993-1-1 (6.3.1.2) for the
// curves "a0", "a", "b", "c" and "d". Results are single-precision reals,
// as the result query window has always shown them.

#include <QString>

#include <optional>

namespace brumak {
namespace EC3 {

// Imperfection factor alpha of the curve (exact text, letter case included).
// Any other text shows "Invalid buckling curve for property <idProp>" and
// gives 0; the caller goes on with it.
float FattoreImperfezioneEC3(const QString& curva, const QString& idProp);
// The same without the message: empty for any other text.
std::optional<float> FattoreImperfezione(const QString& curva);

// Phi = 0.5 (1 + alpha (lambda - 0.2) + lambda^2).
float FiInstabEC3(double alfa, double lambda);

// chi = 1 / (Phi + sqrt(Phi^2 - lambda^2)) with Phi already rounded to
// single precision; at most 1.
float ChiInstabEC3(double alfa, double lambda);

} // namespace EC3
} // namespace brumak
