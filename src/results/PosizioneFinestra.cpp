#include "results/PosizioneFinestra.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace brumak {

QRect CorniceNelloSchermo(const QRect& cornice, const QRect& disponibile) {
    if (!disponibile.isValid()) return cornice;
    QRect r = cornice;
    if (r.width() > disponibile.width()) r.setWidth(disponibile.width());
    if (r.height() > disponibile.height()) r.setHeight(disponibile.height());
    if (r.right() > disponibile.right()) r.moveRight(disponibile.right());
    if (r.bottom() > disponibile.bottom()) r.moveBottom(disponibile.bottom());
    if (r.left() < disponibile.left()) r.moveLeft(disponibile.left());
    if (r.top() < disponibile.top()) r.moveTop(disponibile.top());
    return r;
}

QRect CorniceCentrata(const QRect& cornice, const QRect& riferimento, const QRect& disponibile) {
    QRect r = cornice;
    r.moveCenter(riferimento.center());
    return CorniceNelloSchermo(r, disponibile);
}

namespace {

// The available area of the screen holding `punto`; without one, that of the
// owner's screen, then the window's own, then the primary screen.
QRect AreaPresso(const QPoint& punto, const QWidget& finestra) {
    QScreen* schermo = QGuiApplication::screenAt(punto);
    if (!schermo && finestra.parentWidget()) schermo = finestra.parentWidget()->window()->screen();
    if (!schermo) schermo = finestra.screen();
    if (!schermo) schermo = QGuiApplication::primaryScreen();
    return schermo ? schermo->availableGeometry() : QRect();
}

bool Libera(const QWidget& finestra) {
    return !(finestra.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

enum class Modo {
    Imponi,       // the position is set, changed or not
    SeFuori,      // moved only when it does not lie inside
    SoloMisura,   // shrunk when larger than the area, never moved
};

// Puts the frame of `finestra` at `voluta` kept inside `area`, shrinking the
// window (never below its minimum size) when the frame does not fit.
void Colloca(QWidget& finestra, const QRect& voluta, const QRect& area, Modo modo) {
    if (!area.isValid()) return;
    const QRect cornice = finestra.frameGeometry();
    const QRect interno = finestra.geometry();
    const QMargins bordi(interno.left() - cornice.left(), interno.top() - cornice.top(),
                         cornice.right() - interno.right(), cornice.bottom() - interno.bottom());
    QRect r = CorniceNelloSchermo(voluta, area);
    if (r.size() != voluta.size()) {
        const QSize dimensione = r.size().shrunkBy(bordi).expandedTo(finestra.minimumSize());
        if (dimensione != finestra.size()) finestra.resize(dimensione);
        r = CorniceNelloSchermo(QRect(r.topLeft(), finestra.size().grownBy(bordi)), area);
    }
    // A window that fits is left where it is unless asked: a position set
    // here would take the place of the one a dialog or the window manager is
    // about to choose.
    if (modo == Modo::Imponi || (modo == Modo::SeFuori && r.topLeft() != finestra.frameGeometry().topLeft()))
        finestra.move(r.topLeft());
}

} // namespace

QRect AreaDisponibile(const QWidget& finestra) { return AreaPresso(finestra.frameGeometry().center(), finestra); }

void TieniNelloSchermo(QWidget& finestra) {
    if (!finestra.isWindow() || !Libera(finestra)) return;
    Colloca(finestra, finestra.frameGeometry(), AreaDisponibile(finestra), Modo::SeFuori);
}

void CentraFinestra(QWidget& finestra, const QWidget* riferimento) {
    if (!finestra.isWindow() || !Libera(finestra)) return;
    const QWidget* proprietario = riferimento ? riferimento->window() : nullptr;
    if (proprietario == &finestra) proprietario = nullptr;
    // On the screen: that of the owner window when there is one.
    const QWidget* schermo = proprietario                ? proprietario
                             : finestra.parentWidget() ? finestra.parentWidget()->window()
                                                       : &finestra;
    const QRect area = AreaPresso(schermo->frameGeometry().center(), finestra);
    QRect voluta = finestra.frameGeometry();
    voluta.moveCenter(proprietario ? proprietario->frameGeometry().center() : area.center());
    Colloca(finestra, voluta, area, Modo::Imponi);
}

namespace {

// Puts a window's frame at a corner once the window manager has framed it.
// Before that nobody knows the frame: a position set then goes to the
// client area (the title bar lands above the screen), and the window
// manager's own placement may differ. After each showing the frame is
// looked for every 20 ms, for a second at most, and once it is known a
// window whose client area, not frame, sits at the corner is moved down.
class AngoloCornice : public QObject {
public:
    AngoloCornice(QWidget& finestra, QPoint angolo) : QObject(&finestra), finestra_(finestra), angolo_(angolo) {
        finestra.installEventFilter(this);
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Guarda(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Show) {
            prove_ = 0;
            timer_.start();
        } else if (evento->type() == QEvent::Hide) {
            timer_.stop();
        }
        return false;
    }

private:
    void Guarda() {
        if (++prove_ > 50 || !finestra_.isVisible()) {
            timer_.stop();
            return;
        }
        if (finestra_.frameGeometry() == finestra_.geometry()) return; // not framed yet
        timer_.stop();
        // Only the fault itself: the client where the frame should be. A
        // window moved since, by the program or the user, stays where it is.
        if (finestra_.geometry().topLeft() == angolo_ && finestra_.frameGeometry().topLeft() != angolo_)
            finestra_.move(angolo_);
    }

    QWidget& finestra_;
    QPoint angolo_;
    QTimer timer_;
    int prove_ = 0;
};

} // namespace

void InAltoASinistra(QWidget& finestra) {
    if (!finestra.isWindow()) return;
    QScreen* schermo = finestra.parentWidget() ? finestra.parentWidget()->window()->screen() : nullptr;
    if (!schermo) schermo = QGuiApplication::primaryScreen();
    if (!schermo) return;
    const QPoint angolo = schermo->availableGeometry().topLeft();
    finestra.move(angolo);
    new AngoloCornice(finestra, angolo);
}

namespace {

// The windows placed here: not menus, pop-ups, tips or splash screens.
bool FinestraDaCollocare(const QWidget& w) {
    if (!w.isWindow() || w.testAttribute(Qt::WA_DontShowOnScreen)) return false;
    switch (w.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool: return true;
    default: return false;
    }
}

class GuardiaFinestre : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        // Every event of the application passes here: the event's type is
        // looked at first, the object only for the three that matter.
        const QEvent::Type tipo = evento->type();
        if (tipo != QEvent::Show && tipo != QEvent::Move && tipo != QEvent::Resize) return false;
        if (inCorso_ || !oggetto->isWidgetType()) return false;
        // What the window system reports (the user moving or resizing the
        // window) is left alone.
        if (evento->spontaneous()) return false;
        auto* w = static_cast<QWidget*>(oggetto);
        if (!w->isVisible() || !FinestraDaCollocare(*w)) return false;
        inCorso_ = true;
        if (tipo == QEvent::Show && !w->testAttribute(Qt::WA_Moved)) {
            // Placed by nobody yet: a window of another one is centred on it.
            // A dialog centres itself in its own show handling, once its size
            // is final, and a window of its own is placed by the system; only
            // their size is seen to here, their moves come back here.
            if (w->parentWidget() && !qobject_cast<QDialog*>(w))
                CentraFinestra(*w, w->parentWidget());
            else if (Libera(*w))
                Colloca(*w, w->frameGeometry(), AreaDisponibile(*w), Modo::SoloMisura);
        } else {
            // Shown again, moved or resized by the program while shown.
            TieniNelloSchermo(*w);
        }
        inCorso_ = false;
        return false;
    }

private:
    bool inCorso_ = false;
};

} // namespace

void InstallaFinestreNelloSchermo() {
    static QPointer<GuardiaFinestre> guardia;
    if (!qApp || guardia) return;
    guardia = new GuardiaFinestre(qApp);
    qApp->installEventFilter(guardia);
}

} // namespace brumak
