/*
 * Builds the outline of a catalogue steel profile and carries the profile's values to and from the
 * model file. CoordinateKestro picks a builder by TipoSezione, hands its points to the polygon and
 * then shifts the polygon into position. The double-T and channel builders lay out a lower quarter
 * or lower half and mirror it, so each point count must agree exactly with the index arithmetic.
 * R2 above zero switches both to sloped flanges with toe arcs. LeggeScriveKestro works apart from
 * the outlines and depends on a fixed record order.
 */
#include "model/SezioneKestro.h"

#include "common/FileRecord.h"
#include "common/Vettori.h"
#include "graphics/GeometriaPunti.h"
#include "graphics/GeometriaPoligoni.h"
#include "model/Poligono.h"
#include "model/Property.h"

#include <cmath>

namespace brumak {

namespace {
// The height limit of the channel slopes, compared in single precision as
// the profile's height is stored: a height of 0.3 counts as "up to 0.3".
bool CanaleBasso(float H) { return H <= 0.3f; }
} // namespace

double SezioneKestro::pfDoppioT() const { return R2 > 0 ? 0.14 : 0.0; }

double SezioneKestro::pfProfiloU() const {
    if (R2 <= 0) return 0.0;
    return CanaleBasso(H) ? 0.08 : 0.05;
}

// The catalogue's tf holds at a quarter of the flange width from the tip.
double SezioneKestro::SpessoreAlaBordoDoppioT() const {
    // The tip is thinner than tf by the slope times b / 4: b = 0.2 and tf = 0.0113 give 0.0113 -
    // 0.14 x 0.05 = 0.0043.
    if (R2 > 0) return double(tf) - pfDoppioT() * double(b) / 4.0;
    return tf;
}

// Low channels give tf at mid-flange, high ones at mid-way between tip and web root.
double SezioneKestro::SpessoreAlaBordoU() const {
    if (R2 > 0) {
        const double c = CanaleBasso(H) ? double(b) : double(b) - double(tf);
        // With H = 0.2, b = 0.075 and tf = 0.0115 the tip thickness is 0.0115 - 0.08 x 0.0375 =
        // 0.0085.
        return double(tf) - pfProfiloU() * c / 2.0;
    }
    return tf;
}

void SezioneKestro::CoordinateDoppioT(Vettore<double>& xPlt, Vettore<double>& yPlt, int& nPt,
                                      int nDivisioniRaccordo, double xT, double yT) const {
    // Either flag is enough to leave here; the welded outline uses neither R1, R2 nor the arc
    // divisions.
    if (Saldata || SaldataAsimm) {
        CoordinateSaldata(xPlt, yPlt, nPt, xT, yT);
        return;
    }
    const int n = nDivisioniRaccordo;
    double s = 0, alfa = 0, beta = MezzoPiGreco;
    if (R2 > 0) {
        // A quarter has 2n + 3 points: two on the flange edge, n on the toe arc, one at the start
        // of the root fillet and n along it. Four quarters with n = 4 make 44.
        nPt = 8 * n + 12;
        s = pfDoppioT();
        alfa = std::atan(s);
        // Both arcs turn through beta, the angle between the vertical and the sloped face. A slope
        // of 0.14 gives alfa of about 8 degrees and beta of about 82.
        beta = MezzoPiGreco - alfa;
    } else {
        // Without toe arcs a quarter has n + 3 points, so n = 4 makes 28.
        nPt = 4 * n + 12;
    }
    const double dA = beta / n;
    xPlt.ReDim(1, nPt);
    yPlt.ReDim(1, nPt);

    // Quarter below mid-height, right of the web axis.
    xPlt(1) = double(b) / 2 + xT;
    yPlt(1) = yT;
    xPlt(2) = xPlt(1);
    yPlt(2) = yPlt(1) + SpessoreAlaBordoDoppioT();
    int k;
    if (R2 > 0) {
        // An arc turning through beta touches its straight sides R2 * tan(beta / 2) away from the
        // sharp corner, so the edge stops that far short. This height is also that of the arc's
        // centre.
        yPlt(2) -= double(R2) * std::tan(beta / 2);
        PuntiArco(xPlt, yPlt, n, 3, xPlt(2) - double(R2), yPlt(2), double(R2), dA, dA);
        k = n + 3;
        xPlt(k) = double(R1) * std::tan(beta / 2) * std::cos(alfa) + double(tw) / 2 + xT;
        // The sloped face rises from the end of the toe arc towards the web, so this needs the x
        // set just above.
        yPlt(k) = yPlt(k - 1) + s * (xPlt(k - 1) - xPlt(k));
    } else {
        k = 3;
        xPlt(3) = double(tw) / 2 + double(R1) + xT;
        yPlt(3) = yPlt(2);
    }
    // Root fillet, clockwise, ending on the web face.
    PuntiArco(xPlt, yPlt, n, k + 1, xPlt(k) + double(R1) * std::sin(alfa), yPlt(k) + double(R1) * std::cos(alfa),
              double(R1), 3 * MezzoPiGreco - dA - alfa, -dA);

    // The order matters: the quarter becomes the right half first, and only a complete half can
    // then be mirrored about the web axis.
    SpecchiaPuntiY(xPlt, yPlt, nPt / 4, double(H) / 2 + yT);
    SpecchiaPuntiX(xPlt, yPlt, nPt / 2, xT);
}

void SezioneKestro::CoordinateSaldata(Vettore<double>& xPlt, Vettore<double>& yPlt, int& nPt, double xT,
                                      double yT) const {
    const double bInf = SaldataAsimm ? double(bAlaInf) : double(b);
    const double tInf = SaldataAsimm ? double(tAlaInf) : double(tf);
    nPt = 20;
    xPlt.ReDim(1, nPt);
    yPlt.ReDim(1, nPt);
    // Points 3 and 5 are the weld marks on either side of the inner corner, point 4. With r = 0
    // the three coincide, and the count stays 20.
    const double xs[] = {bInf / 2, bInf / 2, double(tw) / 2 + double(r), double(tw) / 2, double(tw) / 2};
    const double ys[] = {0, tInf, tInf, tInf, tInf + double(r)};
    for (int i = 1; i <= 5; ++i) {
        xPlt(i) = xs[i - 1] + xT;
        yPlt(i) = ys[i - 1] + yT;
    }
    SpecchiaPuntiY(xPlt, yPlt, 5, double(H) / 2 + yT);
    if (SaldataAsimm) {
        // The top flange is b x tf whatever the bottom one.
        xPlt(9) = double(b) / 2 + xT;
        xPlt(10) = double(b) / 2 + xT;
        // Mirroring gave the upper points the bottom flange's thickness, so they are set again
        // from the top face. With H = 0.5, tf = 0.02 and tAlaInf = 0.03, the inner face moves from
        // 0.47 to 0.48.
        const double yInterno = yPlt(10) - double(tf);
        yPlt(9) = yInterno;
        yPlt(8) = yInterno;
        yPlt(7) = yInterno;
        yPlt(6) = yInterno - double(r);
    }
    SpecchiaPuntiX(xPlt, yPlt, 10, xT);
}

void SezioneKestro::CoordinateProfiloU(Vettore<double>& xPlt, Vettore<double>& yPlt, int& nPt,
                                       int nDivisioniRaccordo) const {
    const int n = nDivisioniRaccordo;
    double s = 0, alfa = 0, beta = MezzoPiGreco;
    if (R2 > 0) {
        // The lower half has 2n + 4 points, one more than a double-T quarter because the back
        // corner at the origin is included; n = 4 makes 24 in all.
        nPt = 4 * n + 8;
        s = pfProfiloU();
        alfa = std::atan(s);
        beta = MezzoPiGreco - alfa;
    } else {
        nPt = 2 * n + 8;
    }
    const double dA = beta / n;
    xPlt.ReDim(1, nPt);
    yPlt.ReDim(1, nPt);

    xPlt(1) = 0;
    yPlt(1) = 0;
    xPlt(2) = b;
    yPlt(2) = 0;
    xPlt(3) = b;
    yPlt(3) = SpessoreAlaBordoU();
    int k;
    if (R2 <= 0) {
        k = 4;
        xPlt(4) = double(tw) + double(R1);
        yPlt(4) = yPlt(3);
    } else {
        yPlt(3) -= double(R2) * std::tan(beta / 2);
        PuntiArco(xPlt, yPlt, n, 4, xPlt(3) - double(R2), yPlt(3), double(R2), dA, dA);
        k = n + 4;
        xPlt(k) = double(tw) + double(R1) * std::tan(beta / 2) * std::cos(alfa);
        yPlt(k) = yPlt(k - 1) + s * (xPlt(k - 1) - xPlt(k));
    }
    PuntiArco(xPlt, yPlt, n, k + 1, xPlt(k) + double(R1) * std::sin(alfa), yPlt(k) + double(R1) * std::cos(alfa),
              double(R1), 3 * MezzoPiGreco - dA - alfa, -dA);
    // The origin's mirror image at (0, H) becomes the last point, so the closing edge forms the
    // back of the web.
    SpecchiaPuntiY(xPlt, yPlt, nPt / 2, double(H) / 2);
}

void SezioneKestro::CoordinateProfiloL(Vettore<double>& xPlt, Vettore<double>& yPlt, int& nPt,
                                       int nDivisioniRaccordo) const {
    const int n = nDivisioniRaccordo;
    const double dA = MezzoPiGreco / n;
    // The legs are not tapered, so all three arcs turn through 90 degrees. Their end points are
    // written explicitly and PuntiArco adds only the n - 1 points between them: n = 4 makes 18
    // points, n = 1 leaves plain chamfers.
    nPt = 3 * n + 6;
    xPlt.ReDim(1, nPt);
    yPlt.ReDim(1, nPt);
    const double B = b, T = tw, h = H, r1 = R1, r2 = R2;

    xPlt(1) = 0;       yPlt(1) = 0;
    xPlt(2) = B;       yPlt(2) = 0;
    xPlt(3) = B;       yPlt(3) = T - r2;
    PuntiArco(xPlt, yPlt, n - 1, 4, B - r2, T - r2, r2, dA, dA);
    xPlt(n + 3) = B - r2;  yPlt(n + 3) = T;
    xPlt(n + 4) = T + r1;  yPlt(n + 4) = T;
    PuntiArco(xPlt, yPlt, n - 1, n + 5, T + r1, T + r1, r1, 3 * MezzoPiGreco - dA, -dA);
    xPlt(2 * n + 4) = T;   yPlt(2 * n + 4) = T + r1;
    xPlt(2 * n + 5) = T;   yPlt(2 * n + 5) = h - r2;
    PuntiArco(xPlt, yPlt, n - 1, 2 * n + 6, T - r2, h - r2, r2, dA, dA);
    xPlt(3 * n + 5) = T - r2;  yPlt(3 * n + 5) = h;
    xPlt(3 * n + 6) = 0;       yPlt(3 * n + 6) = h;
}

void SezioneKestro::CoordinateKestro(int nDivisioniRaccordo, Poligono& Contor, const Property& Prop) const {
    Vettore<double> xPlt, yPlt;
    int nPt = 0;
    if (TipoSezione == u"SezioneDoppioT") CoordinateDoppioT(xPlt, yPlt, nPt, nDivisioniRaccordo, 0, 0);
    else if (TipoSezione == u"SezioneProfiloL") CoordinateProfiloL(xPlt, yPlt, nPt, nDivisioniRaccordo);
    else if (TipoSezione == u"SezioneProfiloU") CoordinateProfiloU(xPlt, yPlt, nPt, nDivisioniRaccordo);
    else return;

    Contor.Coordinate(xPlt, yPlt, nPt);
    if (TipoSezione == u"SezioneProfiloU" && Prop.Doppi && Prop.DoppiCorto) Contor.SpecchiaXY(-double(b), false);
    // The shift below needs the centroid, so the properties are computed once before it and again
    // after it for the moved outline.
    Contor.CaratteristicheStatiche(false, false);
    const float xG = float(Contor.xG);
    const float yG = float(Contor.yG);
    // Trasla takes the point that becomes the new origin, hence the minus sign: dDoppi = 0.012
    // puts the old x = 0 line at 0.006.
    const double xSpostamento = Prop.Doppi ? -double(Prop.dDoppi) / 2 : double(xG);
    Contor.Trasla(xSpostamento, yG);
    Contor.CaratteristicheStatiche(false, false);
}

void SezioneKestro::LeggeScriveKestro(FileDati& NFile, const QString& Ist, Property& Prop) {
    const bool lettura = Ist == u"L";
    FileInOut(Ist, NFile, TipoSezione, H, b, tw, tf, bAlaInf, tAlaInf, SaldataAsimm);
    FileInOut(Ist, NFile, Prop.SezioneRuotata, Jy, Jz);
    // Vuoto fills positions that belong to no member of the profile; they must stay so that the
    // following values keep their places.
    FileInOut(Ist, NFile, Wply, Wplz, Vuoto);
    FileInOut(Ist, NFile, Vuoto, Vuoto);
    // Writing always produces this record and the next. Reading must skip a record the file's
    // version lacks, or it would consume data that belongs to whatever follows.
    if (!lettura || VersioneModelloAlmeno(QStringLiteral("2.6")))
        FileInOut(Ist, NFile, Prop.Doppi, Prop.dDoppi, Prop.DoppiCorto);
    if (!lettura || VersioneModelloAlmeno(QStringLiteral("2.7"))) FileInOut(Ist, NFile, R1, R2, r, Saldata);
}

} // namespace brumak
