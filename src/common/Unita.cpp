/*
 * Converts model quantities between SI and the current display units, and builds the matching
 * labels and texts. The unit texts and the NoUnits switch sit in one shared state, read again at
 * each conversion, so a change of unit takes effect on the next call. FattoreDi turns a unit text
 * into a factor, Visualizzato applies it towards the display and InSI undoes it. The Formato
 * functions convert before formatting; the Legge functions parse typed text first and then convert
 * to SI.
 */
#include "common/Unita.h"

#include "common/FormatoNumeri.h"

namespace brumak {

// Built on the first call, so code that runs during static initialisation can use it too. The unit
// texts start empty, and values therefore convert as SI until UnitaDefault or other code fills
// them.
StatoUnita& Unita() {
    static StatoUnita u;
    return u;
}

// Assigns a whole new array, which also restores the bounds 1 to 5. The order of the texts must
// follow IndiceUnita, since conversions and labels look them up by that index.
void UnitaDefault() {
    NoUnits() = false;
    UnitaCorrenti() = Vettore<QString>({QStringLiteral("m"), QStringLiteral("MPa"), QStringLiteral("t"),
                                        QStringLiteral("kN"), QStringLiteral("cm")},
                                       1);
}

void UnitaAzzera() {
    for (int i = 1; i <= 5; ++i) UnitaCorrenti()(i).clear();
}

namespace {

// A display unit as one exact factor: display = v * fattore, or v / fattore
// when `dividi`. Both directions use the same exact power of ten, so that a
// value goes to the display and back with the fewest roundings.
struct Fattore {
    double fattore = 1;
    bool dividi = false;
};

// `potenza` counts only for the two length units; stress, mass and force ignore it. For an area in
// "cm", base 100 and potenza 2 give a factor of 10000.
Fattore FattoreDi(IndiceUnita indice, int potenza = 1) {
    const QString& u = UnitaCorrenti()(indice);
    switch (indice) {
    case UnitaLunghezza:
    case UnitaSezione: {
        double base = u == QLatin1String("cm") ? 100 : u == QLatin1String("mm") ? 1000 : 1;
        double f = 1;
        // Repeated multiplication keeps the factor an exact integer; a potenza of 0 would leave 1,
        // no conversion.
        for (int i = 0; i < potenza; ++i) f *= base;  // 100^4 and 1000^4 are exact doubles
        return {f, false};
    }
    case UnitaTensione:
        if (u == QLatin1String("kPa")) return {1e3, true};
        if (u == QLatin1String("MPa")) return {1e6, true};
        return {};
    case UnitaMassa:
        if (u == QLatin1String("t")) return {1e3, true};
        // The gram is smaller than the SI kilogram, so here the display value is multiplied,
        // unlike the other mass, force and stress units.
        if (u == QLatin1String("g")) return {1e3, false};
        return {};
    case UnitaForza:
        if (u == QLatin1String("kN")) return {1e3, true};
        if (u == QLatin1String("MN")) return {1e6, true};
        return {};
    }
    return {};
}

// With "MPa", 2.5e8 Pa is divided by 1e6 and shows 250.
double Visualizzato(double v, IndiceUnita indice, int potenza = 1) {
    if (NoUnits()) return v;
    const Fattore f = FattoreDi(indice, potenza);
    return f.dividi ? v / f.fattore : v * f.fattore;
}

// Must stay the mirror of Visualizzato: same factor, opposite operation. With "MPa", 250 is
// multiplied by 1e6 and gives 2.5e8 Pa.
double InSI(double v, IndiceUnita indice, int potenza = 1) {
    if (NoUnits()) return v;
    const Fattore f = FattoreDi(indice, potenza);
    return f.dividi ? v * f.fattore : v / f.fattore;
}

// NoUnits is tested before the parentheses are added, so that no bare "()" is left in a dialog
// without units.
QString Etichetta(const QString& testo, bool parentesi) {
    if (NoUnits()) return QString();
    return parentesi ? QStringLiteral("(") + testo + QStringLiteral(")") : testo;
}

} // namespace

QString UnitaLunghezzaLabel(bool parentesi) { return Etichetta(UnitaCorrenti()(UnitaLunghezza), parentesi); }
QString UnitaTensioneLabel(bool parentesi) { return Etichetta(UnitaCorrenti()(UnitaTensione), parentesi); }
QString UnitaMassaLabel(bool parentesi) { return Etichetta(UnitaCorrenti()(UnitaMassa), parentesi); }
QString UnitaForzaLabel(bool parentesi) { return Etichetta(UnitaCorrenti()(UnitaForza), parentesi); }
QString UnitaSezioneLabel(bool parentesi) { return Etichetta(UnitaCorrenti()(UnitaSezione), parentesi); }
QString UnitaForzaSuLunghezzaLabel(bool parentesi) {
    return Etichetta(UnitaCorrenti()(UnitaForza) + u'/' + UnitaCorrenti()(UnitaLunghezza), parentesi);
}
QString UnitaMomentoLabel(bool parentesi) {
    return Etichetta(UnitaCorrenti()(UnitaForza) + UnitaCorrenti()(UnitaLunghezza), parentesi);
}
// `potenza` only adds the exponent to the text; without it the label is the plain section unit,
// such as "cm".
QString UnitaSezionePotenzaLabel(bool parentesi, bool potenza) {
    return Etichetta(UnitaCorrenti()(UnitaSezione) + (potenza ? QStringLiteral("^4") : QString()), parentesi);
}
QString UnitaModuloResistenzaLabel(bool parentesi, bool potenza) {
    return Etichetta(UnitaCorrenti()(UnitaSezione) + (potenza ? QStringLiteral("^3") : QString()), parentesi);
}

double ValoreAdimensionale(double v) { return v; }
double LunghezzaVisualizzata(double v) { return Visualizzato(v, UnitaLunghezza); }
double ForzaVisualizzata(double v) { return Visualizzato(v, UnitaForza); }
double TensioneVisualizzata(double v) { return Visualizzato(v, UnitaTensione); }
double MassaVisualizzata(double v) { return Visualizzato(v, UnitaMassa); }
// The exponents 2, 4 and 3 here must match those in AreaSI, InerziaSI and the label suffixes.
double AreaVisualizzata(double v) { return Visualizzato(v, UnitaSezione, 2); }
double InerziaVisualizzata(double v) { return Visualizzato(v, UnitaSezione, 4); }
double ModuloResistenzaVisualizzato(double v) { return Visualizzato(v, UnitaSezione, 3); }
// LunghezzaVisualizzata(1) is the number of display lengths in a metre. With "kN" and "cm", 5000
// N/m becomes 5 / 100 = 0.05.
double ForzaSuLunghezzaVisualizzata(double v) { return ForzaVisualizzata(v) / LunghezzaVisualizzata(1); }
// Applies the length factor and then the force factor to the same number: with "kN" and "cm",
// 12000 Nm becomes 1200000 and then 1200.
double MomentoVisualizzato(double v) { return ForzaVisualizzata(LunghezzaVisualizzata(v)); }

double LunghezzaSI(double v) { return InSI(v, UnitaLunghezza); }
double ForzaSI(double v) { return InSI(v, UnitaForza); }
double TensioneSI(double v) { return InSI(v, UnitaTensione); }
double MassaSI(double v) { return InSI(v, UnitaMassa); }
double AreaSI(double v) { return InSI(v, UnitaSezione, 2); }
double InerziaSI(double v) { return InSI(v, UnitaSezione, 4); }
// Dividing by LunghezzaSI(1) (0.01 for "cm", not exact) is multiplying by the exact 100.
double ForzaSuLunghezzaSI(double v) { return ForzaSI(v) * LunghezzaVisualizzata(1); }
// Undoes MomentoVisualizzato in reverse order: 1200 in "kN" and "cm" becomes 1200000, then 12000
// Nm.
double MomentoSI(double v) { return LunghezzaSI(ForzaSI(v)); }

// Expects a value already in display units. The standard text equals that of `cifre` 4, since 4 +
// 6 is 10.
QString FormatoValore(double v, int cifre) {
    if (cifre == -1) return FormatoNumeroColonna(4, 10, v, false);
    return FormatoNumeroColonna(cifre, cifre + 6, v, false);
}
QString FormatoAdimensionale(double v, int cifre) { return FormatoValore(ValoreAdimensionale(v), cifre); }
QString FormatoLunghezza(double v, int cifre) { return FormatoValore(LunghezzaVisualizzata(v), cifre); }
QString FormatoForza(double v, int cifre) { return FormatoValore(ForzaVisualizzata(v), cifre); }
QString FormatoTensione(double v, int cifre) { return FormatoValore(TensioneVisualizzata(v), cifre); }
QString FormatoMassa(double v, int cifre) { return FormatoValore(MassaVisualizzata(v), cifre); }
QString FormatoArea(double v, int cifre) { return FormatoValore(AreaVisualizzata(v), cifre); }
QString FormatoInerzia(double v, int cifre) { return FormatoValore(InerziaVisualizzata(v), cifre); }
QString FormatoModuloResistenza(double v, int cifre) { return FormatoValore(ModuloResistenzaVisualizzato(v), cifre); }
QString FormatoForzaSuLunghezza(double v, int cifre) { return FormatoValore(ForzaSuLunghezzaVisualizzata(v), cifre); }
QString FormatoMomento(double v, int cifre) { return FormatoValore(MomentoVisualizzato(v), cifre); }

// The text is parsed in display units, then scaled: "250" with "cm" gives 2.5 m. A text without a
// number reads as 0, which stays 0 in any unit, so callers cannot tell it from a typed zero.
double LeggeLunghezza(const QString& t) { return LunghezzaSI(NumeroDaTesto(t)); }
double LeggeForza(const QString& t) { return ForzaSI(NumeroDaTesto(t)); }
double LeggeTensione(const QString& t) { return TensioneSI(NumeroDaTesto(t)); }
double LeggeMassa(const QString& t) { return MassaSI(NumeroDaTesto(t)); }
double LeggeArea(const QString& t) { return AreaSI(NumeroDaTesto(t)); }
double LeggeInerzia(const QString& t) { return InerziaSI(NumeroDaTesto(t)); }
double LeggeForzaSuLunghezza(const QString& t) { return ForzaSuLunghezzaSI(NumeroDaTesto(t)); }
double LeggeMomento(const QString& t) { return MomentoSI(NumeroDaTesto(t)); }

} // namespace brumak
