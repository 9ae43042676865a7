#pragma once
// The screen surface: a backing pixmap that the drawing window blits in its
// paintEvent. Drawing starts a painter on the pixmap when needed; Pixmap()
// ends it, so the window always shows a finished image.

#include "graphics/DestinazioneDisegno.h"

#include <QPixmap>
#include <memory>

namespace brumak {

class SuperficieVideo : public SuperficieDisegno {
public:
    explicit SuperficieVideo(int larghezza = 1, int altezza = 1);
    ~SuperficieVideo() override;

    // A new pixmap of that size, cleared with BackColor. The scale mode is
    // kept; a user scale keeps its values.
    void Ridimensiona(int larghezza, int altezza);
    // Clears everything drawn; the next text starts at the top left.
    void Cls();
    // Background, RGB 0x00BBGGRR.
    std::int32_t BackColor = 0xFFFFFF;
    // The finished image.
    const QPixmap& Pixmap();

    int LarghezzaPixel() const override { return pixmap_.width(); }
    int AltezzaPixel() const override { return pixmap_.height(); }
    double DpiX() const override;
    double DpiY() const override;

protected:
    QPainter* Pittore() override;

private:
    void termina();
    QPixmap pixmap_;
    std::unique_ptr<QPainter> pittore_;
};

} // namespace brumak
