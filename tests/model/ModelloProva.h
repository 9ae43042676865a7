#pragma once
// Test fixture of the node and element tests: an empty model with one load
// case, no properties, a fake shell whose toolbar buttons the test sets, and
// a clean output state.

#include "common/FileRecord.h"
#include "common/Matrici.h"
#include "common/Shell.h"
#include "graphics/Disegno.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"

#include "AggiungiOggetti.h"
#include "AzzeraModello.h"
#include "FileDatiProva.h"

#include <QBuffer>
#include <QHash>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace brumak::test {

// A shell whose toolbar buttons read what the test put in `pulsanti`
// ("toolbar/key"), counting the redraws.
class ShellConPulsanti : public InterfacciaShell {
public:
    int ValorePulsante(const QString& toolbar, const QString& chiave) const override {
        return pulsanti.value(toolbar + QLatin1Char('/') + chiave, 0);
    }
    void Ridisegna() override { ++ridisegni; }

    QHash<QString, int> pulsanti;
    int ridisegni = 0;
};

class ShellProva : public ShellConPulsanti {
public:
    void Premi(const QString& chiave, int valore = 1) { pulsanti[QStringLiteral("ToolbarSx/") + chiave] = valore; }
    void Attendi(int ms) override { attese.push_back(ms); }

    std::vector<int> attese;
};

// An empty model around each test, with `shell` installed.
template <class Shell>
class ModelloVuoto : public ::testing::Test {
protected:
    void SetUp() override {
        Azzera();
        InstallaShell(&shell);
    }
    void TearDown() override {
        InstallaShell(nullptr);
        Azzera();
    }
    static void Azzera() { AzzeraModelloProva(); }

    Shell shell;
};

class ModelloProva : public ModelloVuoto<ShellProva> {
protected:

    // Appends a node numbered as its position.
    static NodoPtr Nodo_(double x, double y) { return AggiungiNodo(x, y); }
    // Appends an element numbered as its position.
    static ElementoPtr Elemento_(int i, int j, int prop = 1) { return AggiungiElemento(i, j, prop); }
    static PropertyPtr Property_(int numero) {
        auto p = std::make_shared<Property>();
        p->iProp = numero;
        ListaProperties().Add(p, QString::number(numero));
        return p;
    }
    // End forces of `e` (N1, V1, M1, N2, V2, M2), one column per result set.
    static void ImpostaForze(Elemento& e, const std::vector<std::array<double, 6>>& colonne) {
        Matrice<double> m(1, 6, 1, static_cast<int>(colonne.size()));
        for (size_t k = 0; k < colonne.size(); ++k)
            for (int i = 1; i <= 6; ++i) m(i, static_cast<int>(k) + 1) = colonne[k][i - 1];
        e.ImpostaForzeEstremo(m);
    }
    // Adds a load case to the model and to every node and element.
    static void AggiungiLoadCase() {
        auto& s = Stato();
        s.nLoadCases += 1;
        ListaNodi().AggiornaLoadCases(s.nLoadCases);
        ListaElementi().AggiornaLoadCases(s.nLoadCases);
    }

    // Bytes written by one operation.
    static QByteArray Scritto(const std::function<void(FileDati&)>& scrivi) { return test::Scritto(scrivi); }
    static void Letto(const QByteArray& dati, const std::function<void(FileDati&)>& leggi) {
        FileDati f;
        ASSERT_TRUE(f.ApriLetturaDati(dati));
        leggi(f);
    }

    static QList<int> NumeriNodi() {
        QList<int> v;
        for (const auto& n : ListaNodi()) v << n->iNodo;
        return v;
    }
    static QList<int> NumeriElementi() {
        QList<int> v;
        for (const auto& e : ListaElementi()) v << e->iElemento;
        return v;
    }
    // (iStart, iEnd) of every element, in position order.
    static QList<QPair<int, int>> Estremi() {
        QList<QPair<int, int>> v;
        for (const auto& e : ListaElementi()) v << qMakePair(e->iStart, e->iEnd);
        return v;
    }
};

} // namespace brumak::test
