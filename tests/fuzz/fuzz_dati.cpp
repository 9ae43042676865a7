// The readers of the program's other data files on any bytes, one target per
// reader (BRUMAK_FUZZ_LETTORE chooses it at build time, so that each target's
// seeds are the files themselves):
//   1 a spectrum or time-history record file, which must give finite values
//     only, and its solver record text no "nan" or "inf";
//   2 the materials file;
//   3 the steel-profile catalogue, which must give finite values only,
//     sorted by family and size;
//   4 the grid file of the hazard data;
//   5 the municipality catalogue of the hazard data;
//   6 the island table of the hazard data, which must give finite values
//     only.
#include "AmbienteFuzz.h"

#include <QFile>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if BRUMAK_FUZZ_LETTORE == 1
#include "nonlinear/FileDinamico.h"
#elif BRUMAK_FUZZ_LETTORE == 2
#include "shell/ProprietaLogica.h"
#elif BRUMAK_FUZZ_LETTORE == 3
#include "model/CatalogoProfili.h"
#else
#include "spectra/DatiNTC.h"
#endif

using namespace brumak;

namespace {

// The bytes as the file the reader opens by name.
QString File(const std::uint8_t* dati, std::size_t n) {
    const QString percorso = fuzz::Cartella().filePath(QStringLiteral("fuzz.dat"));
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly)) std::abort();
    f.write(reinterpret_cast<const char*>(dati), qint64(n));
    return percorso;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Inizializza(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
#if BRUMAK_FUZZ_LETTORE == 1
    int punti = 0;
    Matrice<float> tabella;
    Vettore<QString> titoli;
    try {
        LeggeFileDinamico(QByteArray(reinterpret_cast<const char*>(dati), qsizetype(n)), punti, tabella, titoli);
    } catch (const ErroreFileDinamico&) {
        return 0;
    }
    for (int r = 1; r <= punti; ++r)
        for (int c = 1; c <= 2; ++c)
            if (!std::isfinite(tabella(r, c))) {
                std::fprintf(stderr, "non-finite value at row %d, column %d\n", r, c);
                std::abort();
            }
    const QByteArray record = TestoRecordDrain(punti, tabella).toLower();
    if (record.contains("nan") || record.contains("inf")) std::abort();
#elif BRUMAK_FUZZ_LETTORE == 2
    TabellaMateriali t;
    t.Leggi(File(dati, n));
#elif BRUMAK_FUZZ_LETTORE == 3
    QString errore;
    const auto catalogo = LeggeCatalogoProfili(File(dati, n), &errore);
    const QStringList famiglie{"IPE", "HEA", "HEB", "HEM", "UPN", "L"};
    for (std::size_t i = 0; i < catalogo.size(); ++i) {
        const auto& p = catalogo[i];
        for (float v : {p.Altezza, p.Larghezza, p.SpessoreAnima, p.SpessoreAla, p.LarghezzaAlaInf, p.SpessoreAlaInf,
                        p.Area, p.Jy, p.Jz, p.Wply, p.Wplz, p.R1, p.R2})
            if (!std::isfinite(v)) {
                std::fprintf(stderr, "non-finite value in profile %zu\n", i + 1);
                std::abort();
            }
        if (i == 0) continue;
        // A value that is no number would break the order.
        const auto& a = catalogo[i - 1];
        const auto fa = famiglie.indexOf(a.Famiglia), fp = famiglie.indexOf(p.Famiglia);
        if (fa > fp || (fa == fp && a.Altezza > p.Altezza)) {
            std::fprintf(stderr, "profiles %zu and %zu out of order\n", i, i + 1);
            std::abort();
        }
    }
#elif BRUMAK_FUZZ_LETTORE == 4
    QString errore;
    ScorreReticolo(File(dati, n), [](const NodoReticolo&) { return true; }, &errore);
#elif BRUMAK_FUZZ_LETTORE == 5
    CatalogoComuni c;
    QString errore;
    LeggeComuni(File(dati, n), c, &errore);
#elif BRUMAK_FUZZ_LETTORE == 6
    TabellaIsole t;
    QString errore;
    if (LeggeIsole(File(dati, n), t, &errore))
        for (int k = 1; k <= t.Nomi.size(); ++k)
            for (int i = 1; i <= 9; ++i)
                if (!std::isfinite(t.agIsole(k, i)) || !std::isfinite(t.FoIsole(k, i)) ||
                    !std::isfinite(t.TcStarIsole(k, i))) {
                    std::fprintf(stderr, "non-finite value of island %d, period %d\n", k, i);
                    std::abort();
                }
#else
#error "BRUMAK_FUZZ_LETTORE: 1 to 6"
#endif
    return 0;
}
