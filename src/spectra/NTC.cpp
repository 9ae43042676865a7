/*
 * Turns the stored site data into a response spectrum in two stages. CalcolaParametriNTC derives
 * the return period, the site parameters at that period and the soil and topographic factors, and
 * leaves them in the one object behind CalcoliNTC(). The corner periods and the ordinates are then
 * worked out from that object alone plus the stored options, so the first stage must run before
 * them and again after each change of the inputs. The other functions check a typed behaviour
 * factor and build texts for the spectrum title.
 */
#include "spectra/NTC.h"

#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "graphics/Trasformazioni.h"
#include "model/SpettroNTCRecord.h"
#include "model/StatoModello.h"

#include <cmath>

namespace brumak {

ValoriNTC& CalcoliNTC() {
    static ValoriNTC v;
    return v;
}

float ProbabilitaSuperamento(int statoLimite) {
    switch (statoLimite) {
    case 1: return 0.81f;
    case 2: return 0.63f;
    case 3: return 0.10f;
    case 4: return 0.05f;
    default: return 0.0f;
    }
}

float PeriodoRitorno(float VR, int statoLimite) {
    if (statoLimite == 0) return 0.0f;
    const double p = ProbabilitaSuperamento(statoLimite);
    // With P = 0.10 the logarithm is about -0.1054, so VR = 50 gives 474.6 years, which
    // CalcolaParametriNTC rounds to 475.
    const double l = std::log(1.0 - static_cast<double>(p));
    if (l == 0.0) return 0.0f; // no probability: nothing to divide by
    return static_cast<float>(-static_cast<double>(VR) / l);
}

float InterpolaLogLog(float p1, float p2, double TR, double TR1, double TR2) {
    // A site outside the grid has zeros in its arrays, and the logarithm of 0 cannot be used.
    if (p1 == 0.0f) return 0.0f;
    const double den = Log10(TR2 / TR1);
    if (den == 0.0) return p1;
    // A straight line in log-log axes: p1 at TR1, p2 at TR2. With p1 = 0.1 at 475 years and p2 =
    // 0.2 at 975, TR = 712 gives about 0.148.
    const double e = Log10(p1) + Log10(static_cast<double>(p2) / p1) * Log10(TR / TR1) / den;
    return static_cast<float>(std::pow(10.0, e));
}

void InterpolaParametriTR(int& TR, float& ag, float& Fo, float& TcStar) {
    if (TR < 30) TR = 30;
    if (TR > 2475) TR = 2475;
    const DatiSpettroNTC& d = SpettroNTC();
    // i ends on the first grid period not below TR and starts at 2, so i - 1 is a valid lower
    // node. TR = 100 stops at i = 4, between 72 and 101; TR = 30 stays at 2 and gives the first
    // node.
    int i = 2;
    while (i < 9 && TR > GrigliaTR[i - 1]) ++i;
    const double t1 = GrigliaTR[i - 2], t2 = GrigliaTR[i - 1];
    ag = InterpolaLogLog(d.agSito(i - 1), d.agSito(i), TR, t1, t2);
    Fo = InterpolaLogLog(d.FoSito(i - 1), d.FoSito(i), TR, t1, t2);
    TcStar = InterpolaLogLog(d.TcStarSito(i - 1), d.TcStarSito(i), TR, t1, t2);
    if (Fo < 2.2f) Fo = 2.2f;
}

void LimitaValore(float& v, float vMin, float vMax) {
    if (v < vMin) v = vMin;
    if (v > vMax) v = vMax;
}

void CoefficientiSuolo(float& Ss, float& Cc) {
    const ValoriNTC& c = CalcoliNTC();
    const double Fo = c.FoNTC, ag = c.agNTC, Tc = c.TcStarNTC;
    struct Suolo { double a, b, min, max, k, esp; };
    // Indexed by category - 2, since category 1 needs no formula. a, b, min and max serve Ss; k
    // and esp serve Cc.
    static const Suolo tabella[] = {
        {1.40, 0.40, 1.00, 1.20, 1.10, -0.20}, // B
        {1.70, 0.60, 1.00, 1.50, 1.05, -0.33}, // C
        {2.40, 1.50, 0.90, 1.80, 1.25, -0.50}, // D
        {2.00, 1.10, 1.00, 1.60, 1.15, -0.40}, // E
    };
    const int suolo = SpettroNTC().CategoriaSuoloNTC;
    if (suolo == 1) {
        Ss = 1.0f;
        Cc = 1.0f;
    } else if (suolo >= 2 && suolo <= 5) {
        const Suolo& s = tabella[suolo - 2];
        // Soil B with Fo = 2.5 and ag = 0.25 gives 1.4 - 0.25 = 1.15; with ag = 0.05 it gives
        // 1.35, cut to 1.20.
        Ss = static_cast<float>(s.a - s.b * Fo * ag);
        LimitaValore(Ss, static_cast<float>(s.min), static_cast<float>(s.max));
        // Tc* = 0 cannot be raised to a negative power: Cc stays, and so does Ss.
        if (!(Tc > 0.0)) return;
        Cc = static_cast<float>(s.k * std::pow(Tc, s.esp));
    } else {
        return;
    }
    // Comes last so that it overrides the soil's Ss. Cc may keep its soil value, because the
    // vertical corner periods do not use it.
    if (Stato().SpettroVerticale) Ss = 1.0f;
}

void CoefficienteTopografico(float hH, float& ST) {
    switch (SpettroNTC().CategoriaTopografica) {
    case 1: ST = 1.0f; break;
    case 2:
    case 3: ST = static_cast<float>(1.0 + 0.2 * hH); break;
    case 4: ST = static_cast<float>(1.0 + 0.4 * hH); break;
    default: break;
    }
}

void CalcolaParametriNTC() {
    ValoriNTC& c = CalcoliNTC();
    const DatiSpettroNTC& d = SpettroNTC();
    // Held as a floating value so that it can be tested before the cast to int, which is undefined
    // for infinity or a number past the int range.
    const double tr = PeriodoRitorno(d.PeriodoVR, d.StatoLimite);
    // Any period past the grid gives the same spectrum as 2475 years.
    c.TempoRitorno = std::isfinite(tr) && tr < 1e6 ? static_cast<int>(std::nearbyint(tr)) : 1000000;
    // Must precede CoefficientiSuolo, which reads ag, Fo and Tc* back from this same object.
    InterpolaParametriTR(c.TempoRitorno, c.agNTC, c.FoNTC, c.TcStarNTC);
    CoefficientiSuolo(c.CoeffSs, c.CoeffCc);
    CoefficienteTopografico(d.hSuH, c.CoeffST);
    c.CoeffS = c.CoeffST * c.CoeffSs;
}

void PeriodiSpettroNTC(float& TB, float& TC, float& TD) {
    const ValoriNTC& c = CalcoliNTC();
    if (Stato().SpettroVerticale) {
        TB = 0.05f;
        TC = 0.15f;
        TD = 1.0f;
    } else {
        // Cc = 1.2, Tc* = 0.3 and ag = 0.25 give TC = 0.36, TB = 0.12 and TD = 2.6.
        TC = c.CoeffCc * c.TcStarNTC;
        TB = TC / 3.0f;
        TD = static_cast<float>(4.0 * c.agNTC + 1.6);
    }
}

// An overload of the accessor SpettroNTC(), which takes no arguments and returns the input block;
// both are used in this body.
float SpettroNTC(float T, float TB, float TC, float TD, float eta, bool verifica) {
    const ValoriNTC& c = CalcoliNTC();
    const float agS = c.agNTC * c.CoeffS;
    const float Fo = c.FoNTC;
    const float F = Stato().SpettroVerticale
                        ? static_cast<float>(1.35 * Fo * std::sqrt(static_cast<double>(c.agNTC)))
                        : Fo;
    const double base = static_cast<double>(agS) * eta * F;
    double sd;
    if (T < TB) {
        if (eta * Fo == 0.0f) return 0.0f;
        // The bracket runs from 1 / (eta Fo) at T = 0 to 1 at TB, where it meets the plateau. In
        // the horizontal case the spectrum thus starts at ag S whatever eta is.
        sd = base * (T / TB + (1.0 / (static_cast<double>(eta) * Fo)) * (1.0 - T / TB));
    } else if (T < TC) {
        sd = base;
    } else if (T < TD) {
        if (T == 0.0f) return 0.0f;
        sd = base * TC / T;
    } else {
        if (T == 0.0f) return 0.0f;
        sd = base * TC * TD / (static_cast<double>(T) * T);
    }
    float r = static_cast<float>(sd);
    // Leaves before the lower bound is applied, so a result that is not finite gives 0 for SLV and
    // SLC too.
    if (!std::isfinite(r)) return 0.0f;
    const float minimo = static_cast<float>(0.2 * c.agNTC);
    if (minimo > r && !verifica && SpettroNTC().StatoLimite > 2) r = minimo;
    return r;
}

QString NomeStatoLimite() {
    static const char* nomi[] = {"SLO", "SLD", "SLV", "SLC"};
    const int s = SpettroNTC().StatoLimite;
    return s >= 1 && s <= 4 ? QString::fromLatin1(nomi[s - 1]) : QString();
}

QString FormatoTre(double v) { return FormatoPattern(v, QStringLiteral("0.000")); }

float ControllaFattoreStruttura(const QString& testo) {
    const float q = static_cast<float>(NumeroDaTesto(testo));
    if (q < 1.0f) MsgBox(QStringLiteral("q deve essere >= 1"), vbCritical);
    // The limit-state advice below applies to NormativaSpettro 0 alone; the check on q < 1 has
    // already run for the others.
    if (Stato().NormativaSpettro != 0) return q;
    const int sl = SpettroNTC().StatoLimite;
    if (Stato().SpettroVerticale && sl > 2) {
        if (q > 1.5f) MsgBox(QStringLiteral("Per la componente verticale si usa q=1,5 (§7.3.1)."), vbCritical);
        return q;
    }
    if (q > 1.0f && sl < 3) {
        if (sl == 1)
            MsgBox(QStringLiteral("Per lo Stato Limite di Operatività SLO q deve essere = 1."), vbCritical);
        else
            MsgBox(QStringLiteral("Per le verifiche allo Stato Limite di Danno SLD si usa normalmente lo spettro "
                                  "elastico (q=1).\r\nSi può usare q=1,5 per le verifiche di resistenza delle "
                                  "costruzioni \r\ndi Classe III e IV (§7.3.7.1)."),
                   vbCritical);
    }
    return q;
}

QString TitoloSpettroNTC(const QString& statoLimite, const QString& suolo, const QString& topo) {
    const DatiSpettroNTC& d = SpettroNTC();
    QString sito;
    switch (d.TipoRicercaSito) {
    case 0: sito = "Long=" + TestoSingolo(d.LongitudineSito) + " Lat=" + TestoSingolo(d.LatitudineSito); break;
    case 1: sito = "Comune " + d.NomeComune; break;
    case 2: sito = "Isole " + d.NomeIsola.left(15); break;
    default: break;
    }
    return "Spectrum-NTC - " + sito + " - " + statoLimite + " VR=" + TestoSingolo(d.PeriodoVR) + " Suolo=" + suolo +
           " Topo=" + topo + " h/H=" + TestoSingolo(d.hSuH);
}

} // namespace brumak
