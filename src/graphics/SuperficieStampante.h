#pragma once
// The printer surface: draws on a QPrinter (on Linux also a PDF file, with
// QPrinter::PdfFormat). The document starts with the first drawing; NewPage
// and EndDoc end a page and the document.

#include "graphics/DestinazioneDisegno.h"

#include <memory>

class QPrinter;

namespace brumak {

class SuperficieStampante : public SuperficieDisegno {
public:
    explicit SuperficieStampante(QPrinter& stampante);
    ~SuperficieStampante() override;

    QPrinter& Stampante() { return stampante_; }
    void NewPage();
    // Ends the document; the job goes to the printer (or the file is written).
    void EndDoc();

    int LarghezzaPixel() const override;
    int AltezzaPixel() const override;
    double DpiX() const override;
    double DpiY() const override;

protected:
    QPainter* Pittore() override;

private:
    QPrinter& stampante_;
    std::unique_ptr<QPainter> pittore_;
};

} // namespace brumak
