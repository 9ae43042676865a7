#pragma once
// The three hazard data files of the NTC 2008 site search, in the program
// folder:
//   NTCtabellaSpettri.dat  120-byte little-endian records, one per grid node,
//                          in non-decreasing longitude (ties by identifier);
//   NTCcomuni.dat          province records (region, province, key) up to a
//                          region "REGIONI", then municipality records (key,
//                          name, longitude, latitude); counted Windows-1252
//                          strings and 32-bit floats;
//   NTCisole.txt           island count, names, 27 numbers per island.
// ag is in tenths of g in every file. Readers and writers both live here:
// the build makes the files from the public tables with the same code.

#include "common/Vettore.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QIODevice;

namespace brumak {

inline constexpr const char* FileReticoloNTC = "NTCtabellaSpettri.dat";
inline constexpr const char* FileComuniNTC = "NTCcomuni.dat";
inline constexpr const char* FileIsoleNTC = "NTCisole.txt";
inline constexpr int DimensioneNodoReticolo = 120;

struct NodoReticolo {
    std::int32_t Id = 0; // > 0; 0 marks an empty slot
    float Longitudine = 0, Latitudine = 0;
    float agNodo[9] = {}, FoNodo[9] = {}, TcStarNodo[9] = {}; // by return period, ag in g/10
};

// One record to and from its 120 bytes.
QByteArray CodificaNodo(const NodoReticolo& n);
NodoReticolo DecodificaNodo(const char* byte120);

// Reads the grid file record by record from the first; 'visita' returns false
// to stop. A missing or unreadable file gives false and a message text in
// 'errore'; a file whose length is not a multiple of 120 reads its whole
// records and reports the rest as damage.
bool ScorreReticolo(const QString& percorso, const std::function<bool(const NodoReticolo&)>& visita,
                    QString* errore = nullptr);

struct Comune {
    QString Nome;
    float Longitudine = 0, Latitudine = 0;
};

struct CatalogoComuni {
    QStringList Regioni;                      // region list, in file order
    QList<QStringList> ProvincePerRegione;    // by region position
    QList<QStringList> SiglePerRegione;       // parallel to ProvincePerRegione
    QHash<QString, QList<Comune>> ComuniPerProvincia; // by province key
};

// The whole municipality catalogue. False with a message in 'errore' when the
// file is missing, cut, or lacks the "REGIONI" record; the catalogue is then empty.
bool LeggeComuni(const QString& percorso, CatalogoComuni& c, QString* errore = nullptr);
QByteArray ScriveComuni(const CatalogoComuni& c);

struct TabellaIsole {
    QStringList Nomi;
    Matrice<float> agIsole, FoIsole, TcStarIsole; // (1..n, 1..9), ag in g/10
};

// The island table. False with a message when the file is missing or holds
// fewer names or numbers than its count says; the table is then empty.
bool LeggeIsole(const QString& percorso, TabellaIsole& t, QString* errore = nullptr);
QByteArray ScriveIsole(const TabellaIsole& t);

// The public tables (CSV, as kept in the project's data folder) turned into
// the three files. Refuses, with the reason in 'errore', a short row, a
// repeated node, an island table that is not five groups by nine periods, a
// name outside Windows-1252, a point off the map of Italy, or group G1 at 475
// years other than 0.500, 2.88, 0.340.
struct DatiNTCConvertiti {
    QByteArray Reticolo, Comuni, Isole;
};
bool ConverteDatiNTC(const QByteArray& csvReticolo, const QByteArray& csvIsole, const QByteArray& csvComuni,
                     DatiNTCConvertiti& uscita, QString* errore);

// The map of the site search: 5.69..20.4 E, 35.5..47.67 N.
inline constexpr double MappaLonMin = 5.69, MappaLonMax = 20.4, MappaLatMin = 35.5, MappaLatMax = 47.67;

} // namespace brumak
