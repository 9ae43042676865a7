/*
 * Keeps the model's properties as pairs of key and pointer, and checks the elements against them.
 * The pair list is the master; a second list of bare pointers mirrors it for enumeration and is
 * rebuilt after an addition or a removal. Lookups try the key or the position first, accept that
 * entry only if its property carries the requested number, and otherwise search by number. The
 * free functions at the end walk the model's elements, gather the numbers this lookup cannot find
 * and word the message.
 */
#include "model/Properties.h"

#include "common/Errori.h"
#include "common/Messaggi.h"
#include "model/Modello.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace brumak {

namespace {
enum : int { ErrChiaveDuplicata = 457, ErrChiamataNonValida = 5 };

// The number a text spells; NaN when it spells none, so that it matches no property.
double NumeroIndice(const QString& t) {
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? v : std::numeric_limits<double>::quiet_NaN();
}
} // namespace

Properties& ListaProperties() {
    static Properties lista;
    return lista;
}

// Must follow a change to voci_, or enumeration would show a stale list. The rebuild invalidates
// iterators held on proprieta_.
void Properties::Allinea() {
    proprieta_.clear();
    for (const auto& v : voci_) proprieta_.push_back(v.prop);
}

// Only the key text is compared, exactly; the number inside propNew is not checked against it.
void Properties::Add(PropertyPtr propNew, const QString& iProp) {
    for (const auto& v : voci_)
        if (v.chiave == iProp)
            throw ErroreNumerato(ErrChiaveDuplicata,
                                 QStringLiteral("This key is already associated with an element of this collection"));
    voci_.push_back({iProp, std::move(propNew)});
    Allinea();
}

void Properties::Remove(const QString& Index) {
    auto it = std::find_if(voci_.begin(), voci_.end(), [&](const Voce& v) { return v.chiave == Index; });
    if (it == voci_.end()) throw ErroreNumerato(ErrChiamataNonValida, QStringLiteral("Invalid procedure call or argument"));
    voci_.erase(it);
    Allinea();
}

// Index is a position, not a property number: with properties 1, 2, 5, Remove(3) drops number 5
// and Remove(5) throws.
void Properties::Remove(int Index) {
    if (Index < 1 || Index > Count())
        throw ErroreNumerato(ErrChiamataNonValida, QStringLiteral("Invalid procedure call or argument"));
    voci_.erase(voci_.begin() + (Index - 1));
    Allinea();
}

// Empty entries are skipped, and a NaN equals no number, so it ends in nullptr.
PropertyPtr Properties::CercaNumero(double numero) const {
    for (const auto& v : voci_)
        if (v.prop && v.prop->iProp == numero) return v.prop;
    return nullptr;
}

PropertyPtr Properties::Item(const QString& Index) const {
    const double numero = NumeroIndice(Index);
    for (const auto& v : voci_)
        if (v.chiave == Index) {
            if (v.prop && v.prop->iProp == numero) return v.prop;
            // Add keeps keys unique, so no later entry can match; a property whose number differs
            // from its key is left to the search by number.
            break;
        }
    return CercaNumero(numero);
}

// With properties 1, 2, 5, Item(2) is found at its position, Item(5) lies past the count and is
// found by the search, and Item(3) meets number 5 at position 3 and ends as nullptr.
PropertyPtr Properties::Item(int Index) const {
    if (Index >= 1 && Index <= Count()) {
        const auto& p = voci_[size_t(Index - 1)].prop;
        if (p && p->iProp == Index) return p;
    }
    return CercaNumero(Index);
}

bool Properties::iPropEsistente(const QString& ip) const { return CercaNumero(NumeroIndice(ip)) != nullptr; }
bool Properties::iPropEsistente(int ip) const { return CercaNumero(ip) != nullptr; }

int Properties::PropMax() const {
    int m = 0;
    for (const auto& v : voci_)
        if (v.prop && v.prop->iProp > m) m = v.prop->iProp;
    return m;
}

bool Properties::DatiErrati() const {
    for (const auto& v : voci_)
        if (v.prop->DatiErrati()) return true;
    return false;
}

bool Properties::DatiNonLinearErrati() const {
    for (const auto& v : voci_) {
        QString msg;
        if (v.prop->DatiNonLinearErrati(msg)) {
            MsgBox(msg + QStringLiteral("\r\nCheck Non Linear Data in property ") + QString::number(v.prop->iProp),
                   vbCritical + vbOKOnly);
            return true;
        }
    }
    return false;
}

// True means the data pass, the opposite sense of the two checks above; an empty collection
// passes.
bool Properties::ControllafyInstab() const {
    for (const auto& v : voci_)
        if (v.prop->fyInstab == 0) {
            MsgBox(QStringLiteral("Null yield stress fy in property ") + QString::number(v.prop->iProp),
                   vbCritical + vbOKOnly);
            return false;
        }
    return true;
}

std::vector<int> ElementiConProprieta(int iProp) {
    std::vector<int> numeri;
    const Elementi& elementi = ListaElementi();
    for (int k = 1; k <= elementi.Count(); ++k)
        if (elementi(k)->iProperty == iProp) numeri.push_back(k);
    return numeri;
}

std::vector<int> ProprietaMancanti() {
    std::vector<int> mancanti;
    const Elementi& elementi = ListaElementi();
    const Properties& lista = ListaProperties();
    for (int k = 1; k <= elementi.Count(); ++k) {
        const int n = elementi(k)->iProperty;
        // Testing the list first keeps each number once: elements using 4, 2, 4 with neither held
        // give 4, 2, sorted below to 2, 4.
        if (std::find(mancanti.begin(), mancanti.end(), n) == mancanti.end() && !lista.iPropEsistente(n))
            mancanti.push_back(n);
    }
    std::sort(mancanti.begin(), mancanti.end());
    return mancanti;
}

QString ElencoElementi(const std::vector<int>& numeri) {
    if (numeri.size() == 1) return QStringLiteral("element %1").arg(numeri.front());
    // A message box holds a few lines: a frame's thousands of members are counted, not listed.
    constexpr std::size_t nominati = 20;
    QStringList testi;
    for (std::size_t i = 0; i < numeri.size() && i < nominati; ++i) testi << QString::number(numeri[i]);
    QString t = QStringLiteral("elements ") + testi.join(QStringLiteral(", "));
    // For 25 numbers, the first twenty are followed by ", ... (25 elements)".
    if (numeri.size() > nominati) t += QStringLiteral(", ... (%1 elements)").arg(numeri.size());
    return t;
}

QString MessaggioProprietaMancanti() {
    QStringList righe;
    for (int n : ProprietaMancanti())
        righe << QStringLiteral("Property %1 not defined: used by %2").arg(n).arg(
                     ElencoElementi(ElementiConProprieta(n)));
    return righe.join(QStringLiteral("\n"));
}

} // namespace brumak
