#pragma once
// What the node and beam attributes window does to the model, without the
// window: Apply and Delete of each page over the selected nodes or
// elements, the property list of the property page and the texts a page
// shows for a picked node or element. Values come in SI; the window reads
// its boxes with the unit readers and calls these.
//
// Each Apply/Delete works on the drawing window's pick: with no node
// (element) picked it changes nothing and ends with FinePrelievo's message;
// otherwise every selected member of the collection receives the values and
// is deselected, and the edit ends with FinePrelievo, which releases the
// pick and redraws. `finestra` is the tool window, or nullptr.

#include "shell/ProprietaLogica.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace brumak {

class Elemento;
class Nodo;

// ---- pages by tipo
enum PaginaAttributi : int {
    PaginaVincoli = 0,
    PaginaForze = 1,
    PaginaProprieta = 2,
    PaginaCaricoDistribuito = 3,
    PaginaSvincoli = 4,
    PaginaMasse = 5,
    PaginaTemperatura = 6,
};
// "Node Attributes" or "Beam Attributes".
QString TitoloAttributi(int tipo);
// The pick mode of a page: "N" (nodes) or "E" (elements).
QString ModoSelezioneAttributi(int tipo);
// "Nodes" or "Elements".
QString ParolaAttributi(int tipo);

// ---- Apply (applica true) and Delete (false)
// Restraints X, Y, R: a ticked direction gets code 1 and its imposed
// displacement (m, m, rad) on Apply, code 0 and 0 on Delete.
void ApplicaVincoli(bool applica, const std::array<bool, 3>& spuntati, const std::array<double, 3>& distorsioni,
                    QWidget* finestra = nullptr);
// Fx, Fy (N) and M (N·m) of the current load case, ticked components only.
void ApplicaForze(bool applica, const std::array<bool, 3>& spuntati, const std::array<double, 3>& forze,
                  QWidget* finestra = nullptr);
// Span loads of the current load case (N/m), global axes: direction 0 is X
// (qEle 1, 2), 1 is Y (qEle 3, 4). With `uniforme` each end takes the start
// value of its row.
void ApplicaCaricoDistribuito(bool applica, const std::array<bool, 2>& direzioni, bool uniforme,
                              const std::array<double, 2>& inizio, const std::array<double, 2>& fine,
                              QWidget* finestra = nullptr);
// Masses X, Y (kg, stored as absolute values). The picked node always
// receives them, selected or not.
void ApplicaMasse(bool applica, const std::array<bool, 2>& spuntati, const std::array<double, 2>& masse,
                  QWidget* finestra = nullptr);
// Temperature changes of the two faces (°C) of the current load case; with
// `uguali` the second is the first.
void ApplicaTemperatura(bool applica, bool uguali, float t1, float t2, QWidget* finestra = nullptr);

// End releases of one end (0 start, 1 end); per direction (axial, transverse,
// rotation) rigid, released or a spring of the stiffness given (N/m, N/m,
// N·m/rad, stored as given). Apply refuses trusses with a message each;
// Delete makes the end rigid on every selected element, trusses too. An
// element whose property does not exist is handled as a beam.
enum class Svincolo { Fisso = 0, Rilascio = 1, Parziale = 2 };
void ApplicaSvincoli(bool cancella, int estremo, const std::array<Svincolo, 3>& scelte,
                     const std::array<double, 3>& rigidezze, QWidget* finestra = nullptr);
// The choice that a stored release value shows: < 0 rigid, 0 released, > 0 spring.
Svincolo SvincoloDaValore(double v);

// ---- property page
// The property number typed in the box: a whole number from 1 to the
// largest 32-bit integer (blanks around it allowed), else nothing.
std::optional<int> NumeroProprietaAttributi(const QString& testo);
// The message for a box that holds no such number.
QString MessaggioProprietaNonValida();
// Gives property n to every selected element; aggiungi(n) creates the
// property when it does not exist (the drawing window's PropAggiunge).
void ApplicaProprieta(int n, const std::function<void(int)>& aggiungi, QWidget* finestra = nullptr);

// The list "n: name" in increasing number and the mapping between entries
// and numbers (numbers may have gaps).
class ListaProprietaAttributi {
public:
    // Fills the entries from ListaProperties(); none when there are no properties.
    QStringList Carica();
    // The entry of property n, or -1 when no property has that number.
    int Indice(int n) const;
    // The property number of an entry; 0 outside the list.
    int Numero(int indice) const { return tabella_.iPropFunz(indice); }
    int Voci() const { return voci_; }
    // The number the page opens on: iPropertyCorrente when it exists,
    // the smallest number below the first, else the nearest existing number
    // below it; 0 with no properties.
    int NumeroIniziale(int iPropertyCorrente) const;

private:
    TabellaComboProp tabella_;
    int voci_ = 0;
};

} // namespace brumak
