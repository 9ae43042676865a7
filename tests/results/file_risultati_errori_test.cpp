// Result files that cannot be read or written: the messages, the failure
// flag, and a failed write never replacing a good file.

#include "RisultatiProva.h"

namespace brumak::test {
namespace {

// Makes the reading and writing of result files fail, then checks three things: AnalisiFallita,
// which goes to -1 on failure, the exact messages recorded, and the files left on disk.
// FileLeggeScriveRisultatiAnalisi reads with "L" and writes with "S" in the working folder, while
// SalvaRisultati writes beside the model path it is given. Most tests first fill Stato() through
// RisultatiStatici, whose sizes suit a model of three nodes.
class ErroriRisultati : public RisultatiProva {
protected:
    // Linear static results of two load cases.
    static void RisultatiStatici() {
        auto& s = Stato();
        s.TipoAnalisi = AnalisiLineareStatica;
        // Three freedoms for each of the three nodes. The displacements and the end forces below
        // have one column for each of the two sets.
        s.nGdl = 9;
        s.nSoluzioni = 2;
        s.Spost.ReDim(1, 9, 1, 2);
        for (int j = 1; j <= 9; ++j) s.Spost(j, 1) = s.Spost(j, 2) = j * 0.5;
        for (const auto& e : ListaElementi()) e->ImpostaForzeEstremo(Matrice<double>(6, 2));
    }
};

TEST_F(ErroriRisultati, ModelAndFileOfDifferentSizesStopTheRead) {
    struct Caso {
        const char* nome;
        int tipo; // analysis asking for the file
        bool iniziali;
        bool nodoInPiu;
        QString testo;
    };
    // With nodoInPiu the model gains a node after the save, otherwise it loses an element. The
    // advice to run the linear static first is expected only where buckling or second order reads
    // its starting results.
    const Caso casi[] = {
        {"results opened, one node more", AnalisiLineareStatica, false, true,
         QStringLiteral("Incompatible number of nodes!")},
        {"results opened, one element less", AnalisiLineareStatica, false, false,
         QStringLiteral("Incompatible number of elements!")},
        {"buckling start, one node more", AnalisiBuckling, true, true,
         QStringLiteral("Incompatible number of nodes!\r\nRun Linear Static Analysis first!")},
        {"second order start, one element less", AnalisiSecondoOrdine, true, false,
         QStringLiteral("Incompatible number of elements!\r\nRun Linear Static Analysis first!")},
        {"frequency start, one node more", AnalisiFrequenze, true, true,
         QStringLiteral("Incompatible number of nodes!")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case changes the model, so state, model and file are all made again. Otherwise the
        // next case would start with the extra node or the missing element.
        Azzera();
        Stato().NomeModello = QStringLiteral("Telaio");
        CostruisciModello(3);
        RisultatiStatici();
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        ASSERT_EQ(Stato().AnalisiFallita, 0);

        if (c.nodoInPiu) {
            auto n = std::make_shared<Nodo>();
            n->iNodo = 4;
            ListaNodi().Add(n);
        } else {
            ListaElementi().Remove(2);
        }
        // The file was saved as linear static. Only now is the analysis that asks for it set.
        Stato().TipoAnalisi = c.tipo;
        // Emptied so that the check at the end can tell whether the read went as far as allocating
        // the displacements.
        Stato().Spost.Erase();
        // A recorder for each case, so the count of one message covers this read alone.
        MessaggiRegistrati m;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), c.iniziali, QStringLiteral("Telaio.lsa"));
        EXPECT_EQ(Stato().AnalisiFallita, -1);
        ASSERT_EQ(m.registro.size(), 1u) << m.Testi().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(m.registro[0].testo, c.testo);
        // Only the critical flag is compared, as the style may carry other bits.
        EXPECT_EQ(m.registro[0].stile & vbCritical, vbCritical);
        // The read stopped before the displacements.
        EXPECT_FALSE(Stato().Spost.Allocato());
    }
}

TEST_F(ErroriRisultati, MissingFileNamesTheAnalysisToRunFirst) {
    struct Caso {
        int tipo, pDelta, statici;
        QString suggerimento;
    };
    // The hint depends on more than the analysis. Natural frequencies give one only with P-Delta
    // on. The combination names the linear static while no static sets are held (statici 0), and
    // the spectral analysis once they are (statici 2).
    const Caso casi[] = {
        {AnalisiBuckling, 0, 0, QStringLiteral("\r\nDo Linear Static Analysis first.")},
        {AnalisiSecondoOrdine, 0, 0, QStringLiteral("\r\nDo Linear Static Analysis first.")},
        {AnalisiFrequenze, 1, 0, QStringLiteral("\r\nTo include P-Delta effects do Linear Static Analysis first.")},
        {AnalisiFrequenze, 0, 0, QString()},
        {AnalisiSpettrale, 0, 0, QStringLiteral("\r\nDo Natural Frequency Analysis first.")},
        {AnalisiCombinazioneSpettraleStatica, 0, 0, QStringLiteral("\r\nDo Linear Static Analysis first.")},
        {AnalisiCombinazioneSpettraleStatica, 0, 2, QStringLiteral("\r\nDo Spectral Response Analysis first.")},
        {AnalisiPushOver, 0, 0, QString()},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tipo);
        auto& s = Stato();
        s.TipoAnalisi = c.tipo;
        s.PDeltaFrequenze = c.pDelta;
        s.nRisultatiStatici = c.statici;
        MessaggiRegistrati m;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, QStringLiteral("Telaio.xyz"));
        EXPECT_EQ(s.AnalisiFallita, -1);
        ASSERT_EQ(m.registro.size(), 1u);
        EXPECT_EQ(m.registro[0].testo, QStringLiteral("File Telaio.xyz not found.") + c.suggerimento);
        EXPECT_EQ(m.registro[0].stile, vbCritical);
        EXPECT_EQ(m.registro[0].titolo, QString::fromLatin1(TitoloProgramma));
    }
}

