#include "shell/FrmPlotta.h"

#include "graphics/Disegno.h"
#include "graphics/Plottaggio.h"
#include "model/StatoModello.h"
#include "model/VisualizzaModello.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace brumak {

FrmPlotta::FrmPlotta(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("frmPlotta"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
    superficie_.BackColor = 0;
    superficie_.ForeColor = 0x00FFFF;
    superficie_.Font = font();
    disegno_.MiaForm = &superficie_;
    disegno_.Pulisci = [this] {
        superficie_.BackColor = ColoreRGB(CodiceSfondo());
        superficie_.Cls();
    };
    disegno_.AggiornaStatusBar = [this] {
        if (AggiornaStatusBar) AggiornaStatusBar();
    };
}

void FrmPlotta::Allinea() {
    disegno_.Uscita = Uscita;
    disegno_.MiaForm = &superficie_;
}

void FrmPlotta::PlottaInOggetto(const QString& Uscita_) {
    struct TornaAlloSchermo {
        FrmPlotta* f;
        ~TornaAlloSchermo() {
            f->Uscita = QStringLiteral("VIDEO");
            f->update();
        }
    } guardia{this};
    Allinea();
    disegno_.PlottaInOggetto(Uscita_);
}

void FrmPlotta::ZoomF3() {
    Allinea();
    disegno_.ZoomF3();
    update();
}

void FrmPlotta::PltInizializza() {
    Allinea();
    disegno_.PltInizializza();
}

void FrmPlotta::PlottaBrumak() {
    Allinea();
    disegno_.PlottaBrumak();
    update();
}

void FrmPlotta::SettaScalaPrimoPunto(double x, double y) {
    Allinea();
    disegno_.SettaScalaPrimoPunto(x, y);
}

double FrmPlotta::DimWin() {
    Allinea();
    return disegno_.DimWin();
}

void FrmPlotta::mnufileitem(int indice) { StampaEsporta(indice, Stato().NomeModello, *this, cmDialog2); }

void FrmPlotta::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, superficie_.Pixmap());
}

void FrmPlotta::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    superficie_.Ridimensiona(std::max(width(), 1), std::max(height(), 1));
    // The model window shown is kept; the new size only maps it again.
    if (!Stato().DisegnoPronto || Uscita != QLatin1String("VIDEO")) return;
    auto& plt = PlottaggioCorrente();
    plt.EstremiFinestra(0.1f, 0.1f, 0.9f, 0.9f);
    plt.Inizializza(disegno_.xMin, disegno_.xMax, disegno_.yMin, disegno_.yMax, QStringLiteral("VIDEO"), &superficie_, 1,
                    true, 0);
    PlottaBrumak();
}

} // namespace brumak
