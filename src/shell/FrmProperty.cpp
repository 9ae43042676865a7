/*
 * Lets the user edit the model's beam and truss properties in one dialog, whose stacked pages are
 * a base view with three tabs and cards for naming, materials, drawing a section and non linear
 * data. Numbers typed in the base view wait in buffer_ and reach the Property through
 * PropertyAggiorna, which must run while the buffer still belongs to propertyCorrente_. The
 * section editor instead changes the property directly and keeps a copy for Cancel. MostraPagina
 * opens a card and ChiudiCarta leads back, restoring size and place. While open, the dialog is
 * also the section view through which section code reaches its boxes, grid and picture.
 */
#include "shell/FrmProperty.h"
#include "results/CorniceFinestra.h"
#include "shell/FrmCarteNonLineari.h"

#include "common/Cartelle.h"
#include "common/Errori.h"
#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/MessaggiLingua.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "graphics/Disegno.h"
#include "graphics/Plottaggio.h"
#include "model/ModoSelezione.h"
#include "model/VisualizzaModello.h"
#include "model/StatoModello.h"
#include "results/Griglia.h"
#include "results/TastiDialogo.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmCatalogoProfili.h"
#include "shell/FrmInfor.h"
#include "results/PosizioneFinestra.h"

#include <QWindow>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brumak {

namespace {
// Mode passed to DatiLeggeScrive and CoordinateCarStat; OkEdit passes "S" instead once a drawn
// section is accepted.
const QString L = QStringLiteral("L");

// The parent owns the button, so callers keep a plain pointer and never delete it.
QPushButton* Pulsante(const QString& caption, const QString& nome, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(nome);
    // Enter in a box never presses a button of the dialog.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// Like Pulsante, it leaves ownership to the parent; the object name lets the box be found by name
// among its children.
QLineEdit* NuovaCasella(const QString& nome, QWidget* parent) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(nome);
    return t;
}

// Names and descriptions travel quoted in the model file, which has no escape.
void SenzaVirgolette(QLineEdit* t) {
    // The pattern accepts a run of characters other than the double quote, the empty text
    // included, so a typed quote is refused. Text put in with setText is not checked by a
    // validator, which is why OkMateriali strips quotes itself. The box owns the validator.
    t->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\"]*")), t));
}

// QLabel recognises the tag and switches to rich text by itself, so no text format has to be set.
QLabel* Apice(const QString& testo, QWidget* parent) {
    auto* l = new QLabel(QStringLiteral("<sup>") + testo + QStringLiteral("</sup>"), parent);
    return l;
}
} // namespace

// ---- section picture

FiguraSezione::FiguraSezione(QWidget* parent, bool cliccabile)
    : QWidget(parent), superficie_(1, 1), cliccabile_(cliccabile) {
    // Qt may skip erasing the background because paintEvent covers the whole widget with the
    // pixmap; that holds only while resizeEvent keeps the surface as large as the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Only a clickable picture takes the focus, which it needs for keyPressEvent to see Space and
    // Enter; a plain preview is skipped by Tab.
    setFocusPolicy(cliccabile ? Qt::StrongFocus : Qt::NoFocus);
    setMinimumSize(160, 140);
    superficie_.BackColor = 0xFFFFFF;
    superficie_.ForeColor = 0;
}

// Drops both the drawing and the sketch. A value of -1 means no sketch, and the editor's redraw
// callback tests for it before plotting a section.
void FiguraSezione::Cls() {
    schizzo_ = -1;
    superficie_.Cls();
    update();
}

// The number is the section kind, 0 to 6 as in the editor's radio buttons. The sketch is only
// remembered here and drawn by paintEvent, so it follows a change of size without any redraw
// callback.
void FiguraSezione::MostraSchizzo(int tipo) {
    superficie_.Cls();
    schizzo_ = tipo;
    update();
}

// Paints the surface first, then the focus frame, and the sketch last, because the sketch moves
// and scales the painter's coordinates and would distort whatever came after it.
void FiguraSezione::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, superficie_.Pixmap());
    if (hasFocus()) {
        QStyleOptionFocusRect fuoco;
        // initFrom also fills in the widget's full rectangle, so the inset one has to be set after
        // it.
        fuoco.initFrom(this);
        fuoco.rect = rect().adjusted(1, 1, -1, -1);
        fuoco.backgroundColor = Qt::white;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fuoco, &p, this);
    }
    if (schizzo_ < 0) return;
    // The kind's sketch in a unit square, y downwards.
    const double lato = std::min(width(), height()) * 0.7;
    // The shift is in pixels and so must come before the scaling. A widget of 200 by 160 gives a
    // side of 112, and the square starts at (44, 24).
    p.translate((width() - lato) / 2, (height() - lato) / 2);
    p.scale(lato, lato);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen of width 0 stays one pixel wide at any scale; a width of 1 would be scaled to the side
    // of the whole square.
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(QColor(200, 200, 200));
    QPainterPath figura;
    // With this rule the area inside a second, inner outline stays unfilled, so the circular and
    // polygon kinds look hollow.
    figura.setFillRule(Qt::OddEvenFill);
    switch (schizzo_) {
    case 0: figura.addRect(0.3, 0, 0.4, 1); break;
    case 1:
        figura.addPolygon(QPolygonF({{0, 0}, {1, 0}, {1, 0.2}, {0.6, 0.2}, {0.6, 1}, {0.4, 1}, {0.4, 0.2}, {0, 0.2}}));
        // addPolygon leaves the outline open; closing it draws the edge from the last point back
        // to the first.
        figura.closeSubpath();
        break;
    case 2:
        figura.addPolygon(QPolygonF({{0.1, 0}, {0.9, 0}, {0.9, 0.2}, {0.55, 0.2}, {0.55, 0.8}, {0.75, 0.8}, {0.75, 1},
                                     {0.25, 1}, {0.25, 0.8}, {0.45, 0.8}, {0.45, 0.2}, {0.1, 0.2}}));
        figura.closeSubpath();
        break;
    case 3:
        figura.addPolygon(QPolygonF({{0, 0}, {1, 0}, {0.7, 1}, {0.3, 1}}));
        figura.closeSubpath();
        break;
    case 4:
        figura.addEllipse(QPointF(0.5, 0.5), 0.5, 0.5);
        figura.addEllipse(QPointF(0.5, 0.5), 0.3, 0.3);
        break;
    case 5:
        figura.addPolygon(QPolygonF({{0.1, 0.1}, {0.9, 0.3}, {0.7, 0.9}, {0.2, 0.7}}));
        figura.closeSubpath();
        break;
    // Kind 6, and any greater number, is shown as a hollow hexagon.
    default: {
        QPolygonF esterno, interno;
        for (int i = 0; i < 6; ++i) {
            // One vertex every 60 degrees: for i = 1 the outer point is (0.75, 0.933) and the
            // inner one (0.65, 0.76).
            const double a = i * 3.14159265358979 / 3;
            esterno << QPointF(0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a));
            interno << QPointF(0.5 + 0.3 * std::cos(a), 0.5 + 0.3 * std::sin(a));
        }
        figura.addPolygon(esterno);
        // closeSubpath acts on the current outline alone, so the outer ring must be closed before
        // the inner one starts.
        figura.closeSubpath();
        figura.addPolygon(interno);
        figura.closeSubpath();
    }
    }
    p.drawPath(figura);
}

// Keeps the surface at the widget's size, but never below 1 by 1 pixel, then lets the owner draw
// again for the new size if it has set Ridisegna.
void FiguraSezione::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    superficie_.Ridimensiona(std::max(width(), 1), std::max(height(), 1));
    if (Ridisegna) Ridisegna();
}

// A clickable picture reacts to the press of any mouse button, without waiting for the release.
void FiguraSezione::mousePressEvent(QMouseEvent* e) {
    if (!cliccabile_) {
        QWidget::mousePressEvent(e);
        return;
    }
    // The picture takes the focus before the signal goes out, so the handler runs when the box
    // that had it has already lost it.
    setFocus(Qt::MouseFocusReason);
    emit Cliccata();
}

void FiguraSezione::keyPressEvent(QKeyEvent* e) {
    const bool tasto = e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries KeypadModifier, so that one is masked out; a combination
    // with Shift, Ctrl or Alt goes to the base class.
    if (!cliccabile_ || !tasto || (e->modifiers() & ~Qt::KeypadModifier)) {
        QWidget::keyPressEvent(e);
        return;
    }
    // Once a press: a key held down does not compute over and over.
    if (!PressioneRipetuta(*e)) emit Cliccata();
}

// The focus frame is part of paintEvent, so gaining the focus, like losing it below, asks for a
// repaint.
void FiguraSezione::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
}

void FiguraSezione::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

// ---- the dialog

FrmProperty::FrmProperty(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmProperty"));
    setWindowTitle(QStringLiteral("Beam Property"));
    CorniceFissa(*this);
    // The controls come first because the calls that follow measure, wrap or fill them.
    CreaControlli();
    ContenutoScorrevole(*this);
    // From here VistaSezioneCorrente() is this dialog. Scarica takes it away again at closing, or
    // the destructor if the dialog is destroyed without being closed.
    InstallaVistaSezione(this);
    new TastiDialogo(this, false);
    // Needs the finished controls: it fills them, fixes the size of the base view and may go
    // straight to the card for a new property.
    Apertura();
}

FrmProperty::~FrmProperty() {
    // Removed only if it is still this dialog, so that a view installed later by someone else is
    // left in place.
    if (&VistaSezioneCorrente() == this) InstallaVistaSezione(nullptr);
}

