/*
 * Turns the first mode of a natural-frequency run and the model's lumped masses into one lateral
 * force per floor, and writes those forces into a load case. CreaCarichiPushOver drives the
 * sequence: read the results, check the control node, build the floors, derive mass and shape,
 * form the two patterns, then assign one. The order is binding, because each step fills fields of
 * Piani or the distributions that the next one reads. AggiornaCarichiPushOver repeats the
 * computation before a run without rewriting forces. The class leaves a refusal in Errore, and the
 * free functions around it show the message.
 */
#include "nonlinear/CarichiPushOver.h"

#include "common/Errori.h"
#include "common/Gdl.h"
#include "common/Messaggi.h"
#include "common/Unita.h"
#include "model/Elementi.h"
#include "model/Modello.h"
#include "model/Nodi.h"
#include "model/StatoModello.h"
#include "results/FileRisultati.h"
#include "solver/Frequenze.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace brumak {

namespace {

QString TestoLunghezza(double v) {
    return FormatoLunghezza(v).trimmed() + UnitaLunghezzaLabel(true);
}

// The match is exact and case-sensitive, so a load case renamed by even one letter no longer
// counts as a pushover case and AggiornaCarichiPushOver passes it by.
bool NomeCarichiPushOver(const QString& nome) {
    return nome == QLatin1String(NomeCarichiUniforme) || nome == QLatin1String(NomeCarichiModale);
}

// The floor (0-based) of the node at that Y; -1 none.
int PianoDiY(const std::vector<PianoPushOver>& piani, double y) {
    // The binary search needs Piani in ascending y. With floors at 0, 3 and 6, y = 3 gives 1,
    // while y = 4 lands on the floor at 6, differs from it and gives -1. Exact comparison works
    // because floor heights are copied from node coordinates.
    auto it = std::lower_bound(piani.begin(), piani.end(), y,
                               [](const PianoPushOver& p, double v) { return p.y < v; });
    if (it == piani.end() || it->y != y) return -1;
    return static_cast<int>(it - piani.begin());
}

// A floor that takes a force but has no node on the first column line; -1 none.
int PianoSenzaNodo(const CarichiPushOver& c, const std::vector<double>& valori) {
    // Needs one value per floor in valori. A floor whose force is exactly 0 is passed over, so a
    // massless level without a node on the line does not block the pattern.
    for (std::size_t f = 0; f < c.Piani.size(); ++f)
        if (c.Piani[f].nodoPrimaColonna == 0 && valori[f] != 0) return static_cast<int>(f);
    return -1;
}

QString ErrorePianoSenzaNodo(const CarichiPushOver& c, int f) {
    return QStringLiteral("The floor at Y = ") + TestoLunghezza(c.Piani[static_cast<std::size_t>(f)].y) +
           QStringLiteral(" has no node on the column line X = ") + TestoLunghezza(c.xPrimaColonna) +
           QStringLiteral(": its lateral force has nowhere to go.");
}

} // namespace

void CarichiPushOver::CostruisceGrigliaPiani() {
    Piani.clear();
    DistribuzioneModale.clear();
    DistribuzioneUniforme.clear();
    const auto& nodi = ListaNodi();
    const int n = nodi.Count();
    // An empty model ends with no floors; the code below reads node 1 and needs at least one.
    if (n == 0) return;
    // Node positions sorted by (y, x, list order): one pass finds the
    // floors, and of coincident nodes the last of each run counts.
    std::vector<int> ordine(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) ordine[static_cast<std::size_t>(i)] = i + 1;
    // The position tie-break puts coincident nodes in list order. For nodes 1 (0,0), 2 (5,0), 3
    // (0,3) and 4 (0,0), given as (x,y), the order is 1, 4, 2, 3: node 1 is then skipped in favour
    // of 4, which becomes the first-column node of the floor at y = 0.
    std::sort(ordine.begin(), ordine.end(), [&](int a, int b) {
        const Nodo& na = *nodi.Item(a);
        const Nodo& nb = *nodi.Item(b);
        if (na.y != nb.y) return na.y < nb.y;
        if (na.x != nb.x) return na.x < nb.x;
        return a < b;
    });
    // The smallest X is taken over the whole model, not per floor, so a floor set back from that
    // line keeps nodoPrimaColonna at 0.
    xPrimaColonna = nodi.Item(1)->x;
    for (int i = 2; i <= n; ++i) xPrimaColonna = std::min(xPrimaColonna, nodi.Item(i)->x);
    for (std::size_t k = 0; k < ordine.size(); ++k) {
        const Nodo& nodo = *nodi.Item(ordine[k]);
        const bool ultimoDelPunto = k + 1 == ordine.size() || nodi.Item(ordine[k + 1])->y != nodo.y ||
                                    nodi.Item(ordine[k + 1])->x != nodo.x;
        if (!ultimoDelPunto) continue;
        // Since y never decreases along the order, comparing with the last floor is enough to
        // detect a new one, and Piani comes out ascending as PianoDiY requires.
        if (Piani.empty() || Piani.back().y != nodo.y) {
            PianoPushOver p;
            p.y = nodo.y;
            Piani.push_back(p);
        }
        if (nodo.x == xPrimaColonna) Piani.back().nodoPrimaColonna = nodo.iNodo;
    }
}

