#pragma once
// The program's numbered errors: 1000 incomplete read of a data file, 1010 and
// 1110 file older than the record's version, 10000 element data error before
// a solve, 32755 cancel of a file or print dialog.

#include <QString>
#include <stdexcept>

namespace brumak {

enum : int {
    ErrLetturaIncompleta = 1000,
    ErrVersioneFile = 1010,
    ErrVersioneFile1110 = 1110,
    ErrDatiElemento = 10000,
    ErrAnnullato = 32755,
};

class ErroreNumerato : public std::runtime_error {
public:
    ErroreNumerato(int numero, const QString& testo = QString())
        : std::runtime_error(testo.toStdString()), numero_(numero), testo_(testo) {}
    int Numero() const { return numero_; }
    const QString& Testo() const { return testo_; }

private:
    int numero_;
    QString testo_;
};

} // namespace brumak
