#pragma once
// What every fuzz target needs: a Qt application object, message boxes that
// answer at once (No to a question, so that no retry goes on for ever), a
// scratch folder for readers that open a path, and the longest input the
// target reads.

#include "common/Messaggi.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// libFuzzer reads its options after LLVMFuzzerInitialize: unless the command
// line gives -max_len, the target's own (BRUMAK_FUZZ_MAX_LEN, set in the
// build long enough for its longest seed, which the build checks) is added,
// so that no seed is cut short.
inline void LunghezzaMassima(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if (std::string_view((*argv)[i]).starts_with("-max_len=")) return;
    static std::string opzione = "-max_len=" + std::to_string(BRUMAK_FUZZ_MAX_LEN);
    static std::vector<char*> argomenti(*argv, *argv + *argc);
    argomenti.push_back(opzione.data());
    argomenti.push_back(nullptr);
    *argv = argomenti.data();
    ++*argc;
}

inline void Inizializza(int* argc, char*** argv) {
    LunghezzaMassima(argc, argv);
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
