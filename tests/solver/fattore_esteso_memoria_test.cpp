// The memory the factor in extended precision may take: at most what the
// machine has free, and a cap below it where set. A factor beyond it is not
// built: the model takes the route of one too large for the memory, where
// a factor the system could not give would have ended the program.
#include "solver/FattoreEsteso.h"
#include "solver/SistemaGlobale.h"

#include <gtest/gtest.h>

#include <cstddef>

#include <unistd.h>

namespace brumak {
namespace {

TEST(FattoreEstesoMemoria, TheMemoryAFactorMayTakeIsFreeOnThisMachine) {
    const long pagine = sysconf(_SC_PHYS_PAGES), dimensione = sysconf(_SC_PAGESIZE);
    ASSERT_GT(pagine, 0);
    ASSERT_GT(dimensione, 0);
    const std::size_t fisica = static_cast<std::size_t>(pagine) * static_cast<std::size_t>(dimensione);
    const std::size_t libera = FattoreEsteso::MemoriaLibera();
    EXPECT_GT(libera, 0u);
    EXPECT_LE(libera, fisica);
}

TEST(FattoreEstesoMemoria, AFactorFitsWithinTheCapAndNotBeyond) {
    struct Ripristino {
        std::size_t memoria = FattoreEsteso::MemoriaMassima();
        ~Ripristino() { FattoreEsteso::MemoriaMassima() = memoria; }
    } ripristino;
    SistemaGlobale MK;
    MK.Dimensiona(4, {{1, 2}, {2, 3}, {3, 4}, {1, 3}}, 1);
    // n rows of kd + 1 terms, two doubles each.
    const std::size_t termini = static_cast<std::size_t>(MK.nGdl()) * (static_cast<std::size_t>(MK.Banda()) + 1);
    const std::size_t byte = 2 * sizeof(double) * termini;
    ASSERT_GT(byte, 0u);
    FattoreEsteso::MemoriaMassima() = byte;
    EXPECT_TRUE(FattoreEsteso::Entra(MK));
    FattoreEsteso::MemoriaMassima() = byte - 1;
    EXPECT_FALSE(FattoreEsteso::Entra(MK));
    // What is given back before the build counts against the machine's free
    // memory, never beyond the cap.
    EXPECT_FALSE(FattoreEsteso::Entra(MK, byte));
    FattoreEsteso::MemoriaMassima() = 0;
    EXPECT_FALSE(FattoreEsteso::Entra(MK));
}

} // namespace
} // namespace brumak
