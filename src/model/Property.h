#pragma once
// One property of the frame's members: material, cross-section (a drawn
// section or a steel profile) with its outlines and derived characteristics,
// the buckling-check data and the nonlinear data of the external solver.
// Everything in SI units (m, N, Pa, kg).
//
// The section characteristics are derived from the section source whenever
// the source changes, the section is turned or the model file is read
// (CoordinateCarStat("L")); Area is entered, never computed here.

#include "common/Vettore.h"
#include "model/Poligono.h"
#include "model/SezioneEdit.h"
#include "model/SezioneKestro.h"

#include <QString>

#include <memory>

namespace brumak {

class FileDati;
class Plottaggio;
class SuperficieDisegno;

class Property {
public:
    int iProp = 0;              // property number, also its key in the collection
    double E = 0;               // Pa
    double nU = 0;
    double Alfa = 0;            // 1/°C
    double Density = 0;         // kg/m³
    QString NomeMat;
    double Area = 0;            // m², set by the dialog only
    double Jota = 0;            // m⁴, about the bending axis (CarStat)
    int tipo = 0;               // 0 beam, 1 truss
    QString DidSezione;
    QString NomeProp;
    bool SezioneConEdit = false; // true: SezioneEd; false: SezionePr
    SezioneKestro SezionePr;
    SezioneEdit SezioneEd;
    bool SezioneNL = false;
    double fyBeam = 0;          // Pa
    double My_pos = 0;          // N·m
    double My_neg = 0;          // N·m, stored negative
    double Pyc = 0;             // N, stored as a positive magnitude
    double Pyt = 0;             // N
    double MsuMy_posA = 0;
    double MsuMy_negB = 0;
    double PsuPycA = 0;
    double PsuPycB = 0;
    int YieldSrf = 0;           // 1 no M-N interaction, 2 steel I-T beam, 3 reinforced concrete
    double Xi = 0, xj = 0, Yi = 0, yj = 0; // rigid end zones, m
    double Et = 0;              // Pa
    int BuckCode = 0;           // truss: 0 yield both ways, 1 buckling in compression
    double Syc = 0;             // Pa, stored as a positive magnitude
    double Syt = 0;             // Pa
    Collezione<double> Altezze; // fibre levels from the centroid: top, bottom, then the steps
    int nAltezze = 0;
    QString mCurvaInstab;       // through CurvaInstab
    float fyInstab = 0;         // Pa
    double WxSup = 0;           // m³
    double WxInf = 0;           // m³
    double Wpl = 0;             // m³
    Poligono Contorno;          // fine outline, centroid at the origin, turned when SezioneRuotata
    Poligono ContornoDimSez;    // coarse outline for the fibre levels
    int TipoSezione = 0;        // kind of the drawn section
    float RaggioInterno = 0;    // m, of a drawn hollow circle or polygon
    bool Doppi = false;         // coupled steel profiles
    float dDoppi = 0;           // m, gap between the coupled profiles
    bool DoppiCorto = false;    // channels coupled on the short side
    bool SezioneRuotata = false; // turned by a right angle (weak-axis bending)
    QString CurvaY;             // buckling curve of the section as drawn
    QString CurvaZ;             // buckling curve of the turned section

    Property();
    ~Property();
    Property(const Property&);
    Property& operator=(const Property&);

    // Copies material, section, buckling data and, when present, the
    // nonlinear data into PropTo; iProp and NomeProp stay PropTo's own. The
    // source of the other kind in PropTo is left as it was, and so are its
    // nonlinear values when this property has none.
    void CopiaProperty(Property& PropTo) const;

    // The property's records ("S" writes, "L" reads, then rebuilds the
    // characteristics). Read failures pass on as ErroreNumerato(1000).
    void LeggeScrive(FileDati& NFile, const QString& Ist);

    // The section becomes a drawn rectangle b x H (m) about its bending
    // axis, turned or not, described as "Rettangolo equivalente". Reading
    // the file back keeps the inertia stored with it (the one typed).
    void RettangoloEquivalenteInserisce(double b, double H);

    // With "L": rebuilds both outlines from the source, turns them when
    // SezioneRuotata, then the fibre levels and the derived characteristics.
    void CoordinateCarStat(const QString& Ist);
    // WxSup, WxInf, Jota, Wpl, the curve in use and the yield moments.
    void CarStat();
    // Turns the section by a right angle, or back.
    void RuotaSezione();
    // Checks the linear data; shows the reasons and returns true when they fail.
    bool DatiErrati() const;
    // Checks the nonlinear data; true when they fail, with the reason in msg.
    bool DatiNonLinearErrati(QString& msg) const;
    float WxMin() const { return float(WxSup < WxInf ? WxSup : WxInf); }

    // Fibre levels Altezze and nAltezze from the coarse outline.
    void DimSez();
    void DimSezContorno();
    // Depth of the section, m; 0 before the fibre levels exist.
    float AltezzaTotale() const;

    QString CurvaInstab() const { return mCurvaInstab; }
    void CurvaInstab(const QString& vNewValue);

    // Draws the cross-section on a target of its own ("VIDEO" with MiaForm_
    // the picture, "STAMPANTE", "DXF", "DWG"), in a window of its own: the
    // two axes, the outline, a 45° hatch, the mirrored twin of coupled
    // profiles and the centroid with "C". In the section editor's picture
    // (VistaSezione::Figura) a drawn section is shown in editor coordinates.
    // Nothing is drawn without an outline of positive area. The caller clears
    // the picture first.
    void PlottaSezione(const QString& Uscita_, SuperficieDisegno* MiaForm_);
    // Fits the section's window mapping to the stored target.
    void PltInizializza(float xMin, float xMax, float yMin, float yMax, float yOrigine);

private:
    bool DatiNonLinearBeamErrati(QString& msg) const;
    void PlottaContornoSezione(const QString& Uscita_, SuperficieDisegno* MiaForm_, const Poligono& Contorno_);

    // Drawing state of the section picture; a copy of the property starts without it.
    QString UscitaSezione;
    SuperficieDisegno* OggettoSezione = nullptr;
    std::unique_ptr<Plottaggio> PlottaggioSezione;
};

// The file's version text is at least versione (compared as texts, character by character).
bool VersioneModelloAlmeno(const QString& versione);

} // namespace brumak
