/*
 * Reads and writes three data files, a binary grid of nodes, a binary catalogue of municipalities
 * and a text table of islands, and builds all of them from CSV tables. The formats carry no field
 * tags, so a writer and its reader must change together. ConverteDatiNTC checks the CSV rows,
 * sorts them into the order the readers rely on and encodes them through the same writers. A
 * failure returns false and puts a message in errore when that pointer is not null.
 */
#include "spectra/DatiNTC.h"

#include "common/FormatoNumeri.h"
#include "common/Windows1252.h"
#include "spectra/NTC.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brumak {

namespace {

// Low byte first whatever the machine's own order: 258 is stored as 02 01 00 00. The shifts work
// on the unsigned copy, so negative values keep their bit pattern.
void PutInt32(QByteArray& b, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) b.append(static_cast<char>((u >> (8 * k)) & 0xFF));
}
// Stores the bits of the float, so a value read back is identical, with no rounding through text.
void PutFloat(QByteArray& b, float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    PutInt32(b, static_cast<std::int32_t>(u));
}
std::uint32_t GetU32(const char* p) {
    // Through unsigned char, because a plain char of 0x80 or more may be negative and would spread
    // its sign over the higher bytes.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 | std::uint32_t(u[3]) << 24;
}
float GetFloat(const char* p) {
    const std::uint32_t u = GetU32(p);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
// The count is that of the encoded bytes, not of the QString, and takes 16 bits, low byte first.
// The text must therefore encode to at most 65535 bytes.
void PutStringa(QByteArray& b, const QString& s) {
    const QByteArray t = AWindows1252(s);
    const auto n = static_cast<std::uint16_t>(t.size());
    b.append(static_cast<char>(n & 0xFF));
    b.append(static_cast<char>(n >> 8));
    b.append(t);
}

// Sequential reader of the catalogue's counted strings and floats.
class Lettore {
public:
    // Only a reference is kept, so the array must outlive the reader.
    explicit Lettore(const QByteArray& d) : d_(d) {}
    bool Fine() const { return pos_ >= d_.size(); }
    // Both the count and the bytes it announces must lie inside the data. On failure the position
    // stays where it was, before the count.
    bool Stringa(QString& s) {
        if (pos_ + 2 > d_.size()) return false;
        const auto* u = reinterpret_cast<const unsigned char*>(d_.constData() + pos_);
        const int n = u[0] | (u[1] << 8);
        if (pos_ + 2 + n > d_.size()) return false;
        s = DaWindows1252(d_.mid(pos_ + 2, n));
        pos_ += 2 + n;
        return true;
    }
    bool Reale(float& f) {
        if (pos_ + 4 > d_.size()) return false;
        f = GetFloat(d_.constData() + pos_);
        pos_ += 4;
        return true;
    }

private:
    const QByteArray& d_;
    qsizetype pos_ = 0;
};

// Takes the whole file into memory, which suits the small catalogue and island table; the grid
// goes through ScorreReticolo instead.
bool LeggeTutto(const QString& percorso, QByteArray& dati, QString* errore) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) {
        if (errore) *errore = QStringLiteral("Missing or unreadable data file: %1").arg(QDir::toNativeSeparators(percorso));
        return false;
    }
    dati = f.readAll();
    return true;
}

// Returns false so that a reader can report the damage and leave in one statement.
bool Danneggiato(const QString& percorso, QString* errore) {
    if (errore) *errore = QStringLiteral("Damaged data file: %1").arg(QDir::toNativeSeparators(percorso));
    return false;
}

} // namespace

