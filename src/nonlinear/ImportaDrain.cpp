/*
 * Turns the fixed-column text the external solver writes for a linear static run into the model's
 * displacements and element end forces. A sequential reader hands out one line at a time and cuts
 * fields from the line last read, so a line has to be read before its fields are. The import
 * parses everything into local arrays, finds each element through the map of group and element
 * numbers, and replaces the shared state only after the last line. Read failures travel as one
 * exception type up to the import, which reports the line number and marks the analysis as failed.
 */
#include "nonlinear/ImportaDrain.h"

#include "common/Messaggi.h"
#include "model/Elementi.h"
#include "model/Modello.h"
#include "model/Nodi.h"
#include "model/StatoModello.h"
#include "nonlinear/FileDinamico.h"
#include "nonlinear/InputDrain.h"

#include <array>
#include <vector>

namespace brumak {

namespace {

std::string Colonne(int da, int a) { return "columns " + std::to_string(da) + "-" + std::to_string(a); }

} // namespace

LettoreUsr::LettoreUsr(const QString& percorso) : file_(percorso) {
    if (!file_.open(QIODevice::ReadOnly)) throw ErroreLetturaUsr(file_.errorString().toStdString());
}

const QString& LettoreUsr::Riga() {
    // Counted before anything can throw, so the number already points at the line that could not
    // be read.
    ++numero_;
    if (file_.atEnd()) throw ErroreLetturaUsr("The file ends before the results of the run are complete.");
    QByteArray b = file_.readLine();
    // A blank line still arrives with its line end, so an empty array is no blank line and the
    // file's error state has to be asked.
    if (b.isEmpty() && file_.error() != QFileDevice::NoError) throw ErroreLetturaUsr(file_.errorString().toStdString());
    while (!b.isEmpty() && (b.endsWith('\n') || b.endsWith('\r'))) b.chop(1);
    // Latin-1 gives one character per byte, so column numbers remain byte positions whatever the
    // bytes are.
    riga_ = QString::fromLatin1(b);
    return riga_;
}

QString LettoreUsr::Campo(int da, int a) const {
    if (riga_.size() < a)
        throw ErroreLetturaUsr("The line has " + std::to_string(riga_.size()) + " characters: " + Colonne(da, a) +
                               " are missing.");
    // Columns are 1-based and inclusive: 43-55 becomes mid(42, 13).
    return riga_.mid(da - 1, a - da + 1);
}

double LettoreUsr::Numero(int da, int a) const {
    const QString t = Campo(da, a);
    try {
        // SepDec has its own exception type; it is translated because the import catches only
        // ErroreLetturaUsr.
        return SepDec(t);
    } catch (const ErroreFileDinamico&) {
        throw ErroreLetturaUsr(Colonne(da, a) + ": '" + t.toStdString() + "' is not a number.");
    }
}

int LettoreUsr::Intero(int da, int a) const {
    QString t = Campo(da, a);
    // Blanks go wherever they stand, so "1 2" reads as 12, while an all-blank field becomes empty
    // and fails the conversion.
    t.remove(u' ');
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok) throw ErroreLetturaUsr(Colonne(da, a) + ": '" + t.toStdString() + "' is not a whole number.");
    return v;
}

QString LettoreUsr::Testo(int da, int a) const {
    QString t = riga_.mid(da - 1, a - da + 1);
    t.remove(u' ');
    return t;
}

bool ApreFileUsr(const QString& percorsoJob) {
    const QString p = PercorsoUsr(percorsoJob);
    if (QFile::exists(p)) return true;
    MsgBox(QStringLiteral("ERROR: File ") + p + QStringLiteral(" not found."), vbCritical);
    return false;
}

