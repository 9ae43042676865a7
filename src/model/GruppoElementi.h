#pragma once
// Element groups: named sets of element numbers whose check mark decides
// whether their elements are drawn. Group 1 is always "All elements" and
// stands for every element. Members follow the element numbering: when an
// element is deleted its number leaves every group and the higher numbers
// move down with the elements.

#include "common/Vettore.h"

#include <QString>

#include <memory>

namespace brumak {

class FileDati;

class GruppoElementi {
public:
    QString Nome;
    bool Checked = false;
    Collezione<int> ElementiInclusi; // element numbers, in assignment order

    void ElementiInclusiSvuota();
    // Every member's Nascosto = not Checked. Numbers that name no element are skipped.
    void NascondiGruppo() const;
    // [Nome, Checked], [member count], then one record per member.
    void FileLeggeScriveGruppo(const QString& Ist, FileDati& NFile);
};

using GruppoPtr = std::shared_ptr<GruppoElementi>;
using CollezioneGruppi = Collezione<GruppoPtr>;

// The model's groups, or none (nullptr).
std::unique_ptr<CollezioneGruppi>& Gruppi();

// The visibility of the groups, applied before every redraw: no groups
// changes nothing; group 1 checked shows every element; otherwise every
// element is hidden and groups 2, 3, ... apply their check marks in order.
void ApplicaGruppi();

// The group section of the model file: the group count, then each group.
// Files older than "2.3" hold none: reading them leaves no groups.
void FileLeggeScriveGruppi(const QString& Ist, FileDati& NFile);

// Element iEl was removed: its number leaves every group, higher numbers
// decrease by one.
void RinumeraGruppiDopoEliminazione(int iEl);

} // namespace brumak
