#include "nonlinear/AttesaSolutore.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <sys/types.h>

namespace brumak {

namespace {
FunzioneAttesaSolutore& Installata() {
    static FunzioneAttesaSolutore f;
    return f;
}

// Waits up to ms for the process to end, keeping the interface painted.
bool AttendiFine(QProcess& processo, int ms) {
    if (processo.state() == QProcess::NotRunning) return true;
    QEventLoop attesa;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &attesa, &QEventLoop::quit);
    QObject::connect(&processo, &QProcess::finished, &attesa, &QEventLoop::quit);
    limite.start(ms);
    if (processo.state() != QProcess::NotRunning) attesa.exec(QEventLoop::ExcludeUserInputEvents);
    return processo.state() == QProcess::NotRunning;
}

// Sends a signal to the process's group (its own, set when it was started),
// or to the process alone when it leads none.
void Segnala(QProcess& processo, int segnale) {
    const qint64 pid = processo.processId();
    if (pid <= 0) return;
    if (::getpgid(static_cast<pid_t>(pid)) == static_cast<pid_t>(pid)) ::kill(-static_cast<pid_t>(pid), segnale);
    else ::kill(static_cast<pid_t>(pid), segnale);
}
} // namespace

void InstallaAttesaSolutore(FunzioneAttesaSolutore f) { Installata() = std::move(f); }

bool AttendiSolutore(QProcess& processo) {
    if (Installata()) return Installata()(processo);
    if (processo.state() != QProcess::NotRunning) processo.waitForFinished(-1);
    return true;
}

void InterrompiSolutore(QProcess& processo, int graziaMs) {
    if (processo.state() == QProcess::NotRunning) return;
    Segnala(processo, SIGTERM);
    if (AttendiFine(processo, graziaMs)) return;
    Segnala(processo, SIGKILL);
    if (!AttendiFine(processo, graziaMs)) processo.waitForFinished(-1);
}

} // namespace brumak
