/*
 * Moves the options of an external-solver run between the shared settings and the window's fields,
 * and decides whether the run may start. Imposta picks the frame from the analysis type and fills
 * the load-case lists, then CaricaParametriDrain restores the saved choices through the same
 * handlers a click uses. Those handlers write choices to the shared settings at once, while typed
 * boxes wait for LeggeParametriDrain at Solve. Solve stores values as it reads them and tests them
 * along the way, so a refused run can still leave new settings behind. Load cases count from 1 and
 * list positions from 0, hence the shifts by one.
 */
#include "nonlinear/OpzioniDrain.h"

#include "common/Cartelle.h"
#include "common/DialoghiFile.h"
#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "common/Shell.h"
#include "common/Unita.h"
#include "model/Elementi.h"
#include "model/Modello.h"
#include "model/ModoSelezione.h"
#include "model/Nodi.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "nonlinear/CarichiPushOver.h"
#include "nonlinear/FileDinamico.h"
#include "nonlinear/InputDrain.h"
#include "solver/Frequenze.h"

#include <QFile>

#include <cmath>

namespace brumak {

namespace {

QString Etichetta(int i) { return QString::fromLatin1(EtichetteNonLinear[i]); }

// Entry 0 is the name held in slot 0 of the load cases, so in these lists the position is already
// the case number and 0 stands for no case.
QStringList VociConNessuno() {
    QStringList v{Stato().NomiLoadCases(0)};
    v << VociLoadCasesDrain();
    return v;
}

// The boxes' settings: the exact ones while untouched, else the text read.
float Singolo(const CasellaEsatta& c) {
    return static_cast<float>(c.Valore([](const QString& t) { return NumeroDaTesto(t); }));
}
float Lunghezza(const CasellaEsatta& c) {
    return static_cast<float>(c.Valore([](const QString& t) { return LeggeLunghezza(t); }));
}
void MostraSingolo(CasellaEsatta& c, float v) { c.Imposta(TestoSingolo(v), v); }
void MostraLunghezza(CasellaEsatta& c, float v) { c.Imposta(FormatoLunghezza(v).trimmed(), v); }
// A direction component is kept as text: an untouched box gives its text back.
void MostraDirezione(CasellaEsatta& c, const QString& testo) { c.Imposta(testo, NumeroDaTesto(testo)); }
// An edited box goes through a number and back to regional text, which gives the stored component
// a uniform form. An untouched one returns the string first shown, so saving without edits does
// not rewrite it.
QString Direzione(const CasellaEsatta& c) {
    return c.Modificata() ? TestoRegionale(NumeroDaTesto(c.testo)) : c.mostrato;
}

// The load case of a combo without "None": position + 1, 0 when none.
int CasoScelto(const ComboLoads& c) { return c.scelta >= 0 ? c.scelta + 1 : 0; }

// These two lists come from VociConNessuno. Position 3 means case 3 here, but case 4 in the other
// lists; a new list with a leading "None" must be added to this test.
bool ComboConNessuno(int indice) { return indice == 22 || indice == 6; }

// A model with some mass on a free freedom.
bool ModelloConMasse() {
    // Three freedoms per node, so 10 nodes give a vector of 30 entries. An empty model has no mass
    // and returns before anything is assembled.
    const int nGdl = 3 * ListaNodi().Count();
    if (nGdl == 0) return false;
    Vettore<double> M;
    try {
        for (const auto& el : ListaElementi()) el->LuceSub();
        SubBrumak::AssemblaMasse(M, nGdl);
    } catch (const std::exception&) {
        // A failure in the element pass or in the assembly counts as no mass, so the caller
        // refuses the run with its message instead of letting the exception out of Solve.
        return false;
    }
    // The vector is read from 1 to nGdl, and one positive entry is enough.
    for (int i = 1; i <= nGdl; ++i)
        if (M(i) > 0) return true;
    return false;
}

} // namespace

// Both dynamic analyses share frame 5 and differ in caption; the extra nonlinear boxes are
// switched on separately by Imposta. The default value makes Imposta stop before it restores
// anything.
FrameAnalisi FrameAnalisiDrain(int tipo) {
    switch (tipo) {
    case AnalisiLineareStatica: return {0, QStringLiteral("Linear Static"), 3735, 1290};
    case AnalisiDinamicaLineare: return {5, QStringLiteral("Linear Dynamic"), 4550, 7275};
    case AnalisiDinamicaNonLineare: return {5, QStringLiteral("Non Linear Dynamic"), 4550, 7275};
    case AnalisiPushOver: return {7, QStringLiteral("PushOver Analysis"), 4575, 3825};
    case AnalisiStaticaNonLineare: return {2, QStringLiteral("Non Linear Static"), 6255, 4185};
    default: return {};
    }
}

QString ControllaIncrementiNonLinStatica(bool controlloCarico, double passo, double totale) {
    QString testo;
    if (controlloCarico) {
        // Written as a negated comparison so that a NaN step is refused too. With step 2 and total
        // 1 this test passes and the next one gives the message; with step -1 and total -2 both
        // messages are joined, the line break keeping them apart.
        if (!(passo > 0)) testo = Etichetta(2) + QStringLiteral(" must be positive") + QStringLiteral("\r\n");
        if (!(totale >= passo)) testo += Etichetta(3) + QStringLiteral(" must be >= ") + Etichetta(2);
    } else {
        if (passo == 0) testo = Etichetta(0) + QStringLiteral(" must be different from 0") + QStringLiteral("\r\n");
        // Displacements may be negative, so sizes are compared without sign: step -0.01 with total
        // -0.1 passes, step 0.01 with total 0.005 does not. A zero total is refused by its own
        // test, because with a zero step the size comparison alone would let it through.
        if (std::abs(totale) < std::abs(passo) || totale == 0)
            testo += QStringLiteral("Absolute value of ") + Etichetta(1) + QStringLiteral(" must be greater than ") +
                     QStringLiteral("absolote value of ") + Etichetta(0);
    }
    return testo;
}

std::optional<int> NumeroIntero(const QString& testo) {
    const auto v = ValoreNumerico(QVariant(testo.trimmed()));
    // The order matters: the value is looked at only once it is known to exist, and infinities and
    // NaN are dropped before the rounding test. 2.5 fails because it rounds to 3. The size limit
    // keeps the cast below within int, so 2147483648 gives nullopt instead of undefined behaviour.
    if (!v || !std::isfinite(*v) || *v != std::round(*v) || std::abs(*v) > 2147483647.0) return std::nullopt;
    return static_cast<int>(*v);
}

// ---- set-up

void OpzioniAnalisiDrain::Imposta() {
    auto& s = Stato();
    tipo = s.TipoAnalisi;
    frame = FrameAnalisiDrain(tipo).frame;
    // Lists, choices and visibility left by an earlier frame are dropped, since the same object
    // can be set up again for another analysis type.
    for (auto& c : combo) c = ComboLoads{};
    switch (frame) {
    case 0:
        combo[0].voci = VociLoadCasesDrain();
        // The first case is preselected here, and CaricaParametriDrain has no branch for the
        // linear static type that would replace it. Solve reads this position directly.
        combo[0].scelta = combo[0].voci.isEmpty() ? -1 : 0;
        break;
    case 2:
        // VociConNessuno copies this slot as its first entry, so the name has to be in place
        // before the list is built.
        s.NomiLoadCases(0) = QStringLiteral("None");
        combo[22].voci = VociConNessuno();
        combo[2].voci = VociLoadCasesDrain();
        lblUnit2 = UnitaLunghezzaLabel(false);
        break;
    case 5:
        vociDynamic = {QStringLiteral("Ground Acceleration"), QStringLiteral("Dynamic Force")};
        combo[6].voci = VociConNessuno();
        combo[5].voci = VociLoadCasesDrain();
        chkNonLineari5Visibili = tipo == AnalisiDinamicaNonLineare;
        // Any nonzero saved kind is brought to 1, the second entry. The handler also sets the
        // record title and which parts of the frame are visible.
        ClickComboDynamic(s.TipoInputDinamico != 0 ? 1 : 0);
        break;
    case 7:
        combo[7].voci = VociLoadCasesDrain();
        combo[8].voci = VociLoadCasesDrain();
        // Provisional positions: CaricaParametriDrain sets both again after it has validated the
        // saved cases.
        combo[7].scelta = IndiceListaLoadCase(s.LoadCasesPushOver(1));
        combo[8].scelta = IndiceListaLoadCase(s.LoadCasesPushOver(2));
        lblPOUnita = UnitaLunghezzaLabel(false);
        break;
    default: return;
    }
    // These are the two analyses with a control node box, the ones for which RicercaNodo takes
    // over a picked number.
    if (tipo == AnalisiPushOver || tipo == AnalisiStaticaNonLineare) ImpostaSelezioneNodoOBeam(true, QStringLiteral("NOD"));
    // Must come after the lists are filled, because a restored position is passed to the click
    // handler only if it lies inside its list.
    CaricaParametriDrain();
}

void OpzioniAnalisiDrain::CaricaParametriDrain() {
    auto& s = Stato();
    // A restored choice acts as the user's click.
    auto seleziona = [&](int indice, int p) {
        // The position is set even when it is outside the list, so a saved case 0 shows as -1,
        // nothing chosen. The handler runs for valid positions only; it writes the setting back
        // and, for lists without "None", makes the case current.
        combo[indice].scelta = p;
        if (p >= 0 && p < combo[indice].voci.size()) ClickComboLoads(indice, p);
    };
    switch (tipo) {
    case AnalisiPushOver: {
        QVariant v1 = s.LoadCasesPushOver(1), v2 = s.LoadCasesPushOver(2);
        s.LoadCasesPushOver(1) = LoadCaseValidoDrain(v1);
        s.LoadCasesPushOver(2) = LoadCaseValidoDrain(v2);
        // Case 3 sits at position 2. The seismic combo is restored second, so when both are valid
        // its case is the one left in iLoadCase.
        seleziona(7, s.LoadCasesPushOver(1) - 1);
        seleziona(8, s.LoadCasesPushOver(2) - 1);
        QVariant nodo = s.NodoControlloPushOver;
        s.NodoControlloPushOver = NodoValido(nodo);
        txtPO = QString::number(s.NodoControlloPushOver);
        MostraLunghezza(txtStepPO, s.PassoSpostPushOver);
        MostraLunghezza(txtTotPO, s.SpostTotalePushOver);
        chkPDelta7 = s.PDeltaPushOver != 0;
        break;
    }
    case AnalisiStaticaNonLineare: {
        QVariant v2 = s.LoadCasesNLStat(2), v1 = s.LoadCasesNLStat(1);
        s.LoadCasesNLStat(2) = LoadCaseValidoDrain(v2, true);
        s.LoadCasesNLStat(1) = LoadCaseValidoDrain(v1, true);
        seleziona(2, s.LoadCasesNLStat(2) - 1);
        // No shift here: the list begins with "None", so case 0 selects position 0.
        seleziona(22, s.LoadCasesNLStat(1));
        lblUnit2 = UnitaLunghezzaLabel(false);
        // Any saved value other than 1 falls back to displacement control, and a direction outside
        // 0 to 2 falls back to 0.
        tab = s.TipoControlloNLStat == 1 ? 1 : 0;
        optDir = s.DirezioneNLStat >= 0 && s.DirezioneNLStat <= 2 ? s.DirezioneNLStat : 0;
        QVariant nodo = s.NodoControlloNLStat;
        // The validated number goes to the box alone; the saved setting changes when Solve reads
        // the box.
        txtCtrlNodeStat = QString::number(NodoValido(nodo));
        MostraSingolo(txtLoadStep[0], s.PassoCaricoNLStat);
        MostraSingolo(txtLoadStep[1], s.CaricoTotaleNLStat);
        MostraLunghezza(txtDispStep[0], s.PassoSpostNLStat);
        MostraLunghezza(txtDispStep[1], s.SpostTotaleNLStat);
        txtOutStep = QString::number(s.IntervalloOutNLStat);
        chkPDelta2 = s.PDeltaNLStat != 0;
        chkMaterial2 = s.MaterialeNonLinNLStat != 0;
        chkEvnt2 = s.EventiNLStat != 0;
        break;
    }
    case AnalisiDinamicaLineare:
    case AnalisiDinamicaNonLineare: {
        // Sets the input kind before the rest, since the record title shown further down is picked
        // by that kind.
        ClickComboDynamic(s.TipoInputDinamico != 0 ? 1 : 0);
        QVariant v2 = s.LoadCasesDinamica(2), v1 = s.LoadCasesDinamica(1);
        s.LoadCasesDinamica(2) = LoadCaseValidoDrain(v2, true);
        s.LoadCasesDinamica(1) = LoadCaseValidoDrain(v1, true);
        seleziona(5, s.LoadCasesDinamica(2) - 1);
        seleziona(6, s.LoadCasesDinamica(1));
        MostraSingolo(txtTot, s.TempoTotaleDin);
        MostraSingolo(txtTimeX, s.PassoIntegrazioneDin);
        MostraDirezione(txtAccX, s.DirezioneDinX);
        MostraDirezione(txtAccY, s.DirezioneDinY);
        MostraTitoloRecord();
        cmdGraph5Abilitato = true;
        // Restored through the handler rather than by setting the flag, so the height of the
        // damping area follows the saved choice.
        ClickDampAcc(s.RayleighAttivo);
        MostraSingolo(txtRayleigh[0], s.FreqRayleigh1);
        MostraSingolo(txtRayleigh[1], s.SmorzRayleigh1);
        MostraSingolo(txtRayleigh[2], s.FreqRayleigh2);
        MostraSingolo(txtRayleigh[3], s.SmorzRayleigh2);
        ClickStep(s.OutputPerPassi ? 0 : 1);
        MostraSingolo(txtDynOut[0], s.IntervalloPassiOut);
        MostraSingolo(txtDynOut[1], s.IntervalloTempoOut);
        // Displacements are always asked: the box is ticked and cannot change.
        s.RisultatiDinamica(1) = 1;
        for (int i = 0; i < 3; ++i) chkRisDin[i] = s.RisultatiDinamica(i + 1) != 0;
        chkNonLineari5Visibili = tipo == AnalisiDinamicaNonLineare;
        // For a linear analysis the three boxes stay hidden and keep their present values; the
        // saved nonlinear settings are not read.
        if (chkNonLineari5Visibili) {
            chkPDelta5 = s.PDeltaDin != 0;
            chkMaterial5 = s.MaterialeNonLinDin != 0;
            chkEvnt5 = s.EventiDin != 0;
        }
        break;
    }
    default: break;
    }
}

// ---- handlers

void OpzioniAnalisiDrain::ClickComboLoads(int indice, int p) {
    auto& s = Stato();
    // Indices beyond the array and positions beyond the list are ignored, so an empty list can
    // never store a case.
    if (indice < 0 || indice >= static_cast<int>(combo.size())) return;
    ComboLoads& c = combo[static_cast<std::size_t>(indice)];
    if (p < 0 || p >= c.voci.size()) return;
    c.scelta = p;
    // Position 2 gives case 2 in a list with "None" and case 3 in the others.
    const int caso = ComboConNessuno(indice) ? p : p + 1;
    // A choice in a list with "None" does not change the current load case, which therefore never
    // becomes 0 through this handler.
    if (!ComboConNessuno(indice)) s.iLoadCase = caso;
    // The index alone is not enough: a setting is written only when the combo belongs to the
    // present analysis type. For combo 0 of the linear static frame just iLoadCase changes, and
    // Solve stores the case for the solver.
    switch (tipo) {
    case AnalisiDinamicaLineare:
    case AnalisiDinamicaNonLineare:
        if (indice == 6) s.LoadCasesDinamica(1) = caso;
        if (indice == 5) s.LoadCasesDinamica(2) = caso;
        break;
    case AnalisiPushOver:
        if (indice == 7) s.LoadCasesPushOver(1) = caso;
        if (indice == 8) s.LoadCasesPushOver(2) = caso;
        break;
    case AnalisiStaticaNonLineare:
        if (indice == 22) s.LoadCasesNLStat(1) = caso;
        if (indice == 2) s.LoadCasesNLStat(2) = caso;
        break;
    default: break;
    }
    Shell().Ridisegna();
}

void OpzioniAnalisiDrain::MostraTitoloRecord() {
    const auto& s = Stato();
    const Vettore<QString>& titoli = s.TipoInputDinamico == 0 ? s.TitoliAccelerogramma : s.TitoliForzante;
    // The title is element 1. Bounds are asked only after the array is known to be allocated, and
    // without that element the box is emptied.
    txtFile = titoli.Allocato() && titoli.UBound() >= 1 && titoli.LBound() <= 1 ? titoli(1) : QString();
}

void OpzioniAnalisiDrain::ClickComboDynamic(int p) {
    auto& s = Stato();
    comboDynamic = p == 1 ? 1 : 0;
    // Stored before MostraTitoloRecord runs, because that method reads the kind from the shared
    // settings to choose between the two title arrays.
    s.TipoInputDinamico = comboDynamic;
    frmGraphDyn = comboDynamic == 1 ? QStringLiteral("Force") : QStringLiteral("Acceleration");
    MostraTitoloRecord();
    frame2Visibile = comboDynamic == 0;
    // The dynamic load case is needed only when a force record multiplies it, so its combo shows
    // for entry 1 and frame2 for entry 0.
    combo[5].visibile = comboDynamic == 1;
}

void OpzioniAnalisiDrain::ClickDampAcc(bool r) {
    rayleigh = r;
    Stato().RayleighAttivo = r;
    altezzaDampAcc = r ? 1995 : 800;
}

void OpzioniAnalisiDrain::ClickStep(int i) {
    // Step 0 means output by number of steps; any other index means output by time interval.
    optStep0 = i == 0;
    Stato().OutputPerPassi = optStep0;
}

void OpzioniAnalisiDrain::InvioPO() {
    auto& nodi = ListaNodi();
    // The old selection is cleared before the empty-model test, so it goes even when there is no
    // node to mark.
    nodi.DeselezionaNodi();
    if (nodi.Count() == 0) return;
    const auto n = NumeroIntero(txtPO);
    int numero = n ? *n : 1;
    // In a model of 10 nodes, "12", "0" and "abc" all end as node 1. The corrected number is
    // written back to the box, so the text and the marked node agree.
    if (numero < 1 || numero > nodi.Count()) numero = 1;
    txtPO = QString::number(numero);
    nodi.Item(numero)->Selezionato = true;
    Shell().Ridisegna();
}

void OpzioniAnalisiDrain::RicercaNodo(int iNodo) {
    if (tipo == AnalisiPushOver) txtPO = QString::number(iNodo);
    else if (tipo == AnalisiStaticaNonLineare) txtCtrlNodeStat = QString::number(iNodo);
}

void OpzioniAnalisiDrain::ApriFileRecord() {
    auto& s = Stato();
    DialogoComune dialogo;
    dialogo.DialogTitle = s.TipoInputDinamico == 0 ? QStringLiteral("Open Acceleration File")
                                                   : QStringLiteral("Open Load Factor File");
    dialogo.Filter = QStringLiteral("Text file (*.txt)|*.txt|");
    dialogo.InitDir = CartellaLavoro();
    // A cancelled dialog leaves the present record and its title untouched.
    if (!dialogo.ShowOpen()) return;
    QFile file(dialogo.FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("File ") + dialogo.FileName + QStringLiteral(" cannot be opened."), vbOKOnly);
        return;
    }
    const bool accelerazione = s.TipoInputDinamico == 0;
    try {
        // Each kind has its own count, values and titles, so loading a force record does not
        // disturb the accelerogram. The reader reports bad content by throwing, and the title is
        // refreshed only if it did not.
        if (accelerazione)
            LeggeFileDinamico(file.readAll(), s.nPuntiAccelerogramma, s.Accelerogramma, s.TitoliAccelerogramma);
        else
            LeggeFileDinamico(file.readAll(), s.nPuntiForzante, s.Forzante, s.TitoliForzante);
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), vbOKOnly);
        return;
    }
    MostraTitoloRecord();
}

