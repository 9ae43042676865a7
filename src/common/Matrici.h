#pragma once
// Helpers over two-dimensional arrays: bounds and sizes, copies with extra
// rows and columns, pair tables (x, y in columns 1 and 2), row and column
// removal, and the in-place arithmetic used on stiffness matrices.
// The first index is the row; matrices are 1-based unless a routine says so.

#include "common/Vettore.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace brumak {

// Size of the first dimension; 0 when not allocated.
template <class T>
int NumeroRighe(const Matrice<T>& m) {
    return m.Allocato() ? m.Righe() : 0;
}
template <class T>
int NumeroRighe(const Vettore<T>& v) {
    return v.Allocato() ? v.Size() : 0;
}

// Size of the second dimension; 1 for a one-dimensional or unallocated array.
template <class T>
int NumeroColonne(const Matrice<T>& m) {
    return m.Allocato() ? m.Colonne() : 1;
}
template <class T>
int NumeroColonne(const Vettore<T>&) {
    return 1;
}

// The four bounds; false (outputs untouched) when the matrix has no rows.
template <class T>
bool LimitiMatrice(const Matrice<T>& m, int& primaRiga, int& ultimaRiga, int& primaColonna, int& ultimaColonna) {
    if (NumeroRighe(m) == 0) return false;
    primaRiga = m.LBound(1);
    ultimaRiga = m.UBound(1);
    primaColonna = m.LBound(2);
    ultimaColonna = m.UBound(2);
    return true;
}

// The destination takes the source's lower bounds and its upper bounds (or
// row/column counts from the lower bounds) and the source's elements over
// that range; elements past the source hold the type's default.
template <class T>
void CopiaMatrice(const Matrice<T>& da, Matrice<T>& a, std::optional<int> righe = std::nullopt,
                  std::optional<int> colonne = std::nullopt) {
    if (!da.Allocato()) { a.Erase(); return; }
    const int lb1 = da.LBound(1), lb2 = da.LBound(2);
    const int ub1 = righe ? lb1 + *righe - 1 : da.UBound(1);
    const int ub2 = colonne ? lb2 + *colonne - 1 : da.UBound(2);
    Matrice<T> r(lb1, ub1, lb2, ub2);
    for (int i = lb1; i <= std::min(ub1, da.UBound(1)); ++i)
        for (int j = lb2; j <= std::min(ub2, da.UBound(2)); ++j) r(i, j) = da(i, j);
    a = std::move(r);
}

// The destination holds the whole source plus extra rows and columns (type's
// default); an unallocated source changes nothing.
template <class T>
void DuplicaMatrice(const Matrice<T>& da, Matrice<T>& a, int righeInPiu, int colonneInPiu) {
    if (!da.Allocato()) return;
    Matrice<T> r(da.LBound(1), da.UBound(1) + righeInPiu, da.LBound(2), da.UBound(2) + colonneInPiu);
    for (int i = da.LBound(1); i <= da.UBound(1); ++i)
        for (int j = da.LBound(2); j <= da.UBound(2); ++j) r(i, j) = da(i, j);
    a = std::move(r);
}

// v(j) = m(riga, j) over the matrix's columns; an unallocated vector is sized
// over the column bounds.
template <class T>
void EstraeRiga(const Matrice<T>& m, int riga, Vettore<T>& v) {
    if (!v.Allocato()) v.ReDim(m.LBound(2), m.UBound(2));
    for (int j = m.LBound(2); j <= m.UBound(2); ++j) v(j) = m(riga, j);
}

// Removes row i; later rows move up. A row outside the matrix changes nothing.
template <class T>
void EliminaRiga(Matrice<T>& m, int i) {
    if (!m.Allocato() || i < m.LBound(1) || i > m.UBound(1)) return;
    Matrice<T> copia;
    DuplicaMatrice(m, copia, 0, 0);
    m.ReDim(copia.LBound(1), copia.UBound(1) - 1, copia.LBound(2), copia.UBound(2));
    int k = copia.LBound(1);
    for (int r = copia.LBound(1); r <= copia.UBound(1); ++r) {
        if (r == i) continue;
        for (int j = copia.LBound(2); j <= copia.UBound(2); ++j) m(k, j) = std::move(copia(r, j));
        ++k;
    }
}

