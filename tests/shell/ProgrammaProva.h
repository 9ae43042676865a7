#pragma once
// The program as the window tests start it: the guards its main() installs,
// the main window shown and loaded as at start with no file named, and the
// portal opened in it. A test class takes it as a base beside QObject and
// calls Avvia from initTestCase and Chiudi from cleanupTestCase.
#include "model/AzzeraModello.h"
#include "results/FinestreScoperte.h"
#include "results/MnemoniciPropri.h"
#include "results/PosizioneFinestra.h"
#include "results/RitornoFuoco.h"
#include "shell/MDIFormMain.h"
#include "spectra/FrmSpettro.h"

#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "MessaggiRegistrati.h"

#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

namespace brumak::test {

class ProgrammaProva {
protected:
    std::unique_ptr<MDIFormMain> main_;
    std::unique_ptr<DialoghiFinti> dialoghi_;
    QTemporaryDir cartella_;

    // False when the main window was never placed (`mostrata`, given under
    // a window manager, waits for it and may look at it) or the portal could
    // not be opened.
    bool Avvia(const std::function<bool(MDIFormMain&)>& mostrata = {}) {
        QStandardPaths::setTestModeEnabled(true);
        InstallaSpettroVerifica();
        InstallaFinestreNelloSchermo();
        InstallaFinestreScoperte();
        InstallaRitornoFuoco();
        InstallaMnemoniciPropri();
        AzzeraModelloFinestra();
        dialoghi_ = std::make_unique<DialoghiFinti>();
        main_ = std::make_unique<MDIFormMain>();
        main_->show();
        if (mostrata && !mostrata(*main_)) return false;
        AvviaFinestra(*main_);
        return ApriPortale(QStringLiteral("Portal.bmk"));
    }

    // The portal opened again, as a copy named `nome` in the test's folder
    // (a test before may have changed the model).
    bool ApriPortale(const QString& nome) {
        MessaggiRegistrati msg;
        return ApriCopia(*main_, *dialoghi_, QStringLiteral(BRUMAK_DATA "/../examples/Portal.bmk"),
                         cartella_.filePath(nome));
    }

    void Chiudi() {
        main_.reset();
        dialoghi_.reset();
    }
};

} // namespace brumak::test
