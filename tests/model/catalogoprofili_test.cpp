#include "model/CatalogoProfili.h"

#include "support/Fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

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

// A value that is no finite number, or that a single cannot hold, is no
// value: its row is skipped like a row with text in a number's place. Each
// case is one row after a good one.
TEST(CatalogoProfili, RowsWithValuesNotFiniteOrBeyondASingleAreSkipped) {
    const QByteArray intestazione = "family,name,h_mm,b_mm,tw_mm,tf_mm,r1_mm,r2_mm,A_mm2,Iy_mm4,Iz_mm4,Wply_mm3,Wplz_mm3\n"
                                    "IPE,IPE 200,200,100,5.6,8.5,12,0,2848.41,19431700,1423680,220657,44613.6\n";
    struct Caso {
        const char* riga;
        bool tenuta;
    };
    const Caso casi[] = {
        {"IPE,IPE nan,nan,100,5,8,7,0,1000,1e6,1e5,1e4,1e3", false},
        {"IPE,IPE big,1e39,100,5,8,7,0,inf,1e6,1e5,1e4,1e3", false},
        {"IPE,IPE x,100,100,5,8,7,0,1000,1e39,1e5,1e4,1e3", false},
        {"HEA,HE x,100,100,5,8,7,0,1000,1e6,1e5,1e4,-1e39", false},
        {"HEA,HE x,100,100,5,8,7,0,1000,1e6,1e5,-inf,1e3", false},
        {"UPN,UPN x,100,50,6,8.5,8.5,NaN,1338,2e6,2e5,4e4,1e4", false},
        {"UPN,UPN x,100,50,6,8.5,8.5,4.5,1338,2e6,2e5,4e4,1e999", false},
        // An angle's plastic moduli are not handed over, yet they are values of its row.
        {"L,L x,35,35,3.5,3.5,4,2,235,26600,26600,nan,2172.6", false},
        // The largest single is a value.
        {"IPE,IPE x,100,100,5,8,7,0,1000,3.4e38,1e5,1e4,1e3", true},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString percorso = dir.filePath(QStringLiteral("catalogo.csv"));
    for (const auto& c : casi) {
        SCOPED_TRACE(c.riga);
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(intestazione + c.riga + "\n");
        f.close();
        const auto catalogo = LeggeCatalogoProfili(percorso);
        EXPECT_EQ(catalogo.size(), c.tenuta ? 2u : 1u);
        // What is kept sorts whole.
        EXPECT_NE(Trova(catalogo, "IPE 200"), nullptr);
        for (const auto& p : catalogo)
            for (float v : {p.Altezza, p.Larghezza, p.SpessoreAnima, p.SpessoreAla, p.Area, p.Jy, p.Jz, p.Wply, p.Wplz,
                            p.R1, p.R2})
                EXPECT_TRUE(std::isfinite(v)) << p.Descrizione.toStdString();
    }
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
