// The second thread of band work: each half runs exactly once per call, what
// the other thread wrote is seen when the call returns, and callers that
// meet on the same thread each still get both halves done. A process
// allowed on one processor only (taskset), or given less than two
// processors' time by its control group's CPU quota, gets no second thread,
// however many the machine has.
#include "solver/SecondoFilo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sched.h>

#include <atomic>
#include <cmath>
#include <optional>
#include <thread>
#include <utility>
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

// Puts the calling thread's affinity mask back however the test ends.
class AffinitaRipristinata {
public:
    explicit AffinitaRipristinata(const cpu_set_t& prima) : prima_(prima) {}
    ~AffinitaRipristinata() { sched_setaffinity(0, sizeof prima_, &prima_); }
    AffinitaRipristinata(const AffinitaRipristinata&) = delete;
    AffinitaRipristinata& operator=(const AffinitaRipristinata&) = delete;

private:
    cpu_set_t prima_;
};

// The first n processors of the mask `da`; false when it holds fewer.
bool PrimiProcessori(const cpu_set_t& da, int n, cpu_set_t& primi) {
    CPU_ZERO(&primi);
    for (int c = 0; c < CPU_SETSIZE && n > 0; ++c)
        if (CPU_ISSET(c, &da)) {
            CPU_SET(c, &primi);
            --n;
        }
    return n == 0;
}

// Files laid out under a temporary root as the system lays them out.
void ScriviAlbero(const QTemporaryDir& radice, const std::vector<std::pair<const char*, const char*>>& file) {
    for (const auto& [percorso, testo] : file) {
        const QString nome = radice.filePath(QString::fromLatin1(percorso));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(nome).path()));
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }
}

