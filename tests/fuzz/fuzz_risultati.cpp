// The result-file reader on any bytes, as every analysis type reads it (and
// as a later analysis reads it for its initial conditions). The first byte
// chooses the type; the model in memory is one of the examples.
#include "AmbienteFuzz.h"

#include "common/Cartelle.h"
#include "common/FileRecord.h"
#include "model/FileModello.h"
#include "model/StatoModello.h"
#include "results/FileRisultati.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace brumak;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Inizializza(argc, argv);
    // A frame with several load cases (BRUMAK_FUZZ_MODELLO chooses another).
    const char* modello = std::getenv("BRUMAK_FUZZ_MODELLO");
    if (!ApriModello(QString::fromLocal8Bit(modello ? modello : BRUMAK_FUZZ_MODELLO_PREDEFINITO))) std::abort();
    CartellaLavoro() = fuzz::Cartella().path();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    if (n < 1) return 0;
    const int tipo = dati[0] % 9;
    const bool iniziali = (dati[0] / 9) % 2;
    const QString percorso = fuzz::Cartella().filePath(QStringLiteral("fuzz.res"));
    {
        QFile f(percorso);
        if (!f.open(QIODevice::WriteOnly)) std::abort();
        f.write(reinterpret_cast<const char*>(dati + 1), qint64(n - 1));
    }
    auto& s = Stato();
    s.TipoAnalisi = tipo;
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), iniziali, percorso);
    return 0;
}
