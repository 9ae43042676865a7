#pragma once
// Large blocks of memory mapped straight from the system, on huge pages where
// the system gives them. Every first touch of a 4 KiB page is a page fault,
// and on a virtual machine each one costs microseconds: 200 MB read into
// fresh memory took 0.7 s in small pages and a tenth of that in 2 MiB pages.
// Blocks below one huge page come from malloc, and so does every block of a
// build with BRUMAK_NO_MMAP (for the sanitizers, which see malloc's bounds).
// Zero pages arrive as they are first written, unless PrecaricaMemoriaGrande
// faults them in ahead.

#include <cstddef>
#include <new>
#include <vector>

namespace brumak {

// A block of `byte` bytes, all zero with azzera (a mapped block always is);
// throws std::bad_alloc when the system refuses it. Free it with
// LiberaMemoriaGrande and the same size.
void* AllocaMemoriaGrande(std::size_t byte, bool azzera = false);
void LiberaMemoriaGrande(void* p, std::size_t byte) noexcept;
// Faults in the pages of a mapped block (contents unchanged) from several
// threads at once, for a block that is about to be written whole: the host
// of a virtual machine backs fresh memory at a cost per page, and threads pay
// it side by side (a cold 1 GB took a third of the time on four). Small
// blocks, and systems that cannot, are left alone.
void PrecaricaMemoriaGrande(void* p, std::size_t byte) noexcept;

// One such block, owned.
class BloccoGrande {
public:
    BloccoGrande() = default;
    explicit BloccoGrande(std::size_t byte) : p_(AllocaMemoriaGrande(byte)), n_(byte) {}
    ~BloccoGrande() { LiberaMemoriaGrande(p_, n_); }
    BloccoGrande(BloccoGrande&& o) noexcept : p_(o.p_), n_(o.n_) { o.p_ = nullptr, o.n_ = 0; }
    BloccoGrande& operator=(BloccoGrande&& o) noexcept {
        if (this != &o) {
            LiberaMemoriaGrande(p_, n_);
            p_ = o.p_, n_ = o.n_;
            o.p_ = nullptr, o.n_ = 0;
        }
        return *this;
    }
    BloccoGrande(const BloccoGrande&) = delete;
    BloccoGrande& operator=(const BloccoGrande&) = delete;

    char* data() const { return static_cast<char*>(p_); }
    std::size_t size() const { return n_; }

private:
    void* p_ = nullptr;
    std::size_t n_ = 0;
};

// For containers whose large buffers are better on huge pages (result
// matrices of every freedom, the eigen solver's work arrays): the same
// blocks, small ones from malloc.
template <class T>
struct AllocatoreGrande {
    static_assert(alignof(T) <= alignof(std::max_align_t), "malloc's alignment");
    using value_type = T;
    AllocatoreGrande() = default;
    template <class U>
    AllocatoreGrande(const AllocatoreGrande<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocaMemoriaGrande(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { LiberaMemoriaGrande(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const AllocatoreGrande<U>&) const noexcept { return true; }
};

template <class T>
using VettoreGrande = std::vector<T, AllocatoreGrande<T>>;

} // namespace brumak
