/*
 * Gives drawing code a QPrinter as its surface: the first request for a painter opens one, later
 * requests share it, and EndDoc closes it, which ends the job. Sizes are those of the printable
 * area in device pixels at the printer's resolution.
 */
#include "graphics/SuperficieStampante.h"

#include "common/Errori.h"

#include <QPainter>
#include <QPrinter>

namespace brumak {

SuperficieStampante::SuperficieStampante(QPrinter& stampante) : stampante_(stampante) {
    coordinateSingole_ = true;
}

// The printer is only referenced and must outlive this object, since a painter still open is ended
// here.
SuperficieStampante::~SuperficieStampante() { EndDoc(); }

void SuperficieStampante::NewPage() {
    // A page is started only once something was drawn on the first one.
    if (!pittore_) Pittore();
    stampante_.newPage();
}

void SuperficieStampante::EndDoc() {
    if (pittore_) {
        pittore_->end();
        pittore_.reset();
    }
}

int SuperficieStampante::LarghezzaPixel() const {
    return stampante_.pageLayout().paintRectPixels(stampante_.resolution()).width();
}
int SuperficieStampante::AltezzaPixel() const {
    return stampante_.pageLayout().paintRectPixels(stampante_.resolution()).height();
}
double SuperficieStampante::DpiX() const { return stampante_.resolution(); }
double SuperficieStampante::DpiY() const { return stampante_.resolution(); }

QPainter* SuperficieStampante::Pittore() {
    if (!pittore_) {
        pittore_ = std::make_unique<QPainter>();
        // A failed start drops the painter before throwing, so the next request tries again.
        if (!pittore_->begin(&stampante_)) {
            pittore_.reset();
            throw ErroreNumerato(482, QStringLiteral("Printer error"));
        }
    }
    return pittore_.get();
}

} // namespace brumak
