// A run of the external solver without its window: the solver folder
// emptied but for the solver's own files, the marker-line checks, and whole
// runs against small launcher scripts written into a temporary solver
// folder, from the accepted linear static run to every way a run fails.
#include "FileProva.h"
#include "Fixtures.h"
#include "ImpostazioniAnalisi.h"
#include "MessaggiRegistrati.h"
#include "model/ModelloProva.h"

#include "common/Cartelle.h"
#include "model/FinestreModello.h"
#include "model/StatoModello.h"
#include "nonlinear/AttesaSolutore.h"
#include "nonlinear/EsecuzioneDrain.h"
#include "results/FileRisultati.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace brumak::test {
namespace {

// Runs the external solver end to end with shell scripts in place of its launcher, and checks the
// steps around it: emptying the folder, waiting for marker lines, copying the echo and energy
// files, reading the results. The fixture keeps the solver folder and the model folder apart,
// plants an older result on disk and in memory, and records the window callbacks, results mode
// calls and messages. A successful run must replace the older result; a run that fails or is
// cancelled must leave it as it was. Model, working folder and installed hooks are global, so
// TearDown undoes them after each test.
QByteArray Leggi(const QString& percorso) {
    QFile f(percorso);
    // The marker text keeps a file that is absent or unreadable distinct from one that is merely
    // empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Makes a file undeletable: immutable for root, its folder read-only for a
// user. False when neither works here.
bool Blocca(const QString& percorso, bool blocca) {
    // Permission bits do not hold root back, so root needs the immutable attribute. It is a file
    // system flag that some file systems lack, in which case the ioctl fails and the caller skips
    // its test.
    if (::geteuid() == 0) {
        const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY);
        if (fd < 0) return false;
        int flag = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flag) == 0;
        // Only the immutable bit changes; the other attributes just read are written back as they
        // were.
        flag = blocca ? (flag | FS_IMMUTABLE_FL) : (flag & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flag) == 0;
        ::close(fd);
        return ok;
    }
    // Deleting a file takes write permission on its folder, not on the file, so the folder is what
    // gets locked.
    const QString cartella = QFileInfo(percorso).absolutePath();
    return QFile::setPermissions(cartella, blocca ? QFile::ReadOwner | QFile::ExeOwner
                                                  : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// ---- cleaning

TEST(PulisceCartellaDrain, KeepsTheSolversFilesInAnyCaseAndNothingElse) {
    QTemporaryDir dir, fuori;
    const QString c = dir.path() + QLatin1Char('/');
    for (const char* n : {"d2dx.exe", "D2dx.Bat", "DRAINTMPACCN", "drainTmpFrce", "Drain.inp", "PORTALE.ECH",
                          "Portale.usr", ".nascosto", "D2DX.BAT.bak"})
        ScriviFile(c + QString::fromLatin1(n), "x");
    // A link to a file outside, a link to a folder outside, a broken link.
    ScriviFile(fuori.filePath(QStringLiteral("bersaglio")), "keep me");
    ASSERT_TRUE(QFile::link(fuori.filePath(QStringLiteral("bersaglio")), c + QStringLiteral("collegamento")));
    ASSERT_TRUE(QFile::link(fuori.path(), c + QStringLiteral("cartella_collegata")));
    ASSERT_TRUE(QFile::link(c + QStringLiteral("nessuno"), c + QStringLiteral("rotto")));
    ASSERT_TRUE(QDir(c).mkdir(QStringLiteral("sotto")));
    ScriviFile(c + QStringLiteral("sotto/dentro.txt"), "x");

    MessaggiRegistrati msg;
    ASSERT_TRUE(PulisceCartellaDrain(dir.path()));
    EXPECT_TRUE(msg.registro.empty());
    // Hidden is needed to list .nascosto and System to list the broken link; without them either
    // could survive the cleaning unnoticed.
    QStringList rimasti = QDir(c).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    rimasti.sort();
    // The sort goes by character code, capitals first. D2DX.BAT.bak is gone although it starts
    // with a kept name, so the whole name must match; the subfolder stays along with its content.
    EXPECT_EQ(rimasti, (QStringList{"D2dx.Bat", "DRAINTMPACCN", "d2dx.exe", "drainTmpFrce", "sotto"}));
    EXPECT_TRUE(QFile::exists(c + QStringLiteral("sotto/dentro.txt")));
    // Deleting a link must remove the link alone and never reach through it to its target.
    EXPECT_EQ(Leggi(fuori.filePath(QStringLiteral("bersaglio"))), "keep me");
    EXPECT_TRUE(QFileInfo(fuori.path()).isDir());
}

TEST(PulisceCartellaDrain, AFileThatCannotBeDeletedStopsTheCleaningNamingIt) {
    QTemporaryDir dir;
    const QString c = dir.path() + QLatin1Char('/');
    // This file is one the cleaning keeps, so the locked file is the only one it tries to delete
    // and the message can name no other, even when the whole folder is read-only.
    ScriviFile(c + QStringLiteral("D2DX.EXE"), "x");
    const QString bloccato = c + QStringLiteral("Portale.usr");
    ScriviFile(bloccato, "old");
    if (!Blocca(bloccato, true)) GTEST_SKIP() << "no way to make a file undeletable here";
    MessaggiRegistrati msg;
    const bool pulita = PulisceCartellaDrain(c);
    // Unlocked before any assertion: a failed ASSERT returns at once, and the temporary folder
    // could then not be removed.
    Blocca(bloccato, false);
    EXPECT_FALSE(pulita);
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_TRUE(msg.registro[0].testo.startsWith(QStringLiteral("Cannot delete the file ") + bloccato +
                                                 QStringLiteral(" from the solver folder.\r\n")))
        << msg.registro[0].testo.toStdString();
    EXPECT_EQ(msg.registro[0].stile & 0x70, vbCritical);
    EXPECT_TRUE(QFile::exists(bloccato));
}

// ---- marker lines

TEST(CercaRigaFile, OnlyTheWholeLineMatches) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("f"));
    // The line end, LF or CR LF, is not part of the compared line; everything else is, including
    // blanks at either side and letter case. The solver's accepted line begins with one blank, so
    // the same words with none or two do not count.
    const struct {
        const char* contenuto;
        const char* testo;
        bool trovata;
    } casi[] = {
        {"*NODECOORDS\r\n*STOP\r\n", "*STOP", true},
        {"a\n*STOP", "*STOP", true},   // last line without its end
        {"*STOP \r\n", "*STOP", false}, // a trailing blank
        {" *STOP\n", "*STOP", false},
        {"*stop\n", "*STOP", false},
        {"*STOPPED\n", "*STOP", false},
        {"", "*STOP", false},
        {" No data errors found\r\n", " No data errors found", true},
        {"No data errors found\r\n", " No data errors found", false},
        {" No data errors found  \r\n", " No data errors found", false},
        {"  No data errors found\r\n", " No data errors found", false},
    };
    for (const auto& c : casi) {
        ScriviFile(p, c.contenuto);
        EXPECT_EQ(CercaRigaFile(p, QString::fromLatin1(c.testo)), c.trovata) << c.contenuto;
    }
    // A file that cannot be opened gives the same answer as a file without the line; telling the
    // two apart is left to VerificaFileDrain.
    EXPECT_FALSE(CercaRigaFile(dir.filePath(QStringLiteral("nessuno")), QStringLiteral("*STOP")));
}