bool OpzioniAnalisiDrain::CreaCarichiPO(const std::function<void(bool)>& visibile) {
    auto& s = Stato();
    if (!CreaCarichiPushOver(txtPO, visibile)) return false;
    // A case the dialog appended joins both lists; the seismic one shows it.
    const int n = s.LoadCasesPushOver(2);
    const QStringList voci = VociLoadCasesDrain();
    for (int k : {7, 8})
        while (combo[static_cast<std::size_t>(k)].voci.size() < voci.size())
            combo[static_cast<std::size_t>(k)].voci << voci[combo[static_cast<std::size_t>(k)].voci.size()];
    // The setting already holds the case, so the position is set directly without going through
    // ClickComboLoads.
    combo[8].scelta = n - 1;
    Shell().Ridisegna();
    return true;
}

// ---- Solve

ControlliDrain OpzioniAnalisiDrain::Controlli() const {
    ControlliDrain c;
    c.chkEvnt2 = chkEvnt2;
    c.chkEvnt5 = chkEvnt5;
    c.chkPDelta2 = chkPDelta2;
    c.chkPDelta5 = chkPDelta5;
    c.chkPDelta7 = chkPDelta7;
    c.chkMaterial2 = chkMaterial2;
    c.chkMaterial5 = chkMaterial5;
    c.txtTimeX = txtTimeX.testo;
    c.txtTot = txtTot.testo;
    c.txtAccX = txtAccX.testo;
    c.txtAccY = txtAccY.testo;
    return c;
}

