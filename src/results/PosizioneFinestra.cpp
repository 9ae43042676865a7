#include "results/PosizioneFinestra.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <optional>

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

// The margins of the frame the window manager gave the window, asked of the
// native window: the widget learns them only at its next move or resize.
// Null until the window is framed.
QMargins BordiReali(const QWidget& finestra) {
    if (!finestra.testAttribute(Qt::WA_WState_Created) || !finestra.windowHandle()) return {};
    return finestra.windowHandle()->frameMargins();
}

bool Incorniciata(const QWidget& finestra) { return !BordiReali(finestra).isNull(); }

// The frame last seen on a framed window of the program: the window manager
// gives the same to the next one.
QMargins& BordiVisti() {
    static QMargins bordi;
    return bordi;
}

// The frame's margins of `finestra`: its own once framed; before that, those
// the window manager gave the last framed window of the program, else its
// owner's (none on a platform without frames).
QMargins Bordi(const QWidget& finestra) {
    if (const QMargins m = BordiReali(finestra); !m.isNull()) return BordiVisti() = m;
    if (finestra.windowFlags() & Qt::FramelessWindowHint) return {};
    if (!BordiVisti().isNull()) return BordiVisti();
    const QWidget* proprietario = finestra.parentWidget() ? finestra.parentWidget()->window() : nullptr;
    if (proprietario) {
        if (const QMargins m = BordiReali(*proprietario); !m.isNull()) return BordiVisti() = m;
    }
    return {};
}

// The frame `finestra` has, or will have once the window manager frames it.
// Before the native window exists the position given is the frame's.
QRect CorniceAttesa(const QWidget& finestra) {
    const QMargins bordi = Bordi(finestra);
    if (!finestra.testAttribute(Qt::WA_WState_Created))
        return QRect(finestra.geometry().topLeft(), finestra.size().grownBy(bordi));
    return finestra.geometry().marginsAdded(bordi);
}

// Puts the frame's top left corner at `punto`. Qt takes a position given
// before the native window exists as the frame's; afterwards a move places
// the client area by the frame the widget knows, which is none until the
// window manager has framed the window and the window has moved since: the
// client area is placed here by the frame it has or will get.
void SpostaCornice(QWidget& finestra, const QPoint& punto) {
    if (!finestra.testAttribute(Qt::WA_WState_Created)) {
        finestra.move(punto);
        return;
    }
    const QMargins bordi = Bordi(finestra);
    const QPoint cliente = punto + QPoint(bordi.left(), bordi.top());
    const QPoint notoDalWidget = finestra.geometry().topLeft() - finestra.pos();
    finestra.move(cliente - notoDalWidget);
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
    const QRect cornice = CorniceAttesa(finestra);
    const QMargins bordi = Bordi(finestra);
    QRect r = CorniceNelloSchermo(voluta, area);
    if (r.size() != voluta.size()) {
        const QSize dimensione = r.size().shrunkBy(bordi).expandedTo(finestra.minimumSize());
        if (dimensione != finestra.size()) finestra.resize(dimensione);
        r = CorniceNelloSchermo(QRect(r.topLeft(), finestra.size().grownBy(bordi)), area);
    }
    // A window that fits is left where it is unless asked: a position set
    // here would take the place of the one a dialog or the window manager is
    // about to choose.
    if (modo == Modo::Imponi || (modo == Modo::SeFuori && r.topLeft() != cornice.topLeft()))
        SpostaCornice(finestra, r.topLeft());
}

} // namespace

QRect AreaDisponibile(const QWidget& finestra) { return AreaPresso(CorniceAttesa(finestra).center(), finestra); }

void TieniNelloSchermo(QWidget& finestra) {
    if (!finestra.isWindow() || !Libera(finestra)) return;
    Colloca(finestra, CorniceAttesa(finestra), AreaDisponibile(finestra), Modo::SeFuori);
}

