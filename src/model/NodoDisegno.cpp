// Drawing of a node on the current target: its square and number, the
// restraint symbols, forces, couple and mass, at its position or at its
// deformed position. Sizes come from the drawing state set before each redraw.

#include "model/Nodo.h"

#include "common/Shell.h"
#include "graphics/Disegno.h"
#include "graphics/Simboli.h"
#include "graphics/Trasformazioni.h"
#include "model/StatoModello.h"
#include "model/VisualizzaModello.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brumak {

namespace {

// Toolbar keys, built once: the toggles are read for every node drawn.
const QString BarraSx = QStringLiteral("ToolbarSx");
const QString TastoNodi = QStringLiteral("Nodi");
const QString TastoNdNumb = QStringLiteral("NdNumb");
const QString TastoNdAttrib = QStringLiteral("NdAttrib");

bool PulsanteSx(const QString& chiave) { return PulsantePremuto(BarraSx, chiave); }
} // namespace

// Selection wins over highlighting. The highlight flag is cleared only in its own branch, so a
// node that is both selected and highlighted keeps its flag until it is drawn unselected.
void Nodo::PlottaNodo(bool Deformata, double Molt) {
    if (!PulsanteSx(TastoNodi)) return;
    if (Selezionato) {
        ImpostaColore(6);
        ImpostaSpessore(2);
    } else if (Evidenziato) {
        ImpostaColore(3);
        ImpostaSpessore(2);
        Evidenziato = false;
    } else {
        ImpostaColore(ColoreUscita());
        ImpostaSpessore(1);
    }
    // With the flag true the deformed route draws plain squares and returns before it reads the
    // symbol and arrow sizes, hence the two zeros. The deformed drawing carries no node number.
    if (Deformata) PlottaVincoliDeformata(true, Molt, 0, 0);
    else PlottaQuadratino(x, y);
    const auto& s = Stato();
    if (!Deformata && PulsanteSx(TastoNdNumb))
        PlottaTesto(x + s.OffsetTestoX, y + s.OffsetTestoY, s.AltezzaTesto, QString::number(iNodo), 1);
    // PlottaVincoli draws nothing while this is 0. The early return above leaves the value as it
    // was.
    Stato().NodoPlottato = -1;
}

void Nodo::BlipNodo() { LampeggiaPunto(x, y); }

void Nodo::PlottaQuadratino(double xp, double yp) {
    const double s = Stato().DimensioneSimbolo;
    PlottaRettangolo(xp - s, yp - s, xp + s, yp + s, 1);
}

void Nodo::PlottaVincoli(float bFreccia, bool Deformata, double Molt) {
    if (!PulsanteSx(TastoNdAttrib) || Stato().NodoPlottato == 0) return;
    ImpostaColore(ColoreVincoli());
    const float dimensione = Stato().AltezzaTesto;
    if (Deformata) PlottaVincoliDeformata(false, Molt, dimensione, bFreccia);
    else PlottaVincoliSub(false, x, y, dimensione, bFreccia);
}

// An envelope has two deformed positions, so the symbol is drawn twice: at the pair of minima and
// at the pair of maxima. A single result gives one position. Molt scales the displacements, not
// the node's coordinates.
void Nodo::PlottaVincoliDeformata(bool flag, double Molt, float dimensione, float bFreccia) {
    const ValoreRisultato sx = SnX(), sy = SnY();
    if (!sx.Inviluppo) {
        PlottaVincoliSub(flag, x + Molt * sx.Valore, y + Molt * sy.Valore, dimensione, bFreccia);
        return;
    }
    PlottaVincoliSub(flag, x + Molt * sx.Minimo(), y + Molt * sy.Minimo(), dimensione, bFreccia);
    PlottaVincoliSub(flag, x + Molt * sx.Massimo(), y + Molt * sy.Massimo(), dimensione, bFreccia);
}

void Nodo::PlottaVincoliSub(bool flag, double xp, double yp, float dimensione, float bFreccia) {
    if (flag) {
        PlottaQuadratino(xp, yp);
        return;
    }
    PlottaVincolo(1, dimensione, Dx, DistorsioneX, bFreccia, xp, yp, xp + dimensione, yp);
    PlottaVincolo(2, dimensione, Dy, DistorsioneY, bFreccia, xp, yp, xp, yp + dimensione);
    // The rotation symbol points down and left, clear of the other two. With dimensione 10 it ends
    // at (-7, -7), about 9.9 long, so it nearly matches them.
    PlottaVincolo(3, dimensione, r, DistorsioneR, bFreccia, xp, yp, xp - 0.7 * dimensione, yp - 0.7 * dimensione);
}

