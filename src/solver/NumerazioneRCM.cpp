/*
 * Turns the links into a graph and gives linked nodes nearby positions, by walking each connected
 * part breadth first from a node at its far end and reversing the whole order. The graph is built
 * once and then only read, while the level searches share one array of marks told apart by a
 * rising stamp. The band measured at the end comes from the same links and the positions returned.
 */
#include "solver/NumerazioneRCM.h"

#include "common/Vettore.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace brumak {

namespace {

// Adjacency in compressed rows, duplicates and self-links removed.
struct Grafo {
    // The neighbours of v are vicini[inizio[v]] up to but not including vicini[inizio[v + 1]]; the
    // extra entry closes the last node's list.
    std::vector<int> inizio; // n + 1
    std::vector<int> vicini;
    int Grado(int v) const { return inizio[v + 1] - inizio[v]; }
};

Grafo CostruisciGrafo(int n, const std::vector<Collegamento>& collegamenti) {
    std::vector<int> conta(static_cast<std::size_t>(n) + 1, 0);
    for (const auto& [a, b] : collegamenti) {
        // Checked before the counts are indexed; the second pass over the links relies on it.
        if (a < 1 || a > n || b < 1 || b > n)
            throw IndiceFuoriLimiti("node " + std::to_string(a < 1 || a > n ? a : b) + " outside 1.." +
                                    std::to_string(n));
        if (a == b) continue;
        ++conta[a - 1];
        ++conta[b - 1];
    }
    Grafo g;
    g.inizio.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int v = 0; v < n; ++v) g.inizio[v + 1] = g.inizio[v] + conta[v];
    g.vicini.resize(static_cast<std::size_t>(g.inizio[n]));
    // Each node's next free place, kept apart because inizio is still needed to delimit the lists.
    std::vector<int> pos(g.inizio.begin(), g.inizio.end() - 1);
    for (const auto& [a, b] : collegamenti) {
        // Must skip the same links as the counting pass, or a list would run over its neighbour's.
        if (a == b) continue;
        g.vicini[pos[a - 1]++] = b - 1;
        g.vicini[pos[b - 1]++] = a - 1;
    }
    // Sort each list and drop repeated links (two elements between the same nodes).
    std::vector<int> nuovoInizio(static_cast<std::size_t>(n) + 1, 0);
    int scritti = 0;
    for (int v = 0; v < n; ++v) {
        auto b = g.vicini.begin() + g.inizio[v], e = g.vicini.begin() + g.inizio[v + 1];
        std::sort(b, e);
        auto fine = std::unique(b, e);
        nuovoInizio[v] = scritti;
        // Compacts in place: scritti never passes the list being read, as lists only shrink. Links
        // (1,2), (1,2), (2,3) give starts 0, 2, 5, 6 before and 0, 1, 3, 4 after.
        for (auto it = b; it != fine; ++it) g.vicini[scritti++] = *it;
    }
    nuovoInizio[n] = scritti;
    g.vicini.resize(static_cast<std::size_t>(scritti));
    g.inizio = std::move(nuovoInizio);
    return g;
}

// Breadth-first level structure from a root; returns the nodes in visiting
// order and the index where the last level starts, and the depth.
struct Livelli {
    std::vector<int> ordine;
    std::size_t inizioUltimo = 0;
    int profondita = 0;
};

// A node counts as seen when its mark equals timbro, so each call needs a stamp not used before;
// marca then never has to be cleared between searches.
Livelli StrutturaLivelli(const Grafo& g, int radice, std::vector<int>& marca, int timbro) {
    Livelli l;
    l.ordine.push_back(radice);
    marca[radice] = timbro;
    std::size_t inizio = 0;
    while (true) {
        // Fixes the end of the current level, as the nodes appended below belong to the next one.
        std::size_t fine = l.ordine.size();
        for (std::size_t k = inizio; k < fine; ++k) {
            int v = l.ordine[k];
            for (int p = g.inizio[v]; p < g.inizio[v + 1]; ++p) {
                int w = g.vicini[p];
                if (marca[w] != timbro) {
                    marca[w] = timbro;
                    l.ordine.push_back(w);
                }
            }
        }
        // Nothing was added, so the level just scanned is the last. A root without neighbours
        // returns here at once with depth 0.
        if (l.ordine.size() == fine) {
            l.inizioUltimo = inizio;
            return l;
        }
        inizio = fine;
        ++l.profondita;
    }
}

} // namespace

