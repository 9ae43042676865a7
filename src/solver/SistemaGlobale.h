#pragma once
// The global equation system of the internal solver: the stiffness matrix MK
// held as a band, the load matrix MN (one column per load case) and the
// factorisation that solves every column at once.
//
// Outside this class every degree of freedom keeps the program's number:
// node i owns 3i-2 (X), 3i-1 (Y) and 3i (rotation), all 1-based. Inside, the
// nodes take the narrower-banded of two orders: reverse Cuthill-McKee over
// the node graph, or the program's own order (a frame entered storey by
// storey is often best as it is); each node's three freedoms stay together.
// MK is symmetric in every analysis (elastic, geometric, mass, restraints
// clear a row with its column), so one triangle of the band is stored:
// 8 * nGdl * (band + 1) bytes.
//
// Two factorisations. Cholesky (the linear static matrix with restraints is
// symmetric positive definite, and so is the second-order K - G below its
// first buckling load) overwrites the stored triangle with its
// factor: no second copy, but MK is gone until the system is sized again or
// the factorisation is freed. LU with partial pivoting (shifted eigen
// operators, or a K - G whose Cholesky failed, which need not be positive
// definite) works on a full-band
// copy of about 8 * nGdl * (3 * band + 1) bytes and leaves MK as it is.

#include "common/Vettore.h"
#include "model/DestinazioneAssemblaggio.h"
#include "solver/CholeskyDueCapi.h"
#include "solver/Inerzia.h"
#include "solver/NumerazioneRCM.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace brumak {

// A large array of doubles for the band stores, on huge pages where the
// system grants them; a store is written whole soon after it is made, so a
// fresh one is faulted in at once from several threads. A store of the same
// size is kept (and cleared) rather than given back and taken again.
class MemoriaBanda {
public:
    MemoriaBanda() = default;
    MemoriaBanda(const MemoriaBanda&) = delete;
    MemoriaBanda& operator=(const MemoriaBanda&) = delete;
    MemoriaBanda(MemoriaBanda&& o) noexcept : p_(o.p_), n_(o.n_) { o.p_ = nullptr; o.n_ = 0; }
    MemoriaBanda& operator=(MemoriaBanda&& o) noexcept {
        if (this != &o) {
            Libera();
            p_ = o.p_;
            n_ = o.n_;
            o.p_ = nullptr;
            o.n_ = 0;
        }
        return *this;
    }
    ~MemoriaBanda() { Libera(); }
    // n values; zero-filled when azzera, otherwise of no defined value. A
    // store of n values already held is kept.
    void Alloca(std::size_t n, bool azzera);
    void Libera();
    std::size_t size() const { return n_; }
    double* data() { return p_; }
    const double* data() const { return p_; }
    double& operator[](std::size_t i) { return p_[i]; }
    const double& operator[](std::size_t i) const { return p_[i]; }

private:
    double* p_ = nullptr;
    std::size_t n_ = 0;
};

// Messages of the solve, for the dispatcher that reports them.
inline const char* MsgMatriceSingolare = "Global stiffness matrix is singular. Check data.";
inline const char* MsgSistemaNonRisolvibile = "Sistema non risolvibile";
// A model with no mechanism whose stiff members leave the solve too few
// correct digits: not singular, and said so.
inline const char* MsgContrastoRigidezze =
    "Global stiffness matrix cannot be solved accurately: the members' stiffnesses differ by more than the "
    "solver resolves.\r\nNo results. A member 1e6 times stiffer than the others is rigid enough. Check data.";

// Whether the model held in a system has a mechanism, told by its
// kinematics rather than by the size of a pivot (solver/Analisi.h):
// NonGiudicata until its run judges it.
enum class Cinematica { NonGiudicata, Sana, Meccanismo };

