/*
 * Puts Qt dialogs behind the program's own file and printer dialog interfaces, so code that holds
 * the base types reaches them through virtual calls.
 */
#pragma once
// The file and printer dialogs as Qt dialogs.

#include "common/DialoghiFile.h"
#include "graphics/StampaEsporta.h"

#include <QStringList>

namespace brumak {

// "description|patterns|description|patterns" as Qt name filters.
QStringList FiltriQt(const QString& filtro);

class DialoghiFileQt : public ServizioDialoghiFile {
public:
    // The result is an optional: test it before using the path, since an empty optional is not the
    // same as an empty string.
    std::optional<QString> ScegliFileDaAprire(const QString& cartella, const QString& nomeFile,
                                              const QString& filtro, int indiceFiltro) override;
    std::optional<QString> ScegliFileDaAprireConTitolo(const QString& titolo, const QString& cartella,
                                                       const QString& nomeFile, const QString& filtro,
                                                       int indiceFiltro) override;
    std::optional<QString> ScegliFileDaSalvare(const QString& cartella, const QString& nomeFile,
                                               const QString& filtro, int indiceFiltro,
                                               bool chiediSovrascrittura) override;
};

class DialogoStampaQt : public DialogoStampa {
public:
    // The printer is taken by non-const reference, so the call can change the caller's own object.
    bool Mostra(QPrinter& stampante) override;
};

} // namespace brumak