TEST(VerificaFileDrain, FindsTheFileIgnoringCaseAndReportsWhatIsMissing) {
    QTemporaryDir dir;
    const QString c = dir.path() + QLatin1Char('/');
    MessaggiRegistrati msg;
    ScriviFile(c + QStringLiteral("Drain.inp"), "*STARTXX\r\n*STOP\r\n");
    EXPECT_TRUE(VerificaFileDrain(c, QStringLiteral("DRAIN.INP"), QStringLiteral("*STOP")));
    EXPECT_TRUE(msg.registro.empty());

    ScriviFile(c + QStringLiteral("Drain.inp"), "*STARTXX\r\n*STOP \r\n");
    EXPECT_FALSE(VerificaFileDrain(c, QStringLiteral("DRAIN.INP"), QStringLiteral("*STOP")));
    EXPECT_FALSE(VerificaFileDrain(c, QStringLiteral("Job.ECH"), QStringLiteral(" No data errors found")));
    ASSERT_EQ(msg.registro.size(), 2u);
    // Messages repeat the name as the caller wrote it, DRAIN.INP, not the Drain.inp found on disk.
    EXPECT_EQ(msg.registro[0].testo, QStringLiteral("FATAL ERROR!\r\nString '*STOP' not found in file DRAIN.INP"));
    EXPECT_EQ(msg.registro[1].testo, QStringLiteral("FATAL ERROR!\r\nFile: Job.ECH not found!"));
    for (const auto& m : msg.registro) {
        EXPECT_EQ(m.titolo, QStringLiteral("Drain solver"));
        EXPECT_EQ(m.stile & 0x70, vbCritical);
    }
}

