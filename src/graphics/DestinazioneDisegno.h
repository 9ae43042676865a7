#pragma once
// Drawing targets. Every primitive of the drawing module (Disegno.h) maps its
// y values and hands the call to one target: the screen surface, the printer,
// the DXF file or the CAD model space. The same drawing code of the model thus
// serves every target.
//
// SuperficieDisegno is the screen family: a surface with a user scale (left,
// top, width, height in user units, height negative for y upwards), a line
// width in device pixels, a fore colour and a font, like the forms, picture
// boxes and printer the drawing code was written for. Its primitives draw in
// the current colour (ColoreCorrente, RGB 0x00BBGGRR) of the output state.

#include "common/Vettore.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QLineF>
#include <QPolygonF>
#include <QVector>
#include <QString>
#include <cstdint>

class QPainter;

namespace brumak {

// One drawing target. Coordinates arrive already mapped by the primitive
// (the solid's y values unmapped); point arrays are 1-based, points 1..n.
class DestinazioneDisegno {
public:
    virtual ~DestinazioneDisegno() = default;
    virtual void Linea(double x1, double y1, double x2, double y2) = 0;
    virtual void Polilinea(int n, const Vettore<double>& x, const Vettore<double>& y) = 0;
    virtual void PolilineaChiusa(int n, const Vettore<double>& x, const Vettore<double>& y) = 0;
    // Lines i = 1..n from (x1(i), y1(i)) to (x2(i), y2(i)); by default one Linea each.
    virtual void Linee(int n, const Vettore<double>& x1, const Vettore<double>& y1, const Vettore<double>& x2,
                       const Vettore<double>& y2);
    virtual void Cerchio(double x, double y, double r) = 0;
    // Arc from a1 to a2, radians, counter-clockwise from +x.
    virtual void Arco(double x, double y, double r, double a1, double a2) = 0;
    // h: text height in world units.
    virtual void Testo(double x, double y, double h, const QString& testo) = 0;
    // Filled triangle or quadrilateral in the solid order (n = 4, a triangle
    // repeating its third point).
    virtual void Solido(int n, const Vettore<double>& x, const Vettore<double>& y) = 0;
};

// Scale modes of a surface.
enum : int { ScalaUtente = 0, ScalaTwips = 1, ScalaPixel = 3, ScalaMillimetri = 6 };
// Fill styles of a surface's circles.
enum : int { RiempimentoPieno = 0, RiempimentoTrasparente = 1 };

class SuperficieDisegno : public DestinazioneDisegno {
public:
    // Screen family: lines from point to point in ColoreCorrente and DrawWidth.
    void Linea(double x1, double y1, double x2, double y2) override;
    // n - 1 lines; nothing for n < 2.
    void Polilinea(int n, const Vettore<double>& x, const Vettore<double>& y) override;
    // n - 1 lines and the line from point n back to point 1 (a point for n = 1).
    void PolilineaChiusa(int n, const Vettore<double>& x, const Vettore<double>& y) override;
    // One stroke call for all the lines when drawing on a device.
    void Linee(int n, const Vettore<double>& x1, const Vettore<double>& y1, const Vettore<double>& x2,
               const Vettore<double>& y2) override;
    void Cerchio(double x, double y, double r) override;
    void Arco(double x, double y, double r, double a1, double a2) override;
    // The text's top-left corner at (x, y), in the surface's font; h is not used.
    void Testo(double x, double y, double h, const QString& testo) override;
    // Outline of the first n - 1 points and a hatch of 20 horizontal strips.
    void Solido(int n, const Vettore<double>& x, const Vettore<double>& y) override;
    // Filled box from (x1, y1) to (x2, y2) in user units.
    virtual void BoxPieno(double x1, double y1, double x2, double y2, std::int32_t colore);

    // Size of the device.
    virtual int LarghezzaPixel() const = 0;
    virtual int AltezzaPixel() const = 0;
    virtual double DpiX() const = 0;
    virtual double DpiY() const = 0;
    double TwipsPerPixelX() const { return 1440.0 / DpiX(); }
    double TwipsPerPixelY() const { return 1440.0 / DpiY(); }

