/*
 * Logs each message box or input prompt in registro, then answers from the matching queue or, once
 * that is empty, with a default, so no call waits for a user.
 */
#include "MessaggiRegistrati.h"

namespace brumak::test {

MessaggiRegistrati::MessaggiRegistrati() { precedente_ = InstallaServizioMessaggi(this); }
// Puts back the service saved at construction, so nested instances must go in reverse order.
MessaggiRegistrati::~MessaggiRegistrati() { InstallaServizioMessaggi(precedente_); }

int MessaggiRegistrati::MsgBox(const QString& testo, int stile, const QString& titolo) {
    registro.push_back({testo, stile, titolo, false});
    if (!risposte.empty()) {
        int r = risposte.front();
        risposte.pop_front();
        return r;
    }
    // The low three bits pick the button set, whatever icon is added: 36 & 7 = 4, vbYesNo.
    switch (stile & 7) {
    case vbYesNo: case vbYesNoCancel: return vbYes;
    case vbRetryCancel: return vbRetry;
    case vbAbortRetryIgnore: return vbAbort;
    default: return vbOK;
    }
}

std::optional<QString> MessaggiRegistrati::InputBox(const QString& domanda, const QString& titolo,
                                                    const QString& predefinito) {
    registro.push_back({domanda, 0, titolo, true});
    if (!testi.empty()) {
        // A queued nullopt is returned as such, not replaced by predefinito.
        auto t = testi.front();
        testi.pop_front();
        return t;
    }
    return predefinito;
}

QStringList MessaggiRegistrati::Testi() const {
    QStringList l;
    for (auto& m : registro) l << m.testo;
    return l;
}

// Counts exact, case-sensitive matches, input prompts included.
int MessaggiRegistrati::Conta(const QString& testo) const {
    int n = 0;
    for (auto& m : registro) n += (m.testo == testo);
    return n;
}

bool MessaggiRegistrati::Contiene(const QString& parte) const {
    for (auto& m : registro)
        if (m.testo.contains(parte)) return true;
    return false;
}

} // namespace brumak::test
