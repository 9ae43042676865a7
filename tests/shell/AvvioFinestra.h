#pragma once
// The main window loaded as at program start with no file named (what it
// says while starting is recorded apart from the messages a test checks),
// and a model opened in it.

#include "DialoghiFinti.h"
#include "MessaggiRegistrati.h"
#include "shell/MDIFormMain.h"

#include <QFile>

namespace brumak::test {

inline void AvviaFinestra(MDIFormMain& w) {
    MessaggiRegistrati avvio;
    w.Carica({});
}

// `origine` copied as `percorso` (an older copy replaced) and opened through
// File > Open; false when it could not be copied.
inline bool ApriCopia(MDIFormMain& w, DialoghiFinti& dialoghi, const QString& origine, const QString& percorso) {
    QFile::remove(percorso);
    if (!QFile::copy(origine, percorso)) return false;
    dialoghi.risposte.push_back(percorso);
    w.FileOpen();
    return true;
}

} // namespace brumak::test
