#include "shell/FrmPlotta.h"

#include "model/StatoModello.h"

namespace brumak {

FrmPlotta::FrmPlotta(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void FrmPlotta::PlottaInOggetto(const QString& Uscita_) {
    struct TornaAlloSchermo {
        FrmPlotta* f;
        ~TornaAlloSchermo() {
            f->Uscita = QStringLiteral("VIDEO");
            f->update();
        }
    } guardia{this};
    Uscita = Uscita_;
}

void FrmPlotta::mnufileitem(int indice) { StampaEsporta(indice, Stato().NomeModello, *this, cmDialog2); }

} // namespace brumak