bool OpzioniAnalisiDrain::IncrudimentoAccettato() {
    // The writer would stop half-way on a negative hardening ratio: refused
    // here with its message and the property to mend, before the run changes
    // anything.
    const PropertyPtr p = ScrittoreInputDrain::IncrudimentoNegativo(tipo, Controlli());
    // No property returned means there is nothing to refuse. Otherwise the message depends on the
    // kind of property and ends with its number, so the user can find it.
    if (!p) return true;
    return Rifiuta(ScrittoreInputDrain::MessaggioIncrudimentoNegativo(p->tipo == 0) +
                       QStringLiteral("\r\nCheck Non Linear Data in property ") + QString::number(p->iProp),
                   vbExclamation, QString());
}

// Returns false in every case, so a check can report and leave in one statement. An empty focus
// means that no single box is to blame.
bool OpzioniAnalisiDrain::Rifiuta(const QString& testo, int icona, const QString& focus) {
    MsgBox(testo, icona);
    FocusErrore = focus;
    return false;
}

bool OpzioniAnalisiDrain::LeggeParametriDrain() {
    // Cleared first because some refusals return false without passing through Rifiuta; a control
    // name from an earlier attempt would otherwise remain.
    FocusErrore.clear();
    switch (tipo) {
    case AnalisiLineareStatica: Stato().iLoadCaseDrain = CasoScelto(combo[0]); return IncrudimentoAccettato();
    case AnalisiDinamicaLineare:
    case AnalisiDinamicaNonLineare: return LeggeParametriDinamica();
    case AnalisiPushOver: return LeggeParametriPushOver();
    case AnalisiStaticaNonLineare: return LeggeParametriNonLinStatica();
    default: return true;
    }
}

