/*
 * Turns the shared analysis state into the entries of the results and load case lists, and turns a
 * chosen entry back into the result and load case indices. The spectral lists show the included
 * modes only, so a position in the list is not a mode number. The routines that write the entries
 * and those that decode a position must therefore walk the modes in the same order, with the SRSS
 * set after them. The rest supplies the initial choice and the descriptive texts of the panel.
 */
#include "results/ModoRisultati.h"

#include "common/FormatoNumeri.h"
#include "model/StatoModello.h"

namespace brumak {

namespace {

QString Esponenziale(double v) { return FormatoPattern(v, QStringLiteral("0.0000E+00")); }

// An index outside the array prints as zero, so a list can still be built when eigenvalues are
// missing.
QString Valore(const Vettore<double>& v, int i) { return v.Allocato() && i >= v.LBound() && i <= v.UBound() ? Esponenziale(v(i)) : Esponenziale(0); }

bool Incluso(int m) {
    const auto& s = Stato();
    return s.ModiInclusi.Allocato() && m >= s.ModiInclusi.LBound() && m <= s.ModiInclusi.UBound() && s.ModiInclusi(m);
}

// Any number outside the cases gives an empty name; callers use 0 for "no case".
QString NomeCaso(int k) {
    const auto& s = Stato();
    if (k < 1 || k > s.nLoadCases || !s.NomiLoadCases.Allocato() || k > s.NomiLoadCases.UBound()) return QString();
    return s.NomiLoadCases(k);
}

// Only a missing table is covered; i and j must lie within an existing one.
double Passo(int i, int j) {
    const auto& s = Stato();
    return s.TabellaPassi.Allocato() ? s.TabellaPassi(i, j) : 0;
}

} // namespace

// Maps a list position, counted from 1, to a mode. With modes 1, 3 and 4 of 5 included, position 2
// gives 3, and position 4 gives 6, the SRSS set, if it is combined. Other positions give 0.
int ModoDaIndiceCombo(int k) {
    const auto& s = Stato();
    if (k < 1) return 0;
    int i = 0;
    for (int m = 1; m <= s.nModi; ++m)
        if (Incluso(m) && ++i == k) return m;
    // The SRSS set only when it is combined: without it there is no such set.
    return s.CombinaSRSS == 1 && k == i + 1 ? s.nModi + 1 : 0;
}

// Static results come first and keep their position; the modes follow by mode number, excluded
// ones still taking a column. With 3 static results and modes 1 and 3 of 4 included, position 5
// gives 3 + 3 = 6. A position without a mode gives 0.
int iResultsCase9(int p) {
    const int statici = Stato().nRisultatiStatici;
    if (p <= statici) return p;
    const int modo = ModoDaIndiceCombo(p - statici);
    return modo > 0 ? statici + modo : 0;
}

// The order here is what ModoDaIndiceCombo decodes: included modes ascending, then SRSS. Change
// both together.
QStringList AggiungiVociSpettrali() {
    const auto& s = Stato();
    QStringList testi;
    for (int m = 1; m <= s.nModi; ++m)
        if (Incluso(m))
            testi << QStringLiteral("Spectral-Mode ") + QString::number(m) + QStringLiteral(" [") +
                         Valore(s.Autovalori, m) + QStringLiteral(" Hz]");
    if (s.CombinaSRSS == 1) testi << QStringLiteral("Spectral-SRSS ");
    return testi;
}

// Numbers the entries from n and leaves n at the next free number.
QStringList AggiungiVociCombinazione(int& n) {
    QStringList voci;
    for (const QString& t : AggiungiVociSpettrali()) voci << QString::number(n++) + QStringLiteral(": ") + t;
    return voci;
}

QStringList VociLoadCases() {
    const auto& s = Stato();
    QStringList voci;
    for (int i = 1; i <= s.nLoadCases; ++i) voci << QString::number(i) + QStringLiteral(": ") + NomeCaso(i);
    if (s.TipoAnalisi == AnalisiCombinazioneSpettraleStatica) {
        int n = s.nLoadCases + 1;
        voci << AggiungiVociCombinazione(n);
        voci << QString::number(s.nLoadCases + s.nModi + 1) + QStringLiteral(": [Envelope]");
    } else if (s.ModoRisultati && s.nInviluppo > 0) {
        voci << QString::number(s.nLoadCases + 1) + QStringLiteral(": [Envelope]");
    }
    return voci;
}

QStringList VociRisultati() {
    const auto& s = Stato();
    QStringList voci;
    switch (s.TipoAnalisi) {
    case AnalisiBuckling:
        for (int i = 1; i <= s.nSoluzioni; ++i)
            voci << QStringLiteral("Mode:") + QString::number(i) + QStringLiteral(" [") + Valore(s.Autovalori, i) +
                        QStringLiteral("]");
        return voci;
    case AnalisiFrequenze:
        for (int i = 1; i <= s.nSoluzioni; ++i)
            voci << QStringLiteral("Mode:") + QString::number(i) + QStringLiteral(" [") + Valore(s.Autovalori, i) +
                        QStringLiteral(" Hz]");
        return voci;
    case AnalisiSpettrale: {
        int n = 1;
        // Numbering starts at 1 because the spectral list has no static cases before the modes.
        return AggiungiVociCombinazione(n);
    }
    case AnalisiDinamicaLineare:
    case AnalisiDinamicaNonLineare:
        for (int i = 1; i <= s.nSoluzioni; ++i)
            voci << QStringLiteral("Step: ") + QString::number(i) + QStringLiteral(" Time: ") +
                        FormatoPattern(Passo(i, 1), QStringLiteral("0.000")) + QStringLiteral(" s");
        return voci;
    case AnalisiPushOver:
    case AnalisiStaticaNonLineare: {
        const QString testa = s.TipoAnalisi == AnalisiPushOver ? QStringLiteral("Step: ") : QStringLiteral("Inc: ");
        for (int i = 1; i <= s.nSoluzioni; ++i)
            voci << testa + TestoRegionale(Passo(i, 1)) + QStringLiteral("   Load Factor: ") +
                        FormatoPattern(Passo(i, 2), QStringLiteral("0.000"));
        return voci;
    }
    default:
        return VociLoadCases();
    }
}

// An empty list gives 0. The spectral combination starts on its last entry, and a stored case
// beyond the list is brought back to the last one: 7 of 4 gives 4, while 0 gives 1.
int VoceLoadCaseIniziale(int nVoci) {
    const auto& s = Stato();
    if (nVoci == 0) return 0;
    if (s.TipoAnalisi == AnalisiCombinazioneSpettraleStatica || s.iLoadCase > nVoci) return nVoci;
    return std::max(s.iLoadCase, 1);
}

// Stores the choice made in the list. A false result leaves the shared indices as they were, since
// each check comes before the assignment.
bool SelezionaVoce(int p, int nVoci, const QString& voce) {
    auto& s = Stato();
    if (p < 1 || p > nVoci) return false;
    switch (s.TipoAnalisi) {
    case AnalisiSpettrale: {
        const int modo = ModoDaIndiceCombo(p);
        if (modo == 0) return false;
        // Stores the mode number, or nModi + 1 for SRSS, and not the list position.
        s.iResultsCase = s.iLoadCase = modo;
        return true;
    }
    case AnalisiBuckling:
    case AnalisiSecondoOrdine:
        // iLoadCase is left alone: here an entry selects a result, while the load case is held in
        // a field of its own.
        s.iResultsCase = p;
        return true;
    case AnalisiCombinazioneSpettraleStatica: {
        // Only the last entry is the envelope: a load case may carry the same words.
        const int colonna =
            p == nVoci && voce.endsWith(QLatin1String("[Envelope]")) ? s.nSoluzioni + 1 : iResultsCase9(p);
        if (colonna == 0) return false;
        s.iResultsCase = s.iLoadCase = colonna;
        return true;
    }
    default:
        s.iResultsCase = s.iLoadCase = p;
        return true;
    }
}

// Both flags are set on every path, whatever they held before. mostra is true for buckling, second
// order and pushover, which have a load case to name; cambia is false only for the two dynamic
// types and the nonlinear static one.
QString TestoLoadCaseRisultati(bool& mostra, bool& cambia) {
    const auto& s = Stato();
    mostra = false;
    cambia = true;
    switch (s.TipoAnalisi) {
    case AnalisiBuckling:
        mostra = true;
        return NomeCaso(s.iLoadCaseBuckling);
    case AnalisiSecondoOrdine:
        mostra = true;
        return NomeCaso(s.iLoadCaseSecondoOrdine);
    case AnalisiPushOver: {
        mostra = true;
        const auto caso = [&](int k) {
            // A missing second case becomes 0, which NomeCaso turns into an empty name instead of
            // an index fault.
            return s.LoadCasesPushOver.Allocato() && k <= s.LoadCasesPushOver.UBound() ? s.LoadCasesPushOver(k) : 0;
        };
        return NomeCaso(caso(1)) + QStringLiteral(" + ") + NomeCaso(caso(2));
    }
    case AnalisiDinamicaLineare:
    case AnalisiDinamicaNonLineare:
    case AnalisiStaticaNonLineare:
        cambia = false;
        return QString();
    default:
        return QString();
    }
}

QString TestoPannelloAnalisi() {
    const auto& s = Stato();
    // Outside results mode the analysis type is ignored, even if one is set.
    if (!s.ModoRisultati) return QStringLiteral("Input");
    return TestoStatoAnalisi(s.TipoAnalisi);
}

} // namespace brumak
