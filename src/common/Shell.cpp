#include "common/Shell.h"

#include <vector>

namespace brumak {

namespace {
InterfacciaShell neutra;
InterfacciaShell* corrente = &neutra;

struct Voce {
    QString toolbar, chiave;
    bool premuto;
};
// The values kept by the living MemoriaPulsanti, and the shell they came from.
struct Memoria {
    bool attiva = false;
    InterfacciaShell* shell = nullptr;
    std::vector<Voce> voci;
};
Memoria memoria;

// The same characters: callers mostly pass the same constant texts.
bool StessiDati(const QString& a, const QString& b) { return a.constData() == b.constData() && a.size() == b.size(); }
} // namespace

InterfacciaShell& Shell() { return *corrente; }
void InstallaShell(InterfacciaShell* s) { corrente = s ? s : &neutra; }

bool PulsantePremuto(const QString& toolbar, const QString& chiave) {
    if (!memoria.attiva || memoria.shell != corrente) return corrente->ValorePulsante(toolbar, chiave) == 1;
    for (const Voce& v : memoria.voci)
        if (StessiDati(v.chiave, chiave) && StessiDati(v.toolbar, toolbar)) return v.premuto;
    for (const Voce& v : memoria.voci)
        if (v.chiave == chiave && v.toolbar == toolbar) {
            const bool premuto = v.premuto;
            // The same texts held elsewhere: kept again under these, up to a few.
            if (memoria.voci.size() < 32) memoria.voci.push_back({toolbar, chiave, premuto});
            return premuto;
        }
    const bool premuto = corrente->ValorePulsante(toolbar, chiave) == 1;
    memoria.voci.push_back({toolbar, chiave, premuto});
    return premuto;
}

MemoriaPulsanti::MemoriaPulsanti() {
    if (memoria.attiva) return;
    memoria.attiva = attiva_ = true;
    memoria.shell = corrente;
}

MemoriaPulsanti::~MemoriaPulsanti() {
    if (!attiva_) return;
    memoria.attiva = false;
    memoria.shell = nullptr;
    memoria.voci.clear();
}

} // namespace brumak