bool CarichiPushOver::CalcolaMasseFormaModale(int nodoControllo, const Vettore<double>& M,
                                              const Matrice<double>& modi) {
    Errore.clear();
    const auto& nodi = ListaNodi();
    if (nodoControllo < 1 || nodoControllo > nodi.Count()) {
        Errore = QStringLiteral("Control node ") + QString::number(nodoControllo) +
                 QStringLiteral(" does not exist: the model has ") + QString::number(nodi.Count()) +
                 QStringLiteral(" nodes.");
        return false;
    }
    // Each node has three freedoms, so both arrays must reach 3 times the node count or the reads
    // below would run past their end. Only arrays that are too short are refused; longer ones
    // pass.
    const int gdlMax = 3 * nodi.Count();
    if (!modi.Allocato() || modi.UBound(1) < gdlMax || modi.UBound(2) < 1 || !M.Allocato() ||
        M.UBound() < gdlMax) {
        Errore = QStringLiteral("The natural-frequency results do not match the model: run the Natural "
                                "Frequency Analysis again.");
        return false;
    }
    // The sums are cleared first, so calling this again on the same floors does not accumulate on
    // the earlier result.
    for (auto& p : Piani) {
        p.nNodi = 0;
        p.sommaSpost = p.massa = p.phi = 0;
    }
    {
        // The nodes the floors were built from: of coincident nodes the later one.
        std::vector<std::pair<std::pair<double, double>, int>> punti;
        punti.reserve(static_cast<std::size_t>(nodi.Count()));
        int pos = 0;
        // Sorting by y, x and then 1-based list position repeats the order used in
        // CostruisceGrigliaPiani, so both pick the same node at each point.
        for (const auto& n : nodi) punti.push_back({{n->y, n->x}, ++pos});
        std::sort(punti.begin(), punti.end());
        for (std::size_t k = 0; k < punti.size(); ++k) {
            if (k + 1 < punti.size() && punti[k + 1].first == punti[k].first) continue;
            const Nodo& n = *nodi.Item(punti[k].second);
            const int f = PianoDiY(Piani, n.y);
            if (f < 0) continue;
            PianoPushOver& p = Piani[static_cast<std::size_t>(f)];
            const int g = GdlX(n.iNodo);
            p.sommaSpost += modi(g, modi.LBound(2));
            p.massa += M(g);
            ++p.nNodi;
        }
    }
    // The mean is plain, not weighted by mass: two nodes moving 0.02 and 0.04 give phi = 0.03
    // whatever they carry.
    for (auto& p : Piani)
        if (p.nNodi > 0) p.phi = p.sommaSpost / p.nNodi;
    const Nodo& controllo = *nodi.Item(nodoControllo);
    const int c = PianoDiY(Piani, controllo.y);
    // A control node whose height matches no floor is treated like a floor that does not move:
    // both give 0, which cannot serve as a divisor.
    const double phiC = c >= 0 ? Piani[static_cast<std::size_t>(c)].phi : 0.0;
    if (phiC == 0) {
        Errore = QStringLiteral("The first mode does not move the floor of control node ") +
                 QString::number(nodoControllo) +
                 QStringLiteral(" in X: the modal shape cannot be scaled to it. Choose a control node on a "
                                "floor that moves.");
        return false;
    }
    // Dividing by the control value also removes the mode's arbitrary sign: floor means of -0.2
    // and -0.5 with control at the second become 0.4 and 1. phiC is a copy, so normalising the
    // control floor itself does not change the divisor for later floors.
    for (auto& p : Piani) p.phi /= phiC;
    return true;
}