void FrmProperty::CreaControlli() {
    auto* lay = new QVBoxLayout(this);
    menuBar = new QMenuBar(this);
    mnuEdit = menuBar->addAction(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    connect(mnuEdit, &QAction::triggered, this, [this] { Rinomina(); });
    lay->setMenuBar(menuBar);
    pagine = new QStackedWidget(this);
    lay->addWidget(pagine);
    // The base view must stay page 0: MostraPagina, ChiudiCarta and Apertura find it by that
    // position.
    pagine->addWidget(CreaBase());
    FrameNew = CreaNuova();
    FrameMaterials = CreaMateriali();
    FrameEdit = CreaEditor();
    pagine->addWidget(FrameNew);
    pagine->addWidget(FrameMaterials);
    pagine->addWidget(FrameEdit);
    FrameNonLinBeam_ = new FrameNonLinBeam(this);
    FrameNonLinTruss_ = new FrameNonLinTruss(this);
    pagine->addWidget(FrameNonLinBeam_);
    pagine->addWidget(FrameNonLinTruss_);
    // The non linear cards report their closing through a callback, and both share the same way
    // back to the base view.
    FrameNonLinBeam_->Chiusa = [this] { ChiudiCartaNonLineare(); };
    FrameNonLinTruss_->Chiusa = [this] { ChiudiCartaNonLineare(); };
}

// The checked radio button chooses the card, and the second argument repeats the kind as
// Property::tipo has it: 0 for a beam, 1 for a truss. The card gets a plain pointer, so ownership
// stays with propertyCorrente_ and the list.
void FrmProperty::cmdNonLinear_Click() {
    if (!propertyCorrente_) return;
    mnuEdit->setVisible(false);
    if (optTipo[0]->isChecked()) {
        FrameNonLinBeam_->NonLinBeamMostra(propertyCorrente_.get(), 0);
        MostraPagina(FrameNonLinBeam_);
    } else {
        FrameNonLinTruss_->NonLinTrussMostra(propertyCorrente_.get(), 1);
        MostraPagina(FrameNonLinTruss_);
    }
    CentraSuPrincipale();
}

// Builds page 0 and wires its signals. At this time no property is current, so the handlers that
// work on one test propertyCorrente_ before using it.
QWidget* FrmProperty::CreaBase() {
    auto* base = new QWidget(this);
    auto* lay = new QGridLayout(base);

    auto* alto = new QHBoxLayout;
    cmdColore = Pulsante(QString(), QStringLiteral("cmdColore"), base);
    cmdColore->setFixedSize(24, 24);
    // The button shows the colour set by AggiornaTxt; without a focus policy it stays out of the
    // Tab order.
    cmdColore->setFocusPolicy(Qt::NoFocus);
    ComboProp = new QComboBox(base);
    ComboProp->setObjectName(QStringLiteral("ComboProp"));
    alto->addWidget(cmdColore);
    alto->addWidget(ComboProp, 1);
    auto* tipo = new QGroupBox(QStringLiteral("Type"), base);
    auto* tl = new QHBoxLayout(tipo);
    optTipo[0] = new QRadioButton(QStringLiteral("Beam"), tipo);
    optTipo[1] = new QRadioButton(QStringLiteral("Truss"), tipo);
    for (int i = 0; i < 2; ++i) {
        optTipo[i]->setObjectName(QStringLiteral("optTipo%1").arg(i));
        tl->addWidget(optTipo[i]);
        // A switch fires toggled on both buttons, the one going off included; only the one that
        // goes on may set the kind. The signal also comes when AggiornaTxt checks a button.
        connect(optTipo[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) TipoClick(i);
        });
    }
    alto->addWidget(tipo);
    lay->addLayout(alto, 0, 0, 1, 2);

    auto* comandi = new QVBoxLayout;
    cmdNewProp = Pulsante(QStringLiteral("&New"), QStringLiteral("cmdNewProp"), base);
    cmdDelete = Pulsante(QStringLiteral("&Delete"), QStringLiteral("cmdDelete"), base);
    cmdCopy = Pulsante(QStringLiteral("C&opy"), QStringLiteral("cmdCopy"), base);
    cmdClose = Pulsante(QStringLiteral("&Close"), QStringLiteral("cmdClose"), base);
    for (QPushButton* b : {cmdNewProp, cmdDelete, cmdCopy, cmdClose}) comandi->addWidget(b);
    comandi->addStretch(1);
    lay->addLayout(comandi, 1, 0);
    connect(cmdNewProp, &QPushButton::clicked, this, [this] { NuovaProprieta(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { Elimina(); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { Copia(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Chiudi(); });

    SSTab1 = new QTabWidget(base);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    lay->addWidget(SSTab1, 1, 1);

    // Material
    auto* mat = new QWidget(SSTab1);
    auto* ml = new QGridLayout(mat);
    txtMateriale = NuovaCasella(QStringLiteral("txtMateriale"), mat);
    SenzaVirgolette(txtMateriale);
    ml->addWidget(new QLabel(QStringLiteral("Material"), mat), 0, 0);
    ml->addWidget(txtMateriale, 0, 1, 1, 2);
    const char* nomi[] = {"Young Modulus", "Poisson's Ratio", "Density", "Thermal Expansion"};
    for (int i = 0; i < 4; ++i) {
        // The name labels are kept as members because VisualizzaPerTipo hides the one at index 1
        // together with its box on a truss.
        lblStruNome[i] = new QLabel(QString::fromUtf8(nomi[i]), mat);
        txtStru[i] = NuovaCasella(QStringLiteral("txtStru%1").arg(i), mat);
        ml->addWidget(lblStruNome[i], i + 1, 0);
        ml->addWidget(txtStru[i], i + 1, 1);
    }
    lblStru0 = new QLabel(mat);
    lblStru0->setObjectName(QStringLiteral("lblStru0"));
    ml->addWidget(lblStru0, 1, 2);
    ml->addWidget(new QLabel(QStringLiteral("kg/m<sup>3</sup>"), mat), 3, 2);
    ml->addWidget(new QLabel(QString::fromUtf8("°C<sup>-1</sup>"), mat), 4, 2);
    cmdMaterials = Pulsante(QStringLiteral("Materials ..."), QStringLiteral("cmdMaterials"), mat);
    cmdNonLinear = Pulsante(QStringLiteral("Non linear ..."), QStringLiteral("cmdNonLinear"), mat);
    ml->addWidget(cmdMaterials, 5, 0);
    ml->addWidget(cmdNonLinear, 5, 1);
    ml->setRowStretch(6, 1);
    connect(cmdMaterials, &QPushButton::clicked, this, [this] { ApriMateriali(); });
    connect(cmdNonLinear, &QPushButton::clicked, this, [this] { cmdNonLinear_Click(); });
    SSTab1->addTab(mat, QStringLiteral("Material"));

    // Section
    auto* sez = new QWidget(SSTab1);
    auto* sl = new QGridLayout(sez);
    lblSecArea = new QLabel(QStringLiteral("Section Area"), sez);
    lblSecI = new QLabel(QStringLiteral("I"), sez);
    txtSec[0] = NuovaCasella(QStringLiteral("txtSec0"), sez);
    txtSec[1] = NuovaCasella(QStringLiteral("txtSec1"), sez);
    // Made with the tab as parent, but adding it to the layout of FrameInstab below moves it into
    // that group, so hiding the group hides this box too.
    txtSec[3] = NuovaCasella(QStringLiteral("txtSec3"), sez);
    txtSec[3]->setAlignment(Qt::AlignCenter);
    lblSec0 = new QLabel(sez);
    lblSec1 = new QLabel(sez);
    lblSec3 = Apice(QStringLiteral("2"), sez);
    lblSec2 = Apice(QStringLiteral("4"), sez);
    // Unit and exponent are two labels with no gap between them, so that the exponent alone can be
    // hidden when there are no units. The row has no owner until addLayout takes it.
    auto unita = [&](QLabel* u, QLabel* apice) {
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        h->addWidget(u);
        h->addWidget(apice);
        h->addStretch(1);
        return h;
    };
    sl->addWidget(lblSecArea, 0, 0);
    sl->addWidget(txtSec[0], 0, 1);
    sl->addLayout(unita(lblSec0, lblSec3), 0, 2);
    sl->addWidget(lblSecI, 1, 0);
    sl->addWidget(txtSec[1], 1, 1);
    sl->addLayout(unita(lblSec1, lblSec2), 1, 2);
    chkInstab = new QCheckBox(QStringLiteral("Buckling check parameters"), sez);
    chkInstab->setObjectName(QStringLiteral("chkInstab"));
    sl->addWidget(chkInstab, 2, 0, 1, 3);
    FrameInstab = new QGroupBox(QStringLiteral("Instability"), sez);
    FrameInstab->setObjectName(QStringLiteral("FrameInstab"));
    auto* il = new QGridLayout(FrameInstab);
    cmbSteelCurve = new QComboBox(FrameInstab);
    cmbSteelCurve->setObjectName(QStringLiteral("cmbSteelCurve"));
    cmbSteelInstab = new QComboBox(FrameInstab);
    cmbSteelInstab->setObjectName(QStringLiteral("cmbSteelInstab"));
    lblSec4 = new QLabel(FrameInstab);
    il->addWidget(new QLabel(QStringLiteral("Buckling curve"), FrameInstab), 0, 0);
    il->addWidget(cmbSteelCurve, 0, 1);
    il->addWidget(new QLabel(QStringLiteral("Steel:"), FrameInstab), 1, 0);
    il->addWidget(cmbSteelInstab, 1, 1);
    il->addWidget(new QLabel(QStringLiteral("fy"), FrameInstab), 2, 0);
    il->addWidget(txtSec[3], 2, 1);
    il->addWidget(lblSec4, 2, 2);
    il->addWidget(new QLabel(QStringLiteral("EN 1993-1-1:2005 #5.3.2.(11)"), FrameInstab), 3, 0, 1, 3);
    // Its place is kept when hidden: the dialog's size is fixed at opening.
    QSizePolicy politicaInstab = FrameInstab->sizePolicy();
    politicaInstab.setRetainSizeWhenHidden(true);
    FrameInstab->setSizePolicy(politicaInstab);
    sl->addWidget(FrameInstab, 3, 0, 1, 3);
    sl->setRowStretch(4, 1);
    SSTab1->addTab(sez, QStringLiteral("Section"));
    // editingFinished comes on Enter or when the box loses the focus, so the section is not
    // rebuilt at every digit.
    connect(txtSec[0], &QLineEdit::editingFinished, this, [this] { SezioneTxtControlla(); });
    connect(txtSec[1], &QLineEdit::editingFinished, this, [this] { SezioneTxtControlla(); });
    // Only Enter looks for a matching steel; on leaving with Tab the typed value simply stays in
    // the buffer, where textEdited has put it.
    connect(txtSec[3], &QLineEdit::returnPressed, this, [this] { SnervamentoInvio(); });
    // The tick is kept in Stato() and not in the property: it holds for the whole list and is read
    // back by Apertura the next time.
    connect(chkInstab, &QCheckBox::toggled, this, [this](bool on) {
        Stato().MostraParametriInstab = on;
        FrameInstab->setVisible(on);
    });
    // Reacts to changes made by code as well as by the user, and CurvaInstabSeleziona relies on
    // that to store the curve. An index of -1, an empty selection, stores nothing.
    connect(cmbSteelCurve, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && propertyCorrente_) propertyCorrente_->CurvaInstab(cmbSteelCurve->itemText(i));
    });
    // activated comes only from the user's choice, so code that selects a steel has to call
    // AcciaioClick itself, as SelezionaAcciaioCombo does.
    connect(cmbSteelInstab, &QComboBox::activated, this, [this](int i) { AcciaioClick(i); });

    // Geometry
    auto* geo = new QWidget(SSTab1);
    auto* gl = new QGridLayout(geo);
    txtDidSezione = NuovaCasella(QStringLiteral("txtDidSezione"), geo);
    SenzaVirgolette(txtDidSezione);
    gl->addWidget(new QLabel(QStringLiteral("Description"), geo), 0, 0);
    gl->addWidget(txtDidSezione, 0, 1, 1, 2);
    PictureEdit = new FiguraSezione(geo);
    PictureEdit->setObjectName(QStringLiteral("PictureEdit"));
    PictureEdit->Ridisegna = [this] { SezionePlotta(PictureEdit); };
    gl->addWidget(PictureEdit, 1, 0, 4, 2);
    lblGeo = new QLabel(QStringLiteral("Rotated Section"), geo);
    lblGeo->setObjectName(QStringLiteral("lblGeo"));
    gl->addWidget(lblGeo, 5, 0, 1, 2);
    const char* geoCaption[] = {"&Kestro", "&Edit", "&Rotate"};
    for (int i = 0; i < 3; ++i) {
        cmdGeo[i] = Pulsante(QString::fromLatin1(geoCaption[i]), QStringLiteral("cmdGeo%1").arg(i), geo);
        gl->addWidget(cmdGeo[i], i + 1, 2);
        // The index tells GeoClick what to do: 0 opens the catalogue, 1 the section editor, 2
        // rotates the section.
        connect(cmdGeo[i], &QPushButton::clicked, this, [this, i] { GeoClick(i); });
    }
    SSTab1->addTab(geo, QStringLiteral("Geometry"));
    // The Geometry tab, index 2, is brought up to date on arrival, because changes made while
    // another tab is in front do not always redraw the picture.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) {
        mnuEdit->setVisible(true);
        if (i == 2) {
            BottoneRuotaAggiorna();
            SezionePlotta(PictureEdit);
        }
    });

    // Boxes that hold numbers: what the user types goes into the buffer.
    for (int c = 0; c < BufferProprieta::NumeroCampi; ++c) {
        const auto campo = static_cast<BufferProprieta::Campo>(c);
        // textEdited is sent only for the user's typing. With textChanged, each setText made while
        // loading a property would count as an edit, and the rounded text would replace the exact
        // value.
        connect(Casella(campo), &QLineEdit::textEdited, this,
                [this, campo](const QString& t) { buffer_.ImpostaTesto(campo, t); });
    }
    // Also fires when code selects an entry; AggiornaTxt and the rename step in OkNuova depend on
    // this, while CaricaComboProp blocks it.
    connect(ComboProp, &QComboBox::currentIndexChanged, this, [this](int i) { SceltaProprieta(i); });
    return base;
}

