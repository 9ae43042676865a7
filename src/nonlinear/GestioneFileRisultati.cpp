/*
 * Finds a model's result files by building each possible name, model path plus suffix plus
 * extension, and testing it on disk. Elenca fills two parallel lists, paths and display texts, and
 * the other methods take indices into them. Those indices hold only until the next Elenca or
 * Elimina.
 */
#include "nonlinear/GestioneFileRisultati.h"

#include "common/Messaggi.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace brumak {

namespace {

// The order here is the order of the list. Each extension is four characters with its dot, which
// CopiaTesto relies on.
const TipoFileRisultati tipi[] = {
    {"   [LINEAR STATIC]", ".lsa"},       {"   [LINEAR BUCKLING]", ".lba"},   {"   [SECOND ORDER]", ".soa"},
    {"   [NON LINEAR STATIC]", ".nla"},   {"   [NATURAL FREQUENCY]", ".nfa"}, {"   [SPECTRAL RESPONSE]", ".sra"},
    {"   [LINEAR DYNAMIC]", ".lda"},      {"   [NON LINEAR DYNAMIC]", ".nda"}, {"   [PUSHOVER]", ".poa"},
};

// Indexed like Spunta: box k governs suffix k.
const char* const suffissi[3] = {"", "-ech", "-eng"};

} // namespace

const TipoFileRisultati* TipiFileRisultati(int& quanti) {
    quanti = static_cast<int>(std::size(tipi));
    return tipi;
}

GestioneFileRisultati::GestioneFileRisultati(QString percorsoModello) : percorsoModello_(std::move(percorsoModello)) {}

void GestioneFileRisultati::ImpostaModo(bool apertura) {
    Spunta[0] = true;
    Spunta[1] = Spunta[2] = !apertura;
}

void GestioneFileRisultati::Elenca() {
    percorsi_.clear();
    righe_.clear();
    for (const auto& t : tipi) {
        for (int k = 0; k < 3; ++k) {
            if (!Spunta[k]) continue;
            const QString percorso =
                percorsoModello_ + QLatin1String(suffissi[k]) + QLatin1String(t.estensione);
            // A folder of that name is no result file.
            if (!QFileInfo(percorso).isFile()) continue;
            // Both lists grow together, so index i means the same file in each.
            percorsi_.append(percorso);
            righe_.append(TestoVisualizzato(percorso) + QLatin1String(t.etichetta));
        }
    }
}

QString GestioneFileRisultati::TestoVisualizzato(const QString& percorso) {
    if (percorso.size() <= 60) return percorso;
    QString coda = percorso.right(40);
    const int barra = coda.indexOf(QLatin1Char('/'));
    // At 0 the tail already starts with the slash. With a slash at 12, 28 of the 40 characters
    // remain.
    if (barra > 0) coda = coda.mid(barra);
    return QStringLiteral(" ... ") + coda;
}

// The model path is cut off first, so a model whose own name ends in "-ech" is not taken for a
// copy. For model "/m/a", "/m/a-ech.lsa" leaves "-ech.lsa", then "-ECH": true; "/m/a.lsa" leaves
// nothing: false.
bool GestioneFileRisultati::CopiaTesto(int riga) const {
    if (riga < 0 || riga >= percorsi_.size()) return false;
    const QString& p = percorsi_.at(riga);
    // What follows the model path, without the extension and its dot.
    QString resto = p.mid(percorsoModello_.size());
    resto.chop(4);
    resto = resto.toUpper();
    return resto == QLatin1String("-ECH") || resto == QLatin1String("-ENG");
}

QStringList GestioneFileRisultati::Elimina(const QList<int>& selezionate) {
    QStringList falliti;
    QStringList messaggi;
    // Backwards, so a removal leaves the smaller indices valid: with 1 and 3 selected, dropping 3
    // does not move 1.
    for (int i = percorsi_.size() - 1; i >= 0; --i) {
        if (!selezionate.contains(i)) continue;
        const QString percorso = percorsi_.at(i);
        const QFileInfo info(percorso);
        // A link whose target is gone does not "exist" but can still be removed, hence the second
        // test.
        if (!info.exists() && !info.isSymLink()) continue;
        QFile f(percorso);
        if (!f.remove()) {
            // Prepended to undo the backward walk: failures come out in list order.
            falliti.prepend(percorso);
            messaggi.prepend(QStringLiteral("File %1 could not be deleted: %2.").arg(percorso, f.errorString()));
            continue;
        }
        percorsi_.removeAt(i);
        righe_.removeAt(i);
    }
    if (!messaggi.isEmpty()) MsgBox(messaggi.join(QStringLiteral("\r\n")), vbCritical);
    return falliti;
}

} // namespace brumak
