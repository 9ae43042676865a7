// The element mechanics: stiffness and load assembly, end forces from the
// displacements, the result tables and their records in the result files.

#include "model/CaricoElem.h"
#include "model/CarichiCampata.h"
#include "model/DestinazioneAssemblaggio.h"
#include "model/Elemento.h"
#include "model/InviluppoModello.h"
#include "model/Modello.h"
#include "model/MotoElemento.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "model/RigidezzaGeometrica.h"
#include "model/Svincoli.h"

#include "common/Messaggi.h"

#include "common/Errori.h"
#include "common/Gdl.h"
#include "common/FileRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace brumak {

namespace {

constexpr int ErrOggettoMancante = 91;

// The geometric stiffness in local axes, for the analyses that take it
// (buckling, second order, P-delta).
CostruttoreMatrice MatriceGeometrica(const Elemento& e) {
    return [&e](Matrice<double>& G) { e.MKGeo_ElemLocale(G); };
}

bool TipoNonLineare(int tipo) {
    return tipo == AnalisiDinamicaLineare || tipo == AnalisiDinamicaNonLineare || tipo == AnalisiPushOver ||
           tipo == AnalisiStaticaNonLineare;
}

// Buckling modes while their end forces are recovered.
constexpr int AnalisiModiBuckling = -1;

} // namespace

void Elemento::SvincoliControlla() { SvincoliPresenti = brumak::SvincoliControlla(EndRel_, iElemento); }

// ---- stiffness

DatiRigidezza Elemento::DatiRigidezzaEl() const {
    const auto prop = PropertyEl();
    if (!prop) throw ErroreNumerato(ErrOggettoMancante, QStringLiteral("Object variable not set"));
    return DatiRigidezza{Luce, EJ, EA, prop->tipo, SvincoliPresenti};
}

void Elemento::MK_ElemLocale(Matrice<double>& St) const {
    const DatiRigidezza d = DatiRigidezzaEl();
    brumak::MK_ElemLocale(St, d, [&](Matrice<double>& M) { brumak::MK_Svincoli(M, d, EndRel_); });
}

int Elemento::MKGeo() const {
    const auto& s = Stato();
    switch (s.TipoAnalisi) {
    case AnalisiBuckling: return s.iLoadCaseBuckling;
    case AnalisiSecondoOrdine: return s.iLoadCaseSecondoOrdine;
    case AnalisiFrequenze: return s.iLoadCasePDeltaFrequenze;
    case AnalisiSpettrale: return s.iLoadCasePDeltaSpettrale;
    case AnalisiModiBuckling: return s.iResultsCase;
    default:
        MsgBox(QStringLiteral("TipoAnalisi = ") + QString::number(s.TipoAnalisi) +
               QStringLiteral(" non previsto in MKGeo"));
        return 0;
    }
}

void Elemento::MKGeo_ElemLocale(Matrice<double>& St) const {
    const auto& s = Stato();
    const DatiRigidezza d = DatiRigidezzaEl();
    const int c = MKGeo();
    const double N = Iperstat_(1, c);
    const double modo = s.TipoAnalisi == AnalisiModiBuckling ? s.Autovalori(s.iResultsCase) : 1.0;
    brumak::MKGeo_ElemLocale(St, d, N, EndRel_, modo);
}

void Elemento::MKGeo_ElemLocale6(double (&G)[6][6], const DatiRigidezza& d) const {
    const auto& s = Stato();
    const int c = MKGeo();
    const double N = Iperstat_(1, c);
    const double modo = s.TipoAnalisi == AnalisiModiBuckling ? s.Autovalori(s.iResultsCase) : 1.0;
    brumak::MKGeo_ElemLocale6(G, d, N, modo);
}

namespace {
ImpostazioniPDelta PDeltaCorrente() {
    const auto& s = Stato();
    ImpostazioniPDelta pd;
    pd.PDeltaFrequenze = s.PDeltaFrequenze;
    pd.PDeltaSpettrale = s.PDeltaSpettrale;
    pd.PDeltaQ2Ordine = s.PDeltaQ2Ordine;
    pd.PDeltaQSpettrale = s.PDeltaQSpettrale;
    pd.FattoreQ2Ordine = s.FattoreQ2Ordine;
    pd.FattoreQSpettrale = s.FattoreQSpettrale;
    return pd;
}
} // namespace

