#include "results/FinestreScoperte.h"

#include "results/PosizioneFinestra.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QRegion>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <tuple>

namespace brumak {

namespace {

// `r` moved the least that puts it inside `area`, keeping its size (a frame
// larger than the area keeps its top left corner inside).
QRect Dentro(QRect r, const QRect& area) {
    if (!area.isValid()) return r;
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.top() < area.top()) r.moveTop(area.top());
    return r;
}

qint64 Superficie(const QRegion& regione) {
    qint64 s = 0;
    for (const QRect& r : regione) s += qint64(r.width()) * r.height();
    return s;
}

} // namespace

QPoint PostoScoperto(const QRect& cornice, bool sopra, const QList<QRect>& sempreSopra, const QList<QRect>& sotto,
                     const QRect& area) {
    // Windows entirely hidden, the surface hidden, the distance moved.
    auto costo = [&](const QRect& c) {
        QRegion coperta;
        for (const QRect& r : sempreSopra) coperta += r;
        if (sopra) coperta += c;
        QList<QRect> esposte = sotto;
        if (!sopra) esposte << c;
        int sepolte = 0;
        qint64 nascosta = 0;
        for (const QRect& e : esposte) {
            if (e.isEmpty()) continue;
            const QRegion vista = QRegion(e) - coperta;
            if (vista.isEmpty()) ++sepolte;
            nascosta += qint64(e.width()) * e.height() - Superficie(vista);
        }
        const QPoint d = c.topLeft() - cornice.topLeft();
        return std::make_tuple(sepolte, nascosta, qint64(std::abs(d.x())) + std::abs(d.y()));
    };
    QRect migliore = cornice;
    auto meglio = costo(cornice);
    if (std::get<0>(meglio) == 0 && std::get<1>(meglio) == 0) return cornice.topLeft();
    // Beside each window it meets: on its left, right, top or bottom, the
    // other coordinate kept.
    for (const QRect& o : sopra ? sotto : sempreSopra) {
        const QRect accanto[] = {
            cornice.translated(o.left() - 1 - cornice.right(), 0),
            cornice.translated(o.right() + 1 - cornice.left(), 0),
            cornice.translated(0, o.top() - 1 - cornice.bottom()),
            cornice.translated(0, o.bottom() + 1 - cornice.top()),
        };
        for (const QRect& a : accanto) {
            const QRect c = Dentro(a, area);
            const auto k = costo(c);
            if (k < meglio) {
                meglio = k;
                migliore = c;
            }
        }
    }
    return migliore.topLeft();
}

namespace {

constexpr const char* Collocata = "brumak_Scoperta";

bool Candidata(const QWidget& w) {
    if (!w.isWindow() || !w.isVisible() || w.isModal() || w.testAttribute(Qt::WA_DontShowOnScreen)) return false;
    switch (w.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool: return true;
    default: return false;
    }
}

bool SempreSopra(const QWidget& w) { return w.windowFlags() & Qt::WindowStaysOnTopHint; }

// The frame of `w`: its own once framed, else the one it will get, as the
// program's placement expects it.
QRect Cornice(const QWidget& w) {
    // Where the program last put the native window, or the window manager
    // last reported it: the widget learns it only with a later event. Of
    // the size, the widget's: the program's last resize, which a report of
    // an older one, answered late, must not undo.
    const QWindow* nativa = w.testAttribute(Qt::WA_WState_Created) && w.isVisible() ? w.windowHandle() : nullptr;
    const QRect g(nativa && nativa->isVisible() ? nativa->geometry().topLeft() : w.geometry().topLeft(), w.size());
    if (w.windowFlags() & Qt::FramelessWindowHint) return g;
    return g.marginsAdded(BordiAttesi(w));
}

// The controls a window kept on top leaves in view, kept as its child.
class InVista : public QObject {
public:
    explicit InVista(QObject* finestra) : QObject(finestra) { setObjectName(Nome()); }
    static QString Nome() { return QStringLiteral("brumak_InVista"); }
    static InVista* Di(const QWidget& finestra) {
        return dynamic_cast<InVista*>(finestra.findChild<QObject*>(Nome(), Qt::FindDirectChildrenOnly));
    }
    QList<QPointer<QWidget>> controlli;
};

// Places `w` by PostoScoperto among the program's windows shown.
void Scopri(QWidget& w) {
    const bool sopra = SempreSopra(w);
    QList<const QWidget*> altre;
    for (const QWidget* t : QApplication::topLevelWidgets()) {
        if (t == &w || !Candidata(*t)) continue;
        if (SempreSopra(*t) || t->parentWidget()) altre << t;
    }
    QList<QRect> sempreSopra, sotto;
    for (const QWidget* t : altre) (SempreSopra(*t) ? sempreSopra : sotto) << Cornice(*t);
    if (sopra)
        if (const InVista* v = InVista::Di(w))
            for (const QPointer<QWidget>& c : v->controlli)
                if (c && c->isVisible()) sotto << QRect(c->mapToGlobal(QPoint()), c->size());
    if ((sopra ? sotto : sempreSopra).isEmpty()) return;
    const QRect cornice = Cornice(w);
    const QPoint posto = PostoScoperto(cornice, sopra, sempreSopra, sotto, AreaDisponibile(w));
    if (posto != cornice.topLeft()) PortaCornice(w, posto);
}

// A window the user activates that the windows kept on top hide entirely
// comes into view: those that meet it step aside, each by PostoScoperto
// from where it stands.
void Attivata(QWidget& w) {
    if (!Candidata(w) || SempreSopra(w) || !w.parentWidget()) return;
    const QRect cornice = Cornice(w);
    QList<QWidget*> sopra;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != &w && Candidata(*t) && SempreSopra(*t)) sopra << t;
    auto nascosta = [&] {
        QRegion vista(cornice);
        for (const QWidget* t : sopra) vista -= Cornice(*t);
        return vista.isEmpty();
    };
    for (QWidget* t : sopra) {
        if (!nascosta()) return;
        if (Cornice(*t).intersects(cornice)) Scopri(*t);
    }
}

