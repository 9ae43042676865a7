#include "common/MemoriaGrande.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace brumak {

namespace {
constexpr std::size_t PaginaGrande = std::size_t(2) << 20;

#ifdef __linux__
// Bytes mapped for a block: whole huge pages from one up, 0 below (malloc).
std::size_t ByteMappati(std::size_t byte) {
    return byte >= PaginaGrande ? (byte + PaginaGrande - 1) / PaginaGrande * PaginaGrande : 0;
}
#endif
} // namespace

void* AllocaMemoriaGrande(std::size_t byte, bool azzera) {
    if (byte == 0) return nullptr;
    if (byte > std::numeric_limits<std::size_t>::max() - PaginaGrande) throw std::bad_alloc();
#ifdef __linux__
    if (const std::size_t mappati = ByteMappati(byte)) {
        void* p = mmap(nullptr, mappati, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        madvise(p, mappati, MADV_HUGEPAGE);
        return p;
    }
#endif
    void* p = azzera ? std::calloc(byte, 1) : std::malloc(byte);
    if (!p) throw std::bad_alloc();
    return p;
}

void LiberaMemoriaGrande(void* p, std::size_t byte) noexcept {
    if (!p) return;
#ifdef __linux__
    if (const std::size_t mappati = ByteMappati(byte)) {
        munmap(p, mappati);
        return;
    }
#endif
    std::free(p);
}

void PrecaricaMemoriaGrande(void* p, std::size_t byte) noexcept {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const std::size_t mappati = ByteMappati(byte);
    // Below a few huge pages a thread costs more than it saves.
    if (!p || mappati < 4 * PaginaGrande) return;
    const std::size_t pagine = mappati / PaginaGrande;
    const std::size_t nThread = std::min<std::size_t>({4, pagine / 2, std::max(1u, std::thread::hardware_concurrency())});
    char* base = static_cast<char*>(p);
    auto carica = [=](std::size_t k) {
        const std::size_t da = pagine * k / nThread * PaginaGrande, a = pagine * (k + 1) / nThread * PaginaGrande;
        // A refusal (an old kernel) leaves the pages to their first write.
        madvise(base + da, a - da, MADV_POPULATE_WRITE);
    };
    std::vector<std::thread> altri;
    try {
        for (std::size_t k = 1; k < nThread; ++k) altri.emplace_back(carica, k);
    } catch (...) {
        // No thread to be had: the ones started and this one do it all.
        for (std::size_t k = altri.size() + 1; k < nThread; ++k) carica(k);
    }
    carica(0);
    for (auto& t : altri) t.join();
#else
    (void)p;
    (void)byte;
#endif
}

} // namespace brumak
