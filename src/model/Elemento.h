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
#include "common/VettoreFisso.h"
#include "model/CaricoElem.h"
#include "model/MotoElemento.h"
#include "model/RigidezzaElemento.h"
#include "model/ValoreRisultato.h"

#include <QString>

#include <memory>
#include <optional>

namespace brumak {

class DestinazioneAssemblaggio;
class FileDati;
class Nodo;
class Property;

// An element's six freedoms and its chord, for its end forces (ElementoMeccanica.cpp).
struct EstremiElemento;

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
    double DefMax = 0;     // largest deformation of the current results
    bool SvincoliPresenti = false; // some end-release code is not rigid
    int iElemDrain = 0;
    int iGrpElemDrain = 0;
    int iHingeStart = 0;
    int iHingeEnd = 0;

    // All six ends rigid, empty span loads for nLoadCases load cases.
    Elemento();

    // The points of the element's last drawings: the deformed shape (the
    // envelope's second branch in xDefInv, yDefInv), the internal-force
    // diagram (abscissae, values, the envelope's maximum) and the chord
    // points. Made on first use: an element never drawn keeps none.
    struct PuntiDisegno {
        Collezione<double> xDef, xDefInv, yDef, yDefInv;
        Collezione<double> xDiag, yDiag, yDiagInv;
        Collezione<double> xInter, yInter;
    };
    PuntiDisegno& Disegno() {
        if (!disegno_) disegno_ = std::make_unique<PuntiDisegno>();
        return *disegno_;
    }
    bool DisegnoPresente() const { return disegno_ != nullptr; }

    // A copy of the six release codes (1..6): exactly -1 rigid, 0 released,
    // a positive value a spring stiffness.
    Vettore<double> EndRel() const { return EndRel_.ComeVettore(); }
    // Copies the six values of EndRelIn(1..6).
    void EndRel(const Vettore<double>& EndRelIn);

    // Span load component i (1..4) of the current load case iLoadCase (zero
    // until set).
    double qEle(int i) const;
    void qEle(int i, double v);
    // Temperature change of face i (1..2) in the current load case.
    double Temperatura(int i) const;
    void Temperatura(int i, double v);
    // The span load of load case k to change (all zero until set); the first
    // call makes the element's block of loads. Outside the element's load
    // cases throws IndiceFuoriLimiti.
    CaricoElem& Carico(int k);
    // The same for reading: never makes the block, and gives an all-zero load
    // where the element holds none.
    const CaricoElem& CaricoLettura(int k) const;
    // The load cases the element has: the model's when it was made, then
    // kept by AggiornaLoadCases and by reading.
    int nCarichi() const { return nCasi_; }
    // The element keeps a block of span loads: some case was given a
    // non-zero load or temperature, or an acceleration loads its mass. Most
    // elements of a large frame carry nothing and keep no block.
    bool CarichiPresenti() const { return qEle_ != nullptr; }

    // The buckling curve of the element's property ("" without one).
    QString CurvaInstab() const;
    void CurvaInstab(const QString& Curv);
    // The property numbered iProperty, or none.
    std::shared_ptr<Property> PropertyEl() const;

    // The set-up before a solve: property, beam marks of the end nodes,
    // length and direction, EJ and EA, releases, local loads of every load
    // case. A failure shows "Error in element n (property p)" with a line for
    // each zero E, J or Area and "Length=0" when the end nodes coincide, and
    // throws ErroreNumerato(10000).
    void InizializzaEl();
    void EndReleasesInizializza();
    // Luce, CosBeam, SinBeam from the end nodes; coincident nodes throw
    // ErroreNumerato(11) (division by zero).
    void LuceSub();
    // The same refresh for what can do without a direction: coincident end
    // nodes give Luce 0, leave CosBeam and SinBeam as they were and false.
    bool LuceAggiornata();
    // The end nodes stand on the same point (the Move tool can leave that).
    bool EstremiCoincidenti() const;
    // The six global freedom numbers (1..6): x, y, rotation of the start
    // node, then of the end node.
    void VettorePosizionamento(Vettore<int>& NCODE) const;
    // The same six program freedoms (X, Y, rotation of the start node, then
    // of the end node) into an array, with no allocation.
    void Gdl(int (&gdl)[6]) const;
    // T (1..6, 1..6): global = T · local.
    void MatTrasform(Matrice<double>& T) const;
    // The element's records of the model file: [iElemento, iStart, iEnd,
    // iProperty, kStart, kEnd], [EndRel(1..6)], then the span-load records of
    // every load case. Reading replaces every span load the element held.
    // Reading into position `posizione` (from 1) of a collection, in a model
    // of nNodi nodes: the record must hold that number and end nodes among
    // 1..nNodi, which the freedoms are indexed by; another one is damaged and
    // fails the read on its line.
    void LeggeScriveDatiNew(FileDati& NFile, const QString& Ist, int posizione = 0, int nNodi = 0);

