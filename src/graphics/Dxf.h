#pragma once
// DXF output: a file holding only an ENTITIES section, every entity on layer
// "0" with the colour index in force, z = 0, one item per line, CR LF, text in
// Windows-1252. Line widths are not exported; filled solids become closed
// outlines.
//
// ApreFileDxf opens the file and writes the opening lines; while the target is
// "DXF" every primitive appends one entity; ChiudeFileDxf writes the closing
// lines. The file replaces an existing one only when it is closed complete.

#include "common/Vettore.h"
#include "graphics/DestinazioneDisegno.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace brumak {

// A number line: "." decimals, no blanks; 15 significant digits.
QString NumeroDxf(double v);
// The colour index right-aligned in six characters.
QString CampoColoreDxf(std::int32_t colore);

// Builds entity lines into a byte buffer.
class ScrittoreDxf {
public:
    void Apertura();
    void Chiusura();
    void Linea(double x1, double y1, double x2, double y2, std::int32_t colore);
    void Cerchio(double x, double y, double r, std::int32_t colore);
    // Angles in radians, written in degrees.
    void Arco(double x, double y, double r, double a1, double a2, std::int32_t colore);
    // Points 1..n; closed: the first point again as the last vertex.
    void Polilinea(int n, const Vettore<double>& x, const Vettore<double>& y, bool chiusa, std::int32_t colore);
    void Testo(double x, double y, double h, const QString& testo, std::int32_t colore);
    // A SOLID entity of four points (the CAD layer's solids).
    void Solido(const double (&x)[4], const double (&y)[4], std::int32_t colore);

    const QByteArray& Dati() const { return dati_; }
    void Svuota() { dati_.clear(); }

private:
    void riga(const QString& testo);
    void coppia(const char* codice, const QString& valore);
    // Entity name, layer 0 and colour, as the entities with a plain colour begin.
    void testa(const QString& entita, std::int32_t colore);
    // A point at z = 0 under its three group codes.
    void punto(const char* cx, const char* cy, const char* cz, double x, double y);
    QByteArray dati_;
};

// Number of the open DXF file (0: none).
int nFileDxf();

// Opens percorso for the DXF output under nFile and writes the opening lines.
// Throws ErroreNumerato 75 when the file cannot be opened.
void ApreFileDxf(const QString& percorso, int nFile);
// Writes the closing lines and closes the file. Throws ErroreNumerato 52 when
// no file is open, 75 when the file cannot be written.
void ChiudeFileDxf();

// One entity each on the open file, in ColoreCorrente (the colour index while
// the target is "DXF"). Throw ErroreNumerato 52 when no file is open.
void LineaDxf(double x1, double y1, double x2, double y2);
void CerchioDxf(double x, double y, double r);
void ArcoDxf(double x, double y, double r, double a1, double a2);
void PolilineaDxf(int n, const Vettore<double>& x, const Vettore<double>& y);
void PolilineaChiusaDxf(int n, const Vettore<double>& x, const Vettore<double>& y);
void TestoDxf(double x, double y, double h, const QString& testo);
// The closed polyline of the first n - 1 points.
void SolidoDxf(int n, const Vettore<double>& x, const Vettore<double>& y);

// The "DXF" target of the primitives.
DestinazioneDisegno& DestinazioneDxf();

} // namespace brumak
