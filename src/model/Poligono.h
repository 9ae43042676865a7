#pragma once
// The outline of a cross-section as one closed polygon, and the numbers the
// model takes from it: area, centroid, first and second moments, principal
// axes, elastic and plastic moduli, radii of gyration. Coordinates in metres,
// x to the right and y upwards; angles in radians counter-clockwise from +x.
//
// Vertices are 1-based; side i runs from vertex i to vertex i + 1 and the
// last side back to vertex 1 (the first vertex is not repeated). A hollow
// section is one polygon: outer ring, its first vertex again, inner ring in
// the opposite sense, its first vertex again; the two bridging sides cancel.
//
// The characteristics are stored values: they change only when
// CaratteristicheStatiche (or AreaCalcola, Wplastici, RuotaVertici,
// RotoTraslaVertici) runs. The usual pattern is Coordinate, then
// CaratteristicheStatiche, Trasla(xG, yG), CaratteristicheStatiche again.

#include "common/Vettore.h"

#include <memory>

namespace brumak {

class Poligono;
// Flags, one per vertex (0 or 1): Vettore<bool> cannot hand out references.
using VettoreLogico = Vettore<char>;
using PoligonoPtr = std::shared_ptr<Poligono>;

class Poligono : public std::enable_shared_from_this<Poligono> {
public:
    // ---- characteristics (valid after CaratteristicheStatiche) ----
    double Area = 0;                       // never negative
    double xG = 0, yG = 0;                 // centroid
    double stat_x = 0, stat_y = 0;         // integrals of y dA and x dA
    double jota_x = 0, jota_y = 0, jota_xy = 0;      // of y², x², x·y about the axes
    double jota_xG = 0, jota_yG = 0, jota_xyG = 0;   // the same through the centroid
    double jota_IG = 0, jota_IIG = 0;      // principal central moments, larger and smaller
    double AngoloJotaI = 0, AngoloJotaII = 0;        // their axes
    double iX = 0, iY = 0;                 // radii of gyration from jota_IG and jota_IIG
    double WxSuperiore = 0, WxInferiore = 0;         // horizontal axis, top and bottom fibre
    double WyDestra = 0, WySinistra = 0;             // vertical axis, right and left fibre
    double Wplx = 0, Wply = 0;             // plastic moduli (Wplastici)
    int nRettangolini_ = 0;                // strips of the last discretisation
    bool NumerazioneVerticiAntioraria = false;       // set by AreaCalcola

    Poligono() = default;
    Poligono(const Poligono&) = default;
    Poligono& operator=(const Poligono&) = default;
    ~Poligono() = default;

    // A new polygon with the same vertices, the 23 double fields and the
    // orientation flag (not the strip data nor the split fraction).
    PoligonoPtr Copia() const;

    // ---- vertices ----
    int nVertici() const { return n_; }
    // Sets the count; above 0 both arrays are re-created 1..n with zeros.
    void nVertici(int n);
    Vettore<double> CoordX() const { return x_; }
    Vettore<double> CoordY() const { return y_; }
    // Replaces the x (y) array by elements 1..UBound of xIn; nVertici follows.
    // An array without those indices leaves no vertices.
    void CoordX(const Vettore<double>& xIn);
    void CoordY(const Vettore<double>& yIn);
    void Coordinate(const Vettore<double>& xIn, const Vettore<double>& yIn, int n);
    void Coordinate(const Vettore<float>& xIn, const Vettore<float>& yIn, int n);
    double Xi(int i) const { return x_(i); }
    void Xi(int i, double v) { x_(i) = v; }
    double Yi(int i) const { return y_(i); }
    void Yi(int i, double v) { y_(i) = v; }
    double x(int i) const { return x_(i); }
    void x(int i, double v) { x_(i) = v; }
    double y(int i) const { return y_(i); }
    void y(int i, double v) { y_(i) = v; }

    // ---- characteristics ----
    double Perimetro() const;
    // Area and orientation flag only.
    void AreaCalcola();
    // Area at most 0, or at most Perimetro²/1e20 with RispettoAlPerimetro.
    bool AreaNulla(bool RispettoAlPerimetro = false);
    void CaratteristicheStaticheCerchio(double Raggio, double RaggioInterno);
    // Every characteristic but the plastic moduli. A failure shows
    // "Errore nella sub CaratteristicheStatiche. ..." and leaves the values
    // computed so far; an overflow sets xG = yG = 0.
    void CaratteristicheStatiche(bool SoloBarre = false, bool Cerchio = false, double Raggio = 0,
                                 double RaggioInterno = 0);

