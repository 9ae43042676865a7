#pragma once
// The spectrum window ("Spettro di Risposta "): builds an NTC 2008 or
// OPCM 3274 design spectrum, shows it as chart and table, exports it as a
// spectrum file and, on Close, hands it to the spectral analysis. In the
// pushover assessment (StatoGraph().Verif) it shows the elastic displacement
// spectrum of the equivalent oscillator instead. The numbers are computed by
// CalcoloSpettro and the NTC module; this class only reads and fills controls.

#include "common/DialoghiFile.h"
#include "results/GraficoXY.h"
#include "spectra/CalcoloSpettro.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace brumak {

class FrmSpettroNTC;
class VistaGrafico;

class FrmSpettro : public QDialog, public ProprietarioDocumento {
    Q_OBJECT
public:
    explicit FrmSpettro(QWidget* parent = nullptr);

    CalcoloSpettro& Calcolo() { return c_; }
    const GraficoXY& Grafico() const { return grafico_; }
    // True when Close handed the table to the spectral analysis.
    bool Consegnato() const { return consegnato_; }

    // Tests drive the site search through this instead of its modal loop.
    static std::function<void(FrmSpettroNTC&)> AperturaRicercaSito;

    // Controls under the names the program has always given them.
    QComboBox* cmbNormativa = nullptr;
    QPushButton* cmdNtcRicerca = nullptr;
    QLineEdit* txtTitolo = nullptr;
    QPushButton* cmdTitolo = nullptr;
    QGroupBox* fraNormativa[2] = {};
    QLineEdit* txtNTC[8] = {};
    QComboBox* cmbStatoLimite = nullptr;
    QComboBox* cmbSuolo = nullptr;
    QComboBox* cmbTopo = nullptr;
    QRadioButton* optOrizzontale = nullptr; // optHoriz(2)
    QRadioButton* optVerticale = nullptr;   // optHoriz(3)
    QRadioButton* OptZona[4] = {};
    QRadioButton* OptSuolo[3] = {};
    QLabel* LblSTBCD[4] = {};
    QRadioButton* optSLU[2] = {};
    QLabel* lblQ = nullptr;
    QLineEdit* TxtQ = nullptr;
    QLineEdit* txtNpunti = nullptr;
    QPushButton* cmdCalcola = nullptr;
    QGroupBox* Frame1[2] = {};
    QLineEdit* txtT[3] = {};
    QLineEdit* txtSd = nullptr;
    QLineEdit* txtTstar = nullptr;
    QLineEdit* txtDstar = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdValori = nullptr;
    QPushButton* cmdFile = nullptr;
    QPushButton* cmdFormule = nullptr;
    VistaGrafico* Graph1 = nullptr;
    QTableWidget* Grid1 = nullptr;
    QLabel* pictFormule = nullptr;

    void TxtQVisibile(bool visibile);
    void cmdTitolo_Click();
    void RicalcolaSpettro();
    void Esporta();
    void Chiudi();

    // The spectrum file on the open file ("S" only).
    void FileLeggeScrive(FileDati& file, const QString& Ist) override;
    void ImpostaCaption(const QString& caption) override;

    void done(int esito) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CreaPannelloNTC();
    void CreaPannelloOPCM();
    bool LeggeDatiOPCM();
    bool LeggeDatiSpettro();
    void LeggeDatiNTC();
    void ScriveDatiNTC(bool pronto);
    void MostraParametriSito();
    void ImpostaComponente();
    void DisegnaSpettro();
    void AggiornaPeriodo(int i);
    void CambioPeriodo(int i);
    void CambioNormativa();
    // Enter in the NTC box i: the spectrum recomputed.
    void InvioNTC(int i);
    void RicercaSito();
    void MostraFormule(bool mostra);
    QString TitoloSpettro();

    CalcoloSpettro c_;
    GraficoXY grafico_;
    bool FormPronto = false;
    bool consegnato_ = false;
    int puntiGriglia_ = 20;
    QString NomeFileSpettro;
    DialogoComune dialogo_;
};

// What the pushover assessment asks of the spectra (Se and TC of the stored
// spectrum, the spectrum window in its verification role) and the options
// window's create-spectrum button. Installed at start-up.
void InstallaSpettroVerifica();

} // namespace brumak
