// The second thread of band work: each half runs exactly once per call, what
// the other thread wrote is seen when the call returns, and callers that
// meet on the same thread each still get both halves done. A process
// allowed on one processor only (taskset) gets no second thread, however many
// the machine has.
#include "solver/SecondoFilo.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <cmath>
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

TEST(SecondoFilo, OneAllowedProcessorStartsNoSecondThread) {
    cpu_set_t prima;
    ASSERT_EQ(sched_getaffinity(0, sizeof prima, &prima), 0);
    int uno = -1;
    for (int c = 0; c < CPU_SETSIZE && uno < 0; ++c)
        if (CPU_ISSET(c, &prima)) uno = c;
    ASSERT_GE(uno, 0);
    cpu_set_t solo;
    CPU_ZERO(&solo);
    CPU_SET(uno, &solo);
    // This thread only: the mask is what a thread started now inherits.
    ASSERT_EQ(sched_setaffinity(0, sizeof solo, &solo), 0);
    {
        SecondoFilo filo;
        constexpr int Volte = 2000;
        std::vector<double> a(Volte, 0), b(Volte, 0);
        for (int k = 0; k < Volte; ++k)
            filo.Insieme(
                [&]() noexcept {
                    for (int i = 0; i < 2000; ++i) a[k] += std::sqrt(i + k);
                },
                [&]() noexcept {
                    for (int i = 0; i < 2000; ++i) b[k] += std::sqrt(i + k);
                });
        for (int k = 0; k < Volte; ++k) ASSERT_EQ(a[k], b[k]);
        EXPECT_EQ(filo.Eseguiti(), 0);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof prima, &prima), 0);
    if (CPU_COUNT(&prima) > 1) {
        SecondoFilo filo;
        EXPECT_TRUE(filo.Attivo());
    }
}
