#pragma once
// One beam or truss element of the plane frame, joining a start node and an
// end node, with its property number, end-release codes and the span loads
// of every load case. Its number iElemento is its position in
// ListaElementi(). Local x runs from the start node to the end node, local y
// is x turned 90° anticlockwise; the six element freedoms are u1, v1, θ1,
// u2, v2, θ2. Values in SI.
//
// This file holds the data, the geometry, the set-up before a solve and the
// model-file record. The element mechanics (stiffness, assembly, end
// forces, diagrams, deformed shape, drawing) are declared here for the
// collections to call and live in ElementoMeccanica.cpp.

#include "common/Vettore.h"
#include "model/CaricoElem.h"

#include <QString>

#include <memory>
#include <optional>

namespace brumak {

class FileDati;
class Property;

class Elemento {
public:
    int iStart = 0;     // start node number
    int iEnd = 0;       // end node number
    int iProperty = 0;  // property number (not its position)
    double kStart = 0;  // stored and copied with the element; nothing computes with it
    double kEnd = 0;
    bool Selezionato = false;
    bool Evidenziato = false;
    bool Nascosto = false; // hidden by the element groups
    int iElemento = 0;     // element number = position in ListaElementi()
    double Luce = 0;       // length, by LuceSub
    double CosBeam = 0;    // direction from start to end, by LuceSub
    double SinBeam = 0;
    double EJ = 0;         // by InizializzaEl
    double EA = 0;
    float hSezione = 0;
    Collezione<double> xDef, xDefInv, yDef, yDefInv;
    double DefMax = 0;     // largest deformation of the current results
    Collezione<double> xDiag, yDiag, yDiagInv;
    Collezione<double> xInter, yInter;
    bool SvincoliPresenti = false; // some end-release code is not rigid
    int iElemDrain = 0;
    int iGrpElemDrain = 0;
    int iHingeStart = 0;
    int iHingeEnd = 0;

    // All six ends rigid, empty span loads for nLoadCases load cases.
    Elemento();

    // A copy of the six release codes (1..6): exactly -1 rigid, 0 released,
    // a positive value a spring stiffness.
    Vettore<double> EndRel() const { return EndRel_; }
    // Copies the six values of EndRelIn(1..6).
    void EndRel(const Vettore<double>& EndRelIn);

    // Span load component i (1..4) of the current load case iLoadCase; the
    // case's load is created when it is empty.
    double qEle(int i);
    void qEle(int i, double v);
    // Temperature change of face i (1..2) in the current load case.
    double Temperatura(int i);
    void Temperatura(int i, double v);
    // The span load of load case k, created when empty; outside the
    // element's load cases throws IndiceFuoriLimiti.
    CaricoElem& Carico(int k);
    int nCarichi() const { return qEle_.Allocato() ? qEle_.Size() : 0; }

    // The buckling curve of the element's property ("" without one).
    QString CurvaInstab() const;
    void CurvaInstab(const QString& Curv);
    // The property numbered iProperty, or none.
    std::shared_ptr<Property> PropertyEl() const;

    // The set-up before a solve: property, beam marks of the end nodes,
    // length and direction, EJ and EA, releases, local loads of every load
    // case. A failure shows "Error in element n (property p)" with a line for
    // each zero E, J or Area and throws ErroreNumerato(10000).
    void InizializzaEl();
    void EndReleasesInizializza();
    // Luce, CosBeam, SinBeam from the end nodes; coincident nodes throw
    // ErroreNumerato(11) (division by zero).
    void LuceSub();
    // The six global freedom numbers (1..6): x, y, rotation of the start
    // node, then of the end node.
    void VettorePosizionamento(Vettore<int>& NCODE) const;
    // T (1..6, 1..6): global = T · local.
    void MatTrasform(Matrice<double>& T) const;
    // The element's records of the model file: [iElemento, iStart, iEnd,
    // iProperty, kStart, kEnd], [EndRel(1..6)], then the span-load records of
    // every load case. Reading replaces every span load the element held.
    void LeggeScriveDatiNew(FileDati& NFile, const QString& Ist);

    // Without i resizes the span loads to 1..n keeping them; with i removes
    // entry i of n (later entries move down; nothing when n < 2).
    void AggiornaLoadCases(int& n, std::optional<int> i = std::nullopt);
    // Type 0 (beam): marks both end nodes as reached by a beam.
    void VerificaTruss(int tipo);
    // Blinks a marker at the element's midpoint.
    void BlipElemento();

    // ---- element mechanics (ElementoMeccanica.cpp)
    void SvincoliControlla();
    void DimensionaIperstatiche();
    void LeggeScriveSollecitazioni(FileDati& NFile, const QString& Ist, bool SalvaN, bool InitialConditions);
    void Stresses(const Matrice<double>& Spost, int nGdl);
    void ReazioniIncastroPerfetto2Ordine();
    void AssemblaMK(Matrice<double>& MK, int TipoAnal);
    void AggiungiCarichiElem(Matrice<double>& MN, int TipoAnal);
    void CostruisciMM(Matrice<double>& MatM);
    // End force at node iNod in global components for the current result
    // set: Ist 0 X, 1 Y, other the couple.
    double ReazioneEl(int iNod, int Ist);
    void DeformElemento(int nPunti, double Molt, bool CalcolaMax);
    void DiagrammaEl(int nPunti, const QString& Ist);
    double AzioneInternaMax(int nPunti);
    void PltMNT(int nPunti, double Scala, const QString& Ist);
    void PlottaElemento();

private:
    Vettore<double> EndRel_;                 // 1..6
    Vettore<std::optional<CaricoElem>> qEle_; // 1..nLoadCases
    Matrice<double> HingeRot_;               // 1..6, 1..nSoluzioni
    Matrice<double> Iperstat_;               // 1..6, 1..nSoluzioni
    Matrice<float> ForzaAssialeInstab_;      // 1..2, 1..nLoadCases
    Matrice<double> DefPlTruss_;             // 1..3, 1..nSoluzioni
};

using ElementoPtr = std::shared_ptr<Elemento>;

} // namespace brumak
