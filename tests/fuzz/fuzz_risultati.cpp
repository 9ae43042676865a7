// The result-file reader on any bytes, as every analysis type reads it (and
// as a later analysis reads it for its initial conditions), on the model the
// file belongs to. The first byte chooses the type (its value modulo 10) and
// whether the file is read for initial conditions (the tens, odd); the second
// the model (modulo 6): 0 three nodes on a line with two elements and two
// load cases, 1 four nodes with three elements (the third a truss), 2 to 5
// the examples. Each input starts from its model just built. Type 9, the
// spectral + static combination, reads two files as the program does: the
// bytes up to the first Separatore are the linear static file, the rest the
// spectral one.
//
// Run with BRUMAK_FUZZ_SEMI=<folder>, it writes its seeds there and ends: a
// file of every type on every model, written by the program's own writer,
// the files read for initial conditions, and the result files of the test
// fixtures, each with the bytes that choose its type and its model.
#include "AmbienteFuzz.h"
#include "ModelloFuzz.h"

#include "common/Cartelle.h"
#include "common/FileRecord.h"
#include "common/Unita.h"
#include "model/Elementi.h"
#include "model/FileModello.h"
#include "model/Modello.h"
#include "model/Nodi.h"
#include "model/Properties.h"
#include "model/SpettroNTCRecord.h"
#include "model/StatoModello.h"
#include "results/FattoriInviluppo.h"
#include "results/FileRisultati.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace brumak;

namespace {

constexpr int NumeroModelli = 6;
const QByteArray Separatore = QByteArrayLiteral("\r\n=sra=\r\n");
const char* const Esempi[] = {"ContinuousBeam.bmk", "MultiStorey.bmk", "Portal.bmk", "Truss.bmk"};

// nNodi nodes 2 m apart on the x axis joined in a row, two load cases; the
// elements take their properties from proprieta (1-based), property 2 a truss.
void Fila(int nNodi, const std::vector<int>& proprieta) {
    auto& s = Stato();
    s.nLoadCases = 2;
    s.NomiLoadCases.ReDim(0, 2);
    s.AccLoadCases.ReDim(1, 2, 1, 2);
    for (int k = 1; k <= 2; ++k) {
        auto p = std::make_shared<Property>();
        p->iProp = k;
        p->tipo = k - 1;
        p->E = 2.0e11;
        p->Area = 1.0e-2;
        p->Jota = 1.0e-4;
        ListaProperties().Add(p, QString::number(k));
    }
    for (int k = 1; k <= nNodi; ++k) {
        auto n = std::make_shared<Nodo>();
        n->iNodo = k;
        n->x = 2.0 * (k - 1);
        ListaNodi().Add(n);
    }
    for (int k = 1; k < nNodi; ++k) {
        auto e = std::make_shared<Elemento>();
        e->iElemento = k;
        e->iStart = k;
        e->iEnd = k + 1;
        e->iProperty = proprieta[static_cast<std::size_t>(k - 1)];
        ListaElementi().Add(e);
    }
    ListaNodi().AggiornaLoadCases(2);
    ListaElementi().AggiornaLoadCases(2);
}

void Modello(int m) {
    fuzz::ModelloVuoto();
    Stato().NomeModello = QStringLiteral("Telaio");
    if (m == 0) {
        Fila(3, {1, 1});
    } else if (m == 1) {
        Fila(4, {1, 1, 2});
    } else {
        const QString esempio = QDir(QStringLiteral(BRUMAK_FUZZ_ESEMPI)).filePath(QString::fromLatin1(Esempi[m - 2]));
        if (!ApriModello(esempio)) std::abort();
        Stato().NomeModello = QStringLiteral("Telaio");
    }
    CartellaLavoro() = fuzz::Cartella().path();
}

void Scrivi(const QString& percorso, const QByteArray& dati) {
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly)) std::abort();
    f.write(dati);
}

QByteArray Leggi(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    return f.readAll();
}

// ---- seeds