TEST_F(ErroriRisultati, UnreadableFilesReportTheirError) {
    struct Caso {
        const char* nome;
        QByteArray dati;
        QStringList messaggi;
    };
    // The record layer names the file and the line where reading stopped.
    const auto incompleta = [&](int riga) {
        // The number is the line of the file, counted from 1 and including the header where there
        // is one.
        return QStringLiteral("Lettura incompleta del file ") + QDir::toNativeSeparators(Percorso("Telaio.lsa")) +
               QStringLiteral("\r\nriga ") + QString::number(riga);
    };
    const QString corpo = QStringLiteral("errore FileLeggeScriveRisultatiAnalisiSub");
    const Caso casi[] = {
        {"empty file", QByteArray(),
         {QStringLiteral("Error Reading File: Telaio.lsa\r\nError number 62 Input past end of file")}},
        {"header with an open quote", "\"3.3\",\"2\r\n",
         {QStringLiteral("Error Reading File: Telaio.lsa\r\nError number 5 Invalid procedure call or argument")}},
        {"ends inside the displacements",
         "\"3.3\",\"2\",\"3\",\"4\"\r\n0\r\n3\r\n2\r\n#TRUE#,0\r\n9\r\n1\r\n.5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n",
         {incompleta(15), corpo}},
        {"a field that is not a number", "0\r\n3\r\n2\r\n#TRUE#,0\r\nnove\r\n", {incompleta(5), corpo}},
        {"a negative count", "0\r\n3\r\n2\r\n#TRUE#,0\r\n9\r\n-1\r\n", {incompleta(6), corpo}},
        // a count of result sets whose records the rest of the file cannot hold
        {"ends after the count of result sets", "3\r\n3\r\n2\r\n#TRUE#,0\r\n0\r\n1\r\n0\r\n",
         {incompleta(6), corpo}},
        // an eigenvalue that is not a number: reported, passed over, then the next record fails
        {"an eigenvalue that is not a number", "3\r\n3\r\n2\r\n#TRUE#,0\r\n0\r\n1\r\n0\r\nnove\r\nnove,nove,nove\r\n",
         {incompleta(8), QStringLiteral("Errore in "), incompleta(8), corpo}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ScriviFile(QStringLiteral("Telaio.lsa"), c.dati);
        MessaggiRegistrati m;
        Stato().TipoAnalisi = AnalisiLineareStatica;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false);
        EXPECT_EQ(Stato().AnalisiFallita, -1);
        // The whole list is compared in order, so an extra or missing message fails the case too.
        EXPECT_EQ(m.Testi(), c.messaggi);
    }
}

