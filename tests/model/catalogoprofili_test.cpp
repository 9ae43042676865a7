#include "model/CatalogoProfili.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

using namespace brumak;

namespace {
const ProfiloConsegnato* Trova(const std::vector<ProfiloConsegnato>& c, const QString& nome) {
    for (const auto& p : c)
        if (p.Descrizione == nome) return &p;
    return nullptr;
}
} // namespace

TEST(CatalogoProfili, ProgramDataHoldsEveryFamilyAndPublishedIpe200) {
    QString errore;
    auto c = LeggeCatalogoProfili(test::DatoProgramma(NomeFileCatalogoProfili), &errore);
    ASSERT_EQ(c.size(), 203u) << errore.toStdString();
    EXPECT_EQ(FamiglieCatalogo(c), (QStringList{"IPE", "HEA", "HEB", "HEM", "UPN", "L"}));
    // Sorted by size within a family: IPE 80 first, not IPE 100.
    EXPECT_EQ(c.front().Descrizione, "IPE 80");

    const auto* ipe = Trova(c, "IPE 200");
    ASSERT_NE(ipe, nullptr);
    EXPECT_EQ(ipe->TipoProfilo, "SezioneDoppioT");
    EXPECT_FLOAT_EQ(ipe->Altezza, 200);
    EXPECT_FLOAT_EQ(ipe->Larghezza, 100);
    EXPECT_FLOAT_EQ(ipe->SpessoreAnima, 5.6f);
    EXPECT_FLOAT_EQ(ipe->SpessoreAla, 8.5f);
    EXPECT_FLOAT_EQ(ipe->R1, 12);
    EXPECT_FLOAT_EQ(ipe->R2, 0);
    EXPECT_FLOAT_EQ(ipe->Area, 2848.41f);
    EXPECT_FLOAT_EQ(ipe->Jy, 19431700.f);
    EXPECT_FLOAT_EQ(ipe->Jz, 1423680.f);
    EXPECT_FLOAT_EQ(ipe->Wply, 220657.f);
    EXPECT_FLOAT_EQ(ipe->Wplz, 44613.6f);
    // A rolled profile: symmetric, not welded, not coupled; radii and curves delivered.
    EXPECT_FLOAT_EQ(ipe->LarghezzaAlaInf, 100);
    EXPECT_FLOAT_EQ(ipe->SpessoreAlaInf, 8.5f);
    EXPECT_FALSE(ipe->SaldataAsimm);
    EXPECT_FALSE(ipe->Saldata);
    EXPECT_FALSE(ipe->Doppi);
    EXPECT_GT(ipe->Versione, 2);
}

TEST(CatalogoProfili, RowsBecomeProfileKindsWithAngleMark) {
    auto c = LeggeCatalogoProfili(test::Fixture("model/catalogo_ridotto.csv"));
    // The unknown family and the row with a non-number are skipped; the blank line too.
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].Descrizione, "IPE 200");
    EXPECT_EQ(c[1].TipoProfilo, "SezioneProfiloU");
    EXPECT_FLOAT_EQ(c[1].R2, 4.5f);
    // A name holding a comma inside quotes stays whole.
    EXPECT_EQ(c[2].Descrizione, "L 35x3,5");
    EXPECT_EQ(c[2].TipoProfilo, "SezioneProfiloL");
    EXPECT_FLOAT_EQ(c[2].SpessoreAnima, 3.5f);
    EXPECT_FLOAT_EQ(c[2].R2, 2);
    // Angles carry no plastic modulus: -1 marks second moments already in mm⁴.
    EXPECT_FLOAT_EQ(c[2].Wply, -1);
    EXPECT_FLOAT_EQ(c[2].Jy, 26600);
}

TEST(CatalogoProfili, MissingFileGivesEmptyListAndReason) {
    QString errore;
    auto c = LeggeCatalogoProfili(test::Fixture("model/non_esiste.csv"), &errore);
    EXPECT_TRUE(c.empty());
    EXPECT_FALSE(errore.isEmpty());
}

TEST(CatalogoProfili, BucklingCurvesOfRolledProfiles) {
    struct Caso {
        const char* famiglia;
        double h, b, tf;
        const char* y;
        const char* z;
    } casi[] = {
        {"IPE", 200, 100, 8.5, "a", "b"},   // h/b > 1.2, tf <= 40
        {"HEM", 1008, 302, 40, "a", "b"},   // tf at the limit 40
        {"HEM", 500, 306, 41, "b", "c"},    // h/b > 1.2, 40 < tf
        {"HEB", 200, 200, 15, "b", "c"},    // h/b <= 1.2
        {"HEA", 120, 100, 8, "b", "c"},     // h/b exactly 1.2
        {"HEM", 300, 310, 101, "d", "d"},   // stocky flange
        {"UPN", 200, 75, 11.5, "c", "c"},
        {"L", 100, 100, 10, "c", "c"},
    };
    for (const auto& k : casi) {
        QString y, z;
        CurveInstabilitaLaminato(k.famiglia, k.h, k.b, k.tf, y, z);
        EXPECT_EQ(y, k.y) << k.famiglia << " " << k.h;
        EXPECT_EQ(z, k.z) << k.famiglia << " " << k.h;
    }
}
