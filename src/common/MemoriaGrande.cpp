#include "common/MemoriaGrande.h"

#include "common/InParti.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

// BRUMAK_NO_MMAP (a sanitizer build) takes every block from malloc, whose
// bounds AddressSanitizer checks.
#if defined(__linux__) && !defined(BRUMAK_NO_MMAP)
#define BRUMAK_MAPPA 1
#include <sys/mman.h>
#endif

namespace brumak {

namespace {
constexpr std::size_t PaginaGrande = std::size_t(2) << 20;

#ifdef BRUMAK_MAPPA
constexpr std::size_t PaginaPiccola = 4096;

// Bytes mapped for a block: from one huge page up, its size in small pages,
// or in whole huge pages when the part past the last whole one fills half of
// one or more; 0 below (malloc). A huge page touched at all is resident
// whole: a short part past the last whole one, on a huge page, would hold
// more than it uses (a matrix of 3 MB held 4), and on small pages it costs
// at most 256 faults.
std::size_t ByteMappati(std::size_t byte) {
    if (byte < PaginaGrande) return 0;
    if (byte % PaginaGrande >= PaginaGrande / 2) return (byte + PaginaGrande - 1) / PaginaGrande * PaginaGrande;
    return (byte + PaginaPiccola - 1) / PaginaPiccola * PaginaPiccola;
}
#endif
} // namespace

void* AllocaMemoriaGrande(std::size_t byte, bool azzera) {
    if (byte == 0) return nullptr;
    if (byte > std::numeric_limits<std::size_t>::max() - PaginaGrande) throw std::bad_alloc();
#ifdef BRUMAK_MAPPA
    if (const std::size_t mappati = ByteMappati(byte)) {
        // Started on a huge page's boundary (the system aligns only mappings
        // of whole huge pages), so that each whole huge page of the block can
        // be one; the part past the last takes small pages.
        const std::size_t riserva = mappati + PaginaGrande - PaginaPiccola;
        void* r = mmap(nullptr, riserva, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (r == MAP_FAILED) throw std::bad_alloc();
        char* const inizio = static_cast<char*>(r);
        const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(r);
        char* const p = inizio + ((PaginaGrande - a % PaginaGrande) % PaginaGrande);
        if (p > inizio) munmap(inizio, static_cast<std::size_t>(p - inizio));
        if (p + mappati < inizio + riserva) munmap(p + mappati, static_cast<std::size_t>(inizio + riserva - (p + mappati)));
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
#ifdef BRUMAK_MAPPA
    if (const std::size_t mappati = ByteMappati(byte)) {
        munmap(p, mappati);
        return;
    }
#endif
    std::free(p);
}

void PrecaricaMemoriaGrande(void* p, std::size_t byte) noexcept {
#if defined(BRUMAK_MAPPA) && defined(MADV_POPULATE_WRITE)
    const std::size_t mappati = ByteMappati(byte);
    // Below a few huge pages a thread costs more than it saves.
    if (!p || mappati < 4 * PaginaGrande) return;
    const std::size_t pagine = (mappati + PaginaGrande - 1) / PaginaGrande;
    const int nThread = PartiPer(pagine, 2);
    char* base = static_cast<char*>(p);
    // A refusal (an old kernel) leaves the pages to their first write.
    EseguiInParti(nThread, [=](int k) {
        const std::size_t da = pagine * k / nThread * PaginaGrande;
        const std::size_t a = std::min(pagine * (k + 1) / nThread * PaginaGrande, mappati);
        madvise(base + da, a - da, MADV_POPULATE_WRITE);
    });
#else
    (void)p;
    (void)byte;
#endif
}

} // namespace brumak