bool CarichiPushOver::CalcolaDistribuzioniPushOver() {
    Errore.clear();
    DistribuzioneModale.assign(Piani.size(), 0.0);
    DistribuzioneUniforme.assign(Piani.size(), 0.0);
    double mPhi = 0, mPhi2 = 0;
    // For two floors of mass 1000 with phi 0.5 and 1, the modal pattern is 500 and 1000 and the
    // uniform one 1000 and 1000. Then mPhi = 1500, mPhi2 = 250 + 1000 = 1250 and Gamma = 1.2.
    for (std::size_t f = 0; f < Piani.size(); ++f) {
        const PianoPushOver& p = Piani[f];
        DistribuzioneModale[f] = p.massa * p.phi;
        DistribuzioneUniforme[f] = p.massa;
        mPhi += p.massa * p.phi;
        mPhi2 += p.phi * p.phi * p.massa;
    }
    MassaEq = mPhi;
    Gamma = 0;
    if (mPhi2 == 0) {
        Errore = QStringLiteral("No mass of the model moves in the first mode: the participation factor "
                                "cannot be computed.");
        return false;
    }
    Gamma = mPhi / mPhi2;
    return true;
}

bool CarichiPushOver::AssegnaCarichiPushOver(int tipo) {
    Errore.clear();
    auto& s = Stato();
    const std::vector<double>& valori = tipo == 2 ? DistribuzioneModale : DistribuzioneUniforme;
    // The patterns must have been computed for the present floors, since values and floors are
    // paired by index below.
    if (valori.size() != Piani.size()) return false;
    if (const int f = PianoSenzaNodo(*this, valori); f >= 0) {
        Errore = ErrorePianoSenzaNodo(*this, f);
        return false;
    }
    // Selected before the loop because Fx writes into the current load case; it stays the current
    // one after the return.
    s.iLoadCase = s.LoadCasesPushOver(2);
    // Floors skipped here have zero force, as the check above ensured. A zero value is still
    // written where a node exists, replacing any earlier Fx.
    for (std::size_t f = 0; f < Piani.size(); ++f)
        if (Piani[f].nodoPrimaColonna > 0) ListaNodi().Item(Piani[f].nodoPrimaColonna)->Fx(valori[f]);
    return true;
}

std::optional<int> NodoControlloDaTesto(const QString& testo, QString& errore) {
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok);
    if (!ok) {
        errore = QStringLiteral("The control node must be a whole number: \"") + testo.trimmed() +
                 QStringLiteral("\" is not.");
        return std::nullopt;
    }
    const int nNodi = ListaNodi().Count();
    if (n < 1 || n > nNodi) {
        errore = QStringLiteral("Control node ") + QString::number(n) +
                 QStringLiteral(" does not exist: the model has ") + QString::number(nNodi) +
                 QStringLiteral(" nodes.");
        return std::nullopt;
    }
    return n;
}

bool VerificaFileNfa() {
    if (QFileInfo::exists(PercorsoFileRisultati(QStringLiteral("nfa")))) return true;
    MsgBox(QStringLiteral("File \".nfa\" not found.") + QStringLiteral("\r\n") +
               QStringLiteral("For the Assesment procedure run the Natural Frquency Analysis first"),
           vbInformation);
    return false;
}

bool CaricaRisultatiNfa() {
    auto& s = Stato();
    // Cleared before reading, so a nonzero value afterwards comes from this read and not from an
    // earlier analysis.
    s.AnalisiFallita = 0;
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, PercorsoFileRisultati(QStringLiteral("nfa")));
    const bool ok = s.AnalisiFallita == 0;
    s.SolutoreInterno = false;
    s.TipoAnalisi = AnalisiPushOver;
    return ok;
}

bool PreparaCarichiPushOver(CarichiPushOver& c, int nodoControllo) {
    auto& s = Stato();
    c.CostruisceGrigliaPiani();
    const int nGdl = 3 * ListaNodi().Count();
    Vettore<double> M;
    try {
        for (const auto& el : ListaElementi()) el->LuceSub();
        SubBrumak::AssemblaMasse(M, nGdl);
    } catch (const ErroreNumerato& e) {
        MsgBox(QStringLiteral("The masses of the model cannot be computed: ") + e.Testo(), vbCritical);
        return false;
    }
    // The patterns are computed only if the shape succeeded, so Errore holds the text of the step
    // that refused. Gamma and m* reach the shared state only after both, and a refusal keeps the
    // previous pair.
    if (!c.CalcolaMasseFormaModale(nodoControllo, M, s.Spost) || !c.CalcolaDistribuzioniPushOver()) {
        MsgBox(c.Errore, vbInformation);
        return false;
    }
    s.MassaEqPushOver = c.MassaEq;
    s.GammaPushOver = c.Gamma;
    return true;
}

