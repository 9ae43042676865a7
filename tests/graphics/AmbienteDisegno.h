#pragma once
// Test fixture of the drawing tests: a clean output state, no CAD objects,
// ZeroMaxDimen 1e-6, and a recording surface as the screen.

#include "graphics/Autocad.h"
#include "graphics/DestinazioneRegistrata.h"
#include "graphics/Disegno.h"
#include "graphics/Geometria.h"

#include <gtest/gtest.h>

namespace brumak::test {

class AmbienteDisegno : public ::testing::Test {
protected:
    void SetUp() override {
        AzzeraStatoDisegno();
        AzzeraAutocad();
        ImpostaZeroMaxDimen(1e-6);
    }
    void TearDown() override {
        AzzeraStatoDisegno();
        AzzeraAutocad();
        InstallaApritoreCad(nullptr);
    }
    // World coordinates drawn unchanged on the recorder as the screen.
    void SulRegistratore() {
        ImpostaUscita(1, QStringLiteral("VIDEO"), &reg);
        ImpostaYorigine(0);
    }
    DestinazioneRegistrata reg;
};

} // namespace brumak::test
