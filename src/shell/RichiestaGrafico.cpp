/*
 * Carries a graph request from Stato() into a SceltaGrafico and back. CaricaGraph sets captions
 * and frames for the analysis type, then MostraSceltaGraph fills the options, passing through the
 * same click functions a user action would use. The click functions change only the SceltaGrafico.
 * LeggiSceltaNodo and LeggiSceltaElemento check the choice and store it in Stato(), showing a
 * message when they refuse it. RicercaNodo and InvioNodo link the number boxes to the picked and
 * selected items of the model.
 */
#include "shell/RichiestaGrafico.h"

#include "common/Messaggi.h"
#include "model/Elemento.h"
#include "model/GruppoElementi.h"
#include "model/Modello.h"
#include "model/ModoSelezione.h"
#include "model/Nodo.h"
#include "model/Properties.h"
#include "model/StatoModello.h"

#include <cmath>
#include <limits>

namespace brumak {

namespace {

// The position is the option index used by optQuant, so the order must match the dialog, with
// "Drift" at QuantitaDrift.
const char* const Codici[] = {"N", "V", "M", "C", "A+", "A-", "Drift"};

bool Dinamica(int tipo) { return tipo == AnalisiDinamicaLineare || tipo == AnalisiDinamicaNonLineare; }

// The array may be unallocated or shorter than three entries. The bounds are tested before r(i) is
// read, and an entry that is absent counts as not asked for.
bool RisultatoChiesto(int i) {
    const auto& r = Stato().RisultatiDinamica;
    return r.Allocato() && i >= r.LBound() && i <= r.UBound() && r(i) == 1;
}

// The number typed rounded as the program always rounded (halves to even),
// kept inside the integer range.
int Arrotondato(double v) {
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v);
    // The limits are tested before the cast, because converting a double outside the int range is
    // undefined. Written with a negation, the first test also catches NaN.
    if (!(r > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(r < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

} // namespace

// An index out of range gives an empty code, which IndiceQuantita turns back into 0.
QString CodiceQuantita(int indice) {
    return indice >= 0 && indice <= QuantitaDrift ? QString::fromLatin1(Codici[indice]) : QString();
}

int IndiceQuantita(const QString& codice) {
    for (int i = 0; i <= QuantitaDrift; ++i)
        if (codice == QLatin1String(Codici[i])) return i;
    return 0;
}

void CaricaGraph(SceltaGrafico& c) {
    auto& s = Stato();
    const int tipo = s.TipoAnalisi;
    c.frameDynResVisibile = false;
    if (Dinamica(tipo)) {
        c.xAxis1 = c.xAxisEle1 = QStringLiteral("Time (s)");
        c.frameDynResVisibile = true;
        for (int i = 1; i <= 3; ++i) c.resAbilitato[i] = RisultatoChiesto(i);
        // Corrected in Stato() itself, so that the index into resAbilitato just below stays within
        // 1 to 3.
        if (s.RisultatoDinGrafico > 3 || s.RisultatoDinGrafico < 1) s.RisultatoDinGrafico = 1;
        // A result not asked of the run cannot be chosen: the default stays.
        if (c.resAbilitato[s.RisultatoDinGrafico]) c.optRes = s.RisultatoDinGrafico;
    } else if (tipo == AnalisiPushOver) {
        // Push-over replaces both captions of the element tab, and LeggiSceltaElemento later
        // stores the chosen caption as the axis text. The node tab has no axis choice for this
        // type, so its frame is hidden below.
        c.xAxisEle0 = QStringLiteral("Load Factor");
        c.xAxisEle1 = QStringLiteral("Base Shear");
    } else {
        c.xAxis1 = c.xAxisEle1 = QStringLiteral("Load Case Factor");
    }
    c.frameXNodoVisibile = tipo != AnalisiPushOver;
    MostraSceltaGraph(c);
}

void MostraSceltaGraph(SceltaGrafico& c) {
    auto& s = Stato();
    QVariant nodo = s.NodoGrafico, elemento = s.ElementoGrafico;
    s.NodoGrafico = NodoValido(nodo);
    s.ElementoGrafico = ElementoValido(elemento);
    c.txtNode = QString::number(s.NodoGrafico);
    c.txtElement = QString::number(s.ElementoGrafico);

    // A text that is neither "DY" nor "R", including an empty one, selects DX.
    c.optDispl = s.GrandezzaNodoGrafico == u"DY" ? 1 : s.GrandezzaNodoGrafico == u"R" ? 2 : 0;
    const QString& xn = s.AsseXNodoGrafico;
    // These are the texts AsseXGraph stores, not the captions on screen: "Factor" is stored for
    // the option labelled "Load Case Factor".
    c.optXAxis = xn == u"Time (s)" || xn == u"Factor" ? 1 : 0;
    const QString& xe = s.AsseXElemGrafico;
    c.optXAxisEle = xe == u"Time (s)" || xe == u"Factor" || xe == u"Base Shear" ? 1 : 0;
    c.optQuant = IndiceQuantita(s.GrandezzaElemGrafico);
    // Going through the click function also sets the visibility of the end options, which would
    // otherwise not follow the stored quantity.
    QuantitaClick(c, c.optQuant);
    c.optNode = s.EstremoElemGrafico == 2 ? 1 : 0;
    c.optNodeEnvelope = s.EstremoInviluppoGrafico == 2 ? 1 : 0;
    // Mode 1 ticks box 0 and mode 2 ticks box 1. Other values leave the envelope part of c as it
    // was.
    if (s.InviluppoGrafico == 1 || s.InviluppoGrafico == 2) CheckInviluppoClick(c, s.InviluppoGrafico - 1, true);
}

void CheckInviluppoClick(SceltaGrafico& c, int indice, bool valore) {
    // The two boxes exclude each other.
    if (indice == 0) {
        c.chkProperty = valore;
        if (valore) c.chkGroup = false;
    } else {
        c.chkGroup = valore;
        if (valore) c.chkProperty = false;
    }
    // The mode is derived from both boxes after the change, so unticking one while the other is
    // ticked keeps the other's mode.
    c.modoInviluppo = c.chkProperty ? 1 : c.chkGroup ? 2 : 0;
    MostraInviluppoGraph(c, c.modoInviluppo);
}

void MostraInviluppoGraph(SceltaGrafico& c, int modo) {
    const auto& s = Stato();
    c.fraElementoVisibile = modo <= 0;
    c.fraInviluppoVisibile = modo > 0;
    if (modo == 1) {
        c.lblPropGroup = QStringLiteral("Property:");
        c.combo.clear();
        // Stays -1 when there are no properties, and iPropFunz then gives 0 on "OK". A stored
        // property that no longer exists selects the first row, because iCombo returns 0.
        c.comboIndice = -1;
        if (c.proprieta.Carica(ListaProperties(), c.combo))
            c.comboIndice = c.proprieta.iCombo(s.PropertyInviluppoGrafico);
    } else if (modo == 2) {
        c.lblPropGroup = QStringLiteral("Group:");
        if (!Gruppi() || Gruppi()->Count() == 0) {
            MsgBox(QStringLiteral("No groups. Create groups from menu 'Global - Groups'"), vbInformation);
            // The tick is taken back and the function calls itself with mode 0, which undoes the
            // frame visibility set at the top. Mode 0 enters neither branch, so the call goes one
            // level deep.
            c.chkGroup = false;
            c.modoInviluppo = 0;
            MostraInviluppoGraph(c, 0);
            return;
        }
        c.combo.clear();
        for (const auto& g : *Gruppi()) c.combo << g->Nome;
        // A stored group that no longer exists (groups deleted since) selects group 1.
        const int g = s.GruppoInviluppoGrafico;
        // Groups count from 1 and rows from 0, so group 3 selects row 2. LeggiSceltaElemento adds
        // the 1 back.
        c.comboIndice = g >= 1 && g <= c.combo.size() ? g - 1 : 0;
    }
}

void QuantitaClick(SceltaGrafico& c, int indice) {
    c.optQuant = indice;
    c.estremiVisibili = indice != QuantitaDrift;
}

// Changes only the choice; LeggiSceltaNodo stores it in Stato().
void RisultatoDinClick(SceltaGrafico& c, int indice) { c.optRes = indice; }

QString AsseXGraph(int opzione, bool& valido) {
    valido = true;
    switch (Stato().TipoAnalisi) {
    case AnalisiLineareStatica:
    case AnalisiBuckling:
    case AnalisiFrequenze:
        MsgBox(QStringLiteral("No graph for this analysis type"), vbOKOnly);
        valido = false;
        return QString();
    case AnalisiDinamicaLineare:
    case AnalisiDinamicaNonLineare: return opzione == 0 ? QStringLiteral("Step") : QStringLiteral("Time (s)");
    case AnalisiStaticaNonLineare: return opzione == 0 ? QStringLiteral("Step") : QStringLiteral("Factor");
    // Push-over arrives here from the node tab and gets an empty text that still counts as valid.
    // The element tab handles push-over before calling this function.
    default: return QString();
    }
}

bool LeggiSceltaNodo(const SceltaGrafico& c) {
    auto& s = Stato();
    s.GraficoElemento = false;
    const auto v = ValoreNumerico(c.txtNode);
    // The rounded number is stored, but the range test below uses the value as typed: 2.5 is
    // stored as 2, while 0.7 is refused although it rounds to 1. A refused number stays in Stato()
    // until MostraSceltaGraph brings it into range.
    if (v) s.NodoGrafico = Arrotondato(*v);
    if (!v || *v < 1 || *v > ListaNodi().Count()) {
        MsgBox(QStringLiteral("Invalid node number"), vbCritical);
        return false;
    }
    s.GrandezzaNodoGrafico = c.optDispl == 1 ? QStringLiteral("DY") : c.optDispl == 2 ? QStringLiteral("R")
                                                                                       : QStringLiteral("DX");
    bool valido = true;
    s.AsseXNodoGrafico = AsseXGraph(c.optXAxis, valido);
    if (!valido) return false;
    // With no result selected, optRes is 0 and the stored result is kept.
    if (c.optRes >= 1 && c.optRes <= 3) s.RisultatoDinGrafico = c.optRes;
    return true;
}

bool LeggiSceltaElemento(const SceltaGrafico& c) {
    auto& s = Stato();
    s.GraficoElemento = true;
    // The envelope modes take their target from the list, so the element box is neither read nor
    // checked for them.
    if (c.modoInviluppo == 1) {
        s.PropertyInviluppoGrafico = c.proprieta.iPropFunz(c.comboIndice);
    } else if (c.modoInviluppo == 2) {
        s.GruppoInviluppoGrafico = c.comboIndice + 1;
    } else {
        const auto v = ValoreNumerico(c.txtElement);
        if (v) s.ElementoGrafico = Arrotondato(*v);
        if (!v || *v < 1 || *v > ListaElementi().Count()) {
            MsgBox(QStringLiteral("Invalid element number"), vbCritical);
            return false;
        }
    }
    // Written only after the element number has passed, so a refusal leaves the stored envelope
    // mode unchanged.
    s.InviluppoGrafico = c.modoInviluppo;
    s.GrandezzaElemGrafico = CodiceQuantita(c.optQuant);
    s.EstremoElemGrafico = c.optNode == 0 ? 1 : 2;
    s.EstremoInviluppoGrafico = c.optNodeEnvelope == 0 ? 1 : 2;
    if (s.TipoAnalisi == AnalisiPushOver) {
        s.AsseXElemGrafico = c.optXAxisEle == 0 ? c.xAxisEle0 : c.xAxisEle1;
        return true;
    }
    bool valido = true;
    s.AsseXElemGrafico = AsseXGraph(c.optXAxisEle, valido);
    return valido;
}

// With nothing of the tab's kind picked, the box keeps its text. The pick is cleared in either
// case, so a node picked while the element tab is open is dropped.
void RicercaNodo(SceltaGrafico& c, int tab) {
    if (tab == 1) {
        if (const auto& el = ElementoCorrente()) c.txtElement = QString::number(el->iElemento);
    } else if (const auto& n = NodoCorrente()) {
        c.txtNode = QString::number(n->iNodo);
    }
    AnnullaNodoElementoCorrente();
}

void InvioNodo(SceltaGrafico& c) {
    auto v = ValoreNumerico(c.txtNode);
    if (!v) {
        c.txtNode = QStringLiteral("1");
        v = 1;
    }
    // Deselecting before the search is what leaves a single node selected at the end.
    ListaNodi().DeselezionaNodi();
    for (const auto& n : ListaNodi()) {
        // The typed value is compared without rounding, so 2.5 matches no node and falls through
        // to node 1.
        if (n->iNodo == *v) {
            n->Selezionato = true;
            n->PlottaNodo(false, 0);
            return;
        }
    }
    c.txtNode = QStringLiteral("1");
    // In an empty model the box still shows "1", but there is no node to select.
    if (ListaNodi().Count() >= 1) {
        const auto& n = ListaNodi().Item(1);
        n->Selezionato = true;
        n->PlottaNodo(false, 0);
    }
}

} // namespace brumak
