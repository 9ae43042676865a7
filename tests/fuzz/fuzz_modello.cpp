// The model file reader on any bytes, followed by a save of whatever model
// is then in memory (a failed read must leave a model that still saves).
#include "AmbienteFuzz.h"

#include "common/Errori.h"
#include "common/FileRecord.h"
#include "model/FileModello.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

using namespace brumak;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Inizializza(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    {
        FileDati f;
        f.ApriLetturaDati(QByteArray(reinterpret_cast<const char*>(dati), qsizetype(n)));
        try {
            LeggeScriveModello(f, QStringLiteral("L"));
        } catch (const ErroreNumerato&) {
        }
        if (f.Aperto()) f.Chiudi();
    }
    QBuffer uscita;
    uscita.open(QIODevice::WriteOnly);
    FileDati f;
    f.ApriScrittura(&uscita);
    try {
        LeggeScriveModello(f, QStringLiteral("S"));
    } catch (const ErroreNumerato&) {
    }
    f.Chiudi();
    return 0;
}
