#include "solver/SecondoFilo.h"

#include <chrono>

namespace brumak {

namespace {

inline void Pausa() { __builtin_ia32_pause(); }

// Spinning before sleeping: a solve offers two halves a few hundred
// microseconds apart, and waking a sleeping thread costs tens of them.
constexpr auto AttesaAttiva = std::chrono::microseconds(3000);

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

SecondoFilo::SecondoFilo(bool attivo) : attivo_(attivo) {
    if (attivo_) filo_ = std::thread([this] { ciclo(); });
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
