#pragma once
// The pages of the program's fixed windows, each opened as a user opens it,
// and what a squeezed page shows: a control less tall or wide than it can
// be drawn in, or lying over another one.
#include "model/StatoModello.h"
#include "nonlinear/FinestraSpettro.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmProperty.h"
#include "shell/MDIFormMain.h"

#include "CartellaSolutore.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>

#include <functional>

namespace brumak::test {

// The controls a user reads or uses: not the parts of a control (a combo
// box's line edit, a table's headers, a tab bar's arrows), not the menu bar.
inline bool Controllo(const QWidget& w, const QWidget& finestra) {
    if (!(qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QLineEdit*>(&w) ||
          qobject_cast<const QComboBox*>(&w) || qobject_cast<const QLabel*>(&w) ||
          qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QAbstractItemView*>(&w)))
        return false;
    for (const QWidget* p = w.parentWidget(); p && p != &finestra; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p) ||
            qobject_cast<const QMenuBar*>(p) || qobject_cast<const QScrollBar*>(p))
            return false;
    return !qobject_cast<const QMenuBar*>(&w);
}

// The faults of the window's controls as they are laid out now: a control
// shown smaller than its minimum size (its own, else the one it asks for),
// or two controls overlapping.
inline QStringList ControlliSchiacciati(const QWidget& finestra) {
    QList<const QWidget*> controlli;
    for (const QWidget* w : finestra.findChildren<QWidget*>())
        if (w->isVisibleTo(&finestra) && Controllo(*w, finestra)) controlli << w;
    auto nome = [](const QWidget* w) {
        QString testo;
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) testo = b->text();
        else if (auto* l = qobject_cast<const QLabel*>(w)) testo = l->text();
        return QStringLiteral("%1 %2 \"%3\"")
            .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), testo.left(30));
    };
    QStringList guasti;
    QList<QRect> rettangoli;
    for (const QWidget* w : controlli) {
        const QSize minimo = w->minimumSize().expandedTo(w->minimumSizeHint()).boundedTo(w->maximumSize());
        const QSizePolicy p = w->sizePolicy();
        const bool basso = p.verticalPolicy() != QSizePolicy::Ignored && w->height() < minimo.height();
        const bool stretto = p.horizontalPolicy() != QSizePolicy::Ignored && w->width() < minimo.width();
        if (basso || stretto)
            guasti << QStringLiteral("%1: %2x%3, at least %4x%5")
                          .arg(nome(w))
                          .arg(w->width())
                          .arg(w->height())
                          .arg(minimo.width())
                          .arg(minimo.height());
        rettangoli << QRect(w->mapTo(&finestra, QPoint(0, 0)), w->size());
    }
    for (qsizetype i = 0; i < controlli.size(); ++i)
        for (qsizetype j = i + 1; j < controlli.size(); ++j) {
            if (controlli[i]->isAncestorOf(controlli[j]) || controlli[j]->isAncestorOf(controlli[i])) continue;
            if (rettangoli[i].intersects(rettangoli[j]))
                guasti << nome(controlli[i]) + QStringLiteral(" over ") + nome(controlli[j]);
        }
    return guasti;
}

// A window that scrolls on a side where the screen's `area` had room beside
// its frame `cornice` for all its contents' minimum, or whose contents,
// scrolled up and down, are narrower than they ask for where the area had
// room across for them and the scroll bar.
inline bool ContenutoStretto(const QWidget& finestra, const QRect& cornice, const QRect& area) {
    for (const QScrollArea* a : finestra.findChildren<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QWidget* c = a->widget();
        if (!c) continue;
        const QSize vista = a->viewport()->size(), minimo = c->minimumSizeHint();
        if (a->verticalScrollBar()->isVisible() && cornice.height() + minimo.height() - vista.height() <= area.height())
            return true;
        if (a->horizontalScrollBar()->isVisible() && cornice.width() + minimo.width() - vista.width() <= area.width())
            return true;
        if (a->verticalScrollBar()->isVisible() && c->width() < c->sizeHint().width() &&
            cornice.width() + c->sizeHint().width() - c->width() <= area.width())
            return true;
    }
    return false;
}

// A page of a fixed window, shown: `misura` looks at it once the window
// system has placed it (`collocata`, which is false when it never was).
using MisuraPagina = std::function<void(QWidget& finestra, const QString& pagina)>;

