// The second thread of band work: each half runs exactly once per call, what
// the other thread wrote is seen when the call returns, and callers that
// meet on the same thread each still get both halves done.
#include "solver/SecondoFilo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace brumak;

TEST(SecondoFilo, BothHalvesRunOnceAndTheirWritesAreSeen) {
    for (bool attivo : {false, true}) {
        SCOPED_TRACE(attivo ? "with a second thread" : "alone");
        SecondoFilo filo(attivo);
        constexpr int Volte = 20000;
        std::vector<int> a(Volte, 0), b(Volte, 0);
        for (int k = 0; k < Volte; ++k)
            filo.Insieme([&]() noexcept { a[k] += k; }, [&]() noexcept { b[k] += 2 * k + 1; });
        for (int k = 0; k < Volte; ++k) {
            ASSERT_EQ(a[k], k);
            ASSERT_EQ(b[k], 2 * k + 1);
        }
        if (!attivo) EXPECT_EQ(filo.Eseguiti(), 0);
        EXPECT_LE(filo.Eseguiti(), Volte);
    }
}

TEST(SecondoFilo, AHalfLongerThanTheOtherIsWaitedFor) {
    SecondoFilo filo(true);
    for (int k = 0; k < 50; ++k) {
        std::atomic<bool> finito{false};
        filo.Insieme([]() noexcept {},
                     [&]() noexcept {
                         std::this_thread::sleep_for(std::chrono::microseconds(300));
                         finito.store(true, std::memory_order_relaxed);
                     });
        ASSERT_TRUE(finito.load(std::memory_order_relaxed));
    }
}

TEST(SecondoFilo, TwoCallersAtOnceEachGetBothHalves) {
    SecondoFilo filo(true);
    constexpr int Volte = 5000;
    std::atomic<long> primi{0}, secondi{0};
    auto chiamante = [&] {
        for (int k = 0; k < Volte; ++k)
            filo.Insieme([&]() noexcept { primi.fetch_add(1); }, [&]() noexcept { secondi.fetch_add(1); });
    };
    std::thread uno(chiamante), due(chiamante);
    uno.join();
    due.join();
    EXPECT_EQ(primi.load(), 2 * Volte);
    EXPECT_EQ(secondi.load(), 2 * Volte);
}
