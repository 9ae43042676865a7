#pragma once
// A scripted stand-in for the file dialogs: every Open or Save dialog takes
// the next answer of the queue (nullopt: the user cancelled), installed for
// the lifetime of the object.
#include "common/DialoghiFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <deque>
#include <optional>

namespace brumak::test {

struct DialoghiFinti : ServizioDialoghiFile {
    std::deque<std::optional<QString>> risposte;
    DialoghiFinti() { InstallaDialoghiFile(this); }
    ~DialoghiFinti() override { InstallaDialoghiFile(nullptr); }
    std::optional<QString> prossima() {
        if (risposte.empty()) return std::nullopt;
        auto r = risposte.front();
        risposte.pop_front();
        return r;
    }
    std::optional<QString> ScegliFileDaAprire(const QString&, const QString&, const QString&, int) override {
        return prossima();
    }
    std::optional<QString> ScegliFileDaSalvare(const QString&, const QString&, const QString&, int, bool) override {
        return prossima();
    }
};

// The bytes of a file; empty when it cannot be read.
inline QByteArray Contenuto(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace brumak::test
