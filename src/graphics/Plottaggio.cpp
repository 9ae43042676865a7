/*
 * Fits a rectangle of the model plane to a screen or printer surface, or computes a plain window
 * for the other outputs. Inizializza stores the request, makes the extents non-empty, then either
 * hands over to AdattaAfinestra or works out the window itself, and finally passes on the target,
 * ZeroMaxDimen and the scale ratio. Bordi and EstremiFinestra only store fractions, so they take
 * effect at the next fit. The corners kept in xFin_ and yFin_ serve both the window getters and
 * PlottaFinestra.
 */
#include "graphics/Plottaggio.h"

#include "common/Messaggi.h"
#include "graphics/Disegno.h"
#include "graphics/Geometria.h"
#include "graphics/Simboli.h"

#include <algorithm>
#include <memory>

namespace brumak {

Vettore<float> Plottaggio::xFinestraPlt() const { return Vettore<float>{xFin_[0], xFin_[1], xFin_[2], xFin_[3]}; }
Vettore<float> Plottaggio::yFinestraPlt() const { return Vettore<float>{yFin_[0], yFin_[1], yFin_[2], yFin_[3]}; }

void Plottaggio::Bordi(double sinistro, double inferiore, double destro, double superiore) {
    bordoSin_ = sinistro;
    bordoInf_ = inferiore;
    bordoDes_ = destro;
    bordoSup_ = superiore;
}

void Plottaggio::EstremiFinestra(float xSin, float yInf, float xDes, float ySup) {
    xSin_ = xSin;
    yInf_ = yInf;
    xDes_ = xDes;
    ySup_ = ySup;
}

// The printer is looked up at each call because it is installed only while a print runs. Neither
// surface is owned here, and the result may be null.
SuperficieDisegno* Plottaggio::superficie() const {
    if (uscita_ == QLatin1String("VIDEO")) return oggetto_;
    if (uscita_ == QLatin1String("STAMPANTE")) return StampanteCorrente();
    return nullptr;
}

void Plottaggio::Inizializza(float xMin_, float xMax_, float yMin_, float yMax_, const QString& Uscita_,
                             SuperficieDisegno* MiaForm_, float Scalay_, bool MantieneProporzioni_,
                             float dxf_yorig) {
    xMin = xMin_;
    xMax = xMax_;
    // The origin is added before the division: with dxf_yorig 10 and Scalay_ 2, y from 0 to 20
    // becomes 5 to 15. Scalay_ must not be zero.
    yMin = (yMin_ + dxf_yorig) / Scalay_;
    yMax = (yMax_ + dxf_yorig) / Scalay_;
    uscita_ = Uscita_;
    oggetto_ = MiaForm_;
    scalaY_ = Scalay_;
    proporzioni_ = MantieneProporzioni_;
    ImpostaYorigine(dxf_yorig);

    // Flat extents would lead to divisions by zero later. A flat side first borrows a thousandth
    // of the other: x 0..50 with y 3..3 gives yMax 3.05. When both are flat that adds nothing, and
    // the last two lines give each a length of 1.
    if (yMax <= yMin) yMax = yMin + (xMax - xMin) / 1000;
    if (xMax <= xMin) xMax = xMin + (yMax - yMin) / 1000;
    if (yMax <= yMin) yMax = yMin + 1;
    if (xMax <= xMin) xMax = xMin + 1;

    if (uscita_ == QLatin1String("VIDEO") || uscita_ == QLatin1String("STAMPANTE")) {
        AdattaAfinestra();
    } else {
        ScalaMantieneProporzioni = 1;
        const double c = std::max<double>(xMax - xMin, yMax - yMin);
        const float left = static_cast<float>(xMin - c * xSin_);
        const float right = static_cast<float>(xMax + c * (1 - xDes_));
        const float bottom = static_cast<float>(yMin - c * yInf_);
        const float top = static_cast<float>(yMax + c * (1 - ySup_));
        xFin_ = {left, left, right, right};
        yFin_ = {top, bottom, bottom, top};
    }
    ImpostaUscita(scalaY_, uscita_, oggetto_);
    ImpostaZeroMaxDimen(std::max<double>(xMax - xMin, yMax - yMin) / 1e6);
    ImpostaRapportoScale(ScalaMantieneProporzioni);
}

void Plottaggio::AdattaAfinestra() {
    const bool video = uscita_ == QLatin1String("VIDEO");
    if (!video && uscita_ != QLatin1String("STAMPANTE")) {
        MsgBox(QStringLiteral("ERRORE! Plottaggio.AdattaAfinestra - Uscita non prevista"), vbOKOnly);
        return;
    }
    if (xDes_ == 0) {
        xDes_ = 1;
        if (ySup_ == 0) ySup_ = 1;
    }
    SuperficieDisegno* s = superficie();
    if (!s) return;
    // The default coordinate system of the surface (twips).
    const double T = 0, L = 0;
    const double W = s->LarghezzaInModo(ScalaTwips), H = s->AltezzaInModo(ScalaTwips);
    // ys runs down from the top while ySup_ is measured up from the bottom, hence 1 - ySup_: 0.9
    // on a height of 1000 twips gives 100.
    const double xs = L + xSin_ * W;
    const double ys = T + (1.0 - ySup_) * H;
    const double g = (static_cast<double>(xDes_) - xSin_) * W;
    const double h = (static_cast<double>(ySup_) - yInf_) * H;
    // An empty drawing area (a minimised window) cannot be fitted: the
    // previous mapping stays.
    if (W == 0 || H == 0 || g == 0 || h == 0) return;
    s->ImpostaScaleMode(ScalaTwips);

    const double l = xMin - (static_cast<double>(xMax) - xMin) * bordoSin_;
    const double r = xMax + (static_cast<double>(xMax) - xMin) * bordoDes_;
    const double b = yMin - (static_cast<double>(yMax) - yMin) * bordoInf_;
    const double t = yMax + (static_cast<double>(yMax) - yMin) * bordoSup_;
    const double u = g / h;
    const double v = (r - l) / (t - b);
    double A = (r - l) / g;
    double B = (t - b) / h;
    // A and B are world units per twip, and equal scales take the larger so that all the extents
    // fit. An area of 4000 by 2000 twips with extents 100 by 100 gives A = 0.025 and B = 0.05;
    // both become 0.05 and the model fills half the width.
    if (proporzioni_) {
        if (u > v) A = B;
        else B = A;
    }
    // Extends the mapping from the drawing area to the whole surface, so that l falls at xs and t
    // at ys.
    double left = l - A * (xs - L);
    double right = left + A * W;
    double top = t + B * (ys - T);
    double bottom = top - B * H;

    s->ImpostaScaleMode(ScalaUtente);
    s->ImpostaScaleTop(top);
    s->ImpostaScaleLeft(left);
    s->ImpostaScaleWidth(right - left);
    // The height is negative because bottom is below top; this makes y grow upwards on the
    // surface.
    s->ImpostaScaleHeight(bottom - top);
    if (video) CentraPlottaggio(u, v, left, top, right, bottom);

    xFin_ = {static_cast<float>(left), static_cast<float>(left), static_cast<float>(right), static_cast<float>(right)};
    yFin_ = {static_cast<float>(top), static_cast<float>(bottom), static_cast<float>(bottom), static_cast<float>(top)};
    ScalaMantieneProporzioni = proporzioni_ ? 1.0f : static_cast<float>(B / A);
}

// Shifts the window only along the direction with room to spare and keeps its size. With x extents
// 0..100 and a window from -20 to 180, d is -30 and the window becomes -50..150. The edges are
// references, so the corners AdattaAfinestra stores afterwards include the shift.
void Plottaggio::CentraPlottaggio(double xSUyW, double xSUyG, double& x1, double& y1, double& x2, double& y2) {
    if (xSUyW > xSUyG) {
        const float d = static_cast<float>((xMax + xMin) / 2.0f) - static_cast<float>((x1 + x2) / 2);
        const double larghezza = x2 - x1;
        x1 = x1 + d;
        x2 = x1 + larghezza;
        if (oggetto_) oggetto_->ImpostaScaleLeft(x1);
    } else {
        const float d = static_cast<float>((yMax + yMin) / 2.0f) - static_cast<float>((y1 + y2) / 2);
        const double altezza = y1 - y2;
        y2 = y2 + d;
        y1 = y2 + altezza;
        if (oggetto_) oggetto_->ImpostaScaleTop(y1);
    }
}

void Plottaggio::PlottaFinestra() {
    const double left = xFin_[0], top = yFin_[0], right = xFin_[2], bottom = yFin_[1];
    PlottaRettangolo(left, bottom + (top - bottom) / 500, right - (right - left) / 1000, top, 1);
}

void Plottaggio::RipristinaDefault() { ImpostaUscita(scalaY_, uscita_, oggetto_); }

Plottaggio& PlottaggioCorrente() {
    static std::unique_ptr<Plottaggio> p;
    if (!p) p = std::make_unique<Plottaggio>();
    return *p;
}

} // namespace brumak
