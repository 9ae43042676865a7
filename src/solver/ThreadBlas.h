#pragma once
// One BLAS thread for a stretch of band work. On frames up to 303,000
// freedoms (half bands 125 to 305) one thread was the fastest on an idle
// machine, and more threads collapse on a busy one (they spin waiting for
// each other: 0.26 s became 6.7 s with two threads, 29 s with four). Held for
// a whole eigen run too: switching the count back and forth around every
// solve costs more than the solve. Nested guards leave the count alone.

extern "C" {
void openblas_set_num_threads(int) __attribute__((weak));
int openblas_get_num_threads() __attribute__((weak));
}

namespace brumak {

class ThreadBlasSingolo {
public:
    ThreadBlasSingolo() {
        if (openblas_set_num_threads && openblas_get_num_threads) {
            prima_ = openblas_get_num_threads();
            if (prima_ > 1) openblas_set_num_threads(1);
        }
    }
    ~ThreadBlasSingolo() {
        if (prima_ > 1) openblas_set_num_threads(prima_);
    }
    ThreadBlasSingolo(const ThreadBlasSingolo&) = delete;
    ThreadBlasSingolo& operator=(const ThreadBlasSingolo&) = delete;

private:
    int prima_ = 0;
};

} // namespace brumak
