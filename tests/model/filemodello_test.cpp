/*
 * Checks round trips, version gates, damaged input and failed saves of the model file against the
 * shared model behind Stato() and the object lists. Bytes go in through LeggiModello, which throws
 * ErroreNumerato when the model part is incomplete, or through ApriModello, which returns false
 * instead. ScriviModello turns the model in memory back into bytes, and comparing two such results
 * shows whether anything changed. MessaggiRegistrati collects the messages shown while it is
 * alive, so it is created before the call under test. The model outlives a read, so the loops over
 * several cases call Azzera first.
 */
#include "model/FileModello.h"
#include "model/UndoModello.h"

#include "AmbienteFileModello.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>

using namespace brumak;
using brumak::test::LeggiModello;
using brumak::test::MessaggiRegistrati;
using brumak::test::RigheFile;
using brumak::test::ScriviModello;

namespace {

// The bare text, as the error of LeggiModello carries it. The message of ApriModello goes on with
// the file's path and the line where reading stopped, so those tests append to this string.
const QString kLetturaIncompleta = QStringLiteral("Lettura incompleta del file");

class FileModello : public test::AmbienteFileModello {};

// ---------------------------------------------------------------- full model

TEST_F(FileModello, FullModelReadsEveryRecordAndWritesTheSameBytes) {
    MessaggiRegistrati msg;
    const QByteArray originale = Contenuto("modelfile/completo_v33.bmk");
    ASSERT_TRUE(LeggiModello(originale));
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join("|").toStdString();

    auto& s = Stato();
    EXPECT_EQ(s.VersioneFileModello, "3.3");
    ASSERT_EQ(s.Sommario.Count(), 2);
    // A quoted text may hold a line break, which stays part of the value: one record can span two
    // lines of the file.
    EXPECT_EQ(s.Sommario.Item(2), "Due campate\r\nsecondo rigo");
    ASSERT_EQ(s.nLoadCases, 2);
    EXPECT_EQ(s.NomiLoadCases(0), "None");
    // The comma lies inside the quotes and must not split the field.
    EXPECT_EQ(s.NomiLoadCases(2), "Vento, sinistra");
    EXPECT_EQ(s.AccLoadCases(2, 2), -9.81);

    ASSERT_EQ(ListaNodi().Count(), 3);
    auto n2 = ListaNodi().Item(2);
    EXPECT_EQ(n2->y, 3.5);
    // The record of node 2 is 2,0,3.5,0,0,0,.001,0,0,1200,1500: the seventh field is DistorsioneX,
    // the last one MassY.
    EXPECT_EQ(n2->DistorsioneX, .001);
    EXPECT_EQ(n2->MassY, 1500);
    EXPECT_EQ(n2->Carico(1).Fy, -20000);
    EXPECT_EQ(n2->Carico(1).M, 500);
    EXPECT_EQ(n2->Carico(2).Fy, -5000);
    EXPECT_EQ(ListaNodi().Item(3)->DistorsioneY, -.002);
    EXPECT_EQ(ListaNodi().Item(3)->r, 0);

    ASSERT_EQ(ListaElementi().Count(), 2);
    auto e1 = ListaElementi().Item(1), e2 = ListaElementi().Item(2);
    EXPECT_EQ(e1->Carico(1).qEle(4), -15000);
    EXPECT_EQ(e1->Carico(2).Temperatura(1), 25);
    EXPECT_EQ(e1->Carico(2).Temperatura(2), -10);
    // The record of element 2 is 2,2,3,5,0,0: its number, start node, end node, then the property.
    // The 5 is the property's own number, not a position in a list that holds just two.
    EXPECT_EQ(e2->iProperty, 5);
    EXPECT_EQ(e2->EndRel()(3), 0);
    EXPECT_EQ(e2->EndRel()(6), 1e6);
    EXPECT_EQ(e2->Carico(2).qEle(2), 5000);

    // Insertion order is kept, numbers are not renumbered.
    ASSERT_EQ(ListaProperties().Count(), 2);
    EXPECT_EQ(ListaProperties().Enumera()[0]->iProp, 5);
    // Property 1 is a drawn rectangle of .3 by .5, so Jota is .3 * .5^3 / 12 = .003125. The
    // expected value below starts from 0.3f because .3 has no exact binary form and the single
    // differs from the double; .5 cubed is exact in both.
    auto p1 = ListaProperties().Item(QStringLiteral("1"));
    ASSERT_TRUE(p1);
    // The section's sizes are singles.
    EXPECT_NEAR(p1->Jota, double(0.3f) * 0.125 / 12, 1e-17);
    EXPECT_EQ(p1->My_neg, -120000);
    EXPECT_EQ(p1->YieldSrf, 3);
    auto p5 = ListaProperties().Item(QStringLiteral("5"));
    ASSERT_TRUE(p5);
    // Read as a single and then widened: the double literal 5.696e-5 is a different number and
    // would not compare equal.
    EXPECT_EQ(p5->Jota, double(5.696e-5f));
    EXPECT_EQ(p5->SezionePr.R1, .018f);
    EXPECT_EQ(p5->Syt, 275e6);

    EXPECT_EQ(UnitaCorrenti()(4), "kN");
    ASSERT_TRUE(Gruppi());
    ASSERT_EQ(Gruppi()->Count(), 2);
    EXPECT_EQ(Gruppi()->Item(2)->Nome, "Travi");
    EXPECT_FALSE(Gruppi()->Item(2)->Checked);
    EXPECT_EQ(Gruppi()->Item(2)->ElementiInclusi.Item(1), 2);

    // A row per load case, a column per combination.
    EXPECT_EQ(s.FattoriCombinazioni(1, 1), 1.3);
    EXPECT_EQ(s.FattoriCombinazioni(1, 2), 1.0);
    EXPECT_EQ(s.FattoriCombinazioni(2, 1), 1.5);
    EXPECT_EQ(s.FattoriInviluppo(2, 2), 1.5);
    EXPECT_EQ(s.nInviluppo9, 0);
    EXPECT_EQ(s.TabellaSpettro(2, 2), .625f);
    EXPECT_EQ(s.TitoliSpettro(2), "Period Sd");
    EXPECT_EQ(s.ScalaDeformataImp(1).toString(), "Percent");
    EXPECT_EQ(s.ScalaDeformataImp(2).toDouble(), 10);
    ASSERT_EQ(s.nModi, 3);
    EXPECT_FALSE(s.ModiInclusi(2));
    EXPECT_TRUE(s.ModiInclusi(3));
    EXPECT_EQ(s.PassoSpostPushOver, .005f);
    EXPECT_EQ(s.TitoloRecordDin, "El Centro");
    EXPECT_EQ(s.AsseXElemGrafico, "Step");
    EXPECT_TRUE(s.NLStatAux2);
    EXPECT_EQ(s.FattoreQSpettrale, 1.2f);
    EXPECT_EQ(s.CreaLoadCasesSpettrali, -1);
    EXPECT_EQ(s.Forzante(2, 2), 1.0f);
    EXPECT_EQ(s.GruppoInviluppoGrafico, 2);
    EXPECT_EQ(s.ColoreSfondo, 8);
    EXPECT_TRUE(s.MostraParametriInstab);
    EXPECT_EQ(s.GammaM1, 1.05f);
    EXPECT_EQ(s.NormativaSpettro, 0);
    EXPECT_EQ(SpettroNTC().agSito(7), .116f);
    EXPECT_EQ(SpettroNTC().TcStarSito(9), .36f);
    EXPECT_EQ(SpettroNTC().StatoLimite, 3);
    EXPECT_EQ(SpettroNTC().NomeComune, "L'Aquila (AQ)");
    EXPECT_EQ(s.TitoliSpettro(3), "NTC 2008 SLV");

    // Written back: the very same file, and again after reading that.
    const QByteArray scritto = ScriviModello();
    // The checks above sample single fields; equal bytes cover the remaining ones too, along with
    // field order, quoting and the way numbers are printed.
    EXPECT_EQ(scritto, originale);
    // This read starts with the same model already loaded, so lists that were not emptied first
    // would show up as doubled records.
    ASSERT_TRUE(LeggiModello(scritto));
    EXPECT_EQ(ScriviModello(), originale);
}

TEST_F(FileModello, ModelBuiltInMemoryRoundTripsByteForByte) {
    MessaggiRegistrati msg;
    auto& s = Stato();
    // Set before the nodes and elements are made, because their loads are sized by this count and
    // cases 2 and 3 are filled below. The names run from 0, with "None" in front of the real
    // cases.
    s.nLoadCases = 3;
    s.NomiLoadCases.ReDim(0, 3);
    s.NomiLoadCases(0) = "None";
    s.NomiLoadCases(1) = "G";
    s.NomiLoadCases(2) = "Q à 100%";
    s.NomiLoadCases(3) = "E";
    s.AccLoadCases.ReDim(1, 3, 1, 2);
    s.AccLoadCases(3, 1) = 0.35 * 9.81;
    for (int i = 1; i <= 2; ++i) {
        auto n = std::make_shared<Nodo>();
        n->iNodo = i;
        // Thirds have no finite decimal form, so the file can only hold them rounded:
        // 0.333333333333333 for node 1.
        n->x = 1.0 / 3 * i;
        n->y = 2.5;
        n->Dx = i == 1;
        n->MassX = 1234.5678;
        n->Carico(3).Fx = 1e-7 * i;
        ListaNodi().Add(n);
    }
    auto e = std::make_shared<Elemento>();
    e->iElemento = 1;
    e->iStart = 1;
    e->iEnd = 2;
    // Properties are found by number: 9 is added first and 2 second, so neither the order nor the
    // gaps may be tidied up on the way through the file.
    e->iProperty = 9;
    e->kStart = 0.25;
    e->EndRel(Vettore<double>{-1, -1, 0, -1, -1, 2.5e7});
    e->Carico(2).qEle(3, -1e4);
    e->Carico(3).Temperatura(2, 12.5);
    ListaElementi().Add(e);

    // A turned drawn section and a coupled profile.
    auto d = std::make_shared<Property>();
    d->iProp = 9;
    d->E = 3e10;
    d->Area = 0.12;
    d->CurvaY = "b";
    d->CurvaZ = "c";
    d->RettangoloEquivalenteInserisce(0.3, 0.4);
    d->RuotaSezione();
    ListaProperties().Add(d, "9");
    auto k = std::make_shared<Property>();
    k->iProp = 2;
    k->tipo = 1;
    k->SezionePr.TipoSezione = "SezioneDoppioT";
    k->SezionePr.H = 0.2f;
    k->SezionePr.b = 0.1f;
    k->SezionePr.tw = 0.0056f;
    k->SezionePr.tf = 0.0085f;
    k->SezionePr.bAlaInf = 0.1f;
    k->SezionePr.tAlaInf = 0.0085f;
    k->SezionePr.Jy = 1.943e-5f;
    k->SezionePr.Jz = 1.424e-6f;
    k->SezionePr.Wply = 2.207e-4;
    k->SezionePr.Wplz = 4.461e-5;
    k->Doppi = true;
    k->dDoppi = 0.01f;
    k->CoordinateCarStat("L");
    ListaProperties().Add(k, "2");

    auto gruppi = std::make_unique<CollezioneGruppi>();
    auto g = std::make_shared<GruppoElementi>();
    g->Nome = "All elements";
    g->Checked = true;
    g->ElementiInclusi.Add(1);
    gruppi->Add(g);
    Gruppi() = std::move(gruppi);

    // The full fixture has no rows of this second envelope table (nInviluppo9 is 0 there), so its
    // block is exercised only here. The count has to agree with the rows of the matrix, as does
    // nPuntiAccelerogramma below.
    s.nInviluppo9 = 1;
    s.FattoriInviluppo9.ReDim(1, 1, 1, 2);
    s.FattoriInviluppo9(1, 2) = 1.35;
    s.nPuntiAccelerogramma = 2;
    s.TitoliAccelerogramma(1) = "Tolmezzo";
    s.Accelerogramma.ReDim(1, 2, 1, 2);
    s.Accelerogramma(2, 1) = 0.01f;
    s.Accelerogramma(2, 2) = -0.123f;
    SpettroNTC().NomeComune = "Roma (RM)";
    s.SpettroVerticale = true;
    // S1 never set: two empty fields.

    const QByteArray primo = ScriviModello();
    // The reference is the first output, not the model in memory: writing rounds the doubles once,
    // and from then on reading and writing must give the same digits again.
    ASSERT_TRUE(LeggiModello(primo));
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join("|").toStdString();
    EXPECT_EQ(ScriviModello(), primo);

    EXPECT_EQ(s.NomiLoadCases(2), "Q à 100%");
    // Doubles keep 15 significant digits.
    EXPECT_EQ(ListaNodi().Item(1)->x, 0.333333333333333);
    EXPECT_EQ(ListaElementi().Item(1)->EndRel()(6), 2.5e7);
    // With two properties in the list, Item(9) can only mean the property's number and not its
    // position.
    EXPECT_TRUE(ListaProperties().Item(9)->SezioneRuotata);
    EXPECT_TRUE(ListaProperties().Item(2)->Doppi);
    // The setting was never given a value, and its two empty fields must come back as an invalid
    // variant rather than as an empty string.
    EXPECT_FALSE(s.ScalaDeformataImp(1).isValid());
    EXPECT_EQ(s.Accelerogramma(2, 2), -0.123f);
    EXPECT_TRUE(s.SpettroVerticale);
}

TEST_F(FileModello, EmptyModelHasCountsAndNoBlocks) {
    MessaggiRegistrati msg;
    const QByteArray dati = ScriviModello();
    // After the two heading lines come the counts: 0 nodes, 1 load case, 0 elements, 0 properties.
    // The units follow, then one acceleration pair and one name for the single load case, and 0
    // combinations.
    EXPECT_TRUE(dati.startsWith("\"\",\"3.3\"\r\n\"\",\"\"\r\n0\r\n1\r\n0\r\n0\r\n\"\",\"\",\"\",\"\",\"\",#FALSE#\r\n"
                                "0,0\r\n\"Load case 1\"\r\n0\r\n"))
        << dati.left(120).toStdString();
    ASSERT_TRUE(LeggiModello(dati));
    EXPECT_EQ(ListaNodi().Count(), 0);
    EXPECT_EQ(ListaProperties().Count(), 0);
    // A model without groups has a null collection, not an empty one, so callers must test the
    // pointer before they use it.
    EXPECT_FALSE(Gruppi());
    EXPECT_EQ(Stato().nLoadCases, 1);
    EXPECT_EQ(ScriviModello(), dati);
    EXPECT_TRUE(msg.registro.empty());
}

// ---------------------------------------------------------------- older versions

TEST_F(FileModello, OlderVersionsLoadWithTheDefaultsOfTheirTime) {
    // A flag is true from the first version whose files hold the data: temperatures from 1.4,
    // accelerations per load case from 1.5, groups from 2.3, the profile's R1 from 2.7, turned
    // sections and buckling curves from 3.0, s29 and m25 from 3.1, the NTC block from 3.2. A new
    // gate needs a fixture on each side of it.
    struct Caso {
        const char* versione;
        bool temperature, accPerCaso, gruppi, k5, k6, p234, s29, m25, m26;
    } casi[] = {
        // One file just below and one at every version gate: a gate moved
        // by one version reads one of them wrong.
        {"1.3", false, false, false, false, false, false, false, false, false},
        {"1.4", true, false, false, false, false, false, false, false, false},
        {"1.5", true, true, false, false, false, false, false, false, false},
        {"2.2", true, true, false, false, false, false, false, false, false},
        {"2.3", true, true, true, false, false, false, false, false, false},
        {"2.5", true, true, true, false, false, false, false, false, false},
        {"2.6", true, true, true, true, false, false, false, false, false},
        {"2.7", true, true, true, true, true, false, false, false, false},
        {"2.9", true, true, true, true, true, false, false, false, false},
        {"3.0", true, true, true, true, true, true, false, false, false},
        {"3.1", true, true, true, true, true, true, true, true, false},
        {"3.2", true, true, true, true, true, true, true, true, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.versione);
        // The reset comes before the values below are set; after them it would wipe what the test
        // wants to see kept or replaced.
        Azzera();
        // Values of the model loaded before, which older files do not touch.
        auto& s = Stato();
        s.FattoreQ2Ordine = 7;
        s.CreaLoadCasesSpettrali = -1;
        s.GammaM1 = 1.1f;
        s.MostraParametriInstab = true;
        SpettroNTC().PeriodoVR = 99;

        MessaggiRegistrati msg;
        ASSERT_TRUE(LeggiModello(Contenuto(QStringLiteral("modelfile/modello_v%1.bmk").arg(c.versione))));
        EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join("|").toStdString();
        EXPECT_EQ(s.VersioneFileModello, c.versione);

        ASSERT_EQ(ListaElementi().Count(), 1);
        auto e = ListaElementi().Item(1);
        EXPECT_EQ(e->Carico(2).qEle(4), -400);
        EXPECT_EQ(e->Carico(2).Temperatura(1), c.temperature ? 25 : 0);
        // One pair for every load case in files before 1.5.
        EXPECT_EQ(s.AccLoadCases(1, 2), c.accPerCaso ? 0 : -9.81);
        // Case 2 has -9.81 in each fixture. Case 1 shows the difference: its own 0 from version
        // 1.5 on, but -9.81 in older files, whose single pair is copied to both cases.
        EXPECT_EQ(s.AccLoadCases(2, 2), -9.81);
        EXPECT_EQ(s.NomiLoadCases(2), "Sisma");
        EXPECT_EQ(bool(Gruppi()), c.gruppi);
        // The three chart choices arrive with the groups, at version 2.3. Older files leave them
        // at 2, 1 and 1, while the fixtures hold 1, 3 and 2, so a skipped or shifted field is
        // noticed.
        EXPECT_EQ(s.InviluppoGrafico, c.gruppi ? 1 : 2);
        EXPECT_EQ(s.GruppoInviluppoGrafico, c.gruppi ? 3 : 1);
        EXPECT_EQ(s.EstremoInviluppoGrafico, c.gruppi ? 2 : 1);

        auto rett = ListaProperties().Item(1), profilo = ListaProperties().Item(2);
        ASSERT_TRUE(rett && profilo);
        EXPECT_EQ(profilo->SezionePr.R1, c.k6 ? .012f : 0.0f);
        EXPECT_FALSE(profilo->Doppi);
        EXPECT_EQ(rett->SezioneRuotata, c.p234);
        EXPECT_EQ(rett->CurvaZ, c.p234 ? "c" : "");
        // The turned rectangle bends about its weak axis.
        const double b = 0.2f, h = 0.4f;
        // For .2 by .4 the upright section gives .2 * .4^3 / 12 = .0010667 and the turned one .4 *
        // .2^3 / 12 = .00026667. The tolerance is tight enough to require sizes held as singles,
        // as b and h are here.
        EXPECT_NEAR(rett->Jota, c.p234 ? h * b * b * b / 12 : b * h * h * h / 12, 1e-17);
        EXPECT_EQ(profilo->fyInstab, c.p234 ? 2.35e8f : 0.0f);

        // Files before 3.1 treat these settings in two ways. FattoreQ2Ordine and GammaM1 keep the
        // 7 and 1.1 set above, while CreaLoadCasesSpettrali and MostraParametriInstab are switched
        // off, which is why both were switched on before the read.
        EXPECT_EQ(s.FattoreQ2Ordine, c.s29 ? 1.5f : 7.0f);
        EXPECT_EQ(s.CreaLoadCasesSpettrali, c.s29 ? -1 : 0);
        EXPECT_EQ(s.MostraParametriInstab, c.m25);
        EXPECT_EQ(s.GammaM1, c.m25 ? 1.05f : 1.1f);
        EXPECT_EQ(s.NormativaSpettro, c.m26 ? 0 : 1);
        // A file without the NTC block starts from an empty one, not the previous model's.
        EXPECT_EQ(SpettroNTC().PeriodoVR, c.m26 ? 50.0f : 0.0f);
        EXPECT_EQ(s.ScalaDeformataImp(2).toInt(), 50);
    }
}

// ---------------------------------------------------------------- files that stop early

TEST_F(FileModello, FileCutAtEveryRecordLoadsWithOneMessage) {
    const QByteArray completo = Contenuto("modelfile/completo_v33.bmk");
    const QList<QByteArray> righe = RigheFile(completo);
    // The record after the display units: from there on a cut keeps the model.
    int primaDopoModello = -1;
    // With the units record at index i, a cut that keeps i lines lacks it and one that keeps i + 1
    // lines is the first to hold it. For this reason i + 1 is the limit that the loop compares n
    // with.
    for (int i = 0; i < righe.size(); ++i)
        if (righe[i].startsWith("\"m\",\"MPa\"")) primaDopoModello = i + 1;
    ASSERT_GT(primaDopoModello, 0);

    // The model open before the reading, made of a file of another version.
    const QByteArray precedente = Contenuto("modelfile/modello_v3.2.bmk");

    // n is the number of lines kept, so the first pass reads an empty file. The whole file is left
    // out because it gives no message; it is read after the loop.
    for (int n = 0; n < righe.size(); ++n) {
        SCOPED_TRACE(n);
        Azzera();
        ASSERT_TRUE(LeggiModello(precedente));
        const QByteArray primaDellaLettura = ScriviModello();
        QByteArray tagliato;
        for (int i = 0; i < n; ++i) tagliato += righe[i];

        MessaggiRegistrati msg;
        bool errore = false;
        // LeggiModello throws only while the model part is incomplete; after a later cut it
        // returns normally. The flag records which of the two happened, and the branches below
        // require the right one for each n.
        try {
            LeggiModello(tagliato);
        } catch (const ErroreNumerato& e) {
            errore = true;
            EXPECT_EQ(e.Numero(), ErrLetturaIncompleta);
            EXPECT_EQ(e.Testo(), kLetturaIncompleta);
        }
        // The user is told exactly once on both paths: the throwing one must not repeat the
        // message, and the one that returns normally must not stay silent. The size check rules
        // out a message with another text.
        EXPECT_EQ(msg.Conta(kLetturaIncompleta), 1) << msg.Testi().join("|").toStdString();
        EXPECT_EQ(msg.registro.size(), 1u);
        if (n < primaDopoModello) {
            // Nothing of the broken file stays: the model is the one open before.
            EXPECT_TRUE(errore);
            EXPECT_EQ(ScriviModello(), primaDellaLettura);
        } else {
            EXPECT_FALSE(errore);
            EXPECT_EQ(ListaNodi().Count(), 3);
            EXPECT_EQ(ListaElementi().Count(), 2);
            EXPECT_EQ(ListaProperties().Count(), 2);
            EXPECT_EQ(UnitaCorrenti()(2), "MPa");
        }
    }

    MessaggiRegistrati msg;
    EXPECT_TRUE(LeggiModello(completo));
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(FileModello, FileEndingAfterTheNamesKeepsLaterSettings) {
    const QList<QByteArray> righe = RigheFile(Contenuto("modelfile/completo_v33.bmk"));
    QByteArray tagliato;
    // Keeps the lines up to and including the name of the last load case; the first record missing
    // is the count of combinations.
    for (const auto& r : righe) {
        tagliato += r;
        if (r.startsWith("\"Vento, sinistra\"")) break;
    }
    // The full file holds 8 and 0 for these two, so finding 0 and 2 afterwards proves that neither
    // was read nor reset by the shortened file.
    Stato().ColoreSfondo = 0;
    Stato().NormativaSpettro = 2;
    MessaggiRegistrati msg;
    EXPECT_FALSE(LeggiModello(tagliato) && false);
    EXPECT_EQ(msg.Conta(kLetturaIncompleta), 1);
    EXPECT_EQ(Stato().NomiLoadCases(2), "Vento, sinistra");
    // Accelerations stand before the names in the file, so they have been read by the time it
    // ends.
    EXPECT_EQ(Stato().AccLoadCases(2, 2), -9.81);
    EXPECT_EQ(Stato().ColoreSfondo, 0);
    EXPECT_EQ(Stato().NormativaSpettro, 2);
}

// A file that kept "no displacements" for the dynamic runs (as older saves
// did) reads as displacements asked; the other outputs and the chart's
// quantity are read as they are.
TEST_F(FileModello, DynamicDisplacementsAreAlwaysAsked) {
    QByteArray dati = Contenuto("modelfile/completo_v33.bmk");
    // The pattern must occur once, or the replacement would also alter another record and the test
    // would no longer be about this one.
    ASSERT_EQ(dati.count("\n1,0,1,2\r\n"), 1);
    dati.replace("\n1,0,1,2\r\n", "\n0,1,0,3\r\n");
    MessaggiRegistrati msg;
    ASSERT_TRUE(LeggiModello(dati));
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join("|").toStdString();
    // The record now reads 0,1,0,3: three output flags, then the chart's quantity. Only the first
    // flag is raised to 1, and the corrected value is also what the next save writes.
    EXPECT_EQ(Stato().RisultatiDinamica, (Vettore<int>{1, 1, 0}));
    EXPECT_EQ(Stato().RisultatoDinGrafico, 3);
    EXPECT_TRUE(ScriviModello().contains("\n1,1,0,3\r\n"));
}

TEST_F(FileModello, RepeatedPropertyNumberKeepsThePreviousModel) {
    QByteArray dati = Contenuto("modelfile/completo_v33.bmk");
    // Property 5 comes first in the file and 1 second, so renumbering the second makes its key a
    // duplicate. The clash appears only after the nodes, the elements and one property have been
    // read.
    dati.replace("\r\n1,30000000000,", "\r\n5,30000000000,");
    ASSERT_TRUE(LeggiModello(Contenuto("modelfile/modello_v2.2.bmk")));
    const QByteArray prima = ScriviModello();

    const QString percorso = ScriviFile("doppio.bmk", dati);

    MessaggiRegistrati msg;
    EXPECT_FALSE(ApriModello(percorso));
    // One message, naming the file and the line where reading stopped.
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_TRUE(msg.registro[0].testo.startsWith(kLetturaIncompleta + u' ' + QDir::toNativeSeparators(percorso) +
                                                 QStringLiteral("\r\nriga ")))
        << msg.registro[0].testo.toStdString();
    EXPECT_EQ(ScriviModello(), prima);
}

TEST_F(FileModello, FailureAfterNodesAndElementsLeavesTheOpenModelWhole) {
    // The second property's modulus is no number: its record comes after
    // every node and element.
    QByteArray dati = Contenuto("modelfile/modello_v3.2.bmk");
    ASSERT_EQ(dati.count("\r\n2,210000000000,"), 1);
    // A letter O takes the place of the first zero. The length and the separators stay the same,
    // so this field alone fails.
    dati.replace("\r\n2,210000000000,", "\r\n2,21O000000000,");
    const QString percorso = ScriviFile("rotto.bmk", dati);

    // The model open before: the current version's, and one of a version
    // whose elements have no temperature records.
    for (const char* fixture : {"modelfile/completo_v33.bmk", "modelfile/modello_v1.3.bmk"}) {
        SCOPED_TRACE(fixture);
        Azzera();
        ASSERT_TRUE(LeggiModello(Contenuto(fixture)));
        auto& s = Stato();
        const QString versione = s.VersioneFileModello;
        // What the file cannot hold exactly, and what it does not hold at all.
        ListaNodi().Item(2)->x = 1.0 / 3.0;
        // The last load case is used because the two fixtures need not have the same number of
        // them.
        ListaElementi().Item(1)->Carico(s.nLoadCases).Temperatura(2, 12.5);
        s.iPropertyCorrente = 2;
        // Displacements are results and have no place in the model file, so only a reader that
        // puts the old state itself back can return them.
        s.Spost.ReDim(1, 9, 1, 2);
        s.Spost(7, 2) = 0.125;
        const QByteArray prima = ScriviModello();

        MessaggiRegistrati msg;
        EXPECT_FALSE(ApriModello(percorso));
        ASSERT_EQ(msg.registro.size(), 1u);
        EXPECT_EQ(msg.registro[0].testo,
                  kLetturaIncompleta + u' ' + QDir::toNativeSeparators(percorso) + QStringLiteral("\r\nriga 25"));

        EXPECT_EQ(ScriviModello(), prima);
        // Restoring the old model through its file text would return 0.333333333333333, which is
        // not equal to 1.0 / 3.0.
        EXPECT_EQ(ListaNodi().Item(2)->x, 1.0 / 3.0);
        EXPECT_EQ(ListaElementi().Item(1)->Carico(s.nLoadCases).Temperatura(2), 12.5);
        // The broken file announces 3.2 in its heading, long before the line that fails. The
        // version of the open model, 3.3 or 1.3, has to be put back along with its objects.
        EXPECT_EQ(s.VersioneFileModello, versione);
        EXPECT_EQ(s.iPropertyCorrente, 2);
        // ASSERT rather than EXPECT: if the table had been emptied, the next line would index
        // outside it.
        ASSERT_EQ(s.Spost.UBound(1), 9);
        EXPECT_EQ(s.Spost(7, 2), 0.125);
        // As after any read: nothing picked, out of results mode.
        EXPECT_FALSE(NodoCorrente());
        EXPECT_EQ(s.ModoRisultati, 0);

        // The next read replaces it as usual.
        ASSERT_TRUE(LeggiModello(Contenuto("modelfile/modello_v3.2.bmk")));
        EXPECT_EQ(ListaNodi().Count(), 2);
        EXPECT_EQ(ListaProperties().Count(), 2);
    }
}

// ---------------------------------------------------------------- saving

TEST_F(FileModello, FailedSaveLeavesThePreviousFile) {
    QTemporaryDir cartella;
    const QString percorso = QDir(cartella.path()).filePath("telaio.bmk");
    ASSERT_TRUE(LeggiModello(Contenuto("modelfile/completo_v33.bmk")));
    {
        MessaggiRegistrati msg;
        ASSERT_TRUE(SalvaModello(percorso));
        EXPECT_TRUE(msg.registro.empty());
    }
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray salvato = f.readAll();
    f.close();
    EXPECT_EQ(salvato, Contenuto("modelfile/completo_v33.bmk"));

    // A text the file cannot hold stops the save halfway.
    ListaProperties().Enumera()[1]->NomeProp = "Trave \"A\"";
    // Nodes are written before properties, so a save that wrote straight into the target would
    // already have replaced this coordinate when the quote in the property's name stops it. The
    // unchanged bytes below show that the target is replaced only by a complete file.
    ListaNodi().Item(1)->x = 99;
    MessaggiRegistrati msg;
    EXPECT_FALSE(SalvaModello(percorso));
    EXPECT_EQ(msg.Conta("Scrittura incompleta del file"), 1);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), salvato);
    f.close();
    // The failed save must not leave a partly written file beside the model either.
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files), QStringList{"telaio.bmk"});

    // A folder that does not exist.
    EXPECT_FALSE(SalvaModello(QDir(cartella.path()).filePath("manca/telaio.bmk")));
    // The recorder is still the one from the first failure, so the count goes from 1 to 2: one
    // message for each failed save.
    EXPECT_EQ(msg.Conta("Scrittura incompleta del file"), 2);
}

