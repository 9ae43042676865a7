/*
 * Holds a closed outline as 1-based vertex arrays and computes its area, centroid, second moments,
 * principal axes and elastic and plastic moduli. The section properties are sums over a fan of
 * signed triangles, so concave outlines and both vertex orders work. Cuts by a line first insert
 * the crossings as vertices, then move the line through the origin and drop the vertices on the
 * unwanted side. The plastic modulus builds on this: a root search moves the cut until the upper
 * part has the wanted share of the area. Setting or translating vertices does not refresh the
 * stored results, so CaratteristicheStatiche must run before they are read.
 */
#include "model/Poligono.h"

#include "common/Interpolazione.h"
#include "common/Messaggi.h"
#include "common/Vettori.h"
#include "graphics/Geometria.h"
#include "graphics/GeometriaPoligoni.h"
#include "graphics/GeometriaPunti.h"
#include "graphics/Trasformazioni.h"

#include <cmath>
#include <stdexcept>

namespace brumak {

namespace {

// A quantity past the range of a double: the characteristics stop there.
struct Traboccamento {};

// Catches infinity and NaN alike. CaratteristicheStatiche handles this exception apart from the
// others and without a message.
void Verifica(double v) {
    if (!std::isfinite(v)) throw Traboccamento{};
}

// A failure the arithmetic does not signal by itself.
double Dividi0(double a, double b) {
    // Floating-point division would carry on with infinity or NaN. The exception reaches the
    // message box in CaratteristicheStatiche instead.
    if (b == 0) throw std::domain_error("Division by zero");
    return a / b;
}

double Radice(double a) {
    if (a < 0) throw std::domain_error("Invalid procedure call or argument");
    return std::sqrt(a);
}

// Triangle i of the fan from vertex 1 (vertices 1, i + 1, i + 2) in X, Y (1..3).
void TriangoloVentaglio(const Vettore<double>& x, const Vettore<double>& y, int i, Vettore<double>& X,
                        Vettore<double>& Y) {
    // An outline of n vertices gives n - 2 triangles. With 5 vertices the last one, i = 3, joins
    // vertices 1, 4 and 5.
    X(1) = x(1); X(2) = x(i + 1); X(3) = x(i + 2);
    Y(1) = y(1); Y(2) = y(i + 1); Y(3) = y(i + 2);
}

} // namespace

// Copies field by field, so a new result field must be added here too. frazione_ is left out
// because Dividi sets it before each search.
PoligonoPtr Poligono::Copia() const {
    auto p = std::make_shared<Poligono>();
    p->n_ = n_;
    p->x_ = x_;
    p->y_ = y_;
    p->Area = Area;
    p->xG = xG;
    p->yG = yG;
    p->stat_x = stat_x;
    p->stat_y = stat_y;
    p->jota_x = jota_x;
    p->jota_y = jota_y;
    p->jota_xy = jota_xy;
    p->jota_xG = jota_xG;
    p->jota_yG = jota_yG;
    p->jota_xyG = jota_xyG;
    p->jota_IG = jota_IG;
    p->jota_IIG = jota_IIG;
    p->AngoloJotaI = AngoloJotaI;
    p->AngoloJotaII = AngoloJotaII;
    p->iX = iX;
    p->iY = iY;
    p->WxSuperiore = WxSuperiore;
    p->WxInferiore = WxInferiore;
    p->WyDestra = WyDestra;
    p->WySinistra = WySinistra;
    p->Wplx = Wplx;
    p->Wply = Wply;
    p->NumerazioneVerticiAntioraria = NumerazioneVerticiAntioraria;
    return p;
}

// A count of zero or less is stored but leaves the arrays alone. The loops run by n_, not by the
// size of the arrays.
void Poligono::nVertici(int n) {
    n_ = n;
    if (n > 0) {
        x_.ReDim(1, n);
        y_.ReDim(1, n);
    }
}

namespace {
// Copies elements 1..UBound of da into a (1-based); false when da lacks one of them.
bool CopiaCoordinate(const Vettore<double>& da, Vettore<double>& a, int& n, const char* nome) {
    try {
        const int u = da.UBound();
        // The copy is built apart and moved in only when complete, so a missing element leaves the
        // old array in place.
        Vettore<double> nuovo(1, u);
        for (int i = 1; i <= u; ++i) nuovo(i) = da(i);
        a = std::move(nuovo);
        n = u < 0 ? 0 : u;
        return true;
    } catch (const IndiceFuoriLimiti&) {
        // The old coordinates stay in the array, but the zero count makes the outline empty.
        n = 0;
        return false;
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Errore sconosciuto in Poligono.%1").arg(QLatin1String(nome)), vbOKOnly);
        return false;
    }
}
} // namespace

// CoordX and CoordY both set n_, so the later call decides the vertex count. The two arrays must
// have the same length.
void Poligono::CoordX(const Vettore<double>& xIn) { CopiaCoordinate(xIn, x_, n_, "CoordX"); }
void Poligono::CoordY(const Vettore<double>& yIn) { CopiaCoordinate(yIn, y_, n_, "CoordY"); }

void Poligono::Coordinate(const Vettore<double>& xIn, const Vettore<double>& yIn, int n) {
    // Filling new arrays first leaves the outline as it was if reading the input throws. n may be
    // smaller than the input arrays, as when PoligonoSenzaPuntiOpposti passes a partly filled
    // pair.
    Vettore<double> nx(1, n), ny(1, n);
    for (int i = 1; i <= n; ++i) {
        nx(i) = xIn(i);
        ny(i) = yIn(i);
    }
    x_ = std::move(nx);
    y_ = std::move(ny);
    n_ = n;
}

void Poligono::Coordinate(const Vettore<float>& xIn, const Vettore<float>& yIn, int n) {
    Vettore<double> nx(1, n), ny(1, n);
    for (int i = 1; i <= n; ++i) {
        nx(i) = static_cast<double>(xIn(i));
        ny(i) = static_cast<double>(yIn(i));
    }
    x_ = std::move(nx);
    y_ = std::move(ny);
    n_ = n;
}

double Poligono::Perimetro() const {
    if (n_ < 1) return 0;
    double p = 0;
    for (int i = 1; i < n_; ++i) p += DistanzaDuePunti(x_(i), y_(i), x_(i + 1), y_(i + 1));
    // The closing side from the last vertex to the first is added apart. A single vertex gives 0.
    return p + DistanzaDuePunti(x_(n_), y_(n_), x_(1), y_(1));
}

// The sign is dropped only after the sum, so triangles outside a concave outline cancel out. The
// sign of the sum also sets the vertex order flag, which stays unchanged for fewer than three
// vertices.
void Poligono::AreaCalcola() {
    Area = 0;
    if (n_ < 3) return;
    Vettore<double> X(1, 3), Y(1, 3);
    double somma = 0;
    for (int i = 1; i <= n_ - 2; ++i) {
        TriangoloVentaglio(x_, y_, i, X, Y);
        double a = 0;
        AreaConSegno(3, X, Y, &a);
        somma += a;
    }
    NumerazioneVerticiAntioraria = somma > 0;
    Area = std::abs(somma);
}

bool Poligono::AreaNulla(bool RispettoAlPerimetro) {
    AreaCalcola();
    double soglia = 0;
    if (RispettoAlPerimetro) {
        const double p = Perimetro();
        // The threshold grows with the square of the perimeter, as an area does, so the test does
        // not depend on the units. A perimeter of 4 gives 1.6e-19. Without this option only an
        // area of exactly zero passes.
        soglia = p * p / 1e20;
    }
    return Area <= soglia;
}

// Sets Area, jota_xG and the two Wx values; the other results keep what they held. Raggio 2 and
// RaggioInterno 1 give an area of 3π, a second moment of 15π/4 and a modulus of 15π/8. Raggio must
// not be zero.
void Poligono::CaratteristicheStaticheCerchio(double Raggio, double RaggioInterno) {
    const double R2 = Raggio * Raggio, r2 = RaggioInterno * RaggioInterno;
    Area = PiGreco * (R2 - r2);
    jota_xG = PiGreco * (R2 * R2 - r2 * r2) / 4;
    WxSuperiore = jota_xG / Raggio;
    WxInferiore = WxSuperiore;
}

// Area times the mean of the three coordinates, which is the triangle's centroid. The sign of the
// area carries through to the moment.
double Poligono::StaticoTriangolo(double a, const Vettore<double>& C) { return a * (C(1) + C(2) + C(3)) / 3; }

// Integrates the squared coordinate from the midpoints of the three sides, which is exact for a
// quadratic. Each sum is twice a midpoint, hence 12 instead of 3. Coordinates 0, 0, 1 with area
// 0.5 give 0.5 * 2 / 12 = 1/12.
double Poligono::JotaTriangolo(double a, const Vettore<double>& C) {
    const double s12 = C(1) + C(2), s23 = C(2) + C(3), s31 = C(3) + C(1);
    return a * (s12 * s12 + s23 * s23 + s31 * s31) / 12;
}

// The same midpoint rule for the product of x and y. The triangle (0,0), (1,0), (0,1) gives 0.5 *
// 1 / 12 = 1/24.
double Poligono::JotaXYTriangolo(double a, const Vettore<double>& X, const Vettore<double>& Y) {
    return a * ((X(1) + X(2)) * (Y(1) + Y(2)) + (X(2) + X(3)) * (Y(2) + Y(3)) + (X(3) + X(1)) * (Y(3) + Y(1))) / 12;
}

// Stands in for the centroid when the area is zero. The vertex count must not be zero; the caller
// has already excluded fewer than three.
void Poligono::BaricentroVertici() {
    double sx = 0, sy = 0;
    for (int i = 1; i <= n_; ++i) {
        sx += x_(i);
        sy += y_(i);
    }
    xG = sx / n_;
    yG = sy / n_;
}

void Poligono::MomentiPrincipali() {
    const double Jx = jota_xG, Jy = jota_yG, Jxy = jota_xyG;
    const double t0 = -AngoloPolare(2 * Jxy, Jx - Jy) / 2;
    const double s = -2 * (Jx - Jy) * std::cos(2 * t0) + 4 * Jxy * std::sin(2 * t0);
    if (s > 0) {
        AngoloJotaII = t0;
        AngoloJotaI = t0 + MezzoPiGreco;
    } else {
        AngoloJotaI = t0;
        AngoloJotaII = t0 + MezzoPiGreco;
    }
    // Radius of Mohr's circle. With Jx = 8, Jy = 2 and Jxy = 0 it is 3, so the principal moments
    // are 5 + 3 = 8 and 5 - 3 = 2.
    const double r = std::sqrt((Jx - Jy) * (Jx - Jy) + 4 * Jxy * Jxy) / 2;
    jota_IG = (Jx + Jy) / 2 + r;
    jota_IIG = (Jx + Jy) / 2 - r;
}

void Poligono::CaratteristicheStatiche(bool SoloBarre, bool Cerchio, double Raggio, double RaggioInterno) {
    if (Cerchio) {
        CaratteristicheStaticheCerchio(Raggio, RaggioInterno);
        return;
    }
    // The sums must start from zero because the loop adds to them. When the next line returns, the
    // centroid, the central moments and the moduli keep their earlier values.
    Area = stat_x = stat_y = jota_x = jota_y = jota_xy = 0;
    if (n_ < 3 || SoloBarre) return;

    try {
        Vettore<double> X(1, 3), Y(1, 3);
        for (int i = 1; i <= n_ - 2; ++i) {
            TriangoloVentaglio(x_, y_, i, X, Y);
            double a = 0;
            AreaConSegno(3, X, Y, &a);
            Area += a;
            stat_x += StaticoTriangolo(a, Y);
            stat_y += StaticoTriangolo(a, X);
            jota_x += JotaTriangolo(a, Y);
            jota_y += JotaTriangolo(a, X);
            jota_xy += JotaXYTriangolo(a, X, Y);
            // Checked after each triangle, so an overflow stops the sum at once and does not
            // spread into the centroid and the moments.
            Verifica(Area); Verifica(stat_x); Verifica(stat_y);
            Verifica(jota_x); Verifica(jota_y); Verifica(jota_xy);
        }
        // Clockwise vertices make all six sums negative, so they change sign together. A clockwise
        // unit square with a corner at the origin gives Area -1 and stat_x -0.5, which become 1
        // and 0.5, so yG is 0.5.
        if (Area < 0) {
            Area = -Area;
            jota_x = -jota_x;
            jota_y = -jota_y;
            jota_xy = -jota_xy;
            stat_x = -stat_x;
            stat_y = -stat_y;
        }

        if (Area != 0) {
            xG = stat_y / Area;
            yG = stat_x / Area;
            Verifica(xG); Verifica(yG);
        } else {
            BaricentroVertici();
        }

        // Parallel axis theorem, from the coordinate axes to the centroid. For that unit square
        // 1/3 - 0.25 * 1 = 1/12. MomentiPrincipali reads these three values, so they must come
        // first.
        jota_xG = jota_x - yG * yG * Area;
        jota_yG = jota_y - xG * xG * Area;
        jota_xyG = jota_xy - yG * Area * xG;
        Verifica(jota_xG); Verifica(jota_yG); Verifica(jota_xyG);

        MomentiPrincipali();
        Verifica(jota_IG); Verifica(jota_IIG);

        double xMin, xMax, yMin, yMax;
        MaxMin(xMin, xMax, yMin, yMax);

        // Without area the distances and divisions below may fail, so the moduli and radii are set
        // to zero and the function returns.
        if (Area == 0) {
            WxSuperiore = WxInferiore = WyDestra = WySinistra = 0;
            iX = iY = 0;
            // The plastic moduli are cleared here but not computed on the ordinary path. Wplastici
            // does that, and its search calls this function on the two halves.
            Wplx = Wply = 0;
            return;
        }
        // Second moment over the distance from the centroid to the extreme fibre. The unit square
        // gives (1/12) / 0.5 = 1/6.
        WxSuperiore = Dividi0(jota_xG, yMax - yG);
        Verifica(WxSuperiore);
        WxInferiore = Dividi0(jota_xG, yG - yMin);
        Verifica(WxInferiore);
        WyDestra = Dividi0(jota_yG, xMax - xG);
        Verifica(WyDestra);
        WySinistra = Dividi0(jota_yG, xG - xMin);
        Verifica(WySinistra);
        iX = Radice(Dividi0(jota_IG, Area));
        iY = Radice(Dividi0(jota_IIG, Area));
    } catch (const Traboccamento&) {
        // An overflow resets the centroid without a message. The other results keep the values
        // they had when the calculation stopped.
        xG = 0;
        yG = 0;
    } catch (const IndiceFuoriLimiti&) {
        MsgBox(QStringLiteral("Errore nella sub CaratteristicheStatiche. Subscript out of range"), vbOKOnly);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Errore nella sub CaratteristicheStatiche. ") + QString::fromStdString(e.what()),
               vbOKOnly);
    }
}

