// d2dx-standin: a stand-in for the external frame solver, used by the tests
// of the solver runs only. Started with the solver folder as working
// directory and no arguments, it reads Drain.inp (any letter case) by its
// fixed columns and leaves <job>.ECH, <job>.slo and <job>.usr beside it, the
// job name being the one of the *STARTXX line.
//
// What it computes (small dense stiffness, no end zones, no shear
// deformation, no second-order effects):
//  - *GRAV alone: the linear elastic solution of the nodal loads, the span
//    loads (fixed-end forces) and the mass times the given accelerations;
//  - *STAT under displacement control: the *GRAV state, then one step block
//    per step with d = k * step at the control node; elastic until the first
//    beam end moment reaches its group's yield moment, then the load factor
//    stays, the forces stay and the extra control displacement is a rigid
//    rotation about that end, whose plastic rotation is (d - d_y) / L, L the
//    distance from its node to the control node (exact for a cantilever).
//    Under load control the response stays elastic;
//  - *ACCN and *FORN: the quasi-static u(t) = u_grav + f(t) u0, u0 the
//    response to the record's unit value (for a ground acceleration the
//    inertia loads -m a), velocities and accelerations f'(t) u0 and
//    f''(t) u0; a ground-acceleration run writes one block more than its
//    output steps, as the solver does.
// Numbers in the user output are "%13.5E"; element lines come in reverse
// order; each line of a step block has the step number in columns 21-25 and
// the time or load factor in 26-35.
//
// An input without "*STOP" or with a field that does not read leaves an echo
// that names the line and lacks " No data errors found", and exits with 1.
//
// BRUMAK_STANDIN selects a failure (several may be given, comma-separated):
//   noecho    no echo file;            nousr     no user output;
//   truncate  the user output loses its last line;
//   slow=N    sleeps N seconds first;  crash     aborts at once;
//   fail      says so and exits with 1 at once, writing no file.

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- input text

struct Riga {
    int numero = 0; // 1-based line number in the input
    std::string testo;
};

// Thrown by the reading code on bad input. main catches it, adds the line number and the reason to
// the echo, and exits with 1 before any analysis runs.
struct ErroreDati {
    int riga;
    std::string motivo;
};

