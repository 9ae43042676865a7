/*
 * Runs the modal dialog in which the user types a Min and a Max factor per row and then has an
 * envelope made or deleted. The constructor loads the logic object first, because the window
 * title, the row count and the grid's texts come from it. The two action buttons pass the work to
 * that object, record the outcome in esito_ and close with accept(). Cancel only rejects, which
 * leaves esito_ at Annullato.
 */
#include "results/FrmInviluppo.h"
#include "results/CorniceFinestra.h"

#include "common/Messaggi.h"
#include "results/Griglia.h"
#include "results/TastiDialogo.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace brumak {

namespace {

// Widths in this window are written in twips and divided as integers: 2400 gives 160 pixels, 2600
// gives 173.
constexpr int TwipsPerPixel = 15;

template <class W> W* Nominato(W* w, const QString& nome) {
    w->setObjectName(nome);
    return w;
}

QPushButton* Bottone(QWidget* genitore, const QString& nome, const QString& testo) {
    auto* b = Nominato(new QPushButton(testo, genitore), nome);
    // Enter belongs to the grid's editor, never to a default button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

FrmInviluppo::FrmInviluppo(QWidget* genitore) : QDialog(genitore) {
    setObjectName(QStringLiteral("frmInviluppo"));
    CorniceFissa(*this);
    setModal(true);
    new TastiDialogo(this, false);

    logica_.Carica();
    setWindowTitle(logica_.Titolo());

    auto* g = new QGridLayout(this);
    lblLoadFactors_ = Nominato(new QLabel(QStringLiteral("Load Factors"), this), QStringLiteral("lblLoadFactors"));
    lblLoadFactors_->setAlignment(Qt::AlignCenter);
    lblLoadFactors_->setFrameShape(QFrame::Box);
    lblLoadFactors_->setFixedWidth(2400 / TwipsPerPixel);
    griglia_ = Nominato(new QTableWidget(this), QStringLiteral("FlexGrid_0"));
    cmdDelete_ = Bottone(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdOK_ = Bottone(this, QStringLiteral("cmdOK"), QStringLiteral("&Make Envelope"));
    cmdCancel_ = Bottone(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));

    // The heading is pushed right by the width of column 0, so that it stands over the Min and Max
    // columns.
    auto* testa = new QHBoxLayout;
    testa->addSpacing(2600 / TwipsPerPixel);
    testa->addWidget(lblLoadFactors_);
    testa->addStretch();
    g->addLayout(testa, 0, 0, 1, 3);
    g->addWidget(griglia_, 1, 0, 1, 3);
    g->addWidget(cmdDelete_, 2, 0);
    g->addWidget(cmdOK_, 2, 1);
    g->addWidget(cmdCancel_, 2, 2);
    g->setRowStretch(1, 1);

    // Down the Min column, then down the Max column, then "&Make Envelope".
    editor_ = new EditorGriglia(griglia_, true, cmdOK_);
    editor_->Casella()->setStyleSheet(QStringLiteral("background-color: #FFC0C0"));
    ScriveGriglia();

    connect(cmdOK_, &QPushButton::clicked, this, &FrmInviluppo::CmdOKClick);
    connect(cmdDelete_, &QPushButton::clicked, this, &FrmInviluppo::CmdDeleteClick);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    // The three columns take 5000 / 15 = 333 pixels; the frame and 40 spare pixels come on top.
    const int larghezza = (2600 + 2400) / TwipsPerPixel + 2 * griglia_->frameWidth() + 40;
    griglia_->setMinimumWidth(larghezza - 20);
    ContenutoScorrevole(*this);
    resize(larghezza, 360);
}

void FrmInviluppo::ScriveGriglia() {
    const int n = logica_.Righe();
    // Row 0 holds the headings, so grid row r is also row r of the logic, counted from 1.
    PreparaGriglia(*griglia_, n + 1, 3);
    ScriveCella(logica_.Intestazione(), 0, 0, *griglia_);
    ScriveCella(QStringLiteral("Min"), 0, 1, *griglia_);
    ScriveCella(QStringLiteral("Max"), 0, 2, *griglia_);
    for (int r = 1; r <= n; ++r) {
        ScriveCella(logica_.TestoRiga(r), r, 0, *griglia_);
        ScriveCella(logica_.TestoFattore(r, 1), r, 1, *griglia_);
        ScriveCella(logica_.TestoFattore(r, 2), r, 2, *griglia_);
    }
    griglia_->setColumnWidth(0, 2600 / TwipsPerPixel);
    // Each factor column gets half of the label's 160 pixels, so the two together are as wide as
    // the heading.
    const int meta = lblLoadFactors_->width() / 2;
    griglia_->setColumnWidth(1, meta);
    griglia_->setColumnWidth(2, meta);
    for (int r = 0; r <= n; ++r) {
        griglia_->item(r, 0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        griglia_->item(r, 1)->setTextAlignment(Qt::AlignCenter);
        griglia_->item(r, 2)->setTextAlignment(Qt::AlignCenter);
    }
    if (n > 0) griglia_->setCurrentCell(1, 1);
}

void FrmInviluppo::CmdOKClick() {
    // An edit still open goes into its cell first.
    editor_->FineModificaCellaNumero();
    // The logic gets a reader instead of a copy of the cells, so the grid must still hold its
    // texts during this call.
    logica_.CreaInviluppo([this](int r, int c) { return LeggeTestoCella(r, c, *griglia_); });
    esito_ = Esito::Creato;
    accept();
}

void FrmInviluppo::CmdDeleteClick() {
    // With an answer other than OK the dialog stays open and nothing has changed.
    if (MsgBox(QStringLiteral("Are you shure?"), vbOKCancel) != vbOK) return;
    logica_.Elimina();
    esito_ = Esito::Eliminato;
    accept();
}

} // namespace brumak
