#include "model/RigidezzaElemento.h"

#include "common/DoppioDoppio.h"
#include "model/MotoElemento.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <span>
#include <stdexcept>

namespace brumak {

namespace {
void Azzera6(Matrice<double>& M) { M.ReDim(1, 6, 1, 6); }
} // namespace

void SimmetrizzaMatrice(Matrice<double>& M, int n) {
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j < i; ++j) M(i, j) = M(j, i);
}

void MK_ElemLocale6(double (&K)[6][6], const DatiRigidezza& d) {
    if (d.SvincoliPresenti) throw std::logic_error("element with releases in the plain stiffness");
    for (auto& riga : K)
        for (double& v : riga) v = 0;
    const double L = d.Luce;
    K[0][0] = d.EA / L;
    K[0][3] = -K[0][0];
    K[3][3] = K[0][0];
    if (d.tipo != TipoTruss) {
        K[1][1] = 12 * d.EJ / (L * L * L);
        K[1][2] = 6 * d.EJ / (L * L);
        K[1][4] = -K[1][1];
        K[1][5] = K[1][2];
        K[2][2] = 4 * d.EJ / L;
        K[2][4] = -K[1][2];
        K[2][5] = K[2][2] / 2;
        K[4][4] = K[1][1];
        K[4][5] = -K[1][2];
        K[5][5] = K[2][2];
    }
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < i; ++j) K[i][j] = K[j][i];
}

void MK_ElemLocale(Matrice<double>& St, const DatiRigidezza& d, const CostruttoreMatrice& MK_Svincoli) {
    Azzera6(St);
    if (d.SvincoliPresenti) {
        if (!MK_Svincoli) throw std::logic_error("element with releases but no release stiffness");
        MK_Svincoli(St);
        return;
    }
    double K[6][6];
    MK_ElemLocale6(K, d);
    for (int b = 0; b < 6; ++b)
        for (int a = 0; a < 6; ++a) St(a + 1, b + 1) = K[a][b];
}

namespace {
// The 6 x 6 rotation: two blocks (c, -s, 0; s, c, 0; 0, 0, 1).
void Trasformazione6(double (&T)[6][6], double c, double s) {
    for (auto& riga : T)
        for (double& v : riga) v = 0;
    for (int b = 0; b <= 3; b += 3) {
        T[b][b] = c;
        T[b][b + 1] = -s;
        T[b + 1][b] = s;
        T[b + 1][b + 1] = c;
        T[b + 2][b + 2] = 1;
    }
}
} // namespace

void MotoRelativo(const double (&x1)[6], const double (&x2)[6], double (&d)[6]) {
    for (int t = 0; t < 2; ++t) {
        const double m1 = 0.5 * (x1[t] + x1[3 + t]), m2 = 0.5 * (x2[t] + x2[3 + t]);
        d[t] = (x1[t] - m1) + (x2[t] - m2);
        d[3 + t] = (x1[3 + t] - m1) + (x2[3 + t] - m2);
    }
    d[2] = x1[2] + x2[2];
    d[5] = x1[5] + x2[5];
}

void InLocale(const double (&x)[6], double c, double s, double (&dl)[6]) {
    for (int k = 0; k < 6; k += 3) {
        Ruota(c, s, x[k], x[k + 1], dl[k], dl[k + 1]);
        dl[k + 2] = x[k + 2];
    }
}

void InGlobale(const double (&f)[6], double c, double s, double (&F)[6]) {
    for (int k = 0; k < 6; k += 3) {
        Ruota(c, -s, f[k], f[k + 1], F[k], F[k + 1]);
        F[k + 2] = f[k + 2];
    }
}

void LimiteInGlobale(const double (&w)[6], double c, double s, double (&W)[6]) {
    const double ac = std::abs(c), as = std::abs(s);
    for (int k = 0; k < 6; k += 3) {
        W[k] = ac * w[k] + as * w[k + 1];
        W[k + 1] = as * w[k] + ac * w[k + 1];
        W[k + 2] = w[k + 2];
    }
}


