#pragma once
// Common set-up of the plane-geometry tests: the module tolerance holds 1e-6
// during each test and its earlier value comes back afterwards; every message
// box is recorded.
#include "support/MessaggiRegistrati.h"
#include "common/Vettore.h"
#include "graphics/Geometria.h"

#include <gtest/gtest.h>

namespace brumak::test {

class GeometriaTest : public ::testing::Test {
protected:
    void SetUp() override {
        zeroPrima_ = ZeroMaxDimen;
        ImpostaZeroMaxDimen(1e-6);
    }
    void TearDown() override { ImpostaZeroMaxDimen(zeroPrima_); }

    static Vettore<double> V(std::initializer_list<double> v) { return Vettore<double>(v); }

    MessaggiRegistrati msg;

private:
    double zeroPrima_ = 0;
};

} // namespace brumak::test