TEST(VerificaFileDrain, ASecondTryFindsAFileOrALineThatCameLate) {
    QTemporaryDir dir;
    const QString c = dir.path() + QLatin1Char('/');
    MessaggiRegistrati msg;
    // The file appears between the two existence tests (at 100 and 200 ms).
    QTimer::singleShot(150, [c] { ScriviFile(c + QStringLiteral("JOB.ECH"), " No data errors found\r\n"); });
    EXPECT_TRUE(VerificaFileDrain(c, QStringLiteral("Job.ECH"), QStringLiteral(" No data errors found")));
    // The line is completed between the two searches.
    ScriviFile(c + QStringLiteral("Drain.inp"), "*STARTXX\r\n");
    // The first search, before 150 ms, sees a file that exists but has no *STOP line; the appended
    // text completes it for the second.
    QTimer::singleShot(150, [c] {
        QFile f(c + QStringLiteral("Drain.inp"));
        if (f.open(QIODevice::Append)) f.write("*STOP\r\n");
    });
    EXPECT_TRUE(VerificaFileDrain(c, QStringLiteral("DRAIN.INP"), QStringLiteral("*STOP")));
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(u'|').toStdString();
}

// ---- whole runs

// Results mode as the main window would hold it.
class FinestreProva : public InterfacciaFinestreModello {
public:
    // Keeps each request in order, so a test can tell results mode switched off (one false) from
    // results mode left alone (an empty list).
    void AbilitaRisultati(bool abilita) override {
        chiamate.push_back(abilita);
        InterfacciaFinestreModello::AbilitaRisultati(abilita);
        if (abilita) Stato().ModoRisultati = -1;
    }
    std::vector<bool> chiamate;
};

// The three-element frame of the user-output fixture: beams 1-2 and 2-3 of
// property 1 (solver group 1), the truss 1-3 of property 2 (group 2); node 1
// fixed; a linear static run of load case 2.
class EsecuzioneProva : public ModelloProva {
protected:
    void SetUp() override {
        ModelloProva::SetUp();
        ASSERT_TRUE(solutore.isValid() && modelli.isValid());
        // The global hook now points to a member of this fixture, so TearDown has to remove it
        // before the fixture is destroyed.
        InstallaFinestreModello(&finestre);
        cartella = solutore.path() + QLatin1Char('/');
        auto p1 = Property_(1);
        p1->E = 2.1e11;
        p1->Area = 1e-2;
        p1->Jota = 1e-4;
        auto p2 = Property_(2);
        p2->E = 2.1e11;
        p2->Area = 2e-3;
        p2->tipo = 1;
        Nodo_(0, 0)->Dx = 1;
        ListaNodi().Item(1)->Dy = ListaNodi().Item(1)->r = 1;
        Nodo_(0, 3);
        Nodo_(4, 3);
        Elemento_(1, 2, 1);
        Elemento_(1, 3, 2);
        Elemento_(2, 3, 1);
        AggiungiLoadCase();
        AggiungiLoadCase();
        ListaNodi().Item(2)->Carico(2).Fx = 1000;
        auto& s = Stato();
        s.NomiLoadCases.ReDim(0, s.nLoadCases);
        s.AccLoadCases.ReDim(1, s.nLoadCases, 1, 2);
        s.NomeModello = QStringLiteral("Portale");
        CartellaLavoro() = modelli.path();
        s.TipoAnalisi = AnalisiLineareStatica;
        s.SolutoreInterno = false;
        s.iLoadCaseDrain = 2;
        // Starts as failed, so a zero after a run can only have been written by that run.
        s.AnalisiFallita = -1;
        // An older result: the file must survive every failed run.
        risultato = modelli.filePath(QStringLiteral("Portale.lsa"));
        ScriviFile(risultato, "older result");
        // Its results in memory, marked.
        s.nSoluzioni = 1;
        // Nine rows are three freedoms for each of three nodes, and freedom k of node i is row 3(i
        // - 1) + k. Row 4 is therefore the X displacement of node 2, a value that a successful run
        // overwrites.
        s.Spost.ReDim(1, 9, 1, 1);
        s.Spost(4, 1) = 42;

        // An empty file is enough: the solver is only looked for by name, while the launcher
        // D2DX.BAT is what gets started.
        ScriviFile(cartella + QStringLiteral("D2DX.EXE"), "");
        cartellaCorrente = QDir::currentPath();
    }
    void TearDown() override {
        // The cancel test installs a function that refers to one of its local variables, which no
        // longer exists here, so the hook must not outlive the test.
        InstallaAttesaSolutore(nullptr);
        InstallaFinestreModello(nullptr);
        // Checked after every test of the fixture: the launcher runs in the solver folder, but the
        // program's own current folder must not move.
        EXPECT_EQ(QDir::currentPath(), cartellaCorrente);
        CartellaLavoro().clear();
        ModelloProva::TearDown();
    }

