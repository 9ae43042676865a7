// The drawing window on screen: a portal drawn before and after a linear
// static solve, grabbed as images (saved in the test's temporary folder as
// portale-modello.png and portale-risultati.png); after the solve the
// moment diagram and the deformed shape appear in their colours, and not
// before the scale and the diagrams are set. Members of any property show on
// every background.

#include "common/Shell.h"
#include "common/Unita.h"
#include "graphics/Disegno.h"
#include "model/AzzeraModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "shell/FrmPlotta.h"
#include "solver/Analisi.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace brumak;

namespace {

class ShellFinta : public InterfacciaShell {
public:
    int ValorePulsante(const QString& toolbar, const QString& chiave) const override {
        return toolbar == QLatin1String("ToolbarSx") && premuti.contains(chiave) ? 1 : 0;
    }
    QStringList premuti{QStringLiteral("Beam"), QStringLiteral("Nodi"), QStringLiteral("NdAttrib"),
                        QStringLiteral("ElAttrib")};
};

// Pixels of one colour inside a rectangle of the image.
int Conta(const QImage& img, const QRect& r, QColor c) {
    int n = 0;
    for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), img.height() - 1); ++y)
        for (int x = std::max(r.left(), 0); x <= std::min(r.right(), img.width() - 1); ++x)
            if (img.pixelColor(x, y).rgb() == c.rgb()) ++n;
    return n;
}

// The drawing window shown at 800 x 600 and zoomed to the whole model;
// false when it never showed.
bool MostraTutto(FrmPlotta& f) {
    f.resize(800, 600);
    f.show();
    if (!QTest::qWaitForWindowExposed(&f)) return false;
    Stato().DisegnoPronto = -1;
    f.ZoomF3();
    return true;
}

} // namespace

class DisegnoFinestraTest : public QObject {
    Q_OBJECT
    QTemporaryDir cartella_;

private slots:
    void initTestCase() { QVERIFY(cartella_.isValid()); }
    void portalBeforeAndAfterTheSolve();
    void nodalMassesAreBlueDiscs();
    void membersOfEveryPropertyShowOnTheBackground();
};

void DisegnoFinestraTest::portalBeforeAndAfterTheSolve() {
    ShellFinta shell;
    InstallaShell(&shell);
    test::AzzeraModelloProva({.disegno = false});
    auto& s = Stato();
    s.SolutoreInterno = true;
    s.AccLoadCases.ReDim(1, 1, 1, 2);
    UnitaDefault();

    auto p = std::make_shared<Property>();
    p->iProp = 4;
    p->E = 210e9;
    p->Area = 1e-2;
    p->Jota = 8e-5;
    ListaProperties().Add(p, QStringLiteral("4"));
    const double coord[4][2] = {{0, 0}, {0, 4}, {6, 4}, {6, 0}};
    for (int k = 0; k < 4; ++k) {
        auto n = std::make_shared<Nodo>();
        n->iNodo = k + 1;
        n->x = coord[k][0];
        n->y = coord[k][1];
        if (k == 0 || k == 3) n->Dx = n->Dy = n->r = 1;
        ListaNodi().Add(n);
    }
    for (auto [i, j] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{4, 3}}) {
        auto e = std::make_shared<Elemento>();
        e->iElemento = ListaElementi().Count() + 1;
        e->iStart = i;
        e->iEnd = j;
        e->iProperty = 4;
        ListaElementi().Add(e);
    }
    ListaElementi().Item(2)->qEle(3, -20e3);
    ListaElementi().Item(2)->qEle(4, -20e3);
    ListaNodi().Item(2)->Carico(1).Fx = 30e3;

    FrmPlotta f;
    QVERIFY(MostraTutto(f));
    const QImage prima = f.grab().toImage();
    const QString cartella = cartella_.path();
    QVERIFY(prima.save(cartella + QStringLiteral("/portale-modello.png")));
    const QColor rosso(255, 0, 0), magenta(255, 0, 255), ciano(0, 255, 255);
    QVERIFY(Conta(prima, prima.rect(), ciano) > 100);   // the members
    QCOMPARE(Conta(prima, prima.rect(), rosso), 0);     // no diagram in model mode

    s.TipoAnalisi = 0;
    EseguiAnalisi();
    QCOMPARE(s.AnalisiFallita, 0);
    s.ModoRisultati = -1;
    s.iResultsCase = s.iLoadCase = 1;
    // Until the scale and the diagrams are set (both empty until their
    // dialogs' first OK) the results change nothing on the drawing.
    f.PlottaBrumak();
    const QImage inAttesa = f.grab().toImage();
    QCOMPARE(Conta(inAttesa, inAttesa.rect(), rosso), 0);
    QCOMPARE(inAttesa, prima);
    s.ScalaDeformataImp(1) = QStringLiteral("Percent");
    s.ScalaDeformataImp(2) = 10;
    s.ImpostazioniDiagrammi(1) = 1;
    s.ImpostazioniDiagrammi(4) = 8;
    s.ImpostazioniDiagrammi(5) = 6;
    s.ImpostazioniDiagrammi(6) = 2;
    f.PlottaBrumak();
    const QImage dopo = f.grab().toImage();
    QVERIFY(dopo.save(cartella + QStringLiteral("/portale-risultati.png")));
    QVERIFY(Conta(dopo, dopo.rect(), magenta) > 50);  // the deformed shape

    // Moment-diagram pixels along every member: the model fills the middle
    // 80 % of the window, 6 m wide and 4 m high with equal scales.
    const double scala = std::min(0.8 * 800 / 6.0, 0.8 * 600 / 4.0);
    const double x0 = 400 - 3 * scala, y0 = 300 + 2 * scala; // model (0, 0)
    const auto px = [&](double x, double y) { return QPoint(int(x0 + x * scala), int(y0 - y * scala)); };
    const int margine = int(0.1 * 6 * scala) + 5;
    const QRect colonna1 = QRect(px(0, 4), px(0, 0)).normalized().adjusted(-margine, 0, margine, 0);
    const QRect trave = QRect(px(0, 4), px(6, 4)).normalized().adjusted(0, -margine, 0, margine);
    const QRect colonna2 = QRect(px(6, 4), px(6, 0)).normalized().adjusted(-margine, 0, margine, 0);
    QVERIFY(Conta(dopo, colonna1, rosso) > 20);
    QVERIFY(Conta(dopo, trave, rosso) > 20);
    QVERIFY(Conta(dopo, colonna2, rosso) > 20);

    // Uncovering the window repaints the kept image without a redraw.
    f.update();
    QTest::qWait(10);
    QCOMPARE(f.grab().toImage(), dopo);

    InstallaShell(nullptr);
    AzzeraCollezioniModello();
    ListaProperties().Clear();
}

