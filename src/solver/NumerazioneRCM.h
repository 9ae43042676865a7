#pragma once
// Node numbering that keeps the band of the global stiffness matrix narrow:
// reverse Cuthill-McKee over the node graph, each connected part started from
// a pseudo-peripheral node. Only the solver sees this order; everything else
// keeps the program's node numbers.

#include <utility>
#include <vector>

namespace brumak {

// A pair of program node numbers (1-based) joined by an element.
using Collegamento = std::pair<int, int>;

// Position of every node in the band order: result[i - 1] is the 0-based
// position of program node i (1..nNodi). Nodes that no element reaches get
// positions too. Links to node numbers outside 1..nNodi throw IndiceFuoriLimiti;
// a link of a node to itself is ignored.
std::vector<int> NumerazioneRCM(int nNodi, const std::vector<Collegamento>& collegamenti);

// Largest difference of positions across a link (0 without links).
int BandaNodi(const std::vector<int>& posizione, const std::vector<Collegamento>& collegamenti);

} // namespace brumak
