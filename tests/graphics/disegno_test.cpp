// Output state, colours, line widths and the primitives on the screen family.
#include "AmbienteDisegno.h"
#include "common/Errori.h"
#include "graphics/Simboli.h"
#include "graphics/SuperficieVideo.h"

#include <QImage>
#include <QPainter>
#include <cmath>

using namespace brumak;
using brumak::test::AmbienteDisegno;

namespace {

class OutputState : public AmbienteDisegno {};

// A screen surface that also keeps every device-level line it draws.
class VideoContaLinee : public SuperficieVideo {
public:
    using SuperficieVideo::SuperficieVideo;
    std::vector<std::pair<QPointF, QPointF>> linee;

protected:
    void LineaDispositivo(QPointF a, QPointF b, std::int32_t colore) override {
        linee.push_back({a, b});
        SuperficieVideo::LineaDispositivo(a, b, colore);
    }
    // A polyline reaches the device as one stroke: its segments count as lines.
    void PolilineaDispositivo(const QPolygonF& punti, std::int32_t colore) override {
        for (int i = 0; i + 1 < punti.size(); ++i) linee.push_back({punti[i], punti[i + 1]});
        SuperficieVideo::PolilineaDispositivo(punti, colore);
    }
};

} // namespace

TEST_F(OutputState, ColourIndicesMapToWindowsRgb) {
    struct Caso { double indice; std::int32_t rgb; };
    const Caso casi[] = {
        {0, 0xFFFFFF}, {1, 0x0000FF}, {2, 0x00FFFF}, {3, 0x00FF00}, {4, 0xFFFF00}, {5, 0xFF0000},
        {6, 0xFF00FF}, {7, 0}, {8, 0x808080}, {11, 0x000080}, {13, 0x00C000},
        {9, 0}, {256, 0}, {-1, 0}, {1.5, 0}, {2.0000001, 0},
    };
    for (const Caso& c : casi) EXPECT_EQ(ColoreRGB(c.indice), c.rgb) << "index " << c.indice;
}

TEST_F(OutputState, ColourIsIndexForFilesAndRgbElsewhere) {
    ImpostaUscita(1, QStringLiteral("VIDEO"), &reg);
    ImpostaColore(9);
    EXPECT_EQ(StatoDisegno().ColoreCorrente, 0);
    ImpostaColore(1);
    EXPECT_EQ(StatoDisegno().ColoreCorrente, 0xFF);

    ImpostaUscita(1, QStringLiteral("DXF"), nullptr);
    ImpostaColore(9);
    EXPECT_EQ(StatoDisegno().ColoreCorrente, 9);
    ImpostaUscita(1, QStringLiteral("DWG"), nullptr);
    ImpostaColore(256);
    EXPECT_EQ(StatoDisegno().ColoreCorrente, 256);

    // An explicit target chooses the form without changing the target.
    ImpostaUscita(1, QStringLiteral("VIDEO"), &reg);
    ImpostaColore(3, QStringLiteral("DXF"));
    EXPECT_EQ(StatoDisegno().ColoreCorrente, 3);
    EXPECT_EQ(StatoDisegno().UscitaCorrente, QStringLiteral("VIDEO"));
}

TEST_F(OutputState, ParametriUscitaFillsOnlyWhatIsMissing) {
    DestinazioneRegistrata altra;
    ImpostaUscita(2, QStringLiteral("VIDEO"), &reg);
    ParametriUscita(std::nullopt, QStringLiteral("DXF"));
    EXPECT_EQ(StatoDisegno().ScalaYCorrente, 2);
    EXPECT_EQ(StatoDisegno().UscitaCorrente, QStringLiteral("DXF"));
    EXPECT_EQ(StatoDisegno().OggettoCorrente, &reg);
    ParametriUscita(5, std::nullopt, &altra);
    EXPECT_EQ(StatoDisegno().ScalaYCorrente, 5);
    EXPECT_EQ(StatoDisegno().UscitaCorrente, QStringLiteral("DXF"));
    EXPECT_EQ(StatoDisegno().OggettoCorrente, &altra);
}

