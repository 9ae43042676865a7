/*
 * Moves the deformed-shape scale and the diagram settings between Stato() and the fields of two
 * dialogs. In both classes Carica comes first, the user's changes act on the fields, and Ok writes
 * them back. The settings are variant arrays indexed from 1 that may be short, empty or hold text,
 * so Carica sizes them and replaces unusable entries. The scale has a flag for absolute or
 * percent, and changing the flag converts the number.
 */
#include "shell/ScalaDiagrammiLogica.h"

#include "common/FormatoNumeri.h"
#include "common/NumeriRegionali.h"
#include "model/StatoModello.h"
#include "model/VisualizzaModello.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace brumak {

namespace {

// Callers index entries 1 to n right after this call. The array is resized only when that range is
// not covered, and the existing entries are kept.
template <class V> void Assicura(V& v, int n) {
    if (!v.Allocato() || v.LBound() > 1 || v.UBound() < n) v.ReDimPreserve(1, n);
}

// An entry of a setting not yet written: never set, or read back empty.
bool Vuota(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().isEmpty(); }

// As text, "true" in any case or a nonzero number counts as true, so "-1" is true and "0" is
// false.
bool Vero(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || NumeroDaTesto(t) != 0;
    }
    return v.toDouble() != 0;
}

// The whole number a text or number holds, if any.
std::optional<double> Numero(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok) return std::nullopt;
        return d;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) return std::nullopt;
    return d;
}

} // namespace

const QStringList& CaptionPresetPercentuali() {
    static const QStringList l{QStringLiteral("0"),   QStringLiteral("5%"),  QStringLiteral("10%"),
                               QStringLiteral("20%"), QStringLiteral("50%"), QStringLiteral("100%")};
    return l;
}
// Row i must belong to caption i of CaptionPresetPercentuali, since a preset is chosen by index.
const QStringList& ValoriPresetPercentuali() {
    static const QStringList l{QStringLiteral("0"),  QStringLiteral("5"),  QStringLiteral("10"),
                               QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("100")};
    return l;
}
const QStringList& ValoriPresetAssoluti() {
    static const QStringList l{QStringLiteral("1"),  QStringLiteral("2"),   QStringLiteral("5"),
                               QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000")};
    return l;
}

void LogicaDeformata::Carica() {
    // While this is false, ScegliTipo changes the flag without converting the number.
    DialogoCaricato = false;
    auto& s = Stato();
    Assicura(s.ScalaDeformataImp, 2);
    // Any text other than "Absolute", including an empty entry, means percent.
    assoluta = s.ScalaDeformataImp(1).toString() == QLatin1String("Absolute");
    const QVariant& v = s.ScalaDeformataImp(2);
    if (Vuota(v)) valore = QStringLiteral("0");
    else valore = TestoRegionale(v.typeId() == QMetaType::QString ? NumeroDaTesto(v.toString()) : v.toDouble());
    DialogoCaricato = true;
}

void LogicaDeformata::ScegliTipo(bool nuova) {
    // Choosing the current type again must not convert the number a second time.
    if (nuova == assoluta) return;
    assoluta = nuova;
    if (!DialogoCaricato) return;
    const double v = NumeroDaTesto(valore);
    // The formats round: an absolute scale keeps three significant digits, so 1234 becomes
    // 1.23E+03, and a percentage becomes a whole number. Switching there and back may therefore
    // not restore the first value.
    if (assoluta) valore = FormatoPattern(PercentualeInAssoluta(v), QStringLiteral("0.00E+00"));
    else valore = FormatoPattern(AssolutaInPercentuale(v), QStringLiteral("0"));
}

void LogicaDeformata::Preset(bool a, int i) {
    // The type is set first because its conversion rewrites valore; the preset then replaces the
    // result. An index outside the list leaves the converted number.
    ScegliTipo(a);
    const QStringList& valori = a ? ValoriPresetAssoluti() : ValoriPresetPercentuali();
    if (i >= 0 && i < valori.size()) valore = valori.at(i);
}

void LogicaDeformata::Ok() const {
    auto& s = Stato();
    Assicura(s.ScalaDeformataImp, 2);
    s.ScalaDeformataImp(1) = assoluta ? QStringLiteral("Absolute") : QStringLiteral("Percent");
    s.ScalaDeformataImp(2) = NumeroDaTesto(valore);
}

void LogicaDiagrammi::Carica() {
    auto& s = Stato();
    auto& d = s.ImpostazioniDiagrammi;
    Assicura(d, 6);
    // The first entry stands for the whole set: when it is empty, defaults are used for all the
    // fields and reach Stato() only through Ok.
    if (Vuota(d(1))) {
        diagrammi = {true, false, false};
        fette = QStringLiteral("6");
        numeri = 2;
        dimensione = 8;
    } else {
        for (int i = 0; i < 3; ++i) diagrammi[static_cast<std::size_t>(i)] = Vero(d(i + 1));
        const auto dim = Numero(d(4));
        // A missing size or one below 1 becomes 8, in Stato() as well. Others are rounded and
        // limited to 15, so 20 gives 15.
        if (!dim || *dim < 1) {
            d(4) = 8;
            dimensione = 8;
        } else {
            dimensione = static_cast<int>(std::clamp(std::round(*dim), 1.0, 15.0));
        }
        const auto n = Numero(d(5));
        // Fewer than 4 slices becomes 4, while larger counts keep their text, even above 20.
        if (!n || *n < 4) {
            d(5) = QStringLiteral("4");
            fette = QStringLiteral("4");
        } else {
            fette = d(5).toString().trimmed();
        }
        const auto modo = Numero(d(6));
        numeri = modo ? static_cast<int>(std::clamp(std::round(*modo), 0.0, 2.0)) : 0;
    }
    diagrammiAbilitati = s.TipoAnalisi != AnalisiFrequenze;
}

void LogicaDiagrammi::Freccia(bool su) {
    bool ok = false;
    const double n = fette.trimmed().toDouble(&ok);
    if (!ok) {
        fette = QStringLiteral("6");
        return;
    }
    // Fractions move to the next whole number in the direction of the arrow: 7.5 goes up to 8 and
    // down to 7. The arrows stop at 20 and 4.
    if (su && n < 20) fette = QString::number(static_cast<int>(std::floor(n)) + 1);
    else if (!su && n > 4) fette = QString::number(static_cast<int>(std::ceil(n)) - 1);
}

void LogicaDiagrammi::Ok() const {
    auto& d = Stato().ImpostazioniDiagrammi;
    Assicura(d, 6);
    for (int i = 0; i < 3; ++i) d(i + 1) = diagrammi[static_cast<std::size_t>(i)];
    d(4) = dimensione;
    // The slice count is stored as typed; the minimum of 4 is applied by the next Carica.
    d(5) = fette;
    d(6) = numeri;
}

} // namespace brumak