double Poligono::MaxDimensione() const {
    double xMin, xMax, yMin, yMax;
    MaxMin(xMin, xMax, yMin, yMax);
    return xMax - xMin > yMax - yMin ? xMax - xMin : yMax - yMin;
}

// ---------------------------------------------------------------------------
// Geometry operations

void Poligono::IntersezioneConRetta(double a, double b, double c, Vettore<double>& Xi, Vettore<double>& Yi,
                                    Vettore<int>& Lati, int& ni) const {
    IntersezioniRettaPoligono(a, b, c, x_, y_, Xi, Yi, n_, Lati, ni);
}

PoligonoPtr Poligono::PoligonoConIntersezioni(const Vettore<double>& Xi, const Vettore<double>& Yi,
                                              const Vettore<int>& L, int ni, VettoreLogico& Intersezione) const {
    // Every point goes after the vertex that starts its side; several points
    // on one side go in order of distance from that vertex. A list in side
    // order with one point per side is merely copied through.
    Vettore<int> inseriti(1, std::max(ni, 0));
    int nInseriti = 0;
    // Points whose side number is outside 1..n_ are skipped, so the new vertex count includes only
    // those that will be placed.
    for (int j = 1; j <= ni; ++j)
        if (L(j) >= 1 && L(j) <= n_) inseriti(++nInseriti) = j;
    const int n = n_ + nInseriti;
    Vettore<double> xn(1, n), yn(1, n);
    Intersezione.ReDim(1, n);
    int k = 0;
    VettoreLogico usato(1, std::max(ni, 0));
    for (int i = 1; i <= n_; ++i) {
        ++k;
        xn(k) = x_(i);
        yn(k) = y_(i);
        Intersezione(k) = false;
        // Each pass takes the nearest unused point of side i until none is left. Points at
        // distances 7 and 3 from the vertex come out as 3, then 7. The order matters because the
        // outline would otherwise fold back on itself.
        for (;;) {
            int scelto = 0;
            double dScelto = 0;
            for (int m = 1; m <= nInseriti; ++m) {
                const int j = inseriti(m);
                if (usato(j) || L(j) != i) continue;
                const double d = std::hypot(Xi(j) - x_(i), Yi(j) - y_(i));
                // The strict comparison keeps points at equal distance in list order, and both are
                // inserted.
                if (scelto == 0 || d < dScelto) {
                    scelto = j;
                    dScelto = d;
                }
            }
            if (scelto == 0) break;
            usato(scelto) = true;
            ++k;
            xn(k) = Xi(scelto);
            yn(k) = Yi(scelto);
            Intersezione(k) = true;
        }
    }
    auto p = std::make_shared<Poligono>();
    p->Coordinate(xn, yn, n);
    return p;
}

