// Two-dimensional array helpers: sizes, copies, pair tables, row/column
// removal and the stiffness-matrix arithmetic.
#include "common/Matrici.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

using namespace brumak;

namespace {
// Only the diagonal is written; the other elements keep the zeros the matrix starts with.
Matrice<double> Diagonale(std::initializer_list<double> d) {
    const int n = static_cast<int>(d.size());
    Matrice<double> m(n, n);
    int i = 1;
    for (double v : d) {
        m(i, i) = v;
        ++i;
    }
    return m;
}
} // namespace

// An array never sized has no rows but still reports one column, as a vector does. Sizes come from
// both bounds, so rows 0 to 2 count as 3.
TEST(Matrici, SizesOfAllKindsOfArrays) {
    Matrice<double> mai;
    Vettore<double> maiV;
    EXPECT_EQ(NumeroRighe(mai), 0);
    EXPECT_EQ(NumeroColonne(mai), 1);
    EXPECT_EQ(NumeroRighe(maiV), 0);
    EXPECT_EQ(NumeroColonne(maiV), 1);
    EXPECT_EQ(NumeroRighe(Vettore<double>(1, 5)), 5);
    EXPECT_EQ(NumeroColonne(Vettore<double>(1, 5)), 1);
    Matrice<double> m(0, 2, 1, 4);
    EXPECT_EQ(NumeroRighe(m), 3);
    EXPECT_EQ(NumeroColonne(m), 4);
}

// An unsized matrix returns false and must leave the outputs alone, which the -1 values reveal.
TEST(Matrici, LimitiMatrice) {
    int a = -1, b = -1, c = -1, d = -1;
    EXPECT_FALSE(LimitiMatrice(Matrice<double>(), a, b, c, d));
    EXPECT_EQ(a, -1);
    EXPECT_EQ(d, -1);
    EXPECT_TRUE(LimitiMatrice(Matrice<int>(0, 2, 3, 4), a, b, c, d));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(d, 4);
}

