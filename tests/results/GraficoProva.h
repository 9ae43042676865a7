/*
 * Sets up, in the program's global state, a small model that chart tests can query, and puts that
 * state back when the test ends. Constructing the environment resets the globals, points the
 * working folder at a temporary one and builds the model. A test then loads step results with
 * Leggi and fills in a node or element request. The helpers are static because they act on the
 * globals, so two environments alive at once would overwrite each other.
 */
#pragma once
// Fixture of the chart tests: four nodes 2 m apart on the x axis, elements
// 1 and 2 of a beam property (1) and element 3 of a truss property (2),
// named "Telaio" in a temporary working folder; messages recorded; the
// step results read from a file of tests/fixtures/results/grafici.

#include "Fixtures.h"
#include "MessaggiRegistrati.h"
#include "common/Cartelle.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "model/AzzeraModello.h"
#include "model/Elementi.h"
#include "model/Modello.h"
#include "model/Nodi.h"
#include "model/Properties.h"
#include "model/Property.h"
#include "model/StatoModello.h"
#include "results/FileRisultati.h"
#include "results/GraficoXY.h"
#include "results/StatoGrafico.h"

#include <QDir>
#include <QTemporaryDir>

namespace brumak::test {

// Joins the name to the fixture folder without checking that the file exists. BRUMAK_FIXTURES must
// be a string literal, since it is concatenated at compile time.
inline QString FileGrafici(const QString& nome) {
    return QDir(QStringLiteral(BRUMAK_FIXTURES "/results/grafici")).filePath(nome);
}

// The data members outlive the destructor's body, so the temporary folder still exists while the
// global path to it is being cleared.
struct AmbienteGrafico {
    QTemporaryDir cartella;
    MessaggiRegistrati messaggi;

    // The reset comes first, so that folder, name and model are written over a cleared state and
    // not over what an earlier test left.
    AmbienteGrafico() {
        Azzera();
        CartellaLavoro() = cartella.path();
        Stato().NomeModello = QStringLiteral("Telaio");
        CostruisciModello();
    }
    ~AmbienteGrafico() {
        Azzera();
        CartellaLavoro().clear();
    }
    // Chart state, zoom and number separators are global too, so they are reset along with the
    // model.
    static void Azzera() {
        AzzeraModelloProva({.disegno = false, .unita = true});
        StatoGraph() = StatoFrmGraph{};
        ZoomPan() = StatoZoomPan{};
        Separatori().Reset();
    }
    static void CostruisciModello() {
        auto& s = Stato();
        s.nLoadCases = 2;
        s.NomiLoadCases.ReDim(0, 2);
        s.AccLoadCases.ReDim(1, 2, 1, 2);
        for (int k = 1; k <= 2; ++k) {
            auto p = std::make_shared<Property>();
            p->iProp = k;
            p->tipo = k == 1 ? 0 : 1;
            p->E = 2.0e11;
            p->Area = 1.0e-2;
            p->Jota = 1.0e-4;
            ListaProperties().Add(p, QString::number(k));
        }
        for (int k = 1; k <= 4; ++k) {
            auto n = std::make_shared<Nodo>();
            n->iNodo = k;
            // Nodes 1 to 4 fall at x = 0, 2, 4 and 6.
            n->x = 2.0 * (k - 1);
            ListaNodi().Add(n);
        }
        for (int k = 1; k <= 3; ++k) {
            auto e = std::make_shared<Elemento>();
            e->iElemento = k;
            e->iStart = k;
            // Element k joins nodes k and k + 1, so element 3 spans x = 4 to 6.
            e->iEnd = k + 1;
            e->iProperty = k == 3 ? 2 : 1;
            ListaElementi().Add(e);
        }
        // Called after the lists are filled, with the same count as nLoadCases above.
        ListaNodi().AggiornaLoadCases(2);
        ListaElementi().AggiornaLoadCases(2);
    }
    // Reads a result file of the fixtures; true when it was read whole.
    static bool Leggi(const QString& nome) {
        // The outcome comes back through the global AnalisiFallita, where zero means success.
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, FileGrafici(nome));
        return Stato().AnalisiFallita == 0;
    }
    static void ImpostaUnita(const QString& lunghezza, const QString& forza) {
        UnitaCorrenti()(UnitaLunghezza) = lunghezza;
        UnitaCorrenti()(UnitaForza) = forza;
    }
    // Only records the request in the global state. The element fields keep their earlier values,
    // and GraficoElemento tells which set applies.
    static void RichiestaNodo(int nodo, const QString& grandezza, const QString& asseX) {
        auto& s = Stato();
        s.GraficoElemento = false;
        s.NodoGrafico = nodo;
        s.GrandezzaNodoGrafico = grandezza;
        s.AsseXNodoGrafico = asseX;
        s.RisultatoDinGrafico = 1;
    }
    // The counterpart for an element: it raises GraficoElemento, sets InviluppoGrafico to 0 and
    // leaves the node fields as they were.
    static void RichiestaElemento(int el, const QString& grandezza, int estremo, const QString& asseX) {
        auto& s = Stato();
        s.GraficoElemento = true;
        s.ElementoGrafico = el;
        s.GrandezzaElemGrafico = grandezza;
        s.EstremoElemGrafico = estremo;
        s.AsseXElemGrafico = asseX;
        s.InviluppoGrafico = 0;
    }
};

} // namespace brumak::test
