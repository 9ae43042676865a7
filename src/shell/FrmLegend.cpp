/*
 * Shows the legend and passes its input to logica_, which holds the label texts, the limit texts
 * and the expanded flag. A double click on a value label reaches Espandi through the event filter,
 * while the two buttons reach Ok and Annulla. Each of the three changes the logic first and then
 * calls Mostra, which brings the widgets in line with it.
 */
#include "shell/FrmLegend.h"
#include "results/CorniceFinestra.h"

#include "results/TastiDialogo.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace brumak {

namespace {

// The 12-pixel circle starts at 1,1 in a 14-pixel square, so it ends at 13 and leaves a clear
// pixel on each side for the smoothed edge.
QPixmap Cerchio(const QColor& colore) {
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(colore);
    g.drawEllipse(1, 1, 12, 12);
    return p;
}

} // namespace

FrmLegend::FrmLegend(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmLegend"));
    setWindowTitle(QStringLiteral("Double Click to Set"));
    CorniceSenzaPulsanti(*this);
    new TastiDialogo(this, false);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // fixed frame
    FrameLegend = new QGroupBox(QStringLiteral("Rotation [rad]"), this);
    FrameLegend->setObjectName(QStringLiteral("FrameLegend"));
    auto* g = new QGridLayout(FrameLegend);
    const QColor colori[4] = {QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 255, 0), QColor(0, 255, 255)};
    for (int i = 0; i < 4; ++i) {
        Shape[i] = new QLabel(FrameLegend);
        Shape[i]->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
        Shape[i]->setPixmap(Cerchio(colori[i]));
        lblValues[i] = new QLabel(FrameLegend);
        lblValues[i]->setObjectName(QStringLiteral("lblValues_%1").arg(i));
        lblValues[i]->setFont(QFont(QStringLiteral("Monospace")));
        // QLabel has no double-click signal, so the window watches the label's events itself.
        lblValues[i]->installEventFilter(this);
        g->addWidget(Shape[i], i, 0);
        g->addWidget(lblValues[i], i, 1);
    }
    layout->addWidget(FrameLegend);
    // The boxes and buttons share one container so that Mostra can hide or show them in one call.
    limiti_ = new QWidget(this);
    auto* l = new QGridLayout(limiti_);
    l->setContentsMargins(0, 0, 0, 0);
    const char* nomi[2] = {"Upper:", "Lower:"};
    for (int i = 0; i < 2; ++i) {
        l->addWidget(new QLabel(QString::fromLatin1(nomi[i]), limiti_), i, 0);
        txtLimit[i] = new QLineEdit(limiti_);
        txtLimit[i]->setObjectName(QStringLiteral("txtLimit_%1").arg(i));
        l->addWidget(txtLimit[i], i, 1);
    }
    cmdOK = new QPushButton(QStringLiteral("OK"), limiti_);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), limiti_);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    l->addWidget(cmdOK, 2, 0);
    l->addWidget(cmdCancel, 2, 1);
    layout->addWidget(limiti_);
    connect(cmdOK, &QPushButton::clicked, this, &FrmLegend::Ok);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmLegend::Annulla);

    logica_.Carica();
    Mostra();
}

bool FrmLegend::Espansa() const { return logica_.espansa; }

// The size is fitted last, because new label texts and the limits coming or going both change the
// room needed.
void FrmLegend::Mostra() {
    for (int i = 0; i < 4; ++i) lblValues[i]->setText(logica_.etichette[static_cast<std::size_t>(i)]);
    limiti_->setVisible(logica_.espansa);
    adjustSize();
}

void FrmLegend::Espandi() {
    logica_.Espandi();
    txtLimit[0]->setText(logica_.txtSuperiore);
    txtLimit[1]->setText(logica_.txtInferiore);
    Mostra();
}

void FrmLegend::Ok() {
    // The typed texts go into logica_ before its Ok runs, or it would still hold the earlier ones.
    logica_.txtSuperiore = txtLimit[0]->text();
    logica_.txtInferiore = txtLimit[1]->text();
    logica_.Ok();
    Mostra();
}

// The typed texts are not copied into logica_, and the next Espandi overwrites the boxes.
void FrmLegend::Annulla() {
    logica_.Annulla();
    Mostra();
}

bool FrmLegend::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonDblClick) {
        for (QLabel* l : lblValues)
            if (oggetto == l) {
                Espandi();
                // True ends the event here, so the label itself does not get the double click.
                return true;
            }
    }
    return QWidget::eventFilter(oggetto, evento);
}

void FrmLegend::closeEvent(QCloseEvent* evento) {
    // A window can get more than one close event; the flag is never reset, so Chiudi runs once per
    // object.
    if (!chiuso_) {
        chiuso_ = true;
        logica_.Chiudi();
    }
    QWidget::closeEvent(evento);
}

} // namespace brumak