// Two nodes with masses 4 and 1: discs of radius 2/3 of the text height and
// half that, filled blue inside (not only their outline) on the screen.
void DisegnoFinestraTest::nodalMassesAreBlueDiscs() {
    ShellFinta shell;
    shell.premuti = {QStringLiteral("NdAttrib")};  // masses without the node marks over them
    InstallaShell(&shell);
    test::AzzeraModelloProva({.disegno = false});
    auto& s = Stato();
    UnitaDefault();
    for (int k = 0; k < 2; ++k) {
        auto n = std::make_shared<Nodo>();
        n->iNodo = k + 1;
        n->x = 10.0 * k;
        n->MassX = k == 0 ? 4 : 1;
        ListaNodi().Add(n);
    }
    FrmPlotta f;
    QVERIFY(MostraTutto(f));
    const QImage img = f.grab().toImage();
    const QColor blu(0, 0, 255);
    auto& v = f.Superficie();
    const double r = 2 * s.AltezzaTesto / 3;
    const double rPixel = v.InPixel(r, 0).x() - v.InPixel(0, 0).x();
    QVERIFY(rPixel > 4);
    // Points at 60 % of the radius: inside the disc, clear of the outline.
    for (const auto& [cx, raggio] : {std::pair{0.0, r}, std::pair{10.0, r / 2}}) {
        const QPointF c = v.InPixel(cx, 0);
        const double d = 0.6 * raggio * rPixel / r;
        for (const QPointF p : {c + QPointF(d, 0), c - QPointF(d, 0), c + QPointF(0, d), c - QPointF(0, d)})
            QCOMPARE(img.pixelColor(p.toPoint()), blu);
    }
    QCOMPARE(v.FillStyle, int(RiempimentoTrasparente));

    InstallaShell(nullptr);
    AzzeraCollezioniModello();
}

// Members of properties 9 and 12 (black in the colour table) and 8 (grey),
// one above the other, on each background of View > BackColor: each shows
// in a colour other than the background's along its middle.
void DisegnoFinestraTest::membersOfEveryPropertyShowOnTheBackground() {
    ShellFinta shell;
    shell.premuti = {QStringLiteral("Beam")};
    InstallaShell(&shell);
    test::AzzeraModelloProva({.disegno = false});
    auto& s = Stato();
    UnitaDefault();
    const int proprieta[] = {9, 12, 8};
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 2; ++i) {
            auto n = std::make_shared<Nodo>();
            n->iNodo = ListaNodi().Count() + 1;
            n->x = 6.0 * i;
            n->y = 2.0 * k;
            ListaNodi().Add(n);
        }
        auto e = std::make_shared<Elemento>();
        e->iElemento = k + 1;
        e->iStart = 2 * k + 1;
        e->iEnd = 2 * k + 2;
        e->iProperty = proprieta[k];
        ListaElementi().Add(e);
    }
    FrmPlotta f;
    QVERIFY(MostraTutto(f));
    const QString cartella = cartella_.path();
    for (int sfondo : {7, 8, 0, -1}) {
        s.ColoreSfondo = sfondo;
        f.InizializzaForm();
        f.PlottaBrumak();
        const QImage img = f.grab().toImage();
        QVERIFY(img.save(cartella + QStringLiteral("/membri-sfondo%1.png").arg(sfondo)));
        const std::int32_t rgb = ColoreRGB(sfondo < 0 ? 0 : sfondo);
        const QColor fondo(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
        QCOMPARE(img.pixelColor(5, 5), fondo);
        for (int k = 0; k < 3; ++k) {
            // The middle two thirds of the member, a few pixels either side of it.
            const QPoint a = f.InPixel(1, 2.0 * k).toPoint(), b = f.InPixel(5, 2.0 * k).toPoint();
            const QRect fascia = QRect(a, b).normalized().adjusted(0, -3, 0, 3);
            const int tutti = fascia.width() * fascia.height();
            QVERIFY2(tutti - Conta(img, fascia, fondo) > fascia.width(),
                     qPrintable(QStringLiteral("property %1, background %2").arg(proprieta[k]).arg(sfondo)));
        }
    }
    s.ColoreSfondo = 7;
    InstallaShell(nullptr);
    AzzeraCollezioniModello();
}

QTEST_MAIN(DisegnoFinestraTest)
#include "disegno_finestra_qtest.moc"
