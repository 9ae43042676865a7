#pragma once
// The graph request's logic, without widgets: what the dialog's controls show
// (SceltaGrafico), set from the request variables of Stato() and read back
// into them on "OK". The window copies a SceltaGrafico into its controls and
// back around every call.

#include "shell/ProprietaLogica.h"

#include <QString>
#include <QStringList>

namespace brumak {

// Element quantity codes by option index, 0..6: "N", "V", "M", "C", "A+", "A-", "Drift".
QString CodiceQuantita(int indice);
// The option index of a code; 0 ("N") for an empty or unknown code.
int IndiceQuantita(const QString& codice);
inline constexpr int QuantitaDrift = 6;

// The state of the dialog's controls. The envelope mode and the dynamic
// result chosen are stored by "OK", so that "Cancel" leaves the request as it was.
struct SceltaGrafico {
    // "Node" tab
    QString txtNode = QStringLiteral("1");
    int optDispl = 0;               // 0 DX, 1 DY, 2 R
    int optXAxis = 0;               // 0 step, 1 the caption below
    QString xAxis1 = QStringLiteral("Load Case Factor");
    bool frameXNodoVisibile = true;
    bool frameDynResVisibile = false;
    bool resAbilitato[4] = {false, true, true, true}; // 1..3
    int optRes = 1;                 // 1..3; 0 none selected

    // "Element" tab
    bool chkProperty = false, chkGroup = false;
    int modoInviluppo = 0;             // 0 one element, 1 by property, 2 by group
    bool fraElementoVisibile = true;   // fraEnvelope(0): one element
    bool fraInviluppoVisibile = false; // fraEnvelope(1): property or group
    QString txtElement = QStringLiteral("1");
    int optNode = 0;                   // 0 start, 1 end
    QString lblPropGroup;
    QStringList combo;                 // ComboProp's entries
    int comboIndice = -1;
    TabellaComboProp proprieta;        // property numbers of the entries (mode 1)
    int optNodeEnvelope = 1;           // 0 start, 1 end
    int optQuant = 0;
    bool estremiVisibili = true;       // the end options of both frames
    int optXAxisEle = 0;
    QString xAxisEle0 = QStringLiteral("Step Number");
    QString xAxisEle1 = QStringLiteral("Load Case Factor");
};

// Load: captions and frames by TipoAnalisi, then MostraSceltaGraph.
void CaricaGraph(SceltaGrafico& c);
// The controls from the request variables (node and element numbers brought
// into range first, which writes them back).
void MostraSceltaGraph(SceltaGrafico& c);
// A click of the "Property" (0) or "Group" (1) box that leaves it `valore`.
void CheckInviluppoClick(SceltaGrafico& c, int indice, bool valore);
// The element tab's envelope part for InviluppoGrafico-like mode 0, 1, 2.
void MostraInviluppoGraph(SceltaGrafico& c, int modo);
// The quantity option clicked: "Drift" hides the end options.
void QuantitaClick(SceltaGrafico& c, int indice);
// The dynamic-result option clicked: the request takes it at once.
void RisultatoDinClick(SceltaGrafico& c, int indice);
// X-axis text of option 0 or 1 for the analysis type; types 0, 1, 3 say
// "No graph for this analysis type" and refuse (valido false).
QString AsseXGraph(int opzione, bool& valido);
// "OK" of either tab: the request stored; false (after its message) when refused.
bool LeggiSceltaNodo(const SceltaGrafico& c);
bool LeggiSceltaElemento(const SceltaGrafico& c);
// A pick on the drawing window: the open tab's box takes the picked node
// (tab 0) or element (tab 1); the pick is then cleared.
void RicercaNodo(SceltaGrafico& c, int tab);
// Enter in the node box: the node of that number (else node 1, the box "1")
// becomes the only selected node.
void InvioNodo(SceltaGrafico& c);

} // namespace brumak
