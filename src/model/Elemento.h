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
// forces) live in ElementoMeccanica.cpp; the internal forces along the
// member, the deformed shape and the drawing in files of their own.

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

    // ---- internal forces along the element (ElementoAzioniInterne.cpp)
    // Ist: "N" axial force (tension positive), "T" shear, "M" bending
    // moment; any other text gives 0. x from the start node, 0..Luce. The
    // result set is iResultsCase; above nSoluzioni the envelope.
    // Value at x; for the envelope the minimum, the maximum in AzInt2 (0 otherwise).
    double AzIntX(double x, const QString& Ist, double& AzInt2);
    double AzIntXCaso(double x, const QString& Ist);
    double AzIntXInviluppo(double x, const QString& Ist, double& secondo);
    double MomentoX(double x);
    double TaglioX(double x);
    double AssialeX(double x);
    // The end-force column that the single-set values read.
    int IstanteRisultati() const;
    // Whether the span-load terms are added for the analysis shown.
    bool UsaCarichiCampata() const;
    // Samplings need nPunti >= 2; fewer throws ErroreNumerato(5).
    void DiagrammaAscisse(int nPunti);
    void DiagrammaEl(int nPunti, const QString& Ist);
    void DiagrammaCaso(int nPunti, const QString& Ist);
    void DiagrammaInviluppoEl(int nPunti, const QString& Ist);
    // Extremes of the last diagram (both branches of an envelope), values
    // times Segno, absolute with IstAbs; ties keep the first point.
    void AzioneInternaMinMax(int nPunti, double& vMin, double& vMax, double& xMin, double& xMax, bool IstAbs,
                             double Segno);
    // Largest absolute value of the last diagram; 0 for a hidden element.
    double AzioneInternaMax(int nPunti);
    // Fibre stresses at one abscissa; the *2 outputs for the envelope's maximum.
    void CalcolaSigma(double Ascissa, bool usaN, bool usaM, double& sigmaSup, double& sigmaInf, double& sigmaSup2,
                      double& sigmaInf2);
    void SigmaMinMax(int nPunti, bool usaN, bool usaM, double& vMin, double& vMax, double& xMin, double& xMax,
                     bool IstAbs);
    // (X end - X start) / Luce * 100 of the shown displacements.
    float DriftFunz(bool Assoluto);
    // nPunti evenly spaced chord points into xInter, yInter.
    void CoordinateIntermedie(int nPunti);
    // End force i (1..6) of column k as stored, without any envelope rule;
    // a column outside the table throws IndiceFuoriLimiti.
    double ForzaEstremoColonna(int i, int k) const { return Iperstat_(i, k); }
    // Replaces the whole end-force table (6 rows x result sets).
    void ImpostaForzeEstremo(const Matrice<double>& forze) { Iperstat_ = forze; }
    // The hinge and truss plastic tables, replaced whole.
    void ImpostaRisultatiPlastici(const Matrice<double>& hinge, const Matrice<double>& truss) {
        HingeRot_ = hinge;
        DefPlTruss_ = truss;
    }

    // ---- deformed shape (ElementoDeformata.cpp)
    // xDef, yDef (and for the envelope xDefInv, yDefInv) of nPunti points
    // with the displacements times Molt; with CalcolaMax also DefMax and
    // DeformazioneMassima.
    void DeformElemento(int nPunti, double Molt, bool CalcolaMax);
    void DeformElementoSub(int nPunti, double Molt, Collezione<double>& xD, Collezione<double>& yD, bool IstInv,
                           bool CalcolaMax);
    // The six local end displacements u1, v1, θ1, u2, v2, θ2 of column iResultsCase.
    Vettore<double> SpostamentiLocaliColonna() const;

    // ---- drawing (ElementoDisegno.cpp)
    void PlottaElemento();
    void PlottaEndRel();
    void PlottaHinges();
    void PlottaCarichi(double ScalaCarichi, float Dist, float bFreccia);
    void PlottaTemperatura(double ScalaTemperatura);
    void PlottaDeformata(int nPunti, double MoltiplicatoreDef, int& ErrCod);
    int ColoreElemento() const;
    void PlastTrussEvidenzia(bool& flag);
    void PlottaSezioneAltezze(float x1, float y1, float x2, float y2);
    void PlottaCarichiSub(double q1, double q2, int n, float dx, float dy, double ScalaCarichi, float bFreccia,
                          bool DirX);
    void PlottaTemperaturaSub(float d, double ScalaTemperatura, Vettore<float>& X, Vettore<float>& Y);
    // Matrix (1..6) that takes the element frame to model coordinates.
    void ImpostaRiferimentoElemento(Vettore<double>& MatInv);
    void PlottaEndRelSub(int i, double Lung, const Vettore<double>& MatInv);
    void PlottaHingesSub(double x, double y, double segno, float Lung, double rot, bool Start);
    // Internal-force diagram Ist of nPunti points (DiagrammaEl computed first).
    void PltMNT(int nPunti, double Scala, const QString& Ist);
    void PlottaEtichette(const Vettore<double>& X, const Vettore<double>& Y, const Collezione<double>& valMNT,
                         const QString& Ist);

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
