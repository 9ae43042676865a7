/*
 * Builds two editing cards for the non-linear data of a property, one for beams and one for
 * trusses, plus the small picture of the yield surface used by the beam card. Each card keeps a
 * plain data object, carta_, which takes the decisions, while the widgets only show and collect
 * text. A card is filled by its Mostra method. After that, the handlers that depend on typed text
 * copy the boxes into carta_, let it react, and usually write its state back to the widgets. The
 * property is handed to carta_ for writing only on OK, and both OK and Cancel end by calling
 * Chiusa if it is set.
 */
#include "shell/FrmCarteNonLineari.h"

#include "common/Messaggi.h"
#include "common/Unita.h"
#include "model/Property.h"
#include "results/FrmGraph.h"
#include "results/TastiDialogo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace brumak {

namespace {

// Returns the same pointer it was given, so a widget can be created, named and stored in one
// expression. Ownership stays with the Qt parent passed to the constructor.
template <class W> W* Nominato(W* w, const QString& nome) {
    w->setObjectName(nome);
    return w;
}

// Accepts the main Return key and the keypad Enter, on key press only, so one stroke is not
// handled twice. The type test must come before the cast, because other events are not QKeyEvent
// objects.
bool Invio(QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

// Sketches of our own: the outline of each surface kind on N-M axes.
void DisegnaSchizzo(QPainter& g, const QRectF& r, int tipo) {
    // The half sizes are 40% of the rectangle and the axes run 1.1 times that, so they stop at 44%
    // from the centre and stay inside. In a 200 by 160 picture w is 80 and h is 64, and the
    // horizontal axis reaches 88 pixels each way.
    const QPointF c = r.center();
    const double w = r.width() * 0.4, h = r.height() * 0.4;
    g.setPen(QPen(Qt::darkGray, 1));
    g.drawLine(QPointF(c.x() - w * 1.1, c.y()), QPointF(c.x() + w * 1.1, c.y()));
    g.drawLine(QPointF(c.x(), c.y() - h * 1.1), QPointF(c.x(), c.y() + h * 1.1));
    g.drawText(QPointF(c.x() + w * 1.1 - 8, c.y() - 3), QStringLiteral("N"));
    g.drawText(QPointF(c.x() + 3, c.y() - h * 1.1 + 10), QStringLiteral("M"));
    g.setPen(QPen(QColor(255, 0, 0), 2));
    // Without interaction the moment limit does not change with N, so the outline is two
    // horizontal lines and no polygon is needed.
    if (tipo == 0) {
        g.drawLine(QPointF(c.x() - w * 0.8, c.y() - h), QPointF(c.x() + w * 0.8, c.y() - h));
        g.drawLine(QPointF(c.x() - w * 0.8, c.y() + h), QPointF(c.x() + w * 0.8, c.y() + h));
        return;
    }
    // The corners are in units of w and h around the centre. Widget y grows downwards, so a
    // negative y here is drawn on the upper, M side.
    QPolygonF p;
    if (tipo == 1)
        p << QPointF(0, -1) << QPointF(0.6, -0.9) << QPointF(1, 0) << QPointF(0.6, 0.9) << QPointF(0, 1)
          << QPointF(-0.6, 0.9) << QPointF(-1, 0) << QPointF(-0.6, -0.9);
    else
        p << QPointF(0, -0.8) << QPointF(0.5, 0) << QPointF(0, 0.6) << QPointF(-0.6, 0.7) << QPointF(-1, 0)
          << QPointF(-0.6, -1);
    // Scales and shifts each corner in place. With w = 80 and h = 64, the point (0.6, -0.9) lands
    // 48 pixels right of the centre and 57.6 above it.
    for (QPointF& q : p) q = QPointF(c.x() + q.x() * w, c.y() + q.y() * h);
    // The polygon is closed from the last point back to the first, and with no brush set only its
    // outline is drawn.
    g.drawPolygon(p);
}

// Draws a force-displacement sketch in fixed pixels, with the origin at (70, 50). The tension
// branch is common to both codes and only the compression branch depends on codice, where every
// value other than 0 gives the buckling shape.
QPixmap SchizzoBuckling(int codice) {
    QPixmap pm(140, 100);
    pm.fill(Qt::white);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::darkGray, 1));
    g.drawLine(10, 50, 130, 50);
    g.drawLine(70, 5, 70, 95);
    g.setPen(QPen(QColor(255, 0, 0), 2));
    // Tension (right, up): elastic then yield.
    g.drawLine(70, 50, 95, 20);
    g.drawLine(95, 20, 125, 18);
    // For code 0 the compression branch is the tension branch turned about the origin: (95, 20)
    // becomes (45, 80) and (125, 18) becomes (15, 82). Otherwise the line peaks 24 pixels below
    // the axis at (50, 74) and comes back to 12 pixels at (15, 62), showing the load falling after
    // buckling.
    if (codice == 0) {
        g.drawLine(70, 50, 45, 80);
        g.drawLine(45, 80, 15, 82);
    } else {
        g.drawLine(70, 50, 50, 74);
        g.drawLine(50, 74, 15, 62);
    }
    return pm;
}

} // namespace

