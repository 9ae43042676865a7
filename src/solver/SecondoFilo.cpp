#include "solver/SecondoFilo.h"

#include <sched.h>

#include <chrono>
#include <thread>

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

} // namespace

SecondoFilo& SecondoFilo::Condiviso() {
    static SecondoFilo filo;
    return filo;
}

int SecondoFilo::ProcessoriUtilizzabili() {
    cpu_set_t insieme;
    CPU_ZERO(&insieme);
    if (sched_getaffinity(0, sizeof insieme, &insieme) == 0) return CPU_COUNT(&insieme);
    // A mask wider than the set (more than CPU_SETSIZE processors): the machine's count.
    return static_cast<int>(std::thread::hardware_concurrency());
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
