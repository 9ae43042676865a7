// Large blocks: mapped ones start zero, and faulting their pages in from
// several threads leaves what was written as it was.
#include "common/MemoriaGrande.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

using namespace brumak;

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
