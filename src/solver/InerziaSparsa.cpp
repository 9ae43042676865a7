#include "solver/InerziaSparsa.h"

#include "solver/ThreadBlas.h"

#include <dmumps_c.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>

namespace brumak {

namespace {

// The library's communicator for its sequential build.
constexpr int CommUnico = -987654;
// Threshold pivoting: the relative size a pivot needs against its column.
constexpr double SogliaPivot = 0.1;
// Work space: the library's estimate plus this percentage, doubled on each
// retry after it ran short.
constexpr int MargineMemoria = 30;
constexpr int TentativiMemoria = 3;

// One library instance; the arrays are numbered from 1 as the library's
// own (ICNTL(i) is icntl[i - 1]).
class Istanza {
public:
    Istanza() {
        id_.job = -1;
        id_.par = 1;
        id_.sym = 2; // symmetric, maybe indefinite
        id_.comm_fortran = CommUnico;
        dmumps_c(&id_);
        avviata_ = id_.info[0] >= 0;
    }
    ~Istanza() {
        if (!avviata_) return;
        id_.job = -2;
        dmumps_c(&id_);
    }
    Istanza(const Istanza&) = delete;
    Istanza& operator=(const Istanza&) = delete;
    bool Avviata() const { return avviata_; }
    DMUMPS_STRUC_C& operator*() { return id_; }
    int& ICNTL(int i) { return id_.icntl[i - 1]; }
    double& CNTL(int i) { return id_.cntl[i - 1]; }
    int INFO(int i) const { return id_.info[i - 1]; }
    int INFOG(int i) const { return id_.infog[i - 1]; }
    double RINFOG(int i) const { return id_.rinfog[i - 1]; }

private:
    DMUMPS_STRUC_C id_{};
    bool avviata_ = false;
};

// The library keeps state of its own between the calls of one instance and
// its sequential build is not meant for threads that overlap: one count at
// a time.
std::mutex& Esclusione() {
    static std::mutex m;
    return m;
}

bool MemoriaCorta(int info) {
    switch (info) {
    case -8: case -9: case -14: case -15: case -17: case -20: return true;
    default: return false;
    }
}

} // namespace

Inerzia InerziaSparsa(const TerminiSimmetrici& A) {
    Inerzia esito;
    const int n = A.n;
    if (n <= 0) return esito;
    const std::size_t nt = A.Valori.size();
    for (double v : A.Valori)
        if (!std::isfinite(v)) return {0, false, std::numeric_limits<double>::infinity()};
    // Every row, also one without a term, is the library's to see.
    std::vector<int> irn, jcn;
    std::vector<double> a;
    irn.reserve(nt + static_cast<std::size_t>(n));
    jcn.reserve(irn.capacity());
    a.reserve(irn.capacity());
    for (std::size_t k = 0; k < nt; ++k) {
        irn.push_back(A.Righe[k] + 1);
        jcn.push_back(A.Colonne[k] + 1);
        a.push_back(A.Valori[k]);
    }
    for (int i = 1; i <= n; ++i) {
        irn.push_back(i);
        jcn.push_back(i);
        a.push_back(0.0);
    }
    // x of every freedom, of either sign, none much smaller than another
    // (a fixed sequence: a count repeats); the library solves A y = A x.
    std::vector<double> b(static_cast<std::size_t>(n), 0.0), x(static_cast<std::size_t>(n));
    std::uint32_t s = 2463534242u;
    for (double& v : x) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        v = (s & 1 ? 1.0 : -1.0) * (1.0 + static_cast<double>(s >> 8 & 0xff) / 256.0);
    }
    for (std::size_t k = 0; k < nt; ++k) {
        const std::size_t r = static_cast<std::size_t>(A.Righe[k]), c = static_cast<std::size_t>(A.Colonne[k]);
        b[r] += A.Valori[k] * x[c];
        if (r != c) b[c] += A.Valori[k] * x[r];
    }

    std::lock_guard<std::mutex> blocco(Esclusione());
    ThreadBlasSingolo unThread;
    Istanza mumps;
    if (!mumps.Avviata()) return {0, false, 1};
    // No output of its own.
    mumps.ICNTL(1) = -1;
    mumps.ICNTL(2) = -1;
    mumps.ICNTL(3) = -1;
    mumps.ICNTL(4) = 0;
    // Assembled, centralised: the terms as given.
    mumps.ICNTL(5) = 0;
    mumps.ICNTL(18) = 0;
    // Its own choice of scaling (computed from the values). The ordering is
    // named, approximate minimum fill: the library's own choice takes a
    // graph partitioner on large matrices, whose random generator is seeded
    // from the clock, and a pivot within rounding of zero (a member made
    // rigid by large numbers) then counts on one side or the other from run
    // to run. The minimum fill ordering draws nothing at random, and on
    // frames keeps fewer factor terms than the partitioner's.
    mumps.ICNTL(6) = 7;
    mumps.ICNTL(7) = 2;
    mumps.ICNTL(8) = 77;
    // The last front pivoted as the others (no ScaLAPACK root).
    mumps.ICNTL(13) = 1;
    mumps.ICNTL(14) = MargineMemoria;
    // No pivot set aside as null, none perturbed (see the header).
    mumps.ICNTL(24) = 0;
    mumps.CNTL(4) = -1;
    mumps.CNTL(1) = SogliaPivot;
    // No refinement: the backward error measured is the factors' own.
    mumps.ICNTL(10) = 0;
    mumps.ICNTL(11) = 2;
    // Full factors kept (no low-rank compression, which rounds them on purpose).
    mumps.ICNTL(35) = 0;
    auto& id = *mumps;
    id.n = n;
    id.nnz = static_cast<MUMPS_INT8>(a.size());
    id.irn = irn.data();
    id.jcn = jcn.data();
    id.a = a.data();
    id.nrhs = 1;
    id.lrhs = n;
    for (int tentativo = 0;; ++tentativo) {
        std::vector<double> y = b;
        id.rhs = y.data();
        id.job = 6; // analysis, factorisation, solution
        dmumps_c(&id);
        if (MemoriaCorta(mumps.INFO(1)) && tentativo + 1 < TentativiMemoria) {
            mumps.ICNTL(14) *= 2;
            continue;
        }
        break;
    }
    if (mumps.INFO(1) < 0) return {0, false, 1};
    const int negativi = mumps.INFOG(12);
    const double w = mumps.RINFOG(7) + mumps.RINFOG(8);
    esito.Negativi = negativi;
    esito.Crescita = std::max(1.0, w / std::numeric_limits<double>::epsilon());
    esito.Affidabile = negativi >= 0 && negativi <= n && std::isfinite(w);
    return esito;
}

} // namespace brumak