std::vector<int> NumerazioneRCM(int n, const std::vector<Collegamento>& collegamenti) {
    if (n < 0) throw IndiceFuoriLimiti("negative node count");
    Grafo g = CostruisciGrafo(n, collegamenti);

    std::vector<int> ordineCM;
    ordineCM.reserve(static_cast<std::size_t>(n));
    std::vector<char> numerato(static_cast<std::size_t>(n), 0);
    std::vector<int> marca(static_cast<std::size_t>(n), 0);
    int timbro = 0;
    // Ties in degree go to the lower node number, so the same links always give the same order.
    auto piuPiccolo = [&](int a, int b) { return g.Grado(a) != g.Grado(b) ? g.Grado(a) < g.Grado(b) : a < b; };

    for (int primo = 0; primo < n; ++primo) {
        if (numerato[primo]) continue;
        // The connected part of 'primo'; start from its node of least degree.
        Livelli l = StrutturaLivelli(g, primo, marca, ++timbro);
        int radice = *std::min_element(l.ordine.begin(), l.ordine.end(), piuPiccolo);
        // Pseudo-peripheral node: move to a least-degree node of the last level
        // as long as that makes the level structure deeper.
        l = StrutturaLivelli(g, radice, marca, ++timbro);
        // Ends because each further pass needs a strictly greater depth, which the number of nodes
        // bounds.
        while (true) {
            int candidato = *std::min_element(l.ordine.begin() + static_cast<std::ptrdiff_t>(l.inizioUltimo),
                                              l.ordine.end(), piuPiccolo);
            Livelli lc = StrutturaLivelli(g, candidato, marca, ++timbro);
            if (lc.profondita <= l.profondita) break;
            radice = candidato;
            l = std::move(lc);
        }
        // Cuthill-McKee: breadth first, neighbours by increasing degree.
        std::size_t testa = ordineCM.size();
        ordineCM.push_back(radice);
        numerato[radice] = 1;
        std::vector<int> nuovi;
        // ordineCM is itself the queue: testa starts at this part's root, and the loop ends when
        // the part is used up.
        while (testa < ordineCM.size()) {
            int v = ordineCM[testa++];
            nuovi.clear();
            for (int p = g.inizio[v]; p < g.inizio[v + 1]; ++p) {
                int w = g.vicini[p];
                if (!numerato[w]) {
                    // Marked when queued, not when visited, or a node next to two queued ones
                    // would enter twice.
                    numerato[w] = 1;
                    nuovi.push_back(w);
                }
            }
            std::sort(nuovi.begin(), nuovi.end(), piuPiccolo);
            ordineCM.insert(ordineCM.end(), nuovi.begin(), nuovi.end());
        }
    }

    std::vector<int> posizione(static_cast<std::size_t>(n));
    // Each node was queued once, so the positions are a permutation of 0..n-1. With n = 4 the
    // first visited gets 3 and the last 0. Reversing leaves the band width as it is but tends to
    // reduce the fill inside it.
    for (int k = 0; k < n; ++k) posizione[ordineCM[k]] = n - 1 - k;
    return posizione;
}

int BandaNodi(const std::vector<int>& posizione, const std::vector<Collegamento>& collegamenti) {
    int b = 0;
    // A node number that posizione does not cover, 0 included, makes at() throw.
    for (const auto& [a, c] : collegamenti) b = std::max(b, std::abs(posizione.at(a - 1) - posizione.at(c - 1)));
    return b;
}

} // namespace brumak