// ---------------------------------------------------------------- picture

FiguraSuperficie::FiguraSuperficie(QWidget* parent) : QWidget(parent) {
    setMinimumSize(200, 160);
    // paintEvent draws lines only, so the white background depends on this flag together with the
    // Window colour set below.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

// Leaves preview mode and asks for a repaint. The type is counted from 0, whereas
// carta_.SuperficieCorrente is counted from 1, so callers holding the latter subtract 1.
void FiguraSuperficie::MostraSchizzo(int tipo) {
    schizzo_ = tipo;
    anteprima_ = false;
    update();
}

// Keeps the surface data as well as the computed segments, because paintEvent needs the data to
// compute the drawing again.
void FiguraSuperficie::MostraAnteprima(const DatiSuperficie& d) {
    dati_ = d;
    anteprima_ = true;
    disegno_ = SuperficieSnervamentoPlotta(d, width(), height());
    update();
}

void FiguraSuperficie::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    if (!anteprima_) {
        DisegnaSchizzo(g, rect(), schizzo_);
        return;
    }
    // The segments depend on the widget size, so they are worked out again at each paint;
    // otherwise a resize would leave the preview at its old scale.
    disegno_ = SuperficieSnervamentoPlotta(dati_, width(), height());
    // Origin at the centre, y up.
    g.translate(width() / 2.0, height() / 2.0);
    g.scale(1, -1);
    g.setPen(QPen(palette().color(QPalette::WindowText), 1));
    for (const Segmento& s : disegno_.assi) g.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
    g.setPen(QPen(QColor(255, 0, 0), 2));
    for (const Segmento& s : disegno_.superficie) g.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
}

// Reacts to a press of any mouse button and leaves the meaning to the receiver; the beam card uses
// it to go back from the preview to the sketch.
void FiguraSuperficie::mousePressEvent(QMouseEvent*) { emit Cliccata(); }

// ---------------------------------------------------------------- beam card

