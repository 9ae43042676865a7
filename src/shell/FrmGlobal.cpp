/*
 * Shows one of three pages in a tool window: load cases, model units or element groups. The first
 * two collect changes and write them to the model in cmdOK, load cases through the working copy
 * lavoro_ and units through a SceltaUnita read from the radio buttons. The Groups page has no OK,
 * and its list and buttons act on the shared group collection at once. The flag riempiendo_ marks
 * list changes made by the code, so that handlers do not take them for the user's. Scarica
 * restores the selection mode saved at opening, whichever way the window ends.
 */
#include "shell/FrmGlobal.h"
#include "results/CorniceFinestra.h"
#include "shell/FiltroTastiFinestra.h"

#include "common/Messaggi.h"
#include "model/FinestreModello.h"
#include "model/GruppoElementi.h"
#include "model/ModoSelezione.h"
#include "model/StatoModello.h"
#include "model/UndoModello.h"
#include "results/TastiDialogo.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmInfor.h"
#include "results/PosizioneFinestra.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace brumak {

namespace {
QPushButton* Pulsante(const QString& testo, const QString& nome, QWidget* genitore) {
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(nome);
    // Otherwise Enter in a text box could press one of these buttons through the dialog.
    b->setAutoDefault(false);
    return b;
}
} // namespace

FrmGlobal::FrmGlobal(int tipo, QWidget* parent) : QDialog(parent), tipo_(tipo) {
    setObjectName(QStringLiteral("frmGlobal"));
    CorniceSenzaPulsanti(*this);
    setWindowTitle(QStringLiteral("Model Units"));
    auto* lay = new QVBoxLayout(this);
    // Must come before the page is built, because CreaGruppi sets a selection mode of its own.
    SalvaRipristinaModoSelezione();
    switch (tipo_) {
    case PaginaLoadCases:
        setWindowTitle(QStringLiteral("Load Cases"));
        lay->addWidget(CreaLoadCases());
        break;
    case PaginaUnita:
        setWindowTitle(QStringLiteral("Model Units"));
        lay->addWidget(CreaUnita());
        break;
    default:
        // An unknown tipo is turned into the Groups page, so cmdOK and ModelloSostituito can rely
        // on tipo_ naming the page that was built.
        tipo_ = PaginaGruppi;
        setWindowTitle(QStringLiteral("Groups"));
        lay->addWidget(CreaGruppi());
        break;
    }
    new TastiDialogo(this, false);
    // The window sees F3 and Ctrl+Z before its controls (a text box would
    // take Ctrl+Z as its own undo).
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    adjustSize();
    setFixedSize(sizeHint());
    // Centred last, when the final size is known.
    if (parent) CentraFinestra(*this, parent);
}

// Covers a window deleted without a close event; Scarica itself ignores a second call.
FrmGlobal::~FrmGlobal() { Scarica(); }

// ---------------------------------------------------------------- Load Cases page

