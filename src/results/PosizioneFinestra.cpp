#include "results/PosizioneFinestra.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <optional>
#include <vector>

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
// Null until the window is framed. Before the window manager has published
// them Qt guesses them from the window tree and from its own idea of the
// window's size, which a late answer of the window system can leave stale:
// margins with no left or top side, or a negative one, are that guess.
QMargins BordiReali(const QWidget& finestra) {
    if (!finestra.testAttribute(Qt::WA_WState_Created) || !finestra.windowHandle()) return {};
    const QMargins m = finestra.windowHandle()->frameMargins();
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0 || (m.left() == 0 && m.top() == 0)) return {};
    return m;
}

bool Incorniciata(const QWidget& finestra) { return !BordiReali(finestra).isNull(); }

// The frame last seen on a framed window of the program in its normal state:
// the window manager gives the same to the next one (a maximised window's
// frame has no side borders, and a thinner title bar).
QMargins& BordiVisti() {
    static QMargins bordi;
    return bordi;
}

// The frame's margins of `finestra`: its own once framed; before that, those
// the window manager gave the last framed window of the program, else its
// owner's (none on a platform without frames).
QMargins Bordi(const QWidget& finestra) {
    if (const QMargins m = BordiReali(finestra); !m.isNull()) {
        if (Libera(finestra)) BordiVisti() = m;
        return m;
    }
    if (finestra.windowFlags() & Qt::FramelessWindowHint) return {};
    if (!BordiVisti().isNull()) return BordiVisti();
    const QWidget* proprietario = finestra.parentWidget() ? finestra.parentWidget()->window() : nullptr;
    if (proprietario) {
        if (const QMargins m = BordiReali(*proprietario); !m.isNull()) {
            if (Libera(*proprietario)) BordiVisti() = m;
            return m;
        }
    }
    return {};
}

std::optional<QPoint> CorniceChiesta(const QWidget& finestra);
void RicordaCornice(QWidget& finestra, const QPoint& punto);
void ChiediCornice(QWidget& finestra, const QPoint& punto);

// The frame `finestra` has, or will have once the window manager frames it.
// Before the native window exists the position given is the frame's; while
// a frame position the program asked is unanswered, that position.
QRect CorniceAttesa(const QWidget& finestra) {
    const QMargins bordi = Bordi(finestra);
    if (!finestra.testAttribute(Qt::WA_WState_Created))
        return QRect(finestra.geometry().topLeft(), finestra.size().grownBy(bordi));
    if (const auto chiesta = CorniceChiesta(finestra)) return QRect(*chiesta, finestra.size().grownBy(bordi));
    // Where the program last put the native window, or the window manager
    // last reported it: the widget learns it only with a later event.
    if (const QWindow* nativa = finestra.windowHandle(); nativa && finestra.isVisible() && nativa->isVisible())
        return QRect(nativa->geometry().topLeft(), finestra.size()).marginsAdded(bordi);
    return finestra.geometry().marginsAdded(bordi);
}

// Puts the frame's top left corner at `punto`. Qt takes a position given
// before the native window exists as the frame's; afterwards a move places
// the client area by the frame the widget knows, which is none until the
// window manager has framed the window and the window has moved since: the
// client area is placed here by the frame it has or will get. A shown window
// is then asked for its frame's place: where the move left it, since the
// guard, handling the move, may have put it elsewhere (back inside the
// screen), and the last request is the one the window manager keeps.
void SpostaCornice(QWidget& finestra, const QPoint& punto) {
    if (!finestra.testAttribute(Qt::WA_WState_Created)) {
        finestra.move(punto);
        return;
    }
    const QMargins bordi = Bordi(finestra);
    const QPoint cliente = punto + QPoint(bordi.left(), bordi.top());
    const QPoint notoDalWidget = finestra.geometry().topLeft() - finestra.pos();
    RicordaCornice(finestra, punto);
    finestra.move(cliente - notoDalWidget);
    if (finestra.isVisible()) ChiediCornice(finestra, finestra.geometry().topLeft() - QPoint(bordi.left(), bordi.top()));
}