FrameNonLinBeam::FrameNonLinBeam(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrameNonLinBeam"));
    auto* esterno = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Non linear"), this);
    esterno->addWidget(frame);
    auto* g = new QGridLayout(frame);

    Picture2 = Nominato(new FiguraSuperficie(frame), QStringLiteral("Picture2"));
    g->addWidget(Picture2, 0, 0, 4, 2);
    auto* forma = new QGroupBox(QStringLiteral("Yeld surface shape"), frame);
    auto* fl = new QVBoxLayout(forma);
    // The order matters: the position in this list is the index given to OpTipoPM_Click and to
    // MostraSchizzo, and it equals SuperficieCorrente - 1.
    const char* tipi[3] = {"No M-N interaction", "Steel I-T beam type", "Reinforced concrete"};
    for (int i = 0; i < 3; ++i) {
        OpTipoPM[i] = Nominato(new QRadioButton(QString::fromLatin1(tipi[i]), forma), QStringLiteral("OpTipoPM_%1").arg(i));
        fl->addWidget(OpTipoPM[i]);
        // clicked is emitted for user actions but not by setChecked, so AggiornaCaselle can set
        // the buttons without running this handler again.
        connect(OpTipoPM[i], &QRadioButton::clicked, this, [this, i] { OpTipoPM_Click(i); });
    }
    g->addWidget(forma, 0, 2, 1, 3);

    int r = 1;
    auto etichetta = [&](const QString& testo) { return new QLabel(testo, frame); };
    acciaio_[0] = etichetta(QStringLiteral("Steel:"));
    cmbSteel = Nominato(new QComboBox(frame), QStringLiteral("cmbSteel_0"));
    cmbSteel->addItems(VociAcciai());
    g->addWidget(acciaio_[0], r, 2);
    g->addWidget(cmbSteel, r++, 3, 1, 2);
    acciaio_[1] = etichetta(QStringLiteral("fy :"));
    txtFyBeam = Nominato(new QLineEdit(frame), QStringLiteral("txtFyBeam"));
    acciaio_[2] = new QLabel(frame);
    g->addWidget(acciaio_[1], r, 2);
    g->addWidget(txtFyBeam, r, 3);
    g->addWidget(acciaio_[2], r++, 4);
    acciaio_[3] = etichetta(QStringLiteral("Wpl :"));
    lblWpl = Nominato(new QLabel(frame), QStringLiteral("lblWpl"));
    Label42 = Nominato(new QLabel(frame), QStringLiteral("Label42"));
    // Slots 4 and 5 point to labels that also have their own members, so that AcciaioVisibile can
    // show or hide the whole steel group in one loop.
    acciaio_[4] = lblWpl;
    acciaio_[5] = Label42;
    g->addWidget(acciaio_[3], r, 2);
    g->addWidget(lblWpl, r, 3);
    g->addWidget(Label42, r++, 4);

    const char* nomi[8] = {"My+ :", "My- :", "Nyc :", "Nyt :", "M/My+ (for A) :", "N/Nyc (for A) :",
                           "M/My- (for B) :", "N/Nyc (for B) :"};
    const char* suggerimenti[4] = {"M at A as a proportion of My+", "P at A as a proportion of Pyc",
                                   "M at B as a proportion of My-", "P at B as a proportion of Pyc"};
    // The eight boxes take rows 4 to 11, below the picture. The loop leaves r at 12, which the
    // hardening modulus, the rigid end zone and the buttons then continue from.
    r = 4;
    // The boxes keep the indices 5 to 12 used by carta_.text, while the helper arrays start at 0.
    // For i = 9 the label is nomi[4], the tooltip suggerimenti[0] and the unit label unita_[4].
    for (int i = 5; i <= 12; ++i) {
        lblNL[i] = Nominato(etichetta(QString::fromLatin1(nomi[i - 5])), QStringLiteral("lblNL_%1").arg(i));
        Text[i] = Nominato(new QLineEdit(frame), QStringLiteral("Text_%1").arg(i));
        Text[i]->installEventFilter(this);
        if (i >= 9) Text[i]->setToolTip(QString::fromLatin1(suggerimenti[i - 9]));
        unita_[i - 5] = new QLabel(frame);
        g->addWidget(lblNL[i], r, 0);
        g->addWidget(Text[i], r, 1);
        g->addWidget(unita_[i - 5], r, 2);
        if (i == 9) {
            cmdEC3 = Nominato(new QPushButton(QStringLiteral("EC3"), frame), QStringLiteral("cmdEC3"));
            cmdEC3->setToolTip(QStringLiteral("EC3 #5.4.8.1(6)"));
            g->addWidget(cmdEC3, r, 3);
        }
        ++r;
    }
    txtFyBeam->installEventFilter(this);
    cmdDisegna = Nominato(new QPushButton(QStringLiteral("Preview"), frame), QStringLiteral("cmdDisegna"));
    cmdEnlarge = Nominato(new QPushButton(QStringLiteral("Enlarge"), frame), QStringLiteral("cmdEnlarge"));
    g->addWidget(cmdDisegna, 4, 3);
    g->addWidget(cmdEnlarge, 5, 3);

    g->addWidget(etichetta(QStringLiteral("Et (hardening E) :")), r, 0);
    txtYoung = Nominato(new QLineEdit(frame), QStringLiteral("txtYoung"));
    txtYoung->setToolTip(QStringLiteral("hardening modulus"));
    g->addWidget(txtYoung, r, 1);
    auto* unitaEt = new QLabel(frame);
    // This label has no member of its own; AggiornaCaselle finds it by this exact name, so the two
    // strings must change together. The same holds for the unitaRigid labels.
    unitaEt->setObjectName(QStringLiteral("unitaEt"));
    g->addWidget(unitaEt, r++, 2);
    auto* rigido = new QGroupBox(QStringLiteral("Rigid End Zone"), frame);
    auto* rl = new QGridLayout(rigido);
    const char* zone[4] = {"Xi :", "Xj :", "Yi :", "Yj :"};
    for (int i = 0; i < 4; ++i) {
        txtRigidEnd[i] = Nominato(new QLineEdit(rigido), QStringLiteral("txtRigidEnd_%1").arg(i));
        // Two zones per row, each taking three columns for label, box and unit. For i = 3 the
        // label goes to row 1, column 3, with the box in column 4 and the unit in column 5.
        rl->addWidget(new QLabel(QString::fromLatin1(zone[i]), rigido), i / 2, (i % 2) * 3);
        rl->addWidget(txtRigidEnd[i], i / 2, (i % 2) * 3 + 1);
        auto* u = new QLabel(rigido);
        u->setObjectName(QStringLiteral("unitaRigid_%1").arg(i));
        rl->addWidget(u, i / 2, (i % 2) * 3 + 2);
    }
    g->addWidget(rigido, r++, 0, 1, 5);
    cmdAnnNL = Nominato(new QPushButton(QStringLiteral("&Cancel"), frame), QStringLiteral("cmdAnnNL_0"));
    cmdOKNL = Nominato(new QPushButton(QStringLiteral("&OK"), frame), QStringLiteral("cmdOKNL_0"));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdAnnNL);
    pulsanti->addWidget(cmdOKNL);
    g->addLayout(pulsanti, r, 0, 1, 5);

    // activated is emitted when the user picks an entry, even the one already selected, and not
    // when the index is set from code.
    connect(cmbSteel, &QComboBox::activated, this, [this](int i) { cmbSteel_Click(i); });
    connect(cmdEC3, &QPushButton::clicked, this, &FrameNonLinBeam::cmdEC3_Click);
    connect(cmdDisegna, &QPushButton::clicked, this, &FrameNonLinBeam::cmdDisegna_Click);
    connect(Picture2, &FiguraSuperficie::Cliccata, this, &FrameNonLinBeam::Picture2_Click);
    connect(cmdEnlarge, &QPushButton::clicked, this, &FrameNonLinBeam::cmdEnlarge_Click);
    connect(cmdOKNL, &QPushButton::clicked, this, &FrameNonLinBeam::cmdOKNL_Click);
    connect(cmdAnnNL, &QPushButton::clicked, this, &FrameNonLinBeam::cmdAnnNL_Click);
}

