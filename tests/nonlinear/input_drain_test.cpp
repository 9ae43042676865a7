// The solver input file: whole files of a small portal frame for every
// analysis type, compared byte for byte with files checked by hand against
// the column layout; then the element groups and load patterns, the mass
// lines, and every check that refuses or ends the writing.
#include "DiscoPieno.h"
#include "Fixtures.h"
#include "ImpostazioniAnalisi.h"
#include "MessaggiRegistrati.h"
#include "model/ModelloProva.h"

#include "common/NumeriRegionali.h"
#include "nonlinear/InputDrain.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace brumak::test {
namespace {

// Returns an empty array both for a file that cannot be opened and for one with no content, so a
// caller that needs the file to exist must check for emptiness itself. Opened without text mode,
// so the CR LF ends reach the byte comparison as they are on disk.
QByteArray Leggi(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

// Splits on LF and then takes off a trailing CR. The piece after the final LF is dropped, but just
// that one, so an empty line closing a block survives: "A\r\n\r\n" gives "A" and "".
QList<QByteArray> Righe(const QByteArray& dati) {
    QList<QByteArray> r = dati.split('\n');
    if (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
    for (auto& x : r)
        if (x.endsWith('\r')) x.chop(1);
    return r;
}

// The lines after the first line equal to `testa`, up to the next section
// keyword (a line starting with "*").
QList<QByteArray> Sezione(const QList<QByteArray>& righe, const QByteArray& testa, int quale = 1) {
    // The heading must match the whole line, padding and title included, which is why the *GRAV
    // and *STAT tests pass the full text. `quale` counts from 1; lines after an earlier match are
    // passed over because `dentro` is still false. A missing section and one with no lines both
    // come back empty, so check the size before indexing.
    QList<QByteArray> out;
    int trovate = 0;
    bool dentro = false;
    for (const auto& r : righe) {
        if (dentro) {
            if (r.startsWith('*')) break;
            out << r;
        } else if (r == testa && ++trovate == quale) {
            dentro = true;
        }
    }
    return out;
}

// Gives each test a temporary folder of its own and the small portal model. Scrivi runs a writer
// on the current model and state and keeps its outcome in the members below, since the writer
// itself is gone when the call returns.
class InputDrainProva : public ModelloProva {
protected:
    void SetUp() override {
        ModelloProva::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The trailing slash is part of the value: file names are appended to it directly, here
        // and in RecordFile and Scrivi.
        cartella = dir.path() + QLatin1Char('/');
    }

    // The portal of the hand-checked files (m, N, kg):
    //   nodes 1 (0,0) and 4 (4,0) fixed, 2 (0,3), 3 (4,3), 5 (8,0) pinned;
    //   elements 1: 1-2 property 5, 2: 2-3 property 2, 3: 4-3 property 5
    //   (beams), 4: 3-5 property 7 (truss), so node 5 is reached by a truss
    //   alone; masses 1500/1500 at node 2, 1500/1000 at node 3;
    //   load case 1: node 2 Fy -10000, element 2 qy -20000 N/m, acceleration
    //   (0, -9.81); load case 2: node 2 Fx 5000, node 3 Fx 10000 and M 2000.
    void Portale() {
        AggiungiLoadCase();
        auto& s = Stato();
        s.NomiLoadCases.ReDim(0, 2);
        s.NomiLoadCases(1) = QStringLiteral("G");
        s.NomiLoadCases(2) = QStringLiteral("E");
        s.AccLoadCases.ReDim(1, 2, 1, 2);
        s.AccLoadCases(1, 2) = -9.81;
        auto p5 = Property_(5);
        p5->E = 2.1e11;
        // The hardening ratio is Et / E: 2.1e9 / 2.1e11 = 0.01 here, 0.02 for property 2 and 0 for
        // the truss property 7. The three differ, so a ratio written under the wrong group shows
        // up in the checked files.
        p5->Et = 2.1e9;
        p5->Area = 0.01;
        p5->Jota = 1e-4;
        p5->nU = 0.3;
        p5->YieldSrf = 1;
        p5->My_pos = 1e5;
        p5->My_neg = -1e5;
        auto p2 = Property_(2);
        p2->E = 2.1e11;
        p2->Et = 4.2e9;
        p2->Area = 0.008;
        p2->Jota = 2e-4;
        p2->nU = 0.25;
        p2->YieldSrf = 2;
        p2->My_pos = 2e5;
        p2->My_neg = -1.5e5;
        p2->Pyc = 1.2e6;
        p2->Pyt = 1.1e6;
        p2->MsuMy_posA = 0.75;
        p2->PsuPycA = 0.15;
        p2->MsuMy_negB = 0.8;
        p2->PsuPycB = 0.2;
        p2->Xi = 0.2;
        p2->xj = 0.25;
        auto p7 = Property_(7);
        p7->tipo = 1;
        p7->E = 2.1e11;
        p7->Et = 0;
        p7->Area = 0.002;
        p7->Syt = 4e5;
        p7->Syc = 3e5;
        p7->BuckCode = 1;
        auto n1 = Nodo_(0, 0);
        auto n2 = Nodo_(0, 3);
        auto n3 = Nodo_(4, 3);
        auto n4 = Nodo_(4, 0);
        auto n5 = Nodo_(8, 0);
        n1->Dx = n1->Dy = n1->r = 1;
        n4->Dx = n4->Dy = n4->r = 1;
        n5->Dx = n5->Dy = 1;
        n2->MassX = n2->MassY = 1500;
        n3->MassX = 1500;
        n3->MassY = 1000;
        // Elements are numbered in the order they are created, and the group tests depend on that
        // order: the properties come as 5, 2, 5, 7. Moving one of these calls changes the groups
        // and the checked files.
        Elemento_(1, 2, 5);
        auto e2 = Elemento_(2, 3, 2);
        Elemento_(4, 3, 5);
        Elemento_(3, 5, 7);
        n2->Carico(1).Fy = -10000;
        n2->Carico(2).Fx = 5000;
        n3->Carico(2).Fx = 10000;
        n3->Carico(2).M = 2000;
        // The two values are equal so that the span load is uniform; the qL/2 and qL^2/12 expected
        // in LoadMatrixByCode hold for that case.
        e2->Carico(1).qEle(3, -20000);
        e2->Carico(1).qEle(4, -20000);
    }

    // Writes `righe` identical lines of two values into the folder the writer is given. The name
    // must be the one the run looks for: DrainTmpAccn with dynamic input 0, DrainTmpFrce with
    // input 1. A failed assertion here leaves this helper, not the calling test.
    void RecordFile(const char* nome, int righe) {
        QFile f(cartella + QString::fromLatin1(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < righe; ++i) f.write("      0.000E+00      1.000E+00\r\n");
    }

    // Overwrites `completato`, `erroreDati` and `mappa` at each call. The bytes returned are
    // whatever is on disk afterwards, so a writing that ended early gives a partial file, or an
    // empty array if there is none; tests of refusals therefore look for a missing *STOP.
    QByteArray Scrivi(const ControlliDrain& c = ControlliDrain()) {
        ScrittoreInputDrain w(cartella, QStringLiteral("Portale"), c);
        w.ScriviInput();
        completato = w.Completato();
        erroreDati = w.ErroreDatiDrain;
        mappa = w.Mappa();
        return Leggi(cartella + QStringLiteral("Drain.inp"));
    }

    // Compares with the checked file; on a difference the file written is
    // left beside the build for a look.
    void Confronta(const QByteArray& scritto, const QString& golden) {
        const QByteArray atteso = Leggi(Fixture(QStringLiteral("drain/") + golden));
        // Leggi returns nothing for a missing file. Without this check an absent checked file and
        // a writing that produced nothing would compare equal.
        ASSERT_FALSE(atteso.isEmpty()) << golden.toStdString();
        if (scritto != atteso) {
            // The copy goes to the system temporary folder under the checked file's name, because
            // the test's own folder is removed at the end of the test.
            QFile f(QDir::temp().filePath(golden));
            if (f.open(QIODevice::WriteOnly)) f.write(scritto);
            const auto a = Righe(atteso), b = Righe(scritto);
            for (int i = 0; i < std::max(a.size(), b.size()); ++i) {
                // The loop runs to the longer of the two files, so a file that is cut short or has
                // extra lines is reported at the first line the other lacks. It stops at the first
                // difference, as later ones are often just its consequence.
                const QByteArray x = i < a.size() ? a[i] : QByteArray("<none>");
                const QByteArray y = i < b.size() ? b[i] : QByteArray("<none>");
                if (x != y) {
                    ADD_FAILURE() << golden.toStdString() << " line " << i + 1 << "\nexpected [" << x.toStdString()
                                  << "]\nwritten  [" << y.toStdString() << "]\nwritten file: "
                                  << f.fileName().toStdString();
                    break;
                }
            }
            // Catches what the line loop cannot see: Righe removes the CR, so files that differ
            // only in their line ends have equal lines and would otherwise pass.
            EXPECT_EQ(scritto, atteso);
        }
    }

    QTemporaryDir dir;
    QString cartella;
    // Outcome of the last Scrivi. The two flags are separate: a massless dynamic model is written
    // to the end and still sets `erroreDati`. Tests that build their own writer must ask that
    // writer instead.
    bool completato = false, erroreDati = false;
    MappaElementiDrain mappa;
    // Collects the messages raised during a test. Tests that loop over cases clear it just before
    // writing, so that what they count belongs to the current case.
    MessaggiRegistrati msg;
};

// ---- whole files

// A run set on the portal, and the hand-checked file it must write.
struct FileIntero {
    const char* nome;
    const char* atteso;                 // under tests/fixtures/drain
    void (*prepara)(ControlliDrain&);   // the run's settings and controls
    const char* record = nullptr;       // the record file the run reads, if any
    // How many lines RecordFile writes; it has no effect while `record` is null.
    int righeRecord = 0;
    bool virgola = false;               // written under a decimal comma
};

// GoogleTest picks this up by argument lookup and names the case in its output; without it the
// structure would be printed as raw bytes.
void PrintTo(const FileIntero& f, std::ostream* os) { *os << f.nome; }

// A named function rather than a lambda because two cases share it, and both must give the same
// file.
void StaticaLineare(ControlliDrain&) {
    Stato().TipoAnalisi = 0;
    Stato().iLoadCaseDrain = 1;
}

// Trailing fields left out take the defaults of the structure: no record file, decimal point. The
// lambdas capture nothing, which is what lets them convert to the plain function pointer
// `prepara`.
const FileIntero FileInteri[] = {
    {"LinearStatic", "statica_lineare.inp", StaticaLineare},
    {"LinearStaticIsTheSameUnderADecimalComma", "statica_lineare.inp", StaticaLineare, nullptr, 0, true},
    {"LinearDynamicGroundAccelerationWithRayleighDamping", "dinamica_lineare_accelerazione.inp",
     [](ControlliDrain& c) {
         ImpostaDinamica(5, 0);
         auto& s = Stato();
         s.RayleighAttivo = true;
         s.FreqRayleigh1 = 1;
         s.SmorzRayleigh1 = 0.05f;
         s.FreqRayleigh2 = 10;
         s.SmorzRayleigh2 = 0.05f;
         s.RisultatiDinamica(3) = 1;
         s.OutputPerPassi = true;
         s.IntervalloPassiOut = 2;
         c.txtTimeX = QStringLiteral("0.01");
         c.txtAccX = QStringLiteral("1");
         c.txtAccY = QStringLiteral("0");
     },
     "DrainTmpAccn", 3},
    {"LinearDynamicForce", "dinamica_lineare_forza.inp",
     [](ControlliDrain& c) {
         ImpostaDinamica(5, 1);
         // Output is asked for by time interval here, while the other two dynamic cases count
         // steps, so both ways of giving it are covered.
         Stato().OutputPerPassi = false;
         Stato().IntervalloTempoOut = 0.01f;
         c.txtTimeX = QStringLiteral("0.02");
         c.txtTot = QStringLiteral("5");
     },
     "DrainTmpFrce", 4},
    {"NonlinearDynamic", "dinamica_non_lineare.inp",
     [](ControlliDrain& c) {
         ImpostaDinamica(6, 0);
         auto& s = Stato();
         s.RisultatiDinamica(2) = 1;
         s.RisultatiDinamica(3) = 1;
         s.OutputPerPassi = true;
         s.IntervalloPassiOut = 1;
         s.DirezioneDinY = QStringLiteral("0.5");
         c.chkEvnt5 = true;
         c.chkPDelta5 = true;
         c.chkMaterial5 = true;
         c.txtTimeX = QStringLiteral("0.005");
         c.txtAccX = QStringLiteral("1");
         c.txtAccY = QStringLiteral("0.5");
     },
     "DrainTmpAccn", 5},
    {"Pushover", "pushover.inp",
     [](ControlliDrain& c) {
         ImpostaPushover(1, 2, 3, 0.01f, 0.3f);
         c.chkPDelta7 = true;
     }},
    {"NonlinearStaticWithANegativeDisplacementStep", "statica_non_lineare.inp",
     [](ControlliDrain& c) {
         auto& s = Stato();
         s.TipoAnalisi = 8;
         // Slot 1 is the fixed load case and slot 2 the incremental one; a slot left at 0 means
         // there is none. A run of type 8 with slot 2 at 0 is refused, see
         // WritingEndsWithoutStopOnDataItCannotWrite.
         s.LoadCasesNLStat.ReDim(1, 2);
         s.LoadCasesNLStat(1) = 1;
         s.LoadCasesNLStat(2) = 2;
         s.TipoControlloNLStat = 0;
         s.DirezioneNLStat = 1;
         s.NodoControlloNLStat = 3;
         // Step and total have the same sign: -0.1 / -0.01 gives 10 steps towards negative X.
         s.PassoSpostNLStat = -0.01f;
         s.SpostTotaleNLStat = -0.1f;
         s.IntervalloOutNLStat = 5;
         c.chkPDelta2 = true;
     }},
};

// TEST_P needs one class that is both the portal fixture and the source of the parameter.
class FileInteroProva : public InputDrainProva, public ::testing::WithParamInterface<FileIntero> {};

TEST_P(FileInteroProva, WritesTheCheckedFile) {
    const FileIntero& caso = GetParam();
    Portale();
    ControlliDrain c;
    // Runs after Portale, which fills the same global state, and before the writer is built, since
    // Scrivi hands the controls to its constructor.
    caso.prepara(c);
    if (caso.record) RecordFile(caso.record, caso.righeRecord);
    // The optional keeps the separators object alive to the end of the test, so it covers the
    // whole writing; cases without `virgola` never construct it.
    std::optional<SeparatoriProvvisori> sep;
    if (caso.virgola) sep.emplace(u',', u'.');
    Confronta(Scrivi(c), QString::fromLatin1(caso.atteso));
    EXPECT_TRUE(completato);
    EXPECT_FALSE(erroreDati);
    // A finished file is not enough: a hardening ratio above 1, for instance, is written to the
    // end but leaves a warning.
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(QStringLiteral(" | ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(InputDrain, FileInteroProva, ::testing::ValuesIn(FileInteri),
                         [](const ::testing::TestParamInfo<FileIntero>& i) { return std::string(i.param.nome); });

// ---- element groups and load patterns

// A chain of beams (property 1) along x with trusses (property 2) over its
// first spans, as a linear static run of load case 1.
void Catena(int nBeam, int nTruss) {
    // Nodes are 1 m apart and node 1 is fixed. Beams are added before trusses, so truss 1 of a
    // chain with 90 beams is element 91. `nTruss` must not exceed `nBeam`, as the trusses reuse
    // the beams' nodes.
    auto p1 = std::make_shared<Property>();
    p1->iProp = 1;
    p1->E = 2e11;
    p1->Area = 0.01;
    p1->Jota = 1e-4;
    ListaProperties().Add(p1, QStringLiteral("1"));
    // Copied from the beam property, so stiffness and area are the same; the number and `tipo` 1,
    // the truss type, are what differ.
    auto p2 = std::make_shared<Property>(*p1);
    p2->iProp = 2;
    p2->tipo = 1;
    ListaProperties().Add(p2, QStringLiteral("2"));
    // Runs up to and including `nBeam`, because n spans need n + 1 nodes.
    for (int i = 0; i <= nBeam; ++i) {
        auto n = std::make_shared<Nodo>();
        n->iNodo = i + 1;
        n->x = i;
        if (i == 0) n->Dx = n->Dy = n->r = 1;
        ListaNodi().Add(n);
    }
    for (int i = 1; i <= nBeam; ++i) AggiungiElemento(i, i + 1, 1);
    for (int i = 1; i <= nTruss; ++i) AggiungiElemento(i, i + 1, 2);
    Stato().TipoAnalisi = 0;
    Stato().iLoadCaseDrain = 1;
}

TEST_F(InputDrainProva, PortalGroupsFollowTheFirstUseOfEachProperty) {
    Portale();
    // A group must come from an element, not from the property list: the expected count stays at 3
    // although four properties exist.
    Property_(9)->E = 1; // defined, used by no element
    Stato().TipoAnalisi = 0;
    const auto righe = Righe(Scrivi());
    EXPECT_EQ(righe.count("*ELEMENTGROUP"), 3);
    // Property order 5, 2, 5, then the truss 7.
    ASSERT_EQ(mappa.nGruppi(), 3);
    // Elemento takes the position in the group, then the group, and returns the model's element
    // number. Property 5 is used first and forms group 1 with elements 1 and 3; property 2 forms
    // group 2, property 7 group 3. A position past the end of a group gives 0.
    EXPECT_EQ(mappa.Elemento(1, 1), 1);
    EXPECT_EQ(mappa.Elemento(2, 1), 3);
    EXPECT_EQ(mappa.Elemento(1, 2), 2);
    EXPECT_EQ(mappa.Elemento(1, 3), 4);
    EXPECT_EQ(mappa.Elemento(3, 1), 0);
    EXPECT_EQ(mappa.Elemento(2, 2), 0);
    // The same map the other way round, as stored on the elements: `j` is the position in the
    // group and `g` the group. Element 3 is the second element of group 1, so j = 2 and g = 1.
    const int j[] = {1, 1, 2, 1}, g[] = {1, 2, 1, 3};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(ListaElementi().Item(k)->iElemDrain, j[k - 1]) << k;
        EXPECT_EQ(ListaElementi().Item(k)->iGrpElemDrain, g[k - 1]) << k;
    }
}

TEST_F(InputDrainProva, GroupsOf90And10GiveThreePatterns) {
    Catena(90, 10);
    // Node 12, reached by beams, restrained in X and Y and free to rotate.
    ListaNodi().Item(12)->Dx = ListaNodi().Item(12)->Dy = 1;
    ScrittoreInputDrain w(cartella, QStringLiteral("Catena"), ControlliDrain());
    w.ScriviInput();
    ASSERT_TRUE(w.Completato());
    // The largest group decides the number of patterns, since a pattern takes up to 40 elements of
    // a group: 90 beams are spread as 40, 40 and 10, while the 10 trusses fit in the first.
    EXPECT_EQ(w.MaxElementiGruppo(), 90);
    EXPECT_EQ(w.Mappa().nElementi(1), 90);
    EXPECT_EQ(w.Mappa().nElementi(2), 10);
    EXPECT_EQ(w.Mappa().Elemento(1, 2), 91);
    const auto righe = Righe(Leggi(w.PercorsoInput()));
    // One line per node counted from 0, so index 11 is node 12. After "S " come the X, Y and
    // rotation codes, 110, and the node number follows without a space.
    EXPECT_EQ(Sezione(righe, "*RESTRAINTS")[11], "S 11012");
    EXPECT_EQ(righe.count("*ELEMLOAD"), 3);
    // Group line, load lines, assignment lines and an empty line per block.
    const auto n1 = Sezione(righe, "*ELEMLOAD", 1);
    const auto n2 = Sezione(righe, "*ELEMLOAD", 2);
    const auto n3 = Sezione(righe, "*ELEMLOAD", 3);
    // By index: 0 is the title, 1 the G1 line, 2 to 41 the loads, 42 to 81 the assignments and 82
    // the empty line. The truss block therefore starts at 1 + 82 = 83, with its first load line at
    // 84.
    ASSERT_EQ(n1.size(), 1 + (1 + 40 + 40 + 1) + (1 + 10 + 10 + 1));
    EXPECT_TRUE(n1[0].startsWith(" n1"));
    EXPECT_EQ(n1[1], "G1   40");
    EXPECT_EQ(n1[83], "G2   10");
    // A truss load line: four forces, no moments.
    EXPECT_EQ(n1[84].size(), 50);
    ASSERT_EQ(n2.size(), 1 + 1 + 40 + 40 + 1);
    EXPECT_EQ(n2[1], "G1   40");
    // Group 2 has no element beyond the 40th, so it has no block here and the last 10 beams stand
    // alone: 23 lines, with loads at 2 to 11, assignments at 12 to 21 and the empty line at 22.
    ASSERT_EQ(n3.size(), 1 + 1 + 10 + 10 + 1);
    EXPECT_EQ(n3[0].left(3), " n3");
    EXPECT_EQ(n3[1], "G1   10");
    // Load lines numbered 1 to 10 within the block.
    EXPECT_TRUE(n3[2].startsWith("1    1"));
    EXPECT_TRUE(n3[11].startsWith("10   1"));
    // Elements 81 to 90 of the group point to loads 1 to 10.
    EXPECT_EQ(n3[12], "81   81        1     1.000E+00");
    EXPECT_EQ(n3[21], "90   90        10    1.000E+00");
    EXPECT_EQ(n3[22], "");
    // *GRAV applies the three patterns.
    const auto grav = Sezione(righe, "*GRAV                                   Analisi Statica Gravitazionale");
    ASSERT_GE(grav.size(), 3);
    EXPECT_EQ(grav[0], "E     n1     1.");
    EXPECT_EQ(grav[2], "E     n3     1.");

    // A second writing for a smaller model sizes the patterns from it alone.
    AzzeraCollezioniModello();
    ListaProperties().Clear();
    Catena(39, 0);
    // The same writer is used again on purpose: a largest group of 90 kept from the first call
    // would still give three patterns, where 39 elements need one.
    w.ScriviInput();
    const auto dopo = Righe(Leggi(w.PercorsoInput()));
    EXPECT_EQ(dopo.count("*ELEMLOAD"), 1);
    EXPECT_EQ(w.Mappa().nGruppi(), 1);
}

TEST_F(InputDrainProva, AGroupOfExactly40LeavesTheSecondPatternEmpty) {
    Catena(40, 0);
    const auto righe = Righe(Scrivi());
    // The boundary case: the count is the whole part of n / 40 plus 1, so 39 gives 1, 40 gives 2
    // and 90 gives 3. With 40 the second pattern has its title line and nothing to hold.
    EXPECT_EQ(righe.count("*ELEMLOAD"), 2);
    const auto n2 = Sezione(righe, "*ELEMLOAD", 2);
    ASSERT_EQ(n2.size(), 1);
    EXPECT_EQ(n2[0], " n2                                     Carichi Dist *Grav");
}

// ---- masses

TEST_F(InputDrainProva, ElementMassesHalfAtEachEnd) {
    Portale();
    // Only the columns get a density, so the beam and the truss add no mass and node 5 stays at
    // zero, although an element reaches it.
    ListaProperties().Item(5)->Density = 7850;
    Stato().TipoAnalisi = 0;
    const auto righe = Righe(Scrivi());
    // Columns 1-2 and 3, both 3 m long: 0.01 x 7850 x 3 / 2 = 117.75 kg at each end.
    std::vector<double> mX, mY;
    ScrittoreInputDrain::CalcolaMasseNodaliDrain(mX, mY);
    // Both vectors are indexed by node number from 1; slot 0 is filler. Nodes 2 and 3 add the
    // column's share to their own mass: 1500 + 117.75 = 1617.75, and 1000 + 117.75 = 1117.75 for
    // node 3 in Y.
    const double atteseX[] = {0, 117.75, 1617.75, 1617.75, 117.75, 0};
    const double atteseY[] = {0, 117.75, 1617.75, 1117.75, 117.75, 0};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_DOUBLE_EQ(mX[i], atteseX[i]) << i;
        EXPECT_DOUBLE_EQ(mY[i], atteseY[i]) << i;
    }
    const auto masse = Sezione(righe, "*MASSES");
    // A node with equal masses in X and Y takes one line with code 110; node 3, where they differ,
    // takes two, 100 and 010; node 5, without mass, takes none. That makes 1 + 1 + 2 + 1 = 5. The
    // 16th character compared is the node number.
    ASSERT_EQ(masse.size(), 5);
    EXPECT_EQ(masse[0].left(16), "S 110 1.178E+021");
    EXPECT_EQ(masse[1].left(16), "S 110 1.618E+032");
    EXPECT_EQ(masse[2].left(16), "S 100 1.618E+033");
    EXPECT_EQ(masse[3].left(16), "S 010 1.118E+033");
    EXPECT_EQ(masse[4].left(16), "S 110 1.178E+024");
}

TEST_F(InputDrainProva, MasslessModelRefusedOnlyForDynamicRuns) {
    const struct {
        int tipo;
        bool rifiutato;
    } casi[] = {{0, false}, {7, false}, {8, false}, {5, true}, {6, true}};
    for (const auto& c : casi) {
        // SetUp runs once per test, not once per case, so the loop brings the model and the state
        // back to their start before building the next chain.
        Azzera();
        Stato().ImpostaLoadCaseIniziale();
        Catena(2, 0);
        ImpostaPushover(1, 1, 3);
        auto& s = Stato();
        // Set after ImpostaPushover so that the case decides the type. The static and dynamic
        // settings are filled for every case, which leaves the missing mass as the one thing that
        // can be refused.
        s.TipoAnalisi = c.tipo;
        s.LoadCasesNLStat.ReDim(1, 2);
        s.LoadCasesNLStat(2) = 1;
        s.LoadCasesDinamica.ReDim(1, 2);
        s.RisultatiDinamica.ReDim(1, 3);
        s.TipoInputDinamico = 0;
        RecordFile("DrainTmpAccn", 2);
        msg.registro.clear();
        const auto righe = Righe(Scrivi());
        const int i = righe.indexOf("*MASSES");
        // indexOf returns -1 when the section is missing, and the next line would then quietly
        // compare the first line of the file.
        ASSERT_GE(i, 0);
        EXPECT_EQ(righe[i + 1], "*ELEMENTGROUP") << c.tipo;
        // The refusal does not cut the file short: the writing reaches its end, and the error flag
        // and the single message are what tell the caller not to run it.
        EXPECT_TRUE(completato) << c.tipo;
        EXPECT_EQ(erroreDati, c.rifiutato) << c.tipo;
        EXPECT_EQ(msg.Conta(QStringLiteral("La struttura è priva di massa. Controllare i dati del problema.")),
                  c.rifiutato ? 1 : 0)
            << c.tipo;
    }
}

// ---- checks that end the writing

TEST_F(InputDrainProva, HardeningRatioChecks) {
    const QString maggiore = QStringLiteral("Nell'elemento beam il rapporto di incrudimento deve\r\n"
                                            "essere <1. Nell'analisi sarà adottato il valore corretto.");
    const QString negativo = QStringLiteral("Nell'elemento beam il rapporto di incrudimento deve essere >=0. "
                                            "Verificare i dati inseriti");
    const struct {
        double Et;
        const char* campo;  // columns 16-25 of the stiffness line
        bool completo;
        const QString* messaggio;
    } casi[] = {{2e11, " 1.000E+00", true, nullptr},
                {2.4e11, " 1.200E+00", true, &maggiore},
                {-2e9, nullptr, false, &negativo}};
    for (const auto& c : casi) {
        Azzera();
        Stato().ImpostaLoadCaseIniziale();
        Catena(2, 0);
        ListaProperties().Item(1)->Et = c.Et;
        // A pushover is a run in which the beam's ratio is checked and written; a linear static
        // run without the material option would accept the negative value.
        ImpostaPushover(1, 1, 3);
        msg.registro.clear();
        const QByteArray dati = Scrivi();
        EXPECT_EQ(completato, c.completo) << c.Et;
        EXPECT_EQ(erroreDati, !c.completo) << c.Et;
        EXPECT_EQ(dati.endsWith("*STOP\r\n"), c.completo) << c.Et;
        if (c.campo) {
            const auto gruppo = Sezione(Righe(dati), "*ELEMENTGROUP");
            ASSERT_GE(gruppo.size(), 3);
            EXPECT_EQ(gruppo[2].mid(15, 10), QByteArray(c.campo));
        }
        if (c.messaggio) {
            ASSERT_FALSE(msg.registro.empty());
            EXPECT_EQ(msg.registro[0].testo, *c.messaggio);
            // In the Visual Basic message style the bits under 0x70 hold the icon; the mask leaves
            // the buttons out of the comparison.
            EXPECT_EQ(msg.registro[0].stile & 0x70, vbExclamation);
        } else {
            EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(QStringLiteral(" | ")).toStdString();
        }
        // A ratio that ends the writing leaves two messages, its own first and then the general
        // one of ScriviInput.
        EXPECT_EQ(msg.Contiene(QStringLiteral("Errore in ScriviInput")), !c.completo) << c.Et;
    }
}

TEST_F(InputDrainProva, SolveCheckFindsEveryNegativeRatioTheWriterRefuses) {
    // The Solve checks refuse a run before writing through
    // IncrudimentoNegativo: it must name a property exactly when the writing
    // would stop on its ratio (beam groups: pushover or the frame's "Non
    // linear material"; truss groups: pushover, or a nonlinear run with it).
    const struct {
        int tipo;
        bool materiale;
        int negativa; // property given Et < 0: 5 and 2 beams, 7 truss
        bool rifiutato;
    } casi[] = {
        {7, false, 7, true},  {7, false, 2, true},  {8, false, 5, false}, {8, true, 2, true},
        {8, true, 7, true},   {0, false, 5, false}, {0, true, 5, true},   {0, true, 7, false},
        {6, false, 5, false}, {6, true, 7, true},   {5, true, 2, true},   {5, true, 7, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << "type " << c.tipo << (c.materiale ? " material" : "") << " property "
                                        << c.negativa);
        Azzera();
        Portale();
        ImpostaPushover(1, 2, 3);
        auto& s = Stato();
        s.iLoadCaseDrain = 1;
        s.LoadCasesNLStat.ReDim(1, 2);
        s.LoadCasesNLStat(2) = 2;
        s.NodoControlloNLStat = 3;
        s.PassoSpostNLStat = 0.01f;
        s.SpostTotaleNLStat = 0.1f;
        s.IntervalloOutNLStat = 1;
        if (c.tipo == 5 || c.tipo == 6) {
            ImpostaDinamica(c.tipo, 0);
            s.OutputPerPassi = true;
            s.IntervalloPassiOut = 1;
            RecordFile("DrainTmpAccn", 3);
        }
        // Assigned after the helpers above, so the run has the type of the case whatever they set;
        // the settings of the other types are filled too and must not cause a refusal of their
        // own.
        s.TipoAnalisi = c.tipo;
        // The other two ratios are zero or positive, so the property found can be no other than
        // this one.
        ListaProperties().Item(c.negativa)->Et = -1e9;
        ControlliDrain k;
        // The option is set in both the static and the dynamic frame, so that whichever one the
        // run type reads has the value of the case.
        k.chkMaterial2 = k.chkMaterial5 = c.materiale;
        k.txtTimeX = QStringLiteral("0.01");
        k.txtAccX = QStringLiteral("1");
        k.txtAccY = QStringLiteral("0");
        // Asked with the same type and controls that Scrivi gets below. If the condition for
        // writing a ratio changes in one of the two, the expected refusals stop agreeing here.
        const PropertyPtr trovata = ScrittoreInputDrain::IncrudimentoNegativo(c.tipo, k);
        EXPECT_EQ(trovata != nullptr, c.rifiutato);
        if (trovata) EXPECT_EQ(trovata->iProp, c.negativa);
        msg.registro.clear();
        Scrivi(k);
        EXPECT_EQ(erroreDati, c.rifiutato);
        EXPECT_EQ(completato, !c.rifiutato) << msg.Testi().join(QStringLiteral(" | ")).toStdString();
        const bool beam = c.negativa != 7;
        EXPECT_EQ(msg.Conta(ScrittoreInputDrain::MessaggioIncrudimentoNegativo(beam)), c.rifiutato ? 1 : 0);
    }
}

TEST_F(InputDrainProva, WritingEndsWithoutStopOnDataItCannotWrite) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    };
    const Caso casi[] = {
        {"equal Rayleigh frequencies",
         [] {
             auto& s = Stato();
             s.TipoAnalisi = 5;
             s.TipoInputDinamico = 0;
             s.LoadCasesDinamica.ReDim(1, 2);
             s.RisultatiDinamica.ReDim(1, 3);
             s.RayleighAttivo = true;
             // The two Rayleigh coefficients come from a pair of equations, one per frequency;
             // with equal frequencies the determinant is zero and there is no single solution.
             s.FreqRayleigh1 = s.FreqRayleigh2 = 2;
             s.SmorzRayleigh1 = s.SmorzRayleigh2 = 0.05f;
         }},
        {"E = 0 under a hardening ratio",
         [] {
             // The pushover makes the truss ratio necessary; property 7 also has Et = 0, so with E
             // = 0 the ratio would be 0 / 0.
             ImpostaPushover(1, 2, 3);
             ListaProperties().Item(7)->E = 0;
         }},
        {"unknown property", [] { ListaElementi().Item(2)->iProperty = 33; }},
        {"load case beyond the model's", [] { Stato().iLoadCaseDrain = 3; }},
        {"dynamic force without a dynamic load case",
         [] {
             auto& s = Stato();
             s.TipoAnalisi = 5;
             s.TipoInputDinamico = 1;
             s.LoadCasesDinamica.ReDim(1, 2);
             s.RisultatiDinamica.ReDim(1, 3);
         }},
        {"record file missing",
         [] {
             // No DrainTmpAccn is ever written in this test; the DrainTmpFrce left in the folder
             // by the previous case has another name and does not serve.
             auto& s = Stato();
             s.TipoAnalisi = 6;
             s.TipoInputDinamico = 0;
             s.LoadCasesDinamica.ReDim(1, 2);
             s.RisultatiDinamica.ReDim(1, 3);
         }},
        {"nonlinear static without an incremental case",
         [] {
             Stato().TipoAnalisi = 8;
             Stato().LoadCasesNLStat.ReDim(1, 2);
         }},
    };
    for (const auto& c : casi) {
        Azzera();
        Stato().ImpostaLoadCaseIniziale();
        Portale();
        Stato().iLoadCaseDrain = 1;
        // The force record is supplied for this case so that the missing load case is the one
        // reason left for the writing to end.
        if (std::string(c.nome) == "dynamic force without a dynamic load case") RecordFile("DrainTmpFrce", 2);
        // Comes after Portale because several cases alter its elements and properties or replace
        // settings made just above.
        c.prepara();
        msg.registro.clear();
        const QByteArray dati = Scrivi();
        EXPECT_FALSE(completato) << c.nome;
        EXPECT_FALSE(dati.contains("*STOP")) << c.nome;
        ASSERT_FALSE(msg.registro.empty()) << c.nome;
        // The general error is the last message; a more specific one may come before it, so the
        // first is not the one to test.
        EXPECT_TRUE(msg.registro.back().testo.startsWith(QStringLiteral("Errore in ScriviInput"))) << c.nome;
    }
}

// A value wider than its columns would be read shifted by the solver: the
// writing is refused with the value and the section named.
TEST_F(InputDrainProva, ValuesWiderThanTheirColumnsAreRefused) {
    struct Caso {
        const char *nome, *valore, *sezione;
        std::function<void()> prepara;
    };
    const Caso casi[] = {
        {"three-digit exponent", "1.000E+100", "*ELEMENTGROUP", [] { ListaProperties().Item(5)->E = 1e100; }},
        {"negative three-digit exponent", "-2.500E+120", "*NODECOORDS", [] { ListaNodi().Item(4)->y = -2.5e120; }},
        {"short field of seven characters", "12345.6", "*ELEMENTGROUP", [] { ListaProperties().Item(2)->nU = 12345.6; }},
        {"load field", "1.00E+100", "*NODALOAD",
         [] { ListaNodi().Item(2)->Carico(1).Fx = 1e100; }},
    };
    for (const auto& c : casi) {
        Azzera();
        Stato().ImpostaLoadCaseIniziale();
        Portale();
        Stato().TipoAnalisi = 0;
        Stato().iLoadCaseDrain = 1;
        c.prepara();
        msg.registro.clear();
        const QByteArray dati = Scrivi();
        EXPECT_FALSE(completato) << c.nome;
        EXPECT_TRUE(erroreDati) << c.nome;
        EXPECT_FALSE(dati.contains("*STOP")) << c.nome;
        // Two messages at least: the first names the value and the section, the last is the
        // general error that closes the writing.
        ASSERT_GE(msg.registro.size(), 2u) << c.nome;
        const QString& t = msg.registro[0].testo;
        // The spaces around the value make the match exact; a longer number that merely contains
        // it would not pass.
        EXPECT_TRUE(t.contains(QStringLiteral(" ") + QString::fromLatin1(c.valore) + QStringLiteral(" ")))
            << c.nome << ": " << t.toStdString();
        EXPECT_TRUE(t.contains(QString::fromLatin1(c.sezione))) << c.nome << ": " << t.toStdString();
        EXPECT_TRUE(msg.registro.back().testo.startsWith(QStringLiteral("Errore in ScriviInput"))) << c.nome;
    }
}

TEST_F(InputDrainProva, MoreThan9999GroupsAreRefused) {
    // One element per property: group 10,000 does not fit its four columns of the G lines.
    for (int i = 0; i <= 10000; ++i) {
        auto n = std::make_shared<Nodo>();
        n->iNodo = i + 1;
        n->x = i;
        n->Dx = n->Dy = n->r = i == 0 ? 1 : 0;
        ListaNodi().Add(n);
    }
    // Each element has a property of its own, and the first use of a property opens a group, so
    // 10000 elements make 10000 groups, one more than four digits can number.
    for (int k = 1; k <= 10000; ++k) {
        auto p = std::make_shared<Property>();
        p->iProp = k;
        p->E = 2e11;
        p->Area = 0.01;
        p->Jota = 1e-4;
        ListaProperties().Add(p, QString::number(k));
        Elemento_(k, k + 1, k);
    }
    Stato().TipoAnalisi = 0;
    Scrivi();
    EXPECT_FALSE(completato);
    EXPECT_TRUE(erroreDati);
    ASSERT_FALSE(msg.registro.empty());
    EXPECT_TRUE(msg.registro[0].testo.contains(QStringLiteral(" 10000 "))) << msg.registro[0].testo.toStdString();
    EXPECT_TRUE(msg.registro[0].testo.contains(QStringLiteral("*ELEMLOAD")));
}

TEST_F(InputDrainProva, TinyValuesAreWrittenAsZero) {
    Portale();
    // The exponent has three digits, as in the refused 1e100, but a value this small can be
    // written as zero without loss, so the run is accepted.
    ListaNodi().Item(2)->x = 1e-120;
    Stato().TipoAnalisi = 0;
    const auto righe = Righe(Scrivi());
    EXPECT_TRUE(completato);
    EXPECT_EQ(Sezione(righe, "*NODECOORDS")[1], "C2          .000E+00 3.000E+00");
}

// ---- file and patterns

TEST_F(InputDrainProva, AFullDiskOrAMissingFolderLeavesNoStop) {
    Portale();
    Stato().TipoAnalisi = 0;
    {
        // The limit of 1000 bytes lasts for this block alone, so the file is read back and the
        // second writing runs under normal conditions.
        DiscoPieno pieno(1000);
        ASSERT_TRUE(pieno.Attivo());
        Scrivi();
    }
    EXPECT_FALSE(completato);
    const QByteArray dati = Leggi(cartella + QStringLiteral("Drain.inp"));
    EXPECT_LE(dati.size(), 1000);
    EXPECT_FALSE(dati.contains("*STOP"));
    // A write failure raises the general message alone, since no value in the model is at fault.
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_TRUE(msg.registro[0].testo.startsWith(QStringLiteral("Errore in ScriviInput")));

    msg.registro.clear();
    ScrittoreInputDrain w(cartella + QStringLiteral("manca/"), QStringLiteral("Portale"), ControlliDrain());
    w.ScriviInput();
    EXPECT_FALSE(w.Completato());
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_TRUE(msg.registro[0].testo.startsWith(QStringLiteral("Errore in ScriviInput")));
    EXPECT_FALSE(QFile::exists(w.PercorsoInput()));
}

TEST_F(InputDrainProva, OneInputFileWhateverTheCaseOfAnOldOne) {
    Portale();
    Stato().TipoAnalisi = 0;
    {
        // On a file system that tells case apart, the old file would stay beside the new one; on
        // one that does not, reopening it would keep the old spelling. The writer has to leave a
        // single Drain.inp in both cases.
        QFile vecchio(cartella + QStringLiteral("DRAIN.INP"));
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("*STOP\r\n");
    }
    Scrivi();
    EXPECT_TRUE(completato);
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files), QStringList{QStringLiteral("Drain.inp")});
}

