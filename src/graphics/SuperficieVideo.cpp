#include "graphics/SuperficieVideo.h"

#include <QPainter>
#include <algorithm>

namespace brumak {

SuperficieVideo::SuperficieVideo(int larghezza, int altezza) {
    trattieneLinee_ = true;
    Ridimensiona(larghezza, altezza);
}

SuperficieVideo::~SuperficieVideo() { termina(); }

void SuperficieVideo::termina() {
    if (pittore_) {
        ScaricaLinee();
        pittore_->end();
        pittore_.reset();
    }
}

void SuperficieVideo::Ridimensiona(int larghezza, int altezza) {
    termina();
    pixmap_ = QPixmap(std::max(larghezza, 0), std::max(altezza, 0));
    if (!pixmap_.isNull()) pixmap_.fill(ColoreQt(BackColor));
}

void SuperficieVideo::Cls() {
    termina();
    if (!pixmap_.isNull()) pixmap_.fill(ColoreQt(BackColor));
    CurrentX = 0;
    CurrentY = 0;
}

const QPixmap& SuperficieVideo::Pixmap() {
    termina();
    return pixmap_;
}

double SuperficieVideo::DpiX() const { return pixmap_.isNull() ? 96.0 : pixmap_.logicalDpiX(); }
double SuperficieVideo::DpiY() const { return pixmap_.isNull() ? 96.0 : pixmap_.logicalDpiY(); }

QPainter* SuperficieVideo::Pittore() {
    if (pixmap_.isNull()) return nullptr;
    if (!pittore_) {
        pittore_ = std::make_unique<QPainter>(&pixmap_);
        // A clip on the whole pixmap changes nothing drawn, but lets the
        // raster engine write thin lines straight into the pixels instead of
        // through its span buffers: about a third quicker on a full redraw.
        pittore_->setClipRect(pixmap_.rect());
    }
    return pittore_.get();
}

} // namespace brumak