struct EsitoSoluzione {
    bool Riuscita = true;  // false: the matrix is singular (no stiffness against some motion)
    int Info = 0;          // INFO of the banded LU: > 0 an exactly zero pivot in that band column; 0 for Cholesky
    int GdlSingolare = 0;  // program freedom where the factorisation found no stiffness; 0 when none
};

// How the system is factorised: Cholesky where MK is meant to be positive
// definite (linear static with restraints, second order K - G), pivoted LU
// where it need not be (shifted eigen operators). CholeskyDueCapi is Cholesky
// from both ends of the band (solver/CholeskyDueCapi.h), for a matrix that
// is then solved one vector at a time, hundreds of times; a system too small
// to gain from it takes the plain one.
enum class TipoFattorizzazione { Cholesky, LU, CholeskyDueCapi };

class SistemaGlobale : public DestinazioneAssemblaggio {
public:
    // A pivot smaller than this fraction of its column's largest entry counts
    // as zero: a mechanism leaves a pivot that is rounding noise, not
    // stiffness. Under Cholesky the pivot is the square of the factor's
    // diagonal term, and one that is not positive is a zero pivot too. A
    // member made rigid by large numbers leaves genuine pivots as small (its
    // stiffness cancels on the joints' diagonals, to rounding of its own
    // size): a zero pivot alone does not tell a mechanism, the model's
    // kinematics do (solver/Analisi.h).
    static constexpr double TolleranzaPivot = 1e-12;
    // The tolerance of a model whose kinematics hold (no mechanism): a pivot
    // p of a column whose largest entry is m carries a rounding error of
    // about eps m, so p / m below this leaves it (and the motion it stiffens)
    // with a relative error above eps / 1e-13, 1e-3, times the few-fold
    // growth of the sums that formed it. Above it the factor stands; whether
    // the results keep their digits is judged on them after the solve.
    static constexpr double TolleranzaPivotRisolta = 1e-13;
    // A pivot of the inertia count smaller than this fraction of its
    // column's largest entry leaves the count in doubt.
    static constexpr double SogliaPivotInerzia = 1e-11;

    // The tolerance of the pivots of the factorisations (Cholesky, LU and
    // from both ends): TolleranzaPivot from Dimensiona on, which
    // DimensionaCome copies.
    void ImpostaTolleranzaPivot(double t) { tolleranzaPivot_ = t; }
    double TolleranzaPivotCorrente() const { return tolleranzaPivot_; }
    // The run's judgement of the kinematics of the model in this system:
    // NonGiudicata from Dimensiona on, which DimensionaCome copies.
    void ImpostaCinematica(Cinematica c) { cinematica_ = c; }
    Cinematica CinematicaGiudicata() const { return cinematica_; }
    // What the refinement of the load cases of a judged model did (solves
    // with the factor, cases whose model rounding was estimated apart,
    // cases the factor left unconverged and Krylov steps refined again):
    // zero from Dimensiona on, set by RaffinaGiudicaCasi.
    struct Raffinamento {
        int soluzioni = 0, casiStimati = 0, casiKrylov = 0;
    };
    Raffinamento& RaffinamentoCasi() { return raffinamento_; }
    const Raffinamento& RaffinamentoCasi() const { return raffinamento_; }

    // Sizes the system for nNodi nodes (3 freedoms each) whose element links
    // are 'collegamenti' (pairs of program node numbers), and nCasi load cases.
    // MK and MN become zero. Throws std::overflow_error when 3*nNodi does not
    // fit a 32-bit count, IndiceFuoriLimiti on a link to a missing node.
    void Dimensiona(int nNodi, const std::vector<Collegamento>& collegamenti, int nCasi);
    // The same numbering and band as 'altro', zero MK and MN with nCasi columns
    // (a second matrix of the same model: geometric stiffness, masses).
    void DimensionaCome(const SistemaGlobale& altro, int nCasi);