    // User scale. Setting a mode other than ScalaUtente resets the scale to
    // the device's size in that unit; setting any of the four values switches
    // to ScalaUtente.
    int ScaleMode() const { return modo_; }
    void ImpostaScaleMode(int modo);
    double ScaleLeft() const { return modo_ == ScalaUtente ? sx_ : 0.0; }
    double ScaleTop() const { return modo_ == ScalaUtente ? sy_ : 0.0; }
    double ScaleWidth() const { return modo_ == ScalaUtente ? sw_ : LarghezzaInModo(modo_); }
    double ScaleHeight() const { return modo_ == ScalaUtente ? sh_ : AltezzaInModo(modo_); }
    void ImpostaScaleLeft(double v) { passaAUtente(); sx_ = v; }
    void ImpostaScaleTop(double v) { passaAUtente(); sy_ = v; }
    void ImpostaScaleWidth(double v) { passaAUtente(); sw_ = v; }
    void ImpostaScaleHeight(double v) { passaAUtente(); sh_ = v; }
    // Width and height of the device in the units of a mode (not ScalaUtente).
    double LarghezzaInModo(int modo) const;
    double AltezzaInModo(int modo) const;

    int DrawWidth = 1;
    std::int32_t ForeColor = 0;
    // Circles are filled with FillColor (RGB 0x00BBGGRR) while FillStyle is
    // RiempimentoPieno; they start hollow. Arcs are never filled.
    int FillStyle = RiempimentoTrasparente;
    std::int32_t FillColor = 0;
    QFont Font;
    // Drawing position of the next text, user units.
    double CurrentX = 0;
    double CurrentY = 0;

    // A user point in device pixels.
    QPointF InPixel(double x, double y) const;

protected:
    // The user scale and device size in force, read once for all the points
    // of a primitive; maps exactly as InPixel.
    struct MappaPixel {
        double sx, sy, sw, sh, larghezza, altezza;
        bool singole;
        QPointF operator()(double x, double y) const {
            if (singole) {
                x = static_cast<float>(x);
                y = static_cast<float>(y);
            }
            return {sw == 0 ? 0.0 : (x - sx) * larghezza / sw, sh == 0 ? 0.0 : (y - sy) * altezza / sh};
        }
    };
    MappaPixel Mappa() const;

    // The printer takes coordinates in single precision.
    bool coordinateSingole_ = false;
    // Painter on the device, or nullptr when the surface draws nothing itself.
    virtual QPainter* Pittore() = 0;
    // Thin lines of one colour may be held back and sent to the painter
    // together: pixels of one opaque colour come out the same in any order,
    // so only another colour or width, or any other drawing, sends them.
    // A surface that holds them sends them (ScaricaLinee) before its painter ends.
    bool trattieneLinee_ = false;
    void ScaricaLinee();
    // Device-level drawing, pixels; overridable by surfaces that only record.
    virtual void LineaDispositivo(QPointF a, QPointF b, std::int32_t colore);
    // Consecutive points joined in one stroke (the lines of a polyline).
    virtual void PolilineaDispositivo(const QPolygonF& punti, std::int32_t colore);
    virtual void ArcoDispositivo(QPointF centro, double raggio, double a1, double a2, bool cerchio,
                                 std::int32_t colore);
    virtual void TestoDispositivo(QPointF angolo, const QString& riga, std::int32_t colore);
    // Height of a text line in pixels.
    virtual double AltezzaRigaPixel();

private:
    // Kept between primitives: a full redraw sends tens of thousands of them.
    QPolygonF punti_;
    QVector<QLineF> linee_;
    // Thin lines and points held back, all in coloreTrattenuto_.
    QVector<QLineF> lineeTrattenute_;
    QVector<QPointF> puntiTrattenuti_;
    std::int32_t coloreTrattenuto_ = 0;
    // The painter when lines of that colour can be held back (the others sent
    // first), nullptr when they are drawn at once.
    QPainter* Trattiene(std::int32_t colore);
    // The painter, after the lines held back.
    QPainter* PittorePronto();
    int modo_ = ScalaTwips;
    double sx_ = 0, sy_ = 0, sw_ = 0, sh_ = 0;
    // Keeps the scale in force as user values before one of them changes.
    void passaAUtente();
};

// 0x00BBGGRR as a Qt colour.
QColor ColoreQt(std::int32_t rgb);

} // namespace brumak