void Nodo::PlottaVincolo(int direzione, float dimensione, int codice, double distorsione, float bFreccia, double x1,
                         double y1, double x2, double y2) {
    if (codice != 1) return;
    ImpostaSpessore(3);
    // A plain support is a short line. An imposed displacement becomes an arrow or an arc that
    // shows its sign but not its size.
    if (distorsione == 0) {
        PlottaLinea(x1, y1, x2, y2, 1);
        return;
    }
    const double segno = distorsione > 0 ? 1.0 : -1.0;
    // With dimensione 10 and bFreccia 2 a negative displacement gives -14, so the arrow runs 14
    // towards the negative axis.
    const double lunghezza = segno * (dimensione + 2.0 * bFreccia);
    if (direzione == 1) {
        PlottaFreccia(2, 0, 0, 1, 0, ValoreFreccia(1.0), Vettore<double>{x1, x1 + lunghezza}, Vettore<double>{y1, y2},
                      bFreccia, QString(), false);
    } else if (direzione == 2) {
        PlottaFreccia(2, 0, 0, 1, 0, ValoreFreccia(1.0), Vettore<double>{x1, x2}, Vettore<double>{y1, y1 + lunghezza},
                      bFreccia, QString(), false);
    } else {
        // A couple of 1 or -1 against a maximum of 1 gives half a turn, whatever the size of the
        // imposed rotation.
        PlottaArcoCoppia(x1, y1, 1, bFreccia, 3 * bFreccia, segno);
    }
}

void Nodo::PlottaForze(float ScalaF, float CoppiaMax, float bFreccia, float RaggioCoppie) {
    PlottaForzeSub(ScalaF, bFreccia, Fx(), true);
    PlottaForzeSub(ScalaF, bFreccia, Fy(), false);
    PlottaCoppia(CoppiaMax, bFreccia, RaggioCoppie);
}

void Nodo::PlottaForzeSub(float Scala, float bFreccia, double F, bool DirX) {
    if (F == 0) return;
    // The arrow ends at the node, its tail F/Scala behind it (single precision ends).
    const float coda = static_cast<float>(F / Scala);
    float xs[2], ys[2];
    double angolo;
    if (DirX) {
        xs[0] = static_cast<float>(x);
        ys[0] = static_cast<float>(y);
        xs[1] = static_cast<float>(x - coda);
        ys[1] = static_cast<float>(y);
        angolo = F > 0 ? PiGreco / 2 : -PiGreco / 2;
    } else {
        xs[0] = static_cast<float>(x);
        ys[0] = static_cast<float>(y);
        xs[1] = static_cast<float>(x);
        ys[1] = static_cast<float>(y - coda);
        angolo = F > 0 ? PiGreco : 0.0;
    }
    PlottaFreccia(1, 0, 0, 1, Stato().AltezzaTesto, ValoreFreccia(F), Vettore<double>{xs[0], xs[1]},
                  Vettore<double>{ys[0], ys[1]}, bFreccia, QString(), false, nullptr, nullptr, angolo);
}

void Nodo::PlottaCoppia(float CoppiaMax, float bFreccia, float RaggioCoppie) {
    const double coppia = M();
    if (coppia == 0) return;
    PlottaArcoCoppia(x, y, CoppiaMax, bFreccia, RaggioCoppie, coppia);
}

// The arc starts straight below the centre, where the radius line ends, and sweeps half a turn for
// a couple equal to CoppiaMax. Callers pass a nonzero couple and a nonzero CoppiaMax.
void Nodo::PlottaArcoCoppia(double X0, double Y0, float CoppiaMax, float bFreccia, float raggio, double coppia) {
    PlottaLinea(X0, Y0, X0, Y0 - raggio, 1);
    float a1 = static_cast<float>(3 * PiGreco / 2);
    float a2 = static_cast<float>(3 * PiGreco / 2 + PiGreco * coppia / CoppiaMax);
    // A couple equal to CoppiaMax ends at 5π/2, which becomes π/2. One subtraction is enough while
    // the couple does not exceed CoppiaMax.
    if (a2 > 6.2831855f) a2 = static_cast<float>(a2 - 2 * PiGreco);
    // A negative couple sweeps backwards, so the ends are swapped to keep a1 as the start. At
    // -CoppiaMax/2 the arc runs from π to 3π/2, and its free end is now a1.
    if (coppia < 0) std::swap(a1, a2);
    PlottaArco(X0, Y0, raggio, a1, a2, 1);
    double angoloPunto, teta;
    if (coppia > 0) {
        angoloPunto = a2;
        teta = a2 + PiGreco;
    } else {
        angoloPunto = a1;
        teta = a1;
    }
    double dx = 0, dy = 0;
    PolareCartesiane(raggio, angoloPunto, dx, dy);
    // A head of size d is 2d long: its base lies on the arc's end.
    const double xp = X0 + dx + 2.0 * bFreccia * std::sin(teta);
    const double yp = Y0 + dy - 2.0 * bFreccia * std::cos(teta);
    PlottaPuntaFreccia(xp, yp, bFreccia, teta, false);
}

void Nodo::PlottaMasse(float MaxM, float Raggio) {
    // The larger of the two masses sets the circle, and negative values count as zero.
    const double m = std::max({0.0, MassX, MassY});
    if (m == 0) return;
    // The square root makes the circle's area proportional to the mass: a quarter of MaxM gives
    // half of Raggio.
    PlottaCerchio(x, y, Raggio * std::sqrt(m / MaxM), 1);
}

} // namespace brumak
