/*
 * Computes a buckling imperfection check for one element in one mode and picks the element worth
 * checking. DatiInstabElemento copies what is needed from the element and the shared model state
 * into a plain structure, and CalcolaInstab works from that structure, filling numbers and box
 * texts step by step. Each step uses the ones before it, so the first division or value that fails
 * ends the chain. CercaAstaInstab reads the same current results case, so the case must be set
 * before either is called.
 */
#include "results/PeekInstab.h"

#include "common/FormatoNumeri.h"
#include "common/Unita.h"
#include "graphics/Geometria.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "solver/EC3.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace brumak {

namespace {

constexpr double PiGreco = 3.14159265358979;

// A type of its own, so that the catch in CalcolaInstab takes only arithmetic stops and other
// exceptions reach the caller.
struct ErroreCalcolo : std::runtime_error {
    ErroreCalcolo() : std::runtime_error("buckling check") {}
};

// A division by zero or a result that is not finite stops the check: in
// floating point it would go on with inf or NaN and show them as numbers.
double Dividi(double a, double b) {
    if (b == 0) throw ErroreCalcolo();
    const double r = a / b;
    if (!std::isfinite(r)) throw ErroreCalcolo();
    return r;
}
float Finito(double v) {
    if (!std::isfinite(v)) throw ErroreCalcolo();
    return static_cast<float>(v);
}

QString Colonna(double v) { return FormatoNumeroColonna(4, 10, v); }

} // namespace

RisultatoInstab CalcolaInstab(const DatiInstab& d) {
    RisultatoInstab r;
    const auto scrivi = [&r](int box, const QString& t) { r.testi.emplace_back(box, t); };
    // The computed boxes not written yet are emptied.
    const auto svuota = [&r, &scrivi] {
        // Boxes already written are skipped, so their values stay: with fy at 0 the first five
        // keep their texts and the other six are emptied.
        for (int b : BoxCalcolatiInstab)
            if (std::none_of(r.testi.begin(), r.testi.end(), [b](const auto& t) { return t.first == b; }))
                scrivi(b, QString());
    };
    try {
        r.N = d.N;
        r.alfaCr = d.alfaCr;
        scrivi(BoxAlfaCr, Colonna(d.alfaCr));
        r.Ncr = Finito(static_cast<double>(r.N) * d.alfaCr);
        scrivi(BoxN, FormatoForza(r.N));
        scrivi(BoxNcr, FormatoForza(r.Ncr));
        // Ncr has the sign of N, negative in compression, hence the magnitude under the root. With
        // N at 0 the division stops the check after three boxes.
        r.Lcr = Finito(PiGreco * std::sqrt(Dividi(d.E * d.J, std::abs(static_cast<double>(r.Ncr)))));
        scrivi(BoxLcr, FormatoLunghezza(r.Lcr));
        r.sigmaN = d.sigmaN;
        scrivi(BoxSigmaN, FormatoTensione(r.sigmaN));
        // Written as a negation so that a NaN fy also ends here; errore stays false.
        if (!(d.fy > 0)) {
            svuota();
            return r;
        }
        r.alfaUlt = Finito(std::abs(Dividi(d.fy, r.sigmaN)));
        scrivi(BoxAlfaUlt, Colonna(r.alfaUlt));
        // With fy 235 MPa and sigmaN -47 MPa alfaUlt is 5; an alfaCr of 1.25 then gives sqrt(4) =
        // 2. A negative alfaCr gives NaN, which Finito turns into a stop.
        r.lambda = Finito(std::sqrt(Dividi(r.alfaUlt, d.alfaCr)));
        scrivi(BoxLambda, Colonna(r.lambda));
        if (!d.digitando) {
            r.alfa = EC3::FattoreImperfezioneEC3(d.curva, d.idProp);
        } else if (const auto alfa = EC3::FattoreImperfezione(d.curva)) {
            r.alfa = *alfa;
        } else {
            svuota();
            return r;
        }
        scrivi(BoxAlfa, Colonna(r.alfa));
        r.chi = EC3::ChiInstabEC3(r.alfa, r.lambda);
        scrivi(BoxChi, Colonna(r.chi));
        // EN 1993-1-1 (5.10), for every slenderness.
        const float l2 = r.lambda * r.lambda;
        const float denominatore = 1.0f - r.chi * l2;
        // With gammaM1 at 1 this equals the denominator and F reduces to alfa * (lambda - 0.2):
        // 0.34 for alfa 0.34 and lambda 1.2.
        const float numeratore = 1.0f - Finito(Dividi(r.chi * l2, d.gammaM1));
        r.F = Finito(Dividi(static_cast<double>(r.alfa) * (r.lambda - 0.2f) * numeratore, denominatore));
        const float MRk = d.WxMin * d.fy;
        r.e0d = r.alfaUlt > 0 ? Finito(Dividi(static_cast<double>(r.F) * MRk, static_cast<double>(r.N) * r.alfaUlt))
                              : r.F;
        // Only the text drops the sign. In compression with F positive, e0d and Ncr are both
        // negative, so the scale below comes out positive.
        scrivi(BoxE0d, FormatoLunghezza(std::abs(r.e0d)));
        // EN 1993-1-1 (5.11): the mode scaled to carry e0,d.
        r.scala = d.Mmax > 0 ? Finito(static_cast<double>(r.e0d) * r.Ncr / d.Mmax) : 0.0f;
        scrivi(BoxScala, Colonna(r.scala));
    } catch (const ErroreCalcolo&) {
        // Fields not reached stay at 0.
        r.errore = true;
        if (d.digitando)
            svuota();
    }
    return r;
}