QWidget* FrmGlobal::CreaLoadCases() {
    // New, deleted and renamed cases and typed accelerations are held here until ApplicaLoadCases,
    // so Cancel only has to close the window.
    lavoro_ = std::make_unique<CasiDiLavoro>();
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("FrameForm0"));
    auto* g = new QGridLayout(frame);
    lstLoadCases = new QListWidget(frame);
    lstLoadCases->setObjectName(QStringLiteral("lstLoadCases"));
    lstLoadCases->setToolTip(QStringLiteral("Double click to edit"));
    g->addWidget(lstLoadCases, 0, 0, 3, 1);

    auto* acc = new QGroupBox(QStringLiteral("Linear accelerations load case       "), frame);
    acc->setObjectName(QStringLiteral("Frame2"));
    auto* ga = new QGridLayout(acc);
    lblMassFct = new QLabel(acc);
    lblMassFct->setObjectName(QStringLiteral("lblMassFct"));
    QFont grassetto = lblMassFct->font();
    grassetto.setBold(true);
    lblMassFct->setFont(grassetto);
    ga->addWidget(lblMassFct, 0, 0, 1, 3);
    const char* direzioni[] = {"Direction X", "Direction Y"};
    for (int i = 0; i < 2; ++i) {
        ga->addWidget(new QLabel(QString::fromLatin1(direzioni[i]), acc), 1 + i, 0);
        txtMassFct[static_cast<std::size_t>(i)] = new QLineEdit(acc);
        txtMassFct[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("txtMassFct%1").arg(i));
        txtMassFct[static_cast<std::size_t>(i)]->installEventFilter(this);
        ga->addWidget(txtMassFct[static_cast<std::size_t>(i)], 1 + i, 1);
        auto* unita = new QLabel(QStringLiteral("m/s²"), acc);
        unita->setObjectName(QStringLiteral("lblUnitsAcc"));
        ga->addWidget(unita, 1 + i, 2);
    }
    g->addWidget(acc, 0, 1, 1, 2);

    cmdNewLoad = Pulsante(QStringLiteral("&New"), QStringLiteral("cmdNewLoad"), frame);
    cmdDeleteLoad = Pulsante(QStringLiteral("&Delete"), QStringLiteral("cmdDeleteLoad"), frame);
    cmdCopyLoad = Pulsante(QStringLiteral("&Copy"), QStringLiteral("cmdCopyLoad"), frame);
    auto* tasti = new QHBoxLayout;
    for (QPushButton* b : {cmdNewLoad, cmdDeleteLoad, cmdCopyLoad}) tasti->addWidget(b);
    g->addLayout(tasti, 1, 1, 1, 2);
    cmdOKPulsanti[1] = Pulsante(QStringLiteral("OK"), QStringLiteral("cmdOK1"), frame);
    cmdCancelPulsanti[1] = Pulsante(QStringLiteral("Cancel"), QStringLiteral("cmdCancel1"), frame);
    g->addWidget(cmdOKPulsanti[1], 2, 1);
    g->addWidget(cmdCancelPulsanti[1], 2, 2);

    connect(lstLoadCases, &QListWidget::currentRowChanged, this, [this](int r) {
        // currentRowChanged also fires when the code clears or fills the list. Handling it then
        // would store the box texts under a case they do not belong to.
        if (!riempiendo_) lstLoadCasesClick(r);
    });
    connect(lstLoadCases, &QListWidget::itemDoubleClicked, this, [this] { lstLoadCasesDblClick(); });
    connect(cmdNewLoad, &QPushButton::clicked, this, [this] { cmdNewLoadClick(); });
    connect(cmdDeleteLoad, &QPushButton::clicked, this, [this] { cmdDeleteLoadClick(); });
    connect(cmdCopyLoad, &QPushButton::clicked, this, [this] { cmdCopyLoadClick(); });
    connect(cmdOKPulsanti[1], &QPushButton::clicked, this, [this] { cmdOK(1); });
    connect(cmdCancelPulsanti[1], &QPushButton::clicked, this, [this] { cmdCancel(1); });

    RiempiListaLoadCases();
    return frame;
}

void FrmGlobal::RiempiListaLoadCases() {
    {
        // During the refill mostrato_ still holds the old number. After deleting case 2 of 3,
        // number 2 is the former case 3, and an unguarded row change would write the deleted
        // case's boxes into it.
        const QScopedValueRollback<bool> r(riempiendo_, true);
        lstLoadCases->clear();
        lstLoadCases->addItems(lavoro_->Voci());
        if (lstLoadCases->count() > 0) lstLoadCases->setCurrentRow(0);
    }
    // Called directly since the row signal was ignored above. An empty list shows case 0, which
    // means none.
    MostraCaso(lavoro_->Count() > 0 ? 1 : 0);
}

// Records in mostrato_ which case the boxes belong to; MemorizzaBoxes relies on it. For a number
// outside 1..Count the label changes but the boxes keep their texts.
void FrmGlobal::MostraCaso(int k) {
    mostrato_ = k;
    lblMassFct->setText(QString::number(k));
    if (k < 1 || k > lavoro_->Count()) return;
    txtMassFct[0]->setText(CasiDiLavoro::TestoAccelerazione((*lavoro_)(k).accX));
    txtMassFct[1]->setText(CasiDiLavoro::TestoAccelerazione((*lavoro_)(k).accY));
}