PoligonoPtr Poligono::PoligonoSenzaPuntiOpposti(double yP, const VettoreLogico& Intersezione,
                                                bool AsseVerticale) const {
    Vettore<double> xn(1, n_), yn(1, n_);
    int k = 0;
    for (int i = 1; i <= n_; ++i) {
        const double c = AsseVerticale ? x_(i) : y_(i);
        // Expects the line to pass through the origin of this frame. Crossings are kept by their
        // flag because rounding can give their coordinate either sign. Other vertices stay when
        // they are on the side of yP: with yP = -2, -3 stays and 1 goes. A vertex exactly on the
        // line goes unless it is flagged.
        if (Intersezione(i) || c * yP > 0) {
            ++k;
            xn(k) = x_(i);
            yn(k) = y_(i);
        }
    }
    auto p = std::make_shared<Poligono>();
    p->Coordinate(xn, yn, k);
    return p;
}

namespace {
// The part of P on the side of the homogeneous point (xP, yP, zP) of the line
// a x + b y + c = 0, in the frame of the line (origin at the first crossing, x
// along the line); Minv brings it back. nullptr when the line misses.
PoligonoPtr ParteDallaLinea(const Poligono& pol, double xP, double yP, double zP, double a, double b, double c,
                            Vettore<double>& Minv) {
    Vettore<double> Xi, Yi;
    Vettore<int> Lati;
    int ni = 0;
    pol.IntersezioneConRetta(a, b, c, Xi, Yi, Lati, ni);
    if (ni <= 0) return nullptr;
    // The line's direction is (b, -a). Its sense may be reversed, as with a = 0 and b = -1, but
    // this does no harm: the reference point goes through the same matrix, so both sides flip
    // together.
    const double t = AngoloPolare(-a, b);
    VettoreLogico flag;
    PoligonoPtr P = pol.PoligonoConIntersezioni(Xi, Yi, Lati, ni, flag);
    Vettore<double> M;
    MatriceRotoTraslazione(Xi(1), Yi(1), t, M, Minv);
    double xN, yN;
    TrasformaPunto(xP, yP, M, xN, yN, zP);
    // P is the new polygon with the crossings in it, so the caller's outline is not moved.
    P->RotoTraslaVertici(M);
    return P->PoligonoSenzaPuntiOpposti(yN, flag);
}
} // namespace