enum class Modo {
    Imponi,       // the position is set, changed or not
    SeFuori,      // moved only when it does not lie inside
    SoloMisura,   // shrunk when larger than the area, never moved
};

// Puts the frame of `finestra` at `voluta` kept inside `area`, shrinking the
// window when the frame does not fit: a resizable one never below its
// minimum size, a fixed one (minimum and maximum size the same) to the area,
// held at its new size, so that none of it is left off the screen.
void Colloca(QWidget& finestra, const QRect& voluta, const QRect& area, Modo modo) {
    if (!area.isValid()) return;
    const QRect cornice = CorniceAttesa(finestra);
    const QMargins bordi = Bordi(finestra);
    QRect r = CorniceNelloSchermo(voluta, area);
    if (r.size() != voluta.size()) {
        const bool fissa = finestra.minimumSize() == finestra.maximumSize();
        QSize dimensione = r.size().shrunkBy(bordi);
        if (fissa) {
            dimensione = dimensione.boundedTo(finestra.size());
            if (dimensione != finestra.size()) finestra.setFixedSize(dimensione);
        } else {
            dimensione = dimensione.expandedTo(finestra.minimumSize());
            if (dimensione != finestra.size()) finestra.resize(dimensione);
        }
        r = CorniceNelloSchermo(QRect(r.topLeft(), finestra.size().grownBy(bordi)), area);
    }
    // A window that fits is left where it is unless asked: a position set
    // here would take the place of the one a dialog or the window manager is
    // about to choose.
    if (modo == Modo::Imponi || (modo == Modo::SeFuori && r.topLeft() != cornice.topLeft()))
        SpostaCornice(finestra, r.topLeft());
}

} // namespace

QMargins BordiAttesi(const QWidget& finestra) { return Bordi(finestra); }

QRect AreaDisponibile(const QWidget& finestra) { return AreaPresso(CorniceAttesa(finestra).center(), finestra); }

QSize MisuraMassima(const QWidget& finestra) {
    const QRect area = AreaDisponibile(finestra);
    return area.isValid() ? area.size().shrunkBy(Bordi(finestra)) : QSize();
}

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

std::vector<std::function<void(QWidget&)>>& CollocazioniFinite() {
    static std::vector<std::function<void(QWidget&)>> fatti;
    return fatti;
}