void FrmGlobal::MemorizzaBoxes() {
    // The target is mostrato_, not the list's current row: when the row signal arrives the list
    // has already moved on, while the boxes still hold the case left behind.
    lavoro_->ImpostaAccelerazioni(mostrato_, txtMassFct[0]->text(), txtMassFct[1]->text());
}

void FrmGlobal::lstLoadCasesClick(int riga) {
    // Store first, then show: MostraCaso overwrites both the boxes and mostrato_. Rows count from
    // 0 and cases from 1, so row 2 shows case 3.
    MemorizzaBoxes();
    MostraCaso(riga + 1);
}

void FrmGlobal::lstLoadCasesDblClick() {
    const int k = lstLoadCases->currentRow() + 1;
    // Without a current row the list gives -1, hence k = 0.
    if (k < 1) return;
    // The window is out of sight while the name is asked and comes back whatever the answer.
    hide();
    const std::optional<QString> nome =
        InputBox(QStringLiteral("Case name"), QStringLiteral("Edit Case Name"), (*lavoro_)(k).nome);
    show();
    if (!nome) return;
    // The row text is taken again from the working copy, and only if the rename was accepted.
    if (lavoro_->Rinomina(k, *nome)) lstLoadCases->item(k - 1)->setText(lavoro_->Voce(k));
}

void FrmGlobal::cmdNewLoadClick() {
    const int n = lavoro_->Nuovo();
    {
        const QScopedValueRollback<bool> r(riempiendo_, true);
        lstLoadCases->addItem(lavoro_->Voce(n));
    }
    // Left outside the guard on purpose: the row change runs lstLoadCasesClick, which stores the
    // boxes of the case shown so far and then shows the new one. With 2 cases before, n is 3 and
    // the row is 2.
    lstLoadCases->setCurrentRow(n - 1);
}

void FrmGlobal::cmdDeleteLoadClick() {
    const int k = lstLoadCases->currentRow() + 1;
    // A deletion that is not allowed ends here, before the user is asked to confirm.
    if (!lavoro_->ControllaCancellazione(k)) return;
    const auto visibile = FuoriMentreChiede(this);
    if (MessaggioSopraForm(visibile, QStringLiteral("Are you shure?"), vbOKCancel) != vbOK) return;
    lavoro_->Cancella(k);
    // The boxes held the deleted case, so their texts are dropped and not stored; the list starts
    // again from its first case.
    RiempiListaLoadCases();
}

void FrmGlobal::cmdCopyLoadClick() {
    if (mostrato_ < 1) return;
    hide();
    {
        FrmInfor copia(FrmInfor::CopiaLoadCase, parentWidget());
        // The copy window gives its answer through this pointer to the member, which therefore
        // outlives it.
        copia.iLoadCopy = &iLoadCopy;
        copia.txtiLoadCopy->setText(QStringLiteral("1"));
        // Reset just before the window runs, so a value other than 0 afterwards is an answer from
        // the user, and 0 means there is nothing to copy.
        iLoadCopy = 0;
        copia.exec();
    }
    show();
    if (iLoadCopy == 0) return;
    if (lavoro_->Copia(iLoadCopy, mostrato_) && Ridisegna) Ridisegna();
}

void FrmGlobal::ApplicaLoadCases() {
    // The undo state is taken before anything is applied, so that Undo returns to the cases as
    // they were.
    SalvaUndo();
    // Box texts are otherwise stored only when the row changes, so the last edits would be lost
    // without this call.
    MemorizzaBoxes();
    // Results held were computed for the cases as they were: with cases
    // removed or added they would be shown under other cases' names.
    const bool cambiati = !lavoro_->Cancellazioni().empty() || lavoro_->Count() != Stato().nLoadCases;
    lavoro_->Applica();
    if (cambiati && RisultatiAttivi()) FinestreModello().AbilitaRisultati(false);
    FinestreModello().RiempiComboLoadCases();
}

// ---------------------------------------------------------------- Units page

