#pragma once
// The program's own catalogue of European hot-rolled steel profiles (IPE, HEA,
// HEB, HEM, UPN, equal and unequal angles), read from the data file
// "steel_profiles_eu.csv" of the program folder. It stands in for the old
// external section-profile program: each row becomes the same set of values
// that program handed over when a profile was chosen, in the same units
// (lengths mm, areas mm², second moments mm⁴, plastic moduli mm³, stress MPa),
// so that the property dialog converts them exactly as before.

#include <QString>
#include <QStringList>
#include <vector>

namespace brumak {

// The values handed over for one chosen profile, in the order of the old
// program's interface (the show and close operations have no data here).
struct ProfiloConsegnato {
    QString TipoProfilo;          // 1 "SezioneDoppioT", "SezioneProfiloL", "SezioneProfiloU"
    QString Descrizione;          // 2 profile name, e.g. "IPE 200"
    float Altezza = 0;            // 3 mm
    float Larghezza = 0;          // 4 mm
    float SpessoreAnima = 0;      // 5 mm (angles: leg thickness)
    float SpessoreAla = 0;        // 6 mm (angles: leg thickness)
    float LarghezzaAlaInf = 0;    // 7 mm
    float SpessoreAlaInf = 0;     // 8 mm
    bool SaldataAsimm = false;    // 9
    float Area = 0;               // 10 mm²
    float Jz = 0;                 // 11 mm⁴, weak axis
    float Jy = 0;                 // 12 mm⁴, strong axis
    float Wply = 0;               // 13 mm³; for an angle -1, the mark of second moments in mm⁴
    float Wplz = 0;               // 14 mm³
    float fy = 235;               // 15 MPa; the catalogue holds no grade, S235 until the user picks one
    int Versione = 0;             // 18
    bool Doppi = false;           // 19
    float dDoppi = 0;             // 20 mm
    bool DoppiCorto = false;      // 21
    float R1 = 0;                 // 22 mm, root radius
    float R2 = 0;                 // 23 mm, toe radius
    float r = 0;                  // 24 mm, welded profiles only
    bool Saldata = false;         // 25
    QString CurvaY;               // 26 buckling curve about the strong axis
    QString CurvaZ;               // 27 buckling curve about the weak axis

    // Family of the catalogue row ("IPE", "HEA", "HEB", "HEM", "UPN", "L").
    QString Famiglia;
};

// Version number the catalogue reports: radii and buckling curves are present.
inline constexpr int VersioneCatalogoProfili = 3;

// Name of the catalogue file in the program folder.
inline const char* NomeFileCatalogoProfili = "steel_profiles_eu.csv";

// Reads the catalogue at percorso, sorted by family (IPE, HEA, HEB, HEM, UPN,
// L) and then by height, width and web thickness. Rows of an unknown family or with a value
// that is not a finite number within the range of a single are skipped; a file that cannot be opened gives an
// empty list and, in errore (when given), the reason.
std::vector<ProfiloConsegnato> LeggeCatalogoProfili(const QString& percorso, QString* errore = nullptr);

// The families present, in the catalogue's order.
QStringList FamiglieCatalogo(const std::vector<ProfiloConsegnato>& catalogo);

// Buckling curves of a rolled profile about its strong and weak axis for
// steel grades up to S420: double-T by its h/b ratio and flange thickness,
// channels and angles "c".
void CurveInstabilitaLaminato(const QString& famiglia, double h, double b, double tf, QString& curvaY,
                              QString& curvaZ);

} // namespace brumak