void Elemento::MK_ElemGlobale(Matrice<double>& St, int TipoAnal) const {
    const ImpostazioniPDelta pd = PDeltaCorrente();
    brumak::MK_ElemGlobale(
        St, TipoAnal, CosBeam, SinBeam, pd, [this](Matrice<double>& K) { MK_ElemLocale(K); },
        MatriceGeometrica(*this));
}

void Elemento::VN_ElemGlobale(Vettore<double>& FNEG, int iLo) {
    brumak::VN_ElemGlobale(FNEG, CaricoLettura(iLo).ReazioniIncastro, CosBeam, SinBeam);
}

void Elemento::AssemblaMK(DestinazioneAssemblaggio& MK, int TipoAnal) {
    if (!SvincoliPresenti) {
        // K, G or K - q G on the stack: the assembly loop of large frames.
        const DatiRigidezza d = DatiRigidezzaEl();
        double K[6][6];
        if (TipoAnal == AnalisiBuckling) {
            MKGeo_ElemLocale6(K, d);
        } else {
            MK_ElemLocale6(K, d);
            const ImpostazioniPDelta pd = PDeltaCorrente();
            if (UsaMKGeo(TipoAnal, pd)) {
                double G[6][6];
                MKGeo_ElemLocale6(G, d);
                const double q = FattoreMKGeo(TipoAnal, pd);
                for (int b = 0; b < 6; ++b)
                    for (int a = 0; a < 6; ++a) K[a][b] -= q * G[a][b];
            }
        }
        RuotaInGlobale6(K, CosBeam, SinBeam);
        int gdl[6];
        Gdl(gdl);
        MK.AggiungiBlocco6(gdl, K);
        return;
    }
    Matrice<double> St;
    MK_ElemGlobale(St, TipoAnal);
    Vettore<int> NCODE;
    VettorePosizionamento(NCODE);
    MK.AggiungiBlocco(NCODE, St);
}

void Elemento::AggiungiCarichiElem(Matrice<double>& MN, int, bool soloCampata) {
    if (!CarichiPresenti()) return; // nothing but zeros to add
    int gdl[6];
    Gdl(gdl);
    double F[6];
    for (int c = 1; c <= Stato().nLoadCases; ++c) {
        if (soloCampata) {
            CarichiPropri p;
            CarichiPropriCaso(c, true, p);
            VettoreFisso<double, 6> R;
            for (int r = 0; r < 6; ++r) R(r + 1) = p.R[r];
            brumak::VN_ElemGlobale6(F, R, CosBeam, SinBeam);
        } else {
            brumak::VN_ElemGlobale6(F, CaricoLettura(c).ReazioniIncastro, CosBeam, SinBeam);
        }
        for (int i = 0; i < 6; ++i)
            if (F[i] != 0.0) MN(gdl[i], c) += F[i];
    }
}