TEST_F(OutputState, LineWidthOnScreenPrinterAndFiles) {
    // 0.2 mm per unit on paper: round(2 * 2 * 5.67 / twips per pixel), halves to even.
    struct Caso { double dpi; int spessore; int atteso; };
    const Caso casi[] = {
        {96, 2, 2},    // 15 twips per pixel: 22.68 / 15 = 1.512
        {960, 2, 15},  // 1.5 twips per pixel: 22.68 / 1.5 = 15.12
        {600, 1, 5},   // 2.4 twips per pixel: 11.34 / 2.4 = 4.725
    };
    for (const Caso& c : casi) {
        DestinazioneRegistrata stampante(100, 100, c.dpi);
        InstallaStampante(&stampante);
        ImpostaSpessore(c.spessore, QStringLiteral("STAMPANTE"));
        EXPECT_EQ(stampante.DrawWidth, c.atteso) << c.dpi << " dpi";
        EXPECT_EQ(StatoDisegno().UscitaCorrente, QStringLiteral("STAMPANTE"));
    }
    ImpostaSpessore(3, QStringLiteral("VIDEO"), &reg);
    EXPECT_EQ(reg.DrawWidth, 3);
    EXPECT_EQ(StatoDisegno().OggettoCorrente, &reg);
    // Files get no widths and need no surface.
    ImpostaSpessore(7, QStringLiteral("DXF"), nullptr);
    EXPECT_EQ(reg.DrawWidth, 3);
}

TEST_F(OutputState, YMappingUsesTheCallsDivisorAndTheOrigin) {
    SulRegistratore();
    PlottaLinea(3, 4, 5, 6, 1);
    ImpostaYorigine(10);
    PlottaLinea(3, 4, 5, 6, 2);
    PlottaCerchio(1, 4, 7, 2);
    PlottaArco(1, 4, 7, 0.5, 1.5, 2);
    PlottaPolilinea(2, Vettore<double>{3, 5}, Vettore<double>{4, 6}, -2);
    ASSERT_EQ(reg.Chiamate.size(), 5u);
    EXPECT_EQ(reg.Chiamate[0].valori, (std::vector<double>{3, 4, 5, 6}));
    EXPECT_EQ(reg.Chiamate[1].valori, (std::vector<double>{3, 12, 5, 13}));
    EXPECT_EQ(reg.Chiamate[2].valori, (std::vector<double>{1, 12, 7}));
    EXPECT_EQ(reg.Chiamate[3].valori, (std::vector<double>{1, 12, 7, 0.5, 1.5}));
    EXPECT_EQ(reg.Chiamate[4].valori, (std::vector<double>{3, 8, 5, 7}));
}

TEST_F(OutputState, ScreenTextIgnoresLoweringAndHeight) {
    SulRegistratore();
    ImpostaColore(5);
    PlottaTesto(1, 2, 0.5, QStringLiteral("N1"), 1, true);
    ASSERT_EQ(reg.Chiamate.size(), 1u);
    EXPECT_EQ(reg.Chiamate[0].valori, (std::vector<double>{1, 2, 0.5}));
    EXPECT_EQ(reg.Chiamate[0].testo, QStringLiteral("N1"));
    EXPECT_EQ(reg.Chiamate[0].colore, 0xFF0000);
}

TEST_F(OutputState, TargetsThatAreNotThereRaise91) {
    for (const char* u : {"VIDEO", "STAMPANTE", "DWG", ""}) {
        ImpostaUscita(1, QString::fromLatin1(u), nullptr);
        try {
            PlottaLinea(0, 0, 1, 1, 1);
            ADD_FAILURE() << "no error for target " << u;
        } catch (const ErroreNumerato& e) {
            EXPECT_EQ(e.Numero(), 91) << u;
        }
    }
}

TEST_F(OutputState, UnknownTargetGoesToThePrinter) {
    DestinazioneRegistrata stampante;
    InstallaStampante(&stampante);
    ImpostaUscita(1, QStringLiteral("video"), &reg);  // comparison is case-sensitive
    PlottaLinea(0, 0, 1, 1, 1);
    EXPECT_EQ(stampante.Chiamate.size(), 1u);
    EXPECT_TRUE(reg.Chiamate.empty());
}

