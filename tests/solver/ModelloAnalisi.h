#pragma once
// Fixture of the analysis tests: models built through ListaNodi(),
// ListaElementi() and ListaProperties() and run through EseguiAnalisi, as
// the Solve menu runs them.

#include "MessaggiRegistrati.h"
#include "model/ModelloProva.h"
#include "solver/Analisi.h"

#include <cmath>
#include <vector>

namespace brumak::test {

class ModelloAnalisi : public ModelloProva {
protected:
    void SetUp() override {
        ModelloProva::SetUp();
        Stato().SolutoreInterno = true;
        Stato().AccLoadCases.ReDim(1, Stato().nLoadCases, 1, 2);
    }

    // A node with its restraint codes.
    static NodoPtr Nodo(double x, double y, int Dx = 0, int Dy = 0, int r = 0) {
        auto n = Nodo_(x, y);
        n->Dx = Dx;
        n->Dy = Dy;
        n->r = r;
        return n;
    }
    // Property `numero`: E, area, moment of inertia, type (0 beam, 1 truss);
    // a 0.3 m deep section.
    static PropertyPtr Sezione(int numero, double E, double A, double J, int tipo = 0) {
        auto p = Property_(numero);
        p->E = E;
        p->Area = A;
        p->Jota = J;
        p->tipo = tipo;
        p->Altezze.Add(0.15);
        p->Altezze.Add(-0.15);
        p->nAltezze = 2;
        return p;
    }
    // Load cases up to n, with their (zero) accelerations.
    static void LoadCases(int n) {
        while (Stato().nLoadCases < n) AggiungiLoadCase();
        Stato().AccLoadCases.ReDimPreserve(1, Stato().nLoadCases, 1, 2);
    }
    // Nodal load of case k.
    static void Carico(const NodoPtr& n, int k, double Fx, double Fy, double M) {
        auto& c = n->Carico(k);
        c.Fx = Fx;
        c.Fy = Fy;
        c.M = M;
    }
    // One storey of `campate` bays, b wide and h high, bases fixed: columns
    // of four elements of property 1, beams of property 2 along the tops.
    // Node numbers run up each column in turn. Returns the top nodes.
    static std::vector<NodoPtr> TelaioUnPiano(int campate, double b, double h) {
        std::vector<NodoPtr> cime;
        for (int c = 0; c <= campate; ++c) {
            const int base = Nodo(c * b, 0, 1, 1, 1)->iNodo;
            for (int k = 1; k <= 4; ++k) {
                cime.resize(static_cast<std::size_t>(c) + 1);
                cime[static_cast<std::size_t>(c)] = Nodo(c * b, h * k / 4);
                Elemento_(base + k - 1, base + k);
            }
            if (c > 0) Elemento_(cime[static_cast<std::size_t>(c) - 1]->iNodo, cime[static_cast<std::size_t>(c)]->iNodo, 2);
        }
        return cime;
    }
    // Linear static run.
    static void Risolvi() {
        Stato().TipoAnalisi = AnalisiLineareStatica;
        EseguiAnalisi();
    }
    static double Spost(int gdl, int caso) { return Stato().Spost(gdl, caso); }
    // End force i of column k.
    static double Forza(const ElementoPtr& e, int i, int k) {
        GuardiaCasi g;
        Stato().iResultsCase = k;
        return e->Iperstat(i).Valore;
    }
    // Support reaction Ist (0 X, 1 Y, 2 moment) of node n in case k.
    static double Reazione(const NodoPtr& n, int Ist, int k) {
        GuardiaCasi g;
        Stato().iResultsCase = k;
        Stato().iLoadCase = k;
        return n->Reazione(Ist).Valore;
    }
    static double ErroreRelativo(double calcolato, double atteso) {
        return std::abs(calcolato - atteso) / std::abs(atteso);
    }

    MessaggiRegistrati msg;
};

} // namespace brumak::test
