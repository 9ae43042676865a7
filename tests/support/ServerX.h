#pragma once
// A real X server (Xvfb) with a window manager (openbox) for the few window
// tests that need what the offscreen platform cannot show: where a window
// manager puts a window's frame, the buttons it gives it and which window
// stands above which. The test binary starts the server, then runs itself as
// a child on it (platform xcb), so that it also runs inside the usual ctest
// run whose platform is offscreen. Frames are read with xwininfo and xprop
// (x11-utils) and keys typed with xdotool.
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <optional>

namespace brumak::test {

// Output of a short X tool, or nothing when it fails or has not finished in
// `secondi` (a bound for a tool that hangs, far above what a busy machine
// takes).
inline std::optional<QString> StrumentoX(const QString& programma, const QStringList& argomenti,
                                         const QString& display = {}, int secondi = 60) {
    QProcess p;
    if (!display.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        p.setProcessEnvironment(env);
    }
    p.start(programma, argomenti);
    if (!p.waitForFinished(secondi * 1000)) {
        p.kill();
        p.waitForFinished(1000);
        return std::nullopt;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The whole numbers of an xprop line "NAME(TYPE) = a, b, c"; empty when the
// property is not set.
inline QList<long long> NumeriProprieta(const QString& testo) {
    QList<long long> numeri;
    const qsizetype uguale = testo.indexOf(QLatin1Char('='));
    if (uguale < 0) return numeri;
    static const QRegularExpression numero(QStringLiteral("-?\\d+"));
    for (auto m = numero.globalMatch(testo.mid(uguale + 1)); m.hasNext();) numeri << m.next().captured().toLongLong();
    return numeri;
}

// A window as the X server and the window manager show it.
struct FinestraX {
    QRect cliente;           // client area, screen coordinates
    QRect cornice;           // with the frame the window manager drew
    bool incorniciata = false;  // the window manager has set its frame extents
    bool visibile = false;      // mapped and viewable
};

inline std::optional<FinestraX> LeggiFinestraX(unsigned long id) {
    const QString wid = QString::number(id);
    const auto info = StrumentoX(QStringLiteral("xwininfo"), {QStringLiteral("-id"), wid});
    const auto estensioni = StrumentoX(QStringLiteral("xprop"), {QStringLiteral("-id"), wid, QStringLiteral("_NET_FRAME_EXTENTS")});
    if (!info || !estensioni) return std::nullopt;
    auto campo = [&](const char* nome) {
        const QRegularExpression r(QString::fromLatin1(nome) + QStringLiteral(":\\s*(-?\\d+)"));
        const auto m = r.match(*info);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    FinestraX f;
    f.cliente = QRect(campo("Absolute upper-left X"), campo("Absolute upper-left Y"), campo("Width"), campo("Height"));
    f.visibile = info->contains(QStringLiteral("IsViewable"));
    const auto e = NumeriProprieta(*estensioni);  // left, right, top, bottom
    f.incorniciata = e.size() == 4;
    f.cornice = f.incorniciata ? f.cliente.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3])) : f.cliente;
    return f;
}

// The names of an atom-list property of a window (_NET_WM_ALLOWED_ACTIONS,
// _NET_WM_STATE).
inline QStringList AtomiX(unsigned long id, const QString& proprieta) {
    const auto t = StrumentoX(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id), proprieta});
    if (!t) return {};
    const qsizetype uguale = t->indexOf(QLatin1Char('='));
    if (uguale < 0) return {};
    QStringList atomi = t->mid(uguale + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& a : atomi) a = a.trimmed();
    return atomi;
}

// The client windows the window manager stacks, bottom first.
inline QList<unsigned long> PilaX() {
    QList<unsigned long> pila;
    const auto t = StrumentoX(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!t) return pila;
    static const QRegularExpression numero(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto m = numero.globalMatch(*t); m.hasNext();) pila << m.next().captured().toULong(nullptr, 16);
    return pila;
}

