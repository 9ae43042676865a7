// Array utilities: table search, sorted insertion, deletion, sorting with a
// permutation, cyclic neighbours, polar angles and the small tests.
#include "common/Vettori.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace brumak;

namespace {

// Copies the elements in iteration order, so a comparison on the result checks values and size but
// not the lower bound. Tests that care about the bounds check LBound or UBound separately.
template <class T>
std::vector<T> Elementi(const Vettore<T>& v) {
    return std::vector<T>(v.begin(), v.end());
}

// One row of a CercaIntervallo table. n is how many entries of X are in use and may be less than
// its size; conFlag says whether the fourth argument is passed at all; atteso is a subscript
// counted from 1.
struct CasoIntervallo {
    const char* nome;
    std::vector<double> X;
    int n;
    double x;
    bool conFlag;
    int atteso;
};

const double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// For ascending entries the result is the subscript of the last one not above x: 1.5 in {0, 1, 2,
// 3} gives 2, since X(2) = 1 and X(3) = 2. At or beyond the last entry it is n. The uneven table
// catches an answer taken from proportion alone: 3.5 out of 4.0 would fall near position 3.6, but
// the right interval is 1.
TEST(CercaIntervallo, FindsTheIntervalHoldingTheValue) {
    const std::vector<double> pari{0, 1, 2, 3};
    const std::vector<double> irregolare{0, 3.8, 3.9, 4.0};
    const CasoIntervallo casi[] = {
        {"inside", pari, 4, 1.5, false, 2},
        {"on an entry", pari, 4, 1, false, 2},
        {"first entry", pari, 4, 0, false, 1},
        {"last entry", pari, 4, 3, false, 4},
        {"guess rounds up to the last entry", pari, 4, 2.9, false, 3},
        {"guess rounds below", pari, 4, 0.4, false, 1},
        {"beyond the table", pari, 4, 5, false, 4},
        {"uneven, first interval", irregolare, 4, 3.5, false, 1},
        {"uneven, second interval", irregolare, 4, 3.85, false, 2},
        {"uneven, on an entry", irregolare, 4, 3.9, false, 3},
        {"uneven, last entry", irregolare, 4, 4.0, false, 4},
        {"uneven, beyond", irregolare, 4, 7.0, false, 4},
        {"flag, inside", pari, 4, 2.9, true, 3},
        {"flag, last entry", pari, 4, 3, true, 4},
        {"flag, uneven", irregolare, 4, 3.5, true, 1},
        // the table's first n entries of a longer array
        {"longer array", {0, 1, 2, 3, 0, 0}, 4, 2.5, false, 3},
    };
    for (const auto& c : casi) {
        Vettore<double> X = Vettore<double>::Da(c.X);
        // The flag is left out instead of being passed as false, because giving the argument and
        // omitting it are distinct calls, as the next test shows.
        int r = c.conFlag ? CercaIntervallo(X, c.x, c.n, true) : CercaIntervallo(X, c.x, c.n);
        EXPECT_EQ(r, c.atteso) << c.nome;
    }
}

TEST(CercaIntervallo, OnlyThePresenceOfTheFlagCounts) {
    Vettore<double> X{0, 1, 2, 3};
    // 2.9 with a false flag still searches without the upper limit
    EXPECT_EQ(CercaIntervallo(X, 2.9, 4, false), 3);
    // 3.5 lies above the last entry, 3, so the answer is n, the same as for a call without the
    // flag.
    EXPECT_EQ(CercaIntervallo(X, 3.5, 4, false), 4);
}

// Fixes the answers for values the table does not hold: below the first entry gives 1, beyond the
// last gives n, and a NaN value gives 1. In a flat table a value equal to the entries gives 1, not
// 3, so the rule of the last entry not above x does not extend to repeated entries.
TEST(CercaIntervallo, OutsideItsLimitsReturnsADefinedIndexInsideTheArray) {
    const CasoIntervallo casi[] = {
        {"below the first entry", {0, 1, 2, 3}, 4, -1, false, 1},
        {"far below", {0, 1, 2, 3}, 4, -1e300, false, 1},
        {"below, with flag", {0, 1, 2, 3}, 4, -5, true, 1},
        {"beyond, with flag", {0, 1, 2, 3}, 4, 9, true, 4},
        {"NaN", {0, 1, 2, 3}, 4, NaN, false, 1},
        {"NaN with flag", {0, 1, 2, 3}, 4, NaN, true, 1},
        {"infinite", {0, 1, 2, 3}, 4, std::numeric_limits<double>::infinity(), false, 4},
        {"flat table, equal", {1, 1, 1}, 3, 1, false, 1},
        {"flat table, above", {1, 1, 1}, 3, 2, false, 3},
        {"flat table, below", {1, 1, 1}, 3, 0, false, 1},
        {"flat table, above, flag", {1, 1, 1}, 3, 2, true, 3},
        {"one entry", {2}, 1, 5, false, 1},
        {"one entry, below", {2}, 1, 1, false, 1},
        {"NaN entries", {0, NaN, NaN, 3}, 4, 1.5, false, 1},
    };
    for (const auto& c : casi) {
        Vettore<double> X = Vettore<double>::Da(c.X);
        int r = 0;
        // The assignment sits inside the macro so that an exception is reported with the row's
        // name. ASSERT then ends the test, as the checks on r would mean nothing.
        ASSERT_NO_THROW(r = c.conFlag ? CercaIntervallo(X, c.x, c.n, true) : CercaIntervallo(X, c.x, c.n))
            << c.nome;
        EXPECT_GE(r, 1) << c.nome;
        // In each row n equals the size of X, so UBound is also the last entry in use.
        EXPECT_LE(r, X.UBound()) << c.nome;
        // A table holding NaN has no defined order: only the bounds count.
        if (std::none_of(c.X.begin(), c.X.end(), [](double v) { return std::isnan(v); })) {
            EXPECT_EQ(r, c.atteso) << c.nome;
        }
    }
}

// The table is float while the value sought is a double. 0.75 lies between X(2) = 0.5 and X(3) =
// 1, and these numbers are exact in both types, so rounding plays no part.
TEST(CercaIntervallo, WorksOnSinglePrecisionTables) {
    Vettore<float> X{0.f, 0.5f, 1.f};
    EXPECT_EQ(CercaIntervallo(X, 0.75, 3), 2);
}

// The result is a subscript, or -1 when nothing matches. 7 stands at 2 and 3 and the first is
// returned; 9 stands at 4, so it is missed with n = 3 and found with n = 4. With n = 0 even the
// first entry is not looked at. Texts must match in case too.
TEST(CercaValore, FindsTheFirstMatchWithinN) {
    Vettore<int> a{4, 7, 7, 9};
    EXPECT_EQ(CercaValore(a, 7, 4), 2);
    EXPECT_EQ(CercaValore(a, 9, 3), -1);
    EXPECT_EQ(CercaValore(a, 9, 4), 4);
    EXPECT_EQ(CercaValore(a, 5, 4), -1);
    EXPECT_EQ(CercaValore(a, 4, 0), -1);
    Vettore<QString> t{QStringLiteral("a"), QStringLiteral("B")};
    EXPECT_EQ(CercaValore(t, QStringLiteral("b"), 2), -1);
    EXPECT_EQ(CercaValore(t, QStringLiteral("B"), 2), 2);
}

// n is both input and output: it grows by one on an insertion and stays as it was when the value
// is already there. Note that CercaIntervallo gives 1 both below the first entry and inside the
// first interval, so that subscript alone cannot tell "before the first" from "after the first".
TEST(InserisceOrdinato, InsertsKeepingTheOrderAndSkipsDuplicates) {
    struct Caso {
        const char* nome;
        std::vector<double> prima;
        double valore;
        std::vector<double> dopo;
    } casi[] = {
        {"between", {0, 1, 2, 3}, 1.5, {0, 1, 1.5, 2, 3}},
        {"existing", {0, 1, 2, 3}, 2, {0, 1, 2, 3}},
        {"existing last", {0, 1, 2, 3}, 3, {0, 1, 2, 3}},
        {"after the last", {0, 1, 2, 3}, 5, {0, 1, 2, 3, 5}},
        {"near the end", {0, 1, 2, 3}, 2.9, {0, 1, 2, 2.9, 3}},
        {"uneven table", {0, 3.8, 3.9, 4.0}, 3.5, {0, 3.5, 3.8, 3.9, 4.0}},
        {"before the first", {0, 1, 2, 3}, -1, {-1, 0, 1, 2, 3}},
        {"into one entry", {2}, 3, {2, 3}},
    };
    for (const auto& c : casi) {
        Vettore<double> a = Vettore<double>::Da(c.prima);
        int n = static_cast<int>(c.prima.size());
        InserisceOrdinato(a, n, c.valore);
        EXPECT_EQ(n, static_cast<int>(c.dopo.size())) << c.nome;
        // Inserting -1 before the first entry must move the others up, not lower the bound to 0.
        EXPECT_EQ(a.LBound(), 1) << c.nome;
        EXPECT_EQ(Elementi(a), c.dopo) << c.nome;
    }
}

// The array has never been dimensioned here, so the routine itself must give it room for the first
// value.
TEST(InserisceOrdinato, StartsAnEmptyTable) {
    Vettore<double> a;
    int n = 0;
    InserisceOrdinato(a, n, 0.4);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(Elementi(a), std::vector<double>{0.4});
}

// The third argument is the subscript to remove and the fourth matches the array's lower bound, 1
// for a and 0 for z. The array itself shrinks along with n.
TEST(EliminaElemento, RemovesAndCompacts) {
    Vettore<QString> a{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    int n = 3;
    EliminaElemento(a, n, 2, 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(a.UBound(), 2);
    EXPECT_EQ(Elementi(a), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("c")}));

    Vettore<int> z({10, 20, 30, 40}, 0);
    // For this array starting at 0 the number passed is the last subscript, not the count: 3 for
    // four elements, then 2 for the three that remain.
    int nz = 3;
    EliminaElemento(z, nz, 0, 0);
    EXPECT_EQ(nz, 2);
    EXPECT_EQ(z.LBound(), 0);
    EXPECT_EQ(Elementi(z), (std::vector<int>{20, 30, 40}));
}

// Removing the only element changes neither the array nor n, so a caller cannot expect n to reach
// 0 and must handle that case itself.
TEST(EliminaElemento, KeepsTheOnlyElement) {
    Vettore<int> a{5};
    int n = 1;
    EliminaElemento(a, n, 1, 1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(Elementi(a), std::vector<int>{5});
}

// Comparing shared pointers compares addresses, so this checks that the very same objects moved
// down one place.
TEST(EliminaElemento, MovesObjectReferences) {
    auto p1 = std::make_shared<int>(1), p2 = std::make_shared<int>(2), p3 = std::make_shared<int>(3);
    Vettore<std::shared_ptr<int>> a{p1, p2, p3};
    int n = 3;
    EliminaElemento(a, n, 1, 1);
    EXPECT_EQ(a(1), p2);
    EXPECT_EQ(a(2), p3);
}

// The target's former bounds do not matter: d starts as one element at 1 and ends with the
// source's 0 to 3. A count copies that many elements from the source's lower bound, and the two
// left over from the first copy are dropped.
TEST(CopiaVettore, CopiesOverTheSourceBoundsOrN) {
    Vettore<int> s({7, 8, 9, 10}, 0);
    Vettore<int> d{1};
    CopiaVettore(s, d);
    EXPECT_EQ(d, s);
    CopiaVettore(s, d, 2);
    EXPECT_EQ(d.LBound(), 0);
    EXPECT_EQ(d.UBound(), 1);
    EXPECT_EQ(Elementi(d), (std::vector<int>{7, 8}));
}

// The wrap happens at n, not at the end of the array: after 4 comes 1 although p has a fifth
// element. Subscripts run from the array's own lower bound to that bound plus n - 1, so with z and
// n = 3 they are 0 to 2.
TEST(IndiciCiclici, WrapAroundAClosedPolygon) {
    Vettore<double> p{1, 2, 3, 4, 5};  // a longer array holding 4 vertices
    EXPECT_EQ(IndiceSuccessivo(p, 4, 4), 1);
    EXPECT_EQ(IndiceSuccessivo(p, 4, 2), 3);
    EXPECT_EQ(IndicePrecedente(p, 4, 1), 4);
    EXPECT_EQ(IndicePrecedente(p, 4, 3), 2);
    Vettore<double> z({1, 2, 3}, 0);
    EXPECT_EQ(IndiceSuccessivo(z, 3, 2), 0);
    EXPECT_EQ(IndicePrecedente(z, 3, 0), 2);
    // -9 is not a possible result here, which shows that both outputs are written.
    int primo = -9, ultimo = -9;
    LimitiVettore(z, 3, primo, ultimo);
    EXPECT_EQ(primo, 0);
    EXPECT_EQ(ultimo, 2);
}

// perm(i) is the place the element now at i had before: 1 came from place 2, 2 from 3 and 3 from
// 1. The opposite reading would give {3, 1, 2}, so the data tell the two apart. perm arrives
// without dimensions.
TEST(OrdinaVettore, SortsWithPermutation) {
    Vettore<double> a{3, 1, 2};
    Vettore<int> perm;
    OrdinaVettore(a, 1, 3, perm);
    EXPECT_EQ(Elementi(a), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(Elementi(perm), (std::vector<int>{2, 3, 1}));
}

// Equal values keep their order, which only the permutation can show: the two 1s came from 2 and
// 4, the two 2s from 1 and 3.
TEST(OrdinaVettore, IsStable) {
    Vettore<double> a{2, 1, 2, 1};
    // Parentheses give the bounds 1 to 4; braces would list the elements 1 and 4.
    Vettore<int> perm(1, 4);
    OrdinaVettore(a, 1, 4, perm);
    EXPECT_EQ(Elementi(a), (std::vector<double>{1, 1, 2, 2}));
    EXPECT_EQ(Elementi(perm), (std::vector<int>{2, 4, 1, 3}));
}

// Both limits are subscripts and both are included. The outer 9 and 0 are out of order on purpose:
// sorting the whole array would swap them.
TEST(OrdinaVettore, SortsOnlyTheRange) {
    Vettore<int> a{9, 5, 4, 3, 0};
    OrdinaVettore(a, 2, 4);
    EXPECT_EQ(Elementi(a), (std::vector<int>{9, 3, 4, 5, 0}));
}

// Capitals have lower codes than small letters, so "B" (66) comes before "a" (97); an alphabetical
// order by language would differ.
TEST(OrdinaVettore, TextsByCharacterCode) {
    Vettore<QString> a{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("B")};
    OrdinaVettore(a, 1, 3);
    EXPECT_EQ(Elementi(a), (std::vector<QString>{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}));
}

// Takes a count from the lower bound, where OrdinaVettore takes two subscripts. With n = 3 places
// 0 to 2 are sorted and 2, 1 stay behind them. perm uses the array's own subscripts, hence perm(0)
// = 2, and a count of 0 changes nothing.
TEST(Ordina, ArrayFromItsLowerBound) {
    Vettore<int> a({5, 4, 3, 2, 1}, 0);
    Vettore<int> perm;
    Ordina(a, 3, perm);
    EXPECT_EQ(Elementi(a), (std::vector<int>{3, 4, 5, 2, 1}));
    EXPECT_EQ(perm(0), 2);
    EXPECT_EQ(perm(2), 0);
    Vettore<int> b{2, 1};
    Ordina(b, 0);
    EXPECT_EQ(Elementi(b), (std::vector<int>{2, 1}));
}

// Unlike an array, a collection loses what lies beyond n: 1 and 2 are gone, although they are the
// smallest values.
TEST(Ordina, CollectionIsReplacedByTheFirstNSorted) {
    Collezione<double> c{5, 3, 4, 1, 2};
    Vettore<int> perm;
    Ordina(c, 3, perm);
    ASSERT_EQ(c.Count(), 3);
    EXPECT_EQ(c(1), 3);
    EXPECT_EQ(c(2), 4);
    EXPECT_EQ(c(3), 5);
    EXPECT_EQ(Elementi(perm), (std::vector<int>{2, 3, 1}));
}

// Element i of the result is a(perm(i)), so {3, 1, 2} picks 30, 10, 20. The result is a new array
// and the source stays as it was, which the second call on a relies on. A collection also gives an
// array, starting at 1.
TEST(RiordinaVettore, PicksByThePermutation) {
    Vettore<double> a{10, 20, 30};
    Vettore<int> perm{3, 1, 2};
    EXPECT_EQ(Elementi(RiordinaVettore(a, perm)), (std::vector<double>{30, 10, 20}));
    EXPECT_EQ(Elementi(RiordinaVettore(a, perm, 2)), (std::vector<double>{30, 10}));
    Collezione<double> c{10, 20, 30};
    Vettore<double> r = RiordinaVettore(c, perm);
    EXPECT_EQ(r.LBound(), 1);
    EXPECT_EQ(Elementi(r), (std::vector<double>{30, 10, 20}));

    // sorting and reordering a companion array with the same permutation
    Vettore<double> chiavi{3, 1, 2};
    Vettore<QString> nomi{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")};
    Vettore<int> p;
    // p becomes {2, 3, 1}, which picks nomi(2), nomi(3) and nomi(1). The companion array must
    // still be in its original order when p is applied.
    Ordina(chiavi, 3, p);
    EXPECT_EQ(Elementi(RiordinaVettore(nomi, p)),
              (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

// With the flag each variable takes the other's value with its sign changed: 2 and 5 become -5 and
// -2. The second call starts from those values.
TEST(Scambia, SwapsAndOptionallyNegates) {
    double a = 2, b = 5;
    Scambia(a, b, true);
    EXPECT_EQ(a, -5);
    EXPECT_EQ(b, -2);
    Scambia(a, b, false);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, -5);
    QString s = QStringLiteral("x"), t = QStringLiteral("y");
    Scambia(s, t, false);
    EXPECT_EQ(s, QStringLiteral("y"));
}

// The arguments are dy first, then dx, as in atan2, but negative angles are brought into the range
// from zero to a full turn: (-1, 1) gives 7/4 of pi, not -1/4. The null vector gives 0.
TEST(AngoloPolare, LiesInZeroToTwoPi) {
    struct Caso {
        double dy, dx, atteso;
    } casi[] = {
        {0, 1, 0},
        {1, 0, 1.570796326794895},
        {0, -1, 3.14159265358979},
        {-1, 0, 4.712388980384685},
        {0, 0, 0},
        {1, 1, 0.7853981633974483},
        {1, -1, 3.14159265358979 - 0.7853981633974483},
        {-1, -1, 3.14159265358979 + 0.7853981633974483},
        {-1, 1, 6.28318530717958 - 0.7853981633974483},
    };
    for (const auto& c : casi) EXPECT_NEAR(AngoloPolare(c.dy, c.dx), c.atteso, 1e-14) << c.dy << "," << c.dx;
    // the program's own constants, exactly
    EXPECT_EQ(AngoloPolare(0, -1), 3.14159265358979);
    // The expected values are half and one and a half times 3.14159265358979, which is shorter
    // than pi in double precision. An angle based on the full value would pass the tolerance above
    // and fail here.
    EXPECT_EQ(AngoloPolare(2, 0), 1.570796326794895);
    EXPECT_EQ(AngoloAsse(-3, 0), 4.712388980384685);
}

// The copy has its own list but shares the objects, so emptying the source leaves the copy's two
// entries in place.
TEST(Collezioni, EmptyAndCopy) {
    auto o = std::make_shared<int>(4);
    Collezione<std::shared_ptr<int>> c{o, std::make_shared<int>(5)};
    auto copia = CopiaCollezione(c);
    ASSERT_EQ(copia.Count(), 2);
    EXPECT_EQ(copia(1), o);  // same object
    SvuotaCollezione(c);
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(copia.Count(), 2);
    EXPECT_EQ(CopiaCollezione(c).Count(), 0);
}

// Zero counts as a sign of its own, equal only to zero: 0 and 1 differ, and so do 0 and -1.
TEST(TestNumerici, SignAndParity) {
    struct Caso {
        double a, b;
        bool stesso;
    } segni[] = {{0, 0, true}, {0, 1, false}, {-1, -2, true}, {3, 4, true}, {-1, 1, false}, {0, -1, false}};
    for (const auto& c : segni) EXPECT_EQ(StessoSegno(c.a, c.b), c.stesso) << c.a << "," << c.b;

    struct Parita {
        double n;
        bool pari;
    } parita[] = {{-3, false}, {-4, true}, {2.5, false}, {0, true}, {7, false}, {1e6, true}};
    for (const auto& c : parita) {
        EXPECT_EQ(Pari(c.n), c.pari) << c.n;
        // Dispari is the exact opposite of Pari, so a number that is not whole, such as 2.5,
        // counts as odd.
        EXPECT_EQ(Dispari(c.n), !c.pari) << c.n;
    }
}
