/*
 * Turns the model's current result set into the texts, rows and numbers of a query window, and
 * finds the node or element with the smallest or largest value. Most calls take one node or
 * element, ask it for values, apply the display sign and pass the result to a unit formatter. The
 * searches gather candidates from the whole model into vectors and share one minimum and maximum
 * scan, whose position is turned back into a node or element number. The result case in the shared
 * state decides between single values and envelope pairs. Diagram calls first make an element
 * compute a diagram, then read it back.
 */
#include "results/Peek.h"

#include "common/FormatoNumeri.h"
#include "common/Unita.h"
#include "graphics/Trasformazioni.h"
#include "model/InviluppoModello.h"
#include "model/Modello.h"
#include "model/ModoSelezione.h"
#include "model/Properties.h"
#include "model/StatoModello.h"

#include <cmath>
#include <exception>
#include <utility>

namespace brumak {

namespace {

// Result sets 1 to nSoluzioni are real solutions and anything above stands for the envelope: with
// nSoluzioni 3, case 3 is a single result and case 4 is the envelope.
bool InviluppoMostrato() {
    const auto& s = Stato();
    return s.iResultsCase > s.nSoluzioni;
}

// The trailing space is part of the label, as in the literal "R (rad) " used for rotations, so
// rows with and without a formatted unit end alike.
QString Etichetta(const char* testo, const QString& unita) {
    return QString::fromLatin1(testo) + QLatin1Char(' ') + unita + QLatin1Char(' ');
}

// Count of points, numbered from 1, so loops over a diagram run up to and including this value.
// The same constant must go to DiagrammaEl and to the calls that read its points back.
constexpr int PuntiDiagramma = 101;

// Shear is "T" for the element's own calls although it is shown as V. A k other than 0 or 1 gives
// the moment.
const char* TipoDiagramma(int k) { return k == 0 ? "N" : k == 1 ? "T" : "M"; }

} // namespace

QString TitoloPeek(int tipoAnalisi) {
    // Indexed directly by the analysis type, so the order of the names must follow the type codes
    // 0 to 9. A code outside that range leaves the title at its prefix.
    static const char* nomi[] = {"Linear Static",       "Linear Buckling", "Second Order Static", "Natural Frequency",
                                 "Spectral Response",   "Linear Dynamic",  "Non Linear Dynamic",  "PushOver",
                                 "Non Linear Static",   "Envelope"};
    QString t = QStringLiteral("Peek: ");
    if (tipoAnalisi >= 0 && tipoAnalisi <= 9) t += QString::fromLatin1(nomi[tipoAnalisi]);
    return t;
}

bool ReazioniPeekDisponibili(int tipoAnalisi) {
    return tipoAnalisi != AnalisiFrequenze && tipoAnalisi != AnalisiStaticaNonLineare;
}

// For example (-5, 8) becomes (8, -5), while (-4, 4) stays as it is because the comparison is
// strict.
void OrdinaCoppiaPerModulo(double& primo, double& secondo) {
    if (std::abs(secondo) > std::abs(primo)) std::swap(primo, secondo);
}

QString TestoValore(double primo, double secondo, bool inviluppo, Formattatore f) {
    QString t = f(primo, -1);
    if (inviluppo) t += QStringLiteral("; ") + f(secondo, -1);
    return t;
}

namespace {

// Envelope pairs of a node are shown larger magnitude first, so -3 and 9 read "9; -3". Element end
// forces differ: TestoAzioneEstremo keeps the minimum first.
QString TestoNodo(const ValoreRisultato& v, Formattatore f) {
    if (!v.Inviluppo) return f(v.Valore, -1);
    double a = v.Coppia(1), b = v.Coppia(2);
    OrdinaCoppiaPerModulo(a, b);
    return TestoValore(a, b, true, f);
}

} // namespace

QVector<RigaPeek> GrigliaNodo(Nodo& n, bool reazioni, bool* errore) {
    QVector<RigaPeek> righe;
    if (errore) *errore = false;
    const QString lu = UnitaLunghezzaLabel(true);
    try {
        if (reazioni) {
            // The value is computed before the row is appended, so a node call that throws adds no
            // half-filled row. Control then goes to the handler, and the rows already appended are
            // still returned.
            righe.append({Etichetta("FX", UnitaForzaLabel(true)), TestoNodo(n.Reazione(0), FormatoForza)});
            righe.append({Etichetta("FY", UnitaForzaLabel(true)), TestoNodo(n.Reazione(1), FormatoForza)});
            righe.append({Etichetta("M", UnitaMomentoLabel(true)), TestoNodo(n.Reazione(2), FormatoMomento)});
        } else {
            righe.append({Etichetta("DX", lu), TestoNodo(n.SnX(), FormatoLunghezza)});
            righe.append({Etichetta("DY", lu), TestoNodo(n.SnY(), FormatoLunghezza)});
            righe.append({QStringLiteral("R (rad) "), TestoNodo(n.SnR(), FormatoAdimensionale)});
        }
        righe.append({Etichetta("x", lu), FormatoLunghezza(n.x)});
        righe.append({Etichetta("y", lu), FormatoLunghezza(n.y)});
    } catch (const std::exception&) {
        if (errore) *errore = true;
    }
    return righe;
}

// ---------------------------------------------------------------- end forces

QString FormatoAzioneEstremo(int k, double v) {
    // Forces 1 to 3 belong to the start and 4 to 6 to the end, in the order N, V, M. The sign
    // flips for 1, 3 and 5, so a stored N of -12 at the start is shown as 12. CercaEstremiBeam
    // repeats this rule in its factors, and the two must change together.
    switch (k) {
    case 1: return FormatoForza(-v);
    case 2: return FormatoForza(v);
    case 3: return FormatoMomento(-v);
    case 4: return FormatoForza(v);
    case 5: return FormatoForza(-v);
    case 6: return FormatoMomento(v);
    default: return QString();
    }
}

double ValoreAzioneEstremo(Elemento& el, int k, double& massimo, bool& inviluppo) {
    const ValoreRisultato v = el.Iperstat(k);
    inviluppo = v.Inviluppo;
    massimo = v.Massimo();
    return v.Minimo();
}

QString TestoAzioneEstremo(Elemento& el, int k) {
    // Checked before the element is asked, so Iperstat is never called from here with an index
    // outside 1 to 6.
    if (k < 1 || k > 6) return QString();
    double massimo = 0;
    bool inviluppo = false;
    const double minimo = ValoreAzioneEstremo(el, k, massimo, inviluppo);
    QString t = FormatoAzioneEstremo(k, minimo);
    // The sign rule is applied after minimum and maximum are chosen. With k = 1, a stored minimum
    // of -5 and maximum of 8, the cell reads 5 and then -8, so the first number shown can be the
    // larger one.
    if (inviluppo) t += QStringLiteral("; ") + FormatoAzioneEstremo(k, massimo);
    return t;
}

namespace {

// The eight label cells shared by the end-force grid.
QVector<RigaPeek> EtichetteBeam() {
    const QString f = UnitaForzaLabel(true), m = UnitaMomentoLabel(true);
    QVector<RigaPeek> r;
    // Row layout that the callers index into: headings at 0 and 4, start forces at 1 to 3, end
    // forces at 5 to 7.
    for (int estremo = 0; estremo < 2; ++estremo) {
        r.append({QString::fromLatin1(estremo == 0 ? "iStart" : "iEnd"), QString()});
        r.append({Etichetta("N", f), QString()});
        r.append({Etichetta("V", f), QString()});
        r.append({Etichetta("M", m), QString()});
    }
    return r;
}

// An element may refer to a property number that is not in the list. The grids then stop at their
// labels and ask the element for nothing.
bool ProprietaPresente(const Elemento& el) { return ListaProperties().Item(el.iProperty) != nullptr; }

} // namespace

QVector<RigaPeek> GrigliaBeam(Elemento& el) {
    QVector<RigaPeek> r = EtichetteBeam();
    if (!ProprietaPresente(el)) return r;
    try {
        // The index skips the heading of the second end: k = 3 goes to row 3, k = 4 to row 5 and k
        // = 6 to row 7.
        for (int k = 1; k <= 6; ++k) r[k <= 3 ? k : k + 1].valore = TestoAzioneEstremo(el, k);
    } catch (const std::exception&) {
        // One failing force empties the whole column, so a grid never mixes values read before the
        // error with blanks after it.
        for (auto& riga : r) riga.valore.clear();
    }
    return r;
}

QVector<RigaPeek> GrigliaRilasci(Elemento& el) {
    const QString l = UnitaLunghezzaLabel(true);
    QVector<RigaPeek> r;
    for (int estremo = 0; estremo < 2; ++estremo) {
        r.append({QString::fromLatin1(estremo == 0 ? "iStart" : "iEnd"), QString()});
        r.append({Etichetta("Trans. 1", l), QString()});
        r.append({Etichetta("Trans. 2", l), QString()});
        r.append({QStringLiteral("Rot. 3 (rad) "), QString()});
    }
    if (!ProprietaPresente(el)) return r;
    try {
        Vettore<double> d(1, 6);
        // Zeroed first so that components MolleDeformazioni does not write are shown as zero.
        for (int k = 1; k <= 6; ++k) d(k) = 0;
        el.MolleDeformazioni(d);
        for (int k = 1; k <= 6; ++k) {
            // Components 3 and 6 are rotations in radians and take the dimensionless format; the
            // other four are lengths and are converted to the display unit.
            const bool rotazione = k == 3 || k == 6;
            r[k <= 3 ? k : k + 1].valore = rotazione ? FormatoAdimensionale(d(k)) : FormatoLunghezza(d(k));
        }
    } catch (const std::exception&) {
        // The envelope has no release deformations: the grid keeps its labels only.
    }
    return r;
}

DatiElementoPeek DatiElemento(const Elemento& el) {
    DatiElementoPeek d;
    d.nodi = QStringLiteral("[%1,%2]").arg(el.iStart).arg(el.iEnd);
    d.lunghezza = FormatoLunghezza(el.Luce) + QLatin1Char(' ') + UnitaLunghezzaLabel();
    d.proprieta = QString::number(el.iProperty);
    if (const auto p = ListaProperties().Item(el.iProperty)) d.proprieta += QStringLiteral(": ") + p->NomeProp;
    return d;
}

QString TestoDrift(Elemento& el) {
    return FormatoNumeroLarghezza(4, 10, el.DriftFunz(true)) + QStringLiteral(" %");
}

EstremiNVM TestiMinMaxNVM(Elemento& el) {
    EstremiNVM t;
    const QString lu = UnitaLunghezzaLabel();
    const auto testo = [&](const char* testa, const QString& valore, const QString& unita, double x) {
        return QString::fromLatin1(testa) + valore + QLatin1Char(' ') + unita + QStringLiteral(" (") +
               FormatoLunghezza(x) + QLatin1Char(' ') + lu + QLatin1Char(')');
    };
    for (int k = 0; k < 3; ++k) {
        // AzioneInternaMinMax is not told which force is wanted, so DiagrammaEl has to run just
        // before it for the same kind.
        el.DiagrammaEl(PuntiDiagramma, QString::fromLatin1(TipoDiagramma(k)));
        double vMin = 0, vMax = 0, xMin = 0, xMax = 0;
        el.AzioneInternaMinMax(PuntiDiagramma, vMin, vMax, xMin, xMax, false, 1);
        if (k < 2) {
            t.minimo[k] = testo("Min: ", FormatoForza(vMin), UnitaForzaLabel(), xMin);
            t.massimo[k] = testo("Max: ", FormatoForza(vMax), UnitaForzaLabel(), xMax);
        } else {
            // The shown moment is minus the diagram's: its minimum is minus the diagram maximum.
            t.minimo[k] = testo("Min: ", FormatoMomento(-vMax), UnitaMomentoLabel(), xMax);
            // With a diagram going from -30 at xMin to 10 at xMax, the labels read Min -10 at xMax
            // and Max 30 at xMin: the abscissae swap together with the values.
            t.massimo[k] = testo("Max: ", FormatoMomento(-vMin), UnitaMomentoLabel(), xMin);
        }
    }
    return t;
}

// ---------------------------------------------------------------- at an abscissa

double LeggiAscissaX(QString& testo, double L) {
    // The text is replaced before the conversion, so LeggeLunghezza only receives text that passed
    // the numeric test. Since testo is a reference, the caller can write the corrected text back
    // to its box.
    if (!ValoreNumerico(QVariant(testo))) testo = QStringLiteral("0");
    double x = LeggeLunghezza(testo);
    if (x < 0) {
        testo = QStringLiteral("0");
        x = 0;
    } else if (x > L) {
        // x takes the exact span while the text is rounded, so the returned number is the one to
        // calculate with, not the text read again.
        x = L;
        testo = FormatoLunghezza(L, 3);
    }
    return x;
}

double ValoreAzioneX(Elemento& el, double x, const QString& tipo, double& secondo, bool& inviluppo) {
    double primo = el.AzIntX(x, tipo, secondo);
    inviluppo = InviluppoMostrato();
    // Outside the envelope no ordering takes place, and secondo stays as AzIntX left it;
    // TestoValore then ignores it.
    if (inviluppo) OrdinaCoppiaPerModulo(primo, secondo);
    return primo;
}

QString TestoAzioneX(Elemento& el, double x, const QString& tipo) {
    double secondo = 0;
    bool inviluppo = false;
    double primo = ValoreAzioneX(el, x, tipo, secondo, inviluppo);
    // Negating after the ordering keeps the larger magnitude first: the pair 8 and -5 is shown as
    // -8 and 5.
    if (tipo == QLatin1String("M")) return TestoValore(-primo, -secondo, inviluppo, FormatoMomento);
    return TestoValore(primo, secondo, inviluppo, FormatoForza);
}

QVector<QString> TestiValoriX(Elemento& el, double x) {
    const QString f = UnitaForzaLabel();
    return {QStringLiteral("N(x) = ") + TestoAzioneX(el, x, QStringLiteral("N")) + QLatin1Char(' ') + f,
            QStringLiteral("V(x) = ") + TestoAzioneX(el, x, QStringLiteral("T")) + QLatin1Char(' ') + f,
            QStringLiteral("M(x) = ") + TestoAzioneX(el, x, QStringLiteral("M")) + QLatin1Char(' ') +
                UnitaMomentoLabel()};
}

TestiSigma TestiSigmaX(Elemento& el, double x, bool usaN, bool usaM) {
    double sup = 0, inf = 0, sup2 = 0, inf2 = 0;
    // Both fibres come from one call. Unlike the internal forces, their envelope pairs are shown
    // in the order CalcolaSigma returns them, without ordering by magnitude.
    el.CalcolaSigma(x, usaN, usaM, sup, inf, sup2, inf2);
    const bool inviluppo = InviluppoMostrato();
    const QString u = QLatin1Char(' ') + UnitaTensioneLabel();
    return {QStringLiteral(" sup = ") + TestoValore(sup, sup2, inviluppo, FormatoTensione) + u,
            QStringLiteral(" inf = ") + TestoValore(inf, inf2, inviluppo, FormatoTensione) + u};
}

DiagrammaPeek DiagrammaPeekEl(Elemento& el, int k) {
    DiagrammaPeek d;
    // Fills the element's drawing points, which Disegno() then hands back; another diagram call on
    // the same element in between would change what is copied. The ordinates keep the element's
    // sign, moments included.
    el.DiagrammaEl(PuntiDiagramma, QString::fromLatin1(TipoDiagramma(k)));
    d.L = el.Luce;
    d.inviluppo = InviluppoMostrato();
    double h = 0;
    const auto& punti = el.Disegno();
    for (int i = 1; i <= PuntiDiagramma; ++i) {
        d.x.push_back(punti.xDiag(i));
        d.y.push_back(punti.yDiag(i));
        // The height is the largest magnitude over both envelope branches, so the two can be drawn
        // to one scale.
        h = std::max(h, std::abs(punti.yDiag(i)));
        if (d.inviluppo) {
            d.y2.push_back(punti.yDiagInv(i));
            h = std::max(h, std::abs(punti.yDiagInv(i)));
        }
    }
    // A height of 1 for a flat diagram keeps h usable as a divisor when ordinates are scaled.
    d.h = h == 0 ? 1 : h;
    return d;
}

// ---------------------------------------------------------------- searches

void CercaMinMaxCollezioni(int assoluto, const std::vector<double>& coll, const std::vector<double>& coll2,
                           bool inviluppo, int& pMin, int& pMax) {
    pMin = pMax = 0;
    const bool abs = assoluto != 0;
    double vMin = InfinitoSingolo, vMax = -InfinitoSingolo;
    // Strict comparisons against running extremes make the first of equal candidates win, and a
    // NaN never wins. For {-7, 3} the signed scan gives pMin 1 and pMax 2; by absolute value it
    // gives pMin 2 and pMax 1.
    const auto scorri = [&](const std::vector<double>& c) {
        const int n = static_cast<int>(c.size());
        for (int i = 0; i < n; ++i) {
            const double a = abs ? std::abs(c[i]) : c[i];
            if (a < vMin) {
                vMin = a;
                pMin = i + 1;
            }
            if (a > vMax) {
                vMax = a;
                pMax = i + 1;
            }
        }
    };
    scorri(coll);
    // The extremes carry over from the first list but positions restart at 1, so a win by the
    // third entry of coll2 gives 3. The two lists must therefore describe the same candidates in
    // the same order.
    if (inviluppo) scorri(coll2);
}

int CercaMinMaxBeam(int indice, const std::vector<double>& coll, const std::vector<double>& coll2, int assoluto) {
    int pMin = 0, pMax = 0;
    CercaMinMaxCollezioni(assoluto, coll, coll2, InviluppoMostrato() && !coll2.empty(), pMin, pMax);
    const int p = indice == 0 ? pMin : pMax;
    // Maps a candidate position to its element, rounding up: positions 1 and 2 give element 1, 3
    // and 4 give element 2, and 0 stays 0 for nothing found.
    return p / 2 + p % 2;
}

std::vector<ValoreRisultato> ReazioniNodi(int Ist) {
    auto& s = Stato();
    const int nNodi = ListaNodi().Count();
    // One result set: minus the nodal load, plus every element end at the node.
    const auto caso = [&](std::vector<double>& R) {
        R.assign(nNodi, 0.0);
        // Nodal loads exist only for load cases up to nLoadCases; for a higher iLoadCase the sum
        // holds the element contributions alone.
        if (s.iLoadCase <= s.nLoadCases)
            for (int i = 1; i <= nNodi; ++i) {
                Nodo& n = *ListaNodi()(i);
                // The reaction is what the element ends need beyond the applied load. With a load
                // Fy of -10 and element ends adding up to 5, the result is 10 + 5 = 15.
                R[i - 1] = Ist == 0 ? -n.Fx() : Ist == 1 ? -n.Fy() : -n.M();
            }
        for (const auto& el : ListaElementi()) {
            R[el->iStart - 1] += el->ReazioneEl(el->iStart, Ist);
            // An element whose two ends are the same node is counted once. Node numbers start at
            // 1, hence the shift into the zero-based vector.
            if (el->iEnd != el->iStart) R[el->iEnd - 1] += el->ReazioneEl(el->iEnd, Ist);
        }
    };
    std::vector<ValoreRisultato> risultato(nNodi);
    std::vector<double> R;
    if (s.iResultsCase <= s.nSoluzioni) {
        caso(R);
        for (int i = 0; i < nNodi; ++i) risultato[i] = ValoreRisultato::Singolo(R[i]);
        return risultato;
    }
    // One row per node and one column per solution, because the envelope needs the values of one
    // node over all solutions while caso yields all nodes of one solution. The sizes are kept at 1
    // or more so the bounds stay valid for an empty model.
    Matrice<double> tutti(1, nNodi > 0 ? nNodi : 1, 1, std::max(s.nSoluzioni, 1));
    {
        // The loop below overwrites the shared case numbers. The guard is confined to this block,
        // so it ends before the combination step.
        GuardiaCasi guardia;
        for (int k = 1; k <= s.nSoluzioni; ++k) {
            // Both numbers are set before caso runs, since it works on the current case in the
            // shared state rather than on an argument.
            s.iLoadCase = k;
            s.iResultsCase = k;
            caso(R);
            for (int i = 0; i < nNodi; ++i) tutti(i + 1, k) = R[i];
        }
    }
    Vettore<double> v(1, std::max(s.nSoluzioni, 1));
    for (int i = 1; i <= nNodi; ++i) {
        for (int k = 1; k <= s.nSoluzioni; ++k) v(k) = tutti(i, k);
        double minimo = 0, massimo = 0;
        // Combines the solutions of one node into its minimum and maximum, using the factor sets
        // that belong to the analysis type.
        InviluppoCombinazione(v, minimo, massimo, s.TipoAnalisi, s.FattoriInviluppo, s.nInviluppo,
                              s.FattoriInviluppo9, s.nInviluppo9);
        risultato[i - 1] = ValoreRisultato::DaCoppia(minimo, massimo);
    }
    return risultato;
}

int CercaNodoPeek(int riga, bool reazioni, int assoluto, int indice) {
    const int n = ListaNodi().Count();
    if (n == 0) return 0;
    std::vector<double> coll, coll2;
    coll.reserve(n);
    bool inviluppo = false;
    if (riga >= 0 && riga <= 2) {
        std::vector<ValoreRisultato> valori;
        if (reazioni) {
            valori = ReazioniNodi(riga);
        } else {
            valori.reserve(n);
            for (const auto& nodo : ListaNodi())
                valori.push_back(riga == 0 ? nodo->SnX() : riga == 1 ? nodo->SnY() : nodo->SnR());
        }
        for (const ValoreRisultato& v : valori) {
            if (!v.Inviluppo) {
                coll.push_back(v.Valore);
                continue;
            }
            // The larger magnitude goes to coll and the other to coll2, as TestoNodo shows them.
            // Positions are read as node numbers, so the values of one search must be all pairs or
            // all single, as ReazioniNodi returns them.
            double a = v.Coppia(1), b = v.Coppia(2);
            OrdinaCoppiaPerModulo(a, b);
            coll.push_back(a);
            coll2.push_back(b);
            inviluppo = true;
        }
    } else {
        for (const auto& nodo : ListaNodi()) coll.push_back(riga == 3 ? nodo->x : nodo->y);
    }
    int pMin = 0, pMax = 0;
    CercaMinMaxCollezioni(assoluto, coll, coll2, inviluppo, pMin, pMax);
    return indice == 0 ? pMin : pMax;
}

int CercaEstremiBeam(int& rigaBeam, bool drift, int assoluto, int indice) {
    // Changed through the reference even when there are no elements, so the caller sees which row
    // the search used.
    if (rigaBeam == 0) rigaBeam = 1;
    if (ListaElementi().Count() == 0) return 0;
    std::vector<double> coll, coll2;
    if (drift) {
        for (const auto& el : ListaElementi()) {
            const double d = el->DriftFunz(true);
            // Pushed twice because CercaMinMaxBeam expects two candidates per element; with a
            // single entry the third element would be reported as the second.
            coll.push_back(d);
            coll.push_back(d);
        }
        return CercaMinMaxBeam(indice, coll, coll2, assoluto);
    }
    // Start and end candidates as the grid shows them.
    const int kS = rigaBeam, kE = rigaBeam + 3;
    // Same signs as FormatoAzioneEstremo: shear keeps its sign at the start and flips at the end,
    // while N and M do the opposite.
    const double sS = rigaBeam == 2 ? 1 : -1, sE = -sS;
    for (const auto& el : ListaElementi()) {
        const ValoreRisultato a = el->Iperstat(kS), b = el->Iperstat(kE);
        coll.push_back(sS * a.Minimo());
        coll.push_back(sE * b.Minimo());
        if (a.Inviluppo) {
            coll2.push_back(sS * a.Massimo());
            coll2.push_back(sE * b.Massimo());
        }
    }
    return CercaMinMaxBeam(indice, coll, coll2, assoluto);
}

namespace {

TrovatoDiagramma SceltaTraElementi(const std::vector<double>& valori, const std::vector<double>& ascisse,
                                   int indice) {
    int pMin = 0, pMax = 0;
    // Searched as signed values because the absolute option was already passed to each element's
    // own search.
    CercaMinMaxCollezioni(0, valori, {}, false, pMin, pMax);
    const int p = indice == 0 ? pMin : pMax;
    // With no candidate found the default result, element 0 at x = 0, is returned; this also keeps
    // p - 1 from indexing before the vector.
    if (p == 0) return {};
    return {p, ascisse[p - 1]};
}

} // namespace

TrovatoDiagramma CercaDiagrammiPeek(int tipo, int assoluto, int indice) {
    const int n = ListaElementi().Count();
    std::vector<double> valori, ascisse;
    valori.reserve(n);
    ascisse.reserve(n);
    const QString ist = QString::fromLatin1(TipoDiagramma(tipo));
    // Here the shown sign of the moment is handed to AzioneInternaMinMax, whereas TestiMinMaxNVM
    // passes 1 and swaps the extremes itself.
    const double segno = tipo == 2 ? -1 : 1;
    for (const auto& el : ListaElementi()) {
        el->DiagrammaEl(PuntiDiagramma, ist);
        double vMin = 0, vMax = 0, xMin = 0, xMax = 0;
        el->AzioneInternaMinMax(PuntiDiagramma, vMin, vMax, xMin, xMax, assoluto == 1, segno);
        valori.push_back(indice == 0 ? vMin : vMax);
        ascisse.push_back(indice == 0 ? xMin : xMax);
    }
    return SceltaTraElementi(valori, ascisse, indice);
}

TrovatoDiagramma CercaSigmaPeek(bool usaN, bool usaM, int assoluto, int indice) {
    const int n = ListaElementi().Count();
    std::vector<double> valori, ascisse;
    valori.reserve(n);
    ascisse.reserve(n);
    for (const auto& el : ListaElementi()) {
        double vMin = 0, vMax = 0, xMin = 0, xMax = 0;
        el->SigmaMinMax(PuntiDiagramma, usaN, usaM, vMin, vMax, xMin, xMax, assoluto == 1);
        valori.push_back(indice == 0 ? vMin : vMax);
        ascisse.push_back(indice == 0 ? xMin : xMax);
    }
    return SceltaTraElementi(valori, ascisse, indice);
}

int RigaBeamPiegata(int riga) {
    // Row 5 becomes 1 and row 7 becomes 3. The heading rows 0 and 4 both end at 1, so choosing a
    // heading searches N.
    if (riga > 3) riga -= 4;
    return riga <= 0 ? 1 : riga;
}

QString CaptionFindNodo(int riga) {
    // The order matches the riga values of CercaNodoPeek; for reactions, rows 0 to 2 keep these
    // displacement names.
    static const char* nomi[] = {"Find DX", "Find DY", "Find R", "Find x", "Find y"};
    return riga >= 0 && riga <= 4 ? QString::fromLatin1(nomi[riga]) : QStringLiteral("Find -");
}

QString CaptionFindBeam(int riga) {
    static const char* nomi[] = {"Find N", "Find V", "Find M"};
    return riga >= 1 && riga <= 3 ? QString::fromLatin1(nomi[riga - 1]) : QStringLiteral("Find -");
}

} // namespace brumak
