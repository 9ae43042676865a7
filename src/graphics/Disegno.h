#pragma once
// The output state and the drawing primitives. Everything the program draws
// (model, symbols, hatches, results, site map) goes through the primitives
// below with world coordinates; the output state says where it goes:
//   "VIDEO"      the surface OggettoCorrente (the drawing window's backing pixmap)
//   "STAMPANTE"  the installed printer surface (QPrinter; PDF on Linux)
//   "DXF"        the DXF file opened by ApreFileDxf
//   "DWG"        the model space of the CAD layer (Autocad.h)
// Any other text goes to the printer, as the screen family always did.
// Colours are CAD colour indices; ColoreCorrente holds the index itself for
// "DXF" and "DWG" and its RGB value (0x00BBGGRR) for screen and printer.

#include "common/Vettore.h"
#include "graphics/DestinazioneDisegno.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace brumak {

struct StatoUscita {
    QString UscitaCorrente;
    SuperficieDisegno* OggettoCorrente = nullptr;
    double ScalaYCorrente = 0;
    float YOrigine = 0;
    std::int32_t ColoreCorrente = 0;
    double RapportoScale = 0;
    bool TestoScalato = false;
};

// The one output state of the program.
StatoUscita& StatoDisegno();
// Empties the output state (tests).
void AzzeraStatoDisegno();

// The printer surface used for "STAMPANTE" (not owned; nullptr: none).
SuperficieDisegno* StampanteCorrente();
void InstallaStampante(SuperficieDisegno* stampante);

void ImpostaUscita(double ScalaY, const QString& Uscita, SuperficieDisegno* Oggetto);
// Each argument given replaces the current value; each omitted keeps it.
void ParametriUscita(std::optional<double> ScalaY = std::nullopt, std::optional<QString> Uscita = std::nullopt,
                     std::optional<SuperficieDisegno*> Oggetto = std::nullopt);
void ImpostaYorigine(float valore);
void ImpostaRapportoScale(double r);
// The index itself for "DXF" and "DWG", its RGB value otherwise; an omitted
// Uscita means the current target (which is not changed).
void ImpostaColore(double indice, std::optional<QString> Uscita = std::nullopt);
// RGB value (0x00BBGGRR) of a colour index; a fractional or unknown index is black.
std::int32_t ColoreRGB(double indice);
// An index whose colour shows on a background of RGB value `sfondo`: the
// index itself when its colour differs from it, otherwise one of the six
// full colours 1 to 6 that does, picked by the index so that neighbouring
// numbers stay apart.
int IndiceVisibile(int indice, std::int32_t sfondo);
// Line width: pixels on screen, units of 0.2 mm on the printer, nothing for
// files and CAD. The optional arguments change the target as ParametriUscita.
void ImpostaSpessore(int spessore, std::optional<QString> Uscita = std::nullopt,
                     std::optional<SuperficieDisegno*> Oggetto = std::nullopt);
void ImpostaTestoScalato(bool flag);
// User units per millimetre across the surface; its user scale is kept.
// 0 for a surface of no width.
float UnitaPerMillimetro(SuperficieDisegno& oggetto);
// r1(i) = M(i, 1), r2(i) = M(i, 2) for i = 1..n, n the upper bound of M's rows.
void SeparaColonneMatrice(const Matrice<double>& M, Vettore<double>& r1, Vettore<double>& r2, int& n);

// The target the primitives send to now. Throws ErroreNumerato 91 when the
// state names a surface, printer or model space that is not there.
DestinazioneDisegno& DestinazioneCorrente();

// Primitives. y' = y / ScalaY + YOrigine on every y; x, radii, angles and
// heights pass unchanged. Arrays are 1-based, points 1..n.
void PlottaLinea(double x1, double y1, double x2, double y2, double ScalaY);
void PlottaPolilinea(int n, const Vettore<double>& x, const Vettore<double>& y, double ScalaY);
void PlottaPolilinea(int n, const Vettore<float>& x, const Vettore<float>& y, double ScalaY);
void PolilineaChiusa(int n, const Vettore<double>& x, const Vettore<double>& y, double ScalaY);
// Lines i = 1..n from (x1(i), y1(i)) to (x2(i), y2(i)), as n PlottaLinea in one call.
void PlottaLinee(int n, const Vettore<double>& x1, const Vettore<double>& y1, const Vettore<double>& x2,
                 const Vettore<double>& y2, double ScalaY);
void PolilineaChiusa(int n, const Vettore<float>& x, const Vettore<float>& y, double ScalaY);
void PlottaCerchio(double x, double y, double r, double ScalaY);
// Angles in radians, counter-clockwise from +x.
void PlottaArco(double x, double y, double r, double a1, double a2, double ScalaY);
// abbassa (the optional sixth argument given): for "DXF" and "DWG" the
// insertion point goes 1.5 h down, so that the text lies below the point as
// on screen, where the point is the text's top-left corner.
void PlottaTesto(double x, double y, double h, const QString& testo, double ScalaY, bool abbassa = false);
// Filled solid of four points in the solid order; no y mapping.
void PlottaSolido(int n, const Vettore<double>& x, const Vettore<double>& y);
void PlottaSolido(int n, const Vettore<float>& x, const Vettore<float>& y);

// The screen family, where the primitives send everything that is not a DXF
// file or the CAD model space: drawn on the surface Oggetto when Uscita is
// "VIDEO", on the printer otherwise, in ColoreCorrente. Coordinates arrive
// mapped. Throws ErroreNumerato 91 when that surface or printer is missing.
void LineaVideo(double x1, double y1, double x2, double y2, const QString& Uscita, SuperficieDisegno* Oggetto);
// n - 1 lines; nothing for n < 2.
void PolilineaVideo(int n, const Vettore<double>& x, const Vettore<double>& y, const QString& Uscita,
                    SuperficieDisegno* Oggetto);
// n - 1 lines and the line back from point n to point 1.
void PolilineaChiusaVideo(int n, const Vettore<double>& x, const Vettore<double>& y, const QString& Uscita,
                          SuperficieDisegno* Oggetto);
// Filled with the surface's FillColor while its FillStyle is solid.
void CerchioVideo(double x, double y, double r, const QString& Uscita, SuperficieDisegno* Oggetto);
void ArcoVideo(double x, double y, double r, double a1, double a2, const QString& Uscita, SuperficieDisegno* Oggetto);
// The text's top-left corner at (x, y) in the surface's font; h is not used.
void TestoVideo(double x, double y, double h, const QString& testo, const QString& Uscita,
                SuperficieDisegno* Oggetto);
// On the current target: the outline of the first n - 1 points and a hatch
// of 20 horizontal strips.
void SolidoVideo(int n, const Vettore<double>& x, const Vettore<double>& y);

// Doubles copy of points 1..n, or of the whole array with its bounds (for
// callers holding singles).
Vettore<double> InDouble(const Vettore<float>& v, int n);
Vettore<double> InDouble(const Vettore<float>& v);

} // namespace brumak
