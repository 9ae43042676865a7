#include "results/FattoriInviluppo.h"

#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "model/StatoModello.h"
#include "results/FileRisultati.h"
#include "results/ModoRisultati.h"

#include <algorithm>

namespace brumak {

namespace {

QString NomeCaso(int k) {
    const auto& s = Stato();
    if (!s.NomiLoadCases.Allocato() || k < s.NomiLoadCases.LBound() || k > s.NomiLoadCases.UBound()) return QString();
    return s.NomiLoadCases(k);
}

// Rows 1..n of a stored (Min, Max) table; rows the matrix does not hold are left out.
std::vector<std::pair<double, double>> RigheTabella(const Matrice<double>& t, int n) {
    std::vector<std::pair<double, double>> r;
    if (!t.Allocato() || t.LBound(1) > 1 || t.LBound(2) > 1 || t.UBound(2) < 2) return r;
    n = std::min(n, t.UBound(1));
    for (int i = 1; i <= n; ++i) r.emplace_back(t(i, 1), t(i, 2));
    return r;
}

} // namespace

void ElencoCasiInviluppo(int n, const std::vector<std::pair<double, double>>& tabella,
                         std::vector<CoppiaFattori>& lavoro) {
    for (int d = 1; d <= static_cast<int>(lavoro.size()); ++d) {
        const int e = iResultsCase9(d);
        if (e < 1 || e > n || e > static_cast<int>(tabella.size())) return;
        lavoro[d - 1] = tabella[e - 1];
    }
}

void LogicaInviluppo::Carica() {
    const auto& s = Stato();
    combinazione_ = s.TipoAnalisi == AnalisiCombinazioneSpettraleStatica;
    nomi_.clear();
    for (int i = 1; i <= s.nLoadCases; ++i) nomi_ << NomeCaso(i);
    lavoro_.clear();
    if (!combinazione_) {
        lavoro_.assign(s.nLoadCases, std::make_pair(0.0, 0.0));
        if (s.nInviluppo > 0) {
            // The stored rows replace the zeros: a load case added since has
            // no row and shows empty cells, a stored row past the load cases
            // is not shown.
            const auto stored = RigheTabella(s.FattoriInviluppo, s.nInviluppo);
            lavoro_.assign(s.nLoadCases, std::nullopt);
            for (int i = 0; i < s.nLoadCases && i < static_cast<int>(stored.size()); ++i) lavoro_[i] = stored[i];
        }
        return;
    }
    const QStringList spettrali = AggiungiVociSpettrali();
    nomi_ << spettrali;
    lavoro_.assign(s.nRisultatiStatici + spettrali.size(), std::make_pair(0.0, 0.0));
    // With no stored table every factor is 0, which the zeros already are.
    if (s.nInviluppo9 > 0) ElencoCasiInviluppo(s.nInviluppo9, RigheTabella(s.FattoriInviluppo9, s.nInviluppo9), lavoro_);
}

QString LogicaInviluppo::Titolo() const {
    return combinazione_ ? QStringLiteral("Combine Spectral+Static") : QStringLiteral("Load Envelope");
}

QString LogicaInviluppo::Intestazione() const {
    return combinazione_ ? QStringLiteral("Load Cases & Spectral") : QStringLiteral("Load Cases");
}

QString LogicaInviluppo::TestoRiga(int r) const {
    if (r < 1 || r > Righe()) return QString();
    return QString::number(r) + QStringLiteral(": ") + nomi_.at(r - 1);
}

QString LogicaInviluppo::TestoFattore(int r, int c) const {
    if (r < 1 || r > static_cast<int>(lavoro_.size()) || !lavoro_[r - 1]) return QString();
    return TestoRegionale(c == 1 ? lavoro_[r - 1]->first : lavoro_[r - 1]->second);
}

void LogicaInviluppo::CreaInviluppo(const std::function<QString(int, int)>& cella) const {
    auto& s = Stato();
    const int n = std::max(0, s.nSoluzioni);
    auto leggi = [&](int r, int c) { return r >= 1 && r <= Righe() ? NumeroDaTesto(cella(r, c)) : 0.0; };
    Matrice<double> tabella(1, std::max(n, 1), 1, 2);
    if (!combinazione_) {
        // One row per result set; a result set without a grid row (load
        // cases deleted while the results stay) gets 0 and 0.
        for (int i = 1; i <= n; ++i) {
            tabella(i, 1) = leggi(i, 1);
            tabella(i, 2) = leggi(i, 2);
        }
        s.nInviluppo = n;
        s.FattoriInviluppo = n > 0 ? tabella : Matrice<double>();
        s.iLoadCase = s.nInviluppo + 1;
        return;
    }
    // Grid row d belongs to result set iResultsCase9(d); the modes left out
    // and the SRSS set when it is off keep 0 and 0.
    for (int d = 1; d <= Righe(); ++d) {
        const int e = iResultsCase9(d);
        if (e < 1 || e > n) continue;
        tabella(e, 1) = leggi(d, 1);
        tabella(e, 2) = leggi(d, 2);
    }
    s.nInviluppo9 = n;
    s.FattoriInviluppo9 = n > 0 ? tabella : Matrice<double>();
    s.iLoadCase = s.nInviluppo9 + 1;
}

void LogicaInviluppo::Elimina() const {
    if (combinazione_) Stato().nInviluppo9 = 0;
    else Stato().nInviluppo = 0;
}

bool LeggiCombinazioneSpettraleStatica() {
    auto& s = Stato();
    s.TipoAnalisi = AnalisiCombinazioneSpettraleStatica;
    s.nRisultatiStatici = 0;
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, PercorsoFileRisultati(QStringLiteral("lsa")));
    if (s.AnalisiFallita) return false;
    s.nRisultatiStatici = s.nSoluzioni;
    if (s.nRisultatiStatici != s.nLoadCases) {
        MsgBox(QStringLiteral("The number of Load Cases has changed. Run Linear Static."), vbCritical);
        return false;
    }
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, PercorsoFileRisultati(QStringLiteral("sra")));
    return !s.AnalisiFallita;
}

} // namespace brumak
