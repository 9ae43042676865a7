#pragma once
// One- and two-dimensional arrays with their own bounds, as the model's data
// have always been indexed (mostly 1-based, some 0-based). A matrix keeps its
// elements column-major in one contiguous buffer, so it can be handed to
// LAPACK and ARPACK as it is (data(), Righe() as the leading dimension).

#include "common/MemoriaGrande.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace brumak {

// Raised on an index outside an array's bounds (the old "Subscript out of range").
class IndiceFuoriLimiti : public std::out_of_range {
public:
    explicit IndiceFuoriLimiti(const std::string& what) : std::out_of_range(what) {}
};

namespace dettaglio {
// Elements between two bounds; more than an int can index is no array.
inline std::size_t Elementi(int lb, int ub) {
    const long long n = static_cast<long long>(ub) - lb + 1;
    if (n <= 0) return 0;
    if (n > INT_MAX) throw std::length_error("array bounds too large");
    return static_cast<std::size_t>(n);
}
} // namespace dettaglio

template <class T>
class Vettore {
public:
    Vettore() = default;
    Vettore(int lb, int ub) { ReDim(lb, ub); }
    // Elements given in order, the first at index lb.
    Vettore(std::initializer_list<T> v, int lb = 1) : lb_(lb), dati_(v), allocato_(true) {}
    static Vettore Da(const std::vector<T>& v, int lb = 1) {
        Vettore r;
        r.lb_ = lb;
        r.dati_ = v;
        r.allocato_ = true;
        return r;
    }

    bool Allocato() const { return allocato_; }
    int LBound() const { richiedeAllocato(); return lb_; }
    int UBound() const { richiedeAllocato(); return lb_ + static_cast<int>(dati_.size()) - 1; }
    int Size() const { return allocato_ ? static_cast<int>(dati_.size()) : 0; }

    // New bounds, every element the type's default. ub < lb gives an allocated empty array.
    // An allocation that fails (std::bad_alloc, std::length_error) leaves the array as it was.
    void ReDim(int lb, int ub) {
        std::vector<T> nuovi(dettaglio::Elementi(lb, ub), T{});
        lb_ = lb;
        dati_ = std::move(nuovi);
        allocato_ = true;
    }
    // New bounds keeping the elements whose indices survive.
    void ReDimPreserve(int lb, int ub) {
        if (!allocato_) { ReDim(lb, ub); return; }
        std::vector<T> nuovi(dettaglio::Elementi(lb, ub), T{});
        for (int i = std::max(lb, lb_); i <= std::min(ub, UBound()); ++i)
            nuovi[static_cast<std::size_t>(i - lb)] = std::move(dati_[static_cast<std::size_t>(i - lb_)]);
        lb_ = lb;
        dati_ = std::move(nuovi);
    }
    void Erase() { dati_.clear(); allocato_ = false; lb_ = 0; }

    T& operator()(int i) { return dati_[indice(i)]; }
    const T& operator()(int i) const { return dati_[indice(i)]; }
    T& operator[](int i) { return (*this)(i); }
    const T& operator[](int i) const { return (*this)(i); }

    T* data() { return dati_.data(); }
    const T* data() const { return dati_.data(); }
    auto begin() { return dati_.begin(); }
    auto end() { return dati_.end(); }
    auto begin() const { return dati_.begin(); }
    auto end() const { return dati_.end(); }
    const std::vector<T>& Std() const { return dati_; }

    bool operator==(const Vettore& o) const {
        return allocato_ == o.allocato_ && (!allocato_ || (lb_ == o.lb_ && dati_ == o.dati_));
    }

private:
    void richiedeAllocato() const {
        if (!allocato_) throw IndiceFuoriLimiti("array not allocated");
    }
    // The check stays small enough to inline where elements are read in a
    // loop; building the message is out of line.
    std::size_t indice(int i) const {
        if (!allocato_ || i < lb_ || i - lb_ >= static_cast<int>(dati_.size())) [[unlikely]]
            fuoriLimiti(i);
        return static_cast<std::size_t>(i - lb_);
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void fuoriLimiti(int i) {
        throw IndiceFuoriLimiti("index " + std::to_string(i) + " outside the array");
    }

    int lb_ = 0;
    std::vector<T> dati_;
    bool allocato_ = false;
};

template <class T>
class Matrice {
public:
    Matrice() = default;
    Matrice(int lb1, int ub1, int lb2, int ub2) { ReDim(lb1, ub1, lb2, ub2); }
    // 1-based n x m matrix.
    Matrice(int n, int m) { ReDim(1, n, 1, m); }
    // Rows given in order, 1-based.
    Matrice(std::initializer_list<std::initializer_list<T>> righe) {
        int n = static_cast<int>(righe.size());
        int m = n ? static_cast<int>(righe.begin()->size()) : 0;
        ReDim(1, n, 1, m);
        int i = 1;
        for (auto& r : righe) {
            int j = 1;
            for (auto& v : r) (*this)(i, j++) = v;
            ++i;
        }
    }

