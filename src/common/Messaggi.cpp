/*
 * Routes message and input boxes to whichever service the pointer corrente holds. It starts at a
 * built-in service that shows nothing and answers at once, and is never null, so the free
 * functions call through it without a test.
 */
#include "common/Messaggi.h"

namespace brumak {

namespace {
class MessaggiSilenziosi : public ServizioMessaggi {
public:
    int MsgBox(const QString&, int stile, const QString&) override {
        // The low three bits hold the buttons: vbYesNo + vbCritical is 20, and 20 & 7 gives 4,
        // vbYesNo again.
        switch (stile & 7) {
        case vbYesNo: case vbYesNoCancel: return vbYes;
        case vbRetryCancel: return vbRetry;
        case vbAbortRetryIgnore: return vbAbort;
        default: return vbOK;
        }
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString& predefinito) override {
        return predefinito;
    }
};
MessaggiSilenziosi silenziosi;
ServizioMessaggi* corrente = &silenziosi;
} // namespace

ServizioMessaggi& Messaggi() { return *corrente; }

ServizioMessaggi* InstallaServizioMessaggi(ServizioMessaggi* s) {
    ServizioMessaggi* prima = corrente;
    corrente = s ? s : &silenziosi;
    // The silent service is reported as nullptr, so the result can be handed back to this function
    // later to restore what was there.
    return prima == &silenziosi ? nullptr : prima;
}

int MsgBox(const QString& testo, int stile, const QString& titolo) {
    return corrente->MsgBox(testo, stile, titolo);
}

std::optional<QString> InputBox(const QString& domanda, const QString& titolo, const QString& predefinito) {
    return corrente->InputBox(domanda, titolo, predefinito);
}

} // namespace brumak