// Two doubles' arithmetic, to two doubles' precision, its products' errors
// taken by Errore (ErroreDekker, or ErroreFma in a routine built for FMA).
namespace {
template <class Errore>
[[gnu::always_inline]] inline DoppioDoppio Per(const DoppioDoppio& a, const DoppioDoppio& b) {
    DoppioDoppio p;
    p.AggiungiProdotto<Errore>(a.alto, b);
    p.AggiungiProdotto<Errore>(a.basso, b.alto);
    return p;
}
DoppioDoppio Piu(DoppioDoppio a, const DoppioDoppio& b) {
    a.Aggiungi(b);
    return a;
}
DoppioDoppio Meno(DoppioDoppio a, const DoppioDoppio& b) {
    a.Aggiungi(DoppioDoppio{-b.alto, -b.basso});
    return a;
}
// (x, y) = (c X + s Y, c Y - s X), as Ruota in two doubles.
template <class Errore>
[[gnu::always_inline]] inline void RuotaDoppia(const DoppioDoppio& c, const DoppioDoppio& s, const DoppioDoppio& X,
                                              const DoppioDoppio& Y, DoppioDoppio& x, DoppioDoppio& y) {
    x = Piu(Per<Errore>(c, X), Per<Errore>(s, Y));
    y = Meno(Per<Errore>(c, Y), Per<Errore>(s, X));
}

// a / b in two doubles: the quotient's rounding corrected once.
template <class Errore>
[[gnu::always_inline]] inline DoppioDoppio Quoziente(const DoppioDoppio& a, const DoppioDoppio& b) {
    const double q = a.alto / b.alto;
    DoppioDoppio r = a;
    r.AggiungiProdotto<Errore>(-q, b);
    return SommaEsatta(q, r.Valore() / b.alto);
}
} // namespace

bool TurnoComuneLibero(const double (&K)[6][6]) {
    bool rotazioni = false;
    for (int r = 0; r < 6; ++r) {
        if (K[r][2] + K[r][5] != 0) return false;
        rotazioni = rotazioni || K[r][2] != 0;
    }
    return rotazioni;
}

namespace {
template <class Errore>
[[gnu::always_inline]] inline void DeformazioneCon(const Corda& corda, const double (&x1)[6], const double (&x2)[6],
                                                  const double* termica, double (&d)[6], bool turnoComune) {
    // The ends' relative motion in global axes.
    DoppioDoppio rel[2];
    for (int t = 0; t < 2; ++t) {
        rel[t].Aggiungi(x1[3 + t]);
        rel[t].Aggiungi(-x1[t]);
        rel[t].Aggiungi(x2[3 + t]);
        rel[t].Aggiungi(-x2[t]);
    }
    // Along the chord and across it, both times L.
    DoppioDoppio lungo, traverso;
    RuotaDoppia<Errore>(corda.dx, corda.dy, rel[0], rel[1], lungo, traverso);
    const DoppioDoppio L2 = Piu(Per<Errore>(corda.dx, corda.dx), Per<Errore>(corda.dy, corda.dy));
    // The turn the end rotations are read against: the chord's, or the
    // ends' mean, whose deformation keeps the digits of what the ends turn
    // apart however far an end slid.
    DoppioDoppio psi;
    if (turnoComune) {
        psi = SommaEsatta(x1[2], x2[2]);
        psi.Aggiungi(x1[5]);
        psi.Aggiungi(x2[5]);
        psi = DoppioDoppio{0.5 * psi.alto, 0.5 * psi.basso};
    } else {
        psi = Quoziente<Errore>(traverso, L2);
    }
    for (int k = 0; k < 6; ++k) d[k] = 0;
    DoppioDoppio allungamento = Quoziente<Errore>(lungo, DoppioDoppio{corda.L, 0});
    if (termica) allungamento.Aggiungi(-termica[3]);
    d[3] = allungamento.Valore();
    for (int k = 2; k < 6; k += 3) {
        DoppioDoppio phi = SommaEsatta(x1[k], x2[k]);
        phi.Aggiungi(-psi.alto);
        phi.Aggiungi(-psi.basso);
        if (termica) phi.Aggiungi(-termica[k]);
        d[k] = phi.Valore();
    }
}

void DeformazioneDekker(const Corda& corda, const double (&x1)[6], const double (&x2)[6], const double* termica,
                        double (&d)[6], bool turnoComune) {
    DeformazioneCon<ErroreDekker>(corda, x1, x2, termica, d, turnoComune);
}
[[gnu::target("fma")]] void DeformazioneFma(const Corda& corda, const double (&x1)[6], const double (&x2)[6],
                                            const double* termica, double (&d)[6], bool turnoComune) {
    DeformazioneCon<ErroreFma>(corda, x1, x2, termica, d, turnoComune);
}
} // namespace

