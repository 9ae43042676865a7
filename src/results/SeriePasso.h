#pragma once
// Result series per step of an external-solver run (types 5 to 8): one node
// or element quantity, or an envelope over the elements of a property or a
// group, against the step, the time, the load factor or the base shear.
// Values come from the result state (Stato()) and the elements; the chart
// request is the graph-request variables of Stato().

#include "common/Vettore.h"

#include <QString>

#include <vector>

namespace brumak {

class Elemento;

// Node value of a step: "DX", "DY", else the rotation, from Spost (or, for
// types 5 and 6, the velocities or accelerations chosen by
// RisultatoDinGrafico). Lengths in the display unit when inUnita; a rotation
// never converts.
double ValoreNodoStep(const QString& grandezza, int nodo, int passo, bool inUnita);
template <class T>
double ValoreDofStep(const QString& grandezza, int nodo, int passo, const Matrice<T>& sorgente, bool inUnita);
// Element value of a step in SI (rad, m, % for the drift), with the signs of
// the chart: N positive in tension at both ends, V and M of a beam as at the
// start node. The result set iResultsCase is kept.
double ValoreElementoStep(const QString& grandezza, int passo, int estremo, Elemento& elemento);
// The series matrix (1..n, 1..2): X by the extension and the X caption, Y
// the element or node value (node values in metres).
void CaricaSerieStep(Matrice<double>& serie, int n, const QString& estensione, const QString& asseX,
                     bool graficoElemento, const QString& grandezza, Elemento* elemento, int nodo, int estremo);
// Column 2 from SI to the display unit of the quantity.
void ScalaUnitaSerie(int n, Matrice<double>& serie, const QString& grandezza, bool graficoElemento,
                     const Elemento* elemento);
QString TitoloAsseNodo(const QString& grandezza);
QString TitoloAsseElemento(const QString& grandezza, const Elemento* elemento);
// Column 1 divided by fx, column 2 by fy.
void ScalaMatrice(Matrice<double>& m, double fx, double fy);
// True for an element whose property is a truss.
bool ElementoTruss(const Elemento* elemento);

// What the chart window shows for a graph request.
struct GraficoPassi {
    Vettore<QString> Titoli = Vettore<QString>(1, 3);
    int Colore[3] = {0, 0, 0};
    int DimensioneMarker = 50, SpessoreLinea = 30;
    bool Inviluppo = false;
    Collezione<int> Elementi;            // envelope elements, in series order
    std::vector<Matrice<double>> Serie;  // one per envelope element, or the one series
    bool ScambiaXY = false;              // type 8: quantity on X
    Matrice<double> Riferimento;         // the matrix of the Y label format
};
// Builds the content of the request for the results extension (".lda" ..).
// An envelope over a property or group with no elements has no series.
GraficoPassi CostruisciGraficoPassi(const QString& estensione);

} // namespace brumak