QWidget* FrmGlobal::CreaUnita() {
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("FrameForm1"));
    auto* g = new QGridLayout(frame);
    const char* titoli[] = {"Length", "Modulus/Stress", "Mass", "Force", "Area - Inertia"};
    const char* nomi[] = {"optLeng", "optStress", "optMass", "optForce", "optArea"};
    for (int f = 0; f < 5; ++f) {
        auto* box = new QGroupBox(QString::fromLatin1(titoli[f]), frame);
        auto* v = new QVBoxLayout(box);
        for (int i = 0; i < 3; ++i) {
            QString testo = QString::fromLatin1(DidascalieUnita()[static_cast<std::size_t>(f)][static_cast<std::size_t>(i)]);
            // The fifth family serves two quantities with one choice, so a caption m is shown as
            // m², m⁴.
            auto* o = new QRadioButton(f == 4 ? testo + QStringLiteral("², ") + testo + QStringLiteral("⁴") : testo, box);
            o->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(nomi[f])).arg(i));
            optUnita[static_cast<std::size_t>(f)][static_cast<std::size_t>(i)] = o;
            v->addWidget(o);
        }
        // Three boxes to a row: f = 4 lands in row 1, column 1, which leaves column 2 for the
        // fixed units below.
        g->addWidget(box, f / 3, f % 3);
    }
    auto* altre = new QGroupBox(QStringLiteral("Other Units"), frame);
    auto* va = new QVBoxLayout(altre);
    va->addWidget(new QLabel(QStringLiteral("Temperature:  °C"), altre));
    va->addWidget(new QLabel(QStringLiteral("Density: kg/m³"), altre));
    g->addWidget(altre, 1, 2);

    chkNoUnits = new QCheckBox(QStringLiteral("No Units"), frame);
    chkNoUnits->setObjectName(QStringLiteral("chkNoUnits"));
    cmdSI = Pulsante(QStringLiteral("SI"), QStringLiteral("cmdSI"), frame);
    cmdSI->setToolTip(QStringLiteral("Sistema Internazionale"));
    cmdOKPulsanti[0] = Pulsante(QStringLiteral("&OK"), QStringLiteral("cmdOK0"), frame);
    cmdCancelPulsanti[0] = Pulsante(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel0"), frame);
    auto* tasti = new QHBoxLayout;
    tasti->addWidget(chkNoUnits);
    tasti->addWidget(cmdSI);
    tasti->addStretch();
    tasti->addWidget(cmdOKPulsanti[0]);
    tasti->addWidget(cmdCancelPulsanti[0]);
    g->addLayout(tasti, 2, 0, 1, 3);

    // The page opens on the units in use. Each group box is the parent of its own three buttons,
    // so checking one clears only its neighbours.
    const SceltaUnita scelta = SceltaDaUnitaCorrenti();
    for (int f = 0; f < 5; ++f)
        optUnita[static_cast<std::size_t>(f)][static_cast<std::size_t>(scelta.indice[static_cast<std::size_t>(f)])]->setChecked(true);
    chkNoUnits->setChecked(scelta.noUnits);
    AbilitaOpzioniUnita(!scelta.noUnits);

    connect(chkNoUnits, &QCheckBox::clicked, this, [this] { chkNoUnitsClick(); });
    connect(cmdSI, &QPushButton::clicked, this, [this] { cmdSIClick(); });
    connect(cmdOKPulsanti[0], &QPushButton::clicked, this, [this] { cmdOK(0); });
    connect(cmdCancelPulsanti[0], &QPushButton::clicked, this, [this] { cmdCancel(0); });
    return frame;
}

void FrmGlobal::AbilitaOpzioniUnita(bool abilita) {
    for (auto& frame : optUnita)
        for (QRadioButton* o : frame) o->setEnabled(abilita);
}

void FrmGlobal::ScegliSI() {
    // The first option of each family makes up the SI choice.
    for (auto& frame : optUnita) frame[0]->setChecked(true);
}

void FrmGlobal::chkNoUnitsClick() {
    // The box decides on OK; Cancel leaves the units as they were.
    const bool senza = chkNoUnits->isChecked();
    // Taking the tick away starts again from SI, not from the options that were checked before it
    // was set.
    if (!senza) ScegliSI();
    AbilitaOpzioniUnita(!senza);
}