// A window's first placement as the window manager answers it. Before the
// window manager has framed a window nobody knows the frame for sure: a
// position set then may go to the client area (the title bar would land
// above the screen), and the window manager places a window by its own rule.
// So after each showing the window is watched until it is mapped and framed
// (the frame's extents are set before the window is mapped, and the window
// manager's placement reaches the program before the map): then a frame that
// is not where the program put it, by the frame it expected, is put there,
// one that leaves the screen is put back inside, and a window meant for a
// corner whose client area, not frame, sits there is moved down. The watch
// ends there: every later move is the user's or the program's own, and the
// user's are left alone. Driven by the window's own events, not by a clock,
// so a busy machine answering late changes nothing.
//
// What is asked of the window system is always the client area's place, by
// the frame's margins read at that moment, so that what Qt holds of the
// window is what was asked until the window manager answers. A frame
// position handed to Qt is converted by margins it may not have read again
// since the window manager last set them (the window lands a title bar
// higher), and Qt holds it meanwhile as the client's place, which a resize
// of the window then asks for.
class AttesaCornice : public QObject {
public:
    static AttesaCornice* Trova(const QWidget& finestra) {
        return static_cast<AttesaCornice*>(finestra.findChild<QObject*>(Nome(), Qt::FindDirectChildrenOnly));
    }
    static AttesaCornice& Di(QWidget& finestra) {
        if (AttesaCornice* a = Trova(finestra)) return *a;
        return *new AttesaCornice(finestra);
    }
    void Angolo(const QPoint& angolo) { angolo_ = chiesta_ = angolo; }
    // The frame position the program asked last, while the window manager
    // has not yet framed the window.
    std::optional<QPoint> Chiesta() const { return stato_ == Stato::Finita ? std::nullopt : chiesta_; }
    // The frame's place the program chose, by the frame it expected: put
    // right once the window manager has framed the window, whose frame may
    // differ (a maximised owner has none of the borders a tool window gets).
    void Ricorda(const QPoint& cornice) { chiesta_ = posto_ = cornice; }
    void Chiedi(const QPoint& cornice) {
        chiesta_ = cornice;
        Segui();
        ChiediNativa(cornice);
    }
    void Avvia() {
        stato_ = Stato::Attesa;
        Segui();
        Guarda();
    }
    // The program moved or resized the window while shown. Qt asks for a
    // new size at the client position it last heard of, which on a busy
    // machine can be older than the window manager's framing or than the
    // position asked last (an older answer reaching the program after a
    // newer request): the frame's place is asked again after it, so that
    // the window manager's last answer is the right one.
    void Richiesta() {
        Segui();
        if (!chiesta_) return;
        // Kept inside the area at the window's new size.
        const QRect area = AreaDisponibile(finestra_);
        const QRect cornice(*chiesta_, finestra_.size().grownBy(Bordi(finestra_)));
        ChiediNativa(CorniceNelloSchermo(cornice, area).topLeft());
    }
    bool Finita() const { return stato_ == Stato::Finita; }
    // The program moved the window: the frame goes where the client area
    // now asked for puts it; before the window is framed, that is its place.
    void Spostata() {
        const QMargins bordi = Bordi(finestra_);
        chiesta_ = finestra_.geometry().topLeft() - QPoint(bordi.left(), bordi.top());
        if (posto_ || stato_ == Stato::Attesa) posto_ = chiesta_;
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if (oggetto == &finestra_) {
            if (tipo == QEvent::Show) Avvia();
            else if (tipo == QEvent::Hide) {
                stato_ = Stato::Finita;
                posto_.reset();
            }
        } else if (oggetto == nativa_) {
            // What the window system says of the native window: mapped
            // (expose), or placed by the window manager (move, resize).
            if (tipo == QEvent::Expose) Guarda();
            else if (tipo == QEvent::Move || tipo == QEvent::Resize) {
                // Once placed, where the window manager or the user puts the
                // frame is the place the program keeps.
                if (stato_ == Stato::Finita) {
                    if (Incorniciata(finestra_)) chiesta_ = nativa_->framePosition();
                } else {
                    Guarda();
                }
            }
        }
        return false;
    }

private:
    enum class Stato {
        Attesa,  // shown, not yet mapped and framed
        Finita,  // placed: what moves it now is left alone
    };

    explicit AttesaCornice(QWidget& finestra) : QObject(&finestra), finestra_(finestra) {
        setObjectName(Nome());
        finestra.installEventFilter(this);
    }
    static QString Nome() { return QStringLiteral("brumak_AttesaCornice"); }

    // The client area's place for the frame at `cornice`, by the frame's
    // margins, or by those it will get while not yet framed. A window not
    // yet on the screen has nothing asked: its widget's place is what Qt
    // asks when it shows it.
    void ChiediNativa(const QPoint& cornice) {
        // A maximised window is the window manager's to place.
        if (!nativa_ || !finestra_.isVisible() || !nativa_->isVisible() || !Libera(finestra_)) return;
        const QMargins bordi = Bordi(finestra_);
        nativa_->setPosition(cornice + QPoint(bordi.left(), bordi.top()));
    }

    // The first placement is over: the ones waiting for it are told.
    void Finisci() {
        stato_ = Stato::Finita;
        for (const auto& fatto : CollocazioniFinite()) fatto(finestra_);
    }

    // The native window may be made anew when a window is shown again.
    void Segui() {
        QWindow* nativa = finestra_.windowHandle();
        if (nativa == nativa_) return;
        if (nativa_) nativa_->removeEventFilter(this);
        nativa_ = nativa;
        if (nativa_) nativa_->installEventFilter(this);
    }

