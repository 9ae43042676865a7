/*
 * Shows either a plain text listing or a table of one element's results, the choice being made
 * once in the constructor. In the table role a tab fills the element list, the chosen element and
 * option select the data, and ClickElemento redraws the grid from what LogicaEcho returns. Only
 * the widgets of the chosen role are created, so the methods test the role or the text box before
 * touching them. Picking elements in the model is switched on at the first show and off again in
 * done.
 */
#include "results/FrmEcho.h"
#include "results/CorniceFinestra.h"
#include "results/Griglia.h"

#include "model/Modello.h"
#include "model/ModoSelezione.h"
#include "common/Shell.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace brumak {

namespace {
constexpr int TwipsPerPixel = 15;
}

// The role is compared with RuoloLista exactly; whatever else is passed gives the table, whose
// title replaces mCaption.
FrmEcho::FrmEcho(const QString& TipoVisualizzazione, const QString& mCaption, QWidget* parent)
    : QDialog(parent), lista_(TipoVisualizzazione == QLatin1String(RuoloLista)) {
    setObjectName(QStringLiteral("frmEcho"));
    setWindowTitle(mCaption);
    auto* l = new QVBoxLayout(this);
    if (lista_) {
        txtEcho_ = new QPlainTextEdit(this);
        txtEcho_->setObjectName(QStringLiteral("txtEcho"));
        txtEcho_->setLineWrapMode(QPlainTextEdit::NoWrap);
        QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setPointSizeF(8.25);
        txtEcho_->setFont(f);
        l->addWidget(txtEcho_);
        resize(9390 / TwipsPerPixel, 6000 / TwipsPerPixel);
        // Leaves the tab, combo, option and grid pointers null: in this role nothing may call
        // ClickTab or ClickElemento.
        return;
    }
    setWindowTitle(QString::fromLatin1(TitoloListaPlastica));
    setWindowFlag(Qt::Tool);
    CorniceFissa(*this);
    tab_ = new QTabBar(this);
    tab_->setObjectName(QStringLiteral("TabStripPL"));
    tab_->addTab(QStringLiteral("Truss"));
    tab_->addTab(QStringLiteral("Beam"));
    l->addWidget(tab_);
    frameDates_ = new QWidget(this);
    frameDates_->setObjectName(QStringLiteral("FrameDates"));
    auto* v = new QVBoxLayout(frameDates_);
    v->addWidget(new QLabel(QStringLiteral("Element n."), frameDates_));
    cmbElem_ = new QComboBox(frameDates_);
    cmbElem_->setObjectName(QStringLiteral("cmbElem"));
    v->addWidget(cmbElem_);
    gruppo_ = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        opt_[i] = new QRadioButton(frameDates_);
        opt_[i]->setObjectName(QStringLiteral("optHinges_") + QString::number(i));
        gruppo_->addButton(opt_[i], i);
        v->addWidget(opt_[i]);
    }
    opt_[0]->setChecked(true);
    griglia_ = new QTableWidget(frameDates_);
    griglia_->setObjectName(QStringLiteral("ElemGrid"));
    griglia_->verticalHeader()->hide();
    griglia_->horizontalHeader()->hide();
    griglia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TabEsceDallaGriglia(*griglia_);
    v->addWidget(griglia_);
    l->addWidget(frameDates_);
    ContenutoScorrevole(*this);
    resize(4335 / TwipsPerPixel, 5970 / TwipsPerPixel);

    // Both this signal and idClicked below come only from the user, not from changes made in code,
    // which is why ClickTab and AggiornaEcho call ClickElemento themselves.
    connect(cmbElem_, &QComboBox::activated, this, [this](int) { ClickElemento(); });
    connect(gruppo_, &QButtonGroup::idClicked, this, [this](int id) {
        logica_.opzione = id;
        ClickElemento();
    });
    connect(tab_, &QTabBar::currentChanged, this, [this](int t) { ClickTab(t); });
    // Called directly because tab 0 is already current and no change signal would come. If that
    // leaves no elements, moving to tab 1 does emit the signal and so fills the list with beams.
    ClickTab(0);
    if (logica_.nElementi == 0) tab_->setCurrentIndex(1);
}

void FrmEcho::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Element picking starts when the listing is shown, after the tool window
    // it replaces has been unloaded (and has released the picking buttons).
    if (lista_ || caricata_) return;
    // Set so that hiding and showing the window again does not start the picking a second time.
    caricata_ = true;
    ImpostaSelezioneNodoOBeam(true, QStringLiteral("ELE"));
}

