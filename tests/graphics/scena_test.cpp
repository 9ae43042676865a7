// One small scene drawn on every target: the screen recorder, a DXF file
// (read back by an independent DXF reader), the CAD layer and a PDF page.
#include "AmbienteDisegno.h"
#include "MessaggiRegistrati.h"
#include "graphics/Dxf.h"
#include "graphics/Plottaggio.h"
#include "graphics/Simboli.h"
#include "graphics/SuperficieStampante.h"
#include "graphics/Tratteggio.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>

using namespace brumak;
using brumak::test::AmbienteDisegno;

namespace {

constexpr double pi = 3.14159265358979;

// Lines, polyline, circle, arc, text, a filled triangle, a hatched
// rectangle and a force arrow.
void DisegnaScena() {
    // The colour is part of the shared drawing state, so it is set before the figures that use it
    // and stays until the next call. The tests below count and index the figures in this order;
    // adding or moving one here changes their expected lists.
    ImpostaColore(7);
    PlottaLinea(0, 0, 10, 0, 1);
    PlottaPolilinea(3, Vettore<double>{0, 5, 10}, Vettore<double>{0, 3, 0}, 1);
    ImpostaColore(1);
    PlottaCerchio(5, 5, 1, 1);
    PlottaArco(5, 5, 2, 0, pi / 2, 1);
    ImpostaColore(5);
    PlottaTesto(0, 8, 0.5, QStringLiteral("Scena"), 1, true);
    ImpostaColore(3);
    // The last two corners coincide at (6, 8), which makes the four-point solid a triangle. On the
    // screen its outline is recorded with three points.
    PlottaSolido(4, Vettore<double>{6, 8, 6, 6}, Vettore<double>{6, 6, 8, 8});
    ImpostaColore(8);
    // A horizontal hatch that cuts the height of 2 into 4 strips of 0.5, so it takes three lines,
    // at y = 10.5, 11 and 11.5.
    TratteggiaPoligono(4, Vettore<double>{0, 4, 4, 0}, Vettore<double>{10, 10, 12, 12}, 0, 4);
    ImpostaColore(2);
    // Head and text both go to end 2, (12, 5). The threshold is 0 and the length divisor is 1, so
    // the value 10 is drawn with a shaft of full length.
    PlottaFreccia(2, 2, 0, 1, 0.4, 10.0, Vettore<double>{12, 12}, Vettore<double>{0, 5}, 0.5, QStringLiteral(" kN"),
                  true);
}

class Scene : public AmbienteDisegno {};

// The size check comes first so that the loop cannot index past attesi. An ASSERT in a helper
// leaves just the helper: the calling test goes on with its next check.
void Vicini(const std::vector<double>& v, const std::vector<double>& attesi, const QString& cosa) {
    ASSERT_EQ(v.size(), attesi.size()) << cosa.toStdString();
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], attesi[i], 1e-6) << cosa.toStdString() << " " << i;
}

// The python that has ezdxf, or empty.
QString PythonConEzdxf() {
    // The fixed path is tried before the one found on the PATH. findExecutable gives an empty
    // string when it finds nothing, and that candidate is skipped.
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
        if (p.isEmpty() || !QFileInfo::exists(p)) continue;
        QProcess pr;
        pr.start(p, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
        // The exit code means something only after a normal exit, so the exit status is tested
        // before it. A start that fails or takes more than 30 seconds moves on to the next
        // candidate.
        if (pr.waitForFinished(30000) && pr.exitStatus() == QProcess::NormalExit && pr.exitCode() == 0) return p;
    }
    return {};
}

