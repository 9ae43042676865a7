#pragma once
// Hatching of a polygon with parallel lines, drawn through PlottaLinea on the
// current output (y divisor 1; the output's y origin still applies). Section
// hatches use it, and with many strips it fills solids on screen and paper.
//
// passo > 0: number of strips (rounded, halves to even); passo < 0: minus the
// spacing. The lines lie between the strips, so N strips give N - 1 lines.
// The optional arguments are handed to ParametriUscita: each one given
// becomes the current output state. ZeroMaxDimen is set to a millionth of the
// polygon's larger extent and stays so.
// A polygon of fewer than three vertices, passo 0, and a strip count beyond
// the 16-bit range draw nothing.

#include "common/Vettore.h"
#include "graphics/DestinazioneDisegno.h"

#include <QString>
#include <optional>

namespace brumak {

// Lines at angolo degrees, counter-clockwise from the x axis.
void TratteggiaPoligono(int n, const Vettore<double>& x, const Vettore<double>& y, double angolo, double passo,
                        std::optional<double> ScalaY = std::nullopt, std::optional<QString> Uscita = std::nullopt,
                        std::optional<SuperficieDisegno*> Oggetto = std::nullopt);
// Horizontal lines, no rotation.
void TratteggiaOrizzontale(int n, const Vettore<double>& x, const Vettore<double>& y, double passo,
                           std::optional<double> ScalaY = std::nullopt, std::optional<QString> Uscita = std::nullopt,
                           std::optional<SuperficieDisegno*> Oggetto = std::nullopt);
void TratteggiaOrizzontale(int n, const Vettore<float>& x, const Vettore<float>& y, double passo,
                           std::optional<double> ScalaY = std::nullopt, std::optional<QString> Uscita = std::nullopt,
                           std::optional<SuperficieDisegno*> Oggetto = std::nullopt);
// Draws each piece between consecutive points 1..nInt of a list sorted along
// a line whose midpoint lies inside the polygon.
void TracciaSegmentiInterni(int n, const Vettore<double>& x, const Vettore<double>& y, const Vettore<double>& xi,
                            const Vettore<double>& yi, int nInt);

} // namespace brumak
