#pragma once
// Sums of products carried in two doubles (about 32 digits): the residuals and
// end forces of a frame with a member made rigid by large numbers, whose terms
// cancel far below what one double keeps.

// Every step below rounds as written: a compiler allowed to reassociate
// would fold the error terms away to zero (the build turns fast math off for
// every target that uses this; see src/common/CMakeLists.txt).
#if defined(__FAST_MATH__) || defined(__ASSOCIATIVE_MATH__)
#error "two-double arithmetic needs IEEE rounding as written: compile without -ffast-math, -Ofast or -fassociative-math"
#endif

namespace brumak {

// The rounding error of a product p = a * b: a * b - p, exactly while neither
// the splitting below overflows (|a|, |b| below about 2^996) nor a part
// underflows. Dekker's splitting, on every x86-64 processor.
struct ErroreDekker {
    [[gnu::always_inline]] static double Di(double a, double b, double p) {
        double ah, al, bh, bl;
        Dividi(a, ah, al);
        Dividi(b, bh, bl);
        return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    }
    // a = alto + basso, each of 26 bits at most (|a| far below the overflow).
    [[gnu::always_inline]] static void Dividi(double a, double& alto, double& basso) {
        const double t = 134217729.0 * a; // 2^27 + 1
        alto = t - (t - a);
        basso = a - alto;
    }
};
// The same error by a fused multiply-add, one instruction: the same bits
// wherever Dekker's is exact (the error is a double then, which the fused
// operation returns unrounded). Compiled only into routines built for FMA and
// run where ProdottiFma() says the processor has it; never a library call.
struct ErroreFma {
    [[gnu::always_inline]] static double Di(double a, double b, double p) {
        return __builtin_fma(a, b, -p);
    }
};

// Whether the exact products may use the processor's fused multiply-add
// (ErroreFma): where it has one, unless ProdottiFmaPermessi(false).
bool ProdottiFma();
// Tests: false takes Dekker's route on any processor; true gives back the
// processor's own choice.
void ProdottiFmaPermessi(bool permessi);

struct DoppioDoppio {
    double alto = 0, basso = 0;

    double Valore() const { return alto + basso; }

    // this += a, exactly up to the sum's own rounding in two doubles.
    void Aggiungi(double a) {
        const double s = alto + a;
        const double b = s - alto;
        const double e = (alto - (s - b)) + (a - b);
        Normalizza(s, e + basso);
    }
    // this += a * b, the product taken exactly: by Dekker's splitting (no
    // fused multiply-add, which not every x86-64 processor has, nor a library
    // call), or by ErroreFma inside a routine built for FMA (the same bits).
    template <class Errore = ErroreDekker>
    [[gnu::always_inline]] void AggiungiProdotto(double a, double b) {
        const double p = a * b;
        const double e = Errore::Di(a, b, p);
        Aggiungi(p);
        Aggiungi(e);
    }
    // this += a * (b.alto + b.basso).
    template <class Errore = ErroreDekker>
    [[gnu::always_inline]] void AggiungiProdotto(double a, const DoppioDoppio& b) {
        AggiungiProdotto<Errore>(a, b.alto);
        AggiungiProdotto<Errore>(a, b.basso);
    }
    void Aggiungi(const DoppioDoppio& b) {
        Aggiungi(b.alto);
        Aggiungi(b.basso);
    }

private:
    void Normalizza(double s, double e) {
        alto = s + e;
        basso = e - (alto - s);
    }
};

// a + b as two doubles, exactly.
inline DoppioDoppio SommaEsatta(double a, double b) {
    DoppioDoppio d;
    d.alto = a + b;
    const double v = d.alto - a;
    d.basso = (a - (d.alto - v)) + (b - v);
    return d;
}

} // namespace brumak
