#pragma once
// The model's node collection, ListaNodi(): the node at position k has
// iNodo = k, and every removal below renumbers the later nodes and the
// element ends so that it stays so.

#include "common/Vettore.h"
#include "model/Nodo.h"

#include <QString>

namespace brumak {

class DestinazioneAssemblaggio;
class FileDati;

class Nodi {
public:
    // Appends the node, whose iNodo must be the new count.
    void Add(NodoPtr NodNew);
    int Count() const { return nodi_.Count(); }
    // Removes the node at that position; nothing is renumbered.
    void Remove(int Index) { nodi_.Remove(Index); }
    // The node at that position; outside 1..Count throws IndiceFuoriLimiti.
    const NodoPtr& Item(int Index) const { return nodi_.Item(Index); }
    const NodoPtr& operator()(int Index) const { return Item(Index); }
    auto begin() const { return nodi_.begin(); }
    auto end() const { return nodi_.end(); }
    void Clear() { nodi_.Clear(); }

    // Bounding box of the nodes; sets DimensioneModello, the larger extent.
    // Without nodes everything is 0.
    void MaxMin(double& xMin, double& xMax, double& yMin, double& yMax) const;
    // Writes every node's records, or reads nNod new nodes in file order,
    // each holding its position as its number.
    void LeggeScriveDatiNew(FileDati& NFile, const QString& Ist, int nNod);
    // Each node's AggiornaLoadCases, with its own copy of nOld.
    void AggiornaLoadCases(int nOld, std::optional<int> i = std::nullopt);
    void MatNotiCarichiNodali(Matrice<double>& Matrice);
    void AggiungiDistorsioni(DestinazioneAssemblaggio& sistema);
    void InserisciVincoli(DestinazioneAssemblaggio& sistema, bool Buckling);
    // Clears selection and highlight of every node and redraws it.
    void DeselezionaNodi();
    // AlmenoUnBeam false on every node (start of a solve).
    void InizializzaNodi();
    // The first node from position iIni on standing exactly at (x, y):
    // true and iNod its number; false leaves iNod alone.
    bool NodoXYesistente(double x, double y, int& iNod, int iIni = 1) const;
    // Node iNod; a number outside 1..Count shows "Node n does not exist" and
    // gives no node.
    NodoPtr NodoEsistente(int iNod) const;
    // Deletes the selected nodes (every node with Tutti) that no element
    // uses, renumbering the rest; nDel receives how many.
    void CancellaNodi(bool Tutti, int* nDel = nullptr);
    // Node numbers above iNod decrease by one.
    void AggiornaNumerazioneNodi(int iNod);
    // Deletes the unconnected nodes, merges coincident ones (the merged
    // node's restraints, masses and loads go to the node that stays) and
    // returns the report "d nodes deleted.\r\nc nodes condensed.".
    void Purga(QString& testo);
    // Every node fully fixed (true for no node).
    bool TuttiVincolati() const;
    // Some node has an imposed displacement, whatever its restraints.
    bool DistorsionePresente() const;
    // Largest translation and rotation over every result set; outputs other
    // than dMax and rMax are written only when a value is found.
    // iResultsCase is left at nSoluzioni.
    void SpostamentoMassimo(double& dMax, int& iNodD, int& iD, double& rMax, int& iNodR, int& iSolD, int& iSolR);
    // Every node's loads of case iFrom copied to case iTo; iLoadCase is left at iTo.
    void CopiaLoadCase(int iFrom, int iTo);

    // Merges node iNod into node a: its element ends and its data go to a,
    // then it is removed and the rest renumbered. Returns the data that
    // could not be kept, as lines for the user.
    QStringList UnisciNodo(int iNod, int a);

private:
    void RimuoviNodo(int iNod);
    void ControllaNumerazioneNodi() const;
    Collezione<NodoPtr> nodi_;
};

} // namespace brumak
