#pragma once
// What counts as converged in the eigen driver, in one unit: the residual
// test of a pair, when a pair is weak and is refined, when a pair is as good
// as rounding allows and is kept as it is, when a vector is a copy of a mode
// kept already, and how far from the modes found a count must stand. Every
// limit these judgements use is named here once, with its reason; the
// driver's units (solver/AutovaloriInterni.h) ask this one.

#include "solver/Inerzia.h"
#include "solver/ProblemaAutovalori.h"

#include <cmath>
#include <limits>
#include <vector>

namespace brumak {

class Convergenza {
public:
    // ---- the library's run
    // The library's own convergence tolerance (relative, on its Ritz
    // estimates). A pair converged to it has an eigenvalue error of about
    // its square over the gap to the next mode, far below any mode's
    // rounding a hundredth away; nearer (a member made rigid by large numbers
    // bunches modes), the gap decides (Buona).
    static constexpr double TolleranzaLibreria = 1e-8;
    // A converged pair is kept on the residual's estimate of its error
    // (r^2 / g) when that is within this many times its eigenvalue's
    // uncertainty: a tenth of the count's allowance, as the estimate fell
    // short of the true error by up to five times. Converged pairs of
    // ordinary frames stand a thousand times below it.
    static constexpr double FattoreStimaConvergente = 1;
    // A library vector whose residual (the first term of Residuo) is below
    // this has nothing for one more application of the operator to purify.
    static constexpr double LimitePurezza = 1e-9;

    // ---- the residual test (Residuo)
    // A pair whose residual exceeds this is no mode: dropped.
    static constexpr double LimiteResiduo = 0.01;
    // The residual counts the gap between an eigenvalue and its vector's
    // Rayleigh quotient this many times: against LimiteResiduo the two agree
    // to 1e-6 of what rounding of K and B can reach (a converged pair's to
    // 1e-9 and better).
    static constexpr double PesoRayleigh = 1e4;
    // The rounding of a row of K x (or B x) is about the square root of its
    // terms (a frame's rows hold at most 18) times eps times that row of
    // |K||x|: a residual this many times eps || |K||x| + |lambda| |B||x| ||
    // is rounding's alone, and the residual test counts only what exceeds it...
    static constexpr double FattoreArrotondamentoResiduo = 4;
    // ... for a pair whose eigenvalue's relative uncertainty (Incertezza) is
    // at most this. A mechanism held by the rounding of the stiffness alone
    // has an eigenvalue of that rounding: its uncertainty comes out above 1
    // (12 and more on the hinged portals under a beam x1e6), while the
    // 70-storey frame with beams x1e9 has 0.27.
    static constexpr double IncertezzaMassimaResiduo = 0.5;

    // ---- weak pairs and refinement
    // A pair whose residual exceeds this is weak: its Rayleigh quotient may
    // be off by more than the rounding of K leaves, unless EntroArrotondamento
    // shows otherwise; it is refined.
    static constexpr double LimiteRaffinamento = 1e-5;
    // The modes kept apart from one being refined: those whose eigenvalue
    // lies this near it, relative.
    static constexpr double FinestraRaffinamento = 1e-2;
    // Inverse iteration settles when its quotient moves less than this,
    // relative; a second pass from the result takes it the rest of the way.
    static constexpr double AssestamentoRaffinamento = 1e-6;
    // A shift exactly on an eigenvalue has no factors: the next tries stand
    // this far below it, relative, and each further try this many times
    // further (still far nearer than any other mode).
    static constexpr double ScostamentoSpostamento = 1e-9;
    static constexpr double CrescitaScostamento = 100;
    // Shifts tried in all, the last 1e-3 below: a link made rigid by 1e12
    // leaves K - sigma B a pivot of exactly zero for every shift within its
    // rounding of the eigenvalue, 1e-4 and more, and inverse iteration from
    // 1e-3 still draws a mode a hundredth from the next.
    static constexpr int TentativiSpostamento = 5;

