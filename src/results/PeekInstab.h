#pragma once
// The buckling imperfection check of the result query window (EN 1993-1-1
// 5.3.2(11)) for one element and one buckling mode: critical axial force and
// buckling length from the mode's load multiplier, slenderness, reduction
// factor of the element's curve, the bow imperfection e0,d of equation
// (5.10) and the mode scale of equation (5.11). Quantities are single
// precision except the multiplier, E and the second moment of area.
//
// The window's boxes are numbered as the check writes them; the computation
// returns the texts in the order written, so that a failure leaves the
// boxes not reached with their previous text.

#include <QString>

#include <utility>
#include <vector>

namespace brumak {

class Elemento;

// Box numbers of the Instab tab.
enum BoxInstab : int {
    BoxN = 0,
    BoxElemento = 1,
    BoxSigmaN = 2,
    BoxNcr = 3,
    BoxFy = 4,
    BoxAlfaUlt = 5,
    BoxAlfaCr = 6,
    BoxLambda = 7,
    BoxCurva = 8,
    BoxChi = 9,
    BoxE0d = 10,
    BoxScala = 11,
    BoxLcr = 12,
    BoxAlfa = 13,
    BoxGammaM1 = 14,
};

// The boxes the check computes, in the order it writes them.
inline constexpr int BoxCalcolatiInstab[] = {BoxAlfaCr, BoxN, BoxNcr, BoxLcr, BoxSigmaN, BoxAlfaUlt,
                                             BoxLambda, BoxAlfa, BoxChi, BoxE0d, BoxScala};

// What the check reads, gathered from the element and the results.
struct DatiInstab {
    float N = 0;          // axial force of the buckling load case, tension positive (N)
    double alfaCr = 0;    // the mode's load multiplier
    double E = 0, J = 0;  // Pa, m^4
    float sigmaN = 0;     // N / A (Pa)
    float fy = 0;         // yield stress from the fy box (Pa)
    float gammaM1 = 0;
    QString curva;        // the curve box's text ("d" put for an empty curve)
    QString idProp;       // property number, for the curve message
    float WxMin = 0;      // m^3
    double Mmax = 0;      // larger |end moment| of the element in the mode
    // Computed while a box is being typed in: no message, and what cannot
    // be computed (a curve not among the five, a division by zero) is
    // emptied rather than left from an earlier check.
    bool digitando = false;
};

struct RisultatoInstab {
    float N = 0, Ncr = 0, Lcr = 0, sigmaN = 0, alfaUlt = 0, lambda = 0, alfa = 0, chi = 0, F = 0, e0d = 0,
          scala = 0;
    double alfaCr = 0;
    // (box, text) in the order written.
    std::vector<std::pair<int, QString>> testi;
    // The computation stopped (a division by zero, a value that is not
    // finite); the boxes not in `testi` keep their text.
    bool errore = false;
};

// The check from its data. Without a yield stress (fy not above 0) there
// is no check: the boxes from alpha,ult,k on are emptied. An unknown curve
// shows its message and goes on with alpha 0.
RisultatoInstab CalcolaInstab(const DatiInstab& d);

// The data of element el for mode iResultsCase with the yield stress fy (its
// property's) and the curve box's text. Throws where the element's tables or
// property miss.
DatiInstab DatiInstabElemento(Elemento& el, float fy, const QString& curva);

// The curve the box shows: the element's, "d" when it has none.
QString CurvaMostrata(const Elemento& el);

// The most axially stressed member: every property needs a yield stress
// (else its message and 0); over the beams (trusses and elements without a
// property skipped) the smallest SigmaAssialeInstabSuFy, the first of equal
// ones; among the beams within a thousandth of that ratio the one with the
// larger end moment in the mode shown (the first of equal ones). 0 when
// every element is a truss.
int CercaAstaInstab();

// No beam in the model (the notice "All Trusses - Analysis not applicable").
bool SoloTrussModello();

} // namespace brumak
