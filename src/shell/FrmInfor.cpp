/*
 * One dialog that plays five parts, chosen by the role given at construction: the about box, two
 * requests for a number to copy from, the choice of the pushover distribution and the wait box of
 * the solver. The constructor builds only the frame of that role, and its buttons call cbOK and
 * cmdCancel with an index equal to the role. Results go out through shared state or the iLoadCopy
 * pointer, where 0 stands for cancelled. risposto_ records that an answer was given, so a late end
 * of the process or a close event does not answer a second time.
 */
#include "shell/FrmInfor.h"
#include "results/CorniceFinestra.h"

#include "common/FigliPerTipo.h"
#include "common/Messaggi.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "nonlinear/AttesaSolutore.h"
#include "results/TastiDialogo.h"
#include "shell/InforLogica.h"
#include "shell/ProprietaLogica.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace brumak {

// Text boxes, labels and buttons are created only for their own role, so code shared by several
// roles must test them before use. A role outside the list gives an empty dialog.
FrmInfor::FrmInfor(int tipo, QWidget* parent) : QDialog(parent), tipo_(tipo) {
    CorniceSenzaPulsanti(*this);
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
        // The box opens with a proposed number, which the user can overwrite before OK.
        txtiPropCopy->setText(QString::number(PropDaCopiare()));
        break;
    case AttesaSolutore:
        setWindowTitle(QStringLiteral("Drain solver"));
        lay->addWidget(CreaAttesa());
        AlternaLabel(true);
        break;
    case PushOver: {
        setWindowTitle(QStringLiteral("Pushover lateral forces"));
        lay->addWidget(CreaPushOver());
        // d refers to the stored value itself. Cancel leaves 0 there, which becomes 1, Uniform,
        // the next time the dialog opens. A value of 2 or more checks the Modal button, and its
        // toggled handler then writes 2.
        auto& d = Stato().DistribuzionePushOver;
        if (d < 1) d = 1;
        optPush[d >= 2 ? 1 : 0]->setChecked(true);
        break;
    }
    case CopiaLoadCase:
        // The caption of the copy: the caller puts "1" into the box.
        setWindowTitle(QStringLiteral("Copy load case"));
        lay->addWidget(CreaCopiaLoadCase());
        break;
    default:
        break;
    }
    // This comes last because the size hint covers only what is already in the layout.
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
    // The title scales with the dialog font: 10 points become 16.
    f.setPointSizeF(f.pointSizeF() * 1.6);
    nome->setFont(f);
    // BRUMAK_VERSION must expand to a string literal, since QStringLiteral accepts nothing else.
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

// Shows the about box without blocking the caller and brings a visible one to the front instead of
// opening a second. The visibility test passes over a box that is closed but not yet deleted. The
// parent is dereferenced, so it must not be null.
FrmInfor* FrmInfor::MostraInformazioni(QWidget* parent) {
    for (FrmInfor* d : Figli<FrmInfor>(*parent, Qt::FindDirectChildrenOnly))
        if (d->tipo() == Informazioni && d->isVisible()) {
            d->raise();
            d->activateWindow();
            return d;
        }
    auto* d = new FrmInfor(Informazioni, parent);
    // The box frees itself when closed, so the returned pointer must not be kept beyond that.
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
    // Enter in the box moves the focus to OK and confirms nothing; the number is checked only in
    // cbOK.
    connect(txtiPropCopy, &QLineEdit::returnPressed, this, [ok] { ok->setFocus(); });
    new TastiDialogo(this, false);
    return frame;
}

// Works out the proposal from the last number copied, which is 0 after a Cancel, the current
// property and the number of properties. The qualifier selects the namespace function, which this
// member would otherwise hide.
int FrmInfor::PropDaCopiare() {
    return brumak::PropDaCopiare(iPropCopy(), Stato().iPropertyCorrente, ListaProperties().Count());
}