// The screen family draws on the object given for "VIDEO" and on the
// printer for any other target, whatever the current output state says.
TEST_F(OutputState, ScreenFamilyDrawsOnTheObjectOrThePrinter) {
    DestinazioneRegistrata stampante;
    InstallaStampante(&stampante);
    ImpostaUscita(1, QStringLiteral("DXF"), nullptr);
    const Vettore<double> x{0, 1, 2}, y{0, 1, 0};
    struct Caso {
        const char* uscita;
        DestinazioneRegistrata* atteso;
    };
    for (const Caso& c : {Caso{"VIDEO", &reg}, Caso{"STAMPANTE", &stampante}, Caso{"", &stampante}}) {
        reg.Chiamate.clear();
        stampante.Chiamate.clear();
        const QString u = QString::fromLatin1(c.uscita);
        LineaVideo(0, 0, 1, 1, u, &reg);
        PolilineaVideo(3, x, y, u, &reg);
        PolilineaChiusaVideo(3, x, y, u, &reg);
        CerchioVideo(1, 1, 2, u, &reg);
        ArcoVideo(1, 1, 2, 0, 1, u, &reg);
        TestoVideo(1, 1, 0.5, QStringLiteral("N1"), u, &reg);
        const DestinazioneRegistrata* altro = c.atteso == &reg ? &stampante : &reg;
        EXPECT_TRUE(altro->Chiamate.empty()) << c.uscita;
        std::vector<QString> nomi;
        for (const auto& k : c.atteso->Chiamate) nomi.push_back(k.nome);
        EXPECT_EQ(nomi, (std::vector<QString>{"Linea", "Polilinea", "PolilineaChiusa", "Cerchio", "Arco", "Testo"}))
            << c.uscita;
    }
    // The solid goes to the current target: the outline and hatch of the screen.
    reg.Chiamate.clear();
    ImpostaUscita(1, QStringLiteral("VIDEO"), &reg);
    SolidoVideo(4, Vettore<double>{0, 1, 0, 0}, Vettore<double>{0, 0, 1, 1});
    EXPECT_EQ(reg.Conta(QStringLiteral("PolilineaChiusa")), 1);
    EXPECT_EQ(reg.Conta(QStringLiteral("Linea")), 19);
    ImpostaUscita(1, QStringLiteral("VIDEO"), nullptr);
    EXPECT_THROW(LineaVideo(0, 0, 1, 1, QStringLiteral("VIDEO"), nullptr), ErroreNumerato);
}

// A solid fill style fills circles with the fill colour, on the recording
// surface and in the screen's pixels; arcs and the hollow style are not filled.
TEST_F(OutputState, CirclesAreFilledWhileTheFillStyleIsSolid) {
    SulRegistratore();
    ImpostaColore(1);
    PlottaCerchio(0, 0, 1, 1);
    reg.FillStyle = RiempimentoPieno;
    reg.FillColor = 0xFF0000;
    PlottaCerchio(0, 0, 1, 1);
    PlottaArco(0, 0, 1, 0, 1, 1);
    const auto cerchi = reg.DiTipo(QStringLiteral("Cerchio"));
    ASSERT_EQ(cerchi.size(), 2u);
    EXPECT_FALSE(cerchi[0].pieno);
    EXPECT_TRUE(cerchi[1].pieno);
    EXPECT_EQ(cerchi[1].riempimento, 0xFF0000);
    EXPECT_EQ(cerchi[1].colore, ColoreRGB(1));

    SuperficieVideo v(100, 100);
    v.BackColor = 0;
    v.Cls();
    v.ImpostaScaleMode(ScalaPixel);
    ImpostaUscita(1, QStringLiteral("VIDEO"), &v);
    ImpostaYorigine(0);
    ImpostaColore(1);
    PlottaCerchio(30, 50, 15, 1);  // hollow: the inside keeps the background
    v.FillStyle = RiempimentoPieno;
    v.FillColor = 0xFF0000;
    PlottaCerchio(70, 50, 15, 1);
    PlottaArco(70, 20, 10, 0, 3, 1);
    const QImage img = v.Pixmap().toImage();
    // The outline, in the drawing colour, crosses the column x near y = 35.
    auto bordo = [&](int x) {
        for (int y = 33; y <= 37; ++y)
            if (img.pixelColor(x, y) == QColor(255, 0, 0)) return true;
        return false;
    };
    EXPECT_TRUE(bordo(30));
    EXPECT_TRUE(bordo(70));
    EXPECT_EQ(img.pixelColor(30, 50), QColor(0, 0, 0));
    for (const QPoint p : {QPoint(70, 50), QPoint(62, 50), QPoint(78, 50), QPoint(70, 42), QPoint(70, 58)})
        EXPECT_EQ(img.pixelColor(p), QColor(0, 0, 255)) << p.x() << "," << p.y();
    EXPECT_EQ(img.pixelColor(70, 20), QColor(0, 0, 0));  // arcs are never filled
}

