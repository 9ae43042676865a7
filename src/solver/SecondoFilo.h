#pragma once
// A second thread for band work that splits into two independent halves
// (the two ends of a factor, the two halves of a product). One sweep of a
// large factor streams memory at what one core can draw; two cores draw
// more together.
//
// Insieme(a, b) runs a here and offers b to the second thread. If this
// thread finishes a before the second one has taken b, it runs b itself:
// nothing ever waits for a thread that has not started, so a busy machine
// (the second thread not scheduled) costs no more than doing both here.
// Results never depend on which thread ran what. The second thread starts
// only when the process may run on more than one processor: its affinity
// mask counts, not the machine's processors (taskset -c 5 gives one), and so
// does a CPU quota of its control group (a container given 1.5 CPUs gets no
// second thread: it would spin on time the quota does not grant).

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>

namespace brumak {

class SecondoFilo {
public:
    // The process's one second thread, started on first use; without a
    // second processor it runs both halves in the caller.
    static SecondoFilo& Condiviso();
    // The processors this process may use: the calling thread's affinity
    // mask, lowered to the whole processors of its control group's CPU quota
    // (read under radice, as QuotaProcessori), at least 1.
    static int ProcessoriUtilizzabili(const std::string& radice = "/");
    // The same from an affinity count and a quota (none: no limit).
    static int ProcessoriUtilizzabili(int affinita, std::optional<double> quota);

    // CPU quotas, in processors (quota time over period time); none when
    // there is no limit or the text is not one the kernel writes.
    // A cgroup v2 cpu.max: "quota period", or "max period" for no limit.
    static std::optional<double> QuotaCpuMax(std::string_view testo);
    // A cgroup v1 pair: cpu.cfs_quota_us (-1 for no limit), cpu.cfs_period_us.
    static std::optional<double> QuotaCfs(std::string_view quota, std::string_view periodo);
    // The smallest quota of the process's control group and of those above
    // it, v2 (sys/fs/cgroup) and v1 (sys/fs/cgroup/cpu), the group's path
    // read from proc/self/cgroup; every path under radice ("/" for the
    // system's own files). None when no file sets a limit.
    static std::optional<double> QuotaProcessori(const std::string& radice = "/");

    explicit SecondoFilo(bool attivo = ProcessoriUtilizzabili() > 1);
    ~SecondoFilo();
    SecondoFilo(const SecondoFilo&) = delete;
    SecondoFilo& operator=(const SecondoFilo&) = delete;

    // a and b must not throw (b may run on the other thread). While another
    // caller is using the second thread, both run here.
    template <class A, class B>
    void Insieme(A&& a, B&& b) {
        static_assert(std::is_nothrow_invocable_v<A&> && std::is_nothrow_invocable_v<B&>,
                      "the halves must be noexcept");
        std::unique_lock<std::mutex> uso(uso_, std::try_to_lock);
        if (!uso.owns_lock() || !attivo_.load(std::memory_order_relaxed)) {
            a();
            b();
            return;
        }
        using TipoB = std::remove_reference_t<B>;
        offri([](void* p) noexcept { (*static_cast<TipoB*>(p))(); }, const_cast<void*>(static_cast<const void*>(&b)));
        a();
        ritira();
    }

    // Halves the second thread has run (for tests).
    long long Eseguiti() const { return eseguiti_.load(std::memory_order_relaxed); }
    bool Attivo() const { return attivo_.load(std::memory_order_relaxed); }
    // Uses the second thread from now on, or stops using it (benchmarks
    // compare both, whatever the processors); once started it stays.
    void ImpostaAttivo(bool attivo);

private:
    enum : int { Libero, Offerto, Preso, Fatto, Fine };
    using Funzione = void (*)(void*) noexcept;
    void offri(Funzione f, void* dati);
    void ritira();
    void ciclo();

    std::atomic<bool> attivo_;
    std::mutex uso_;
    std::atomic<int> stato_{Libero};
    Funzione funzione_ = nullptr;
    void* dati_ = nullptr;
    std::atomic<long long> eseguiti_{0};
    std::thread filo_;
};

} // namespace brumak