// Record layout: Id at byte 0, longitude at 4, latitude at 8, then nine floats each for ag at 12,
// Fo at 48 and TcStar at 84, 120 bytes in all. DecodificaNodo uses these offsets as plain numbers,
// so any change here must be made there too.
QByteArray CodificaNodo(const NodoReticolo& n) {
    QByteArray b;
    b.reserve(DimensioneNodoReticolo);
    PutInt32(b, n.Id);
    PutFloat(b, n.Longitudine);
    PutFloat(b, n.Latitudine);
    for (float v : n.agNodo) PutFloat(b, v);
    for (float v : n.FoNodo) PutFloat(b, v);
    for (float v : n.TcStarNodo) PutFloat(b, v);
    return b;
}

// The caller must supply a full record at p; nothing here knows where the buffer ends.
NodoReticolo DecodificaNodo(const char* p) {
    NodoReticolo n;
    n.Id = static_cast<std::int32_t>(GetU32(p));
    n.Longitudine = GetFloat(p + 4);
    n.Latitudine = GetFloat(p + 8);
    for (int i = 0; i < 9; ++i) {
        n.agNodo[i] = GetFloat(p + 12 + 4 * i);
        n.FoNodo[i] = GetFloat(p + 48 + 4 * i);
        n.TcStarNodo[i] = GetFloat(p + 84 + 4 * i);
    }
    return n;
}

// Hands the nodes to visita in file order until it returns false. Stopping early counts as
// success, so true does not tell whether the visitor found what it wanted.
bool ScorreReticolo(const QString& percorso, const std::function<bool(const NodoReticolo&)>& visita,
                    QString* errore) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) {
        if (errore) *errore = QStringLiteral("Missing or unreadable data file: %1").arg(QDir::toNativeSeparators(percorso));
        return false;
    }
    // Read in blocks: the scan stops a little east of the site, so most
    // searches read a fraction of the file.
    constexpr int perBlocco = 512;
    char buf[DimensioneNodoReticolo * perBlocco];
    for (;;) {
        const qint64 letti = f.read(buf, sizeof buf);
        if (letti < 0) return Danneggiato(percorso, errore);
        // Whole records are visited before a trailing fragment is reported. A visitor may thus
        // have received nodes from a file that turns out to be damaged.
        const qint64 interi = letti / DimensioneNodoReticolo;
        for (qint64 k = 0; k < interi; ++k)
            if (!visita(DecodificaNodo(buf + k * DimensioneNodoReticolo))) return true;
        if (letti % DimensioneNodoReticolo) return Danneggiato(percorso, errore);
        // A block that is not full is the last. When the file length is an exact multiple of the
        // buffer, one more read returns 0 bytes and ends here.
        if (letti < static_cast<qint64>(sizeof buf)) return true;
    }
}

// The file has two parts: rows of region, province and key, closed by a REGIONI row, then rows of
// key, name, longitude and latitude. The catalogue is emptied first and again on damage, so a
// failed call leaves no partial lists.
bool LeggeComuni(const QString& percorso, CatalogoComuni& c, QString* errore) {
    c = CatalogoComuni();
    QByteArray dati;
    if (!LeggeTutto(percorso, dati, errore)) return false;
    Lettore l(dati);
    // A placeholder meaning that no region has been met yet; it keeps the first row from closing a
    // list that was never started.
    QString regioneCorrente = QStringLiteral("AA");
    QStringList province, sigle;
    bool fineProvince = false;
    while (!l.Fine()) {
        QString regione, provincia, sigla;
        if (!l.Stringa(regione) || !l.Stringa(provincia) || !l.Stringa(sigla)) break;
        // No change of region follows the last one, so its lists are stored when the closing row
        // is met.
        if (regione == QLatin1String("REGIONI")) {
            c.ProvincePerRegione.append(province);
            c.SiglePerRegione.append(sigle);
            fineProvince = true;
            break;
        }
        // A new region name closes the lists of the one before. Rows of one region must be
        // adjacent, otherwise it would be entered twice.
        if (regione != regioneCorrente) {
            if (regioneCorrente != QLatin1String("AA")) {
                c.ProvincePerRegione.append(province);
                c.SiglePerRegione.append(sigle);
            }
            c.Regioni.append(regione);
            regioneCorrente = regione;
            province.clear();
            sigle.clear();
        }
        province.append(provincia);
        sigle.append(sigla);
    }
    // Reached without the closing row when the data ends early or a string is cut short.
    if (!fineProvince) {
        c = CatalogoComuni();
        return Danneggiato(percorso, errore);
    }
    QString chiave = QStringLiteral("??");
    QList<Comune> comuni;
    while (!l.Fine()) {
        QString sigla;
        Comune m;
        if (!l.Stringa(sigla) || !l.Stringa(m.Nome) || !l.Reale(m.Longitudine) || !l.Reale(m.Latitudine)) {
            c = CatalogoComuni();
            return Danneggiato(percorso, errore);
        }
        // The same scheme by province key: the list gathered so far is stored when the key
        // changes, so the municipalities of a province must be adjacent, as ScriveComuni writes
        // them.
        if (sigla != chiave) {
            if (chiave != QLatin1String("??")) c.ComuniPerProvincia.insert(chiave, comuni);
            chiave = sigla;
            comuni.clear();
        }
        comuni.append(m);
    }
    // Stores the last province, which no change of key has closed.
    if (!chiave.isEmpty()) c.ComuniPerProvincia.insert(chiave, comuni);
    return true;
}

