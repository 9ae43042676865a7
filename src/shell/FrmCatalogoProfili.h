#pragma once
// Stand-in for the external section-profile program: a modal window over the
// program's catalogue of European steel profiles.

#include "model/CatalogoProfili.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QListWidget;

namespace brumak {

// The steel-profile catalogue: a modal window over the program's profile
// file. exec() is the show operation; a chosen profile is handed over by
// ComunicaProfilo while it runs, KestroQuit when it closes.
class FrmCatalogoProfili : public QDialog {
    Q_OBJECT
public:
    explicit FrmCatalogoProfili(const QString& percorso, QWidget* parent = nullptr);
    // The catalogue could be read and holds profiles.
    bool Disponibile() const { return !catalogo_.empty(); }
    // What the user is told when it is not: the file and where it was
    // looked for, missing, unreadable (why) or holding no profile.
    QString Avviso() const;
    const std::vector<ProfiloConsegnato>& Catalogo() const { return catalogo_; }
    // Description of the last profile handed over ("" when none).
    QString Descrizione() const { return descrizione_; }
    // Hands over the profile at that position of the catalogue and closes.
    void Scegli(int indice);
    // Position of a profile by its description; -1 when absent.
    int Indice(const QString& descrizione) const;
    // Called when the window is shown (tests choose a profile here).
    static std::function<void(FrmCatalogoProfili&)>& AllaApertura();

signals:
    void ProfiloScelto(const ProfiloConsegnato& k);
    void KestroQuit();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void RiempiLista();
    std::vector<ProfiloConsegnato> catalogo_;
    QString percorso_, errore_;
    QString descrizione_;
    QComboBox* famiglie_ = nullptr;
    QListWidget* lista_ = nullptr;
};

} // namespace brumak