// Builds the wait box and starts its clock, so the elapsed time counts from the creation of the
// dialog and not from the start of the process.
QWidget* FrmInfor::CreaAttesa() {
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("fraInfor2"));
    auto* v = new QVBoxLayout(frame);
    lblDrain[0] = new QLabel(QStringLiteral("The solver is running"), frame);
    lblDrain[0]->setObjectName(QStringLiteral("lblDrain0"));
    lblDrain[1] = new QLabel(QStringLiteral("Wait reading file"), frame);
    lblDrain[1]->setObjectName(QStringLiteral("lblDrain1"));
    QFont f = lblDrain[1]->font();
    f.setPointSize(12);
    f.setBold(true);
    lblDrain[1]->setFont(f);
    lblDrain[1]->setStyleSheet(QStringLiteral("color: red"));
    barAttesa = new QProgressBar(frame);
    barAttesa->setObjectName(QStringLiteral("barAttesa"));
    barAttesa->setRange(0, 0);  // busy: no known end
    barAttesa->setTextVisible(false);
    lblTempo = new QLabel(TempoTrascorso(0), frame);
    lblTempo->setObjectName(QStringLiteral("lblTempo"));
    auto* annulla = new QPushButton(QStringLiteral("&Cancel"), frame);
    annulla->setObjectName(QStringLiteral("cmdCancel2"));
    annulla->setAutoDefault(false);
    cmdCancelPulsanti[2] = annulla;
    for (QWidget* w : {static_cast<QWidget*>(lblDrain[0]), static_cast<QWidget*>(lblDrain[1]),
                       static_cast<QWidget*>(barAttesa), static_cast<QWidget*>(lblTempo)})
        v->addWidget(w);
    v->addWidget(annulla, 0, Qt::AlignCenter);
    connect(annulla, &QPushButton::clicked, this, [this] { cmdCancel(2); });
    avvio_.start();
    orologio_ = new QTimer(this);
    orologio_->setInterval(1000);
    // The seconds come from avvio_ and are not counted by ticks, so a late or skipped tick does
    // not make the time wrong.
    connect(orologio_, &QTimer::timeout, this, [this] { lblTempo->setText(TempoTrascorso(avvio_.elapsed() / 1000)); });
    orologio_->start();
    return frame;
}

// Minutes are not turned into hours and seconds take two digits: 125 gives 2:05 and 3725 gives
// 62:05.
QString FrmInfor::TempoTrascorso(qint64 secondi) {
    return QStringLiteral("Elapsed time: %1:%2").arg(secondi / 60).arg(secondi % 60, 2, 10, QLatin1Char('0'));
}

// Shows exactly one of the two labels, the running one for true and the reading one for false. The
// tests cover the roles that have no such labels.
void FrmInfor::AlternaLabel(bool ist) {
    if (lblDrain[0]) lblDrain[0]->setVisible(ist);
    if (lblDrain[1]) lblDrain[1]->setVisible(!ist);
}

// Ends the wait box with Accepted once the process has finished. It does nothing after a Cancel,
// which has already set risposto_.
void FrmInfor::ProcessoTerminato() {
    if (tipo_ != AttesaSolutore || risposto_) return;
    AlternaLabel(false);
    if (cmdCancelPulsanti[2]) cmdCancelPulsanti[2]->hide();
    if (orologio_) orologio_->stop();
    // accept closes the box, so the new label is painted now and the pending events are run first;
    // otherwise it might never be seen. risposto_ is still false during this, so closeEvent keeps
    // refusing to close the box.
    repaint();
    QCoreApplication::processEvents();
    risposto_ = true;
    accept();
}

// Blocks in a local event loop until the process ends or the user cancels, and returns true only
// when it ended by itself or was not running at all. The process must therefore be started before
// the call.
bool FrmInfor::AttendiProcesso(QProcess& processo, QWidget* parent) {
    if (processo.state() == QProcess::NotRunning) return true;
    FrmInfor box(AttesaSolutore, parent);
    // Capturing the process by reference is sound because the box lives only inside this call,
    // while the process belongs to the caller.
    box.AnnullaProcesso = [&processo] { InterrompiSolutore(processo); };
    const auto collegamento = QObject::connect(&processo, &QProcess::finished, &box,
                                               [&box] { box.ProcessoTerminato(); });
    // It may have ended between the check and the connection.
    if (processo.state() == QProcess::NotRunning) {
        // Its finished signal would already have gone by, and exec would wait for an end that
        // never comes.
        QObject::disconnect(collegamento);
        return true;
    }
    // Accepted comes from ProcessoTerminato and Rejected from Cancel.
    const bool finito = box.exec() == QDialog::Accepted;
    QObject::disconnect(collegamento);
    return finito;
}

