/*
 * Fills, reads, measures and edits table widgets whose cells are texts, and adapts how Tab and
 * Space act on them. Writes pass through one helper that checks the position and creates a missing
 * item; reads check it too but create nothing. Key handling sits in event filters owned by the
 * grid. The in-cell editor floats one line edit over the current cell and writes back through the
 * same helper. It does not store which cell it edits: the target is the grid's current cell at the
 * moment of writing, so an edit must be written before that cell moves.
 */
#include "results/Griglia.h"

#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "results/TastiDialogo.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

namespace brumak {

namespace {
bool CellaDidascalia(int riga, int col) { return riga == 0 || col == 0; }

void Controlla(int riga, int col, const QTableWidget& g) {
    if (riga < 0 || col < 0 || riga >= g.rowCount() || col >= g.columnCount())
        throw IndiceFuoriLimiti("cell (" + std::to_string(riga) + ", " + std::to_string(col) + ") outside the grid");
}

// A table has no item for a cell until one is set, so the first access makes it and hands its
// ownership to the grid. A caption cell made here is enabled but neither selectable nor editable,
// and has the button colour; an item that already exists keeps its own flags and colours.
QTableWidgetItem* Cella(int riga, int col, QTableWidget& g) {
    Controlla(riga, col, g);
    QTableWidgetItem* it = g.item(riga, col);
    if (!it) {
        it = new QTableWidgetItem;
        if (CellaDidascalia(riga, col)) {
            it->setFlags(Qt::ItemIsEnabled);
            it->setBackground(g.palette().button());
        }
        g.setItem(riga, col, it);
    }
    return it;
}
} // namespace

namespace {
// Ctrl+Tab and Ctrl+Shift+Tab, which a grid lets go by once Tab leaves it,
// move on as Tab and Shift+Tab do; on a tab page they turn the page.
class TabGriglia : public QObject {
public:
    // The grid is the parent, so the filter lives as long as it. The object name is what
    // TabEsceDallaGriglia searches for, as the class has no Q_OBJECT to be found by type.
    explicit TabGriglia(QAbstractItemView& g) : QObject(&g) {
        setObjectName(Nome());
        g.installEventFilter(this);
    }
    static QString Nome() { return QStringLiteral("brumak_TabGriglia"); }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(evento);
        // Plain Tab falls through here to the grid. That also ends the recursion: the Tab sent
        // further down carries no Ctrl, so when it comes back through this filter it is let pass.
        if ((k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) || !(k->modifiers() & Qt::ControlModifier) ||
            (k->modifiers() & Qt::AltModifier))
            return false;
        auto* w = static_cast<QWidget*>(oggetto);
        // Handed to the page: left to itself the grid would take the key for
        // its search by typing, and the page would never see it.
        for (QWidget* p = w->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
            if (auto* schede = qobject_cast<QTabWidget*>(p)) {
                // The search through the parents stops at the grid's own window, so a tab widget
                // in another window behind a dialog is not turned. The event can live on the stack
                // because sendEvent delivers it before returning.
                QKeyEvent pagina(QEvent::KeyPress, k->key(), k->modifiers());
                QCoreApplication::sendEvent(schede, &pagina);
                return true;
            }
        // Ctrl+Shift+Tab may arrive as Key_Backtab or as Key_Tab with Shift; both become Backtab
        // with Shift.
        const bool indietro = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
        QKeyEvent tab(QEvent::KeyPress, indietro ? Qt::Key_Backtab : Qt::Key_Tab,
                      indietro ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(w, &tab);
        return true;
    }
};

// Runs an action on the current cell when Space is pressed on the grid with no modifier; the
// keypad flag is ignored. With no current cell the key goes on to the grid.
class SpazioGriglia : public QObject {
public:
    SpazioGriglia(QTableWidget& g, std::function<void(int, int)> azione)
        : QObject(&g), griglia_(g), azione_(std::move(azione)) {
        g.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() != Qt::Key_Space || (k->modifiers() & ~Qt::KeypadModifier)) return false;
        const int r = griglia_.currentRow(), c = griglia_.currentColumn();
        if (r < 0 || c < 0) return false;
        // Once a press, as a check box: Space held down does not tick and
        // untick the cell by turns.
        if (!PressioneRipetuta(*k) && azione_) azione_(r, c);
        // A repeated press is consumed as well, though it runs nothing: otherwise the grid would
        // handle the held key itself.
        return true;
    }

private:
    // A plain reference is enough, since the grid owns this filter and outlives it.
    QTableWidget& griglia_;
    std::function<void(int, int)> azione_;
};
} // namespace

void TabEsceDallaGriglia(QAbstractItemView& g) {
    g.setTabKeyNavigation(false);
    // The search by name makes repeated calls harmless: PreparaGriglia may run again on a grid and
    // still leave one filter on it.
    if (!g.findChild<QObject*>(TabGriglia::Nome(), Qt::FindDirectChildrenOnly)) new TabGriglia(g);
}

// Meant for one call per grid. Qt runs the filter installed last first, and this one consumes
// Space, so after a second call the newer action runs in place of the older.
void SpazioSullaCella(QTableWidget& g, std::function<void(int riga, int col)> azione) {
    new SpazioGriglia(g, std::move(azione));
}

void PreparaGriglia(QTableWidget& g, int righe, int colonne) {
    TabEsceDallaGriglia(g);
    g.horizontalHeader()->hide();
    g.verticalHeader()->hide();
    g.setEditTriggers(QAbstractItemView::NoEditTriggers);
    g.setSelectionMode(QAbstractItemView::SingleSelection);
    // A negative count leaves that dimension as it is; EditorGriglia relies on this to prepare a
    // grid that is already sized.
    if (righe >= 0) g.setRowCount(righe);
    if (colonne >= 0) g.setColumnCount(colonne);
}

int LarghezzaColonnaIntera(const QTableWidget& g, int col) {
    // The cells' text keeps a margin on each side (the item delegate's).
    const int margine = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
    // Stays 0 for a column with no text and a hidden header, so ColonneIntere leaves such a column
    // alone.
    int w = 0;
    if (!g.horizontalHeader()->isHidden()) w = g.horizontalHeader()->sectionSizeHint(col);
    for (int r = 0; r < g.rowCount(); ++r) {
        const QTableWidgetItem* it = g.item(r, col);
        if (!it || it->text().isEmpty()) continue;
        // An item without a font of its own is drawn in the grid's font, while it->font() would
        // return the default one; a cell set in bold must be measured in bold.
        const QFont f = it->data(Qt::FontRole).isValid() ? it->font() : g.font();
        w = std::max(w, QFontMetrics(f).horizontalAdvance(it->text()) + margine);
    }
    return w;
}

void ColonneIntere(QTableWidget& g) {
    // Applies the style and its fonts first, as the widths measured below depend on them.
    g.ensurePolished();
    int totale = 0;
    for (int c = 0; c < g.columnCount(); ++c) {
        if (g.isColumnHidden(c)) continue;
        // Measured once: it runs over every row of the column.
        if (const int intera = LarghezzaColonnaIntera(g, c); g.columnWidth(c) < intera) g.setColumnWidth(c, intera);
        // Adds the width after any widening. With columns of 80 and 120, hidden row headers, a
        // frame of 1 and a scroll bar of 16, the minimum becomes 200 + 2 + 16 = 218.
        totale += g.columnWidth(c);
    }
    if (!g.verticalHeader()->isHidden()) totale += g.verticalHeader()->sizeHint().width();
    totale += 2 * g.frameWidth() + g.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &g);
    if (g.minimumWidth() < totale) g.setMinimumWidth(totale);
}

