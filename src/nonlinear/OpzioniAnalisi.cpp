/*
 * Holds the state and rules of an analysis options window apart from its widgets: which role and
 * frame it takes, what its controls show, and what Solve accepts. Imposta comes first, because it
 * fixes the analysis type and loads the control values from the shared state returned by Stato().
 * The click handlers then change these values, and several write to the shared state at once.
 * LeggeParametriAnalisiInterna stores the rest and reports the outcome through AnalisiFallita,
 * which Annulla sets as well. A cancel therefore stops the run but does not undo what Imposta and
 * the handlers have already stored.
 */
#include "nonlinear/OpzioniAnalisi.h"

#include "common/Cartelle.h"
#include "common/DialoghiFile.h"
#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "common/Shell.h"
#include "model/FinestreModello.h"
#include "model/ModoSelezione.h"
#include "model/SpettroNTCRecord.h"
#include "model/StatoModello.h"
#include "nonlinear/FileDinamico.h"
#include "results/FileRisultati.h"

#include <cmath>

namespace brumak {

namespace {

// The value of AnalisiFallita for a run that must not go on; 0 means it may.
constexpr int Vero = -1;

// A whole number of at least 1, or nothing.
std::optional<int> NumeroModi(const QString& testo) {
    // toInt refuses an empty text, "abc" and "4.5" alike; "0" and "-2" do convert, so the range
    // test is needed too.
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok);
    if (!ok || n < 1) return std::nullopt;
    return n;
}

// The box receives the exact number along with its text, so that Componente does not lose digits
// to the displayed form when the user leaves the box alone.
void MostraComponente(CasellaEsatta& c, double v) { c.Imposta(TestoRegionale(v), v); }
double Componente(const CasellaEsatta& c) {
    return c.Valore([](const QString& t) { return NumeroDaTesto(t); });
}

} // namespace

RuoloFrmDrain ScegliRuoloFrmDrain(int ApriRisultati) {
    if (PulsantePremuto(QStringLiteral("ToolbarUp"), QStringLiteral("Hinges"))) return RuoloFrmDrain::Cerniere;
    if (PulsantePremuto(QStringLiteral("ToolbarUp"), QStringLiteral("TrussPl"))) return RuoloFrmDrain::PlasticoTruss;
    if (ApriRisultati != 0) return RuoloFrmDrain::FileRisultati;
    if (Stato().SolutoreInterno) return RuoloFrmDrain::Interno;
    return RuoloFrmDrain::Drain;
}

int ContestoAiutoInterno(int tipo) {
    switch (tipo) {
    case AnalisiBuckling:
    case AnalisiSecondoOrdine: return 1030;
    case AnalisiFrequenze:
    case AnalisiSpettrale:
    case AnalisiCombinazioneSpettraleStatica: return 1040;
    default: return 110;
    }
}

// Buckling and natural frequency share frame 3, which is why Imposta sets the visibility of its
// controls for each. The spectral-static combination has a help context above but no frame, so it
// falls to the default with frame -1.
FrameAnalisi FrameAnalisiInterna(int tipo) {
    switch (tipo) {
    case AnalisiBuckling: return {3, QStringLiteral("Linear Buckling"), 3735, 3690};
    case AnalisiSecondoOrdine: return {1, QStringLiteral("Second Order Static"), 3735, 1260};
    case AnalisiFrequenze: return {3, QStringLiteral("Natural Frequency"), 3735, 3690};
    case AnalisiSpettrale: return {4, QStringLiteral("Spectral Response"), 4665, 4760};
    default: return {};
    }
}

// The position in this list is the load case number minus 1. ClickComboLoads and Solve convert
// back by adding 1, so no entry may be skipped or reordered.
QStringList VociLoadCasesDrain() {
    const auto& s = Stato();
    QStringList voci;
    for (int i = 1; i <= s.nLoadCases; ++i)
        voci << QString::number(i) + QStringLiteral(": ") + s.NomiLoadCases(i);
    return voci;
}

// Down turns "5" into "4" and leaves "1" as it is. A number already below 1 is not corrected by
// down: "-3" stays "-3", and Solve refuses it later.
QString FrecciaModi(const QString& testo, bool su) {
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok);
    if (!ok) return QStringLiteral("1");
    if (su) return QString::number(n + 1);
    return QString::number(n > 1 ? n - 1 : n);
}

