/*
 * Converts between the numbers of the model and the texts and list rows of the dialogs. Property
 * numbers are sorted into a table, so that a row and a number can each be found from the other. A
 * BufferProprieta is filled by Carica, edited box by box, and written out by Memorizza, which
 * takes its numbers through Valore. TabellaMateriali holds display texts only: numbers are
 * formatted by RigaDaValori when they come in and parsed again by Salva. TabellaCombo and
 * iPropCopy hand out references to static objects, so a change made by one caller is seen by the
 * others.
 */
#include "shell/ProprietaLogica.h"

#include "common/Cartelle.h"
#include "common/Errori.h"
#include "common/FileRecord.h"
#include "common/FormatoNumeri.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "model/Properties.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace brumak {

// ---- property list

namespace {
// The callers depend on the ascending order: they search by bisection and take back() as the
// largest number.
std::vector<int> NumeriOrdinati(const Properties& lista) {
    std::vector<int> numeri;
    numeri.reserve(lista.Count());
    for (const PropertyPtr& p : lista.Enumera()) numeri.push_back(p->iProp);
    // Sorted once: numbers may be sparse up to 32767 and beyond.
    std::sort(numeri.begin(), numeri.end());
    return numeri;
}
} // namespace

// An empty list returns before voci and numeri_ are touched, so a caller that wants an empty list
// must clear voci itself, as MostraInviluppoGraph does.
bool TabellaComboProp::Carica(const Properties& lista, QStringList& voci) {
    if (lista.Count() == 0) return false;
    numeri_ = NumeriOrdinati(lista);
    voci.clear();
    for (int n : numeri_) {
        // A missing property still adds a row, with an empty name, because row k of voci must stay
        // level with numeri_[k].
        const PropertyPtr p = lista.Item(n);
        voci << QString::number(n) + QStringLiteral(": ") + (p ? p->NomeProp : QString());
    }
    return true;
}

// The bisection stops at the first number not below the one sought, so equality must still be
// tested. With numbers 2, 5, 9, number 5 gives row 1, while 6 stops at 9 and gives 0. Row 0 is
// also the first property, so the result alone does not tell a missing number from the first one.
int TabellaComboProp::iCombo(int numero) const {
    const auto it = std::lower_bound(numeri_.begin(), numeri_.end(), numero);
    if (it == numeri_.end() || *it != numero) return 0;
    return static_cast<int>(it - numeri_.begin());
}

// The reverse of iCombo. An index of -1, meaning no selection, gives 0, a number the New card does
// not accept.
int TabellaComboProp::iPropFunz(int indice) const {
    if (indice < 0 || indice >= Righe()) return 0;
    return numeri_[indice];
}

TabellaComboProp& TabellaCombo() {
    static TabellaComboProp t;
    return t;
}

// Works whether or not n is still in the list, since n itself is skipped in both directions. With
// 2, 5, 9, deleting 5 gives 9 and deleting 9 gives 5.
int SuccessoreEliminazione(const Properties& lista, int n) {
    const std::vector<int> numeri = NumeriOrdinati(lista);
    if (numeri.empty()) return 0;
    if (n >= numeri.back()) {
        // The largest goes: the nearest smaller one.
        for (auto it = numeri.rbegin(); it != numeri.rend(); ++it)
            if (*it < n) return *it;
        // Reached when n was the only number.
        return 0;
    }
    const auto it = std::upper_bound(numeri.begin(), numeri.end(), n);
    return it == numeri.end() ? 0 : *it;
}

// With numbers 2, 3, 7 and current number 5, the count 3 exists and is chosen. With 2, 5, 7 and
// current number 4, there is no 3, so the highest, 7, is taken.
int ProprietaIniziale(const Properties& lista, int iPropertyCorrente) {
    if (lista.Count() == 0) return 0;
    if (lista.iPropEsistente(iPropertyCorrente)) return iPropertyCorrente;
    if (lista.iPropEsistente(lista.Count())) return lista.Count();
    return lista.PropMax();
}

