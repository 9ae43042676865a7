// The external solver's user output (<job>.usr) on any bytes, read as the
// linear static import and as the step import of every kind of run whose
// marker the bytes hold (all the node groups a dynamic run may ask for).
// The model in memory is a portal frame of three nodes and three elements,
// the brace a truss in a group of its own: the frame of the solver fixtures,
// built anew from the empty model at each input, so that no input depends on
// what the one before it read. A read that succeeds must have stored finite
// values only, in every row it fills.
#include "AmbienteFuzz.h"
#include "ModelloFuzz.h"

#include "model/Elementi.h"
#include "model/Modello.h"
#include "model/Nodi.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "nonlinear/ImportaDrain.h"
#include "nonlinear/ImportaPassi.h"
#include "nonlinear/InputDrain.h"

#include <QFile>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace brumak;

namespace {

// The solver's element groups of the portal: only read by the imports.
MappaElementiDrain mappa;
QString job;

void Portale() {
    fuzz::ModelloVuoto();
    const double xy[3][2] = {{0, 0}, {0, 3}, {4, 3}};
    for (const auto& p : xy) {
        auto n = std::make_shared<Nodo>();
        n->iNodo = ListaNodi().Count() + 1;
        n->x = p[0];
        n->y = p[1];
        ListaNodi().Add(n);
    }
    for (int i : {1, 2}) {
        auto p = std::make_shared<Property>();
        p->iProp = i;
        p->E = 2.1e11;
        p->Area = 1e-2;
        p->Jota = 1e-4;
        p->tipo = i - 1; // 2 a truss
        ListaProperties().Add(p, QString::number(i));
    }
    const int estremi[3][3] = {{1, 2, 1}, {1, 3, 2}, {2, 3, 1}};
    for (const auto& e : estremi) {
        auto el = std::make_shared<Elemento>();
        el->iElemento = ListaElementi().Count() + 1;
        el->iStart = e[0];
        el->iEnd = e[1];
        el->iProperty = e[2];
        ListaElementi().Add(el);
    }
}

void GruppiSolutore() {
    const int g1 = mappa.NuovoGruppo(), g2 = mappa.NuovoGruppo();
    mappa.Aggiungi(g1, 1);
    mappa.Aggiungi(g1, 3);
    mappa.Aggiungi(g2, 2);
}

[[noreturn]] void NonFinito(const char* dove, int i, int j) {
    std::fprintf(stderr, "non-finite value stored in %s(%d, %d)\n", dove, i, j);
    std::abort();
}

template <class T>
void Finiti(const Matrice<T>& m, const char* dove) {
    if (!m.Allocato()) return;
    for (int j = m.LBound(2); j <= m.UBound(2); ++j)
        for (int i = m.LBound(1); i <= m.UBound(1); ++i)
            if (!std::isfinite(m(i, j))) NonFinito(dove, i, j);
}

// Every value the import read, in every result column.
void RisultatiFiniti(bool passi) {
    auto& s = Stato();
    Finiti(s.Spost, "Spost");
    if (passi) {
        Finiti(s.VelocitaPassi, "VelocitaPassi");
        Finiti(s.AccelerazioniPassi, "AccelerazioniPassi");
        Finiti(s.TabellaPassi, "TabellaPassi");
    }
    for (int c = 1; c <= s.nSoluzioni; ++c) {
        s.iResultsCase = c;
        for (const auto& e : ListaElementi()) {
            for (int i = 1; i <= 6; ++i)
                if (!std::isfinite(e->Iperstat(i).Valore)) NonFinito("Iperstat", i, c);
            if (!passi) continue;
            // The rows read and the rows the import works out from them.
            for (int i = 1; i <= 6; ++i)
                if (!std::isfinite(e->HingeRot(i))) NonFinito("HingeRot", i, c);
            for (int i = 1; i <= 3; ++i)
                if (!std::isfinite(e->DefPlTruss(i))) NonFinito("DefPlTruss", i, c);
        }
    }
}

void Passi(int tipo, int input, std::array<int, 3> gruppi) {
    auto& s = Stato();
    s.TipoAnalisi = tipo;
    s.TipoInputDinamico = input;
    s.RisultatiDinamica = Vettore<int>{gruppi[0], gruppi[1], gruppi[2]};
    if (LeggeRisultatiPassi(job, mappa)) RisultatiFiniti(true);
    s.AnalisiFallita = 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Inizializza(argc, argv);
    GruppiSolutore();
    job = fuzz::Cartella().filePath(QStringLiteral("Portale"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    Portale();
    const QByteArray testo(reinterpret_cast<const char*>(dati), qsizetype(n));
    {
        QFile f(PercorsoUsr(job));
        if (!f.open(QIODevice::WriteOnly)) std::abort();
        f.write(testo);
    }
    auto& s = Stato();
    s.TipoAnalisi = AnalisiLineareStatica;
    s.iLoadCaseDrain = 1;
    if (LeggeStaticaLineareDrain(job, mappa)) RisultatiFiniti(false);
    s.AnalisiFallita = 0;

    // A static run reads whatever marker the file holds (a missing one too).
    Passi(AnalisiPushOver, 0, {1, 0, 0});
    if (testo.contains("  AnalTitl STAT")) Passi(AnalisiStaticaNonLineare, 0, {1, 0, 0});
    for (int input : {0, 1}) {
        if (!testo.contains(input == 0 ? "  AnalTitl ACCN" : "  AnalTitl FORN")) continue;
        for (int g = 0; g < 8; ++g)
            Passi(g % 2 ? AnalisiDinamicaLineare : AnalisiDinamicaNonLineare, input, {g & 1, (g >> 1) & 1, (g >> 2) & 1});
    }
    return 0;
}