bool OpzioniAnalisiDrain::LeggeParametriDinamica() {
    auto& s = Stato();
    // With nothing chosen the position is -1, which is stored as 0, the same as "None".
    s.LoadCasesDinamica(1) = std::max(combo[6].scelta, 0);
    s.LoadCasesDinamica(2) = CasoScelto(combo[5]);
    s.TipoInputDinamico = comboDynamic;
    s.TempoTotaleDin = Singolo(txtTot);
    s.PassoIntegrazioneDin = Singolo(txtTimeX);
    s.DirezioneDinX = Direzione(txtAccX);
    s.DirezioneDinY = Direzione(txtAccY);
    s.TitoloRecordDin = txtFile;
    s.RayleighAttivo = rayleigh;
    s.FreqRayleigh1 = Singolo(txtRayleigh[0]);
    s.SmorzRayleigh1 = Singolo(txtRayleigh[1]);
    s.FreqRayleigh2 = Singolo(txtRayleigh[2]);
    s.SmorzRayleigh2 = Singolo(txtRayleigh[3]);
    s.OutputPerPassi = optStep0;
    s.IntervalloPassiOut = Singolo(txtDynOut[0]);
    s.IntervalloTempoOut = Singolo(txtDynOut[1]);
    if (s.OutputPerPassi) {
        // Only the interval of the chosen output mode is tested. An entry of 2.5 passes this limit
        // and is stopped by the whole-number test that follows; the negated form also refuses NaN.
        if (!(s.IntervalloPassiOut >= 1))
            return Rifiuta(QStringLiteral("Step interval must be >=1"), vbCritical, QStringLiteral("txtDynOut0"));
        // The solver counts output in whole integration steps.
        if (!NumeroIntero(txtDynOut[0].testo))
            return Rifiuta(QStringLiteral("Step interval must be a whole number of integration steps: \"") +
                               txtDynOut[0].testo.trimmed() + QStringLiteral("\" is not."),
                           vbCritical, QStringLiteral("txtDynOut0"));
    } else if (!(s.IntervalloTempoOut > 0)) {
        return Rifiuta(QStringLiteral("Time interval must be >0"), vbCritical, QStringLiteral("txtDynOut1"));
    }
    s.RisultatiDinamica(1) = 1;
    // Starts from the second result because the first is fixed at 1 just above.
    for (int i = 1; i < 3; ++i) s.RisultatiDinamica(i + 1) = chkRisDin[i] ? 1 : 0;
    if (tipo == AnalisiDinamicaNonLineare) {
        s.PDeltaDin = chkPDelta5 ? 1 : 0;
        s.MaterialeNonLinDin = chkMaterial5 ? 1 : 0;
        s.EventiDin = chkEvnt5 ? 1 : 0;
        // The property data matter only when material nonlinearity is on, so bad data do not block
        // a run without it.
        if (chkMaterial5 && ListaProperties().DatiNonLinearErrati()) return false;
    }
    // Checks of the model the run needs, before anything is written.
    if (s.TipoInputDinamico != 0 && s.LoadCasesDinamica(2) < 1)
        return Rifiuta(QStringLiteral("Dynamic Load Case: choose the load case the dynamic force multiplies."),
                       vbCritical, QString());
    // Counts the points of the kind in use: a loaded accelerogram does not satisfy a force
    // analysis.
    const int punti = s.TipoInputDinamico == 0 ? s.nPuntiAccelerogramma : s.nPuntiForzante;
    if (punti < 1)
        return Rifiuta((s.TipoInputDinamico == 0 ? QStringLiteral("Ground Acceleration") : QStringLiteral("Dynamic Force")) +
                           QStringLiteral(": no record. Open a record file or type it with the Graph button."),
                       vbCritical, QString());
    if (!ModelloConMasse()) return Rifiuta(QString::fromLatin1(MsgNessunaMassa), vbCritical, QString());
    return IncrudimentoAccettato();
}

