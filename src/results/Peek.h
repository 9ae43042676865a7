#pragma once
// What the result query window shows and finds, without the widgets: the
// node grid, the element's end forces, drift, release deformations and
// diagram extremes, the values and fibre stresses at an abscissa, the
// diagram pictures as data, and the minimum and maximum searches over the
// model. Everything reads the result set shown (iResultsCase; above
// nSoluzioni the envelope) and formats in the display units.
//
// Sign rules of what is shown: the end-force grid gives the internal forces
// at the ends (stored N1, M1 and V2 change sign), and a bending moment
// along the member is shown with the sign opposite to the element's own
// value (the drawn diagram keeps the element's sign).

#include "common/Vettore.h"
#include "model/ValoreRisultato.h"

#include <QString>
#include <QVector>

#include <vector>

namespace brumak {

class Elemento;
class Nodo;

// One grid row: the label cell and the value cell.
struct RigaPeek {
    QString etichetta;
    QString valore;
};

// "Peek: " and the name of the analysis type.
QString TitoloPeek(int tipoAnalisi);
// The "React." option is offered (not after natural frequencies or a nonlinear static run).
bool ReazioniPeekDisponibili(int tipoAnalisi);

// A node's envelope pair in order of magnitude: the maximum goes first when
// its absolute value is greater; with equal magnitudes the minimum stays first.
void OrdinaCoppiaPerModulo(double& primo, double& secondo);
// A value as shown: the single value, or "first; second" for the envelope,
// each through the formatter.
using Formattatore = QString (*)(double, int);
QString TestoValore(double primo, double secondo, bool inviluppo, Formattatore f);

// The five rows of the node grid (displacements or reactions, then x, y).
// Rows are written in order; an error stops the writing, sets *errore and
// returns the rows written so far.
QVector<RigaPeek> GrigliaNodo(Nodo& n, bool reazioni, bool* errore = nullptr);

// ---- element end forces
// End force k (1..6) with the grid's sign rule; another k gives "".
QString FormatoAzioneEstremo(int k, double v);
// The stored end force k, or its envelope minimum with the maximum in massimo.
double ValoreAzioneEstremo(Elemento& el, int k, double& massimo, bool& inviluppo);
// The cell text of end force k: for the envelope the minimum and the
// maximum, in that order, each with the sign rule.
QString TestoAzioneEstremo(Elemento& el, int k);
// The eight rows of the end-force grid.
QVector<RigaPeek> GrigliaBeam(Elemento& el);
// The eight rows of the release grid (MolleDeformazioni; zeros without releases).
QVector<RigaPeek> GrigliaRilasci(Elemento& el);
// The element data labels: "[start,end]", the length with its unit, and
// "property: name" (the number alone when the property does not exist).
struct DatiElementoPeek {
    QString nodi, lunghezza, proprieta;
};
DatiElementoPeek DatiElemento(const Elemento& el);
// The drift in percent of the span, with " %".
QString TestoDrift(Elemento& el);
// The six extreme labels of the diagrams: [0] N, [1] V, [2] M, each "Min: ..."
// and "Max: ..."; the moment's with the shown sign.
struct EstremiNVM {
    QString minimo[3], massimo[3];
};
EstremiNVM TestiMinMaxNVM(Elemento& el);

// ---- at an abscissa
// The abscissa in metres from the box text (display length unit): text
// that is not a number becomes "0"; a negative value becomes "0" and 0; a
// value beyond the span L becomes L, written with three significant digits.
double LeggiAscissaX(QString& testo, double L);
// Internal force of kind "N", "T" or "M" at x as the element gives it; for the
// envelope the pair ordered by magnitude (larger first).
double ValoreAzioneX(Elemento& el, double x, const QString& tipo, double& secondo, bool& inviluppo);
// Its text: force format for N and T, the moment negated in moment format.
QString TestoAzioneX(Elemento& el, double x, const QString& tipo);
// The three value lines "N(x) = ...", "V(x) = ...", "M(x) = ..." with their units.
QVector<QString> TestiValoriX(Elemento& el, double x);
// " sup = ..." and " inf = ..." with the stress unit.
struct TestiSigma {
    QString sup, inf;
};
TestiSigma TestiSigmaX(Elemento& el, double x, bool usaN, bool usaM);

// One diagram picture as data: 101 abscissae from 0 to the span, the
// ordinates (and the envelope's second branch), the scale height (1 for a
// diagram that is zero everywhere).
struct DiagrammaPeek {
    double L = 0;
    std::vector<double> x, y, y2;
    bool inviluppo = false;
    double h = 1;
};
// Kind k: 0 N, 1 V, 2 M.
DiagrammaPeek DiagrammaPeekEl(Elemento& el, int k);

// ---- minimum and maximum search
// Positions (1-based) of the smallest and largest candidate of coll, signed
// (assoluto 0) or by absolute value (any other value); with the envelope
// coll2 too, whose extremes win only when strictly beyond. Ties keep the
// lowest position and the first list. 0 when no candidate lies inside ±1e20.
void CercaMinMaxCollezioni(int assoluto, const std::vector<double>& coll, const std::vector<double>& coll2,
                           bool inviluppo, int& pMin, int& pMax);
// The element of an end search of two candidates per element (start, end):
// indice 0 the minimum, any other the maximum. 0 when nothing is found.
int CercaMinMaxBeam(int indice, const std::vector<double>& coll, const std::vector<double>& coll2, int assoluto);
// The support reaction Ist (0 X, 1 Y, 2 couple) of every node (position
// node - 1) in one pass over the elements: the same values and envelope
// pairs as Nodo::Reazione, without walking every element for each node.
std::vector<ValoreRisultato> ReazioniNodi(int Ist);
// Node search over every node: riga 0..2 the displacement or reaction
// component, 3 x, 4 y; indice 0 "Min", 1 "Max". The node number, 0 without nodes.
int CercaNodoPeek(int riga, bool reazioni, int assoluto, int indice);
// End-force search (rigaBeam 0 becomes 1: N) or, with drift, the drift
// magnitude. The element number, 0 without elements.
int CercaEstremiBeam(int& rigaBeam, bool drift, int assoluto, int indice);
// Diagram (kind 0 N, 1 V, 2 M) or stress search: one extreme per element
// over 101 points, then the extreme over the elements.
struct TrovatoDiagramma {
    int elemento = 0;
    double x = 0;
};
TrovatoDiagramma CercaDiagrammiPeek(int tipo, int assoluto, int indice);
TrovatoDiagramma CercaSigmaPeek(bool usaN, bool usaM, int assoluto, int indice);
// A grid row of the end-force grid folded to 1..3 (rows 4..7 up by 4, 0 to 1).
int RigaBeamPiegata(int riga);
// Captions of the Find frames.
QString CaptionFindNodo(int riga);
QString CaptionFindBeam(int riga);

} // namespace brumak
