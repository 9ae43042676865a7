// Editing and selection members of the element: reverse, move, copy,
// subdivide, the picking distance and the rectangle selection. They change
// the model only; the caller takes the undo snapshot and redraws.

#include "model/Elemento.h"

#include "graphics/GeometriaPoligoni.h"
#include "model/Modello.h"
#include "model/ModoSelezione.h"
#include "model/StatoModello.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brumak {

// Elements refer to their ends by index into the shared node list, so reversing one swaps two
// indices, and subdividing appends nodes and elements without renumbering those already there. The
// qEle and Temperatura accessors take no load case, so loops that use them first set the current
// case in Stato(). Subdivision saves the loads and end releases, shortens this element into part
// 1, then appends the other parts in order up to the old end node. Rectangle selection toggles the
// flag, and its crossing test leaves enclosed elements to the enclosure test.
void Elemento::ReverseElemento() {
    std::swap(iStart, iEnd);
    for (int i = 1; i <= 3; ++i) std::swap(EndRel_(i), EndRel_(i + 3));

    // In the reversed frame local x and y point the other way; rotations keep their sense.
    if (Iperstat_.Allocato()) {
        // The columns visited are clamped to both the solution count and the bounds of the array,
        // as the two may differ.
        const int ultima = std::min(Stato().nSoluzioni, Iperstat_.UBound(2));
        for (int c = std::max(1, Iperstat_.LBound(2)); c <= ultima; ++c) {
            // The start values are saved because the next three lines overwrite them. A column
            // (10, 4, 2, -10, -4, 6) becomes (10, 4, 6, -10, -4, 2).
            const double N1 = Iperstat_(1, c), V1 = Iperstat_(2, c), M1 = Iperstat_(3, c);
            Iperstat_(1, c) = -Iperstat_(4, c);
            Iperstat_(2, c) = -Iperstat_(5, c);
            Iperstat_(3, c) = Iperstat_(6, c);
            Iperstat_(4, c) = -N1;
            Iperstat_(5, c) = -V1;
            Iperstat_(6, c) = M1;
        }
    }
    if (CarichiPresenti())
        for (int k = 1; k <= Stato().nLoadCases; ++k) Carico(k).ReverseqEle();
}

// Gives the perpendicular distance only where the point projects onto the element, otherwise the
// distance from its midpoint. With ends (0,0) and (4,0), point (1,3) gives 3; point (5,0) projects
// beyond the end and also gives 3, measured from (2,0).
double Elemento::DistanzaPunto(double x, double y) const {
    const auto& nodi = ListaNodi();
    const Nodo& a = *nodi.Item(iStart);
    const Nodo& b = *nodi.Item(iEnd);
    const double xm = (a.x + b.x) / 2, ym = (a.y + b.y) / 2;
    const double alMezzo = std::hypot(x - xm, y - ym);
    if (ToggleNodoAttivo()) return alMezzo;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double L = std::hypot(dx, dy);
    // Coincident ends have no direction, and the divisions by L below would fail.
    if (L == 0) return alMezzo;
    const double ascissa = ((x - a.x) * dx + (y - a.y) * dy) / L;
    if (ascissa < 0 || ascissa > L) return alMezzo;
    return std::abs((y - a.y) * dx - (x - a.x) * dy) / L;
}

// Hands the selection over to the two end nodes. They are set, not toggled, so a node shared by
// two selected elements stays marked.
void Elemento::Muovi() {
    Selezionato = false;
    const auto& nodi = ListaNodi();
    nodi.Item(iStart)->Selezionato = true;
    nodi.Item(iEnd)->Selezionato = true;
}