    // The launcher: a shell script run in the solver folder.
    void Lanciatore(const QByteArray& corpo, bool eseguibile = true) {
        const QString p = cartella + QStringLiteral("D2DX.BAT");
        ScriviFile(p, "#!/bin/sh\n" + corpo);
        QFile::Permissions perm = QFile::ReadOwner | QFile::WriteOwner;
        if (eseguibile) perm |= QFile::ExeOwner;
        // The permissions are set outright rather than added, so rewriting a launcher as not
        // executable really takes the bit away.
        QFile::setPermissions(p, perm);
    }
    // A launcher that leaves the echo, the energy file and the results of a
    // solver that accepted Drain.inp; `altro` runs last.
    static QByteArray Solutore(const char* eco = " No data errors found", bool usr = true, const char* altro = "",
                               const char* risultati = "drain/statica.usr") {
        // Without the input file the script stops with code 9 before writing anything, so a run
        // that passes also proves Drain.inp was there when the launcher started.
        QByteArray s = "[ -f Drain.inp ] || exit 9\n";
        // The echo and the results are written in capitals while the job is called Portale, so
        // each run also exercises the lookup that ignores case. The doubled backslashes reach the
        // shell's printf, which turns them into CR LF.
        s += "printf ' DRAIN-2DX echo\\r\\n" + QByteArray(eco) + "\\r\\n' > PORTALE.ECH\n";
        s += "echo energy > Portale.slo\n";
        if (usr) s += "cp '" + QFile::encodeName(Fixture(QString::fromLatin1(risultati))) + "' PORTALE.USR\n";
        // Coming last, `altro` can damage files already written or decide the exit code, since a
        // script ends with the code of its last command.
        return s + altro + "\n";
    }

    EsitoEsecuzioneDrain Esegui() {
        EsecuzioneDrain esecuzione(SettaNomi(cartella), ControlliDrain{});
        FinestraEsecuzioneDrain f;
        f.Nascondi = [this] { eventi << QStringLiteral("nascondi"); };
        f.Mostra = [this] { eventi << QStringLiteral("mostra"); };
        // The number after chiudi@ is how many messages had been shown when the window closed,
        // which fixes the order of the two: chiudi@0 means it closed before any message.
        f.Chiudi = [this] { eventi << QStringLiteral("chiudi@%1").arg(msg.registro.size()); };
        return esecuzione.Esegui(f);
    }

    // What every failed run leaves: the older result file and the results in
    // memory, results mode off.
    void NullaCambiato(const char* caso) {
        EXPECT_EQ(Leggi(risultato), "older result") << caso;
        EXPECT_EQ(Stato().Spost(4, 1), 42) << caso;
        EXPECT_EQ(Stato().nSoluzioni, 1) << caso;
        EXPECT_EQ(Stato().ModoRisultati, 0) << caso;
        EXPECT_NE(Stato().AnalisiFallita, 0) << caso;
    }

    // Two separate folders, because a run empties the solver folder and must not take the model's
    // files with it.
    QTemporaryDir solutore, modelli;
    QString cartella, risultato, cartellaCorrente;
    FinestreProva finestre;
    MessaggiRegistrati msg;
    QStringList eventi;
};

