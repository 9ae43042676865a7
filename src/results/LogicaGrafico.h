#pragma once
// What the result chart window shows, without widgets: the chart (GraficoXY),
// the three values grids as texts, and the routines that fill them: the
// chart update, the titles, the Graph Options, the series per step, the
// pushover capacity curve with its equivalent system, and the interaction
// diagram. The window (FrmGraph) copies the grids into its tables and draws
// the chart through VistaGrafico.

#include "common/Vettore.h"
#include "results/GraficoXY.h"

#include <QByteArray>
#include <QString>

namespace brumak {

struct StatoFrmGraph;

// A values grid: cells (0..righe, 0..colonne); row 0 and column 0 are captions.
struct TabellaValori {
    Matrice<QString> Celle;
    int Righe() const { return Celle.Allocato() ? Celle.UBound(1) + 1 : 0; }
    int Colonne() const { return Celle.Allocato() ? Celle.UBound(2) + 1 : 0; }
    void Svuota() { Celle = Matrice<QString>(); }
};
// `colonne` data columns and `righe` data rows: header "i", the two titles;
// column 0 the row numbers.
void DimensionaGrigliaGr(TabellaValori& t, int colonne, int righe, const Vettore<QString>& titoli);
// Data cells from the matrix, 4 significant digits in 10 characters.
void RiempieTabellaFormattata(TabellaValori& t, const Matrice<double>& m);
void ScambiaColonneTabella(TabellaValori& t, int c1, int c2);

// The export file of a values grid: the title line ("Titolo assente" when
// empty), the two headers, one line per row; print zones of 14 characters,
// numbers in the regional general format, CR LF, Windows-1252.
QByteArray TestoEsportazioneGrafico(const QString& titolo, const QString& intestazione1,
                                    const QString& intestazione2, const Matrice<double>& valori);

class LogicaGrafico {
public:
    GraficoXY Grafico;
    TabellaValori Griglie[3];

    // Matrix (rows from 1, 2 columns) as series 1 in the window's style and
    // titles. A fault is reported ("Errore n. ...") and ends the update.
    bool AggiornaGrafico(const Matrice<double>& matrice);
    void TitoliGrafico();
    void TitoloGrafico();

    // Graph Options item 0..8; reset clears the markers and initialised flags.
    void OpzioniGrafico(int indice, bool reset = false);

    // The series per step of the graph request (extension of the analysis
    // type). False when the request or the results do not allow a chart
    // (a message says why).
    bool TracciaGrafico(const QString& estensione);

    // Pushover capacity curve: load factor (moltiplicatore 1) or base shear
    // (the total lateral force in N).
    void TracciaCurvaCapacita(double moltiplicatore);
    // Equivalent and bilinear curves after a base-shear curve; grids 1 and 2.
    void SistemaEquivalente(double forzaTotale);
    // The text line under the chart of the last curve.
    QString TestoCurva;

    // Interaction domain (DominioNM) closed, and with the EC3 curve.
    void TracciaDominioNM();
    void TracciaDominioNMEC3();

private:
    void SegnaPuntiCurva(const Matrice<double>& curva);
    void SegnaPunto(int n, double x, double y, int rosso, int verde, int blu);
    int rigaAlfa1_ = 1;
};

} // namespace brumak
