#pragma once
// Fixture of the result tests that solve a model and go through its result
// file: the analysis model, named "Prova", in a temporary working folder.

#include "solver/ModelloAnalisi.h"

#include "Fixtures.h"

#include "common/Cartelle.h"
#include "model/FileModello.h"
#include "model/StatoModello.h"
#include "results/FileRisultati.h"

#include <QDir>
#include <QFile>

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

    // A model file of the fixtures opened as the user does, from a copy
    // named "Prova" in the working folder, for the internal solver.
    void ApriFixture(const QString& nome) {
        const QString copia = QDir(cartella.path()).filePath(QStringLiteral("Prova.bmk"));
        ASSERT_TRUE(QFile::copy(Fixture(nome), copia));
        ASSERT_TRUE(ApriModello(copia));
        CartellaLavoro() = cartella.path();
        Stato().NomeModello = QStringLiteral("Prova");
        Stato().SolutoreInterno = true;
    }

    QString FileLsa() const { return QDir(cartella.path()).filePath(QStringLiteral("Prova.lsa")); }

    // A frame described by hand (TelaioEsteso.h) as the program's model:
    // property k + 1 of section k, nodes and elements numbered as their
    // positions, the nodal loads as case 1.
    template <class Telaio>
    void CostruisciTelaio(const Telaio& t) {
        Azzera();
        Stato().NomeModello = QStringLiteral("Prova");
        Stato().SolutoreInterno = true;
        Stato().AccLoadCases.ReDim(1, Stato().nLoadCases, 1, 2);
        for (std::size_t k = 0; k < t.sezioni.size(); ++k) {
            const auto& z = t.sezioni[k];
            Sezione(static_cast<int>(k) + 1, z.E, z.A, z.J, z.truss ? 1 : 0)->Density = z.densita;
        }
        for (const auto& p : t.nodi) {
            auto nodo = Nodo(p.x, p.y, p.Dx, p.Dy, p.r);
            nodo->MassX = p.mx;
            nodo->MassY = p.my;
            if (p.Fx != 0 || p.Fy != 0) Carico(nodo, 1, p.Fx, p.Fy, 0);
        }
        for (const auto& a : t.aste) Elemento_(a.i + 1, a.j + 1, a.sezione + 1);
    }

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

    // Linear static, its file, then second order of the chosen case, which
    // must not fail; the messages are those of the second order alone.
    void SecondoOrdine() {
        Prepara(AnalisiSecondoOrdine);
        if (HasFatalFailure()) return;
        msg.registro.clear();
        EseguiAnalisi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    }

    QTemporaryDir cartella;
};

} // namespace brumak::test