void FrmGlobal::cmdSIClick() { ScegliSI(); }

// ---------------------------------------------------------------- Groups page

QWidget* FrmGlobal::CreaGruppi() {
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("FrameForm2"));
    auto* g = new QGridLayout(frame);
    ListView1 = new QListWidget(frame);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    g->addWidget(ListView1, 0, 0, 6, 1);
    chkAllElements = new QCheckBox(QStringLiteral("View All Elements"), frame);
    chkAllElements->setObjectName(QStringLiteral("chkAllElements"));
    g->addWidget(chkAllElements, 6, 0);
    const char* didascalie[] = {"&Toggle", "&New", "&Assign", "&Delete", "&Redraw F3"};
    for (int i = 0; i < 5; ++i) {
        cmdGroupPulsanti[static_cast<std::size_t>(i)] =
            Pulsante(QString::fromLatin1(didascalie[i]), QStringLiteral("cmdGroup%1").arg(i), frame);
        g->addWidget(cmdGroupPulsanti[static_cast<std::size_t>(i)], i, 1);
        connect(cmdGroupPulsanti[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdGroup(i); });
    }

    // The list is read from the collection, so the collection has to exist first.
    InizializzaGruppi();
    RiempiListaGruppi();
    // The mode in force before was saved by the constructor and is put back by Scarica.
    ImpostaModoSelezione(QStringLiteral("E"));

    connect(chkAllElements, &QCheckBox::toggled, this, [this](bool on) {
        // Group 1 is not in the list: this check box stands for it.
        if (!riempiendo_ && Gruppi()) Gruppi()->Item(1)->Checked = on;
    });
    connect(ListView1, &QListWidget::itemChanged, this, [this](QListWidgetItem* voce) {
        // itemChanged reports ticks and edited names alike, and also changes made by the code,
        // which are skipped here.
        if (riempiendo_ || !Gruppi()) return;
        // The list starts at group 2, so row 0 is group 2 and row 3 is group 5.
        const int gruppo = ListView1->row(voce) + 2;
        if (gruppo < 2 || gruppo > Gruppi()->Count()) return;
        GruppoElementi& gr = *Gruppi()->Item(gruppo);
        gr.Checked = voce->checkState() == Qt::Checked;
        // A refused name is replaced by the group's own. The guard is needed because setText emits
        // itemChanged again.
        if (voce->text() != gr.Nome && !RinominaGruppo(gruppo, voce->text())) {
            const QScopedValueRollback<bool> r(riempiendo_, true);
            voce->setText(gr.Nome);
        }
    });
    return frame;
}

void FrmGlobal::RiempiListaGruppi() {
    // Set before clear and kept to the end, so neither the check box nor the new rows write back
    // into the groups they are read from.
    const QScopedValueRollback<bool> r(riempiendo_, true);
    ListView1->clear();
    const auto& gruppi = Gruppi();
    if (!gruppi) return;
    chkAllElements->setChecked(gruppi->Item(1)->Checked);
    for (int i = 2; i <= gruppi->Count(); ++i) {
        auto* voce = new QListWidgetItem(gruppi->Item(i)->Nome, ListView1);
        voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        voce->setCheckState(gruppi->Item(i)->Checked ? Qt::Checked : Qt::Unchecked);
    }
}

// Gives the group number, 2 or more, or 0 when no row is selected.
int FrmGlobal::GruppoSelezionato() const {
    const QList<QListWidgetItem*> sel = ListView1->selectedItems();
    return sel.isEmpty() ? 0 : ListView1->row(sel.front()) + 2;
}

