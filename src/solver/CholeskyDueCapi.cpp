#include "solver/CholeskyDueCapi.h"

#include "solver/Lapack.h"
#include "solver/SecondoFilo.h"
#include "solver/SostituzioneBanda.h"
#include "solver/ThreadBlas.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace brumak {

namespace {

// Below this many stored values a solve takes tens of microseconds, the
// order of handing work to another thread.
constexpr double MinimoValori = 1 << 16;

} // namespace

bool CholeskyDueCapi::Possibile(int n, int kd) {
    // T and B at least kd + 1 freedoms each, S kd.
    return kd >= 1 && n >= 3 * kd + 2;
}

bool CholeskyDueCapi::Conviene(int n, int kd) {
    return kd >= 1 && n >= 8 * (kd + 1) && static_cast<double>(n) * (kd + 1) >= MinimoValori;
}

void CholeskyDueCapi::Libera() {
    n_ = kd_ = t_ = s_ = m_ = 0;
    std::vector<double>().swap(S_);
    std::vector<double>().swap(Wt_);
    std::vector<double>().swap(Wb_);
}

int CholeskyDueCapi::Fattorizza(double* U, int n, int kd, const double* massimoColonna, double tolleranza,
                                SecondoFilo& filo) {
    if (!Possibile(n, kd)) throw std::invalid_argument("band too wide for a split factorisation");
    // The two halves are the threads: BLAS threads beside them would only
    // wait for each other, by yielding, on a busy machine.
    ThreadBlasSingolo unThread;
    n_ = n;
    kd_ = kd;
    s_ = kd;
    t_ = (n - s_) / 2;
    m_ = n - s_ - t_;
    const int t = t_, s = s_, m = m_;
    const std::size_t ld = static_cast<std::size_t>(kd) + 1;
    auto a = [&](int i, int j) -> double& { // A(i, j), i <= j, j - i <= kd
        return U[static_cast<std::size_t>(kd + i - j) + static_cast<std::size_t>(j) * ld];
    };

    // S's block and the two couplings, before the factors take their places.
    const std::size_t ss = static_cast<std::size_t>(s) * static_cast<std::size_t>(s);
    const std::size_t ks = static_cast<std::size_t>(kd) * static_cast<std::size_t>(s);
    S_.assign(ss, 0.0);
    Wt_.assign(ks, 0.0);
    Wb_.assign(ks, 0.0);
    for (int j = 0; j < s; ++j)
        for (int i = 0; i <= j; ++i) S_[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * s] = a(t + i, t + j);
    // Wt_(r, c) = A(t - kd + r, t + c), non-zero for c <= r; Wb_(r, c) = A(t + c, t + s + r), for r <= c.
    for (int c = 0; c < s; ++c)
        for (int r = c; r < kd; ++r) Wt_[static_cast<std::size_t>(r) + static_cast<std::size_t>(c) * kd] = a(t - kd + r, t + c);
    for (int c = 0; c < s; ++c)
        for (int r = 0; r <= c; ++r) Wb_[static_cast<std::size_t>(r) + static_cast<std::size_t>(c) * kd] = a(t + c, t + s + r);

    // T from the top; B from the bottom: its stored upper band read backwards
    // is the lower band of B with the order reversed, so LAPACK's lower
    // Cholesky of it, read backwards again, is V.
    int infoT = 0, infoB = 0;
    double* const Bstore = U + static_cast<std::size_t>(t + s) * ld;
    const std::size_t nB = static_cast<std::size_t>(m) * ld;
    filo.Insieme(
        [&]() noexcept {
            const int ldab = kd + 1;
            dpbtrf_("U", &t, &kd, U, &ldab, &infoT, 1);
        },
        [&]() noexcept {
            const int ldab = kd + 1;
            std::reverse(Bstore, Bstore + nB);
            dpbtrf_("L", &m, &kd, Bstore, &ldab, &infoB, 1);
            std::reverse(Bstore, Bstore + nB);
        });
    if (infoT < 0 || infoB < 0) throw std::logic_error("dpbtrf: invalid argument");
    if (infoT > 0) return infoT - 1;
    if (infoB > 0) return t + s + (m - 1 - (infoB - 1));

    // Wt_ <- U_c^-T Wt_ and Wb_ <- V_c^-1 Wb_, with U_c the last kd x kd block
    // of U and V_c the first of V: the couplings reach no other rows.
    {
        std::vector<double> blocco(static_cast<std::size_t>(kd) * kd, 0.0);
        const double uno = 1.0, menoUno = -1.0;
        const int k = kd, ns = s;
        for (int j = 0; j < kd; ++j)
            for (int i = 0; i <= j; ++i)
                blocco[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * kd] = a(t - kd + i, t - kd + j);
        dtrsm_("L", "U", "T", "N", &k, &ns, &uno, blocco.data(), &k, Wt_.data(), &k, 1, 1, 1, 1);
        for (int j = 0; j < kd; ++j)
            for (int i = 0; i <= j; ++i)
                blocco[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * kd] = a(t + s + i, t + s + j);
        dtrsm_("L", "U", "N", "N", &k, &ns, &uno, blocco.data(), &k, Wb_.data(), &k, 1, 1, 1, 1);
        // S's Schur complement: A_SS - Wt^T Wt - Wb^T Wb.
        dsyrk_("U", "T", &ns, &k, &menoUno, Wt_.data(), &k, &uno, S_.data(), &ns, 1, 1);
        dsyrk_("U", "T", &ns, &k, &menoUno, Wb_.data(), &k, &uno, S_.data(), &ns, 1, 1);
        int info = 0;
        dpotrf_("U", &ns, S_.data(), &ns, &info, 1);
        if (info < 0) throw std::logic_error("dpotrf: invalid argument");
        if (info > 0) return t + info - 1;
    }

    // Pivots that are rounding noise, in the order of elimination.
    auto rumore = [&](double u, int j) { return !(u * u > tolleranza * massimoColonna[j]); };
    for (int j = 0; j < t; ++j)
        if (rumore(a(j, j), j)) return j;
    for (int j = n - 1; j >= t + s; --j)
        if (rumore(a(j, j), j)) return j;
    for (int c = 0; c < s; ++c)
        if (rumore(S_[static_cast<std::size_t>(c) * (s + 1)], t + c)) return t + c;
    return -1;
}

