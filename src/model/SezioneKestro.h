#pragma once
// A steel profile taken from the profile catalogue: a rolled double-T, a
// welded double-T (symmetric or with its own bottom flange), an angle or a
// channel. It keeps the profile's dimensions (m) and the stiffness values the
// catalogue delivered (it never computes a stiffness itself), and builds the
// profile's outline with its fillet arcs into a Poligono, centred on the
// centroid.
//
// Outline arrays are 1-based; points run counter-clockwise (a channel turned
// for short-side coupling runs clockwise); the last point joins the first.

#include "common/Vettore.h"

#include <QString>

namespace brumak {

class FileDati;
class Poligono;
class Property;

class SezioneKestro {
public:
    // "SezioneDoppioT", "SezioneProfiloL", "SezioneProfiloU"; any other text has no outline.
    QString TipoSezione;
    float H = 0;        // double-T, U: height; L: vertical leg
    float b = 0;        // double-T: top flange width; U: flange width from the web's back; L: horizontal leg
    float tw = 0;       // web thickness; L: thickness of both legs
    float tf = 0;       // flange thickness (tapered flange: at the reference point)
    float R1 = 0;       // root radius (L: between the legs)
    float R2 = 0;       // toe radius; above 0 it also marks a tapered double-T or U flange
    float r = 0;        // welded double-T: weld marks at this distance from the inner corner
    float bAlaInf = 0;  // asymmetric welded double-T: bottom flange width
    float tAlaInf = 0;  // asymmetric welded double-T: bottom flange thickness
    bool SaldataAsimm = false;
    bool Saldata = false;
    float Jz = 0;       // m⁴, weak axis, from the catalogue
    float Jy = 0;       // m⁴, strong axis, from the catalogue
    double Wply = 0;    // m³
    double Wplz = 0;    // m³
    int VersioneSezioneKestro = 0; // in memory only, never in the model file

    SezioneKestro CopiaKestro() const { return *this; }

    // The six records of the profile ("S" writes, "L" reads). Prop's
    // SezioneRuotata, Doppi, dDoppi and DoppiCorto travel in them. The
    // coupling record is read from files of version "2.6" on, the radii
    // record from "2.7" on; older files leave those values as they were.
    void LeggeScriveKestro(FileDati& NFile, const QString& Ist, Property& Prop);

    // Builds the outline with nDivisioniRaccordo (at least 1) divisions per
    // fillet arc into Contor and centres it: a single profile on its
    // centroid; a coupled one (Prop.Doppi) with its centroid level at y = 0
    // and its x = 0 line at dDoppi/2. A channel coupled on its short side is
    // first turned so that its flanges point to -x. An unknown kind leaves
    // Contor untouched.
    void CoordinateKestro(int nDivisioniRaccordo, Poligono& Contor, const Property& Prop) const;

    // Welded double-T outline (20 points, no fillets) with the web axis at
    // x = xT and the underside of the bottom flange at y = yT.
    void CoordinateSaldata(Vettore<double>& xPlt, Vettore<double>& yPlt, int& nPt, double xT, double yT) const;

    // Flange slope of a channel: 0.08 up to 0.3 m of height, 0.05 above; 0 without R2.
    double pfProfiloU() const;

private:
    void CoordinateDoppioT(Vettore<double>& xPlt, Vettore<double>& yPlt, int& nPt, int nDivisioniRaccordo,
                           double xT, double yT) const;
    void CoordinateProfiloL(Vettore<double>& xPlt, Vettore<double>& yPlt, int& nPt, int nDivisioniRaccordo) const;
    void CoordinateProfiloU(Vettore<double>& xPlt, Vettore<double>& yPlt, int& nPt, int nDivisioniRaccordo) const;
    double pfDoppioT() const;
    double SpessoreAlaBordoDoppioT() const;
    double SpessoreAlaBordoU() const;
};

} // namespace brumak
