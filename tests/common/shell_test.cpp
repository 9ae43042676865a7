// The toolbar values the drawing reads, asked of the shell once a button
// while a redraw keeps them.
#include "common/Shell.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace brumak;

namespace {

// Counts how often PulsantePremuto turns to the installed shell: once for each button while a
// MemoriaPulsanti lives, at every call otherwise. This shell answers from valori and notes each
// question in domande under "toolbar/key", so the tests can change a button behind the memory's
// back and see when the change shows. The fixture installs it before each test and removes it
// afterwards.
class ShellConta : public InterfacciaShell {
public:
    int ValorePulsante(const QString& toolbar, const QString& chiave) const override {
        ++domande[toolbar + QLatin1Char('/') + chiave];
        // A button not listed answers 0, so "Hinges" is simply not pressed; that answer has to be
        // remembered too.
        return valori.value(toolbar + QLatin1Char('/') + chiave, 0);
    }
    QHash<QString, int> valori;
    // Mutable because the overridden method is const yet has to count.
    mutable QHash<QString, int> domande;
};

class MemoriaPulsantiTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell.valori[QStringLiteral("ToolbarSx/Beam")] = 1;
        shell.valori[QStringLiteral("ToolbarUp/Beam")] = 0;
        shell.valori[QStringLiteral("ToolbarSx/Nodi")] = 2;  // only 1 is pressed
        InstallaShell(&shell);
    }
    // Runs before the fixture's members are destroyed, so the installed pointer never outlives
    // shell.
    void TearDown() override { InstallaShell(nullptr); }
    ShellConta shell;
    const QString sx = QStringLiteral("ToolbarSx"), up = QStringLiteral("ToolbarUp");
};

TEST_F(MemoriaPulsantiTest, EachButtonAskedOnceWhileKept) {
    {
        MemoriaPulsanti memoria;
        for (int k = 0; k < 50; ++k) {
            EXPECT_TRUE(PulsantePremuto(sx, QStringLiteral("Beam")));
            // Same key on another toolbar, and a key built afresh each time.
            EXPECT_FALSE(PulsantePremuto(up, QStringLiteral("Beam")));
            EXPECT_FALSE(PulsantePremuto(sx, QString::fromLatin1("Nodi")));
            EXPECT_FALSE(PulsantePremuto(sx, QStringLiteral("Hinges")));
        }
        EXPECT_EQ(shell.domande.value(QStringLiteral("ToolbarSx/Beam")), 1);
        EXPECT_EQ(shell.domande.value(QStringLiteral("ToolbarUp/Beam")), 1);
        EXPECT_EQ(shell.domande.value(QStringLiteral("ToolbarSx/Nodi")), 1);
        EXPECT_EQ(shell.domande.value(QStringLiteral("ToolbarSx/Hinges")), 1);
        // A button changed meanwhile is seen once the memory ends.
        shell.valori[QStringLiteral("ToolbarSx/Beam")] = 0;
        EXPECT_TRUE(PulsantePremuto(sx, QStringLiteral("Beam")));
    }
    EXPECT_FALSE(PulsantePremuto(sx, QStringLiteral("Beam")));
    EXPECT_FALSE(PulsantePremuto(sx, QStringLiteral("Beam")));
    // One question from the kept part and two from the calls just above.
    EXPECT_EQ(shell.domande.value(QStringLiteral("ToolbarSx/Beam")), 3) << "asked every time without a memory";
}

TEST_F(MemoriaPulsantiTest, NestedMemoryEndsWithTheOutermostAndAnotherShellIsAskedDirectly) {
    MemoriaPulsanti esterna;
    {
        MemoriaPulsanti interna;
        EXPECT_TRUE(PulsantePremuto(sx, QStringLiteral("Beam")));
    }
    EXPECT_TRUE(PulsantePremuto(sx, QStringLiteral("Beam")));
    EXPECT_EQ(shell.domande.value(QStringLiteral("ToolbarSx/Beam")), 1);

    ShellConta altra;
    InstallaShell(&altra);
    // The memory already holds true for this button; false shows that the answer came from altra.
    EXPECT_FALSE(PulsantePremuto(sx, QStringLiteral("Beam")));
    EXPECT_EQ(altra.domande.value(QStringLiteral("ToolbarSx/Beam")), 1);
    // altra dies with the test body, before TearDown, so it must not stay installed.
    InstallaShell(&shell);
    EXPECT_TRUE(PulsantePremuto(sx, QStringLiteral("Beam")));
}

} // namespace