// Opens every page of the fixed windows on the model of `main` (solved
// meanwhile) and hands each to `misura`; every window is closed again.
// `collocata` waits until the window system has placed a window.
inline void VisitaPagineFisse(MDIFormMain& main, const std::function<bool(QWidget&)>& collocata,
                              const MisuraPagina& misura) {
    auto vedi = [&](QWidget& finestra, const QString& pagina) {
        // What a change of the page asks for passes up from layout to
        // layout, an event at each step.
        QPointer<QWidget> w = &finestra;
        for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        const bool piazzata = w && collocata(*w);
        // A window that closed meanwhile is reported, not measured.
        if (!w) {
            QWidget nessuna;
            misura(nessuna, pagina + QStringLiteral(" (no longer open)"));
            return;
        }
        misura(*w, piazzata ? pagina : pagina + QStringLiteral(" (never placed)"));
    };
    // The window a command opens, modal (while it runs) or not: `dentro`
    // runs on it, then it is closed.
    auto apri = [&](const std::function<void()>& comando, const QString& nome,
                    const std::function<void(QWidget&)>& dentro) {
        bool visto = false;
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || visto) return;
            visto = true;
            t.stop();
            dentro(*m);
            if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
            else m->close();
        });
        t.start(50);
        comando();
        t.stop();
        if (visto) return;
        QWidget* w = FormStrumenti();
        if (!w || !w->isVisible()) {
            w = nullptr;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t != &main && t->isVisible() && (t->windowType() == Qt::Dialog || t->windowType() == Qt::Tool ||
                                                     t->windowType() == Qt::Window))
                    w = t;
        }
        if (!w) {
            QWidget nessuna;
            misura(nessuna, nome + QStringLiteral(" (not opened)"));
            return;
        }
        const QPointer<QWidget> aperta = w;
        dentro(*w);
        if (aperta) aperta->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    auto voce = [&](const char* menu, int i, const QString& nome) {
        QAction* a = main.Voce(QString::fromLatin1(menu), i);
        apri([a] { a->trigger(); }, nome, [&](QWidget& w) { vedi(w, nome); });
    };
    // The external solver's pages need its folder.
    QDir().mkpath(CartellaSolutore());
    const auto via = qScopeGuard([] { QDir(CartellaSolutore()).removeRecursively(); });
    for (const char* nome : {"D2DX.EXE", "D2DX.BAT"}) QFile(CartellaSolutore() + QLatin1String(nome)).open(QIODevice::WriteOnly);
    for (int i : {0, 1, 2, 7, 8}) {
        const QString nome = QStringLiteral("Drain Solver %1").arg(i);
        QAction* a = main.Voce(QStringLiteral("mnuDrainItem"), i);
        apri([a] { a->trigger(); }, nome, [&](QWidget& w) {
            const QPointer<QWidget> aperta = &w;
            vedi(w, nome);
            if (!aperta) return;
            // Rayleigh damping shows its rows.
            if (auto* r = w.findChild<QRadioButton*>(QStringLiteral("optDampAcc_1")); r && r->isVisibleTo(&w)) {
                r->click();
                vedi(w, nome + QStringLiteral(", Rayleigh damping"));
            }
        });
    }
    // The Property window's cards.
    auto proprieta = [&]() -> FrmProperty* {
        main.MenuBarra(QStringLiteral("mnuProperty"))->trigger();
        return qobject_cast<FrmProperty*>(FormStrumenti());
    };
    struct Carta {
        const char* nome;
        std::function<void(FrmProperty&)> apri;
    };
    auto pulsante = [](const char* nome) {
        return [nome](FrmProperty& d) {
            if (auto* b = d.findChild<QAbstractButton*>(QString::fromLatin1(nome))) b->click();
        };
    };
    const Carta carte[] = {
        {"Property", [](FrmProperty&) {}},
        {"Property, New", [](FrmProperty& d) { d.cmdNewProp->click(); }},
        {"Property, Section editor", [](FrmProperty& d) { d.cmdGeo[1]->click(); }},
        {"Property, Materials", [](FrmProperty& d) { d.cmdMaterials->click(); }},
        {"Property, Non linear", [](FrmProperty& d) { d.cmdNonLinear->click(); }},
        {"Property, Non linear, Steel I-T beam type",
         [pulsante](FrmProperty& d) {
             d.cmdNonLinear->click();
             pulsante("OpTipoPM_1")(d);
         }},
        {"Property, Non linear, Reinforced concrete",
         [pulsante](FrmProperty& d) {
             d.cmdNonLinear->click();
             pulsante("OpTipoPM_2")(d);
         }},
    };
    for (const Carta& c : carte) {
        QPointer<FrmProperty> d = proprieta();
        if (!d) {
            QWidget nessuna;
            misura(nessuna, QString::fromLatin1(c.nome) + QStringLiteral(" (not opened)"));
            continue;
        }
        collocata(*d);
        c.apri(*d);
        vedi(*d, QString::fromLatin1(c.nome));
        if (d) d->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Information; the results files, to open one and to delete some; the
    // envelope; the spectrum.
    voce("mnuSummaryItem", 0, QStringLiteral("Information"));
    main.Voce(QStringLiteral("mnuSolveItem"), 0)->trigger();
    for (int i : {0, 1, 2}) voce("mnuResultsItem", i, QStringLiteral("Results %1").arg(i));
    if (FinestraSpettroDisponibile())
        apri([&main] { MostraFinestraSpettro(&main); }, QStringLiteral("Spectrum"),
             [&](QWidget& w) { vedi(w, QStringLiteral("Spectrum")); });
}

} // namespace brumak::test
