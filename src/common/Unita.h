#pragma once
// Display units. The model and its results are held in SI (m, N, Pa, kg);
// values are converted into the five display units only at the edges of
// dialogs, labels and listings, and typed values are read back into SI.
// With NoUnits the labels are empty and nothing is converted.
//
// Unit texts are compared exactly: "m" "cm" "mm", "Pa" "kPa" "MPa",
// "kg" "t" "g", "N" "kN" "MN"; any other text (the empty one too) converts
// as the SI unit. Areas, inertias and section moduli follow the section
// length unit (index 5), not the model length unit.

#include "common/NumeriRegionali.h"
#include "common/Vettore.h"

#include <QString>

namespace brumak {

enum IndiceUnita : int {
    UnitaLunghezza = 1,  // length
    UnitaTensione = 2,   // modulus and stress
    UnitaMassa = 3,      // mass
    UnitaForza = 4,      // force
    UnitaSezione = 5,    // section length (areas, inertias, section moduli)
};

struct StatoUnita {
    Vettore<QString> UnitaCorrenti = Vettore<QString>({QString(), QString(), QString(), QString(), QString()}, 1);
    bool NoUnits = false;
    // Empty texts, NoUnits off: every value converts as SI.
    void Reset() { *this = StatoUnita{}; }
};

StatoUnita& Unita();
inline Vettore<QString>& UnitaCorrenti() { return Unita().UnitaCorrenti; }
inline bool& NoUnits() { return Unita().NoUnits; }

// NoUnits off and the default units: m, MPa, t, kN, cm.
void UnitaDefault();
// All five unit texts empty; NoUnits unchanged.
void UnitaAzzera();

// Labels; `parentesi` wraps them in "(" ")". Empty (without parentheses) under NoUnits.
QString UnitaLunghezzaLabel(bool parentesi = false);
QString UnitaTensioneLabel(bool parentesi = false);
QString UnitaMassaLabel(bool parentesi = false);
QString UnitaForzaLabel(bool parentesi = false);
QString UnitaSezioneLabel(bool parentesi = false);
QString UnitaForzaSuLunghezzaLabel(bool parentesi = false);  // "kN/m"
QString UnitaMomentoLabel(bool parentesi = false);           // "kNm"
QString UnitaSezionePotenzaLabel(bool parentesi = false, bool potenza = false);     // "cm^4"
QString UnitaModuloResistenzaLabel(bool parentesi = false, bool potenza = false);   // "cm^3"

// SI to display units.
double ValoreAdimensionale(double v);
double LunghezzaVisualizzata(double v);
double ForzaVisualizzata(double v);
double TensioneVisualizzata(double v);
double MassaVisualizzata(double v);
double AreaVisualizzata(double v);
double InerziaVisualizzata(double v);
double ModuloResistenzaVisualizzato(double v);
double ForzaSuLunghezzaVisualizzata(double v);
double MomentoVisualizzato(double v);

// Display units to SI.
double LunghezzaSI(double v);
double ForzaSI(double v);
double TensioneSI(double v);
double MassaSI(double v);
double AreaSI(double v);
double InerziaSI(double v);
double ForzaSuLunghezzaSI(double v);
double MomentoSI(double v);

// SI value to its display text: `cifre` -1 is the standard text
// FormatoNumeroColonna(4, 10, v), n gives FormatoNumeroColonna(n, n + 6, v).
QString FormatoValore(double v, int cifre = -1);
QString FormatoAdimensionale(double v, int cifre = -1);
QString FormatoLunghezza(double v, int cifre = -1);
QString FormatoForza(double v, int cifre = -1);
QString FormatoTensione(double v, int cifre = -1);
QString FormatoMassa(double v, int cifre = -1);
QString FormatoArea(double v, int cifre = -1);
QString FormatoInerzia(double v, int cifre = -1);
QString FormatoModuloResistenza(double v, int cifre = -1);
QString FormatoForzaSuLunghezza(double v, int cifre = -1);
QString FormatoMomento(double v, int cifre = -1);

// A typed text (through NumeroDaTesto) to SI.
double LeggeLunghezza(const QString& testo);
double LeggeForza(const QString& testo);
double LeggeTensione(const QString& testo);
double LeggeMassa(const QString& testo);
double LeggeArea(const QString& testo);
double LeggeInerzia(const QString& testo);
double LeggeForzaSuLunghezza(const QString& testo);
double LeggeMomento(const QString& testo);

// The same for a control whose text is read (line edit, grid item ...).
#define BRUMAK_LEGGE_CONTROLLO(nome)                                                                       \
    template <class Controllo>                                                                              \
        requires requires(const Controllo& c) { { c.text() } -> std::convertible_to<QString>; }            \
    double nome(const Controllo* c) { return nome(c ? QString(c->text()) : QString()); }
BRUMAK_LEGGE_CONTROLLO(LeggeLunghezza)
BRUMAK_LEGGE_CONTROLLO(LeggeForza)
BRUMAK_LEGGE_CONTROLLO(LeggeTensione)
BRUMAK_LEGGE_CONTROLLO(LeggeMassa)
BRUMAK_LEGGE_CONTROLLO(LeggeArea)
BRUMAK_LEGGE_CONTROLLO(LeggeInerzia)
BRUMAK_LEGGE_CONTROLLO(LeggeForzaSuLunghezza)
BRUMAK_LEGGE_CONTROLLO(LeggeMomento)
#undef BRUMAK_LEGGE_CONTROLLO

} // namespace brumak
