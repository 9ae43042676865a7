#pragma once
// The inertia of a full symmetric matrix, for the eigen problems' counts.

#include "solver/Inerzia.h"

#include <vector>

namespace brumak {

// A = L D L^T by a symmetric-indefinite factorisation (order n,
// column-major, lower triangle read; destroyed): its negative eigenvalues.
Inerzia InerziaPiena(std::vector<double>& A, int n);

} // namespace brumak