void Deformazione(const Corda& corda, const double (&x1)[6], const double (&x2)[6], const double* termica,
                  double (&d)[6], bool turnoComune) {
    if (ProdottiFma())
        DeformazioneFma(corda, x1, x2, termica, d, turnoComune);
    else
        DeformazioneDekker(corda, x1, x2, termica, d, turnoComune);
}

namespace {
// The forces K d of a deformation (0, 0, d2, d3, 0, d5).
void ForzeDi(const double (&K)[6][6], const double (&d)[6], double (&f)[6]) {
    for (int r = 0; r < 6; ++r) f[r] = K[r][2] * d[2] + K[r][3] * d[3] + K[r][5] * d[5];
}

// The deformation in one double, with c and s for the chord, less the
// imposed one, and what rounding may leave of each of its terms over eps
// (a: 2, 3, 5).
inline void DeformazioneRapida(double c, double s, double L, const double (&x1)[6], const double (&x2)[6],
                               const double* termica, double (&d)[6], double (&a)[6]) {
    // A difference of two doubles errs by eps of itself: the ends' common
    // motion costs nothing; what their sum and the parts' sum leave does.
    const double a1X = x1[3] - x1[0], a2X = x2[3] - x2[0], a1Y = x1[4] - x1[1], a2Y = x2[4] - x2[1];
    const double rX = a1X + a2X, rY = a1Y + a2Y;
    const double eX = std::abs(a1X) + std::abs(a2X) + std::abs(rX), eY = std::abs(a1Y) + std::abs(a2Y) + std::abs(rY);
    double lungo = 0, traverso = 0;
    Ruota(c, s, rX, rY, lungo, traverso);
    const double psi = traverso / L, ePsi = (eX + eY) / L + std::abs(psi);
    for (int k = 0; k < 6; ++k) d[k] = a[k] = 0;
    const double t3 = termica ? termica[3] : 0.0;
    d[3] = lungo - t3;
    a[3] = eX + eY + std::abs(lungo) + std::abs(d[3]);
    for (int k = 2; k < 6; k += 3) {
        const double theta = x1[k] + x2[k], tk = termica ? termica[k] : 0.0;
        d[k] = theta - psi - tk;
        a[k] = ePsi + std::abs(theta) + 2 * std::abs(d[k]) + std::abs(tk);
    }
}

// The local matrix as ForzeDaDeformazione reads it (its columns 2, 3, 5):
// whole, or a plain beam's by its five terms, whose zero terms it need
// not load. Each gives the same operations in the same order: the same bits.
struct ColonnePiene {
    const double (&K)[6][6];
    void Forze(const double (&d)[6], double (&f)[6]) const { ForzeDi(K, d, f); }
    bool TurnoComune() const { return TurnoComuneLibero(K); }
    // The largest row of |K| a (a: 2, 3, 5).
    double Limite(const double (&a)[6]) const {
        double limite = 0;
        for (int r = 0; r < 6; ++r)
            limite = std::max(limite, std::abs(K[r][2]) * a[2] + std::abs(K[r][3]) * a[3] + std::abs(K[r][5]) * a[5]);
        return limite;
    }
};
struct ColonneTrave {
    // EA / L, 12 EJ / L^3 (no term of columns 2, 3, 5), 6 EJ / L^2, 4 EJ / L, 2 EJ / L.
    const double (&t)[5];
    void Forze(const double (&d)[6], double (&f)[6]) const {
        const double a = t[0], m = t[2], r = t[3], r2 = t[4];
        f[0] = 0.0 * d[2] + -a * d[3] + 0.0 * d[5];
        f[1] = m * d[2] + 0.0 * d[3] + m * d[5];
        f[2] = r * d[2] + 0.0 * d[3] + r2 * d[5];
        f[3] = 0.0 * d[2] + a * d[3] + 0.0 * d[5];
        f[4] = -m * d[2] + 0.0 * d[3] + -m * d[5];
        f[5] = r2 * d[2] + 0.0 * d[3] + r * d[5];
    }
    // A member whose end slides across it, held by its terms: no 6 EJ / L^2,
    // and its end turns' terms opposite (TurnoComuneLibero).
    bool TurnoComune() const { return t[2] == 0 && t[3] != 0 && t[4] == -t[3]; }
    // Rows 3 and 4 are rows 0 and 1 again: the largest does not see them.
    double Limite(const double (&a)[6]) const {
        const double pa = std::abs(t[0]), pm = std::abs(t[2]), pr = std::abs(t[3]), pr2 = std::abs(t[4]);
        double limite = 0;
        limite = std::max(limite, 0.0 * a[2] + pa * a[3] + 0.0 * a[5]);
        limite = std::max(limite, pm * a[2] + 0.0 * a[3] + pm * a[5]);
        limite = std::max(limite, pr * a[2] + 0.0 * a[3] + pr2 * a[5]);
        return std::max(limite, pr2 * a[2] + 0.0 * a[3] + pr * a[5]);
    }
};

// K d of the deformation (Deformazione): in one double when that keeps
// `precisione`, else in two.
template <class Colonne>
void ForzeDaDeformazione(const Colonne& K, const Corda& corda, double c, double s, const double (&x1)[6],
                         const double (&x2)[6], const double* termica, double precisione, double (&f)[6]) {
    double d[6], a[6];
    DeformazioneRapida(c, s, corda.L, x1, x2, termica, d, a);
    K.Forze(d, f);
    double massimo = 0;
    for (int r = 0; r < 6; ++r) massimo = std::max(massimo, std::abs(f[r]));
    if (RapidoBasta(K.Limite(a), massimo, precisione)) return;
    Deformazione(corda, x1, x2, termica, d, K.TurnoComune());
    K.Forze(d, f);
}

} // namespace