// One card serves both a new property and a rename; rinomina_ tells OkNuova which of the two is in
// progress.
QWidget* FrmProperty::CreaNuova() {
    auto* f = new QWidget(this);
    f->setObjectName(QStringLiteral("FrameNew"));
    auto* g = new QGridLayout(f);
    lblFrameNew = new QLabel(QStringLiteral("New Property"), f);
    lblFrameNew->setObjectName(QStringLiteral("lblFrameNew"));
    TxtNewPropName = NuovaCasella(QStringLiteral("TxtNewPropName"), f);
    txtNewPropNumber = NuovaCasella(QStringLiteral("txtNewPropNumber"), f);
    UpDown1Su = new QToolButton(f);
    UpDown1Su->setObjectName(QStringLiteral("UpDown1Su"));
    UpDown1Su->setArrowType(Qt::UpArrow);
    UpDown1Giu = new QToolButton(f);
    UpDown1Giu->setObjectName(QStringLiteral("UpDown1Giu"));
    UpDown1Giu->setArrowType(Qt::DownArrow);
    cmdOkNew[0] = Pulsante(QStringLiteral("&OK"), QStringLiteral("cmdOkNew0"), f);
    cmdOkNew[1] = Pulsante(QStringLiteral("&Cancel"), QStringLiteral("cmdOkNew1"), f);
    g->addWidget(lblFrameNew, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Property Name"), f), 1, 0);
    g->addWidget(TxtNewPropName, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Property Number"), f), 2, 0);
    g->addWidget(txtNewPropNumber, 2, 1);
    g->addWidget(UpDown1Su, 2, 2);
    g->addWidget(UpDown1Giu, 2, 3);
    g->addWidget(cmdOkNew[0], 3, 1);
    g->addWidget(cmdOkNew[1], 3, 2, 1, 2);
    g->setRowStretch(4, 1);
    connect(cmdOkNew[0], &QPushButton::clicked, this, [this] { OkNuova(0); });
    connect(cmdOkNew[1], &QPushButton::clicked, this, [this] { OkNuova(1); });
    // textChanged covers typing, the arrows and the first fill alike, so the name follows the
    // number in each case.
    connect(txtNewPropNumber, &QLineEdit::textChanged, this, [this] { NumeroNuovaCambiato(); });
    auto passo = [this](int d) {
        int& n = Stato().iPropertyCorrente;
        // The number stays between 1 and NumeroProprietaMassimo: at 1 the down arrow leaves it at
        // 1.
        n = std::clamp(n + d, 1, NumeroProprietaMassimo);
        txtNewPropNumber->setText(QString::number(n));
    };
    connect(UpDown1Su, &QToolButton::clicked, this, [passo] { passo(+1); });
    connect(UpDown1Giu, &QToolButton::clicked, this, [passo] { passo(-1); });
    // The filter selects the whole text when one of these boxes gets the focus.
    for (QLineEdit* t : {TxtNewPropName, txtNewPropNumber}) t->installEventFilter(this);
    return f;
}

// Row 0 of the table holds the headings and column 0 the mark of the chosen row, so the material
// in table row r is materiali_.righe[r - 1].
QWidget* FrmProperty::CreaMateriali() {
    auto* f = new QWidget(this);
    f->setObjectName(QStringLiteral("FrameMaterials"));
    auto* g = new QGridLayout(f);
    g->addWidget(new QLabel(QStringLiteral("Materials"), f), 0, 0, 1, 6);
    MSFlexGrid1 = new QTableWidget(f);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    PreparaGriglia(*MSFlexGrid1, 1, 6);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->setMinimumSize(520, 220);
    g->addWidget(MSFlexGrid1, 1, 0, 1, 6);
    const char* nomi[] = {"Material Name", "Young Modulus", "Poisson's Ratio", "Density", "Thermal Exp."};
    for (int i = 0; i < 5; ++i) {
        Text[i] = NuovaCasella(QStringLiteral("Text%1").arg(i), f);
        g->addWidget(new QLabel(QString::fromUtf8(nomi[i]), f), 2, i);
        g->addWidget(Text[i], 3, i);
        Text[i]->installEventFilter(this);
        // Enter walks along the boxes from name to thermal expansion and does nothing in the last
        // one.
        connect(Text[i], &QLineEdit::returnPressed, this, [this, i] {
            if (i < 4) Text[i + 1]->setFocus();
        });
    }
    Label7 = new QLabel(f);
    Label7->setObjectName(QStringLiteral("Label7"));
    g->addWidget(Label7, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("kg/m<sup>3</sup>"), f), 4, 3);
    g->addWidget(new QLabel(QString::fromUtf8("°C<sup>-1</sup>"), f), 4, 4);
    cmdAggiungi = Pulsante(QStringLiteral("Add"), QStringLiteral("cmdAggiungi"), f);
    cmdEliminRiga = Pulsante(QStringLiteral("Cancel Row"), QStringLiteral("cmdEliminRiga"), f);
    cmdSalvaMat = Pulsante(QStringLiteral("Save Materials"), QStringLiteral("cmdSalvaMat"), f);
    cmdMatDefault = Pulsante(QStringLiteral("Default"), QStringLiteral("cmdMatDefault"), f);
    cmdOKMateriali[0] = Pulsante(QStringLiteral("&OK"), QStringLiteral("cmdOKMateriali0"), f);
    cmdOKMateriali[1] = Pulsante(QStringLiteral("&Cancel"), QStringLiteral("cmdOKMateriali1"), f);
    int c = 0;
    for (QPushButton* b : {cmdAggiungi, cmdEliminRiga, cmdSalvaMat, cmdMatDefault, cmdOKMateriali[0], cmdOKMateriali[1]})
        g->addWidget(b, 5, c++);
    connect(cmdAggiungi, &QPushButton::clicked, this, [this] { MaterialiAggiungi(); });
    connect(cmdEliminRiga, &QPushButton::clicked, this, [this] { MaterialiEliminaRiga(); });
    connect(cmdSalvaMat, &QPushButton::clicked, this, [this] { MaterialiSalva(); });
    connect(cmdMatDefault, &QPushButton::clicked, this, [this] { MaterialiDefault(); });
    connect(cmdOKMateriali[0], &QPushButton::clicked, this, [this] { OkMateriali(0); });
    connect(cmdOKMateriali[1], &QPushButton::clicked, this, [this] { OkMateriali(1); });
    connect(MSFlexGrid1, &QTableWidget::cellClicked, this, [this](int r, int) { MaterialiClick(r); });
    return f;
}

// Builds the editor card. The grid serves the kinds given by rectangles, trapezia or points, the
// radius group the circular and polygon kinds; OpTipoSezioneClick shows one or the other.
QWidget* FrmProperty::CreaEditor() {
    auto* f = new QWidget(this);
    f->setObjectName(QStringLiteral("FrameEdit"));
    auto* g = new QGridLayout(f);
    auto* tipi = new QGroupBox(QStringLiteral("Section Type"), f);
    auto* tl = new QVBoxLayout(tipi);
    const char* caption[] = {"1 Rect.", "T", "n Rect.", "Trapez.", "Circular", "Coord.", "Polygon"};
    for (int k = 0; k < 7; ++k) {
        OpTipoSezione[k] = new QRadioButton(QString::fromLatin1(caption[k]), tipi);
        OpTipoSezione[k]->setObjectName(QStringLiteral("OpTipoSezione%1").arg(k));
        tl->addWidget(OpTipoSezione[k]);
        // clicked comes only from the user, so checking a button from code does not rebuild the
        // grid; GeoClick therefore calls OpTipoSezioneClick explicitly.
        connect(OpTipoSezione[k], &QRadioButton::clicked, this, [this, k] { OpTipoSezioneClick(k); });
    }
    g->addWidget(tipi, 0, 0, 3, 1);

    auto* righe = new QHBoxLayout;
    LblRigheGriglia0 = new QLabel(QStringLiteral("n"), f);
    txtRigheGriglia0 = NuovaCasella(QStringLiteral("txtRigheGriglia0"), f);
    // Besides selecting the text, the filter catches Enter here to build the grid with the typed
    // number of rows.
    txtRigheGriglia0->installEventFilter(this);
    righe->addWidget(LblRigheGriglia0);
    righe->addWidget(txtRigheGriglia0);
    righe->addStretch(1);
    g->addLayout(righe, 0, 1);
    FlexGrid0 = new QTableWidget(f);
    FlexGrid0->setObjectName(QStringLiteral("FlexGrid0"));
    FlexGrid0->setMinimumSize(240, 160);
    g->addWidget(FlexGrid0, 1, 1);

    RaggioFrm = new QGroupBox(QStringLiteral("Hollow Circular Section"), f);
    RaggioFrm->setObjectName(QStringLiteral("RaggioFrm"));
    auto* rl = new QGridLayout(RaggioFrm);
    const char* nomiRaggio[] = {"R external", "R internal", "n Vertex"};
    const char* suggerimenti[] = {"Raggio esterno", "Raggio interno", "Raggio interno"};
    for (int i = 0; i < 3; ++i) {
        RaggioLbl[i] = new QLabel(QString::fromLatin1(nomiRaggio[i]), RaggioFrm);
        RaggioTxt[i] = NuovaCasella(QStringLiteral("RaggioTxt%1").arg(i), RaggioFrm);
        RaggioTxt[i]->setToolTip(QString::fromLatin1(suggerimenti[i]));
        RaggioTxt[i]->installEventFilter(this);
        rl->addWidget(RaggioLbl[i], i, 0);
        rl->addWidget(RaggioTxt[i], i, 1);
    }
    // Only the two radii have a unit; the number of vertices has none.
    for (int i = 0; i < 2; ++i) {
        RaggioUnit[i] = new QLabel(RaggioFrm);
        rl->addWidget(RaggioUnit[i], i, 2);
    }
    connect(RaggioTxt[0], &QLineEdit::returnPressed, this, [this] { RaggioTxt[1]->setFocus(); });
    // The vertex box is visible for a polygon only, so for a circle Enter goes straight to OK.
    connect(RaggioTxt[1], &QLineEdit::returnPressed, this, [this] {
        if (OpTipoSezione[SezPoligono]->isChecked()) RaggioTxt[2]->setFocus();
        else cmdOKEdit->setFocus();
    });
    connect(RaggioTxt[2], &QLineEdit::returnPressed, this, [this] { cmdOKEdit->setFocus(); });
    g->addWidget(RaggioFrm, 2, 1);

    FiguraEdit = new FiguraSezione(f, true);
    FiguraEdit->setObjectName(QStringLiteral("Figura"));
    lblFigura = new QLabel(QStringLiteral("Click picture to plot and calculate"), f);
    g->addWidget(FiguraEdit, 0, 2, 2, 2);
    g->addWidget(lblFigura, 2, 2, 1, 2, Qt::AlignTop);
    connect(FiguraEdit, &FiguraSezione::Cliccata, this, [this] { FiguraClick(); });
    // On a change of size the section is plotted again only if a computed one is on view: no
    // sketch, no error and an area in the results. The result labels are created further down,
    // hence the test on the pointer itself.
    FiguraEdit->Ridisegna = [this] {
        if (FiguraEdit->Schizzo() < 0 && !sezioneErrata_ && Risultati[1] && !Risultati[1]->text().isEmpty())
            SezionePlotta(FiguraEdit);
    };

    const char* nomiRis[] = {"", "Area", "I", "X (C)", "Y (C)"};
    auto* ris = new QGridLayout;
    // The result labels use indices 1 to 4: area, inertia, X and Y.
    for (int i = 1; i <= 4; ++i) {
        Risultati[i] = new QLabel(f);
        Risultati[i]->setObjectName(QStringLiteral("Risultati%1").arg(i));
        Risultati[i]->setFrameShape(QFrame::Panel);
        Risultati[i]->setMinimumWidth(80);
        lblRisultati[i] = new QLabel(f);
        ris->addWidget(new QLabel(QString::fromLatin1(nomiRis[i]), f), i - 1, 0);
        ris->addWidget(Risultati[i], i - 1, 1);
        ris->addWidget(lblRisultati[i], i - 1, 2);
    }
    g->addLayout(ris, 3, 2, 1, 2);
    cmdOKEdit = Pulsante(QStringLiteral("&OK"), QStringLiteral("cmdOKEdit"), f);
    cmdAnnullaEdit = Pulsante(QStringLiteral("&Cancel"), QStringLiteral("cmdAnnullaEdit"), f);
    g->addWidget(cmdOKEdit, 4, 2);
    g->addWidget(cmdAnnullaEdit, 4, 3);
    connect(cmdOKEdit, &QPushButton::clicked, this, [this] { OkEdit(); });
    connect(cmdAnnullaEdit, &QPushButton::clicked, this, [this] { AnnullaEdit(); });

    // Made last because it works on the grid and the picture, which must already exist.
    txtEdit0 = new EditorGriglia(FlexGrid0, true, FiguraEdit);
    txtEdit0->Casella()->setObjectName(QStringLiteral("txtEdit0"));
    return f;
}

// ---- list and opening

void FrmProperty::CaricaComboProp(QComboBox* combo) {
    QStringList voci;
    // When Carica returns false the list and its selection are left untouched, so callers cannot
    // count on an index of -1 afterwards.
    if (!TabellaCombo().Carica(ListaProperties(), voci)) return;
    // Filling an empty list selects its first entry. Unblocked, that would run SceltaProprieta in
    // the middle of the refill and make the first property the current one.
    const QSignalBlocker blocco(combo);
    combo->clear();
    combo->addItems(voci);
    // As after a fresh fill: nothing selected until the caller selects.
    combo->setCurrentIndex(-1);
}

// Without a parent window the dialog stays where it is.
void FrmProperty::CentraSuPrincipale() {
    if (QWidget* p = parentWidget()) CentraFinestra(*this, p);
}

// Prepares units and lists, records the size of the base view and only then picks a property,
// because showing a card changes the size that must be recorded.
void FrmProperty::Apertura() {
    MostraPagina(pagine->widget(0));
    lblStru0->setText(UnitaTensioneLabel());
    lblSec4->setText(UnitaTensioneLabel());
    lblSec0->setText(UnitaSezioneLabel());
    lblSec1->setText(UnitaSezioneLabel());
    // The exponents 4 and 2 make no sense without a unit in front of them.
    lblSec2->setVisible(!NoUnits());
    lblSec3->setVisible(!NoUnits());
    mnuEdit->setVisible(true);
    {
        // Adding entries to an empty list selects the first one; the handlers must not take that
        // for a choice.
        const QSignalBlocker b1(cmbSteelCurve), b2(cmbSteelInstab), b3(chkInstab);
        cmbSteelCurve->addItems(CurveInstab());
        QStringList acciai;
        CaricaComboAcciai(acciai);
        cmbSteelInstab->addItems(acciai);
        chkInstab->setChecked(Stato().MostraParametriInstab);
    }
    // Done by hand because the signal of the check box was blocked just above.
    FrameInstab->setVisible(Stato().MostraParametriInstab);
    // The base view's size, which every card gives back when it closes.
    AdattaMisuraFissa(*this);
    LarghezzaBase = width();
    AltezzaBase = height();
    CentraSuPrincipale();

    Properties& lista = ListaProperties();
    // With no properties the card for a new one opens at once; Cancel there closes the whole
    // dialog.
    if (lista.Count() == 0) {
        NuovaProprieta();
        return;
    }
    // The number remembered in Stato() from earlier use is the starting wish; the number actually
    // chosen is written back, so that it matches propertyCorrente_.
    const int n = ProprietaIniziale(lista, Stato().iPropertyCorrente);
    propertyCorrente_ = lista.Item(n);
    Stato().iPropertyCorrente = n;
    CaricaComboProp(ComboProp);
    AggiornaTxt();
    SSTab1->setCurrentIndex(0);
}

// Runs for the user's choice and for a selection made by code. An index of -1 means no selection
// and changes nothing.
void FrmProperty::SceltaProprieta(int indice) {
    if (indice < 0) return;
    // Must come first: the boxes and the buffer still hold the property being left, and after the
    // switch its values would land in the new one.
    PropertyAggiorna();
    // The list position is not the property number. With properties 1 and 3 listed in that order,
    // position 1 stands for number 3; iCombo goes the opposite way.
    Stato().iPropertyCorrente = iPropFunz(indice);
    propertyCorrente_ = ListaProperties().Item(Stato().iPropertyCorrente);
    setWindowTitle(CaptionProperty());
    AggiornaTxt();
    BottoneRuotaAggiorna();
    SezionePlotta(PictureEdit);
}

// Gives for example "Truss Property 3: " followed by the name. Without a current property the text
// starts with "Beam Property" and the name is empty.
QString FrmProperty::CaptionProperty() const {
    const PropertyPtr& p = propertyCorrente_;
    QString c = p && p->tipo == 1 ? QStringLiteral("Truss Property ") : QStringLiteral("Beam Property ");
    return c + QString::number(Stato().iPropertyCorrente) + QStringLiteral(": ") + (p ? p->NomeProp : QString());
}

// The one place that ties a buffer field to its box, used both for wiring and for loading. The
// yield strength falls under default, so a new field without its own case would share that box.
QLineEdit* FrmProperty::Casella(BufferProprieta::Campo c) const {
    switch (c) {
    case BufferProprieta::Young: return txtStru[0];
    case BufferProprieta::Poisson: return txtStru[1];
    case BufferProprieta::Densita: return txtStru[2];
    case BufferProprieta::Dilatazione: return txtStru[3];
    case BufferProprieta::Area: return txtSec[0];
    case BufferProprieta::Inerzia: return txtSec[1];
    default: return txtSec[3];
    }
}

void FrmProperty::CaricaCasella(BufferProprieta::Campo c) { Casella(c)->setText(buffer_.Testo(c)); }

// The way in for values computed by the program. The buffer gets the number first and the box
// shows the buffer's text; writing only to the property would let PropertyAggiorna put the old
// value back.
void FrmProperty::ImpostaCasella(BufferProprieta::Campo c, double v) {
    buffer_.Imposta(c, v);
    CaricaCasella(c);
}

// Loads the current property into the buffer and the controls. What was typed and not yet saved is
// lost, so callers that need it run PropertyAggiorna first.
void FrmProperty::AggiornaTxt() {
    const PropertyPtr p = propertyCorrente_;
    if (!p) return;
    // Set here and not left to TipoClick, which does not run when the right button is already
    // checked; the same goes for the call to VisualizzaPerTipo.
    tipoCorrente_ = p->tipo;
    optTipo[p->tipo == 1 ? 1 : 0]->setChecked(true);
    VisualizzaPerTipo();
    // The swatch shows the colour the property's members are drawn in on the
    // screen: black in black-and-white mode, another colour where the
    // index's would be the background's.
    const std::int32_t c = ColoreRGB(ColoreProprietaSchermo(Stato().iPropertyCorrente));
    // Red is in the lowest byte and blue in the third: 0x0000FF gives rgb(255,0,0).
    cmdColore->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3)")
                                 .arg(c & 0xFF)
                                 .arg((c >> 8) & 0xFF)
                                 .arg((c >> 16) & 0xFF));
    buffer_.Carica(*p);
    for (int k = 0; k < BufferProprieta::NumeroCampi; ++k) CaricaCasella(static_cast<BufferProprieta::Campo>(k));
    CurvaInstabSeleziona();
    // Must follow the loading of the buffer, because a steel found in the list writes its own
    // yield strength into the buffer and the box.
    SelezionaAcciaioCombo(p->fyInstab);
    txtDidSezione->setText(p->DidSezione);
    txtMateriale->setText(p->NomeMat);
    // A drawn section works on its kept copy (none yet for a section just
    // switched from a profile).
    if (p->SezioneConEdit && p->SezioneEd.CollEdit.Count() > 0) p->SezioneEd.DatiLeggeScrive(L);
    // Keep this last. After a refill the index is -1, so the change runs SceltaProprieta, which
    // saves the buffer into propertyCorrente_ and calls this method again; both must already
    // belong to the same property. The second time the index is equal, no signal is sent and the
    // recursion ends.
    ComboProp->setCurrentIndex(iCombo(Stato().iPropertyCorrente));
}