// Inverse of LeggeComuni. Each province row repeats its region's name, and a region without
// provinces leaves no trace in the file.
QByteArray ScriveComuni(const CatalogoComuni& c) {
    QByteArray b;
    for (int r = 0; r < c.Regioni.size(); ++r)
        for (int p = 0; p < c.ProvincePerRegione.value(r).size(); ++p) {
            PutStringa(b, c.Regioni[r]);
            PutStringa(b, c.ProvincePerRegione[r][p]);
            PutStringa(b, c.SiglePerRegione[r][p]);
        }
    PutStringa(b, QStringLiteral("REGIONI"));
    // Two empty strings fill up the closing row, because the reader takes strings three at a time
    // in this part.
    PutStringa(b, QString());
    PutStringa(b, QString());
    // Follows the order of the province keys, which keeps each province's municipalities together.
    for (const QStringList& sigle : c.SiglePerRegione)
        for (const QString& s : sigle)
            for (const Comune& m : c.ComuniPerProvincia.value(s)) {
                PutStringa(b, s);
                PutStringa(b, m.Nome);
                PutFloat(b, m.Longitudine);
                PutFloat(b, m.Latitudine);
            }
    return b;
}

namespace {

// Items of a sequential text file: separated by commas or line ends, blanks
// round them ignored, a text item possibly in double quotes.
QStringList ElementiTesto(const QByteArray& dati) {
    const QString t = DaWindows1252(dati);
    QStringList r;
    int i = 0;
    const int n = static_cast<int>(t.size());
    // Each pass takes one item and at most one comma after it, so two commas in a row give an
    // empty item while a comma at the very end adds none: "A, B" , 2,,3 gives four items, A, B
    // being one, then 2, an empty one and 3.
    while (i < n) {
        while (i < n && (t[i] == u' ' || t[i] == u'\t' || t[i] == u'\r' || t[i] == u'\n')) ++i;
        if (i >= n) break;
        QString e;
        if (t[i] == u'"') {
            const int fine = static_cast<int>(t.indexOf(u'"', i + 1));
            // An unclosed quote ends the list; the caller's count of items decides whether enough
            // was read.
            if (fine < 0) break;
            e = t.mid(i + 1, fine - i - 1);
            i = fine + 1;
        } else {
            while (i < n && t[i] != u',' && t[i] != u'\r' && t[i] != u'\n') e += t[i++];
            e = e.trimmed();
        }
        r.append(e);
        while (i < n && (t[i] == u' ' || t[i] == u'\t')) ++i;
        if (i < n && t[i] == u',') ++i;
    }
    return r;
}

// The conversion uses the C locale, so the decimal mark is a point on every machine. The finite
// test refuses texts such as inf and nan, which toFloat accepts.
bool NumeroPunto(const QString& s, float& v) {
    bool ok = false;
    v = s.toFloat(&ok);
    return ok && std::isfinite(v);
}

} // namespace

