/*
 * Moves the NTC spectrum block between the model file and two shared objects, the site data here
 * and the model state, and gives access to the title of the current spectrum. SlotTitolo alone
 * decides which title slot a standard uses, so reading and storing a title agree.
 */
#include "model/SpettroNTCRecord.h"

#include "common/FileRecord.h"
#include "model/StatoModello.h"

namespace brumak {

DatiSpettroNTC::DatiSpettroNTC() {
    agSito.ReDim(1, 9);
    FoSito.ReDim(1, 9);
    TcStarSito.ReDim(1, 9);
}

DatiSpettroNTC& SpettroNTC() {
    static DatiSpettroNTC dati;
    return dati;
}

void LeggeScriveSpettroNTC(const QString& Ist, FileDati& NFile) {
    auto& d = SpettroNTC();
    auto& s = Stato();
    // Record 3 of the titles is passed by reference below, so it must exist first; titles already
    // stored are kept.
    if (!s.TitoliSpettro.Allocato() || s.TitoliSpettro.UBound() < 3) s.TitoliSpettro.ReDimPreserve(1, 3);
    try {
        for (int i = 1; i <= 9; ++i) FileInOut(Ist, NFile, d.agSito(i), d.FoSito(i), d.TcStarSito(i));
        FileInOut(Ist, NFile, d.PeriodoVR, d.StatoLimite, d.CategoriaSuoloNTC, d.CategoriaTopografica, d.hSuH);
        FileInOut(Ist, NFile, d.LongitudineSito, d.LatitudineSito, d.TipoRicercaSito);
        FileInOut(Ist, NFile, d.iRegione, d.iProvincia, d.iComune, d.iIsola, d.NomeComune);
        FileInOut(Ist, NFile, s.TitoliSpettro(3));
        FileInOut(Ist, NFile, s.SpettroVerticale);
    } catch (const std::exception&) {
        // The block ends here; the model read so far stays.
    }
}

namespace {
// Returns 0 for "no slot", which cannot clash with a real one because the slots used start at 1.
int SlotTitolo() {
    const int n = Stato().NormativaSpettro;
    if (n == 0) return 3;
    if (n == 1 || n == 2) return 1;
    return 0;
}
Vettore<QString>& Titoli() {
    Vettore<QString>& t = Stato().TitoliSpettro;
    if (!t.Allocato() || t.LBound() > 1 || t.UBound() < 3) t.ReDimPreserve(1, 3);
    return t;
}
} // namespace

QString TitoloSpettroCorrente() {
    const int k = SlotTitolo();
    return k ? Titoli()(k) : QString();
}

void ImpostaTitoloSpettro(const QString& titolo) {
    const int k = SlotTitolo();
    if (k) Titoli()(k) = titolo;
}

} // namespace brumak
