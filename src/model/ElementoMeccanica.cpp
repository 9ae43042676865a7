// The element mechanics that the collections and the model already call:
// releases, result storage, stiffness and load assembly, end forces,
// diagrams, deformed shape and drawing. Neutral bodies until the solver
// work fills them in: nothing is assembled, every end force and internal
// force is 0, and nothing is drawn.

#include "model/CaricoElem.h"
#include "model/Elemento.h"

namespace brumak {

void Elemento::SvincoliControlla() {
    // The warnings about unstable release combinations come with the solver work.
    SvincoliPresenti = false;
    for (int i = 1; i <= 6; ++i)
        if (EndRel_(i) != -1) SvincoliPresenti = true;
}

void Elemento::DimensionaIperstatiche() {}
void Elemento::LeggeScriveSollecitazioni(FileDati&, const QString&, bool, bool) {}
void Elemento::Stresses(const Matrice<double>&, int) {}
void Elemento::ReazioniIncastroPerfetto2Ordine() {}
void Elemento::AssemblaMK(Matrice<double>&, int) {}
void Elemento::AggiungiCarichiElem(Matrice<double>&, int) {}
void Elemento::CostruisciMM(Matrice<double>&) {}
double Elemento::ReazioneEl(int, int) { return 0; }

void CaricoElem::CalcolaCarichiLocali(int, double, double, double, const Property*) {}

} // namespace brumak
