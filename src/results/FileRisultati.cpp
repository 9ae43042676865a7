#include "results/FileRisultati.h"

#include "common/Cartelle.h"
#include "common/Errori.h"
#include "common/FileRecord.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "model/Modello.h"
#include "model/StatoModello.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <optional>

namespace brumak {

namespace {

const QString kL = QStringLiteral("L");
const QString kS = QStringLiteral("S");
const QString kErroreCorpo = QStringLiteral("errore FileLeggeScriveRisultatiAnalisiSub");

constexpr int ErrFileNonTrovato = 53;
constexpr int ErrAccessoFile = 75;
constexpr int MassimoI2 = 32767;

// The read stopped after a reported mismatch of the model and the file.
struct LetturaInterrotta {};
// A write already reported as failed: nothing more is written.
struct ScritturaInterrotta {};

bool Lettura(const QString& Ist) { return Ist == kL; }

// Reading a spectral file after the static results: the spectral sets go
// after the static ones.
bool AccodaSpettrali() {
    const auto& s = Stato();
    return s.TipoAnalisi == AnalisiCombinazioneSpettraleStatica && s.nRisultatiStatici > 0;
}

// Records per result set that every file holds after the set count: the
// displacements (one line per freedom) and seven fields per element.
qint64 CampiPerSoluzione(int nGdl) {
    const auto& s = Stato();
    const qint64 elementi = 7 * qint64(ListaElementi().Count());
    // A dynamic run stores its kinds only when flagged; its step time always.
    if (s.TipoAnalisi == AnalisiDinamicaLineare || s.TipoAnalisi == AnalisiDinamicaNonLineare) return 1 + elementi;
    return qint64(nGdl) + elementi;
}

// A fixed-size array of the state with at least 1..n (a model may have left it smaller).
template <class T> void AlmenoFino(Vettore<T>& v, int n) {
    if (!v.Allocato()) v.ReDim(1, n);
    else if (v.LBound() != 1 || v.UBound() < n) v.ReDimPreserve(1, std::max(n, v.UBound()));
}

void Segnaposto(FileDati& NFile, const QString& Ist) {
    int zero = 0;
    FileInOut(Ist, NFile, zero);
}

void BloccoElementi(FileDati& NFile, const QString& Ist, bool SalvaN, bool InitialConditions) {
    ListaElementi().LeggeScriveSollecitazioni(NFile, Ist, SalvaN, InitialConditions);
}

// The step table: one value per step (time) or two (step value, load factor).
void TabellaPassi(FileDati& NFile, const QString& Ist, int colonne) {
    auto& s = Stato();
    if (Lettura(Ist)) s.TabellaPassi.ReDim(1, s.nSoluzioni, 1, colonne);
    for (int i = 1; i <= s.nSoluzioni; ++i) {
        if (colonne == 1) FileInOut(Ist, NFile, s.TabellaPassi(i, 1));
        else FileInOut(Ist, NFile, s.TabellaPassi(i, 1), s.TabellaPassi(i, 2));
    }
}

// The block of an analysis type after the displacements, element records included.
void BloccoTipo(FileDati& NFile, const QString& Ist, bool InitialConditions) {
    auto& s = Stato();
    switch (s.TipoAnalisi) {
    case AnalisiBuckling:
        LeggeScriveAutovalori(NFile, Ist);
        BloccoElementi(NFile, Ist, true, InitialConditions);
        break;
    case AnalisiSecondoOrdine:
        FileInOut(Ist, NFile, s.iLoadCaseSecondoOrdine);
        BloccoElementi(NFile, Ist, false, InitialConditions);
        break;
    case AnalisiFrequenze:
        LeggeScriveDatiFrequenze(NFile, Ist);
        BloccoElementi(NFile, Ist, false, InitialConditions);
        break;
    case AnalisiSpettrale:
        LeggeScriveDatiSpettrali(NFile, Ist);
        BloccoElementi(NFile, Ist, false, InitialConditions);
        break;
    case AnalisiDinamicaLineare:
    case AnalisiDinamicaNonLineare:
        Segnaposto(NFile, Ist);
        TabellaPassi(NFile, Ist, 1);
        BloccoElementi(NFile, Ist, false, InitialConditions);
        AlmenoFino(s.LoadCasesDinamica, 2);
        LeggeScriveCasoFisso(Ist, NFile, s.LoadCasesDinamica(1), s.LoadCasesDinamica(2));
        break;
    case AnalisiPushOver:
        Segnaposto(NFile, Ist);
        FileInOut(Ist, NFile, s.ForzaTotalePushOver, s.GammaPushOver, s.MassaEqPushOver);
        TabellaPassi(NFile, Ist, 2);
        BloccoElementi(NFile, Ist, false, InitialConditions);
        // A "1.0" file ends here: the read is complete.
        FileInOutCond(Ist, NFile, Stato().VersioneFileRisultati, QStringLiteral("1.1"), s.PassoPrimaCerniera);
        AlmenoFino(s.LoadCasesPushOver, 2);
        LeggeScriveCasoFisso(Ist, NFile, s.LoadCasesPushOver(1), s.LoadCasesPushOver(2));
        break;
    case AnalisiStaticaNonLineare:
        Segnaposto(NFile, Ist);
        TabellaPassi(NFile, Ist, 2);
        BloccoElementi(NFile, Ist, false, InitialConditions);
        AlmenoFino(s.LoadCasesNLStat, 2);
        LeggeScriveCasoFisso(Ist, NFile, s.LoadCasesNLStat(1), s.LoadCasesNLStat(2));
        break;
    default: // linear static
        BloccoElementi(NFile, Ist, false, InitialConditions);
        break;
    }
}

// Reading a file of another type as the starting data of the analysis in
// TipoAnalisi: each analysis reads the part of the file it needs.
void BloccoCondizioniIniziali(FileDati& NFile) {
    auto& s = Stato();
    switch (s.TipoAnalisi) {
    case AnalisiBuckling:
    case AnalisiSecondoOrdine:
        if (s.nLoadCases > s.nSoluzioni) ErroreFileRisultati(QStringLiteral("Number of load cases > number of solutions."));
        BloccoElementi(NFile, kL, s.TipoAnalisi == AnalisiBuckling, true);
        break;
    case AnalisiFrequenze:
        BloccoElementi(NFile, kL, false, true);
        break;
    case AnalisiSpettrale:
        LeggeScriveDatiFrequenze(NFile, kL);
        break;
    case AnalisiCombinazioneSpettraleStatica:
        if (s.nRisultatiStatici > 0) LeggeScriveDatiSpettrali(NFile, kL);
        BloccoElementi(NFile, kL, false, true);
        break;
    default:
        BloccoTipo(NFile, kL, true);
        break;
    }
}

void CorpoRisultati(FileDati& NFile, const QString& Ist, bool InitialConditions) {
    auto& s = Stato();
    const bool L = Lettura(Ist);

    int tipo = s.TipoAnalisi;
    FileInOut(Ist, NFile, tipo);
    if (L && !InitialConditions) s.TipoAnalisi = tipo;

    int nNodi = ListaNodi().Count();
    FileInOut(Ist, NFile, nNodi);
    if (L && nNodi != ListaNodi().Count()) {
        ErroreFileRisultati(QStringLiteral("Incompatible number of nodes!"));
        throw LetturaInterrotta{};
    }
    int nElementi = ListaElementi().Count();
    FileInOut(Ist, NFile, nElementi);
    if (L) {
        if (nElementi != ListaElementi().Count()) {
            ErroreFileRisultati(QStringLiteral("Incompatible number of elements!"));
            throw LetturaInterrotta{};
        }
        ListaElementi().InizializzaElementi();
    }

    FileInOut(Ist, NFile, s.SolutoreInterno, s.iLoadCaseDrain);
    LeggeScriveSpostamenti(NFile, Ist);

    if (L && InitialConditions) BloccoCondizioniIniziali(NFile);
    else BloccoTipo(NFile, Ist, InitialConditions);
}

// Hint after "File ... not found." for the analysis that needed the file.
QString SuggerimentoFileMancante() {
    const auto& s = Stato();
    switch (s.TipoAnalisi) {
    case AnalisiBuckling:
    case AnalisiSecondoOrdine: return QStringLiteral("Do Linear Static Analysis first.");
    case AnalisiFrequenze:
        return s.PDeltaFrequenze == 1 ? QStringLiteral("To include P-Delta effects do Linear Static Analysis first.")
                                      : QString();
    case AnalisiSpettrale: return QStringLiteral("Do Natural Frequency Analysis first.");
    case AnalisiCombinazioneSpettraleStatica:
        return s.nRisultatiStatici > 0 ? QStringLiteral("Do Spectral Response Analysis first.")
                                       : QStringLiteral("Do Linear Static Analysis first.");
    default: return QString();
    }
}

// A 16-bit integer typed by the user, as the program has always converted
// the answer of an input box: regional separators, halves to the even integer.
std::optional<int> InteroDigitato(const QString& risposta) {
    QString t = risposta.trimmed();
    if (!CarattereMigliaia().isNull()) t.remove(CarattereMigliaia());
    t.replace(CarattereDecimale(), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || t.isEmpty()) return std::nullopt;
    const double r = std::nearbyint(v);
    if (!(r >= -32768 && r <= MassimoI2)) return std::nullopt;
    return static_cast<int>(r);
}

} // namespace

QString EstensioneFileRisultati(int tipo) {
    static const char* const estensioni[] = {"lsa", "lba", "soa", "nfa", "sra", "lda", "nda", "poa", "nla"};
    return tipo >= 0 && tipo <= 8 ? QString::fromLatin1(estensioni[tipo]) : QString();
}

QString EstensioneFileRisultati() { return EstensioneFileRisultati(Stato().TipoAnalisi); }

QString NomeFrameDefault() { return QStringLiteral("Frame1"); }

QString PercorsoFileRisultati(const QString& estensione) {
    return QDir(CartellaLavoro()).filePath(Stato().NomeModello + QLatin1Char('.') + estensione);
}

void ErroreFileRisultati(const QString& testo) {
    auto& s = Stato();
    QString t = testo;
    if (s.TipoAnalisi == AnalisiBuckling || s.TipoAnalisi == AnalisiSecondoOrdine)
        t += QStringLiteral("\r\nRun Linear Static Analysis first!");
    MsgBox(t, vbCritical);
    s.AnalisiFallita = -1;
}

void LeggeScriveIntestazioneRisultati(FileDati& NFile, const QString& Ist, const QString& percorso) {
    auto& s = Stato();
    s.VersioneFileRisultati = QStringLiteral("1.0");
    if (!Lettura(Ist)) {
        s.VersioneFileRisultati = QString::fromLatin1(VersioneRisultatiScritta);
        Collezione<QString> intestazione{s.VersioneFileRisultati, QStringLiteral("2"), QStringLiteral("3"),
                                         QStringLiteral("4")};
        FileInOutStringColl(kS, NFile, intestazione);
    } else {
        Collezione<QString> intestazione;
        FileInOutStringColl(kL, NFile, intestazione);
        if (intestazione.Count() >= 4) {
            s.VersioneFileRisultati = intestazione(1);
        } else if (!NFile.ApriLettura(percorso)) {
            // A file without header: its first line is the first record.
            throw ErroreNumerato(ErrAccessoFile, QStringLiteral("Path/File access error"));
        }
    }
    NFile.Versione = s.VersioneFileRisultati;
}

void LeggeScriveVettoriPasso(FileDati& NFile, const QString& Ist, int nPassi, int primo, Matrice<double>& dati) {
    const int n = Stato().nGdl;
    for (int i = primo; i <= nPassi; ++i)
        for (int j = 1; j <= n; ++j) FileInOut(Ist, NFile, dati(j, i));
}

void LeggeScriveVettoriPasso(FileDati& NFile, const QString& Ist, int nPassi, int primo, Matrice<float>& dati) {
    const int n = Stato().nGdl;
    for (int i = primo; i <= nPassi; ++i)
        for (int j = 1; j <= n; ++j) FileInOut(Ist, NFile, dati(j, i));
}

void LeggeScriveRisultatiDinamici(FileDati& NFile, const QString& Ist) {
    auto& s = Stato();
    const bool L = Lettura(Ist);
    AlmenoFino(s.RisultatiDinamica, 3);
    FileInOut(Ist, NFile, s.RisultatiDinamica(1), s.RisultatiDinamica(2), s.RisultatiDinamica(3));
    // Only the kinds stored are sized; the others keep what they held. Each
    // kind stored holds nGdl values per step.
    if (L) {
        const int kinds = (s.RisultatiDinamica(1) == 1) + (s.RisultatiDinamica(2) == 1) + (s.RisultatiDinamica(3) == 1);
        ControllaConteggio(NFile, s.nSoluzioni, qint64(kinds) * s.nGdl);
    }
    if (s.RisultatiDinamica(1) == 1) {
        if (L) s.Spost.ReDim(1, s.nGdl, 1, s.nSoluzioni);
        LeggeScriveVettoriPasso(NFile, Ist, s.nSoluzioni, 1, s.Spost);
    } else if (L) {
        // No displacements stored: zeros for these steps, never the
        // displacements of the results held before.
        s.Spost.ReDim(1, s.nGdl, 1, s.nSoluzioni);
    }
    if (s.RisultatiDinamica(2) == 1) {
        if (L) s.VelocitaPassi.ReDim(1, s.nGdl, 1, s.nSoluzioni);
        LeggeScriveVettoriPasso(NFile, Ist, s.nSoluzioni, 1, s.VelocitaPassi);
    }
    if (s.RisultatiDinamica(3) == 1) {
        if (L) s.AccelerazioniPassi.ReDim(1, s.nGdl, 1, s.nSoluzioni);
        LeggeScriveVettoriPasso(NFile, Ist, s.nSoluzioni, 1, s.AccelerazioniPassi);
    }
}

void LeggeScriveSpostamenti(FileDati& NFile, const QString& Ist) {
    auto& s = Stato();
    const bool L = Lettura(Ist);
    int primo = 1;
    if (L) {
        // Counts are 32-bit; what they size must fit the rest of the file,
        // nGdl x nSoluzioni included, before anything is allocated, and a
        // count refused never reaches the results. The only valid freedom
        // count is at most that of the model's nodes.
        int nGdl = 0, letti = 0;
        FileInOut(Ist, NFile, nGdl);
        if (nGdl < 0 || nGdl > 3 * ListaNodi().Count()) ControllaConteggio(NFile, -1);
        FileInOut(Ist, NFile, letti);
        ControllaConteggio(NFile, letti, CampiPerSoluzione(nGdl));
        s.nGdl = nGdl;
        if (AccodaSpettrali()) {
            primo = s.nRisultatiStatici + 1;
            s.nSoluzioni = s.nRisultatiStatici + letti;
        } else {
            s.nSoluzioni = letti;
        }
    } else {
        FileInOut(Ist, NFile, s.nGdl);
        FileInOut(Ist, NFile, s.nSoluzioni);
    }

    if (s.TipoAnalisi == AnalisiDinamicaLineare || s.TipoAnalisi == AnalisiDinamicaNonLineare) {
        LeggeScriveRisultatiDinamici(NFile, Ist);
        return;
    }
    if (L) {
        if (primo > 1) s.Spost.ReDimPreserve(1, s.nGdl, 1, s.nSoluzioni);
        else s.Spost.ReDim(1, s.nGdl, 1, s.nSoluzioni);
    }
    LeggeScriveVettoriPasso(NFile, Ist, s.nSoluzioni, primo, s.Spost);
}

void LeggeScriveAutovalori(FileDati& NFile, const QString& Ist) {
    auto& s = Stato();
    try {
        if (s.TipoAnalisi == AnalisiBuckling) FileInOut(Ist, NFile, s.iLoadCaseBuckling);
        else Segnaposto(NFile, Ist);
        if (Lettura(Ist)) {
            s.Autovalori.ReDim(1, s.nSoluzioni);
            if (s.TipoAnalisi == AnalisiBuckling) s.nModiBuckling = s.nSoluzioni;
            else s.nModi = s.nSoluzioni;
        }
        for (int i = 1; i <= s.nSoluzioni; ++i) FileInOut(Ist, NFile, s.Autovalori(i));
    } catch (const std::exception&) {
        // Reported and passed over; a read then fails at the next record.
        MsgBox(QStringLiteral("Errore in "));
        // A write must not leave a file without its eigenvalues.
        if (!Lettura(Ist)) {
            NFile.SegnalaErroreScrittura();
            throw ScritturaInterrotta{};
        }
    }
}

void LeggeScriveDatiFrequenze(FileDati& NFile, const QString& Ist) {
    auto& s = Stato();
    LeggeScriveAutovalori(NFile, Ist);
    AlmenoFino(s.DirezionePartecipazione, 3);
    FileInOut(Ist, NFile, s.DirezionePartecipazione(1), s.DirezionePartecipazione(2), s.DirezionePartecipazione(3));
    if (Lettura(Ist)) {
        s.PartecipazioneFrequenze.ReDim(1, s.nSoluzioni);
        for (int i = 1; i <= s.nSoluzioni; ++i) FileInOut(Ist, NFile, s.PartecipazioneFrequenze(i));
        return;
    }
    // One record per mode whether or not the ratios were computed; a flag of
    // 0 says they were not, and they go out as zeros.
    const bool calcolate = s.DirezionePartecipazione(1) > 0;
    for (int i = 1; i <= s.nSoluzioni; ++i) {
        double p = calcolate ? s.PartecipazioneFrequenze(i) : 0.0;
        FileInOut(Ist, NFile, p);
    }
}

void LeggeScriveDatiSpettrali(FileDati& NFile, const QString& Ist) {
    auto& s = Stato();
    int zero = 0;
    if (Lettura(Ist)) {
        // A count refused never reaches the model (a later Save writes nModi records).
        int nModi = 0, srss = 0;
        FileInOut(Ist, NFile, zero, nModi, srss);
        ControllaConteggio(NFile, nModi, 2);
        s.nModi = nModi;
        s.CombinaSRSS = srss;
    } else {
        FileInOut(Ist, NFile, zero, s.nModi, s.CombinaSRSS);
    }
    if (Lettura(Ist)) {
        s.Autovalori.ReDim(1, s.nModi);
        s.ModiInclusi.ReDim(1, s.nModi);
        s.PartecipazioneSpettrale.ReDimPreserve(1, s.nModi);
    }
    for (int i = 1; i <= s.nModi; ++i) FileInOut(Ist, NFile, s.Autovalori(i));
    for (int i = 1; i <= s.nModi; ++i) FileInOut(Ist, NFile, s.ModiInclusi(i).v);
    AlmenoFino(s.DirezioneSpettro, 3);
    FileInOut(Ist, NFile, s.DirezioneSpettro(1), s.DirezioneSpettro(2), s.DirezioneSpettro(3));
    FileInOut(Ist, NFile, s.ModoDominante);
}

void LeggeScriveCasoFisso(const QString& Ist, FileDati& NFile, int& primo, int& secondo) {
    const auto& s = Stato();
    if (!Lettura(Ist) || QString::compare(s.VersioneFileRisultati, QStringLiteral("2.0")) >= 0) {
        FileInOut(Ist, NFile, primo, secondo);
        return;
    }
    // Files before "2.0" do not hold the pair: a fixed case the model no
    // longer has is asked for, until the answer is one of its cases.
    while (primo > s.nLoadCases || primo < 0) {
        const auto risposta =
            InputBox(QStringLiteral("Fixed Load Case 0 - ") + QString::number(s.nLoadCases));
        const auto caso = risposta ? InteroDigitato(*risposta) : std::nullopt;
        if (!caso) throw ErroreNumerato(ErrTipoNonCorrispondente, QStringLiteral("Type mismatch"));
        primo = *caso;
    }
}

void FileLeggeScriveRisultatiAnalisiSub(FileDati& NFile, const QString& Ist, bool InitialConditions) {
    auto& s = Stato();
    auto fallisce = [&] {
        if (Lettura(Ist)) NFile.ChiudiLettura();
        else NFile.Annulla();
        MsgBox(kErroreCorpo);
        s.AnalisiFallita = -1;
    };
    try {
        CorpoRisultati(NFile, Ist, InitialConditions);
    } catch (const LetturaInterrotta&) {
        NFile.ChiudiLettura();
    } catch (const ScritturaInterrotta&) {
        NFile.Annulla();
        s.AnalisiFallita = -1;
    } catch (const ErroreNumerato& e) {
        // A file older than a record ends before it: a complete read.
        if (e.Numero() != ErrVersioneFile) fallisce();
    } catch (const std::exception&) {
        fallisce();
    }
}

void FileLeggeScriveRisultatiAnalisi(const QString& Ist, bool InitialConditions, const QString& NomeFile) {
    auto& s = Stato();
    s.AnalisiFallita = 0;
    const bool L = Lettura(Ist);
    const QString IstFile = L ? kL : kS;

    QString nome = NomeFile;
    if (nome.isEmpty()) {
        const QString estensione = EstensioneFileRisultati();
        // The spectral+static combination keeps no file of its own.
        if (estensione.isEmpty()) {
            s.AnalisiFallita = -1;
            return;
        }
        nome = s.NomeModello + QLatin1Char('.') + estensione;
    } else if (!L && EstensioneFileRisultati().isEmpty()) {
        s.AnalisiFallita = -1;
        return;
    }
    const QString percorso = QDir(CartellaLavoro()).filePath(nome);

    FileDati f;
    try {
        if (L) {
            if (!QFileInfo(percorso).isFile())
                throw ErroreNumerato(ErrFileNonTrovato, QStringLiteral("File not found"));
            if (!f.ApriLettura(percorso)) throw ErroreNumerato(ErrAccessoFile, QStringLiteral("Path/File access error"));
        } else if (!f.ApriScrittura(percorso)) {
            throw ErroreNumerato(ErrAccessoFile, QStringLiteral("Path/File access error"));
        }
        LeggeScriveIntestazioneRisultati(f, IstFile, percorso);
    } catch (const ErroreNumerato& e) {
        f.Annulla();
        QString testo;
        if (L && e.Numero() == ErrFileNonTrovato) {
            testo = QStringLiteral("File ") + nome + QStringLiteral(" not found.");
            const QString suggerimento = SuggerimentoFileMancante();
            if (!suggerimento.isEmpty()) testo += QStringLiteral("\r\n") + suggerimento;
        } else {
            testo = (L ? QStringLiteral("Error Reading File: ") : QStringLiteral("Error Writing File: ")) + nome +
                    QStringLiteral("\r\nError number ") + QString::number(e.Numero()) + QLatin1Char(' ') + e.Testo();
        }
        MsgBox(testo, vbCritical, QString::fromLatin1(TitoloProgramma));
        s.AnalisiFallita = -1;
        return;
    }

    FileLeggeScriveRisultatiAnalisiSub(f, IstFile, InitialConditions);

    if (L) {
        f.Chiudi();
    } else if (s.AnalisiFallita || f.ScritturaFallita() || !f.Chiudi()) {
        // A file that did not reach the disk whole is no result: the
        // previous file stays and the analysis counts as failed.
        f.Annulla();
        s.AnalisiFallita = -1;
    }
}

bool SalvaRisultati(const QString& percorsoModello) {
    auto& s = Stato();
    if (s.AnalisiFallita) return false;
    const QString estensione = EstensioneFileRisultati();
    if (estensione.isEmpty()) {
        s.AnalisiFallita = -1;
        return false;
    }
    const QFileInfo modello(percorsoModello);
    FileLeggeScriveRisultatiAnalisi(kS, false,
                                    modello.absoluteDir().filePath(modello.completeBaseName() + QLatin1Char('.') +
                                                                   estensione));
    return s.AnalisiFallita == 0;
}

} // namespace brumak