    // Extents of the vertices (±1e20 without vertices), in the caller's type;
    // ZeroXY receives the larger extent / 1e9.
    template <class T>
    void MaxMin(T& xMin, T& xMax, T& yMin, T& yMax, T* ZeroXY = nullptr) const {
        xMin = yMin = static_cast<T>(1e20);
        xMax = yMax = static_cast<T>(-1e20);
        for (int i = 1; i <= n_; ++i) {
            double xi = x_(i), yi = y_(i);
            if (xi < static_cast<double>(xMin)) xMin = static_cast<T>(xi);
            if (xi > static_cast<double>(xMax)) xMax = static_cast<T>(xi);
            if (yi < static_cast<double>(yMin)) yMin = static_cast<T>(yi);
            if (yi > static_cast<double>(yMax)) yMax = static_cast<T>(yi);
        }
        if (ZeroXY) {
            if (xMax - xMin > yMax - yMin) *ZeroXY = static_cast<T>((xMax - xMin) / 1e9);
            else *ZeroXY = static_cast<T>((yMax - yMin) / 1e9);
        }
    }
    double MaxDimensione() const;

    // ---- geometry operations ----
    // Points where the line a·x + b·y + c = 0 meets the sides, in side order;
    // a line through a vertex gives that point twice.
    void IntersezioneConRetta(double a, double b, double c, Vettore<double>& Xi, Vettore<double>& Yi,
                              Vettore<int>& Lati, int& ni) const;
    // The outline with each listed point inserted after the vertex that
    // starts its side; Intersezione(k) marks the inserted points.
    PoligonoPtr PoligonoConIntersezioni(const Vettore<double>& Xi, const Vettore<double>& Yi,
                                        const Vettore<int>& L, int ni, VettoreLogico& Intersezione) const;
    // The part on the side of the homogeneous point N; nullptr when the line
    // misses the outline and z_N < 0. SezioneParzializzata: 1 cut, 0 whole, -1 none.
    PoligonoPtr PoligonoReagente(double x_N, double y_N, double z_N, double a, double b, double c,
                                 int& SezioneParzializzata, bool SoloBarre = false) const;
    // The part on the side of the homogeneous point P; nullptr when the line misses.
    PoligonoPtr PoligonoIntersezione(double a, double b, double c, double xP, double yP, double zP) const;
    // Maps every vertex by Mat(1..6), then recomputes the characteristics.
    void RotoTraslaVertici(const Vettore<double>& Mat);
    // Turns every vertex about (xC, yC), then recomputes the characteristics.
    void RuotaVertici(double xC, double yC, double Angolo);
    // Moves the origin to (xO, yO); the characteristics are left as they were.
    void Trasla(double xO, double yO);
    // The marked vertices and those with c·yP > 0 (c = y, or x for a vertical axis).
    PoligonoPtr PoligonoSenzaPuntiOpposti(double yP, const VettoreLogico& Intersezione,
                                          bool AsseVerticale = false) const;
    // 1 inside, -1 outside (also when |zPo| < ZeroF).
    int PuntoInPoligono(double xPo, double yPo, double zPo = 1, double ZeroF = 0.001) const;
    // Point k goes after vertex ip(k) (numbered before the insertion; ip ascending).
    void InseriscePunti(const Vettore<double>& xP, const Vettore<double>& yP, int nP, const Vettore<int>& ip);
    // Crossings of the segment with the sides, ends excluded.
    bool IntersezioneConSegmento(const Vettore<double>& x_s, const Vettore<double>& y_s, Vettore<double>& x_Int,
                                 Vettore<double>& y_Int, Vettore<int>& i_Int, int& n_Int) const;
    bool PuntoInBoundingBox(double xP, double yP, double zero) const;
    // (1..4): xMin, yMin, xMax, yMax.
    Vettore<double> BoundingBox() const;
    // Fills PoligonoOffset with the outline offset through (xP, yP); sets the
    // plane-geometry tolerance to MaxDimensione / 1e6.
    void OffsetPerPunto(double xP, double yP, Poligono& PoligonoOffset) const;
    // Convex hull, counter-clockwise from the lowest vertex.
    PoligonoPtr PoligonoConvessoCircoscritto() const;
    // The vertices seen from +x (those with nothing further right at their level).
    void VistaDaDestra(Vettore<double>& x, Vettore<double>& y, int& n) const;
    // x (or y with RispettoX) becomes -(value + xyAsse); characteristics left as they were.
    void SpecchiaXY(double xyAsse, bool RispettoX = false);

