// Results > Envelope and Solve > Combine Spectral+Static through the main
// window: when the item is enabled, the factor dialog's outcome (results mode
// with the envelope entry, or the list without it), the combination's
// refusal when the load cases changed.
#include "model/Elemento.h"
#include "results/FileRisultati.h"
#include "results/FrmInviluppo.h"
#include "results/Griglia.h"
#include "results/GraficoProva.h"
#include "shell/MDIFormMain.h"

#include "FinestraModale.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace brumak;
using test::SullaModale;

namespace {

// The visible texts in list order, so that a single comparison checks the number, order and
// wording of the entries.
QStringList Voci(const QComboBox* c) {
    QStringList v;
    for (int i = 0; i < c->count(); ++i) v << c->itemText(i);
    return v;
}

// Result sets of the fixture's model (four nodes, three elements): n sets of zeros.
void Insiemi(int n) {
    // Needs the fixture's model in place. Four nodes with three freedoms give the 12 rows of
    // displacements, and each element gets a matrix with one column per set. Only sizes matter to
    // these tests, so the values stay zero.
    auto& s = Stato();
    s.nGdl = 12;
    s.nSoluzioni = n;
    s.Spost.ReDim(1, 12, 1, n);
    for (const auto& el : ListaElementi()) el->ImpostaForzeEstremo(Matrice<double>(6, n));
}

} // namespace

class InviluppoTest : public QObject {
    Q_OBJECT
private slots:
    void envelopeOfLinearStaticResults() {
        test::AmbienteGrafico amb;
        auto& s = Stato();
        s.NomiLoadCases(1) = QStringLiteral("Dead");
        s.NomiLoadCases(2) = QStringLiteral("Live");
        MDIFormMain w;
        QAction* inviluppo = w.Voce("mnuResultsItem", 2);
        s.TipoAnalisi = AnalisiLineareStatica;
        s.SolutoreInterno = true;
        s.nSoluzioni = 1;
        w.AbilitaRisultati(true);
        QVERIFY(!inviluppo->isEnabled()); // one result set: nothing to envelope
        // Results mode is left and entered again so that the menu item is judged afresh with the
        // new number of sets.
        w.AbilitaRisultati(false);
        s.nSoluzioni = 2;
        Insiemi(2);
        w.AbilitaRisultati(true);
        QVERIFY(inviluppo->isEnabled());

        bool visto = false;
        // Registered before the trigger, because the modal dialog holds up trigger() until it
        // closes. The handler has to be waiting by then.
        SullaModale<FrmInviluppo>(
            [](FrmInviluppo& f) {
                // Row 1, column 2 is the factor of the second load case in the first combination.
                // It comes back below as FattoriInviluppo(1, 2).
                ScriveCella(QStringLiteral("1.5"), 1, 2, *f.Griglia());
                f.BottoneCrea()->click();
            },
            &visto);
        inviluppo->trigger();
        QVERIFY(visto);
        QCOMPARE(Voci(w.ComboResults()), (QStringList{"1: Dead", "2: Live", "3: [Envelope]"}));
        // The combo box counts from 0 and the result case from 1, so index 2 and case 3 are the
        // same envelope entry, placed after the two load cases.
        QCOMPARE(w.ComboResults()->currentIndex(), 2);
        QCOMPARE(s.iResultsCase, 3);
        QCOMPARE(s.FattoriInviluppo(1, 2), 1.5);

        test::MessaggiRegistrati msg;
        SullaModale<FrmInviluppo>([](FrmInviluppo& f) { f.BottoneElimina()->click(); }, &visto);
        inviluppo->trigger();
        QVERIFY(visto);
        // Deleting removes only the envelope entry. The two load cases remain and the window stays
        // in results mode.
        QCOMPARE(Voci(w.ComboResults()), (QStringList{"1: Dead", "2: Live"}));
        QVERIFY(s.ModoRisultati);
    }