void CholeskyDueCapi::Risolvi(const double* U, double* x, SecondoFilo& filo) const {
    ThreadBlasSingolo unThread;
    const int t = t_, s = s_, m = m_, kd = kd_;
    const std::size_t ld = static_cast<std::size_t>(kd) + 1;
    const double* const V = U + static_cast<std::size_t>(t + s) * ld;
    double* const xT = x;
    double* const xS = x + t;
    double* const xB = x + t + s;
    // U^T y = b on T, V y = b on B.
    filo.Insieme([&]() noexcept { SostituzioneAvantiBanda(U, t, kd, xT); },
                 [&]() noexcept { SostituzioneIndietroBanda(V, m, kd, xB); });
    // S: (A_SS - Wt^T Wt - Wb^T Wb) x_S = b_S - Wt^T y_T - Wb^T y_B.
    const int k = kd, ns = s, uno = 1;
    const double piu = 1.0, meno = -1.0;
    dgemv_("T", &k, &ns, &meno, Wt_.data(), &k, xT + (t - kd), &uno, &piu, xS, &uno, 1);
    dgemv_("T", &k, &ns, &meno, Wb_.data(), &k, xB, &uno, &piu, xS, &uno, 1);
    int info = 0;
    dpotrs_("U", &ns, &uno, S_.data(), &ns, xS, &ns, &info, 1);
    if (info != 0) throw std::logic_error("dpotrs: invalid argument");
    // y_T -= Wt x_S, y_B -= Wb x_S; then U x = y on T, V^T x = y on B.
    dgemv_("N", &k, &ns, &meno, Wt_.data(), &k, xS, &uno, &piu, xT + (t - kd), &uno, 1);
    dgemv_("N", &k, &ns, &meno, Wb_.data(), &k, xS, &uno, &piu, xB, &uno, 1);
    filo.Insieme([&]() noexcept { SostituzioneIndietroBanda(U, t, kd, xT); },
                 [&]() noexcept { SostituzioneAvantiBanda(V, m, kd, xB); });
}

} // namespace brumak