DialogoFormaPushOver& MostraFormaCarichiPushOver() {
    static DialogoFormaPushOver f;
    return f;
}

namespace {

// Without the dialog: the pattern already chosen, its case found or added.
void FormaCarichiSenzaDialogo() {
    auto& s = Stato();
    // A 0 left by an earlier cancel becomes 1, the uniform pattern.
    if (s.DistribuzionePushOver < 1) s.DistribuzionePushOver = 1;
    const QString nome = QString::fromLatin1(s.DistribuzionePushOver == 2 ? NomeCarichiModale : NomeCarichiUniforme);
    int indice = 0;
    if (!SubBrumak::CreaLoadCase(nome, indice)) {
        // 0 is the cancel signal that CreaCarichiPushOver tests after this call.
        s.DistribuzionePushOver = 0;
        return;
    }
    if (!s.LoadCasesPushOver.Allocato()) s.LoadCasesPushOver.ReDim(1, 2);
    s.LoadCasesPushOver(2) = indice;
}

} // namespace

bool CreaCarichiPushOver(const QString& txtPO, const std::function<void(bool)>& visibile) {
    auto& s = Stato();
    if (!VerificaFileNfa()) return false;
    if (!CaricaRisultatiNfa()) return false;
    QString errore;
    const auto nodo = NodoControlloDaTesto(txtPO, errore);
    if (!nodo) {
        MsgBox(errore, vbInformation);
        return false;
    }
    s.NodoControlloPushOver = *nodo;
    if (ListaNodi().Item(*nodo)->Dx == 1) {
        MsgBox(QStringLiteral("Control node ") + QString::number(*nodo) +
                   QStringLiteral(" is fixed in X direction!"),
               vbInformation);
        return false;
    }
    // Everything that can refuse is computed before the dialog can add a
    // load case, so a refusal leaves the load cases as they were.
    CarichiPushOver c;
    if (!PreparaCarichiPushOver(c, *nodo)) return false;
    // A floor with mass takes a force in both patterns.
    const int senzaNodo = PianoSenzaNodo(c, c.DistribuzioneUniforme);
    // Testing the uniform pattern covers both, since the modal force m * phi is 0 wherever m is 0.
    if (senzaNodo >= 0) {
        MsgBox(ErrorePianoSenzaNodo(c, senzaNodo), vbInformation);
        return false;
    }
    if (!s.LoadCasesPushOver.Allocato()) s.LoadCasesPushOver.ReDim(1, 2);
    if (visibile) visibile(false);
    if (MostraFormaCarichiPushOver()) MostraFormaCarichiPushOver()();
    else FormaCarichiSenzaDialogo();
    if (visibile) visibile(true);
    if (s.DistribuzionePushOver == 0) return false;
    // Guards the index before it becomes the current load case: it must name an existing one.
    if (s.LoadCasesPushOver(2) < 1 || s.LoadCasesPushOver(2) > s.nLoadCases) return false;
    return c.AssegnaCarichiPushOver(s.DistribuzionePushOver);
}

bool AggiornaCarichiPushOver() {
    auto& s = Stato();
    if (s.iLoadCase < 1 || s.iLoadCase > s.nLoadCases || !NomeCarichiPushOver(s.NomiLoadCases(s.iLoadCase)))
        return true;
    if (!VerificaFileNfa()) return true;
    // The current case is kept across the read, so the run continues on it even if loading the
    // results changes the selection.
    const int caso = s.iLoadCase;
    const bool letto = CaricaRisultatiNfa();
    s.iLoadCase = caso;
    if (!letto) return true;
    CarichiPushOver c;
    // Only Gamma and m* outlive this call through the shared state; the local floors and patterns
    // are dropped and the case keeps its forces.
    return PreparaCarichiPushOver(c, s.NodoControlloPushOver);
}

void SommaForzePushOver() {
    double somma = 0;
    for (const auto& n : ListaNodi()) somma += n->Fx();
    Stato().ForzaTotalePushOver = somma;
}

} // namespace brumak