    void Guarda() {
        if (stato_ == Stato::Finita) return;
        Segui();
        if (!nativa_ || !finestra_.isVisible() || !nativa_->isExposed() || !Incorniciata(finestra_)) return;
        Bordi(finestra_); // remembered for the next window
        // Asked of the native window, which the window manager's moves reach
        // first; the widget follows it.
        const QRect cornice = nativa_->frameGeometry();
        const QRect area = AreaDisponibile(finestra_);
        QPoint voluta = cornice.topLeft();
        // Meant for the corner: the client area there is the fault itself.
        if (angolo_ && nativa_->geometry().topLeft() == *angolo_ && cornice.topLeft() != *angolo_)
            voluta = *angolo_;
        else if (posto_ && cornice.topLeft() != *posto_)
            voluta = CorniceNelloSchermo(QRect(*posto_, cornice.size()), area).topLeft();
        else if (Libera(finestra_) && area.isValid() && !area.contains(cornice))
            voluta = CorniceNelloSchermo(cornice, area).topLeft();
        posto_.reset();
        // A frame larger than the area is shrunk even where it stands: in
        // the corner it is meant for, its bottom would be off the screen.
        const bool grande = Libera(finestra_) && area.isValid() &&
                            (cornice.width() > area.width() || cornice.height() > area.height());
        if (grande) {
            const auto chiestaPrima = chiesta_;
            chiesta_.reset();
            TieniNelloSchermo(finestra_);
            if (!chiesta_) chiesta_ = chiestaPrima;
        } else if (voluta != cornice.topLeft()) {
            Chiedi(voluta);
        } else {
            chiesta_ = voluta;
        }
        Finisci();
    }

    QWidget& finestra_;
    QPointer<QWindow> nativa_;
    std::optional<QPoint> angolo_, posto_;
    std::optional<QPoint> chiesta_;  // frame position asked by the program, or last seen once placed
    Stato stato_ = Stato::Finita;
};

std::optional<QPoint> CorniceChiesta(const QWidget& finestra) {
    const AttesaCornice* a = AttesaCornice::Trova(finestra);
    return a ? a->Chiesta() : std::nullopt;
}

void RicordaCornice(QWidget& finestra, const QPoint& punto) { AttesaCornice::Di(finestra).Ricorda(punto); }

void ChiediCornice(QWidget& finestra, const QPoint& punto) { AttesaCornice::Di(finestra).Chiedi(punto); }

} // namespace

void PortaCornice(QWidget& finestra, const QPoint& punto) {
    if (finestra.isWindow()) SpostaCornice(finestra, punto);
}

void AllaCollocazione(std::function<void(QWidget&)> fatto) { CollocazioniFinite().push_back(std::move(fatto)); }

bool CollocazioneFinita(const QWidget& finestra) {
    const AttesaCornice* a = AttesaCornice::Trova(finestra);
    return !a || a->Finita();
}

void InAltoASinistra(QWidget& finestra) {
    if (!finestra.isWindow()) return;
    QScreen* schermo = finestra.parentWidget() ? finestra.parentWidget()->window()->screen() : nullptr;
    if (!schermo) schermo = QGuiApplication::primaryScreen();
    if (!schermo) return;
    const QPoint angolo = schermo->availableGeometry().topLeft();
    finestra.move(angolo);
    AttesaCornice::Di(finestra).Angolo(angolo);
}

