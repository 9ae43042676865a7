// Large blocks: mapped ones start zero, and faulting their pages in from
// several threads leaves what was written as it was; under AddressSanitizer
// (a build with BRUMAK_NO_MMAP) their bounds are checked.
#include "common/MemoriaGrande.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

using namespace brumak;

#if defined(__SANITIZE_ADDRESS__)
#define BRUMAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRUMAK_ASAN 1
#endif
#endif

TEST(MemoriaGrande, FaultingInKeepsTheContentsOfEveryPage) {
    // Sizes below, at and above the ones that are faulted in by threads.
    for (std::size_t mb : {1, 3, 8, 33}) {
        SCOPED_TRACE(mb);
        const std::size_t byte = mb << 20;
        char* p = static_cast<char*>(AllocaMemoriaGrande(byte, true));
        ASSERT_NE(p, nullptr);
        // Half the pages written before, half left to the fault-in.
        for (std::size_t i = 0; i < byte / 2; i += 4096) p[i] = static_cast<char>(1 + i / 4096 % 97);
        PrecaricaMemoriaGrande(p, byte);
        for (std::size_t i = 0; i < byte; i += 4096) {
            const char atteso = i < byte / 2 ? static_cast<char>(1 + i / 4096 % 97) : 0;
            ASSERT_EQ(p[i], atteso) << "byte " << i;
            ASSERT_EQ(p[i + 4095], 0) << "byte " << i + 4095;
        }
        p[byte - 1] = 5;
        EXPECT_EQ(p[byte - 1], 5);
        LiberaMemoriaGrande(p, byte);
    }
    PrecaricaMemoriaGrande(nullptr, std::size_t(64) << 20); // nothing to do
}

// A mapped block runs on to the end of its last huge page, where a read past
// its size goes unseen: under the sanitizer every block must come from malloc.
TEST(MemoriaGrande, UnderAddressSanitizerAReadPastALargeBlockIsCaught) {
#ifndef BRUMAK_ASAN
    GTEST_SKIP() << "built without AddressSanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::size_t byte = (std::size_t(3) << 20) + 1; // mapped, 4 MiB
    EXPECT_DEATH(
        {
            char* p = static_cast<char*>(AllocaMemoriaGrande(byte, true));
            volatile char c = p[byte];
            (void)c;
        },
        "heap-buffer-overflow");
#endif
}

#if defined(__linux__) && !defined(BRUMAK_NO_MMAP) && !defined(BRUMAK_ASAN)
namespace {
// Resident kB of the mapping that holds p, from /proc/self/smaps; -1 when
// no mapping holds it.
long ResidenteKB(const void* p) {
    std::ifstream f("/proc/self/smaps");
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    std::string riga;
    bool dentro = false;
    while (std::getline(f, riga)) {
        std::uintptr_t da = 0, fino = 0;
        char trattino = 0;
        std::istringstream r(riga);
        if (r >> std::hex >> da >> trattino >> fino && trattino == '-') {
            dentro = da <= a && a < fino;
            continue;
        }
        if (dentro && riga.rfind("Rss:", 0) == 0) return std::stol(riga.substr(4));
    }
    return -1;
}
} // namespace

// A mapped block starts on a huge page's boundary, so that its whole huge
// pages can be huge ones. Past the last whole one, a part shorter than half
// a huge page is kept on small pages: a block written whole then holds its
// size, not its size rounded up to a huge page; a longer part is one more
// huge page.
TEST(MemoriaGrande, AWrittenBlockHoldsItsSizeNotWholeHugePages) {
    constexpr std::size_t MiB = std::size_t(1) << 20;
    struct Caso { std::size_t byte, residenti; };
    for (const Caso& c : {Caso{11 * MiB / 4 + 1, 11 * MiB / 4 + 4096}, Caso{5 * MiB / 2, 5 * MiB / 2},
                          Caso{4 * MiB, 4 * MiB}, Caso{3 * MiB + 1, 4 * MiB}}) {
        SCOPED_TRACE(c.byte);
        char* p = static_cast<char*>(AllocaMemoriaGrande(c.byte, true));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % (2 * MiB), 0u);
        std::memset(p, 1, c.byte);
        const long kb = ResidenteKB(p);
        const long atteso = static_cast<long>(c.residenti / 1024);
        // All of the block, written; where the system gives huge pages, not
        // its last one rounded up (a whole MiB or more over for the first two).
        EXPECT_GE(kb, static_cast<long>((c.byte + 4095) / 4096 * 4));
        EXPECT_LE(kb, atteso) << "resident beyond the block's pages";
        LiberaMemoriaGrande(p, c.byte);
    }
}
#endif
