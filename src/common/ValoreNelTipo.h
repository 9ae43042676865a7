#pragma once
// A number read as a double and kept in a table of another floating type.

#include <cmath>
#include <limits>
#include <optional>

namespace brumak {

// The value as a T, or none when it is not finite or lies beyond T's range,
// where it would become infinite (a single holds far less than a double).
template <class T>
std::optional<T> ValoreNelTipo(double v) {
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(v);
}

} // namespace brumak