    int nGdl() const { return n_; }
    int nCasi() const { return nCasi_; }
    // Half band width in freedoms: MK(i, j) = 0 whenever the band positions of i and j differ by more.
    int Banda() const { return kd_; }
    // 1-based band position of program freedom gdl.
    int GdlInterno(int gdl) const { return interno(gdl) + 1; }

    // The members that read or change MK throw std::logic_error while the
    // store holds a Cholesky factor (or what a failed one left).

    // MK in program numbering; 0 outside the band. MK(i, j) = MK(j, i).
    double MK(int i, int j) const;
    // Adds v to MK(i, j), which is also MK(j, i): the matrix stays symmetric.
    // A non-zero value outside the band (two nodes that no link joins) throws
    // IndiceFuoriLimiti: the node graph was incomplete.
    void AggiungiMK(int i, int j, double v);
    void ImpostaMK(int i, int j, double v);
    // Adds a symmetric element matrix: MK(NCODE(a), NCODE(b)) += St(a, b) for
    // a, b over NCODE's bounds (St indexed alike). A matrix that is not
    // symmetric (beyond rounding) throws std::invalid_argument.
    void AggiungiBlocco(const Vettore<int>& NCODE, const Matrice<double>& St) override;
    // The same for a two-node element matrix built symmetric (St[a][b], a and b 0..5).
    void AggiungiBlocco6(const int (&gdl)[6], const double (&St)[6][6]) override;
    // MK += alfa * altro.MK; 'altro' must have this system's numbering (DimensionaCome).
    void AggiungiScalato(double alfa, const SistemaGlobale& altro);
    // f(i, j, v) for every non-zero stored term v = MK(i, j) = MK(j, i), each
    // pair once (i and j program freedoms, 1-based; i == j on the diagonal).
    template <class F>
    void PerOgniTermine(F&& f) const {
        richiediMatrice();
        const std::size_t ld = static_cast<std::size_t>(kd_ + 1);
        for (int j = 0; j < n_; ++j) {
            const double* col = banda_.data() + static_cast<std::size_t>(j) * ld + kd_;
            for (int i = j - kd_ < 0 ? 0 : j - kd_; i <= j; ++i)
                if (const double v = col[i - j]; v != 0.0) f(programmaDi(i) + 1, programmaDi(j) + 1, v);
        }
    }
    // True when the band order is the program's order (GdlInterno(g) == g).
    bool OrdineProgramma() const { return identita_; }
    // MK *= alfa.
    void Scala(double alfa);
    // MK becomes zero (the factors go); numbering, band and loads stay: the
    // store is taken for another matrix of the same model. A large store is
    // cleared from both ends on two threads, unless nothing has been written
    // to it since it was sized or cleared.
    void AzzeraMK();
    // y = MK x for vectors of nGdl values in program order (x[0] is freedom 1).
    void Moltiplica(const double* x, double* y) const;

    // Load matrix (1..nGdl, 1..nCasi) in program numbering.
    Matrice<double>& MN() override { return mn_; }
    const Matrice<double>& MN() const { return mn_; }

    // Moves an imposed displacement delta of freedom k to the loads: MN(i, c) -= MK(i, k) * delta
    // for every row i, in every case c or in case 'caso' only. Must come before the restraint clears column k.
    void AggiungiDistorsione(int k, double delta) override;
    void AggiungiDistorsione(int k, double delta, int caso);
    // Clears row k and column k of MK.
    void AzzeraRigaColonna(int k);
    // Restrains freedom k: clears its row and column; unless Buckling, MK(k, k) = 1 and
    // MN(k, c) = delta in every case, so the solve gives exactly delta there.
    void InserisciVincolo(int k, double delta, bool Buckling = false) override;
    // True when MK(j, j) = 1 and the rest of row j is zero (a restrained freedom).
    bool IsGdlVincolato(int j) const;
    // First program freedom (1..nGdl) whose diagonal term is zero; 0 when none.
    int ControllaSingolarita() const;