    // Without i resizes the span loads to 1..n keeping them; with i removes
    // entry i of n (later entries move down; nothing when n < 2).
    void AggiornaLoadCases(int& n, std::optional<int> i = std::nullopt);
    // Type 0 (beam): marks both end nodes as reached by a beam.
    void VerificaTruss(int tipo);
    // Blinks a marker at the element's midpoint.
    void BlipElemento();

    // ---- editing and selection (ElementoModifica.cpp)
    // None of these takes an undo snapshot or redraws the window; the
    // callers do both.
    // Swaps the ends: the release codes of the two ends, the stored end
    // forces of every result column (N1 <-> -N2, V1 <-> -V2, M1 <-> M2) and
    // the span loads of every load case follow. Twice gives the element back.
    void ReverseElemento();
    // Picking distance from (x, y): with "ToggleNode" pressed the distance to
    // the midpoint; otherwise the perpendicular distance to the member when
    // the foot falls on it, else the distance to the midpoint.
    double DistanzaPunto(double x, double y) const;
    // Before a move by the selected nodes: deselects the element and selects
    // its two nodes.
    void Muovi();
    // Appends a copy shifted by (dx, dy) with the property, the releases and
    // the span loads of every case; the end nodes are copied (Nodo::Copia),
    // or reused where a node stands already. When an element already joins
    // the two nodes: "New element overlaps element n!" / "Copy ignored.",
    // no element, node copies kept, this element stays selected; false.
    // Otherwise this element is deselected; true.
    bool Copia(double dx, double dy);
    // Splits the element into nDiv equal parts: new nodes at the stations,
    // this element becomes part 1, parts 2..nDiv-1 and then part nDiv are
    // appended. Span loads are cut linearly at the parts' ends, temperatures
    // kept; part 1 keeps the start releases, part nDiv the end releases, the
    // joints between parts are rigid. nDiv < 2, or an element whose end
    // nodes coincide, changes nothing: false.
    bool Dividi(int nDiv);
    // Flips the selection and redraws the element.
    void SelezionaElemento();
    // After a rubber-band drag with corners (xR(1), yR(1)) where it began and
    // (xR(2), yR(2)) where it ended, and the closed outline xx, yy (1..5):
    // a rectangle drawn right to left first flips the selection of an element
    // crossing the outline; then an element with both nodes strictly inside
    // flips.
    void SelezioneRettangolareEvidenzia(const Vettore<double>& xR, const Vettore<double>& yR, const Vettore<double>& xx,
                                        const Vettore<double>& yy);

    // ---- element mechanics (ElementoMeccanica.cpp)
    void SvincoliControlla();

