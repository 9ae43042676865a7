#pragma once
// One node of the plane frame: position, restraint code and imposed
// displacement of its three freedoms, lumped masses, the nodal loads of every
// load case, selection flags. A node's number iNodo is its position in
// ListaNodi(); the collections renumber so that it stays so.
//
// Axes: x to the right, y upwards; forces along +x, +y, couples anticlockwise.
// Restraint codes: 1 restrained, 0 free. Values in SI (m, N, N·m, kg, rad).

#include "common/Vettore.h"
#include "model/ValoreRisultato.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace brumak {

class DestinazioneAssemblaggio;
class FileDati;

// The three loads of one node in one load case.
struct CaricoNodale {
    double Fx = 0; // N
    double Fy = 0; // N
    double M = 0;  // N·m, anticlockwise
    // One record Fx, Fy, M ("S" writes, "L" reads).
    void LeggeScriveDatiCaricoNodale(FileDati& NFile, const QString& Ist);
};

class Nodo {
public:
    int iNodo = 0;
    double x = 0, y = 0;
    int Dx = 0, Dy = 0, r = 0; // 1 restrained, 0 free
    double DistorsioneX = 0, DistorsioneY = 0, DistorsioneR = 0; // imposed displacement: m, m, rad
    double MassX = 0, MassY = 0; // kg
    bool AlmenoUnBeam = false; // a beam (not a truss) reaches the node; set at every solve
    bool Selezionato = false;
    bool Evidenziato = false; // the next drawing uses the highlight colour, then clears it

    // A node with no loads in each of the nLoadCases load cases.
    Nodo();

    // Loads of the current load case iLoadCase (the entry is created when
    // missing). A case outside the node's load cases throws IndiceFuoriLimiti.
    double Fx();
    void Fx(double v);
    double Fy();
    void Fy(double v);
    double M();
    void M(double v);
    // Fy of load case iLoad; the current case is not touched.
    double FyLoad(int iLoad);
    // The loads of load case k, created when missing.
    CaricoNodale& Carico(int k);
    // The loads of load case k as they stand (zero when missing): nothing is created.
    CaricoNodale CaricoLetto(int k) const;
    // Number of load cases the node holds.
    int nCarichi() const { return CarichiNodali.Allocato() ? CarichiNodali.Size() : 0; }

    // The node's records of the model file: one record of eleven fields, then
    // one record per load case. With SalvaDeformata set the node first moves
    // to its drawn deformed position (and stays there). Reading into position
    // `posizione` (from 1) of a collection: the record must hold that number,
    // which the freedoms and every array of the nodes are indexed by; another
    // one is damaged and fails the read on its line.
    void LeggeScriveDatiNew(FileDati& NFile, const QString& Ist, int posizione = 0);

    // ---- drawing (NodoDisegno.cpp)
    void PlottaNodo(bool Deformata, double Molt);
    void BlipNodo();
    void PlottaVincoli(float bFreccia, bool Deformata, double Molt);
    void PlottaForze(float ScalaF, float CoppiaMax, float bFreccia, float RaggioCoppie);
    void PlottaForzeSub(float Scala, float bFreccia, double F, bool DirX);
    void PlottaCoppia(float CoppiaMax, float bFreccia, float RaggioCoppie);
    void PlottaMasse(float MaxM, float Raggio);

    // ---- solver
    // Restraints into the global system's stiffness and loads, for every load
    // case. A node that no beam reaches also gets its rotation restrained.
    void InserisciVincoli(DestinazioneAssemblaggio& sistema, bool Buckling);
    // Moves the effect of the imposed displacements into the loads, every load
    // case; call before InserisciVincoli (it reads the stiffness columns).
    void AggiungiDistorsioni(DestinazioneAssemblaggio& sistema);
    // Writes (does not add) the node's loads of every case into MN.
    void MatNotiCarichiNodali(Matrice<double>& MN);
    // Writes the loads of the current load case into column iLo.
    void MNcarichiNodaliSub(Matrice<double>& MN, int iLo);
    // MassX, MassY onto the diagonal of the free translations.
    void AggiungiMxMy(Matrice<double>& MatM);
    void AggiungiMassaElementi(Matrice<double>& MatM, double MDens);

    // ---- results of the current result set, or the envelope pair
    ValoreRisultato SnX() const;
    ValoreRisultato SnY() const;
    ValoreRisultato SnR() const;
    // Support reaction: Ist 0 the X force, 1 the Y force, other the couple.
    ValoreRisultato Reazione(int Ist);

    // Keeps the loads in step with the load cases: without i resizes to 1..n
    // keeping the entries; with i removes entry i of n (later ones move down).
    void AggiornaLoadCases(int& n, std::optional<int> i = std::nullopt);

    // Moves the node by (xIn, yIn). On another node it asks whether to keep
    // this node; No merges it into the other one.
    void Muovi(double xIn, double yIn);
    // Adds a copy shifted by (IncX, IncY) with this node's restraints,
    // masses and loads; when a node stands there already, iNew is its number
    // and nothing is added (msg: say so).
    void Copia(double IncX, double IncY, int& iNew, bool msg);
    void SelezionaNodo();
    // An element starts or ends at the node.
    bool NodoCollegato() const;
    // Dx, Dy and r all 1.
    bool NodoFisso() const;

    // Takes over the restraints, imposed displacements, masses and loads of
    // a node merged into this one: restraints are joined, masses and the
    // loads of every case added. Returns what could not be kept (an imposed
    // displacement of the other node where this one imposes a different one).
    QStringList AssorbiNodo(Nodo& altro);

private:
    Vettore<std::optional<CaricoNodale>> CarichiNodali; // 1..nLoadCases

    void CoordinateDeformate();
    int GdlNodoX() const { return 3 * iNodo - 2; }
    int GdlNodoY() const { return 3 * iNodo - 1; }
    int GdlNodoRot() const { return 3 * iNodo; }
    // A node that no beam reaches has no rotational stiffness.
    bool RotazioneVincolata() const { return r == 1 || !AlmenoUnBeam; }
    ValoreRisultato Spostamento(int gdl) const;
    void CopiaCarichiNodo(Nodo& destinazione);
    double ReazioneCaso(int Ist);

    // drawing
    void PlottaVincoliDeformata(bool flag, double Molt, float dimensione, float bFreccia);
    void PlottaVincoliSub(bool flag, double xp, double yp, float dimensione, float bFreccia);
    void PlottaQuadratino(double xp, double yp);
    void PlottaVincolo(int direzione, float dimensione, int codice, double distorsione, float bFreccia, double x1,
                       double y1, double x2, double y2);
    void PlottaArcoCoppia(double X0, double Y0, float CoppiaMax, float bFreccia, float raggio, double coppia);
};

using NodoPtr = std::shared_ptr<Nodo>;

} // namespace brumak
