#pragma once
// The listing viewer frmEcho. Role "LIST" (TipoVisualizzazione): a
// fixed-pitch text box with the text of a file (FileVisualizza) or of a
// listing put into it; any other role: the plastic-deformation listing of
// one element over the output steps. The logic is in results/Echo.h.

#include "results/Echo.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;
class QShowEvent;
class QTabBar;
class QTableWidget;
class QWidget;

namespace brumak {

class FrmEcho : public QDialog {
    Q_OBJECT
public:
    // The role and caption are fixed when the window is built.
    FrmEcho(const QString& TipoVisualizzazione, const QString& mCaption, QWidget* parent = nullptr);
    ~FrmEcho() override;

    // The text file at NomeFil into the text box; false (text unchanged) when it cannot be read.
    bool FileVisualizza(const QString& NomeFil);
    void ImpostaTesto(const QString& testo);
    QString Testo() const;
    // After a pick of an element: it becomes the listed element when the list holds it.
    void AggiornaEcho();

    // Shows a listing text modally ("Natural Frequency List", ...).
    static void MostraLista(const QString& caption, const QString& testo, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ClickTab(int tab);
    void ClickElemento();
    void done(int esito) override;

    bool lista_;
    bool caricata_ = false;
    LogicaEcho logica_;
    QPlainTextEdit* txtEcho_ = nullptr;
    QTabBar* tab_ = nullptr;
    QWidget* frameDates_ = nullptr;
    QComboBox* cmbElem_ = nullptr;
    QRadioButton* opt_[3] = {};
    QButtonGroup* gruppo_ = nullptr;
    QTableWidget* griglia_ = nullptr;
};

} // namespace brumak
