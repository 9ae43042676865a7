/*
 * Builds two settings dialogs, each a set of widgets over a logic object held in logica_. The
 * constructor creates the controls, loads the logic object and copies it to the widgets through
 * Mostra. Handlers copy the widgets back before they call the logic, because what the user typed
 * or ticked lives only in the widgets until then. Ok passes the final values on and runs the
 * Ridisegna callback if one is set.
 */
#include "shell/FrmScalaDiagrammi.h"
#include "results/CorniceFinestra.h"

#include "results/TastiDialogo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace brumak {

namespace {

// Hands back the pointer it was given, with its own type, so a widget can be created, named and
// stored in one expression. Ownership stays with the Qt parent.
template <class W> W* Nominato(W* w, const QString& nome) {
    w->setObjectName(nome);
    return w;
}

// The colour reaches the style sheet as the text of QColor::name(), so Qt::red becomes "#ff0000".
QWidget* Campione(const QColor& colore, QWidget* genitore) {
    auto* w = new QLabel(genitore);
    w->setFixedSize(24, 12);
    w->setAutoFillBackground(true);
    w->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(colore.name()));
    return w;
}

} // namespace

// ---------------------------------------------------------------- Displacement Scale

FrmDeformata::FrmDeformata(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDeformata"));
    setWindowTitle(QStringLiteral("Displacement Scale"));
    setWindowFlags(Qt::Tool);
    CorniceSenzaPulsanti(*this);
    new TastiDialogo(this, false);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // fixed frame
    auto* tipo = Nominato(new QGroupBox(QStringLiteral("Scale Type"), this), QStringLiteral("FrameScale"));
    auto* g = new QGridLayout(tipo);
    // Both buttons share the parent tipo, which makes them mutually exclusive; Mostra relies on
    // this and only ever checks one.
    OptScale[0] = Nominato(new QRadioButton(QStringLiteral("Percent Scale"), tipo), QStringLiteral("OptScale_0"));
    OptScale[1] = Nominato(new QRadioButton(QStringLiteral("Absolute Scale"), tipo), QStringLiteral("OptScale_1"));
    g->addWidget(OptScale[0], 0, 0, 1, 6);
    g->addWidget(OptScale[1], 2, 0, 1, 6);
    // Both preset lists must supply entries 0 to 5. Percent presets fill grid row 1 and absolute
    // ones row 3, each below its radio button.
    for (int i = 0; i < 6; ++i) {
        cmdPercent[i] = Nominato(new QPushButton(CaptionPresetPercentuali().at(i), tipo),
                                 QStringLiteral("cmdPercent_%1").arg(i));
        cmdAbsolute[i] = Nominato(new QPushButton(ValoriPresetAssoluti().at(i), tipo),
                                  QStringLiteral("cmdAbsolute_%1").arg(i));
        // Push buttons inside a QDialog are auto-default unless told otherwise, so a focused
        // preset would take over Enter from OK.
        cmdPercent[i]->setAutoDefault(false);
        cmdAbsolute[i]->setAutoDefault(false);
        g->addWidget(cmdPercent[i], 1, i);
        g->addWidget(cmdAbsolute[i], 3, i);
        // The typed text is stored first so that Preset starts from what the box shows. txtValue
        // does not exist yet at this point, but the lambda reads it through this only when
        // clicked; i is captured by value because the loop variable is gone by then.
        connect(cmdPercent[i], &QPushButton::clicked, this, [this, i] {
            logica_.valore = txtValue->text();
            logica_.Preset(false, i);
            Mostra();
        });
        connect(cmdAbsolute[i], &QPushButton::clicked, this, [this, i] {
            logica_.valore = txtValue->text();
            logica_.Preset(true, i);
            Mostra();
        });
    }
    layout->addWidget(tipo);
    auto* riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Value"), this));
    txtValue = Nominato(new QLineEdit(this), QStringLiteral("txtValue"));
    riga->addWidget(txtValue);
    cmdOK = Nominato(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    cmdCancel = Nominato(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));
    cmdOK->setDefault(true);
    riga->addWidget(cmdOK);
    riga->addWidget(cmdCancel);
    layout->addLayout(riga);
    // Listens to clicked rather than toggled: the setChecked call in Mostra does not emit clicked,
    // so refreshing the view cannot re-enter this handler. Button 0 selects percent, button 1
    // absolute.
    for (int k = 0; k < 2; ++k)
        connect(OptScale[k], &QRadioButton::clicked, this, [this, k] {
            logica_.valore = txtValue->text();
            logica_.ScegliTipo(k == 1);
            Mostra();
        });
    connect(cmdOK, &QPushButton::clicked, this, &FrmDeformata::Ok);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Must come after all controls exist, since Mostra dereferences them.
    logica_.Carica();
    Mostra();
}

void FrmDeformata::Mostra() {
    OptScale[logica_.assoluta ? 1 : 0]->setChecked(true);
    txtValue->setText(logica_.valore);
}

// The dialog is accepted before the callback runs, so it is already hidden when the redraw starts.
void FrmDeformata::Ok() {
    logica_.valore = txtValue->text();
    logica_.Ok();
    accept();
    if (Ridisegna) Ridisegna();
}

// ---------------------------------------------------------------- Element Results Display

