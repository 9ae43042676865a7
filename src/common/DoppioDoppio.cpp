/*
 * Answers whether exact products may use the fused multiply-add: the processor is probed once and
 * remembered, then combined on each call with an atomic switch that starts on.
 */
#include "common/DoppioDoppio.h"

#include <atomic>

namespace brumak {

namespace {
bool ProcessoreConFma() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx");
}
std::atomic<bool>& Permessi() {
    static std::atomic<bool> permessi{true};
    return permessi;
}
} // namespace

bool ProdottiFma() {
    static const bool processore = ProcessoreConFma();
    return processore && Permessi().load(std::memory_order_relaxed);
}

void ProdottiFmaPermessi(bool permessi) { Permessi().store(permessi, std::memory_order_relaxed); }

} // namespace brumak