// Entity counts by type as read by ezdxf, e.g. {"LINE": 4}; the texts too.
bool LeggiConEzdxf(const QString& python, const QString& file, std::map<QString, int>& conta, QStringList& testi) {
    const QString script = QStringLiteral(
        "import sys, ezdxf\n"
        "d = ezdxf.readfile(sys.argv[1])\n"
        "from collections import Counter\n"
        "c = Counter(e.dxftype() for e in d.modelspace())\n"
        "for k, v in sorted(c.items()): print('N', k, v)\n"
        "for t in d.modelspace().query('TEXT'): print('T', t.dxf.text, t.dxf.insert[1], t.dxf.color)\n");
    QProcess pr;
    pr.start(python, {QStringLiteral("-c"), script, file});
    if (!pr.waitForFinished(60000) || pr.exitCode() != 0) {
        // A fatal ASSERT cannot be used in a function that returns a value. The failure is
        // recorded with Python's own error output, and false lets the caller stop.
        ADD_FAILURE() << pr.readAllStandardError().toStdString();
        return false;
    }
    for (const QString& riga : QString::fromUtf8(pr.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList p = riga.split(QLatin1Char(' '));
        // Type names have no spaces, so a count line splits into exactly three parts. A text may
        // contain spaces, so everything after the tag is taken whole: "T 10 kN 5.0 2" gives "10 kN
        // 5.0 2". The empty piece after the last line break matches neither test.
        if (p.size() == 3 && p[0] == QLatin1String("N")) conta[p[1]] = p[2].toInt();
        if (p.size() >= 2 && p[0] == QLatin1String("T")) testi << riga.mid(2);
    }
    return true;
}

} // namespace

TEST_F(Scene, OnTheScreenRecorder) {
    SulRegistratore();
    ImpostaRapportoScale(1);  // as a fit with kept proportions leaves it
    DisegnaScena();
    const auto& c = reg.Chiamate;
    // 6 items, the triangle's 19 hatch lines, 3 hatch lines, the arrow's 3.
    ASSERT_EQ(c.size(), 6u + 19u + 3u + 3u);
    // The colours carry red in the lowest byte: index 1 is recorded as 0xFF, index 5 (blue) as
    // 0xFF0000 and index 3 (green) as 0xFF00.
    struct Atteso { const char* nome; std::vector<double> valori; std::int32_t colore; };
    const Atteso primi[] = {
        {"Linea", {0, 0, 10, 0}, 0},
        {"Polilinea", {0, 0, 5, 3, 10, 0}, 0},
        {"Cerchio", {5, 5, 1}, 0xFF},
        {"Arco", {5, 5, 2, 0, pi / 2}, 0xFF},
        {"Testo", {0, 8, 0.5}, 0xFF0000},  // no lowering on screen
        {"PolilineaChiusa", {6, 6, 8, 6, 6, 8}, 0xFF00},
    };
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(c[k].nome, QLatin1String(primi[k].nome));
        Vicini(c[k].valori, primi[k].valori, c[k].nome);
        EXPECT_EQ(c[k].colore, primi[k].colore) << k;
    }
    EXPECT_EQ(c[4].testo, QStringLiteral("Scena"));
    // Triangle hatch: y = 6 + k/10, from x = 6 to the hypotenuse x = 14 - y.
    for (int k = 1; k <= 19; ++k) {
        const auto& v = c[5 + k].valori;
        const double y = 6 + k / 10.0;
        EXPECT_EQ(c[5 + k].nome, QStringLiteral("Linea"));
        // The two ends are sorted by x, so the direction in which a hatch line is drawn does not
        // matter. For k = 5 the line lies at y = 6.5 and runs from x = 6 to 7.5.
        Vicini({std::min(v[0], v[2]), v[1], std::max(v[0], v[2]), v[3]}, {6, y, 14 - y, y}, QStringLiteral("hatch"));
    }
    // Rectangle hatch in grey.
    for (int k = 1; k <= 3; ++k) {
        const auto& l = c[24 + k];
        const double y = 10 + 0.5 * k;
        Vicini({std::min(l.valori[0], l.valori[2]), l.valori[1], std::max(l.valori[0], l.valori[2]), l.valori[3]},
               {0, y, 4, y}, QStringLiteral("rectangle hatch"));
        EXPECT_EQ(l.colore, 0x808080);
    }
    // Arrow: shaft, head with its tip at (12, 5) and base at y = 4, text at the tip.
    EXPECT_EQ(c[28].nome, QStringLiteral("Polilinea"));
    Vicini(c[28].valori, {12, 0, 12, 5}, QStringLiteral("shaft"));
    EXPECT_EQ(c[29].nome, QStringLiteral("PolilineaChiusa"));
    // With a head size of 0.5 the base lies two sizes behind the tip, at 5 - 1 = 4, and reaches
    // half a size, 0.25, to either side of x = 12.
    Vicini(c[29].valori, {12, 5, 11.75, 4, 12.25, 4}, QStringLiteral("head"));
    EXPECT_EQ(c[30].nome, QStringLiteral("Testo"));
    Vicini(c[30].valori, {12, 5, 0.4}, QStringLiteral("value"));
    EXPECT_EQ(c[30].testo, QStringLiteral("10 kN"));
    EXPECT_EQ(c[30].colore, 0xFFFF);
}