    void combineSpectralAndStatic() {
        test::AmbienteGrafico amb;
        auto& s = Stato();
        // linear static results of the two load cases, spectral results of two modes
        s.TipoAnalisi = AnalisiLineareStatica;
        // Static and spectral results share the same arrays in memory, so each kind is filled and
        // passed to the file routine before the next one replaces it.
        Insiemi(2);
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        QCOMPARE(s.AnalisiFallita, 0);
        s.TipoAnalisi = AnalisiSpettrale;
        s.nModi = 2;
        s.CombinaSRSS = 0;
        s.Autovalori = Vettore<double>{2, 3};
        s.ModiInclusi = Vettore<Booleano>{true, true};
        s.DirezioneSpettro = Vettore<double>{1, 1, 0};
        s.ModoDominante = 1;
        Insiemi(2);
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        QCOMPARE(s.AnalisiFallita, 0);
        // Back to static before the window is built, so the combination starts from that type and
        // has to switch it itself.
        s.TipoAnalisi = AnalisiLineareStatica;

        MDIFormMain w;
        QAction* combina = w.Voce("mnuSolveItem", 7);
        QAction* inviluppo = w.Voce("mnuResultsItem", 2);
        QVERIFY(combina->isEnabled());

        // one load case more than the results hold: refused, no dialog, no results mode
        {
            test::MessaggiRegistrati msg;
            // The count, the names, the load case table and the loads on nodes and elements are
            // all enlarged together, to keep the model consistent while it disagrees with the
            // stored results.
            s.nLoadCases = 3;
            s.NomiLoadCases.ReDimPreserve(0, 3);
            s.AccLoadCases.ReDimPreserve(1, 3, 1, 2);
            ListaNodi().AggiornaLoadCases(3);
            ListaElementi().AggiornaLoadCases(3);
            bool visto = false;
            // The handler is there only in case the dialog opens by mistake: it would close it and
            // set visto, so the test fails instead of hanging.
            SullaModale<FrmInviluppo>([](FrmInviluppo& f) { f.reject(); }, &visto);
            combina->trigger();
            QCoreApplication::processEvents();
            QVERIFY(!visto);
            QVERIFY2(msg.Conta("The number of Load Cases has changed. Run Linear Static.") == 1, qPrintable(msg.Testi().join(" | ")));
            QCOMPARE(msg.registro.front().stile, int(vbCritical));
            QVERIFY(!s.ModoRisultati);
            QVERIFY(!inviluppo->isEnabled());
            // The model agrees with the stored results again, which the rest of the test depends
            // on.
            s.nLoadCases = 2;
            ListaNodi().AggiornaLoadCases(2);
            ListaElementi().AggiornaLoadCases(2);
        }

        // Cancel: the results stay, Envelope opens the dialog again
        test::MessaggiRegistrati msg;
        bool visto = false;
        SullaModale<FrmInviluppo>(
            [](FrmInviluppo& f) {
                QCOMPARE(f.windowTitle(), QStringLiteral("Combine Spectral+Static"));
                QCOMPARE(f.Griglia()->rowCount(), 5);
                f.BottoneAnnulla()->click();
            },
            &visto);
        combina->trigger();
        QVERIFY(visto);
        // Cancelling skips results mode but keeps the combination: the analysis type is already
        // the combined one and its four sets are loaded, which is what enables Envelope.
        QVERIFY(!s.ModoRisultati);
        QVERIFY(inviluppo->isEnabled());
        QCOMPARE(s.TipoAnalisi, int(AnalisiCombinazioneSpettraleStatica));
        QCOMPARE(s.nSoluzioni, 4);

        SullaModale<FrmInviluppo>([](FrmInviluppo& f) { f.BottoneCrea()->click(); }, &visto);
        // The same dialog is now reached through Envelope, without running the combination again.
        inviluppo->trigger();
        QVERIFY(visto);
        QVERIFY(s.ModoRisultati);
        QCOMPARE(s.nInviluppo9, 4);
        // The envelope comes after the four combined sets, hence entry 4 + 1 = 5.
        QCOMPARE(w.ComboResults()->currentText(), QStringLiteral("5: [Envelope]"));
        QCOMPARE(s.iResultsCase, 5);
        QVERIFY(inviluppo->isEnabled());
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
    }
};

QTEST_MAIN(InviluppoTest)
#include "inviluppo_qtest.moc"