// Fills a local table and moves it to t only when every number has been read, so after a failure t
// is empty rather than half filled.
bool LeggeIsole(const QString& percorso, TabellaIsole& t, QString* errore) {
    t = TabellaIsole();
    QByteArray dati;
    if (!LeggeTutto(percorso, dati, errore)) return false;
    const QStringList e = ElementiTesto(dati);
    bool ok = false;
    const int n = e.isEmpty() ? 0 : e[0].toInt(&ok);
    // A name and 27 values per island, counted in 64 bits: the count may be the largest int.
    if (!ok || n < 0 || e.size() < 1 + 28LL * n) return Danneggiato(percorso, errore);
    // With two islands at least 57 items are needed: the count, 2 names and 54 values. Items
    // beyond that are ignored.
    TabellaIsole r;
    for (int k = 1; k <= n; ++k) r.Nomi.append(e[k]);
    if (n > 0) {
        r.agIsole.ReDim(1, n, 1, 9);
        r.FoIsole.ReDim(1, n, 1, 9);
        r.TcStarIsole.ReDim(1, n, 1, 9);
    }
    // Values follow the names, island by island, as ag, Fo, TcStar for each period. With two
    // islands the first starts at item 3 and the second at item 30.
    int pos = 1 + n;
    for (int k = 1; k <= n; ++k)
        for (int i = 1; i <= 9; ++i)
            if (!NumeroPunto(e[pos++], r.agIsole(k, i)) || !NumeroPunto(e[pos++], r.FoIsole(k, i)) ||
                !NumeroPunto(e[pos++], r.TcStarIsole(k, i)))
                return Danneggiato(percorso, errore);
    t = std::move(r);
    return true;
}

// Names go in double quotes so that a comma or a blank inside them survives ElementiTesto. A name
// must not contain a double quote, since the reader would end it there.
QByteArray ScriveIsole(const TabellaIsole& t) {
    QString s = QString::number(t.Nomi.size()) + QStringLiteral("\r\n");
    for (const QString& nome : t.Nomi) s += u'"' + nome + QStringLiteral("\"\r\n");
    for (int k = 1; k <= t.Nomi.size(); ++k) {
        QStringList v;
        for (int i = 1; i <= 9; ++i)
            v << TestoSingoloPunto(t.agIsole(k, i)) << TestoSingoloPunto(t.FoIsole(k, i))
              << TestoSingoloPunto(t.TcStarIsole(k, i));
        s += v.join(u',') + QStringLiteral("\r\n");
    }
    return AWindows1252(s);
}

// ---- conversion of the public tables