void Elemento::CarichiPropriCaso(int c, bool termica, CarichiPropri& p) const {
    p = CarichiPropri{};
    if (!CarichiPresenti()) return;
    const CaricoElem& car = CaricoLettura(c);
    const auto& R = car.ReazioniIncastro;
    if (!termica || (car.DeformazioneTermica == 0 && car.CurvaturaTermica == 0)) {
        for (int r = 0; r < 6; ++r) p.R[r] = R(r + 1);
        return;
    }
    // The span loads' forces alone; the temperature's are -K of the
    // deformation it imposes, which the end forces take off the motion.
    const DatiRigidezza d = DatiRigidezzaEl();
    const Vettore<double> rilasci = EndRel();
    VettoreFisso<double, 6> Rc;
    ReazioniIncastro(Rc, CaricoLocaleDa(car.qEleLocale, ValoriTermici{}), d, rilasci);
    for (int r = 0; r < 6; ++r) p.R[r] = Rc(r + 1);
    if (Stato().TipoAnalisi == AnalisiSecondoOrdine) {
        // The temperature's second-order increments, which R holds beside its
        // first-order forces (ReazioniIncastroPerfetto2Ordine): R less those,
        // made again as the element's set-up made them.
        const ValoriTermici t{car.DeformazioneTermica, car.DeltaDeformazioneTermica, car.CurvaturaTermica};
        VettoreFisso<double, 6> primo;
        ReazioniIncastro(primo, CaricoLocaleDa(car.qEleLocale, t), d, rilasci);
        for (int r = 0; r < 6; ++r) p.R[r] += R(r + 1) - primo(r + 1);
    }
    p.termica[3] = Luce * static_cast<double>(car.DeformazioneTermica);
    if (d.tipo != TipoTruss) {
        p.termica[2] = Luce * static_cast<double>(car.CurvaturaTermica) / 2;
        p.termica[5] = -p.termica[2];
    }
    if (!SvincoliPresenti || car.DeformazioneTermica == 0) return;
    // Released, sprung or sliding ends: their bending forces are -K of the
    // same deformation (a member that slides keeps the constant moment its
    // end turns leave), but their axial ones hold a rigid end as a spring
    // of 1e5 EA / L in series, which the matrix does not: the elongation is
    // the one the matrix makes those forces of.
    CaricoLocale dilatazione;
    dilatazione.eps = car.DeformazioneTermica;
    double N1 = 0, N2 = 0;
    ReazioniAssialiCarico(N1, N2, dilatazione, d, rilasci);
    Matrice<double> K;
    MK_ElemLocale(K);
    if (K(1, 1) != 0) p.termica[3] = N1 / K(1, 1);
}


// ---- end forces

struct EstremiElemento {
    int gdl[6];
    Corda corda;
};

void Elemento::Stresses(const Matrice<double>& Spost, int nGdl, const Matrice<double>* basso) {
    auto& s = Stato();
    // The same freedoms and chord for every column.
    EstremiElemento estremi;
    Gdl(estremi.gdl);
    {
        const auto &a = ListaNodi().Item(iStart), &b = ListaNodi().Item(iEnd);
        estremi.corda = CordaDi(a->x, a->y, b->x, b->y, Luce);
    }
    const bool srss = s.TipoAnalisi == AnalisiSpettrale && s.CombinaSRSS == 1;
    const int n = srss ? s.nSoluzioni - 1 : s.nSoluzioni;
    // Second order: G comes from the linear axial force held in the chosen
    // case's column, which that column's recovery replaces; so that column
    // goes last and every case sees the G its displacements were solved with.
    const int ultima = s.TipoAnalisi == AnalisiSecondoOrdine && s.iLoadCaseSecondoOrdine >= 1 &&
                               s.iLoadCaseSecondoOrdine <= n
                           ? s.iLoadCaseSecondoOrdine
                           : 0;
    auto perColonna = [&](auto&& colonna) {
        for (s.iResultsCase = 1; s.iResultsCase <= n; ++s.iResultsCase)
            if (s.iResultsCase != ultima) colonna();
        if (ultima == 0) return;
        s.iResultsCase = ultima;
        colonna();
        s.iResultsCase = n + 1;
    };
    if (s.TipoAnalisi == AnalisiSecondoOrdine) {
        // The elastic part from the deformation, the geometric one, which
        // follows the column being computed, from the motion.
        perColonna([&] {
            double K[6][6], G[6][6];
            RigidezzaEndForcesParti(K, G);
            GeometricaEndForces(G, Luce);
            StressesColonna(Spost, s.iResultsCase, K, basso, &estremi, &G);
        });
    } else if (RigidezzaConGeometrica() && SvincoliPresenti) {
        // The geometric part follows the column being computed.
        perColonna([&] {
            double K[6][6];
            RigidezzaEndForces(K);
            StressesColonna(Spost, s.iResultsCase, K, basso, &estremi);
        });
    } else if (RigidezzaConGeometrica()) {
        // The elastic part once; the geometric one follows the column being
        // computed (its axial force, a mode's load factor).
        const DatiRigidezza d = DatiRigidezzaEl();
        double K0[6][6];
        MK_ElemLocale6(K0, d);
        perColonna([&] {
            double K[6][6];
            for (int a = 0; a < 6; ++a)
                for (int b = 0; b < 6; ++b) K[a][b] = K0[a][b];
            SottraiGeometricaEndForces(K, d);
            StressesColonna(Spost, s.iResultsCase, K, basso, &estremi);
        });
    } else {
        // The same local stiffness for every column: built once.
        double K[6][6];
        RigidezzaEndForces(K);
        for (s.iResultsCase = 1; s.iResultsCase <= n; ++s.iResultsCase)
            StressesColonna(Spost, s.iResultsCase, K, basso, &estremi);
    }
    if (srss) IperstatSRSS();
}

