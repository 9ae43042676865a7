#pragma once
// Which plastic value of a nonlinear run the element drawing shows; the
// analysis-options window sets them.

namespace brumak {

struct VisualizzazionePlastica {
    // Hinges: 0 current, 1 accumulated positive, 2 accumulated negative plastic rotation.
    int RotType = 0;
    // Trusses: 0 current, 1 accumulated positive, 2 accumulated negative plastic deformation.
    int PlDefType = 0;
};

inline VisualizzazionePlastica& VisualizzaPlastico() {
    static VisualizzazionePlastica v;
    return v;
}

} // namespace brumak
