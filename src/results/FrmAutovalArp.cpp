/*
 * Builds a dialog around a pair of matrices K and M, lays out their editable grids beside the
 * solver's parameters, and runs the eigenvalue driver on them. CaricaMatrici stores its own
 * copies, which Arpack then passes to the driver and MostraVerificaAutovalori uses to check each
 * pair, so the matrices have to be loaded before either is called. Arpack leaves its outcome in
 * the members behind the read accessors, while the result grids are filled only from the arrays
 * given to MostraVerificaAutovalori. The text boxes serve as working state too: a run reads its
 * sizes from them and writes some values back.
 */
#include "results/FrmAutovalArp.h"

#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "model/StatoModello.h"
#include "results/Griglia.h"
#include "results/TastiDialogo.h"
#include "solver/Analisi.h"
#include "solver/Arpack.h"
#include "solver/VerificaAutovalori.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>
#include <stdexcept>

namespace brumak {

namespace {

// Grid widths are given in twips and divided by this in integers, so a fraction of a pixel is
// dropped: 950 / 15 gives 63.
constexpr int TwipsPerPixel = 15;
// Largest order shown in the grids: a matrix of order 50 is still written out, one of order 51 is
// not.
constexpr int MassimoVisualizzabile = 50;

// Hands back the same pointer with its own type, so a widget can be created, named and stored or
// added to a layout in one expression.
template <class W> W* Nominato(W* w, const QString& nome) {
    w->setObjectName(nome);
    return w;
}

// Rounds to the nearest integer, halves away from zero, so a box holding 2.5 counts as 3 rather
// than being cut to 2.
int Intero(const QLineEdit* casella) { return static_cast<int>(std::lround(NumeroDaTesto(casella))); }

} // namespace

// The outer grid has the title in row 0, the parameters over rows 1 to 3 of column 0 with the two
// matrices beside them, the result captions and grids in rows 4 and 5, and the general message in
// row 6. Child widgets belong to the dialog, which deletes them with itself.
FrmAutovalArp::FrmAutovalArp(QWidget* genitore) : QDialog(genitore) {
    setObjectName(QStringLiteral("frmAutovalArp"));
    setWindowTitle(QStringLiteral("Autovalori"));
    new TastiDialogo(this, false);
    auto* g = new QGridLayout(this);
    auto* titolo = new QHBoxLayout;
    titolo->addWidget(Nominato(new QLabel(QStringLiteral("Risolve il problema generalizzato di autovalori"), this),
                               QStringLiteral("Label1_5")));
    titolo->addWidget(Nominato(new QLabel(QStringLiteral("K x ="), this), QStringLiteral("Label1_7")));
    // The Greek letters that the Symbol font drew from "l" and "w".
    titolo->addWidget(Nominato(new QLabel(QStringLiteral("λ"), this), QStringLiteral("Label1_6")));
    titolo->addWidget(Nominato(new QLabel(QStringLiteral("M x"), this), QStringLiteral("Label1_8")));
    titolo->addStretch();
    g->addLayout(titolo, 0, 0, 1, 4);

    auto casella = [this](const QString& nome, const QString& testo) {
        auto* c = Nominato(new QLineEdit(testo, this), nome);
        return c;
    };
    auto* parametri = new QGridLayout;
    int r = 0;
    // Captures the row counter by reference, so each call takes the next free row. The eight
    // captioned boxes fill rows 0 to 7, the check box goes in row 8 and the two buttons share row
    // 9.
    auto riga = [&](const QString& etichetta, QLineEdit* c) {
        parametri->addWidget(new QLabel(etichetta, this), r, 0);
        parametri->addWidget(c, r, 1);
        ++r;
    };
    txtN_ = casella(QStringLiteral("txtN"), QStringLiteral("3"));
    riga(QStringLiteral("n="), txtN_);
    txtnGdL_ = casella(QStringLiteral("txtnGdL"), QString());
    riga(QStringLiteral("N° Masse<>0"), txtnGdL_);
    txtNEV_ = casella(QStringLiteral("txtNEV"), QStringLiteral("6"));
    riga(QStringLiteral("N° autovalori (NEV)"), txtNEV_);
    txtWhich_ = casella(QStringLiteral("txtWhich"), QStringLiteral("LA"));
    riga(QStringLiteral("WHICH"), txtWhich_);
    txtSigma_ = casella(QStringLiteral("txtSigma"), QStringLiteral("0"));
    // Read-only because Arpack writes the shift here at each run, from the kind of analysis.
    txtSigma_->setReadOnly(true);
    riga(QStringLiteral("Sigma"), txtSigma_);
    txtNCV_ = casella(QStringLiteral("txtNCV"), QStringLiteral("0"));
    riga(QStringLiteral("NCV"), txtNCV_);
    txtMaxIter_ = casella(QStringLiteral("txtMaxIter"), QStringLiteral("300"));
    riga(QStringLiteral("Max Iter"), txtMaxIter_);
    txtMode_ = casella(QStringLiteral("txtMode"), QStringLiteral("3"));
    txtMode_->setEnabled(false);
    riga(QStringLiteral("Mode"), txtMode_);
    chkLeggeM_ = Nominato(new QCheckBox(QStringLiteral("Legge M"), this), QStringLiteral("chkLeggeM"));
    parametri->addWidget(chkLeggeM_, r++, 0, 1, 2);
    cmdArpack_ = Nominato(new QPushButton(QStringLiteral("Arpack"), this), QStringLiteral("cmdArpack"));
    auto* cmdNCV = Nominato(new QPushButton(QStringLiteral("calcolaNCV"), this), QStringLiteral("cmdNCV"));
    parametri->addWidget(cmdArpack_, r, 0);
    parametri->addWidget(cmdNCV, r++, 1);
    g->addLayout(parametri, 1, 0, 3, 1);

    // Starts each grid with a single cell; the real size comes later from DimensionaMsFlex, when
    // there is a matrix to show.
    auto griglia = [this](const QString& nome) {
        auto* t = Nominato(new QTableWidget(this), nome);
        PreparaGriglia(*t, 1, 1);
        return t;
    };
    flexK_ = griglia(QStringLiteral("FlexGrid_0"));
    flexM_ = griglia(QStringLiteral("FlexGrid_1"));
    g->addWidget(new QLabel(QStringLiteral("mat K"), this), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("mat M"), this), 1, 2);
    g->addWidget(flexK_, 2, 1);
    g->addWidget(flexM_, 2, 2);
    autoVal_ = griglia(QStringLiteral("GridAutoValArp_0"));
    autoVet0_ = griglia(QStringLiteral("GridAutoVetArp_0"));
    autoVet1_ = griglia(QStringLiteral("GridAutoVetArp_1"));
    g->addWidget(new QLabel(QStringLiteral("Autovalori  λ=ω²"), this), 4, 0);
    g->addWidget(new QLabel(QStringLiteral("Autovettori  x (nelle colonne)  ortonormalizzati"), this), 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Errori soluzione sistema\nnella prima colonna gli errori del primo "
                                           "autovettore ecc."),
                            this),
                 4, 2);
    g->addWidget(autoVal_, 5, 0);
    g->addWidget(autoVet0_, 5, 1);
    g->addWidget(autoVet1_, 5, 2);
    auto rosso = [this](const QString& nome) {
        auto* l = Nominato(new QLabel(QStringLiteral("Messaggio"), this), nome);
        l->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
        return l;
    };
    lblMsg1_ = rosso(QStringLiteral("lblMsg1"));
    lblMsg_ = rosso(QStringLiteral("lblMsg"));
    g->addWidget(lblMsg1_, 3, 1, 1, 2);
    g->addWidget(lblMsg_, 6, 0, 1, 3);

    // The shared in-cell editors; "Arpack" comes after the last cell.
    new EditorGriglia(flexK_, true, cmdArpack_);
    new EditorGriglia(flexM_, true, cmdArpack_);
    connect(cmdArpack_, &QPushButton::clicked, this, &FrmAutovalArp::Arpack);
    connect(cmdNCV, &QPushButton::clicked, this, &FrmAutovalArp::CalcolaNCV);
}

