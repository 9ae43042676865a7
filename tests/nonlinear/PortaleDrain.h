#pragma once
// Fixture of the tests that read the external solver's user output back: a
// portal frame of three nodes (1 at the base, 2 at the top of the column, 3
// at the far end of the girder) and three elements (1 the column, 2 a brace
// from the base to the girder's end, 3 the girder), the brace in a group of
// its own for the solver; the run is named "Portale" in a temporary folder.

#include "Fixtures.h"
#include "MessaggiRegistrati.h"
#include "model/ModelloProva.h"

#include "common/Messaggi.h"
#include "nonlinear/InputDrain.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>

#include <gtest/gtest.h>

namespace brumak::test {

class PortaleDrain : public ModelloProva {
protected:
    void SetUp() override {
        ModelloProva::SetUp();
        ASSERT_TRUE(dir.isValid());
        job = dir.filePath(QStringLiteral("Portale"));
    }

    // With `sezioni`, property 1 a beam and 2 a truss of one steel section
    // and the brace of property 2; without, no property at all and every
    // element naming property 1.
    void Portale(bool sezioni) {
        Nodo_(0, 0);
        Nodo_(0, 3);
        Nodo_(4, 3);
        if (sezioni) {
            for (int i : {1, 2}) {
                auto p = Property_(i);
                p->E = 2.1e11;
                p->Area = 1e-2;
                p->Jota = 1e-4;
                p->tipo = i - 1; // 2 a truss
            }
        }
        Elemento_(1, 2);                 // group 1, element 1
        Elemento_(1, 3, sezioni ? 2 : 1); // group 2, element 1 (truss)
        Elemento_(2, 3);                 // group 1, element 2
        const int g1 = mappa.NuovoGruppo();
        const int g2 = mappa.NuovoGruppo();
        mappa.Aggiungi(g1, 1);
        mappa.Aggiungi(g1, 3);
        mappa.Aggiungi(g2, 2);
    }

    // The lines of a fixture file, each still ending with its CR.
    static QList<QByteArray> Righe(const char* fixture) {
        QFile f(Fixture(QString::fromLatin1(fixture)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fixture;
        QList<QByteArray> r = f.readAll().split('\n');
        r.removeLast(); // after the last line end
        return r;
    }
    void ScriviUsr(const QList<QByteArray>& r) const {
        QFile f(job + QStringLiteral(".usr"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const auto& x : r) f.write(x + '\n');
    }

    // The one message of a refused read: an error naming the user output and
    // the line where reading stopped, then why.
    void LetturaRifiutata(int riga, const char* motivo) const {
        ASSERT_EQ(msg.registro.size(), 1u);
        const QString& testo = msg.registro[0].testo;
        const QString atteso = QStringLiteral("Error reading file ") + job + QStringLiteral(".usr at line ") +
                               QString::number(riga) + QStringLiteral(".\r\n");
        EXPECT_TRUE(testo.startsWith(atteso)) << testo.toStdString();
        EXPECT_TRUE(testo.contains(QString::fromLatin1(motivo))) << testo.toStdString();
        EXPECT_EQ(msg.registro[0].stile & 0x70, vbCritical); // the icon bits: not a warning
    }

    // The end forces of an element in one result column.
    static std::array<double, 6> Forze(int elemento, int colonna) {
        Stato().iResultsCase = colonna;
        std::array<double, 6> v{};
        for (int i = 1; i <= 6; ++i) v[static_cast<std::size_t>(i - 1)] = ListaElementi()(elemento)->Iperstat(i).Valore;
        return v;
    }

    QTemporaryDir dir;
    QString job;
    MappaElementiDrain mappa;
    MessaggiRegistrati msg;
};

} // namespace brumak::test
