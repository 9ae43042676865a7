#pragma once
// The XY chart of the chart windows, as data: a table whose series k (from 1)
// holds its X values in column 2k-1 and its Y values in column 2k, a style per
// series (addressed by its X column), two axes (0 X, 1 Y) with their scales,
// titles and label formats, the chart title and the footnote. VistaGrafico
// draws it; everything a window does to a chart is done here, so it is tested
// without widgets.
//
// The zoom and pan state is one for the whole program: a zoom armed in one
// window completes on the next mouse-down of any chart. Clicks arrive both in
// pixels (for the value tip's place) and in axis values (the view maps them);
// the arithmetic works in values, so no plot-area offsets are needed.

#include "common/Vettore.h"

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace brumak {

// Marker style codes the windows use.
enum : int { MarkerCerchioPieno = 9, MarkerNessuno = 15 };
// Pen style codes: 1 solid, 2 dashed, 3 dotted.
enum : int { PennaContinua = 1, PennaTratteggiata = 2, PennaPunteggiata = 3 };

// Twips of one screen pixel, for sizes given in twips.
inline constexpr double TwipsPerPixel = 15.0;

struct StileSerieXY {
    bool MarkerAutomatici = true; // markers follow the chart's default (none)
    bool MarkerMostrati = false;
    std::optional<QColor> Colore;  // none: the chart's automatic colour
    int StileMarker = MarkerCerchioPieno;
    int DimensioneMarker = 0;      // twips
    std::optional<int> SpessoreLinea; // twips; none: the chart's default
    int StilePenna = PennaContinua;
};

struct AsseGraficoXY {
    bool Automatico = true;
    double Minimo = 0, Massimo = 0; // the fixed scale
    QString Titolo;
    QString FormatoEtichette;  // pattern of FormatoAsse; empty: the default
    int StileEtichette = 0;    // 0 regular, 1 bold
    int SpessoreLinea = 15;    // twips
};

class GraficoXY {
public:
    int Righe() const { return righe_; }
    int Colonne() const { return colonne_; }
    int NumeroSerie() const { return colonne_ / 2; }
    // New sizes; the values that stay inside keep their place, new cells are 0.
    void ImpostaDimensioni(int righe, int colonne);
    double Valore(int riga, int colonna) const; // 1-based; outside throws IndiceFuoriLimiti
    void ImpostaValore(int riga, int colonna, double v);
    // The whole table (1..Righe, 1..Colonne), and back.
    Matrice<double> Dati() const;
    void ImpostaDati(const Matrice<double>& dati);

    // The style of the series whose X column is colonnaX.
    StileSerieXY& Stile(int colonnaX) { return stili_[colonnaX]; }
    StileSerieXY StileDi(int colonnaX) const;
    AsseGraficoXY& Asse(int i) { return assi_[i == 0 ? 0 : 1]; }
    const AsseGraficoXY& Asse(int i) const { return assi_[i == 0 ? 0 : 1]; }

    // The scale shown: the fixed one, or the automatic one from the data
    // (rounded out to a step of 1, 2 or 5 times a power of ten).
    void Limiti(int asse, double& minimo, double& massimo) const;

    QString Titolo;
    int DimensioneTitolo = 12; // points
    QString NotaPiede;
    int EtichetteRighe = 1;
    bool SelezioneParti = true; // a click selects a data point
    enum class Puntatore { Normale, Croce, Frecce };
    Puntatore CursoreMouse = Puntatore::Normale;

private:
    int righe_ = 0, colonne_ = 0;
    std::vector<double> celle_; // row by row
    std::map<int, StileSerieXY> stili_;
    AsseGraficoXY assi_[2];
};

// ---- series

// The data (rows from 1, columns 1 and 2) as series n: see the padding rules
// in the source. Loading series 1 drops every other series.
void CaricaSerieXY(GraficoXY& grafico, const Matrice<double>& dati, int n, bool etichetteRighe = false,
                   bool marker = false);
// X values with a Y vector of the same bounds.
void CaricaSerieXY(GraficoXY& grafico, const Vettore<double>& x, int n, const Vettore<double>& y,
                   bool etichetteRighe = false, bool marker = false);
void StileSerie(int colonnaX, GraficoXY& grafico, int rosso, int verde, int blu, int stileMarker,
                int dimensioneMarker, std::optional<int> spessoreLinea = std::nullopt,
                std::optional<int> stilePenna = std::nullopt);

// ---- label formats

// The label pattern of an axis for a reference value (the axis's maximum when
// none): FormatoNumeroLarghezza's pattern with c digits in c + 6 characters,
// without its first "," and with the regional decimal character. Returns it.
QString FormatoAsse(GraficoXY& grafico, int asse, int cifre, std::optional<double> riferimento = std::nullopt);
// The value of largest magnitude of column 1 (colonna 0) or 2 (any other) of
// a (rows x 2) matrix; negative only when all the values are.
double ValoreEstremoColonna(const Matrice<double>& matrice, int colonna);
// Chart title size in points by the title's length.
int DimensioneTitoloGrafico(int lunghezza);

// ---- zoom and pan

struct StatoZoomPan {
    int ModoZoomPan = 0; // 0 none, 1 zoom armed, 2 first corner, 3 pan armed, 4 start point
    QPoint PuntoMouse;   // last mouse-down, pixels from the chart's top-left corner
    QPointF Primo, Secondo; // the two clicks, in axis values
};
StatoZoomPan& ZoomPan();

void ImpostaModoGrafico(GraficoXY& grafico, int modo, bool selezione);
// A mouse-down at pixel `punto`, axis values `valore`. True when it applied a
// zoom or a pan (the chart must be redrawn).
bool GraficoMouseDown(QPoint punto, QPointF valore, GraficoXY& grafico);
// Whether a mouse-up at `punto` hides the tip: it moved more than a tenth of
// the chart's width or height from the mouse-down.
bool GraficoMouseUpNascondeTip(QPoint punto, int larghezza, int altezza);
// Applies the zoom or the pan of the two clicks; a zoom rectangle of zero
// width or height (after rounding) changes nothing.
void ZoomPanGrafico(GraficoXY& grafico);
// Three significant digits, as FormatoNumeroCifre writes them.
void ArrotondaValore(double& v);

// ---- value tip

// "i = p", "x = ..", "y = .." of the point in row p of the series whose X
// column is s; none when the point is not in the table.
std::optional<QString> TestoValorePunto(const GraficoXY& grafico, int colonnaX, int riga);
// Top-left of a tip box of that width under the last mouse-down, centred on
// it, 400 twips below; in the chart's coordinates.
QPoint PosizioneTip(int larghezzaTip);

// ---- exchanges and signs

void ScambiaColonneXY(Matrice<double>& dati);
void ScambiaAssiXY(GraficoXY& grafico);
// asse 0 negates every X value, 1 every Y value.
void CambiaSegnoAsse(GraficoXY& grafico, int asse);

} // namespace brumak
