#pragma once
// The main window loaded as at program start with no file named; what it
// says while starting is recorded apart from the messages a test checks.

#include "MessaggiRegistrati.h"
#include "shell/MDIFormMain.h"

namespace brumak::test {

inline void AvviaFinestra(MDIFormMain& w) {
    MessaggiRegistrati avvio;
    w.Carica({});
}

} // namespace brumak::test
