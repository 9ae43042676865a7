/*
 * Turns each primitive call into one entry appended to Chiamate, so that the order, arguments,
 * colour and width of a drawing can be compared afterwards. Most entries pass through registra,
 * which reads the colour from the shared output state at the moment of the call; BoxPieno appends
 * its own because its colour comes as an argument. Conta and DiTipo then search the list by name.
 */
#include "graphics/DestinazioneRegistrata.h"

#include "graphics/Disegno.h"

namespace brumak {

DestinazioneRegistrata::DestinazioneRegistrata(int larghezza, int altezza, double dpi)
    : larghezza_(larghezza), altezza_(altezza), dpi_(dpi) {}

void DestinazioneRegistrata::registra(const QString& nome, std::vector<double> valori, const QString& testo) {
    // Colour and width are copied here, so a later change of either leaves entries already
    // recorded as they were.
    Chiamate.push_back({nome, std::move(valori), testo, StatoDisegno().ColoreCorrente, DrawWidth});
}

// Interleaves the points as x, y pairs: n = 3 gives six values, n below 1 an empty list.
static std::vector<double> Punti(int n, const Vettore<double>& x, const Vettore<double>& y) {
    std::vector<double> v;
    for (int i = 1; i <= n; ++i) {
        v.push_back(x(i));
        v.push_back(y(i));
    }
    return v;
}

void DestinazioneRegistrata::Linea(double x1, double y1, double x2, double y2) {
    registra(QStringLiteral("Linea"), {x1, y1, x2, y2});
}
void DestinazioneRegistrata::Polilinea(int n, const Vettore<double>& x, const Vettore<double>& y) {
    registra(QStringLiteral("Polilinea"), Punti(n, x, y));
}
void DestinazioneRegistrata::PolilineaChiusa(int n, const Vettore<double>& x, const Vettore<double>& y) {
    registra(QStringLiteral("PolilineaChiusa"), Punti(n, x, y));
}
void DestinazioneRegistrata::Cerchio(double x, double y, double r) {
    registra(QStringLiteral("Cerchio"), {x, y, r});
    if (FillStyle == RiempimentoPieno) {
        // registra has just appended this circle, so back() is its entry.
        Chiamate.back().pieno = true;
        Chiamate.back().riempimento = FillColor;
    }
}
void DestinazioneRegistrata::Arco(double x, double y, double r, double a1, double a2) {
    registra(QStringLiteral("Arco"), {x, y, r, a1, a2});
}
void DestinazioneRegistrata::Testo(double x, double y, double h, const QString& testo) {
    registra(QStringLiteral("Testo"), {x, y, h}, testo);
}
void DestinazioneRegistrata::BoxPieno(double x1, double y1, double x2, double y2, std::int32_t colore) {
    Chiamate.push_back({QStringLiteral("BoxPieno"), {x1, y1, x2, y2}, QString(), colore, DrawWidth});
}

int DestinazioneRegistrata::Conta(const QString& nome) const {
    int c = 0;
    for (const auto& k : Chiamate)
        if (k.nome == nome) ++c;
    return c;
}

std::vector<ChiamataDisegno> DestinazioneRegistrata::DiTipo(const QString& nome) const {
    std::vector<ChiamataDisegno> r;
    for (const auto& k : Chiamate)
        if (k.nome == nome) r.push_back(k);
    return r;
}

} // namespace brumak
