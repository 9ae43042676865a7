// The model summary window's logic: what the boxes show and what OK stores.

#include "shell/SommarioLogica.h"

#include "MessaggiRegistrati.h"

#include <gtest/gtest.h>

namespace brumak::test {
namespace {

TEST(SommarioLogica, LettiIPrimiDueTestiSoltanto) {
    struct Caso {
        Collezione<QString> sommario;
        QString titolo, commenti;
    } casi[] = {
        {{}, "", ""},  // a new model has none
        {{"Portal"}, "Portal", ""},
        {{"Portal", "line 1\r\nline 2"}, "Portal", "line 1\nline 2"},
        {{"Portal", "notes", "a third item"}, "Portal", "notes"},
    };
    for (const auto& c : casi) {
        const TestiSommario t = LeggeSommario(c.sommario);
        EXPECT_EQ(t.titolo, c.titolo);
        EXPECT_EQ(t.commenti, c.commenti);
    }
}

TEST(SommarioLogica, OKScriveTitoloECommenti) {
    MessaggiRegistrati msg;
    Collezione<QString> s{"Portal"};
    ASSERT_TRUE(ScriveSommario({"Portal frame", ""}, s));
    EXPECT_EQ(s, (Collezione<QString>{"Portal frame", ""}));
    ASSERT_TRUE(ScriveSommario({"T", "line 1\nline 2"}, s));
    EXPECT_EQ(s, (Collezione<QString>{"T", "line 1\nline 2"}));
    EXPECT_TRUE(msg.registro.empty());
}

TEST(SommarioLogica, VirgoletteRifiutateSenzaToccareIlSommario) {
    const Collezione<QString> prima{"Portal", "notes"};
    const TestiSommario casi[] = {{"12\" column", "ok"}, {"ok", "say \"hi\""}, {"\"", "\""}};
    for (const auto& t : casi) {
        MessaggiRegistrati msg;
        Collezione<QString> s = prima;
        EXPECT_FALSE(ScriveSommario(t, s));
        EXPECT_EQ(s, prima);
        // One message even when both texts hold a quote: the title fails first.
        ASSERT_EQ(msg.registro.size(), 1u);
        EXPECT_EQ(msg.registro[0].testo, QStringLiteral("Errore: carattere \" non ammesso"));
    }
}

} // namespace
} // namespace brumak::test
