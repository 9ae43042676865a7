#include "common/MemoriaGrande.h"

#include <cstdlib>
#include <limits>
#include <new>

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

} // namespace brumak
