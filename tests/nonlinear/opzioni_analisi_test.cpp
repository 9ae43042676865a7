// The logic of the analysis-options window: the role chosen on opening, the
// frames of the internal analyses, the load-case lists and choices, the
// set-up from the shared settings and the Solve with its checks.
#include "MessaggiRegistrati.h"
#include "model/ModelloProva.h"

#include "common/NumeriRegionali.h"
#include "model/FileModello.h"
#include "nonlinear/OpzioniAnalisi.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brumak::test {
namespace {

// Each test starts from a model with three named load cases and drives the options object without
// a widget. Object and test meet in the shared Stato(): settings put there before Apri shape what
// opens, and Solve leaves its outcome there, with AnalisiFallita at 0 when it accepts and -1 when
// it refuses.
class OpzioniProva : public ModelloProva {
protected:
    void SetUp() override {
        // The base set-up comes first because the loop below only tops up the load cases it
        // leaves.
        ModelloProva::SetUp();
        while (Stato().nLoadCases < 3) AggiungiLoadCase();
        // Bounds 0 to 3 make 1 to 3 valid indexes, so each name sits at the number of its load
        // case.
        Stato().NomiLoadCases.ReDimPreserve(0, 3);
        Stato().NomiLoadCases(1) = QStringLiteral("Dead");
        Stato().NomiLoadCases(2) = QStringLiteral("Live");
        Stato().NomiLoadCases(3) = QStringLiteral("Wind");
    }
    OpzioniAnalisiInterna Apri(int tipo) {
        // Imposta takes no argument, so the kind of analysis must be in the shared state before
        // the call.
        Stato().TipoAnalisi = tipo;
        OpzioniAnalisiInterna o;
        o.Imposta();
        return o;
    }
    MessaggiRegistrati msg;
};

// Precedence shows through state that piles up: TrussPl is still pressed when Hinges is added and
// the internal solver is switched on again, yet the hinges role is returned.
TEST_F(OpzioniProva, RoleChoiceInOrder) {
    auto& s = Stato();
    s.SolutoreInterno = true;
    EXPECT_EQ(ScegliRuoloFrmDrain(0), RuoloFrmDrain::Interno);
    EXPECT_EQ(ScegliRuoloFrmDrain(-1), RuoloFrmDrain::FileRisultati);
    s.SolutoreInterno = false;
    EXPECT_EQ(ScegliRuoloFrmDrain(0), RuoloFrmDrain::Drain);
    shell.pulsanti[QStringLiteral("ToolbarUp/TrussPl")] = 1;
    EXPECT_EQ(ScegliRuoloFrmDrain(1), RuoloFrmDrain::PlasticoTruss);
    // "Hinges" wins whatever the rest holds.
    shell.pulsanti[QStringLiteral("ToolbarUp/Hinges")] = 1;
    s.SolutoreInterno = true;
    EXPECT_EQ(ScegliRuoloFrmDrain(1), RuoloFrmDrain::Cerniere);
}

TEST_F(OpzioniProva, FramesCaptionsSizesAndHelp) {
    // Expected window sizes are sums of a part that changes with the kind and a fixed addition of
    // 140 across and 330 down. Kind 2 thus expects 3735 + 140 = 3875 by 1260 + 330 = 1590 twips.
    struct Caso {
        int tipo, frame;
        const char* caption;
        int larghezza, altezza, aiuto;
    } casi[] = {{1, 3, "Linear Buckling", 3735 + 140, 3690 + 330, 1030},
                {2, 1, "Second Order Static", 3735 + 140, 1260 + 330, 1030},
                {3, 3, "Natural Frequency", 3735 + 140, 3690 + 330, 1040},
                {4, 4, "Spectral Response", 4665 + 140, 4760 + 330, 1040}};
    for (const auto& c : casi) {
        const FrameAnalisi f = FrameAnalisiInterna(c.tipo);
        EXPECT_EQ(f.frame, c.frame);
        EXPECT_EQ(f.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(LarghezzaFinestraTwips(f), c.larghezza);
        EXPECT_EQ(AltezzaFinestraTwips(f), c.altezza);
        EXPECT_EQ(ContestoAiutoInterno(c.tipo), c.aiuto);
    }
    // Kind 0 has no internal frame, which is reported as -1 rather than as a valid frame number.
    // The help context still has a value for it, and the unlisted kind 9 gets the one of kinds 3
    // and 4.
    EXPECT_EQ(FrameAnalisiInterna(0).frame, -1);
    EXPECT_EQ(ContestoAiutoInterno(9), 1040);
    EXPECT_EQ(ContestoAiutoInterno(0), 110);
}

TEST_F(OpzioniProva, BucklingSetUpChoiceAndSolve) {
    auto& s = Stato();
    s.nModiBuckling = 0;
    s.iLoadCaseBuckling = 7; // beyond the load cases: the last is selected
    s.ShiftBuckling = 3;
    auto o = Apri(AnalisiBuckling);
    // A stored count of 0 means no choice yet: opening proposes 4 and writes it to the shared
    // state at once, before any Solve.
    EXPECT_EQ(o.txtModes, QStringLiteral("4"));
    EXPECT_EQ(s.nModiBuckling, 4);
    EXPECT_EQ(o.vociLoads, (QStringList{"1: Dead", "2: Live", "3: Wind"}));
    // List positions count from 0 and load cases from 1, so position 2 is case 3, "Wind".
    EXPECT_EQ(o.sceltaLoads, 2);
    EXPECT_TRUE(o.loadsVisibile);
    EXPECT_FALSE(o.pDeltaVisibile);
    EXPECT_FALSE(o.modePartecipationVisibile);
    EXPECT_FALSE(o.frameDirVisibile);

    // The count is taken after opening, so only the redraw caused by the click is measured.
    const int ridisegni = shell.ridisegni;
    o.ClickComboLoads(1);
    EXPECT_EQ(s.iLoadCaseBuckling, 2);
    EXPECT_EQ(s.iLoadCase, 2);
    EXPECT_EQ(shell.ridisegni, ridisegni + 1);

    // The spaces around the 6 must be ignored, not treated as a malformed number.
    o.txtModes = QStringLiteral(" 6 ");
    // Starting from the refused value proves that Solve itself writes the 0 of success.
    s.AnalisiFallita = -1;
    o.LeggeParametriAnalisiInterna();
    EXPECT_EQ(s.AnalisiFallita, 0);
    EXPECT_EQ(s.nModiBuckling, 6);
    EXPECT_EQ(s.iLoadCaseBuckling, 2);
    EXPECT_EQ(s.ShiftBuckling, 0);
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(OpzioniProva, ModesMustBeAWholeNumberOfAtLeastOne) {
    for (const char* testo : {"0", "-2", "2.5", "abc", ""}) {
        SCOPED_TRACE(testo);
        // The recorder lives for the whole test, so it is emptied on each pass to let the size
        // check below count one message per text.
        msg.registro.clear();
        // A nonzero count keeps opening from putting its default 4 here, so finding 3 afterwards
        // proves that the refused text was not stored.
        Stato().nModiBuckling = 3;
        auto o = Apri(AnalisiBuckling);
        o.txtModes = QString::fromLatin1(testo);
        o.LeggeParametriAnalisiInterna();
        EXPECT_EQ(Stato().AnalisiFallita, -1);
        EXPECT_EQ(Stato().nModiBuckling, 3);
        EXPECT_EQ(o.FocusErrore, QStringLiteral("txtModes"));
        ASSERT_EQ(msg.registro.size(), 1u);
        EXPECT_EQ(msg.registro[0].stile, vbCritical);
    }
}

TEST_F(OpzioniProva, UpDownArrows) {
    // The down arrow stops at 1, the smallest count Solve accepts. Going up from 999 gives a plain
    // "1000" without a group separator, and a text that is no number gives 1.
    EXPECT_EQ(FrecciaModi(QStringLiteral("1"), false), QStringLiteral("1"));
    EXPECT_EQ(FrecciaModi(QStringLiteral("5"), false), QStringLiteral("4"));
    EXPECT_EQ(FrecciaModi(QStringLiteral("5"), true), QStringLiteral("6"));
    EXPECT_EQ(FrecciaModi(QStringLiteral("999"), true), QStringLiteral("1000"));
    EXPECT_EQ(FrecciaModi(QStringLiteral("x"), true), QStringLiteral("1"));
}

TEST_F(OpzioniProva, SecondOrderClearsTheQOptionAndStoresTheCase) {
    auto& s = Stato();
    // Set beforehand so that the clearing is visible; it happens on opening, before Solve runs.
    s.PDeltaQ2Ordine = 1;
    s.iLoadCaseSecondoOrdine = 0; // below the list: the first case
    auto o = Apri(AnalisiSecondoOrdine);
    EXPECT_EQ(s.PDeltaQ2Ordine, 0);
    EXPECT_EQ(o.sceltaLoads, 0);
    // Position 2 of the list is load case 3, the number Solve is expected to leave in the state.
    o.ClickComboLoads(2);
    o.LeggeParametriAnalisiInterna();
    EXPECT_EQ(s.AnalisiFallita, 0);
    EXPECT_EQ(s.iLoadCaseSecondoOrdine, 3);
}

// The direction matters only while mode participation is ticked: the same null vector is accepted
// first and refused after the tick. The load-case list likewise stays hidden until second-order
// effects are asked for.
TEST_F(OpzioniProva, NaturalFrequencyDirectionCheck) {
    auto& s = Stato();
    s.nModi = 0;
    s.DirezionePartecipazione.ReDim(1, 3);
    auto o = Apri(AnalisiFrequenze);
    EXPECT_EQ(o.txtModes, QStringLiteral("4"));
    EXPECT_FALSE(o.loadsVisibile);
    EXPECT_FALSE(o.frameDirAbilitato);
    // Unticked with (0, 0): accepted.
    o.txtX.testo = o.txtY.testo = QStringLiteral("0");
    o.LeggeParametriAnalisiInterna();
    EXPECT_EQ(s.AnalisiFallita, 0);
    // Ticked with (0, 0): refused.
    o.ClickModePartecipation(true);
    EXPECT_TRUE(o.frameDirAbilitato);
    // Letters count as 0, and the Y box still holds the "0" typed earlier, so the vector is null.
    // The focus goes to the X box.
    o.txtX.testo = QStringLiteral("abc");
    o.LeggeParametriAnalisiInterna();
    EXPECT_EQ(s.AnalisiFallita, -1);
    EXPECT_EQ(o.FocusErrore, QStringLiteral("txtX1"));
    EXPECT_EQ(msg.Testi(), QStringList{QStringLiteral("Null Direction Vector!")});
    // Second-order effects show the load cases and clear the q option.
    s.PDeltaQFrequenze = 1;
    o.ClickPDelta(true);
    EXPECT_TRUE(o.loadsVisibile);
    EXPECT_EQ(s.PDeltaFrequenze, 1);
    EXPECT_EQ(s.PDeltaQFrequenze, 0);
}

// Solve stops at the first failed check, so each step mends one fault and uncovers the next:
// direction, then spectrum, then included modes. The messages pile up in the recorder, which is
// why the last one is compared.
TEST_F(OpzioniProva, SpectralChecksInOrder) {
    auto& s = Stato();
    s.nModi = 2;
    s.ModiInclusi.ReDim(1, 2);
    s.ModiInclusi(1) = true;
    s.DirezionePartecipazione.ReDim(1, 3);
    s.nSpettro = 0;
    auto o = Apri(AnalisiSpettrale);
    EXPECT_EQ(o.lblSpect0, QStringLiteral("Response Spectrum File:"));
    EXPECT_FALSE(o.cmdGraphAbilitato);
    ASSERT_EQ(o.righeModi.size(), 2u);
    EXPECT_EQ(o.righeModi[0].include, QStringLiteral("Yes"));
    EXPECT_EQ(o.righeModi[1].include, QStringLiteral("No"));
    // No participation factors were given, so the rows and the total show a question mark instead
    // of a number.
    EXPECT_EQ(o.righeModi[0].partecipazione, QStringLiteral("?"));
    EXPECT_EQ(o.lblSpect3, QStringLiteral("?"));

    o.txtX.testo = o.txtY.testo = QStringLiteral("0");
    o.LeggeParametriAnalisiInterna();
    EXPECT_EQ(msg.Testi().last(), QStringLiteral("Null Direction Vector!"));
    o.txtX.testo = QStringLiteral("1");
    o.LeggeParametriAnalisiInterna();
    EXPECT_EQ(msg.Testi().last(), QStringLiteral("Invalid Spectral Data!"));
    // One point is still too few for a spectrum; the direction test further down is accepted with
    // two.
    s.nSpettro = 1;
    o.LeggeParametriAnalisiInterna();
    EXPECT_EQ(msg.Testi().last(), QStringLiteral("Invalid Spectral Data!"));
    s.nSpettro = 5;
    // The grid row is counted from 1, while righeModi counts from 0. A click reverses the row, so
    // mode 1 goes from "Yes" to "No" and no mode is left included.
    o.ClickGrigliaModi(1);
    EXPECT_EQ(o.righeModi[0].include, QStringLiteral("No"));
    o.LeggeParametriAnalisiInterna();
    EXPECT_EQ(msg.Testi().last(), QStringLiteral("No Frequency Included!"));
    EXPECT_EQ(s.AnalisiFallita, -1);
    o.ClickGrigliaModi(2);
    o.LeggeParametriAnalisiInterna();
    EXPECT_EQ(s.AnalisiFallita, 0);
    EXPECT_FALSE(s.ModiInclusi(1));
    EXPECT_TRUE(s.ModiInclusi(2));
    EXPECT_EQ(s.DirezioneSpettro(2), 1);
}

// The spectrum in use keeps its title through a save and a reopening, for
// each standard: an NTC 2008 title lives in the NTC block, not beside the
// table ("", "Period Sd"), and the spectral frame shows it all the same.
TEST_F(OpzioniProva, SpectrumTitleAfterReopening) {
    // The slot is the position, from 1, of the title within TitoliSpettro: the third for standard
    // 0 and the first for the other two.
    struct Caso {
        const char* nome;
        int normativa, slot;
        QString titolo;
    } casi[] = {
        {"NTC 2008", 0, 3,
         QStringLiteral("Horizontal-Spectrum-NTC - Comune L'Aquila (AQ) - SLV VR=50 Suolo=B Topo=T1 h/H=1")},
        {"OPCM 3274", 1, 1, QStringLiteral("Horizontal-Zona 2-Suolo B-q=3-SLU")},
        {"spectrum file", 2, 1, QStringLiteral("Site spectrum")},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString percorso = dir.filePath(QStringLiteral("Spettro.bmk"));
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        auto& s = Stato();
        s.NormativaSpettro = c.normativa;
        s.TitoliSpettro = Vettore<QString>{QString(), QStringLiteral("Period Sd"), QString()};
        s.TitoliSpettro(c.slot) = c.titolo;
        s.nSpettro = 3;
        s.TabellaSpettro.ReDim(1, 3, 1, 2);
        for (int i = 1; i <= 3; ++i) {
            s.TabellaSpettro(i, 1) = 0.5f * static_cast<float>(i);
            s.TabellaSpettro(i, 2) = 0.3f;
        }
        ASSERT_TRUE(SalvaModello(percorso));
        // The memory forgets the spectrum: only the file brings it back.
        s.TitoliSpettro = Vettore<QString>{QString(), QString(), QString()};
        s.nSpettro = 0;
        // This gives 1, 0 and 1 for standards 0, 1 and 2, which differs from the saved one in each
        // case, so a right title cannot come from a leftover value.
        s.NormativaSpettro = 1 - c.normativa % 2;
        ASSERT_TRUE(ApriModello(percorso));
        EXPECT_EQ(s.nSpettro, 3);
        const auto o = Apri(AnalisiSpettrale);
        EXPECT_EQ(o.lblSpect0, QStringLiteral("Spectrum Title:"));
        EXPECT_EQ(o.txtSpect, c.titolo);
        EXPECT_TRUE(o.cmdGraphAbilitato);
    }
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join('|').toStdString();
}

// Direction components show the regional text and read back to the value
// under both decimal separators: "0.5" under a "," separator would read 5.
TEST_F(OpzioniProva, DirectionBoxesReadBackTheirValues) {
    auto& s = Stato();
    s.nModi = 1;
    s.ModiInclusi.ReDim(1, 1);
    s.ModiInclusi(1) = true;
    // Two points and one included mode let the spectral Solve get past its other checks, leaving
    // the direction as the only subject.
    s.nSpettro = 2;
    s.TabellaSpettro.ReDim(1, 2, 1, 2);
    for (QChar dec : {QChar(u'.'), QChar(u',')}) {
        SCOPED_TRACE(dec.toLatin1());
        SeparatoriProvvisori sep(dec, dec == u'.' ? u',' : u'.');
        const auto t = [dec](const char* testo) { return QString::fromLatin1(testo).replace(u'.', dec); };
        // The vector is set again on each pass because Solve writes it back. Its second and third
        // elements are the X and Y components.
        s.DirezionePartecipazione = Vettore<double>{1, 0.5, 0.25};
        auto f = Apri(AnalisiFrequenze);
        EXPECT_EQ(f.txtX.testo, t("0.5"));
        EXPECT_EQ(f.txtY.testo, t("0.25"));
        f.LeggeParametriAnalisiInterna();
        EXPECT_EQ(s.AnalisiFallita, 0);
        EXPECT_EQ(s.DirezionePartecipazione, (Vettore<double>{1, 0.5, 0.25}));

        s.DirezioneSpettro = Vettore<double>{1, 0.5, -0.75};
        auto o = Apri(AnalisiSpettrale);
        EXPECT_EQ(o.txtX.testo, t("0.5"));
        EXPECT_EQ(o.txtY.testo, t("-0.75"));
        // This label shows the participation direction (0.5 0.25), not the spectrum direction (0.5
        // -0.75) held by the boxes of the same frame.
        EXPECT_EQ(o.lblSpect1, QStringLiteral("Part. Factors for Direction Vector (") + t("0.5") + u' ' + t("0.25") + u')');
        o.LeggeParametriAnalisiInterna();
        EXPECT_EQ(s.AnalisiFallita, 0);
        EXPECT_EQ(s.DirezioneSpettro, (Vettore<double>{1, 0.5, -0.75}));
    }
}

TEST_F(OpzioniProva, SpectralParticipationTotal) {
    auto& s = Stato();
    s.nModi = 3;
    s.ModiInclusi.ReDim(1, 3);
    // Only included modes enter the total: 0.6 + 0.1 gives 70%, and adding mode 2 with a click
    // brings it to 95%. The row of mode 2 shows its own 25.000 even while excluded.
    s.ModiInclusi(1) = s.ModiInclusi(3) = true;
    s.DirezionePartecipazione = Vettore<double>{1, 1, 0};
    s.PartecipazioneFrequenze = Vettore<double>{0.6, 0.25, 0.1};
    auto o = Apri(AnalisiSpettrale);
    EXPECT_EQ(o.righeModi[1].partecipazione, QStringLiteral("25.000"));
    EXPECT_EQ(o.lblSpect3, QStringLiteral("70.000%"));
    EXPECT_EQ(o.lblSpect1, QStringLiteral("Part. Factors for Direction Vector (1 0)"));
    o.ClickGrigliaModi(2);
    EXPECT_EQ(o.lblSpect3, QStringLiteral("95.000%"));
}

} // namespace
} // namespace brumak::test