PoligonoPtr Poligono::PoligonoReagente(double x_N, double y_N, double z_N, double a, double b, double c,
                                       int& SezioneParzializzata, bool /*SoloBarre*/) const {
    Vettore<double> Minv;
    PoligonoPtr Q = ParteDallaLinea(*this, x_N, y_N, z_N, a, b, c, Minv);
    if (Q) {
        Q->RotoTraslaVertici(Minv);
        Q->CaratteristicheStatiche();
        // SezioneParzializzata is 1 when the line cuts the outline, 0 when the whole outline is
        // returned and -1 when nothing is.
        SezioneParzializzata = 1;
        return Q;
    }
    // When the line misses, the sign of z_N decides between the whole outline and none. The whole
    // outline is a new polygon with vertices only, so its section properties still have to be
    // computed.
    if (z_N >= 0) {
        auto p = std::make_shared<Poligono>();
        p->Coordinate(x_, y_, n_);
        SezioneParzializzata = 0;
        return p;
    }
    SezioneParzializzata = -1;
    return nullptr;
}

// Unlike PoligonoReagente, a line that misses gives nullptr whichever side the outline lies on.
PoligonoPtr Poligono::PoligonoIntersezione(double a, double b, double c, double xP, double yP, double zP) const {
    Vettore<double> Minv;
    PoligonoPtr Q = ParteDallaLinea(*this, xP, yP, zP, a, b, c, Minv);
    if (Q) Q->RotoTraslaVertici(Minv);
    return Q;
}

