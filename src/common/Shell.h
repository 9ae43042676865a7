#pragma once
// The calls that lower layers make upward into the shell (redraw, toolbar
// toggles, the current tool window). The shell installs its implementation at
// start-up; until then, and in tests that need nothing else, a neutral one
// answers: buttons up, nothing redrawn.

#include <QString>

namespace brumak {

class InterfacciaShell {
public:
    virtual ~InterfacciaShell() = default;
    // Value of a toolbar toggle button ("ToolbarSx"/"ToolbarUp", key): 1 pressed, 0 released.
    virtual int ValorePulsante(const QString& toolbar, const QString& chiave) const { return 0; }
    virtual void ImpostaPulsante(const QString& toolbar, const QString& chiave, int valore) {}
    virtual void AbilitaPulsante(const QString& toolbar, const QString& chiave, bool abilitato) {}
    // Redraws the whole model on the drawing window.
    virtual void Ridisegna() {}
    // Lets pending window events run, then waits ms milliseconds (the blink
    // of a picked point). The neutral shell does not wait.
    virtual void Attendi(int ms) {}
};

InterfacciaShell& Shell();
// Installs s (not owned); nullptr goes back to the neutral one.
void InstallaShell(InterfacciaShell* s);

// Shell().ValorePulsante(toolbar, chiave) == 1. While a MemoriaPulsanti
// lives, each toolbar button is asked of the shell once and its value kept:
// a full redraw reads the same few buttons for every element and node.
bool PulsantePremuto(const QString& toolbar, const QString& chiave);

// Keeps the button values read with PulsantePremuto for its own life (the
// outermost one when nested). Buttons set meanwhile are seen after it ends;
// another shell installed meanwhile is asked directly.
class MemoriaPulsanti {
public:
    MemoriaPulsanti();
    ~MemoriaPulsanti();
    MemoriaPulsanti(const MemoriaPulsanti&) = delete;
    MemoriaPulsanti& operator=(const MemoriaPulsanti&) = delete;

private:
    bool attiva_ = false;
};

} // namespace brumak
