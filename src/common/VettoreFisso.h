#pragma once
// A one-dimensional array of N values with the bounds 1..N fixed by its type,
// kept inside its owner: the small arrays that every element holds per load
// case cost no allocation of their own. Indexed and checked as Vettore.

#include "common/Vettore.h"

#include <initializer_list>
#include <string>

namespace brumak {

template <class T, int N>
class VettoreFisso {
public:
    VettoreFisso() = default;
    // Exactly N values, the first at index 1.
    VettoreFisso(std::initializer_list<T> v) { Copia(v.begin(), static_cast<int>(v.size())); }
    // The values of v, which must have the bounds 1..N.
    VettoreFisso& operator=(const Vettore<T>& v) {
        if (!v.Allocato() || v.LBound() != 1 || v.Size() != N)
            throw IndiceFuoriLimiti("an array of " + std::to_string(N) + " values from 1 expected");
        Copia(v.data(), N);
        return *this;
    }

    // Always allocated, as the Vettore it stands for once sized.
    bool Allocato() const { return true; }
    int LBound() const { return 1; }
    int UBound() const { return N; }
    int Size() const { return N; }

    T& operator()(int i) { return v_[indice(i)]; }
    const T& operator()(int i) const { return v_[indice(i)]; }
    T* data() { return v_; }
    const T* data() const { return v_; }
    T* begin() { return v_; }
    T* end() { return v_ + N; }
    const T* begin() const { return v_; }
    const T* end() const { return v_ + N; }
    void Azzera() {
        for (T& x : v_) x = T{};
    }

    // A Vettore (1..N) with the same values, for the routines that take one.
    operator Vettore<T>() const { return ComeVettore(); }
    Vettore<T> ComeVettore() const {
        Vettore<T> r(1, N);
        for (int i = 0; i < N; ++i) r(i + 1) = v_[i];
        return r;
    }

    bool operator==(const VettoreFisso& o) const {
        for (int i = 0; i < N; ++i)
            if (!(v_[i] == o.v_[i])) return false;
        return true;
    }

private:
    void Copia(const T* p, int n) {
        if (n != N) throw IndiceFuoriLimiti("an array of " + std::to_string(N) + " values expected");
        for (int i = 0; i < N; ++i) v_[i] = p[i];
    }
    static int indice(int i) {
        if (i < 1 || i > N) throw IndiceFuoriLimiti("index " + std::to_string(i) + " outside the array");
        return i - 1;
    }

    T v_[N]{};
};

} // namespace brumak
