#pragma once
// Symbols built on the drawing primitives, so that they reach every target:
// crosses, rectangle outlines, filled rectangles and polygons, arrow heads
// and force arrows with their value. Point arrays are 1-based.

#include "common/Vettore.h"

#include <QString>
#include <optional>

namespace brumak {

// Lines from (x - d, y) to (x + d, y) and from (x, y - d) to (x, y + d).
void PlottaCroce(double x, double y, double d, double ScalaY);
// Closed outline of (x1, y1), (x2, y1), (x2, y2), (x1, y2).
void PlottaRettangolo(double x1, double y1, double x2, double y2, double ScalaY);
// The same corners mapped by M (1..6), y divisor 1.
void PlottaRettangoloTrasformato(double x1, double y1, double x2, double y2, const Vettore<double>& M);
// On screen a filled box (no y mapping); elsewhere two solid triangles.
void RettangoloPieno(double x1, double y1, double x2, double y2);
// On screen horizontal lines one pixel apart (line width left at 1);
// elsewhere a hatch of 100 horizontal strips.
void RiempiPoligono(int n, const Vettore<double>& x, const Vettore<double>& y);

// The three points of an arrow head with its tip at (x, y), twice as long as
// wide, opening upwards before the rotation by angolo (radians); the y offsets
// are stretched by RapportoScale * ScalaYCorrente. xP, yP are sized 1..3 when
// smaller.
void PuntaFreccia(double x, double y, double dimensione, double angolo, Vettore<double>& xP, Vettore<double>& yP);
// Draws that head: outline (y divisor 1) or solid.
void PlottaPuntaFreccia(double x, double y, double dimensione, double angolo, bool soloContorno);

// The value of an arrow: its number (compared with the threshold) and its text.
struct ValoreFreccia {
    ValoreFreccia(double v);
    // A text holding a number ("." or the regional decimal separator).
    ValoreFreccia(const QString& t);
    ValoreFreccia(const char* t) : ValoreFreccia(QString::fromUtf8(t)) {}
    double numero;
    QString testo;
};

// A force arrow from (X(1), Y(1)) towards (X(2), Y(2)), its length divided by
// scala from the first end, head at end iPunta (1 or 2), the value and
// suffisso at end iTesto (1 or 2; any other value: no text). Nothing when
// |valore| <= soglia. A ready-made head (dxPunta, dyPunta: offsets from the
// tip) or, at end 1, a ready-made head angle may be given.
void PlottaFreccia(int iPunta, int iTesto, double soglia, double scala, double hTesto, const ValoreFreccia& valore,
                   const Vettore<double>& X, const Vettore<double>& Y, double dimPunta, const QString& suffisso,
                   bool soloContorno, const Vettore<double>* dxPunta = nullptr, const Vettore<double>* dyPunta = nullptr,
                   std::optional<double> angoloPunta = std::nullopt);
// The head PlottaFreccia would draw, as offsets from its tip, into xP, yP (1..3).
void PuntaFrecciaSegmento(int iPunta, int iTesto, double soglia, double scala, double hTesto,
                          const ValoreFreccia& valore, const Vettore<double>& X, const Vettore<double>& Y,
                          double dimPunta, Vettore<double>& xP, Vettore<double>& yP);

} // namespace brumak