TEST_F(OutputState, ScreenPolylinesJoinConsecutivePoints) {
    VideoContaLinee v(100, 100);
    v.ImpostaScaleMode(ScalaPixel);
    ImpostaUscita(1, QStringLiteral("VIDEO"), &v);
    const Vettore<double> x{10, 20, 30}, y{10, 50, 10};

    PlottaPolilinea(1, x, y, 1);
    EXPECT_TRUE(v.linee.empty());  // one point: nothing

    PolilineaChiusa(1, x, y, 1);   // one point: a line from it to itself
    ASSERT_EQ(v.linee.size(), 1u);
    EXPECT_EQ(v.linee[0].first, QPointF(10, 10));
    EXPECT_EQ(v.linee[0].second, QPointF(10, 10));

    v.linee.clear();
    PlottaPolilinea(3, x, y, 1);
    EXPECT_EQ(v.linee.size(), 2u);
    v.linee.clear();
    PolilineaChiusa(3, x, y, 1);
    ASSERT_EQ(v.linee.size(), 3u);
    EXPECT_EQ(v.linee[2].first, QPointF(30, 10));
    EXPECT_EQ(v.linee[2].second, QPointF(10, 10));
}

TEST_F(OutputState, ScreenSolidIsOutlineAndTwentyStripHatch) {
    SulRegistratore();
    // Triangle (0,0) (1,0) (0,1), the third point repeated.
    PlottaSolido(4, Vettore<double>{0, 1, 0, 0}, Vettore<double>{0, 0, 1, 1});
    ASSERT_EQ(reg.Conta(QStringLiteral("PolilineaChiusa")), 1);
    EXPECT_EQ(reg.Chiamate[0].valori, (std::vector<double>{0, 0, 1, 0, 0, 1}));
    const auto linee = reg.DiTipo(QStringLiteral("Linea"));
    ASSERT_EQ(linee.size(), 19u);
    for (std::size_t k = 0; k < linee.size(); ++k) {
        // Line k+1 at y = (k+1)/20 from the left side to the hypotenuse x = 1 - y.
        const double y = (k + 1) / 20.0;
        const auto& v = linee[k].valori;
        EXPECT_NEAR(v[1], y, 1e-6);
        EXPECT_NEAR(v[3], y, 1e-6);
        EXPECT_NEAR(std::min(v[0], v[2]), 0.0, 1e-6);
        EXPECT_NEAR(std::max(v[0], v[2]), 1.0 - y, 1e-6);
    }
}

TEST_F(OutputState, UnitsPerMillimetreKeepTheUserScale) {
    DestinazioneRegistrata s(960, 480, 96);  // 10 in = 254 mm wide
    s.ImpostaScaleLeft(-5);
    s.ImpostaScaleTop(20);
    s.ImpostaScaleWidth(25.4);
    s.ImpostaScaleHeight(-12.7);
    EXPECT_NEAR(UnitaPerMillimetro(s), 0.1, 1e-7);
    EXPECT_EQ(s.ScaleMode(), ScalaUtente);
    EXPECT_EQ(s.ScaleLeft(), -5);
    EXPECT_EQ(s.ScaleTop(), 20);
    EXPECT_EQ(s.ScaleWidth(), 25.4);
    EXPECT_EQ(s.ScaleHeight(), -12.7);

    DestinazioneRegistrata vuota(0, 0, 96);
    EXPECT_EQ(UnitaPerMillimetro(vuota), 0.0f);
}