// Recomputes the section properties after moving the vertices, as RuotaVertici does and Trasla
// does not.
void Poligono::RotoTraslaVertici(const Vettore<double>& Mat) {
    for (int i = 1; i <= n_; ++i) TrasformaPunto(x_(i), y_(i), Mat, x_(i), y_(i));
    CaratteristicheStatiche();
}

void Poligono::RuotaVertici(double xC, double yC, double Angolo) {
    RuotaPunti(n_, x_, y_, xC, yC, Angolo);
    CaratteristicheStatiche();
}

// Moves the origin to (xO, yO), so the offsets are subtracted: Trasla(2, 0) turns x = 5 into 3.
// Negated arguments undo the move, as in DividiY.
void Poligono::Trasla(double xO, double yO) {
    for (int i = 1; i <= n_; ++i) {
        x_(i) -= xO;
        y_(i) -= yO;
    }
}

int Poligono::PuntoInPoligono(double xPo, double yPo, double zPo, double ZeroF) const {
    // A point with zPo near zero lies at infinity. It must be turned away before the division
    // below.
    if (std::abs(zPo) < ZeroF) return -1;
    return PuntoNelPoligono(x_, y_, xPo / zPo, yPo / zPo, n_);
}

void Poligono::InseriscePunti(const Vettore<double>& xP, const Vettore<double>& yP, int nP, const Vettore<int>& ip) {
    InseriscePuntiPoligono(x_, y_, n_, xP, yP, nP, ip);
}

