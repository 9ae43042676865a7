#pragma once
// Every message box, question and input box of the program goes through one
// service. The shell installs the Qt implementation at start-up; tests install
// a recorder that answers from a script. Style flags and answers keep the
// values the program has always used, so a message reads as it was written:
//   MsgBox("Error! Check model data", vbCritical)

#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace brumak {

// Buttons (low bits), icons, default button.
enum : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
// Answers.
enum : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

class ServizioMessaggi {
public:
    virtual ~ServizioMessaggi() = default;
    // Shows a message; returns the answer (vbOK, vbYes, ...).
    virtual int MsgBox(const QString& testo, int stile, const QString& titolo) = 0;
    // Asks for a text; std::nullopt when cancelled.
    virtual std::optional<QString> InputBox(const QString& domanda, const QString& titolo,
                                            const QString& predefinito) = 0;
};

// The installed service (a silent one that answers OK/Yes until the shell installs its own).
ServizioMessaggi& Messaggi();
// Installs s (not owned); nullptr goes back to the silent service. Returns the previous one.
ServizioMessaggi* InstallaServizioMessaggi(ServizioMessaggi* s);

// The usual calls, through the installed service.
int MsgBox(const QString& testo, int stile = vbOKOnly, const QString& titolo = QString());
std::optional<QString> InputBox(const QString& domanda, const QString& titolo = QString(),
                                const QString& predefinito = QString());

// While it lives, keeps the notices (messages that need no answer) for its
// owner to show later, or not at all; a message that needs an answer goes
// through at once.
class NotiziePerDopo : public ServizioMessaggi {
public:
    template <class Aggiungi>
    explicit NotiziePerDopo(Aggiungi aggiungi) : aggiungi_(std::move(aggiungi)), precedente_(&Messaggi()) {
        installato_ = InstallaServizioMessaggi(this);
    }
    ~NotiziePerDopo() override { InstallaServizioMessaggi(installato_); }
    NotiziePerDopo(const NotiziePerDopo&) = delete;
    NotiziePerDopo& operator=(const NotiziePerDopo&) = delete;

    int MsgBox(const QString& testo, int stile, const QString& titolo) override {
        if ((stile & 7) != vbOKOnly) return precedente_->MsgBox(testo, stile, titolo);
        aggiungi_(testo, stile, titolo);
        return vbOK;
    }
    std::optional<QString> InputBox(const QString& domanda, const QString& titolo,
                                    const QString& predefinito) override {
        return precedente_->InputBox(domanda, titolo, predefinito);
    }

private:
    std::function<void(const QString&, int, const QString&)> aggiungi_;
    ServizioMessaggi* precedente_;
    ServizioMessaggi* installato_ = nullptr;
};

// Caption of message boxes without a title.
inline const char* TitoloProgramma = "Brumak 2D";

} // namespace brumak
