#include "nonlinear/AttesaSolutore.h"

#include <QProcess>

namespace brumak {

namespace {
FunzioneAttesaSolutore& Installata() {
    static FunzioneAttesaSolutore f;
    return f;
}
} // namespace

void InstallaAttesaSolutore(FunzioneAttesaSolutore f) { Installata() = std::move(f); }

bool AttendiSolutore(QProcess& processo) {
    if (Installata()) return Installata()(processo);
    if (processo.state() != QProcess::NotRunning) processo.waitForFinished(-1);
    return true;
}

} // namespace brumak