// Removes column j; later columns move left. A column outside the matrix changes nothing.
template <class T>
void EliminaColonna(Matrice<T>& m, int j) {
    if (!m.Allocato() || j < m.LBound(2) || j > m.UBound(2)) return;
    Matrice<T> copia;
    DuplicaMatrice(m, copia, 0, 0);
    m.ReDim(copia.LBound(1), copia.UBound(1), copia.LBound(2), copia.UBound(2) - 1);
    int k = copia.LBound(2);
    for (int c = copia.LBound(2); c <= copia.UBound(2); ++c) {
        if (c == j) continue;
        for (int r = copia.LBound(1); r <= copia.UBound(1); ++r) m(r, k) = std::move(copia(r, c));
        ++k;
    }
}

template <class T>
void EliminaRigaColonna(Matrice<T>& m, int i, int j) {
    EliminaRiga(m, i);
    EliminaColonna(m, j);
}

// Pair table to rows 1..n and columns 0..2: the pairs of rows 1..n stay in
// columns 1 and 2, column 0 holds the type's default, later rows are dropped.
template <class T>
void RidimensionaCoppie(Matrice<T>& tabella, int n) {
    Matrice<T> r(1, n, 0, 2);
    if (tabella.Allocato()) {
        for (int i = 1; i <= std::min(n, tabella.UBound(1)); ++i)
            for (int j = 1; j <= 2; ++j) r(i, j) = tabella(i, j);
    }
    tabella = std::move(r);
}

// Appends the pairs of rows 1..m of nuove (m = its upper row bound) after row n;
// the table becomes rows 1..n+m, columns 1..2, and n grows by m.
template <class T>
void AccodaCoppie(int& n, Matrice<T>& tabella, const Matrice<T>& nuove) {
    const int m = nuove.Allocato() ? nuove.UBound(1) : 0;
    Matrice<T> r(1, n + m, 1, 2);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= 2; ++j) r(i, j) = tabella(i, j);
    for (int k = 1; k <= m; ++k)
        for (int j = 1; j <= 2; ++j) r(n + k, j) = nuove(k, j);
    tabella = std::move(r);
    n += m;
}

// Multiplies the block primaRiga..ultimaRiga x primaColonna..ultimaColonna by fattore.
inline void ScalaBlocco(Matrice<double>& m, double fattore, int ultimaRiga, int ultimaColonna, int primaRiga = 1,
                        int primaColonna = 1) {
    for (int j = primaColonna; j <= ultimaColonna; ++j)
        for (int i = primaRiga; i <= ultimaRiga; ++i) m(i, j) *= fattore;
}

// A(i, j) += B(i, j) * fattore for i, j in 1..n.
inline void SommaMatriceScalata(Matrice<double>& A, const Matrice<double>& B, int n, double fattore) {
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) A(i, j) = A(i, j) + B(i, j) * fattore;
}

// Square root of the sum of the squares of the diagonal (from the first lower
// bound up to the number of rows: the whole diagonal of a 1-based matrix).
inline double NormaDiagonale(const Matrice<double>& m) {
    const int lb = m.LBound(1);
    const int n = NumeroRighe(m);
    double s = 0;
    for (int i = lb; i <= n; ++i) s += m(i, i) * m(i, i);
    return std::sqrt(s);
}

// Scales Q down so that the norm of its diagonal is at most 1/200000 of P's;
// the factor (at least 1) is what Q was divided by. With a zero diagonal in P
// there is nothing to measure against: factor 1 and Q untouched.
inline void ScalaMatriceNorme(const Matrice<double>& P, Matrice<double>& Q, double& fattore) {
    const int n = NumeroRighe(P);
    const double normaP = NormaDiagonale(P);
    if (!(normaP > 0)) {
        fattore = 1;
        return;
    }
    fattore = NormaDiagonale(Q) / (normaP / 200000.0);
    if (fattore < 1) fattore = 1;
    ScalaBlocco(Q, 1.0 / fattore, n, n, P.LBound(1), P.LBound(2));
}

} // namespace brumak
