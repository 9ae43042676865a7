#pragma once
// The logic of the global settings window: the load cases edited on a working
// copy and applied on OK, the display units, and the element groups. Nothing
// here touches a widget; messages go through MsgBox.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QWidget;

namespace brumak {

// ---- load cases

// The Load Cases page's working copy: names, accelerations (32-bit, m/s²),
// envelope rows and the deletions in the order made. Each working case also
// remembers which model case it started from (0 for a case added here), so
// that a copy reaches the case the user sees.
class CasiDiLavoro {
public:
    struct Caso {
        QString nome;
        float accX = 0, accY = 0;
        int origine = 0; // the model's case number at opening; 0 new
    };
    enum class Cancellazione { NessunaSelezione, PrimoCasoUnico, Possibile };

    // Filled from the model.
    CasiDiLavoro();

    int Count() const { return static_cast<int>(casi_.size()); }
    // Working case k, 1-based.
    const Caso& operator()(int k) const { return casi_.at(static_cast<std::size_t>(k - 1)); }
    // The list entry of case k: "k: name".
    QString Voce(int k) const;
    QStringList Voci() const;

    // New: "Load case n" with no acceleration, appended; returns n.
    int Nuovo();
    // Whether case k (0: nothing selected) may be deleted.
    Cancellazione PuoCancellare(int k) const;
    // Shows the refusal ("No load case selected", "Load case 1 must not be
    // deleted") and returns false, or returns true.
    bool ControllaCancellazione(int k) const;
    // Removes case k (later ones move up) and its envelope row, if any, and
    // records the deletion.
    void Cancella(int k);
    // A new name for case k. An empty text or one holding a double quote (the
    // model file keeps names between double quotes) is refused with a message.
    bool Rinomina(int k, const QString& nome);
    // The two acceleration texts of case k, read in the regional format.
    void ImpostaAccelerazioni(int k, const QString& x, const QString& y);
    // The accelerations as a text box shows them.
    static QString TestoAccelerazione(float a);

    // Copies the model loads of working case `sorgente` into working case
    // `destinazione` at once. A source outside the list, or either case added
    // here and not applied yet, has no case in the model: refused with a
    // message, nothing touched.
    bool Copia(int sorgente, int destinazione);

    // OK without the undo snapshot: removes the deleted cases from every node
    // and element in the order deleted, grows them to the working count, and
    // writes the names, accelerations and envelope rows into the model.
    void Applica();

    int nInviluppo() const { return static_cast<int>(inviluppo_.size()); }
    const std::array<double, 2>& RigaInviluppo(int k) const { return inviluppo_.at(static_cast<std::size_t>(k - 1)); }
    const std::vector<int>& Cancellazioni() const { return cancellazioni_; }

private:
    std::vector<Caso> casi_;
    std::vector<std::array<double, 2>> inviluppo_;
    std::vector<int> cancellazioni_;
};

// ---- units

// The five unit frames in UnitaCorrenti order (length, stress, mass, force,
// section) and their three option captions.
const std::array<std::array<const char*, 3>, 5>& DidascalieUnita();

struct SceltaUnita {
    std::array<int, 5> indice{}; // option chosen in each frame
    bool noUnits = false;
};
// The option whose caption is the unit name: 0, 1, any other name 2.
int IndiceOpzioneUnita(int frame, const QString& unita);
// The page as it opens: under No Units the SI options.
SceltaUnita SceltaDaUnitaCorrenti();
// OK: No Units, or the five chosen names into UnitaCorrenti.
void ApplicaUnita(const SceltaUnita& scelta);

// ---- groups

// The model's groups, created with group 1 "All elements" (checked) when
// there are none.
void InizializzaGruppi();
// "Group " and the number of groups so far (group 1 included).
QString NomeNuovoGruppo();
// Appends a checked group of that name; returns its number.
int NuovoGruppo();
// A new name for group g. An empty name, one with a double quote, or one
// that another group has is refused with a message.
bool RinominaGruppo(int g, const QString& nome);
// Assign: without a picked element "No Elements Selected"; otherwise group g
// holds exactly the selected elements, which are deselected, and the pick is
// released and the model redrawn (FinePrelievo). True when assigned.
bool AssegnaGruppo(int g, QWidget* finestra = nullptr);
// Removes group g (2 .. count); group 1 stays.
void EliminaGruppo(int g);

} // namespace brumak
