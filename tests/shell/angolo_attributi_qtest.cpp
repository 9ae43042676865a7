// The attributes window opens with its frame's top right corner at the top
// right corner of the drawing area, clear of the menus, the toolbars and the
// load-case selector, kept on its owner's screen: on a first screen of
// 1600 x 1000 and a second of 1366 x 768 beside it, with the main window on
// either, at its top left corner or in its lower right part, as the program
// runs (the window guard installed), each page through the Attributes menu.
#include "model/AzzeraModello.h"
#include "results/PosizioneFinestra.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmAttributes.h"
#include "shell/MDIFormMain.h"

#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "MessaggiRegistrati.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace brumak;

namespace {

QByteArray Testo(const QRect& r) {
    return QByteArray::number(r.x()) + ',' + QByteArray::number(r.y()) + ' ' + QByteArray::number(r.width()) + 'x' +
           QByteArray::number(r.height());
}

} // namespace

class AngoloAttributiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::DialoghiFinti> dialoghi_;
    std::unique_ptr<MDIFormMain> main_;

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        InstallaFinestreNelloSchermo();
        const QList<QScreen*> schermi = QGuiApplication::screens();
        QCOMPARE(schermi.size(), 2);
        QCOMPARE(schermi.at(0)->availableGeometry(), QRect(0, 0, 1600, 1000));
        QCOMPARE(schermi.at(1)->availableGeometry(), QRect(1600, 0, 1366, 768));
        test::AzzeraModelloFinestra();
        dialoghi_ = std::make_unique<test::DialoghiFinti>();
        main_ = std::make_unique<MDIFormMain>();
        main_->show();
        test::AvviaFinestra(*main_);
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
        main_->FileNew();
    }
    void cleanupTestCase() {
        main_.reset();
        dialoghi_.reset();
    }

    void everyPageOpensAtTheDrawingsTopRight() {
        const struct {
            const char* menu;
            int indice;
            const char* pagina;
        } voci[] = {{"mnuNodeItem", 0, "Node Restraints"},     {"mnuNodeItem", 2, "Node Force"},
                    {"mnuNodeItem", 4, "Node Translational Mass"}, {"mnuBeamItem", 0, "Beam Property Type"},
                    {"mnuBeamItem", 2, "End Release"},          {"mnuBeamItem", 4, "Distributed Load"},
                    {"mnuBeamItem", 6, "Temperature"}};
        const QList<QScreen*> schermi = QGuiApplication::screens();
        for (int s = 1; s >= 0; --s) {
            const QRect area = schermi.at(s)->availableGeometry();
            // The main window at the screen's corner, then in its lower right part.
            for (const QPoint& posto : {area.topLeft(), area.center()}) {
                main_->move(posto);
                QApplication::processEvents();
                QCOMPARE(main_->screen(), schermi.at(s));
                const QWidget* disegno = main_->centralWidget();
                const QRect sopra(disegno->mapToGlobal(QPoint()), disegno->size());
                for (const auto& v : voci) {
                    const QByteArray nome = QByteArray(v.pagina) + " on screen " + QByteArray::number(s + 1) +
                                            ", main window at " + Testo(QRect(posto, QSize()));
                    main_->Voce(QString::fromLatin1(v.menu), v.indice)->trigger();
                    QWidget* f = FormStrumenti();
                    QVERIFY2(qobject_cast<FrmAttributes*>(f), nome);
                    QVERIFY2(QTest::qWaitForWindowExposed(f), nome);
                    const QRect cornice = f->frameGeometry();
                    QRect voluta(QPoint(), cornice.size());
                    voluta.moveTopRight(sopra.topRight());
                    QVERIFY2(cornice == CorniceNelloSchermo(voluta, area), nome + ": frame " + Testo(cornice));
                    QVERIFY2(area.contains(cornice), nome + ": frame " + Testo(cornice));
                    // Where the drawing is on the screen, the window is over it.
                    if (area.contains(sopra)) QVERIFY2(sopra.contains(cornice), nome + ": frame " + Testo(cornice));
                    f->close();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                }
            }
        }
    }
};

// Two screens side by side for the offscreen platform.
int main(int argc, char** argv) {
    QTemporaryDir cartella;
    const QString configurazione = cartella.filePath(QStringLiteral("schermi.json"));
    {
        QFile f(configurazione);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(R"({"screens": [
            {"name": "S1", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "S2", "x": 1600, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configurazione.toLocal8Bit());
    QApplication app(argc, argv);
    AngoloAttributiTest prova;
    return QTest::qExec(&prova, argc, argv);
}

#include "angolo_attributi_qtest.moc"
