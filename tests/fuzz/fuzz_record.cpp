// The record routines on any bytes: the first byte gives the number of
// records to read, the next ones each record's shape; the rest is the file.
#include "AmbienteFuzz.h"

#include "common/Errori.h"
#include "common/FileRecord.h"

#include <cstddef>
#include <cstdint>

using namespace brumak;

namespace {

// Reads one record in the shape given by forma modulo 10 and drops the values, since only the
// reading itself is under test. The variables are new on each call, so just f carries anything
// from one record to the next.
void Record(FileDati& f, std::uint8_t forma) {
    const QString L = QStringLiteral("L");
    int i = 0;
    float s = 0;
    double d = 0;
    bool b = false;
    QString t;
    QVariant v;
    switch (forma % 10) {
    case 0: FileInOut(L, f, i, t, d); break;
    case 1: FileInOut(L, f, s, b, v, Vuoto, i); break;
    case 2: FileInOut(L, f, t); break;
    case 3: FileInOutCond(L, f, f.Versione, QStringLiteral("2.5"), i, d); break;
    case 4: {
        Collezione<QString> c;
        FileInOutStringColl(L, f, c);
        break;
    }
    case 5: {
        QString testo;
        FileInOutVersione(L, f, testo, f.Versione, QStringLiteral("3.3"));
        break;
    }
    case 6: {
        // The second dimension starts at 0, unlike the first.
        Matrice<double> m(1, 3, 0, 2);
        FileInOutMat(L, f, m);
        break;
    }
    case 7: {
        Matrice<float> m(2, 4);
        FileInOutMat(L, f, m);
        break;
    }
    case 8: {
        Vettore<int> vi(0, 3);
        FileInOutMat(L, f, vi);
        break;
    }
    case 9: {
        Matrice<int> m(1, 1);
        FileInOutMat(L, f, m);
        // Used when no line is left, so that the unquoting still runs on a quoted text.
        QString riga = QStringLiteral("\"a\",b");
        if (auto r = f.LeggiRiga()) riga = QString::fromLatin1(*r);
        if (riga.startsWith(QLatin1Char('"'))) EstraeStringaVirgolette(riga);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Inizializza(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    // Without this, dati[0] would not exist and n - 1 would wrap round to a huge unsigned number.
    if (n < 1) return 0;
    // Between 1 and 32, but no more than the bytes left, so the file's length below cannot go
    // negative. With n = 10 and a first byte of 34, three shapes follow and six bytes form the
    // file.
    const std::size_t quanti = std::min<std::size_t>(dati[0] % 32 + 1, n - 1);
    FileDati f;
    f.ApriLetturaDati(QByteArray(reinterpret_cast<const char*>(dati + 1 + quanti), qsizetype(n - 1 - quanti)));
    try {
        // A record may leave f closed, hence the test on each round.
        for (std::size_t k = 0; k < quanti && f.Aperto(); ++k) Record(f, dati[1 + k]);
    } catch (const ErroreNumerato&) {
    }
    if (f.Aperto()) f.Chiudi();
    return 0;
}
