#pragma once
#include "common/DialoghiFile.h"
#include "graphics/StampaEsporta.h"

#include <QString>
#include <QWidget>

namespace brumak {

// The drawing window.
class FrmPlotta : public QWidget, public FinestraDisegno {
    Q_OBJECT
public:
    explicit FrmPlotta(QWidget* parent = nullptr);

    // The drawing target: "VIDEO", "STAMPANTE", "DXF" or "DWG".
    QString Uscita = QStringLiteral("VIDEO");

    // Redraws the whole model on the target Uscita_, then goes back to the
    // screen and redraws it there; the screen target comes back also when the
    // redraw fails.
    void PlottaInOggetto(const QString& Uscita_) override;
    // Plot menu: 0 print, 1 export DXF, 2 draw in the CAD program.
    void mnufileitem(int indice);

    // The print and export dialog of the window.
    DialogoComune cmDialog2;
};

} // namespace brumak