bool OpzioniAnalisiDrain::LeggeParametriPushOver() {
    auto& s = Stato();
    s.LoadCasesPushOver(1) = CasoScelto(combo[7]);
    s.LoadCasesPushOver(2) = CasoScelto(combo[8]);
    // Makes the seismic case current, which the name lookup and the load refresh below depend on.
    s.iLoadCase = s.LoadCasesPushOver(2);
    QString errore;
    // The number returned is used at once to index the node list, so the test for a missing value
    // must stay ahead of it.
    const auto nodo = NodoControlloDaTesto(txtPO, errore);
    if (!nodo) return Rifiuta(errore, vbInformation, QStringLiteral("txtPO"));
    s.NodoControlloPushOver = *nodo;
    if (ListaNodi().Item(*nodo)->Dx == 1)
        return Rifiuta(QStringLiteral("Control node ") + QString::number(*nodo) +
                           QStringLiteral(" is fixed in X direction!"),
                       vbInformation, QStringLiteral("txtPO"));
    // Two empty combos both give 0, so this also refuses a run with no cases chosen.
    if (s.LoadCasesPushOver(1) == s.LoadCasesPushOver(2))
        return Rifiuta(QStringLiteral("Seismic loads must be different from Gravitational loads!"), vbInformation,
                       QString());
    s.PassoSpostPushOver = Lunghezza(txtStepPO);
    if (!(s.PassoSpostPushOver > 0))
        return Rifiuta(QStringLiteral("Displacement step increment must be > 0!"), vbInformation,
                       QStringLiteral("txtStepPO"));
    s.SpostTotalePushOver = Lunghezza(txtTotPO);
    // The total must be strictly larger: step 0.01 with total 0.01 is refused. Both values are in
    // metres by now.
    if (!(s.SpostTotalePushOver > s.PassoSpostPushOver))
        return Rifiuta(QStringLiteral("Displacement total increment must be > step increment!"), vbInformation,
                       QStringLiteral("txtTotPO"));
    s.PDeltaPushOver = chkPDelta7 ? 1 : 0;
    // Before the patterns are refreshed: a refused run leaves the loads as they were.
    if (!IncrudimentoAccettato()) return false;
    // The case number is checked against the valid range before it is used as an index; outside it
    // the name is empty and matches neither pattern, so the factor below is reset.
    const QString nome = s.iLoadCase >= 1 && s.iLoadCase <= s.nLoadCases ? s.NomiLoadCases(s.iLoadCase) : QString();
    if (nome != QLatin1String(NomeCarichiUniforme) && nome != QLatin1String(NomeCarichiModale)) s.GammaPushOver = 0;
    // The current case is kept and put back after the refresh, so the summing of forces runs with
    // the seismic case whatever the refresh left there.
    const int caso = s.iLoadCase;
    if (!AggiornaCarichiPushOver()) return false;
    s.iLoadCase = caso;
    SommaForzePushOver();
    if (ListaProperties().DatiNonLinearErrati()) return false;
    return true;
}

