#pragma once
// A text box of a window's logic with the exact value behind the text the
// program wrote into it. A box shows a rounded text; while the user leaves
// that text as it is, the box gives back the value it was filled with, so
// that opening a window and confirming it changes nothing. Once the text
// changes, the text is read.

#include <QString>

namespace brumak {

struct CasellaEsatta {
    QString testo;     // what the box holds now
    QString mostrato;  // what the program last wrote into it
    double valore = 0; // the value behind `mostrato`

    // The program writes t, the text of v.
    void Imposta(const QString& t, double v) {
        testo = mostrato = t;
        valore = v;
    }
    bool Modificata() const { return testo != mostrato; }
    // The exact value while the text is the program's, else the text read by
    // leggi (a function of the text).
    template <class Leggi> double Valore(Leggi&& leggi) const { return Modificata() ? leggi(testo) : valore; }
    // The typed text becomes the program's own, with the value it reads as.
    template <class Leggi> void Accetta(Leggi&& leggi) {
        valore = Valore(leggi);
        mostrato = testo;
    }
};

} // namespace brumak