// The destination takes the size of the part copied each time, whatever it held before. An omitted
// count or nullopt means all, and the lower bounds of the source carry over, so a matrix starting
// at row 0 stays so.
TEST(Matrici, CopiaMatriceWithAndWithoutCounts) {
    Matrice<int> s{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    Matrice<int> d;
    CopiaMatrice(s, d);
    EXPECT_EQ(d, s);
    CopiaMatrice(s, d, 2);
    EXPECT_EQ(d, (Matrice<int>{{1, 2, 3, 4}, {5, 6, 7, 8}}));
    CopiaMatrice(s, d, std::nullopt, 1);
    EXPECT_EQ(d, (Matrice<int>{{1}, {5}, {9}}));
    Matrice<int> z(0, 1, 0, 0);
    z(0, 0) = 3;
    z(1, 0) = 4;
    CopiaMatrice(z, d);
    EXPECT_EQ(d.LBound(1), 0);
    EXPECT_EQ(d(1, 0), 4);
}

// The last two arguments are rows and columns to add, not final sizes: 2 x 2 with 1 and 2 becomes
// 3 x 4. An unsized source leaves the destination as it was.
TEST(Matrici, DuplicaMatriceAddsZeroRowsAndColumns) {
    Matrice<double> s{{1, 2}, {3, 4}};
    Matrice<double> d;
    DuplicaMatrice(s, d, 1, 2);
    EXPECT_EQ(d, (Matrice<double>{{1, 2, 0, 0}, {3, 4, 0, 0}, {0, 0, 0, 0}}));
    Matrice<double> resta{{7}};
    DuplicaMatrice(Matrice<double>(), resta, 1, 1);
    EXPECT_EQ(resta, (Matrice<double>{{7}}));
}

TEST(Matrici, EstraeRiga) {
    Matrice<double> m{{1, 2, 3}, {4, 5, 6}};
    // The vector is sized to the three columns before the call.
    Vettore<double> v(1, 3);
    EstraeRiga(m, 2, v);
    EXPECT_EQ(v, (Vettore<double>{4, 5, 6}));
}

TEST(Matrici, RemovingRowsAndColumns) {
    struct Caso {
        const char* nome;
        int riga, colonna;  // 0: not removed
        Matrice<int> atteso;
    } casi[] = {
        {"row and column 2", 2, 2, {{1, 3}, {7, 9}}},
        {"first row", 1, 0, {{4, 5, 6}, {7, 8, 9}}},
        {"last column", 0, 3, {{1, 2}, {4, 5}, {7, 8}}},
        {"last row, first column", 3, 1, {{2, 3}, {5, 6}}},
    };
    for (const auto& c : casi) {
        // Removal works in place, so each case needs a fresh matrix.
        Matrice<int> m{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
        if (c.riga && c.colonna) EliminaRigaColonna(m, c.riga, c.colonna);
        else if (c.riga) EliminaRiga(m, c.riga);
        else EliminaColonna(m, c.colonna);
        EXPECT_EQ(m, c.atteso) << c.nome;
    }
}

// The rows below move up and only the upper bound drops, from 2 to 1; the lower bound stays 0.
TEST(Matrici, RemovingARowOfAZeroBasedMatrixKeepsItsBounds) {
    Matrice<int> m(0, 2, 0, 0);
    m(0, 0) = 10;
    m(1, 0) = 11;
    m(2, 0) = 12;
    EliminaRiga(m, 0);
    EXPECT_EQ(m.LBound(1), 0);
    EXPECT_EQ(m.UBound(1), 1);
    EXPECT_EQ(m(0, 0), 11);
    EXPECT_EQ(m(1, 0), 12);
}

// Besides cutting the rows to three, this adds a column 0 of zeros in front, while the pairs stay
// in columns 1 and 2.
TEST(Matrici, RidimensionaCoppie) {
    Matrice<double> t{{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}};
    RidimensionaCoppie(t, 3);
    EXPECT_EQ(t.LBound(1), 1);
    EXPECT_EQ(t.UBound(1), 3);
    EXPECT_EQ(t.LBound(2), 0);
    EXPECT_EQ(t.UBound(2), 2);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(t(i, 0), 0);
        EXPECT_EQ(t(i, 1), i);
        EXPECT_EQ(t(i, 2), 10 * i);
    }
}

// n is both input and output: new pairs go in from row n + 1, and n then grows by their number.
TEST(Matrici, AccodaCoppie) {
    Matrice<double> t;
    int n = 0;
    AccodaCoppie(n, t, Matrice<double>{{1, 10}, {2, 20}});
    EXPECT_EQ(n, 2);
    EXPECT_EQ(t, (Matrice<double>{{1, 10}, {2, 20}}));
    AccodaCoppie(n, t, Matrice<double>{{3, 30}});
    EXPECT_EQ(n, 3);
    EXPECT_EQ(t, (Matrice<double>{{1, 10}, {2, 20}, {3, 30}}));

    // a table with column 0 (from RidimensionaCoppie) comes back to columns 1..2
    RidimensionaCoppie(t, 2);
    // RidimensionaCoppie does not receive n, so the caller must lower it from 3 to 2, or the new
    // pair would not follow the last row kept.
    n = 2;
    AccodaCoppie(n, t, Matrice<double>{{9, 90}});
    EXPECT_EQ(t, (Matrice<double>{{1, 10}, {2, 20}, {9, 90}}));
}

TEST(Matrici, ScalaBloccoTouchesOnlyTheBlock) {
    Matrice<double> m{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // After the factor come the last row and last column, then the first row and first column; the
    // second call therefore touches row 3, columns 2 to 3.
    ScalaBlocco(m, -1, 2, 2, 1, 1);
    EXPECT_EQ(m, (Matrice<double>{{-1, -2, 3}, {-4, -5, 6}, {7, 8, 9}}));
    ScalaBlocco(m, 2, 3, 3, 3, 2);
    EXPECT_EQ(m, (Matrice<double>{{-1, -2, 3}, {-4, -5, 6}, {7, 16, 18}}));
}

// The 2 limits the sum to the leading 2 x 2 block: element (1, 1) becomes 1 + 0.5 * 1 = 1.5, and
// the 9s of B are never added.
TEST(Matrici, SommaMatriceScalata) {
    Matrice<double> A{{1, 1, 5}, {1, 1, 5}, {5, 5, 5}};
    Matrice<double> B{{1, 2, 9}, {3, 4, 9}, {9, 9, 9}};
    SommaMatriceScalata(A, B, 2, 0.5);
    EXPECT_EQ(A, (Matrice<double>{{1.5, 2, 5}, {2.5, 3, 5}, {5, 5, 5}}));
}

// The square root of 9 + 16; the 100s off the diagonal do not count.
TEST(Matrici, NormaDiagonale) {
    Matrice<double> m{{3, 100}, {100, 4}};
    EXPECT_DOUBLE_EQ(NormaDiagonale(m), 5);
}

// The factor is 200000 times the norm of Q over that of P, but never below 1. With norms 2 and 10
// it is 5 * 200000 = 1e6. With 5 and 5e-6, Q is already under the limit 5 / 200000 = 2.5e-5 and
// stays unscaled.
TEST(Matrici, ScalaMatriceNorme) {
    struct Caso {
        const char* nome;
        Matrice<double> P, Q;
        double fattore;
    } casi[] = {
        {"equal norms", Diagonale({1, 1}), Diagonale({1, 1}), 200000},
        {"Q already small", Diagonale({1, 1}), Diagonale({1e-6, 0}), 1},
        {"below the ratio", Diagonale({3, 4}), Diagonale({5e-6 * 0.6, 5e-6 * 0.8}), 1},
        {"large Q", Diagonale({0, 2}), Diagonale({6, 8}), 1e6},
    };
    for (auto& c : casi) {
        // Q is divided in place, so the check needs a copy taken beforehand.
        Matrice<double> Q0 = c.Q;
        double f = 0;
        ScalaMatriceNorme(c.P, c.Q, f);
        EXPECT_NEAR(f, c.fattore, c.fattore * 1e-12) << c.nome;
        for (int i = 1; i <= Q0.Righe(); ++i)
            for (int j = 1; j <= Q0.Colonne(); ++j) EXPECT_NEAR(c.Q(i, j), Q0(i, j) / c.fattore, 1e-20) << c.nome;
        EXPECT_LE(NormaDiagonale(c.Q), NormaDiagonale(c.P) / 200000 * (1 + 1e-12)) << c.nome;
    }
}

// The off-diagonal 4 and 6 play no part in the norm, which is 2 for Q and 1 for P, yet they are
// divided by the resulting 400000 too.
TEST(Matrici, ScalaMatriceNormeScalesTheWholeLeadingBlock) {
    Matrice<double> P = Diagonale({1, 0});
    Matrice<double> Q{{2, 4}, {6, 0}};
    double f = 0;
    ScalaMatriceNorme(P, Q, f);
    EXPECT_NEAR(f, 400000, 1e-6);
    EXPECT_NEAR(Q(1, 2), 4 / 400000.0, 1e-18);
    EXPECT_NEAR(Q(2, 1), 6 / 400000.0, 1e-18);
}

// A zero norm in P gives no usable ratio, so the factor is 1 and Q is untouched.
TEST(Matrici, ScalaMatriceNormeWithAZeroDiagonalInPLeavesQ) {
    Matrice<double> P(2, 2);
    Matrice<double> Q = Diagonale({1, 1});
    double f = 0;
    ScalaMatriceNorme(P, Q, f);
    EXPECT_EQ(f, 1);
    EXPECT_EQ(Q, Diagonale({1, 1}));
}

// A table sized from a damaged count must not keep the size it asked for when
// the memory cannot be had: later code trusts its bounds.
TEST(Matrici, FailedResizeKeepsTheArrayAsItWas) {
    Matrice<double> m(1, 2, 1, 3);
    m(2, 3) = 7;
    // 2^31 x 2^31 elements: more than any vector may hold.
    EXPECT_ANY_THROW(m.ReDim(1, INT_MAX, 1, INT_MAX));
    EXPECT_EQ(m.UBound(1), 2);
    EXPECT_EQ(m.UBound(2), 3);
    EXPECT_EQ(m(2, 3), 7);
    // Bounds whose span does not fit an int.
    EXPECT_ANY_THROW(m.ReDim(INT_MIN, INT_MAX, 1, 1));
    // Rows 0 to INT_MAX are 2^31, one more than an int can count. The preserving resize must also
    // fail before it changes bounds or values.
    EXPECT_ANY_THROW(m.ReDimPreserve(0, INT_MAX, 1, INT_MAX));
    EXPECT_EQ(m.Righe(), 2);
    EXPECT_EQ(m(2, 3), 7);

    Vettore<double> v(1, 4);
    v(4) = 5;
    EXPECT_ANY_THROW(v.ReDim(INT_MIN, INT_MAX));
    EXPECT_ANY_THROW(v.ReDimPreserve(-2, INT_MAX));
    EXPECT_EQ(v.LBound(), 1);
    EXPECT_EQ(v.UBound(), 4);
    EXPECT_EQ(v(4), 5);
}

// A matrix of every freedom by several cases is megabytes: its buffer comes
// from the mapped blocks, and growing, shrinking and copying it across that
// size must keep values and start from zeros.
TEST(Matrici, LargeBuffersKeepValuesAcrossTheMappedSize) {
    const int n = 100000, m = 4; // 3.2 MB
    Matrice<double> a(1, 2, 1, 2);
    a(2, 2) = 3;
    // Storage goes by columns, so growing the rows moves element (2, 2) from offset 3 to offset
    // 100001. Values must be placed by index, not copied as one run.
    a.ReDimPreserve(1, n, 1, m);
    EXPECT_EQ(a(2, 2), 3);
    EXPECT_EQ(a(n, m), 0);
    EXPECT_EQ(a(1, 1), 0);
    a(n, m) = 5;
    Matrice<double> b = a;
    // Writing to the copy must not reach a, so the two need separate buffers.
    b(n, m) = 6;
    EXPECT_EQ(a(n, m), 5);
    Matrice<double> c = std::move(b);
    EXPECT_EQ(c(n, m), 6);
    c.ReDimPreserve(1, 2, 1, 2);
    EXPECT_EQ(c(2, 2), 3);
    // A plain ReDim to the same size must still clear the old values, such as the 5 at (n, m).
    a.ReDim(1, n, 1, m);
    for (int j = 1; j <= m; ++j)
        for (int i = 1; i <= n; i += 997) EXPECT_EQ(a(i, j), 0) << i << ", " << j;
    // Steps of 997 from 1 never land on row n, so the last element gets its own check.
    EXPECT_EQ(a(n, m), 0);
}

// Every bound is checked, each on its own side, and the index is named;
// inside the bounds an element is at its column-major place.
TEST(IndiciMatrice, AnIndexPastAnyBoundIsRefusedAndNamed) {
    Matrice<int> m(0, 2, -1, 1); // 3 x 3
    for (int j = -1; j <= 1; ++j)
        for (int i = 0; i <= 2; ++i) m(i, j) = 10 * i + j;
    // Column 1 is the third one, since columns start at -1: two full columns of 3 plus row offset
    // 2 give 8, the last element.
    EXPECT_EQ(m.data()[(1 - -1) * 3 + 2], m(2, 1));
    struct Caso { int i, j; const char* nome; };
    // Each case is one step past a single bound while the other index is valid, so one missing
    // check cannot hide behind another.
    for (const Caso& c : {Caso{-1, 0, "(-1, 0)"}, Caso{3, 0, "(3, 0)"}, Caso{0, -2, "(0, -2)"}, Caso{0, 2, "(0, 2)"}}) {
        SCOPED_TRACE(c.nome);
        try {
            (void)m(c.i, c.j);
            ADD_FAILURE() << "no refusal";
        } catch (const IndiceFuoriLimiti& e) {
            EXPECT_NE(std::string(e.what()).find(c.nome), std::string::npos) << e.what();
        }
    }
    // An array never sized has no valid index, so even (1, 1) is refused.
    EXPECT_THROW((void)Matrice<int>()(1, 1), IndiceFuoriLimiti);

    Vettore<int> v(-1, 1);
    v(-1) = 7;
    // The first element sits at the lower bound, -1, not at index 0.
    EXPECT_EQ(v.data()[0], 7);
    for (int i : {-2, 2}) {
        SCOPED_TRACE(i);
        try {
            (void)v(i);
            ADD_FAILURE() << "no refusal";
        } catch (const IndiceFuoriLimiti& e) {
            EXPECT_NE(std::string(e.what()).find("index " + std::to_string(i)), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW((void)Vettore<int>()(0), IndiceFuoriLimiti);
}