// Writes buffer, material name, buckling curve, kind and description into the current property.
// Call it before propertyCorrente_ changes, never after, or one property's data would end up in
// another.
void FrmProperty::PropertyAggiorna() {
    if (!propertyCorrente_) return;
    buffer_.Memorizza(*propertyCorrente_, txtMateriale->text(), cmbSteelCurve->currentText(), tipoCorrente_,
                      txtDidSezione->text());
}

// Inertia, Poisson's ratio and buckling data are shown for a beam only. Hidden boxes keep their
// values, so switching to truss and back loses nothing.
void FrmProperty::VisualizzaPerTipo() {
    const bool trave = tipoCorrente_ == 0;
    // The casts give the list a single element type, without which the loop does not compile.
    for (QWidget* w : {static_cast<QWidget*>(lblSecI), static_cast<QWidget*>(lblSec1), static_cast<QWidget*>(txtSec[1]),
                       static_cast<QWidget*>(lblStruNome[1]), static_cast<QWidget*>(txtStru[1]),
                       static_cast<QWidget*>(chkInstab)})
        w->setVisible(trave);
    // The exponent of the inertia's unit needs both conditions: a beam, and units in use.
    lblSec2->setVisible(trave && !NoUnits());
    // On a truss the group disappears even when the box is ticked; the tick itself is not changed.
    FrameInstab->setVisible(trave && chkInstab->isChecked());
}

