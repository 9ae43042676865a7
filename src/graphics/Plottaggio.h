#pragma once
// The mapping of a rectangle of the model plane (y upwards) onto a drawing
// target. For the screen and the printer a fit sets the surface's user scale
// so that world coordinates are drawn directly and the model fills the chosen
// part of the surface, with equal or independent scales; for "DXF" and "DWG"
// it only records the extents. Every fit also sets the output state (target,
// surface, y divisor, y origin, scale ratio) and ZeroMaxDimen.

#include "common/Vettore.h"
#include "graphics/DestinazioneDisegno.h"

#include <QString>
#include <array>

namespace brumak {

class Plottaggio {
public:
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    // y scale / x scale of the last fit; 1 with kept proportions and for "DXF", "DWG".
    float ScalaMantieneProporzioni = 0;

    // Corners of the whole target window in world coordinates: left-top,
    // left-bottom, right-bottom, right-top (indices 1..4).
    Vettore<float> xFinestraPlt() const;
    Vettore<float> yFinestraPlt() const;

    // Fractions of the extents added on each side (0 until set).
    void Bordi(double sinistro, double inferiore, double destro, double superiore);
    // The drawing area inside the target, fractions of its width from the left
    // and of its height from the bottom (0 until set: the whole target).
    void EstremiFinestra(float xSin_, float yInf_, float xDes_, float ySup_);
    // Fits the extents to the target and sets the output state. Uscita_:
    // "VIDEO" (MiaForm_ the surface), "STAMPANTE" (the installed printer),
    // "DXF", "DWG". A surface of no drawing area (a minimised window) keeps
    // its previous mapping.
    void Inizializza(float xMin_, float xMax_, float yMin_, float yMax_, const QString& Uscita_,
                     SuperficieDisegno* MiaForm_, float Scalay_, bool MantieneProporzioni_, float dxf_yorig);
    // Fits the extents into the window of "VIDEO" or "STAMPANTE".
    void AdattaAfinestra();
    // Puts the centre of the whole window on the centre of the extents (screen).
    void CentraPlottaggio(double xSUyW, double xSUyG, double& x1, double& y1, double& x2, double& y2);
    // Outlines the fitted window on the current target.
    void PlottaFinestra();
    // Drawing goes again to the target of the last fit.
    void RipristinaDefault();

    const QString& Uscita() const { return uscita_; }
    SuperficieDisegno* Oggetto() const { return oggetto_; }

private:
    // The surface of the target of the last fit: the surface or the printer.
    SuperficieDisegno* superficie() const;
    double bordoSin_ = 0, bordoInf_ = 0, bordoDes_ = 0, bordoSup_ = 0;
    float xSin_ = 0, yInf_ = 0, xDes_ = 0, ySup_ = 0;
    std::array<float, 4> xFin_{}, yFin_{};
    float scalaY_ = 0;
    bool proporzioni_ = false;
    QString uscita_;
    SuperficieDisegno* oggetto_ = nullptr;
};

// The drawing window's instance, created on first use.
Plottaggio& PlottaggioCorrente();

} // namespace brumak
