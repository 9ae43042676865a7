// Drawing of an element on the current target: the member as a line or as
// a band of its section, its number, release and spring symbols, plastic
// hinges, span-load arrows, the face-temperature figure, the deformed shape
// and the internal-force diagrams with their value labels. Geometry goes to
// the primitives in model coordinates, vertical scale 1.

#include "model/Elemento.h"

#include "common/Interpolazione.h"
#include "common/Messaggi.h"
#include "common/Shell.h"
#include "common/Unita.h"
#include "common/Vettori.h"
#include "graphics/Disegno.h"
#include "graphics/Simboli.h"
#include "graphics/Trasformazioni.h"
#include "model/FinestreModello.h"
#include "model/Modello.h"
#include "model/Property.h"
#include "model/StatoModello.h"
#include "model/VisualizzaModello.h"
#include "model/VisualizzaPlastico.h"

#include <algorithm>
#include <cmath>

namespace brumak {

namespace {

// Toolbar keys, built once: the toggles are read for every element drawn.
const QString SideBar = QStringLiteral("ToolbarSx");
const QString TopBar = QStringLiteral("ToolbarUp");
const QString TastoBeam = QStringLiteral("Beam");
const QString TastoElNumb = QStringLiteral("ElNumb");
const QString TastoElAttrib = QStringLiteral("ElAttrib");
const QString TastoTrussPl = QStringLiteral("TrussPl");
const QString TastoHinges = QStringLiteral("Hinges");

bool Premuto(const QString& toolbar, const QString& chiave) { return PulsantePremuto(toolbar, chiave); }

// The envelope is shown as one extra result case after the last solution: with nSoluzioni 3, cases
// 1 to 3 are plain results and case 4 is the envelope.
bool Inviluppo() { return Stato().iResultsCase > Stato().nSoluzioni; }

// Zero is a sign of its own here, so a load going from 0 to 5 counts as two different signs in
// PlottaCarichiSub and gets no shared arrow head.
int Segno(double v) { return (v > 0) - (v < 0); }

// A two-point polyline in the element frame, mapped to model coordinates.
void SegmentoTelaio(double a1, double b1, double a2, double b2, const Vettore<double>& M) {
    // M is the matrix that ImpostaRiferimentoElemento returns: its frame has the origin at the
    // start node and its first axis along the member.
    Vettore<double> x(1, 2), y(1, 2);
    TrasformaPunto(a1, b1, M, x(1), y(1));
    TrasformaPunto(a2, b2, M, x(2), y(2));
    PlottaPolilinea(2, x, y, 1);
}

// A negative ColoreSfondo gives one colour to all diagrams and returns before Ist is looked at, so
// an unknown Ist raises the message only on the other backgrounds.
int ColoreDiagramma(const QString& Ist) {
    if (Stato().ColoreSfondo < 0) return 7;
    if (Ist == QLatin1String("M")) return 1;
    if (Ist == QLatin1String("T")) return 5;
    if (Ist == QLatin1String("N")) return 3;
    MsgBox(QStringLiteral("Non valido in PltMNT"), vbOKOnly);
    return 0;
}

QString ConvertiUnitaAzione(double valore, const QString& Ist) {
    // The moment label has the opposite sign of the stored value, while PltMNT plots the ordinate
    // with the stored sign: a value of 12 is formatted as -12. An unknown Ist gives an empty
    // label.
    if (Ist == QLatin1String("M")) return FormatoMomento(-valore);
    if (Ist == QLatin1String("T") || Ist == QLatin1String("N")) return FormatoForza(valore);
    return QString();
}

} // namespace

// The property number is the colour; one that would vanish on the target's
// background is drawn in another colour (DXF and CAD keep the number).
int Elemento::ColoreElemento() const { return ColoreProprieta(iProperty); }

void Elemento::PlottaElemento() {
    try {
        if (!Premuto(SideBar, TastoBeam)) return;
        const auto& nodi = ListaNodi();
        const float x1 = static_cast<float>(nodi.Item(iStart)->x), y1 = static_cast<float>(nodi.Item(iStart)->y);
        const float x2 = static_cast<float>(nodi.Item(iEnd)->x), y2 = static_cast<float>(nodi.Item(iEnd)->y);
        ImpostaSpessore(2);
        // A selected or hovered member changes to a colour apart from its own.
        const int proprio = ColoreElemento();
        int colore = proprio;
        // The order sets the precedence: selection wins over hover, and hover over hidden. A
        // hidden member that is selected therefore keeps width 2 and the selection colour.
        if (Selezionato) {
            colore = ColoreSelezionato(proprio);
        } else if (Evidenziato) {
            colore = ColoreEvidenziato(proprio);
        } else if (Nascosto) {
            colore = ColoreVisibile(8);
            ImpostaSpessore(1);
        }
        ImpostaColore(colore);
        // This call has to follow ImpostaSpessore above, because it replaces that width to show
        // the plastic state. With truss true the member is drawn as a line, since the filled band
        // sets its own width of 1 and the highlight would be lost.
        bool truss = false;
        PlastTrussEvidenzia(truss);
        if (FinestreModello().ElementiPieniAttivo() && !truss) PlottaSezioneAltezze(x1, y1, x2, y2, colore);
        else PlottaLinea(x1, y1, x2, y2, 1);
        if (Premuto(SideBar, TastoElNumb) && !Nascosto) {
            const auto& s = Stato();
            PlottaTesto((x1 + x2) / 2.0 + s.OffsetTestoX, (y1 + y2) / 2.0 + s.OffsetTestoY, s.AltezzaTesto,
                        QString::number(iElemento), 1);
        }
        LuceSub();
        // A good drawing rearms the message. While the element keeps failing, only the first
        // failure opens a box, so repeated redraws don't stop the user each time.
        erroreDisegnoDetto_ = false;
    } catch (const std::exception&) {
        if (!erroreDisegnoDetto_)
            MsgBox(QStringLiteral("Error plotting element n. ") + QString::number(iElemento), vbInformation);
        erroreDisegnoDetto_ = true;
    }
}

// flag reports that the highlight applies to this member, not that it has yielded: it stays true
// when the result table has no column for the current case, and the caller then draws a plain line
// of unchanged width.
void Elemento::PlastTrussEvidenzia(bool& flag) {
    flag = false;
    const auto prop = PropertyEl();
    if (!prop) return;
    if (!Premuto(TopBar, TastoTrussPl) || prop->tipo == 0) return;
    flag = true;
    // Linear results hold no plastic table: the width stays.
    const int c = Stato().iResultsCase;
    const auto& DefPlTruss = PlasticheLettura().DefPlTruss;
    if (!DefPlTruss.Allocato() || c < DefPlTruss.LBound(2) || c > DefPlTruss.UBound(2)) return;
    switch (VisualizzaPlastico().PlDefType) {
    // Row 3 is the net deformation that DefPlCorrTruss builds from the other two: 0.002 more in
    // row 1 raises it by 0.002, and 0.001 more in the size of row 2 lowers it by 0.001. Positive
    // is drawn thin, negative thick, and zero keeps the width already set.
    case 0: {
        const double d = DefPlTruss(3, c);
        if (d > 0) ImpostaSpessore(1);
        else if (d < 0) ImpostaSpessore(5);
        break;
    }
    case 1:
        if (DefPlTruss(1, c) != 0) ImpostaSpessore(1);
        break;
    case 2:
        if (DefPlTruss(2, c) != 0) ImpostaSpessore(5);
        break;
    default:
        break;
    }
}

void Elemento::PlottaSezioneAltezze(float x1, float y1, float x2, float y2, int riempimento) {
    const auto prop = PropertyEl();
    // Without a property or section heights there is no band to build, so the member falls back to
    // its axis line, still in the caller's width and colour.
    if (!prop || prop->nAltezze == 0) {
        PlottaLinea(x1, y1, x2, y2, 1);
        return;
    }
    ImpostaSpessore(1);
    const double s = SinBeam, c = CosBeam;
    // A height h is measured square to the member, along (-sin, cos). On a horizontal member
    // running to the right, h = 0.2 moves a point by (0, 0.2); on one going straight up, by (-0.2,
    // 0).
    const auto ox = [&](double h) { return -h * s; };
    const auto oy = [&](double h) { return h * c; };
    // The first two heights bound the filled band and are both read as soon as nAltezze is not
    // zero; the further ones are drawn as lines inside the loop below.
    const double h1 = prop->Altezze(1), h2 = prop->Altezze(2);
    Vettore<double> X{x1 + ox(h2), x2 + ox(h2), x2 + ox(h1), x1 + ox(h1)};
    Vettore<double> Y{y1 + oy(h2), y2 + oy(h2), y2 + oy(h1), y1 + oy(h1)};
    // Corners 1 and 3 are opposite, so they are enough when the sides follow the axes. From (0, 0)
    // to (4, 0) with heights -0.3 and 0.3 they are (0, 0.3) and (4, -0.3). A sloping member needs
    // all four corners.
    if (y1 == y2 || x1 == x2) RettangoloPieno(X(1), Y(1), X(3), Y(3));
    else RiempiPoligono(4, X, Y);
    // The colour changes only after the fill; the outline and the remaining height lines share it,
    // so they stand out from the band.
    ImpostaColore(ColoreContornoSezione(riempimento));
    PolilineaChiusa(4, X, Y, 1);
    for (int k = 3; k <= prop->nAltezze; ++k) {
        const double h = prop->Altezze(k);
        PlottaLinea(x1 + ox(h), y1 + oy(h), x2 + ox(h), y2 + oy(h), 1);
    }
}

void Elemento::PlottaDeformata(int nPunti, double MoltiplicatoreDef, int& ErrCod) {
    ErrCod = 0;
    // No span, no shape of its own: its nodes show where it went.
    if (EstremiCoincidenti()) return;
    try {
        // This runs before the points are read from Disegno() below, and inside the try, so a
        // failure while computing the shape also ends in ErrCod -1 and not in an exception for the
        // caller.
        DeformElemento(nPunti, MoltiplicatoreDef, false);
        // Buffers shared by all elements and resized only when nPunti changes. Each call
        // overwrites the points it uses, so nothing may be kept in them between calls, and two
        // calls must not overlap.
        static Vettore<double> x, y;
        if (!x.Allocato() || x.UBound() != nPunti) {
            x.ReDim(1, nPunti);
            y.ReDim(1, nPunti);
        }
        const auto& d = Disegno();
        for (int i = 1; i <= nPunti; ++i) {
            x(i) = d.xDef(i);
            y(i) = d.yDef(i);
        }
        PlottaPolilinea(nPunti, x, y, 1);
        if (Inviluppo()) {
            for (int i = 1; i <= nPunti; ++i) {
                x(i) = d.xDefInv(i);
                y(i) = d.yDefInv(i);
            }
            PlottaPolilinea(nPunti, x, y, 1);
        }
    } catch (const std::exception&) {
        ErrCod = -1;
        MsgBox(QStringLiteral("Error in PlottaDeformata. Try absolute scale"), vbInformation);
    }
}

void Elemento::PlottaCarichi(double ScalaCarichi, float Dist, float bFreccia) {
    if (Nascosto) return;
    const double q1 = qEle(1), q2 = qEle(2), q3 = qEle(3), q4 = qEle(4);
    if (q1 == 0 && q2 == 0 && q3 == 0 && q4 == 0) return;
    // A load along no length has nowhere to be drawn.
    if (!LuceAggiornata()) return;
    // n is the number of intervals, at least 1, and gives n + 1 arrows. With Luce 5 and Dist 2,
    // 2.5 rounds to the even 2 in the default rounding mode, so n = 3 and four arrows are drawn.
    // Dist must not be zero.
    const int n = static_cast<int>(1 + std::nearbyint(Luce / Dist));
    const auto& nodi = ListaNodi();
    const auto& a = nodi.Item(iStart);
    const auto& b = nodi.Item(iEnd);
    const float dx = static_cast<float>((b->x - a->x) / n);
    const float dy = static_cast<float>((b->y - a->y) / n);
    // qEle holds the X load at the start and end, then the Y load at the start and end. Each pair
    // is drawn as its own row of arrows, and a pair of zeros draws none.
    PlottaCarichiSub(q1, q2, n, dx, dy, ScalaCarichi, bFreccia, true);
    PlottaCarichiSub(q3, q4, n, dx, dy, ScalaCarichi, bFreccia, false);
}

void Elemento::PlottaCarichiSub(double q1, double q2, int n, float dx, float dy, double ScalaCarichi, float bFreccia,
                                bool DirX) {
    if (q1 == 0 && q2 == 0) return;
    // The load varies linearly along the member: from 2 to 8 over n = 3 intervals dq is 2, and the
    // arrows carry 2, 4, 6 and 8.
    const double dq = (q2 - q1) / n;
    const auto& a = ListaNodi().Item(iStart);
    const double x0 = a->x, y0 = a->y;
    Vettore<double> X(1, 2), Y(1, 2), hx(1, 3), hy(1, 3);
    // Loads of one sign share one head, found once.
    const bool stessoSegno = Segno(q1) == Segno(q2);
    if (stessoSegno) {
        // The head is built on the larger end value, which is not zero here because a pair of
        // zeros has already returned, so the segment has a direction.
        const double qm = std::abs(q1) >= std::abs(q2) ? q1 : q2;
        X(1) = x0;
        Y(1) = y0;
        X(2) = DirX ? x0 - qm : x0;
        Y(2) = DirX ? y0 : y0 - qm;
        PuntaFrecciaSegmento(1, 0, 0, ScalaCarichi, 0, qm, X, Y, bFreccia, hx, hy);
    }
    double q = q1;
    // Positions are computed afresh from k, while q is carried forward by dq; the extra pass at n
    // + 1 puts an arrow on the end node.
    for (int k = 1; k <= n + 1; ++k) {
        const double px = x0 + (k - 1) * static_cast<double>(dx);
        const double py = y0 + (k - 1) * static_cast<double>(dy);
        X(1) = px;
        Y(1) = py;
        X(2) = DirX ? px - q : px;
        Y(2) = DirX ? py : py - q;
        if (stessoSegno)
            PlottaFreccia(1, 0, 0, ScalaCarichi, 0, q, X, Y, bFreccia, QString(), true, &hx, &hy);
        else
            PlottaFreccia(1, 0, 0, ScalaCarichi, 0, q, X, Y, bFreccia, QString(), true);
        q += dq;
    }
}

// Fills MatInv with the six coefficients that take element coordinates to model ones, resizing it,
// so callers may pass an empty vector. The other matrix, M, is needed only for the call. LuceSub
// comes first, before the sine and cosine are read.
void Elemento::ImpostaRiferimentoElemento(Vettore<double>& MatInv) {
    LuceSub();
    const double angolo = AngoloPolare(SinBeam, CosBeam);
    const auto& a = ListaNodi().Item(iStart);
    Vettore<double> M(1, 6);
    MatInv.ReDim(1, 6);
    MatriceRotoTraslazione(a->x, a->y, angolo, M, MatInv);
}

void Elemento::PlottaTemperatura(double ScalaTemperatura) {
    if (Nascosto) return;
    const double t1 = Temperatura(1), t2 = Temperatura(2);
    if (t1 == 0 && t2 == 0) return;
    // The figure stands across the member's direction: none without a length.
    if (EstremiCoincidenti()) return;
    // The segments below change the current colour, so the one in use for the loads is kept here
    // and put back at the end for whatever the caller draws next.
    const std::int32_t coloreCarichi = StatoDisegno().ColoreCorrente;
    Vettore<double> M;
    ImpostaRiferimentoElemento(M);
    // Half the depth of the figure: the text height, but no more than a sixth of the length. With
    // Luce 3 the limit is 0.5, so a short member doesn't get an oversized figure.
    const float d = static_cast<float>(std::min<double>(Stato().AltezzaTesto, Luce / 6));
    Vettore<float> X(1, 5), Y(1, 5);
    PlottaTemperaturaSub(d, ScalaTemperatura, X, Y);
    Vettore<double> xm(1, 5), ym(1, 5);
    for (int i = 1; i <= 5; ++i) TrasformaPunto(X(i), Y(i), M, xm(i), ym(i));
    const auto tratto = [&](int i, int j, int colore) {
        ImpostaColore(colore);
        PlottaLinea(xm(i), ym(i), xm(j), ym(j), 1);
    };
    const int c1 = t1 > 0 ? 1 : 5, c2 = t2 > 0 ? 1 : 5;
    // Points 1 and 2 lie on the cross line at midspan. From 2 through 3 to 4 the outline has the
    // colour of the first temperature, from 4 through 5 back to 1 that of the second, so the
    // change of colour falls on point 4.
    tratto(1, 2, 4);
    tratto(2, 3, c1);
    tratto(3, 4, c1);
    tratto(4, 5, c2);
    tratto(5, 1, c2);
    StatoDisegno().ColoreCorrente = coloreCarichi;
}

// Works in element coordinates and reads Luce, which PlottaTemperatura has refreshed through
// ImpostaRiferimentoElemento. ScalaTemperatura divides the temperatures and must not be zero.
void Elemento::PlottaTemperaturaSub(float d, double ScalaTemperatura, Vettore<float>& X, Vettore<float>& Y) {
    const double t1 = Temperatura(1), t2 = Temperatura(2);
    const double m = Luce / 2;
    X(1) = static_cast<float>(m);
    Y(1) = -d;
    X(2) = static_cast<float>(m);
    Y(2) = d;
    X(3) = static_cast<float>(m + t1 / ScalaTemperatura);
    Y(3) = d;
    X(5) = static_cast<float>(m + t2 / ScalaTemperatura);
    Y(5) = -d;
    // With equal signs, or one zero, point 4 is halfway between 3 and 5. With opposite signs it is
    // where their line crosses midspan: for 20 and -10 at scale 10 and m = 2, points (4, d) and
    // (1, -d) give Y(4) = -d/3. The opposite signs also keep the two abscissas apart for the
    // interpolation.
    if (t1 * t2 >= 0) {
        X(4) = (X(3) + X(5)) / 2;
        Y(4) = (Y(3) + Y(5)) / 2;
    } else {
        X(4) = static_cast<float>(m);
        Y(4) = static_cast<float>(yInterpola(m, X(3), Y(3), X(5), Y(5)));
    }
}

void Elemento::PlottaEndRel() {
    if (!Premuto(SideBar, TastoElAttrib) || !Premuto(SideBar, TastoBeam) || Nascosto) return;
    // The symbols lie along the member: none without a direction.
    if (EstremiCoincidenti()) return;
    Vettore<double> M;
    ImpostaRiferimentoElemento(M);
    // The limit of Luce / 6 keeps the symbols near their own ends: with Luce 3 they stand at most
    // at 0.5 and 2.5.
    const double Lung = std::min<double>(Stato().AltezzaTesto, Luce / 6);
    for (int i = 1; i <= 6; ++i)
        // Springs of any stiffness get the release symbol.
        if (EndRel_(i) != -1) PlottaEndRelSub(i, Lung, M);
}

// Releases 1 to 3 belong to the start and 4 to 6 to the end, in the same order: axial as two lines
// along the member, transverse as one line across it, rotation as a circle. So i = 5 draws the
// cross line at Luce - Lung.
void Elemento::PlottaEndRelSub(int i, double Lung, const Vettore<double>& MatInv) {
    ImpostaSpessore(2);
    ImpostaColore(4);
    const double xS = i <= 3 ? Lung : Luce - Lung;
    const int k = i <= 3 ? i : i - 3;
    const double ds = Stato().DimensioneSimbolo;
    switch (k) {
    case 1:
        SegmentoTelaio(xS - Lung / 2, ds, xS + Lung / 2, ds, MatInv);
        SegmentoTelaio(xS - Lung / 2, -ds, xS + Lung / 2, -ds, MatInv);
        break;
    case 2:
        SegmentoTelaio(xS, -Lung / 2, xS, Lung / 2, MatInv);
        break;
    default: {
        double xc = 0, yc = 0;
        TrasformaPunto(xS, 0, MatInv, xc, yc);
        PlottaCerchio(xc, yc, Stato().AltezzaTesto / 3.5, 1);
        break;
    }
    }
}

void Elemento::PlottaHinges() {
    if (!Premuto(TopBar, TastoHinges)) return;
    // Without a length the circles sit on the nodes themselves (Lung 0).
    LuceAggiornata();
    // A linear or truss-only result has no hinge table: nothing to show.
    const int c = Stato().iResultsCase;
    if (!TabellaCernierePresente(c)) return;
    const auto& HingeRot = PlasticheLettura().HingeRot;
    const float Lung = static_cast<float>(0.1 * Luce);
    // Rows 1 to 3 belong to the start and 4 to 6 to the end, so RotType 1 reads rows 2 and 5.
    // RotPlAcciEnd keeps positive increments in row 5 and negative ones in row 6, hence the
    // absolute values before the comparison with the legend.
    const int r = std::clamp(VisualizzaPlastico().RotType, 0, 2);
    const double rot1 = std::abs(HingeRot(r + 1, c));
    const double rot2 = std::abs(HingeRot(r + 4, c));
    ImpostaSpessore(2);
    const auto& nodi = ListaNodi();
    PlottaHingesSub(nodi.Item(iStart)->x, nodi.Item(iStart)->y, 1, Lung, rot1, true);
    PlottaHingesSub(nodi.Item(iEnd)->x, nodi.Item(iEnd)->y, -1, Lung, rot2, false);
}

void Elemento::PlottaHingesSub(double x, double y, double segno, float Lung, double rot, bool Start) {
    if (rot == 0) return;
    const auto& s = Stato();
    // segno is 1 at the start and -1 at the end, so both circles move inwards from their node, by
    // a tenth of the length.
    const double px = x + segno * Lung * CosBeam;
    const double py = y + segno * Lung * SinBeam;
    // With rising limits the classes cover all numbers, each upper limit included: for 0.01, 0.02
    // and 0.04, a rotation of 0.02 gets colour 3, 0.03 gets 2 and 0.05 gets 1. Colour 7 is left
    // only for a value that is not a number.
    int colore = 7;
    if (rot > s.LimiteSuperioreLegenda) colore = 1;
    if (rot > s.LimiteMedioLegenda && rot <= s.LimiteSuperioreLegenda) colore = 2;
    if (rot > s.LimiteInferioreLegenda && rot <= s.LimiteMedioLegenda) colore = 3;
    if (rot <= s.LimiteInferioreLegenda) colore = 4;
    ImpostaColore(colore);
    // The drawing window fills the circle in the class colour.
    if (SuperficieDisegno* finestra = StatoDisegno().OggettoCorrente) finestra->FillColor = ColoreRGB(colore);
    PlottaCerchio(px, py, s.AltezzaTesto / 4, 1);
    PlottaTesto(px, py, s.AltezzaTesto, QString::number(Start ? iHingeStart : iHingeEnd), 1);
}

void Elemento::PltMNT(int nPunti, double Scala, const QString& Ist) {
    // A diagram along no length would be one ordinate in no direction.
    if (Nascosto || EstremiCoincidenti()) return;
    CoordinateIntermedie(nPunti);
    const double angolo = AngoloPolare(SinBeam, CosBeam);
    const auto& a = ListaNodi().Item(iStart);
    const double c = std::cos(angolo), s = std::sin(angolo);
    // Point arrays kept between elements: every element of the model draws its diagram.
    static Vettore<double> xa, ya, X, Y;
    // Checking xa alone is enough because the four arrays are resized together; an array added
    // here must be resized in the same block.
    if (!xa.Allocato() || xa.UBound() != nPunti) {
        xa.ReDim(1, nPunti);
        ya.ReDim(1, nPunti);
        X.ReDim(1, nPunti);
        Y.ReDim(1, nPunti);
    }
    const auto& d = Disegno();
    // Turns each abscissa u and scaled value v into model coordinates: with u = 2 and v = 5 a
    // horizontal member gives (2, 5) from its start node, one going straight up gives (-5, 2). The
    // same steps then serve both envelope curves.
    const auto diagramma = [&](const Collezione<double>& valori) {
        for (int i = 1; i <= nPunti; ++i) {
            const double u = d.xDiag(i), v = Scala * valori(i);
            X(i) = a->x + c * u - s * v;
            Y(i) = a->y + s * u + c * v;
        }
        PlottaPolilinea(nPunti, X, Y, 1);
        for (int i = 1; i <= nPunti; ++i) {
            xa(i) = d.xInter(i);
            ya(i) = d.yInter(i);
        }
        PlottaLinee(nPunti, xa, ya, X, Y, 1);
        PlottaEtichette(X, Y, valori, Ist);
    };
    ImpostaColore(ColoreDiagramma(Ist));
    diagramma(d.yDiag);
    if (Inviluppo()) {
        ImpostaColore(ColoreDiagramma(Ist));
        diagramma(d.yDiagInv);
    }
}

void Elemento::PlottaEtichette(const Vettore<double>& X, const Vettore<double>& Y, const Collezione<double>& valMNT,
                               const QString& Ist) {
    const auto& s = Stato();
    // m is the index of the last point to label: a setting of 10 labels up to point 11. The arrays
    // passed in must hold at least m points.
    const int m = 1 + s.ImpostazioniDiagrammi(5).toInt();
    const int modo = s.ImpostazioniDiagrammi(6).toInt();
    const auto etichetta = [&](int i) {
        PlottaCerchio(X(i), Y(i), s.DimensioneSimbolo / 6, 1);
        PlottaTesto(X(i), Y(i), s.AltezzaTesto, ConvertiUnitaAzione(valMNT(i), Ist), 1);
    };
    // Mode 1 labels every point up to m and mode 2 only the two ends; another value leaves the
    // diagram without labels.
    if (modo == 1) {
        for (int i = 1; i <= m; ++i) etichetta(i);
    } else if (modo == 2) {
        etichetta(1);
        etichetta(m);
    }
}

} // namespace brumak
