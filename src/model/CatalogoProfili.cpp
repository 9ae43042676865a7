/*
 * Reads a CSV table of rolled steel profiles into a sorted list. The first non-blank line names
 * the columns; each later row is split, matched to a section type by its family, checked number by
 * number, narrowed to single precision and given its buckling curves. A row with an unknown family
 * or an unusable number is dropped without a message, while a file that cannot be opened gives an
 * empty list and an error text. FamiglieCatalogo then tells which families a list contains.
 */
#include "model/CatalogoProfili.h"

#include "common/ValoreNelTipo.h"

#include <QFile>
#include <QHash>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace brumak {

namespace {

// One CSV line split at commas outside double quotes; quotes are dropped.
QStringList DividiRiga(const QString& riga) {
    QStringList campi;
    QString campo;
    bool traVirgolette = false;
    for (QChar c : riga) {
        if (c == u'"') {
            // A quote only switches the state, so a doubled quote inside a field vanishes too. For
            // example a,"b,c", gives three fields: a, then b,c and an empty one.
            traVirgolette = !traVirgolette;
        } else if (c == u',' && !traVirgolette) {
            campi << campo;
            campo.clear();
        } else {
            campo += c;
        }
    }
    // No comma closes the last field, so it is added here; even an empty line yields one field.
    campi << campo;
    return campi;
}

// The match is exact, case included. An empty result means an unknown family, and the reader skips
// such rows.
QString TipoDaFamiglia(const QString& famiglia) {
    if (famiglia == u"IPE" || famiglia == u"HEA" || famiglia == u"HEB" || famiglia == u"HEM")
        return QStringLiteral("SezioneDoppioT");
    if (famiglia == u"UPN") return QStringLiteral("SezioneProfiloU");
    if (famiglia == u"L") return QStringLiteral("SezioneProfiloL");
    return {};
}

// A value of a row: "nan" and "inf" read as numbers, and a double beyond the
// largest single would become infinite where it is stored; neither is one.
std::optional<double> ValoreSingolo(const QString& testo) {
    bool ok = false;
    // An empty text fails the conversion, so a blank cell counts as no number rather than as 0.
    // The decimal separator is the point, whatever the system's locale.
    const double v = testo.toDouble(&ok);
    if (!ok || !ValoreNelTipo<float>(v)) return std::nullopt;
    return v;
}

// Families in the order a user looks for them.
const QStringList& OrdineFamiglie() {
    // This list must hold every family that TipoDaFamiglia knows: one missing here would get index
    // -1, sort ahead of the others and never be returned by FamiglieCatalogo.
    static const QStringList ordine{"IPE", "HEA", "HEB", "HEM", "UPN", "L"};
    return ordine;
}

} // namespace

void CurveInstabilitaLaminato(const QString& famiglia, double h, double b, double tf, QString& curvaY,
                              QString& curvaZ) {
    if (TipoDaFamiglia(famiglia) != u"SezioneDoppioT") {
        curvaY = curvaZ = QStringLiteral("c");
        return;
    }
    // The test on b avoids dividing by zero; a width of zero or less takes the other branch. With
    // h = 300, b = 150, tf = 10.7 the ratio is 2 and the curves are a and b; with h = b = 300, tf
    // = 19 it is 1 and they are b and c. A ratio of exactly 1.2 belongs to the second branch.
    if (b > 0 && h / b > 1.2) {
        if (tf <= 40) { curvaY = QStringLiteral("a"); curvaZ = QStringLiteral("b"); }
        else { curvaY = QStringLiteral("b"); curvaZ = QStringLiteral("c"); }
    } else {
        if (tf <= 100) { curvaY = QStringLiteral("b"); curvaZ = QStringLiteral("c"); }
        else { curvaY = curvaZ = QStringLiteral("d"); }
    }
}

