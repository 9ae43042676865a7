#pragma once
// What the drawing needs of the model state: colour indices that depend on
// the background and the target, the deformed-shape multiplier, and the
// blink of a picked point.

#include <cstdint>
#include <initializer_list>

namespace brumak {

// ColoreSfondo, or 0 in black-and-white mode (ColoreSfondo -1).
int CodiceSfondo();
// Nodes: screen 2 on a coloured background, else 7; printer 7; DXF and CAD 2.
int ColoreUscita();
// The background of the current target: the drawing window's colour on the
// screen, white paper on the printer.
std::int32_t SfondoUscitaRGB();
// The index to draw with on the current target: on screen and paper one
// whose colour shows on its background (IndiceVisibile); DXF and CAD keep
// the index as the entity colour.
int ColoreVisibile(int indice);
// The colour members of property iProp are drawn in on the current target:
// black in black-and-white mode, else ColoreVisibile of the number. The
// second is the screen's whatever the target in force: the property
// dialog's swatch shows what the drawing window shows.
int ColoreProprieta(int iProp);
int ColoreProprietaSchermo(int iProp);
// The first of the candidate indices whose colour stands apart from the
// colour of index `evitare` and, on screen and paper, from the background.
// Colours that differ by less than a quarter of the range in every channel
// (green and dark green) do not stand apart. DXF and CAD have no background
// and keep indices: there only the index must differ.
int ColoreDistinto(std::initializer_list<int> candidati, int evitare);
// A selected member and a hovered one, from the member's own colour; the
// outline and inner levels of a solid section, from its fill. Each stands
// apart from both, so the change always shows.
int ColoreSelezionato(int proprio);
int ColoreEvidenziato(int proprio);
int ColoreContornoSezione(int riempimento);
// Restraints 6, nodal forces 3, element loads 13; all 7 in black and white.
int ColoreVincoli();
int ColoreForzeNodali();
int ColoreCarichiElementi();

// Every element computes its deformed shape (nPunti points, multiplier 1)
// and its largest deformation; DeformazioneMassima is the largest, or 1.0
// when none is above 0.
void CalcolaDeformazioneMassima(int nPunti);
// The deformed-shape multiplier: ScalaDeformataImp(2) itself, or for
// "Percent" the factor that draws the largest deformation as that
// percentage of DimensioneModello.
double ScalaDeformata();
// The deformed-shape dialog's conversions between a percent of the model
// size and an absolute multiplier, on the largest deformation of the results
// shown (computed anew each time: the one kept may belong to other results).
// A model whose nodes all lie at one point has no size: the percent is 0.
double PercentualeInAssoluta(double percento);
double AssolutaInPercentuale(double assoluta);

// Blinks three growing circles (radius 1, 2, 3 × DimensioneSimbolo) at
// (x, y), then redraws the model.
void LampeggiaPunto(double x, double y);
// Twice: swaps the colours, draws the circle in the first one and waits.
void LampeggiaPuntoSub(double x, double y, double raggio, int& colore1, int& colore2, int pausa);

} // namespace brumak
