/*
 * Runs the two model checks, the one made before a solve and the one for the external Drain
 * solver, on tiny models of one element at most. Each case clears the model, builds what it needs
 * and starts recording messages only afterwards, so the register holds what the check itself
 * reported. Both checks return true when the data stop the run. A message alone does not mean
 * failure: the Drain check can give notice and still accept the model.
 */
#include "model/ControlliModello.h"

#include "AmbienteFileModello.h"

using namespace brumak;
using brumak::test::MessaggiRegistrati;

namespace {

class ControlliModello : public test::AmbienteFileModello {
protected:
    // One value goes to the three restraints together, so a node is either fully fixed (1) or
    // fully free (0).
    static NodoPtr Nodo_(double x, double y, int vincolo) {
        auto n = test::AggiungiNodo(x, y);
        n->Dx = n->Dy = n->r = vincolo;
        return n;
    }
    static ElementoPtr Elemento_(int i, int j, int prop) { return test::AggiungiElemento(i, j, prop); }
    // The number is both the iProp of the property and its key in the collection. Number 3 on the
    // first property added keeps number and position apart.
    static void Proprieta(int numero, double E) {
        auto p = std::make_shared<Property>();
        p->RettangoloEquivalenteInserisce(0.3, 0.5);
        p->iProp = numero;
        p->Area = 0.15;
        p->E = E;
        ListaProperties().Add(p, QString::number(numero));
    }
};

// The first case is wrong twice, with a zero modulus and an element of the undefined property 7.
// One message about the modulus is expected, so a failure among the properties ends the check
// before the elements are looked at.
TEST_F(ControlliModello, SolveChecksPropertiesThenElementsThenPreparesThem) {
    struct Caso {
        const char* nome;
        double E;            // of property 3
        int propElemento;    // of the element
        double xFine;        // end node abscissa (0: on the start node)
        bool errato;
        const char* messaggio; // the one message expected, or its start
        bool preparato;
    } casi[] = {
        {"property data", 0, 7, 5, true, "Young Modulus <=0\r\n in Property 3", false},
        // Property numbers are not positions: 7 is looked up and not found.
        {"undefined property", 2.1e11, 7, 5, true, "Property 7 not defined", false},
        {"coincident nodes", 2.1e11, 3, 0, true, "Error in element 1 (property 3)\r\nLength=0", false},
        {"sound", 2.1e11, 3, 5, false, nullptr, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Azzera();
        Proprieta(3, c.E);
        Nodo_(0, 0, 1);
        Nodo_(c.xFine, 0, 0);
        auto e = Elemento_(1, 2, c.propElemento);
        MessaggiRegistrati msg;
        EXPECT_EQ(DatiModelloErrati(), c.errato);
        if (c.messaggio) {
            ASSERT_EQ(msg.registro.size(), 1u) << msg.Testi().join("|").toStdString();
            EXPECT_TRUE(msg.registro[0].testo.startsWith(c.messaggio)) << msg.registro[0].testo.toStdString();
        } else {
            EXPECT_TRUE(msg.registro.empty());
        }
        // The length tells whether the preparation ran: from (0,0) to (5,0) it gives 5. A model
        // refused earlier, or one with coincident nodes, must not show that value.
        EXPECT_EQ(e->Luce == 5, c.preparato);
    }
}

TEST_F(ControlliModello, ExternalSolverChecks) {
    const QString svincoli = "End Releases not implemented in Drain Solver.\r\nThey will be ignored.";
    const QString bloccato = "At least one degree of freedom must be free in Drain Solver.\r\nSolution aborted.";
    const QString distorsioni = "Nodes imposed displacements not implemented in Drain Solver.\r\nThey will be ignored.";
    struct Caso {
        const char* nome;
        int nodi;
        bool tuttiFissi, svincolo, distorsione;
        bool errato;
        QStringList messaggi;
        QList<int> icone;
    } casi[] = {
        {"releases, all fixed", 2, true, true, false, true, {svincoli, bloccato}, {vbInformation, vbCritical}},
        {"imposed displacement", 2, false, false, true, false, {distorsioni}, {vbInformation}},
        {"no nodes", 0, false, false, false, true, {bloccato}, {vbCritical}},
        {"sound", 2, false, false, false, false, {}, {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Azzera();
        if (c.nodi) {
            Nodo_(0, 0, 1);
            // The first node is fixed, so this one decides whether the model keeps a free degree
            // of freedom. With no nodes there is none either, and the check must refuse the model.
            auto n = Nodo_(4, 0, c.tuttiFissi ? 1 : 0);
            if (c.distorsione) n->DistorsioneY = -0.01;
            Elemento_(1, 2, 1)->SvincoliPresenti = c.svincolo;
        }
        MessaggiRegistrati msg;
        EXPECT_EQ(ControllaDatiDrain(), c.errato);
        EXPECT_EQ(msg.Testi(), c.messaggi);
        // Stopping at the shorter list keeps a wrong count, already reported above, from indexing
        // past the end.
        for (std::size_t i = 0; i < msg.registro.size() && i < std::size_t(c.icone.size()); ++i)
            EXPECT_EQ(msg.registro[i].stile & 0x70, c.icone[int(i)]);
    }
}

} // namespace