TEST_F(InputDrainProva, JobNameInWindows1252) {
    Portale();
    Stato().TipoAnalisi = 0;
    ScrittoreInputDrain w(cartella, QStringLiteral("Ponte è"), ControlliDrain());
    w.ScriviInput();
    const auto righe = Righe(Leggi(w.PercorsoInput()));
    ASSERT_GE(righe.size(), 2);
    // In Windows-1252 the accented letter is the single byte E8. In UTF-8 it would take two, and
    // everything after the name would move one column to the right.
    EXPECT_EQ(righe[1].left(14), QByteArray("  Ponte \xE8    0"));
}

TEST_F(InputDrainProva, LoadControlLine) {
    Portale();
    auto& s = Stato();
    s.TipoAnalisi = 8;
    s.LoadCasesNLStat.ReDim(1, 2);
    // Slot 1 is left at 0, so there is no fixed load case, and control type 1 makes the run
    // advance by load factor: steps of 0.1 up to 1.
    s.LoadCasesNLStat(2) = 2;
    s.TipoControlloNLStat = 1;
    s.PassoCaricoNLStat = 0.1f;
    s.CaricoTotaleNLStat = 1;
    s.IntervalloOutNLStat = 1;
    const auto righe = Righe(Scrivi());
    EXPECT_TRUE(completato);
    const auto stat = Sezione(righe, "*STAT                                   Analisi Statica");
    ASSERT_EQ(stat.size(), 3);
    EXPECT_EQ(stat[2], "L 1.00E-01 1.00E+00     ");
    // An output interval of 1 is written as -1.
    EXPECT_EQ(Sezione(righe, "*PARAMETERS")[2], "OU   -1 ");
    // No fixed case: NLGr is all zeros.
    EXPECT_EQ(Sezione(righe, "*NODALOAD")[2], "S  .00E+00  .000E+00  .000E+00         2");
}

