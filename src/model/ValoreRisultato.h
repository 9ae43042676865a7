#pragma once
// The answer of a result getter of a node or an element: the value of the
// current result set, or, when iResultsCase is above nSoluzioni (the
// envelope), the pair (1) minimum, (2) maximum over every result set.

#include "common/Vettore.h"

namespace brumak {

using CoppiaInviluppo = Vettore<double>; // (1) minimum, (2) maximum

struct ValoreRisultato {
    bool Inviluppo = false;
    double Valore = 0;      // the current result set (0 for the envelope)
    CoppiaInviluppo Coppia; // sized 1..2 for the envelope only

    static ValoreRisultato Singolo(double v) { return ValoreRisultato{false, v, {}}; }
    static ValoreRisultato DaCoppia(double minimo, double massimo) {
        return ValoreRisultato{true, 0, CoppiaInviluppo{minimo, massimo}};
    }
    double Minimo() const { return Inviluppo ? Coppia(1) : Valore; }
    double Massimo() const { return Inviluppo ? Coppia(2) : Valore; }
};

} // namespace brumak