    // ---- new modes from further runs
    // A vector K-orthogonalised to the modes kept holds a mode of its own
    // when this share of its x'K x is left: less is what the rounding of the
    // modes kept left in it.
    static constexpr double QuotaPropria = 1e-6;
    // The extra run's mode is no lower mode found again when its eigenvalue
    // is not below the last one found by more than this, relative: a mode
    // repeated with it differs by its rounding only.
    static constexpr double ScartoUltimoModo = 1e-9;

    // ---- copies of a mode kept (CopiaDiUnModo)
    // Two modes of distinct eigenvalues are K-orthogonal, but what rounding
    // leaves in each vector along the other is not: an error of relative
    // size eta in the operator turns the vector towards a mode at relative
    // distance g by about eta / g. A member made rigid by large numbers makes
    // eta 1e-4 and more, and two genuine modes a few hundredths apart then
    // show K-cosines above 1e-3. A copy is mostly the mode it copies: above
    // CosenoCopiaMassimo it is always one, below CosenoCopiaMinimo never.
    static constexpr double CosenoCopiaMinimo = 1e-3;
    static constexpr double CosenoCopiaMassimo = 0.5;

    // ---- the count check
    // How far above (and below) the last mode found its eigenvalues are
    // counted, relative: the modes' own error is far below it.
    static constexpr double MargineConteggio = 1e-6;
    // ... or, when larger, this many times the relative uncertainty of the
    // modes' eigenvalues that the rounding of K and B leaves. It is also
    // the error a pair kept as it is may carry (EntroArrotondamento): a
    // count at this margin still tells it from its neighbours.
    static constexpr double FattoreMargine = 10;
    // The modes whose uncertainty sets the margin of a count: those within
    // this relative distance of it (farther ones are counted right whatever
    // it is).
    static constexpr double FinestraConteggio = 0.1;
    // A count is trusted when the growth of its factors, times eps, is
    // within this share of the margin: growth alone may otherwise carry an
    // eigenvalue across the point, even one rounding barely moves.
    static constexpr double QuotaCrescitaConteggio = 0.1;

    // ---- the eigenvalues around a pair
    // What an error bound knows of the eigenvalues beside a pair: the others
    // found ('valori'), and the interval (basso, alto) in which they are all
    // there are besides the pair's own. Beyond its ends anything may lie, as
    // near as the ends themselves.
    struct Intorno {
        std::vector<double> valori;
        double basso = -std::numeric_limits<double>::infinity();
        double alto = std::numeric_limits<double>::infinity();
    };
    // Those of a pair beside the others a run shifted at sigma found: a run
    // finds the modes next above its shift, and the count check finds any
    // missing from the shift up to the largest found (the run is then solved
    // again); above the largest nothing has been counted, so the highest
    // mode found (a pair not below all the others) has no known gap above.
    static Intorno IntornoDellaRun(std::vector<double> valori, double sigma);

