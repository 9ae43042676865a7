#pragma once
// The state of the result chart window (frmGraph) that lasts for the whole
// run: closing the window does not reset it, except where the window's
// unload says so. The assessment and the spectrum window read the public
// values (Verif, Tstar, TCTstar, dyStar, FyStar, duStar).

#include "common/Vettore.h"

#include <QString>

namespace brumak {

struct StatoFrmGraph {
    // ---- public
    bool GraphProperty = false; // interaction-diagram use
    bool EC3 = false;           // draw the EC3 curve with the diagram
    bool Verif = false;         // the assessment frame is open
    double dyStar = 0, FyStar = 0; // bilinear equivalent system: m, N
    float Tstar = 0, TCTstar = 0;  // s
    float duStar = 0;              // m

    // ---- window
    bool ModoTabella = false;
    bool ModoInviluppo = false;
    bool CurvaFattoreCarico = false;
    int AltezzaForm = 7270; // twips
    Vettore<QString> Titoli = Vettore<QString>(1, 3); // X title, Y title, chart title
    Vettore<int> ColoreSerie = Vettore<int>(1, 3);    // red, green, blue of series 1
    int DimensioneMarker = 0, SpessoreLinea = 0;      // twips
    Collezione<int> ElementiInviluppo;
    // Graph Options: markers flag, initialised flag, current and alternate
    // line width, label style and its alternate, axis line width and its alternate.
    Vettore<int> StatoOpzioniGrafico = Vettore<int>(1, 8);
    float SeTstar = 0; // g

    // ---- capacity curve of the last curve drawn
    int PassoPicco = 0, PassoDcu = 0;
    float SogliaDcu = 0, dcu = 0, Fbu = 0;
    float F06Star = 0, d06Star = 0;
};

StatoFrmGraph& StatoGraph();

} // namespace brumak
