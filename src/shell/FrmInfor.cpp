#include "shell/FrmInfor.h"

#include "common/Messaggi.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "results/TastiDialogo.h"
#include "shell/ProprietaLogica.h"

#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brumak {

FrmInfor::FrmInfor(int tipo, QWidget* parent) : QDialog(parent), tipo_(tipo) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* lay = new QVBoxLayout(this);
    // One frame per role; the frame of the role alone is built and shown.
    switch (tipo_) {
    case Informazioni:
        setWindowTitle(QStringLiteral("About Program Brumak2D"));
        lay->addWidget(CreaInformazioni());
        break;
    case CopiaProprieta:
        setWindowTitle(QStringLiteral("Copy property"));
        lay->addWidget(CreaCopiaProprieta());
        txtiPropCopy->setText(QString::number(PropDaCopiare()));
        break;
    default:
        break;
    }
    setFixedSize(sizeHint());
}

QWidget* FrmInfor::CreaInformazioni() {
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("fraInfor0"));
    auto* v = new QVBoxLayout(frame);
    auto* nome = new QLabel(QString::fromLatin1(TitoloProgramma), frame);
    nome->setObjectName(QStringLiteral("lblProgramma"));
    QFont f = nome->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.6);
    nome->setFont(f);
    auto* versione = new QLabel(QStringLiteral("Version ") + QStringLiteral(BRUMAK_VERSION), frame);
    versione->setObjectName(QStringLiteral("lblVersione"));
    auto* crediti = new QLabel(QStringLiteral("Static and dynamic, linear and nonlinear analysis of plane frames"),
                               frame);
    crediti->setWordWrap(true);
    for (QLabel* l : {nome, versione, crediti}) {
        l->setAlignment(Qt::AlignCenter);
        v->addWidget(l);
    }
    auto* ok = new QPushButton(QStringLiteral("&OK"), frame);
    ok->setObjectName(QStringLiteral("cbOK0"));
    cbOKPulsanti[0] = ok;
    v->addWidget(ok, 0, Qt::AlignCenter);
    connect(ok, &QPushButton::clicked, this, [this] { cbOK(0); });
    return frame;
}

FrmInfor* FrmInfor::MostraInformazioni(QWidget* parent) {
    for (FrmInfor* d : parent->findChildren<FrmInfor*>(Qt::FindDirectChildrenOnly))
        if (d->tipo() == Informazioni && d->isVisible()) {
            d->raise();
            d->activateWindow();
            return d;
        }
    auto* d = new FrmInfor(Informazioni, parent);
    d->setAttribute(Qt::WA_DeleteOnClose, true);
    d->show();
    return d;
}

QWidget* FrmInfor::CreaCopiaProprieta() {
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("fraInfor1"));
    auto* g = new QGridLayout(frame);
    Label4 = new QLabel(QStringLiteral("Number of property to copy from"), frame);
    txtiPropCopy = new QLineEdit(frame);
    txtiPropCopy->setObjectName(QStringLiteral("txtiPropCopy"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), frame);
    ok->setObjectName(QStringLiteral("cbOK1"));
    auto* annulla = new QPushButton(QStringLiteral("&Cancel"), frame);
    annulla->setObjectName(QStringLiteral("cmdCancel1"));
    ok->setAutoDefault(false);
    annulla->setAutoDefault(false);
    cbOKPulsanti[1] = ok;
    cmdCancelPulsanti[1] = annulla;
    g->addWidget(Label4, 0, 0, 1, 2);
    g->addWidget(txtiPropCopy, 1, 0, 1, 2);
    g->addWidget(ok, 2, 0);
    g->addWidget(annulla, 2, 1);
    connect(ok, &QPushButton::clicked, this, [this] { cbOK(1); });
    connect(annulla, &QPushButton::clicked, this, [this] { cmdCancel(1); });
    connect(txtiPropCopy, &QLineEdit::returnPressed, this, [ok] { ok->setFocus(); });
    new TastiDialogo(this, false);
    return frame;
}

int FrmInfor::PropDaCopiare() {
    return brumak::PropDaCopiare(iPropCopy(), Stato().iPropertyCorrente, ListaProperties().Count());
}

void FrmInfor::cbOK(int indice) {
    if (indice != CopiaProprieta) {
        risposto_ = true;
        accept();
        return;
    }
    const std::optional<int> n = NumeroProprietaValido(txtiPropCopy->text());
    if (!n) {
        MsgBox(MessaggioNumeroNonValido(), vbExclamation, QStringLiteral("Copy"));
        return;
    }
    if (!ListaProperties().iPropEsistente(*n)) {
        MsgBox(QStringLiteral("Property ") + QString::number(*n) + QStringLiteral(" does not exist!"), vbExclamation,
               QStringLiteral("Copy"));
        return;
    }
    iPropCopy() = *n;
    risposto_ = true;
    accept();
}

void FrmInfor::cmdCancel(int indice) {
    if (indice == CopiaProprieta) iPropCopy() = 0;
    risposto_ = true;
    reject();
}

void FrmInfor::closeEvent(QCloseEvent* e) {
    // The close box counts as Cancel.
    if (!risposto_ && tipo_ == CopiaProprieta) iPropCopy() = 0;
    QDialog::closeEvent(e);
}

void FrmInfor::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        cmdCancel(tipo_);
        return;
    }
    // Enter acts only through the boxes' own handling.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}

} // namespace brumak
