#pragma once
// The model's properties, each under its number written as text. Numbers are
// unique and need not be contiguous (deleting a property renumbers nothing),
// so a property is found by its number, not by its position.

#include "model/Property.h"

#include <QString>

#include <memory>
#include <vector>

namespace brumak {

using PropertyPtr = std::shared_ptr<Property>;

class Properties {
public:
    // Appends propNew under the key iProp; a key already present throws
    // ErroreNumerato(457) and adds nothing.
    void Add(PropertyPtr propNew, const QString& iProp);
    int Count() const { return static_cast<int>(voci_.size()); }
    // Removes the property under the key, or at the position (1-based);
    // a key or position that does not exist throws ErroreNumerato(5).
    void Remove(const QString& Index);
    void Remove(int Index);
    // The property numbered Index: under its key, at its position when that
    // property carries the number, or else the first with that number;
    // nullptr when none has it.
    PropertyPtr Item(const QString& Index) const;
    PropertyPtr Item(int Index) const;
    PropertyPtr operator()(int Index) const { return Item(Index); }
    PropertyPtr operator()(const QString& Index) const { return Item(Index); }
    void Clear() {
        voci_.clear();
        proprieta_.clear();
    }

    // The properties in insertion order.
    auto begin() const { return Enumera().begin(); }
    auto end() const { return Enumera().end(); }
    const std::vector<PropertyPtr>& Enumera() const { return proprieta_; }

    bool iPropEsistente(const QString& ip) const;
    bool iPropEsistente(int ip) const;
    // The largest property number; 0 when empty.
    int PropMax() const;
    // Linear data of every property, in insertion order; stops at the first
    // that fails (which shows its own message) and returns true.
    bool DatiErrati() const;
    // Nonlinear data; the first failure shows its reason and
    // "Check Non Linear Data in property n" and returns true.
    bool DatiNonLinearErrati() const;
    // False (with "Null yield stress fy in property n") at the first
    // property without a buckling-check yield stress.
    bool ControllafyInstab() const;

private:
    struct Voce {
        QString chiave;
        PropertyPtr prop;
    };
    std::vector<Voce> voci_;
    std::vector<PropertyPtr> proprieta_; // same order, for enumeration
    void Allinea();
    PropertyPtr CercaNumero(double numero) const;
};

// The model's property collection.
Properties& ListaProperties();

// The numbers of the elements of the model that use property iProp, in order.
std::vector<int> ElementiConProprieta(int iProp);
// The property numbers that elements use and the collection does not hold,
// in increasing order.
std::vector<int> ProprietaMancanti();
// "element 3", "elements 1, 3, 8": element numbers for a message; a long
// list names the first twenty and the count.
QString ElencoElementi(const std::vector<int>& numeri);
// The message of a model whose elements name properties it does not hold,
// one line per property with its elements; empty when there is none.
QString MessaggioProprietaMancanti();

} // namespace brumak
