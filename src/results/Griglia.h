#pragma once
// Grid helpers over QTableWidget, and the one in-cell editor every grid
// window uses.
//
// A grid's row 0 and column 0 are caption cells (the table's own headers are
// hidden); data cells start at (1, 1). Rows and Cols are the table's row and
// column counts. Cell values are texts: numbers written without a pattern take
// their regional text, numbers read back go through NumeroDaTesto.

#include "common/Vettore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QAbstractItemView;
class QLineEdit;
class QTableWidget;

namespace brumak {

// Hides the table's own headers, turns its editing off (the in-cell editor
// edits), lets Tab leave it (TabEsceDallaGriglia) and sizes it to
// `righe` x `colonne` cells captions included.
void PreparaGriglia(QTableWidget& griglia, int righe = -1, int colonne = -1);

// Tab and Shift+Tab leave the grid for the next and the previous control, as
// they leave any other control; the arrows move between its cells. So do
// Ctrl+Tab and Ctrl+Shift+Tab, except on a tab page, where they turn the
// page. Every grid of the program is made so: one that kept Tab for its
// cells would hold a keyboard user in it for good.
void TabEsceDallaGriglia(QAbstractItemView& griglia);

// Space on a cell of the grid runs `azione` (row, column) on the current
// cell, as a click on the cell does: a cell that a click ticks is ticked
// from the keyboard too.
void SpazioSullaCella(QTableWidget& griglia, std::function<void(int riga, int col)> azione);

// The width a column needs to show its header (when shown) and every cell's
// text whole, with the margins the cells keep.
int LarghezzaColonnaIntera(const QTableWidget& griglia, int col);
// Widens every column that is narrower than its header or a cell's text
// (never narrows one) and makes the grid at least as wide as its columns, its
// row headers and a vertical scroll bar: at the size it opens, every column is
// in view whole without scrolling sideways.
void ColonneIntere(QTableWidget& griglia);

// row x Cols + col: the index of a cell counted row by row.
int IndiceCella(int riga, int col, const QTableWidget& griglia);
// Writes a text or a number (its regional text) into a cell; a cell outside
// the grid throws IndiceFuoriLimiti.
void ScriveCella(const QString& valore, int riga, int col, QTableWidget& griglia);
void ScriveCella(double valore, int riga, int col, QTableWidget& griglia);
// vettore(i) into (i, col) for i = 1 .. its upper bound; the header into row 0.
void ScriveColonna(const Vettore<double>& vettore, int col, QTableWidget& griglia,
                   const QString& intestazione = QString());
QString LeggeTestoCella(int riga, int col, const QTableWidget& griglia);
// The cell's text when comeTesto, else its number.
QVariant LeggeCella(int riga, int col, const QTableWidget& griglia, bool comeTesto);

// Data cells (1..Rows-1, 1..Cols-1) from matrix(i, j), with a format pattern
// when given; ridimensiona first sizes the grid to the matrix's upper bounds.
void RiempieGriglia(QTableWidget& griglia, const Matrice<double>& matrice, const QString& pattern = QString(),
                    bool ridimensiona = false);
// Column 1 from values(i), or every data cell from values(i, j), written with
// FormatoNumeroColonna (formatoColonna) or FormatoNumeroLarghezza. A value the
// array does not hold leaves its cell as it was.
void RiempieGrigliaFormattata(QTableWidget& griglia, const Vettore<double>& valori, int cifre, int larghezza,
                              bool formatoColonna = true);
void RiempieGrigliaFormattata(QTableWidget& griglia, const Matrice<double>& valori, int cifre, int larghezza,
                              bool formatoColonna = true);
// matrix(i, j) for i = primaRiga .. Rows-1, j = primaColonna .. Cols-1; a grid
// with only its caption row leaves the matrix alone. A failure stops the
// reading with "Errore in LeggeGriglia".
void LeggeGriglia(const QTableWidget& griglia, Matrice<double>& matrice, int primaRiga, int primaColonna,
                  bool ridimensiona = false);
void LeggeGriglia(const QTableWidget& griglia, Matrice<QString>& matrice, int primaRiga, int primaColonna,
                  bool ridimensiona = false);
// Every cell, captions included, gets the alignment.
void AllineaCelle(QTableWidget& griglia, Qt::Alignment allineamento);
// Swaps the texts of two columns in every row, row 0 included.
void ScambiaColonne(QTableWidget& griglia, int col1, int col2);
// n data columns and m data rows filling the grid's width: the caption
// column half as wide as a data column; barraScorrimento leaves room for the
// vertical scroll bar. Data columns are centred.
void DimensionaGriglia(QTableWidget& griglia, int n, int m, bool barraScorrimento = false);

// The in-cell editor of a grid: a line edit floated over the current cell.
// A click on a data cell starts editing it (its text selected), a character
// typed on the grid starts it with that character; in the box Enter writes
// the cell and goes on to the next one (down the column, or along the row),
// Esc drops the edit, Up and Down write it and give the grid back the focus.
// Leaving the box writes it. Only an edit the user changed is written, so a
// cell passed through is never rewritten.
class EditorGriglia : public QObject {
    Q_OBJECT
public:
    // numerico: the text is rewritten as a number (FormattaTextBox) when
    // written. successivo: the control that takes the focus after Enter on
    // the last data cell.
    EditorGriglia(QTableWidget* griglia, bool numerico = true, QWidget* successivo = nullptr,
                  bool perRiga = false);

    QLineEdit* Casella() const { return casella_; }
    QTableWidget* Griglia() const { return griglia_; }
    void ImpostaSuccessivo(QWidget* w) { successivo_ = w; }
    bool InModifica() const;
    // The code that started the last edit: 0 a click, else the character.
    int UltimoTasto() const { return ultimoTasto_; }

    // Starts editing the current cell: 0 (a click) takes the cell's text all
    // selected; 1..32 the cell's text with the caret at its end; any other
    // code a box holding that character alone.
    void IniziaModificaCella(int codice);
    // A key pressed in the box (Qt key code).
    void GrigliaKeyDown(int tasto);
    // Writes a changed box into the current cell and hides it.
    void FineModificaCella();
    // The same, the text first rewritten as a number.
    void FineModificaCellaNumero();

signals:
    void CellaScritta(int riga, int col);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void scrivi(bool comeNumero);
    void nascondi();
    void posiziona();
    QTableWidget* griglia_;
    QLineEdit* casella_;
    QPointer<QWidget> successivo_;
    bool numerico_;
    bool perRiga_;
    int ultimoTasto_ = 0;
    bool nascondendo_ = false;
};

} // namespace brumak
