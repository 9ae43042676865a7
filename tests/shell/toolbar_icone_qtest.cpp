// The main window's toolbars show pictures with their captions as tool tips.
#include "shell/IconeToolbar.h"
#include "shell/MDIFormMain.h"

#include "MessaggiRegistrati.h"

#include <QImage>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace brumak;

class ToolbarIconeTest : public QObject {
    Q_OBJECT

    static bool Vuota(const QImage& im) {
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                if (qAlpha(im.pixel(x, y)) != 0) return false;
        return true;
    }

private slots:
    void everyButtonShowsAPictureAndItsCaption() {
        test::MessaggiRegistrati msg;
        MDIFormMain w;
        QHash<QString, QImage> immagini;
        int pulsanti = 0;
        for (const char* nome : {"ToolbarUp", "ToolbarSx"}) {
            auto* barra = w.findChild<QToolBar*>(QString::fromLatin1(nome));
            QVERIFY(barra);
            QCOMPARE(barra->toolButtonStyle(), Qt::ToolButtonIconOnly);
            for (QAction* a : barra->actions()) {
                if (a->isSeparator()) continue;
                ++pulsanti;
                const QString chiave = a->objectName();
                QVERIFY2(!a->icon().isNull(), qPrintable(chiave));
                const QImage im = a->icon().pixmap(24, 24).toImage();
                QVERIFY2(!im.isNull() && !Vuota(im), qPrintable(chiave));
                // The caption is what the user reads: as tool tip, and in the
                // menu of a toolbar too short for all its buttons.
                QVERIFY2(!a->toolTip().isEmpty(), qPrintable(chiave));
                QCOMPARE(a->text(), a->toolTip());
                auto* tasto = qobject_cast<QToolButton*>(barra->widgetForAction(a));
                QVERIFY2(tasto, qPrintable(chiave));
                QCOMPARE(tasto->toolButtonStyle(), Qt::ToolButtonIconOnly);
                // The program's own picture, whatever the desktop theme offers.
                const QImage propria = IconaPropria(chiave).pixmap(24, 24).toImage();
                QVERIFY2(!propria.isNull() && !Vuota(propria), qPrintable(chiave));
                immagini.insert(chiave, propria);
            }
        }
        QCOMPARE(pulsanti, 21 + 7);
        QCOMPARE(w.Pulsante("ToolbarUp", "ZoomIn")->toolTip(), QStringLiteral("Zoom In Window F6"));
        QCOMPARE(w.Pulsante("ToolbarSx", "NdAttrib")->toolTip(), QStringLiteral("Toggle Node Attributes"));
        // No two buttons look alike.
        const QStringList chiavi = immagini.keys();
        for (int i = 0; i < chiavi.size(); ++i)
            for (int j = i + 1; j < chiavi.size(); ++j)
                QVERIFY2(immagini.value(chiavi[i]) != immagini.value(chiavi[j]),
                         qPrintable(chiavi[i] + " " + chiavi[j]));
        // Sharp at any size and dimmed when disabled.
        const QIcon icona = IconaPropria(QStringLiteral("Beam"));
        QCOMPARE(icona.pixmap(48, 48).size(), QSize(48, 48));
        QVERIFY(icona.pixmap(QSize(24, 24), QIcon::Disabled).toImage() != icona.pixmap(24, 24).toImage());
        QVERIFY(IconaPulsante(QStringLiteral("NoSuchKey")).isNull());
    }
};

QTEST_MAIN(ToolbarIconeTest)
#include "toolbar_icone_qtest.moc"