// Must be called before the card is used. The pointer is kept, not owned, until OK, so the
// property has to outlive the editing. With null the old contents stay on screen and OK only
// closes.
void FrameNonLinBeam::NonLinBeamMostra(Property* p, int tipoCorrente) {
    property_ = p;
    if (!p) return;
    carta_.NonLinBeamMostra(*p, tipoCorrente);
    Picture2->MostraSchizzo(carta_.SuperficieCorrente - 1);
    AggiornaCaselle();
}

// The boxes are read first because AggiornaCaselle rewrites them all from carta_; without that
// step, text typed since the last read would be lost.
void FrameNonLinBeam::OpTipoPM_Click(int indice) {
    CaselleLegge();
    carta_.OpTipoPM_Click(indice);
    Picture2->MostraSchizzo(indice);
    AggiornaCaselle();
}

void FrameNonLinBeam::cmbSteel_Click(int indice) {
    // "Generic" keeps what the boxes hold.
    CaselleLegge();
    carta_.cmbSteel_Click(indice);
    AggiornaCaselle();
}

// The widgets are rewritten only when carta_ answers true; otherwise the boxes keep what was
// typed.
void FrameNonLinBeam::cmdEC3_Click() {
    CaselleLegge();
    // The message box comes above the dialog, which stays where it is.
    if (carta_.cmdEC3_Click()) AggiornaCaselle();
}

// The preview is computed from carta_, not from the widgets, so the boxes have to be copied there
// first.
void FrameNonLinBeam::cmdDisegna_Click() {
    CaselleLegge();
    SuperficieSnervamentoPlotta();
}

