#pragma once
// Test environment of the model file, undo, reset and picking tests: an empty
// shared state, a shell whose toolbar buttons remember what was set, and
// main-window services that count what was asked of them.

#include "common/Cartelle.h"
#include "common/FileRecord.h"
#include "common/Shell.h"
#include "common/Unita.h"
#include "graphics/Disegno.h"
#include "model/FileModello.h"
#include "model/FinestreModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/SpettroNTCRecord.h"
#include "model/StatoModello.h"

#include "FileProva.h"
#include "MessaggiRegistrati.h"
#include "model/ModelloProva.h"
#include "support/Fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brumak::test {

// The model in memory as the bytes of its file.
inline QByteArray ScriviModello() {
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    FileDati f;
    EXPECT_TRUE(f.ApriScrittura(&b));
    LeggeScriveModello(f, QStringLiteral("S"));
    EXPECT_TRUE(f.Chiudi());
    return b.data();
}

// Reads a model from bytes; true when the whole file was taken.
inline bool LeggiModello(const QByteArray& dati) {
    FileDati f;
    f.ApriLetturaDati(dati);
    LeggeScriveModello(f, QStringLiteral("L"));
    return f.FineFile();
}

// The lines of a model file, each with its line end.
inline QList<QByteArray> RigheFile(const QByteArray& dati) {
    QList<QByteArray> r = dati.split('\n');
    if (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
    for (auto& x : r) x += '\n';
    return r;
}

class ShellPulsanti : public InterfacciaShell {
public:
    int ValorePulsante(const QString& toolbar, const QString& chiave) const override {
        return valori.value(toolbar + u'/' + chiave, 0);
    }
    void ImpostaPulsante(const QString& toolbar, const QString& chiave, int valore) override {
        valori[toolbar + u'/' + chiave] = valore;
    }
    void AbilitaPulsante(const QString& toolbar, const QString& chiave, bool abilitato) override {
        abilitati[toolbar + u'/' + chiave] = abilitato;
    }
    void Ridisegna() override { ++ridisegni; }

    QHash<QString, int> valori;
    QHash<QString, bool> abilitati;
    int ridisegni = 0;
};

class FinestreContate : public InterfacciaFinestreModello {
public:
    void AbilitaRisultati(bool abilita) override {
        ++risultatiLasciati;
        InterfacciaFinestreModello::AbilitaRisultati(abilita);
    }
    void RiempiComboLoadCases() override { ++comboRiempite; }
    void AbilitaComboResults(bool abilitato) override { comboAbilitata = abilitato; }
    void ChiudiLegenda() override { ++legendeChiuse; }
    void ZoomF3() override { ++zoom; }
    bool ElementiPieniAttivo() const override { return pieni; }
    QString NomeFormStrumenti() const override { return formAperta; }

    int risultatiLasciati = 0, comboRiempite = 0, legendeChiuse = 0, zoom = 0;
    bool comboAbilitata = true;
    bool pieni = false;
    QString formAperta;
};

class AmbienteFileModello : public ::testing::Test {
protected:
    void SetUp() override {
        Azzera();
        InstallaShell(&shell);
        InstallaFinestreModello(&finestre);
        ASSERT_TRUE(cartellaFile.isValid());
    }
    void TearDown() override {
        InstallaFinestreModello(nullptr);
        InstallaShell(nullptr);
        Azzera();
    }
    static void Azzera() {
        AzzeraModelloProva({.unita = true});
        SpettroNTC().Azzera();
        StatoCartelle().Reset();
    }

    static QByteArray Contenuto(const QString& fixture) {
        QFile f(Fixture(fixture));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fixture.toStdString();
        return f.readAll();
    }

    // Files the test writes and reads: `nome` in its own temporary folder.
    QString Percorso(const QString& nome) const { return QDir(cartellaFile.path()).filePath(nome); }
    // Writes `dati` as the file `nome` there; its path.
    QString ScriviFile(const QString& nome, const QByteArray& dati) const {
        const QString p = Percorso(nome);
        test::ScriviFile(p, dati);
        return p;
    }
    // What a file holds; empty when it cannot be read.
    static QByteArray LeggiFile(const QString& percorso) {
        QFile f(percorso);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ShellPulsanti shell;
    FinestreContate finestre;
    QTemporaryDir cartellaFile;
};

} // namespace brumak::test