// With 4 columns, cell (2, 3) has index 2 * 4 + 3 = 11; an index kept from before a change of the
// column count no longer points to the same cell.
int IndiceCella(int riga, int col, const QTableWidget& g) { return riga * g.columnCount() + col; }

void ScriveCella(const QString& valore, int riga, int col, QTableWidget& g) { Cella(riga, col, g)->setText(valore); }
void ScriveCella(double valore, int riga, int col, QTableWidget& g) { ScriveCella(TestoRegionale(valore), riga, col, g); }

void ScriveColonna(const Vettore<double>& vettore, int col, QTableWidget& g, const QString& intestazione) {
    // A null heading, the default, leaves the caption as it is, while an empty but not null one
    // clears it. The heading is written even when the vector is not allocated.
    if (!intestazione.isNull()) ScriveCella(intestazione, 0, col, g);
    if (!vettore.Allocato()) return;
    // The grid is not enlarged: with 4 rows and a vector up to 5, rows 1 to 3 are written and then
    // row 4 throws.
    for (int i = 1; i <= vettore.UBound(); ++i) ScriveCella(vettore(i), i, col, g);
}

QString LeggeTestoCella(int riga, int col, const QTableWidget& g) {
    Controlla(riga, col, g);
    const QTableWidgetItem* it = g.item(riga, col);
    // A cell with no item reads as an empty text, the same as a cell that was cleared.
    return it ? it->text() : QString();
}

