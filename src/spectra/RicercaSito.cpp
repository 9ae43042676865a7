/*
 * Finds the hazard parameters of a site and writes them into the model's NTC block. A search by
 * coordinates empties the four quadrant slots, scans the grid file for the nearest node of each
 * quadrant, then averages the filled slots or, outside the grid, writes zeros. Municipalities and
 * islands come from catalogues that must be read first: choosing a region sets the province keys
 * that the choice of a province needs, while an island brings its own parameters. The
 * identification of the site stays in the working copy from Carica until Conferma stores it.
 */
#include "spectra/RicercaSito.h"

#include "common/Messaggi.h"
#include "model/SpettroNTCRecord.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace brumak {

RicercaSito::RicercaSito(const QString& cartella) : cartella_(cartella) {}

// An empty list also gives 1, a position it does not have.
int PosizioneInLista(int posizione, int lunghezza) {
    return posizione < 1 || posizione > lunghezza ? 1 : posizione;
}

void RicercaSito::Carica() {
    const DatiSpettroNTC& d = SpettroNTC();
    Tipo = d.TipoRicercaSito >= 0 && d.TipoRicercaSito <= 2 ? d.TipoRicercaSito : 0;
    Longitudine = d.LongitudineSito;
    Latitudine = d.LatitudineSito;
    iIsola = d.iIsola;
    iRegione = d.iRegione;
    iProvincia = d.iProvincia;
    iComune = d.iComune;
}

void RicercaSito::Conferma(const QString& nomeComune, const QString& nomeIsola) {
    DatiSpettroNTC& d = SpettroNTC();
    d.TipoRicercaSito = Tipo;
    d.LongitudineSito = Longitudine;
    d.LatitudineSito = Latitudine;
    d.iIsola = iIsola;
    d.iRegione = iRegione;
    d.iProvincia = iProvincia;
    d.iComune = iComune;
    // Only the name of the chosen kind is replaced; the other keeps its earlier text. The key
    // comes from the provinces last put on show, giving for example "Roma (RM)".
    if (Tipo == 1) {
        const QString sigla = iProvincia >= 1 && iProvincia <= SigleProvinceCorrenti.size()
                                  ? SigleProvinceCorrenti[iProvincia - 1]
                                  : QString();
        d.NomeComune = nomeComune + " (" + sigla + ")";
    } else if (Tipo == 2) {
        d.NomeIsola = nomeIsola;
    }
}

