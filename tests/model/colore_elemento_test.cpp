// The colour a member is drawn in: the colour of its property number where
// that shows on the background (the drawing window's on screen, white paper
// on the printer), another colour of the table where it would vanish, and the
// plain index in DXF files.

#include "ModelloProva.h"

#include "graphics/DestinazioneRegistrata.h"
#include "model/VisualizzaModello.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

using namespace brumak;
using brumak::test::ModelloProva;

namespace {

class ColoreMembro : public ModelloProva {
protected:
    void SetUp() override {
        ModelloProva::SetUp();
        ImpostaYorigine(0);
        Stato().AltezzaTesto = 0.3f;
        Nodo_(0, 0);
        Nodo_(4, 0);
        e = Elemento_(1, 2, 1);
        shell.Premi("Beam");
    }
    void TearDown() override {
        InstallaStampante(nullptr);
        ModelloProva::TearDown();
    }
    // The colour of the member line drawn on `uscita`.
    std::int32_t Disegnato(const char* uscita) {
        reg.Chiamate.clear();
        const QString u = QString::fromLatin1(uscita);
        if (u == QLatin1String("STAMPANTE")) {
            InstallaStampante(&reg);
            ImpostaUscita(1, u, nullptr);
        } else {
            ImpostaUscita(1, u, &reg);
        }
        e->PlottaElemento();
        const auto linee = reg.DiTipo(QStringLiteral("Linea"));
        EXPECT_EQ(linee.size(), 1u);
        return linee.empty() ? -1 : linee[0].colore;
    }

    DestinazioneRegistrata reg;
    ElementoPtr e;
};

constexpr std::int32_t Nero = 0, Grigio = 0x808080, Bianco = 0xFFFFFF;

TEST_F(ColoreMembro, EveryPropertyShowsOnEveryBackgroundOfScreenAndPaper) {
    struct Sfondo {
        int codice;             // View > BackColor
        std::int32_t schermo;   // the drawing window's background
    };
    const Sfondo sfondi[] = {{7, Nero}, {8, Grigio}, {0, Bianco}, {-1, Bianco}};
    for (const auto& s : sfondi) {
        Stato().ColoreSfondo = s.codice;
        for (int prop = 0; prop <= 40; ++prop) {
            e->iProperty = prop;
            const std::int32_t video = Disegnato("VIDEO");
            EXPECT_NE(video, s.schermo) << "background " << s.codice << ", property " << prop;
            // Paper is white whatever the screen shows.
            const std::int32_t carta = Disegnato("STAMPANTE");
            EXPECT_NE(carta, Bianco) << "printer, background " << s.codice << ", property " << prop;
            // A colour that shows is the property's own; black and white draws black.
            const std::int32_t proprio = s.codice < 0 ? Nero : ColoreRGB(prop);
            if (proprio != s.schermo) EXPECT_EQ(video, proprio) << "background " << s.codice << ", property " << prop;
            if (proprio != Bianco) EXPECT_EQ(carta, proprio) << "printer, background " << s.codice << ", property " << prop;
        }
    }
}

TEST_F(ColoreMembro, PropertiesThatWouldVanishOnBlackTakeColoursOfTheTableApart) {
    Stato().ColoreSfondo = 7;
    const int tabella[] = {1, 2, 3, 4, 5, 6, 8, 11, 13};
    const auto Colore = [&](int prop) {
        e->iProperty = prop;
        return Disegnato("VIDEO");
    };
    const auto NellaTabella = [&](std::int32_t c) {
        return std::any_of(std::begin(tabella), std::end(tabella), [c](int k) { return ColoreRGB(k) == c; });
    };
    for (int prop : {7, 9, 10, 12, 14, 100, 1000000}) EXPECT_TRUE(NellaTabella(Colore(prop))) << "property " << prop;
    // Neighbouring numbers stay apart: 9 and 10, and six in a row above 13.
    EXPECT_NE(Colore(9), Colore(10));
    std::vector<std::int32_t> fila;
    for (int prop = 14; prop <= 19; ++prop) fila.push_back(Colore(prop));
    std::sort(fila.begin(), fila.end());
    EXPECT_EQ(std::unique(fila.begin(), fila.end()), fila.end());
    // The same property always gets the same colour.
    EXPECT_EQ(Colore(9), Colore(9));
}

TEST_F(ColoreMembro, DxfAndCadKeepThePropertyNumber) {
    Stato().ColoreSfondo = 7;
    for (const char* u : {"DXF", "DWG"}) {
        for (int prop : {1, 7, 9, 12, 14, 255}) {
            e->iProperty = prop;
            // No DXF file or CAD program here: the colour in force is what
            // the member would be written with.
            ImpostaUscita(1, QString::fromLatin1(u), nullptr);
            EXPECT_EQ(e->ColoreElemento(), prop) << u << " property " << prop;
            ImpostaColore(e->ColoreElemento());
            EXPECT_EQ(StatoDisegno().ColoreCorrente, prop) << u << " property " << prop;
        }
    }
}

TEST_F(ColoreMembro, SelectedAndHiddenMembersShowOnTheGreyBackground) {
    Stato().ColoreSfondo = 8;
    e->iProperty = 1;
    e->Selezionato = true;
    EXPECT_NE(Disegnato("VIDEO"), Grigio);
    e->Selezionato = false;
    e->Nascosto = true;
    EXPECT_NE(Disegnato("VIDEO"), Grigio);
    // On black the selection keeps its grey.
    Stato().ColoreSfondo = 7;
    e->Nascosto = false;
    e->Selezionato = true;
    EXPECT_EQ(Disegnato("VIDEO"), Grigio);
}

// Tells two colours apart as a user would: some channel differs by a
// quarter of its range (green and dark green do not).
bool Distinguibili(std::int32_t a, std::int32_t b) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(((a >> s) & 0xFF) - ((b >> s) & 0xFF)) >= 0x40) return true;
    return false;
}