QVariant LeggeCella(int riga, int col, const QTableWidget& g, bool comeTesto) {
    const QString t = LeggeTestoCella(riga, col, g);
    if (comeTesto) return t;
    return NumeroDaTesto(t);
}

void RiempieGriglia(QTableWidget& g, const Matrice<double>& m, const QString& pattern, bool ridimensiona) {
    if (ridimensiona) {
        // One more than the upper bounds, for the caption row and column: a matrix up to (3, 2)
        // gives a grid of 4 x 3.
        g.setRowCount(m.UBound(1) + 1);
        g.setColumnCount(m.UBound(2) + 1);
    }
    // From here the grid's size drives the loops, not the matrix's, so without resizing the matrix
    // must hold values for all the data cells. Errors are not caught here, unlike in the formatted
    // fills.
    const int r = g.rowCount() - 1, c = g.columnCount() - 1;
    if (r <= 0) return;
    for (int i = 1; i <= r; ++i)
        for (int j = 1; j <= c; ++j) {
            const double v = m(i, j);
            if (pattern.isEmpty()) ScriveCella(v, i, j, g);
            else ScriveCella(FormatoPattern(v, pattern), i, j, g);
        }
}

namespace {
QString TestoFormattato(double v, int cifre, int larghezza, bool formatoColonna) {
    return formatoColonna ? FormatoNumeroColonna(cifre, larghezza, v, false) : FormatoNumeroLarghezza(cifre, larghezza, v);
}
} // namespace

void RiempieGrigliaFormattata(QTableWidget& g, const Vettore<double>& valori, int cifre, int larghezza,
                              bool formatoColonna) {
    const int r = g.rowCount() - 1;
    if (r <= 0) return;
    for (int i = 1; i <= r; ++i) {
        try {
            // The text is built before the cell is touched, so a failure leaves the old text in
            // place.
            ScriveCella(TestoFormattato(valori(i), cifre, larghezza, formatoColonna), i, 1, g);
        } catch (const std::exception&) {
            // A value the array does not hold leaves its cell; the fill goes on.
        }
    }
}

void RiempieGrigliaFormattata(QTableWidget& g, const Matrice<double>& valori, int cifre, int larghezza,
                              bool formatoColonna) {
    const int r = g.rowCount() - 1, c = g.columnCount() - 1;
    if (r <= 0) return;
    for (int i = 1; i <= r; ++i)
        for (int j = 1; j <= c; ++j) {
            // Guarded cell by cell: with 3 data rows and a matrix that ends at row 2, the first
            // two rows are filled and the third keeps its texts.
            try {
                ScriveCella(TestoFormattato(valori(i, j), cifre, larghezza, formatoColonna), i, j, g);
            } catch (const std::exception&) {
            }
        }
}

