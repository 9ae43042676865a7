#pragma once
// Work split into a few independent parts run side by side: part 0 in the
// caller, the others on threads of their own, joined before returning. A
// part whose thread cannot be had runs in the caller. The first part's
// exception (in part order) reaches the caller after all have finished.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace brumak {

// How many parts of at least 'minimo' units each 'unita' units make, at most 4
// and no more than the processors.
inline int PartiPer(std::size_t unita, std::size_t minimo) {
    const std::size_t processori = std::max(1u, std::thread::hardware_concurrency());
    std::size_t n = minimo ? unita / minimo : unita;
    if (n > 4) n = 4;
    if (n > processori) n = processori;
    return n < 1 ? 1 : static_cast<int>(n);
}

// parte(k) for k = 0..nParti-1.
template <class F>
void EseguiInParti(int nParti, F&& parte) {
    std::vector<std::exception_ptr> errori(static_cast<std::size_t>(nParti > 0 ? nParti : 0));
    auto esegui = [&](int k) {
        try {
            parte(k);
        } catch (...) {
            errori[static_cast<std::size_t>(k)] = std::current_exception();
        }
    };
    std::vector<std::thread> altri;
    try {
        for (int k = 1; k < nParti; ++k) altri.emplace_back(esegui, k);
    } catch (...) {
        for (int k = static_cast<int>(altri.size()) + 1; k < nParti; ++k) esegui(k);
    }
    if (nParti > 0) esegui(0);
    for (auto& t : altri) t.join();
    for (const auto& e : errori)
        if (e) std::rethrow_exception(e);
}

} // namespace brumak