TEST_F(Scene, AsDxfReadByAnIndependentReader) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("scena.dxf"));
    Plottaggio p;
    // The extents 0..13 by 0..12 take in the whole scene, including the arrow at x = 12 and the
    // hatched rectangle up to y = 12. A file needs no surface, hence the null target.
    p.Inizializza(0, 13, 0, 12, QStringLiteral("DXF"), nullptr, 1, true, 0);
    ApreFileDxf(file, 1);
    DisegnaScena();
    // The file has to be closed before it is read back: the list of names below ends with the
    // ENDSEC and EOF that complete it.
    ChiudeFileDxf();

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dati = f.readAll();
    // Every line ends with CR LF, and the entity names come in drawing order.
    EXPECT_EQ(dati.count("\r\n"), dati.count('\n'));
    QStringList nomi;
    const QList<QByteArray> righe = dati.split('\n');
    // A DXF file alternates a line with the group code and one with its value, so the loop steps
    // by two. Code 0 starts an entity or a section mark. Splitting at LF leaves the CR on each
    // piece, which is why the comparisons include it. VERTEX is left out because it comes once per
    // polyline point.
    for (int i = 0; i + 1 < righe.size(); i += 2)
        if (righe[i] == "  0\r" && righe[i + 1] != "VERTEX\r") nomi << QString::fromLatin1(righe[i + 1].trimmed());
    // The filled triangle appears as one closed POLYLINE without the 19 hatch lines it has on the
    // screen. The three LINE entries in a row belong to the hatched rectangle.
    EXPECT_EQ(nomi, (QStringList{"SECTION", "LINE", "POLYLINE", "SEQEND", "CIRCLE", "ARC", "TEXT", "POLYLINE", "SEQEND",
                                 "LINE", "LINE", "LINE", "POLYLINE", "SEQEND", "POLYLINE", "SEQEND", "TEXT", "ENDSEC",
                                 "EOF"}));

    const QString python = PythonConEzdxf();
    // The byte and name checks above have already run at this point, so a machine without ezdxf
    // still tests the writer itself.
    if (python.isEmpty()) GTEST_SKIP() << "ezdxf is not installed";
    std::map<QString, int> conta;
    QStringList testi;
    ASSERT_TRUE(LeggiConEzdxf(python, file, conta, testi));
    // LINE is the first line plus three hatch lines. POLYLINE is the open polyline, the triangle,
    // the arrow's shaft and its head.
    EXPECT_EQ(conta, (std::map<QString, int>{{"LINE", 4}, {"POLYLINE", 4}, {"CIRCLE", 1}, {"ARC", 1}, {"TEXT", 2}}));
    // The lowered title 1.5 heights below its point; the value at the arrow tip.
    EXPECT_EQ(testi, (QStringList{"Scena 7.25 5", "10 kN 5.0 2"}));
}