    // Stiffness. Element matrices are (1..6, 1..6), first index the row,
    // sized afresh by every routine. Valid after InizializzaEl.
    // Luce, EJ, EA, the property's type and SvincoliPresenti; an element
    // whose property does not exist throws ErroreNumerato(91).
    DatiRigidezza DatiRigidezzaEl() const;
    // Elastic stiffness in local axes (the release formulation when
    // SvincoliPresenti).
    void MK_ElemLocale(Matrice<double>& St) const;
    // Geometric stiffness in local axes for the axial force N1 of the result
    // column MKGeo() (RigidezzaGeometrica.h); for a buckling mode's end
    // forces (TipoAnalisi -1) a beam without releases takes the mode's load
    // factor. A column outside the end-force table throws IndiceFuoriLimiti.
    void MKGeo_ElemLocale(Matrice<double>& St) const;
    // The column whose axial force G uses, by TipoAnalisi: 1 iLoadCaseBuckling,
    // 2 iLoadCaseSecondoOrdine, 3 iLoadCasePDeltaFrequenze, 4
    // iLoadCasePDeltaSpettrale, -1 iResultsCase; another type shows
    // "TipoAnalisi = t non previsto in MKGeo" and gives 0.
    int MKGeo() const;
    // The matrix that the assembly of analysis type TipoAnal takes, in
    // global axes: K, the geometric G, or K - q*G (RigidezzaElemento.h).
    void MK_ElemGlobale(Matrice<double>& St, int TipoAnal) const;
    // Equivalent nodal loads FNEG (1..6) of load case iLo in global axes:
    // minus the fixed-end reactions turned into global axes.
    void VN_ElemGlobale(Vettore<double>& FNEG, int iLo);
    // Adds the element matrix of TipoAnal at the element's freedoms.
    void AssemblaMK(DestinazioneAssemblaggio& MK, int TipoAnal);
    // Adds the equivalent nodal loads of every load case to MN (1..nGdl,
    // 1..nLoadCases); the analysis type is not consulted. With soloCampata,
    // those of the span loads alone: a temperature's stand for the strain
    // it imposes (CarichiPropri), no force a load case carries.
    void AggiungiCarichiElem(Matrice<double>& MN, int TipoAnal, bool soloCampata = false);
    // The element's own loads of load case c for its end forces
    // (CarichiPropri, MotoElemento.h). With `termica` (elastic forces from
    // the deformation), the temperature as the deformation it imposes,
    // whose forces under the element's elastic matrix (releases, springs
    // and sliding ends included) are its temperature's fixed-end forces,
    // and R the fixed-end forces of the span loads alone, in second order
    // with the temperature's increments; otherwise R the whole fixed-end
    // forces.
    void CarichiPropriCaso(int c, bool termica, CarichiPropri& p) const;

    // ---- end forces from the displacements Spost (1..nGdl, 1..nSoluzioni)
    // Every result column: N1, V1, M1, N2, V2, M2 = K d (local) plus the
    // fixed-end reactions of the load case for the static analyses, in the
    // tables DimensionaIperstatiche sized (Elementi::CalcolaStresses sizes
    // them first). Leaves iResultsCase one past the last column computed.
    // nGdl is not used. With basso, each displacement is Spost + basso (what
    // rounding Spost to double left: a member made rigid by large numbers
    // takes its forces from a deformation below Spost's last digit), and the
    // forces are summed in two doubles.
    void Stresses(const Matrice<double>& Spost, int nGdl, const Matrice<double>* basso = nullptr);
    // The local matrix of the end forces (elastic, minus the geometric one
    // where the analysis takes it).
    void RigidezzaEndForces(double (&K)[6][6]) const;
    // Its two parts: the elastic local matrix K, and the geometric G of the
    // assembly (without its factor q; zero where the analysis takes none),
    // which GeometricaEndForces makes the end forces'.
    void RigidezzaEndForcesParti(double (&K)[6][6], double (&G)[6][6]) const;
    // Column c = iResultsCase only.
    void StressesIstante(const Matrice<double>& Spost, int nGdl, int c);
    // The last column becomes the SRSS of the included modes, each
    // component with the sign of the dominant mode.
    void IperstatSRSS();
    // Second-order increments of the fixed-end reactions of load case
    // iLoadCaseSecondoOrdine from the axial force N1 of the current results
    // (beams only); the first-order values are recomputed first.
    void ReazioniIncastroPerfetto2Ordine();

