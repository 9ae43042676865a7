/*
 * Creates the one shared chart state on first call and returns it by reference.
 */
#include "results/StatoGrafico.h"

namespace brumak {

StatoFrmGraph& StatoGraph() {
    static StatoFrmGraph stato;
    return stato;
}

} // namespace brumak