TEST_F(OutputState, ScaleModesFollowTheDevice) {
    DestinazioneRegistrata s(960, 480, 96);
    EXPECT_EQ(s.ScaleMode(), ScalaTwips);
    EXPECT_DOUBLE_EQ(s.ScaleWidth(), 14400);
    EXPECT_DOUBLE_EQ(s.ScaleHeight(), 7200);
    s.ImpostaScaleMode(ScalaPixel);
    EXPECT_DOUBLE_EQ(s.ScaleWidth(), 960);
    s.ImpostaScaleMode(ScalaMillimetri);
    EXPECT_DOUBLE_EQ(s.ScaleWidth(), 254);
    // A user scale with y upwards: (0, 0) bottom left, (10, 5) top right.
    s.ImpostaScaleLeft(0);
    s.ImpostaScaleTop(5);
    s.ImpostaScaleWidth(10);
    s.ImpostaScaleHeight(-5);
    EXPECT_EQ(s.InPixel(0, 0), QPointF(0, 480));
    EXPECT_EQ(s.InPixel(10, 5), QPointF(960, 0));
    EXPECT_EQ(s.InPixel(5, 2.5), QPointF(480, 240));
}

TEST_F(OutputState, ScreenDrawsInTheCurrentColourWithTextBelowItsPoint) {
    SuperficieVideo v(200, 100);
    v.ImpostaScaleMode(ScalaPixel);
    v.Font.setPixelSize(20);
    ImpostaUscita(1, QStringLiteral("VIDEO"), &v);
    ImpostaColore(1);
    PlottaLinea(10, 80, 190, 80, 1);
    ImpostaColore(5);
    PlottaTesto(50, 30, 0, QStringLiteral("HH"), 1);
    const QImage img = v.Pixmap().toImage();
    EXPECT_EQ(img.pixelColor(100, 80), QColor(255, 0, 0));
    // The text's ink lies right of and below (50, 30), not above it.
    int primaRiga = -1, ultimaRiga = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (img.pixelColor(x, y) == QColor(0, 0, 255)) {
                if (primaRiga < 0) primaRiga = y;
                ultimaRiga = y;
                EXPECT_GE(x, 50);
            }
    ASSERT_GE(primaRiga, 0) << "no text drawn";
    EXPECT_GE(primaRiga, 30);
    EXPECT_LE(ultimaRiga, 30 + 22);
    // The fore colour is given back after the text.
    EXPECT_EQ(v.ForeColor, 0);
}

TEST_F(OutputState, ScreenArcTurnsCounterClockwiseWithYUpwards) {
    SuperficieVideo v(200, 200);
    // x and y from -10 to 10, y upwards.
    v.ImpostaScaleLeft(-10);
    v.ImpostaScaleTop(10);
    v.ImpostaScaleWidth(20);
    v.ImpostaScaleHeight(-20);
    v.DrawWidth = 3;
    ImpostaUscita(1, QStringLiteral("VIDEO"), &v);
    ImpostaColore(1);
    PlottaArco(0, 0, 5, 0, 3.14159265358979 / 2, 1);  // first quadrant
    const QImage img = v.Pixmap().toImage();
    auto rosso = [&](double x, double y) {
        const QPointF p = v.InPixel(x, y);
        return img.pixelColor(static_cast<int>(p.x()), static_cast<int>(p.y())) == QColor(255, 0, 0);
    };
    const double d = 5 / std::sqrt(2.0);
    EXPECT_TRUE(rosso(d, d));     // 45 degrees: on the arc
    EXPECT_FALSE(rosso(d, -d));   // -45 degrees: not drawn
    EXPECT_FALSE(rosso(-d, d));   // 135 degrees: not drawn
    // A circle's radius follows the x scale: 5 units = 50 pixels.
    PlottaCerchio(0, 0, 5, 1);
    const QImage img2 = v.Pixmap().toImage();
    const QPointF basso = v.InPixel(0, -5);
    EXPECT_EQ(img2.pixelColor(static_cast<int>(basso.x()), static_cast<int>(basso.y())), QColor(255, 0, 0));
}

// The screen may hold thin lines back and send them together; what ends up
// in the pixels must be what drawing each primitive at once gives.
// A black screen in pixel units as the target.
static void SchermoNero(SuperficieVideo& v) {
    v.BackColor = 0;
    v.Cls();
    v.ImpostaScaleMode(ScalaPixel);
    ImpostaUscita(1, QStringLiteral("VIDEO"), &v);
    ImpostaYorigine(0);
}

