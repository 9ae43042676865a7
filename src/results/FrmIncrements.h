#pragma once
// "Load Combinations": the grid of the load-combination factors, one column
// per combination, with Add, Insert, Delete, OK and Cancel. Logic in
// results/CombinazioniCarico.h. No menu opens it.

#include "results/CombinazioniCarico.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace brumak {

class EditorGriglia;

class FrmIncrements : public QDialog {
    Q_OBJECT
public:
    explicit FrmIncrements(QWidget* genitore = nullptr);

    QTableWidget* Griglia() const { return griglia_; }
    EditorGriglia* Editor() const { return editor_; }
    QPushButton* Bottone(const QString& nome) const;

    void CmdAddClick();
    void CmdOKClick();
    // "&Insert" and "&Delete": not there yet.
    void DaImplementare();
    // A column for combination c at the grid's right.
    void AggiungiColonnaCombinazione(int c);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void DimensionaMsFlex();

    LogicaCombinazioni logica_;
    QTableWidget* griglia_ = nullptr;
    EditorGriglia* editor_ = nullptr;
    bool attivata_ = false;
};

} // namespace brumak