void FrmProperty::TipoClick(int indice) {
    tipoCorrente_ = indice;
    VisualizzaPerTipo();
    // Stored at once and not at the next PropertyAggiorna, because CaptionProperty reads the kind
    // from the property.
    if (propertyCorrente_) propertyCorrente_->tipo = indice;
    setWindowTitle(CaptionProperty());
}

void FrmProperty::CurvaInstabSeleziona() {
    if (!propertyCorrente_) return;
    const int i = IndiceCurvaInstab(propertyCorrente_->CurvaInstab());
    // Selecting a different entry fires the handler that stores the curve. If the entry is already
    // selected no signal comes, so the curve is stored here.
    if (cmbSteelCurve->currentIndex() == i) propertyCorrente_->CurvaInstab(cmbSteelCurve->itemText(i));
    else cmbSteelCurve->setCurrentIndex(i);
}

// Shows the steel that matches a yield strength, then applies it through AcciaioClick as if the
// user had picked it.
void FrmProperty::SelezionaAcciaioCombo(double fy) {
    const int i = SelezionaAcciaio(fy);
    {
        const QSignalBlocker b(cmbSteelInstab);
        cmbSteelInstab->setCurrentIndex(i);
    }
    AcciaioClick(i);
}

// Yield strengths in N/m², so index 1 sets 275e6, that is 275 N/mm². For any other index the box
// keeps its value, which leaves room for a strength typed by hand.
void FrmProperty::AcciaioClick(int indice) {
    static const double fy[] = {235e6, 275e6, 355e6};
    if (indice >= 0 && indice <= 2) ImpostaCasella(BufferProprieta::Snervamento, fy[indice]);
}

// Takes the text from the box and lets its value choose the steel; if that is one of the first
// three entries, the box is rewritten with the steel's exact strength.
void FrmProperty::SnervamentoInvio() {
    buffer_.ImpostaTesto(BufferProprieta::Snervamento, txtSec[3]->text());
    SelezionaAcciaioCombo(buffer_.Valore(BufferProprieta::Snervamento));
}

// ---- New, rename, Copy, Delete, Close

void FrmProperty::MostraPagina(QWidget* pagina, const QSize& almeno) {
    // A card opened from the base view: where its frame stands, for the way back.
    if (pagina != pagine->widget(0) && pagine->currentIndex() == 0 && isVisible() && windowHandle())
        postoBase_ = windowHandle()->framePosition();
    // The place was recorded above only when leaving page 0, so going from card to card keeps the
    // place of the base view.
    pagine->setCurrentWidget(pagina);
    // A stacked widget normally asks for room for its largest page. Pages with an Ignored policy
    // do not count, so the dialog can take the size of the one shown.
    for (int i = 0; i < pagine->count(); ++i) {
        QWidget* w = pagine->widget(i);
        w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    // Must come after the loop, which has set this page to Ignored too.
    pagina->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    pagina->adjustSize();
    // The layout's minimum follows the new page at once, so that the dialog
    // can shrink to it (a size never goes below the minimum still in force):
    // the stack's sizes are cached by the dialog's layout until it asks again.
    pagine->updateGeometry();
    // Fixes the new size, with almeno as its lower limit; ChiudiCarta uses that limit to bring
    // back the size of the base view.
    AdattaMisuraFissa(*this, almeno);
}

// Common way back from a card: it works out whether the window has to return, shows page 0 at its
// size and gives the Edit menu back.
void FrmProperty::ChiudiCarta() {
    // A card wider or taller than the screen's room beside the window moved
    // it; unless the user has moved it since, it goes back with the base view.
    std::optional<QPoint> ritorno;
    if (postoBase_ && isVisible() && windowHandle()) {
        const QRect carta = windowHandle()->frameGeometry();
        // Where a card of this size ends up when it opens at the old place and is pushed inside
        // the screen. With the base at x = 1500, a card 600 wide and a screen of 1920, that is
        // 1320; a card found there was not moved by the user and goes back to 1500.
        const QPoint messa = CorniceNelloSchermo(QRect(*postoBase_, carta.size()), AreaDisponibile(*this)).topLeft();
        if (carta.topLeft() == messa && messa != *postoBase_) ritorno = postoBase_;
    }
    // Cleared so that the next card records a fresh place. ChiudiCartaNonLineare must therefore
    // read it before calling this method.
    postoBase_.reset();
    // Never below what the base view asks for now: measured before the
    // dialog was first shown, its menu bar may have asked for less.
    MostraPagina(pagine->widget(0), QSize(LarghezzaBase, AltezzaBase));
    // The move comes after the change of page, when the frame has the size of the base view again.
    if (ritorno) PortaCornice(*this, *ritorno);
    mnuEdit->setVisible(true);
    // GeoClick disables the menu on its way to the editor; this is where it is enabled again.
    mnuEdit->setEnabled(true);
}

void FrmProperty::ChiudiCartaNonLineare() {
    // The card stood centred on the main window: the dialog goes back exactly
    // where it stood before it (centred too, unless the user had moved it),
    // not centred again by a frame Qt may not have known when it first was.
    // A card the user has moved is centred again.
    std::optional<QPoint> ritorno;
    // Has to be worked out before ChiudiCarta, which changes the frame and clears postoBase_.
    if (postoBase_ && isVisible() && windowHandle() && parentWidget()) {
        const QRect carta = windowHandle()->frameGeometry();
        const QWidget* principale = parentWidget()->window();
        // The native window knows its real frame; the widget's own figure is the fallback when no
        // native window exists yet.
        const QRect riferimento = principale->windowHandle() ? principale->windowHandle()->frameGeometry()
                                                               : principale->frameGeometry();
        const QRect centrata = CorniceCentrata(carta, riferimento, AreaDisponibile(*this));
        if (carta.topLeft() == centrata.topLeft()) ritorno = postoBase_;
    }
    // Its own correction of the place may run as well; the move below comes later and decides.
    ChiudiCarta();
    if (ritorno) PortaCornice(*this, *ritorno);
    else CentraSuPrincipale();
}

// Proposes PropMax() + 1 as the number and opens the naming card. The property itself is created
// only by OkNuova, so cancelling adds nothing to the list.
void FrmProperty::NuovaProprieta() {
    Properties& lista = ListaProperties();
    // Since the proposal lies one above PropMax(), there is none left when the limit is reached,
    // even if lower numbers are free.
    if (lista.PropMax() >= NumeroProprietaMassimo) {
        MsgBox(MessaggioNumeroNonValido(), vbExclamation);
        return;
    }
    rinomina_ = false;
    mnuEdit->setVisible(false);
    // Saves what was typed for the present property, because OkNuova will later replace the
    // current property without saving it.
    if (lista.Count() > 0) PropertyAggiorna();
    lblFrameNew->setText(QStringLiteral("New Property"));
    MostraPagina(FrameNew);
    Stato().iPropertyCorrente = lista.PropMax() + 1;
    txtNewPropNumber->setEnabled(true);
    UpDown1Su->setVisible(true);
    UpDown1Giu->setVisible(true);
    // The name goes in before the number: setting the number calls NumeroNuovaCambiato, which
    // works on the name already in the box.
    TxtNewPropName->setText(NomeProprietaDefault(Stato().iPropertyCorrente));
    txtNewPropNumber->setText(QString::number(Stato().iPropertyCorrente));
    // The new property will then be shown from its Material tab.
    SSTab1->setCurrentIndex(0);
    TxtNewPropName->setFocus();
}

// Rewrites the name from its present text and the number, each time the number's text changes.
void FrmProperty::NumeroNuovaCambiato() {
    TxtNewPropName->setText(NomeDaNumero(TxtNewPropName->text(), txtNewPropNumber->text()));
}

// Ends the naming card: 1 cancels, 0 accepts either a rename or a new property, according to
// rinomina_.
void FrmProperty::OkNuova(int indice) {
    Properties& lista = ListaProperties();
    if (indice == 1) {
        ChiudiCarta();
        lblFrameNew->setText(QStringLiteral("New Property"));
        rinomina_ = false;
        // With an empty list there is nothing for the base view to show, so the dialog closes.
        if (lista.Count() == 0) close();
        return;
    }
    // The name is stored quoted in the model file.
    if (TxtNewPropName->text().contains(u'"')) {
        // The card stays open, so the name can be corrected without typing it again.
        MsgBox(QStringLiteral("A property name cannot contain the character \"."), vbExclamation);
        return;
    }
    if (rinomina_) {
        ChiudiCarta();
        lblFrameNew->setText(QStringLiteral("New Property"));
        if (propertyCorrente_) propertyCorrente_->NomeProp = TxtNewPropName->text();
        // The refill makes the new name appear in the list. Selecting the entry again then runs
        // SceltaProprieta, which saves pending edits and renews the window title.
        CaricaComboProp(ComboProp);
        ComboProp->setCurrentIndex(iCombo(Stato().iPropertyCorrente));
        rinomina_ = false;
        return;
    }
    // A text that is not an acceptable number gives no value; the card then stays open after the
    // message.
    const std::optional<int> n = NumeroProprietaValido(txtNewPropNumber->text());
    if (!n) {
        MsgBox(MessaggioNumeroNonValido(), vbExclamation);
        return;
    }
    ChiudiCarta();
    Stato().iPropertyCorrente = *n;
    if (lista.iPropEsistente(*n)) {
        MsgBox(QStringLiteral("Property N° ") + QString::number(*n) + QStringLiteral(" already exists. Choose another number"),
               vbCritical);
        return;
    }
    auto p = std::make_shared<Property>();
    p->iProp = *n;
    p->NomeProp = TxtNewPropName->text();
    // The key is the number as text, the same key Elimina uses for removal. The list and
    // propertyCorrente_ share ownership of the object.
    lista.Add(p, QString::number(*n));
    // Must precede AggiornaTxt, which loads this property and, through the list's signal, saves
    // the buffer into it.
    propertyCorrente_ = p;
    CaricaComboProp(ComboProp);
    AggiornaTxt();
}

void FrmProperty::Rinomina() {
    if (!propertyCorrente_) return;
    rinomina_ = true;
    mnuEdit->setVisible(false);
    TxtNewPropName->setText(propertyCorrente_->NomeProp);
    lblFrameNew->setText(QStringLiteral("New Name"));
    MostraPagina(FrameNew);
    txtNewPropNumber->setText(QString::number(propertyCorrente_->iProp));
    // The number is the key in the list and the link from the elements, so a rename shows it but
    // does not let it change.
    txtNewPropNumber->setEnabled(false);
    UpDown1Su->setVisible(false);
    UpDown1Giu->setVisible(false);
    TxtNewPropName->setFocus();
}

// Copies the data of another property, chosen in a separate window, over the current one.
void FrmProperty::Copia() {
    Properties& lista = ListaProperties();
    // A source other than the current property is needed, so there must be at least two.
    if (lista.Count() <= 1) {
        MsgBox(QStringLiteral("Can't copy!"), vbExclamation, QStringLiteral("Copy"));
        return;
    }
    try {
        hide();
        {
            // The window hangs from the main window because this dialog is hidden, and the block
            // destroys it before the dialog is shown again.
            FrmInfor copia(FrmInfor::CopiaProprieta, parentWidget());
            copia.exec();
        }
        show();
        // Zero means that no source was chosen; the current property then stays as it is.
        if (iPropCopy() == 0 || !propertyCorrente_) return;
        const PropertyPtr sorgente = lista.Item(iPropCopy());
        if (!sorgente) throw ErroreNumerato(5);
        // The direction is from the chosen source into the current property. The reload that
        // follows discards what was typed but not saved.
        sorgente->CopiaProperty(*propertyCorrente_);
        AggiornaTxt();
        SezionePlotta(PictureEdit);
    } catch (const std::exception&) {
        // The error may come while the dialog is still hidden, so it is shown again before the
        // message.
        show();
        MsgBox(QStringLiteral("Error!"), vbCritical, QStringLiteral("Copy"));
    }
}

// Removes the selected property after three tests: it is not the last one, no element uses it, and
// the user agrees. The list entry goes only after all three.
void FrmProperty::Elimina() {
    Properties& lista = ListaProperties();
    const auto visibile = FuoriMentreChiede(this);
    if (lista.Count() <= 1) {
        MessaggioSopraForm(visibile, QStringLiteral("Property 1 can't be removed"), vbExclamation);
        return;
    }
    if (!propertyCorrente_) return;
    // Elements keep their property number: deleting a property they use
    // would leave them without one, and the saved model invalid.
    const int usata = iPropFunz(ComboProp->currentIndex());
    const std::vector<int> elementi = ElementiConProprieta(usata);
    if (!elementi.empty()) {
        MessaggioSopraForm(visibile,
                           QStringLiteral("Property %1 can't be removed: used by %2")
                               .arg(usata)
                               .arg(ElencoElementi(elementi)),
                           vbExclamation);
        return;
    }
    const QString domanda = MsgCancellaProprieta() + QStringLiteral("\n") + QString::number(propertyCorrente_->iProp) +
                            QStringLiteral(": ") + propertyCorrente_->NomeProp + QStringLiteral("?");
    if (MessaggioSopraForm(visibile, domanda, vbOKCancel + vbQuestion) != vbOK) return;
    const int n = iPropFunz(ComboProp->currentIndex());
    // The successor is worked out from the list while the property to delete is still in it.
    const int successore = SuccessoreEliminazione(lista, n);
    lista.Remove(QString::number(n));
    // The deleted property's buffer goes with it.
    propertyCorrente_ = lista.Item(successore);
    Stato().iPropertyCorrente = successore;
    // The list is refilled before AggiornaTxt so that the successor can be selected at its new
    // position.
    CaricaComboProp(ComboProp);
    AggiornaTxt();
}

// close() leads through closeEvent to Scarica, so the values are already stored in the property
// when the model is redrawn.
void FrmProperty::Chiudi() {
    close();
    if (Ridisegna) Ridisegna();
}

// Does the work of unloading once, however often the dialog is closed; scaricato_ is set first, so
// that a nested call also returns at once.
void FrmProperty::Scarica() {
    if (scaricato_) return;
    scaricato_ = true;
    PlottaggioCorrente().RipristinaDefault();
    if (&VistaSezioneCorrente() == this) InstallaVistaSezione(nullptr);
    if (!propertyCorrente_) return;
    // The last chance to store the typed values: after this the dialog no longer writes to the
    // property.
    PropertyAggiorna();
    if (AggiornaStatusBar) AggiornaStatusBar();
    if (FormStrumenti() == this) AzzeraFormStrumenti();
}

// The Close button and the window's own close command both arrive here, so the saving in Scarica
// is done for either.
void FrmProperty::closeEvent(QCloseEvent* evento) {
    Scarica();
    QDialog::closeEvent(evento);
}

void FrmProperty::keyPressEvent(QKeyEvent* evento) {
    // Enter acts only in the boxes with their own handling; Esc does not
    // bypass the unloading.
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: evento->accept(); return;
    default: QDialog::keyPressEvent(evento);
    }
}