// ---- New card

std::optional<int> NumeroProprietaValido(const QString& testo) {
    // Nine digits at most keep the value below the int limit, so toInt cannot overflow. A leading
    // plus is allowed; a minus sign, a decimal part or an empty text is refused.
    static const QRegularExpression intero(QStringLiteral("^\\+?[0-9]{1,9}$"));
    const QString t = testo.trimmed();
    if (!intero.match(t).hasMatch()) return std::nullopt;
    const int n = t.toInt();
    if (n < 1 || n > NumeroProprietaMassimo) return std::nullopt;
    return n;
}

QString MessaggioNumeroNonValido() {
    return QStringLiteral("The property number must be a whole number from 1 to ") +
           QString::number(NumeroProprietaMassimo);
}

// 13 is the length of "Beam Property". Whatever follows it in the name is replaced, so "Beam
// Property 3 roof" with number 4 becomes "Beam Property 4". The number text is appended as typed,
// without a check.
QString NomeDaNumero(const QString& nome, const QString& testoNumero) {
    if (nome.left(13) == u"Beam Property") return QStringLiteral("Beam Property ") + testoNumero;
    return nome;
}

QString NomeProprietaDefault(int n) { return QStringLiteral("Beam Property ") + QString::number(n); }

int& iPropCopy() {
    static int n = 0;
    return n;
}

// Starts from the last copied number, or 1 if there is none, and steps past the current property.
// With nothing copied yet, current property 1 and three properties, it proposes 2. The result is
// capped at the count, so no properties gives 0.
int PropDaCopiare(int iPropCopy, int iPropertyCorrente, int nProprieta) {
    int n = iPropCopy < 1 ? 1 : iPropCopy;
    if (n == iPropertyCorrente) ++n;
    return std::min(n, nProprieta);
}

// ---- buckling

const QStringList& CurveInstab() {
    static const QStringList curve{"a0", "a", "b", "c", "d"};
    return curve;
}

// The comparison is case-sensitive, so "A" also falls back to 4.
int IndiceCurvaInstab(const QString& curva) {
    const int i = CurveInstab().indexOf(curva);
    return i < 0 ? 4 : i;
}

// ---- edit buffer

QString BufferProprieta::Formatta(Campo c, double v) {
    // Poisson's ratio, density and thermal expansion share the default case, which formats the
    // number without a unit-specific function.
    switch (c) {
    case Young:
    case Snervamento: return FormatoTensione(v).trimmed();
    case Area: return FormatoArea(v).trimmed();
    case Inerzia: return FormatoInerzia(v).trimmed();
    default: return FormatoNumeroLarghezza(4, 10, v).trimmed();
    }
}

// The cases must stay paired with those of Formatta: a box written in one unit and read in another
// would change the value.
double BufferProprieta::Leggi(Campo c, const QString& testo) {
    switch (c) {
    case Young:
    case Snervamento: return LeggeTensione(testo);
    case Area: return LeggeArea(testo);
    case Inerzia: return LeggeInerzia(testo);
    default: return NumeroDaTesto(testo);
    }
}

// Text and exact value are set together, so the rounding of the text does not reach the stored
// number.
void BufferProprieta::Imposta(Campo c, double v) { campi_[c].Imposta(Formatta(c, v), v); }

void BufferProprieta::Carica(const Property& p) {
    Imposta(Young, p.E);
    Imposta(Poisson, p.nU);
    Imposta(Densita, p.Density);
    Imposta(Dilatazione, p.Alfa);
    Imposta(Area, p.Area);
    Imposta(Inerzia, p.Jota);
    Imposta(Snervamento, p.fyInstab);
}

// The box is given its parser as a function, because the unit depends on the field c and not on
// the box.
double BufferProprieta::Valore(Campo c) const {
    return campi_[c].Valore([c](const QString& t) { return Leggi(c, t); });
}

