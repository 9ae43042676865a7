#pragma once
// Fixture of the result-display tests: a fake shell whose toolbar buttons
// the test sets and reads back, recorded messages, and a clean model.

#include "MessaggiRegistrati.h"
#include "common/Shell.h"
#include "graphics/Disegno.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"

#include <QHash>

#include <gtest/gtest.h>

namespace brumak::test {

class ShellRisultati : public InterfacciaShell {
public:
    int ValorePulsante(const QString& toolbar, const QString& chiave) const override {
        return pulsanti.value(toolbar + QLatin1Char('/') + chiave, 0);
    }
    void ImpostaPulsante(const QString& toolbar, const QString& chiave, int valore) override {
        pulsanti[toolbar + QLatin1Char('/') + chiave] = valore;
    }
    void Ridisegna() override { ++ridisegni; }
    int Valore(const QString& toolbar, const QString& chiave) const { return ValorePulsante(toolbar, chiave); }

    QHash<QString, int> pulsanti;
    int ridisegni = 0;
};

class ScenaRisultati : public ::testing::Test {
protected:
    void SetUp() override {
        Azzera();
        InstallaShell(&shell);
    }
    void TearDown() override {
        InstallaShell(nullptr);
        Azzera();
    }
    static void Azzera() {
        AzzeraCollezioniModello();
        ListaProperties().Clear();
        Stato().Azzera();
        Stato().AzzeraContatoriModello();
        Stato().ImpostaLoadCaseIniziale();
        AzzeraStatoDisegno();
    }
    ShellRisultati shell;
    MessaggiRegistrati msg;
};

} // namespace brumak::test
