/*
 * Checks the selection-mode helpers through the button values they leave in the fixture's shell,
 * and the number validators through both their result and what they write back into the caller's
 * value. The validators take their upper limit from shared data, either the node and element lists
 * or nLoadCases, so the tests fill these first. The tool window, the steel grades and the message
 * over a hidden window are checked separately.
 */
#include "model/ModoSelezione.h"

#include "common/NumeriRegionali.h"

#include "AmbienteFileModello.h"

using namespace brumak;
using brumak::test::MessaggiRegistrati;

namespace {

class ModoSelezione : public test::AmbienteFileModello {
protected:
    int Tasto(const char* chiave) { return shell.valori.value(QStringLiteral("ToolbarUp/") + chiave, 0); }
    // Three digits in the order Select, ToggleNode, ToggleBeam. The stored numbers are printed as
    // they are, so a button left at -1 instead of 1 would fail the comparison.
    QString Modo() { return QStringLiteral("%1%2%3").arg(Tasto("Select")).arg(Tasto("ToggleNode")).arg(Tasto("ToggleBeam")); }
    // Writes the buttons directly, so the starting state does not depend on the setters being
    // tested.
    void ModoIniziale(const QString& m) {
        shell.valori["ToolbarUp/Select"] = m[0] == u'1';
        shell.valori["ToolbarUp/ToggleNode"] = m[1] == u'1';
        shell.valori["ToolbarUp/ToggleBeam"] = m[2] == u'1';
    }
    // Adds to the lists without clearing them. Every element joins nodes 1 and 2, because only the
    // counts matter to the validators.
    static void Modello(int nodi, int elementi) {
        for (int i = 1; i <= nodi; ++i) {
            auto n = std::make_shared<Nodo>();
            n->iNodo = i;
            n->x = i;
            ListaNodi().Add(n);
        }
        for (int i = 1; i <= elementi; ++i) {
            auto e = std::make_shared<Elemento>();
            e->iElemento = i;
            e->iStart = 1;
            e->iEnd = 2;
            ListaElementi().Add(e);
        }
    }
};

TEST_F(ModoSelezione, ModesSetTheThreeButtons) {
    // In the two lower-case mode rows only Select changes and the toggles stay as they were: 010
    // with "ne" gives 110, not 111. The node-or-beam setter compares case too: "nod" is handled as
    // the beam, so 111 becomes 010.
    struct Caso {
        const char* iniziale;
        std::function<void()> azione;
        const char* atteso; // Select, ToggleNode, ToggleBeam
    } casi[] = {
        {"000", [] { ImpostaModoSelezione("N"); }, "110"},
        {"000", [] { ImpostaModoSelezione("E"); }, "101"},
        {"000", [] { ImpostaModoSelezione("NE"); }, "111"},
        {"011", [] { ImpostaModoSelezione("n"); }, "111"},
        {"010", [] { ImpostaModoSelezione("ne"); }, "110"},
        {"001", [] { ImpostaSelezioneNodoOBeam(true, "NOD"); }, "110"},
        {"010", [] { ImpostaSelezioneNodoOBeam(true, "BEAM"); }, "101"},
        {"111", [] { ImpostaSelezioneNodoOBeam(false, "NOD"); }, "001"},
        {"111", [] { ImpostaSelezioneNodoOBeam(false, "nod"); }, "010"},
        // -1 is the set flag; a bool true sets too, any other number releases.
        {"000", [] { ImpostaSelezione(-1); ImpostaToggleNodo(true); ImpostaToggleBeam(1); }, "110"},
        {"111", [] { ImpostaSelezione(0); ImpostaToggleNodo(false); ImpostaToggleBeam(-1); }, "001"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.iniziale) + " -> " + c.atteso);
        ModoIniziale(c.iniziale);
        // Set again before every row, so the check after the loop sees the effect of the last row,
        // which calls just the three single-button setters.
        Stato().CtrlPremuto = -1;
        c.azione();
        EXPECT_EQ(Modo(), c.atteso);
    }
    EXPECT_EQ(Stato().CtrlPremuto, -1); // only the node-or-beam setter clears it

    ModoIniziale("101");
    EXPECT_TRUE(SelezioneAttiva());
    EXPECT_FALSE(ToggleNodoAttivo());
    EXPECT_TRUE(ToggleBeamAttivo());
    // Without an argument the mode is saved, with "R" it is restored; in between, "N" has changed
    // 101 to 110.
    SalvaRipristinaModoSelezione();
    ImpostaModoSelezione("N");
    SalvaRipristinaModoSelezione(QVariant("R"));
    EXPECT_EQ(Modo(), "101");
}

TEST_F(ModoSelezione, ToolWindowAndSolidElements) {
    EXPECT_FALSE(FormAttiva(""));
    finestre.formAperta = "frmAttributi";
    EXPECT_TRUE(FormAttiva("frmAttributi"));
    EXPECT_FALSE(FormAttiva("frmattributi"));
    EXPECT_FALSE(ElementiPieniAttivo());
    finestre.pieni = true;
    EXPECT_TRUE(ElementiPieniAttivo());
}