TEST_F(EsecuzioneProva, AnAcceptedLinearStaticRunWritesItsResultsAndEntersResultsMode) {
    Lanciatore(Solutore());
    // A leftover of an older run is gone before the solver starts.
    ScriviFile(cartella + QStringLiteral("portale.usr.old"), "x");
    ASSERT_EQ(Esegui(), EsitoEsecuzioneDrain::Conclusa);
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(u'|').toStdString();
    // The window is hidden once the solver starts and closed at the end; mostra would appear only
    // if it were given back to the user.
    EXPECT_EQ(eventi, (QStringList{"nascondi", "chiudi@0"}));
    EXPECT_FALSE(QFile::exists(cartella + QStringLiteral("portale.usr.old")));
    EXPECT_EQ(finestre.chiamate, std::vector<bool>{true});
    EXPECT_EQ(Stato().AnalisiFallita, 0);
    // The copies beside the model.
    EXPECT_EQ(Leggi(modelli.filePath(QStringLiteral("Portale-ech.lsa"))), " DRAIN-2DX echo\r\n No data errors found\r\n");
    EXPECT_EQ(Leggi(modelli.filePath(QStringLiteral("Portale-eng.lsa"))), "energy\n");
    // The result file holds the run: read back, node 2's displacements are
    // the file's in load case 2.
    EXPECT_NE(Leggi(risultato), "older result");
    auto& s = Stato();
    // Shrunk to a single cell, so the values compared below can only come from the file just
    // written.
    s.Spost.ReDim(1, 1, 1, 1);
    s.TipoAnalisi = AnalisiLineareStatica;
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false);
    ASSERT_EQ(s.AnalisiFallita, 0);
    EXPECT_EQ(s.nSoluzioni, 3);
    // Column 2 is load case 2, the one run. Rows 4 and 5 are the first two freedoms of node 2, and
    // row 9 = 3 x 2 + 3 is the third freedom of node 3.
    EXPECT_DOUBLE_EQ(s.Spost(4, 2), 0.015);
    EXPECT_DOUBLE_EQ(s.Spost(5, 2), -0.0025);
    EXPECT_DOUBLE_EQ(s.Spost(9, 2), -0.00075);
    EXPECT_FALSE(s.SolutoreInterno);
}

TEST_F(EsecuzioneProva, AnAcceptedPushoverRunWritesItsStepResults) {
    ImpostaPushover(1, 2, 2, 0.01f, 0.05f);
    auto& s = Stato();
    Lanciatore(Solutore(" No data errors found", true, "", "drain/pushover.usr"));
    ASSERT_EQ(Esegui(), EsitoEsecuzioneDrain::Conclusa);
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(u'|').toStdString();
    EXPECT_EQ(finestre.chiamate, std::vector<bool>{true});
    EXPECT_TRUE(QFile::exists(modelli.filePath(QStringLiteral("Portale-ech.poa"))));
    EXPECT_TRUE(QFile::exists(modelli.filePath(QStringLiteral("Portale-eng.poa"))));
    // The linear static file is another analysis's: untouched.
    EXPECT_EQ(Leggi(risultato), "older result");
    // Read back: the initial state and the three steps of the file, node 2's
    // X displacement and the load factor of each.
    s.Spost.ReDim(1, 1, 1, 1);
    s.TipoAnalisi = AnalisiPushOver;
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false);
    ASSERT_EQ(s.AnalisiFallita, 0);
    // The initial state counts as a solution, so three steps give four. Solution m is column m of
    // Spost and row m of TabellaPassi, and the first holds zeros in both.
    ASSERT_EQ(s.nSoluzioni, 4);
    const double x[4] = {0, 1e-2, 2e-2, 5e-2}, fattore[4] = {0, 0.4, 0.8, 0.9};
    for (int m = 1; m <= 4; ++m) {
        EXPECT_DOUBLE_EQ(s.Spost(4, m), x[m - 1]) << m;
        EXPECT_NEAR(s.TabellaPassi(m, 2), fattore[m - 1], 1e-6) << m;
    }
}

