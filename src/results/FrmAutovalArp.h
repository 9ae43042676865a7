#pragma once
// The eigen-solver check window ("Autovalori"): a developer's tool that holds
// a stiffness K and a mass matrix M, shows and edits them in two grids, runs
// the eigen driver on them, and has the grids for the eigenvalues with their
// residuals, the eigenvectors and the check K x - lambda M x. Nothing in the
// program opens it; the driver's hook that fills its result grids
// (MostraVerificaAutovalori) is not called by the driver.

#include "common/Vettore.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace brumak {

class EditorGriglia;

// No signals or slots of its own: its buttons connect to member functions.
class FrmAutovalArp : public QDialog {
public:
    explicit FrmAutovalArp(QWidget* genitore = nullptr);

    // Copies K and M (n x n) into the window and shows them; above order 50
    // they are kept but not shown ("Matrici non visualizzabili").
    void CaricaMatrici(int n, const Matrice<double>& K, const Matrice<double>& M);
    // Sizes the grid to the matrix (captions "Riga i", "Col. j") and fills it.
    void ScriveMatrice(QTableWidget& griglia, const Matrice<double>& matrice, const QString& formato);
    static void DimensionaMsFlex(QTableWidget& griglia, int righe, int colonne);
    // Fills the three result grids: eigenvalues and residuals (Risultati, m x 2),
    // eigenvectors X (n x m), and the check of each pair.
    void MostraVerificaAutovalori(const Matrice<double>& Risultati, int m, const Matrice<double>& X, int n);

    // "Arpack" and "calcolaNCV".
    void Arpack();
    void CalcolaNCV();

    const Matrice<double>& K() const { return K_; }
    const Matrice<double>& M() const { return M_; }
    // The last run of "Arpack": eigenvalues, vectors, error code, modes kept, shift.
    const Vettore<double>& Autovalori() const { return autovalori_; }
    const Matrice<double>& Autovettori() const { return autovettori_; }
    int Info() const { return info_; }
    int Trovati() const { return trovati_; }

private:
    Matrice<double> K_, M_;
    Vettore<double> autovalori_;
    Matrice<double> autovettori_;
    int info_ = 0, trovati_ = 0;

    QTableWidget* flexK_ = nullptr;
    QTableWidget* flexM_ = nullptr;
    QTableWidget* autoVal_ = nullptr;
    QTableWidget* autoVet0_ = nullptr;
    QTableWidget* autoVet1_ = nullptr;
    QLineEdit* txtN_ = nullptr;
    QLineEdit* txtnGdL_ = nullptr;
    QLineEdit* txtNEV_ = nullptr;
    QLineEdit* txtWhich_ = nullptr;
    QLineEdit* txtSigma_ = nullptr;
    QLineEdit* txtNCV_ = nullptr;
    QLineEdit* txtMaxIter_ = nullptr;
    QLineEdit* txtMode_ = nullptr;
    QCheckBox* chkLeggeM_ = nullptr;
    QPushButton* cmdArpack_ = nullptr;
    QLabel* lblMsg1_ = nullptr;
    QLabel* lblMsg_ = nullptr;
};

} // namespace brumak
