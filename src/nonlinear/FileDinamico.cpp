#include "nonlinear/FileDinamico.h"

#include "common/NumeriRegionali.h"
#include "common/Windows1252.h"
#include "model/StatoModello.h"

#include <QFile>
#include <QStringList>

namespace brumak {

namespace {

bool Separatore(QChar c) { return c == u' ' || c == u'\t'; }

} // namespace

double SepDec(const QString& testo) {
    QString t = testo.trimmed();
    // Without a "." the regional decimal character stands for it.
    if (!t.contains(u'.')) t.replace(CarattereDecimale(), u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) throw ErroreFileDinamico("Type mismatch: '" + testo.toStdString() + "' is not a number");
    return v;
}

void SeparaCoppiaValori(const QString& riga, double& primo, double& secondo) {
    const QString t = riga.trimmed();
    int i = 0;
    while (i < t.size() && !Separatore(t[i])) ++i;
    if (i >= t.size()) throw ErroreFileDinamico("The line '" + riga.toStdString() + "' does not hold two numbers");
    int j = i;
    while (j < t.size() && Separatore(t[j])) ++j;
    primo = SepDec(t.left(i));
    secondo = SepDec(t.mid(j));
}

void LeggeFileDinamico(const QByteArray& dati, int& n, Matrice<float>& tabella, Vettore<QString>& titoli) {
    QString testo = DaWindows1252(dati);
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    testo.replace(u'\r', u'\n');
    QStringList righe = testo.split(u'\n');
    // A final line end does not start another line.
    if (!righe.isEmpty() && righe.last().isEmpty()) righe.removeLast();

    Vettore<QString> t(1, 2);
    if (righe.size() > 0) t(1) = righe[0];
    if (righe.size() > 1) t(2) = righe[1];
    int conta = 0;
    for (qsizetype r = 2; r < righe.size() && !righe[r].isEmpty(); ++r) ++conta;

    Matrice<float> tab(1, std::max(conta, 1), 1, 2);
    for (int r = 1; r <= conta; ++r) {
        double a = 0, b = 0;
        try {
            SeparaCoppiaValori(righe[r + 1], a, b);
        } catch (const ErroreFileDinamico& e) {
            throw ErroreFileDinamico("Line " + std::to_string(r + 2) + ": " + e.what());
        }
        tab(r, 1) = static_cast<float>(a);
        tab(r, 2) = static_cast<float>(b);
    }
    n = conta;
    if (conta > 0) tabella = std::move(tab);
    else tabella = Matrice<float>();
    titoli = std::move(t);
}

void ApreFileSpettro(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroreFileDinamico("Cannot open '" + percorso.toStdString() + "': " + f.errorString().toStdString());
    const QByteArray dati = f.readAll();
    auto& s = Stato();
    int n = 0;
    Matrice<float> tab;
    Vettore<QString> titoli;
    LeggeFileDinamico(dati, n, tab, titoli);
    s.nSpettro = n;
    s.TabellaSpettro = std::move(tab);
    // The titles keep the size the model file gives them.
    if (!s.TitoliSpettro.Allocato() || s.TitoliSpettro.UBound() < 2) s.TitoliSpettro.ReDimPreserve(1, 3);
    s.TitoliSpettro(1) = titoli(1);
    s.TitoliSpettro(2) = titoli(2);
    s.NormativaSpettro = 2;
}

} // namespace brumak
