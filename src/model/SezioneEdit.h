#pragma once
// A cross-section drawn in the section editor: a stack of rectangles or
// trapezoids, a list of vertex coordinates, or a full or hollow circle or
// regular polygon. It keeps its data twice: the working form (kind, rows or
// radii, m) and the flat list CollEdit that the model file stores and a copy
// carries. From the working form it builds the property's outlines and its
// own editor outline ContornoEd (editor coordinates: top at y = 0, centred on
// the y axis, not moved to the centroid).
//
// CollEdit layout (m; kind and counts as whole numbers):
//   kinds 0, 1, 2, 3, 5: kind, rows, then each row's values (3 for kind 3, else 2)
//   kinds 4, 6:          kind, external radius, internal radius, vertices

#include "common/Vettore.h"
#include "model/Poligono.h"

#include <QString>

#include <initializer_list>
#include <variant>

namespace brumak {

class FileDati;
class Property;

// Section kinds (captions of the editor's options).
enum : int {
    SezRettangolo = 0,    // "1 Rect."
    SezT = 1,             // "T"
    SezNRettangoli = 2,   // "n Rect."
    SezTrapezi = 3,       // "Trapez."
    SezCircolare = 4,     // "Circular"
    SezCoordinate = 5,    // "Coord."
    SezPoligono = 6,      // "Polygon"
};

class SezioneEdit {
public:
    Collezione<double> CollEdit;
    bool ScritturaSucc = false;   // a packing sequence is under way
    bool LetturaSucc = false;     // an unpacking sequence is under way
    int TipoSezione = 0;
    Poligono ContornoEd;

    // One variable of a packing group.
    using Variabile = std::variant<int*, float*>;

    // Kind 0 with the single row b x H (m).
    void RettangoloEquivalenteInserisce(double b, double H);
    // A new section holding only the same CollEdit (unpack it to use it).
    SezioneEdit CopiaEdit() const;
    // Kinds 4 and 6: checks the radii and the vertex count, with a message
    // on failure, and sets the outline's point count.
    bool LeggeCerchioContinua();
    // The ring points of kinds 4 and 6; IsDimSez gives the coarse circle (10 points).
    void CoordinateCerchio(Vettore<double>& x, Vettore<double>& y, bool IsDimSez) const;
    // Builds the outline into ContornoEd and into Contor, which ends centred
    // on its centroid. Nothing happens without outline points.
    void CoordinateEdit(Poligono& Contor, bool IsDimSez);
    // "S" appends the values of var to CollEdit (afresh at the start of a
    // sequence); any other Ist reads them back in order.
    void CollEditLeggeScrive(const QString& Ist, std::initializer_list<Variabile> var);
    // The drawn-section line of the model file. Reading unpacks the values
    // and checks them ("Error in Function LeggeScriveEdit" when they fail).
    void LeggeScriveEdit(FileDati& NFile, const QString& Ist, Property& Prop);
    // Packs the working form into CollEdit ("S") or unpacks it.
    void DatiLeggeScrive(const QString& Ist);
    // Rows between metres (MatSezione) and the section length unit (MatGriglia):
    // "L" from the editor's unit to metres, anything else the other way.
    void MatriceFigureAssociata(const QString& Ist);
    // Shows the data in the section editor.
    void FormScriveDati();
    // Takes the data from the section editor and checks them. A row count
    // that is not a whole number throws ErroreNumerato(13).
    bool FormLeggeDati(Property& Prop);
    // Plastic modulus of Contor about the horizontal axis; 0 without vertices.
    double Wplastico(Poligono& Contor) const;
    // Internal radius, m.
    float RaggioInterno() const { return Raggi.Allocato() ? Raggi(2) : 0.0f; }

    // Read access to the working form.
    int nRighe_() const { return nRighe; }
    int nPuntiContorno_() const { return nPuntiContorno; }
    int nVerticiPoligono_() const { return nVerticiPoligono; }
    const Matrice<float>& MatSezione_() const { return MatSezione; }
    const Matrice<float>& MatGriglia_() const { return MatGriglia; }
    float Raggio_(int i) const { return Raggi.Allocato() ? Raggi(i) : 0.0f; }
    float RaggioGriglia_(int i) const { return RaggiGriglia.Allocato() ? RaggiGriglia(i) : 0.0f; }

private:
    void RaggiLeggeForm();
    void RaggiConverti(const Vettore<float>& sorgente, Vettore<float>& destinazione, bool inVisualizzazione) const;
    void GrigliaScriveDati();
    bool nVerticiCalcola();
    void AssicuraRaggi();

    int iLettura = 0;
    int nPuntiContorno = 0;
    Matrice<float> MatGriglia;
    Vettore<float> RaggiGriglia;
    Vettore<float> Raggi;
    Matrice<float> MatSezione;
    int nRighe = 0;
    int nVerticiPoligono = 0;
};

// Metres per section length unit of the display: 1 with No Units, 0.001 for
// "mm", 0.01 for "cm", 1 otherwise.
double FattoreLunghezzaSezione();

} // namespace brumak
