#pragma once
// The model's element collection, ListaElementi(): the element at position
// k has iElemento = k; deletions and purges renumber the rest, and the
// element groups follow the renumbering.

#include "common/Vettore.h"
#include "model/Elemento.h"

#include <QString>

namespace brumak {

class DestinazioneAssemblaggio;
class FileDati;

class Elementi {
public:
    int BeamTot = 0;  // beam elements, refreshed with the status bar
    int TrussTot = 0; // truss elements

    // Appends the element, whose iElemento must be the new count.
    void Add(ElementoPtr ElNew);
    int Count() const { return elementi_.Count(); }
    // Removes the element at that position; nothing is renumbered.
    void Remove(int Index) { elementi_.Remove(Index); }
    const ElementoPtr& Item(int Index) const { return elementi_.Item(Index); }
    const ElementoPtr& operator()(int Index) const { return Item(Index); }
    auto begin() const { return elementi_.begin(); }
    auto end() const { return elementi_.end(); }
    void Clear() { elementi_.Clear(); }

    // Writes every element's records, or reads nEle new elements in file
    // order, each holding its position as its number and ends among the
    // nodes of ListaNodi().
    void LeggeScriveDatiNew(FileDati& NFile, const QString& Ist, int nEle);
    // Every element's results; after reading, InizializzaElementi.
    void LeggeScriveSollecitazioni(FileDati& NFile, const QString& Ist, bool SalvaN, bool InitialConditions);
    void CalcolaStresses(const Matrice<double>* basso = nullptr);
    void AggiornaLoadCases(int nOld, std::optional<int> i = std::nullopt);
    void InizializzaElementi();
    void ReazioniIncastroPerfetto2Ordine();
    void AggiungiCarichiElem(Matrice<double>& MLOADS, int TipoAnal, bool soloCampata = false);
    void AssemblaMK(DestinazioneAssemblaggio& MK, int TipoAnal);
    void DimensionaIperstatiche();
    // "Numero errato" for every element whose number differs from its position.
    void ControllaNumeri() const;
    // "Selezionato elemento n" for every selected element.
    void ControllaSelezionati() const;
    // Draws the internal-force diagram Ist ("M", "N", "T") of every element
    // with one scale; nothing when every value is 0. Errors end it silently.
    void PltMNT(const QString& Ist);
    void DeselezionaElementi();
    // The first element from position iIni on joining the two nodes either
    // way; Messaggio shows "New element overlaps element n!" / "Copy ignored.".
    bool ElementoIJesistente(int iStart, int iEnd, bool Messaggio, int iIni = 1, int* iEl = nullptr) const;
    // Element iEl; a number outside 1..Count shows "Element n does not
    // exist" and gives no element.
    ElementoPtr ElementoEsistente(int iEl) const;
    // Element ends numbered iNod or higher decrease by one.
    void AggiornaCollegamentiNodali(int iNod);
    // Element ends equal to iOld become iNew.
    void ModificaNumNodi(int iOld, int iNew);
    // Deletes the selected elements and renumbers.
    void CancellaElementi();
    // Deletes the element at that position and renumbers.
    void CancellaElemento(int posizione);
    // Deletes elements that repeat an earlier element's two nodes;
    // report "c elements deleted.".
    void Purga(QString& testo);
    // True, after "Property n not defined", when an element names a property
    // number that ListaProperties does not hold.
    bool DatiErrati() const;
    bool SvincoliPresenti() const;
    // Appends to Col the elements of property iPro (InviluppoGrafico 1) or of group iPro.
    void ElementiConProperty(int iPro, Collezione<int>& Col) const;
    void Nascondi(bool Ist);
    // Every element's span loads of case iFrom copied to case iTo (the
    // temperatures stay); iLoadCase is left at iTo.
    void CopiaLoadCase(int iFrom, int iTo);

private:
    void RinumeraElementi();
    Collezione<ElementoPtr> elementi_;
};

} // namespace brumak
