#pragma once
// Start-up state for the spectra tests: model state and NTC block reset,
// "." decimals, messages recorded.
#include "Fixtures.h"
#include "MessaggiRegistrati.h"
#include "common/NumeriRegionali.h"
#include "model/SpettroNTCRecord.h"
#include "model/StatoModello.h"
#include "spectra/NTC.h"

#include <QDir>
#include <gtest/gtest.h>

namespace brumak::test {

// Folder of the built program, where the hazard data files are made.
inline QString CartellaBin() { return QStringLiteral(BRUMAK_BIN); }

class AmbienteSpettri : public ::testing::Test {
protected:
    void SetUp() override {
        Stato().Azzera();
        SpettroNTC().Azzera();
        CalcoliNTC() = ValoriNTC();
    }
    MessaggiRegistrati msg;
};

// Relative closeness for values checked to the five figures.
inline void Vicino(double atteso, double v, double rel = 1e-4) {
    EXPECT_NEAR(v, atteso, std::abs(atteso) * rel) << "expected " << atteso;
}

} // namespace brumak::test