// Side i runs from vertex i to i + 1, and the last one closes on vertex 1. i_Int lists the crossed
// sides in ascending order. Without a crossing n_Int is 0 and the output arrays are left as they
// were.
bool Poligono::IntersezioneConSegmento(const Vettore<double>& x_s, const Vettore<double>& y_s,
                                       Vettore<double>& x_Int, Vettore<double>& y_Int, Vettore<int>& i_Int,
                                       int& n_Int) const {
    double xMin, xMax, yMin, yMax, zero;
    MaxMin(xMin, xMax, yMin, yMax, &zero);
    n_Int = 0;
    bool trovato = false;
    Vettore<double> xl(1, 2), yl(1, 2);
    for (int i = 1; i <= n_; ++i) {
        const int j = i < n_ ? i + 1 : 1;
        xl(1) = x_(i); xl(2) = x_(j);
        yl(1) = y_(i); yl(2) = y_(j);
        double xi, yi;
        if (!IntersezioneSegmenti(x_s, y_s, xl, yl, xi, yi, zero, true)) continue;
        trovato = true;
        ++n_Int;
        if (n_Int == 1) {
            x_Int.ReDim(1, 1);
            y_Int.ReDim(1, 1);
            i_Int.ReDim(1, 1);
        } else {
            x_Int.ReDimPreserve(1, n_Int);
            y_Int.ReDimPreserve(1, n_Int);
            i_Int.ReDimPreserve(1, n_Int);
        }
        x_Int(n_Int) = xi;
        y_Int(n_Int) = yi;
        i_Int(n_Int) = i;
    }
    return trovato;
}

bool Poligono::PuntoInBoundingBox(double xP, double yP, double zero) const {
    // An outline without vertices has no box (its extents would span everything).
    if (n_ < 1) return false;
    double x1, x2, y1, y2;
    MaxMin(x1, x2, y1, y2);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // The comparisons are strict and the box is shrunk by zero on each side. For an extent from 0
    // to 10 and zero = 0.1, only values between 0.1 and 9.9 pass, so a point on the edge is
    // outside.
    return x1 + zero < xP && xP < x2 - zero && y1 + zero < yP && yP < y2 - zero;
}

Vettore<double> Poligono::BoundingBox() const {
    double xMin, xMax, yMin, yMax;
    MaxMin(xMin, xMax, yMin, yMax);
    return Vettore<double>{xMin, yMin, xMax, yMax};
}

void Poligono::OffsetPerPunto(double xP, double yP, Poligono& PoligonoOffset) const {
    // The tolerance is a millionth of the largest extent, so 2 m gives 2e-6. It has to be set
    // before the offset is computed.
    ImpostaZeroMaxDimen(MaxDimensione() / 1e6);
    Vettore<double> xo(1, n_), yo(1, n_);
    OffsetPoligonoPerPunto(x_, y_, xo, yo, n_, xP, yP);
    // The offset outline is kept in single precision.
    Vettore<float> xs(1, n_), ys(1, n_);
    for (int i = 1; i <= n_; ++i) {
        xs(i) = static_cast<float>(xo(i));
        ys(i) = static_cast<float>(yo(i));
    }
    PoligonoOffset.Coordinate(xs, ys, n_);
}

// Puts the origin at q with the x axis along p to q, then takes the vertex with the smallest polar
// angle, which is the smallest left turn. On the first step there is no earlier side, so the axis
// stays horizontal. Returns 0 when no other vertex exists.
int Poligono::VerticeConvessoSuccessivo(int p, int q, bool PrimoPasso) const {
    const double t = PrimoPasso ? 0.0 : AngoloPolare(y_(q) - y_(p), x_(q) - x_(p));
    Vettore<double> M, Minv, xr, yr;
    MatriceRotoTraslazione(x_(q), y_(q), t, M, Minv);
    TrasformaPunti(x_, y_, M, xr, yr, n_);
    // Larger than a full turn in radians, so the first vertex tested replaces it.
    double minimo = 100;
    int scelto = 0;
    for (int i = 1; i <= n_; ++i) {
        if (i == p || i == q) continue;
        double r, angolo;
        CartesianePolari(xr(i), yr(i), r, angolo);
        if (angolo < minimo) {
            minimo = angolo;
            scelto = i;
        }
    }
    return scelto;
}