FrmDiagrammi::FrmDiagrammi(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDiagrammi"));
    setWindowTitle(QStringLiteral("Element Results Display"));
    setWindowFlags(Qt::Tool);
    CorniceSenzaPulsanti(*this);
    setWindowIcon(QIcon());
    new TastiDialogo(this, false);
    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // fixed frame
    const char* nomi[3] = {"Bending Moment", "Axial Force", "Shear Force"};
    const QColor colori[3] = {Qt::red, Qt::green, Qt::blue};
    // The index ties together name, colour, check box and the entry of logica_.diagrammi: 1 is
    // Axial Force, green, Check1[1]. Reordering one list means reordering them all.
    for (int i = 0; i < 3; ++i) {
        Check1[i] = Nominato(new QCheckBox(QString::fromLatin1(nomi[i]), this), QStringLiteral("Check1_%1").arg(i));
        layout->addWidget(Campione(colori[i], this), i, 0);
        layout->addWidget(Check1[i], i, 1, 1, 2);
    }
    layout->addWidget(new QLabel(QStringLiteral("  Relative size"), this), 3, 0, 1, 2);
    Slider1 = Nominato(new QSlider(Qt::Horizontal, this), QStringLiteral("Slider1"));
    Slider1->setRange(1, 15);
    // Only a starting position; Mostra replaces it with the loaded value at the end of the
    // constructor.
    Slider1->setValue(8);
    Slider1->setTickPosition(QSlider::TicksBelow);
    layout->addWidget(Slider1, 3, 2);
    layout->addWidget(new QLabel(QStringLiteral("Slices"), this), 4, 0, 1, 2);
    auto* fette = new QHBoxLayout;
    txtSlices = Nominato(new QLineEdit(this), QStringLiteral("txtSlices"));
    // The number changes only through the two arrows, so Freccia decides which values can appear.
    txtSlices->setReadOnly(true);
    UpDown1Su = Nominato(new QToolButton(this), QStringLiteral("UpDown1_Su"));
    UpDown1Su->setArrowType(Qt::UpArrow);
    UpDown1Giu = Nominato(new QToolButton(this), QStringLiteral("UpDown1_Giu"));
    UpDown1Giu->setArrowType(Qt::DownArrow);
    fette->addWidget(txtSlices);
    fette->addWidget(UpDown1Su);
    fette->addWidget(UpDown1Giu);
    layout->addLayout(fette, 4, 2);
    auto* numeri = Nominato(new QGroupBox(QStringLiteral("Numbers"), this), QStringLiteral("FrameNumbers"));
    auto* n = new QHBoxLayout(numeri);
    const char* opzioni[3] = {"None", "All", "Element"};
    // The button index is the value kept in logica_.numeri, so the order of the captions matters.
    for (int i = 0; i < 3; ++i) {
        optNumber[i] = Nominato(new QRadioButton(QString::fromLatin1(opzioni[i]), numeri),
                                QStringLiteral("optNumber_%1").arg(i));
        n->addWidget(optNumber[i]);
    }
    layout->addWidget(numeri, 5, 0, 1, 3);
    cmdOK = Nominato(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    cmdCancel = Nominato(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));
    cmdOK->setDefault(true);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdOK);
    pulsanti->addWidget(cmdCancel);
    layout->addLayout(pulsanti, 6, 0, 1, 3);

    // Leggi runs first so the logic works on the current state of the controls. Only the slices
    // text is written back, leaving the other widgets as the user set them.
    connect(UpDown1Su, &QToolButton::clicked, this, [this] {
        Leggi();
        logica_.Freccia(true);
        txtSlices->setText(logica_.fette);
    });
    connect(UpDown1Giu, &QToolButton::clicked, this, [this] {
        Leggi();
        logica_.Freccia(false);
        txtSlices->setText(logica_.fette);
    });
    connect(cmdOK, &QPushButton::clicked, this, &FrmDiagrammi::Ok);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);

    logica_.Carica();
    Mostra();
}

// logica_.numeri indexes optNumber without a check, so it must be 0 to 2. Disabled check boxes
// still show their stored state.
void FrmDiagrammi::Mostra() {
    for (int i = 0; i < 3; ++i) {
        Check1[i]->setChecked(logica_.diagrammi[static_cast<std::size_t>(i)]);
        Check1[i]->setEnabled(logica_.diagrammiAbilitati);
    }
    // QSlider clamps to its range of 1 to 15: a stored 20 would show as 15, and the next Leggi
    // would store 15.
    Slider1->setValue(logica_.dimensione);
    txtSlices->setText(logica_.fette);
    optNumber[logica_.numeri]->setChecked(true);
}

// The reverse of Mostra. If no radio button is checked, logica_.numeri keeps its previous value.
void FrmDiagrammi::Leggi() {
    for (int i = 0; i < 3; ++i) logica_.diagrammi[static_cast<std::size_t>(i)] = Check1[i]->isChecked();
    logica_.dimensione = Slider1->value();
    logica_.fette = txtSlices->text();
    for (int i = 0; i < 3; ++i)
        if (optNumber[i]->isChecked()) logica_.numeri = i;
}

// Here the redraw comes before the close, so the window is still open while the callback runs.
void FrmDiagrammi::Ok() {
    Leggi();
    logica_.Ok();
    if (Ridisegna) Ridisegna();
    close();
}

} // namespace brumak