QWidget* FrmInfor::CreaPushOver() {
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("fraInfor3"));
    auto* g = new QGridLayout(frame);
    auto* titolo = new QLabel(QStringLiteral("Vertical distribution of the lateral loads to be applied:"), frame);
    g->addWidget(titolo, 0, 0, 1, 2);
    const QString spiegazioni[] = {
        QStringLiteral("\"uniform\" pattern, based on lateral forces that are proportional to mass regardless of "
                       "elevation (uniform response acceleration)"),
        QStringLiteral("\"modal\" pattern, proportional to lateral forces consistent with the lateral force "
                       "distribution in the direction under consideration determined in elastic analysis"),
    };
    const QString didascalie[] = {QStringLiteral("PushOver-Uniform"), QStringLiteral("PushOver-Modal")};
    for (int i = 0; i < 2; ++i) {
        optPush[static_cast<std::size_t>(i)] = new QRadioButton(didascalie[i], frame);
        optPush[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("optPush%1").arg(i));
        auto* l = new QLabel(spiegazioni[i], frame);
        l->setObjectName(QStringLiteral("lblPush%1").arg(i + 1));
        l->setWordWrap(true);
        // Each choice takes two rows, the button and its explanation: rows 1 and 2 for the first,
        // 3 and 4 for the second. That leaves row 5 for OK and Cancel.
        g->addWidget(optPush[static_cast<std::size_t>(i)], 1 + 2 * i, 0, 1, 2);
        g->addWidget(l, 2 + 2 * i, 0, 1, 2);
        connect(optPush[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this](bool on) {
            // A change toggles both buttons, and only the one switched on writes: 1 for Uniform, 2
            // for Modal. The value is stored at once, not at OK, so Cancel has to reset it.
            if (on) Stato().DistribuzionePushOver = optPush[0]->isChecked() ? 1 : 2;
        });
    }
    auto* ok = new QPushButton(QStringLiteral("&OK"), frame);
    ok->setObjectName(QStringLiteral("cbOK3"));
    auto* annulla = new QPushButton(QStringLiteral("&Cancel"), frame);
    annulla->setObjectName(QStringLiteral("cmdCancel3"));
    cbOKPulsanti[3] = ok;
    cmdCancelPulsanti[3] = annulla;
    g->addWidget(ok, 5, 0);
    g->addWidget(annulla, 5, 1);
    connect(ok, &QPushButton::clicked, this, [this] { cbOK(3); });
    connect(annulla, &QPushButton::clicked, this, [this] { cmdCancel(3); });
    frame->setMinimumWidth(420);
    return frame;
}

// The box starts empty here, and the number goes to the int that iLoadCopy points to, which the
// caller sets.
QWidget* FrmInfor::CreaCopiaLoadCase() {
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("fraInfor4"));
    auto* g = new QGridLayout(frame);
    Label5 = new QLabel(QStringLiteral("Number of load case to copy from"), frame);
    txtiLoadCopy = new QLineEdit(frame);
    txtiLoadCopy->setObjectName(QStringLiteral("txtiLoadCopy"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), frame);
    ok->setObjectName(QStringLiteral("cbOK4"));
    auto* annulla = new QPushButton(QStringLiteral("&Cancel"), frame);
    annulla->setObjectName(QStringLiteral("cmdCancel4"));
    ok->setAutoDefault(false);
    annulla->setAutoDefault(false);
    cbOKPulsanti[4] = ok;
    cmdCancelPulsanti[4] = annulla;
    g->addWidget(Label5, 0, 0, 1, 2);
    g->addWidget(txtiLoadCopy, 1, 0, 1, 2);
    g->addWidget(ok, 2, 0);
    g->addWidget(annulla, 2, 1);
    connect(ok, &QPushButton::clicked, this, [this] { cbOK(4); });
    connect(annulla, &QPushButton::clicked, this, [this] { cmdCancel(4); });
    connect(txtiLoadCopy, &QLineEdit::returnPressed, this, [ok] { ok->setFocus(); });
    new TastiDialogo(this, false);
    return frame;
}