void DeformazionePerLimiti(const double (&K)[6][6], const Corda& corda, double c, double s, const double (&x1)[6],
                           const double (&x2)[6], const double* termica, double precisione, double (&d)[6]) {
    double a[6];
    DeformazioneRapida(c, s, corda.L, x1, x2, termica, d, a);
    for (int r = 0; r < 6; ++r) {
        double limite = 0, somma = 0;
        for (const int k : {2, 3, 5}) {
            limite += std::abs(K[r][k]) * a[k];
            somma += std::abs(K[r][k]) * std::abs(d[k]);
        }
        if (!RapidoBasta(limite, somma, precisione)) {
            Deformazione(corda, x1, x2, termica, d, TurnoComuneLibero(K));
            return;
        }
    }
}

namespace {
// The rows of K an element's forces are summed on: all six, or, for a
// buckling mode, whose axial end forces its load factor gives, the four
// across the member and of the end moments (the axial ones left zero).
constexpr int RigheTutte[] = {0, 1, 2, 3, 4, 5};
constexpr int RigheFlessionali[] = {1, 2, 4, 5};

// ForzeDaMoto's forces summed in two doubles, on every row or, without
// `assiali`, on RigheFlessionali.
template <class Errore>
[[gnu::always_inline]] inline void ForzeDoppie(const double (&K)[6][6], double c, double s, const double (&x1)[6],
                                              const double (&x2)[6], const double* termica, bool assiali,
                                              double (&f)[6]) {
    DoppioDoppio l[6];
    const DoppioDoppio cc{c, 0}, ss{s, 0};
    for (int k = 0; k < 6; k += 3) {
        RuotaDoppia<Errore>(cc, ss, SommaEsatta(x1[k], x2[k]), SommaEsatta(x1[k + 1], x2[k + 1]), l[k], l[k + 1]);
        l[k + 2] = SommaEsatta(x1[k + 2], x2[k + 2]);
    }
    if (termica)
        for (int k = 0; k < 6; ++k) l[k].Aggiungi(-termica[k]);
    f[0] = f[3] = 0;
    for (const int r : assiali ? std::span<const int>(RigheTutte) : std::span<const int>(RigheFlessionali)) {
        DoppioDoppio v;
        for (int k = 0; k < 6; ++k)
            if (K[r][k] != 0) v.AggiungiProdotto<Errore>(K[r][k], l[k]);
        f[r] = v.Valore();
    }
}
void ForzeDoppieDekker(const double (&K)[6][6], double c, double s, const double (&x1)[6], const double (&x2)[6],
                       const double* termica, bool assiali, double (&f)[6]) {
    ForzeDoppie<ErroreDekker>(K, c, s, x1, x2, termica, assiali, f);
}
[[gnu::target("fma")]] void ForzeDoppieFma(const double (&K)[6][6], double c, double s, const double (&x1)[6],
                                           const double (&x2)[6], const double* termica, bool assiali,
                                           double (&f)[6]) {
    ForzeDoppie<ErroreFma>(K, c, s, x1, x2, termica, assiali, f);
}

// K (T' (x1 + x2) - termica) (K with a geometric part; no termica when
// null) on the rows Righe: in one double on MotoRelativo when that keeps
// `precisione` of the largest of those rows, else summed in two doubles (a
// member strained far less than it turns, or than its temperature
// lengthens it).
template <const auto& Righe>
void ForzeDaMoto(const double (&K)[6][6], double c, double s, const double (&x1)[6], const double (&x2)[6],
                 const double* termica, double precisione, double (&f)[6]) {
    constexpr bool assiali = std::size(Righe) == 6;
    double d[6], dl[6], adl[6];
    MotoRelativo(x1, x2, d);
    InLocale(d, c, s, dl);
    for (int k = 0; k < 6; k += 3) {
        adl[k] = adl[k + 1] = std::abs(d[k]) + std::abs(d[k + 1]);
        adl[k + 2] = std::abs(d[k + 2]);
    }
    if (termica)
        for (int k = 0; k < 6; ++k) {
            dl[k] -= termica[k];
            adl[k] += 2 * std::abs(dl[k]) + std::abs(termica[k]);
        }
    double massimo = 0, limite = 0;
    if constexpr (!assiali) f[0] = f[3] = 0;
    for (const int r : Righe) {
        double v = 0, a = 0;
        for (int k = 0; k < 6; ++k) {
            v += K[r][k] * dl[k];
            a += std::abs(K[r][k]) * adl[k];
        }
        f[r] = v;
        massimo = std::max(massimo, std::abs(v));
        limite = std::max(limite, a);
    }
    if (RapidoBasta(limite, massimo, precisione)) return;
    if (ProdottiFma())
        ForzeDoppieFma(K, c, s, x1, x2, termica, assiali, f);
    else
        ForzeDoppieDekker(K, c, s, x1, x2, termica, assiali, f);
}
} // namespace