void BufferProprieta::Accetta(Campo c) {
    campi_[c].Accetta([c](const QString& t) { return Leggi(c, t); });
}

// The buffer covers only the numeric boxes, so the material name, curve, type and description come
// in as arguments.
void BufferProprieta::Memorizza(Property& p, const QString& nomeMat, const QString& curva, int tipo,
                                const QString& descrizione) const {
    p.E = Valore(Young);
    p.nU = Valore(Poisson);
    p.Density = Valore(Densita);
    p.Alfa = Valore(Dilatazione);
    p.NomeMat = nomeMat;
    p.Area = Valore(Area);
    p.Jota = Valore(Inerzia);
    p.CurvaInstab(curva);
    // The yield value is narrowed to single precision here, unlike the other numbers, which are
    // assigned as double.
    p.fyInstab = float(Valore(Snervamento));
    p.tipo = tipo;
    p.DidSezione = descrizione;
}

// ---- equivalent rectangle

bool RettangoloEquivalente(double A, double I, double& b, double& h) {
    // From A = b h and I = b h³ / 12 follows b = sqrt(A³ / (12 I)), then h = A / b. With A = 0.06
    // and I = 0.00045, b is 0.2 and h is 0.3. The negated tests also refuse NaN, which fails every
    // comparison.
    if (!(A > 0) || !(I > 0) || !std::isfinite(A) || !std::isfinite(I)) return false;
    const double bb = std::sqrt(A * A * A / (12.0 * I));
    // Finite input can still overflow or underflow when A is cubed. The outputs are assigned only
    // after both sides pass, so on failure b and h keep their old values.
    if (!(bb > 0) || !std::isfinite(bb)) return false;
    const double hh = A / bb;
    if (!(hh > 0) || !std::isfinite(hh)) return false;
    b = bb;
    h = hh;
    return true;
}

// ---- materials

QString TabellaMateriali::NomeFile() { return QStringLiteral("Brumak2DMateriali.txt"); }

// Default and Leggi both build their rows here, so built-in and loaded materials show numbers in
// the same form.
RigaMateriale TabellaMateriali::RigaDaValori(const QString& nome, double E, double nu, double densita, double alfa) {
    return {nome, FormatoTensione(E).trimmed(), FormatoNumeroLarghezza(4, 10, nu).trimmed(),
            FormatoNumeroLarghezza(4, 10, densita).trimmed(), FormatoNumeroLarghezza(4, 10, alfa).trimmed()};
}

std::vector<RigaMateriale> TabellaMateriali::Default() {
    struct D {
        const char* nome;
        double E, nu, rho, alfa;
    };
    // Young's modulus is in Pa and density in kg/m³; RigaDaValori turns them into display text.
    static const D dati[] = {
        {"Steel", 2.1e11, 0.3, 7850, 1.2e-5},          {"Aluminium", 7e10, 0.3, 2700, 2.3e-5},
        {"Concrete C20/25", 2.9e10, 0.2, 2400, 1e-5},  {"Concrete C25/30", 3.14e10, 0.2, 2400, 1e-5},
        {"Concrete C28/35", 3.05e10, 0.2, 2400, 1e-5}, {"Concrete C30/37", 3.2e10, 0.2, 2400, 1e-5},
        {"Concrete C35/45", 3.35e10, 0.2, 2400, 1e-5}, {"Concrete C40/50", 3.5e10, 0.2, 2400, 1e-5},
        {"Concrete C45/55", 3.6e10, 0.2, 2400, 1e-5},  {"Concrete C50/60", 3.7e10, 0.2, 2400, 1e-5},
        {"Wood (Spruce)", 1e10, 0.3, 500, 5e-6},
    };
    std::vector<RigaMateriale> righe;
    for (const D& d : dati) righe.push_back(RigaDaValori(QString::fromUtf8(d.nome), d.E, d.nu, d.rho, d.alfa));
    return righe;
}