    // ---- splitting and plastic modulus ----
    // Cuts at y = yDiv (x = yDiv for a vertical axis) into the part above
    // (right) and below (left). A line that misses gives nullptr on one side
    // and this very polygon on the other.
    void DividiY(double yDiv, PoligonoPtr& PoligonoSup, PoligonoPtr& PoligonoInf, bool AsseVerticale = false);
    // Finds the cut leaving Frazione of the area above it and makes it. False
    // when no cut was found (zero area, or the search failed): then the parts
    // are nullptr and yDiv is left as it was.
    bool Dividi(float Frazione, PoligonoPtr& PoligonoSup, PoligonoPtr& PoligonoInf, double& yDiv,
                bool AsseVerticale = false);
    double WplasticoCerchio(double Raggio, double RaggioInterno) const;
    // Half the area times the distance of the centroids of the two equal
    // halves. 0 when the halves cannot be found (yNeut then untouched).
    double Wplastico(double* yNeut = nullptr, bool AsseVerticale = false, bool Cerchio = false, double Raggio = 0,
                     double RaggioInterno = 0);
    void Wplastici();
    // Area above the cut minus the fraction sought of the area.
    double yEquazione(double yDiv, bool AsseVerticale = false);

    // ---- drawing, on the current target in the current colour ----
    // The outline as one closed line. SezioneCava: a hollow outline of
    // 2m + 2 vertices drawn as its outer ring (1..m) and inner ring
    // (m + 3..2m + 2), without the bridge; an odd count is drawn whole.
    void Plotta(double ScalaY = 1, bool SezioneCava = false) const;
    // Hatch at Angolo degrees: nDivisioni > 0 strips, < 0 minus the spacing.
    void Tratteggia(double Angolo, double nDivisioni, double ScalaY = 1) const;
    // The number of each vertex written at the vertex.
    void NumeraVertici(double hTesto, double ScalaY = 1) const;

    // ---- horizontal strips ----
    // ySezMax_, hTotale_, bTotale from the extents; then, unless
    // UsaFormuleSezioneRettangolare, nMaxRettangolini_ strips of equal height
    // from the top, each made of the stretches of its centre line inside the
    // outline (a hollow section's strips skip the hole). TipoSezione and
    // MatriceCerchio are not used.
    void DiscretizzaPoligono(int nMaxRettangolini_, float& hTotale_, float& bTotale, float& ySezMax_,
                             int TipoSezione = 0, const Vettore<double>& MatriceCerchio = Vettore<double>(),
                             bool UsaFormuleSezioneRettangolare = false);
    // Strips of the circle of radius MatriceCerchio(1) about the origin,
    // between the levels R sin(pi/2 - k pi/n), one piece each, single
    // precision. nRettangolini_ and the common strip height stay as they
    // were; the arrays grow to n strips when they hold fewer.
    void DiscretizzaCerchio(int nMaxRettangolini_, const Vettore<double>& MatriceCerchio);
    // Each piece of each strip as a rectangle mapped by Mat(1..6), line width 1.
    void PlottaRettangolini(const Vettore<double>& Mat) const;
    // Part of strip i down to the depth yNeut: y (a depth from the top, the
    // level before the strip on entry) grows by the strip's height, at most
    // to yNeut; YGI = (yP + y) / 2; the result is (y - yP) times the widths.
    double RettangolinoArea(double& y, double yNeut, double yP, double& YGI, int i) const;
    // The same part's first moments about the point (xPtoCalcM, yPtoCalcM):
    // Mx with the strip's centre level, My with each piece's middle.
    void RettangolinoMomenti(double& y, double yNeut, double yP, double& YGI, int i, double& Mx, double& My,
                             double xPtoCalcM, double yPtoCalcM) const;
    // The strips of the last discretisation (1-based, strip 1 at the top).
    double AltezzaRettangolini() const { return hRettangolino_; }
    float AltezzaRettangolino(int i) const { return hRett_(i); }
    float yRettangolino(int i) const { return yRett_(i); }
    int nPezzi(int i) const { return nPezzi_(i); }
    float LarghezzaPezzo(int i, int j) const { return bRett_(i, j); }
    float xPezzo(int i, int j) const { return xRett_(i, j); }

private:
    void BaricentroVertici();
    void MomentiPrincipali();
    static double StaticoTriangolo(double a, const Vettore<double>& C);
    static double JotaTriangolo(double a, const Vettore<double>& C);
    static double JotaXYTriangolo(double a, const Vettore<double>& X, const Vettore<double>& Y);
    int VerticeConvessoSuccessivo(int p, int q, bool PrimoPasso) const;
    PoligonoPtr QuestoPoligono();

    int n_ = 0;
    Vettore<double> x_, y_;
    float frazione_ = 0;   // fraction of the area sought by the current split

    // Strips: common height, each strip's height and centre level, and per
    // piece its width and middle x; up to 20 pieces a strip, more on demand.
    double hRettangolino_ = 0;
    Vettore<float> hRett_, yRett_;
    Matrice<float> bRett_, xRett_;
    Vettore<int> nPezzi_;
};

} // namespace brumak
