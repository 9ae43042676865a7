#pragma once
// The logic of the site search: the nearest hazard-grid node in each
// quadrant round a site, the inverse-distance mean of their parameters, the
// municipality and island catalogues, and the working copy of the site that
// OK stores in the model's NTC block. The window only shows it.
//
// Every search writes the site's nine (ag, Fo, Tc*) into SpettroNTC() at
// once (ag in g), as the spectrum expects; OK alone stores the site's
// identification.

#include "spectra/DatiNTC.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace brumak {

class RicercaSito {
public:
    // Data files are looked for in 'cartella' (the program folder).
    explicit RicercaSito(const QString& cartella);

    // Working copies of the stored site (positions from 1; 0 none chosen).
    int Tipo = 0; // 0 coordinates, 1 municipality, 2 island
    float Longitudine = 0, Latitudine = 0;
    int iIsola = 0, iRegione = 0, iProvincia = 0, iComune = 0;

    // Slots 1 NW, 2 SW, 3 NE, 4 SE (index 0..3); Id <= 0 is an empty slot.
    NodoReticolo NodiVicini[4];

    CatalogoComuni Catalogo;
    TabellaIsole Isole;
    QStringList SigleProvinceCorrenti; // keys of the provinces on show
    QList<QPointF> CoordinateComuni;   // (lon, lat) of the municipalities on show

    enum class Esito { NessunaRicerca, Interno, Esterno };

    // Loads the working copies from the model's NTC block.
    void Carica();
    // Stores the working copies (OK); with a municipality its name and key,
    // with an island its name.
    void Conferma(const QString& nomeComune, const QString& nomeIsola);

    static float DistanzaNodo(float lon, float lat, const NodoReticolo& n);
    float DistanzaMinimaNodi(float lon, float lat) const;
    int NodiTrovati() const;
    // Scans the grid from its first record up to the first node east of lon + 0.2.
    bool LeggeTabellaSpettri(float lon, float lat);
    void InterpolaNodiReticolo(float lon, float lat);
    // The search by coordinates: no search when a coordinate is 0; outside
    // the grid (fewer than 3 quadrants and no node within 0.009 degrees) the
    // parameters become 0 and "Sito esterno al reticolo" is shown.
    Esito CercaSito(float lon, float lat);

    // Catalogue readers for the two other kinds; false (the message shown,
    // that kind's lists empty) when a file is missing or damaged.
    bool LeggeComuni();
    bool LeggeIsole();
    QStringList ProvinceDellaRegione(int r); // sets SigleProvinceCorrenti
    QStringList ComuniDellaProvincia(int p); // sets CoordinateComuni
    // The island k of the table becomes the site (ag / 10).
    void ScegliIsola(int k);

    // The window of the node picture round the filled slots and the site.
    void FinestraNodi(float lon, float lat, double& xMin, double& xMax, double& yMin, double& yMax) const;

    const QString& Cartella() const { return cartella_; }

private:
    QString cartella_;
};

// A list position stored by another model (other data files) past its list
// falls back to the first entry; 0 becomes 1.
int PosizioneInLista(int posizione, int lunghezza);

} // namespace brumak
