/*
 * Lets the user pick a steel profile from a catalogue file, narrowed by family. The constructor
 * loads the whole catalogue once and keeps any read error for Avviso; the list then shows the rows
 * of one family, each carrying its position in the full catalogue. Double click and OK both pass
 * that position to Scegli, which hands the profile over by signal before it closes the dialog.
 */
#include "shell/FrmCatalogoProfili.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace brumak {

// The causes are tested from missing to unreadable to empty. The last text is also what a usable
// catalogue would get, so ask for it when Disponibile is false.
QString FrmCatalogoProfili::Avviso() const {
    const QFileInfo file(percorso_);
    const QString cartella = QDir::toNativeSeparators(file.absolutePath());
    if (!file.exists())
        return QStringLiteral("The steel profile catalogue %1 was not found: it was looked for in %2.")
            .arg(file.fileName(), cartella);
    const QString nome = QDir::toNativeSeparators(file.absoluteFilePath());
    if (!errore_.isEmpty())
        return QStringLiteral("The steel profile catalogue %1 could not be read: %2.").arg(nome, errore_);
    return QStringLiteral("The steel profile catalogue %1 holds no profile.").arg(nome);
}

FrmCatalogoProfili::FrmCatalogoProfili(const QString& percorso, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Steel profiles"));
    setModal(true);
    percorso_ = percorso;
    catalogo_ = LeggeCatalogoProfili(percorso, &errore_);

    auto* lay = new QVBoxLayout(this);
    auto* riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Family"), this));
    famiglie_ = new QComboBox(this);
    famiglie_->setObjectName(QStringLiteral("cmbFamiglie"));
    famiglie_->addItems(FamiglieCatalogo(catalogo_));
    riga->addWidget(famiglie_, 1);
    lay->addLayout(riga);
    lista_ = new QListWidget(this);
    lista_->setObjectName(QStringLiteral("lstProfili"));
    lay->addWidget(lista_, 1);
    auto* tasti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    lay->addWidget(tasti);
    resize(320, 420);

    connect(famiglie_, &QComboBox::currentIndexChanged, this, [this] { RiempiLista(); });
    connect(lista_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* i) { Scegli(i->data(Qt::UserRole).toInt()); });
    connect(tasti, &QDialogButtonBox::accepted, this, [this] {
        if (QListWidgetItem* i = lista_->currentItem()) Scegli(i->data(Qt::UserRole).toInt());
    });
    connect(tasti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The combo was filled before its signal was connected, so the first list has to be filled by
    // hand.
    RiempiLista();
}

void FrmCatalogoProfili::RiempiLista() {
    lista_->clear();
    const QString famiglia = famiglie_->currentText();
    for (size_t i = 0; i < catalogo_.size(); ++i) {
        if (catalogo_[i].Famiglia != famiglia) continue;
        auto* voce = new QListWidgetItem(catalogo_[i].Descrizione, lista_);
        // The item keeps the catalogue position, not its row: if a family starts at position 12,
        // its row 0 carries 12.
        voce->setData(Qt::UserRole, static_cast<int>(i));
    }
    // A preselected row lets OK work at once. With an empty list there is no current item and OK
    // leaves the window open.
    if (lista_->count() > 0) lista_->setCurrentRow(0);
}

int FrmCatalogoProfili::Indice(const QString& descrizione) const {
    for (size_t i = 0; i < catalogo_.size(); ++i)
        if (catalogo_[i].Descrizione == descrizione) return static_cast<int>(i);
    return -1;
}

void FrmCatalogoProfili::Scegli(int indice) {
    if (indice < 0 || indice >= static_cast<int>(catalogo_.size())) return;
    descrizione_ = catalogo_[indice].Descrizione;
    // Receivers run here, while exec() has not returned yet and with Descrizione already set.
    emit ProfiloScelto(catalogo_[indice]);
    accept();
}

std::function<void(FrmCatalogoProfili&)>& FrmCatalogoProfili::AllaApertura() {
    static std::function<void(FrmCatalogoProfili&)> f;
    return f;
}

void FrmCatalogoProfili::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The hook waits for the event loop, so it runs after the show event is over and may close the
    // window itself.
    if (AllaApertura()) QTimer::singleShot(0, this, [this] { AllaApertura()(*this); });
}

void FrmCatalogoProfili::done(int r) {
    // accept and reject both end in done, so this one signal covers a choice and a cancel alike.
    emit KestroQuit();
    QDialog::done(r);
}

} // namespace brumak
