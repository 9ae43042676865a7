/*
 * Holds the single model state that the program shares through Stato(), with its start-up sizes,
 * its resets and small helpers for analysis types and load cases. The current load and results
 * cases can be put aside in two ways: the SalvaRipristina functions use slots inside the state,
 * while the guard objects keep their own copies and restore them when they go out of scope.
 */
#include "model/StatoModello.h"

#include "common/Matrici.h"
#include "common/Messaggi.h"

namespace brumak {

StatoModello::StatoModello() {
    DirezioneSpettro.ReDim(1, 3);
    DirezionePartecipazione.ReDim(1, 3);
    TitoliSpettro.ReDim(1, 3);
    LoadCasesDinamica.ReDim(1, 2);
    RisultatiDinamica.ReDim(1, 3);
    // A dynamic run always writes its displacements: the drawing, the
    // result query and the charts of its steps read them.
    RisultatiDinamica(1) = 1;
    TitoliForzante.ReDim(1, 2);
    TitoliAccelerogramma.ReDim(1, 2);
    LoadCasesPushOver.ReDim(1, 2);
    LoadCasesNLStat.ReDim(1, 2);
    ScalaDeformataImp.ReDim(1, 2);
    ImpostazioniDiagrammi.ReDim(1, 6);
}

// The object is overwritten in place, so references obtained from Stato() remain valid.
void StatoModello::Azzera() { *this = StatoModello(); }

// A partial reset: members not listed here, such as the titles and the dynamic settings, keep
// their values.
void StatoModello::AzzeraContatoriModello() {
    Sommario = Collezione<QString>{QString(), QString()};
    nCombinazioni = 0;
    nInviluppo = 0;
    nInviluppo9 = 0;
    nLoadCases = 0;
    nModi = 0;
    nModiBuckling = 0;
    nSpettro = 0;
    iPropertyCorrente = 1;
}

void StatoModello::ImpostaLoadCaseIniziale() {
    nLoadCases = 1;
    iLoadCase = 1;
    // Names start at index 0, which holds "None", so load case i has its name at index i.
    NomiLoadCases.ReDim(0, 1);
    NomiLoadCases(0) = QStringLiteral("None");
    NomiLoadCases(1) = QStringLiteral("Load case 1");
    AccLoadCases.ReDim(1, 1, 1, 2);
}

StatoModello& Stato() {
    static StatoModello stato;
    return stato;
}

QString EstensioneTipoAnalisi(int tipo) {
    // The position is the analysis type, and the table in TestoStatoAnalisi follows the same
    // order: type 3 is ".nfa" here and "[NATURAL FREQUENCY]" there. A new type needs both tables
    // and both range checks extended.
    static const char* const estensioni[] = {".lsa", ".lba", ".soa", ".nfa", ".sra", ".lda", ".nda", ".poa", ".nla"};
    if (tipo >= 0 && tipo <= 8) return QString::fromLatin1(estensioni[tipo]);
    MsgBox(QStringLiteral("Errore in EstensioneTipoAnalisi"), vbInformation);
    return QString();
}

QString TestoStatoAnalisi(int tipo) {
    static const char* const testi[] = {"[LINEAR STATIC]",     "[LINEAR BUCKLING]",     "[SECOND ORDER]",
                                        "[NATURAL FREQUENCY]", "[SPECTRAL RESPONSE]",   "[LINEAR DYNAMIC]",
                                        "[NON LINEAR DYNAMIC]", "[PUSHOVER]",           "[NON LINEAR STATIC]"};
    return tipo >= 0 && tipo <= 8 ? QString::fromLatin1(testi[tipo]) : QString();
}

// There is one slot for the pair, so a second save before the restore overwrites the first.
void SalvaRipristinaCasi() {
    auto& s = Stato();
    s.StatoSalvato.iLoadCase = s.iLoadCase;
    s.StatoSalvato.iResultsCase = s.iResultsCase;
}

// The argument's value is ignored; passing one merely selects restoring instead of saving.
void SalvaRipristinaCasi(const QVariant&) {
    auto& s = Stato();
    s.iLoadCase = s.StatoSalvato.iLoadCase;
    s.iResultsCase = s.StatoSalvato.iResultsCase;
}

// Uses a slot of its own, so it does not disturb a pair saved by SalvaRipristinaCasi.
void SalvaRipristinaLoadCase() { Stato().StatoSalvato.iLoadCaseSolo = Stato().iLoadCase; }

void SalvaRipristinaLoadCase(const QVariant&) { Stato().iLoadCase = Stato().StatoSalvato.iLoadCaseSolo; }

GuardiaCasi::GuardiaCasi() : iLoadCase_(Stato().iLoadCase), iResultsCase_(Stato().iResultsCase) {}

// Runs on early returns and during exception unwinding too, and nested guards restore in reverse
// order.
GuardiaCasi::~GuardiaCasi() {
    Stato().iLoadCase = iLoadCase_;
    Stato().iResultsCase = iResultsCase_;
}

GuardiaLoadCase::GuardiaLoadCase() : iLoadCase_(Stato().iLoadCase) {}

GuardiaLoadCase::~GuardiaLoadCase() { Stato().iLoadCase = iLoadCase_; }

int LoadCasesAnalisiDrain(int& secondo) {
    const auto& s = Stato();
    switch (s.TipoAnalisi) {
    case AnalisiDinamicaLineare:
    case AnalisiDinamicaNonLineare:
        // Under ground acceleration there is no dynamic load case.
        secondo = s.TipoInputDinamico == 0 ? 0 : s.LoadCasesDinamica(2);
        return s.LoadCasesDinamica(1);
    case AnalisiPushOver:
        secondo = s.LoadCasesPushOver(2);
        return s.LoadCasesPushOver(1);
    case AnalisiStaticaNonLineare:
        secondo = s.LoadCasesNLStat(2);
        return s.LoadCasesNLStat(1);
    default:
        // secondo is not written on this path and keeps the caller's value.
        return 0;
    }
}

void AggiungiColonnaCaso(int& n, Matrice<double>& tabella) {
    // The added block has one row and two columns, the shape AccLoadCases starts with.
    AccodaCoppie(n, tabella, Matrice<double>(1, 1, 1, 2));
}

} // namespace brumak