namespace {

// Splits into lines before looking at quotes, so a quoted field cannot span lines. Quotes only
// switch the meaning of commas and are dropped; fields are not trimmed. The heading stays as row
// 0, and blank lines are left out, so the row numbers in the messages do not count them.
QList<QStringList> RigheCsv(const QByteArray& csv) {
    QList<QStringList> righe;
    const QString t = QString::fromUtf8(csv);
    for (QString riga : t.split(u'\n')) {
        if (riga.endsWith(u'\r')) riga.chop(1);
        if (riga.trimmed().isEmpty()) continue;
        QStringList campi;
        QString c;
        bool virgolette = false;
        for (const QChar ch : riga) {
            if (ch == u'"') virgolette = !virgolette;
            else if (ch == u',' && !virgolette) {
                campi.append(c);
                c.clear();
            } else c += ch;
        }
        // The last field has no comma to close it. A line a,,b gives three fields, the middle one
        // empty.
        campi.append(c);
        righe.append(campi);
    }
    return righe;
}

// Alphabetical order that does not depend on the machine's locale: letters
// without their accents and case first, the exact text to break ties.
QString ChiaveAlfabetica(const QString& s) {
    // The decomposed form splits an accented letter into the letter and a combining mark, and the
    // mark is then skipped: Forlì becomes forli.
    QString k = s.normalized(QString::NormalizationForm_D);
    QString r;
    for (const QChar ch : k)
        if (ch.category() != QChar::Mark_NonSpacing) r += ch.toLower();
    return r;
}
bool PrimaAlfabetica(const QString& a, const QString& b) {
    const QString ka = ChiaveAlfabetica(a), kb = ChiaveAlfabetica(b);
    return ka != kb ? ka < kb : a < b;
}

// A character the encoding cannot hold does not come back the same, so the round trip finds names
// the data files could not store.
bool InWindows1252(const QString& s) { return DaWindows1252(AWindows1252(s)) == s; }

// Borders are included. A NaN coordinate fails the comparisons and is off the map.
bool SullaMappa(double lon, double lat) {
    return lon >= MappaLonMin && lon <= MappaLonMax && lat >= MappaLatMin && lat <= MappaLatMax;
}

bool Errore(QString* errore, const QString& testo) {
    if (errore) *errore = testo;
    return false;
}

} // namespace