TEST_F(EsecuzioneProva, EachFailedRunReportsItselfAndChangesNoResult) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        // Conclusa says only that the launcher was started and came to its end, not that the run
        // succeeded; Fermata means nothing was started. Success shows in AnalisiFallita and in the
        // absence of messages.
        EsitoEsecuzioneDrain esito;
        std::function<bool(const QString&)> messaggio; // the last message
        bool copie;                                    // the echo copy beside the model
    };
    const QString c = cartella;
    const Caso casi[] = {
        {"no solver and no launcher: only the solver is named",
         [this] { QFile::remove(cartella + QStringLiteral("D2DX.EXE")); },
         EsitoEsecuzioneDrain::Fermata,
         [c](const QString& m) { return m == QStringLiteral("File ") + c + QStringLiteral("D2DX.EXE not found."); },
         false},
        {"no launcher", [] {}, EsitoEsecuzioneDrain::Fermata,
         [c](const QString& m) { return m == QStringLiteral("File ") + c + QStringLiteral("D2DX.BAT not found."); },
         false},
        {"launcher not executable", [this] { Lanciatore(Solutore(), false); },
         EsitoEsecuzioneDrain::Fermata,
         [](const QString& m) {
             // The first letter is left out so that both Permission and permission match in the
             // system's own text.
             return m.startsWith(QStringLiteral("Error calling Shell(\"D2DX.BAT\", vbNormalFocus)\r\n")) &&
                    m.contains(QStringLiteral("ermission"));
         },
         false},
        {"echo without the accepted line", [this] { Lanciatore(Solutore("No data errors found")); },
         EsitoEsecuzioneDrain::Conclusa,
         [](const QString& m) {
             // The leading blank stands inside the quotes: the echo held the same words without
             // it, and that is not an accepted run.
             return m == QStringLiteral("FATAL ERROR!\r\nString ' No data errors found' not found in file Portale.ECH");
         },
         true},
        {"no results file", [this] { Lanciatore(Solutore(" No data errors found", false)); },
         EsitoEsecuzioneDrain::Conclusa,
         [c](const QString& m) { return m == QStringLiteral("ERROR: File ") + c + QStringLiteral("Portale.usr not found."); },
         true},
        {"a truncated results file",
         [this] { Lanciatore(Solutore(" No data errors found", true, "head -n 5 PORTALE.USR > t; mv t PORTALE.USR")); },
         EsitoEsecuzioneDrain::Conclusa,
         [c](const QString& m) { return m.startsWith(QStringLiteral("Error reading file ") + c + QStringLiteral("Portale.usr at line 6.")); },
         true},
        {"launcher exits with 3 after a complete run",
         [this] { Lanciatore(Solutore(" No data errors found", true, "echo 'solver: disk full'; exit 3")); },
         EsitoEsecuzioneDrain::Conclusa,
         [](const QString& m) {
             // The results are complete, yet the exit code alone makes the run fail, and the
             // launcher's last output is quoted to explain why.
             return m.startsWith(QStringLiteral("The solver's launcher D2DX.BAT ended with exit code 3")) &&
                    m.endsWith(QStringLiteral("solver: disk full"));
         },
         true},
        {"launcher crashes", [this] { Lanciatore(Solutore(" No data errors found", true, "kill -SEGV $$")); },
         EsitoEsecuzioneDrain::Conclusa,
         [](const QString& m) { return m.startsWith(QStringLiteral("The solver's launcher D2DX.BAT ended abnormally")); },
         true},
    };
    for (const auto& k : casi) {
        // Every case starts with a solver and no launcher. The "no launcher" case prepares nothing
        // and relies on this, and the first case deletes the solver again, so prepara has to come
        // after these lines.
        QFile::remove(cartella + QStringLiteral("D2DX.BAT"));
        ScriviFile(cartella + QStringLiteral("D2DX.EXE"), "");
        // An echo copy from the previous case would otherwise pass for one made by this run.
        QFile::remove(modelli.filePath(QStringLiteral("Portale-ech.lsa")));
        Stato().TipoAnalisi = AnalisiLineareStatica;
        Stato().AnalisiFallita = -1;
        msg.registro.clear();
        eventi.clear();
        finestre.chiamate.clear();
        k.prepara();
        EXPECT_EQ(Esegui(), k.esito) << k.nome;
        // Stops here when empty, because the next lines read the last message.
        ASSERT_FALSE(msg.registro.empty()) << k.nome;
        EXPECT_TRUE(k.messaggio(msg.registro.back().testo)) << k.nome << ": " << msg.registro.back().testo.toStdString();
        EXPECT_EQ(msg.registro.back().stile & 0x70, vbCritical) << k.nome;
        NullaCambiato(k.nome);
        EXPECT_EQ(QFile::exists(modelli.filePath(QStringLiteral("Portale-ech.lsa"))), k.copie) << k.nome;
        if (k.esito == EsitoEsecuzioneDrain::Fermata) {
            // The window stays open; results mode is not touched.
            EXPECT_TRUE(eventi.isEmpty()) << k.nome;
            EXPECT_TRUE(finestre.chiamate.empty()) << k.nome;
            // A run stopped before the launcher reports one reason only, even in the first case,
            // where solver and launcher are both absent.
            EXPECT_EQ(msg.registro.size(), 1u) << k.nome;
        } else {
            EXPECT_EQ(eventi.size(), 2) << k.nome;
            EXPECT_EQ(eventi.value(0), QStringLiteral("nascondi")) << k.nome;
            EXPECT_TRUE(eventi.value(1).startsWith(QStringLiteral("chiudi"))) << k.nome;
            // Once the solver has run, a failure switches results mode off explicitly instead of
            // leaving it as it was.
            EXPECT_EQ(finestre.chiamate, std::vector<bool>{false}) << k.nome;
        }
    }
}

