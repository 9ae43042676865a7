#include "solver/SecondoFilo.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace brumak {

namespace {

inline void Pausa() { __builtin_ia32_pause(); }

// Spinning before sleeping: a solve offers its halves a few hundred
// microseconds apart, and waking a sleeping thread costs tens of them. The
// spin stays below the time of one solve of a large model (about 1.7 ms):
// between solves the thread sleeps rather than take a processor that the
// caller, or another program, could use.
constexpr auto AttesaAttiva = std::chrono::microseconds(400);

// Spins while continua(value of stato) holds, for at most AttesaAttiva; the
// value last seen.
template <class P>
int AttendiAttivamente(const std::atomic<int>& stato, P continua) {
    int s = stato.load(std::memory_order_acquire);
    if (!continua(s)) return s;
    const auto fine = std::chrono::steady_clock::now() + AttesaAttiva;
    for (int giri = 1;; ++giri) {
        Pausa();
        s = stato.load(std::memory_order_acquire);
        if (!continua(s)) return s;
        if (giri % 64 == 0 && std::chrono::steady_clock::now() > fine) return s;
    }
}

namespace fs = std::filesystem;

std::optional<std::string> LeggiFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The text's words, split at blanks and line ends.
std::vector<std::string_view> Parole(std::string_view t) {
    std::vector<std::string_view> p;
    std::size_t i = 0;
    for (;;) {
        i = t.find_first_not_of(" \t\r\n", i);
        if (i == std::string_view::npos) return p;
        const std::size_t fine = std::min(t.find_first_of(" \t\r\n", i), t.size());
        p.push_back(t.substr(i, fine - i));
        i = fine;
    }
}

// The whole word as an integer, nothing else.
std::optional<long long> Intero(std::string_view t) {
    long long v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<double> Rapporto(std::optional<long long> quota, std::optional<long long> periodo) {
    if (!quota || !periodo || *quota <= 0 || *periodo <= 0) return std::nullopt;
    return static_cast<double>(*quota) / static_cast<double>(*periodo);
}

void Minimo(std::optional<double>& q, std::optional<double> altro) {
    if (altro && (!q || *altro < *q)) q = altro;
}

// Reads the quota of the group at `percorso` of the hierarchy mounted at
// `montaggio` and of every group above it (a parent's limit holds for its
// children), the smallest. A path that is not there under the mount (the
// process sees the hierarchy from another namespace) reads the mount's own.
template <class Leggi>
void QuotaRisalendo(const fs::path& montaggio, std::string_view percorso, Leggi leggi, std::optional<double>& q) {
    std::error_code ec;
    if (!fs::is_directory(montaggio, ec)) return;
    fs::path d = montaggio;
    for (const auto& parte : fs::path(std::string(percorso)).relative_path())
        if (!parte.empty() && parte != "." && parte != "..") d /= parte;
    if (!fs::is_directory(d, ec)) d = montaggio;
    for (;;) {
        Minimo(q, leggi(d));
        if (d.native().size() <= montaggio.native().size()) return;
        d = d.parent_path();
    }
}

} // namespace

std::optional<double> SecondoFilo::QuotaCpuMax(std::string_view testo) {
    const auto p = Parole(testo);
    if (p.size() != 2 || p[0] == "max") return std::nullopt;
    return Rapporto(Intero(p[0]), Intero(p[1]));
}

std::optional<double> SecondoFilo::QuotaCfs(std::string_view quota, std::string_view periodo) {
    const auto q = Parole(quota), p = Parole(periodo);
    if (q.size() != 1 || p.size() != 1) return std::nullopt;
    return Rapporto(Intero(q[0]), Intero(p[0]));
}

std::optional<double> SecondoFilo::QuotaProcessori(const std::string& radice) {
    const fs::path r(radice);
    // proc/self/cgroup: "id:controllers:path" per hierarchy; v2's has id 0
    // and no controllers. Without the file: the groups at the mounts' roots.
    std::string v2 = "/", v1 = "/";
    if (const auto gruppi = LeggiFile(r / "proc/self/cgroup")) {
        std::string_view t = *gruppi;
        while (!t.empty()) {
            const std::size_t a_capo = std::min(t.find('\n'), t.size());
            const std::string_view riga = t.substr(0, a_capo);
            t.remove_prefix(std::min(a_capo + 1, t.size()));
            const std::size_t c1 = riga.find(':');
            const std::size_t c2 = c1 == std::string_view::npos ? c1 : riga.find(':', c1 + 1);
            if (c2 == std::string_view::npos) continue;
            const std::string_view id = riga.substr(0, c1), controllori = riga.substr(c1 + 1, c2 - c1 - 1);
            const std::string percorso(riga.substr(c2 + 1));
            if (id == "0" && controllori.empty()) {
                v2 = percorso;
                continue;
            }
            for (std::string_view c = controllori; !c.empty();) {
                const std::size_t virgola = std::min(c.find(','), c.size());
                if (c.substr(0, virgola) == "cpu") v1 = percorso;
                c.remove_prefix(std::min(virgola + 1, c.size()));
            }
        }
    }
    std::optional<double> q;
    QuotaRisalendo(
        r / "sys/fs/cgroup", v2,
        [](const fs::path& d) {
            const auto t = LeggiFile(d / "cpu.max");
            return t ? QuotaCpuMax(*t) : std::nullopt;
        },
        q);
    for (const char* montaggio : {"sys/fs/cgroup/cpu", "sys/fs/cgroup/cpu,cpuacct"}) {
        QuotaRisalendo(
            r / montaggio, v1,
            [](const fs::path& d) {
                const auto quota = LeggiFile(d / "cpu.cfs_quota_us"), periodo = LeggiFile(d / "cpu.cfs_period_us");
                return quota && periodo ? QuotaCfs(*quota, *periodo) : std::nullopt;
            },
            q);
    }
    return q;
}

int SecondoFilo::ProcessoriUtilizzabili(int affinita, std::optional<double> quota) {
    if (!quota) return affinita;
    // 1.5 processors of time are one whole processor and a half one: no
    // room for a second thread that spins.
    const double interi = std::floor(*quota);
    return interi >= affinita ? affinita : std::max(1, static_cast<int>(interi));
}

SecondoFilo& SecondoFilo::Condiviso() {
    static SecondoFilo filo;
    return filo;
}

int SecondoFilo::ProcessoriUtilizzabili(const std::string& radice) {
    cpu_set_t insieme;
    CPU_ZERO(&insieme);
    // A mask wider than the set (more than CPU_SETSIZE processors): the machine's count.
    const int affinita = sched_getaffinity(0, sizeof insieme, &insieme) == 0
                             ? CPU_COUNT(&insieme)
                             : static_cast<int>(std::thread::hardware_concurrency());
    return ProcessoriUtilizzabili(affinita, QuotaProcessori(radice));
}

SecondoFilo::SecondoFilo(bool attivo) : attivo_(attivo) {
    if (attivo) filo_ = std::thread([this] { ciclo(); });
}

void SecondoFilo::ImpostaAttivo(bool attivo) {
    std::lock_guard<std::mutex> uso(uso_);
    if (attivo && !filo_.joinable()) filo_ = std::thread([this] { ciclo(); });
    attivo_.store(attivo, std::memory_order_relaxed);
}

SecondoFilo::~SecondoFilo() {
    if (!filo_.joinable()) return;
    {
        std::lock_guard<std::mutex> uso(uso_);
        stato_.store(Fine, std::memory_order_release);
    }
    stato_.notify_one();
    filo_.join();
}

void SecondoFilo::offri(Funzione f, void* dati) {
    funzione_ = f;
    dati_ = dati;
    stato_.store(Offerto, std::memory_order_release);
    stato_.notify_one();
}

void SecondoFilo::ritira() {
    int atteso = Offerto;
    if (stato_.compare_exchange_strong(atteso, Libero, std::memory_order_acq_rel)) {
        // Not taken yet: do it here.
        funzione_(dati_);
        return;
    }
    auto inCorso = [](int s) { return s == Preso; };
    int s = AttendiAttivamente(stato_, inCorso);
    while (inCorso(s)) {
        stato_.wait(Preso, std::memory_order_acquire);
        s = stato_.load(std::memory_order_acquire);
    }
    stato_.store(Libero, std::memory_order_release);
}

void SecondoFilo::ciclo() {
    for (;;) {
        // Spins for the next half (an eigen run offers them a few hundred
        // microseconds apart), then sleeps until one is offered.
        auto senzaLavoro = [](int s) { return s != Offerto && s != Fine; };
        int s = AttendiAttivamente(stato_, senzaLavoro);
        while (senzaLavoro(s)) {
            stato_.wait(s, std::memory_order_acquire);
            s = stato_.load(std::memory_order_acquire);
        }
        if (s == Fine) return;
        int atteso = Offerto;
        if (!stato_.compare_exchange_strong(atteso, Preso, std::memory_order_acq_rel)) continue;
        funzione_(dati_);
        eseguiti_.fetch_add(1, std::memory_order_relaxed);
        stato_.store(Fatto, std::memory_order_release);
        stato_.notify_one();
    }
}

} // namespace brumak
