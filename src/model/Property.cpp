#include "model/Property.h"

#include "common/FileRecord.h"
#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "common/Vettori.h"
#include "graphics/Plottaggio.h"
#include "model/StatoModello.h"
#include "model/VistaSezione.h"

#include <cmath>
#include <limits>

namespace brumak {

namespace {
const QString CRLF = QStringLiteral("\r\n");

// How far the inertia of a rectangle rebuilt from its stored sides can be
// from the one it was made for: each side rounded to single precision and
// written with seven digits (5e-7 each), b h^3 four times that, with room.
constexpr double ScartoRettangoloEquivalente = 1e-5;

} // namespace

bool VersioneModelloAlmeno(const QString& versione) {
    // Texts compared code by code, as the file versions always were.
    return QString::compare(Stato().VersioneFileModello, versione, Qt::CaseSensitive) >= 0;
}

Property::Property() = default;
Property::~Property() = default;
Property::Property(const Property& o) { *this = o; }
Property& Property::operator=(const Property& o) {
    if (this == &o) return *this;
    iProp = o.iProp; E = o.E; nU = o.nU; Alfa = o.Alfa; Density = o.Density; NomeMat = o.NomeMat;
    Area = o.Area; Jota = o.Jota; tipo = o.tipo; DidSezione = o.DidSezione; NomeProp = o.NomeProp;
    SezioneConEdit = o.SezioneConEdit; SezionePr = o.SezionePr; SezioneEd = o.SezioneEd;
    SezioneNL = o.SezioneNL; fyBeam = o.fyBeam; My_pos = o.My_pos; My_neg = o.My_neg; Pyc = o.Pyc; Pyt = o.Pyt;
    MsuMy_posA = o.MsuMy_posA; MsuMy_negB = o.MsuMy_negB; PsuPycA = o.PsuPycA; PsuPycB = o.PsuPycB;
    YieldSrf = o.YieldSrf; Xi = o.Xi; xj = o.xj; Yi = o.Yi; yj = o.yj; Et = o.Et; BuckCode = o.BuckCode;
    Syc = o.Syc; Syt = o.Syt; Altezze = o.Altezze; nAltezze = o.nAltezze; mCurvaInstab = o.mCurvaInstab;
    fyInstab = o.fyInstab; WxSup = o.WxSup; WxInf = o.WxInf; Wpl = o.Wpl; Contorno = o.Contorno;
    ContornoDimSez = o.ContornoDimSez; TipoSezione = o.TipoSezione; RaggioInterno = o.RaggioInterno;
    Doppi = o.Doppi; dDoppi = o.dDoppi; DoppiCorto = o.DoppiCorto; SezioneRuotata = o.SezioneRuotata;
    CurvaY = o.CurvaY; CurvaZ = o.CurvaZ;
    // The drawing state belongs to the object that drew.
    return *this;
}

void Property::CopiaProperty(Property& PropTo) const {
    PropTo.NomeMat = NomeMat;
    PropTo.tipo = tipo;
    PropTo.DidSezione = DidSezione;
    PropTo.Area = Area;
    PropTo.Jota = Jota;
    PropTo.E = E;
    PropTo.nU = nU;
    PropTo.Alfa = Alfa;
    PropTo.Density = Density;
    PropTo.SezioneConEdit = SezioneConEdit;
    PropTo.Altezze = CopiaCollezione(Altezze);
    PropTo.nAltezze = nAltezze;
    PropTo.mCurvaInstab = mCurvaInstab;
    PropTo.fyInstab = fyInstab;
    PropTo.WxSup = WxSup;
    PropTo.WxInf = WxInf;
    PropTo.Wpl = Wpl;
    PropTo.Contorno = *Contorno.Copia();
    PropTo.ContornoDimSez = *ContornoDimSez.Copia();
    PropTo.TipoSezione = TipoSezione;
    PropTo.RaggioInterno = RaggioInterno;
    PropTo.Doppi = Doppi;
    PropTo.dDoppi = dDoppi;
    PropTo.DoppiCorto = DoppiCorto;
    PropTo.SezioneRuotata = SezioneRuotata;
    PropTo.CurvaY = CurvaY;
    PropTo.CurvaZ = CurvaZ;
    if (SezioneConEdit) PropTo.SezioneEd = SezioneEd.CopiaEdit();
    else PropTo.SezionePr = SezionePr.CopiaKestro();
    PropTo.SezioneNL = SezioneNL;
    if (SezioneNL) {
        PropTo.fyBeam = fyBeam;
        PropTo.My_pos = My_pos;
        PropTo.My_neg = My_neg;
        PropTo.Pyc = Pyc;
        PropTo.Pyt = Pyt;
        PropTo.MsuMy_posA = MsuMy_posA;
        PropTo.MsuMy_negB = MsuMy_negB;
        PropTo.PsuPycA = PsuPycA;
        PropTo.PsuPycB = PsuPycB;
        PropTo.YieldSrf = YieldSrf;
        PropTo.Xi = Xi;
        PropTo.xj = xj;
        PropTo.Yi = Yi;
        PropTo.yj = yj;
        PropTo.Et = Et;
        PropTo.BuckCode = BuckCode;
        PropTo.Syc = Syc;
        PropTo.Syt = Syt;
    }
}

void Property::LeggeScrive(FileDati& NFile, const QString& Ist) {
    const bool lettura = Ist == u"L";
    FileInOut(Ist, NFile, iProp, E, nU, Alfa, Density, NomeMat, Area, Jota, NomeProp, tipo, DidSezione,
              SezioneConEdit);
    if (SezioneConEdit) {
        if (!lettura || VersioneModelloAlmeno(QStringLiteral("3.0"))) FileInOut(Ist, NFile, SezioneRuotata);
        SezioneEd.LeggeScriveEdit(NFile, Ist, *this);
        // A hollow section read from the file is drawn as two rings.
        if (lettura) RaggioInterno = SezioneEd.RaggioInterno();
    } else {
        SezionePr.LeggeScriveKestro(NFile, Ist, *this);
    }
    if (!lettura || VersioneModelloAlmeno(QStringLiteral("3.0"))) {
        FileInOut(Ist, NFile, CurvaY, CurvaZ);
        QString curvaInUso = CurvaInstab();
        FileInOut(Ist, NFile, curvaInUso, fyInstab);
    }
    FileInOut(Ist, NFile, SezioneNL);
    if (SezioneNL) {
        FileInOut(Ist, NFile, fyBeam);
        if (tipo != 0) FileInOut(Ist, NFile, Et, BuckCode, Syc, Syt);
        else
            FileInOut(Ist, NFile, My_pos, My_neg, Pyc, Pyt, MsuMy_posA, MsuMy_negB, PsuPycA, PsuPycB, YieldSrf, Xi,
                      xj, Yi, yj, Et);
    }
    if (lettura) {
        // The stored yield moments of a beam win over those derived from the
        // section; a truss's record holds none, so its moments are derived.
        const double myPos = My_pos, myNeg = My_neg;
        const double jotaScritta = Jota;
        CoordinateCarStat(Ist);
        // A single rectangle is the equivalent rectangle of a typed area and
        // inertia: the model used the inertia typed, while the sides are
        // kept in single precision and give it back only to a few 1e-7. The
        // value written, when it is the rectangle's within that rounding, is
        // the one the model had; one further off (a file of another
        // history) gives way to the outline. Older files are read as their
        // versions read them, from the outline.
        if (SezioneConEdit && SezioneEd.TipoSezione == SezRettangolo && SezioneEd.nRighe_() == 1 &&
            VersioneModelloAlmeno(QStringLiteral("3.3")) &&
            std::abs(jotaScritta - Jota) <= ScartoRettangoloEquivalente * std::abs(Jota))
            Jota = jotaScritta;
        if (SezioneNL && tipo == 0) {
            My_pos = myPos;
            My_neg = myNeg;
        }
    }
}

void Property::RettangoloEquivalenteInserisce(double b, double H) {
    DidSezione = QStringLiteral("Rettangolo equivalente");
    VistaSezioneCorrente().ImpostaDescrizione(DidSezione);
    SezioneConEdit = true;
    // A turned section is drawn upright and turned when its outline is
    // built: the rectangle goes in upright as H x b, so that turned it is b
    // wide and H high and has the inertia asked for about the bending axis.
    if (SezioneRuotata) SezioneEd.RettangoloEquivalenteInserisce(H, b);
    else SezioneEd.RettangoloEquivalenteInserisce(b, H);
    CoordinateCarStat(QStringLiteral("L"));
}

void Property::CoordinateCarStat(const QString& Ist) {
    if (Ist != u"L") return;
    if (SezioneConEdit) {
        SezioneEd.CoordinateEdit(Contorno, false);
        SezioneEd.CoordinateEdit(ContornoDimSez, true);
    } else {
        SezionePr.CoordinateKestro(8, Contorno, *this);
        SezionePr.CoordinateKestro(1, ContornoDimSez, *this);
    }
    if (SezioneRuotata) {
        Contorno.RuotaVertici(0, 0, MezzoPiGreco);
        ContornoDimSez.RuotaVertici(0, 0, MezzoPiGreco);
    }
    DimSez();
    CarStat();
}

void Property::CarStat() {
    WxSup = Contorno.WxSuperiore;
    WxInf = Contorno.WxInferiore;
    if (SezioneConEdit) {
        Jota = Contorno.jota_xG;
        Wpl = SezioneEd.Wplastico(Contorno);
    } else {
        if (SezioneRuotata) {
            Jota = SezionePr.Jz;
            Wpl = SezionePr.Wplz;
        } else {
            Jota = SezionePr.Jy;
            Wpl = SezionePr.Wply;
        }
        if (Doppi) Wpl *= 2;
    }
    CurvaInstab(SezioneRuotata ? CurvaZ : CurvaY);
    My_pos = fyBeam * Wpl;
    My_neg = -My_pos;
}

void Property::RuotaSezione() {
    SezioneRuotata = !SezioneRuotata;
    const double angolo = SezioneRuotata ? MezzoPiGreco : -MezzoPiGreco;
    Contorno.RuotaVertici(0, 0, angolo);
    ContornoDimSez.RuotaVertici(0, 0, angolo);
    DimSez();
    CarStat();
}

void Property::DimSez() {
    Altezze.Clear();
    double xMin, xMax, yMin, yMax;
    ContornoDimSez.MaxMin(xMin, xMax, yMin, yMax);
    Altezze.Add(float(yMax - ContornoDimSez.yG));
    Altezze.Add(float(yMin - ContornoDimSez.yG));
    DimSezContorno();
}

void Property::DimSezContorno() {
    if (ContornoDimSez.nVertici() == 0) return;
    Vettore<double> x, y;
    int n = 0;
    ContornoDimSez.VistaDaDestra(x, y, n);
    if (n > 0) Ordina(y, n);
    // A section turned by the program's right angle and back carries rounding
    // of about 1e-17 m: a corner then shows as a level of its own a hair away
    // from its twin. Levels closer than a billionth of the section's size are one.
    const double tolleranza = ContornoDimSez.MaxDimensione() / 1e9;
    int m = 0;
    for (int k = 1; k <= n; ++k)
        if (m == 0 || y(k) - y(m) > tolleranza) y(++m) = y(k);
    n = m;
    nAltezze = n;
    if (n >= 3)
        for (int k = 2; k <= n - 1; ++k) Altezze.Add(float(y(k) - ContornoDimSez.yG));
}

float Property::AltezzaTotale() const {
    if (Altezze.Count() < 2) return 0;
    return float(Altezze(1) - Altezze(2));
}

void Property::CurvaInstab(const QString& vNewValue) {
    mCurvaInstab = vNewValue;
    if (SezioneRuotata) CurvaZ = vNewValue;
    else CurvaY = vNewValue;
}

bool Property::DatiErrati() const {
    QString testo;
    if (!(Area > 0)) testo += QStringLiteral("Area <=0") + CRLF;
    if (!(Jota > 0) && tipo == 0) testo += QStringLiteral("Inertia <=0") + CRLF;
    if (!(E > 0)) testo += QStringLiteral("Young Modulus <=0") + CRLF;
    const float h = AltezzaTotale();
    if (!(h > 0))
        testo += QStringLiteral("Section height = ") + TestoSingolo(h) + QStringLiteral("! Define the geometry") + CRLF;
    if (testo.isEmpty()) return false;
    MsgBox(testo + QStringLiteral(" in Property ") + QString::number(iProp), vbCritical + vbOKOnly);
    return true;
}

bool Property::DatiNonLinearBeamErrati(QString& msg) const {
    QString motivo;
    if (My_pos == 0 || My_neg == 0) motivo = QStringLiteral("Zero value for traction and/or compression.");
    else if (My_pos < 0 || My_neg > 0) motivo = QStringLiteral("Incorrect My signs.");
    if (YieldSrf == 2 || YieldSrf == 3) {
        const double r[] = {MsuMy_posA, MsuMy_negB, PsuPycA, PsuPycB};
        auto qualcuno = [&](auto prova) {
            for (double v : r)
                if (prova(v)) return true;
            return false;
        };
        if (Pyc == 0 || Pyt == 0) motivo = QStringLiteral("Zero value for traction and/or compression.");
        else if (Pyc < 0 || Pyt < 0) motivo = QStringLiteral("Incorrect Ny signs.");
        else if (qualcuno([](double v) { return v == 0; })) motivo = QStringLiteral("Zero value in interaction diagram.");
        else if (qualcuno([](double v) { return v < 0; }))
            motivo = QStringLiteral("Incorrect signs in interaction diagram.");
    }
    if (motivo.isEmpty()) return false;
    msg = motivo;
    return true;
}

bool Property::DatiNonLinearErrati(QString& msg) const {
    if (tipo == 0) return DatiNonLinearBeamErrati(msg);
    QString motivo;
    if (Syt == 0 && Syc == 0) motivo = QStringLiteral("Zero value for traction and/or compression.");
    if (Syt < 0 || Syc < 0) motivo = QStringLiteral("Incorrect traction and/or compression signs.");
    if (Syt == 0 || Syc == 0)
        MsgBox(QStringLiteral("Warning: no traction or compression resistance in property ") + QString::number(iProp),
               vbInformation + vbOKOnly);
    if (motivo.isEmpty()) return false;
    msg = motivo;
    return true;
}

} // namespace brumak