// Results of type t of every kind the writer stores, on the model in memory.
void Risultati(int t) {
    auto& s = Stato();
    s.TipoAnalisi = t;
    s.SolutoreInterno = t <= AnalisiSpettrale;
    s.nGdl = 3 * ListaNodi().Count();
    const bool passi = t >= AnalisiDinamicaLineare;
    const bool modi = t == AnalisiBuckling || t == AnalisiFrequenze || t == AnalisiSpettrale;
    s.nSoluzioni = passi ? 3 : modi ? 2 : s.nLoadCases;
    const int n = s.nSoluzioni;
    auto riempi = [](auto& m, int righe, int colonne, double scala) {
        m.ReDim(1, righe, 1, colonne);
        for (int j = 1; j <= colonne; ++j)
            for (int i = 1; i <= righe; ++i) m(i, j) = static_cast<std::remove_reference_t<decltype(m(i, j))>>(scala * (i + 0.5 * j));
    };
    riempi(s.Spost, s.nGdl, n, 1e-3);
    if (passi) {
        s.RisultatiDinamica = Vettore<int>{1, 1, 1};
        riempi(s.VelocitaPassi, s.nGdl, n, 1e-2);
        riempi(s.AccelerazioniPassi, s.nGdl, n, 1e-1);
        riempi(s.TabellaPassi, n, t >= AnalisiPushOver ? 2 : 1, 0.1);
        s.LoadCasesDinamica = Vettore<int>{1, 0};
        s.LoadCasesPushOver = Vettore<int>{1, 0};
        s.LoadCasesNLStat = Vettore<int>{1, 0};
        s.ForzaTotalePushOver = 1500;
        s.GammaPushOver = 1.3;
        s.MassaEqPushOver = 2000;
        s.PassoPrimaCerniera = 2;
    }
    s.iLoadCaseBuckling = 1;
    s.iLoadCaseSecondoOrdine = 1;
    s.Autovalori = Vettore<double>{1.5, 3.25};
    s.DirezionePartecipazione = Vettore<double>{1, 1, 0};
    s.PartecipazioneFrequenze = Vettore<double>{0.8, 0.15};
    s.nModi = 2;
    s.CombinaSRSS = 1;
    s.ModiInclusi.ReDim(1, 2);
    s.ModiInclusi(1).v = true;
    s.DirezioneSpettro = Vettore<double>{1, 1, 0};
    s.ModoDominante = 1;
    for (const auto& e : ListaElementi()) {
        Matrice<double> forze, cerniere, aste;
        riempi(forze, 6, n, 10);
        e->ImpostaForzeEstremo(forze);
        if (passi) {
            riempi(cerniere, 6, n, 1e-3);
            riempi(aste, 3, n, 1e-4);
            e->ImpostaRisultatiPlastici(cerniere, aste);
        }
    }
}

QByteArray FileDiTipo(int m, int t) {
    Modello(m);
    Risultati(t);
    const QString percorso = fuzz::Cartella().filePath(QStringLiteral("seme.res"));
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false, percorso);
    if (Stato().AnalisiFallita) std::abort();
    return Leggi(percorso);
}

QByteArray Testa(int t, bool iniziali, int m) {
    return QByteArray(1, char(40 + t + (iniziali ? 10 : 0))) + char('0' + m);
}

void ScriviSemi(const QDir& cartella) {
    for (int m = 0; m < NumeroModelli; ++m) {
        const auto nome = [&](const char* cosa, int t) {
            return cartella.filePath(QStringLiteral("%1%2_m%3").arg(QLatin1String(cosa)).arg(t).arg(m));
        };
        for (int t = 0; t <= AnalisiStaticaNonLineare; ++t) Scrivi(nome("tipo", t), Testa(t, false, m) + FileDiTipo(m, t));
        // What each analysis reads for its starting data.
        const QByteArray statica = FileDiTipo(m, AnalisiLineareStatica);
        for (int t : {AnalisiBuckling, AnalisiSecondoOrdine, AnalisiFrequenze})
            Scrivi(nome("iniziali", t), Testa(t, true, m) + statica);
        Scrivi(nome("iniziali", AnalisiSpettrale),
               Testa(AnalisiSpettrale, true, m) + FileDiTipo(m, AnalisiFrequenze));
        Scrivi(nome("tipo", AnalisiCombinazioneSpettraleStatica),
               Testa(AnalisiCombinazioneSpettraleStatica, false, m) + statica + Separatore +
                   FileDiTipo(m, AnalisiSpettrale));
    }
    // The fixtures: those of the charts are of model 1, the others of model 0.
    QDirIterator it(QStringLiteral(BRUMAK_FUZZ_FIXTURES), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        for (int t = 0; t <= AnalisiStaticaNonLineare; ++t) {
            if (fi.suffix() != EstensioneFileRisultati(t)) continue;
            const int m = fi.absolutePath().endsWith(QLatin1String("/grafici")) ? 1 : 0;
            Scrivi(cartella.filePath(QStringLiteral("fixture_") + fi.fileName()), Testa(t, false, m) + Leggi(fi.filePath()));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Inizializza(argc, argv);
    if (const char* semi = std::getenv("BRUMAK_FUZZ_SEMI")) {
        const QDir cartella(QString::fromLocal8Bit(semi));
        if (!cartella.mkpath(QStringLiteral("."))) std::abort();
        ScriviSemi(cartella);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    if (n < 2) return 0;
    const int tipo = dati[0] % 10;
    const bool iniziali = (dati[0] / 10) % 2;
    Modello(dati[1] % NumeroModelli);
    const QByteArray file(reinterpret_cast<const char*>(dati + 2), qsizetype(n - 2));
    auto& s = Stato();
    if (tipo == AnalisiCombinazioneSpettraleStatica) {
        const qsizetype i = file.indexOf(Separatore);
        Scrivi(PercorsoFileRisultati(QStringLiteral("lsa")), i < 0 ? file : file.left(i));
        Scrivi(PercorsoFileRisultati(QStringLiteral("sra")), i < 0 ? QByteArray() : file.mid(i + Separatore.size()));
        LeggiCombinazioneSpettraleStatica();
        return 0;
    }
    const QString percorso = fuzz::Cartella().filePath(QStringLiteral("fuzz.res"));
    Scrivi(percorso, file);
    s.TipoAnalisi = tipo;
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), iniziali, percorso);
    return 0;
}
