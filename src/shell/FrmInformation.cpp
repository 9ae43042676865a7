/*
 * Builds the summary dialog in code, fills it from the shared model state and hands the edited
 * text back to that state. The constructor creates the widgets first and loads them last. Both
 * buttons lead to Command1, which tells them apart by index. Edits live only in the two boxes
 * until OK, so Cancel has nothing to undo.
 */
#include "shell/FrmInformation.h"
#include "results/CorniceFinestra.h"
#include "results/TastiDialogo.h"

#include "model/StatoModello.h"
#include "shell/SommarioLogica.h"
#include "results/PosizioneFinestra.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace brumak {

FrmInformation::FrmInformation(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmInformation"));
    setWindowTitle(QStringLiteral("Information"));
    new InvioPulsanti(this);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("File Name:"), this), 0, 0);
    lblFileName = new QLabel(this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    QFont grassetto = lblFileName->font();
    grassetto.setBold(true);
    lblFileName->setFont(grassetto);
    g->addWidget(lblFileName, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Title:"), this), 1, 0);
    txtTitolo = new QLineEdit(this);
    txtTitolo->setObjectName(QStringLiteral("txtSummary1"));
    g->addWidget(txtTitolo, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Comments:"), this), 2, 0, Qt::AlignTop);
    txtCommenti = new QPlainTextEdit(this);
    txtCommenti->setObjectName(QStringLiteral("txtSummary2"));
    txtCommenti->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab goes on to OK and Cancel, as from any box, not into the text.
    txtCommenti->setTabChangesFocus(true);
    txtCommenti->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCommenti->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g->addWidget(txtCommenti, 2, 1);
    auto* tasti = new QHBoxLayout;
    tasti->addStretch();
    const char* didascalie[] = {"&OK", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(didascalie[i]), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // Push buttons in a QDialog are auto-default, so without this Qt would let Enter in the
        // title box press one of them.
        b->setAutoDefault(false);
        Command1Pulsanti[static_cast<std::size_t>(i)] = b;
        // The index is captured by value, since the loop variable is gone when the click comes.
        connect(b, &QPushButton::clicked, this, [this, i] { Command1(i); });
        tasti->addWidget(b);
    }
    g->addLayout(tasti, 3, 0, 1, 2);
    ContenutoScorrevole(*this);
    resize(690, 310);
    CorniceFissa(*this);

    lblFileName->setText(Stato().NomeModello);
    const TestiSommario t = LeggeSommario(Stato().Sommario);
    txtTitolo->setText(t.titolo);
    txtCommenti->setPlainText(t.commenti);
    // Centred on the main window.
    if (parent) CentraFinestra(*this, parent);
}

// Index 0 writes both boxes, and when ScriveSommario returns false the window stays open with the
// text as typed. With index 1 the && stops before the write, so the window just closes.
void FrmInformation::Command1(int indice) {
    if (indice == 0 && !ScriveSommario({txtTitolo->text(), txtCommenti->toPlainText()}, Stato().Sommario)) return;
    close();
}

} // namespace brumak