// A return inside the switch leaves the dialog open for another try, while a break accepts it. The
// index matches the role, and the about box falls to the default because it has nothing to check.
void FrmInfor::cbOK(int indice) {
    switch (indice) {
    case CopiaProprieta: {
        const std::optional<int> n = NumeroProprietaValido(txtiPropCopy->text());
        if (!n) {
            MsgBox(MessaggioNumeroNonValido(), vbExclamation, QStringLiteral("Copy"));
            return;
        }
        // A well-formed number is not enough; the property must exist before iPropCopy is changed.
        if (!ListaProperties().iPropEsistente(*n)) {
            MsgBox(QStringLiteral("Property ") + QString::number(*n) + QStringLiteral(" does not exist!"), vbExclamation,
                   QStringLiteral("Copy"));
            return;
        }
        iPropCopy() = *n;
        break;
    }
    case AttesaSolutore:
        // Only the end of the process closes the wait box.
        return;
    case PushOver:
        // If the load case cannot be assigned, the dialog stays open with the distribution still
        // selected.
        if (!AssegnaLoadCasePushOver(PushOverLoadDid(Stato().DistribuzionePushOver))) return;
        break;
    case CopiaLoadCase: {
        // Only the form of the number is checked here. Whether that load case exists is not
        // tested, unlike for a property.
        const std::optional<int> n = NumeroIntero16(txtiLoadCopy->text());
        if (!n) {
            MsgBox(MessaggioNumeroLoadCase(), vbExclamation, QStringLiteral("Copy"));
            return;
        }
        if (iLoadCopy) *iLoadCopy = *n;
        break;
    }
    default:
        break;
    }
    // Set before accept, so a later close event does not overwrite the result with the cancelled
    // value.
    risposto_ = true;
    accept();
}

// Writes the 0 that tells the caller nothing was chosen. It goes by tipo_ and not by a button
// index, so closeEvent can use it too. For the pushover this drops the earlier distribution and
// does not restore it.
void FrmInfor::ValoreAnnullato() {
    switch (tipo_) {
    case CopiaProprieta: iPropCopy() = 0; break;
    case PushOver: Stato().DistribuzionePushOver = 0; break;
    case CopiaLoadCase:
        if (iLoadCopy) *iLoadCopy = 0;
        break;
    default: break;
    }
}

void FrmInfor::cmdCancel(int indice) {
    if (risposto_) return;
    // Answered first: the killed process's end must not count as its own.
    risposto_ = true;
    // If stopping the process emits finished during this call, ProcessoTerminato returns at once.
    // The box then ends with Rejected, and AttendiProcesso reports false.
    if (indice == AttesaSolutore && AnnullaProcesso) AnnullaProcesso();
    ValoreAnnullato();
    if (orologio_) orologio_->stop();
    reject();
}

// Once an answer is recorded the event passes straight through, and the value written by cbOK or
// cmdCancel stays.
void FrmInfor::closeEvent(QCloseEvent* e) {
    // The wait box closes only by the end of the process or by Cancel.
    if (!risposto_ && tipo_ == AttesaSolutore) {
        e->ignore();
        return;
    }
    // The close box counts as Cancel.
    if (!risposto_) ValoreAnnullato();
    QDialog::closeEvent(e);
}

void FrmInfor::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // Esc is the close box: Cancel, but never for the wait box.
        if (tipo_ != AttesaSolutore) cmdCancel(tipo_);
        // The key must not reach QDialog, whose own Esc handling rejects the dialog directly. That
        // would close the wait box while the process runs and, in the other roles, skip cmdCancel.
        return;
    }
    // Enter acts only through the boxes' own handling.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}

} // namespace brumak