// The work area of the first desktop (the screen less panels).
inline QRect AreaLavoroX() {
    const auto t = StrumentoX(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    const auto n = t ? NumeriProprieta(*t) : QList<long long>();
    return n.size() >= 4 ? QRect(int(n[0]), int(n[1]), int(n[2]), int(n[3])) : QRect();
}

// Xvfb on a free display with one screen of the given size, and openbox on
// it; both stopped when the object goes.
class ServerX {
public:
    ServerX(int larghezza, int altezza) {
        for (const char* p : {"Xvfb", "openbox", "xprop", "xwininfo", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(p)).isEmpty()) {
                errore_ = QStringLiteral("%1 is missing: install the packages of scripts/packages (xvfb, openbox, "
                                         "x11-utils, xdotool)").arg(QString::fromLatin1(p));
                return;
            }
        // -displayfd picks a free display and writes its number on our pipe.
        xvfb_.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("%1x%2x24").arg(larghezza).arg(altezza), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!xvfb_.waitForStarted(5000)) {
            errore_ = QStringLiteral("Xvfb could not be started (package xvfb, listed in scripts/packages): ") +
                      xvfb_.errorString();
            return;
        }
        QByteArray numero;
        QDeadlineTimer limite(10000);
        while (!numero.contains('\n') && !limite.hasExpired() && xvfb_.state() == QProcess::Running) {
            xvfb_.waitForReadyRead(100);
            numero += xvfb_.readAllStandardOutput();
        }
        if (!numero.contains('\n')) {
            errore_ = QStringLiteral("Xvfb gave no display number in 10 s: ") +
                      QString::fromLocal8Bit(xvfb_.readAllStandardError().right(500));
            return;
        }
        display_ = QLatin1Char(':') + QString::fromLatin1(numero.trimmed());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        openbox_.setProcessEnvironment(env);
        openbox_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        openbox_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!openbox_.waitForStarted(5000)) {
            errore_ = QStringLiteral("openbox could not be started (package openbox, listed in scripts/packages): ") +
                      openbox_.errorString();
            return;
        }
        // Ready once it has announced itself on the root window and set the
        // work area there (the tests read it first).
        limite.setRemainingTime(10000);
        while (!limite.hasExpired()) {
            const auto t = StrumentoX(QStringLiteral("xprop"),
                                      {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK"),
                                       QStringLiteral("_NET_WORKAREA")}, display_);
            if (t && t->contains(QStringLiteral("window id")) && NumeriProprieta(t->section(QLatin1Char('\n'), 1)).size() >= 4)
                return;
            QThread::msleep(50);
        }
        errore_ = QStringLiteral("openbox did not start managing the display in 10 s");
    }

    ~ServerX() {
        for (QProcess* p : {&openbox_, &xvfb_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    bool Pronto() const { return errore_.isEmpty(); }
    QString Errore() const { return errore_; }
    QString Display() const { return display_; }

private:
    QProcess xvfb_, openbox_;
    QString display_, errore_;
};

// The test binary's main: the parent starts a server of each size and runs
// the binary again on it, the child (BRUMAK_SCHERMO_X set) runs the tests.
// Every child's output passes through; the result fails when a server does
// not start or a child fails or takes more than `secondi`.
template <class Prova>
int EseguiSuServerX(int argc, char** argv, const QList<QSize>& schermi, int secondi = 240) {
    if (!qEnvironmentVariableIsEmpty("BRUMAK_SCHERMO_X")) {
        QApplication app(argc, argv);
        Prova prova;
        return QTest::qExec(&prova, argc, argv);
    }
    QCoreApplication app(argc, argv);
    // A home of the run's own: the test data folders live under it, and
    // another run of the same test (a parallel build, another work tree)
    // must not empty them under this one.
    const QTemporaryDir casa;
    if (!casa.isValid()) {
        std::fprintf(stderr, "FAIL: no temporary folder for the tests' home\n");
        return 1;
    }
    int esito = 0;
    for (const QSize& s : schermi) {
        ServerX server(s.width(), s.height());
        if (!server.Pronto()) {
            std::fprintf(stderr, "FAIL: no X server of %dx%d: %s\n", s.width(), s.height(), qPrintable(server.Errore()));
            esito = 1;
            continue;
        }
        QProcess figlio;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), server.Display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("BRUMAK_SCHERMO_X"), QStringLiteral("%1x%2").arg(s.width()).arg(s.height()));
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        env.insert(QStringLiteral("HOME"), casa.path());
        figlio.setProcessEnvironment(env);
        figlio.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList argomenti;
        for (int i = 1; i < argc; ++i) argomenti << QString::fromLocal8Bit(argv[i]);
        std::printf("--- screen %dx%d on %s\n", s.width(), s.height(), qPrintable(server.Display()));
        std::fflush(stdout);
        figlio.start(QCoreApplication::applicationFilePath(), argomenti);
        if (!figlio.waitForFinished(secondi * 1000)) {
            std::fprintf(stderr, "FAIL: the tests on %dx%d took more than %d s\n", s.width(), s.height(), secondi);
            figlio.kill();
            figlio.waitForFinished(3000);
            esito = 1;
            continue;
        }
        if (figlio.exitStatus() != QProcess::NormalExit || figlio.exitCode() != 0) esito = 1;
    }
    return esito;
}

} // namespace brumak::test