// Adds one row and one column for the captions, so the values start at cell (1, 1) and matrix
// indices match grid indices: a 3 x 3 matrix takes a 4 x 4 grid. Captions can be written only
// after PreparaGriglia has given the grid its size.
void FrmAutovalArp::DimensionaMsFlex(QTableWidget& griglia, int righe, int colonne) {
    PreparaGriglia(griglia, righe + 1, colonne + 1);
    griglia.setColumnWidth(0, 950 / TwipsPerPixel);
    for (int j = 1; j <= colonne; ++j) griglia.setColumnWidth(j, 1000 / TwipsPerPixel);
    for (int i = 1; i <= righe; ++i) ScriveCella(QStringLiteral("Riga ") + QString::number(i), i, 0, griglia);
    for (int j = 1; j <= colonne; ++j) ScriveCella(QStringLiteral("Col. ") + QString::number(j), 0, j, griglia);
    AllineaCelle(griglia, Qt::AlignCenter);
}

// Takes the order from the first dimension and uses it for both rows and columns, so the matrix
// must be square.
void FrmAutovalArp::ScriveMatrice(QTableWidget& griglia, const Matrice<double>& matrice, const QString& formato) {
    const int n = matrice.UBound(1);
    DimensionaMsFlex(griglia, n, n);
    RiempieGriglia(griglia, matrice, formato);
    AllineaCelle(griglia, Qt::AlignCenter);
}