    // ---- result columns
    // Sizes the end-force table (6 x nSoluzioni) for TipoAnalisi, and for the
    // nonlinear types 5..8 the hinge (6 x nSoluzioni) and truss plastic
    // (3 x nSoluzioni) tables.
    void DimensionaIperstatiche();
    // End force i (1..6) of the result set shown: the column iResultsCase;
    // iLoadCaseSecondoOrdine for second-order results; the envelope pair
    // above nSoluzioni (not for buckling results). An index outside the
    // table throws IndiceFuoriLimiti.
    ValoreRisultato Iperstat(int i);
    // Stores v in row i of column iResultsCase.
    void Iperstat(int i, double v);
    // (1) minimum, (2) maximum of end force i over the load cases, with the
    // envelope factors; iLoadCase and iResultsCase are kept.
    CoppiaInviluppo IperstatInviluppo(int i);
    // The smaller end axial force, tension positive, of load case
    // iLoadCaseBuckling, as kept for the buckling check.
    float ForzaAssialeInstab() const;
    // That force over Area, and over Area and fyInstab; a zero divisor
    // throws ErroreNumerato(11).
    float SigmaAssialeInstab() const;
    float SigmaAssialeInstabSuFy() const;
    // Rows of the plastic tables in column iResultsCase.
    double HingeRot(int i) const;
    void HingeRot(int i, double v);
    // The hinge table holds column c (linear results have none).
    bool TabellaCernierePresente(int c) const {
        const auto& h = PlasticheLettura().HingeRot;
        return h.Allocato() && h.LBound(1) <= 1 && h.UBound(1) >= 6 && c >= h.LBound(2) && c <= h.UBound(2);
    }
    double DefPlTruss(int i) const;
    void DefPlTruss(int i, double v);
    // Accumulated positive and negative plastic end rotation (HingeRot rows
    // 5, 6) of step iResultsCase from row 4 of this and the previous step.
    void RotPlAcciEnd();
    // Current truss plastic deformation (DefPlTruss row 3) of step iResultsCase.
    void DefPlCorrTruss();
    // The same on a table of hinge rotations (6 rows) or of truss plastic
    // deformations (3 rows), column s (the previous column read when s > 1).
    static void RotPlAcciEnd(Matrice<double>& hingeRot, int s);
    static void DefPlCorrTruss(Matrice<double>& defPlTruss, int s);
    // The element's records of a result file: one line per result set
    // (iElemento and the six end forces); with SalvaN the two end axial
    // forces of every load case (read from files of version "3.0" on, or
    // taken from the end forces just read with InitialConditions); for the
    // nonlinear types 6..8 the hinge and truss plastic values. Reading: a
    // line of another element number is damaged and fails the read on its
    // line; the element keeps its number.
    void LeggeScriveSollecitazioni(FileDati& NFile, const QString& Ist, bool SalvaN, bool InitialConditions);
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
    struct ValoriCaso;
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
    // The whole end-force table (6 rows x result sets) and the buckling
    // check's axial forces (2 x load cases), as stored.
    const Matrice<double>& ForzeEstremo() const { return Iperstat_; }
    const Matrice<float>& ForzeAssialiInstab() const { return ForzaAssialeInstab_; }
    // Replaces the whole end-force table (6 rows x result sets).
    void ImpostaForzeEstremo(const Matrice<double>& forze) { Iperstat_ = forze; }
    void ImpostaForzeEstremo(Matrice<double>&& forze) { Iperstat_ = std::move(forze); }
    // The end axial forces kept for the buckling check (2 x load cases), replaced whole.
    void ImpostaForzaAssialeInstab(const Matrice<float>& forze) { ForzaAssialeInstab_ = forze; }
    // The hinge and truss plastic tables, replaced whole.
    void ImpostaRisultatiPlastici(const Matrice<double>& hinge, const Matrice<double>& truss) {
        auto nuove = std::make_unique<TabellePlastiche>();
        nuove->HingeRot = hinge;
        nuove->DefPlTruss = truss;
        plastiche_ = std::move(nuove);
    }
    // The element holds plastic tables (some nonlinear result set had them).
    bool RisultatiPlasticiPresenti() const { return plastiche_ != nullptr; }
    // Makes the block that holds the two tables (nothing when it exists).
    void PreparaRisultatiPlastici() { Plastiche(); }
    // The same without copying the tables: cannot fail for want of memory
    // once PreparaRisultatiPlastici made their block.
    void ImpostaRisultatiPlastici(Matrice<double>&& hinge, Matrice<double>&& truss) {
        auto& p = Plastiche();
        p.HingeRot = std::move(hinge);
        p.DefPlTruss = std::move(truss);
    }

    // ---- deformed shape (ElementoDeformata.cpp)
    // xDef, yDef (and for the envelope xDefInv, yDefInv) of nPunti points
    // with the displacements times Molt; with CalcolaMax also DefMax and
    // DeformazioneMassima.
    void DeformElemento(int nPunti, double Molt, bool CalcolaMax);
    void DeformElementoSub(int nPunti, double Molt, Collezione<double>& xD, Collezione<double>& yD, bool IstInv,
                           bool CalcolaMax);
    // The six local end displacements u1, v1, θ1, u2, v2, θ2 of column iResultsCase.
    void SpostamentiLocali(Vettore<double>& d) const;
    // The member axis at nPunti evenly spaced points in local axes, for the
    // result set shown (the minimum branch of the envelope): U the axial
    // positions (the start node's axial displacement and the axial spring
    // give included), V the transverse displacements.
    void DeformataLocale(int nPunti, Vettore<double>& U, Vettore<double>& V);
    // The displacements across the non-rigid releases of result column
    // iResultsCase into EndRelDef(1..6): translations 1, 2, 4, 5 are the
    // member end minus the node along the local axes; a released rotation
    // (code 0) is the member end's rotation from the chord of the release
    // translations, the simply supported rotation of the span load of
    // iLoadCase and the far end moment; a spring rotation is the node's
    // rotation minus M / k. Rigid freedoms keep what the caller put there;
    // an element without releases leaves the array alone. The envelope has
    // no column: IndiceFuoriLimiti.
    void MolleDeformazioni(Vettore<double>& EndRelDef);