TEST_F(ModoSelezione, NodeAndElementNumbersAreForcedIntoRange) {
    Modello(10, 5);
    // Text that is not wholly a number gives 1 and also overwrites the caller's value with 1. A
    // number out of range is limited in the result alone: 25 gives node 10 and element 5, but the
    // variable still holds 25.
    struct Caso {
        QVariant valore;
        int nodo, elemento;
        QVariant dopo; // the caller's value afterwards
    } casi[] = {
        {QStringLiteral("abc"), 1, 1, 1},
        {QStringLiteral(""), 1, 1, 1},
        {25, 10, 5, 25},
        {0, 1, 1, 0},
        {-3.7, 1, 1, -3.7},
        {QStringLiteral("3.5"), 4, 4, QStringLiteral("3.5")},  // halves go to the even integer
        {QStringLiteral("4.5"), 4, 4, QStringLiteral("4.5")},
        // Far beyond 16 bits: the range, not an overflow.
        {QStringLiteral("99999"), 10, 5, QStringLiteral("99999")},
        {QStringLiteral("1E+300"), 10, 5, QStringLiteral("1E+300")},
        {QStringLiteral("1E+999"), 10, 5, QStringLiteral("1E+999")},
        {1e20, 10, 5, 1e20},
        {QStringLiteral("7x"), 1, 1, 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.valore.toString().toStdString());
        QVariant v = c.valore;
        EXPECT_EQ(NodoValido(v), c.nodo);
        EXPECT_EQ(v, c.dopo);
        // Restored because the node call may have replaced it; otherwise the element call would
        // get 1 instead of "abc".
        v = c.valore;
        EXPECT_EQ(ElementoValido(v), c.elemento);
    }
}

TEST_F(ModoSelezione, LoadCaseNumbers) {
    Stato().nLoadCases = 4;
    // The last column passes true, which lets 0 stand for no load case: 0, -2 and "xyz" then give
    // 0 instead of 1. The upper limit stays nLoadCases, and 2.5 rounds to the even 2.
    struct Caso {
        QVariant valore;
        int valido, drain, drainNessuno;
    } casi[] = {
        {0, 1, 1, 0},
        {-2, 1, 1, 0},
        {3, 3, 3, 3},
        {2.5, 2, 2, 2},
        {9, 4, 4, 4},
        {QStringLiteral("70000"), 4, 4, 4},
        {QStringLiteral("xyz"), 1, 1, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.valore.toString().toStdString());
        EXPECT_EQ(LoadCaseValido(c.valore), c.valido);
        // The list index counts from zero, so load case 4 is at index 3.
        EXPECT_EQ(IndiceListaLoadCase(c.valore), c.valido - 1);
        QVariant v = c.valore;
        EXPECT_EQ(LoadCaseValidoDrain(v), c.drain);
        v = c.valore;
        EXPECT_EQ(LoadCaseValidoDrain(v, true), c.drainNessuno);
    }
    QVariant v = QStringLiteral("?");
    LoadCaseValidoDrain(v, true);
    EXPECT_EQ(v, 0);
}

TEST_F(ModoSelezione, NumberInATextBox) {
    // The type picks which count is the limit: "7" becomes 5 for elements and 3 for nodes. The
    // text is rewritten when it is out of range or not a number, while "2.6" stays as typed and
    // returns 3. With no elements the upper limit wins over the lower one, giving 0.
    struct Caso {
        int nodi, elementi;
        const char* testo;
        const char* tipo;
        const char* mostrato;
        int risultato;
    } casi[] = {
        {3, 5, "7", "E", "5", 5},
        {3, 5, "7", "N", "3", 3},
        {3, 5, "", "E", "1", 1},
        {3, 5, "abc", "N", "1", 1},
        {3, 5, "-4", "E", "1", 1},
        {3, 5, "2.6", "E", "2.6", 3},
        {3, 5, "123456", "E", "5", 5},
        {3, 0, "4", "E", "0", 0},
        {3, 0, "", "E", "0", 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.testo) + " " + c.tipo);
        // Modello appends, so without this the counts would grow from row to row and the limits
        // would be wrong.
        Azzera();
        Modello(c.nodi, c.elementi);
        QString testo = c.testo;
        EXPECT_EQ(NumeroValidoInTextBox(testo, c.tipo), c.risultato);
        EXPECT_EQ(testo, c.mostrato);
    }
    // Typed under a comma decimal separator.
    Azzera();
    Modello(3, 5);
    SeparatoriProvvisori virgola(u',', u'.');
    QString testo = "2,6";
    EXPECT_EQ(NumeroValidoInTextBox(testo, "E"), 3);
    // The dot now groups thousands: this reads as 1234 and is limited to 5, where a decimal
    // reading would give 1.
    QVariant v = QStringLiteral("1.234");
    EXPECT_EQ(ElementoValido(v), 5);
}

TEST_F(ModoSelezione, SteelGradesAndListingText) {
    // The old entry must be gone afterwards: the list is replaced, not extended.
    QStringList lista{"vecchio"};
    CaricaComboAcciai(lista);
    EXPECT_EQ(lista, (QStringList{"S235 (Fe360)", "S275 (Fe430)", "S355 (Fe510)", "Generic"}));
    // The strength in Pa must match a grade exactly to give its position in the list above; even 1
    // Pa more than 235e6 falls to 3, the generic entry.
    EXPECT_EQ(SelezionaAcciaio(2.35e8), 0);
    EXPECT_EQ(SelezionaAcciaio(275e6), 1);
    EXPECT_EQ(SelezionaAcciaio(355e6), 2);
    EXPECT_EQ(SelezionaAcciaio(2.4e8), 3);
    EXPECT_EQ(SelezionaAcciaio(235e6 + 1), 3);
}

TEST_F(ModoSelezione, MessageOverAHiddenWindow) {
    MessaggiRegistrati msg;
    msg.Rispondi(vbNo);
    // Records the callback's calls: one hide, then one show, with the box's answer returned
    // unchanged.
    QStringList passi;
    const int r = MessaggioSopraForm([&](bool visibile) { passi << (visibile ? "show" : "hide"); }, "Sure?", vbYesNo);
    EXPECT_EQ(r, vbNo);
    EXPECT_EQ(passi, (QStringList{"hide", "show"}));
    EXPECT_EQ(msg.Testi(), QStringList{"Sure?"});
}

} // namespace