// Not a pure read: missing mode counts and direction arrays receive defaults in the shared state
// itself. The handlers and Solve depend on the type stored here.
void OpzioniAnalisiInterna::Imposta() {
    auto& s = Stato();
    tipo = s.TipoAnalisi;
    switch (tipo) {
    case AnalisiBuckling:
        if (s.nModiBuckling < 1) s.nModiBuckling = 4;
        txtModes = QString::number(s.nModiBuckling);
        loadsVisibile = true;
        modePartecipationVisibile = pDeltaVisibile = frameDirVisibile = false;
        vociLoads = VociLoadCasesDrain();
        sceltaLoads = IndiceListaLoadCase(s.iLoadCaseBuckling);
        break;
    case AnalisiSecondoOrdine:
        loadsVisibile = true;
        vociLoads = VociLoadCasesDrain();
        sceltaLoads = IndiceListaLoadCase(s.iLoadCaseSecondoOrdine);
        s.PDeltaQ2Ordine = 0;
        break;
    case AnalisiFrequenze: {
        if (s.nModi < 1) s.nModi = 4;
        txtModes = QString::number(s.nModi);
        frameDirVisibile = modePartecipationVisibile = pDeltaVisibile = true;
        // Element 1 is the on/off flag, elements 2 and 3 the X and Y components. The array must
        // exist before the reads below.
        if (!s.DirezionePartecipazione.Allocato()) s.DirezionePartecipazione.ReDim(1, 3);
        chkModePartecipation = s.DirezionePartecipazione(1) == 1;
        frameDirAbilitato = chkModePartecipation;
        MostraComponente(txtX, s.DirezionePartecipazione(2));
        MostraComponente(txtY, s.DirezionePartecipazione(3));
        vociLoads = VociLoadCasesDrain();
        chkPDelta = s.PDeltaFrequenze == 1;
        loadsVisibile = chkPDelta;
        // The checked case is written back before the combo uses it, so state and list agree: case
        // 3 selects position 2.
        QVariant caso = s.iLoadCasePDeltaFrequenze;
        s.iLoadCasePDeltaFrequenze = LoadCaseValidoDrain(caso, true);
        sceltaLoads = s.iLoadCasePDeltaFrequenze - 1;
        break;
    }
    case AnalisiSpettrale: {
        frameDirVisibile = true;
        if (!s.DirezioneSpettro.Allocato()) s.DirezioneSpettro.ReDim(1, 3);
        // The spectral run always needs a direction, so the flag is forced on here and again at
        // Solve.
        s.DirezioneSpettro(1) = 1;
        MostraComponente(txtX, s.DirezioneSpettro(2));
        MostraComponente(txtY, s.DirezioneSpettro(3));
        chkSpectLoad = s.CreaLoadCasesSpettrali == 1;
        s.PDeltaSpettrale = 0;
        if (s.nSpettro < 1) {
            lblSpect0 = QStringLiteral("Response Spectrum File:");
            txtSpect.clear();
            cmdGraphAbilitato = false;
        } else {
            lblSpect0 = QStringLiteral("Spectrum Title:");
            // The slot of the standard in use: an NTC title is not in slot 1.
            txtSpect = TitoloSpettroCorrente();
            cmdGraphAbilitato = true;
        }
        // These factors belong to the vector of the frequency analysis, which can differ from the
        // spectrum direction shown in the boxes; the label states which one was used.
        if (!s.DirezionePartecipazione.Allocato()) s.DirezionePartecipazione.ReDim(1, 3);
        lblSpect1 = s.DirezionePartecipazione(1) == 1
                        ? QStringLiteral("Part. Factors for Direction Vector (") +
                              TestoRegionale(s.DirezionePartecipazione(2)) + QLatin1Char(' ') +
                              TestoRegionale(s.DirezionePartecipazione(3)) + QLatin1Char(')')
                        : QString();
        chkSRSS = s.CombinaSRSS == 1;
        // RiempieGrigliaModi reads ModiInclusi up to nModi with no bounds test, so the array is
        // sized first. Preserving it keeps the earlier Yes/No choices.
        if (s.nModi >= 1) s.ModiInclusi.ReDimPreserve(1, s.nModi);
        RiempieGrigliaModi();
        Shell().Ridisegna();
        break;
    }
    default: break;
    }
}