// Plain distance in degrees: a degree of longitude counts as much as one of latitude.
float RicercaSito::DistanzaNodo(float lon, float lat, const NodoReticolo& n) {
    const double dx = static_cast<double>(lon) - n.Longitudine, dy = static_cast<double>(lat) - n.Latitudine;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

int RicercaSito::NodiTrovati() const {
    return static_cast<int>(std::count_if(std::begin(NodiVicini), std::end(NodiVicini),
                                          [](const NodoReticolo& n) { return n.Id > 0; }));
}

float RicercaSito::DistanzaMinimaNodi(float lon, float lat) const {
    // Also the answer when no slot is filled, far above the limit CercaSito compares it with.
    float d = 1000.0f;
    for (const NodoReticolo& n : NodiVicini)
        if (n.Id > 0) d = std::min(d, DistanzaNodo(lon, lat, n));
    return d;
}

bool RicercaSito::LeggeTabellaSpettri(float lon, float lat) {
    const float lonMin = lon - 0.2f, lonMax = lon + 0.2f;
    // Best distance so far in each quadrant. Starting at 1 means that a node a degree or more away
    // never fills a slot.
    float migliore[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    QString errore;
    const bool ok = ScorreReticolo(
        QDir(cartella_).filePath(FileReticoloNTC),
        [&](const NodoReticolo& r) {
            if (r.Longitudine > lonMin) {
                const float d = DistanzaNodo(lon, lat, r);
                // Nodes on the site's own meridian count as west and those on its parallel as
                // north, so a node exactly at the site goes to slot 0.
                const int k = r.Longitudine <= lon ? (r.Latitudine >= lat ? 0 : 1) : (r.Latitudine >= lat ? 2 : 3);
                if (d < migliore[k]) {
                    migliore[k] = d;
                    NodiVicini[k] = r;
                }
            }
            // False ends the scan. Stopping at the first node past the eastern limit relies on
            // records ordered by longitude.
            return !(r.Longitudine > lonMax);
        },
        &errore);
    if (!errore.isEmpty()) MsgBox(errore, vbExclamation);
    return ok;
}

void RicercaSito::InterpolaNodiReticolo(float lon, float lat) {
    DatiSpettroNTC& s = SpettroNTC();
    float d[4] = {};
    float W = 0;
    for (int k = 0; k < 4; ++k) {
        const NodoReticolo& n = NodiVicini[k];
        if (n.Id <= 0) continue;
        d[k] = DistanzaNodo(lon, lat, n);
        // The site lies on a node: its values are copied, since the weight 1 / d would grow
        // without bound.
        if (d[k] < 1e-5f) {
            for (int i = 1; i <= 9; ++i) {
                s.agSito(i) = n.agNodo[i - 1] / 10.0f;
                s.FoSito(i) = n.FoNodo[i - 1];
                s.TcStarSito(i) = n.TcStarNodo[i - 1];
            }
            return;
        }
        // Distances 0.02 and 0.04 give weights 50 and 25, W = 75: the nearer node counts for two
        // thirds.
        W += 1.0f / d[k];
    }
    // No filled slot: the site's parameters stay as they were.
    if (W == 0.0f) return;
    for (int i = 1; i <= 9; ++i) {
        float ag = 0, fo = 0, tc = 0;
        for (int k = 0; k < 4; ++k) {
            const NodoReticolo& n = NodiVicini[k];
            if (n.Id <= 0) continue;
            ag += n.agNodo[i - 1] / d[k];
            fo += n.FoNodo[i - 1] / d[k];
            tc += n.TcStarNodo[i - 1] / d[k];
        }
        s.agSito(i) = ag / W / 10.0f;
        s.FoSito(i) = fo / W;
        s.TcStarSito(i) = tc / W;
    }
}

RicercaSito::Esito RicercaSito::CercaSito(float lon, float lat) {
    // The scan writes a slot only when it finds a node for it, so nodes of the previous search
    // would otherwise survive.
    for (NodoReticolo& n : NodiVicini) n = NodoReticolo();
    if (lon == 0.0f || lat == 0.0f) return Esito::NessunaRicerca;
    // A read that fails after some nodes were found still goes on with those nodes.
    if (!LeggeTabellaSpettri(lon, lat) && NodiTrovati() == 0) return Esito::NessunaRicerca;
    const int n = NodiTrovati();
    const float d = DistanzaMinimaNodi(lon, lat);
    if (n >= 3 || (n >= 1 && d < 0.009f)) {
        InterpolaNodiReticolo(lon, lat);
        return Esito::Interno;
    }
    DatiSpettroNTC& s = SpettroNTC();
    for (int i = 1; i <= 9; ++i) s.agSito(i) = s.FoSito(i) = s.TcStarSito(i) = 0.0f;
    MsgBox(QStringLiteral("Sito esterno al reticolo"), vbOKOnly);
    return Esito::Esterno;
}

bool RicercaSito::LeggeComuni() {
    QString errore;
    // Both lists describe choices made in the old catalogue, so they are dropped before it is read
    // again.
    SigleProvinceCorrenti.clear();
    CoordinateComuni.clear();
    // The qualifier is needed: the member of the same name hides the free function that reads the
    // file.
    if (brumak::LeggeComuni(QDir(cartella_).filePath(FileComuniNTC), Catalogo, &errore)) return true;
    MsgBox(errore, vbExclamation);
    return false;
}

bool RicercaSito::LeggeIsole() {
    QString errore;
    if (brumak::LeggeIsole(QDir(cartella_).filePath(FileIsoleNTC), Isole, &errore)) return true;
    MsgBox(errore, vbExclamation);
    return false;
}

QStringList RicercaSito::ProvinceDellaRegione(int r) {
    // value() gives an empty list for a position that does not exist, so r = 0, none chosen,
    // empties the keys and returns no provinces.
    SigleProvinceCorrenti = Catalogo.SiglePerRegione.value(r - 1);
    return Catalogo.ProvincePerRegione.value(r - 1);
}

QStringList RicercaSito::ComuniDellaProvincia(int p) {
    QStringList nomi;
    if (SigleProvinceCorrenti.isEmpty() || Catalogo.ComuniPerProvincia.isEmpty()) return nomi;
    CoordinateComuni.clear();
    // The key is looked up in the list set by ProvinceDellaRegione, which must therefore have run.
    // Names and coordinates are appended together, so one index serves both.
    for (const Comune& c : Catalogo.ComuniPerProvincia.value(SigleProvinceCorrenti.value(p - 1))) {
        nomi.append(c.Nome);
        CoordinateComuni.append(QPointF(c.Longitudine, c.Latitudine));
    }
    return nomi;
}

void RicercaSito::ScegliIsola(int k) {
    if (k < 1 || k > Isole.Nomi.size()) return;
    DatiSpettroNTC& s = SpettroNTC();
    for (int i = 1; i <= 9; ++i) {
        s.agSito(i) = Isole.agIsole(k, i) / 10.0f;
        s.FoSito(i) = Isole.FoIsole(k, i);
        s.TcStarSito(i) = Isole.TcStarIsole(k, i);
    }
    iIsola = k;
}

void RicercaSito::FinestraNodi(float lon, float lat, double& xMin, double& xMax, double& yMin, double& yMax) const {
    // The smaller (larger) of two coordinates, the other when one is 0.
    auto minimo = [](double a, double b) { return a == 0 ? b : b == 0 ? a : std::min(a, b); };
    auto massimo = [](double a, double b) { return a == 0 ? b : b == 0 ? a : std::max(a, b); };
    const NodoReticolo* n = NodiVicini;
    xMin = minimo(n[0].Longitudine, n[1].Longitudine);
    xMax = massimo(n[2].Longitudine, n[3].Longitudine);
    yMin = minimo(n[1].Latitudine, n[3].Latitudine);
    yMax = massimo(n[0].Latitudine, n[2].Latitudine);
    // A side without nodes is placed 0.09 degrees from the opposite one: with western nodes alone
    // at 12.45, xMax becomes 12.54.
    if (xMin == 0) xMin = xMax - 0.09;
    if (xMax == 0) xMax = xMin + 0.09;
    if (yMin == 0) yMin = yMax - 0.09;
    if (yMax == 0) yMax = yMin + 0.09;
    // Widens the window where the site falls outside it: with xMax = 12.54 and lon = 12.60 it
    // reaches 12.69.
    if (xMin > lon) xMin = lon - 0.09;
    if (xMax < lon) xMax = lon + 0.09;
    if (yMin > lat) yMin = lat - 0.09;
    if (yMax < lat) yMax = lat + 0.09;
}

} // namespace brumak
