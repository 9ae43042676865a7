#pragma once
// What the external-solver frames of the options window hold when Solve is
// pressed and the input writer reads straight from the controls. Every other
// setting of the run is in the shared model state, stored there by the Solve
// checks before the writing. The window fills one of these at Solve; tests
// fill it by hand.

#include <QString>

namespace brumak {

struct ControlliDrain {
    // Check boxes by frame index: 2 nonlinear static, 5 dynamic, 7 pushover.
    bool chkEvnt2 = false, chkEvnt5 = false;                         // "Event calculation"
    bool chkPDelta2 = false, chkPDelta5 = false, chkPDelta7 = false; // "Second order effects"
    bool chkMaterial2 = false, chkMaterial5 = false;                 // "Non linear material"

    // Dynamic frame texts as typed, read as numbers under the regional
    // settings when written.
    QString txtTimeX; // "Integration time inter. (s)"
    QString txtTot;   // "Total time (s)"
    QString txtAccX;  // excitation direction, X component
    QString txtAccY;  // excitation direction, Y component

    // The same boxes by frame index; an index without such a box reads false.
    bool Evento(int frame) const { return frame == 2 ? chkEvnt2 : frame == 5 ? chkEvnt5 : false; }
    bool PDelta(int frame) const
    {
        return frame == 2 ? chkPDelta2 : frame == 5 ? chkPDelta5 : frame == 7 ? chkPDelta7 : false;
    }
    bool Materiale(int frame) const { return frame == 2 ? chkMaterial2 : frame == 5 ? chkMaterial5 : false; }
};

} // namespace brumak