// A selected member and a hovered one change to a colour that stands apart
// from the member's own and from what it is drawn on, for every property on
// every background of the screen and on paper.
TEST_F(ColoreMembro, SelectedAndHoveredMembersStandApartFromTheirOwnColourAndTheBackground) {
    struct Sfondo {
        int codice;
        std::int32_t schermo;
    };
    const Sfondo sfondi[] = {{7, Nero}, {8, Grigio}, {0, Bianco}, {-1, Bianco}};
    std::vector<int> proprieta;
    for (int p = 0; p <= 40; ++p) proprieta.push_back(p);
    proprieta.insert(proprieta.end(), {100, 1000000});
    for (const auto& s : sfondi) {
        Stato().ColoreSfondo = s.codice;
        for (const char* uscita : {"VIDEO", "STAMPANTE"}) {
            const std::int32_t fondo = QLatin1String(uscita) == QLatin1String("VIDEO") ? s.schermo : Bianco;
            for (int prop : proprieta) {
                e->iProperty = prop;
                e->Selezionato = e->Evidenziato = false;
                const std::int32_t proprio = Disegnato(uscita);
                e->Selezionato = true;
                const std::int32_t selezionato = Disegnato(uscita);
                e->Selezionato = false;
                e->Evidenziato = true;
                const std::int32_t evidenziato = Disegnato(uscita);
                e->Evidenziato = false;
                const auto dove = [&] {
                    return testing::Message() << uscita << ", background " << s.codice << ", property " << prop;
                };
                EXPECT_TRUE(Distinguibili(selezionato, proprio)) << "selected, " << dove();
                EXPECT_TRUE(Distinguibili(selezionato, fondo)) << "selected, " << dove();
                EXPECT_TRUE(Distinguibili(evidenziato, proprio)) << "hovered, " << dove();
                EXPECT_TRUE(Distinguibili(evidenziato, fondo)) << "hovered, " << dove();
            }
        }
    }
    // Where they show, the selection keeps its grey and the hover its green.
    Stato().ColoreSfondo = 7;
    e->iProperty = 1;
    e->Selezionato = true;
    EXPECT_EQ(Disegnato("VIDEO"), Grigio);
    e->Selezionato = false;
    e->Evidenziato = true;
    EXPECT_EQ(Disegnato("VIDEO"), 0x00FF00);
    e->Evidenziato = false;
}


TEST_F(ColoreMembro, InDxfASelectedOrHoveredMemberTakesAnIndexOtherThanItsProperty) {
    Stato().ColoreSfondo = 7;
    ImpostaUscita(1, QStringLiteral("DXF"), nullptr);
    for (int prop : {1, 2, 3, 8, 9, 255}) {
        e->iProperty = prop;
        EXPECT_NE(ColoreSelezionato(e->ColoreElemento()), prop) << "property " << prop;
        EXPECT_NE(ColoreEvidenziato(e->ColoreElemento()), prop) << "property " << prop;
    }
}

} // namespace