// Works in three stages, grid, islands and municipalities, and stops at the first bad row. The
// output is assigned only at the end, so a failure in any stage leaves uscita as it was.
bool ConverteDatiNTC(const QByteArray& csvReticolo, const QByteArray& csvIsole, const QByteArray& csvComuni,
                     DatiNTCConvertiti& uscita, QString* errore) {
    // Grid: ID, LON, LAT, then (ag, F0, Tc) for the nine periods.
    const QList<QStringList> g = RigheCsv(csvReticolo);
    if (g.isEmpty()) return Errore(errore, QStringLiteral("grid: empty table"));
    QList<NodoReticolo> nodi;
    QSet<std::int32_t> visti;
    // Row 0 is the heading.
    for (int r = 1; r < g.size(); ++r) {
        const QStringList& c = g[r];
        const QString dove = QStringLiteral("grid row %1").arg(r + 1);
        if (c.size() != 30) return Errore(errore, dove + QStringLiteral(": 30 fields expected"));
        NodoReticolo n;
        bool ok = false;
        n.Id = c[0].toInt(&ok);
        if (!ok || n.Id <= 0) return Errore(errore, dove + QStringLiteral(": bad node identifier"));
        if (visti.contains(n.Id)) return Errore(errore, dove + QStringLiteral(": repeated node %1").arg(n.Id));
        visti.insert(n.Id);
        bool okLon, okLat;
        // Checked as doubles, before the narrowing to float could move a point across the border.
        const double lon = c[1].toDouble(&okLon), lat = c[2].toDouble(&okLat);
        if (!okLon || !okLat || !SullaMappa(lon, lat)) return Errore(errore, dove + QStringLiteral(": point off the map"));
        n.Longitudine = static_cast<float>(lon);
        n.Latitudine = static_cast<float>(lat);
        // Period i takes fields 3 + 3i to 5 + 3i; the ninth ends at field 29, hence the 30 fields
        // required.
        for (int i = 0; i < 9; ++i)
            if (!NumeroPunto(c[3 + 3 * i], n.agNodo[i]) || !NumeroPunto(c[4 + 3 * i], n.FoNodo[i]) ||
                !NumeroPunto(c[5 + 3 * i], n.TcStarNodo[i]))
                return Errore(errore, dove + QStringLiteral(": not a number"));
        nodi.append(n);
    }
    // Ordered from west to east, so that a visitor of ScorreReticolo can stop once it is past the
    // site. The identifier settles equal longitudes and makes the file independent of the row
    // order of the table.
    std::stable_sort(nodi.begin(), nodi.end(), [](const NodoReticolo& a, const NodoReticolo& b) {
        return a.Longitudine != b.Longitudine ? a.Longitudine < b.Longitudine : a.Id < b.Id;
    });
    QByteArray reticolo;
    reticolo.reserve(nodi.size() * DimensioneNodoReticolo);
    for (const NodoReticolo& n : nodi) reticolo += CodificaNodo(n);

    // Islands: five groups by nine periods, each group a list of names.
    const QList<QStringList> s = RigheCsv(csvIsole);
    QMap<QString, QStringList> nomiGruppo;
    QMap<QString, QList<QStringList>> righeGruppo;
    for (int r = 1; r < s.size(); ++r) {
        if (s[r].size() != 6) return Errore(errore, QStringLiteral("islands row %1: 6 fields expected").arg(r + 1));
        // Every row of a group replaces the list of names, so those of its last row are the ones
        // used.
        nomiGruppo[s[r][0]] = s[r][1].split(u'/');
        righeGruppo[s[r][0]].append(s[r]);
    }
    if (righeGruppo.size() != 5) return Errore(errore, QStringLiteral("islands: five groups expected"));
    struct Isola { QString nome; float v[27]; };
    QList<Isola> isole;
    for (auto it = righeGruppo.cbegin(); it != righeGruppo.cend(); ++it) {
        if (it->size() != 9) return Errore(errore, QStringLiteral("islands: group %1 needs nine periods").arg(it.key()));
        float v[27];
        for (int i = 0; i < 9; ++i) {
            const QStringList& c = (*it)[i];
            // Rows are kept in the order read and must match the grid of return periods one by
            // one, because the stored table holds only positions and no periods.
            if (c[2].toInt() != GrigliaTR[i])
                return Errore(errore, QStringLiteral("islands: group %1 periods out of order").arg(it.key()));
            // Three values per period in one flat array: the seventh period, i = 6, fills v[18] to
            // v[20].
            for (int k = 0; k < 3; ++k)
                if (!NumeroPunto(c[3 + k], v[3 * i + k]))
                    return Errore(errore, QStringLiteral("islands: group %1: not a number").arg(it.key()));
        }
        // A known row guards against swapped columns or groups. Exact comparison works because the
        // text and the literal round to the same float.
        if (it.key() == QLatin1String("G1") && !(v[18] == 0.500f && v[19] == 2.88f && v[20] == 0.340f))
            return Errore(errore, QStringLiteral("islands: group G1 at 475 years is not 0.500, 2.88, 0.340"));
        // Each island named in the group gets its own copy of the group's 27 values.
        for (const QString& nome : nomiGruppo[it.key()]) {
            Isola is;
            is.nome = nome.trimmed();
            if (!InWindows1252(is.nome)) return Errore(errore, QStringLiteral("islands: name outside Windows-1252: %1").arg(is.nome));
            std::copy(v, v + 27, is.v);
            isole.append(is);
        }
    }
    // Sorted before numbering, since the position in this list becomes the island's row in all
    // three arrays.
    std::stable_sort(isole.begin(), isole.end(), [](const Isola& a, const Isola& b) { return PrimaAlfabetica(a.nome, b.nome); });
    TabellaIsole ti;
    ti.agIsole.ReDim(1, static_cast<int>(isole.size()), 1, 9);
    ti.FoIsole.ReDim(1, static_cast<int>(isole.size()), 1, 9);
    ti.TcStarIsole.ReDim(1, static_cast<int>(isole.size()), 1, 9);
    for (int k = 1; k <= isole.size(); ++k) {
        ti.Nomi.append(isole[k - 1].nome);
        for (int i = 1; i <= 9; ++i) {
            // Here i starts from 1, so the offsets are shifted by three: i = 7 reads v[18], v[19]
            // and v[20].
            ti.agIsole(k, i) = isole[k - 1].v[3 * i - 3];
            ti.FoIsole(k, i) = isole[k - 1].v[3 * i - 2];
            ti.TcStarIsole(k, i) = isole[k - 1].v[3 * i - 1];
        }
    }

    // Municipalities: istat, name, region, province key, province, lat, lon.
    const QList<QStringList> m = RigheCsv(csvComuni);
    QMap<QString, QString> provinciaDiSigla, regioneDiSigla;
    QMap<QString, QList<Comune>> comuni;
    for (int r = 1; r < m.size(); ++r) {
        const QStringList& c = m[r];
        const QString dove = QStringLiteral("municipalities row %1").arg(r + 1);
        if (c.size() != 7) return Errore(errore, dove + QStringLiteral(": 7 fields expected"));
        // Field 0 is not used. The four names must be filled in and fit the encoding, since they
        // all end up in the catalogue.
        for (int k : {1, 2, 3, 4})
            if (c[k].isEmpty() || !InWindows1252(c[k])) return Errore(errore, dove + QStringLiteral(": name outside Windows-1252"));
        const QString& sigla = c[3];
        // The first row of a key fixes its province and region, and later rows must agree.
        // Otherwise the maps would keep the last pair and move the earlier municipalities with it.
        if (provinciaDiSigla.contains(sigla) &&
            (provinciaDiSigla[sigla] != c[4] || regioneDiSigla[sigla] != c[2]))
            return Errore(errore, dove + QStringLiteral(": key %1 of two provinces").arg(sigla));
        provinciaDiSigla[sigla] = c[4];
        regioneDiSigla[sigla] = c[2];
        bool okLat, okLon;
        const double lat = c[5].toDouble(&okLat), lon = c[6].toDouble(&okLon);
        if (!okLat || !okLon || !SullaMappa(lon, lat)) return Errore(errore, dove + QStringLiteral(": point off the map"));
        // The table gives latitude first, while Comune takes longitude first.
        comuni[sigla].append(Comune{c[1], static_cast<float>(lon), static_cast<float>(lat)});
    }
    CatalogoComuni cc;
    QMap<QString, QStringList> sigleDiRegione;
    // Turns the map round, from region of each key to keys of each region.
    for (auto it = regioneDiSigla.cbegin(); it != regioneDiSigla.cend(); ++it) sigleDiRegione[it.value()].append(it.key());
    QStringList regioni = sigleDiRegione.keys();
    // The map's keys come in plain character order, which would put accented and lower case
    // letters after Z.
    std::stable_sort(regioni.begin(), regioni.end(), PrimaAlfabetica);
    for (const QString& regione : regioni) {
        QStringList sigle = sigleDiRegione[regione];
        // Sorted by the province's name, not by its key: Mantova (MN) comes before Milano (MI).
        std::stable_sort(sigle.begin(), sigle.end(), [&](const QString& a, const QString& b) {
            return PrimaAlfabetica(provinciaDiSigla[a], provinciaDiSigla[b]);
        });
        QStringList province;
        // Built from the sorted keys, so that position p means the same province in both lists, as
        // ScriveComuni and LeggeComuni require.
        for (const QString& s : sigle) province.append(provinciaDiSigla[s]);
        cc.Regioni.append(regione);
        cc.ProvincePerRegione.append(province);
        cc.SiglePerRegione.append(sigle);
        for (const QString& s : sigle) {
            QList<Comune> lista = comuni[s];
            std::stable_sort(lista.begin(), lista.end(),
                             [](const Comune& a, const Comune& b) { return PrimaAlfabetica(a.Nome, b.Nome); });
            cc.ComuniPerProvincia.insert(s, lista);
        }
    }
    // All checks are passed by now, so the three files are handed over together.
    uscita.Reticolo = reticolo;
    uscita.Isole = ScriveIsole(ti);
    uscita.Comuni = ScriveComuni(cc);
    return true;
}

} // namespace brumak
