#pragma once
// The model open in the program as the extended-precision reference's frame.

#include "TelaioEsteso.h"

#include "model/Modello.h"
#include "model/Property.h"

namespace brumak::test {

// The open model's sections, nodes (restraints and masses) and members;
// false where a member has end releases, which the reference has not.
inline bool TelaioDelModello(esteso::Telaio& t) {
    t = esteso::Telaio();
    for (const auto& p : ListaProperties())
        t.sezioni.push_back({p->E, p->Area, p->Jota, p->Density, p->tipo == 1});
    auto sezione = [](int iProp) {
        int k = 0;
        for (const auto& p : ListaProperties()) {
            if (p->iProp == iProp) return k;
            ++k;
        }
        return -1;
    };
    for (const auto& n : ListaNodi()) t.nodi.push_back({n->x, n->y, n->Dx, n->Dy, n->r, n->MassX, n->MassY});
    for (const auto& e : ListaElementi()) {
        if (e->SvincoliPresenti) return false;
        t.aste.push_back({e->iStart - 1, e->iEnd - 1, sezione(e->PropertyEl()->iProp)});
    }
    return true;
}

} // namespace brumak::test