QString CurvaMostrata(const Elemento& el) {
    const QString c = el.CurvaInstab();
    return c.isEmpty() ? QStringLiteral("d") : c;
}

DatiInstab DatiInstabElemento(Elemento& el, float fy, const QString& curva) {
    const auto& s = Stato();
    const auto p = el.PropertyEl();
    if (!p) throw std::runtime_error("element without property");
    DatiInstab d;
    d.N = el.ForzaAssialeInstab();
    d.alfaCr = s.Autovalori(s.iResultsCase);
    d.E = p->E;
    d.J = p->Jota;
    d.sigmaN = el.SigmaAssialeInstab();
    d.fy = fy;
    d.gammaM1 = s.GammaM1;
    d.curva = curva;
    d.idProp = QString::number(p->iProp);
    d.WxMin = p->WxMin();
    d.Mmax = std::max(std::abs(el.ForzaEstremoColonna(3, s.iResultsCase)),
                      std::abs(el.ForzaEstremoColonna(6, s.iResultsCase)));
    return d;
}

namespace {

bool Trave(const Elemento& el) {
    const auto p = el.PropertyEl();
    return p && p->tipo != 1;
}

} // namespace

bool SoloTrussModello() {
    for (const auto& el : ListaElementi())
        if (Trave(*el)) return false;
    return true;
}

int CercaAstaInstab() {
    if (!ListaProperties().ControllafyInstab()) return 0;
    int trovato = 0;
    // The strict comparison keeps the first of equal ratios.
    float minimo = 1e20f;
    for (const auto& el : ListaElementi()) {
        if (!Trave(*el)) continue;
        const float r = el->SigmaAssialeInstabSuFy();
        if (r < minimo) {
            minimo = r;
            trovato = el->iElemento;
        }
    }
    if (trovato < 1 || trovato > ListaElementi().Count()) return 0;
    // Among nearly equally stressed members the one bent most in the mode.
    const int c = Stato().iResultsCase;
    // Relative to the minimum, hence the second pass: a ratio of -0.8 admits a difference of about
    // 0.0008.
    const double tolleranza = std::abs(minimo) / 1000;
    // Below any magnitude, so a beam with zero end moments can still be chosen.
    double migliore = -1;
    int scelto = trovato;
    for (const auto& el : ListaElementi()) {
        if (!Trave(*el)) continue;
        if (!QuasiUguali(el->SigmaAssialeInstabSuFy(), minimo, tolleranza)) continue;
        const double m =
            std::max(std::abs(el->ForzaEstremoColonna(3, c)), std::abs(el->ForzaEstremoColonna(6, c)));
        if (m > migliore) {
            migliore = m;
            scelto = el->iElemento;
        }
    }
    return scelto;
}

} // namespace brumak