bool Elemento::RigidezzaConGeometrica() const {
    const int t = Stato().TipoAnalisi;
    return t == AnalisiSecondoOrdine || t == AnalisiModiBuckling;
}

void Elemento::RigidezzaEndForces(double (&K)[6][6]) const {
    double G[6][6];
    RigidezzaEndForcesParti(K, G);
    if (!RigidezzaConGeometrica()) return;
    GeometricaEndForces(G, Luce);
    for (int b = 0; b < 6; ++b)
        for (int a = 0; a < 6; ++a) K[a][b] -= G[a][b];
}

void Elemento::RigidezzaEndForcesParti(double (&K)[6][6], double (&G)[6][6]) const {
    for (auto& riga : G)
        for (double& v : riga) v = 0;
    if (!SvincoliPresenti) {
        const DatiRigidezza d = DatiRigidezzaEl();
        MK_ElemLocale6(K, d);
        if (RigidezzaConGeometrica()) MKGeo_ElemLocale6(G, d);
        return;
    }
    Matrice<double> M;
    MK_ElemLocale(M);
    for (int b = 0; b < 6; ++b)
        for (int a = 0; a < 6; ++a) K[a][b] = M(a + 1, b + 1);
    if (!RigidezzaConGeometrica()) return;
    const CostruttoreMatrice geometrica = MatriceGeometrica(*this);
    if (!geometrica) throw std::logic_error("no geometric stiffness for the end forces");
    Matrice<double> Gm(6, 6);
    geometrica(Gm);
    for (int b = 0; b < 6; ++b)
        for (int a = 0; a < 6; ++a) G[a][b] = Gm(a + 1, b + 1);
}

void Elemento::SottraiGeometricaEndForces(double (&K)[6][6], const DatiRigidezza& d) const {
    double G[6][6];
    MKGeo_ElemLocale6(G, d);
    GeometricaEndForces(G, Luce);
    for (int b = 0; b < 6; ++b)
        for (int a = 0; a < 6; ++a) K[a][b] -= G[a][b];
}

void Elemento::StressesIstante(const Matrice<double>& Spost, int, int c) {
    double K[6][6];
    RigidezzaEndForces(K);
    StressesColonna(Spost, c, K, nullptr);
}

