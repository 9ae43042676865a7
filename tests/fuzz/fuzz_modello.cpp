// The model file reader on any bytes, read as the program opens a model (the
// file read into a block of exactly its size), followed by a save of whatever
// model is then in memory (a failed read must leave a model that still
// saves). Each input starts from the empty model, so that no input depends on
// what the one before it left.
#include "AmbienteFuzz.h"
#include "ModelloFuzz.h"

#include "common/Errori.h"
#include "common/FileRecord.h"
#include "common/Unita.h"
#include "model/FileModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/SpettroNTCRecord.h"
#include "model/StatoModello.h"

#include <QBuffer>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace brumak;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Inizializza(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    fuzz::ModelloVuoto();
    const QString percorso = fuzz::Cartella().filePath(QStringLiteral("fuzz.bmk"));
    {
        QFile f(percorso);
        if (!f.open(QIODevice::WriteOnly)) std::abort();
        f.write(reinterpret_cast<const char*>(dati), qint64(n));
    }
    ApriModello(percorso);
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