PoligonoPtr Poligono::PoligonoConvessoCircoscritto() const {
    auto guscio = std::make_shared<Poligono>();
    if (n_ < 1) return guscio;
    int s = 1;
    // The lowest vertex is certain to lie on the hull, and no vertex lies below the horizontal
    // first axis.
    MinimoConIndice(n_, y_, s);

    // Gift wrapping. On collinear or repeated vertices the wrapping may find
    // no next vertex or run round a loop that misses the start: it stops at
    // the first vertex met twice, and never lists more than nVertici vertices.
    Vettore<int> lista(1, n_);
    VettoreLogico listato(1, n_);
    int nLista = 1;
    lista(1) = s;
    listato(s) = true;
    int precedente = s;
    int c = VerticeConvessoSuccessivo(s, s, true);
    while (c != 0 && !listato(c) && nLista < n_) {
        lista(++nLista) = c;
        listato(c) = true;
        const int successivo = VerticeConvessoSuccessivo(precedente, c, false);
        // Back at the start, the hull is closed. For the diamond (0,-1), (1,0), (0,1), (-1,0) the
        // list grows to 1, 2, 3, 4 and the next vertex is 1 again.
        if (successivo == s) break;
        precedente = c;
        c = successivo;
    }

    Vettore<float> xs(1, nLista), ys(1, nLista);
    for (int k = 1; k <= nLista; ++k) {
        xs(k) = static_cast<float>(x_(lista(k)));
        ys(k) = static_cast<float>(y_(lista(k)));
    }
    guscio->Coordinate(xs, ys, nLista);
    return guscio;
}

void Poligono::VistaDaDestra(Vettore<double>& x, Vettore<double>& y, int& n) const {
    CopiaVettore(x_, x);
    CopiaVettore(y_, y);
    n = n_;
    Vettore<int> nascosti(1, std::max(n_, 0));
    int nNascosti = 0;
    for (int i = 1; i <= n_; ++i) {
        Vettore<double> xi, yi;
        Vettore<int> lati;
        int ni = 0;
        // Cuts the outline with the horizontal line through vertex i. A crossing farther right
        // hides the vertex: with crossings at x = 0 and 5, the vertex at 0 goes and the one at 5
        // stays. The tests use the full outline, and the removals touch only the copies.
        IntersezioniRettaPoligono(0, -1, y_(i), x_, y_, xi, yi, n_, lati, ni);
        if (ni < 2) continue;
        for (int k = 1; k <= ni; ++k)
            if (xi(k) - x_(i) > 1e-10) {
                nascosti(++nNascosti) = i;
                break;
            }
    }
    // Indices were noted ascending; remove from the highest down.
    for (int k = nNascosti; k >= 1; --k) TogliePuntoVettori(x, y, n, nascosti(k));
}

// Mirroring reverses the vertex order. The vertex order flag and the section properties stay as
// they were until they are computed again.
void Poligono::SpecchiaXY(double xyAsse, bool RispettoX) {
    Vettore<double>& v = RispettoX ? y_ : x_;
    for (int i = 1; i <= n_; ++i) v(i) = -(v(i) + xyAsse);
}

// ---------------------------------------------------------------------------
// Splitting and plastic modulus

void Poligono::DividiY(double yDiv, PoligonoPtr& PoligonoSup, PoligonoPtr& PoligonoInf, bool AsseVerticale) {
    float xMin, xMax, yMin, yMax;
    MaxMin(xMin, xMax, yMin, yMax);
    // Rounded to single precision like the extents, so the comparisons between them are
    // consistent.
    const float taglio = static_cast<float>(yDiv);
    double a, b, x0, y0;
    float massimo, minimo;
    if (AsseVerticale) {
        // The line is -x + taglio = 0, and in the other case -y + taglio = 0. Moving the origin to
        // (x0, y0) puts it through zero.
        a = -1; b = 0; x0 = taglio; y0 = 0;
        massimo = xMax; minimo = xMin;
    } else {
        a = 0; b = -1; x0 = 0; y0 = taglio;
        massimo = yMax; minimo = yMin;
    }

    Vettore<double> Xi, Yi;
    Vettore<int> Lati;
    int ni = 0;
    IntersezioneConRetta(a, b, taglio, Xi, Yi, Lati, ni);
    if (ni > 0) {
        VettoreLogico flag;
        PoligonoPtr P = PoligonoConIntersezioni(Xi, Yi, Lati, ni, flag);
        P->Trasla(x0, y0);
        // The reference values have opposite signs and select the two sides. With extents 0 to 4
        // and a cut at 1 they are 3 and -1. Both parts keep the crossings, so each is closed along
        // the cut.
        PoligonoSup = P->PoligonoSenzaPuntiOpposti(massimo - taglio, flag, AsseVerticale);
        PoligonoInf = P->PoligonoSenzaPuntiOpposti(minimo - taglio, flag, AsseVerticale);
        PoligonoSup->Trasla(-x0, -y0);
        PoligonoInf->Trasla(-x0, -y0);
        return;
    }
    // The line misses: the whole outline lies on one side.
    if (taglio >= massimo) {
        PoligonoSup = nullptr;
        // This is the polygon itself, not a copy, so changes made through the result reach this
        // object.
        PoligonoInf = QuestoPoligono();
    } else {
        PoligonoSup = QuestoPoligono();
        PoligonoInf = nullptr;
    }
}