    // Cholesky: MK = U^T U in place (MK is overwritten). A pivot that is not
    // positive, or is rounding noise, makes the matrix singular: GdlSingolare
    // tells the freedom, and MK is lost all the same.
    // LU: banded LU with partial pivoting of a copy of MK (MK stays as it
    // is); the factors are dropped when MK changes.
    // The factors are kept for Risolvi and RisolviFattorizzato. Factorising
    // again after a Cholesky factorisation throws std::logic_error.
    EsitoSoluzione Fattorizza(TipoFattorizzazione tipo = TipoFattorizzazione::Cholesky);
    // The kind of factorisation held (that of the last Fattorizza).
    TipoFattorizzazione Fattorizzazione() const { return tipo_; }
    bool Fattorizzato() const { return fattorizzato_; }
    // True while the store holds a Cholesky factor or what a failed one left:
    // MK cannot be read until the system is sized again or this is freed.
    bool MKSovrascritta() const { return stato_ != StatoStore::Matrice; }
    // Drops the factors and gives back the LU store. After a Cholesky
    // factorisation MK becomes zero, as after Dimensiona (its values are gone).
    void LiberaFattorizzazione();
    // The same, but a store that a factor or an inertia count overwrote is
    // left as it is: MK stays unreadable (MKSovrascritta) until AzzeraMK,
    // LiberaFattorizzazione or a sizing clears it. For a store whose next
    // user writes a matrix of its own into it: cleared once, by that user,
    // rather than on leaving and again on taking.
    void LiberaFattorizzazioneLasciaStore();
    // The inertia of MK: the number of its negative eigenvalues, from the
    // negative pivots of an L D L^T factorisation without pivoting, in place
    // (MK is lost as under Cholesky). By Sylvester's law the signs of D are
    // those of MK's eigenvalues whenever the factorisation exists. Row
    // interchanges would keep the band stable but not the congruence (a
    // pivoted LU gives the sign of the determinant only, not the count), so
    // the count is in doubt (Affidabile false) when a pivot is small against
    // its column, and Crescita tells how far the factors grew beyond MK.
    // A large system is factorised from both ends of the band on two
    // threads, as CholeskyDueCapi does: the top part downwards, the bottom
    // part upwards, and the separator's small full Schur complement last by
    // Bunch-Kaufman pivoting (LAPACK dsytrf); the count is the sum of the
    // three. Crescita is then that of the whole factorisation in that order,
    // the separator's 2 x 2 blocks |[a b; b c]| taken as diag(|a| + |b|,
    // |c| + |b|), which bounds them. The result does not depend on which
    // thread ran what.
    // massimi, when given, holds the largest |MK(i, j)| of every row i
    // (program order: massimi[i - 1]); otherwise the band is read for them.
    // Scelto takes both ends where the Cholesky would (CholeskyDueCapi::
    // Conviene); UnCapo and DueCapi force one way (DueCapi needs nGdl >=
    // Banda() + 2, else it counts from one end).
    enum class PercorsoInerzia { Scelto, UnCapo, DueCapi };
    brumak::Inerzia ContaAutovaloriNegativi(const double* massimi = nullptr,
                                            PercorsoInerzia percorso = PercorsoInerzia::Scelto);
    // For writers that set many terms of MK at once (an eigen run composes
    // K - sigma B from its kept terms for every count): the upper band store,
    // MK(i, j) = MK(j, i) at PosizioneMK(i, j) (program freedoms; -1 outside
    // the band), which is (Banda() + 1) b + Banda() - (b - a) for the band
    // positions a <= b (GdlInterno - 1). It holds until the system is sized
    // again. Store() counts as a change of MK.
    long long PosizioneMK(int i, int j) const { return posizione(interno(i), interno(j)); }
    double* Store() {
        modificato();
        return banda_.data();
    }
    // The same store for readers, in band order (PerOgniTermine without a
    // call per term): MK(i, j) at j (Banda() + 1) + Banda() - (j - i) for
    // band positions j - Banda() <= i <= j.
    const double* StoreLettura() const {
        richiediMatrice();
        return banda_.data();
    }
    // Solves MK * Spost = MN for every load case with one factorisation (a
    // Cholesky one made here unless one of the current MK was tried). Spost becomes
    // (1..nGdl, 1..nCasi) in program numbering; zero when the matrix is singular.
    EsitoSoluzione Risolvi(Matrice<double>& Spost);
    // With a current factorisation: overwrites the nrhs columns of x (program
    // order, leading dimension ldx >= nGdl) with MK^-1 x. Throws std::logic_error without one.
    void RisolviFattorizzato(double* x, int nrhs = 1, int ldx = 0) const;
    // The same for the columns c whose attive[c] is true (nrhs of them in
    // all), each to the same last bit as in the call above; the others are
    // left as they are, or solved as well (pivoted LU).
    void RisolviFattorizzato(double* x, int nrhs, int ldx, const std::vector<bool>& attive) const;
    // The solves' scratch, kept from one to the next, given back.
    void LiberaLavoro() const;

private:
    int interno(int gdl) const;
    // Zeros the whole band store, half on the second thread when large.
    void azzeraBanda();
    // 0-based program freedom -> band position, and back.
    int bandaDi(int i) const { return identita_ ? i : gdlInterno_[static_cast<std::size_t>(i)]; }
    int programmaDi(int k) const { return identita_ ? k : gdlProgramma_[static_cast<std::size_t>(k)]; }
    // Offset of internal (i, j), 0-based, in the store of the upper triangle; -1 outside the band.
    long long posizione(int i, int j) const {
        if (i > j) std::swap(i, j);
        if (j - i > kd_) return -1;
        return static_cast<long long>(kd_ + i - j) + static_cast<long long>(j) * (kd_ + 1LL);
    }
    void modificato() {
        richiediMatrice();
        zero_ = false;
        fattorizzato_ = false;
        tentato_ = false;
    }
    void richiediMatrice() const;
    EsitoSoluzione fattorizzaCholesky(bool dueCapi);
    EsitoSoluzione fattorizzaLU();
    // Drops the factors and gives the LU store back before the system is sized again.
    void lasciaFattori();
    // The factors and their pivots go; the store stays as it is.
    void rilasciaFattori();

