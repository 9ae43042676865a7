/*
 * Builds two fixed-width text listings from the shared results in Stato(). One covers the natural
 * frequencies and, if it was computed, the mode participation; the other covers the spectral
 * response. Both walk the modes from 1 to nModi, read each frequency through the same guarded
 * lookup and take the period as its inverse, with a dash where the frequency is zero. Nothing here
 * changes the shared state, so the analysis must have filled it before a listing is asked for.
 */
#include "results/ListeFrequenze.h"

#include "common/FormatoNumeri.h"
#include "model/StatoModello.h"

namespace brumak {

namespace {

// The listing's own pi, so that its figures stay as they have always been.
constexpr double PiLista = 3.14159265358979;
const QString aCapo = QStringLiteral("\r\n");

QString Tre(double v) { return FormatoPattern(v, QStringLiteral("0.000")); }

// Gives 0 when the array is absent or ends before mode i, and the callers print 0 as a mode
// without period. Only the upper bound is checked, so i must start at 1.
double Frequenza(int i) {
    const auto& s = Stato();
    return s.Autovalori.Allocato() && i <= s.Autovalori.UBound() ? s.Autovalori(i) : 0.0;
}

} // namespace

QString TestoListaFrequenze() {
    const auto& s = Stato();
    QString t = QStringLiteral("FREQUENCY RESULTS") + aCapo +
                QStringLiteral("Mode        Eigenvalue         Frequency         Frequency            Period") +
                aCapo +
                QStringLiteral("                                 (rad/s)           (Hertz)               (s)") +
                aCapo;
    for (int i = 1; i <= s.nModi; ++i) {
        const double f = Frequenza(i);
        // Autovalori holds frequencies in Hz, so the eigenvalue column is rebuilt from them: f = 2
        // gives w = 12.566, w * w = 157.91 and a period of 0.5 s.
        const double w = f * 2 * PiLista;
        t += AllineaADestra(4, QString::number(i)) + FormatoEsponenziale(5, 18, w * w) +
             FormatoEsponenziale(5, 18, w) + FormatoEsponenziale(5, 18, f) +
             (f == 0 ? QString(12, u' ') + QStringLiteral("-") : FormatoEsponenziale(5, 18, 1 / f)) + aCapo;
    }
    // Element 1 is a flag and must be exactly 1; elements 2 and 3 are the direction components
    // printed in the footnote.
    if (!s.DirezionePartecipazione.Allocato() || s.DirezionePartecipazione(1) != 1.0) return t;

    t += aCapo + QStringLiteral("MODE PARTICIPATION") + aCapo + QStringLiteral("Mode    Frequency        Period      PF*") +
         aCapo + QStringLiteral("           (Hz)            (s)       (%)") + aCapo;
    double somma = 0;
    for (int i = 1; i <= s.nModi; ++i) {
        const double f = Frequenza(i);
        const double p = s.PartecipazioneFrequenze.Allocato() && i <= s.PartecipazioneFrequenze.UBound()
                             ? s.PartecipazioneFrequenze(i)
                             : 0.0;
        t += AllineaADestra(4, QString::number(i)) + FormatoEsponenziale(4, 13, f) +
             AllineaADestra(13, f == 0 ? QStringLiteral("-") : FormatoNumeroTesto(6, 1 / f)) +
             AllineaADestra(10, Tre(p * 100)) + aCapo;
        // Sums the unrounded fractions, so the printed total can differ in its last digit from the
        // sum of the printed rows.
        somma += p;
    }
    t += QString(40, u'_') + aCapo + QStringLiteral("TOTAL MASS PARTICIPATION FACTORS ") +
         AllineaADestra(7, Tre(somma * 100)) + QStringLiteral(" %") + aCapo +
         QStringLiteral("* Excitation direction: (") + Tre(s.DirezionePartecipazione(2)) + QStringLiteral("   ") +
         Tre(s.DirezionePartecipazione(3)) + QStringLiteral(")");
    return t;
}

QString TestoListaRispostaSpettrale(const Vettore<double>& A, const Vettore<double>& q) {
    const auto& s = Stato();
    const QString titolo = s.TitoliSpettro.Allocato() && s.TitoliSpettro.UBound() >= 1 && s.TitoliSpettro.LBound() <= 1
                               ? s.TitoliSpettro(1)
                               : QString();
    QString t = QStringLiteral("SPECTRAL RESPONSE ANALYSIS") + aCapo + QStringLiteral("SEISMIC DIRECTION VECTOR:   (") +
                Tre(s.DirezioneSpettro(2)) + QStringLiteral("   ") + Tre(s.DirezioneSpettro(3)) + QStringLiteral(")") +
                aCapo + QStringLiteral("SPECTRAL TABLE:   ") + titolo + aCapo +
                QStringLiteral("Mode    Period   Spectral value   Excitation    Amplitude   Participation") + aCapo +
                QStringLiteral("           (s)             Sd/g                                       (%)") + aCapo;
    double somma = 0;
    for (int i = 1; i <= s.nModi; ++i) {
        // A skipped mode leaves a gap in the numbering: with modes 1 and 3 included the rows read
        // 1 and 3. A, q and the shared arrays are indexed by mode number, not by row, so they must
        // reach the last included mode.
        if (!s.ModiInclusi(i)) continue;
        const double f = Frequenza(i);
        // A rigid-body mode has no period: shown as the frequency listing shows it.
        const QString periodo = f == 0 ? AllineaADestra(6, QStringLiteral("-"))
                                       : FormatoPattern(1 / f, QStringLiteral("0.0000"));
        t += AllineaADestra(4, QString::number(i)) + QString(4, u' ') + periodo + QString(10, u' ') +
             FormatoPattern(s.SdModi(i), QStringLiteral("0.00000")) + FormatoEsponenziale(4, 13, A(i)) +
             FormatoEsponenziale(4, 13, q(i)) + AllineaADestra(16, Tre(s.PartecipazioneSpettrale(i) * 100)) + aCapo;
        somma += s.PartecipazioneSpettrale(i);
    }
    t += QString(73, u'_') + aCapo + QStringLiteral("TOTAL MASS PARTICIPATION FACTORS ") +
         AllineaADestra(40, Tre(somma * 100)) + QStringLiteral(" %");
    return t;
}

} // namespace brumak