void FrmGlobal::cmdGroup(int indice) {
    if (!Gruppi()) InizializzaGruppi();
    const int g = GruppoSelezionato();
    switch (indice) {
    case 0: // Toggle
        // With no row selected, Toggle acts on the check box of group 1. In both cases only the
        // control is changed here; its signal carries the new state to the group.
        if (g == 0) {
            chkAllElements->setChecked(!chkAllElements->isChecked());
        } else {
            QListWidgetItem* voce = ListView1->item(g - 2);
            voce->setCheckState(voce->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
        break;
    case 1: { // New
        const int n = NuovoGruppo();
        {
            // Adding and ticking the row emits itemChanged, which must not be taken for an edit by
            // the user.
            const QScopedValueRollback<bool> r(riempiendo_, true);
            auto* voce = new QListWidgetItem(Gruppi()->Item(n)->Nome, ListView1);
            voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
            voce->setCheckState(Qt::Checked);
        }
        ListView1->setCurrentRow(n - 2);
        ListView1->item(n - 2)->setSelected(true);
        break;
    }
    case 2: // Assign
        // Assign and Delete need a selected row and do nothing without one.
        if (g == 0) return;
        AssegnaGruppo(g, this);
        break;
    case 3: // Delete
        if (g == 0) return;
        EliminaGruppo(g);
        // Rows are translated into groups by position, so the list is rebuilt to match the
        // collection after the deletion.
        RiempiListaGruppi();
        break;
    case 4: // Redraw
        FinestreModello().ZoomF3();
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- OK, Cancel, closing, keys

void FrmGlobal::cmdOK(int indice) {
    // The button index and the page must agree: 1 belongs to Load Cases, 0 to Units. Any other
    // pair just closes the window.
    if (indice == 1 && tipo_ == PaginaLoadCases) {
        ApplicaLoadCases();
    } else if (indice == 0 && tipo_ == PaginaUnita) {
        SceltaUnita s;
        s.noUnits = chkNoUnits->isChecked();
        for (int f = 0; f < 5; ++f)
            for (int i = 0; i < 3; ++i)
                if (optUnita[static_cast<std::size_t>(f)][static_cast<std::size_t>(i)]->isChecked())
                    s.indice[static_cast<std::size_t>(f)] = i;
        ApplicaUnita(s);
    }
    // Closing runs Scarica, so the status bar is refreshed after the selection mode has been
    // restored.
    close();
    if (AggiornaStatusBar) AggiornaStatusBar();
}

void FrmGlobal::cmdCancel(int) { close(); }

void FrmGlobal::ModelloSostituito() {
    // The working copy of the cases and the unit choices were read from the replaced model, so
    // those pages close without applying. The Groups page holds nothing of its own and is simply
    // filled again.
    if (tipo_ != PaginaGruppi) {
        close();
        return;
    }
    // As when the page opens: the buttons work on a collection that exists.
    InizializzaGruppi();
    RiempiListaGruppi();
}

void FrmGlobal::Scarica() {
    if (scaricato_) return;
    scaricato_ = true;
    SalvaRipristinaModoSelezione(QVariant(QStringLiteral("R")));
    // Clears the registration only if it is this window's, as another tool window may have taken
    // its place.
    if (FormStrumenti() == this) AzzeraFormStrumenti();
}

void FrmGlobal::closeEvent(QCloseEvent* e) {
    // The window may be kept after closing, so cleanup does not wait for the destructor.
    Scarica();
    QDialog::closeEvent(e);
}

bool FrmGlobal::eventFilter(QObject* oggetto, QEvent* evento) {
    // Gives keyPressEvent the first look at keys meant for a child control; a true result keeps
    // them from the control.
    if (FiltroTastiFinestra(oggetto, evento, [this](QKeyEvent* k) { keyPressEvent(k); })) return true;
    return QDialog::eventFilter(oggetto, evento);
}

void FrmGlobal::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F3) {
        TastiComuni(114, 0);
        return;
    }
    if (e->key() == Qt::Key_Z && (e->modifiers() & Qt::ControlModifier)) {
        // The working copy belongs to the model as it was when the window
        // opened: it goes with the window before the model is put back.
        close();
        TastiComuni(90, 2);
        return;
    }
    // Enter and Esc do not bypass the window's own closing.
    switch (e->key()) {
    // QDialog would answer Esc with reject, which hides the window without a close event, and
    // Scarica would not run at that point.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: e->accept(); return;
    default: QDialog::keyPressEvent(e);
    }
}

} // namespace brumak
