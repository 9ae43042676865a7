#pragma once
// Keeps the process's current folder and the program's folders (the working
// one among them) for a test that changes them, and puts them back after.

#include "common/Cartelle.h"

#include <QDir>
#include <QString>

namespace brumak::test {

struct CartelleSalvate {
    QString corrente = QDir::currentPath();
    Cartelle cartelle = StatoCartelle();
    ~CartelleSalvate() {
        QDir::setCurrent(corrente);
        StatoCartelle() = cartelle;
    }
};

} // namespace brumak::test