void FrameNonLinBeam::SuperficieSnervamentoPlotta() { Picture2->MostraAnteprima(carta_.NonLinTxtLegge()); }

void FrameNonLinBeam::Picture2_Click() { Picture2->MostraSchizzo(carta_.SuperficieCorrente - 1); }

void FrameNonLinBeam::cmdEnlarge_Click() {
    CaselleLegge();
    carta_.cmdEnlarge_Click();
    FrmGraph::Mostra(window());
}

void FrameNonLinBeam::AcciaioVisibile(bool visibile) {
    for (QWidget* w : acciaio_) w->setVisible(visibile);
    cmbSteel->setVisible(visibile);
    txtFyBeam->setVisible(visibile);
}

// Boxes 5 and 6 stay visible in every case. Only boxes 7 and 8 have a unit to hide, at 7 - 5 = 2
// and 8 - 5 = 3; the ratios in 9 to 12 have empty unit labels.
void FrameNonLinBeam::InterazioneVisibile(bool visibile) {
    for (int i = 7; i <= 12; ++i) {
        Text[i]->setVisible(visibile);
        lblNL[i]->setVisible(visibile);
    }
    unita_[2]->setVisible(visibile);
    unita_[3]->setVisible(visibile);
}

// Writes the whole state of carta_ to the widgets, including units, visibility and enabled
// buttons. Text not yet copied by CaselleLegge is overwritten.
void FrameNonLinBeam::AggiornaCaselle() {
    {
        const QSignalBlocker b(cmbSteel);
        cmbSteel->setCurrentIndex(carta_.acciaio);
    }
    // SuperficieCorrente is used as an array index after subtracting 1, so it must be between 1
    // and 3.
    OpTipoPM[carta_.SuperficieCorrente - 1]->setChecked(true);
    txtFyBeam->setText(carta_.fy.testo);
    lblWpl->setText(carta_.wpl);
    Label42->setText(UnitaModuloResistenzaLabel(false, true));
    // acciaio_ stores plain QWidget pointers; the cast holds because the constructor puts a QLabel
    // in slot 2, and it must stay one.
    static_cast<QLabel*>(acciaio_[2])->setText(UnitaTensioneLabel());
    for (int i = 5; i <= 12; ++i) Text[i]->setText(carta_.text[static_cast<std::size_t>(i)].testo);
    unita_[0]->setText(UnitaMomentoLabel());
    unita_[1]->setText(UnitaMomentoLabel());
    unita_[2]->setText(UnitaForzaLabel());
    unita_[3]->setText(UnitaForzaLabel());
    if (auto* u = findChild<QLabel*>(QStringLiteral("unitaEt"))) u->setText(UnitaTensioneLabel());
    for (int i = 0; i < 4; ++i) {
        txtRigidEnd[i]->setText(carta_.rigidi[static_cast<std::size_t>(i)].testo);
        if (auto* u = findChild<QLabel*>(QStringLiteral("unitaRigid_%1").arg(i))) u->setText(UnitaLunghezzaLabel());
    }
    txtYoung->setText(carta_.young.testo);
    AcciaioVisibile(carta_.acciaioVisibile);
    InterazioneVisibile(carta_.interazioneVisibile);
    cmdEC3->setVisible(carta_.ec3Visibile);
    cmdEnlarge->setEnabled(carta_.enlargeAbilitato);
}

// Copies raw text only, with no conversion or check. The steel and the surface shape are not read
// here, since their handlers pass the chosen index to carta_ directly.
void FrameNonLinBeam::CaselleLegge() {
    carta_.fy.testo = txtFyBeam->text();
    for (int i = 5; i <= 12; ++i) carta_.text[static_cast<std::size_t>(i)].testo = Text[i]->text();
    for (int i = 0; i < 4; ++i) carta_.rigidi[static_cast<std::size_t>(i)].testo = txtRigidEnd[i]->text();
    carta_.young.testo = txtYoung->text();
}