std::vector<ProfiloConsegnato> LeggeCatalogoProfili(const QString& percorso, QString* errore) {
    std::vector<ProfiloConsegnato> catalogo;
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // The text is written only on failure, so a caller that reuses the string must clear it
        // beforehand.
        if (errore) *errore = f.errorString();
        return catalogo;
    }
    QTextStream in(&f);
    QHash<QString, int> colonna;
    bool intestazione = true;
    while (!in.atEnd()) {
        const QString riga = in.readLine().trimmed();
        if (riga.isEmpty()) continue;
        const QStringList campi = DividiRiga(riga);
        if (intestazione) {
            // Columns are found by name, so their order is free and additional ones are ignored.
            // If a name occurs twice, the later column wins.
            for (int i = 0; i < campi.size(); ++i) colonna.insert(campi[i].trimmed(), i);
            intestazione = false;
            continue;
        }
        auto testo = [&](const char* nome) -> QString {
            // A column absent from the header and a row too short to reach it both give an empty
            // text.
            int i = colonna.value(QString::fromLatin1(nome), -1);
            return (i >= 0 && i < campi.size()) ? campi[i].trimmed() : QString();
        };
        bool tuttiNumeri = true;
        // A bad cell returns 0 as a filler and clears the flag, which lets all the values be read
        // in one go before the row is judged.
        auto numero = [&](const char* nome) -> double {
            const auto v = ValoreSingolo(testo(nome));
            if (!v) tuttiNumeri = false;
            return v.value_or(0);
        };

        ProfiloConsegnato p;
        p.Famiglia = testo("family");
        p.TipoProfilo = TipoDaFamiglia(p.Famiglia);
        if (p.TipoProfilo.isEmpty()) continue;
        p.Descrizione = testo("name");
        const double h = numero("h_mm"), b = numero("b_mm"), tw = numero("tw_mm"), tf = numero("tf_mm");
        const double r1 = numero("r1_mm"), r2 = numero("r2_mm");
        const double A = numero("A_mm2"), Iy = numero("Iy_mm4"), Iz = numero("Iz_mm4");
        const double Wply = numero("Wply_mm3"), Wplz = numero("Wplz_mm3");
        // The plastic moduli of an angle are replaced further down, yet they too must be numbers
        // here or the row is lost.
        if (!tuttiNumeri) continue;

        p.Altezza = float(h);
        p.Larghezza = float(b);
        p.SpessoreAnima = float(tw);
        p.SpessoreAla = float(tf);
        // The table gives a single flange width and thickness, so the lower flange repeats the
        // upper one.
        p.LarghezzaAlaInf = float(b);
        p.SpessoreAlaInf = float(tf);
        p.Area = float(A);
        p.Jy = float(Iy);
        p.Jz = float(Iz);
        p.R1 = float(r1);
        p.R2 = float(r2);
        p.Versione = VersioneCatalogoProfili;
        if (p.TipoProfilo == u"SezioneProfiloL") {
            // Angles: no plastic moduli; -1 tells that the second moments are in mm⁴.
            p.Wply = -1;
            p.Wplz = 0;
        } else {
            p.Wply = float(Wply);
            p.Wplz = float(Wplz);
        }
        CurveInstabilitaLaminato(p.Famiglia, h, b, tf, p.CurvaY, p.CurvaZ);
        catalogo.push_back(std::move(p));
    }
    // By family, then by size, so that a list shows IPE 80 before IPE 100.
    std::stable_sort(catalogo.begin(), catalogo.end(), [](const ProfiloConsegnato& a, const ProfiloConsegnato& b) {
        const int fa = OrdineFamiglie().indexOf(a.Famiglia), fb = OrdineFamiglie().indexOf(b.Famiglia);
        if (fa != fb) return fa < fb;
        // Sizes are compared as numbers, since as text "IPE 100" would come before "IPE 80". Rows
        // equal in family, height, width and web thickness are all kept, in the order of the file.
        if (a.Altezza != b.Altezza) return a.Altezza < b.Altezza;
        if (a.Larghezza != b.Larghezza) return a.Larghezza < b.Larghezza;
        return a.SpessoreAnima < b.SpessoreAnima;
    });
    return catalogo;
}

QStringList FamiglieCatalogo(const std::vector<ProfiloConsegnato>& catalogo) {
    QStringList famiglie;
    // Walking the fixed order instead of the catalogue lists each family once, even if the
    // catalogue is unsorted.
    for (const QString& f : OrdineFamiglie())
        if (std::any_of(catalogo.begin(), catalogo.end(), [&](const ProfiloConsegnato& p) { return p.Famiglia == f; }))
            famiglie << f;
    return famiglie;
}

} // namespace brumak