namespace {
const double* TermicaDi(const CarichiPropri* propri) {
    if (propri)
        for (int k = 0; k < 6; ++k)
            if (propri->termica[k] != 0) return propri->termica;
    return nullptr;
}
void AggiungiFissi(const CarichiPropri* propri, double (&f)[6]) {
    if (propri)
        for (int r = 0; r < 6; ++r) f[r] += propri->R[r];
}
} // namespace

void ForzeElemento(const double (&K)[6][6], const Corda& corda, double c, double s, bool daDeformazione,
                   const double (&x1)[6], const double (&x2)[6], const CarichiPropri* propri, double precisione,
                   double (&f)[6]) {
    const double* termica = TermicaDi(propri);
    if (daDeformazione) {
        ForzeDaDeformazione(ColonnePiene{K}, corda, c, s, x1, x2, termica, precisione, f);
    } else {
        ForzeDaMoto<RigheTutte>(K, c, s, x1, x2, termica, precisione, f);
    }
    AggiungiFissi(propri, f);
}

void ForzeGeometriche(const double (&G)[6][6], double c, double s, const double (&x1)[6], const double (&x2)[6],
                      double (&f)[6]) {
    double d[6], dl[6];
    MotoRelativo(x1, x2, d);
    InLocale(d, c, s, dl);
    for (int r = 0; r < 6; ++r) {
        double v = 0;
        for (int k = 0; k < 6; ++k) v += G[r][k] * dl[k];
        f[r] = v;
    }
}

void ForzeElementoGeometrica(const double (&K)[6][6], const double (&G)[6][6], const Corda& corda, double c, double s,
                             const double (&x1)[6], const double (&x2)[6], const CarichiPropri* propri,
                             double precisione, double (&f)[6]) {
    ForzeElemento(K, corda, c, s, true, x1, x2, propri, precisione, f);
    double g[6];
    ForzeGeometriche(G, c, s, x1, x2, g);
    for (int r = 0; r < 6; ++r) f[r] -= g[r];
}

void ForzeModoInstabilita(const double (&K)[6][6], double c, double s, const double (&x1)[6], const double (&x2)[6],
                          double precisione, double (&f)[6]) {
    ForzeDaMoto<RigheFlessionali>(K, c, s, x1, x2, nullptr, precisione, f);
}

void ForzeTrave(const double (&t)[5], const Corda& corda, double c, double s, const double (&x1)[6],
                const double (&x2)[6], const CarichiPropri* propri, double precisione, double (&f)[6]) {
    ForzeDaDeformazione(ColonneTrave{t}, corda, c, s, x1, x2, TermicaDi(propri), precisione, f);
    AggiungiFissi(propri, f);
}

