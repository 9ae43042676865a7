#pragma once
// The plain logic behind the property dialog: the property list and its
// lookups, the successor of a deleted property, the New card's number and
// name, the edit buffer of the Material and Section tabs with its units, the
// equivalent rectangle, the buckling curves and the materials table with its
// file. Nothing here touches a widget.

#include "common/CasellaEsatta.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace brumak {

class Properties;
class Property;

// ---- property list

// Row k of the list holds the (k+1)-th smallest property number.
class TabellaComboProp {
public:
    // The entries "n: name" in increasing number, the table rebuilt. With no
    // property nothing changes and false is returned.
    bool Carica(const Properties& lista, QStringList& voci);
    // List index of a number; 0 when no property has it.
    int iCombo(int numero) const;
    // Property number at a list index; 0 outside the table.
    int iPropFunz(int indice) const;
    int Righe() const { return static_cast<int>(numeri_.size()); }

private:
    std::vector<int> numeri_;
};

// The table of the last list filled, shared by every window that fills a
// property list.
TabellaComboProp& TabellaCombo();

// The property shown after deleting number n: the nearest smaller number
// when n is the largest, else the nearest larger one; 0 when none is left.
int SuccessoreEliminazione(const Properties& lista, int n);

// The property the dialog opens on: iPropertyCorrente when it exists, else
// the one numbered as the count of properties, else the highest; 0 when empty.
int ProprietaIniziale(const Properties& lista, int iPropertyCorrente);

// ---- New card

inline constexpr int NumeroProprietaMassimo = 32767;

// The number typed in the New card: a whole number from 1 to 32767, else nothing.
std::optional<int> NumeroProprietaValido(const QString& testo);
// The message for a number the card refuses.
QString MessaggioNumeroNonValido();
// The name box after the number box changed: a name beginning with
// "Beam Property" follows the number.
QString NomeDaNumero(const QString& nome, const QString& testoNumero);
// The default name of property n.
QString NomeProprietaDefault(int n);
// The property chosen in the copy dialog; 0 when it was cancelled. Kept
// while the program runs.
int& iPropCopy();
// The number the copy dialog proposes.
int PropDaCopiare(int iPropCopy, int iPropertyCorrente, int nProprieta);

// ---- buckling

// "a0", "a", "b", "c", "d".
const QStringList& CurveInstab();
// Index of a curve in that list; "d" (4) for any other text.
int IndiceCurvaInstab(const QString& curva);

// ---- edit buffer

// The boxes of the Material and Section tabs that hold numbers. A box keeps
// the exact value behind the text it was given, so that a value the user did
// not touch is stored exactly, not as the four digits shown.
class BufferProprieta {
public:
    enum Campo { Young, Poisson, Densita, Dilatazione, Area, Inerzia, Snervamento, NumeroCampi };

    // Texts and values from the property.
    void Carica(const Property& p);
    // The box shows v (SI), formatted for its unit; v is its exact value.
    void Imposta(Campo c, double v);
    QString Testo(Campo c) const { return campi_[c].testo; }
    // What the user typed.
    void ImpostaTesto(Campo c, const QString& testo) { campi_[c].testo = testo; }
    // The text differs from the one the program wrote.
    bool Modificato(Campo c) const { return campi_[c].Modificata(); }
    // SI value: the exact one while the text is the program's, else the text
    // read in the box's unit.
    double Valore(Campo c) const;
    // The typed text becomes the program's own, with the value it reads as.
    void Accetta(Campo c);
    // The formatted text of a value for a box.
    static QString Formatta(Campo c, double v);
    // A text read in the box's unit, to SI.
    static double Leggi(Campo c, const QString& testo);

    // Stores the numbers and the texts into the property.
    void Memorizza(Property& p, const QString& nomeMat, const QString& curva, int tipo,
                   const QString& descrizione) const;

private:
    std::array<CasellaEsatta, NumeroCampi> campi_{};
};

// ---- equivalent rectangle

// The rectangle b x h (m) with area A and second moment I about its
// horizontal centroidal axis; false for a non-positive or unusable A or I.
bool RettangoloEquivalente(double A, double I, double& b, double& h);

// ---- materials

struct RigaMateriale {
    QString nome;
    QString young;      // display stress unit
    QString poisson;
    QString densita;    // kg/m³
    QString dilatazione; // 1/°C
};

// The materials table of the Materials card, as display texts.
class TabellaMateriali {
public:
    // Name of the materials file.
    static QString NomeFile();
    // A row written from numbers (E in Pa), formatted for display.
    static RigaMateriale RigaDaValori(const QString& nome, double E, double nu, double densita, double alfa);
    // The eleven built-in materials.
    static std::vector<RigaMateriale> Default();

    std::vector<RigaMateriale> righe;

    void ImpostaDefault() { righe = Default(); }
    // Reads the file. On any failure the table becomes the default one and
    // false is returned (the file is not touched).
    bool Leggi(const QString& percorso);
    // Writes the table (E converted to Pa, values narrowed to single). On a
    // failure false is returned, the old file and the table stay.
    bool Salva(const QString& percorso) const;
    // Appends a row from the five boxes, the numbers read back as plain text.
    // A name holding a double quote is refused: the message is returned.
    std::optional<QString> Aggiungi(const QString& nome, const QString& young, const QString& poisson,
                                    const QString& densita, const QString& dilatazione);
    // Removes row riga (1-based). Out of range: nothing. The last row cannot
    // go: false.
    bool EliminaRiga(int riga);
    // First row (1-based) whose name equals nome exactly; 0 when none.
    int Trova(const QString& nome) const;
};

// Where the materials file is read (the user's copy, else the program's) and written.
QString PercorsoMaterialiLettura();
QString PercorsoMaterialiScrittura();

} // namespace brumak
