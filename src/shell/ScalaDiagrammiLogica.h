#pragma once
// The logic of the two result-display dialogs: "Displacement Scale" (the
// deformed-shape setting ScalaDeformataImp, percent of the model size or an
// absolute multiplier) and "Element Results Display" (the diagram setting
// ImpostazioniDiagrammi: diagrams, relative size, slices, value labels).
// Each loads from the shared setting, works on its own fields and writes
// the whole setting back on OK. No widget here.

#include <QString>
#include <QStringList>

#include <array>

namespace brumak {

// Captions of the preset buttons and the values they write.
const QStringList& CaptionPresetPercentuali();  // "0", "5%", ... "100%"
const QStringList& ValoriPresetPercentuali();   // "0", "5", ... "100"
const QStringList& ValoriPresetAssoluti();      // "1", "2", "5", "10", "100", "1000"

class LogicaDeformata {
public:
    // Fields from the setting; DialogoCaricato true afterwards.
    void Carica();
    // An option of the "Scale Type" frame chosen: the box is converted to the
    // other kind (only once loaded and when the kind changes).
    void ScegliTipo(bool assoluta);
    // Preset i (0..5) of the percent or absolute row.
    void Preset(bool assoluta, int i);
    // Writes the kind and the value (an unreadable box gives 0).
    void Ok() const;

    bool assoluta = false;
    QString valore;
    bool DialogoCaricato = false;
};

class LogicaDiagrammi {
public:
    // Fields from the setting (first use: moment only, 6 slices, labels at
    // the element ends, size 8); corrects a size below 1 and a slice count
    // below 4 in the setting too. The diagram boxes are disabled for a
    // natural-frequency analysis.
    void Carica();
    // Up-down arrows beside "Slices": within 4..20; an unreadable box gives "6".
    void Freccia(bool su);
    // Writes all six entries.
    void Ok() const;

    std::array<bool, 3> diagrammi{}; // moment, axial, shear
    bool diagrammiAbilitati = true;
    int dimensione = 8;              // slider, 1..15
    QString fette = QStringLiteral("6");
    int numeri = 2;                  // 0 none, 1 all, 2 element ends
};

} // namespace brumak