// Whether `finestra` is `w` or a window of it (a box it asked, stacked on it)
// or a menu or list popped up, which takes the keyboard for a while.
bool DellaFinestra(const QWindow* finestra, const QWindow* w) {
    if (finestra && (finestra->type() == Qt::Popup || finestra->type() == Qt::ToolTip)) return true;
    for (const QWindow* p = finestra; p; p = p->transientParent())
        if (p == w) return true;
    return false;
}

constexpr const char* InAttesa = "brumak_ScopertaInAttesa";

class GuardiaScoperte : public QObject {
public:
    explicit GuardiaScoperte(QObject* genitore) : QObject(genitore) {
        // Placed again once the window manager's first placement is over:
        // it may have put the window elsewhere, or the windows around it may
        // have been framed only since. At that moment, not at a later move,
        // which may report a request the window system has answered since.
        AllaCollocazione([guardia = QPointer<GuardiaScoperte>(this)](QWidget& w) {
            if (!guardia || !w.property(InAttesa).toBool() || !w.isVisible()) return;
            w.setProperty(InAttesa, QVariant());
            Scopri(w);
        });
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* finestra) {
            // The window brought up goes back to its own layer once the user
            // works in another window of the program (the keyboard passing
            // through no window of the program a moment, as it may while the
            // window manager answers a click, changes nothing).
            if (sollevata_ && finestra && !DellaFinestra(finestra, sollevata_)) {
                sollevata_->setFlags(sollevata_->flags() & ~Qt::WindowStaysOnTopHint);
                sollevata_ = nullptr;
            }
            if (!finestra) return;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == finestra) {
                    Attivata(*w);
                    Solleva(*w);
                }
        });
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        // Activated, or clicked while active: the window comes up.
        if (tipo == QEvent::WindowActivate && oggetto->isWidgetType() && static_cast<QWidget*>(oggetto)->isWindow())
            Solleva(*static_cast<QWidget*>(oggetto));
        if (tipo == QEvent::MouseButtonPress && oggetto->isWidgetType())
            if (QWidget* finestra = static_cast<QWidget*>(oggetto)->window(); finestra->isActiveWindow()) Solleva(*finestra);
        if (tipo != QEvent::ShowToParent && tipo != QEvent::Move && tipo != QEvent::Resize) return false;
        if (!oggetto->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(oggetto);
        if (!w->isWindow()) return false;
        // A window kept on top that moves over the active window (where the
        // program learns only now that it stands) brings that one up too.
        if (SempreSopra(*w) && w->isVisible())
            if (QWindow* attiva = QGuiApplication::focusWindow())
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (t != w && t->windowHandle() == attiva) Solleva(*t);
        if (tipo != QEvent::ShowToParent) return false;
        // After the window's own show handling: a dialog has centred itself.
        if (evento->spontaneous() || !Candidata(*w) || w->property(Collocata).toBool()) return false;
        // The main window and the windows of no owner are placed by the
        // system; a window is placed once.
        if (!w->parentWidget() && !SempreSopra(*w)) return false;
        w->setProperty(Collocata, true);
        w->setProperty(InAttesa, true);
        Scopri(*w);
        return false;
    }

private:
    // A window the user activates comes above the windows kept on top that
    // meet it, whole or in part: on their layer while it is active (the
    // window manager keeps a window of the normal layer beneath them however
    // it is clicked), so that what the user types into stays in view. The
    // main window and the windows kept on top keep their own layers.
    void Solleva(QWidget& w) {
        QWindow* nativa = w.windowHandle();
        if (!nativa || nativa == sollevata_ || !Candidata(w) || SempreSopra(w) || !w.parentWidget()) return;
        const QRect cornice = Cornice(w);
        bool coperta = false;
        for (const QWidget* t : QApplication::topLevelWidgets())
            if (t != &w && Candidata(*t) && SempreSopra(*t) && Cornice(*t).intersects(cornice)) coperta = true;
        if (!coperta) return;
        sollevata_ = nativa;
        nativa->setFlags(nativa->flags() | Qt::WindowStaysOnTopHint);
        nativa->raise();
    }

    QPointer<QWindow> sollevata_;
};

} // namespace

void LasciaInVista(QWidget& finestra, const QList<QWidget*>& controlli) {
    InVista* v = InVista::Di(finestra);
    if (!v) v = new InVista(&finestra);
    for (QWidget* c : controlli)
        if (c && !v->controlli.contains(c)) v->controlli << c;
}

void InstallaFinestreScoperte() {
    static QPointer<GuardiaScoperte> guardia;
    if (!qApp || guardia) return;
    guardia = new GuardiaScoperte(qApp);
    qApp->installEventFilter(guardia);
}

} // namespace brumak
