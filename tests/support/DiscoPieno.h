#pragma once
// A full disk for the writes of a test: while the object lives, every write
// of this process past `byte` bytes into a file fails (EFBIG), as writes to a
// full file system do, whatever buffering sits between the program and the
// file. Pipes and terminals are not affected, so the test's own output is.

#include <csignal>
#include <sys/resource.h>

namespace brumak::test {

class DiscoPieno {
public:
    explicit DiscoPieno(rlim_t byte = 0) {
        getrlimit(RLIMIT_FSIZE, &prima_);
        // The signal sent on the failing write would end the process.
        segnalePrima_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = prima_;
        r.rlim_cur = byte;
        ok_ = setrlimit(RLIMIT_FSIZE, &r) == 0;
    }
    ~DiscoPieno() {
        setrlimit(RLIMIT_FSIZE, &prima_);
        std::signal(SIGXFSZ, segnalePrima_);
    }
    DiscoPieno(const DiscoPieno&) = delete;
    DiscoPieno& operator=(const DiscoPieno&) = delete;
    bool Attivo() const { return ok_; }

private:
    rlimit prima_{};
    void (*segnalePrima_)(int) = SIG_DFL;
    bool ok_ = false;
};

} // namespace brumak::test
