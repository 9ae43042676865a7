#pragma once
// A message service for tests: records every message and answers from a script.

#include "common/Messaggi.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace brumak::test {

struct Messaggio {
    QString testo;
    int stile = 0;
    QString titolo;
    bool inputBox = false;
};

class MessaggiRegistrati : public ServizioMessaggi {
public:
    // Installs itself for its lifetime.
    MessaggiRegistrati();
    ~MessaggiRegistrati() override;

    int MsgBox(const QString& testo, int stile, const QString& titolo) override;
    std::optional<QString> InputBox(const QString& domanda, const QString& titolo,
                                    const QString& predefinito) override;

    // Answers used in order; without one a box answers OK / Yes and an input box its default.
    void Rispondi(int risposta) { risposte.push_back(risposta); }
    void RispondiTesto(std::optional<QString> t) { testi.push_back(std::move(t)); }

    QStringList Testi() const;
    int Conta(const QString& testo) const;
    bool Contiene(const QString& parte) const;

    std::vector<Messaggio> registro;
    std::deque<int> risposte;
    std::deque<std::optional<QString>> testi;

private:
    ServizioMessaggi* precedente_ = nullptr;
};

} // namespace brumak::test
