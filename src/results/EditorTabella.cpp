/*
 * Moves a solver input table between the model state, the chart window and its grid.
 * TabellaDelTipo picks the count, values and titles by analysis type, and reading, drawing an
 * empty table and writing back share that choice. TracciaGrafico_SpettroGroundAccForceDYN should
 * run before ScambiaTabellaDynS when the table is empty, since it sets the count that the box then
 * shows. LeggeTabellaDyn is the step that stores the edited values and redraws the chart.
 */
#include "results/EditorTabella.h"

#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "model/ModoSelezione.h"
#include "model/SpettroNTCRecord.h"
#include "model/StatoModello.h"
#include "results/LogicaGrafico.h"
#include "results/StatoGrafico.h"

#include <algorithm>
#include <cmath>

namespace brumak {

namespace {

// The table an analysis type edits.
struct TabellaDyn {
    // These point into the shared model state, so a write through them changes the model itself.
    int* n = nullptr;
    Matrice<float>* tabella = nullptr;
    Vettore<QString>* titoli = nullptr; // nullptr for the spectrum: its title is a copy
};

std::optional<TabellaDyn> TabellaDelTipo() {
    auto& s = Stato();
    switch (s.TipoAnalisi) {
    case AnalisiSpettrale: return TabellaDyn{&s.nSpettro, &s.TabellaSpettro, nullptr};
    case AnalisiDinamicaLineare:
    case AnalisiDinamicaNonLineare:
        if (s.TipoInputDinamico == 0)
            return TabellaDyn{&s.nPuntiAccelerogramma, &s.Accelerogramma, &s.TitoliAccelerogramma};
        return TabellaDyn{&s.nPuntiForzante, &s.Forzante, &s.TitoliForzante};
    default: return std::nullopt;
    }
}

QString PrimoTitolo(const Vettore<QString>& t) {
    return t.Allocato() && t.LBound() <= 1 && t.UBound() >= 1 ? t(1) : QString();
}

const char* MsgConteggio = "The number of rows must be a whole number of at least 1.";

std::optional<int> Conteggio(const QString& testo) {
    const auto v = ValoreNumerico(QVariant(testo.trimmed()));
    // Text such as "0", "2.5" or a number above ten million is refused; the upper limit also keeps
    // the conversion to int in range.
    if (!v || !std::isfinite(*v) || *v != std::round(*v) || *v < 1 || *v > 1e7) return std::nullopt;
    return static_cast<int>(*v);
}

Matrice<double> InDouble(const Matrice<float>& t, int righe) {
    Matrice<double> m(righe, 2);
    // Cells the source does not hold become 0, so the count may exceed the stored rows. The
    // allocation test comes first because the bounds are read only after it.
    for (int i = 1; i <= righe; ++i)
        for (int j = 1; j <= 2; ++j)
            m(i, j) = t.Allocato() && i <= t.UBound(1) && j <= t.UBound(2) ? t(i, j) : 0.0;
    return m;
}

} // namespace

void TracciaGrafico_SpettroGroundAccForceDYN(int indice, LogicaGrafico& logica) {
    auto& s = Stato();
    auto& st = StatoGraph();
    const Matrice<float>* tabella = nullptr;
    int righe = 0;
    if (indice == 4) {
        st.ColoreSerie = Vettore<int>{255, 0, 0};
        st.DimensioneMarker = 120;
        st.SpessoreLinea = 30;
        st.Titoli(1) = QStringLiteral("Period T (sec)");
        st.Titoli(3) = TitoloSpettroCorrente();
        st.Titoli(2) = QStringLiteral("Sd / g");
        tabella = &s.TabellaSpettro;
        righe = s.nSpettro;
    } else if (indice == 5) {
        st.ColoreSerie = Vettore<int>{0, 0, 255};
        st.SpessoreLinea = 30;
        st.Titoli(1) = QStringLiteral("t (sec)");
        if (s.TipoInputDinamico == 0) {
            st.DimensioneMarker = 50;
            st.Titoli(3) = QStringLiteral("Ground Acceleration");
            st.Titoli(2) = QStringLiteral("a (m/s^2)");
            tabella = &s.Accelerogramma;
            righe = s.nPuntiAccelerogramma;
        } else {
            st.DimensioneMarker = 100;
            st.Titoli(3) = QStringLiteral("Dynamic Force");
            st.Titoli(2) = QStringLiteral("Load Factor");
            tabella = &s.Forzante;
            righe = s.nPuntiForzante;
        }
    }
    Matrice<double> valori;
    // This branch also covers an index other than 4 or 5, where tabella is still null and must not
    // be read.
    if (righe < 1) {
        righe = 3;
        valori = Matrice<double>(3, 2);
        // Only the count changes here; the stored table gets its rows when LeggeTabellaDyn runs.
        if (auto t = TabellaDelTipo()) *t->n = 3;
    } else {
        valori = InDouble(*tabella, righe);
    }
    DimensionaGrigliaGr(logica.Griglie[0], 2, righe, st.Titoli);
    RiempieTabellaFormattata(logica.Griglie[0], valori);
    // A single row fills the grid but is not drawn.
    if (righe > 1) logica.AggiornaGrafico(valori);
}

std::optional<BoxTabella> ScambiaTabellaDynS() {
    const auto t = TabellaDelTipo();
    if (!t) return std::nullopt;
    return BoxTabella{QString::number(*t->n), t->titoli ? PrimoTitolo(*t->titoli) : TitoloSpettroCorrente()};
}

std::optional<QString> LeggeTabellaDyn(const QString& conteggio, const QString& titolo, const Matrice<QString>& celle,
                                       LogicaGrafico& logica) {
    const auto t = TabellaDelTipo();
    if (!t) return std::nullopt;
    const auto n = Conteggio(conteggio);
    // The count is checked before anything is written, so a refusal leaves count, title and values
    // as they were.
    if (!n) {
        MsgBox(QString::fromLatin1(MsgConteggio), vbCritical);
        return std::nullopt;
    }
    *t->n = *n;
    if (t->titoli) {
        // The titles must cover indices 1 and 2 before the first is assigned; ReDimPreserve keeps
        // those already there.
        if (!t->titoli->Allocato() || t->titoli->LBound() > 1 || t->titoli->UBound() < 2) t->titoli->ReDimPreserve(1, 2);
        (*t->titoli)(1) = titolo;
    }
    // The old values are dropped, then the rows common to grid and count are copied. With a count
    // of 5 and 3 grid rows, rows 4 and 5 are 0; with a count of 2 and 4 grid rows, the first two
    // are stored before the message appears.
    t->tabella->ReDim(1, *n, 1, 2);
    const int righeGriglia = celle.Allocato() ? celle.UBound(1) : 0;
    for (int i = 1; i <= std::min(righeGriglia, *n); ++i)
        for (int j = 1; j <= 2 && j <= celle.UBound(2); ++j)
            (*t->tabella)(i, j) = static_cast<float>(NumeroDaTesto(celle(i, j)));
    if (righeGriglia > *n) MsgBox(QStringLiteral("Errore in LeggeGriglia"));
    logica.AggiornaGrafico(InDouble(*t->tabella, *n));
    return titolo;
}

std::optional<NuoveRighe> InvioRigheGriglia(int righeAttuali, const QString& testo) {
    const auto n = Conteggio(testo);
    if (!n) {
        MsgBox(QString::fromLatin1(MsgConteggio), vbCritical);
        return std::nullopt;
    }
    // As righeAttuali includes the header, it is also the index of the first added row. A grid of
    // 4 rows with a count of 6 becomes 7 rows with editing at row 4; with a count of 2 it becomes
    // 3 rows with editing at row 2, the last one. The model is not touched here.
    return NuoveRighe{*n + 1, std::min(righeAttuali, *n)};
}

} // namespace brumak
