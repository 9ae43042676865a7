#pragma once
// The Tools window: one geometric edit of the objects selected on the
// drawing window, by its tool (`tipo`): 0 Move, 1 Subdivide, 2 Copy,
// 3 Reverse beams. Only the frame of its tool is shown. Each Apply writes the
// undo snapshot first, then reads the boxes (lengths in the display unit)
// and calls the tool of shell/StrumentiLogica.h; the pick ends with
// FinePrelievo. A modeless tool window (MostraFinestraInPrimoPiano): the
// pick mode is set when it is shown and given back when it closes.

#include <QWidget>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace brumak {

class FrmTools : public QWidget {
    Q_OBJECT
public:
    FrmTools(int tipo, QWidget* parent = nullptr);

    // The tool, fixed for the window's life.
    const int tipo;

    // "&Apply" of frame `indice`.
    void cmdApplyClick(int indice);
    // The Subdivide tool.
    void Dividi();
    // The arrows beside the divisions box.
    void UpDownDivisions(bool su);

    // Refreshes the main window's counts after an edit (may be empty).
    std::function<void()> AggiornaStatusBar;

    std::array<QGroupBox*, 4> fraTools{};
    std::array<QLineEdit*, 2> txtMove{};
    std::array<QLineEdit*, 2> txtCopy{};
    QLineEdit* txtDivisions = nullptr;
    QToolButton* UpDownSu = nullptr;
    QToolButton* UpDownGiu = nullptr;
    std::array<QLabel*, 4> lblUnit{};
    std::array<QPushButton*, 4> cmdApply{};

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void FormLoad();
    void FormUnload();
    void MuoviSelezionati();
    void CopiaSelezionati();
    void InvertiSelezionati();
    // F3 and Ctrl+Z; true when the key was one of them.
    bool TastiFinestra(const QKeyEvent& evento);

    bool caricato_ = false;
    bool scaricato_ = false;
};

} // namespace brumak
