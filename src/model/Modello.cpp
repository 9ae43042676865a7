/*
 * Owns the one node list, element list and pair of picks as function-local statics, built on first
 * use and shared by reference.
 */
#include "model/Modello.h"

namespace brumak {

Nodi& ListaNodi() {
    static Nodi nodi;
    return nodi;
}

Elementi& ListaElementi() {
    static Elementi elementi;
    return elementi;
}

NodoPtr& NodoCorrente() {
    static NodoPtr nodo;
    return nodo;
}

ElementoPtr& ElementoCorrente() {
    static ElementoPtr elemento;
    return elemento;
}

void AzzeraCollezioniModello() {
    ListaNodi().Clear();
    ListaElementi().Clear();
    ListaElementi().BeamTot = 0;
    ListaElementi().TrussTot = 0;
    Gruppi().reset();
    // The picks are held apart from the lists, so clearing those does not empty them.
    NodoCorrente().reset();
    ElementoCorrente().reset();
}

} // namespace brumak