bool OpzioniAnalisiDrain::LeggeParametriNonLinStatica() {
    auto& s = Stato();
    s.LoadCasesNLStat(2) = CasoScelto(combo[2]);
    s.LoadCasesNLStat(1) = std::max(combo[22].scelta, 0);
    s.TipoControlloNLStat = tab;
    s.DirezioneNLStat = optDir == 0 ? 0 : optDir == 1 ? 1 : 2;
    // Any whole number is accepted and stored at this point. Whether the node exists is tested
    // near the end, and for displacement control alone.
    const auto nodo = NumeroIntero(txtCtrlNodeStat);
    if (!nodo)
        return Rifiuta(QStringLiteral("Control node must be a whole number: \"") + txtCtrlNodeStat.trimmed() +
                           QStringLiteral("\" is not."),
                       vbCritical, QStringLiteral("txtCtrlNodeStat"));
    s.NodoControlloNLStat = *nodo;
    // Increments: all four stored before the check.
    s.PassoCaricoNLStat = Singolo(txtLoadStep[0]);
    s.CaricoTotaleNLStat = Singolo(txtLoadStep[1]);
    s.PassoSpostNLStat = Lunghezza(txtDispStep[0]);
    s.SpostTotaleNLStat = Lunghezza(txtDispStep[1]);
    const bool carico = s.TipoControlloNLStat == 1;
    // Only the pair of the active control mode is tested, so leftover values in the other pair do
    // not stop the run. On refusal the focus goes to the step box of that pair.
    const QString testo = carico ? ControllaIncrementiNonLinStatica(true, s.PassoCaricoNLStat, s.CaricoTotaleNLStat)
                                 : ControllaIncrementiNonLinStatica(false, s.PassoSpostNLStat, s.SpostTotaleNLStat);
    if (!testo.isEmpty())
        return Rifiuta(testo, vbCritical, carico ? QStringLiteral("txtLoadStep0") : QStringLiteral("txtDispStep0"));
    const auto intervallo = NumeroIntero(txtOutStep);
    if (!intervallo)
        return Rifiuta(QStringLiteral("Output step interval must be a whole number: \"") + txtOutStep.trimmed() +
                           QStringLiteral("\" is not."),
                       vbCritical, QStringLiteral("txtOutStep"));
    s.IntervalloOutNLStat = *intervallo;
    // Text such as "abc" or "1.5" is already refused above, so this catches whole numbers below 1,
    // such as 0 or -2.
    if (s.IntervalloOutNLStat <= 0)
        return Rifiuta(QStringLiteral("Output step interval must be >=1!"), vbCritical, QStringLiteral("txtOutStep"));
    s.PDeltaNLStat = chkPDelta2 ? 1 : 0;
    s.MaterialeNonLinNLStat = chkMaterial2 ? 1 : 0;
    s.EventiNLStat = chkEvnt2 ? 1 : 0;
    if (chkMaterial2 && ListaProperties().DatiNonLinearErrati()) return false;
    if (!IncrudimentoAccettato()) return false;
    // The run's own needs, before anything is written.
    if (!carico && (s.NodoControlloNLStat < 1 || s.NodoControlloNLStat > ListaNodi().Count()))
        return Rifiuta(QStringLiteral("Control node ") + QString::number(s.NodoControlloNLStat) +
                           QStringLiteral(" does not exist: the model has ") + QString::number(ListaNodi().Count()) +
                           QStringLiteral(" nodes."),
                       vbCritical, QStringLiteral("txtCtrlNodeStat"));
    // An empty incremental combo was stored as 0. The other combo may stay at 0, since "None" is a
    // valid choice there.
    if (s.LoadCasesNLStat(2) < 1)
        return Rifiuta(QStringLiteral("Incremental Load Case: choose the load case to increase."), vbCritical,
                       QString());
    return true;
}

} // namespace brumak
