/*
 * Builds and runs the tool window that edits one kind of node or element attribute, with a stacked
 * page for each kind. The constructor creates the widgets of all the pages; the first show selects
 * the page from `tipo` and sets its title, units and pick mode. Apply and Delete read the boxes
 * and hand the values to the Applica functions, while activating the window after a Ctrl pick goes
 * the other way and fills the boxes from the picked object. On the property page the box, the list
 * and Stato().iPropertyCorrente are kept in step. Closing gives back the pick mode saved at
 * loading.
 */
#include "shell/FrmAttributes.h"
#include "results/CorniceFinestra.h"
#include "shell/FiltroTastiFinestra.h"

#include "common/FormatoNumeri.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "common/Messaggi.h"
#include "model/Modello.h"
#include "model/ModoSelezione.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "results/PosizioneFinestra.h"
#include "results/TastiDialogo.h"
#include "shell/FormStrumenti.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace brumak {

namespace {

// The end-release picture: a member with axis 1 along it, axis 2 across it
// and rotation 3 about the normal to the plane.
class ImmagineAssi : public QWidget {
public:
    explicit ImmagineAssi(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Image1"));
        // The size is fixed because paintEvent draws at absolute pixel positions and does not
        // scale.
        setFixedSize(170, 90);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int y = 60;
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(20, y, 150, y);
        p.setPen(QPen(Qt::blue, 1));
        // axis 1 along the member, axis 2 across it
        p.drawLine(30, y, 75, y - 0);
        // Two short strokes back from the tip at (75, 60), to (69, 56) and (69, 64), make the
        // arrow head; axis 2 gets its own in the same way.
        p.drawLine(75, y, 69, y - 4);
        p.drawLine(75, y, 69, y + 4);
        p.drawText(78, y + 14, QStringLiteral("1"));
        p.drawLine(30, y, 30, y - 45);
        p.drawLine(30, y - 45, 26, y - 39);
        p.drawLine(30, y - 45, 34, y - 39);
        p.drawText(36, y - 36, QStringLiteral("2"));
        // rotation 3
        p.drawArc(QRect(18, y - 12, 24, 24), 30 * 16, 240 * 16);
        p.drawText(8, y + 24, QStringLiteral("3"));
    }
};

// The temperature picture: member i - j, left to right, with a linear
// temperature diagram over its depth; DT1 on the upper face, DT2 on the lower.
class ImmagineTemperatura : public QWidget {
public:
    explicit ImmagineTemperatura(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Picture1"));
        setFixedSize(200, 90);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(20, 30, 110, 24);
        p.drawText(8, 47, QStringLiteral("i"));
        p.drawText(136, 47, QStringLiteral("j"));
        p.setPen(QPen(Qt::red, 1));
        // The diagram is a trapezoid beside the member, 30 pixels wide at the upper face and 12 at
        // the lower. It is a fixed sketch and does not follow the numbers typed.
        p.drawLine(160, 30, 160, 54);
        p.drawLine(160, 30, 190, 30);
        p.drawLine(160, 54, 172, 54);
        p.drawLine(190, 30, 172, 54);
        p.drawText(150, 24, QStringLiteral("DT1"));
        p.drawText(150, 72, QStringLiteral("DT2"));
    }
};

// The parent widget owns the button, so callers keep a plain pointer and do not delete it.
QPushButton* Pulsante(const QString& testo, const QString& nome, QWidget* genitore) {
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QCheckBox* Spunta(const QString& testo, const QString& nome, QWidget* genitore) {
    auto* c = new QCheckBox(testo, genitore);
    c->setObjectName(nome);
    return c;
}

} // namespace

// Reads nothing from the model: that waits for Carica at the first show. CreaPagine has to run
// before any other method here, since they use the widget pointers it fills in.
FrmAttributes::FrmAttributes(int tipo_, QWidget* parent) : QWidget(parent, Qt::Tool), tipo(tipo_) {
    setObjectName(QStringLiteral("frmAttributes"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    CorniceSenzaPulsanti(*this);
    CreaPagine();
    new TastiDialogo(this, false);
}

// Makes a number box that starts at "0". Installing this window as its event filter is what sends
// Enter, F3, Ctrl+Z and the select-all on focus through eventFilter; a box made without it would
// miss them.
QLineEdit* FrmAttributes::Casella(const QString& nome, QWidget* genitore) {
    auto* t = new QLineEdit(QStringLiteral("0"), genitore);
    t->setObjectName(nome);
    t->setMaximumWidth(110);
    t->installEventFilter(this);
    return t;
}

void FrmAttributes::CreaPagine() {
    auto* principale = new QVBoxLayout(this);
    principale->setSizeConstraint(QLayout::SetFixedSize); // fixed frame
    principale->setSizeConstraint(QLayout::SetFixedSize);
    principale->setContentsMargins(4, 4, 4, 4);
    Pagine = new QStackedWidget(this);
    Pagine->setObjectName(QStringLiteral("Pagine"));
    principale->addWidget(Pagine);

    // The pages must be created in order from 0 to 6: the stack numbers them by insertion, Frame
    // by `i`, and Carica and MostraUnita count on the two being equal. The group box has no parent
    // at first; addWidget gives it to the stack.
    const auto nuovoFrame = [this](int i, const QString& caption) {
        auto* f = new QGroupBox(caption);
        f->setObjectName(QStringLiteral("Frame%1").arg(i));
        Frame[static_cast<std::size_t>(i)] = f;
        Pagine->addWidget(f);
        return f;
    };
    // Needs Frame[i], so nuovoFrame(i) has to come first. The page number is captured by value
    // because the click arrives long after this call has returned. With conDelete false, as on the
    // property page, cmdDelete[i] is not assigned here.
    const auto pulsantiPagina = [this](int i, QGridLayout* g, int riga, bool conDelete) {
        auto* h = new QHBoxLayout;
        auto* a = Pulsante(QStringLiteral("&Apply"), QStringLiteral("cmdApply%1").arg(i), Frame[i]);
        cmdApply[static_cast<std::size_t>(i)] = a;
        connect(a, &QPushButton::clicked, this, [this, i] { cmdApplyClick(i); });
        h->addWidget(a);
        if (conDelete) {
            auto* d = Pulsante(QStringLiteral("&Delete"), QStringLiteral("cmdDelete%1").arg(i), Frame[i]);
            cmdDelete[static_cast<std::size_t>(i)] = d;
            connect(d, &QPushButton::clicked, this, [this, i] { cmdDeleteClick(i); });
            h->addWidget(d);
        }
        g->addLayout(h, riga, 0, 1, 4);
    };
    // `i` counts across the pages and is not the grid row: 0 to 2 are the restraints, 3 to 5 the
    // forces and moment, 6 and 7 the masses. For example, FY has i = 4 on row 1. Apply, Delete and
    // Invio address the boxes by these numbers.
    const auto rigaCoord = [this](int i, const QString& testo, QGridLayout* g, int riga, QWidget* frame) {
        auto* c = Spunta(testo, QStringLiteral("chkCoord%1").arg(i), frame);
        c->setChecked(true);
        auto* t = Casella(QStringLiteral("txtCoord%1").arg(i), frame);
        chkCoord[static_cast<std::size_t>(i)] = c;
        txtCoord[static_cast<std::size_t>(i)] = t;
        // Unticking a component hides its box but leaves the text in it, so ticking it again
        // brings the same number back.
        connect(c, &QCheckBox::toggled, t, &QWidget::setVisible);
        g->addWidget(c, riga, 0);
        g->addWidget(t, riga, 1);
    };

    // Page 0: restraints and imposed displacements.
    {
        QGroupBox* f = nuovoFrame(0, QStringLiteral("Node Restraints"));
        auto* g = new QGridLayout(f);
        const char* nomi[] = {"X", "Y", "R"};
        for (int i = 0; i < 3; ++i) {
            rigaCoord(i, QString::fromLatin1(nomi[i]), g, i, f);
            auto* l = new QLabel(f);
            l->setObjectName(QStringLiteral("lblRest%1").arg(i));
            lblRest[static_cast<std::size_t>(i)] = l;
            g->addWidget(l, i, 2);
        }
        lblRest[2]->setText(QStringLiteral("rad"));
        // The index is the tick state the button sets: cmdFixClick ticks all three components for
        // 1 and unticks them for 0.
        cmdFix[1] = Pulsante(QStringLiteral("Fix"), QStringLiteral("cmdFix1"), f);
        cmdFix[0] = Pulsante(QStringLiteral("Free"), QStringLiteral("cmdFix0"), f);
        g->addWidget(cmdFix[1], 0, 3);
        g->addWidget(cmdFix[0], 1, 3);
        for (int i = 0; i < 2; ++i) connect(cmdFix[i], &QPushButton::clicked, this, [this, i] { cmdFixClick(i); });
        pulsantiPagina(0, g, 3, true);
    }
    // Page 1: forces and moment of the current load case.
    {
        QGroupBox* f = nuovoFrame(1, QStringLiteral("Node Force"));
        auto* g = new QGridLayout(f);
        const char* nomi[] = {"FX", "FY", "M"};
        for (int i = 0; i < 3; ++i) rigaCoord(3 + i, QString::fromLatin1(nomi[i]), g, i, f);
        pulsantiPagina(1, g, 3, true);
    }
    // Page 2: property number.
    {
        QGroupBox* f = nuovoFrame(2, QStringLiteral("Beam Property Type"));
        auto* g = new QGridLayout(f);
        g->addWidget(new QLabel(QStringLiteral("Property"), f), 0, 0);
        txtProperty = new QLineEdit(f);
        txtProperty->setObjectName(QStringLiteral("txtProperty"));
        txtProperty->setMaximumWidth(90);
        txtProperty->installEventFilter(this);
        // textChanged is emitted for setText as well as for typing, so writes from code also reach
        // txtPropertyChange; scriveProprieta_ marks those it has to ignore.
        connect(txtProperty, &QLineEdit::textChanged, this, [this] { txtPropertyChange(); });
        g->addWidget(txtProperty, 0, 1);
        auto* frecce = new QVBoxLayout;
        frecce->setSpacing(0);
        UpDown1Su = new QToolButton(f);
        UpDown1Su->setObjectName(QStringLiteral("UpDown1Up"));
        UpDown1Su->setArrowType(Qt::UpArrow);
        UpDown1Giu = new QToolButton(f);
        UpDown1Giu->setObjectName(QStringLiteral("UpDown1Down"));
        UpDown1Giu->setArrowType(Qt::DownArrow);
        for (QToolButton* b : {UpDown1Su, UpDown1Giu}) {
            b->setFixedSize(18, 12);
            // Clicking an arrow leaves the keyboard focus where it was, for instance in the number
            // box.
            b->setFocusPolicy(Qt::NoFocus);
        }
        connect(UpDown1Su, &QToolButton::clicked, this, [this] { UpDown1Click(true); });
        connect(UpDown1Giu, &QToolButton::clicked, this, [this] { UpDown1Click(false); });
        frecce->addWidget(UpDown1Su);
        frecce->addWidget(UpDown1Giu);
        g->addLayout(frecce, 0, 2);
        g->addWidget(new QLabel(QStringLiteral("Available Properties"), f), 1, 0, 1, 3);
        ComboProp = new QComboBox(f);
        ComboProp->setObjectName(QStringLiteral("ComboProp"));
        ComboProp->setMinimumWidth(220);
        // activated is emitted for a choice made by the user and not for setCurrentIndex, so code
        // can move the list to another entry without coming back into ComboPropClick.
        connect(ComboProp, &QComboBox::activated, this, [this](int i) { ComboPropClick(i); });
        g->addWidget(ComboProp, 2, 0, 1, 3);
        pulsantiPagina(2, g, 3, false);
    }
    // Page 3: distributed loads.
    {
        QGroupBox* f = nuovoFrame(3, QStringLiteral("Distributed Load"));
        auto* g = new QGridLayout(f);
        chkQuniforme = Spunta(QStringLiteral("q Start = q End"), QStringLiteral("chkQuniforme"), f);
        // Ticked before the signal is connected: RegolaQuniforme uses lblQstart and txtQend, which
        // are created further down.
        chkQuniforme->setChecked(true);
        connect(chkQuniforme, &QCheckBox::toggled, this, [this] { RegolaQuniforme(); });
        g->addWidget(chkQuniforme, 0, 0, 1, 3);
        const char* testi[] = {"q Start", "q End"};
        for (int i = 0; i < 2; ++i) {
            auto* l = new QLabel(QString::fromLatin1(testi[i]), f);
            l->setObjectName(QStringLiteral("lblQstart%1").arg(i));
            lblQstart[static_cast<std::size_t>(i)] = l;
            g->addWidget(l, 1, 1 + i);
        }
        const char* direzioni[] = {"Dir X", "Dir Y"};
        for (int i = 0; i < 2; ++i) {
            const auto k = static_cast<std::size_t>(i);
            chkDir[k] = Spunta(QString::fromLatin1(direzioni[i]), QStringLiteral("chkDir%1").arg(i), f);
            chkDir[k]->setChecked(true);
            txtQstart[k] = Casella(QStringLiteral("txtQstart%1").arg(i), f);
            txtQend[k] = Casella(QStringLiteral("txtQend%1").arg(i), f);
            connect(chkDir[k], &QCheckBox::toggled, this, [this, k](bool on) {
                txtQstart[k]->setVisible(on);
                txtQend[k]->setVisible(on);
            });
            g->addWidget(chkDir[k], 2 + i, 0);
            g->addWidget(txtQstart[k], 2 + i, 1);
            g->addWidget(txtQend[k], 2 + i, 2);
        }
        pulsantiPagina(3, g, 4, true);
    }
    // Page 4: end releases.
    {
        QGroupBox* f = nuovoFrame(4, QStringLiteral("End Release"));
        auto* g = new QGridLayout(f);
        // All the radio buttons of this page have the same parent, and without groups Qt would let
        // just one of them be checked. The two ends form one group and each of the three release
        // rows has its own.
        auto* estremi = new QButtonGroup(f);
        const char* nodi[] = {"Node Start", "Node End"};
        for (int i = 0; i < 2; ++i) {
            auto* o = new QRadioButton(QString::fromLatin1(nodi[i]), f);
            o->setObjectName(QStringLiteral("optRelNode%1").arg(i));
            optRelNode[static_cast<std::size_t>(i)] = o;
            estremi->addButton(o, i);
            g->addWidget(o, 0, 1 + i);
        }
        const char* righe[] = {"Trans. 1", "Trans. 2", "Rot. 3"};
        const char* prefissi[] = {"optRelX", "optRelY", "optRelR"};
        // The position in this list is the column number used everywhere else: SceltaSvincolo
        // takes 2 as partial, and MostraAttributiNodoElemento uses a Svincolo value as the column.
        // A change of order here has to be made in the enum and in those methods too.
        const char* scelte[] = {"Fix", "Release", "Partial"};
        const char* k[] = {"K1", "K2", "K3"};
        for (int r = 0; r < 3; ++r) {
            const auto rr = static_cast<std::size_t>(r);
            g->addWidget(new QLabel(QString::fromLatin1(righe[r]), f), 1 + r, 0);
            auto* gruppo = new QButtonGroup(f);
            for (int c = 0; c < 3; ++c) {
                auto* o = new QRadioButton(QString::fromLatin1(scelte[c]), f);
                o->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(prefissi[r])).arg(c));
                optRel[rr][static_cast<std::size_t>(c)] = o;
                gruppo->addButton(o, c);
                g->addWidget(o, 1 + r, 1 + c);
                // clicked is not emitted by setChecked, so code that checks a button itself must
                // also call SceltaSvincolo to show or hide the stiffness box.
                connect(o, &QRadioButton::clicked, this, [this, r, c] { SceltaSvincolo(r, c); });
            }
            lblRelease[rr] = new QLabel(QString::fromLatin1(k[r]), f);
            lblRelease[rr]->setObjectName(QStringLiteral("lblRelease%1").arg(r));
            txtRelease[rr] = Casella(QStringLiteral("txtRelease%1").arg(r), f);
            lblRelUnit[rr] = new QLabel(f);
            lblRelUnit[rr]->setObjectName(QStringLiteral("lblRelUnit%1").arg(r));
            g->addWidget(lblRelease[rr], 1 + r, 4);
            g->addWidget(txtRelease[rr], 1 + r, 5);
            g->addWidget(lblRelUnit[rr], 1 + r, 6);
        }
        g->addWidget(new ImmagineAssi(f), 4, 0, 1, 7);
        pulsantiPagina(4, g, 5, true);
    }
    // Page 5: translational masses.
    {
        QGroupBox* f = nuovoFrame(5, QStringLiteral("Node Translational Mass"));
        auto* g = new QGridLayout(f);
        const char* nomi[] = {"Mass X", "Mass Y"};
        for (int i = 0; i < 2; ++i) rigaCoord(6 + i, QString::fromLatin1(nomi[i]), g, i, f);
        pulsantiPagina(5, g, 2, true);
    }
    // Page 6: temperature changes.
    {
        QGroupBox* f = nuovoFrame(6, QStringLiteral("Temperature (°C)"));
        auto* g = new QGridLayout(f);
        for (int i = 0; i < 2; ++i) {
            const auto k = static_cast<std::size_t>(i);
            lblTemperatura[k] = new QLabel(QStringLiteral("ΔT%1").arg(i + 1), f);
            lblTemperatura[k]->setObjectName(QStringLiteral("lblTemperatura%1").arg(i));
            txtTemperatura[k] = Casella(QStringLiteral("txtTemperatura%1").arg(i), f);
            g->addWidget(lblTemperatura[k], i, 0);
            g->addWidget(txtTemperatura[k], i, 1);
        }
        chkTemperatura = Spunta(QStringLiteral("ΔT1=ΔT2"), QStringLiteral("chkTemperatura"), f);
        chkTemperatura->setChecked(true);
        connect(chkTemperatura, &QCheckBox::toggled, this, [this] { RegolaTemperatura(); });
        g->addWidget(chkTemperatura, 0, 2);
        g->addWidget(new ImmagineTemperatura(f), 2, 0, 1, 3);
        pulsantiPagina(6, g, 3, true);
    }
}

// ---------------------------------------------------------------- loading

void FrmAttributes::showEvent(QShowEvent* evento) {
    // Loaded when first shown: the tool window shown before has been
    // unloaded by then, so the pick mode saved here is the drawing's own.
    if (!caricata_) {
        // Set before Carica runs, so that another show event during the loading cannot load twice.
        // Later shows, such as the one after FuoriMentreChiede has hidden the window, skip this
        // block and keep what was typed.
        caricata_ = true;
        Carica();
        // Sized to its page once its layouts have taken in the units shown
        // (a page's title widens it): over the drawing's top right corner,
        // clear of the menus, the toolbars and the load-case selector, and of
        // the model, drawn in the middle.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Forces the layout to settle now, so that the placement below works with the final size.
        if (layout()) layout()->activate();
        if (auto* principale = qobject_cast<QMainWindow*>(parentWidget()); principale && principale->centralWidget())
            InAltoADestra(*this, *principale->centralWidget());
    }
    QWidget::showEvent(evento);
}

// The order matters: the pick mode in force is saved first and the page's own mode is set
// afterwards. The other way round, the page's mode would be saved and closeEvent would bring that
// one back.
void FrmAttributes::Carica() {
    SalvaRipristinaModoSelezione();
    // A `tipo` outside 0 to 6 falls back to page 0, the restraints.
    const int pagina = tipo >= 0 && tipo <= 6 ? tipo : 0;
    // The window takes the size of its page only.
    for (int i = 0; i < Pagine->count(); ++i)
        Pagine->widget(i)->setSizePolicy(i == pagina ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                         i == pagina ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    Pagine->setCurrentIndex(pagina);
    // A QStackedWidget normally asks for the room of its largest page. The size is adjusted after
    // the other pages have been set to Ignored, so that they no longer count.
    adjustSize();
    setWindowTitle(TitoloAttributi(pagina));
    ImpostaModoSelezione(ModoSelezioneAttributi(pagina));
    MostraUnita();
    // Puts the page in its starting state. The visibility rules are called by hand because their
    // signals were not emitted while the widgets were being built.
    switch (pagina) {
    case PaginaVincoli:
        for (std::size_t i = 0; i < 3; ++i) {
            txtCoord[i]->setText(QStringLiteral("0"));
            chkCoord[i]->setChecked(true);
            txtCoord[i]->setVisible(true);
        }
        break;
    case PaginaProprieta: RiempiListaProprieta(); break;
    case PaginaCaricoDistribuito: RegolaQuniforme(); break;
    case PaginaSvincoli:
        optRelNode[0]->setChecked(true);
        for (int r = 0; r < 3; ++r) {
            optRel[static_cast<std::size_t>(r)][0]->setChecked(true);
            SceltaSvincolo(r, 0);
        }
        break;
    case PaginaTemperatura: RegolaTemperatura(); break;
    default: break;
    }
}

// Rewrites the labels and titles whose unit can change, on all the pages and not just the one
// shown. Numbers already in the boxes are left as they are.
void FrmAttributes::MostraUnita() {
    lblRest[0]->setText(UnitaLunghezzaLabel());
    lblRest[1]->setText(UnitaLunghezzaLabel());
    Frame[1]->setTitle(QStringLiteral("Node Force ") + UnitaForzaLabel(true) + QStringLiteral(" - Moment ") +
                       UnitaMomentoLabel(true));
    Frame[3]->setTitle(QStringLiteral("Distributed Load ") + UnitaForzaSuLunghezzaLabel(true));
    // Rows 0 and 1 are translational springs, in force per length; row 2 is rotational, in moment
    // per radian. SceltaSvincolo sets the same labels, so the two rules have to stay equal.
    for (std::size_t r = 0; r < 3; ++r)
        lblRelUnit[r]->setText(r == 2 ? UnitaMomentoLabel() + QStringLiteral("/rad") : UnitaForzaSuLunghezzaLabel());
    Frame[5]->setTitle(QStringLiteral("Node Translational Mass ") + UnitaMassaLabel(true));
}

// Reads the units again and, on the property page, the list. The other boxes, the page and the
// pick mode stay as they are.
void FrmAttributes::ModelloSostituito() {
    // Not loaded yet: the loading reads the new model.
    if (!caricata_) return;
    MostraUnita();
    if (Pagine->currentIndex() == PaginaProprieta) RiempiListaProprieta();
}

// Undoes what the window has left in shared state before the base class handles the close.
// AllaChiusura is optional and runs after the cleaning, so the callback finds the marks and key
// flags already cleared.
void FrmAttributes::closeEvent(QCloseEvent* evento) {
    // Counterpart of the call without argument in Carica, which saved the mode.
    SalvaRipristinaModoSelezione(QVariant(QStringLiteral("R")));
    // The slot is emptied only while it still holds this window. When another tool window is
    // taking its place, MostraFinestraInPrimoPiano has already cleared it.
    if (FormStrumenti() == this) AzzeraFormStrumenti();
    StatoModello& s = Stato();
    s.CtrlPremuto = 0;
    s.ShiftPremuto = 0;
    // Clears the marks on the whole model, not just on the current pick, since several nodes or
    // elements may be marked.
    for (const auto& n : ListaNodi()) n->Selezionato = n->Evidenziato = false;
    for (const auto& e : ListaElementi()) e->Selezionato = e->Evidenziato = false;
    if (AllaChiusura) AllaChiusura();
    QWidget::closeEvent(evento);
}

// ---------------------------------------------------------------- visibility rules

void FrmAttributes::RegolaQuniforme() {
    // A tick means that the load is uniform, so the end boxes and their heading are hidden. They
    // keep their text while hidden.
    const bool diversi = !chkQuniforme->isChecked();
    lblQstart[1]->setVisible(diversi);
    txtQend[0]->setVisible(diversi);
    txtQend[1]->setVisible(diversi);
}

// Shows the second temperature only when the two differ. Its box keeps its text while hidden, and
// Apply passes that number on together with the state of the tick.
void FrmAttributes::RegolaTemperatura() {
    const bool diversi = !chkTemperatura->isChecked();
    txtTemperatura[1]->setVisible(diversi);
    lblTemperatura[1]->setVisible(diversi);
}

// `scelta` is the column: 0 fix, 1 release, 2 partial. Only partial has a stiffness to enter, so
// (2, 2) shows K3 with the moment unit per radian and (2, 1) hides it. The radio button itself is
// not touched here; the caller has set it.
void FrmAttributes::SceltaSvincolo(int riga, int scelta) {
    const auto r = static_cast<std::size_t>(riga);
    const bool parziale = scelta == 2;
    lblRelease[r]->setVisible(parziale);
    txtRelease[r]->setVisible(parziale);
    lblRelUnit[r]->setVisible(parziale);
    lblRelUnit[r]->setText(riga == 2 ? UnitaMomentoLabel() + QStringLiteral("/rad") : UnitaForzaSuLunghezzaLabel());
}

// Changes only the ticks, and through their toggled signal the visibility of the boxes. The model
// stays as it is until Apply.
void FrmAttributes::cmdFixClick(int indice) {
    for (std::size_t i = 0; i < 3; ++i) chkCoord[i]->setChecked(indice == 1);
}

// ---------------------------------------------------------------- Apply and Delete

void FrmAttributes::cmdApplyClick(int pagina) {
    // The leading flag does not mean the same in all these calls: for most of them true applies
    // and false deletes, but for ApplicaSvincoli true is the deletion. Check it against
    // cmdDeleteClick before copying a call.
    switch (pagina) {
    case PaginaVincoli:
        // The two displacements are read as lengths, while the rotation is read as a plain number
        // because its unit is fixed to radians.
        ApplicaVincoli(true, {chkCoord[0]->isChecked(), chkCoord[1]->isChecked(), chkCoord[2]->isChecked()},
                       {LeggeLunghezza(txtCoord[0]), LeggeLunghezza(txtCoord[1]), NumeroDaTesto(txtCoord[2])}, this);
        break;
    case PaginaForze:
        ApplicaForze(true, {chkCoord[3]->isChecked(), chkCoord[4]->isChecked(), chkCoord[5]->isChecked()},
                     {LeggeForza(txtCoord[3]), LeggeForza(txtCoord[4]), LeggeMomento(txtCoord[5])}, this);
        break;
    case PaginaProprieta: {
        const auto n = NumeroProprietaAttributi(txtProperty->text());
        if (!n) {
            // The selection stays, for the number to be put right.
            MsgBox(MessaggioProprietaNonValida(), vbExclamation);
            return;
        }
        ApplicaProprieta(*n, PropAggiunge, this);
        RiempiListaProprieta();
        break;
    }
    case PaginaCaricoDistribuito:
        // The tick goes along with both ends because the hidden q End boxes may still hold earlier
        // numbers.
        ApplicaCaricoDistribuito(true, {chkDir[0]->isChecked(), chkDir[1]->isChecked()}, chkQuniforme->isChecked(),
                                 {LeggeForzaSuLunghezza(txtQstart[0]), LeggeForzaSuLunghezza(txtQstart[1])},
                                 {LeggeForzaSuLunghezza(txtQend[0]), LeggeForzaSuLunghezza(txtQend[1])}, this);
        break;
    case PaginaSvincoli: {
        std::array<Svincolo, 3> scelte{};
        std::array<double, 3> k{};
        for (std::size_t r = 0; r < 3; ++r) {
            // Fix is the fallback: a row with neither Release nor Partial checked counts as fixed.
            scelte[r] = optRel[r][1]->isChecked()   ? Svincolo::Rilascio
                        : optRel[r][2]->isChecked() ? Svincolo::Parziale
                                                    : Svincolo::Fisso;
            // The number is read for all three rows, even where the box is hidden, and the choice
            // travels beside it in `scelte`. The rotational stiffness is read as a moment, since
            // the radian adds no unit of its own to convert.
            k[r] = r == 2 ? LeggeMomento(txtRelease[r]) : LeggeForzaSuLunghezza(txtRelease[r]);
        }
        ApplicaSvincoli(false, optRelNode[1]->isChecked() ? 1 : 0, scelte, k, this);
        break;
    }
    case PaginaMasse:
        ApplicaMasse(true, {chkCoord[6]->isChecked(), chkCoord[7]->isChecked()},
                     {LeggeMassa(txtCoord[6]), LeggeMassa(txtCoord[7])}, this);
        break;
    case PaginaTemperatura:
        // The boxes are read as double and narrowed to float, the same precision used when a
        // picked element's temperatures are shown.
        ApplicaTemperatura(true, chkTemperatura->isChecked(), static_cast<float>(NumeroDaTesto(txtTemperatura[0])),
                           static_cast<float>(NumeroDaTesto(txtTemperatura[1])), this);
        break;
    default: break;
    }
}

// The ticks say which components to delete, and the values are passed as empty braces or zeros
// because none are needed. The property page has no case here, as it has no Delete button.
void FrmAttributes::cmdDeleteClick(int pagina) {
    switch (pagina) {
    case PaginaVincoli:
        ApplicaVincoli(false, {chkCoord[0]->isChecked(), chkCoord[1]->isChecked(), chkCoord[2]->isChecked()}, {}, this);
        break;
    case PaginaForze:
        ApplicaForze(false, {chkCoord[3]->isChecked(), chkCoord[4]->isChecked(), chkCoord[5]->isChecked()}, {}, this);
        break;
    case PaginaCaricoDistribuito:
        ApplicaCaricoDistribuito(false, {chkDir[0]->isChecked(), chkDir[1]->isChecked()}, chkQuniforme->isChecked(),
                                 {}, {}, this);
        break;
    case PaginaSvincoli: {
        // Read before the call, because the end of an edit can empty the pick, as FinePrelievo
        // does, and the test would then come too late. The rows go back to Fix only if an element
        // was picked.
        const bool prelevato = ElementoCorrente() != nullptr;
        ApplicaSvincoli(true, optRelNode[1]->isChecked() ? 1 : 0, {}, {}, this);
        if (prelevato) {
            for (int r = 0; r < 3; ++r) {
                optRel[static_cast<std::size_t>(r)][0]->setChecked(true);
                SceltaSvincolo(r, 0);
            }
        }
        break;
    }
    case PaginaMasse: ApplicaMasse(false, {chkCoord[6]->isChecked(), chkCoord[7]->isChecked()}, {}, this); break;
    case PaginaTemperatura: ApplicaTemperatura(false, chkTemperatura->isChecked(), 0, 0, this); break;
    default: break;
    }
}

// ---------------------------------------------------------------- property page

void FrmAttributes::RiempiListaProprieta() {
    const QStringList voci = listaProprieta_.Carica();
    ComboProp->clear();
    ComboProp->addItems(voci);
    // Adding entries to an empty combo box selects the first one. This clears that choice, so that
    // an entry is shown only when it matches the current number.
    ComboProp->setCurrentIndex(-1);
    // With no properties the box and the current number are left untouched.
    if (voci.isEmpty()) return;
    int& corrente = Stato().iPropertyCorrente;
    // `corrente` is a reference, so this assignment changes the number in the shared state, from
    // which ControllaNumeroProprieta then fills the box and the list.
    corrente = listaProprieta_.NumeroIniziale(corrente);
    ControllaNumeroProprieta();
}

// Brings the box and the list into line with the number in the shared state. The text is compared
// first so that the box is not rewritten while the user types: entering 12 passes through 1 and
// 12, and both times the text already matches. When it does differ, the flag stops
// txtPropertyChange from answering the write.
void FrmAttributes::ControllaNumeroProprieta() {
    const int n = Stato().iPropertyCorrente;
    const QString testo = QString::number(n);
    if (txtProperty->text() != testo) {
        scriveProprieta_ = true;
        txtProperty->setText(testo);
        scriveProprieta_ = false;
    }
    // A number that no property has selects no entry.
    ComboProp->setCurrentIndex(listaProprieta_.Indice(n));
}

void FrmAttributes::txtPropertyChange() {
    if (scriveProprieta_) return;
    // Only a whole number from 1 up becomes the current property; anything
    // else waits for the user to finish typing (Apply refuses it).
    const auto n = NumeroProprietaAttributi(txtProperty->text());
    if (!n) return;
    Stato().iPropertyCorrente = *n;
    ControllaNumeroProprieta();
}

// The limits are tested before the step, so the down arrow does nothing at 1 and the up arrow
// cannot overflow at the largest int. The arrows go through all the whole numbers, including those
// that no property has.
void FrmAttributes::UpDown1Click(bool su) {
    int& corrente = Stato().iPropertyCorrente;
    if (su) {
        if (corrente < std::numeric_limits<int>::max()) ++corrente;
    } else if (corrente > 1) {
        --corrente;
    }
    ControllaNumeroProprieta();
}

// Writes only the box; its textChanged signal then runs txtPropertyChange, which stores the number
// and selects the list entry. A 0 from Numero is taken as no number and changes nothing.
void FrmAttributes::ComboPropClick(int indice) {
    const int n = listaProprieta_.Numero(indice);
    if (n != 0) txtProperty->setText(QString::number(n));
}

// ---------------------------------------------------------------- picked object

void FrmAttributes::changeEvent(QEvent* evento) {
    // ActivationChange arrives both when the window gains the focus and when it loses it;
    // isActiveWindow() keeps only the first case.
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow()) Attivata();
}

// CtrlPremuto set means that a picked object is waiting to be shown. Otherwise the distributed
// load page puts the cursor in its first box, if visible, and the focus event selects the text
// there.
void FrmAttributes::Attivata() {
    if (Stato().CtrlPremuto) {
        MostraAttributiNodoElemento();
    } else if (tipo == PaginaCaricoDistribuito && txtQstart[0]->isVisible()) {
        txtQstart[0]->setFocus();
    }
}

// Copies the picked object's attributes into the boxes of the page. If the page needs a node and
// only an element is picked, or the reverse, the case ends without changes, but the pick and the
// Ctrl flag are still cleared below. So a pick is shown once, and the next activation does not
// overwrite what has been typed since.
void FrmAttributes::MostraAttributiNodoElemento() {
    const NodoPtr nodo = NodoCorrente();
    const ElementoPtr el = ElementoCorrente();
    switch (tipo) {
    case PaginaVincoli:
        if (!nodo) break;
        // Only the value 1 ticks the component; with any other value the tick goes off and the box
        // is hidden.
        chkCoord[0]->setChecked(nodo->Dx == 1);
        chkCoord[1]->setChecked(nodo->Dy == 1);
        chkCoord[2]->setChecked(nodo->r == 1);
        txtCoord[0]->setText(FormatoLunghezza(nodo->DistorsioneX));
        txtCoord[1]->setText(FormatoLunghezza(nodo->DistorsioneY));
        txtCoord[2]->setText(TestoRegionale(nodo->DistorsioneR));
        break;
    case PaginaForze:
        if (!nodo) break;
        // All three are ticked so that the boxes filled below are visible, even if the user had
        // unticked some.
        for (std::size_t i = 3; i < 6; ++i) chkCoord[i]->setChecked(true);
        txtCoord[3]->setText(FormatoForza(nodo->Fx()));
        txtCoord[4]->setText(FormatoForza(nodo->Fy()));
        txtCoord[5]->setText(FormatoMomento(nodo->M()));
        break;
    case PaginaProprieta:
        if (!el) break;
        // This also makes the element's property the current one, because textChanged runs
        // txtPropertyChange. The list is set separately below since an unchanged text emits no
        // signal.
        txtProperty->setText(QString::number(el->iProperty));
        ComboProp->setCurrentIndex(listaProprieta_.Indice(el->iProperty));
        break;
    case PaginaCaricoDistribuito: {
        if (!el) break;
        chkDir[0]->setChecked(true);
        chkDir[1]->setChecked(true);
        // The four values are ordered by direction and then by end: 1 and 2 are X start and end, 3
        // and 4 are Y start and end.
        txtQstart[0]->setText(FormatoForzaSuLunghezza(el->qEle(1)));
        txtQend[0]->setText(FormatoForzaSuLunghezza(el->qEle(2)));
        txtQstart[1]->setText(FormatoForzaSuLunghezza(el->qEle(3)));
        txtQend[1]->setText(FormatoForzaSuLunghezza(el->qEle(4)));
        // The texts are compared, not the numbers, so two loads that differ only beyond the digits
        // shown count as uniform.
        chkQuniforme->setChecked(txtQstart[0]->text() == txtQend[0]->text() &&
                                 txtQstart[1]->text() == txtQend[1]->text());
        // Called directly because toggled is not emitted when the tick keeps its state, while
        // ticking the directions above may have shown the end boxes.
        RegolaQuniforme();
        break;
    }
    case PaginaSvincoli: {
        if (!el) break;
        // EndRel is read as three values for each end, counted from 1: 1 to 3 for the start, 4 to
        // 6 for the end. Row 2 of the end node is therefore rel(5).
        const int offset = optRelNode[1]->isChecked() ? 3 : 0;
        const Vettore<double> rel = el->EndRel();
        for (int k = 1; k <= 3; ++k) {
            const auto r = static_cast<std::size_t>(k - 1);
            const double v = rel(offset + k);
            const Svincolo s = SvincoloDaValore(v);
            optRel[r][static_cast<std::size_t>(s)]->setChecked(true);
            SceltaSvincolo(k - 1, static_cast<int>(s));
            // Only a partial release has a stiffness to show; for the others the box is hidden and
            // keeps its earlier text.
            if (s == Svincolo::Parziale)
                txtRelease[r]->setText(k == 3 ? FormatoMomento(v) : FormatoForzaSuLunghezza(v));
        }
        break;
    }
    case PaginaMasse:
        if (!nodo) break;
        txtCoord[6]->setText(FormatoMassa(nodo->MassX));
        txtCoord[7]->setText(FormatoMassa(nodo->MassY));
        break;
    case PaginaTemperatura:
        if (!el) break;
        txtTemperatura[0]->setText(TestoSingolo(static_cast<float>(el->Temperatura(1))));
        txtTemperatura[1]->setText(TestoSingolo(static_cast<float>(el->Temperatura(2))));
        chkTemperatura->setChecked(txtTemperatura[0]->text() == txtTemperatura[1]->text());
        RegolaTemperatura();
        break;
    default: break;
    }
    AnnullaNodoElementoCorrente();
    Stato().CtrlPremuto = 0;
}

// ---------------------------------------------------------------- keys

void FrmAttributes::keyPressEvent(QKeyEvent* evento) {
    // Builds the key state as a bit mask: Shift 1, Ctrl 2, Alt 4, so Ctrl+Shift gives 3. Z is
    // passed on with or without Ctrl, and the mask is what tells the two apart. The event filter
    // also calls this method directly for F3 and Ctrl+Z pressed in a box.
    int shift = 0;
    if (evento->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (evento->modifiers() & Qt::ControlModifier) shift |= 2;
    if (evento->modifiers() & Qt::AltModifier) shift |= 4;
    if (evento->key() == Qt::Key_F3) TastiComuni(114, shift);
    else if (evento->key() == Qt::Key_Z) TastiComuni(90, shift);
    QWidget::keyPressEvent(evento);
}

void FrmAttributes::Invio(QLineEdit* casella) {
    QWidget* prossimo = nullptr;
    // Enter goes down the boxes of a page and then to its Apply button: 0, 1, 2, cmdApply[0], and
    // 3, 4, 5, cmdApply[1]. The last box of a page must not run on into the next page's numbers,
    // which is why 2, 5 and 7 are treated apart.
    for (std::size_t i = 0; i < 8; ++i) {
        if (casella != txtCoord[i]) continue;
        if (i == 2) prossimo = cmdApply[0];
        else if (i == 5) prossimo = cmdApply[1];
        else if (i == 7) prossimo = nullptr;
        else prossimo = txtCoord[i + 1];
    }
    // On the load page the path is X start, X end, Y start, Y end, Apply; after X end it goes
    // straight to Apply when the Y row is hidden.
    for (std::size_t i = 0; i < 2; ++i) {
        if (casella == txtQstart[i]) prossimo = txtQend[i];
        if (casella == txtQend[i])
            prossimo = i == 0 && txtQstart[1]->isVisible() ? static_cast<QWidget*>(txtQstart[1]) : cmdApply[3];
    }
    // With no next widget, or a hidden one, the focus stays where it is.
    if (!prossimo || !prossimo->isVisible()) return;
    prossimo->setFocus(Qt::TabFocusReason);
    SelezionaTesto(prossimo);
}

// Enter is handled first and consumed, so the box does not see it. The other events of a box go
// through FiltroTastiFinestra, which also queues the select-all on focus; that case returns false,
// so the box still gets its focus event.
bool FrmAttributes::eventFilter(QObject* oggetto, QEvent* evento) {
    auto* casella = qobject_cast<QLineEdit*>(oggetto);
    if (casella && evento->type() == QEvent::KeyPress) {
        auto* tasto = static_cast<QKeyEvent*>(evento);
        if (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter) {
            Invio(casella);
            return true;
        }
    }
    // F3 and Ctrl+Z from any box, once: neither the box's own undo nor the
    // main window's Undo shortcut takes the key as well.
    if (casella && FiltroTastiFinestra(oggetto, evento, [this](QKeyEvent* k) { keyPressEvent(k); })) return true;
    return QWidget::eventFilter(oggetto, evento);
}

} // namespace brumak