// The stand-in solver exits with 1: its exit code alone is reported, not
// first the files it never wrote as copies that failed. What it did write
// is still copied beside the model.
TEST_F(EsecuzioneProva, ASolverThatExitsWithOneIsReportedByItsExitCodeAlone) {
    // The copy keeps the executable permission. It is made once for both cases, which works
    // because the cleaning before a run spares D2DX.BAT.
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRUMAK_STANDIN_EXE), cartella + QStringLiteral("D2DX.BAT")));
    const QString fallita = QStringLiteral("The solver's launcher D2DX.BAT ended with exit code 1: the run failed.");
    const struct {
        const char* nome;
        const char* modo; // BRUMAK_STANDIN
        std::function<void()> prepara;
        QString messaggio;
        bool eco; // the echo copied beside the model
    } casi[] = {
        {"it fails at once, writing nothing", "fail", [] {},
         fallita + QStringLiteral("\r\nIts last output:\r\nd2dx-standin: failing on request"), false},
        {"the frame is a mechanism: an echo, no energy file", "",
         [] {
             // Releasing the only support lets the frame move freely. The model is not restored
             // afterwards, so this case has to stay last.
             auto n = ListaNodi().Item(1);
             n->Dx = n->Dy = n->r = 0;
         },
         fallita, true},
    };
    for (const auto& c : casi) {
        QFile::remove(modelli.filePath(QStringLiteral("Portale-ech.lsa")));
        Stato().AnalisiFallita = -1;
        msg.registro.clear();
        eventi.clear();
        c.prepara();
        // The launcher inherits the environment of the test process, so the variable is set just
        // for the run and removed before any check.
        qputenv("BRUMAK_STANDIN", c.modo);
        const EsitoEsecuzioneDrain esito = Esegui();
        qunsetenv("BRUMAK_STANDIN");
        EXPECT_EQ(esito, EsitoEsecuzioneDrain::Conclusa) << c.nome;
        // One message, whole: no other joined to it.
        EXPECT_EQ(msg.Testi().join(u'|').toStdString(), c.messaggio.toStdString()) << c.nome;
        // One message was already out when the window closed, the opposite order to a data error,
        // whose final message comes after the closing.
        EXPECT_EQ(eventi.join(u'|').toStdString(), "nascondi|chiudi@1") << c.nome;
        EXPECT_EQ(QFile::exists(modelli.filePath(QStringLiteral("Portale-ech.lsa"))), c.eco) << c.nome;
        EXPECT_FALSE(QFile::exists(modelli.filePath(QStringLiteral("Portale-eng.lsa")))) << c.nome;
        NullaCambiato(c.nome);
    }
}

TEST_F(EsecuzioneProva, ADataErrorClosesTheWindowBeforeItsMessage) {
    // The script leaves a file as proof of having run, and its absence below shows that bad input
    // stops everything before the launcher.
    Lanciatore("touch started\n");
    ListaNodi().Item(3)->y = -2.5e120; // wider than its columns
    EXPECT_EQ(Esegui(), EsitoEsecuzioneDrain::ErroreDati);
    ASSERT_GE(msg.registro.size(), 2u);
    EXPECT_EQ(msg.registro.back().testo, QStringLiteral("Drain data error"));
    EXPECT_EQ(msg.registro.back().titolo, QStringLiteral("Brumak 2D"));
    // Everything but the last message precedes the closing: with two messages the event is
    // chiudi@1. The window was never hidden, as no solver had started.
    EXPECT_EQ(eventi, QStringList{QStringLiteral("chiudi@%1").arg(msg.registro.size() - 1)});
    EXPECT_FALSE(QFile::exists(cartella + QStringLiteral("started")));
    NullaCambiato("data error");
}

