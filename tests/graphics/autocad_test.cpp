// The CAD layer: connection, entities in the model space, the file handed
// to the desktop's DXF program.
#include "AmbienteDisegno.h"
#include "MessaggiRegistrati.h"
#include "support/DiscoPieno.h"
#include "common/Errori.h"
#include "common/Messaggi.h"
#include "common/MessaggiLingua.h"
#include "graphics/Autocad.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QFile>
#include <QStandardPaths>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

using namespace brumak;
using brumak::test::AmbienteDisegno;

namespace {

class ApritoreFinto : public ApritoreCad {
public:
    bool disponibile = true;
    AperturaCad esito{true, QStringLiteral("cad.desktop"), QStringLiteral("/a/cad.desktop"), QStringLiteral("cad %f"),
                      QStringLiteral("cad")};
    QStringList aperti;
    QString Programma(const QString&) const override { return esito.voce; }
    QTemporaryDir dir;
    QString Cartella() const override { return dir.path(); }
    bool Disponibile() const override { return disponibile; }
    AperturaCad Apri(const QString& percorso) override {
        aperti << percorso;
        return esito;
    }
};

class CadLayer : public AmbienteDisegno {
protected:
    void SetUp() override {
        AmbienteDisegno::SetUp();
        InstallaApritoreCad(&apritore);
    }
    void Connetti() {
        ASSERT_TRUE(ApreAutocad());
        ImpostaUscita(1, QStringLiteral("DWG"), nullptr);
        ImpostaYorigine(0);
    }
    SpazioModelloCad& Spazio() { return *Autocad().ModelSpaceAutocad; }
    ApritoreFinto apritore;
    brumak::test::MessaggiRegistrati msg;
};

const QString NonApribile = QStringLiteral("Could not open AutoCAD.\r\nCheck that the version of AutoCAD is not LT");

} // namespace

TEST_F(CadLayer, NoProgramMeansNoConnection) {
    apritore.disponibile = false;
    EXPECT_FALSE(ApreAutocad());
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(msg.registro[0].testo, NonApribile);
    EXPECT_EQ(msg.registro[0].stile & vbCritical, vbCritical);
    EXPECT_EQ(Autocad().AppAutocad, nullptr);
    EXPECT_EQ(Autocad().ModelSpaceAutocad, nullptr);
    ImpostaUscita(1, QStringLiteral("DWG"), nullptr);
    EXPECT_THROW(PlottaLinea(0, 0, 1, 1, 1), ErroreNumerato);
}