namespace {
// The loop shared by both LeggeGriglia; leggi turns a cell's text into an element of the matrix.
template <class T, class Leggi>
void LeggeGrigliaT(const QTableWidget& g, Matrice<T>& m, int primaRiga, int primaColonna, bool ridimensiona,
                   Leggi leggi) {
    const int r = g.rowCount() - 1, c = g.columnCount() - 1;
    if (r <= 0) return;
    // One guard around the whole reading, so the first failure ends it; the elements read before
    // it keep their new values.
    try {
        // The new lower bounds are the first row and column read, so indexes match the grid's: a 5
        // x 4 grid read from (1, 1) gives 1..4 by 1..3. Without resizing, the matrix must already
        // cover that range.
        if (ridimensiona) m.ReDim(primaRiga, r, primaColonna, c);
        for (int i = primaRiga; i <= r; ++i)
            for (int j = primaColonna; j <= c; ++j) m(i, j) = leggi(LeggeTestoCella(i, j, g));
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Errore in LeggeGriglia"), vbCritical);
    }
}
} // namespace

void LeggeGriglia(const QTableWidget& g, Matrice<double>& m, int primaRiga, int primaColonna, bool ridimensiona) {
    LeggeGrigliaT(g, m, primaRiga, primaColonna, ridimensiona, [](const QString& t) { return NumeroDaTesto(t); });
}
void LeggeGriglia(const QTableWidget& g, Matrice<QString>& m, int primaRiga, int primaColonna, bool ridimensiona) {
    LeggeGrigliaT(g, m, primaRiga, primaColonna, ridimensiona, [](const QString& t) { return t; });
}

void AllineaCelle(QTableWidget& g, Qt::Alignment a) {
    for (int i = 0; i < g.rowCount(); ++i)
        for (int j = 0; j < g.columnCount(); ++j) {
            // The current cell travels over the grid and ends on the last one, so listeners of
            // currentCellChanged are called along the way.
            g.setCurrentCell(i, j);
            Cella(i, j, g)->setTextAlignment(a);
        }
}

void ScambiaColonne(QTableWidget& g, int c1, int c2) {
    for (int r = 0; r < g.rowCount(); ++r) {
        // Kept because the next line overwrites it. Texts alone change place; alignment, font and
        // colours stay with their column. A column outside the grid throws before anything is
        // written.
        const QString t1 = LeggeTestoCella(r, c1, g);
        ScriveCella(LeggeTestoCella(r, c2, g), r, c1, g);
        ScriveCella(t1, r, c2, g);
    }
}

void DimensionaGriglia(QTableWidget& g, int n, int m, bool barraScorrimento) {
    int w = g.width() - 2 * g.frameWidth();
    if (barraScorrimento) w -= g.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &g);
    // The width is split into 2n + 1 units, one for the caption column and two per data column:
    // 700 pixels and n = 3 give 700 / 7 = 100, so 100 and 200. Rounding can leave the sum a few
    // pixels off. It uses the grid's present width, so the grid must have its final size first.
    const int u = static_cast<int>(std::lround(static_cast<double>(w) / (2 * n + 1)));
    g.setRowCount(m + 1);
    g.setColumnCount(n + 1);
    g.setCurrentCell(0, g.currentColumn() < 0 ? 0 : g.currentColumn());
    g.setColumnWidth(0, u);
    for (int c = 1; c <= n; ++c) {
        g.setColumnWidth(c, 2 * u);
        for (int r = 0; r <= m; ++r) Cella(r, c, g)->setTextAlignment(Qt::AlignCenter);
    }
}

// ---- in-cell editor

