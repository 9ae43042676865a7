#pragma once
// Fixture of the result-file tests: a model of three nodes on a line and two
// elements (property 1), two load cases, named "Telaio" in a temporary
// working folder; message boxes recorded.

#include "FileProva.h"
#include "MessaggiRegistrati.h"
#include "common/Cartelle.h"
#include "common/FileRecord.h"
#include "model/AzzeraModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/Property.h"
#include "model/StatoModello.h"
#include "results/FileRisultati.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brumak::test {

class RisultatiProva : public ::testing::Test {
protected:
    void SetUp() override {
        Azzera();
        ASSERT_TRUE(cartella.isValid());
        CartellaLavoro() = cartella.path();
        Stato().NomeModello = QStringLiteral("Telaio");
        CostruisciModello(3);
    }
    void TearDown() override {
        Azzera();
        CartellaLavoro().clear();
    }
    static void Azzera() { AzzeraModelloProva({.disegno = false}); }

    // nNodi nodes 2 m apart on the x axis, from x = 0, joined in a row by
    // elements of property 1.
    static void Fila(int nNodi) {
        for (int k = 1; k <= nNodi; ++k) {
            auto n = std::make_shared<Nodo>();
            n->iNodo = k;
            n->x = 2.0 * (k - 1);
            ListaNodi().Add(n);
        }
        for (int k = 1; k < nNodi; ++k) {
            auto e = std::make_shared<Elemento>();
            e->iElemento = k;
            e->iStart = k;
            e->iEnd = k + 1;
            e->iProperty = 1;
            ListaElementi().Add(e);
        }
    }

    // nNodi nodes 2 m apart on the x axis joined in a row; two load cases.
    static void CostruisciModello(int nNodi) {
        auto& s = Stato();
        s.nLoadCases = 2;
        s.NomiLoadCases.ReDim(0, 2);
        s.AccLoadCases.ReDim(1, 2, 1, 2);
        auto p = std::make_shared<Property>();
        p->iProp = 1;
        p->E = 2.0e11;
        p->Area = 1.0e-2;
        p->Jota = 1.0e-4;
        ListaProperties().Add(p, QStringLiteral("1"));
        Fila(nNodi);
        ListaNodi().AggiornaLoadCases(2);
        ListaElementi().AggiornaLoadCases(2);
    }

    // A straight cantilever named "Mensola" of nNodi nodes 2 m apart along x,
    // fixed at node 1; EA = 2000 N, EJ = 1000 N·m², fibres at ±0.15 m; one
    // load case, solved as a linear static by the internal solver.
    static void Mensola(int nNodi) {
        Azzera();
        auto& s = Stato();
        s.NomeModello = QStringLiteral("Mensola");
        auto p = std::make_shared<Property>();
        p->iProp = 1;
        p->E = 1000;
        p->Area = 2;
        p->Jota = 1;
        p->Altezze.Add(0.15);
        p->Altezze.Add(-0.15);
        p->nAltezze = 2;
        ListaProperties().Add(p, QStringLiteral("1"));
        Fila(nNodi);
        auto& base = *ListaNodi().Item(1);
        base.Dx = base.Dy = base.r = 1;
        s.SolutoreInterno = true;
        s.TipoAnalisi = AnalisiLineareStatica;
    }

    QString Percorso(const QString& nome) const { return QDir(cartella.path()).filePath(nome); }
    QByteArray Contenuto(const QString& nome) const {
        QFile f(Percorso(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void ScriviFile(const QString& nome, const QByteArray& dati) const { test::ScriviFile(Percorso(nome), dati); }
    // A fixture file copied into the working folder under nome.
    void CopiaFixture(const QString& fixture, const QString& nome) const;

    QTemporaryDir cartella;
    MessaggiRegistrati msg;
};

// Lines of a text, without their CR LF; a last empty line dropped.
QList<QByteArray> Righe(const QByteArray& testo);

} // namespace brumak::test