TEST_F(CadLayer, ConnectionMakesTheApplicationVisibleAndIsKept) {
    Connetti();
    EXPECT_TRUE(Autocad().AppAutocad->Visible);
    EXPECT_EQ(Autocad().AppAutocad->Classe(), QStringLiteral("AutoCAD.Application.17"));
    EXPECT_EQ(Autocad().DocAutocad, Autocad().AppAutocad->ActiveDocument());
    const ApplicazioneCad* prima = Autocad().AppAutocad.get();
    // A second connection finds the running one, even with no new one possible.
    apritore.disponibile = false;
    EXPECT_TRUE(ApreAutocad());
    EXPECT_EQ(Autocad().AppAutocad.get(), prima);
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(CadLayer, EntitiesWithTheirColours) {
    Connetti();
    ImpostaColore(1);
    PlottaLinea(0, 0, 2, 1, 1);
    ImpostaColore(3);
    PolilineaChiusa(3, Vettore<double>{0, 1, 0}, Vettore<double>{0, 0, 1}, 1);
    PlottaPolilinea(2, Vettore<double>{0, 1}, Vettore<double>{0, 2}, 2);
    PlottaArco(1, 2, 3, 0.5, 1.5, 1);
    PlottaCerchio(1, 2, 3, 1);
    ImpostaColore(5);
    PlottaTesto(1, 3, 0.5, QStringLiteral("a"), 1, true);
    PlottaTesto(1, 3, 0.5, QStringLiteral("b"), 1);
    PlottaSolido(4, Vettore<double>{0, 1, 0, 0}, Vettore<double>{0, 0, 1, 1});
    const SpazioModelloCad& s = Spazio();
    ASSERT_EQ(s.Count(), 8);

    EXPECT_EQ(s.Item(0).tipo, EntitaCad::Linea);
    EXPECT_EQ(s.Item(0).punti[1], (PuntoCad{2, 1, 0}));
    EXPECT_EQ(s.Item(0).Color, 1);
    // Closed by repeating the first vertex.
    EXPECT_EQ(s.Item(1).tipo, EntitaCad::PolilineaLeggera);
    EXPECT_EQ(s.Item(1).vertici, (std::vector<double>{0, 0, 1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(s.Item(1).Color, 3);
    EXPECT_EQ(s.Item(2).vertici, (std::vector<double>{0, 0, 1, 1}));
    EXPECT_EQ(s.Item(3).tipo, EntitaCad::Arco);
    EXPECT_EQ(s.Item(3).angoloIniziale, 0.5);
    EXPECT_EQ(s.Item(3).angoloFinale, 1.5);
    EXPECT_EQ(s.Item(4).tipo, EntitaCad::Cerchio);
    EXPECT_EQ(s.Item(4).raggio, 3);
    // Lowered 1.5 heights below the point, and at the point.
    EXPECT_EQ(s.Item(5).punti[0], (PuntoCad{1, 2.25, 0}));
    EXPECT_EQ(s.Item(6).punti[0], (PuntoCad{1, 3, 0}));
    EXPECT_EQ(s.Item(6).Color, 5);
    EXPECT_EQ(Autocad().TestoAutocad, &s.Item(6));
    // A triangle solid keeps its four points, the last two equal.
    EXPECT_EQ(s.Item(7).tipo, EntitaCad::Solido);
    EXPECT_EQ(s.Item(7).punti[2], (PuntoCad{0, 1, 0}));
    EXPECT_EQ(s.Item(7).punti[3], (PuntoCad{0, 1, 0}));
}

TEST_F(CadLayer, SolidMapsItsOwnY) {
    Connetti();
    ImpostaUscita(2, QStringLiteral("DWG"), nullptr);
    ImpostaYorigine(10);
    // y / 2 + 10 / |2|
    PlottaSolido(4, Vettore<double>{0, 1, 0, 0}, Vettore<double>{4, 4, 6, 6});
    EXPECT_EQ(Spazio().Item(0).punti[0], (PuntoCad{0, 7, 0}));
    EXPECT_EQ(Spazio().Item(0).punti[2], (PuntoCad{0, 8, 0}));
}

TEST_F(CadLayer, SolidOfOtherThanFourPointsIsReported) {
    Connetti();
    SolidDwg(3, Vettore<double>{0, 1, 0, 0}, Vettore<double>{0, 0, 1, 1});
    EXPECT_EQ(msg.Conta(QStringLiteral("Errore in Sub SolidDwg - I punti devono essere 4")), 1);
    EXPECT_EQ(Spazio().Count(), 1);
    // Only three points in the arrays: the last one is repeated.
    SolidDwg(3, Vettore<double>{0, 1, 0}, Vettore<double>{0, 0, 1});
    EXPECT_EQ(Spazio().Item(1).punti[3], (PuntoCad{0, 1, 0}));
}

TEST_F(CadLayer, ZoomExtentsHandsTheDrawingOver) {
    Connetti();
    ImpostaColore(4);
    PlottaLinea(0, 0, 2, 1, 1);
    PlottaSolido(4, Vettore<double>{0, 1, 0, 0}, Vettore<double>{0, 0, 1, 1});
    Autocad().AppAutocad->ZoomExtents();
    ASSERT_EQ(apritore.aperti.size(), 1);
    const QString file = apritore.aperti[0];
    EXPECT_TRUE(file.endsWith(QStringLiteral(".dxf")));
    EXPECT_TRUE(file.startsWith(apritore.dir.path()));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dati = f.readAll();
    EXPECT_TRUE(dati.startsWith("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n"));
    EXPECT_TRUE(dati.contains("  0\r\nSOLID\r\n  8\r\n0\r\n 62\r\n     4\r\n"));
    EXPECT_TRUE(dati.endsWith("  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
    EXPECT_TRUE(msg.registro.empty());
    // The next drawing starts empty.
    EXPECT_EQ(Spazio().Count(), 0);
}

// A file no program opened is reported with why, naming the entry set for
// DXF files and the program it starts, and with its place, in the language
// of the program's messages.
TEST_F(CadLayer, AFileNoProgramOpensIsReportedWithWhyAndItsPlace) {
    struct Caso {
        const char* nome;
        AperturaCad esito;
        const char* lingua;
        const char* attesa;  // the first line; @ stands for the file
    };
    const QString voce = QStringLiteral("/home/u/.local/share/applications/dxflog.desktop");
    const Caso casi[] = {
        {"no program set", {}, "ENG", "Could not open the drawing: no program is set to open DXF files.\r\n"
                                      "The drawing is in the file @"},
        {"its entry not found", {false, "dxflog.desktop", "", "", ""}, "",
         "Could not open the drawing: the desktop entry dxflog.desktop set for DXF files was not found.\r\n"
         "The drawing is in the file @"},
        {"its Exec line unreadable", {false, "dxflog.desktop", voce, "\"/opt/dxf log %f", ""}, "ENG",
         "Could not open the drawing: the Exec line of the desktop entry dxflog.desktop "
         "(/home/u/.local/share/applications/dxflog.desktop) names no program to start: \"\"/opt/dxf log %f\".\r\n"
         "The drawing is in the file @"},
        {"its program not started", {false, "dxflog.desktop", voce, "/opt/dxflog %f", "/opt/dxflog"}, "ENG",
         "Could not start the program /opt/dxflog of the desktop entry dxflog.desktop set for DXF files.\r\n"
         "The drawing is in the file @"},
        {"no program set, in Italian", {}, "ITA",
         "Impossibile aprire il disegno: nessun programma apre i file DXF.\r\nIl disegno si trova nel file @"},
        {"its program not started, in Italian", {false, "dxflog.desktop", voce, "/opt/dxflog %f", "/opt/dxflog"},
         "ITA",
         "Impossibile avviare il programma /opt/dxflog della voce del desktop dxflog.desktop per i file DXF.\r\n"
         "Il disegno si trova nel file @"},
    };
    const QString linguaPrima = Lingua();
    const auto ripristina = qScopeGuard([&] { Lingua() = linguaPrima; });
    Connetti();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Lingua() = QString::fromLatin1(c.lingua);
        apritore.esito = c.esito;
        apritore.aperti.clear();
        msg.registro.clear();
        PlottaLinea(0, 0, 2, 1, 1);
        Autocad().AppAutocad->ZoomExtents();
        ASSERT_EQ(apritore.aperti.size(), 1);
        const QString file = apritore.aperti[0];
        EXPECT_TRUE(QFile(file).exists());
        ASSERT_EQ(msg.registro.size(), 1u);
        EXPECT_EQ(msg.registro[0].testo.toStdString(), QString::fromUtf8(c.attesa).replace(QLatin1Char('@'), file).toStdString());
        EXPECT_NE(msg.registro[0].stile & 0x70, 0);
    }
    // The message of a CAD program that cannot be had at all, in each language.
    Lingua() = QStringLiteral("ITA");
    EXPECT_EQ(MessaggioAutocadNonDisponibile(),
              QStringLiteral("Impossibile aprire Autocad.\r\nControllare che la versione di Autocad non sia LT"));
    Lingua() = QString();
    EXPECT_EQ(MessaggioAutocadNonDisponibile(), NonApribile);
}

TEST_F(CadLayer, ADrawingThatDoesNotReachAFullDiskIsReported) {
    Connetti();
    PlottaLinea(0, 0, 2, 1, 1);
    const QString file = QDir(apritore.dir.path()).filePath(QStringLiteral("DisegnoCad.dxf"));
    {
        brumak::test::DiscoPieno disco(20);
        ASSERT_TRUE(disco.Attivo());
        Autocad().AppAutocad->ZoomExtents();
    }
    EXPECT_TRUE(apritore.aperti.isEmpty());
    EXPECT_FALSE(QFile(file).exists());
    EXPECT_TRUE(QDir(apritore.dir.path()).entryList(QDir::Files).isEmpty());
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(msg.registro[0].testo, QStringLiteral("The drawing could not be written whole to the file ") + file);
}

TEST(CadFolder, DefaultIsTheUsersDataFolder) {
    EXPECT_EQ(ApritoreCad().Cartella(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

// An Exec line read by the desktop files' quoting rules, with a path, a
// name and an entry's file a shell would take apart (blank, quote, dollar, a
// field code of their own).
TEST(CadDesktop, ExecLineGivesTheProgramAndThePathAsOneArgument) {
    const QString p = QStringLiteral("/tmp/a b'c/$(x) %f \"y\".dxf");
    const QString n = QStringLiteral("DXF \"log\" %k $(n)");
    const QString k = QStringLiteral("/usr/share/applications/dxf log %c.desktop");
    struct Caso {
        const char* exec;
        std::optional<QStringList> attesi;  // %p, %n and %e stand for the path, the name and the entry's file
        bool senzaNome = false;             // the entry has no name nor file
    };
    const Caso casi[] = {
        {"cad %f", QStringList{"cad", "%p"}},
        {"\"/opt/my cad/bin/cad\"  --open=%f -x", QStringList{"/opt/my cad/bin/cad", "--open=%p", "-x"}},
        {"cad %i %U %c %k", QStringList{"cad", "%p", "%n", "%e"}},
        {"cad --title=%c %k%f", QStringList{"cad", "--title=%n", "%e%p"}},
        {"cad %c %k %f", QStringList{"cad", "%p"}, true},
        {"cad --title=%c %f", QStringList{"cad", "--title=", "%p"}, true},
        {"cad %u", QStringList{"cad", "%p"}},
        {"cad \"a \\\"b\\\" \\$c \\\\d \\`e\"", QStringList{"cad", "a \"b\" $c \\d `e", "%p"}},
        {"cad 100%% \"50%%\" %F", QStringList{"cad", "100%", "50%", "%p"}},
        {"cad \"\" %f", QStringList{"cad", "", "%p"}},
        {"cad", QStringList{"cad", "%p"}},
        {"cad \"open", std::nullopt},
        {"cad %", std::nullopt},
        {"", std::nullopt},
        {"%i", std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.exec);
        const auto argomenti = ArgomentiExec(QString::fromUtf8(c.exec), p, c.senzaNome ? QString() : n,
                                             c.senzaNome ? QString() : k);
        ASSERT_EQ(argomenti.has_value(), c.attesi.has_value());
        if (!argomenti) continue;
        QStringList attesi = *c.attesi;
        for (QString& a : attesi)
            a.replace(QStringLiteral("%p"), p).replace(QStringLiteral("%n"), n).replace(QStringLiteral("%e"), k);
        EXPECT_EQ(*argomenti, attesi);
    }
}

// The desktop's opener itself, with the desktop's tools replaced on PATH and
// its folders of desktop entries in temporary folders: a DXF file no program
// is set for is reported with its place; the program set for DXF files is
// started itself, by its entry's Exec line, the path one argument of it (a
// path with a blank and a quote), the entry's name in the user's language
// and its file for %c and %k; an entry, an Exec line or a program that fails
// is named with the program. The stand-in xdg-open, which would type the
// file as text, is never used.
TEST(CadDesktop, TheFileGoesToTheProgramSetForDxfOrTheUserIsTold) {
    struct Caso {
        const char* nome;
        const char* programma;  // what xdg-mime answers for the DXF type
        const char* voce;       // the entry's file under a folder of entries, if any
        bool diSistema;         // under XDG_DATA_DIRS rather than XDG_DATA_HOME
        const char* exec;       // its Exec line; @ stands for the stand-in's folder
        const char* locale;     // LC_ALL
        // The arguments the program is given (%p the path, %e the entry's
        // file), or the message's first line (@ the stand-in's folder, %e).
        const char* atteso;
    };
    const Caso casi[] = {
        {"no program set", "", nullptr, false, nullptr, "C.UTF-8",
         "Could not open the drawing: no program is set to open DXF files."},
        {"the user's entry", "cad.desktop", "cad.desktop", false, "\"@/my\\scad\" --dxf %f", "C.UTF-8",
         "2|--dxf|%p"},
        {"an entry of the system in a subfolder", "vendor-cad.desktop", "vendor/cad.desktop", true,
         "\"@/my cad\" %U --dxf", "C.UTF-8", "2|%p|--dxf"},
        {"its name and its file", "cad.desktop", "cad.desktop", false, "\"@/my cad\" --title %c %k %f", "C.UTF-8",
         "4|--title|CAD drawing|%e|%p"},
        {"its name in the user's language", "cad.desktop", "cad.desktop", false, "\"@/my cad\" --title=%c %f",
         "it_IT.UTF-8@euro", "2|--title=Disegno CAD|%p"},
        {"its name in the user's language and country", "cad.desktop", "cad.desktop", false,
         "\"@/my cad\" --title=%c %f", "de_CH.UTF-8", "2|--title=CAD-Zeichnung (CH)|%p"},
        {"a program that is not there", "cad.desktop", "cad.desktop", false, "@/nothing %f", "C.UTF-8",
         "Could not start the program @/nothing of the desktop entry cad.desktop set for DXF files."},
        {"a program that cannot run", "cad.desktop", "cad.desktop", false, "@/data %f", "C.UTF-8",
         "Could not start the program @/data of the desktop entry cad.desktop set for DXF files."},
        {"a broken Exec line", "cad.desktop", "cad.desktop", false, "\"@/my cad %f", "C.UTF-8",
         "Could not open the drawing: the Exec line of the desktop entry cad.desktop (%e) names no program to "
         "start: \"\"@/my cad %f\"."},
        {"an entry that is not there", "brumak-test-none.desktop", "cad.desktop", false, "\"@/my cad\" %f", "C.UTF-8",
         "Could not open the drawing: the desktop entry brumak-test-none.desktop set for DXF files was not found."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir strumenti, dati, casa, sistema;
        ASSERT_TRUE(strumenti.isValid() && dati.isValid() && casa.isValid() && sistema.isValid());
        const QString registro = strumenti.filePath(QStringLiteral("aperto.txt"));
        auto scrivi = [&](const QString& file, const QByteArray& testo, bool eseguibile) {
            QDir().mkpath(QFileInfo(file).path());
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(testo);
            f.close();
            if (eseguibile) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        };
        const QByteArray scriviArgomenti = "#!/bin/sh\nr=\"" + registro.toLocal8Bit() +
                                           "\"\n{ printf '%s' \"$#\"; for a; do printf '|%s' \"$a\"; done; } > \"$r.tmp\"\n"
                                           "mv \"$r.tmp\" \"$r\"\n";
        scrivi(strumenti.filePath(QStringLiteral("xdg-mime")),
               QByteArray("#!/bin/sh\n[ \"$1 $2\" = \"query default\" ] || exit 1\n"
                          "case \"$3\" in *dxf*) echo ") + c.programma + ";; esac\nexit 0\n", true);
        scrivi(strumenti.filePath(QStringLiteral("xdg-open")), "#!/bin/sh\n" + scriviArgomenti + "exit 4\n", true);
        scrivi(strumenti.filePath(QStringLiteral("my cad")), scriviArgomenti, true);
        // A program's file that may not be run.
        scrivi(strumenti.filePath(QStringLiteral("data")), scriviArgomenti, false);
        QString fileVoce;
        if (c.voce) {
            fileVoce = (c.diSistema ? sistema : casa).filePath(QStringLiteral("applications/")) + QLatin1String(c.voce);
            scrivi(fileVoce,
                   "[Desktop Entry]\nType=Application\nName[it]=Disegno CAD\nName=CAD drawing\nName[de]=CAD-Zeichnung\n"
                   "Name[de_CH]=CAD-Zeichnung (CH)\nName[it@euro]=Disegno CAD\nExec=" +
                       QByteArray(c.exec).replace('@', strumenti.path().toUtf8()) +
                       "\n\n[Desktop Action Nuovo]\nName=Nuovo\nExec=false %f\n", false);
        }
        const QByteArray path = qgetenv("PATH"), home = qgetenv("XDG_DATA_HOME"), dirs = qgetenv("XDG_DATA_DIRS"),
                         locale = qgetenv("LC_ALL");
        qputenv("PATH", strumenti.path().toLocal8Bit() + ':' + path);
        qputenv("XDG_DATA_HOME", casa.path().toLocal8Bit());
        // The system's own folders stay: the type of a file is read there.
        qputenv("XDG_DATA_DIRS", QByteArray("/nowhere:") + sistema.path().toLocal8Bit() + ':' +
                                     (dirs.isEmpty() ? QByteArray("/usr/local/share:/usr/share") : dirs));
        qputenv("LC_ALL", c.locale);
        const auto ripristina = qScopeGuard([&] {
            qputenv("PATH", path);
            home.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", home);
            dirs.isNull() ? qunsetenv("XDG_DATA_DIRS") : qputenv("XDG_DATA_DIRS", dirs);
            locale.isNull() ? qunsetenv("LC_ALL") : qputenv("LC_ALL", locale);
        });
        class Qui : public ApritoreCad {
        public:
            QString cartella;
            QString Cartella() const override { return cartella; }
        } apritore;
        apritore.cartella = dati.filePath(QStringLiteral("a b'c"));
        InstallaApritoreCad(&apritore);
        brumak::test::MessaggiRegistrati msg;
        ASSERT_TRUE(ApreAutocad());
        Autocad().AppAutocad->ZoomExtents();
        const QString file = Autocad().AppAutocad->FileScritto();
        InstallaApritoreCad(nullptr);
        AzzeraAutocad();
        ASSERT_TRUE(QFile::exists(file));
        QString atteso = QString::fromUtf8(c.atteso);
        atteso.replace(QLatin1Char('@'), strumenti.path()).replace(QStringLiteral("%e"), fileVoce);
        if (atteso.contains(QLatin1Char('|'))) {
            EXPECT_TRUE(msg.registro.empty());
            // Waits for the program to have written what it was given.
            QDeadlineTimer limite(120000);
            while (!QFile::exists(registro) && !limite.hasExpired()) QThread::msleep(10);
            QFile f(registro);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromLocal8Bit(f.readAll()).toStdString(),
                      atteso.replace(QStringLiteral("%p"), file).toStdString());
        } else {
            ASSERT_EQ(msg.registro.size(), 1u);
            EXPECT_EQ(msg.registro[0].testo.toStdString(),
                      (atteso + QStringLiteral("\r\nThe drawing is in the file ") + file).toStdString());
            EXPECT_FALSE(QFile::exists(registro));
        }
    }
}
