/*
 * Edits a table of factors with load cases down the rows and load combinations across the columns.
 * The constructor loads logica_, sizes the grid from its counts and then copies the factors in;
 * from there on the grid holds what the user types. OK ends the open cell edit and lets logica_
 * read the cells back through a callback, while Cancel closes without doing so.
 */
#include "results/FrmIncrements.h"

#include "common/Messaggi.h"
#include "results/Griglia.h"
#include "results/TastiDialogo.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace brumak {

namespace {
constexpr int TwipsPerPixel = 15;
}

FrmIncrements::FrmIncrements(QWidget* genitore) : QDialog(genitore) {
    setObjectName(QStringLiteral("frmIncrements"));
    setWindowTitle(QStringLiteral("Load Combinations"));
    new TastiDialogo(this, false);

    auto* h = new QHBoxLayout(this);
    griglia_ = new QTableWidget(this);
    griglia_->setObjectName(QStringLiteral("FlexGrid_0"));
    h->addWidget(griglia_, 1);
    auto* colonna = new QVBoxLayout;
    // The first text is the object name that Bottone searches for; a name changed here alone would
    // make it return null.
    const char* bottoni[][2] = {{"cmdAdd", "&Add"},
                                {"cmdInsert", "&Insert"},
                                {"cmdDelete", "&Delete"},
                                {"cmdOK", "&OK"},
                                {"cmdCancel", "&Cancel"}};
    for (const auto& b : bottoni) {
        auto* p = new QPushButton(QString::fromLatin1(b[1]), this);
        p->setObjectName(QString::fromLatin1(b[0]));
        p->setAutoDefault(false);
        colonna->addWidget(p);
    }
    colonna->addStretch();
    h->addLayout(colonna);

    // Down each column, then to the next one, then to "&Add".
    editor_ = new EditorGriglia(griglia_, true, Bottone(QStringLiteral("cmdAdd")));
    editor_->Casella()->setStyleSheet(QStringLiteral("background-color: #FFC0C0"));

    // Must precede DimensionaMsFlex, which takes the row and column counts from logica_.
    logica_.Carica();
    DimensionaMsFlex();
    // Case r sits in grid row r + 1 and combination c in column c: with 3 cases the grid has 5
    // rows and the factors fill rows 2 to 4.
    for (int r = 1; r <= logica_.CasiCarico(); ++r)
        for (int c = 1; c <= logica_.Combinazioni(); ++c) ScriveCella(logica_.TestoFattore(r, c), r + 1, c, *griglia_);

    connect(Bottone(QStringLiteral("cmdAdd")), &QPushButton::clicked, this, &FrmIncrements::CmdAddClick);
    connect(Bottone(QStringLiteral("cmdInsert")), &QPushButton::clicked, this, &FrmIncrements::DaImplementare);
    connect(Bottone(QStringLiteral("cmdDelete")), &QPushButton::clicked, this, &FrmIncrements::DaImplementare);
    connect(Bottone(QStringLiteral("cmdOK")), &QPushButton::clicked, this, &FrmIncrements::CmdOKClick);
    connect(Bottone(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 360);
}

QPushButton* FrmIncrements::Bottone(const QString& nome) const { return findChild<QPushButton*>(nome); }

void FrmIncrements::DimensionaMsFlex() {
    PreparaGriglia(*griglia_, logica_.CasiCarico() + 2, 1);
    ScriveCella(QStringLiteral("Load cases"), 0, 0, *griglia_);
    for (int r = 1; r <= logica_.CasiCarico(); ++r) ScriveCella(logica_.NomeCaso(r), r + 1, 0, *griglia_);
    // Integer division: 1400 / 15 gives 93 pixels.
    griglia_->setColumnWidth(0, 1400 / TwipsPerPixel);
    for (int r = 0; r < griglia_->rowCount(); ++r) {
        // Writing the text back gives a cell that was never filled, such as row 1, an item;
        // without one the next line would dereference null.
        ScriveCella(LeggeTestoCella(r, 0, *griglia_), r, 0, *griglia_);
        griglia_->item(r, 0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (int c = 1; c <= logica_.Combinazioni(); ++c) AggiungiColonnaCombinazione(c);
}

void FrmIncrements::AggiungiColonnaCombinazione(int c) {
    // The new column goes at the end. The grid starts with column 0 alone, so combination c lands
    // in column c as long as combinations are added in order from 1.
    const int col = griglia_->columnCount();
    griglia_->setColumnCount(col + 1);
    ScriveCella(QString::number(c), 0, col, *griglia_);
    for (int r = 0; r < griglia_->rowCount(); ++r) {
        ScriveCella(LeggeTestoCella(r, col, *griglia_), r, col, *griglia_);
        griglia_->item(r, col)->setTextAlignment(Qt::AlignCenter);
    }
}

void FrmIncrements::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // An empty table returns before the flag is set, so a later showing can still start the edit.
    if (attivata_ || logica_.Combinazioni() == 0 || logica_.CasiCarico() == 0) return;
    attivata_ = true;
    // Lets the pending layout and paint events run first, so the edit starts on a grid in its
    // final place.
    QCoreApplication::processEvents();
    griglia_->setCurrentCell(2, 1);
    editor_->IniziaModificaCella(0);
}

// Only a column is appended; nothing is reloaded from logica_, so factors already typed stay.
void FrmIncrements::CmdAddClick() { AggiungiColonnaCombinazione(logica_.Aggiungi()); }

void FrmIncrements::DaImplementare() { MsgBox(QStringLiteral("da implementare"), vbOKOnly); }

void FrmIncrements::CmdOKClick() {
    // Must come before the cells are read, or the factor still being typed would be missed.
    editor_->FineModificaCellaNumero();
    // Indices count from 1: case 3 of combination 2 is read from row 4, column 2. A position
    // outside the grid gives an empty text.
    logica_.Conferma([this](int r, int c) {
        return r + 1 < griglia_->rowCount() && c < griglia_->columnCount() ? LeggeTestoCella(r + 1, c, *griglia_)
                                                                           : QString();
    });
    accept();
}

} // namespace brumak