bool Elemento::Copia(double dx, double dy) {
    auto& nodi = ListaNodi();
    auto& elementi = ListaElementi();
    int nuovoStart = 0, nuovoEnd = 0;
    nodi.Item(iStart)->Copia(dx, dy, nuovoStart, false);
    nodi.Item(iEnd)->Copia(dx, dy, nuovoEnd, false);
    // On this exit no element is added and the source keeps its selection, though both node copies
    // have already been requested.
    if (elementi.ElementoIJesistente(nuovoStart, nuovoEnd, true)) return false;

    auto E = std::make_shared<Elemento>();
    E->iStart = nuovoStart;
    E->iEnd = nuovoEnd;
    E->iProperty = iProperty;
    // Taken before Add, so the number matches the position the copy will have in the list.
    E->iElemento = elementi.Count() + 1;
    E->kStart = kStart;
    E->kEnd = kEnd;
    E->Luce = Luce;
    E->iElemDrain = iElemDrain;
    E->iGrpElemDrain = iGrpElemDrain;
    CopiaCarichi(*E);
    E->EndRel(EndRel_);
    elementi.Add(E);
    Selezionato = false;
    return true;
}

void Elemento::CopiaCarichi(Elemento& E) {
    GuardiaLoadCase guardia;
    for (int k = 1; k <= Stato().nLoadCases; ++k) {
        Stato().iLoadCase = k;
        for (int i = 1; i <= 4; ++i) E.qEle(i, qEle(i));
        for (int i = 1; i <= 2; ++i) E.Temperatura(i, Temperatura(i));
    }
}

bool Elemento::Dividi(int nDiv) {
    // One part would put a node on the end node and leave a zero-length element.
    if (nDiv < 2) return false;
    // No length to share out: refused before anything is added.
    if (EstremiCoincidenti()) return false;
    auto& s = Stato();
    auto& nodi = ListaNodi();
    auto& elementi = ListaElementi();

    const int nCasi = s.nLoadCases;
    // Rows are load cases. The copy is needed because part 1 is this same element, whose own loads
    // are overwritten before the later parts read theirs.
    Matrice<double> Q, T;
    if (nCasi > 0) {
        Q.ReDim(1, nCasi, 1, 4);
        T.ReDim(1, nCasi, 1, 2);
        GuardiaLoadCase guardia;
        for (int c = 1; c <= nCasi; ++c) {
            s.iLoadCase = c;
            for (int i = 1; i <= 4; ++i) Q(c, i) = qEle(i);
            for (int i = 1; i <= 2; ++i) T(c, i) = Temperatura(i);
        }
    }

    // Part 1 keeps the start releases, the last part the end releases.
    Vettore<double> R = EndRel_;
    for (int i = 1; i <= 3; ++i) R(i) = -1;
    for (int i = 4; i <= 6; ++i) EndRel_(i) = -1;

    // iEnd is about to point to the first new node, and the last part still has to reach the
    // original one.
    const int vecchioEnd = iEnd;
    CoordinateIntermedie(nDiv + 1);

    AggiungiNodoIntermedio(std::make_shared<Nodo>(), 2);
    iEnd = nodi.Count();
    DividiCarichi(*this, Q, T, nDiv, 1);
    Selezionato = false;
    LuceSub();

    // Stations 1 and nDiv + 1 are the existing ends, so new nodes go at 2 to nDiv. With nDiv = 4
    // there are three new nodes, this loop makes parts 2 and 3, and with nDiv = 2 it does not run.
    for (int stazione = 3; stazione <= nDiv; ++stazione) {
        AggiungiNodoIntermedio(std::make_shared<Nodo>(), stazione);
        auto E = std::make_shared<Elemento>();
        AggiungiElementoParte(E);
        DividiCarichi(*E, Q, T, nDiv, stazione - 1);
        E->LuceSub();
    }

    auto ultimo = std::make_shared<Elemento>();
    // The node added last is the one at station nDiv, where the final part begins.
    ultimo->iStart = nodi.Count();
    ultimo->iEnd = vecchioEnd;
    ultimo->iProperty = iProperty;
    ultimo->iElemento = elementi.Count() + 1;
    ultimo->LuceSub();
    ultimo->EndRel(R);
    DividiCarichi(*ultimo, Q, T, nDiv, nDiv);
    elementi.Add(ultimo);
    return true;
}