    bool Allocato() const { return allocato_; }
    int LBound(int dim = 1) const { richiede(); return dim == 1 ? lb1_ : lb2_; }
    int UBound(int dim = 1) const { richiede(); return dim == 1 ? lb1_ + nr_ - 1 : lb2_ + nc_ - 1; }
    int Righe() const { return allocato_ ? nr_ : 0; }
    int Colonne() const { return allocato_ ? nc_ : 0; }

    // The bounds change only once the new buffer exists: a failed allocation
    // leaves the matrix as it was.
    void ReDim(int lb1, int ub1, int lb2, int ub2) {
        const std::size_t nr = dettaglio::Elementi(lb1, ub1), nc = dettaglio::Elementi(lb2, ub2);
        Buffer nuovi(nr * nc, T{});
        lb1_ = lb1; lb2_ = lb2;
        nr_ = static_cast<int>(nr);
        nc_ = static_cast<int>(nc);
        dati_ = std::move(nuovi);
        allocato_ = true;
    }
    void ReDimPreserve(int lb1, int ub1, int lb2, int ub2) {
        if (!allocato_) { ReDim(lb1, ub1, lb2, ub2); return; }
        Matrice n(lb1, ub1, lb2, ub2);
        for (int j = std::max(lb2, lb2_); j <= std::min(ub2, UBound(2)); ++j)
            for (int i = std::max(lb1, lb1_); i <= std::min(ub1, UBound(1)); ++i)
                n(i, j) = std::move((*this)(i, j));
        *this = std::move(n);
    }
    void Erase() { dati_.clear(); allocato_ = false; nr_ = nc_ = 0; lb1_ = lb2_ = 0; }
    void Riempi(const T& v) { std::fill(dati_.begin(), dati_.end(), v); }

    T& operator()(int i, int j) { return dati_[indice(i, j)]; }
    const T& operator()(int i, int j) const { return dati_[indice(i, j)]; }

    // Column-major buffer; leading dimension Righe().
    T* data() { return dati_.data(); }
    const T* data() const { return dati_.data(); }

    bool operator==(const Matrice& o) const {
        return allocato_ == o.allocato_ &&
               (!allocato_ || (lb1_ == o.lb1_ && lb2_ == o.lb2_ && nr_ == o.nr_ && nc_ == o.nc_ && dati_ == o.dati_));
    }

private:
    void richiede() const {
        if (!allocato_) throw IndiceFuoriLimiti("matrix not allocated");
    }
    // As Vettore's: the check inline, the message out of line.
    std::size_t indice(int i, int j) const {
        if (!allocato_ || i < lb1_ || i - lb1_ >= nr_ || j < lb2_ || j - lb2_ >= nc_) [[unlikely]]
            fuoriLimiti(i, j);
        return static_cast<std::size_t>(j - lb2_) * static_cast<std::size_t>(nr_) + static_cast<std::size_t>(i - lb1_);
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void fuoriLimiti(int i, int j) {
        throw IndiceFuoriLimiti("index (" + std::to_string(i) + ", " + std::to_string(j) + ") outside the matrix");
    }

    // A matrix of every freedom by every case is megabytes, first touched
    // where it is filled: on huge pages it costs a fault per 2 MiB, not per 4 KiB.
    using Buffer = VettoreGrande<T>;
    int lb1_ = 0, lb2_ = 0, nr_ = 0, nc_ = 0;
    Buffer dati_;
    bool allocato_ = false;
};

// An ordered collection with 1-based positions (values or shared object references).
template <class T>
class Collezione {
public:
    Collezione() = default;
    Collezione(std::initializer_list<T> v) : items_(v) {}

    int Count() const { return static_cast<int>(items_.size()); }
    void Add(T v) { items_.push_back(std::move(v)); }
    // Room for n items in all, so that adding up to n moves nothing.
    void Reserve(int n) { items_.reserve(static_cast<std::size_t>(std::max(n, 0))); }
    void Remove(int i) { items_.erase(items_.begin() + indice(i)); }
    void Clear() { items_.clear(); }
    T& Item(int i) { return items_[indice(i)]; }
    const T& Item(int i) const { return items_[indice(i)]; }
    T& operator()(int i) { return Item(i); }
    const T& operator()(int i) const { return Item(i); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    bool operator==(const Collezione& o) const { return items_ == o.items_; }

private:
    std::size_t indice(int i) const {
        if (i < 1 || i > Count())
            throw IndiceFuoriLimiti("position " + std::to_string(i) + " outside the collection");
        return static_cast<std::size_t>(i - 1);
    }
    std::vector<T> items_;
};

} // namespace brumak
