// The three messages in Italian and English.
#include "common/MessaggiLingua.h"

#include <gtest/gtest.h>

#include <vector>

using namespace brumak;

// Sets the language text to five values in turn and compares what the three message functions
// return with whole expected strings, so a changed accent, number or line break shows. The
// language is state shared with the code under test: Lingua() gives a reference that the test
// writes through.
TEST(MessaggiLingua, OnlyITAExactlyGivesItalian) {
    const QString modiEng = QStringLiteral("The number of modes must be <= 12\r\nThe number of modes is reduced to 12");
    const QString modiIta =
        QStringLiteral("Il numero di autovalori da calcolare deve essere <= 12\r\nVengono calcolati 12 autovalori.");
    const QString diagEng = QStringLiteral(
        "Error: All diagonal entries in the geometric stiffness matrix are zero.\r\n"
        "Check element axial loads in Linear Static Analysis.\r\n"
        "Try to subdivide elements.");
    const QString diagIta = QStringLiteral(
        "Errore: Tutti gli elementi della diagonale della matrice di rigidezza geometrica sono nulli.\r\n"
        "Controllare le azioni assiali dell'analisi statica lineare.\r\n"
        "Provare a suddividere gli elementi.");
    struct Caso {
        const char* lingua;
        bool italiano;
    };
    // The checks below are EXPECT ones, which do not leave the test when they fail, so the restore
    // at the end is still reached.
    const QString salvata = Lingua();
    // No trimming and no folding of case: "ITA " with its blank and "ita" both get English, as the
    // empty text does.
    for (const Caso& c : std::vector<Caso>{{"", false}, {"ENG", false}, {"ita", false}, {"ITA ", false}, {"ITA", true}}) {
        Lingua() = QString::fromLatin1(c.lingua);
        EXPECT_EQ(MsgNumeroModi(12), c.italiano ? modiIta : modiEng) << c.lingua;
        EXPECT_EQ(MsgDiagonaleGeometricaNulla(), c.italiano ? diagIta : diagEng) << c.lingua;
        EXPECT_EQ(MsgCancellaProprieta(), c.italiano ? QStringLiteral("Sei sicuro di voler cancellare la proprietà:")
                                                     : QStringLiteral("Delete property:"))
            << c.lingua;
    }
    Lingua() = salvata;
}