void Elemento::StressesColonna(const Matrice<double>& Spost, int c, const double (&K)[6][6],
                               const Matrice<double>* basso, const EstremiElemento* estremi,
                               const double (*geometrica)[6][6]) {
    const auto& s = Stato();
    const int j = s.iResultsCase;
    EstremiElemento qui;
    if (!estremi) {
        Gdl(qui.gdl);
        const auto &a = ListaNodi().Item(iStart), &b = ListaNodi().Item(iEnd);
        qui.corda = CordaDi(a->x, a->y, b->x, b->y, Luce);
        estremi = &qui;
    }
    const int(&gdl)[6] = estremi->gdl;
    // Spost + basso: a member made rigid by large numbers takes its forces
    // from a deformation below Spost's last digit.
    double x[6], x2[6] = {};
    for (int q = 0; q < 6; ++q) x[q] = Spost(gdl[q], j);
    if (basso)
        for (int q = 0; q < 6; ++q) x2[q] = (*basso)(gdl[q], j);
    // Modes carry no span load. Without a geometric part the forces come
    // from the deformation (a rigid motion makes none) less the temperature's;
    // so do second order's elastic ones, its geometric ones beside them.
    const int t = s.TipoAnalisi;
    const bool conCarichi =
        t != AnalisiBuckling && t != AnalisiFrequenze && t != AnalisiSpettrale && t != AnalisiModiBuckling;
    const bool daDeformazione = !RigidezzaConGeometrica() || geometrica;
    CarichiPropri propri;
    if (conCarichi) CarichiPropriCaso(c, daDeformazione, propri);
    double f[6];
    if (t == AnalisiModiBuckling) {
        // A mode's axial forces are the case's times its factor: K gives the rest.
        ForzeModoInstabilita(K, CosBeam, SinBeam, x, x2, PrecisioneForzeRapide, f);
        const double N = static_cast<double>(ForzaAssialeInstab()) * s.Autovalori(j);
        f[0] = N;
        f[3] = N;
    } else if (geometrica) {
        ForzeElementoGeometrica(K, *geometrica, estremi->corda, CosBeam, SinBeam, x, x2, conCarichi ? &propri : nullptr,
                                PrecisioneForzeRapide, f);
    } else {
        ForzeElemento(K, estremi->corda, CosBeam, SinBeam, daDeformazione, x, x2, conCarichi ? &propri : nullptr,
                      PrecisioneForzeRapide, f);
    }
    // Rows 1 to 6 of a column lie in a row: both ends checked, written at once
    // (this runs for every element and every column of a run).
    static_cast<void>(Iperstat_(6, j));
    std::copy(f, f + 6, &Iperstat_(1, j));
}

void Elemento::IperstatSRSS() {
    const auto& s = Stato();
    for (int r = 1; r <= 6; ++r) {
        double somma = 0;
        for (int m = 1; m <= s.nModi; ++m)
            if (s.ModiInclusi(m)) somma += Iperstat_(r, m) * Iperstat_(r, m);
        const double v = std::sqrt(somma);
        Iperstat_(r, s.nSoluzioni) = Iperstat_(r, s.ModoDominante) < 0 ? -v : v;
    }
}

void Elemento::ReazioniIncastroPerfetto2Ordine() {
    const auto prop = PropertyEl();
    if (!prop) throw ErroreNumerato(ErrOggettoMancante, QStringLiteral("Object variable not set"));
    if (prop->tipo == TipoTruss) return;
    const int k = Stato().iLoadCaseSecondoOrdine;
    if (!CarichiPresenti()) {
        // Without span loads the increments are zero; their checks run on a zero load.
        CaricoElem zero = CaricoLettura(k);
        zero.Parent = this;
        zero.ReazioniIncastroPerfettoSub2Ordine(Luce);
        if (!CarichiPresenti()) return; // the set-up inside found an acceleration: as below
    }
    Carico(k).ReazioniIncastroPerfettoSub2Ordine(Luce);
}

// ---- result columns

void Elemento::DimensionaIperstatiche() {
    const auto& s = Stato();
    if (s.TipoAnalisi == AnalisiCombinazioneSpettraleStatica && s.nRisultatiStatici > 0) {
        // The static sets read first stay ahead of the spectral ones.
        Iperstat_.ReDimPreserve(1, 6, 1, s.nSoluzioni);
    } else if (s.TipoAnalisi == AnalisiModiBuckling) {
        // Every mode carries the axial end forces of the buckling load case.
        const double N1 = Iperstat_(1, s.iLoadCaseBuckling);
        const double N2 = Iperstat_(4, s.iLoadCaseBuckling);
        Iperstat_.ReDim(1, 6, 1, s.nSoluzioni);
        for (int k = 1; k <= s.nSoluzioni; ++k) {
            Iperstat_(1, k) = N1;
            Iperstat_(4, k) = N2;
        }
    } else {
        Iperstat_.ReDim(1, 6, 1, s.nSoluzioni);
    }
    if (TipoNonLineare(s.TipoAnalisi)) {
        auto& p = Plastiche();
        p.HingeRot.ReDim(1, 6, 1, s.nSoluzioni);
        p.DefPlTruss.ReDim(1, 3, 1, s.nSoluzioni);
    }
}

double Elemento::IperstatColonna(int i) const {
    const auto& s = Stato();
    const int colonna = s.TipoAnalisi == AnalisiSecondoOrdine ? s.iLoadCaseSecondoOrdine : s.iResultsCase;
    return Iperstat_(i, colonna);
}

