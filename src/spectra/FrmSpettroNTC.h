#pragma once
// The site search window ("Ricerca del sito"): by coordinates, by
// municipality or by island. A thin view over RicercaSito; every search
// writes the site's parameters into the model's NTC block at once, OK alone
// stores the site's identification.

#include "spectra/RicercaSito.h"

#include <QDialog>
#include <QPixmap>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace brumak {

class FrmSpettroNTC : public QDialog {
    Q_OBJECT
public:
    // Data files are read from 'cartella' (the program folder by default).
    explicit FrmSpettroNTC(QWidget* parent = nullptr, const QString& cartella = QString());

    RicercaSito& Ricerca() { return ricerca_; }

    // Controls under the names the program has always given them.
    QRadioButton* optTipoRicerca[3] = {};
    QLineEdit* txtCoord[2] = {};
    QLabel* pctPuntiNTC = nullptr;
    QTableWidget* GridNTC = nullptr;
    QComboBox* cmbComune[3] = {};
    QComboBox* cmbIsole = nullptr;
    QLabel* pctMappa = nullptr;

    // The map with the last site marker, and the picture of the four nodes.
    const QPixmap& Mappa() const { return mappa_; }
    const QPixmap& PuntiNTC() const { return puntiNTC_; }

    void ScegliTipo(int i);
    void CercaSitoDaCoordinate();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CercaSito(float lon, float lat);
    void ScriveGrigliaNTC();
    void IntestazioneGrigliaNTC();
    void DisegnaNodiReticolo(float lon, float lat);
    void DisegnaMarcatore(float lon, float lat);
    void CostruisceMappa();
    void SceltaComune(int indice);
    void SceltaIsola();
    void Conferma();

    RicercaSito ricerca_;
    bool Caricamento = false;
    bool attivato_ = false;
    QPixmap mappaPulita_, mappa_, puntiNTC_;
};

} // namespace brumak
