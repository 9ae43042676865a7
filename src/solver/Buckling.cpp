#include "solver/Buckling.h"

#include "common/Messaggi.h"
#include "common/MessaggiLingua.h"
#include "model/Modello.h"
#include "model/StatoModello.h"
#include "solver/Analisi.h"
#include "solver/Arpack.h"
#include "solver/ProdottoSparso.h"
#include "solver/SistemaGlobale.h"

#include <cmath>
#include <utility>

namespace brumak::SubBrumak {

namespace {

constexpr double ScalaKg = 200000;

struct EsitoRun {
    int info = 0;
    int count = 0;
    int mancanti = 0; // the count check's result when info is CodiceConteggioModi
    Vettore<double> Autovalori;
    Matrice<double> V; // mode shapes on the kept freedoms; only the chosen run's are expanded
};

// One eigen run, converted back to the load factors of Kg as assembled.
EsitoRun CalcolaAutovaloriBuckling(int nKg, int nR, ProblemaAutovalori& P, StatoAutovalori& stato, int& nev,
                                  double sigma, int mode, bool TuttiNegativi, double fattore) {
    EsitoRun r;
    CalcolaAutovaloriArpack(nKg, nR, nev, P, stato, r.Autovalori, r.V, sigma, mode, r.info, r.count, &r.mancanti);
    if (r.info != 0) return r;
    for (int i = 1; i <= r.count; ++i) {
        if (TuttiNegativi) r.Autovalori(i) = -r.Autovalori(i);
        r.Autovalori(i) /= fattore;
    }
    return r;
}

} // namespace

std::vector<int> RiduciGdlVincolati(const SistemaGlobale& MK) {
    std::vector<int> gdl;
    gdl.reserve(static_cast<std::size_t>(MK.nGdl()));
    for (int j = 1; j <= MK.nGdl(); ++j)
        if (!MK.IsGdlVincolato(j)) gdl.push_back(j);
    return gdl;
}

void EspandiAutovettori(Matrice<double>& V, int nModi, int nGdl, const std::vector<int>& gdl) {
    Matrice<double> W(1, nGdl, 1, std::max(nModi, 0));
    for (int m = 1; m <= nModi; ++m)
        for (std::size_t d = 0; d < gdl.size(); ++d) W(gdl[d], m) = V(static_cast<int>(d) + 1, m);
    V = std::move(W);
}

int AnalisiBuckling(SistemaGlobale& MK) {
    auto& s = Stato();
    s.CoppieRaffinate = 0;
    const int nGdl = MK.nGdl();

    const std::vector<int> gdl = RiduciGdlVincolati(MK);
    const int nR = static_cast<int>(gdl.size());
    if (nR == 0) throw std::runtime_error("every freedom is restrained");
    // K is kept by its terms between kept freedoms; its band store takes the
    // geometric stiffness of the buckling load case, then K - sigma Kg: one
    // band of the model's size for the whole analysis.
    ProdottoSparso Ks(MK, gdl);

    // Kg with restrained rows and columns cleared, no unit diagonal.
    SistemaGlobale& Kg = MK;
    Kg.AzzeraMK();
    ListaElementi().AssemblaMK(Kg, brumak::AnalisiBuckling);
    ListaNodi().InserisciVincoli(Kg, true);

    int nKg = 0;
    bool TuttiNegativi = true;
    double sommaKg = 0, sommaK = 0;
    for (int r = 0; r < nR; ++r) {
        const double kg = Kg.MK(gdl[static_cast<std::size_t>(r)], gdl[static_cast<std::size_t>(r)]), k = Ks.Diagonale(r);
        if (kg != 0) ++nKg;
        if (kg > 0) TuttiNegativi = false;
        sommaKg += kg * kg;
        sommaK += k * k;
    }
    if (nKg == 0) {
        MsgBox(MsgDiagonaleGeometricaNulla(), vbCritical);
        s.AnalisiFallita = -1;
        return 0;
    }
    double fattore = ScalaKg * std::sqrt(sommaKg) / std::sqrt(sommaK);
    if (!(fattore >= 1)) fattore = 1;
    Kg.Scala((TuttiNegativi ? -1.0 : 1.0) / fattore);

    ProblemaBanda P(std::move(Ks), Kg, gdl);
    int nev = s.nModiBuckling;
    // Both runs on the one problem share its dense solution and counts.
    StatoAutovalori stato;
    EsitoRun run1 = CalcolaAutovaloriBuckling(nKg, nR, P, stato, nev, 0.0, 3, TuttiNegativi, fattore);
    s.CoppieRaffinate = stato.Raffinate;
    if (run1.info == CodiceMatriceSingolare) {
        // K itself has no factor: a mechanism, or a contrast the solve cannot resolve.
        RiferisciSenzaFattore(MK);
        return 0;
    }
    // When run 1 was solved densely, run 2 takes its modes from the same
    // solution, kept with the problem.
    EsitoRun run2 = CalcolaAutovaloriBuckling(nKg, nR, P, stato, nev, 1.0, 4, TuttiNegativi, fattore);
    s.CoppieRaffinate = stato.Raffinate;

    EsitoRun* scelto = nullptr;
    if (run1.info != 0 && run2.info != 0) {
        // A judged model: its stiff members left the modes too few digits.
        if (MK.CinematicaGiudicata() != Cinematica::NonGiudicata) {
            RiferisciSenzaFattore(MK);
            return 0;
        }
        MessaggioErroreArpack(run2.info, run2.mancanti);
        s.AnalisiFallita = -1;
        return 0;
    }
    if (run2.info != 0) scelto = &run1;
    else if (run1.info != 0) scelto = &run2;
    else scelto = run1.Autovalori(1) < run2.Autovalori(1) ? &run1 : &run2;

    // The other run's mode shapes go before the chosen ones are expanded.
    (scelto == &run1 ? run2 : run1).V = Matrice<double>();
    const int count = scelto->count;
    s.Autovalori = scelto->Autovalori;
    s.Autovalori.ReDimPreserve(1, count);
    EspandiAutovettori(scelto->V, count, nGdl, gdl);
    s.Spost = std::move(scelto->V);
    // Fewer modes than asked: said by the caller, once it has judged them.
    const int possibili = s.nModiBuckling;
    s.nModiBuckling = count;
    s.nSoluzioni = count;
    return possibili;
}

} // namespace brumak::SubBrumak
