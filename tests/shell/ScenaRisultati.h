#pragma once
// Fixture of the result-display tests: a fake shell whose toolbar buttons
// the test sets and reads back, recorded messages, and a clean model.

#include "MessaggiRegistrati.h"
#include "model/ModelloProva.h"

namespace brumak::test {

class ShellRisultati : public ShellConPulsanti {
public:
    void ImpostaPulsante(const QString& toolbar, const QString& chiave, int valore) override {
        pulsanti[toolbar + QLatin1Char('/') + chiave] = valore;
    }
    int Valore(const QString& toolbar, const QString& chiave) const { return ValorePulsante(toolbar, chiave); }
};

class ScenaRisultati : public ModelloVuoto<ShellRisultati> {
protected:
    MessaggiRegistrati msg;
};

} // namespace brumak::test
