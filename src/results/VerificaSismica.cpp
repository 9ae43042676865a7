/*
 * Computes the displacement demand of the equivalent system and compares it with dcu.
 * CalcolaVerifica reads the shared chart and model states, derives the period, asks the installed
 * spectrum service for TC and Se, then hands over to ConfrontaPeriodi for the verdict. It stops
 * early, with a flag set and Esito still false, when the bilinear values or the spectrum are
 * lacking.
 */
#include "results/VerificaSismica.h"

#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/Unita.h"
#include "model/StatoModello.h"
#include "results/StatoGrafico.h"

#include <cmath>

namespace brumak {

namespace {
// Returns a reference so that InstallaServizioSpettro can write the pointer as well as read it;
// null until a service is installed.
ServizioSpettroVerifica*& Installato() {
    static ServizioSpettroVerifica* s = nullptr;
    return s;
}
} // namespace

// The zero TC is what CalcolaVerifica reads as no spectrum.
void ServizioSpettroVerifica::SpettroSpostPOEsterno(float, float& TC, float& Se) {
    TC = 0;
    Se = 0;
}

void ServizioSpettroVerifica::MostraFinestraSpettro(QWidget*) {
    MsgBox(QStringLiteral("The spectrum window is not available."), vbExclamation);
}

ServizioSpettroVerifica& ServizioSpettro() {
    static ServizioSpettroVerifica nessuno;
    return Installato() ? *Installato() : nessuno;
}

// Returns the service that was installed before, or null, so a caller can put it back later.
ServizioSpettroVerifica* InstallaServizioSpettro(ServizioSpettroVerifica* s) {
    ServizioSpettroVerifica* prima = Installato();
    Installato() = s;
    return prima;
}

void ConfrontaPeriodi(float Tstar, float TC, float Se, double mStar, double FyStar, double gamma, float dcu,
                      TestiVerifica& t) {
    const double pi = 3.14159265358979;
    const double r = Tstar / 2.0 / pi;
    t.dStarEmax = Se * 9.81 * r * r;
    t.qStar = Se * 9.81 * mStar / FyStar;
    if (t.qStar > 1 && Tstar < TC) {
        t.Uguaglianza = QStringLiteral("T*<Tc (uguaglianza energie)");
        // Below TC a yielding system moves more than the elastic one: with qStar 2, TC 0.5 and
        // Tstar 0.25 the factor is (1 + 1 * 2) / 2, so 1.5 times dStarEmax. With qStar at most 1
        // the elastic value stands, whatever the period.
        t.dStarMax = t.dStarEmax / t.qStar * (1 + (t.qStar - 1) * TC / Tstar);
    } else {
        t.Uguaglianza = QStringLiteral("T*>=Tc (uguaglianza spost.)");
        t.dStarMax = t.dStarEmax;
    }
    const QString L = UnitaLunghezzaLabel(false);
    t.dmaxstar = FormatoLunghezza(t.dStarMax) + QLatin1Char(' ') + L;
    // Narrowed to float so that demand and dcu are compared at the same precision; equal values
    // pass.
    const float domanda = static_cast<float>(gamma * t.dStarMax);
    t.Ok = !(domanda > dcu);
    t.G1dmaxstar = FormatoLunghezza(gamma * t.dStarMax) + QLatin1Char(' ') + L +
                   (t.Ok ? QStringLiteral(" < dc,u ?") : QStringLiteral(" > dc,u ?"));
    t.Finale = t.Ok ? QStringLiteral("OK") : QStringLiteral("NO");
    t.Esito = true;
}

TestiVerifica CalcolaVerifica() {
    const auto& s = Stato();
    auto& g = StatoGraph();
    TestiVerifica t;
    t.Gamma = FormatoPattern(s.GammaPushOver, QStringLiteral("0.000"));
    t.Fystar = FormatoForza(g.FyStar) + QLatin1Char(' ') + UnitaForzaLabel(false);
    t.dystar = FormatoLunghezza(g.dyStar) + QLatin1Char(' ') + UnitaLunghezzaLabel(false);
    t.Mstar = FormatoMassa(s.MassaEqPushOver) + QLatin1Char(' ') + UnitaMassaLabel(false);
    t.dcu = FormatoLunghezza(g.dcu) + QLatin1Char(' ') + UnitaLunghezzaLabel(false);
    // Without a bilinear system there is no period to assess.
    if (!(g.dyStar > 0) || !(g.FyStar > 0) || !(s.MassaEqPushOver > 0)) {
        t.BilineareMancante = true;
        g.Tstar = 0;
        t.Tstar = QStringLiteral("-");
        return t;
    }
    // The checks above keep the divisor and the root positive. A mass of 100, dyStar 0.01 and
    // FyStar 100 give a root of 0.1 and a period of about 0.628 s.
    g.Tstar = static_cast<float>(6.28318530717958 * std::sqrt(s.MassaEqPushOver * g.dyStar / g.FyStar));
    float TC = 0, Se = 0;
    ServizioSpettro().SpettroSpostPOEsterno(g.Tstar, TC, Se);
    g.TCTstar = TC;
    g.SeTstar = Se;
    t.Tstar = FormatoNumeroTesto(4, g.Tstar) + QStringLiteral(" s");
    if (g.TCTstar <= 0) {
        t.SpettroMancante = true;
        return t;
    }
    t.TC = FormatoNumeroTesto(4, g.TCTstar) + QStringLiteral(" s");
    t.Se = FormatoNumeroTesto(5, g.SeTstar) + QStringLiteral(" x g");
    ConfrontaPeriodi(g.Tstar, g.TCTstar, g.SeTstar, s.MassaEqPushOver, g.FyStar, s.GammaPushOver, g.dcu, t);
    return t;
}

bool BottoneVerificaVisibile() { return !StatoGraph().CurvaFattoreCarico && Stato().GammaPushOver != 0; }

QString TitoloFrameVerifica() {
    return Stato().NormativaSpettro == 0 ? QStringLiteral("NTC 2008") : QStringLiteral("OPCM 3274");
}

} // namespace brumak
