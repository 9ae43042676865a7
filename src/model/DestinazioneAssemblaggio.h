#pragma once
// Where the elements and nodes put their contributions to a global system:
// the stiffness MK (whatever its storage) and the load matrix MN, one column
// per load case. Freedoms carry the program's numbers (node i owns 3i-2,
// 3i-1, 3i). The solver's banded system implements it; DestinazioneDensa is
// a full matrix for small systems and tests.

#include "common/Vettore.h"

namespace brumak {

class DestinazioneAssemblaggio {
public:
    virtual ~DestinazioneAssemblaggio() = default;

    // MK(NCODE(a), NCODE(b)) += St(a, b) for a, b over NCODE's bounds; St is
    // symmetric and indexed like NCODE.
    virtual void AggiungiBlocco(const Vettore<int>& NCODE, const Matrice<double>& St) = 0;
    // The same for a two-node element: six freedoms, St[a][b] (0-based) symmetric.
    virtual void AggiungiBlocco6(const int (&gdl)[6], const double (&St)[6][6]) {
        Vettore<int> NCODE(1, 6);
        Matrice<double> M(1, 6, 1, 6);
        for (int a = 0; a < 6; ++a) {
            NCODE(a + 1) = gdl[a];
            for (int b = 0; b < 6; ++b) M(a + 1, b + 1) = St[a][b];
        }
        AggiungiBlocco(NCODE, M);
    }
    // The load matrix (1..nGdl, 1..load cases).
    virtual Matrice<double>& MN() = 0;
    // An imposed displacement delta of freedom k moved to the loads:
    // MN(i, c) -= MK(i, k) * delta for every freedom i and every case c.
    // Must come before the restraint of k clears its column.
    virtual void AggiungiDistorsione(int k, double delta) = 0;
    // Clears row and column k of MK; unless Buckling, MK(k, k) = 1 and
    // MN(k, c) = delta in every case, so that the solve gives delta there.
    virtual void InserisciVincolo(int k, double delta, bool Buckling) = 0;
};

// A full nGdl x nGdl stiffness matrix and its load matrix, both held by the caller.
class DestinazioneDensa : public DestinazioneAssemblaggio {
public:
    DestinazioneDensa(Matrice<double>& MK, Matrice<double>& MN) : mk_(MK), mn_(MN) {}

    void AggiungiBlocco(const Vettore<int>& NCODE, const Matrice<double>& St) override {
        for (int b = NCODE.LBound(); b <= NCODE.UBound(); ++b)
            for (int a = NCODE.LBound(); a <= NCODE.UBound(); ++a) mk_(NCODE(a), NCODE(b)) += St(a, b);
    }
    Matrice<double>& MN() override { return mn_; }
    void AggiungiDistorsione(int k, double delta) override {
        if (delta == 0.0 || !mn_.Allocato()) return;
        for (int c = mn_.LBound(2); c <= mn_.UBound(2); ++c)
            for (int i = mk_.LBound(1); i <= mk_.UBound(1); ++i) mn_(i, c) -= mk_(i, k) * delta;
    }
    void InserisciVincolo(int k, double delta, bool Buckling) override {
        for (int i = mk_.LBound(1); i <= mk_.UBound(1); ++i) {
            mk_(k, i) = 0;
            mk_(i, k) = 0;
        }
        if (Buckling) return;
        mk_(k, k) = 1;
        if (!mn_.Allocato()) return;
        for (int c = mn_.LBound(2); c <= mn_.UBound(2); ++c) mn_(k, c) = delta;
    }

private:
    Matrice<double>& mk_;
    Matrice<double>& mn_;
};

} // namespace brumak
