#pragma once
// The model's global collections and the current pick.

#include "model/Elementi.h"
#include "model/GruppoElementi.h"
#include "model/Nodi.h"

namespace brumak {

Nodi& ListaNodi();
Elementi& ListaElementi();
// The picked node and element, or none.
NodoPtr& NodoCorrente();
ElementoPtr& ElementoCorrente();

// Empties the nodes, elements and groups and clears the picks (tests and the model reset).
void AzzeraCollezioniModello();

} // namespace brumak
