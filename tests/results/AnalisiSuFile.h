#pragma once
// Fixture of the result tests that solve a model and go through its result
// file: the analysis model, named "Prova", in a temporary working folder.

#include "solver/ModelloAnalisi.h"

#include "common/Cartelle.h"
#include "model/StatoModello.h"
#include "results/FileRisultati.h"

#include <QDir>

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

    QString FileLsa() const { return QDir(cartella.path()).filePath(QStringLiteral("Prova.lsa")); }

    // Linear static, its file, and the file read back for analysis tipo.
    void Prepara(int tipo) {
        Risolvi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        ASSERT_EQ(Stato().AnalisiFallita, 0);
        Stato().TipoAnalisi = tipo;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, FileLsa());
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    }

    QTemporaryDir cartella;
};

} // namespace brumak::test
