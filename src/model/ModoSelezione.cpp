/*
 * Turns picking on and off and converts typed or cell values into usable node, element and
 * load-case numbers. The picking mode lives in the toolbar buttons, reached through Premuto() and
 * Imposta(); saving it into Stato().StatoSalvato has to precede restoring it. The validators parse
 * with ValoreNumerico() or TestoNumerico() and then clamp to the current counts, and some also
 * correct the caller's variable.
 */
#include "model/ModoSelezione.h"

#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "common/Shell.h"
#include "model/FinestreModello.h"
#include "model/Modello.h"
#include "model/StatoModello.h"
#include "model/UndoModello.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace brumak {

namespace {

const QString kToolbarUp = QStringLiteral("ToolbarUp");
const QString kSelect = QStringLiteral("Select");
const QString kToggleNode = QStringLiteral("ToggleNode");
const QString kToggleBeam = QStringLiteral("ToggleBeam");

// Through the button memory: a pick over a large model reads "ToggleNode" once per element.
bool Premuto(const QString& chiave) { return PulsantePremuto(kToolbarUp, chiave); }
void Imposta(const QString& chiave, bool premuto) { Shell().ImpostaPulsante(kToolbarUp, chiave, premuto ? 1 : 0); }

// A typed text as a number under the regional separators; the whole text
// must be the number.
std::optional<double> TestoNumerico(const QString& testo) {
    QString t = testo.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const QChar migliaia = CarattereMigliaia();
    const QChar decimale = CarattereDecimale();
    // Thousands marks go first: with '.' for thousands and ',' for decimals, "1.234,5" becomes
    // "1234,5" and then "1234.5". If both separators were the same character, removing it would
    // lose the decimal point.
    if (!migliaia.isNull() && migliaia != decimale) t.remove(migliaia);
    if (decimale != u'.') {
        // A dot still present here is neither separator, so the text is refused rather than read
        // as a decimal.
        if (t.contains(u'.')) return std::nullopt;
        t.replace(decimale, u'.');
    }
    static const QRegularExpression forma(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?$"));
    if (!forma.match(t).hasMatch()) return std::nullopt;
    t.replace(u'd', u'e').replace(u'D', u'e');
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (ok) return v;
    // Beyond the range of a double: still a number, just a very large one.
    return t.startsWith(u'-') ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

// The integer value of a number, halves to the even one, forced into
// minimo .. massimo in that order (so an empty range gives massimo).
int InteroTra(double v, int minimo, int massimo) {
    // Rounding and clamping stay in double, since casting an infinite or huge value to int is
    // undefined. 2.5 gives 2 and 3.5 gives 4.
    double r = std::nearbyint(v);
    if (r < minimo) r = minimo;
    if (r > massimo) r = massimo;
    return static_cast<int>(r);
}

// Only a non-numeric valore is rewritten, to 1. An out-of-range number is corrected in the result
// alone: 12 with massimo 8 returns 8 while valore stays 12. With massimo 0 the result is 0.
int NumeroValido(QVariant& valore, int massimo) {
    auto v = ValoreNumerico(valore);
    if (!v) {
        valore = 1;
        v = 1.0;
    }
    return InteroTra(*v, 1, massimo);
}

} // namespace

// ---- picking mode

bool FormAttiva(const QString& nome) {
    const QString aperta = FinestreModello().NomeFormStrumenti();
    return !aperta.isEmpty() && aperta == nome;
}

bool SelezioneAttiva() { return Premuto(kSelect); }
// Only -1 presses the button; any other int, 1 included, releases it. A bool argument takes the
// overload below instead.
void ImpostaSelezione(int flag) { Imposta(kSelect, flag == -1); }
void ImpostaSelezione(bool premuto) { Imposta(kSelect, premuto); }
bool ToggleNodoAttivo() { return Premuto(kToggleNode); }
void ImpostaToggleNodo(int flag) { Imposta(kToggleNode, flag == -1); }
void ImpostaToggleNodo(bool premuto) { Imposta(kToggleNode, premuto); }
bool ToggleBeamAttivo() { return Premuto(kToggleBeam); }
void ImpostaToggleBeam(int flag) { Imposta(kToggleBeam, flag == -1); }
void ImpostaToggleBeam(bool premuto) { Imposta(kToggleBeam, premuto); }
bool ElementiPieniAttivo() { return FinestreModello().ElementiPieniAttivo(); }

void SalvaRipristinaModoSelezione() {
    auto& salvato = Stato().StatoSalvato;
    salvato.Select = SelezioneAttiva();
    salvato.ToggleNode = ToggleNodoAttivo();
    salvato.ToggleBeam = ToggleBeamAttivo();
}

// The argument's value is ignored; its presence alone selects restoring instead of saving.
void SalvaRipristinaModoSelezione(const QVariant&) {
    const auto& salvato = Stato().StatoSalvato;
    ImpostaSelezione(salvato.Select);
    ImpostaToggleNodo(salvato.ToggleNode);
    ImpostaToggleBeam(salvato.ToggleBeam);
}

// Select is pressed whatever modo holds; a modo other than "N", "E" or "NE" leaves both toggles as
// they were.
void ImpostaModoSelezione(const QString& modo) {
    ImpostaSelezione(true);
    if (modo == u"N") {
        ImpostaToggleNodo(true);
        ImpostaToggleBeam(false);
    } else if (modo == u"E") {
        ImpostaToggleNodo(false);
        ImpostaToggleBeam(true);
    } else if (modo == u"NE") {
        ImpostaToggleNodo(true);
        ImpostaToggleBeam(true);
    }
}

// Switching on makes the two toggles exclusive, while switching off releases only the one named by
// tipo. Any tipo other than "NOD" counts as beam.
void ImpostaSelezioneNodoOBeam(bool on, const QString& tipo) {
    ImpostaSelezione(on);
    Stato().CtrlPremuto = 0;
    const bool nodi = tipo == u"NOD";
    if (on) {
        ImpostaToggleNodo(nodi);
        ImpostaToggleBeam(!nodi);
    } else if (nodi) {
        ImpostaToggleNodo(false);
    } else {
        ImpostaToggleBeam(false);
    }
}

// ---- validated numbers

std::optional<double> ValoreNumerico(const QVariant& valore) {
    switch (valore.typeId()) {
    case QMetaType::UnknownType: return std::nullopt;
    case QMetaType::Bool: return valore.toBool() ? -1.0 : 0.0;
    case QMetaType::QString: return TestoNumerico(valore.toString());
    default: {
        bool ok = false;
        const double v = valore.toDouble(&ok);
        // NaN has to stop here: it compares false with both limits and would reach the int cast in
        // InteroTra(). Infinity may pass, as it is clamped.
        if (!ok || std::isnan(v)) return std::nullopt;
        return v;
    }
    }
}

int NodoValido(QVariant& valore) { return NumeroValido(valore, ListaNodi().Count()); }

int ElementoValido(QVariant& valore) { return NumeroValido(valore, ListaElementi().Count()); }

int LoadCaseValido(const QVariant& valore) {
    const int n = Stato().nLoadCases;
    const auto v = ValoreNumerico(valore);
    // The limits are tested before rounding, so 0.7 gives 1; valore is never rewritten.
    if (!v || *v < 1) return 1;
    if (*v > n) return n;
    return InteroTra(*v, 1, n);
}

// Case numbers start at 1 and list rows at 0.
int IndiceListaLoadCase(const QVariant& valore) { return LoadCaseValido(valore) - 1; }

int LoadCaseValidoDrain(QVariant& valore, bool conNessuno) {
    const int minimo = conNessuno ? 0 : 1;
    auto v = ValoreNumerico(valore);
    if (!v) {
        valore = minimo;
        v = double(minimo);
    }
    double r = std::nearbyint(*v);
    // Tested after rounding, unlike LoadCaseValido(). With conNessuno, 0.4 and -3 both give 0,
    // while 0.6 rounds to 1 and stays a case number.
    if (r < 1) r = minimo;
    if (r > Stato().nLoadCases) r = Stato().nLoadCases;
    return static_cast<int>(r);
}

// Here out-of-range text is rewritten too, so the box shows the limit applied. On an empty list
// "abc" becomes "1" and then "0", and 0 is returned. A fraction within range keeps its text: "2.6"
// returns 3.
int NumeroValidoInTextBox(QString& testo, const QString& tipo) {
    const int massimo = tipo == u"N" ? ListaNodi().Count() : ListaElementi().Count();
    auto v = TestoNumerico(testo);
    if (!v || *v < 1) {
        testo = QStringLiteral("1");
        v = 1.0;
    }
    if (*v > massimo) {
        testo = QString::number(massimo);
        v = double(massimo);
    }
    return InteroTra(*v, std::numeric_limits<int>::min(), massimo);
}

// ---- other services

void AnnullaNodoElementoCorrente() {
    // Bound by reference so that reset() clears the shared pick itself; BlipNodo() must run first,
    // while the node is still held.
    if (auto& nodo = NodoCorrente()) {
        nodo->BlipNodo();
        nodo.reset();
    }
    if (auto& el = ElementoCorrente()) {
        el->BlipElemento();
        el.reset();
    }
}

void TastiComuni(int tasto, int shift) {
    if (tasto == 114) FinestreModello().ZoomF3();
    if (tasto == 90 && shift == 2) EseguiUndo();
}

int MessaggioSopraForm(const std::function<void(bool)>& visibile, const QString& testo, int pulsanti) {
    // The callback may be empty; otherwise the form is hidden while the box is open and shown
    // again before the answer is returned.
    if (visibile) visibile(false);
    const int risposta = MsgBox(testo, pulsanti);
    if (visibile) visibile(true);
    return risposta;
}

void CaricaComboAcciai(QStringList& lista) {
    lista = {QStringLiteral("S235 (Fe360)"), QStringLiteral("S275 (Fe430)"), QStringLiteral("S355 (Fe510)"),
             QStringLiteral("Generic")};
}

// The result is a row of the list filled by CaricaComboAcciai(), so both must keep the same order.
// The comparison is exact: these values are whole numbers a double holds exactly, and 236e6 falls
// to row 3, "Generic".
int SelezionaAcciaio(double fy) {
    if (fy == 235e6) return 0;
    if (fy == 275e6) return 1;
    if (fy == 355e6) return 2;
    return 3;
}

QString FormattaQuattroCifre(double numero) { return FormatoNumeroTesto(4, numero); }

} // namespace brumak