void InAltoADestra(QWidget& finestra, const QWidget& riferimento) {
    if (!finestra.isWindow() || !Libera(finestra) || !riferimento.isVisible()) return;
    const QRect sopra(riferimento.mapToGlobal(QPoint()), riferimento.size());
    QRect voluta(QPoint(), finestra.size().grownBy(Bordi(finestra)));
    voluta.moveTopRight(sopra.topRight());
    const QRect area = AreaPresso(sopra.center(), finestra);
    Colloca(finestra, voluta, area, Modo::Imponi);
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

// The windows of the program kept on top (the tool windows), last shown last.
QList<QPointer<QWidget>>& SempreSopra() {
    static QList<QPointer<QWidget>> finestre;
    return finestre;
}

// A modal box or dialog waits above every window of the program, the tool
// windows kept on top included, but not above other programs: the window
// manager stacks a transient window above its owner and in its owner's layer,
// so a box whose owners include no window kept on top is made, while it is
// shown, a transient of the one shown last. Its owner comes back when it is
// hidden: nothing of this is left once the box is done.
class SopraStrumenti : public QObject {
public:
    static void Applica(QWidget& finestra) {
        QWindow* nativa = finestra.windowHandle();
        if (!nativa || (finestra.windowFlags() & Qt::WindowStaysOnTopHint)) return;
        for (const QWindow* p = nativa->transientParent(); p; p = p->transientParent())
            if (p->flags() & Qt::WindowStaysOnTopHint) return;
        QWidget* sopra = nullptr;
        auto& elenco = SempreSopra();
        elenco.removeAll(nullptr);
        for (auto it = elenco.crbegin(); it != elenco.crend() && !sopra; ++it)
            if ((*it)->isVisible() && (*it)->windowHandle() && *it != &finestra && !finestra.isAncestorOf(*it))
                sopra = *it;
        if (!sopra) return;
        auto* s = static_cast<SopraStrumenti*>(finestra.findChild<QObject*>(Nome(), Qt::FindDirectChildrenOnly));
        if (!s) s = new SopraStrumenti(finestra);
        s->proprietario_ = nativa->transientParent();
        s->nativa_ = nativa;
        nativa->setTransientParent(sopra->windowHandle());
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Hide && nativa_) {
            nativa_->setTransientParent(proprietario_);
            nativa_ = nullptr;
        }
        return false;
    }

private:
    explicit SopraStrumenti(QWidget& finestra) : QObject(&finestra) {
        setObjectName(Nome());
        finestra.installEventFilter(this);
    }
    static QString Nome() { return QStringLiteral("brumak_SopraStrumenti"); }
    QPointer<QWindow> nativa_, proprietario_;
};

// Set on a dialog from its showing until its own show handling is over.
constexpr const char* SiCentra = "brumak_SiCentra";

class GuardiaFinestre : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        // Every event of the application passes here: the event's type is
        // looked at first, the object only for the three that matter.
        const QEvent::Type tipo = evento->type();
        if (tipo != QEvent::Show && tipo != QEvent::Move && tipo != QEvent::Resize && tipo != QEvent::ShowToParent)
            return false;
        if (inCorso_ || !oggetto->isWidgetType()) return false;
        // What the window system reports (the user moving or resizing the
        // window) is left alone.
        if (evento->spontaneous()) return false;
        auto* w = static_cast<QWidget*>(oggetto);
        if (!w->isVisible() || !FinestraDaCollocare(*w)) return false;
        if (tipo == QEvent::ShowToParent) {
            // The dialog's own show handling is over: it has sized and
            // centred itself, and is kept on the screen from here.
            if (!w->property(SiCentra).toBool()) return false;
            w->setProperty(SiCentra, QVariant());
            inCorso_ = true;
            TieniNelloSchermo(*w);
            inCorso_ = false;
            return false;
        }
        inCorso_ = true;
        // A dialog sizes itself in its show handling (a message box does)
        // before it centres itself on its owner, and only while it has not
        // been moved: kept on the screen at its old place then, it would stay
        // there, in the corner.
        const bool siCentra = w->property(SiCentra).toBool();
        if (tipo == QEvent::Show && !w->testAttribute(Qt::WA_Moved)) {
            if (qobject_cast<QDialog*>(w)) w->setProperty(SiCentra, true);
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
            if (tipo == QEvent::Move) AttesaCornice::Di(*w).Spostata();
            if (!siCentra) TieniNelloSchermo(*w);
            if (tipo != QEvent::Show) AttesaCornice::Di(*w).Richiesta();
        }
        if (tipo == QEvent::Show) {
            // Watched until the window manager has framed and placed it.
            AttesaCornice::Di(*w).Avvia();
            if (w->windowFlags() & Qt::WindowStaysOnTopHint) {
                SempreSopra().removeAll(w);
                SempreSopra().append(w);
            }
            if (w->isModal()) SopraStrumenti::Applica(*w);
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