bool FrmProperty::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        // The selection is queued because a mouse press that gives the focus places the cursor
        // afterwards and would undo a selection made at once.
        if (auto* t = qobject_cast<QLineEdit*>(oggetto)) QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    if (oggetto == txtRigheGriglia0 && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Enter in the row count rebuilds the grid and goes on to its first data cell; row 0
            // and column 0 hold headings and row numbers.
            InizializzaGrigliaCorrente(0);
            // With an unusable row count the grid has been hidden, and no cell may be opened for
            // editing.
            if (FlexGrid0->rowCount() > 1 && FlexGrid0->isVisible()) {
                FlexGrid0->setCurrentCell(1, 1);
                txtEdit0->IniziaModificaCella(0);
            }
            // The key ends here, so the box does not handle Enter a second time.
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// ---- section source

void FrmProperty::GeoClick(int indice) {
    if (!propertyCorrente_) return;
    // The catalogue and the rotation enable the menu again themselves; the editor leaves that to
    // ChiudiCarta.
    mnuEdit->setEnabled(false);
    cmdGeo[2]->setVisible(true);
    Property& p = *propertyCorrente_;
    switch (indice) {
    case 0: {
        if (NoUnits())
            MsgBox(QStringLiteral("With the No Units setting all data from Kestro will be transformed in 'SI' units!\n"
                                  "Check values in the 'Section' card."),
                   vbExclamation);
        hide();
        FrmCatalogoProfili catalogo(PercorsoProgramma(QString::fromLatin1(NomeFileCatalogoProfili)), parentWidget());
        // Without a catalogue the user gets its notice, and KestroNonInstallato brings back the
        // dialog hidden just above.
        if (!catalogo.Disponibile()) {
            KestroNonInstallato(catalogo.Avviso());
            mnuEdit->setEnabled(true);
            return;
        }
        // The chosen profile arrives while exec() is running, so it is already in the property
        // when the dialog reappears. The connection ends with the local catalogue window.
        connect(&catalogo, &FrmCatalogoProfili::ProfiloScelto, this,
                [this](const ProfiloConsegnato& k) { ComunicaProfilo(k); });
        catalogo.exec();
        // Closing the catalogue without a choice leaves the section as it was.
        show();
        mnuEdit->setEnabled(true);
        break;
    }
    case 1: {
        // A full copy for AnnullaEdit. It must be taken before the editor touches anything, since
        // even its opening can change the property.
        sezioneAllApertura_ = std::make_unique<Property>(p);
        mnuEdit->setEnabled(false);
        for (int i = 1; i <= 4; ++i) {
            // Empty results also keep the picture's redraw callback from plotting before a section
            // has been computed.
            Risultati[i]->clear();
            lblRisultati[i]->setText(UnitaSezioneLabel());
        }
        // Area and inertia take a power of the length unit; X and Y keep the plain unit set in the
        // loop.
        if (!NoUnits()) {
            lblRisultati[1]->setText(UnitaSezioneLabel() + QStringLiteral("<sup>2</sup>"));
            lblRisultati[2]->setText(UnitaSezioneLabel() + QStringLiteral("<sup>4</sup>"));
        }
        MostraPagina(FrameEdit);
        CentraSuPrincipale();
        FiguraEdit->Cls();
        if (p.SezioneConEdit) {
            // The stored kind is used as an array index and so is held within 0 to 6: a 9 would
            // select the polygon.
            const int k = std::clamp(p.SezioneEd.TipoSezione, 0, 6);
            OpTipoSezione[k]->setChecked(true);
            // Checking the button sends no clicked signal, so the card is set up with an explicit
            // call.
            OpTipoSezioneClick(k);
            InizializzaGriglie();
            // OpTipoSezioneClick may have opened a cell for editing; it is closed before the kept
            // data are put in the form and FiguraClick reads them back.
            txtEdit0->FineModificaCella();
            p.SezioneEd.FormScriveDati();
            FiguraClick();
        } else {
            // A section that was not drawn, such as a profile, starts in the editor as a
            // rectangle. Cancel brings the profile back from the copy.
            p.SezioneConEdit = true;
            p.SezioneEd.TipoSezione = SezRettangolo;
            OpTipoSezione[0]->setChecked(true);
            OpTipoSezioneClick(0);
        }
        break;
    }
    case 2:
        p.RuotaSezione();
        // The inertia in use changes with the rotation. It goes through the buffer, otherwise the
        // next PropertyAggiorna would restore the value from before.
        ImpostaCasella(BufferProprieta::Inerzia, p.Jota);
        CurvaInstabSeleziona();
        BottoneRuotaAggiorna();
        SezionePlotta(PictureEdit);
        mnuEdit->setEnabled(true);
        break;
    default: break;
    }
}

// The dialog is hidden while the notice is on screen and shown afterwards; hiding it twice does no
// harm.
void FrmProperty::KestroNonInstallato(const QString& avviso) {
    hide();
    MsgBox(avviso, vbInformation);
    show();
}

// Takes over a catalogue profile. Lengths arrive in mm, areas in mm² and strengths in N/mm², and
// are stored in m, m² and N/m². Sizes must all be set before CoordinateCarStat, and the boxes that
// depend on its result are filled after it.
void FrmProperty::ComunicaProfilo(const ProfiloConsegnato& k) {
    if (!propertyCorrente_) return;
    Property& p = *propertyCorrente_;
    SezioneKestro& s = p.SezionePr;
    // Static, so the notice about an old catalogue appears once per run of the program and not for
    // each profile.
    static bool avvisoVersione = false;
    if (k.Versione < 3 && !avvisoVersione) {
        MsgBox(QStringLiteral("E' consigliabile installare la nuova versione di Kestro_v6"));
        avvisoVersione = true;
    }
    txtDidSezione->setText(k.Descrizione);
    p.DidSezione = k.Descrizione;
    s.TipoSezione = k.TipoProfilo;
    s.H = k.Altezza / 1000;
    s.b = k.Larghezza / 1000;
    s.tw = k.SpessoreAnima / 1000;
    s.tf = k.SpessoreAla / 1000;
    s.bAlaInf = k.LarghezzaAlaInf / 1000;
    s.tAlaInf = k.SpessoreAlaInf / 1000;
    // Some data are taken over only from a given version on: this group from version 2, the
    // buckling curves from version 3. Otherwise the property keeps what it had.
    if (k.Versione > 1) {
        s.R1 = k.R1 / 1000;
        s.R2 = k.R2 / 1000;
        s.r = k.r / 1000;
        s.Saldata = k.Saldata;
    }
    if (k.Versione > 2) {
        p.CurvaY = k.CurvaY;
        p.CurvaZ = k.CurvaZ;
        // The curve of the present orientation; on a turned section the
        // setter would otherwise write the strong-axis curve over CurvaZ.
        p.CurvaInstab(p.SezioneRuotata ? p.CurvaZ : p.CurvaY);
        CurvaInstabSeleziona();
    }
    s.SaldataAsimm = k.SaldataAsimm;
    s.Saldata = k.Saldata;
    // For example 2850 mm² becomes 0.00285 m².
    p.Area = double(k.Area) / 1e6;
    s.Jy = float(double(k.Jy) / 1e12);
    s.Jz = float(double(k.Jz) / 1e12);
    if (k.TipoProfilo != u"SezioneProfiloL") {
        s.Wply = double(k.Wply) / 1e9;
        s.Wplz = double(k.Wplz) / 1e9;
    } else if (k.Wply != -1.0f) {
        // Together with the division by 1e12 above, the delivered figure is in effect divided by
        // 1e9. This applies only to an L profile whose Wply is not -1.
        s.Jy *= 1000;
        s.Jz *= 1000;
    }
    // A strength of 235 N/mm² becomes 235e6 N/m².
    p.fyBeam = double(k.fy) * 1e6;
    p.Syt = p.fyBeam;
    p.Syc = p.fyBeam;
    ImpostaCasella(BufferProprieta::Area, p.Area);
    // From here the section counts as a profile and no longer as a drawn one, which also matters
    // to BottoneRuotaAggiorna.
    p.SezioneConEdit = false;
    s.VersioneSezioneKestro = k.Versione;
    p.Doppi = k.Doppi;
    p.dDoppi = k.dDoppi / 1000;
    p.DoppiCorto = k.DoppiCorto;
    // Comes after all the sizes and before p.Jota is read for the inertia box.
    p.CoordinateCarStat(L);
    // The inertia and curve in use: Jz and the weak-axis curve on a turned section.
    ImpostaCasella(BufferProprieta::Inerzia, p.Jota);
    CurvaInstabSeleziona();
    SezionePlotta(PictureEdit);
}

// Acts only while the Geometry tab is in front; the handler of the tab change calls it again on
// arrival there.
void FrmProperty::BottoneRuotaAggiorna() {
    if (SSTab1->currentIndex() != 2 || !propertyCorrente_) return;
    lblGeo->setVisible(false);
    cmdGeo[2]->setVisible(true);
    lblGeo->setVisible(propertyCorrente_->SezioneRuotata);
    // A doubled profile offers no rotation, while a drawn section keeps the button whatever Doppi
    // says.
    if (!propertyCorrente_->SezioneConEdit && propertyCorrente_->Doppi) cmdGeo[2]->setVisible(false);
}

// When area or inertia is edited by hand, the section is replaced by a rectangle with those two
// values, so that the picture and the numbers agree.
void FrmProperty::SezioneTxtControlla() {
    if (!propertyCorrente_) return;
    // Leaving a box the user did not change never touches the section: the
    // text shown is rounded and would not match the stored value.
    if (!buffer_.Modificato(BufferProprieta::Area) && !buffer_.Modificato(BufferProprieta::Inerzia)) return;
    Property& p = *propertyCorrente_;
    const double A = buffer_.Valore(BufferProprieta::Area);
    const double I = buffer_.Valore(BufferProprieta::Inerzia);
    // An edit that ends on the values already stored leaves the section as it is.
    if (A == p.Area && I == p.Jota) return;
    double b = 0, h = 0;
    if (!RettangoloEquivalente(A, I, b, h)) return;
    // An area of 0.02 m² with an inertia of 6.667e-5 m⁴, for instance, belongs to a rectangle 0.1
    // m wide and 0.2 m high. Values that give no rectangle have already returned above.
    p.RettangoloEquivalenteInserisce(b, h);
    buffer_.Accetta(BufferProprieta::Area);
    buffer_.Accetta(BufferProprieta::Inerzia);
    // On another tab nothing is drawn now; the picture is plotted when the user goes to Geometry.
    if (SSTab1->currentIndex() == 2) SezionePlotta(PictureEdit);
}

// Draws the current property on the surface of the given picture. The surface is cleared first and
// the repaint is requested last, so a failed drawing shows an empty picture and not the previous
// section.
void FrmProperty::SezionePlotta(FiguraSezione* figura) {
    if (!figura || !propertyCorrente_) return;
    figura->Superficie().Cls();
    try {
        propertyCorrente_->PlottaSezione(QStringLiteral("VIDEO"), &figura->Superficie());
    } catch (const std::exception&) {
        // A section that cannot be drawn leaves the picture empty.
    }
    figura->update();
}

// ---- VistaSezione

void FrmProperty::ImpostaDescrizione(const QString& testo) { txtDidSezione->setText(testo); }
// Like its neighbours, this method lets section code use the controls without knowing the dialog.
// An index outside 0 to 6 answers false and does not reach the array.
bool FrmProperty::OpzioneTipoSezione(int i) const { return i >= 0 && i <= 6 && OpTipoSezione[i]->isChecked(); }
QString FrmProperty::RigheGriglia() const { return txtRigheGriglia0->text(); }
void FrmProperty::ImpostaRigheGriglia(const QString& testo) { txtRigheGriglia0->setText(testo); }
int FrmProperty::RigheFlexGrid() const { return FlexGrid0->rowCount(); }
int FrmProperty::ColonneFlexGrid() const { return FlexGrid0->columnCount(); }
QString FrmProperty::TestoCella(int riga, int colonna) const { return LeggeTestoCella(riga, colonna, *FlexGrid0); }
void FrmProperty::ImpostaTestoCella(int riga, int colonna, const QString& testo) {
    ScriveCella(testo, riga, colonna, *FlexGrid0);
}
// An index outside 0 to 2 gives an empty text, and ImpostaRaggio ignores it.
QString FrmProperty::Raggio(int i) const { return i >= 0 && i <= 2 ? RaggioTxt[i]->text() : QString(); }
void FrmProperty::ImpostaRaggio(int i, const QString& testo) {
    if (i >= 0 && i <= 2) RaggioTxt[i]->setText(testo);
}
void FrmProperty::MostraRuota(bool visibile) { cmdGeo[2]->setVisible(visibile); }
// This is the surface of the editor's picture, not the one on the Geometry tab. The widget owns
// it, so the pointer is valid only as long as the dialog.
SuperficieDisegno* FrmProperty::Figura() const { return &FiguraEdit->Superficie(); }

// ---- section editor card

void FrmProperty::InizializzaGriglie() {
    // Prepares headings, column count and a starting row count for the checked kind. The table
    // itself is resized only by InizializzaGrigliaCorrente, which must follow. The circular and
    // polygon kinds match no branch, as they use no grid.
    int k = 0;
    for (int i = 0; i <= 6; ++i)
        if (OpTipoSezione[i]->isChecked()) k = i;
    const QString u = UnitaSezioneLabel(true);
    intestazioni_ = {};
    if (k <= SezNRettangoli) {
        intestazioni_ = {QString::fromUtf8("N°"), QStringLiteral("b ") + u, QStringLiteral("h ") + u, QString()};
        colonneGriglia_ = 2;
        // One row for a rectangle, two for a T, and three to start with for several rectangles,
        // the only one of these kinds where the user may change the number.
        txtRigheGriglia0->setText(k == 0 ? QStringLiteral("1") : k == 1 ? QStringLiteral("2") : QStringLiteral("3"));
        txtRigheGriglia0->setVisible(k == SezNRettangoli);
        LblRigheGriglia0->setVisible(k == SezNRettangoli);
    } else if (k == SezTrapezi) {
        intestazioni_ = {QString::fromUtf8("N°"), QStringLiteral("B  ") + u, QStringLiteral("b  ") + u,
                         QStringLiteral("h  ") + u};
        colonneGriglia_ = 3;
        LblRigheGriglia0->setVisible(true);
        txtRigheGriglia0->setVisible(true);
        txtRigheGriglia0->setText(QStringLiteral("1"));
    } else if (k == SezCoordinate) {
        intestazioni_ = {QString::fromUtf8("N°"), QStringLiteral("x  ") + u, QStringLiteral("y  ") + u, QString()};
        colonneGriglia_ = 2;
        // Three points are the fewest that enclose an area.
        txtRigheGriglia0->setText(QStringLiteral("3"));
        LblRigheGriglia0->setVisible(true);
        txtRigheGriglia0->setVisible(true);
    }
    txtEdit0->ImpostaSuccessivo(FiguraEdit);
}

void FrmProperty::InizializzaGrigliaCorrente(int indice) {
    if (indice != 0) return;
    // The row count passes the same check as a property number. If it fails, the grid is hidden
    // and the focus goes to the picture.
    const std::optional<int> n = NumeroProprietaValido(txtRigheGriglia0->text());
    if (!n) {
        FiguraEdit->setFocus();
        FlexGrid0->setVisible(false);
        return;
    }
    int k = 0;
    for (int i = 0; i <= 6; ++i)
        if (OpTipoSezione[i]->isChecked()) k = i;
    // The cell editor is closed before the resize, because its cell may no longer exist
    // afterwards.
    txtEdit0->FineModificaCella();
    DimensionaGriglia(*FlexGrid0, colonneGriglia_, *n, k > SezT);
    // Row 0 takes the headings and column 0 the row numbers, so the data run from 1 to n and from
    // 1 to colonneGriglia_.
    for (int r = 1; r <= *n; ++r) ScriveCella(QString::number(r), r, 0, *FlexGrid0);
    for (int c = 0; c <= colonneGriglia_; ++c) ScriveCella(intestazioni_[c], 0, c, *FlexGrid0);
    FlexGrid0->setVisible(true);
    AllineaCelle(*FlexGrid0, Qt::AlignCenter);
}

// Sets the card up for a kind, on a click or on a call from GeoClick.
void FrmProperty::OpTipoSezioneClick(int k) {
    if (!propertyCorrente_) return;
    Property& p = *propertyCorrente_;
    // The editor is open only on a drawn section; a profile's kind text is never touched.
    if (p.SezioneConEdit) p.SezioneEd.TipoSezione = k;
    // Changes nothing after a click, where the button is already checked, but makes the method
    // valid for any caller.
    OpTipoSezione[k]->setChecked(true);
    // The sketch takes the place of the last drawing until FiguraClick computes the section again.
    FiguraEdit->MostraSchizzo(k);
    txtEdit0->FineModificaCella();
    // These two kinds are given by radii: the grid disappears, and the vertex row is shown only
    // for the polygon.
    if (k == SezCircolare || k == SezPoligono) {
        LblRigheGriglia0->setVisible(false);
        txtRigheGriglia0->setVisible(false);
        FlexGrid0->setVisible(false);
        RaggioFrm->setVisible(true);
        RaggioFrm->setTitle(k == SezPoligono ? QStringLiteral("Hollow Polygon") : QStringLiteral("Hollow Circular Section"));
        for (QLabel* u : RaggioUnit) u->setText(UnitaSezioneLabel(true));
        RaggioLbl[2]->setVisible(k == SezPoligono);
        RaggioTxt[2]->setVisible(k == SezPoligono);
        RaggioTxt[0]->setFocus();
        return;
    }
    RaggioFrm->setVisible(false);
    FlexGrid0->setVisible(true);
    // The order matters: the first call sets the row count, the columns and the headings that the
    // second one uses to build the table.
    InizializzaGriglie();
    InizializzaGrigliaCorrente(0);
    // With a fixed number of rows the user can start in the first cell; for the other kinds the
    // row count comes first.
    if (k == SezRettangolo || k == SezT) {
        FlexGrid0->setCurrentCell(1, 1);
        txtEdit0->IniziaModificaCella(0);
    } else {
        txtRigheGriglia0->setFocus();
    }
}

// Reads the form, computes the section, draws it and shows the results. Failure is reported only
// through sezioneErrata_, which OkEdit tests before closing and the redraw callback before
// plotting.
void FrmProperty::FiguraClick() {
    sezioneErrata_ = false;
    if (!propertyCorrente_) {
        sezioneErrata_ = true;
        return;
    }
    Property& p = *propertyCorrente_;
    txtEdit0->FineModificaCella();
    try {
        // A row count typed without Enter wins: the grid follows it first
        // (rows that remain keep their values).
        const bool griglia = !OpTipoSezione[SezCircolare]->isChecked() && !OpTipoSezione[SezPoligono]->isChecked();
        const std::optional<int> righe = NumeroProprietaValido(txtRigheGriglia0->text());
        // The table's row count includes the heading: with 4 typed and 4 rows in the table there
        // are only 3 data rows, so the grid is rebuilt.
        if (griglia && righe && *righe != FlexGrid0->rowCount() - 1) InizializzaGrigliaCorrente(0);
        // Data that cannot be used stop here, before the property's other fields and the results
        // are touched.
        if (!p.SezioneEd.FormLeggeDati(p)) {
            sezioneErrata_ = true;
            return;
        }
        p.SezioneConEdit = true;
        p.TipoSezione = p.SezioneEd.TipoSezione;
        p.RaggioInterno = p.SezioneEd.RaggioInterno();
        p.CoordinateCarStat(L);
        // Cls also removes the sketch, which paintEvent would otherwise paint over the section.
        FiguraEdit->Cls();
        SezionePlotta(FiguraEdit);
        Risultati[1]->setText(FormatoArea(p.Contorno.Area).trimmed());
        Risultati[2]->setText(FormatoInerzia(p.Contorno.jota_xG).trimmed());
        // Dividing by this factor turns metres into the unit on show: with a factor of 0.01 a
        // value of 0.05 appears as 5.
        const double f = FattoreLunghezzaSezione();
        // Rounding leaves about 1e-16 m on an axis of symmetry: shown as 0.
        const double zero = 1e-9 * p.SezioneEd.ContornoEd.MaxDimensione();
        // The limit follows the size of the section: with a largest dimension of 0.5 m, anything
        // below 5e-10 m is shown as 0.
        auto centro = [&](double v) { return FormatoNumeroColonna(4, 10, std::abs(v) < zero ? 0.0 : v / f).trimmed(); };
        Risultati[3]->setText(centro(p.SezioneEd.ContornoEd.xG));
        Risultati[4]->setText(centro(p.SezioneEd.ContornoEd.yG));
    } catch (const std::exception&) {
        sezioneErrata_ = true;
    }
}

// Computes once more before accepting, so cells changed since the last click on the picture count
// too. If that fails, the card stays open.
void FrmProperty::OkEdit() {
    FiguraClick();
    if (sezioneErrata_ || !propertyCorrente_) return;
    Property& p = *propertyCorrente_;
    // Area and inertia go through the buffer, otherwise the next PropertyAggiorna would bring back
    // the figures of the former section.
    ImpostaCasella(BufferProprieta::Area, p.Contorno.Area);
    ImpostaCasella(BufferProprieta::Inerzia, p.Contorno.jota_xG);
    p.SezioneEd.DatiLeggeScrive(QStringLiteral("S"));
    // A drawn section is left without a description; PropertyAggiorna later stores the empty text
    // unless the user types one.
    txtDidSezione->clear();
    SezionePlotta(PictureEdit);
    // After acceptance there is nothing to go back to, so the copy is dropped.
    sezioneAllApertura_.reset();
    ChiudiCarta();
    CentraSuPrincipale();
}

void FrmProperty::AnnullaEdit() {
    // The open cell is closed before the restore, so the cell editor does not outlive the card.
    txtEdit0->FineModificaCella();
    // Everything the editor changed goes back, a profile included.
    if (sezioneAllApertura_ && propertyCorrente_) *propertyCorrente_ = *sezioneAllApertura_;
    // The copy was assigned into the same Property object, so the list still points to it. The
    // boxes of the base view need no reload, since only OkEdit writes to them.
    sezioneAllApertura_.reset();
    ChiudiCarta();
    CentraSuPrincipale();
}

// ---- materials card

void FrmProperty::ApriMateriali() {
    mnuEdit->setVisible(false);
    MostraPagina(FrameMaterials);
    Label7->setText(lblStru0->text());
    for (QLineEdit* t : Text) t->clear();
    const QString percorso = PercorsoMaterialiLettura();
    // Reads the file again at each opening, so additions and removals that were not saved do not
    // come back.
    if (!materiali_.Leggi(percorso))
        MsgBox(QStringLiteral("File ") + percorso + QStringLiteral(" not found. Default materials data will be inserted."),
               vbInformation);
    MaterialiGriglia();
    // Zero stands for no chosen row; materials count from 1, like the table rows.
    rigaMateriale_ = 0;
    // Looks for the material named on the Material tab. If it is found, its row is selected and
    // its values fill the boxes, ready for OK.
    const int r = materiali_.Trova(txtMateriale->text());
    if (r > 0) {
        rigaMateriale_ = r;
        MSFlexGrid1->setCurrentCell(r, 1);
        MSFlexGrid1->selectRow(r);
        const RigaMateriale& m = materiali_.righe[r - 1];
        const QString v[] = {m.nome, m.young, m.poisson, m.densita, m.dilatazione};
        for (int i = 0; i < 5; ++i) Text[i]->setText(v[i]);
    }
}

// Rebuilds the whole table from materiali_, so it has to be called after each change to that list.
// There is one row more than materials, for the headings.
void FrmProperty::MaterialiGriglia() {
    const int n = static_cast<int>(materiali_.righe.size());
    MSFlexGrid1->clearContents();
    MSFlexGrid1->setRowCount(n + 1);
    MSFlexGrid1->setColumnCount(6);
    const QString intestazione[] = {QStringLiteral("   "), QStringLiteral("Material"), QStringLiteral("Young"),
                                    QStringLiteral("Poisson"), QStringLiteral("Density"), QStringLiteral("Therm. Exp.")};
    for (int c = 0; c < 6; ++c) ScriveCella(intestazione[c], 0, c, *MSFlexGrid1);
    for (int i = 1; i <= n; ++i) {
        const RigaMateriale& m = materiali_.righe[i - 1];
        const QString v[] = {QString(), m.nome, m.young, m.poisson, m.densita, m.dilatazione};
        for (int c = 0; c < 6; ++c) {
            ScriveCella(v[c], i, c, *MSFlexGrid1);
            // Relies on ScriveCella having just created the item. Names are aligned to the left,
            // the other columns centred.
            MSFlexGrid1->item(i, c)->setTextAlignment(c == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        }
    }
    MSFlexGrid1->setColumnWidth(0, 24);
    MSFlexGrid1->setColumnWidth(1, 150);
}

// A click on the heading row, or below the last material, is ignored.
void FrmProperty::MaterialiClick(int riga) {
    if (riga < 1 || riga > static_cast<int>(materiali_.righe.size())) return;
    // The marks in column 0 are wiped from every row before the new one is set, so that only one
    // row carries it.
    for (int i = 1; i < MSFlexGrid1->rowCount(); ++i) ScriveCella(QString(), i, 0, *MSFlexGrid1);
    ScriveCella(QStringLiteral(">"), riga, 0, *MSFlexGrid1);
    rigaMateriale_ = riga;
    MSFlexGrid1->setCurrentCell(riga, 1);
    for (int i = 0; i < 5; ++i) Text[i]->setText(LeggeTestoCella(riga, i + 1, *MSFlexGrid1));
}

void FrmProperty::MaterialiAggiungi() {
    // Aggiungi answers with the reason when it refuses the values. The table is then left alone
    // and the boxes keep their text for correction.
    if (const auto rifiuto =
            materiali_.Aggiungi(Text[0]->text(), Text[1]->text(), Text[2]->text(), Text[3]->text(), Text[4]->text())) {
        MsgBox(*rifiuto, vbExclamation, QStringLiteral("Brumak2D"));
        return;
    }
    MaterialiGriglia();
}

void FrmProperty::MaterialiEliminaRiga() {
    if (!materiali_.EliminaRiga(rigaMateriale_)) {
        MsgBox(QStringLiteral("Last row can't be removed"), vbCritical, QStringLiteral("Brumak2D"));
        return;
    }
    if (rigaMateriale_ < 1) return;
    // Removing a row shifts the ones below it, so the old number could now stand for another
    // material.
    rigaMateriale_ = 0;
    MaterialiGriglia();
}

// Adding, removing and restoring defaults change only the list in memory; this button is what
// writes it to a file. A failure is reported and the list is kept.
void FrmProperty::MaterialiSalva() {
    const QString percorso = PercorsoMaterialiScrittura();
    if (materiali_.Salva(percorso))
        MsgBox(QStringLiteral("Materials data are saved to file ") + percorso, vbInformation);
    else
        MsgBox(QStringLiteral("Materials data could not be saved to file ") + percorso, vbCritical);
}

// Replaces the list in memory, not the file, and makes the first material the chosen one without
// filling the boxes.
void FrmProperty::MaterialiDefault() {
    materiali_.ImpostaDefault();
    MaterialiGriglia();
    rigaMateriale_ = 1;
    MSFlexGrid1->setCurrentCell(1, 1);
}

// With 0 the five boxes are carried over to the Material tab, with 1 nothing is. In both cases the
// marks are wiped and the card closes.
void FrmProperty::OkMateriali(int indice) {
    bool vuote = true;
    for (QLineEdit* t : Text) vuote = vuote && t->text().trimmed().isEmpty();
    // OK with nothing chosen leaves the Material tab as it was.
    if (indice == 0 && !vuote) {
        // setText bypasses the box's validator, so quotes are taken out here; the model file could
        // not hold them.
        txtMateriale->setText(Text[0]->text().remove(u'"'));
        const BufferProprieta::Campo campi[] = {BufferProprieta::Young, BufferProprieta::Poisson,
                                                BufferProprieta::Densita, BufferProprieta::Dilatazione};
        for (int i = 0; i < 4; ++i) {
            // Going through a number and back gives each value the regional format, whatever form
            // it had in the materials list.
            const QString t = TestoRegionale(NumeroDaTesto(Text[i + 1]->text()));
            txtStru[i]->setText(t);
            // setText does not send textEdited, so the buffer has to be told; without this line
            // PropertyAggiorna would store the previous material's values.
            buffer_.ImpostaTesto(campi[i], t);
        }
    }
    for (int i = 1; i < MSFlexGrid1->rowCount(); ++i) ScriveCella(QString(), i, 0, *MSFlexGrid1);
    ChiudiCarta();
}

} // namespace brumak