// Selects the text of a numbered box on focus, without consuming the event, and handles Enter as a
// move through the card. Returning true for Enter keeps it from the box and from its parent
// widgets.
bool FrameNonLinBeam::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn)
        for (int i = 5; i <= 12; ++i)
            if (oggetto == Text[i]) SelezionaTesto(Text[i]);
    if (!Invio(evento)) return QWidget::eventFilter(oggetto, evento);
    CaselleLegge();
    if (oggetto == txtFyBeam) {
        carta_.InvioFy();
        AggiornaCaselle();
        cmdOKNL->setFocus();
        return true;
    }
    for (int i = 5; i <= 12; ++i) {
        if (oggetto != Text[i]) continue;
        // Only box 6 is written back, since InvioMyPos may change its text. The boxes were copied
        // just before, so if it changes nothing the box keeps the typed value.
        if (i == 5) {
            carta_.InvioMyPos();
            Text[6]->setText(carta_.text[6].testo);
        }
        // The test on i comes first so that Text[13] is never read. Hidden boxes do not receive
        // the focus: with the interaction boxes hidden, Enter in box 6 is consumed and the focus
        // stays there.
        if (i < 12 && Text[i + 1]->isVisible()) {
            Text[i + 1]->setFocus();
            SelezionaTesto(Text[i + 1]);
        }
        return true;
    }
    return QWidget::eventFilter(oggetto, evento);
}

// The last typed text is copied before carta_ writes to the property, so a value not confirmed
// with Enter still counts. Chiusa comes last, once the property has been dealt with.
void FrameNonLinBeam::cmdOKNL_Click() {
    CaselleLegge();
    if (property_) carta_.cmdOKNL_Click(*property_);
    if (Chiusa) Chiusa();
}

// Closes without reading the boxes or touching the property.
void FrameNonLinBeam::cmdAnnNL_Click() {
    if (Chiusa) Chiusa();
}

// ---------------------------------------------------------------- truss card

FrameNonLinTruss::FrameNonLinTruss(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrameNonLinTruss"));
    auto* esterno = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Non linear"), this);
    esterno->addWidget(frame);
    auto* g = new QGridLayout(frame);
    auto* codice = new QGroupBox(QStringLiteral("Buckling code"), frame);
    auto* cl = new QVBoxLayout(codice);
    const char* nomi[2] = {"Yield in tension and compression", "Yield in tension and buckling in compression"};
    for (int i = 0; i < 2; ++i) {
        OpTipoBuck[i] = Nominato(new QRadioButton(QString::fromLatin1(nomi[i]), codice), QStringLiteral("OpTipoBuck_%1").arg(i));
        cl->addWidget(OpTipoBuck[i]);
        connect(OpTipoBuck[i], &QRadioButton::clicked, this, [this, i] { OpTipoBuck_Click(i); });
    }
    g->addWidget(codice, 0, 0, 1, 3);
    Picture4 = Nominato(new QLabel(frame), QStringLiteral("Picture4"));
    g->addWidget(Picture4, 0, 3, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Steel:"), frame), 1, 0);
    cmbSteel = Nominato(new QComboBox(frame), QStringLiteral("cmbSteel_1"));
    cmbSteel->addItems(VociAcciai());
    g->addWidget(cmbSteel, 1, 1, 1, 2);
    const char* caselle[3] = {"Et:", "fyt:", "fyc :"};
    const char* suggerimenti[3] = {"hardening modulus", "yield stress in tension", "yield stress in compression"};
    for (int i = 0; i < 3; ++i) {
        txtTruss[i] = Nominato(new QLineEdit(frame), QStringLiteral("txtTruss_%1").arg(i));
        txtTruss[i]->setToolTip(QString::fromLatin1(suggerimenti[i]));
        txtTruss[i]->installEventFilter(this);
        unita_[i] = new QLabel(frame);
        // The array order is not the screen order: fyt (1) goes to row 2 and fyc (2) to row 3,
        // while Et (0) is placed below them in row 5.
        const int riga = i == 0 ? 5 : i + 1;
        g->addWidget(new QLabel(QString::fromLatin1(caselle[i]), frame), riga, 0);
        g->addWidget(txtTruss[i], riga, 1);
        g->addWidget(unita_[i], riga, 2);
    }
    Label46 = Nominato(new QLabel(frame), QStringLiteral("Label46"));
    Label47 = Nominato(new QLabel(frame), QStringLiteral("Label47"));
    // The first three unit labels belong to the boxes and show stresses; these two belong to the
    // products with A and show forces.
    unita_[3] = new QLabel(frame);
    unita_[4] = new QLabel(frame);
    g->addWidget(new QLabel(QStringLiteral("A fyt:"), frame), 2, 3);
    g->addWidget(Label46, 2, 4);
    g->addWidget(unita_[3], 2, 5);
    g->addWidget(new QLabel(QStringLiteral("A fyc :"), frame), 3, 3);
    g->addWidget(Label47, 3, 4);
    g->addWidget(unita_[4], 3, 5);
    cmdAnnNL = Nominato(new QPushButton(QStringLiteral("&Cancel"), frame), QStringLiteral("cmdAnnNL_1"));
    cmdOKNL = Nominato(new QPushButton(QStringLiteral("&OK"), frame), QStringLiteral("cmdOKNL_1"));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdAnnNL);
    pulsanti->addWidget(cmdOKNL);
    g->addLayout(pulsanti, 6, 0, 1, 6);

    connect(cmbSteel, &QComboBox::activated, this, [this](int i) { cmbSteel_Click(i); });
    connect(cmdOKNL, &QPushButton::clicked, this, &FrameNonLinTruss::cmdOKNL_Click);
    connect(cmdAnnNL, &QPushButton::clicked, this, &FrameNonLinTruss::cmdAnnNL_Click);
}

