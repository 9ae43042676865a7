#include "solver/AccuratezzaInterna.h"

#include "common/DoppioDoppio.h"
#include "model/CaricoElem.h"
#include "model/Elemento.h"
#include "model/Property.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace brumak::accuratezza {

namespace {
// What a number typed in decimals lost when it was read into a T: the
// shortest decimal that reads back as v (as it was typed, and as the model
// file holds it) less v, in two doubles' precision; 0 for a number a T
// holds exactly (an integer, a half). Beyond 22 decimal places either way,
// half an ulp, the most a reading leaves.
template <class T> double DecimaleMeno(T v) {
    if (v == 0 || !std::isfinite(v)) return 0;
    if constexpr (std::is_same_v<T, double>) {
        // A multiple of 1/256 below 1e6 (a grid's coordinate, a typed
        // half) has at most 14 significant digits, all of them its own: no
        // shorter decimal reads back as it, and it lost nothing. Asked of
        // every node's coordinates, the digits written out cost more than
        // the rest of the judgement's setup.
        const double t = v * 256.0;
        if (std::abs(v) < 1e6 && t == std::trunc(t)) return std::copysign(0.0, v);
    }
    char testo[40];
    const auto fine = std::to_chars(testo, testo + sizeof testo, v, std::chars_format::scientific).ptr;
    // d.ddddde[+-]xx: the digits as an integer M, v's decimal M 10^esponente.
    const char* p = testo;
    const bool negativo = *p == '-';
    if (negativo) ++p;
    std::uint64_t M = 0;
    int cifre = 0;
    for (; p < fine && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') M = 10 * M + static_cast<std::uint64_t>(*p - '0'), ++cifre;
    int esponente = 0;
    if (p < fine) std::from_chars(p + (p[1] == '+' ? 2 : 1), fine, esponente);
    esponente -= cifre - 1;
    while (esponente < 0 && M % 10 == 0) M /= 10, ++esponente;
    const double modulo = std::abs(static_cast<double>(v));
    const double meta = 0.5 * modulo * std::numeric_limits<T>::epsilon();
    if (esponente < -22 || esponente > 22) return meta;
    double potenza = 1;
    for (int k = 0; k < std::abs(esponente); ++k) potenza *= 10;
    // M in two doubles, exactly: below 1e17, two parts of eight and nine digits.
    DoppioDoppio m;
    m.AggiungiProdotto(static_cast<double>(M / 1000000000u), 1e9);
    m.Aggiungi(static_cast<double>(M % 1000000000u));
    DoppioDoppio differenza; // decimal less |v|
    if (esponente >= 0) {
        differenza.AggiungiProdotto(potenza, m);
        differenza.Aggiungi(-modulo);
    } else {
        // M / 10^k: the quotient and its remainder, exact, over 10^k once more.
        const double q = m.alto / potenza;
        DoppioDoppio r = m;
        r.AggiungiProdotto(-q, potenza);
        differenza = SommaEsatta(q, -modulo);
        differenza.Aggiungi(r.Valore() / potenza);
    }
    const double d = differenza.Valore();
    return negativo ? -d : d;
}

// A value as typed, from what the program holds of it.
long double ComeDigitato(double v) { return static_cast<long double>(v) + DecimaleMeno(v); }
long double ComeDigitato(float v) { return static_cast<long double>(v) + DecimaleMeno(v); }
} // namespace

double DecimaleMenoDoppio(double v) { return DecimaleMeno(v); }

bool Riscaldato(const Elemento& el, int c) {
    if (!el.CarichiPresenti() || c < 1 || c > el.nCarichi()) return false;
    const CaricoElem& car = el.CaricoLettura(c);
    return car.DeformazioneTermica != 0 || car.CurvaturaTermica != 0;
}

bool TermicaPersa(const Elemento& el, int c, double (&dt)[6]) {
    for (double& v : dt) v = 0;
    if (!Riscaldato(el, c)) return false;
    const CaricoElem& car = el.CaricoLettura(c);
    const auto prop = el.PropertyEl();
    if (!prop) return false;
    // In extended precision: the element derives its strain in double from
    // the temperatures and height as typed (SingoloComeDigitato), so what is
    // lost is the double's rounding of it, below 1e-15, unless a value was
    // typed in more digits than a single keeps.
    const long double alfa = ComeDigitato(prop->Alfa);
    const long double T1 = ComeDigitato(static_cast<float>(car.Temperatura(1)));
    const long double T2 = ComeDigitato(static_cast<float>(car.Temperatura(2)));
    const long double eps = alfa * (T1 + T2) / 2 - static_cast<long double>(car.DeformazioneTermica);
    dt[3] = static_cast<double>(el.Luce * eps);
    const float h = prop->AltezzaTotale();
    if (el.DatiRigidezzaEl().tipo != TipoTruss && T1 != T2 && h != 0) {
        const long double kappa = alfa * (T1 - T2) / ComeDigitato(h) - static_cast<long double>(car.CurvaturaTermica);
        dt[2] = static_cast<double>(el.Luce * kappa / 2);
        dt[5] = -dt[2];
    }
    return true;
}

} // namespace brumak::accuratezza