TEST_F(EsecuzioneProva, CancelStopsASlowSolverAndItsChildrenAndShowsTheWindowAgain) {
    // The launcher and the solver it starts ignore the polite request.
    Lanciatore("trap '' TERM\nsleep 30 &\necho $! > figlio.pid\nwait\n" + Solutore());
    QElapsedTimer tempo;
    // Replaces the wait for the solver. Returning false tells the run that the user gave up, and
    // it ends as Annullata without reading or copying anything.
    InstallaAttesaSolutore([&tempo](QProcess& p) {
        // The user presses Cancel after a moment.
        PausaDrain(300);
        // Started after the pause, so only the stopping is measured. The limit of 5 s is far below
        // the 30 s of the sleep, so waiting for the script to finish by itself would fail.
        tempo.start();
        InterrompiSolutore(p, 300);
        return false;
    });
    EXPECT_EQ(Esegui(), EsitoEsecuzioneDrain::Annullata);
    EXPECT_LT(tempo.elapsed(), 5000);
    EXPECT_EQ(eventi, (QStringList{"nascondi", "mostra"}));
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(u'|').toStdString();
    EXPECT_TRUE(finestre.chiamate.empty());
    EXPECT_FALSE(QFile::exists(modelli.filePath(QStringLiteral("Portale-ech.lsa"))));
    // The script would go on to write its echo if only the sleep had been stopped, so this shows
    // that the shell itself was ended too.
    EXPECT_FALSE(QFile::exists(cartella + QStringLiteral("PORTALE.ECH")));
    NullaCambiato("cancel");
    // Stricter than the common check: a cancelled run leaves the flag exactly as SetUp wrote it.
    EXPECT_EQ(Stato().AnalisiFallita, -1);
    // The solver the launcher started is gone too (or only a zombie).
    const QByteArray figlio = Leggi(cartella + QStringLiteral("figlio.pid")).trimmed();
    // An empty number would turn the path below into /proc/stat, which exists but describes the
    // whole system rather than a process.
    ASSERT_FALSE(figlio.isEmpty());
    // A killed process leaves only when the kernel next runs it: on a busy
    // machine give it a moment.
    const QString percorsoStato = QStringLiteral("/proc/") + QString::fromLatin1(figlio) + QStringLiteral("/stat");
    QByteArray stato = Leggi(percorsoStato);
    QElapsedTimer attesa;
    attesa.start();
    // In /proc the state letter follows the program name in parentheses, so ") Z " marks a process
    // that has ended but has not been collected by its parent. A vanished file means it has been
    // collected as well.
    while (!(stato == "<missing>" || stato.contains(") Z ")) && attesa.elapsed() < 5000) {
        QThread::msleep(20);
        stato = Leggi(percorsoStato);
    }
    EXPECT_TRUE(stato == "<missing>" || stato.contains(") Z ")) << stato.toStdString();
}

TEST_F(EsecuzioneProva, TheLauncherRunsInTheSolverFolderWithoutArgumentsOrInput) {
    // The cat would wait forever on an open input, so reaching the end of the script already shows
    // that input is closed; the empty file shows that nothing was sent.
    Lanciatore("pwd > dove\necho \"$#\" > argomenti\ncat > ingresso\n" + Solutore());
    ASSERT_EQ(Esegui(), EsitoEsecuzioneDrain::Conclusa);
    // Both paths are resolved first, since the temporary folder may be reached through a link and
    // pwd may spell it differently.
    EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(Leggi(cartella + QStringLiteral("dove")).trimmed())).canonicalFilePath(),
              QFileInfo(cartella).canonicalFilePath());
    EXPECT_EQ(Leggi(cartella + QStringLiteral("argomenti")), "0\n");
    EXPECT_EQ(Leggi(cartella + QStringLiteral("ingresso")), "");
}

} // namespace
} // namespace brumak::test
