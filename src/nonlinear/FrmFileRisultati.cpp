/*
 * Shows the model's result files as a list and either opens one or deletes a selection, the mode
 * being fixed when the window is built. GestioneFileRisultati holds the paths and the line texts;
 * the widgets only mirror them, so a row number in the current list is also the index passed to
 * it. Ticking a box rebuilds both sides through Elenca, and that match must hold before Apri or
 * Elimina uses a row.
 */
#include "nonlinear/FrmFileRisultati.h"

#include "common/Messaggi.h"
#include "common/Shell.h"
#include "model/FinestreModello.h"
#include "model/StatoModello.h"
#include "nonlinear/FrmDrain.h"
#include "results/CorniceFinestra.h"
#include "results/FileRisultati.h"
#include "results/FrmEcho.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace brumak {

// Builds both lists and both action buttons whatever the mode, then shows one list and enables one
// button.
FrmFileRisultati::FrmFileRisultati(int apriRisultati, const QString& percorsoModello, QWidget* genitore)
    : QDialog(genitore), gestione_(percorsoModello) {
    setObjectName(QStringLiteral("frmDrain"));
    setWindowTitle(QStringLiteral("Result Files"));
    CorniceFissa(*this);
    auto* colonna = new QVBoxLayout(this);

    auto* caselle = new QHBoxLayout;
    const char* testi[3] = {"Solutions", "Drain Echo", "Drain Energy"};
    for (int k = 0; k < 3; ++k) {
        chkTipoSolve_[k] = new QCheckBox(QString::fromLatin1(testi[k]), this);
        chkTipoSolve_[k]->setObjectName(QStringLiteral("chkTipoSolve_%1").arg(k));
        caselle->addWidget(chkTipoSolve_[k]);
    }
    colonna->addLayout(caselle);

    for (int k = 0; k < 2; ++k) {
        lista_[k] = new QListWidget(this);
        lista_[k]->setObjectName(QStringLiteral("lstFilesTmp_%1").arg(k));
        lista_[k]->setSelectionMode(k == 0 ? QAbstractItemView::SingleSelection
                                           : QAbstractItemView::ExtendedSelection);
        lista_[k]->setMinimumSize(460, 160);
        // A double click opens the row in either list, even in delete mode, where the Open button
        // is disabled.
        connect(lista_[k], &QListWidget::itemDoubleClicked, this,
                [this, k](QListWidgetItem* it) { Apri(lista_[k]->row(it)); });
        colonna->addWidget(lista_[k]);
    }

    lblAttesa_ = new QLabel(QStringLiteral("Wait reading file"), this);
    lblAttesa_->setObjectName(QStringLiteral("lblWait"));
    lblAttesa_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblAttesa_->hide();

    auto* tasti = new QHBoxLayout;
    tasti->addWidget(lblAttesa_);
    tasti->addStretch();
    cmdOpen_ = new QPushButton(QStringLiteral("&Open"), this);
    cmdOpen_->setObjectName(QStringLiteral("cmdOpen"));
    cmdDelete_ = new QPushButton(QStringLiteral("&Delete"), this);
    cmdDelete_->setObjectName(QStringLiteral("cmdDelete"));
    auto* cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCloseResults"));
    tasti->addWidget(cmdOpen_);
    tasti->addWidget(cmdDelete_);
    tasti->addWidget(cmdCancel);
    colonna->addLayout(tasti);
    ContenutoScorrevole(*this);
    connect(cmdOpen_, &QPushButton::clicked, this, [this] { Apri(RigaScelta()); });
    connect(cmdDelete_, &QPushButton::clicked, this, [this] { Elimina(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Chiudi(); });

    const bool apertura = apriRisultati == -1;
    cmdOpen_->setEnabled(apertura);
    cmdDelete_->setEnabled(!apertura);
    corrente_ = apertura ? 0 : 1;
    lista_[0]->setVisible(apertura);
    lista_[1]->setVisible(!apertura);
    // Sets the default ticks, so it must come before the loop that copies Spunta into the boxes.
    gestione_.ImpostaModo(apertura);
    for (int k = 0; k < 3; ++k) {
        // Ticked before toggled is connected: otherwise each default tick would rebuild the list
        // while later boxes were still unset. The single Elenca after the loop fills it.
        chkTipoSolve_[k]->setChecked(gestione_.Spunta[k]);
        connect(chkTipoSolve_[k], &QCheckBox::toggled, this, [this, k](bool v) {
            gestione_.Spunta[k] = v;
            Elenca();
        });
    }
    Elenca();
}

// The rows are made anew, so a selection does not survive a change of the boxes.
void FrmFileRisultati::Elenca() {
    gestione_.Elenca();
    lista_[0]->clear();
    lista_[1]->clear();
    ListaCorrente()->addItems(gestione_.Righe());
}

// Looks at the selection, not the current row, since a row can be current without being selected.
// Apri turns the -1 into its message.
int FrmFileRisultati::RigaScelta() const {
    const QListWidget* l = ListaCorrente();
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected()) return i;
    return -1;
}

void FrmFileRisultati::Apri(int riga) {
    if (riga < 0 || riga >= gestione_.Percorsi().size()) {
        MsgBox(QStringLiteral("File not selected"), vbCritical);
        return;
    }
    lblAttesa_->show();
    // Lets the wait label be painted before the work below occupies this thread.
    QCoreApplication::processEvents();
    const QString percorso = gestione_.Percorsi().at(riga);
    if (gestione_.CopiaTesto(riga)) {
        // Owned by this window's parent, not by this window, which closes a few lines below;
        // WA_DeleteOnClose frees it when the user closes it.
        auto* echo = new FrmEcho(QStringLiteral("LIST"), QStringLiteral("Echo File Drain"), parentWidget());
        echo->setAttribute(Qt::WA_DeleteOnClose);
        echo->FileVisualizza(percorso);
        echo->show();
    } else {
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, percorso);
        // Tested after the read: results are enabled only when AnalisiFallita is then 0.
        FinestreModello().AbilitaRisultati(Stato().AnalisiFallita == 0);
    }
    // Closes directly, without the reset of ApriRisultati and of the Results button that Chiudi
    // does.
    close();
}

void FrmFileRisultati::Elimina() {
    QList<int> selezionate;
    QListWidget* l = ListaCorrente();
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected()) selezionate.append(i);
    // Takes all the rows in one call, because each deletion shifts the indices after it. The list
    // is then refilled from Righe without reading the disk again, so lines whose file was not
    // deleted stay visible.
    gestione_.Elimina(selezionate);
    l->clear();
    l->addItems(gestione_.Righe());
}

void FrmFileRisultati::Chiudi() {
    FrmDrain::ApriRisultati = 0;
    Shell().ImpostaPulsante(QStringLiteral("ToolbarUp"), QStringLiteral("Results"), 0);
    close();
}

} // namespace brumak