std::string Pulito(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    const auto b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

std::string Maiuscolo(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Columns da..a (1-based, inclusive); a short line gives what it has.
std::string Campo(const Riga& r, int da, int a) {
    // With da = 11 and a = 20, a line of 15 characters gives columns 11-15 and a line of 10 gives
    // an empty string. The early return matters because substr throws when its start lies past the
    // end of the text.
    if (static_cast<int>(r.testo.size()) < da) return {};
    return r.testo.substr(static_cast<std::size_t>(da - 1), static_cast<std::size_t>(a - da + 1));
}

// An upper column of 1000 or more stands for "to the end of the line", so the message shows
// "columns 16-" without an end.
std::string Colonne(int da, int a) {
    return a >= 1000 ? "columns " + std::to_string(da) + "-" : "columns " + std::to_string(da) + "-" + std::to_string(a);
}

// The whole text must be consumed, so "1.5x" is refused, and so are inf, nan and values that
// overflow to infinity. Callers trim the blanks first, because a trailing blank would also count
// as unread text.
std::optional<double> NumeroTesto(const std::string& t) {
    if (t.empty()) return std::nullopt;
    char* fine = nullptr;
    const double v = std::strtod(t.c_str(), &fine);
    if (fine != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

double Reale(const Riga& r, int da, int a, const char* cosa) {
    const std::string t = Pulito(Campo(r, da, a));
    const auto v = NumeroTesto(t);
    if (!v) throw ErroreDati{r.numero, std::string(cosa) + " in " + Colonne(da, a) + " is not a number: '" + t + "'"};
    return *v;
}

// A field that may be blank.
double RealeOpz(const Riga& r, int da, int a, double assente, const char* cosa) {
    // Only a blank field takes the default; a field with unreadable text still raises the data
    // error.
    if (Pulito(Campo(r, da, a)).empty()) return assente;
    return Reale(r, da, a, cosa);
}

int Intero(const Riga& r, int da, int a, const char* cosa) {
    const std::string t = Pulito(Campo(r, da, a));
    // The character check refuses "3.0" or "1e2", which stoi would otherwise cut at the first odd
    // character and accept. The last test catches a blank sign such as "+", where stoi would throw
    // its own exception instead of a data error.
    if (t.empty() || t.find_first_not_of("+-0123456789") != std::string::npos ||
        t.find_first_of("0123456789") == std::string::npos)
        throw ErroreDati{r.numero, std::string(cosa) + " in " + Colonne(da, a) + " is not a whole number: '" + t + "'"};
    return std::stoi(t);
}

int InteroOpz(const Riga& r, int da, int a, int assente, const char* cosa) {
    if (Pulito(Campo(r, da, a)).empty()) return assente;
    return Intero(r, da, a, cosa);
}

// A file of the current folder whose name equals `nome` ignoring case.
std::optional<fs::path> Trova(const std::string& nome) {
    // With the error code, a folder that cannot be opened yields an empty range, so the result is
    // nullopt rather than an exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::current_path(), ec))
        if (Maiuscolo(e.path().filename().string()) == Maiuscolo(nome)) return e.path();
    return std::nullopt;
}

std::vector<Riga> LeggiRighe(const fs::path& p) {
    // Read as binary, with a trailing carriage return removed by hand, so that both line-ending
    // styles give the same columns on every platform. A file that does not open gives an empty
    // list.
    std::ifstream f(p, std::ios::binary);
    std::vector<Riga> righe;
    std::string s;
    int n = 0;
    while (std::getline(f, s)) {
        if (!s.empty() && s.back() == '\r') s.pop_back();
        righe.push_back({++n, s});
    }
    return righe;
}

// ---------------------------------------------------------------- the model

struct Nodo {
    int numero = 0;
    double x = 0, y = 0;
    std::array<bool, 3> vincolo{};
    double mx = 0, my = 0;
};

// Element group, type 02 (beam) or type 01 (axial bar). Bars keep the huge default yield moments,
// since their input has no yield line; the search for the first hinge passes over them anyway.
struct Gruppo {
    bool beam = true;
    double E = 0, A = 0, I = 0;
    double myPos = 1e20, myNeg = -1e20;
    std::vector<int> elementi; // indices into Modello::elementi, by number in the group
};

// The group and the number are the 1-based values used in the input and the output, while ni and
// nj are 0-based positions in Modello::nodi.
struct Elem {
    int gruppo = 0, numero = 0; // solver group and number within it
    int ni = 0, nj = 0;         // node indices
};

// Fixed-end forces of one element in global axes (X, Y, M at i, then at j).
using Forze6 = std::array<double, 6>;

struct PatternElem {
    std::string nome;
    // Elements without a span load have no entry, and Calcolo::Da treats a missing key as zero.
    std::map<std::pair<int, int>, Forze6> forze; // (group, number) -> forces
};

struct PatternNodi {
    std::string nome;
    std::vector<std::array<double, 3>> forze; // by node index
};

struct Record {
    std::string nome, file;
    int punti = 0;
    std::vector<std::pair<double, double>> tabella; // (time, value)
    // Linear interpolation between the points, and zero before the first and after the last. With
    // points (0, 0) and (0.1, 2), t = 0.05 gives 1. The times are expected in rising order.
    double Valore(double t) const {
        if (tabella.empty() || t < tabella.front().first || t > tabella.back().first) return 0;
        for (std::size_t i = 1; i < tabella.size(); ++i)
            if (t <= tabella[i].first) {
                const auto [t0, v0] = tabella[i - 1];
                const auto [t1, v1] = tabella[i];
                // The test on t1 > t0 keeps two points with the same time from causing a division
                // by zero.
                return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
            }
        // Reached by a table of one point, asked for exactly that point's time: the loop has no
        // interval to look at.
        return tabella.back().second;
    }
};

// Patterns by name with their scale factors, plus the accelerations that multiply the masses. Load
// lines for patterns add up, whereas a second acceleration line replaces the first.
struct Combinazione {
    std::vector<std::pair<std::string, double>> elemLoad, nodaLoad;
    double ax = 0, ay = 0;
};

// Statica means that only the *GRAV state is wanted. It is also the starting value, which lets
// Analisi_ tell whether an analysis has been chosen already.
enum class Analisi { Statica, Stat, Accn, Forn };

struct Modello {
    std::string job, titolo;
    std::vector<Nodo> nodi;
    // Everything after the reading of a node works with its index; the node number comes back only
    // in the output lines.
    std::map<int, int> indiceNodo; // node number -> index
    std::vector<Gruppo> gruppi;
    std::vector<Elem> elementi;
    bool uscitaD = false, uscitaV = false, uscitaA = false;
    std::vector<PatternElem> patternElem;
    std::vector<PatternNodi> patternNodi;
    std::vector<Record> record;
    int ouPrimo = 0, ouPassi = 0;
    double ouTempo = 0;

    Analisi analisi = Analisi::Statica;
    Combinazione grav;
    bool gravLetta = false;
    // *STAT
    Combinazione stat;
    bool controlloSpost = true;
    int nodoControllo = 0, direzione = 1;
    double passo = 0, totale = 0;
    // *ACCN, *FORN
    double tempoTotale = 0, dt = 0;
    std::string nomeRecord;
    double fattoreX = 0, fattoreY = 0; // *ACCN directions
    double scalaRecord = 1;            // *FORN
    // Entry 3 * node index + component - 1, with a size set by Forn; it stays empty for the other
    // analyses.
    std::vector<double> forzaDinamica; // *FORN, by degree of freedom
    bool stop = false;

    int IndiceNodo(const Riga& r, int numero) const {
        const auto it = indiceNodo.find(numero);
        if (it == indiceNodo.end()) throw ErroreDati{r.numero, "node " + std::to_string(numero) + " is not defined"};
        return it->second;
    }
};

// ---------------------------------------------------------------- reading

class Lettore {
public:
    // Fills the model passed in by reference, which must outlive the reader. When Leggi throws,
    // the model is left partly filled, so main does not use it after a data error.
    Lettore(std::vector<Riga> righe, Modello& m) : righe_(std::move(righe)), m_(m) {}

    // Cuts the input into a heading, which has '*' in column 1, and the lines up to the next
    // heading, then hands each piece to Sezione. Sections are handled in file order and look up
    // what earlier ones stored, so nodes must come before elements, and patterns before the
    // analyses that name them.
    void Leggi() {
        std::size_t i = 0;
        while (i < righe_.size()) {
            const Riga& r = righe_[i];
            if (Pulito(r.testo).empty()) {
                ++i;
                continue;
            }
            // Only text before the first heading can end here, because a section's body takes in
            // every line up to the next '*'.
            if (r.testo[0] != '*') throw ErroreDati{r.numero, "a line outside any section"};
            std::size_t fine = i + 1;
            while (fine < righe_.size() && (righe_[fine].testo.empty() || righe_[fine].testo[0] != '*')) ++fine;
            const std::vector<Riga> corpo(righe_.begin() + static_cast<long>(i) + 1,
                                          righe_.begin() + static_cast<long>(fine));
            Sezione(r, corpo);
            // Lines after *STOP are not looked at, so they cannot cause a data error.
            if (m_.stop) return;
            i = fine;
        }
        throw ErroreDati{righe_.empty() ? 1 : righe_.back().numero + 1, "the input ends without *STOP"};
    }

private:
    // The copies keep their original line numbers, so errors still point at the right place after
    // blank lines are dropped. StartXX and ElemLoad work on the unfiltered body, where a blank
    // line takes up a position.
    static std::vector<Riga> NonVuote(const std::vector<Riga>& c) {
        std::vector<Riga> out;
        for (const auto& r : c)
            if (!Pulito(r.testo).empty()) out.push_back(r);
        return out;
    }

    // Returns a reference into c, so the vector must live as long as the result is used. A missing
    // line is reported at the section's heading, as there is no line of its own to name.
    static const Riga& Prima(const Riga& testa, const std::vector<Riga>& c, std::size_t k, const char* cosa) {
        if (k >= c.size()) throw ErroreDati{testa.numero, std::string("the section has no ") + cosa + " line"};
        return c[k];
    }

    void Sezione(const Riga& testa, const std::vector<Riga>& corpo) {
        // Only the first 40 columns are compared, trimmed and in upper case, so "*Grav" is
        // accepted.
        const std::string parola = Maiuscolo(Pulito(Campo(testa, 1, 40)));
        if (parola == "*STARTXX") StartXX(testa, corpo);
        else if (parola == "*NODECOORDS") NodeCoords(corpo);
        else if (parola == "*RESTRAINTS") Restraints(corpo);
        else if (parola == "*MASSES") Masses(corpo);
        else if (parola == "*ELEMENTGROUP") ElementGroup(testa, corpo);
        else if (parola == "*RESULTS") Results(corpo);
        else if (parola == "*ELEMLOAD") ElemLoad(testa, corpo);
        else if (parola == "*NODALOAD") NodaLoad(testa, corpo);
        else if (parola == "*ACCNREC" || parola == "*FORCREC") Rec(testa, corpo);
        else if (parola == "*PARAMETERS") Parameters(corpo);
        else if (parola == "*GRAV") Grav(corpo);
        else if (parola == "*STAT") Stat(testa, corpo);
        else if (parola == "*ACCN") Accn(testa, corpo);
        else if (parola == "*FORN") Forn(testa, corpo);
        else if (parola == "*STOP") m_.stop = true;
        else throw ErroreDati{testa.numero, "unknown section '" + parola + "'"};
    }

    void StartXX(const Riga& testa, const std::vector<Riga>& c) {
        const Riga& r = Prima(testa, c, 0, "job");
        // The job name becomes the base name of the three output files, which is why an empty one
        // is refused.
        m_.job = Pulito(Campo(r, 3, 10));
        if (m_.job.empty()) throw ErroreDati{r.numero, "no job name in columns 3-10"};
        m_.titolo = Pulito(Campo(r, 41, 1000));
    }

    void NodeCoords(const std::vector<Riga>& c) {
        for (const auto& r : NonVuote(c)) {
            if (r.testo[0] != 'C') throw ErroreDati{r.numero, "a node line must start with C"};
            Nodo n;
            n.numero = Intero(r, 2, 10, "the node number");
            n.x = Reale(r, 11, 20, "X");
            n.y = Reale(r, 21, 30, "Y");
            // A repeated number would leave two nodes behind one map entry, and the first could no
            // longer be reached. The index stored next is the size before the push, which is the
            // place the node is about to take.
            if (m_.indiceNodo.count(n.numero)) throw ErroreDati{r.numero, "node defined twice"};
            m_.indiceNodo[n.numero] = static_cast<int>(m_.nodi.size());
            m_.nodi.push_back(n);
        }
    }

    void Restraints(const std::vector<Riga>& c) {
        for (const auto& r : NonVuote(c)) {
            if (r.testo[0] != 'S') throw ErroreDati{r.numero, "a restraint line must start with S"};
            auto& n = m_.nodi[static_cast<std::size_t>(m_.IndiceNodo(r, Intero(r, 6, 1000, "the node number")))];
            // Columns 3, 4 and 5 hold one code each for X, Y and rotation, and any value other
            // than 0 fixes that direction. The codes "110" fix X and Y and leave the rotation
            // free. A later line for the same node replaces all three.
            for (int k = 0; k < 3; ++k) n.vincolo[static_cast<std::size_t>(k)] = Intero(r, 3 + k, 3 + k, "a restraint code") != 0;
        }
    }

    void Masses(const std::vector<Riga>& c) {
        for (const auto& r : NonVuote(c)) {
            const std::string codice = Campo(r, 3, 5);
            const double massa = Reale(r, 6, 15, "the mass");
            auto& n = m_.nodi[static_cast<std::size_t>(m_.IndiceNodo(r, Intero(r, 16, 70, "the node number")))];
            // Read to check that the field is a number; the value is dropped.
            Reale(r, 71, 80, "the mass-proportional damping");
            if (codice.size() != 3 || codice.find_first_not_of("01") != std::string::npos)
                throw ErroreDati{r.numero, "bad mass code '" + codice + "'"};
            // Masses add up over the lines, so a node may be listed more than once. Code "110"
            // puts the mass on X and Y; a third digit of 1 is accepted but nothing is stored for
            // rotation.
            if (codice[0] == '1') n.mx += massa;
            if (codice[1] == '1') n.my += massa;
        }
    }

    // Reads the header lines of a group and then its elements. Fields with no effect on this
    // calculation, such as damping, hardening and end zones, are still parsed, so a shifted or
    // malformed line is reported as a data error.
    void ElementGroup(const Riga& testa, const std::vector<Riga>& corpo) {
        const auto c = NonVuote(corpo);
        const Riga& h = Prima(testa, c, 0, "header");
        const std::string tipo = Campo(h, 1, 2);
        Gruppo g;
        if (tipo == "02") g.beam = true;
        else if (tipo == "01") g.beam = false;
        else throw ErroreDati{h.numero, "unknown element type '" + tipo + "'"};
        InteroOpz(h, 10, 10, 0, "the event flag");
        Intero(h, 15, 15, "the P-delta flag");
        Reale(h, 21, 30, "the stiffness-proportional damping");
        Intero(Prima(testa, c, 1, "count"), 1, 5, "the number of stiffness types");
        const Riga& k = Prima(testa, c, 2, "stiffness");
        g.E = Reale(k, 6, 15, "E");
        // Index of the first element line among the non-blank lines: 5 after the header, count,
        // stiffness, end zone and yield lines of a beam group, 3 for bars, which have neither of
        // the last two.
        std::size_t primo;
        if (g.beam) {
            RealeOpz(k, 16, 25, 0, "the hardening ratio");
            g.A = Reale(k, 26, 35, "the area");
            g.I = Reale(k, 36, 45, "the moment of inertia");
            for (int col : {46, 51, 56}) Reale(k, col, col + 4, "a flexural stiffness factor");
            const Riga& z = Prima(testa, c, 3, "end zone");
            for (int col : {6, 16, 26, 36}) Reale(z, col, col + 9, "an end zone length");
            const Riga& y = Prima(testa, c, 4, "yield");
            Intero(y, 6, 10, "the yield surface code");
            g.myPos = Reale(y, 11, 20, "the positive yield moment");
            g.myNeg = Reale(y, 21, 30, "the negative yield moment");
            primo = 5;
        } else {
            Reale(k, 16, 25, "the hardening ratio");
            g.A = Reale(k, 26, 35, "the area");
            Reale(k, 36, 45, "the tension yield force");
            Reale(k, 46, 55, "the compression yield force");
            primo = 3;
        }
        // Groups are numbered by their order in the input, starting at 1. Element loads refer to
        // this number, and Calcolo subtracts 1 from it to reach the entry in gruppi.
        const int numeroGruppo = static_cast<int>(m_.gruppi.size()) + 1;
        for (std::size_t i = primo; i < c.size(); ++i) {
            const Riga& r = c[i];
            Elem e;
            e.gruppo = numeroGruppo;
            e.numero = Intero(r, 1, 5, "the element number");
            // Numbers must run 1, 2, 3 without gaps, so the element at position k of the group has
            // number k + 1. ElemLoad relies on this when it checks a range against the size of the
            // group.
            if (e.numero != static_cast<int>(g.elementi.size()) + 1)
                throw ErroreDati{r.numero, "element " + std::to_string(e.numero) + " out of sequence"};
            e.ni = m_.IndiceNodo(r, Intero(r, 6, 15, "the start node"));
            e.nj = m_.IndiceNodo(r, Intero(r, 16, 25, "the end node"));
            Intero(r, 36, 40, "the stiffness type");
            const auto& a = m_.nodi[static_cast<std::size_t>(e.ni)];
            const auto& b = m_.nodi[static_cast<std::size_t>(e.nj)];
            // Calcolo divides by the length for the direction cosines and the stiffness, so a zero
            // length has to be stopped here.
            if (std::hypot(b.x - a.x, b.y - a.y) <= 0) throw ErroreDati{r.numero, "an element of zero length"};
            // The size before the push is the index the element will have, so this line must come
            // before the push into m_.elementi.
            g.elementi.push_back(static_cast<int>(m_.elementi.size()));
            m_.elementi.push_back(e);
        }
        if (g.elementi.empty()) throw ErroreDati{testa.numero, "a group without elements"};
        m_.gruppi.push_back(std::move(g));
    }

    // These flags matter to the record runs only; the gravity and pushover results write their
    // displacements regardless. Lines that start with E are accepted and have no effect.
    void Results(const std::vector<Riga>& c) {
        for (const auto& r : NonVuote(c)) {
            const std::string t = Campo(r, 1, 3);
            if (t == "NSD") m_.uscitaD = true;
            else if (t == "NSV") m_.uscitaV = true;
            else if (t == "NSA") m_.uscitaA = true;
            else if (r.testo[0] != 'E') throw ErroreDati{r.numero, "unknown output request"};
        }
    }

    // Reads one named pattern made of blocks: a G line with the group and a count n, then n load
    // lines, then n lines that assign a load to a range of elements. The groups must already be
    // known, as their type decides the layout of the load lines.
    void ElemLoad(const Riga& testa, const std::vector<Riga>& c) {
        PatternElem p;
        const Riga& h = Prima(testa, c, 0, "pattern");
        p.nome = Pulito(Campo(h, 1, 40));
        std::size_t i = 1;
        while (i < c.size()) {
            if (Pulito(c[i].testo).empty()) {
                ++i;
                continue;
            }
            const Riga& gr = c[i];
            if (gr.testo[0] != 'G') throw ErroreDati{gr.numero, "a group line must start with G"};
            const int g = Intero(gr, 2, 5, "the group number");
            const int n = Intero(gr, 6, 1000, "the number of loads");
            if (g < 1 || g > static_cast<int>(m_.gruppi.size())) throw ErroreDati{gr.numero, "no such group"};
            if (n < 1 || i + 1 + 2 * static_cast<std::size_t>(n) > c.size())
                throw ErroreDati{gr.numero, "the block is shorter than its count"};
            const bool beam = m_.gruppi[static_cast<std::size_t>(g - 1)].beam;
            std::vector<Forze6> carichi(static_cast<std::size_t>(n));
            for (int k = 0; k < n; ++k) {
                const Riga& r = c[i + 1 + static_cast<std::size_t>(k)];
                if (Intero(r, 1, 5, "the load number") != k + 1) throw ErroreDati{r.numero, "load out of sequence"};
                auto& f = carichi[static_cast<std::size_t>(k)];
                if (beam) {
                    const double scala = Reale(r, 11, 20, "the load scale");
                    // Six values of ten columns each, from 21-30 for q = 0 to 71-80 for q = 5, all
                    // multiplied by the scale of the line.
                    for (int q = 0; q < 6; ++q) f[static_cast<std::size_t>(q)] = scala * Reale(r, 21 + 10 * q, 30 + 10 * q, "a fixed-end force");
                } else {
                    // Bars give four values, X and Y at each end. The table puts them in places 0,
                    // 1, 3 and 4 and leaves the moments at 2 and 5 zero.
                    const int posto[4] = {0, 1, 3, 4};
                    for (int q = 0; q < 4; ++q)
                        f[static_cast<std::size_t>(posto[q])] = Reale(r, 11 + 10 * q, 20 + 10 * q, "a fixed-end force");
                }
            }
            for (int k = 0; k < n; ++k) {
                const Riga& r = c[i + 1 + static_cast<std::size_t>(n + k)];
                const int da = Intero(r, 1, 5, "the first element");
                const int a = Intero(r, 6, 15, "the last element");
                const int carico = Intero(r, 16, 20, "the load number");
                const double scala = Reale(r, 21, 30, "the scale factor");
                if (carico < 1 || carico > n) throw ErroreDati{r.numero, "no such load in the block"};
                const int ne = static_cast<int>(m_.gruppi[static_cast<std::size_t>(g - 1)].elementi.size());
                if (da < 1 || a < da || a > ne) throw ErroreDati{r.numero, "no such element in the group"};
                for (int e = da; e <= a; ++e) {
                    // A missing key is created with six zeros, so several assignments to the same
                    // element add up instead of replacing each other.
                    auto& f = p.forze[{g, e}];
                    for (int q = 0; q < 6; ++q)
                        f[static_cast<std::size_t>(q)] += scala * carichi[static_cast<std::size_t>(carico - 1)][static_cast<std::size_t>(q)];
                }
            }
            // Steps over the G line and both sets of n lines; n = 2 moves on by 5.
            i += 1 + 2 * static_cast<std::size_t>(n);
        }
        m_.patternElem.push_back(std::move(p));
    }

    void NodaLoad(const Riga& testa, const std::vector<Riga>& corpo) {
        const auto c = NonVuote(corpo);
        PatternNodi p;
        p.nome = Pulito(Campo(Prima(testa, c, 0, "pattern"), 1, 40));
        // One entry for each node known at this point, zero where no line names the node.
        // Calcolo::Da reads an entry for every node of the model, so the nodes must all be defined
        // before the nodal loads.
        p.forze.assign(m_.nodi.size(), {0, 0, 0});
        for (std::size_t i = 1; i < c.size(); ++i) {
            const Riga& r = c[i];
            if (r.testo[0] != 'S') throw ErroreDati{r.numero, "a nodal load line must start with S"};
            auto& f = p.forze[static_cast<std::size_t>(m_.IndiceNodo(r, Intero(r, 31, 1000, "the node number")))];
            f[0] += Reale(r, 2, 10, "Fx");
            f[1] += Reale(r, 11, 20, "Fy");
            f[2] += Reale(r, 21, 30, "M");
        }
        m_.patternNodi.push_back(std::move(p));
    }

    // Serves *ACCNREC and *FORCREC alike. The points come from a separate file in the current
    // folder, found in any letter case, with the time in columns 1-15 and the value in 16-30.
    void Rec(const Riga& testa, const std::vector<Riga>& corpo) {
        const auto c = NonVuote(corpo);
        const Riga& a = Prima(testa, c, 0, "record name");
        const Riga& b = Prima(testa, c, 1, "record count");
        Record rec;
        rec.nome = Pulito(Campo(a, 2, 5));
        rec.file = Pulito(Campo(a, 6, 20));
        rec.punti = Intero(b, 1, 5, "the number of points");
        Reale(b, 41, 50, "the time step");
        const auto p = Trova(rec.file);
        if (!p) throw ErroreDati{a.numero, "record file " + rec.file + " not found"};
        const auto righe = LeggiRighe(*p);
        // At least one point is required, because Analizza takes the first and last entries of the
        // table without testing for an empty one. Lines beyond the declared count are ignored.
        if (rec.punti < 1 || static_cast<int>(righe.size()) < rec.punti)
            throw ErroreDati{b.numero, "the record file holds fewer points than declared"};
        for (int k = 0; k < rec.punti; ++k) {
            const Riga& r = righe[static_cast<std::size_t>(k)];
            const auto t = NumeroTesto(Pulito(Campo(r, 1, 15)));
            const auto v = NumeroTesto(Pulito(Campo(r, 16, 30)));
            // The error carries the line of the input that declares the count, since line numbers
            // in the echo refer to the input. The line within the record file goes into the
            // message.
            if (!t || !v) throw ErroreDati{b.numero, "line " + std::to_string(r.numero) + " of " + rec.file + " does not read"};
            rec.tabella.emplace_back(*t, *v);
        }
        m_.record.push_back(std::move(rec));
    }

    void Parameters(const std::vector<Riga>& c) {
        for (const auto& r : NonVuote(c))
            if (Campo(r, 1, 2) == "OU") {
                m_.ouPrimo = InteroOpz(r, 6, 10, 0, "the output code");
                m_.ouPassi = InteroOpz(r, 11, 15, 0, "the output step interval");
                m_.ouTempo = RealeOpz(r, 16, 25, 0, "the output time interval");
            }
    }

    // Adds one load line to the combination. Element pattern scales sit in columns 11-15 and nodal
    // ones in 11-20, so the two cases cannot share their reading.
    void Combina(const Riga& r, Combinazione& cmb) {
        switch (r.testo[0]) {
        case 'E': cmb.elemLoad.emplace_back(Pulito(Campo(r, 7, 10)), Reale(r, 11, 15, "the pattern scale")); break;
        case 'N': cmb.nodaLoad.emplace_back(Pulito(Campo(r, 7, 10)), Reale(r, 11, 20, "the pattern scale")); break;
        case 'I':
            cmb.ax = Reale(r, 11, 20, "the X acceleration");
            cmb.ay = Reale(r, 21, 30, "the Y acceleration");
            break;
        default: throw ErroreDati{r.numero, "unknown load line"};
        }
        // The check goes over the whole list after each line. Earlier names have passed already,
        // so a failure belongs to the line just read. A pattern must therefore be defined before
        // the section that uses it.
        for (const auto& [nome, s] : cmb.elemLoad)
            if (std::none_of(m_.patternElem.begin(), m_.patternElem.end(), [&](const auto& p) { return p.nome == nome; }))
                throw ErroreDati{r.numero, "no element load pattern " + nome};
        for (const auto& [nome, s] : cmb.nodaLoad)
            if (std::none_of(m_.patternNodi.begin(), m_.patternNodi.end(), [&](const auto& p) { return p.nome == nome; }))
                throw ErroreDati{r.numero, "no nodal load pattern " + nome};
    }

    void Grav(const std::vector<Riga>& c) {
        for (const auto& r : NonVuote(c)) Combina(r, m_.grav);
        m_.gravLetta = true;
    }

    // Called first by Stat, Accn and Forn: *GRAV must have been read, and only one analysis is
    // accepted for each input.
    void Analisi_(const Riga& testa, Analisi a) {
        if (!m_.gravLetta) throw ErroreDati{testa.numero, "an analysis before *GRAV"};
        if (m_.analisi != Analisi::Statica) throw ErroreDati{testa.numero, "a second analysis"};
        m_.analisi = a;
    }

    void Stat(const Riga& testa, const std::vector<Riga>& c) {
        Analisi_(testa, Analisi::Stat);
        bool controllo = false;
        for (const auto& r : NonVuote(c)) {
            if (r.testo[0] == 'D') {
                const std::string a = Pulito(Campo(r, 2, 10));
                // The control node may stand in columns 2-10 or, when those are blank, in 11-24.
                // The index is stored, not the node number.
                m_.nodoControllo = m_.IndiceNodo(r, a.empty() ? Intero(r, 11, 24, "the control node")
                                                        : Intero(r, 2, 10, "the control node"));
                m_.direzione = Intero(r, 25, 25, "the direction code");
                if (m_.direzione < 1 || m_.direzione > 3) throw ErroreDati{r.numero, "bad direction code"};
                m_.passo = Reale(r, 26, 35, "the displacement step");
                m_.totale = Reale(r, 36, 45, "the total displacement");
                m_.controlloSpost = controllo = true;
            } else if (r.testo[0] == 'L') {
                m_.passo = Reale(r, 2, 10, "the load step");
                m_.totale = Reale(r, 11, 19, "the total load");
                m_.controlloSpost = false;
                controllo = true;
            } else {
                // Any line that is neither D nor L is taken as a load line of the pattern to be
                // pushed.
                Combina(r, m_.stat);
            }
        }
        if (!controllo) throw ErroreDati{testa.numero, "no control line"};
        // Analizza divides the total by the step to count the steps.
        if (m_.passo == 0) throw ErroreDati{testa.numero, "a zero step"};
    }

    void Accn(const Riga& testa, const std::vector<Riga>& corpo) {
        Analisi_(testa, Analisi::Accn);
        const auto c = NonVuote(corpo);
        const Riga& t = Prima(testa, c, 0, "time");
        m_.tempoTotale = Reale(t, 1, 10, "the total time");
        m_.dt = Reale(t, 21, 30, "the time step");
        for (std::size_t i = 1; i < c.size(); ++i) {
            const Riga& r = c[i];
            const int dir = Intero(r, 1, 5, "the direction");
            // One record name serves both directions, the one on the last line read; the factors
            // for X and Y are kept apart.
            m_.nomeRecord = Pulito(Campo(r, 7, 10));
            const double f = Reale(r, 11, 20, "the direction factor");
            if (dir == 1) m_.fattoreX = f;
            else if (dir == 2) m_.fattoreY = f;
            else throw ErroreDati{r.numero, "bad direction"};
        }
        Tempi(testa);
    }

    void Forn(const Riga& testa, const std::vector<Riga>& corpo) {
        Analisi_(testa, Analisi::Forn);
        const auto c = NonVuote(corpo);
        const Riga& t = Prima(testa, c, 0, "time");
        m_.tempoTotale = Reale(t, 1, 10, "the total time");
        m_.dt = Reale(t, 21, 30, "the time step");
        m_.forzaDinamica.assign(3 * m_.nodi.size(), 0);
        for (std::size_t i = 1; i < c.size(); ++i) {
            const Riga& r = c[i];
            if (r.testo[0] == 'R') {
                m_.nomeRecord = Pulito(Campo(r, 7, 10));
                m_.scalaRecord = Reale(r, 11, 20, "the record scale");
                // The time scale is only checked to be a number; the record keeps the times of its
                // file.
                Reale(r, 21, 30, "the time scale");
            } else if (r.testo[0] == 'D') {
                const int j = Intero(r, 5, 10, "the component");
                if (j < 1 || j > 3) throw ErroreDati{r.numero, "bad component"};
                const double v = Reale(r, 11, 20, "the force");
                const int n = m_.IndiceNodo(r, Intero(r, 21, 1000, "the node number"));
                // Component 1 at node index 2 goes to entry 6. Repeated lines for the same
                // component add up.
                m_.forzaDinamica[static_cast<std::size_t>(3 * n + j - 1)] += v;
            } else {
                throw ErroreDati{r.numero, "unknown line"};
            }
        }
        Tempi(testa);
    }

    // Runs once the section has been read. It guarantees a positive step, used later as a divisor,
    // and an existing record, so the search in Analizza ends with a valid pointer.
    void Tempi(const Riga& testa) {
        if (m_.dt <= 0 || m_.tempoTotale <= 0) throw ErroreDati{testa.numero, "bad times"};
        if (std::none_of(m_.record.begin(), m_.record.end(), [&](const Record& r) { return r.nome == m_.nomeRecord; }))
            throw ErroreDati{testa.numero, "no record " + m_.nomeRecord};
    }

    std::vector<Riga> righe_;
    Modello& m_;
};

// ---------------------------------------------------------------- analysis

struct ErroreAnalisi {
    std::string motivo;
};

// One state of the structure. Displacements are in global axes, while element forces are in the
// element's own axes. Risolvi returns linear results, so Somma can combine two states into a
// third.
struct Stato {
    std::vector<double> u;          // 3 per node
    std::vector<Forze6> forze;      // local N1, V1, M1, N2, V2, M2 per element
    std::vector<std::array<double, 3>> cerniere; // current, positive, negative plastic rotation per end (i, j)
    std::vector<std::array<double, 3>> cerniereJ;
};

// Linear elastic solver. The constructor assembles and factors the stiffness once, and every later
// call of Risolvi reuses the factors for a new load. The model is held by reference and must
// outlive the object.
class Calcolo {
public:
    explicit Calcolo(const Modello& m) : m_(m), n_(3 * m.nodi.size()) {
        // Fixed directions keep -1, free ones get consecutive equation numbers. A fully fixed node
        // followed by a free one gives -1, -1, -1, 0, 1, 2. The numbering must be complete before
        // Assembla, which sizes its matrix from it.
        numero_.assign(n_, -1);
        for (std::size_t i = 0; i < m.nodi.size(); ++i)
            for (std::size_t k = 0; k < 3; ++k)
                if (!m.nodi[i].vincolo[k]) numero_[3 * i + k] = nLiberi_++;
        Assembla();
    }

    // Loads and fixed-end forces of a combination.
    struct Carichi {
        std::vector<double> P;
        std::vector<Forze6> fef;
    };

    // Adds up the patterns by name, each times its scale. Nodal loads go to P in global axes; span
    // loads stay with their elements, because Risolvi needs them twice, as loads and again in the
    // end forces.
    Carichi Da(const Combinazione& c) const {
        Carichi k{std::vector<double>(n_, 0), std::vector<Forze6>(m_.elementi.size(), Forze6{})};
        for (const auto& [nome, s] : c.nodaLoad)
            for (const auto& p : m_.patternNodi)
                if (p.nome == nome)
                    for (std::size_t i = 0; i < m_.nodi.size(); ++i)
                        for (std::size_t q = 0; q < 3; ++q) k.P[3 * i + q] += s * p.forze[i][q];
        for (const auto& [nome, s] : c.elemLoad)
            for (const auto& p : m_.patternElem)
                if (p.nome == nome)
                    for (std::size_t e = 0; e < m_.elementi.size(); ++e) {
                        const auto it = p.forze.find({m_.elementi[e].gruppo, m_.elementi[e].numero});
                        if (it == p.forze.end()) continue;
                        for (std::size_t q = 0; q < 6; ++q) k.fef[e][q] += s * it->second[q];
                    }
        // The masses act with the sign of the given acceleration. The inertia loads of a record
        // run carry the opposite sign and are built in Analizza.
        for (std::size_t i = 0; i < m_.nodi.size(); ++i) {
            k.P[3 * i] += m_.nodi[i].mx * c.ax;
            k.P[3 * i + 1] += m_.nodi[i].my * c.ay;
        }
        return k;
    }

    Carichi Nodali(const std::vector<double>& P) const {
        return Carichi{P, std::vector<Forze6>(m_.elementi.size(), Forze6{})};
    }

    Stato Risolvi(const Carichi& c) const {
        // A copy, because the equivalent loads are added to it. The loads then go through the
        // factored system for the free directions, and the displacements found give the element
        // end forces.
        std::vector<double> P = c.P;
        // Span loads enter as equivalent nodal loads, the fixed-end forces negated.
        for (std::size_t e = 0; e < m_.elementi.size(); ++e) {
            const auto g = Gdl(e);
            for (std::size_t q = 0; q < 6; ++q) P[g[q]] -= c.fef[e][q];
        }
        std::vector<double> b(nLiberi_, 0);
        for (std::size_t d = 0; d < n_; ++d)
            if (numero_[d] >= 0) b[static_cast<std::size_t>(numero_[d])] = P[d];
        // The swaps must be applied in the same order in which Assembla made them, and before the
        // elimination. The forward pass needs no division, as the lower factor has ones on its
        // diagonal.
        for (std::size_t r = 0; r < nLiberi_; ++r) std::swap(b[r], b[perm_[r]]);
        for (std::size_t r = 0; r < nLiberi_; ++r)
            for (std::size_t k = 0; k < r; ++k) b[r] -= lu_[r * nLiberi_ + k] * b[k];
        // The form "r-- > 0" counts down to 0 with an unsigned index, which could never become
        // negative.
        for (std::size_t r = nLiberi_; r-- > 0;) {
            for (std::size_t k = r + 1; k < nLiberi_; ++k) b[r] -= lu_[r * nLiberi_ + k] * b[k];
            b[r] /= lu_[r * nLiberi_ + r];
        }
        Stato s;
        s.u.assign(n_, 0);
        for (std::size_t d = 0; d < n_; ++d)
            if (numero_[d] >= 0) s.u[d] = b[static_cast<std::size_t>(numero_[d])];
        s.forze.resize(m_.elementi.size());
        for (std::size_t e = 0; e < m_.elementi.size(); ++e) {
            // The displacements and the fixed-end forces are both turned into the element's own
            // axes. The end force is then stiffness times displacement plus the fixed-end force,
            // so an element whose ends do not move shows exactly its fixed-end forces.
            const auto g = Gdl(e);
            const auto R = Rotazione(e);
            double ul[6], fl[6];
            for (std::size_t q = 0; q < 6; ++q) {
                ul[q] = 0;
                fl[q] = 0;
                for (std::size_t r = 0; r < 6; ++r) {
                    ul[q] += R[q][r] * s.u[g[r]];
                    fl[q] += R[q][r] * c.fef[e][r];
                }
            }
            const auto K = Locale(e);
            for (std::size_t q = 0; q < 6; ++q) {
                s.forze[e][q] = fl[q];
                for (std::size_t r = 0; r < 6; ++r) s.forze[e][q] += K[q][r] * ul[r];
            }
        }
        s.cerniere.assign(m_.elementi.size(), {0, 0, 0});
        s.cerniereJ.assign(m_.elementi.size(), {0, 0, 0});
        return s;
    }

    // Directions count from 1 as in the input: node index 2 with direction 1 gives 6.
    std::size_t Dof(int nodo, int direzione) const { return 3 * static_cast<std::size_t>(nodo) + static_cast<std::size_t>(direzione - 1); }
    bool Libero(std::size_t d) const { return numero_[d] >= 0; }

private:
    using M6 = std::array<std::array<double, 6>, 6>;

    std::array<std::size_t, 6> Gdl(std::size_t e) const {
        const auto& el = m_.elementi[e];
        const auto i = 3 * static_cast<std::size_t>(el.ni), j = 3 * static_cast<std::size_t>(el.nj);
        return {i, i + 1, i + 2, j, j + 1, j + 2};
    }

    // Returns the length and, through c and s, the cosine and sine of the axis from node i to node
    // j. It relies on ElementGroup having refused elements of zero length.
    double Lunghezza(std::size_t e, double& c, double& s) const {
        const auto& a = m_.nodi[static_cast<std::size_t>(m_.elementi[e].ni)];
        const auto& b = m_.nodi[static_cast<std::size_t>(m_.elementi[e].nj)];
        const double L = std::hypot(b.x - a.x, b.y - a.y);
        c = (b.x - a.x) / L;
        s = (b.y - a.y) / L;
        return L;
    }

    // Local = R * global.
    M6 Rotazione(std::size_t e) const {
        double c, s;
        Lunghezza(e, c, s);
        M6 R{};
        // Two equal blocks, at 0 for end i and at 3 for end j. The moment is the same in both sets
        // of axes, hence the 1.
        for (std::size_t b = 0; b < 6; b += 3) {
            R[b][b] = c;
            R[b][b + 1] = s;
            R[b + 1][b] = -s;
            R[b + 1][b + 1] = c;
            R[b + 2][b + 2] = 1;
        }
        return R;
    }

    // Stiffness in the order axial, transverse, rotation at i, then the same at j. With E * I =
    // 1000 and L = 2, a and b are both 1500, c4 is 2000 and c2 is 1000.
    M6 Locale(std::size_t e) const {
        double c, s;
        const double L = Lunghezza(e, c, s);
        const auto& g = m_.gruppi[static_cast<std::size_t>(m_.elementi[e].gruppo - 1)];
        M6 K{};
        const double ea = g.E * g.A / L;
        K[0][0] = K[3][3] = ea;
        K[0][3] = K[3][0] = -ea;
        // A bar resists axial force only. A node joined by bars alone therefore needs its rotation
        // fixed, otherwise its equation is zero and Assembla reports an unstable structure.
        if (!g.beam) return K;
        const double ei = g.E * g.I;
        const double a = 12 * ei / (L * L * L), b = 6 * ei / (L * L), c4 = 4 * ei / L, c2 = 2 * ei / L;
        const double v[4][4] = {{a, b, -a, b}, {b, c4, -b, c2}, {-a, -b, a, -b}, {b, c2, -b, c4}};
        const std::size_t idx[4] = {1, 2, 4, 5};
        for (int r = 0; r < 4; ++r)
            for (int q = 0; q < 4; ++q) K[idx[r]][idx[q]] = v[r][q];
        return K;
    }

    // Turns each element's stiffness into global axes (transpose of R times k times R), adds the
    // parts that belong to free directions, and factors the sum in place. Both factors end up in
    // lu_.
    void Assembla() {
        std::vector<double> K(nLiberi_ * nLiberi_, 0);
        for (std::size_t e = 0; e < m_.elementi.size(); ++e) {
            const auto R = Rotazione(e);
            const auto k = Locale(e);
            M6 kg{};
            for (std::size_t a = 0; a < 6; ++a)
                for (std::size_t b = 0; b < 6; ++b)
                    for (std::size_t p = 0; p < 6; ++p)
                        for (std::size_t q = 0; q < 6; ++q) kg[a][b] += R[p][a] * k[p][q] * R[q][b];
            const auto g = Gdl(e);
            for (std::size_t a = 0; a < 6; ++a)
                for (std::size_t b = 0; b < 6; ++b) {
                    // A row or column of a fixed direction is left out. Supports do not move, so
                    // they add nothing to the equations.
                    const long ra = numero_[g[a]], rb = numero_[g[b]];
                    if (ra >= 0 && rb >= 0) K[static_cast<std::size_t>(ra) * nLiberi_ + static_cast<std::size_t>(rb)] += kg[a][b];
                }
        }
        // The largest diagonal term serves as the yardstick for a vanishing pivot, so the test
        // does not depend on the units. With 2e8 on the diagonal, a pivot of 2e-4 or less counts
        // as unstable.
        double scala = 0;
        for (std::size_t r = 0; r < nLiberi_; ++r) scala = std::max(scala, std::abs(K[r * nLiberi_ + r]));
        // LU with partial pivoting; the row swaps are kept for the solves.
        perm_.resize(nLiberi_);
        for (std::size_t c = 0; c < nLiberi_; ++c) {
            std::size_t p = c;
            for (std::size_t r = c + 1; r < nLiberi_; ++r)
                if (std::abs(K[r * nLiberi_ + c]) > std::abs(K[p * nLiberi_ + c])) p = r;
            if (std::abs(K[p * nLiberi_ + c]) <= 1e-12 * scala || scala == 0)
                throw ErroreAnalisi{"the structure is unstable"};
            perm_[c] = p;
            // The whole row is swapped, including the factors already stored to the left of the
            // diagonal. That is what allows Risolvi to apply all the swaps before it eliminates.
            if (p != c)
                for (std::size_t q = 0; q < nLiberi_; ++q) std::swap(K[c * nLiberi_ + q], K[p * nLiberi_ + q]);
            for (std::size_t r = c + 1; r < nLiberi_; ++r) {
                const double f = K[r * nLiberi_ + c] / K[c * nLiberi_ + c];
                // The factor is kept in the place that elimination would turn to zero, so one
                // matrix holds both triangles.
                K[r * nLiberi_ + c] = f;
                for (std::size_t q = c + 1; q < nLiberi_; ++q) K[r * nLiberi_ + q] -= f * K[c * nLiberi_ + q];
            }
        }
        lu_ = std::move(K);
    }

    const Modello& m_;
    std::size_t n_, nLiberi_ = 0;
    std::vector<long> numero_;
    std::vector<double> lu_;
    std::vector<std::size_t> perm_;
};

// Combines displacements and forces as fa * a + fb * b. The hinge rotations are copied from a
// without scaling. Both states must belong to the same model, as the sizes are taken from a. With
// fa = 0 only b counts.
Stato Somma(const Stato& a, double fa, const Stato& b, double fb) {
    Stato s = a;
    for (std::size_t d = 0; d < s.u.size(); ++d) s.u[d] = fa * a.u[d] + fb * b.u[d];
    for (std::size_t e = 0; e < s.forze.size(); ++e)
        for (std::size_t q = 0; q < 6; ++q) s.forze[e][q] = fa * a.forze[e][q] + fb * b.forze[e][q];
    return s;
}

// ---------------------------------------------------------------- output

std::string E13(double v) {
    if (v == 0) v = 0; // no "-0"
    char b[32];
    std::snprintf(b, sizeof b, "%13.5E", v);
    return b;
}

std::string I(int v, int larghezza) {
    char b[32];
    std::snprintf(b, sizeof b, "%*d", larghezza, v);
    return b;
}

// The time or load factor in 10 columns, with as many decimals as fit.
std::string Fattore(double v) {
    if (v == 0) v = 0;
    char b[48];
    // Tries 7 decimals down to 1 and takes the first text of at most 10 characters. 12.5 gives
    // "12.5000000", 123.45 loses one decimal and gives "123.450000", and 123456789 fits with none,
    // so it falls through to the exponent form.
    for (int d = 7; d >= 1; --d) {
        std::snprintf(b, sizeof b, "%10.*f", d, v);
        if (std::strlen(b) <= 10) return b;
    }
    std::snprintf(b, sizeof b, "%10.3E", v);
    return b;
}

class Linea {
public:
    // Pads with blanks up to the 1-based column and appends the text there. When the line already
    // reaches past that column, the text follows directly and is shifted, so calls must go from
    // left to right with texts that fit.
    Linea& A(int colonna, const std::string& t) {
        if (static_cast<int>(s_.size()) < colonna - 1) s_.resize(static_cast<std::size_t>(colonna - 1), ' ');
        s_ += t;
        return *this;
    }
    const std::string& Testo() const { return s_; }

private:
    std::string s_;
};

// The step number and its time or load factor, for the columns that an element line has only when
// a step is given.
struct Passo {
    int numero = 0;
    double valore = 0;
};

// Collects the lines of the user output in memory. The order of the calls is the order in the
// file, and nothing reaches the disk before main writes it.
class Uscita {
public:
    explicit Uscita(const Modello& m) : m_(m) {}

    void Titolo(const std::string& t) { righe_.push_back("  " + t); }
    void Marcatore(const std::string& chiave, const std::string& titolo) {
        righe_.push_back("  AnalTitl " + chiave + "  " + titolo);
    }

    // One line per node in input order, with X, Y and rotation. The same form serves
    // displacements, velocities and accelerations, so their order within a step is all that tells
    // them apart.
    void Nodi(const std::vector<double>& v) {
        for (std::size_t i = 0; i < m_.nodi.size(); ++i)
            righe_.push_back(Linea()
                                 .A(1, I(m_.nodi[i].numero, 5))
                                 .A(43, E13(v[3 * i]))
                                 .A(58, E13(v[3 * i + 1]))
                                 .A(73, E13(v[3 * i + 2]))
                                 .Testo());
    }

    // Element lines, last group and last element first.
    void Elementi(const Stato& s, const std::optional<Passo>& passo) {
        // The unsigned indices are lowered inside the test, so both loops end after 0 without
        // wrapping round.
        for (std::size_t gg = m_.gruppi.size(); gg-- > 0;) {
            const auto& g = m_.gruppi[gg];
            for (std::size_t k = g.elementi.size(); k-- > 0;) {
                const auto e = static_cast<std::size_t>(g.elementi[k]);
                const auto& el = m_.elementi[e];
                const auto& f = s.forze[e];
                Linea l;
                l.A(1, g.beam ? "  ET2" : "  ET1").A(13, I(el.gruppo, 3)).A(18, I(el.numero, 3));
                if (passo) l.A(21, I(passo->numero, 5)).A(26, Fattore(passo->valore));
                if (g.beam) {
                    const auto& ci = s.cerniere[e];
                    const auto& cj = s.cerniereJ[e];
                    // Each end is written as moment, shear, axial force, the reverse of the
                    // storage order: places 2, 1, 0 for end i and 5, 4, 3 for end j.
                    l.A(46, E13(f[2])).A(61, E13(f[1])).A(76, E13(f[0]));
                    l.A(91, E13(ci[0])).A(106, E13(ci[1])).A(121, E13(ci[2]));
                    l.A(144, E13(f[5])).A(159, E13(f[4])).A(174, E13(f[3]));
                    l.A(189, E13(cj[0])).A(204, E13(cj[1])).A(219, E13(cj[2]));
                } else {
                    // Tension positive.
                    l.A(43, E13(f[3])).A(88, E13(0)).A(103, E13(0));
                }
                righe_.push_back(l.Testo());
            }
        }
    }

    const std::vector<std::string>& Righe() const { return righe_; }

private:
    const Modello& m_;
    std::vector<std::string> righe_;
};

struct Risultato {
    std::vector<std::string> usr, slo;
};

// The hinge of a pushover: where and at which load factor.
struct Snervamento {
    // While false, no beam end can reach its yield moment and the pushover stays elastic
    // throughout. The field segno is the sign of the moment at which the hinge forms.
    bool trovato = false;
    double lambda = 0;
    std::size_t elemento = 0;
    bool estremoJ = false;
    double segno = 1;
};

// Finds the smallest load factor at which a beam end moment, gravity plus factor times pattern,
// meets the limit of its group. The factors it finds are zero or positive. A moment that the
// pattern does not change is passed over, unless gravity alone has reached the limit.
Snervamento PrimoSnervamento(const Modello& m, const Stato& g, const Stato& u1) {
    Snervamento s;
    for (std::size_t e = 0; e < m.elementi.size(); ++e) {
        const auto& gr = m.gruppi[static_cast<std::size_t>(m.elementi[e].gruppo - 1)];
        if (!gr.beam) continue;
        for (int fine = 0; fine < 2; ++fine) {
            const std::size_t q = fine ? 5 : 2;
            const double mg = g.forze[e][q], m1 = u1.forze[e][q];
            double lambda;
            // An end at or beyond its limit under gravity yields at factor 0. Otherwise the sign
            // of m1 picks the limit: with mg = 20, m1 = 40 and a limit of 100 the factor is 2;
            // with m1 = -40 and a limit of -100 it is 3.
            if (mg >= gr.myPos || mg <= gr.myNeg) lambda = 0;
            else if (m1 > 0) lambda = (gr.myPos - mg) / m1;
            else if (m1 < 0) lambda = (gr.myNeg - mg) / m1;
            else continue;
            // The strict comparison keeps the first end found when two yield together: the lower
            // element index, and end i before end j.
            if (!s.trovato || lambda < s.lambda) {
                s = {true, lambda, e, fine == 1, (mg + (m1 != 0 ? lambda * m1 : 0)) >= 0 ? 1.0 : -1.0};
            }
        }
    }
    return s;
}

// Solves the gravity state first and writes it for every analysis, then adds multiples of one
// further solution, for the pattern or for the unit record value. The stiffness is thus factored
// once, however many steps follow.
Risultato Analizza(const Modello& m) {
    Calcolo calc(m);
    const Stato grav = calc.Risolvi(calc.Da(m.grav));
    Uscita u(m);
    Risultato r;
    r.slo.push_back("  Energy balance (stand-in): step, time or load factor, external work");
    u.Titolo(m.titolo);
    u.Nodi(grav.u);
    if (m.analisi == Analisi::Statica) {
        u.Elementi(grav, std::nullopt);
        r.usr = u.Righe();
        r.slo.push_back(I(0, 5) + Fattore(0) + E13(0));
        return r;
    }
    u.Elementi(grav, Passo{0, 0});

    if (m.analisi == Analisi::Stat) {
        u.Marcatore("STAT", "Analisi Statica");
        const Stato uno = calc.Risolvi(calc.Da(m.stat));
        // Rounded to the nearest whole number, so that a quotient such as 9.9999999 still gives 10
        // steps. The signs of total and step do not matter for the count.
        const int passi = static_cast<int>(std::llround(std::abs(m.totale / m.passo)));
        const int ogni = m.ouPrimo > 0 ? m.ouPrimo : 1;
        if (passi < 1 || passi > 100000) throw ErroreAnalisi{"bad number of steps"};
        std::size_t dc = 0;
        double u1c = 1, ugc = 0;
        Snervamento sn;
        if (m.controlloSpost) {
            dc = calc.Dof(m.nodoControllo, m.direzione);
            u1c = uno.u[dc];
            ugc = grav.u[dc];
            // A control direction that is fixed, or that the pattern does not move, leaves no load
            // factor that could reach the target, and the division by u1c below would fail.
            if (!calc.Libero(dc) || std::abs(u1c) < 1e-300)
                throw ErroreAnalisi{"the control displacement does not move under the pattern"};
            sn = PrimoSnervamento(m, grav, uno);
        }
        for (int k = 1; k <= passi; ++k) {
            Stato s;
            double lambda;
            if (!m.controlloSpost) {
                lambda = k * m.passo;
                s = Somma(grav, 1, uno, lambda);
            } else {
                // The target displacement is counted from the gravity state, not from zero. With
                // u1c = 0.002 and a step of 0.01, step 3 gives a load factor of 15.
                const double d = ugc + k * m.passo;
                lambda = (d - ugc) / u1c;
                if (!sn.trovato || lambda <= sn.lambda) {
                    s = Somma(grav, 1, uno, lambda);
                } else {
                    // From here on the factor and the element forces stay as they were at yield.
                    // Only the displacements and the hinge rotation grow with the step.
                    lambda = sn.lambda;
                    s = Somma(grav, 1, uno, lambda);
                    const double dy = ugc + lambda * u1c;
                    const double dd = d - dy;
                    const auto& el = m.elementi[sn.elemento];
                    const int h = sn.estremoJ ? el.nj : el.ni;
                    const auto& nh = m.nodi[static_cast<std::size_t>(h)];
                    const auto& nc = m.nodi[static_cast<std::size_t>(m.nodoControllo)];
                    const double L = std::hypot(nc.x - nh.x, nc.y - nh.y);
                    // Movement of the control direction for a unit rotation about the hinge's
                    // node: minus the height difference for X, the horizontal distance for Y, and
                    // 1 for the rotation itself. Dividing dd by it gives the rotation that brings
                    // the control node to its target.
                    const double braccio = m.direzione == 1 ? -(nc.y - nh.y) : m.direzione == 2 ? nc.x - nh.x : 1.0;
                    if (std::abs(braccio) > 1e-12) {
                        // A rigid rotation about the hinge's node.
                        const double phi = dd / braccio;
                        for (std::size_t i = 0; i < m.nodi.size(); ++i) {
                            // The hinge's own node stays where it is: the rotation takes place in
                            // the beam end beside it, so even its rotation must not grow. Fixed
                            // directions of the other nodes are left alone as well.
                            if (static_cast<int>(i) == h) continue;
                            const double du[3] = {-phi * (m.nodi[i].y - nh.y), phi * (m.nodi[i].x - nh.x), phi};
                            for (std::size_t q = 0; q < 3; ++q)
                                if (calc.Libero(3 * i + q)) s.u[3 * i + q] += du[q];
                        }
                    } else {
                        // No rotation about the hinge moves the control direction here, for
                        // example with a node level with the hinge and pushed along X. The elastic
                        // shape is scaled instead, and it still moves the control direction by
                        // exactly dd.
                        for (std::size_t q = 0; q < s.u.size(); ++q) s.u[q] += dd / u1c * uno.u[q];
                    }
                    // With dd = 0.03 and L = 3 the rotation is 0.01, given the sign of the yield
                    // moment. When the control node is the hinge's own node, L is 0 and 1 is used
                    // in its place.
                    const double theta = sn.segno * std::abs(dd) / (L > 0 ? L : 1.0);
                    auto& c = sn.estremoJ ? s.cerniereJ[sn.elemento] : s.cerniere[sn.elemento];
                    c = {theta, theta > 0 ? theta : 0.0, theta < 0 ? theta : 0.0};
                }
            }
            // The last step is written even when it is not a multiple of the interval: 10 steps
            // with an interval of 4 give 4, 8 and 10.
            if (k % ogni != 0 && k != passi) continue;
            u.Nodi(s.u);
            u.Elementi(s, Passo{k, lambda});
            r.slo.push_back(I(k, 5) + Fattore(lambda) + E13(0));
        }
        r.usr = u.Righe();
        return r;
    }

    // Quasi-static response to a record.
    const bool accn = m.analisi == Analisi::Accn;
    u.Marcatore(accn ? "ACCN" : "FORN", accn ? "New Ground Acceleration Analysis" : "New Dynamic Force Analysis");
    // Never null after the loop, because Tempi has checked that the name exists. If several
    // records share the name, the last one is used.
    const Record* rec = nullptr;
    for (const auto& x : m.record)
        if (x.nome == m.nomeRecord) rec = &x;
    std::vector<double> P(3 * m.nodi.size(), 0);
    if (accn) {
        for (std::size_t i = 0; i < m.nodi.size(); ++i) {
            // Inertia loads for a ground acceleration of 1, against its direction; the loop below
            // scales their response by the record value.
            P[3 * i] = -m.nodi[i].mx * m.fattoreX;
            P[3 * i + 1] = -m.nodi[i].my * m.fattoreY;
        }
    } else {
        for (std::size_t d = 0; d < P.size(); ++d) P[d] = m.scalaRecord * m.forzaDinamica[d];
    }
    const Stato zero = calc.Risolvi(calc.Nodali(P));
    // An interval in steps goes before one in time, and without either each time step is written.
    // With dt = 0.01, an interval of 5 steps and a total time of 10, the interval is 0.05 and
    // there are 200 output steps.
    double intervallo = m.dt;
    if (m.ouPassi > 0) intervallo = m.ouPassi * m.dt;
    else if (m.ouTempo > 0) intervallo = m.ouTempo;
    const long uscite = std::lround(m.tempoTotale / intervallo);
    if (uscite < 1 || uscite > 100000) throw ErroreAnalisi{"bad number of output steps"};
    const auto f = [&](double t) { return rec->Valore(t); };
    const double h = m.dt;
    const double inizio = rec->tabella.front().first, fine = rec->tabella.back().first;
    for (long k = 1; k <= uscite + (accn ? 1 : 0); ++k) {
        const double t = static_cast<double>(k) * intervallo;
        const double v = f(t);
        // Differences within the record only: one-sided at its ends.
        const double a = std::max(t - h, inizio), b = std::min(t + h, fine);
        // Once t lies a full step or more past the end of the record, b is no longer above a and
        // the velocity is zero.
        const double dv = b > a ? (f(b) - f(a)) / (b - a) : 0;
        // The second difference needs a neighbour on both sides within the record. Without this
        // condition the drop to zero outside the table would show up as a large false
        // acceleration.
        const double d2v = t - h >= inizio && t + h <= fine ? (f(t + h) - 2 * v + f(t - h)) / (h * h) : 0;
        const Stato s = Somma(grav, 1, zero, v);
        if (m.uscitaD) u.Nodi(s.u);
        // The factor 0 removes the gravity state, which is constant in time and has no velocity or
        // acceleration.
        if (m.uscitaV) u.Nodi(Somma(grav, 0, zero, dv).u);
        if (m.uscitaA) u.Nodi(Somma(grav, 0, zero, d2v).u);
        u.Elementi(s, Passo{static_cast<int>(k), t});
        r.slo.push_back(I(static_cast<int>(k), 5) + Fattore(t) + E13(0));
    }
    r.usr = u.Righe();
    return r;
}

// ---------------------------------------------------------------- files

bool Scrivi(const std::string& nome, const std::vector<std::string>& righe) {
    // Binary mode keeps the line ends as a single newline on every platform, and an existing file
    // is replaced.
    std::ofstream f(nome, std::ios::binary | std::ios::trunc);
    for (const auto& r : righe) f << r << '\n';
    return static_cast<bool>(f);
}

struct Modi {
    bool noecho = false, nousr = false, truncate = false, crash = false, fail = false;
    int slow = 0;
};

// Reads the failure modes from the environment; an unset variable means a normal run. Blanks
// around the commas are allowed, unknown words are ignored, and a delay that is not a number
// counts as 0.
Modi LeggiModi() {
    Modi m;
    const char* v = std::getenv("BRUMAK_STANDIN");
    if (!v) return m;
    std::stringstream ss(v);
    std::string t;
    while (std::getline(ss, t, ',')) {
        t = Pulito(t);
        if (t == "noecho") m.noecho = true;
        else if (t == "nousr") m.nousr = true;
        else if (t == "truncate") m.truncate = true;
        else if (t == "crash") m.crash = true;
        else if (t == "fail") m.fail = true;
        else if (t.rfind("slow=", 0) == 0) m.slow = std::atoi(t.c_str() + 5);
    }
    return m;
}

// The job name from the *STARTXX line, for an echo written before the whole
// input reads.
std::string JobProvvisorio(const std::vector<Riga>& righe) {
    // Works on the raw lines because the reading may have failed before the job name was stored.
    // The bound i + 1 leaves out a heading on the last line, which has no job line after it.
    for (std::size_t i = 0; i + 1 < righe.size(); ++i)
        if (Maiuscolo(Pulito(righe[i].testo)) == "*STARTXX") {
            const std::string j = Pulito(Campo(righe[i + 1], 3, 10));
            if (!j.empty()) return j;
        }
    return "DRAIN";
}

} // namespace

int main() {
    const Modi modi = LeggiModi();
    // The delay comes before the other failures, so "slow" can be combined with "crash" or "fail"
    // to make them happen late.
    if (modi.slow > 0) std::this_thread::sleep_for(std::chrono::seconds(modi.slow));
    if (modi.crash) std::abort();
    if (modi.fail) {
        std::fprintf(stderr, "d2dx-standin: failing on request\n");
        return 1;
    }

    const auto input = Trova("DRAIN.INP");
    if (!input) {
        std::fprintf(stderr, "d2dx-standin: no DRAIN.INP in %s\n", fs::current_path().string().c_str());
        return 1;
    }
    const std::vector<Riga> righe = LeggiRighe(*input);
    std::vector<std::string> eco{"  Stand-in frame solver: echo of the input", ""};
    // The echo is built from the raw lines before they are parsed, so it shows the full input even
    // when the reading stops at an early line.
    for (const auto& r : righe) eco.push_back(I(r.numero, 6) + " | " + r.testo);
    eco.emplace_back("");

    Modello m;
    try {
        Lettore(righe, m).Leggi();
    } catch (const ErroreDati& e) {
        eco.push_back(" *** DATA ERROR at input line " + std::to_string(e.riga) + ": " + e.motivo);
        // Uses the provisional name, as m.job may still be empty at this point. The test for
        // "noecho" is needed on each of the three ways out that write an echo.
        if (!modi.noecho) Scrivi(JobProvvisorio(righe) + ".ECH", eco);
        return 1;
    }

    Risultato r;
    try {
        r = Analizza(m);
    } catch (const ErroreAnalisi& e) {
        eco.push_back(" No data errors found");
        eco.push_back(" *** ANALYSIS STOPPED: " + e.motivo);
        if (!modi.noecho) Scrivi(m.job + ".ECH", eco);
        return 1;
    }
    eco.push_back(" No data errors found");
    if (!modi.noecho) Scrivi(m.job + ".ECH", eco);
    Scrivi(m.job + ".slo", r.slo);
    // The line is removed from memory before the file is written, so the output ends cleanly after
    // a full line. Its last line is an element line, so the final step block comes out one element
    // short.
    if (modi.truncate && !r.usr.empty()) r.usr.pop_back();
    if (!modi.nousr) Scrivi(m.job + ".usr", r.usr);
    return 0;
}
