// Internal forces along the element, its deformed shape, its diagrams and its
// drawing. Neutral bodies for now: nothing is computed or drawn.

#include "model/Elemento.h"

namespace brumak {

void Elemento::DeformElemento(int, double, bool) {}
void Elemento::DiagrammaEl(int, const QString&) {}
double Elemento::AzioneInternaMax(int) { return 0; }
void Elemento::PltMNT(int, double, const QString&) {}
void Elemento::PlottaElemento() {}

} // namespace brumak