EditorGriglia::EditorGriglia(QTableWidget* griglia, bool numerico, QWidget* successivo, bool perRiga)
    : QObject(griglia), griglia_(griglia), successivo_(successivo), numerico_(numerico), perRiga_(perRiga) {
    PreparaGriglia(*griglia_);
    // A child of the viewport, because visualItemRect, which places the box, answers in viewport
    // coordinates.
    casella_ = new QLineEdit(griglia_->viewport());
    casella_->setFrame(false);
    casella_->hide();
    casella_->installEventFilter(this);
    griglia_->installEventFilter(this);
    connect(griglia_, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (CellaDidascalia(r, c)) return;
        IniziaModificaCella(0);
    });
    connect(griglia_, &QTableWidget::currentCellChanged, this, [this](int, int, int riga, int col) {
        // Leaving a cell writes its edit there, not into the new one.
        if (!InModifica()) return;
        // The signal comes after the move, but scrivi writes to the current cell. So the new
        // position is saved, the old one restored, the edit written there, and the move done
        // again: going from (2, 1) to (3, 1) writes (2, 1). The blocker keeps these two moves from
        // calling this slot again.
        const int rr = griglia_->currentRow(), cc = griglia_->currentColumn();
        QSignalBlocker b(griglia_);
        griglia_->setCurrentCell(riga, col);
        FineModificaCella();
        griglia_->setCurrentCell(rr, cc);
    });
    // Scrolling drops an edit in progress, as nascondi clears the changed mark without writing.
    auto nascondiSenzaScrivere = [this] { nascondi(); };
    connect(griglia_->verticalScrollBar(), &QScrollBar::valueChanged, this, nascondiSenzaScrivere);
    connect(griglia_->horizontalScrollBar(), &QScrollBar::valueChanged, this, nascondiSenzaScrivere);
}

// Asks about visibility relative to the grid, so an open box counts as open even while the window
// or tab page around the grid is hidden.
bool EditorGriglia::InModifica() const { return casella_->isVisibleTo(griglia_); }

void EditorGriglia::posiziona() {
    // Cella creates the item if needed: without one there is no rectangle to ask for. It throws
    // when there is no current cell, which IniziaModificaCella rules out beforehand.
    QTableWidgetItem* it = Cella(griglia_->currentRow(), griglia_->currentColumn(), *griglia_);
    casella_->setGeometry(griglia_->visualItemRect(it));
}

void EditorGriglia::IniziaModificaCella(int codice) {
    const int r = griglia_->currentRow(), c = griglia_->currentColumn();
    if (r < 0 || c < 0) return;
    ultimoTasto_ = codice;
    const QString testoCella = LeggeTestoCella(r, c, *griglia_);
    if (codice == 0) {
        // The cell's own text, whatever it holds: the box never carries over an older edit.
        casella_->setText(testoCella);
        casella_->selectAll();
    } else if (codice >= 1 && codice <= 32) {
        // Space typed on the grid arrives here as 32 and opens the cell with its text kept,
        // whereas "7" (55) goes to the last branch and replaces it.
        casella_->setText(testoCella);
        casella_->setCursorPosition(casella_->text().size());
    } else {
        casella_->setText(QString(QChar(codice)));
        casella_->setCursorPosition(1);
    }
    // setText clears the changed mark, so this must follow it. A typed character already counts as
    // an edit: "7" and Enter writes 7, while a click and Enter writes nothing.
    casella_->setModified(codice > 32);
    posiziona();
    casella_->show();
    casella_->setFocus(Qt::OtherFocusReason);
}

void EditorGriglia::scrivi(bool comeNumero) {
    // Makes repeated endings harmless: once Enter has closed the box, a later focus or cell change
    // finds nothing to write.
    if (!InModifica()) return;
    if (casella_->isModified()) {
        if (comeNumero) FormattaTextBox(casella_);
        const int r = griglia_->currentRow(), c = griglia_->currentColumn();
        ScriveCella(casella_->text(), r, c, *griglia_);
        // Sent when the cell already holds the new text but the box is still open, so InModifica
        // is still true in a connected slot.
        emit CellaScritta(r, c);
    }
    nascondi();
}

void EditorGriglia::nascondi() {
    casella_->setModified(false);
    // The grid takes the focus before the box goes: left to itself, the focus
    // would move on through the grid and change its current cell.
    if (casella_->hasFocus()) {
        // Moving the focus raises a FocusOut on the box and a FocusIn on the grid; the flag makes
        // eventFilter ignore both, which would otherwise try to end the edit again from inside
        // this call.
        nascondendo_ = true;
        griglia_->setFocus(Qt::OtherFocusReason);
        nascondendo_ = false;
    }
    casella_->hide();
}

void EditorGriglia::FineModificaCella() { scrivi(false); }
// On a grid built with numerico false this writes the text as typed, just like FineModificaCella.
void EditorGriglia::FineModificaCellaNumero() { scrivi(numerico_); }

