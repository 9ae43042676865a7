#pragma once
// A scripted stand-in for the file dialogs: every Open or Save dialog takes
// the next answer of the queue (nullopt: the user cancelled), installed for
// the lifetime of the object. What each dialog was asked is recorded.
#include "common/DialoghiFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <deque>
#include <optional>
#include <vector>

namespace brumak::test {

struct DialoghiFinti : ServizioDialoghiFile {
    struct Richiesta {
        bool salva = false;
        QString cartella, nome, filtro;
        int indice = 0;
        bool sovrascrittura = false;
        QString titolo; // an open dialog's own title, empty for the platform's
    };
    std::deque<std::optional<QString>> risposte;
    std::vector<Richiesta> richieste;

    DialoghiFinti() { InstallaDialoghiFile(this); }
    ~DialoghiFinti() override { InstallaDialoghiFile(nullptr); }
    DialoghiFinti(const DialoghiFinti&) = delete;
    DialoghiFinti& operator=(const DialoghiFinti&) = delete;

    std::optional<QString> prossima() {
        if (risposte.empty()) return std::nullopt;
        auto r = risposte.front();
        risposte.pop_front();
        return r;
    }
    // The last dialog's request; an empty one when none was shown.
    Richiesta ultima() const { return richieste.empty() ? Richiesta{} : richieste.back(); }

    std::optional<QString> ScegliFileDaAprire(const QString& c, const QString& n, const QString& f, int i) override {
        return ScegliFileDaAprireConTitolo(QString(), c, n, f, i);
    }
    std::optional<QString> ScegliFileDaAprireConTitolo(const QString& t, const QString& c, const QString& n,
                                                       const QString& f, int i) override {
        richieste.push_back({false, c, n, f, i, false, t});
        return prossima();
    }
    std::optional<QString> ScegliFileDaSalvare(const QString& c, const QString& n, const QString& f, int i,
                                               bool s) override {
        richieste.push_back({true, c, n, f, i, s});
        return prossima();
    }
};

// The bytes of a file; empty when it cannot be read.
inline QByteArray Contenuto(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace brumak::test