// The mode count can exceed the stored results. With 6 modes and 4 eigenvalues, rows 5 and 6 show
// a zero frequency instead of reading past the array.
void OpzioniAnalisiInterna::RiempieGrigliaModi() {
    const auto& s = Stato();
    righeModi.clear();
    const bool partecipazione = s.DirezionePartecipazione.Allocato() && s.DirezionePartecipazione(1) == 1;
    for (int i = 1; i <= s.nModi; ++i) {
        RigaModo r;
        r.modo = QString::number(i);
        const double f = s.Autovalori.Allocato() && i <= s.Autovalori.UBound() ? s.Autovalori(i) : 0.0;
        r.frequenza = FormatoEsponenziale(5, 11, f);
        const double p = s.PartecipazioneFrequenze.Allocato() && i <= s.PartecipazioneFrequenze.UBound()
                             ? s.PartecipazioneFrequenze(i)
                             : 0.0;
        // The factor is a fraction shown as a percentage: 0.8125 becomes "81.250". Without a
        // participation direction there is no meaningful value, hence "?".
        r.partecipazione = partecipazione ? QString::number(p * 100, 'f', 3) : QStringLiteral("?");
        r.include = s.ModiInclusi(i) ? QStringLiteral("Yes") : QStringLiteral("No");
        righeModi.push_back(r);
    }
    SommaPartecipazione();
}

void OpzioniAnalisiInterna::SommaPartecipazione() {
    const auto& s = Stato();
    if (!s.DirezionePartecipazione.Allocato() || s.DirezionePartecipazione(1) != 1) return;
    float somma = 0;
    for (int i = 1; i <= s.nModi; ++i)
        if (s.ModiInclusi(i) && s.PartecipazioneFrequenze.Allocato() && i <= s.PartecipazioneFrequenze.UBound())
            somma += static_cast<float>(s.PartecipazioneFrequenze(i));
    lblSpect3 = QString::number(static_cast<double>(somma) * 100, 'f', 3) + QLatin1Char('%');
}

// The choice takes effect at once, before Solve: iLoadCase changes too and the model is redrawn.
// Position -1, an empty selection, is ignored.
void OpzioniAnalisiInterna::ClickComboLoads(int p) {
    auto& s = Stato();
    if (p < 0 || p >= vociLoads.size()) return;
    sceltaLoads = p;
    const int caso = p + 1;
    s.iLoadCase = caso;
    switch (tipo) {
    case AnalisiBuckling: s.iLoadCaseBuckling = caso; break;
    case AnalisiSecondoOrdine: s.iLoadCaseSecondoOrdine = caso; break;
    case AnalisiFrequenze: s.iLoadCasePDeltaFrequenze = caso; break;
    case AnalisiSpettrale: s.iLoadCasePDeltaSpettrale = caso; break;
    default: break;
    }
    Shell().Ridisegna();
}

// The flag must be stored here, because Solve tests PDeltaFrequenze and not the check box.
void OpzioniAnalisiInterna::ClickPDelta(bool spuntato) {
    auto& s = Stato();
    chkPDelta = spuntato;
    loadsVisibile = spuntato;
    s.PDeltaFrequenze = spuntato ? 1 : 0;
    if (spuntato) s.PDeltaQFrequenze = 0;
    Shell().Ridisegna();
}

// Unlike the P-Delta box, this changes only the controls; the shared flag follows at Solve.
void OpzioniAnalisiInterna::ClickModePartecipation(bool spuntato) {
    chkModePartecipation = spuntato;
    frameDirAbilitato = spuntato;
}

void OpzioniAnalisiInterna::ClickSpectLoad(bool spuntato) {
    chkSpectLoad = spuntato;
    Stato().CreaLoadCasesSpettrali = spuntato ? 1 : 0;
}

// Row 0 and rows past the end are ignored. The grid text and ModiInclusi must change together: the
// sum reads the array, while Solve rebuilds the array from the text.
void OpzioniAnalisiInterna::ClickGrigliaModi(int r) {
    auto& s = Stato();
    if (r < 1 || r > static_cast<int>(righeModi.size())) return;
    RigaModo& riga = righeModi[static_cast<std::size_t>(r - 1)];
    const bool include = riga.include != QStringLiteral("Yes");
    riga.include = include ? QStringLiteral("Yes") : QStringLiteral("No");
    s.ModiInclusi(r) = include;
    SommaPartecipazione();
}

void OpzioniAnalisiInterna::ApriFileSpettro() {
    DialogoComune dialogo;
    dialogo.DialogTitle = QStringLiteral("Open Response Spectrum File");
    dialogo.Filter = QStringLiteral("Response Spectrum File (*.Srf)|*.Srf|");
    dialogo.InitDir = CartellaLavoro();
    if (!dialogo.ShowOpen()) return;
    try {
        // The labels and the graph button are updated only after this call returns, so a failed
        // read leaves them describing the table still in use.
        ApreFileSpettro(dialogo.FileName);
    } catch (const std::exception& e) {
        // The table in use stays as it was.
        MsgBox(QString::fromStdString(e.what()), vbOKOnly);
        return;
    }
    lblSpect0 = QStringLiteral("Response Spectrum File:");
    txtSpect = dialogo.FileName;
    cmdGraphAbilitato = true;
}