// The copies are made before the size test, so a matrix too large for the grids can still be
// solved and checked. In that case the grids keep whatever they showed before.
void FrmAutovalArp::CaricaMatrici(int n, const Matrice<double>& K, const Matrice<double>& M) {
    K_ = Matrice<double>(n, n);
    M_ = Matrice<double>(n, n);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            K_(i, j) = K(i, j);
            M_(i, j) = M(i, j);
        }
    // Cleared first, so that the notice of an earlier, larger matrix does not stay beside one that
    // is shown.
    lblMsg1_->clear();
    if (n > MassimoVisualizzabile) {
        lblMsg1_->setText(QStringLiteral("Matrici non visualizzabili"));
        return;
    }
    // A failure while filling the grids is reported in a message box and goes no further; K_ and
    // M_ are already complete by then.
    try {
        ScriveMatrice(*flexK_, K_, QStringLiteral("0.000E+00"));
        ScriveMatrice(*flexM_, M_, QStringLiteral("0.000E+00"));
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Errore in CaricaMatrici - ") + QString::fromUtf8(e.what()));
    }
}

// Uses the K_ and M_ held by the window, so they must be those the pairs were computed from and be
// of order n. Rows of the eigenvalue grid and columns of the two vector grids run in the same
// order: pair j is row j in the first and column j in the others.
void FrmAutovalArp::MostraVerificaAutovalori(const Matrice<double>& Risultati, int m, const Matrice<double>& X,
                                             int n) {
    DimensionaMsFlex(*autoVet0_, n, m);
    DimensionaMsFlex(*autoVet1_, n, m);
    DimensionaMsFlex(*autoVal_, m, 2);
    // These replace the "Col. 1" and "Col. 2" that DimensionaMsFlex has just written, so they must
    // come after it.
    ScriveCella(QStringLiteral("Autovalori"), 0, 1, *autoVal_);
    ScriveCella(QStringLiteral("Errori"), 0, 2, *autoVal_);
    Matrice<double> tabella(m, 2);
    Vettore<double> lambda(1, m);
    Matrice<double> V(n, m);
    // Gathers exactly m pairs and n components into arrays of their own, indexed from 1. The
    // eigenvalue goes both to the table shown and to the vector that Verifica needs.
    for (int j = 1; j <= m; ++j) {
        tabella(j, 1) = lambda(j) = Risultati(j, 1);
        tabella(j, 2) = Risultati(j, 2);
        for (int i = 1; i <= n; ++i) V(i, j) = X(i, j);
    }
    RiempieGriglia(*autoVal_, tabella, QStringLiteral("0.0000E+00"));
    RiempieGrigliaFormattata(*autoVet0_, V, 4, 10, false);
    RiempieGrigliaFormattata(*autoVet1_, Verifica(n, m, K_, M_, V, lambda), 4, 10, false);
}

// Works from the number of masses and the number of eigenvalues now in the boxes, and overwrites
// what the NCV box held.
void FrmAutovalArp::CalcolaNCV() {
    txtNCV_->setText(QString::number(CalcolaNcv(Intero(txtnGdL_), Intero(txtNEV_))));
}

void FrmAutovalArp::Arpack() {
    auto& s = Stato();
    const int n = Intero(txtN_);
    int nModi = Intero(txtNEV_);
    txtWhich_->setText(txtWhich_->text().toUpper());
    // With the box ticked, M_ is read again from its grid and the masses are counted from it. This
    // must come before the count is read below, since the count passes through the text box;
    // unticked, the number typed there is used as it stands.
    if (chkLeggeM_->isChecked()) {
        LeggeGriglia(*flexM_, M_, 1, 1);
        txtnGdL_->setText(QString::number(ContaMasse(n, M_)));
    }
    const int nMasse = Intero(txtnGdL_);
    // Buckling runs in mode 4 with shift 1, any other analysis in mode 3 with shift 0.
    const bool buckling = s.TipoAnalisi == AnalisiBuckling;
    const int mode = buckling ? 4 : 3;
    double sigma = buckling ? 1.0 : 0.0;
    txtSigma_->setText(QString::number(sigma));
    // The order n comes from its box, so it has to agree with the matrices loaded.
    try {
        ProblemaDenso P(K_, M_, n);
        CalcolaAutovaloriArpack(nMasse, n, nModi, P, autovalori_, autovettori_, sigma, mode, info_, trovati_);
    } catch (const std::exception& e) {
        // Marks the run as failed with code -1 and no modes found. The eigenvalue and vector
        // arrays are not cleared here, so a caller should look at Info() or Trovati() before using
        // them.
        info_ = -1;
        trovati_ = 0;
        lblMsg_->setText(QString::fromUtf8(e.what()));
    }
}

} // namespace brumak