void EditorGriglia::GrigliaKeyDown(int tasto) {
    switch (tasto) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The edit is written before the position is read and moved. In a 4 x 4 grid, by rows (1,
        // 3) is followed by (2, 1), by columns (3, 1) is followed by (1, 2); from (3, 3) there is
        // no next cell.
        FineModificaCellaNumero();
        griglia_->setFocus(Qt::OtherFocusReason);
        int r = griglia_->currentRow(), c = griglia_->currentColumn();
        const int ultimaRiga = griglia_->rowCount() - 1, ultimaCol = griglia_->columnCount() - 1;
        bool prossima = true;
        if (perRiga_) {
            if (c < ultimaCol) ++c;
            else if (r < ultimaRiga) { ++r; c = 1; }
            else prossima = false;
        } else {
            if (r < ultimaRiga) ++r;
            else if (c < ultimaCol) { ++c; r = 1; }
            else prossima = false;
        }
        if (prossima) {
            // Moves before opening the box: the move may scroll the grid, and scrolling hides an
            // open box.
            griglia_->setCurrentCell(r, c);
            // The next cell opens on its own text: the key that started the
            // previous edit is not typed again.
            IniziaModificaCella(0);
        } else if (successivo_) {
            // successivo_ is a QPointer, so it turns null if that control is destroyed, and the
            // focus then stays on the grid.
            successivo_->setFocus(Qt::TabFocusReason);
        }
        break;
    }
    case Qt::Key_Escape:
        // Clears the changed mark first, so the focus change that follows has nothing to write.
        nascondi();
        griglia_->setFocus(Qt::OtherFocusReason);
        break;
    case Qt::Key_Up:
        FineModificaCellaNumero();
        griglia_->setFocus(Qt::OtherFocusReason);
        break;
    case Qt::Key_Down:
        FineModificaCellaNumero();
        griglia_->setFocus(Qt::OtherFocusReason);
        // Down goes one row further without opening the box there, and stays put on the last row.
        if (griglia_->currentRow() < griglia_->rowCount() - 1)
            griglia_->setCurrentCell(griglia_->currentRow() + 1, griglia_->currentColumn());
        break;
    default: break;
    }
}

bool EditorGriglia::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == casella_) {
        if (evento->type() == QEvent::KeyPress) {
            auto* tasto = static_cast<QKeyEvent*>(evento);
            const int k = tasto->key();
            if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
                // Tab leaves the grid from its editor as from the grid: the
                // edit is written, and the grid passes the key on.
                FineModificaCellaNumero();
                // The modifiers are kept so that Ctrl+Tab still reaches TabGriglia's handling. The
                // new event carries no text, so this filter does not take it for a typed character
                // when it passes through the grid.
                QKeyEvent tab(QEvent::KeyPress, k, tasto->modifiers());
                QCoreApplication::sendEvent(griglia_, &tab);
                return true;
            }
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape || k == Qt::Key_Up ||
                k == Qt::Key_Down) {
                GrigliaKeyDown(k);
                return true;
            }
        } else if (evento->type() == QEvent::FocusOut && !nascondendo_) {
            // Covers focus lost to another control, such as by a click elsewhere; when nascondi
            // itself moves the focus, the flag skips this.
            FineModificaCellaNumero();
        }
        return false;
    }
    if (oggetto == griglia_) {
        if (evento->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            const QString t = k->text();
            const int r = griglia_->currentRow(), c = griglia_->currentColumn();
            // Arrows have no text and Enter's is not printable, so they stay with the grid. Ctrl
            // and Alt shortcuts are left out, Shift is accepted for capitals, and caption cells
            // cannot be opened by typing.
            if (t.size() == 1 && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                r >= 1 && c >= 1) {
                IniziaModificaCella(t.at(0).unicode());
                // Consumed, or the grid would also use the character for its search by typing.
                return true;
            }
        } else if (evento->type() == QEvent::FocusIn && !nascondendo_) {
            FineModificaCella();
        }
    }
    return false;
}

} // namespace brumak
