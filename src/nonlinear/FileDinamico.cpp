/*
 * Reads two-column text tables into the shared model state and writes the current dynamic record
 * out for the solver. On the way in, the bytes are decoded and split into lines, each line into
 * two texts, and each text into a number that must fit a float; the shared tables are replaced
 * only after the last line has passed. On the way out, the record chosen by TipoInputDinamico is
 * formatted in fixed fields and put in place in one step. Failures in both directions travel as
 * ErroreFileDinamico, whose text is ready to be shown.
 */
#include "nonlinear/FileDinamico.h"

#include "common/FormatoNumeri.h"
#include "common/NumeriRegionali.h"
#include "common/ValoreNelTipo.h"
#include "common/Windows1252.h"
#include "model/StatoModello.h"
#include "nonlinear/CartellaDrain.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cmath>
#include <limits>

namespace brumak {

namespace {

bool Separatore(QChar c) { return c == u' ' || c == u'\t'; }

} // namespace

// With "," as the regional character, "0,5" becomes "0.5" and reads as 0.5. "1,234.5" already has
// a ".", so its comma stays and the text is refused.
double SepDec(const QString& testo) {
    QString t = testo.trimmed();
    // Without a "." the regional decimal character stands for it.
    if (!t.contains(u'.')) t.replace(CarattereDecimale(), u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    // The conversion also takes "nan" and "inf": no value of a file is either.
    if (!ok || !std::isfinite(v))
        throw ErroreFileDinamico("Type mismatch: '" + testo.toStdString() + "' is not a number");
    return v;
}

namespace {

// A value of a single-precision table: one beyond its range is no value.
float Singolo(double v, const QString& riga) {
    // 1e39 is a valid double but lies above the float maximum of about 3.4e38, so it is refused
    // here rather than stored as infinity.
    if (const auto s = ValoreNelTipo<float>(v)) return *s;
    throw ErroreFileDinamico("Overflow: '" + riga.toStdString() + "' holds a number beyond the table's range");
}

} // namespace

// For "0.02   1.5" the first loop stops at i = 4 and the second at j = 7, giving "0.02" and "1.5".
// A third number on the line stays in the second text, "1.5 7", which SepDec refuses.
void SeparaCoppiaValori(const QString& riga, double& primo, double& secondo) {
    const QString t = riga.trimmed();
    int i = 0;
    while (i < t.size() && !Separatore(t[i])) ++i;
    // The line was trimmed, so reaching its end means a single text or none.
    if (i >= t.size()) throw ErroreFileDinamico("The line '" + riga.toStdString() + "' does not hold two numbers");
    int j = i;
    while (j < t.size() && Separatore(t[j])) ++j;
    primo = SepDec(t.left(i));
    secondo = SepDec(t.mid(j));
}

void LeggeFileDinamico(const QByteArray& dati, int& n, Matrice<float>& tabella, Vettore<QString>& titoli) {
    QString testo = DaWindows1252(dati);
    // The pairs must go before the lone CR: replaced singly, CR LF would give two line ends, and
    // the empty line between them would end the table.
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    testo.replace(u'\r', u'\n');
    QStringList righe = testo.split(u'\n');
    // A final line end does not start another line.
    if (!righe.isEmpty() && righe.last().isEmpty()) righe.removeLast();

    // A header line the file lacks leaves its title empty; the missing data point is what raises
    // the error.
    Vettore<QString> t(1, 2);
    if (righe.size() > 0) t(1) = righe[0];
    if (righe.size() > 1) t(2) = righe[1];
    int conta = 0;
    // Counted first because the table is sized once. Index 2 is the file's third line. A line of
    // blanks alone is not empty: it is counted, and then refused as not holding two numbers.
    for (qsizetype r = 2; r < righe.size() && !righe[r].isEmpty(); ++r) ++conta;
    if (conta == 0) throw ErroreFileDinamico("Line 3: no data point (the file ends or has an empty line there)");

    Matrice<float> tab(1, std::max(conta, 1), 1, 2);
    for (int r = 1; r <= conta; ++r) {
        double a = 0, b = 0;
        try {
            SeparaCoppiaValori(righe[r + 1], a, b);
            tab(r, 1) = Singolo(a, righe[r + 1]);
            tab(r, 2) = Singolo(b, righe[r + 1]);
        } catch (const ErroreFileDinamico& e) {
            throw ErroreFileDinamico("Line " + std::to_string(r + 2) + ": " + e.what());
        }
    }
    // Nothing has been written to the caller's variables until here, so an exception above leaves
    // them as they were.
    n = conta;
    tabella = std::move(tab);
    titoli = std::move(t);
}

void ApreFileDinamico(const QString& percorso, int indice) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroreFileDinamico("Cannot open '" + percorso.toStdString() + "': " + f.errorString().toStdString());
    const QByteArray dati = f.readAll();
    // readAll returns whatever it got, so a read that broke off is seen only in the error state;
    // without this test a shortened table could be accepted.
    if (f.error() != QFileDevice::NoError)
        throw ErroreFileDinamico("Cannot read '" + percorso.toStdString() + "': " + f.errorString().toStdString());
    int n = 0;
    Matrice<float> tab;
    Vettore<QString> titoli;
    LeggeFileDinamico(dati, n, tab, titoli);

    auto& s = Stato();
    // indice 0 wins over TipoInputDinamico, which matters only for records. The three references
    // below must pick the same table, or count, values and titles would no longer belong together.
    const bool spettro = indice == 0;
    const bool accelerazione = s.TipoInputDinamico == 0;
    int& nTarget = spettro ? s.nSpettro : accelerazione ? s.nPuntiAccelerogramma : s.nPuntiForzante;
    Matrice<float>& tabTarget = spettro ? s.TabellaSpettro : accelerazione ? s.Accelerogramma : s.Forzante;
    Vettore<QString>& titTarget = spettro ? s.TitoliSpettro : accelerazione ? s.TitoliAccelerogramma : s.TitoliForzante;
    nTarget = n;
    tabTarget = std::move(tab);
    // The titles keep the size the model file gives them (the spectrum's third is its code's title).
    if (!titTarget.Allocato() || titTarget.UBound() < 2) titTarget.ReDimPreserve(1, spettro ? 3 : 2);
    titTarget(1) = titoli(1);
    titTarget(2) = titoli(2);
    if (spettro) s.NormativaSpettro = 2;
}

QString NomeFileRecordDrain() {
    return Stato().TipoInputDinamico == 0 ? QStringLiteral("DrainTmpAccn") : QStringLiteral("DrainTmpFrce");
}

QByteArray TestoRecordDrain(int n, const Matrice<float>& tabella) {
    QByteArray out;
    // Two fields of 15 characters and CR LF make 32 bytes a point, 3200 for 100 points.
    out.reserve(static_cast<qsizetype>(n) * 32);
    // The table must have at least n rows and two columns; FileDYNdrainScrivi checks this before
    // calling.
    for (int r = 1; r <= n; ++r) {
        out += FormatoEsponenzialePunto(5, 15, tabella(r, 1)).toLatin1();
        out += FormatoEsponenzialePunto(5, 15, tabella(r, 2)).toLatin1();
        out += "\r\n";
    }
    return out;
}

void FileDYNdrainScrivi(const QString& cartellaDrain) {
    const auto& s = Stato();
    if (s.TipoAnalisi != AnalisiDinamicaLineare && s.TipoAnalisi != AnalisiDinamicaNonLineare) return;
    const bool accelerazione = s.TipoInputDinamico == 0;
    const int n = accelerazione ? s.nPuntiAccelerogramma : s.nPuntiForzante;
    const Matrice<float>& tab = accelerazione ? s.Accelerogramma : s.Forzante;
    // A run without its record would make the solver fail on an empty file.
    if (n <= 0 || !tab.Allocato() || tab.UBound(1) < n || tab.UBound(2) < 2)
        throw ErroreFileDinamico(accelerazione ? "The ground acceleration record is empty: open a record file first."
                                               : "The dynamic force record is empty: open a record file first.");
    const QString percorso = PercorsoFileDrain(cartellaDrain, NomeFileRecordDrain());
    // QSaveFile writes to a temporary file and takes the place of the old one at commit(); leaving
    // before that, by an exception too, keeps the old record.
    QSaveFile f(percorso);
    if (!f.open(QIODevice::WriteOnly))
        throw ErroreFileDinamico("Cannot write '" + percorso.toStdString() + "': " + f.errorString().toStdString());
    const QByteArray testo = TestoRecordDrain(n, tab);
    // Both tests are needed: a short write shows in the count, while a failure to put the file in
    // place shows only at commit.
    if (f.write(testo) != testo.size() || !f.commit())
        throw ErroreFileDinamico("Cannot write '" + percorso.toStdString() + "': " + f.errorString().toStdString());
}

} // namespace brumak