TEST_F(OutputState, ScreenPixelsFollowTheDrawingOrderAcrossColours) {
    SuperficieVideo v(60, 40);
    SchermoNero(v);

    QImage atteso(60, 40, QImage::Format_RGB32);
    atteso.fill(Qt::black);
    QPainter p(&atteso);
    const auto linea = [&](QColor c, int w, double x1, double y1, double x2, double y2) {
        p.setPen(QPen(c, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    };
    const QColor rosso(255, 0, 0), blu(0, 0, 255), verde(0, 255, 0);

    ImpostaColore(1);
    PlottaLinea(5, 20, 55, 20, 1);
    linea(rosso, 1, 5, 20, 55, 20);
    ImpostaColore(5);
    PlottaLinea(30, 2, 30, 38, 1);  // crosses the red line
    linea(blu, 1, 30, 2, 30, 38);
    ImpostaColore(1);
    PlottaPolilinea(3, Vettore<double>{20, 40, 40}, Vettore<double>{10, 10, 30}, 1);  // crosses the blue one
    linea(rosso, 1, 20, 10, 40, 10);
    linea(rosso, 1, 40, 10, 40, 30);
    v.BoxPieno(22, 6, 28, 14, 0xFF00);  // green over the red polyline just drawn
    p.fillRect(QRectF(QPointF(22, 6), QPointF(28, 14)).normalized(), verde);
    RettangoloPieno(36, 26, 44, 34);  // a box over the red polyline's end
    p.fillRect(QRectF(QPointF(36, 26), QPointF(44, 34)).normalized(), rosso);
    ImpostaColore(3);
    v.BoxPieno(8, 14, 14, 24, 0xFF00);  // green over the first red line
    p.fillRect(QRectF(QPointF(8, 14), QPointF(14, 24)).normalized(), verde);
    ImpostaColore(5);
    PlottaLinee(2, Vettore<double>{-20, 50}, Vettore<double>{35, 5}, Vettore<double>{90, 50},
                Vettore<double>{35, 5}, 1);  // beyond both edges, and one of no length
    linea(blu, 1, -20, 35, 90, 35);
    p.setPen(QPen(blu, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPoint(QPointF(50, 5));
    ImpostaSpessore(2);
    ImpostaColore(1);
    PlottaLinea(10, 30, 25, 38, 1);  // a wide line over the blue one
    linea(rosso, 2, 10, 30, 25, 38);
    p.end();

    const QImage img = v.Pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(img.pixelColor(30, 20), blu);
    EXPECT_EQ(img.pixelColor(30, 10), rosso);
    EXPECT_EQ(img.pixelColor(10, 20), verde);
    EXPECT_EQ(img.pixelColor(25, 10), verde);
    EXPECT_EQ(img.pixelColor(0, 35), blu);
    EXPECT_EQ(img.pixelColor(59, 35), blu);
    EXPECT_EQ(img.pixelColor(50, 5), blu);
    int diversi = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) diversi += img.pixel(x, y) != atteso.pixel(x, y);
    EXPECT_EQ(diversi, 0);
}

TEST_F(OutputState, ScreenLinesHeldBackReachTheImageOrGoWithTheClear) {
    SuperficieVideo v(20, 20);
    SchermoNero(v);
    ImpostaColore(1);
    PlottaLinea(2, 5, 18, 5, 1);
    EXPECT_EQ(v.Pixmap().toImage().pixelColor(10, 5), QColor(255, 0, 0));
    PlottaLinea(2, 12, 18, 12, 1);
    v.Cls();
    EXPECT_EQ(v.Pixmap().toImage().pixelColor(10, 12), QColor(0, 0, 0));
    // Lines of thousands of primitives all arrive.
    for (int k = 0; k < 10000; ++k) PlottaLinea(1, 1 + k % 18, 19, 1 + k % 18, 1);
    const QImage img = v.Pixmap().toImage();
    for (int y = 1; y <= 18; ++y) EXPECT_EQ(img.pixelColor(10, y), QColor(255, 0, 0)) << y;
}
