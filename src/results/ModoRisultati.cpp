#include "results/ModoRisultati.h"

#include "common/FormatoNumeri.h"
#include "model/StatoModello.h"

namespace brumak {

namespace {

QString Esponenziale(double v) { return FormatoPattern(v, QStringLiteral("0.0000E+00")); }

QString Valore(const Vettore<double>& v, int i) { return v.Allocato() && i >= v.LBound() && i <= v.UBound() ? Esponenziale(v(i)) : Esponenziale(0); }

bool Incluso(int m) {
    const auto& s = Stato();
    return s.ModiInclusi.Allocato() && m >= s.ModiInclusi.LBound() && m <= s.ModiInclusi.UBound() && s.ModiInclusi(m);
}

QString NomeCaso(int k) {
    const auto& s = Stato();
    if (k < 1 || k > s.nLoadCases || !s.NomiLoadCases.Allocato() || k > s.NomiLoadCases.UBound()) return QString();
    return s.NomiLoadCases(k);
}

double Passo(int i, int j) {
    const auto& s = Stato();
    return s.TabellaPassi.Allocato() ? s.TabellaPassi(i, j) : 0;
}

// The result set of the p-th spectral entry: the p-th included mode, or the
// SRSS set after them.
int ModoDaVoce(int p) {
    const auto& s = Stato();
    int k = 0;
    for (int m = 1; m <= s.nModi; ++m)
        if (Incluso(m) && ++k == p) return m;
    return s.nModi + 1;
}

} // namespace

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

int VoceLoadCaseIniziale(int nVoci) {
    const auto& s = Stato();
    if (nVoci == 0) return 0;
    if (s.TipoAnalisi == AnalisiCombinazioneSpettraleStatica || s.iLoadCase > nVoci) return nVoci;
    return std::max(s.iLoadCase, 1);
}

void SelezionaVoce(int p, const QString& voce) {
    auto& s = Stato();
    s.iResultsCase = p;
    switch (s.TipoAnalisi) {
    case AnalisiSpettrale:
        s.iResultsCase = ModoDaVoce(p);
        s.iLoadCase = s.iResultsCase;
        break;
    case AnalisiBuckling:
    case AnalisiSecondoOrdine:
        break;
    case AnalisiCombinazioneSpettraleStatica:
        if (voce.endsWith(QLatin1String("[Envelope]"))) s.iResultsCase = s.nSoluzioni + 1;
        else if (p > s.nRisultatiStatici) s.iResultsCase = s.nRisultatiStatici + ModoDaVoce(p - s.nRisultatiStatici);
        s.iLoadCase = s.iResultsCase;
        break;
    default:
        s.iLoadCase = p;
        break;
    }
}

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
    if (!s.ModoRisultati) return QStringLiteral("Input");
    return TestoStatoAnalisi(s.TipoAnalisi);
}

} // namespace brumak