bool Poligono::Dividi(float Frazione, PoligonoPtr& PoligonoSup, PoligonoPtr& PoligonoInf, double& yDiv,
                      bool AsseVerticale) {
    // yEquazione reads frazione_ and Area during the search, so both must be set before the root
    // finder starts.
    frazione_ = Frazione;
    AreaCalcola();
    float xMin, xMax, yMin, yMax;
    MaxMin(xMin, xMax, yMin, yMax);
    PoligonoSup = nullptr;
    PoligonoInf = nullptr;
    // Without area the residual is 0 everywhere and the tolerance too: no search.
    if (!(Area > 0)) return false;
    const double tolleranza = Area / 10000;
    double x1 = AsseVerticale ? xMin : yMin;
    double x2 = AsseVerticale ? xMax : yMax;
    bool riuscito = false;
    // The extents bracket the root: at the lower one nearly the whole area lies above the cut, at
    // the upper one none does. For a fraction between 0 and 1 the residual changes sign. The
    // search stops within a ten-thousandth of the area.
    const double radice = RisolviEquazione([this](double y, bool verticale) { return yEquazione(y, verticale); },
                                           x1, x2, tolleranza, AsseVerticale, &riuscito);
    // The root finder has already said why; its 0 is no level to cut at.
    if (!riuscito) return false;
    yDiv = radice;
    DividiY(yDiv, PoligonoSup, PoligonoInf, AsseVerticale);
    return true;
}

double Poligono::WplasticoCerchio(double Raggio, double RaggioInterno) const {
    // This is 4/3 of the difference of the cubed radii; radii 1 and 0 give about 1.333.
    return 8 * (Raggio * Raggio * Raggio - RaggioInterno * RaggioInterno * RaggioInterno) / 6;
}

double Poligono::Wplastico(double* yNeut, bool AsseVerticale, bool Cerchio, double Raggio, double RaggioInterno) {
    if (Cerchio) return WplasticoCerchio(Raggio, RaggioInterno);
    PoligonoPtr sopra, sotto;
    double y0 = 0;
    // Returns 0 without writing yNeut when the search fails or one part is missing.
    if (!Dividi(0.5f, sopra, sotto, y0, AsseVerticale) || !sopra || !sotto) return 0;
    // The parts come from DividiY with vertices only, so their centroids must be computed first.
    sopra->CaratteristicheStatiche();
    sotto->CaratteristicheStatiche();
    const double d = AsseVerticale ? sopra->xG - sotto->xG : sopra->yG - sotto->yG;
    AreaCalcola();
    if (yNeut) *yNeut = y0;
    // Half the area times the distance between the centroids of the halves. A rectangle 2 wide and
    // 4 high gives 8 / 2 * 2 = 8, which matches b * h * h / 4.
    return Area / 2 * d;
}

// Reads Area as it stands, so it must have been computed before. The two moduli need separate
// searches because the cut runs in a different direction.
void Poligono::Wplastici() {
    if (Area == 0) {
        Wplx = 0;
        Wply = 0;
        return;
    }
    Wplx = Wplastico(nullptr, false);
    Wply = Wplastico(nullptr, true);
}

double Poligono::yEquazione(double yDiv, bool AsseVerticale) {
    PoligonoPtr sopra, sotto;
    DividiY(yDiv, sopra, sotto, AsseVerticale);
    // With nothing above the cut the residual is the negative end of its range.
    if (!sopra) return -static_cast<double>(frazione_) * Area;
    // The upper part may be this same polygon, in which case AreaCalcola rewrites Area. The total
    // is therefore read first. For the 2 by 4 rectangle with fraction 0.5, a cut at 1 gives 6 - 4
    // = 2 and a cut at 2 gives 0.
    const double areaTotale = Area;
    sopra->AreaCalcola();
    return sopra->Area - static_cast<double>(frazione_) * areaTotale;
}

PoligonoPtr Poligono::QuestoPoligono() {
    // Shares ownership when a shared pointer already holds the polygon, so the result keeps it
    // alive.
    if (auto p = weak_from_this().lock()) return p;
    // Not held by a shared pointer: a non-owning reference, valid while this polygon lives.
    return PoligonoPtr(PoligonoPtr(), this);
}

} // namespace brumak