TEST(SecondoFilo, OneAllowedProcessorStartsNoSecondThread) {
    cpu_set_t prima;
    ASSERT_EQ(sched_getaffinity(0, sizeof prima, &prima), 0);
    int uno = -1;
    for (int c = 0; c < CPU_SETSIZE && uno < 0; ++c)
        if (CPU_ISSET(c, &prima)) uno = c;
    ASSERT_GE(uno, 0);
    {
        AffinitaRipristinata ripristino(prima);
        cpu_set_t solo;
        CPU_ZERO(&solo);
        CPU_SET(uno, &solo);
        // This thread only: the mask is what a thread started now inherits.
        ASSERT_EQ(sched_setaffinity(0, sizeof solo, &solo), 0);
        EXPECT_EQ(SecondoFilo::ProcessoriUtilizzabili(), 1);
        SecondoFilo filo;
        EXPECT_FALSE(filo.Attivo());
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
    cpu_set_t dopo;
    ASSERT_EQ(sched_getaffinity(0, sizeof dopo, &dopo), 0);
    EXPECT_TRUE(CPU_EQUAL(&dopo, &prima));
}

// Two processors in the mask and no quota below two: the thread starts.
TEST(SecondoFilo, TwoAllowedProcessorsStartTheSecondThread) {
    cpu_set_t prima, due;
    ASSERT_EQ(sched_getaffinity(0, sizeof prima, &prima), 0);
    if (!PrimiProcessori(prima, 2, due)) GTEST_SKIP() << "this process may run on one processor only";
    const std::optional<double> quota = SecondoFilo::QuotaProcessori();
    if (quota && *quota < 2) GTEST_SKIP() << "this process's control group grants " << *quota << " processors";
    AffinitaRipristinata ripristino(prima);
    ASSERT_EQ(sched_setaffinity(0, sizeof due, &due), 0);
    EXPECT_EQ(SecondoFilo::ProcessoriUtilizzabili(), 2);
    SecondoFilo filo;
    EXPECT_TRUE(filo.Attivo());
}

// cpu.max and the v1 pair as the kernel writes them, and texts that are
// none: no limit is read from them.
TEST(SecondoFilo, CpuQuotaTextsReadAsProcessors) {
    const std::optional<double> nessuna;
    const std::pair<const char*, std::optional<double>> cpuMax[] = {
        {"max 100000\n", nessuna},
        {"50000 100000\n", 0.5},
        {"150000 100000\n", 1.5},
        {"200000 100000", 2.0},
        {"400000 50000\n", 8.0},
        {"", nessuna},
        {"\n", nessuna},
        {"garbage\n", nessuna},
        {"50000\n", nessuna},
        {"50000 0\n", nessuna},
        {"-50000 100000\n", nessuna},
        {"50000 100000 1\n", nessuna},
        {"5e4 100000\n", nessuna},
        {"50000 100000x\n", nessuna},
        {"max\n", nessuna},
        {"99999999999999999999 100000\n", nessuna},
    };
    for (const auto& [testo, atteso] : cpuMax) {
        SCOPED_TRACE(testo);
        EXPECT_EQ(SecondoFilo::QuotaCpuMax(testo), atteso);
    }
    struct Cfs {
        const char *quota, *periodo;
        std::optional<double> atteso;
    };
    const Cfs cfs[] = {
        {"-1\n", "100000\n", nessuna},  {"50000\n", "100000\n", 0.5}, {"150000\n", "100000\n", 1.5},
        {"abc\n", "100000\n", nessuna}, {"50000\n", "0\n", nessuna},  {"50000\n", "\n", nessuna},
        {"", "100000\n", nessuna},
    };
    for (const Cfs& c : cfs) {
        SCOPED_TRACE(testing::Message() << c.quota << " / " << c.periodo);
        EXPECT_EQ(SecondoFilo::QuotaCfs(c.quota, c.periodo), c.atteso);
    }
}

// Control-group trees laid out in a temporary folder as the system lays them
// out: the process's group named in proc/self/cgroup, its quota and those of
// the groups above it; the smallest holds.
TEST(SecondoFilo, TheQuotaIsTheSmallestOfTheProcessGroupAndThoseAboveIt) {
    const std::optional<double> nessuna;
    struct Caso {
        const char* nome;
        std::vector<std::pair<const char*, const char*>> file;
        std::optional<double> atteso;
    };
    const Caso casi[] = {
        {"v2, a container's own group",
         {{"proc/self/cgroup", "0::/\n"}, {"sys/fs/cgroup/cpu.max", "150000 100000\n"}},
         1.5},
        {"v2, a parent's limit holds for its child",
         {{"proc/self/cgroup", "0::/a/b\n"},
          {"sys/fs/cgroup/a/cpu.max", "300000 100000\n"},
          {"sys/fs/cgroup/a/b/cpu.max", "max 100000\n"}},
         3.0},
        {"v2, the group's own is the smaller",
         {{"proc/self/cgroup", "0::/a/b\n"},
          {"sys/fs/cgroup/a/cpu.max", "max 100000\n"},
          {"sys/fs/cgroup/a/b/cpu.max", "50000 100000\n"}},
         0.5},
        {"v2, the group seen from another namespace",
         {{"proc/self/cgroup", "0::/altrove/x\n"}, {"sys/fs/cgroup/cpu.max", "100000 100000\n"}},
         1.0},
        {"v2 without a limit", {{"proc/self/cgroup", "0::/a\n"}, {"sys/fs/cgroup/a/cpu.max", "max 100000\n"}}, nessuna},
        {"v2, an unreadable cpu.max",
         {{"proc/self/cgroup", "0::/\n"}, {"sys/fs/cgroup/cpu.max", "garbage\n"}},
         nessuna},
        {"no proc file: the mount's own group", {{"sys/fs/cgroup/cpu.max", "250000 100000\n"}}, 2.5},
        {"v1, cpu and cpuacct mounted together",
         {{"proc/self/cgroup", "4:cpu,cpuacct:/docker/c\n0::/\n"},
          {"sys/fs/cgroup/cpu,cpuacct/docker/c/cpu.cfs_quota_us", "150000\n"},
          {"sys/fs/cgroup/cpu,cpuacct/docker/c/cpu.cfs_period_us", "100000\n"}},
         1.5},
        {"v1 without a limit",
         {{"proc/self/cgroup", "1:cpu:/\n0::/\n"},
          {"sys/fs/cgroup/cpu/cpu.cfs_quota_us", "-1\n"},
          {"sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n"}},
         nessuna},
        {"v1 limited beside v2 unlimited",
         {{"proc/self/cgroup", "1:cpu:/g\n0::/g\n"},
          {"sys/fs/cgroup/cpu/g/cpu.cfs_quota_us", "50000\n"},
          {"sys/fs/cgroup/cpu/g/cpu.cfs_period_us", "100000\n"},
          {"sys/fs/cgroup/g/cpu.max", "max 100000\n"}},
         0.5},
        {"v1, cpuacct alone is not the cpu controller",
         {{"proc/self/cgroup", "2:cpuacct:/x\n1:cpu:/\n"},
          {"sys/fs/cgroup/cpu/x/cpu.cfs_quota_us", "50000\n"},
          {"sys/fs/cgroup/cpu/x/cpu.cfs_period_us", "100000\n"}},
         nessuna},
        {"no control-group files at all", {}, nessuna},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir radice;
        ASSERT_TRUE(radice.isValid());
        ASSERT_NO_FATAL_FAILURE(ScriviAlbero(radice, c.file));
        EXPECT_EQ(SecondoFilo::QuotaProcessori(radice.path().toStdString()), c.atteso);
    }
}

// The processors counted for the thread: the affinity mask, lowered to the
// whole processors of the quota; below two, no second thread.
TEST(SecondoFilo, AQuotaBelowTwoProcessorsLeavesOneProcessor) {
    struct Caso {
        int affinita;
        std::optional<double> quota;
        int atteso;
    };
    const Caso casi[] = {
        {8, std::nullopt, 8}, {8, 1.5, 1}, {8, 1.99, 1},  {8, 2.0, 2},   {8, 2.5, 2},
        {8, 0.5, 1},          {1, 4.0, 1}, {8, 100.0, 8}, {8, 1e300, 8},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.affinita << " in the mask, quota " << c.quota.value_or(-1));
        EXPECT_EQ(SecondoFilo::ProcessoriUtilizzabili(c.affinita, c.quota), c.atteso);
    }
}