bool LeggeStaticaLineareDrain(const QString& percorsoJob, const MappaElementiDrain& mappa) {
    auto& s = Stato();
    const int caso = s.iLoadCaseDrain;
    const int nNodi = ListaNodi().Count();
    const int nElementi = ListaElementi().Count();
    const int nGdl = 3 * nNodi;
    const QString percorso = PercorsoUsr(percorsoJob);

    // Read into copies: the results change only when the whole file reads.
    Matrice<double> spost(1, std::max(nGdl, 1), 1, std::max(s.nLoadCases, 1));
    // Slot 0 stays unused, as element numbers start at 1.
    std::vector<std::array<double, 6>> forze(static_cast<std::size_t>(nElementi) + 1);
    std::vector<char> letto(static_cast<std::size_t>(nElementi) + 1, 0);
    long long numero = 0;
    try {
        // Tested before caso is used as a column of spost.
        if (caso < 1 || caso > s.nLoadCases)
            throw ErroreLetturaUsr("The load case of the run, " + std::to_string(caso) + ", does not exist.");
        LettoreUsr f(percorso);
        // The reader lives inside the try block and is gone when the handler below runs, so its
        // line number is copied out after each read, failed or not.
        auto riga = [&] {
            try {
                f.Riga();
            } catch (...) {
                numero = f.NumeroRiga();
                throw;
            }
            numero = f.NumeroRiga();
        };
        riga();
        for (int i = 1; i <= nNodi; ++i) {
            riga();
            // Node i owns rows 3i-2 to 3i: node 2 fills rows 4, 5 and 6.
            spost(3 * i - 2, caso) = f.Numero(43, 55);
            spost(3 * i - 1, caso) = f.Numero(58, 70);
            spost(3 * i, caso) = f.Numero(73, 85);
        }
        for (int k = 1; k <= nElementi; ++k) {
            riga();
            const int g = f.Intero(13, 15);
            const int j = f.Intero(18, 20);
            // The map takes the number first and the group second, and answers 0 for a pair it
            // does not hold, which the next test refuses.
            const int e = mappa.Elemento(j, g);
            if (e < 1 || e > nElementi)
                throw ErroreLetturaUsr("Element " + std::to_string(j) + " of group " + std::to_string(g) +
                                       " is not an element of the model.");
            // Exactly nElementi lines are read and none may repeat an element, so after the loop
            // no element is left without forces.
            if (letto[static_cast<std::size_t>(e)])
                throw ErroreLetturaUsr("Element " + std::to_string(j) + " of group " + std::to_string(g) +
                                       " appears twice.");
            letto[static_cast<std::size_t>(e)] = 1;
            auto& v = forze[static_cast<std::size_t>(e)];
            if (f.Testo(1, 5) == QLatin1String("ET1")) {
                const double n = f.Numero(43, 55);
                // The axial force acts with opposite signs at the two ends: N = 10 gives -10 at
                // the start and 10 at the end.
                v = {-n, 0, 0, n, 0, 0};
            } else {
                // Each end stands on the line as M, V, N but is stored as N, V, M, hence the
                // descending columns.
                v = {f.Numero(76, 88), f.Numero(61, 73), f.Numero(46, 58),
                     f.Numero(174, 186), f.Numero(159, 171), f.Numero(144, 156)};
            }
        }
    } catch (const ErroreLetturaUsr& e) {
        MsgBox(QStringLiteral("Error reading file ") + percorso + QStringLiteral(" at line ") + QString::number(numero) +
                   QStringLiteral(".\r\n") + QString::fromStdString(e.what()),
               vbCritical);
        s.AnalisiFallita = -1;
        return false;
    }

    s.nGdl = nGdl;
    s.nSoluzioni = s.nLoadCases;
    s.Spost = std::move(spost);
    s.iLoadCase = caso;
    s.iResultsCase = caso;
    // Every element is sized, so none keeps the columns of an older run.
    for (const auto& el : ListaElementi()) {
        el->DimensionaIperstatiche();
        // iElemento has to be the same 1-based number the map returns, since it picks the slot
        // filled above.
        const auto& v = forze[static_cast<std::size_t>(el->iElemento)];
        for (int i = 1; i <= 6; ++i) el->Iperstat(i, v[static_cast<std::size_t>(i - 1)]);
    }
    return true;
}

} // namespace brumak