    enum class StatoStore { Matrice, FattoreCholesky, Perso };

    int n_ = 0, kd_ = 0, nCasi_ = 0;
    double tolleranzaPivot_ = TolleranzaPivot;
    Cinematica cinematica_ = Cinematica::NonGiudicata;
    Raffinamento raffinamento_;
    bool identita_ = true;          // band order is the program's order: the maps below are empty
    std::vector<int> gdlInterno_;   // program freedom - 1 -> 0-based band position
    std::vector<int> gdlProgramma_; // 0-based band position -> program freedom - 1
    MemoriaBanda banda_;            // upper triangle, (kd+1) x n, column-major, diagonal in row kd; or U of Cholesky
    Matrice<double> mn_;
    CholeskyDueCapi dueCapi_;       // the separator of a factor from both ends
    MemoriaBanda fattori_;          // (3kd+1) x n, the LAPACK banded LU layout
    std::vector<int> ipiv_;
    bool fattorizzato_ = false;
    bool tentato_ = false; // a factorisation of the current MK was tried (esito_ tells how it went)
    TipoFattorizzazione tipo_ = TipoFattorizzazione::Cholesky;
    StatoStore stato_ = StatoStore::Matrice;
    bool zero_ = false; // the store holds zeros: nothing was written since it was cleared
    EsitoSoluzione esito_;
    // Scratch for products, solves (one column, and a group's rows after it)
    // and the pivot scales, in band order. The system is used by one thread
    // at a time.
    mutable std::vector<double> lavoro_;
};

} // namespace brumak