void OpzioniAnalisiInterna::Annulla() {
    Stato().AnalisiFallita = Vero;
    FinestreModello().AbilitaRisultati(false);
}

// Apart from the mode count, values are stored before they are checked, so a refused Solve leaves
// the new entries in the shared state.
void OpzioniAnalisiInterna::LeggeParametriAnalisiInterna() {
    auto& s = Stato();
    FocusErrore.clear();
    s.AnalisiFallita = 0;
    // Only reports and sets the flag; it does not leave the method, so each use must make sure
    // that nothing further runs or overwrites the outcome.
    auto fallisce = [&](const QString& testo, const QString& focus) {
        MsgBox(testo, vbCritical);
        FocusErrore = focus;
        s.AnalisiFallita = Vero;
    };
    const int caso = sceltaLoads >= 0 ? sceltaLoads + 1 : 0;
    // The spectral frame has no count of its own: it works on the nModi left by the frequency
    // analysis.
    if (tipo == AnalisiBuckling || tipo == AnalisiFrequenze) {
        const auto n = NumeroModi(txtModes);
        if (!n) {
            fallisce(QStringLiteral("The number of modes must be a whole number of at least 1."),
                     QStringLiteral("txtModes"));
            return;
        }
        if (tipo == AnalisiBuckling) s.nModiBuckling = *n;
        else s.nModi = *n;
    }
    switch (tipo) {
    case AnalisiBuckling:
        s.iLoadCaseBuckling = caso;
        s.ShiftBuckling = 0;
        break;
    case AnalisiSecondoOrdine: s.iLoadCaseSecondoOrdine = caso; break;
    case AnalisiFrequenze:
        s.ShiftFrequenze = 0;
        if (!s.DirezionePartecipazione.Allocato()) s.DirezionePartecipazione.ReDim(1, 3);
        s.DirezionePartecipazione(1) = chkModePartecipation ? 1 : 0;
        s.DirezionePartecipazione(2) = Componente(txtX);
        s.DirezionePartecipazione(3) = Componente(txtY);
        s.iLoadCasePDeltaFrequenze = caso;
        if (s.PDeltaFrequenze == 1) {
            FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, PercorsoFileRisultati(QStringLiteral("lsa")));
            // The flag was cleared on entry, so a value other than 0 comes from the results call
            // just made. Returning avoids a second message from the vector check.
            if (s.AnalisiFallita) return;
        }
        // A null vector matters only when participation factors are requested; otherwise zeros are
        // accepted.
        if (s.DirezionePartecipazione(1) == 1 && s.DirezionePartecipazione(2) == 0 &&
            s.DirezionePartecipazione(3) == 0)
            fallisce(QStringLiteral("Null Direction Vector!"), QStringLiteral("txtX1"));
        break;
    case AnalisiSpettrale: {
        if (s.nModi >= 1) {
            s.ModiInclusi.ReDim(1, s.nModi);
            for (int i = 1; i <= s.nModi && i <= static_cast<int>(righeModi.size()); ++i)
                s.ModiInclusi(i) = righeModi[static_cast<std::size_t>(i - 1)].include == QStringLiteral("Yes");
        }
        if (!s.DirezioneSpettro.Allocato()) s.DirezioneSpettro.ReDim(1, 3);
        s.DirezioneSpettro(1) = 1;
        s.DirezioneSpettro(2) = Componente(txtX);
        s.DirezioneSpettro(3) = Componente(txtY);
        s.CombinaSRSS = chkSRSS ? 1 : 0;
        // With no modes at all the loop does not run, so this stays false and the run is refused
        // like one with every mode set to "No".
        bool incluso = false;
        for (int i = 1; i <= s.nModi; ++i) incluso = incluso || s.ModiInclusi(i);
        // The chain reports only the first problem found. A spectrum needs at least two points, so
        // a count of 1 is refused here although Imposta shows its title.
        if (s.DirezioneSpettro(2) == 0 && s.DirezioneSpettro(3) == 0)
            fallisce(QStringLiteral("Null Direction Vector!"), QStringLiteral("txtX0"));
        else if (s.nSpettro <= 1)
            fallisce(QStringLiteral("Invalid Spectral Data!"), QString());
        else if (!incluso)
            fallisce(QStringLiteral("No Frequency Included!"), QString());
        break;
    }
    default: break;
    }
}

} // namespace brumak
