#pragma once
// Nodes and elements appended to the model by the tests that build one,
// each numbered as its position.

#include "model/Elementi.h"
#include "model/Modello.h"
#include "model/Nodi.h"

#include <memory>

namespace brumak::test {

inline NodoPtr AggiungiNodo(double x, double y) {
    auto n = std::make_shared<Nodo>();
    n->iNodo = ListaNodi().Count() + 1;
    n->x = x;
    n->y = y;
    ListaNodi().Add(n);
    return n;
}

inline ElementoPtr AggiungiElemento(int i, int j, int prop = 1) {
    auto e = std::make_shared<Elemento>();
    e->iElemento = ListaElementi().Count() + 1;
    e->iStart = i;
    e->iEnd = j;
    e->iProperty = prop;
    ListaElementi().Add(e);
    return e;
}

} // namespace brumak::test