// A write that fails half-way leaves the previous file and fails the analysis.
TEST_F(ErroriRisultati, FailedWriteKeepsThePreviousFileAndFailsTheAnalysis) {
    RisultatiStatici();
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
    ASSERT_EQ(Stato().AnalisiFallita, 0);
    // The bytes of a good file, to be found unchanged after each failed write.
    const QByteArray buono = Contenuto(QStringLiteral("Telaio.lsa"));

    struct Caso {
        const char* nome;
        int tipo;
        QStringList messaggi;
    };
    const Caso casi[] = {
        // displacements for fewer sets than the count written
        {"displacement record", AnalisiLineareStatica, {QStringLiteral("errore FileLeggeScriveRisultatiAnalisiSub")}},
        // a natural-frequency result without its frequencies
        {"eigenvalue records", AnalisiFrequenze,
         {QStringLiteral("Errore in "), QStringLiteral("Scrittura incompleta del file")}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Puts back the displacements, which the first case cuts to one set.
        RisultatiStatici();
        auto& s = Stato();
        // Needed because nothing is written after a failed analysis: with the -1 left by the first
        // case, the second would be refused before it reached its own failure.
        s.AnalisiFallita = 0;
        s.TipoAnalisi = c.tipo;
        // The count still says two sets but only one has displacements, so the write fails after
        // it has begun.
        if (c.tipo == AnalisiLineareStatica) s.Spost.ReDim(1, 9, 1, 1);
        else s.Autovalori.Erase();
        const QString nome = QStringLiteral("Telaio.") + EstensioneFileRisultati(c.tipo);
        // The natural frequencies go to a file with another extension, which does not exist yet.
        // The good bytes are put there to have something that could be overwritten. The linear
        // static file is there from the first save.
        if (c.tipo != AnalisiLineareStatica) ScriviFile(nome, buono);
        MessaggiRegistrati m;
        EXPECT_FALSE(SalvaRisultati(Percorso(QStringLiteral("Telaio.bmk"))));
        EXPECT_EQ(s.AnalisiFallita, -1);
        EXPECT_EQ(m.Testi(), c.messaggi);
        // Returning false is not enough: the previous results must still be there, byte for byte.
        EXPECT_EQ(Contenuto(nome), buono);
    }
}

TEST_F(ErroriRisultati, WritingWhereNoFileCanBeMade) {
    RisultatiStatici();
    // Neither folder of this path exists and the write does not create them. The message gives the
    // file name without its folder.
    CartellaLavoro() = Percorso(QStringLiteral("manca/ancora"));
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
    EXPECT_EQ(Stato().AnalisiFallita, -1);
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(msg.registro[0].testo,
              QStringLiteral("Error Writing File: Telaio.lsa\r\nError number 75 Path/File access error"));
    EXPECT_EQ(msg.registro[0].stile, vbCritical);
}

TEST_F(ErroriRisultati, NothingIsWrittenAfterAFailedAnalysisOrForTheCombination) {
    RisultatiStatici();
    // The results in memory are complete, so the flag alone must stop the write.
    Stato().AnalisiFallita = -1;
    EXPECT_FALSE(SalvaRisultati(Percorso(QStringLiteral("Telaio.bmk"))));
    EXPECT_FALSE(QFile::exists(Percorso(QStringLiteral("Telaio.lsa"))));

    // Cleared so that the refusal below comes from the analysis type and not from the earlier
    // failure.
    Stato().AnalisiFallita = 0;
    Stato().TipoAnalisi = AnalisiCombinazioneSpettraleStatica;
    EXPECT_FALSE(SalvaRisultati(Percorso(QStringLiteral("Telaio.bmk"))));
    // Asked directly, the write of a combination also sets the failure flag, again without a
    // message.
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
    EXPECT_EQ(Stato().AnalisiFallita, -1);
    // The whole folder is listed, so a file left under another name or extension would be found as
    // well.
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(ErroriRisultati, SavedBesideTheModelUnderItsName) {
    RisultatiStatici();
    QDir(cartella.path()).mkdir(QStringLiteral("altra"));
    // Only the last extension is replaced: Portale.v2.bmk gives Portale.v2.lsa, not Portale.lsa.
    // The file goes to the folder of the path passed in, here a subfolder.
    EXPECT_TRUE(SalvaRisultati(Percorso(QStringLiteral("altra/Portale.v2.bmk"))));
    EXPECT_EQ(Stato().AnalisiFallita, 0);
    EXPECT_TRUE(QFile::exists(Percorso(QStringLiteral("altra/Portale.v2.lsa"))));
    EXPECT_TRUE(msg.registro.empty());
}

} // namespace
} // namespace brumak::test