// The load matrix: element loads and restraints as asked, the moments of the
// dynamic or incremental case removed, and never a full stiffness matrix.
TEST_F(InputDrainProva, LoadMatrixByCode) {
    Portale();
    auto& s = Stato();
    // The two analyses use different load cases, 1 for the static and 2 for the dynamic, so the
    // checks below can tell which one had its moments removed.
    s.LoadCasesNLStat.ReDim(1, 2);
    s.LoadCasesNLStat(2) = 1;
    s.LoadCasesDinamica.ReDim(1, 2);
    s.LoadCasesDinamica(2) = 2;
    ListaNodi().Item(1)->Carico(1).Fx = 700; // on a restrained freedom
    // PreparaMatriceN is called here without ScriviInput, so the test initialises both lists
    // itself, after the last change to the loads.
    ListaNodi().InizializzaNodi();
    ListaElementi().InizializzaElementi();
    // 0: nodal loads alone.
    ScrittoreInputDrain::PreparaMatriceN(0);
    // Five nodes with three freedoms each. Node n takes rows 3(n - 1) + 1 to 3 for Fx, Fy and M,
    // and the column is the load case: row 5 is Fy of node 2 and row 9 is M of node 3.
    EXPECT_EQ(s.nGdl, 15);
    EXPECT_DOUBLE_EQ(s.MN(5, 1), -10000);
    EXPECT_DOUBLE_EQ(s.MN(9, 2), 2000);
    EXPECT_DOUBLE_EQ(s.MN(1, 1), 700);
    // 8: the span load of element 2 as nodal loads (qL/2 = 40000 down, qL^2/12
    // at the ends), no restraints, the moments of case 1 removed.
    ScrittoreInputDrain::PreparaMatriceN(8);
    EXPECT_DOUBLE_EQ(s.MN(5, 1), -10000 - 40000);
    EXPECT_DOUBLE_EQ(s.MN(8, 1), -40000);
    // The span load alone would put 20000 x 16 / 12 = 26666.67 here in absolute value. Zero shows
    // that moments coming from element loads are removed too, not just those applied to the nodes.
    EXPECT_DOUBLE_EQ(s.MN(6, 1), 0);
    EXPECT_DOUBLE_EQ(s.MN(9, 1), 0);
    EXPECT_DOUBLE_EQ(s.MN(1, 1), 700);
    EXPECT_DOUBLE_EQ(s.MN(9, 2), 2000);
    EXPECT_FALSE(s.MK.Allocato());
    // 5: restraints in (node 1 fixed: its load gives way to the zero
    // displacement), the moments of case 2 removed, those of case 1 kept.
    ScrittoreInputDrain::PreparaMatriceN(5);
    EXPECT_DOUBLE_EQ(s.MN(1, 1), 0);
    EXPECT_NEAR(s.MN(6, 1), -20000.0 * 16 / 12, 1e-6);
    EXPECT_DOUBLE_EQ(s.MN(9, 2), 0);
    // Removal touches the moments alone: the horizontal force of the same load case at node 3
    // stays.
    EXPECT_DOUBLE_EQ(s.MN(7, 2), 10000);
    EXPECT_FALSE(s.MK.Allocato());
    // Another code changes nothing.
    const Matrice<double> prima = s.MN;
    ScrittoreInputDrain::PreparaMatriceN(3);
    EXPECT_EQ(msg.Conta(QStringLiteral("Errore in PreparaMatriceN")), 1);
    EXPECT_EQ(s.MN(7, 2), prima(7, 2));
}

} // namespace
} // namespace brumak::test
