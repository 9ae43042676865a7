#pragma once
// The controls of the property dialog that the drawn section, the property
// and the section drawing read and write. The dialog installs itself as the
// current view while it is open; tests install a fake. Without a view the
// exchanges with the editor do nothing and read empty texts.

#include <QString>

namespace brumak {

class SuperficieDisegno;

class VistaSezione {
public:
    virtual ~VistaSezione() = default;

    // txtDidSezione: the section description.
    virtual void ImpostaDescrizione(const QString& testo) {}
    // OpTipoSezione(i), i = 0..6: the option of the section kind is selected.
    virtual bool OpzioneTipoSezione(int i) const { return false; }
    // txtRigheGriglia(0): the number of rows of the section grid.
    virtual QString RigheGriglia() const { return {}; }
    virtual void ImpostaRigheGriglia(const QString& testo) {}
    // FlexGrid(0): row and column counts (caption row and column included)
    // and cell texts; values start at row 1, column 1.
    virtual int RigheFlexGrid() const { return 0; }
    virtual int ColonneFlexGrid() const { return 0; }
    virtual QString TestoCella(int riga, int colonna) const { return {}; }
    virtual void ImpostaTestoCella(int riga, int colonna, const QString& testo) {}
    // RaggioTxt(i), i = 0..2: external radius, internal radius, vertices.
    virtual QString Raggio(int i) const { return {}; }
    virtual void ImpostaRaggio(int i, const QString& testo) {}
    // InizializzaGrigliaCorrente(0, dialog): sizes the grid for the typed row
    // count and the selected kind.
    virtual void InizializzaGrigliaCorrente(int indice) {}
    // cmdGeo(2), "&Rotate": hidden for coupled profiles.
    virtual void MostraRuota(bool visibile) {}
    // The section editor's picture ("Figura"); nullptr when there is none.
    virtual SuperficieDisegno* Figura() const { return nullptr; }
};

// The view in use (a neutral one until a dialog installs itself).
VistaSezione& VistaSezioneCorrente();
// Installs v (not owned); nullptr goes back to the neutral one.
void InstallaVistaSezione(VistaSezione* v);

} // namespace brumak
