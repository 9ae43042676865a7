// The end of an edit in a tool window: the message when nothing of the kind
// was picked, otherwise the pick released and one redraw.

#include "MessaggiRegistrati.h"
#include "common/Messaggi.h"
#include "common/Shell.h"
#include "model/Modello.h"
#include "model/StatoModello.h"
#include "shell/FinePrelievo.h"
#include "shell/FormStrumenti.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace brumak;

namespace {

// Stands in for the main window and counts the redraws asked of it, so the tests can tell none
// from exactly one.
class ShellConta : public InterfacciaShell {
public:
    int ridisegni = 0;
    void Ridisegna() override { ++ridisegni; }
};

class FinePrelievoTest : public ::testing::Test {
protected:
    // Each test starts with two nodes, at x = 0 and x = 1, joined by one element. Collection items
    // are numbered from 1.
    void SetUp() override {
        InstallaShell(&shell);
        AzzeraCollezioniModello();
        Stato().Azzera();
        Stato().ImpostaLoadCaseIniziale();
        for (int i = 0; i < 2; ++i) {
            auto n = std::make_shared<Nodo>();
            n->x = i;
            ListaNodi().Add(n);
        }
        auto el = std::make_shared<Elemento>();
        el->iStart = 1;
        el->iEnd = 2;
        ListaElementi().Add(el);
    }
    void TearDown() override {
        // Uninstalled here because the counter is a member of the fixture and is destroyed soon
        // after.
        InstallaShell(nullptr);
        AzzeraCollezioniModello();
        AzzeraFormStrumenti();
    }
    ShellConta shell;
};

TEST_F(FinePrelievoTest, NothingPickedShowsTheWordAndKeepsEverything) {
    const struct {
        const char* parola;
        const char* messaggio;
    } casi[] = {{"Nodes", "No Nodes Selected"},
                {"Elements", "No Elements Selected"},
                {"Nodes or Elements", "No Nodes or Elements Selected"}};
    // Selected but never made the current node, so the flag must survive the message path.
    ListaNodi().Item(2)->Selezionato = true;
    for (const auto& c : casi) {
        // A new recorder for each word keeps the expected count at one message.
        test::MessaggiRegistrati msg;
        FinePrelievo(true, QString::fromLatin1(c.parola), nullptr);
        ASSERT_EQ(msg.registro.size(), 1u);
        EXPECT_EQ(msg.registro[0].testo, QString::fromLatin1(c.messaggio));
        // The mask 0x70 keeps only the icon bits of the style, so the choice of buttons does not
        // affect the comparison.
        EXPECT_EQ(msg.registro[0].stile & 0x70, vbInformation);
    }
    EXPECT_EQ(shell.ridisegni, 0);
    EXPECT_TRUE(ListaNodi().Item(2)->Selezionato);
}

TEST_F(FinePrelievoTest, NothingPickedReactivatesTheToolWindow) {
    // QPointer does not own the widget; it turns null by itself once the widget is deleted.
    QPointer<QWidget> finestra = new QWidget;
    MostraFinestraInPrimoPiano(finestra);
    test::MessaggiRegistrati msg;
    FinePrelievo(true, QStringLiteral("Nodes"), finestra);
    EXPECT_EQ(FormStrumenti(), finestra.data());
    EXPECT_TRUE(finestra->isVisible());
    finestra->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FinePrelievoTest, DoneReleasesThePickAndRedrawsOnce) {
    auto nodo = ListaNodi().Item(1);
    auto altro = ListaNodi().Item(2);
    auto el = ListaElementi().Item(1);
    nodo->Selezionato = nodo->Evidenziato = true;
    el->Selezionato = el->Evidenziato = true;
    altro->Selezionato = true;  // selected but not the picked one
    // The pick is what these two current references hold, and the flags set above are its visible
    // side. Both must be released.
    NodoCorrente() = nodo;
    ElementoCorrente() = el;
    test::MessaggiRegistrati msg;
    FinePrelievo(false, QStringLiteral("Nodes"), nullptr);
    EXPECT_TRUE(msg.registro.empty());
    EXPECT_FALSE(NodoCorrente());
    EXPECT_FALSE(ElementoCorrente());
    EXPECT_FALSE(nodo->Selezionato || nodo->Evidenziato);
    EXPECT_FALSE(el->Selezionato || el->Evidenziato);
    EXPECT_TRUE(altro->Selezionato);
    // One redraw covers both the node and the element.
    EXPECT_EQ(shell.ridisegni, 1);
}

TEST_F(FinePrelievoTest, DoneWithoutAPickOnlyRedraws) {
    // With no current node there is nothing to release, so this flag must stay set.
    ListaNodi().Item(1)->Selezionato = true;
    test::MessaggiRegistrati msg;
    FinePrelievo(false, QStringLiteral("Elements"), nullptr);
    EXPECT_TRUE(msg.registro.empty());
    EXPECT_TRUE(ListaNodi().Item(1)->Selezionato);
    EXPECT_EQ(shell.ridisegni, 1);
}

} // namespace