bool Elemento::ColonnaInviluppo() const {
    const auto& s = Stato();
    return s.TipoAnalisi != AnalisiBuckling && s.TipoAnalisi != AnalisiSecondoOrdine &&
           s.iResultsCase > s.nSoluzioni;
}

ValoreRisultato Elemento::Iperstat(int i) {
    if (ColonnaInviluppo()) {
        const CoppiaInviluppo c = IperstatInviluppo(i);
        return ValoreRisultato::DaCoppia(c(1), c(2));
    }
    return ValoreRisultato::Singolo(IperstatColonna(i));
}

void Elemento::Iperstat(int i, double v) { Iperstat_(i, Stato().iResultsCase) = v; }

CoppiaInviluppo Elemento::IperstatInviluppo(int i) {
    auto& s = Stato();
    // Only the linear static and the spectral-static combination have envelope factors.
    if (s.TipoAnalisi != AnalisiLineareStatica && s.TipoAnalisi != AnalisiCombinazioneSpettraleStatica)
        return CoppiaInviluppo{0.0, 0.0};
    const int n = s.TipoAnalisi == AnalisiCombinazioneSpettraleStatica ? s.nInviluppo9 : s.nLoadCases;
    Vettore<double> valori(1, n);
    {
        GuardiaCasi guardia;
        for (int k = 1; k <= n; ++k) {
            s.iResultsCase = k;
            valori(k) = IperstatColonna(i);
        }
    }
    double minimo = 0, massimo = 0;
    InviluppoCombinazione(valori, minimo, massimo);
    return CoppiaInviluppo{minimo, massimo};
}

double Elemento::ReazioneEl(int iNod, int Ist) {
    // The node builds its own envelope from one result set at a time.
    if (ColonnaInviluppo())
        throw IndiceFuoriLimiti("element end reaction asked for the envelope of element " +
                                std::to_string(iElemento));
    const int k = iNod == iStart ? 1 : 4;
    const double N = IperstatColonna(k), V = IperstatColonna(k + 1);
    if (Ist == 0) return CosBeam * N - SinBeam * V;
    if (Ist == 1) return SinBeam * N + CosBeam * V;
    return IperstatColonna(k + 2);
}

float Elemento::ForzaAssialeInstab() const {
    const int k = Stato().iLoadCaseBuckling;
    const float F1 = ForzaAssialeInstab_(1, k), F2 = ForzaAssialeInstab_(2, k);
    return -F1 < F2 ? -F1 : F2;
}

float Elemento::SigmaAssialeInstab() const {
    const auto prop = PropertyEl();
    if (!prop) throw ErroreNumerato(ErrOggettoMancante, QStringLiteral("Object variable not set"));
    return static_cast<float>(DivisioneControllata(ForzaAssialeInstab(), prop->Area));
}

float Elemento::SigmaAssialeInstabSuFy() const {
    const auto prop = PropertyEl();
    if (!prop) throw ErroreNumerato(ErrOggettoMancante, QStringLiteral("Object variable not set"));
    return static_cast<float>(DivisioneControllata(SigmaAssialeInstab(), prop->fyInstab));
}

double Elemento::HingeRot(int i) const { return PlasticheLettura().HingeRot(i, Stato().iResultsCase); }
void Elemento::HingeRot(int i, double v) { Plastiche().HingeRot(i, Stato().iResultsCase) = v; }
double Elemento::DefPlTruss(int i) const { return PlasticheLettura().DefPlTruss(i, Stato().iResultsCase); }
void Elemento::DefPlTruss(int i, double v) { Plastiche().DefPlTruss(i, Stato().iResultsCase) = v; }

void Elemento::RotPlAcciEnd() { RotPlAcciEnd(Plastiche().HingeRot, Stato().iResultsCase); }

void Elemento::DefPlCorrTruss() { DefPlCorrTruss(Plastiche().DefPlTruss, Stato().iResultsCase); }

