#pragma once
// What every fuzz target needs: a Qt application object, message boxes that
// answer at once (No to a question, so that no retry goes on for ever), and
// a scratch folder for readers that open a path.

#include "common/Messaggi.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace brumak::fuzz {

class MessaggiMuti : public ServizioMessaggi {
public:
    int MsgBox(const QString&, int stile, const QString&) override {
        switch (stile & 7) {
        case vbYesNo:
        case vbYesNoCancel: return vbNo;
        case vbOKCancel:
        case vbRetryCancel: return vbCancel;
        case vbAbortRetryIgnore: return vbAbort;
        default: return vbOK;
        }
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

inline void Inizializza(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    static MessaggiMuti messaggi;
    InstallaServizioMessaggi(&messaggi);
}

// A folder of this process for the file a reader must open by name.
inline QDir& Cartella() {
    static QTemporaryDir dir;
    static QDir d(dir.path());
    return d;
}

} // namespace brumak::fuzz
