/*
 * Turns the spectrum settings into single ordinates, a table over the periods and the text of a
 * spectrum file. The soil and zone lookups set members that SpettroProgetto reads, so under OPCM
 * they must run before a value is asked for. SpettroSpostamento builds on SpettroProgetto,
 * CalcolaTabellaSpettro picks one of the two by Verifica.Verif, and FileSpettro prints the table
 * last computed.
 */
#include "spectra/CalcoloSpettro.h"

#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "common/Vettori.h"
#include "common/Windows1252.h"
#include "model/StatoModello.h"
#include "spectra/NTC.h"

#include <cmath>

namespace brumak {

// An unknown soil leaves the previous S and periods in place.
void CalcoloSpettro::ParametriSuoloOPCM(int suolo) {
    switch (suolo) {
    case 1: S = 1.0f; TB = 0.15f; TC = 0.40f; TD = 2.0f; break;
    case 2: S = 1.25f; TB = 0.15f; TC = 0.50f; TD = 2.0f; break;
    case 3: S = 1.35f; TB = 0.20f; TC = 0.80f; TD = 2.0f; break;
    default: break;
    }
}

void CalcoloSpettro::AccelerazioneZonaOPCM(int zona) {
    switch (zona) {
    case 1: ag = 0.35f; break;
    case 2: ag = 0.25f; break;
    case 3: ag = 0.15f; break;
    case 4: ag = 0.05f; break;
    default: break;
    }
}

float CalcoloSpettro::SpettroProgetto(float periodo) const {
    const StatoModello& s = Stato();
    const bool sld = s.SpettroSLD == 1;
    if (s.NormativaSpettro == 0) {
        const float qe = Verifica.Verif ? 1.0f : q;
        // Written as a negated test so that a NaN q gives 0 as well.
        if (!(qe > 0.0f)) return 0.0f;
        return SpettroNTC(periodo, TB, TC, TD, 1.0f / qe, Verifica.Verif);
    }
    // SLD and the assessment use the elastic spectrum; the typed q stays.
    const float qe = Verifica.Verif || sld ? 1.0f : q;
    if (!(qe > 0.0f)) return 0.0f;
    const float agS = ag * S;
    // Zone 1, soil 1, q = 3.5: the plateau is 0.35 * 2.5 / 3.5 = 0.25 g, and at 0.5 s the next
    // branch gives 0.25 * 0.40 / 0.5 = 0.2 g.
    const double a = 2.5 / qe;
    double sd;
    if (periodo < TB) sd = static_cast<double>(agS) * (1.0 + (periodo / TB) * (a - 1.0));
    else if (periodo < TC) sd = agS * a;
    else if (periodo < TD) {
        // Period 0 gets this far only while TB and TC are not positive, as before a soil is set.
        if (periodo == 0.0f) return 0.0f;
        sd = agS * a * TC / periodo;
    } else {
        if (periodo == 0.0f) return 0.0f;
        sd = agS * a * TC * TD / (static_cast<double>(periodo) * periodo);
    }
    float r = static_cast<float>(sd);
    if (!std::isfinite(r)) return 0.0f;
    // The lower bound uses ag without S: in zone 1 it is 0.07 g, which lifts the 0.05 g that soil
    // 1 and q = 3.5 give at 2 s.
    const float minimo = static_cast<float>(0.2 * ag);
    if (minimo > r && !Verifica.Verif && !sld) r = minimo;
    if (sld) r = r / 2.5f;
    return r;
}

float CalcoloSpettro::SpettroSpostamento(float periodo) const {
    constexpr float pi = static_cast<float>(3.14159265358979);
    // From g to m/s2, so that a (T / 2 pi)^2 comes out in metres.
    const float a = SpettroProgetto(periodo) * 9.81f;
    if (a == 0.0f) return 0.0f;
    const float x = periodo / 2.0f / pi;
    const float de = a * x * x;
    if (periodo < TC && periodo != 0.0f && Verifica.FyStar != 0.0f) {
        const float qStar = static_cast<float>(a * Stato().MassaEqPushOver / Verifica.FyStar);
        if (qStar > 0.0f) {
            // Short periods amplify the elastic displacement: qStar = 2, TC = 0.4 and T = 0.2 give
            // 0.5 * (1 + 0.4 / 0.2) = 1.5.
            const float r = (1.0f / qStar) * (1.0f + (qStar - 1.0f) * TC / periodo);
            if (r >= 1.0f && qStar > 1.0f) return r * de;
        }
    }
    return de;
}

int CalcoloSpettro::LeggeNumeroPunti(const QString& testo) {
    const double v = NumeroDaTesto(testo);
    if (v >= 1 && v <= 10000 && v == std::floor(v)) return static_cast<int>(v);
    MsgBox(QStringLiteral("The number of points must be a whole number from 1 to 10000."), vbExclamation);
    return 0;
}

void CalcoloSpettro::CalcolaTabellaSpettro(int punti) {
    // 40 points make 41 periods, 0.1 s apart.
    nPunti = punti + 1;
    Periodi.ReDim(1, nPunti);
    const float passo = 4.0f / static_cast<float>(nPunti - 1);
    for (int b = 1; b <= nPunti; ++b) Periodi(b) = static_cast<float>(b - 1) * passo;
    for (const float p : {TB, TB / 2.0f, TC, (TC + TB) / 2.0f, TD}) InserisceOrdinato(Periodi, nPunti, p);
    // Sized after the insertions, so that the corner periods get a value too.
    ValoriSpettro.ReDim(1, nPunti);
    for (int i = 1; i <= nPunti; ++i)
        ValoriSpettro(i) = Verifica.Verif ? SpettroSpostamento(Periodi(i)) : SpettroProgetto(Periodi(i));
}

// Overwrites the members used by the window's own spectrum. Se is the elastic value only if
// Verifica.Verif is already set.
void CalcoloSpettro::SpettroSpostPOEsterno(float p, float& TCtmp, float& Se) {
    const StatoModello& s = Stato();
    if (s.NormativaSpettro == 0) {
        CalcolaParametriNTC();
        PeriodiSpettroNTC(TB, TC, TD);
    } else {
        iSuolo = s.CategoriaSuolo;
        ParametriSuoloOPCM(iSuolo);
        iZona = s.ZonaSismica;
        AccelerazioneZonaOPCM(iZona);
    }
    TCtmp = TC;
    Se = SpettroProgetto(p);
}

QString CalcoloSpettro::TitoloSpettroOPCM() const {
    QString t = "Spectrum-OPCM-Zona=" + QString::number(iZona) + "-Suolo=" + QString::number(iSuolo);
    if (Stato().SpettroSLD == 1) t += QStringLiteral("-SLD");
    else t += "-q=" + TestoSingolo(q) + "-SLU";
    return t;
}

QByteArray CalcoloSpettro::FileSpettro(const QString& titolo) const {
    // A text of 14 characters or more still gets one blank, so the two columns cannot run
    // together.
    auto zona = [](const QString& s) { return s.size() < 14 ? s + QString(14 - s.size(), u' ') : s + u' '; };
    QString t = titolo + QStringLiteral("\r\n") + zona(QStringLiteral("Periodo")) + QStringLiteral("Sd\r\n");
    for (int i = 1; i <= nPunti; ++i)
        t += zona(TestoSingoloPunto(Periodi(i))) + TestoSingoloPunto(ValoriSpettro(i)) + QStringLiteral("\r\n");
    return AWindows1252(t);
}

} // namespace brumak
