#pragma once
// The span load of one element in one load case: a distributed load varying
// linearly from the start to the end, in global axes (N/m), and the
// temperature change of the two faces of the section. Its arrays are fixed in
// size and held inside it: an element keeps the loads of all its load cases
// in one block.

#include "common/Vettore.h"
#include "common/VettoreFisso.h"

#include <QString>

namespace brumak {

class Elemento;
class FileDati;
class Property;

class CaricoElem {
public:
    // The element that owns the load; set by the element before every computation.
    Elemento* Parent = nullptr;

    // 1 qx start, 2 qx end, 3 qy start, 4 qy end; another index throws IndiceFuoriLimiti.
    double qEle(int i) const { return q_(i); }
    void qEle(int i, double v) { q_(i) = v; }
    // Face 1 and face 2; stored in single precision.
    double Temperatura(int i) const { return t_(i); }
    void Temperatura(int i, double v) { t_(i) = static_cast<float>(v); }

    // Every load component and both temperatures are zero.
    bool Nullo() const;
    // The derived values below are all zero: an unloaded case needs nothing kept.
    bool DerivatiNulli() const;

    // Two records: [qEle(1..4)], then [Temperatura(1), Temperatura(2)], the
    // second not read from model files older than "1.4" (the temperatures
    // then keep their values).
    void LeggeScriveDatiCaricoElem(FileDati& nFile, const QString& Ist);

    // ---- derived before every solve (element mechanics)
    VettoreFisso<double, 4> qEleLocale;       // 1..4: p1, p2, q1, q2
    VettoreFisso<double, 6> ReazioniIncastro; // 1..6: N1, V1, M1, N2, V2, M2
    // In double, from the temperatures and the section's height as typed
    // (SingoloComeDigitato): a stiff member heated to match its neighbours
    // is held by the strains' rounding, which single precision made forces.
    double DeformazioneTermica = 0;
    double DeltaDeformazioneTermica = 0;
    double CurvaturaTermica = 0;

    // Local loads, thermal values and fixed-end reactions for the current
    // load case iLoadCase, from the global load, the face temperatures (alpha
    // and section height of Prop) and, when SolutoreInterno, the case's
    // acceleration on the element's mass (Area * Density). Reads EJ, EA,
    // SvincoliPresenti and the release codes of Parent. A zero L, EA, EJ or
    // section height throws ErroreNumerato (division by zero); no Prop
    // throws ErroreNumerato(91).
    void CalcolaCarichiLocali(int TipoProp, double SinBeam, double CosBeam, double L, const Property* Prop);

    // A copy of ReazioniIncastro (1..6).
    Vettore<double> ReazioniIncastroPerfetto() const { return ReazioniIncastro.ComeVettore(); }
    // End rotations (counterclockwise positive) of the simply supported span
    // under the derived transverse load and thermal curvature.
    void RotazioniTraveAppoggiata(double L, double EJ, double& fi10, double& fi20) const;
    // Recomputes Parent's first-order values (Parent->InizializzaEl), then
    // adds to this load's end moments and shears the increments of Parent's
    // start axial force N1 of the current results (compression positive).
    void ReazioniIncastroPerfettoSub2Ordine(double L);
    // Adapts the load to its element after the element's ends were exchanged.
    void ReverseqEle();

    // ---- the span load's share of the values along the element, from the
    // derived local load (zero before the first set-up) at x from the start.
    // Transverse deflection of the element held with zero deflection and
    // rotation at its start (a truss takes the thermal term only).
    double yDeformLocTrasversaleElemento(double x, double L, double EJ, const Property& Prop) const;
    // Moment, shear and axial resultants of the load on [0, x]; 0 for the
    // analysis types 1, 3, 4 (buckling, frequencies, spectral).
    double yMomElemento(double x, double L) const;
    double yTaglioElemento(double x, double L) const;
    double yAssialeElemento(double x, double L) const;
    // The transverse position term of an end that transmits no shear (the
    // sliding end; NodoStart true for the start). RelR is its rotational
    // code, m the end moment at the other end (start) or minus the start
    // moment (end). With the rotation also released the member hangs from the
    // opposite node and fi must be the start node's rotation minus the end
    // node's, whichever end slides.
    double FrecciaPattino(bool NodoStart, double RelR, double m, double L, double EJ, double fi) const;

private:
    VettoreFisso<double, 4> q_; // 1..4
    VettoreFisso<float, 2> t_;  // 1..2
};

} // namespace brumak
