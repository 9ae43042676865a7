#include "shell/FrmPlotta.h"

#include "graphics/Disegno.h"
#include "graphics/Plottaggio.h"
#include "model/StatoModello.h"
#include "model/VisualizzaModello.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTimer>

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
        // The model may have changed under the create window's property list
        // (Undo, a file read): every full redraw tells it, and it refills
        // what changed.
        if (interazione_.AggiornaListaProprieta) interazione_.AggiornaListaProprieta();
    };

    setMouseTracking(true);
    // After every pick the tool window takes the keyboard back, so the release
    // of Shift that ends a hover may reach that window instead of this one.
    qApp->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    lblShiftClick_ = new QLabel(this);
    lblShiftClick_->setObjectName(QStringLiteral("lblShiftClick"));
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPointSizeF(8.25);
    lblShiftClick_->setFont(carattere);
    lblShiftClick_->setAutoFillBackground(true);
    lblShiftClick_->setFrameShape(QFrame::Box);
    lblShiftClick_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblShiftClick_->hide();

    interazione_.Aggiorna = [this] { update(); };
    interazione_.MostraEtichetta = [this](const QString& t) { MostraEtichetta(t); };
    interazione_.NascondiEtichetta = [this] { lblShiftClick_->hide(); };
    interazione_.MostraCoordinate = [this](const QString& t) {
        if (MostraCoordinate) MostraCoordinate(t);
    };
    interazione_.ImpostaPuntatore = [this](InterazioneDisegno::Puntatore p) {
        switch (p) {
        case InterazioneDisegno::Puntatore::Zoom: setCursor(Qt::CrossCursor); break;
        case InterazioneDisegno::Puntatore::Pan: setCursor(Qt::ClosedHandCursor); break;
        default: setCursor(Qt::ArrowCursor); break;
        }
    };
}

void FrmPlotta::InizializzaForm() {
    superficie_.BackColor = ColoreRGB(CodiceSfondo());
}

QPointF FrmPlotta::InModello(QPointF pixel) const {
    const double w = superficie_.LarghezzaPixel(), h = superficie_.AltezzaPixel();
    const double x = superficie_.ScaleLeft() + (w > 0 ? pixel.x() * superficie_.ScaleWidth() / w : 0);
    const double y = superficie_.ScaleTop() + (h > 0 ? pixel.y() * superficie_.ScaleHeight() / h : 0);
    return {x, y};
}

QPointF FrmPlotta::InPixel(double x, double y) const { return superficie_.InPixel(x, y); }

void FrmPlotta::MostraEtichetta(const QString& testo) {
    testoEtichetta_ = testo;
    lblShiftClick_->setText(QString(testo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    lblShiftClick_->adjustSize();
    // Size in model units from the pixel size of the label.
    const QPointF o = InModello(QPointF(0, 0));
    const QPointF d = InModello(QPointF(lblShiftClick_->width(), lblShiftClick_->height()));
    const auto& plt = PlottaggioCorrente();
    const double xc = (plt.xMin + plt.xMax) / 2.0, yc = (plt.yMin + plt.yMax) / 2.0;
    const auto& in = interazione_;
    const PosizioneEtichetta p = PosizionaEtichetta(in.xMouse, in.yMouse, 2.0 * Stato().AltezzaTesto, xc, yc,
                                                    std::abs(d.x() - o.x()), std::abs(d.y() - o.y()));
    lblShiftClick_->move(InPixel(p.sinistra, p.alto).toPoint());
    lblShiftClick_->show();
    lblShiftClick_->raise();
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
    // The rubber band over the model drawn before: moving it costs no redraw.
    const auto& in = interazione_;
    if (in.ElasticoCorrente == InterazioneDisegno::Elastico::Nessuno) return;
    // Grey, or another colour where grey is the background.
    const std::int32_t c = ColoreRGB(IndiceVisibile(8, ColoreRGB(CodiceSfondo())));
    p.setPen(QPen(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), 1));
    p.setBrush(Qt::NoBrush);
    const QPointF a = InPixel(in.xPrimo, in.yPrimo), b = InPixel(in.xUltimo, in.yUltimo);
    if (in.ElasticoCorrente == InterazioneDisegno::Elastico::Linea) p.drawLine(a, b);
    else p.drawRect(QRectF(a, b).normalized());
}

namespace {
int MascheraTasti(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int CodiceTasto(int tasto) {
    switch (tasto) {
    case Qt::Key_F3: return InterazioneDisegno::TastoF3;
    case Qt::Key_F6: return InterazioneDisegno::TastoF6;
    case Qt::Key_F7: return InterazioneDisegno::TastoF7;
    case Qt::Key_F10: return InterazioneDisegno::TastoF10;
    case Qt::Key_Delete: return InterazioneDisegno::TastoCanc;
    case Qt::Key_Shift: return InterazioneDisegno::TastoShift;
    case Qt::Key_Control: return InterazioneDisegno::TastoCtrl;
    default: return 0;
    }
}
} // namespace

void FrmPlotta::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    premuto_ = true;
    const QPointF m = InModello(e->position());
    interazione_.MouseDown(m.x(), m.y(), MascheraTasti(e->modifiers()));
}

void FrmPlotta::mouseMoveEvent(QMouseEvent* e) {
    const QPointF m = InModello(e->position());
    interazione_.MouseMove(m.x(), m.y(), MascheraTasti(e->modifiers()));
}

void FrmPlotta::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPointF m = InModello(e->position());
    interazione_.MouseUp(m.x(), m.y(), MascheraTasti(e->modifiers()));
    // The click follows the release of a press that began on this window.
    if (std::exchange(premuto_, false) && rect().contains(e->position().toPoint())) interazione_.Click();
}

void FrmPlotta::keyPressEvent(QKeyEvent* e) {
    const int codice = CodiceTasto(e->key());
    if (codice == 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    interazione_.KeyDown(codice, MascheraTasti(e->modifiers()));
}

void FrmPlotta::keyReleaseEvent(QKeyEvent* e) {
    const int codice = CodiceTasto(e->key());
    if (codice == 0 || e->isAutoRepeat()) {
        QWidget::keyReleaseEvent(e);
        return;
    }
    interazione_.KeyUp(codice, MascheraTasti(e->modifiers()));
}

bool FrmPlotta::eventFilter(QObject* oggetto, QEvent* evento) {
    // The widget's own release comes through keyReleaseEvent; KeyUp takes a
    // release once, however many objects it passes through.
    if (evento->type() == QEvent::KeyRelease && oggetto != this) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Shift && !k->isAutoRepeat())
            interazione_.KeyUp(InterazioneDisegno::TastoShift, MascheraTasti(k->modifiers()));
    }
    return QWidget::eventFilter(oggetto, evento);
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
    // A resize comes in the middle of the main window's layout: a message
    // box (an event loop) here would lay it out again inside itself. The
    // drawing's notices wait for the event loop. A resize inside this one
    // gives back the setting it found, not "at once".
    {
        const QScopedValueRollback<bool> rinviati(disegno_.MessaggiSubito, false);
        PlottaBrumak();
    }
    if (disegno_.MessaggiInAttesa())
        QTimer::singleShot(0, this, [this] { disegno_.MostraMessaggiRinviati(); });
}

} // namespace brumak
