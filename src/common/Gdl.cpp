#include "common/Gdl.h"

#include <algorithm>

namespace brumak {

void InviluppoCombinazione(const Vettore<double>& valori, double& minimo, double& massimo, int tipoAnalisi,
                           const Matrice<double>& fattori, int nFattori, const Matrice<double>& fattori9,
                           int nFattori9) {
    minimo = 0;
    massimo = 0;
    const Matrice<double>* f = nullptr;
    int n = 0;
    if (tipoAnalisi == 0) {
        f = &fattori;
        n = nFattori;
    } else if (tipoAnalisi == 9) {
        f = &fattori9;
        n = nFattori9;
    }
    if (!f || n <= 0 || !f->Allocato() || !valori.Allocato()) return;
    if (f->LBound(2) > 1 || f->UBound(2) < 2) return;
    // A factor table longer than the cases held (a load case deleted after the
    // envelope was set) must not read past either array.
    n = std::min({n, f->UBound(1), valori.UBound()});
    for (int i = std::max(1, valori.LBound()); i <= n; ++i) {
        if (i < f->LBound(1)) continue;
        const double v = valori(i);
        if (v >= 0) {
            minimo += (*f)(i, 1) * v;
            massimo += (*f)(i, 2) * v;
        } else {
            minimo += (*f)(i, 2) * v;
            massimo += (*f)(i, 1) * v;
        }
    }
}

} // namespace brumak