void RuotaInGlobale6(double (&K)[6][6], double c, double s) {
    double T[6][6], W[6][6];
    Trasformazione6(T, c, s);
    for (int i = 0; i < 6; ++i)
        for (int a = 0; a < 6; ++a) {
            double v = 0;
            for (int k = 0; k < 6; ++k) v += T[i][k] * K[k][a];
            W[i][a] = v;
        }
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b) {
            double v = 0;
            for (int k = 0; k < 6; ++k) v += W[a][k] * T[b][k];
            K[a][b] = v;
        }
}

namespace {
template <class V> void VN6(double (&F)[6], const V& R, double c, double s) {
    double T[6][6];
    Trasformazione6(T, c, s);
    for (int i = 0; i < 6; ++i) {
        double v = 0;
        for (int j = 0; j < 6; ++j) v -= T[i][j] * R(j + 1);
        F[i] = v;
    }
}
} // namespace

void VN_ElemGlobale6(double (&F)[6], const Vettore<double>& R, double c, double s) { VN6(F, R, c, s); }
void VN_ElemGlobale6(double (&F)[6], const VettoreFisso<double, 6>& R, double c, double s) { VN6(F, R, c, s); }

void MatTrasform(Matrice<double>& T, double c, double s) {
    Azzera6(T);
    for (int b = 0; b <= 3; b += 3) {
        T(b + 1, b + 1) = c;
        T(b + 1, b + 2) = -s;
        T(b + 2, b + 1) = s;
        T(b + 2, b + 2) = c;
        T(b + 3, b + 3) = 1;
    }
}

void RuotaInGlobale(Matrice<double>& St, double c, double s) {
    double K[6][6];
    for (int b = 0; b < 6; ++b)
        for (int a = 0; a < 6; ++a) K[a][b] = St(a + 1, b + 1);
    RuotaInGlobale6(K, c, s);
    for (int b = 0; b < 6; ++b)
        for (int a = 0; a < 6; ++a) St(a + 1, b + 1) = K[a][b];
}

bool UsaMKGeo(int TipoAnal, const ImpostazioniPDelta& pd) {
    return TipoAnal == AnalisiSecondoOrdine || (TipoAnal == AnalisiFrequenze && pd.PDeltaFrequenze == 1) ||
           (TipoAnal == AnalisiSpettrale && pd.PDeltaSpettrale == 1);
}

double FattoreMKGeo(int TipoAnal, const ImpostazioniPDelta& pd) {
    // The natural-frequency analysis stores a factor of its own but never applies it.
    if (TipoAnal == AnalisiSecondoOrdine && pd.PDeltaQ2Ordine == 1)
        return std::max(static_cast<double>(pd.FattoreQ2Ordine), 1.0);
    if (TipoAnal == AnalisiSpettrale && pd.PDeltaQSpettrale == 1)
        return std::max(static_cast<double>(pd.FattoreQSpettrale), 1.0);
    return 1.0;
}

void MK_ElemGlobale(Matrice<double>& St, int TipoAnal, double c, double s, const ImpostazioniPDelta& pd,
                    const CostruttoreMatrice& elastica, const CostruttoreMatrice& geometrica) {
    auto riempi = [](Matrice<double>& M, const CostruttoreMatrice& f) {
        Azzera6(M);
        if (!f) throw std::logic_error("element matrix without its builder");
        f(M);
    };
    if (TipoAnal == AnalisiBuckling) {
        riempi(St, geometrica);
    } else if (UsaMKGeo(TipoAnal, pd)) {
        riempi(St, elastica);
        Matrice<double> G;
        riempi(G, geometrica);
        const double q = FattoreMKGeo(TipoAnal, pd);
        for (int j = 1; j <= 6; ++j)
            for (int i = 1; i <= 6; ++i) St(i, j) -= q * G(i, j);
    } else {
        riempi(St, elastica);
    }
    RuotaInGlobale(St, c, s);
}

namespace {
template <class V> void VN(Vettore<double>& FNEG, const V& R, double c, double s) {
    double F[6];
    VN_ElemGlobale6(F, R, c, s);
    FNEG.ReDim(1, 6);
    for (int i = 0; i < 6; ++i) FNEG(i + 1) = F[i];
}
} // namespace

void VN_ElemGlobale(Vettore<double>& FNEG, const Vettore<double>& R, double c, double s) { VN(FNEG, R, c, s); }
void VN_ElemGlobale(Vettore<double>& FNEG, const VettoreFisso<double, 6>& R, double c, double s) {
    VN(FNEG, R, c, s);
}

} // namespace brumak
