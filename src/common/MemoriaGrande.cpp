#include "common/MemoriaGrande.h"

#include "common/InParti.h"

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
// Bytes mapped for a block: whole huge pages from one up, 0 below (malloc).
std::size_t ByteMappati(std::size_t byte) {
    return byte >= PaginaGrande ? (byte + PaginaGrande - 1) / PaginaGrande * PaginaGrande : 0;
}
#endif
} // namespace

void* AllocaMemoriaGrande(std::size_t byte, bool azzera) {
    if (byte == 0) return nullptr;
    if (byte > std::numeric_limits<std::size_t>::max() - PaginaGrande) throw std::bad_alloc();
#ifdef BRUMAK_MAPPA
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
    const std::size_t pagine = mappati / PaginaGrande;
    const int nThread = PartiPer(pagine, 2);
    char* base = static_cast<char*>(p);
    // A refusal (an old kernel) leaves the pages to their first write.
    EseguiInParti(nThread, [=](int k) {
        const std::size_t da = pagine * k / nThread * PaginaGrande, a = pagine * (k + 1) / nThread * PaginaGrande;
        madvise(base + da, a - da, MADV_POPULATE_WRITE);
    });
#else
    (void)p;
    (void)byte;
#endif
}

} // namespace brumak