// The whole count: the mask this thread is given, the quota of the group a
// control-group tree under a temporary root names.
TEST(SecondoFilo, TheProcessorsAreTheThreadsMaskLoweredToItsGroupsQuota) {
    cpu_set_t prima;
    ASSERT_EQ(sched_getaffinity(0, sizeof prima, &prima), 0);
    const std::vector<std::pair<const char*, const char*>> alberi[] = {
        {},
        {{"proc/self/cgroup", "0::/g\n"}, {"sys/fs/cgroup/g/cpu.max", "max 100000\n"}},
        {{"proc/self/cgroup", "0::/g\n"}, {"sys/fs/cgroup/g/cpu.max", "150000 100000\n"}},
        {{"proc/self/cgroup", "0::/g\n"}, {"sys/fs/cgroup/cpu.max", "250000 100000\n"}},
        {{"proc/self/cgroup", "1:cpu:/g\n0::/g\n"},
         {"sys/fs/cgroup/cpu/g/cpu.cfs_quota_us", "50000\n"},
         {"sys/fs/cgroup/cpu/g/cpu.cfs_period_us", "100000\n"}},
    };
    // By processors in the mask (1 to 3), then by tree: no files, no limit,
    // 1.5, 2.5 above the group, 0.5 of v1.
    const int attesi[3][5] = {{1, 1, 1, 1, 1}, {2, 2, 1, 2, 1}, {3, 3, 1, 2, 1}};
    for (int n = 1; n <= 3; ++n) {
        cpu_set_t maschera;
        if (!PrimiProcessori(prima, n, maschera)) break;
        AffinitaRipristinata ripristino(prima);
        ASSERT_EQ(sched_setaffinity(0, sizeof maschera, &maschera), 0);
        for (int a = 0; a < 5; ++a) {
            SCOPED_TRACE(testing::Message() << n << " processors in the mask, tree " << a);
            QTemporaryDir radice;
            ASSERT_TRUE(radice.isValid());
            ASSERT_NO_FATAL_FAILURE(ScriviAlbero(radice, alberi[a]));
            EXPECT_EQ(SecondoFilo::ProcessoriUtilizzabili(radice.path().toStdString()), attesi[n - 1][a]);
        }
    }
}