TEST_F(Scene, InTheCadLayer) {
    class Apritore : public ApritoreCad {
    public:
        QStringList aperti;
        QTemporaryDir dir;
        QString Cartella() const override { return dir.path(); }
        bool Disponibile() const override { return true; }
        // Stands in for a CAD program: it notes the path it is given and reports success without
        // starting anything. The files go to its own temporary folder, which lives as long as the
        // object.
        AperturaCad Apri(const QString& p) override {
            aperti << p;
            return {true, {}, {}, {}, {}};
        }
    } apritore;
    // Has to come before ApreAutocad, which would otherwise not meet this opener.
    InstallaApritoreCad(&apritore);
    brumak::test::MessaggiRegistrati msg;
    ASSERT_TRUE(ApreAutocad());
    Plottaggio p;
    p.Inizializza(0, 13, 0, 12, QStringLiteral("DWG"), nullptr, 1, true, 0);
    DisegnaScena();
    const SpazioModelloCad& s = *Autocad().ModelSpaceAutocad;
    std::map<int, int> perTipo;
    for (int i = 0; i < s.Count(); ++i) ++perTipo[s.Item(i).tipo];
    // Unlike in the DXF file, the triangle is a Solido here, so three polylines remain: the open
    // one, the shaft and the head.
    EXPECT_EQ(perTipo, (std::map<int, int>{{EntitaCad::Linea, 4}, {EntitaCad::PolilineaLeggera, 3},
                                           {EntitaCad::Cerchio, 1}, {EntitaCad::Arco, 1}, {EntitaCad::Testo, 2},
                                           {EntitaCad::Solido, 1}}));
    Autocad().AppAutocad->ZoomExtents();
    // Over the whole test, up to and including ZoomExtents, exactly one file may reach the opener.
    // Its path is then read back as a DXF file.
    ASSERT_EQ(apritore.aperti.size(), 1);
    const QString file = apritore.aperti[0];
    const QString python = PythonConEzdxf();
    // No skip here: without ezdxf the test goes on, so the check that no message was shown still
    // runs.
    if (!python.isEmpty()) {
        std::map<QString, int> conta;
        QStringList testi;
        ASSERT_TRUE(LeggiConEzdxf(python, file, conta, testi));
        EXPECT_EQ(conta, (std::map<QString, int>{
                             {"LINE", 4}, {"POLYLINE", 3}, {"SOLID", 1}, {"CIRCLE", 1}, {"ARC", 1}, {"TEXT", 2}}));
    }
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(Scene, OnAPdfPage) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("scena.pdf"));
    {
        // The inner block ends the lives of the surface and the printer before the PDF is read.
        // The surface is declared after the printer it draws on, so it is destroyed first.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        SuperficieStampante carta(printer);
        carta.Font = QFont(QStringLiteral("Times New Roman"), 8);
        InstallaStampante(&carta);
        Plottaggio p;
        p.EstremiFinestra(0.1f, 0.1f, 0.9f, 0.9f);
        p.Inizializza(0, 13, 0, 12, QStringLiteral("STAMPANTE"), nullptr, 1, true, 0);
        ImpostaSpessore(1);
        EXPECT_GT(carta.DrawWidth, 0);
        DisegnaScena();
        carta.EndDoc();
        // carta is a local of this block, so the shared printer pointer has to be cleared before
        // it goes out of scope and the pointer is left dangling.
        InstallaStampante(nullptr);
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dati = f.readAll();
    EXPECT_TRUE(dati.startsWith("%PDF"));
    // The character after "/Type /Page" is part of the search, because the page tree's "/Type
    // /Pages" would otherwise be counted as a page too.
    EXPECT_EQ(dati.count("/Type /Page\n") + dati.count("/Type /Page\r") + dati.count("/Type /Page "), 1)
        << "one page";
}
