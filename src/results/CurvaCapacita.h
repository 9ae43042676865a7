#pragma once
// The pushover capacity curve: the first peak of the load factor, the load
// factor at the first plastic hinge, the ultimate displacement dc,u, and the
// bilinear idealisation of the equivalent single-degree system.
// Step tables are TabellaPassi: (1..n, 1..2), step number and load factor.

#include "common/Vettore.h"

#include <QString>

#include <optional>

namespace brumak {

struct StatoFrmGraph;

// The first local maximum of the load factor (equal values go on); its row
// into passoPicco. 0 and passoPicco unchanged for an empty table.
double CercaPiccoCurva(const Matrice<double>& passi, int& passoPicco);
// alpha,1. Files after "1.1": the load factor of row PassoPrimaCerniera,
// raised to 3 when below (and read from the last row when the table is
// shorter). Older files: the second row of the first pair of rows with the
// same step number, or the last row; rigaMarker gets the row whose load
// factor it is.
double ValoreAlfa1(const Matrice<double>& passi, const QString& versione, int& passoPrimaCerniera,
                   int& rigaMarker);
// 0.85 x picco; passoDcu the last row of the unbroken run from passoPicco
// whose load factor stays at or above it.
double CercaDcu(const Matrice<double>& passi, double picco, int passoPicco, int& passoDcu);

// The bilinear approximation of the equivalent curve (d*, F*; m and N):
// sets duStar, F06Star, d06Star, dyStar, FyStar of the state and fills the
// bilinear points (1..n). On failure returns the reason; dyStar and FyStar
// are then 0.
std::optional<QString> CalcolaApprox(const Matrice<double>& equivalente, Matrice<double>& bilineare,
                                     double gamma, StatoFrmGraph& stato);

// "0.00" text of a ratio, "-" when the divisor is 0.
QString TestoRapporto(double a, double b);

} // namespace brumak