void Elemento::RotPlAcciEnd(Matrice<double>& HingeRot, int s) {
    auto prima = [&](int r) { return s > 1 ? HingeRot(r, s - 1) : 0.0; };
    const double d = HingeRot(4, s) - prima(4);
    HingeRot(5, s) = d > 0 ? prima(5) + d : prima(5);
    HingeRot(6, s) = d < 0 ? prima(6) + d : prima(6);
}

void Elemento::DefPlCorrTruss(Matrice<double>& DefPlTruss, int s) {
    auto prima = [&](int r) { return s > 1 ? DefPlTruss(r, s - 1) : 0.0; };
    // A change of the positive accumulation takes precedence.
    const double d1 = DefPlTruss(1, s) - prima(1);
    if (d1 != 0) {
        DefPlTruss(3, s) = prima(3) + d1;
        return;
    }
    const double d2 = std::abs(DefPlTruss(2, s)) - std::abs(prima(2));
    DefPlTruss(3, s) = prima(3) - d2;
}

void Elemento::LeggeScriveSollecitazioni(FileDati& NFile, const QString& Ist, bool SalvaN, bool InitialConditions) {
    const auto& s = Stato();
    const bool lettura = Ist == QLatin1String("L");
    if (lettura) {
        DimensionaIperstatiche();
        if (SalvaN) ForzaAssialeInstab_.ReDim(1, 2, 1, s.nLoadCases);
    }
    // The static sets of a spectral-static combination come from their own file.
    const int primo = s.TipoAnalisi == AnalisiCombinazioneSpettraleStatica && s.nRisultatiStatici > 0
                          ? s.nRisultatiStatici + 1
                          : 1;
    // The records go to the elements in order, each holding the element's
    // number: one of another number is damaged, and never becomes the
    // element's (the number is its position, which arrays are indexed by).
    int numero = iElemento;
    for (int c = primo; c <= s.nSoluzioni; ++c) {
        FileInOut(Ist, NFile, numero, Iperstat_(1, c), Iperstat_(2, c), Iperstat_(3, c), Iperstat_(4, c),
                  Iperstat_(5, c), Iperstat_(6, c));
        if (lettura) ControllaNumero(NFile, numero, iElemento, iElemento);
    }
    if (SalvaN) {
        // Buckling results written without the axial forces of their load
        // cases (none were read) write zeros, as an older file reads.
        if (!lettura && (!ForzaAssialeInstab_.Allocato() || ForzaAssialeInstab_.UBound(2) < s.nLoadCases))
            ForzaAssialeInstab_.ReDimPreserve(1, 2, 1, s.nLoadCases);
        const bool conRecord = !lettura || QString::compare(s.VersioneFileRisultati, QStringLiteral("3.0")) >= 0;
        for (int k = primo; k <= s.nLoadCases; ++k) {
            if (lettura && InitialConditions) {
                ForzaAssialeInstab_(1, k) = static_cast<float>(Iperstat_(1, k));
                ForzaAssialeInstab_(2, k) = static_cast<float>(Iperstat_(4, k));
            } else if (conRecord) {
                FileInOut(Ist, NFile, ForzaAssialeInstab_(1, k), ForzaAssialeInstab_(2, k));
            }
        }
    }
    if (s.TipoAnalisi == AnalisiDinamicaNonLineare || s.TipoAnalisi == AnalisiPushOver ||
        s.TipoAnalisi == AnalisiStaticaNonLineare) {
        auto& HingeRot = Plastiche().HingeRot;
        auto& DefPlTruss = Plastiche().DefPlTruss;
        for (int c = 1; c <= s.nSoluzioni; ++c) {
            FileInOut(Ist, NFile, numero, HingeRot(1, c), HingeRot(2, c), HingeRot(3, c), HingeRot(4, c),
                      HingeRot(5, c), HingeRot(6, c));
            if (lettura) ControllaNumero(NFile, numero, iElemento, iElemento);
        }
        for (int c = 1; c <= s.nSoluzioni; ++c) FileInOut(Ist, NFile, DefPlTruss(1, c), DefPlTruss(2, c));
        for (int c = 1; c <= s.nSoluzioni; ++c)
            FileInOut(Ist, NFile, DefPlTruss(1, c), DefPlTruss(2, c), DefPlTruss(3, c));
    }
}

} // namespace brumak
