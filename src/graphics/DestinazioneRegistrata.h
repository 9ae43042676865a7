#pragma once
// A surface for tests: it draws nothing and records every primitive that
// reaches it, with the arguments as mapped by the primitive, the colour and
// the line width in force. It has a device size of its own, so that window
// fits and pixel conversions work on it as on the screen. Solids are not
// recorded as such: they arrive as the outline and hatch lines the screen
// draws for them.

#include "graphics/DestinazioneDisegno.h"

#include <QString>
#include <vector>

namespace brumak {

struct ChiamataDisegno {
    // "Linea", "Polilinea", "PolilineaChiusa", "Cerchio", "Arco", "Testo", "BoxPieno".
    QString nome;
    // Linea x1 y1 x2 y2; polylines x1 y1 x2 y2 ...; Cerchio x y r;
    // Arco x y r a1 a2; Testo x y h; BoxPieno x1 y1 x2 y2.
    std::vector<double> valori;
    QString testo;
    std::int32_t colore = 0;
    int spessore = 0;
    // Cerchio: filled, and with which colour (the surface's fill in force).
    bool pieno = false;
    std::int32_t riempimento = 0;
};

class DestinazioneRegistrata : public SuperficieDisegno {
public:
    explicit DestinazioneRegistrata(int larghezza = 1000, int altezza = 800, double dpi = 96);

    void Linea(double x1, double y1, double x2, double y2) override;
    void Polilinea(int n, const Vettore<double>& x, const Vettore<double>& y) override;
    void PolilineaChiusa(int n, const Vettore<double>& x, const Vettore<double>& y) override;
    void Cerchio(double x, double y, double r) override;
    void Arco(double x, double y, double r, double a1, double a2) override;
    void Testo(double x, double y, double h, const QString& testo) override;
    void BoxPieno(double x1, double y1, double x2, double y2, std::int32_t colore) override;

    int LarghezzaPixel() const override { return larghezza_; }
    int AltezzaPixel() const override { return altezza_; }
    double DpiX() const override { return dpi_; }
    double DpiY() const override { return dpi_; }
    void Ridimensiona(int larghezza, int altezza) { larghezza_ = larghezza; altezza_ = altezza; }

    std::vector<ChiamataDisegno> Chiamate;
    int Conta(const QString& nome) const;
    // Calls of one kind, in order.
    std::vector<ChiamataDisegno> DiTipo(const QString& nome) const;

protected:
    QPainter* Pittore() override { return nullptr; }

private:
    void registra(const QString& nome, std::vector<double> valori, const QString& testo = QString());
    int larghezza_, altezza_;
    double dpi_;
};

} // namespace brumak