FrmEcho::~FrmEcho() = default;

bool FrmEcho::FileVisualizza(const QString& NomeFil) {
    QFile f(NomeFil);
    if (!f.open(QIODevice::ReadOnly)) return false;
    ImpostaTesto(LogicaEcho::TestoVisualizzato(f.readAll()));
    return true;
}

// Does nothing in the table role, which has no text box.
void FrmEcho::ImpostaTesto(const QString& testo) {
    if (txtEcho_) txtEcho_->setPlainText(testo);
}

QString FrmEcho::Testo() const { return txtEcho_ ? txtEcho_->toPlainText() : QString(); }

// Tab 0 is trusses, any other beams. The list is emptied first because addItems appends; the
// option chosen stays as it was, only its caption changes.
void FrmEcho::ClickTab(int tab) {
    const bool truss = tab == 0;
    cmbElem_->clear();
    cmbElem_->addItems(logica_.RiempieComboElementi(truss ? 1 : 0));
    const QStringList didascalie = LogicaEcho::DidascalieOpzioni(truss);
    for (int i = 0; i < 3; ++i) opt_[i]->setText(didascalie[i]);
    cmbElem_->setCurrentIndex(0);
    ClickElemento();
}

void FrmEcho::ClickElemento() {
    const QString voce = cmbElem_->currentText();
    // An entry "-" or an empty list means there is no element to show, so the options and the grid
    // are hidden and nothing is computed.
    const bool mostra = voce != QStringLiteral("-") && !voce.isEmpty();
    for (auto* o : opt_) o->setVisible(mostra);
    griglia_->setVisible(mostra);
    if (!mostra) return;
    const auto g = logica_.GrigliaPlastica(voce.toInt(), tab_->currentIndex() == 0);
    // The size is set before the items, since a cell must exist to receive one. The first row
    // gives the number of columns, so the other rows must not be longer. The table owns the items
    // and deletes those they replace.
    griglia_->setRowCount(static_cast<int>(g.size()));
    griglia_->setColumnCount(g.empty() ? 0 : static_cast<int>(g[0].size()));
    for (int r = 0; r < static_cast<int>(g.size()); ++r)
        for (int c = 0; c < g[static_cast<std::size_t>(r)].size(); ++c) {
            auto* item = new QTableWidgetItem(g[static_cast<std::size_t>(r)][c]);
            item->setTextAlignment(Qt::AlignCenter);
            griglia_->setItem(r, c, item);
        }
    // Column 0 one share, every other column two, of the width left beside
    // the vertical scroll bar (280 twips).
    const int colonne = griglia_->columnCount();
    // With 3 columns, 3680 / 15 gives 245 pixels, split into 5 shares of 49: column 0 gets 49, the
    // others 98 each. The inner maximum avoids a divisor of -1 when there are no columns.
    const int quota = std::max(1, (3960 - 280) / TwipsPerPixel / std::max(1, 2 * colonne - 1));
    for (int c = 0; c < colonne; ++c) griglia_->setColumnWidth(c, c == 0 ? quota : 2 * quota);
}

void FrmEcho::AggiornaEcho() {
    if (!lista_ && ElementoCorrente()) {
        // The whole text has to match, so element 1 does not find 12. An element not in this tab's
        // list leaves the one shown as it is.
        const int i = cmbElem_->findText(QString::number(ElementoCorrente()->iElemento));
        if (i >= 0) {
            cmbElem_->setCurrentIndex(i);
            ClickElemento();
        }
    }
    // The pick is dropped whether or not it was found, so that it does not remain current after
    // being handled.
    AnnullaNodoElementoCorrente();
}

// Accepting, rejecting and closing the dialog all end here, so this is where picking is stopped
// and the toolbar button that goes with the listing is reset, before the base class hides the
// window.
void FrmEcho::done(int esito) {
    ImpostaSelezioneNodoOBeam(false, QStringLiteral("ELE"));
    Shell().ImpostaPulsante(QStringLiteral("ToolbarUp"), QStringLiteral("PlList"), 0);
    QDialog::done(esito);
}

// The dialog lives on the stack: exec returns only when the user closes it, and the window is
// destroyed on return.
void FrmEcho::MostraLista(const QString& caption, const QString& testo, QWidget* parent) {
    FrmEcho f(QString::fromLatin1(RuoloLista), caption, parent);
    f.ImpostaTesto(testo);
    f.exec();
}

} // namespace brumak