    // ---- drawing (ElementoDisegno.cpp)
    void PlottaElemento();
    void PlottaEndRel();
    void PlottaHinges();
    void PlottaCarichi(double ScalaCarichi, float Dist, float bFreccia);
    void PlottaTemperatura(double ScalaTemperatura);
    void PlottaDeformata(int nPunti, double MoltiplicatoreDef, int& ErrCod);
    int ColoreElemento() const;
    void PlastTrussEvidenzia(bool& flag);
    // Filled in the colour in force (index `riempimento`), outlined apart from it.
    void PlottaSezioneAltezze(float x1, float y1, float x2, float y2, int riempimento);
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
    // editing helpers (ElementoModifica.cpp)
    void CopiaCarichi(Elemento& E);
    void DividiCarichi(Elemento& E, const Matrice<double>& Q, const Matrice<double>& T, int nDiv, int k);
    void AggiungiNodoIntermedio(const std::shared_ptr<Nodo>& nodo, int stazione);
    void AggiungiElementoParte(const std::shared_ptr<Elemento>& E);
    void IntersecaRettangolo(const Vettore<double>& xx, const Vettore<double>& yy);

    // Throws IndiceFuoriLimiti unless 1 <= k <= nCarichi().
    void ControllaCaso(int k) const;

    // The tables of the nonlinear results: made when a nonlinear result set
    // is sized or set; an element that never had one keeps none.
    struct TabellePlastiche {
        Matrice<double> HingeRot;   // 1..6, 1..nSoluzioni
        Matrice<double> DefPlTruss; // 1..3, 1..nSoluzioni
    };
    TabellePlastiche& Plastiche() {
        if (!plastiche_) plastiche_ = std::make_unique<TabellePlastiche>();
        return *plastiche_;
    }
    // For reading: empty tables where the element has none.
    const TabellePlastiche& PlasticheLettura() const;

    VettoreFisso<double, 6> EndRel_;         // 1..6
    // PlottaElemento has told its failure since it last drew cleanly: the
    // element is drawn again at every redraw, pick and hover.
    bool erroreDisegnoDetto_ = false;
    int nCasi_ = 0;                          // load cases of the element (qEle_ holds them when loaded)
    std::unique_ptr<Vettore<CaricoElem>> qEle_; // 1..nCasi_, one block for all cases, or none
    std::unique_ptr<PuntiDisegno> disegno_;
    std::unique_ptr<TabellePlastiche> plastiche_;
    Matrice<double> Iperstat_;               // 1..6, 1..nSoluzioni
    Matrice<float> ForzaAssialeInstab_;      // 1..2, 1..nLoadCases

    // End force i of the column that a single-set read takes (no envelope rule).
    double IperstatColonna(int i) const;
    // The local matrix of the end forces (elastic, minus the geometric one
    // where the analysis takes it), and one result column from it.
    bool RigidezzaConGeometrica() const;
    // MKGeo_ElemLocale on a fixed array, for an element without releases.
    void MKGeo_ElemLocale6(double (&G)[6][6], const DatiRigidezza& d) const;
    // K - G of the end forces: G with its row 2 replaced (2 G(2,3) / L and
    // its negative), for the column MKGeo() selects.
    void SottraiGeometricaEndForces(double (&K)[6][6], const DatiRigidezza& d) const;
    // One column's end forces with K; 'estremi' the element's freedoms and
    // chord, taken once for all the columns (null: taken here).
    // With `geometrica` (second order), K is the elastic matrix and that the
    // end forces' geometric one (ForzeElementoGeometrica).
    void StressesColonna(const Matrice<double>& Spost, int c, const double (&K)[6][6], const Matrice<double>* basso,
                         const EstremiElemento* estremi = nullptr, const double (*geometrica)[6][6] = nullptr);
    // The result set shown is the envelope.
    bool ColonnaInviluppo() const;
};

using ElementoPtr = std::shared_ptr<Elemento>;

} // namespace brumak