// Rows are gathered in lette and moved into righe only after the whole file has been read, so a
// failure halfway cannot leave a mixture of old and new rows.
bool TabellaMateriali::Leggi(const QString& percorso) {
    FileDati file;
    std::vector<RigaMateriale> lette;
    bool ok = file.ApriLettura(percorso);
    if (ok) {
        try {
            int n = 0;
            FileInOut(QStringLiteral("L"), file, n);
            // A negative count joins the path of a read error. A count of zero passes here and is
            // caught by the empty test below.
            if (n < 0) throw ErroreNumerato(1000);
            for (int i = 1; i <= n; ++i) {
                QString nome;
                float E = 0, nu = 0, rho = 0, alfa = 0;
                FileInOut(QStringLiteral("L"), file, nome);
                FileInOut(QStringLiteral("L"), file, E, nu, rho, alfa);
                lette.push_back(RigaDaValori(nome, E, nu, rho, alfa));
            }
            file.Chiudi();
        } catch (const ErroreNumerato&) {
            ok = false;
        }
    }
    // An empty table counts as a failure, which keeps at least one row, as EliminaRiga does.
    if (!ok || lette.empty()) {
        ImpostaDefault();
        return false;
    }
    righe = std::move(lette);
    return true;
}

// The layout is the count, then for each material its name and four singles. Leggi expects the
// same order and types, so the two must change together.
bool TabellaMateriali::Salva(const QString& percorso) const {
    FileDati file;
    if (!file.ApriScrittura(percorso)) return false;
    int n = static_cast<int>(righe.size());
    FileInOut(QStringLiteral("S"), file, n);
    for (const RigaMateriale& r : righe) {
        // FileInOut also fills its arguments when reading, so the const row is copied into locals
        // first.
        QString nome = r.nome;
        // The number comes from the displayed text, so digits not shown in the table are not saved
        // either.
        float E = float(LeggeTensione(r.young));
        float nu = float(NumeroDaTesto(r.poisson));
        float rho = float(NumeroDaTesto(r.densita));
        float alfa = float(NumeroDaTesto(r.dilatazione));
        FileInOut(QStringLiteral("S"), file, nome);
        FileInOut(QStringLiteral("S"), file, E, nu, rho, alfa);
    }
    return file.Chiudi();
}

std::optional<QString> TabellaMateriali::Aggiungi(const QString& nome, const QString& young, const QString& poisson,
                                                  const QString& densita, const QString& dilatazione) {
    // The file quotes names without escapes: a quote would end the name early.
    if (nome.contains(u'"'))
        return QStringLiteral("A material name cannot contain the character \".");
    // Young's modulus is not converted: the rows hold it in the display unit, and Salva takes it
    // to Pa. A name already present is accepted, and Trova then finds the earlier row.
    righe.push_back({nome, TestoRegionale(NumeroDaTesto(young)), TestoRegionale(NumeroDaTesto(poisson)),
                     TestoRegionale(NumeroDaTesto(densita)), TestoRegionale(NumeroDaTesto(dilatazione))});
    return std::nullopt;
}

bool TabellaMateriali::EliminaRiga(int riga) {
    // No row current (the header): nothing to remove.
    if (riga < 1 || riga > static_cast<int>(righe.size())) return true;
    // Tested after the range, so a row outside the table returns true even when one material is
    // left.
    if (righe.size() <= 1) return false;
    righe.erase(righe.begin() + (riga - 1));
    return true;
}

// Counting from 1 leaves 0 free for "not found", and EliminaRiga removes nothing for 0.
int TabellaMateriali::Trova(const QString& nome) const {
    for (size_t i = 0; i < righe.size(); ++i)
        if (righe[i].nome == nome) return static_cast<int>(i) + 1;
    return 0;
}

QString PercorsoMaterialiLettura() { return PercorsoDatiLettura(TabellaMateriali::NomeFile()); }
QString PercorsoMaterialiScrittura() { return PercorsoDatiUtente(TabellaMateriali::NomeFile()); }

} // namespace brumak