    // ---- the judgements
    // A pair's residual: ||K x - lambda B x|| / (||K x|| + |lambda| ||B x||)
    // less what the rounding of the products alone reaches, or PesoRayleigh
    // times the gap to the Rayleigh quotient when larger. A pair that passes
    // (within LimiteResiduo) takes its vector's Rayleigh quotient as its
    // eigenvalue. 'norme', when given, takes the first term alone;
    // 'incertezza' the eigenvalue's uncertainty (Incertezza) from the same
    // products.
    static double Residuo(ProblemaAutovalori& P, const double* x, double& lambda, double* norme = nullptr,
                          double* incertezza = nullptr);
    static bool Passa(double residuo) { return residuo <= LimiteResiduo; }
    static bool Debole(double residuo) { return !(residuo <= LimiteRaffinamento); }
    // Refinement has taken a pair as far as rounding lets it go when its
    // residual's square is within its eigenvalue's uncertainty.
    static bool RaffinataAbbastanza(double residuo, double incertezza) { return residuo * residuo <= incertezza; }
    // The shift of the try 'prova' (0, 1, 2) after one on l had no factors.
    static double SpostamentoSotto(double l, int prova);
    // Whether K-orthogonalising a vector to the modes kept left a mode of
    // its own: x'K x 'dopo' against 'prima'.
    static bool RestaUnModo(double dopo, double prima) { return dopo > QuotaPropria * prima; }
    // Whether the eigenvalue l of an extra run lies below 'ultimo', the
    // largest the first run found.
    static bool SottoUltimoModo(double l, double ultimo) { return l < ultimo - ScartoUltimoModo * std::abs(ultimo); }
    // The relative uncertainty rounding leaves in the eigenvalue l of a
    // vector: u (|x|'|K||x| + |l| |x|'|B||x|) / x'K x; NaN when x'K x is not
    // positive.
    static double Incertezza(const FormeQuadratiche& f, double l);
    static double Incertezza(ProblemaAutovalori& P, const double* x, double l);
    // How the error left in a pair's eigenvalue stands against FattoreMargine
    // times its uncertainty: beyond it, within it by a bound that holds
    // (Kato and Temple's, ErroreLimitato), or within it by the residual's
    // estimate only (r^2 / g, when the run holds no factors for the bound).
    enum class Giudizio { Fuori, Stimato, Limitato };
    static Giudizio GiudicaArrotondamento(ProblemaAutovalori& P, const double* x, double l, double r,
                                          const Intorno& vicini);
    // Whether the pair (l, x, residual r) is as good as rounding allows, by
    // a bound or failing one by the estimate. 'vicini' are the eigenvalues
    // around it, for the gap.
    static bool EntroArrotondamento(ProblemaAutovalori& P, const double* x, double l, double r, const Intorno& vicini) {
        return GiudicaArrotondamento(P, x, l, r, vicini) != Giudizio::Fuori;
    }
    // The residual's estimate of the relative error of l: r^2 over the
    // relative distance to the nearest eigenvalue outside its reach ('vicini',
    // or an end of what is known, where the residual itself stands).
    static double ErroreStimato(double l, double r, const Intorno& vicini);
    // Whether the pair is kept as it is, with no refinement: converged to
    // the library's tolerance with its estimate, over the gaps the run
    // knows (not above the highest mode found), within
    // FattoreStimaConvergente times its uncertainty, or not weak and within
    // what rounding allows by a bound. A pair the estimate alone accepts is
    // refined: the estimate may fall short of the error. 'incertezza', when
    // finite, is the pair's uncertainty as its residual found it.
    static bool Buona(ProblemaAutovalori& P, const double* x, double l, double r, const Intorno& vicini,
                      double incertezza = std::numeric_limits<double>::quiet_NaN());
    // A bound on the relative error of the Rayleigh quotient of x from the
    // factors P holds of K - s B (positive definite), with the gap to the
    // nearest eigenvalue 'vicini' knows of or to the nearer end of their
    // interval: Kato and Temple's, in the inner product of K - s B; with an
    // end within the residual's reach (the highest mode a run found), the
    // residual's own, which needs no gap. Infinity when P holds no such
    // factors or the quotient is not above s.
    static double ErroreLimitato(ProblemaAutovalori& P, const double* x, const Intorno& vicini);
    // Whether x, a mode of eigenvalue l, is one of the modes kept (columns
    // 1..m of V): its K-cosine with one of them above what the rounding of
    // both leaves at their distance. True when x'K x is not positive.
    static bool CopiaDiUnModo(ProblemaAutovalori& P, const double* x, double l, const Matrice<double>& V, int m);
    // The largest K-cosine of x with a column of V (1..m) that is mostly a copy.
    static bool CopiaCerta(double coseno) { return coseno > CosenoCopiaMassimo; }
    // The relative margin of a count at x, from the modes found (l, 1..k)
    // and their uncertainties (none when not given).
    static double Margine(double x, const Vettore<double>& l, int k, const Vettore<double>& incertezze);
    // Whether a count may be trusted at the relative margine.
    static bool ConteggioFidato(const Inerzia& c, double margine);
};

} // namespace brumak
