#pragma once
// What the units of the accuracy judgement share (Cinematica.cpp, the
// kinematics; SogliaRaffinamento.cpp, which cases and modes the run must
// refine or refuse; RaffinamentoCasi.cpp, the refinement of the load cases
// and the estimate of what rounding the model leaves of them). Not part of
// Accuratezza.h: nothing outside the solver calls these.

#include "common/Vettore.h"
#include "model/StatoModello.h"
#include "solver/SistemaGlobale.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace brumak::accuratezza {

inline constexpr int Vero = -1; // the flags of the shared state
inline constexpr double Eps = std::numeric_limits<double>::epsilon();

inline void SegnaFallita() { Stato().AnalisiFallita = Vero; }

inline std::size_t Indice(int i) { return static_cast<std::size_t>(i); }

// How many spreads of the estimate of what rounding leaves bound it
// (the model estimate's, and a mode's past its buckling load).
inline constexpr double Deviazioni = 3;

// Cinematica.cpp: the run refused for a model of contrasting stiffnesses.
void RifiutaPerContrasto(const SistemaGlobale& MK);

// SogliaRaffinamento.cpp: what the model holds, and the load cases a plain
// solve can lose digits of.
double DimensioneModello();
bool SpostamentiImposti();
bool TemperatureSeparate();
std::vector<int> CasiDaRaffinare(const Matrice<double>& X, const Matrice<double>& MN, int n, int colonne, int TipoAnal);

} // namespace brumak::accuratezza
