#pragma once
// Fixture of the result tests that solve a model and go through its result
// file: the analysis model, named "Prova", in a temporary working folder.

#include "solver/ModelloAnalisi.h"

#include "common/Cartelle.h"
#include "model/StatoModello.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brumak::test {

class AnalisiSuFile : public ModelloAnalisi {
protected:
    void SetUp() override {
        ModelloAnalisi::SetUp();
        ASSERT_TRUE(cartella.isValid());
        CartellaLavoro() = cartella.path();
        Stato().NomeModello = QStringLiteral("Prova");
    }
    void TearDown() override {
        CartellaLavoro().clear();
        ModelloAnalisi::TearDown();
    }

    QTemporaryDir cartella;
};

} // namespace brumak::test
