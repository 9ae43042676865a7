#pragma once
// The result-files window: the model's result files and the solver's echo
// and energy copies, to open one (a result file enters results mode, a copy
// shows in the listing viewer) or to delete a selection. The list and the
// deletion are in GestioneFileRisultati.h.

#include "nonlinear/GestioneFileRisultati.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace brumak {

class FrmFileRisultati : public QDialog {
    Q_OBJECT
public:
    // apriRisultati: -1 opens a file, any other value deletes files.
    // percorsoModello: the model folder, "/", the model name.
    FrmFileRisultati(int apriRisultati, const QString& percorsoModello, QWidget* genitore = nullptr);

    const GestioneFileRisultati& Gestione() const { return gestione_; }
    // The list of the mode (lstFilesTmp_0 open, lstFilesTmp_1 delete).
    QListWidget* ListaCorrente() const { return lista_[corrente_]; }
    static constexpr int ContestoAiuto = 130;

private:
    void Elenca();
    // The first selected line of the current list; -1 when none.
    int RigaScelta() const;
    // Opens line `riga` (from 0) of the current list.
    void Apri(int riga);
    void Elimina();
    void Chiudi();

    GestioneFileRisultati gestione_;
    int corrente_ = 0;
    QCheckBox* chkTipoSolve_[3] = {};
    QListWidget* lista_[2] = {};
    QLabel* lblAttesa_ = nullptr;
    QPushButton* cmdOpen_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
};

} // namespace brumak