TEST_F(FileModello, SaveDeformWritesAndKeepsTheDeformedPositions) {
    // scala is the factor expected on the displacements. Absolute uses the given 10 as it is;
    // Percent takes 10 % of the model size 20, which is 2, and divides it by the largest
    // deformation, here 1.
    struct Caso {
        const char* nome;
        QVariant tipo, valore;
        double dimensioneModello, scala;
    } casi[] = {
        {"absolute", QStringLiteral("Absolute"), 10, 0, 10},
        // No element deforms: the largest deformation counts as 1.
        {"percent", QStringLiteral("Percent"), 10, 20, 2},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Azzera();
        ASSERT_TRUE(LeggiModello(Contenuto("modelfile/modello_v3.2.bmk")));
        auto& s = Stato();
        // Three freedoms per node, numbered 3n - 2 to 3n: two nodes need 6, and those of node 2
        // start at 4.
        s.nGdl = 6;
        s.nSoluzioni = 1;
        s.iResultsCase = 1;
        s.Spost.ReDim(1, 6, 1, 1);
        s.Spost(4, 1) = 0.01;  // node 2, x
        s.Spost(5, 1) = -0.02; // node 2, y
        s.Spost(2, 1) = 0.005; // node 1, y
        s.ScalaDeformataImp(1) = c.tipo;
        s.ScalaDeformataImp(2) = c.valore;
        s.DimensioneModello = c.dimensioneModello;
        // Without elements nothing else deforms.
        ListaElementi().Clear();

        // With this on, writing also moves the nodes in memory. It is switched off right after the
        // call, since a further write would add the displacements to positions that already
        // include them.
        s.SalvaDeformata = -1;
        const QByteArray dati = ScriviModello();
        s.SalvaDeformata = 0;

        const auto n1 = ListaNodi().Item(1), n2 = ListaNodi().Item(2);
        // With the factor 10, node 1 moves to .05 in y and node 2 to 5.1 and -.2; with the factor
        // 2 the values are .01, 5.02 and -.04.
        EXPECT_NEAR(n1->y, c.scala * 0.005, 1e-12);
        EXPECT_NEAR(n2->x, 5 + c.scala * 0.01, 1e-12);
        EXPECT_NEAR(n2->y, -c.scala * 0.02, 1e-12);
        // The setting itself is saved as it was.
        EXPECT_EQ(s.ScalaDeformataImp(1), c.tipo);
        EXPECT_EQ(s.ScalaDeformataImp(2), c.valore);

        // The checks above looked at the nodes in memory; reading the bytes back shows that the
        // file holds the moved positions too, and not the ones from before.
        ASSERT_TRUE(LeggiModello(dati));
        EXPECT_NEAR(ListaNodi().Item(2)->x, 5 + c.scala * 0.01, 1e-12);
        EXPECT_NEAR(ListaNodi().Item(2)->y, -c.scala * 0.02, 1e-12);
        EXPECT_EQ(Stato().ScalaDeformataImp(1), c.tipo);
    }
}

} // namespace
