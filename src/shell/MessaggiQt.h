#pragma once
#include "common/Messaggi.h"

namespace brumak {

// Message boxes and input boxes as Qt dialogs.
class MessaggiQt : public ServizioMessaggi {
public:
    int MsgBox(const QString& testo, int stile, const QString& titolo) override;
    std::optional<QString> InputBox(const QString& domanda, const QString& titolo,
                                    const QString& predefinito) override;
};

} // namespace brumak