void CentraFinestra(QWidget& finestra, const QWidget* riferimento) {
    if (!finestra.isWindow() || !Libera(finestra)) return;
    const QWidget* proprietario = riferimento ? riferimento->window() : nullptr;
    if (proprietario == &finestra) proprietario = nullptr;
    // On the screen: that of the owner window when there is one.
    const QWidget* schermo = proprietario                ? proprietario
                             : finestra.parentWidget() ? finestra.parentWidget()->window()
                                                       : &finestra;
    const QRect area = AreaPresso(CorniceAttesa(*schermo).center(), finestra);
    QRect voluta = CorniceAttesa(finestra);
    voluta.moveCenter(proprietario ? CorniceAttesa(*proprietario).center() : area.center());
    Colloca(finestra, voluta, area, Modo::Imponi);
}

namespace {

// Watches a window for two seconds after each showing, every 20 ms. Before
// the window manager has framed it nobody knows the frame for sure: a
// position set then may go to the client area (the title bar would land
// above the screen), and the window manager's own placement, which may come
// after the frame is known, can differ from the program's. While watched, a
// frame that leaves the screen is put back inside, and a window meant for a
// corner whose client area, not frame, sits there is moved down. After that
// the window is where it stays (the user's moves are the user's).
class AttesaCornice : public QObject {
public:
    static AttesaCornice& Di(QWidget& finestra) {
        if (auto* a = finestra.findChild<QObject*>(Nome(), Qt::FindDirectChildrenOnly))
            return *static_cast<AttesaCornice*>(a);
        return *new AttesaCornice(finestra);
    }
    void Angolo(const QPoint& angolo) { angolo_ = angolo; }
    void Avvia() {
        prove_ = 0;
        if (!timer_.isActive()) timer_.start();
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Show) Avvia();
        else if (evento->type() == QEvent::Hide) timer_.stop();
        return false;
    }

private:
    explicit AttesaCornice(QWidget& finestra) : QObject(&finestra), finestra_(finestra) {
        setObjectName(Nome());
        finestra.installEventFilter(this);
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Guarda(); });
    }
    static QString Nome() { return QStringLiteral("brumak_AttesaCornice"); }

    void Guarda() {
        if (++prove_ > 100 || !finestra_.isVisible()) {
            timer_.stop();
            return;
        }
        if (!Incorniciata(finestra_)) return;
        Bordi(finestra_); // remembered for the next window
        // Meant for the corner: the client area there is the fault itself
        // (a window moved since stays where it is).
        // Asked of the native window, which the window manager's last move
        // reaches first; the widget follows it.
        QWindow* nativa = finestra_.windowHandle();
        const QRect cornice = nativa->frameGeometry();
        const QMargins bordi = BordiReali(finestra_);
        const QRect area = AreaDisponibile(finestra_);
        QPoint voluta = cornice.topLeft();
        if (angolo_ && nativa->geometry().topLeft() == *angolo_ && cornice.topLeft() != *angolo_)
            voluta = *angolo_;
        else if (Libera(finestra_) && area.isValid() && !area.contains(cornice))
            voluta = CorniceNelloSchermo(cornice, area).topLeft();
        if (voluta != cornice.topLeft()) {
            if (cornice.width() > area.width() || cornice.height() > area.height()) TieniNelloSchermo(finestra_);
            else nativa->setPosition(voluta + QPoint(bordi.left(), bordi.top()));
        }
    }

    QWidget& finestra_;
    std::optional<QPoint> angolo_;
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
    AttesaCornice::Di(finestra).Angolo(angolo);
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

// A modal box or dialog waits above every window of the program, the tool
// windows kept on top included: it takes the same layer, before it is mapped.
void SopraTutte(QWidget& finestra) {
    if (finestra.windowFlags() & Qt::WindowStaysOnTopHint) return;
    finestra.overrideWindowFlags(finestra.windowFlags() | Qt::WindowStaysOnTopHint);
    if (QWindow* w = finestra.windowHandle()) w->setFlags(finestra.windowFlags());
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
                Colloca(*w, CorniceAttesa(*w), AreaDisponibile(*w), Modo::SoloMisura);
        } else {
            // Shown again, moved or resized by the program while shown.
            TieniNelloSchermo(*w);
        }
        if (tipo == QEvent::Show) {
            // Watched until the window manager has framed and placed it.
            AttesaCornice::Di(*w).Avvia();
            if (w->isModal()) SopraTutte(*w);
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