// Gives part k its stretch of the linear load, while temperatures pass unchanged. For end values
// 10 and 22 with nDiv = 4 the step is 3, so part 3 runs from 16 to 19, meeting its neighbours
// without a jump.
void Elemento::DividiCarichi(Elemento& E, const Matrice<double>& Q, const Matrice<double>& T, int nDiv, int k) {
    auto& s = Stato();
    GuardiaLoadCase guardia;
    for (int c = 1; c <= s.nLoadCases; ++c) {
        s.iLoadCase = c;
        const double passoX = (Q(c, 2) - Q(c, 1)) / nDiv;
        const double passoY = (Q(c, 4) - Q(c, 3)) / nDiv;
        E.qEle(1, Q(c, 1) + (k - 1) * passoX);
        E.qEle(2, Q(c, 1) + k * passoX);
        E.qEle(3, Q(c, 3) + (k - 1) * passoY);
        E.qEle(4, Q(c, 3) + k * passoY);
        E.Temperatura(1, T(c, 1));
        E.Temperatura(2, T(c, 2));
    }
}

void Elemento::AggiungiNodoIntermedio(const std::shared_ptr<Nodo>& nodo, int stazione) {
    nodo->x = Disegno().xInter(stazione);
    nodo->y = Disegno().yInter(stazione);
    nodo->iNodo = ListaNodi().Count() + 1;
    ListaNodi().Add(nodo);
}

// Joins the last two nodes of the list, so the part's end node must be added just before this
// call.
void Elemento::AggiungiElementoParte(const std::shared_ptr<Elemento>& E) {
    const int n = ListaNodi().Count();
    E->iStart = n - 1;
    E->iEnd = n;
    E->iProperty = iProperty;
    E->iElemento = ListaElementi().Count() + 1;
    ListaElementi().Add(E);
}

void Elemento::SelezionaElemento() {
    Selezionato = !Selezionato;
    PlottaElemento();
}

void Elemento::SelezioneRettangolareEvidenzia(const Vettore<double>& xR, const Vettore<double>& yR,
                                              const Vettore<double>& xx, const Vettore<double>& yy) {
    // Only when the first corner lies to the right of the second do crossing elements count too.
    if (xR(1) > xR(2)) IntersecaRettangolo(xx, yy);
    const auto& nodi = ListaNodi();
    const Nodo& a = *nodi.Item(iStart);
    const Nodo& b = *nodi.Item(iEnd);
    if (PuntoNelRettangolo(xR, yR, a.x, a.y, 0) && PuntoNelRettangolo(xR, yR, b.x, b.y, 0)) Selezionato = !Selezionato;
}

void Elemento::IntersecaRettangolo(const Vettore<double>& xx, const Vettore<double>& yy) {
    const auto& nodi = ListaNodi();
    const Nodo& a = *nodi.Item(iStart);
    const Nodo& b = *nodi.Item(iEnd);
    // Members that plainly cannot cross are settled first: the exact test
    // below is the costly part of a selection over a large frame.
    double xMin = xx(1), xMax = xx(1), yMin = yy(1), yMax = yy(1);
    for (int i = 2; i <= 5; ++i) {
        xMin = std::min(xMin, xx(i));
        xMax = std::max(xMax, xx(i));
        yMin = std::min(yMin, yy(i));
        yMax = std::max(yMax, yy(i));
    }
    // The comparisons are strict, so an element that just touches the bounds still goes on to the
    // exact test.
    if (std::max(a.x, b.x) < xMin || std::min(a.x, b.x) > xMax || std::max(a.y, b.y) < yMin ||
        std::min(a.y, b.y) > yMax)
        return;
    // Both ends strictly inside: the member cannot reach the outline.
    auto dentro = [&](const Nodo& n) { return xMin < n.x && n.x < xMax && yMin < n.y && n.y < yMax; };
    // The caller toggles enclosed elements itself; a toggle here as well would cancel that one.
    if (dentro(a) && dentro(b)) return;
    Vettore<double> xi, yi;
    Vettore<int> lati;
    int nInt = 0;
    if (IntersezioniSegmentoPoligonale(Vettore<double>{a.x, b.x}, Vettore<double>{a.y, b.y}, xx, yy, 5, xi, yi, nInt,
                                       lati, true))
        Selezionato = !Selezionato;
}

} // namespace brumak