// Follows the same contract as the beam card: the property is borrowed until OK, and null leaves
// the card unchanged. BuckCodeCorrente already counts from 0, so it goes to the sketch without
// subtracting 1.
void FrameNonLinTruss::NonLinTrussMostra(Property* p, int tipoCorrente) {
    property_ = p;
    if (!p) return;
    carta_.NonLinTrussMostra(*p, tipoCorrente);
    Picture4->setPixmap(SchizzoBuckling(carta_.BuckCodeCorrente));
    AggiornaCaselle();
}

// Changes only the code and the picture. The boxes are neither read nor rewritten, so what is
// being typed stays as it is.
void FrameNonLinTruss::OpTipoBuck_Click(int indice) {
    carta_.OpTipoBuck_Click(indice);
    Picture4->setPixmap(SchizzoBuckling(indice));
}

void FrameNonLinTruss::cmbSteel_Click(int indice) {
    // "Generic" keeps what the boxes hold.
    CaselleLegge();
    carta_.cmbSteel_Click(indice);
    AggiornaCaselle();
}

void FrameNonLinTruss::AggiornaCaselle() {
    {
        const QSignalBlocker b(cmbSteel);
        cmbSteel->setCurrentIndex(carta_.acciaio);
    }
    // The code is used directly as an index, so it must be 0 or 1.
    OpTipoBuck[carta_.BuckCodeCorrente]->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        txtTruss[i]->setText(carta_.txtTruss[static_cast<std::size_t>(i)].testo);
        unita_[i]->setText(UnitaTensioneLabel());
    }
    Label46->setText(carta_.afyt);
    Label47->setText(carta_.afyc);
    unita_[3]->setText(UnitaForzaLabel());
    unita_[4]->setText(UnitaForzaLabel());
}

void FrameNonLinTruss::CaselleLegge() {
    for (int i = 0; i < 3; ++i) carta_.txtTruss[static_cast<std::size_t>(i)].testo = txtTruss[i]->text();
}

// Enter in a box copies all three texts, lets carta_ react to that box by its index, shows the
// result and moves to OK. Unlike the beam card, it does not step to the next box, and focus
// changes are left alone.
bool FrameNonLinTruss::eventFilter(QObject* oggetto, QEvent* evento) {
    if (!Invio(evento)) return QWidget::eventFilter(oggetto, evento);
    for (int i = 0; i < 3; ++i) {
        if (oggetto != txtTruss[i]) continue;
        CaselleLegge();
        carta_.Invio(i);
        AggiornaCaselle();
        cmdOKNL->setFocus();
        return true;
    }
    return QWidget::eventFilter(oggetto, evento);
}

// Reads the boxes before writing, as in the beam card; with no property set, it only closes.
void FrameNonLinTruss::cmdOKNL_Click() {
    CaselleLegge();
    if (property_) carta_.cmdOKNL_Click(*property_);
    if (Chiusa) Chiusa();
}

void FrameNonLinTruss::cmdAnnNL_Click() {
    if (Chiusa) Chiusa();
}

} // namespace brumak
