/*
 * Keeps the rules for editing load cases, units and element groups apart from any window. Load
 * cases are copied from the shared state into a working list, edited there and written back by
 * Applica, which first replays the recorded deletions on the node and element collections. Copia
 * is the exception and changes those collections at once. A unit choice travels as a SceltaUnita,
 * while group functions edit the shared collection directly. Case and group numbers start at 1, so
 * access to the vectors subtracts 1.
 */
#include "shell/GlobaleLogica.h"

#include "common/FileRecord.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "model/Modello.h"
#include "model/StatoModello.h"
#include "shell/FinePrelievo.h"

#include <algorithm>

namespace brumak {

// ---------------------------------------------------------------- load cases

CasiDiLavoro::CasiDiLavoro() {
    const auto& s = Stato();
    // The name and acceleration arrays may be unallocated or shorter than nLoadCases, so each is
    // checked per case. A missing name becomes empty and missing accelerations keep the defaults
    // of Caso.
    for (int k = 1; k <= s.nLoadCases; ++k) {
        Caso c;
        c.nome = s.NomiLoadCases.Allocato() && k <= s.NomiLoadCases.UBound() ? s.NomiLoadCases(k) : QString();
        if (s.AccLoadCases.Allocato() && k <= s.AccLoadCases.UBound(1)) {
            c.accX = static_cast<float>(s.AccLoadCases(k, 1));
            c.accY = static_cast<float>(s.AccLoadCases(k, 2));
        }
        // The number of this case in the model, which stays valid for lookups while deletions
        // shift its position in the list. Zero marks a case the model does not have yet.
        c.origine = k;
        casi_.push_back(c);
    }
    // Missing rows are filled with zeros so that the list always gets nInviluppo rows.
    for (int k = 1; k <= s.nInviluppo; ++k) {
        std::array<double, 2> riga{0, 0};
        if (s.FattoriInviluppo.Allocato() && k <= s.FattoriInviluppo.UBound(1))
            riga = {s.FattoriInviluppo(k, 1), s.FattoriInviluppo(k, 2)};
        inviluppo_.push_back(riga);
    }
}

QString CasiDiLavoro::Voce(int k) const { return QString::number(k) + QStringLiteral(": ") + (*this)(k).nome; }

QStringList CasiDiLavoro::Voci() const {
    QStringList v;
    for (int k = 1; k <= Count(); ++k) v << Voce(k);
    return v;
}

// The name uses the count after adding, so a list of three gets "Load case 4". The returned number
// is the position of the new case; its origine is not set here, which is how Copia recognises it
// as new.
int CasiDiLavoro::Nuovo() {
    Caso c;
    c.nome = QStringLiteral("Load case ") + QString::number(Count() + 1);
    casi_.push_back(c);
    return Count();
}

// Case 1 is protected only while it is the sole case; with two or more it can be deleted like the
// others.
CasiDiLavoro::Cancellazione CasiDiLavoro::PuoCancellare(int k) const {
    if (k < 1 || k > Count()) return Cancellazione::NessunaSelezione;
    if (k == 1 && Count() == 1) return Cancellazione::PrimoCasoUnico;
    return Cancellazione::Possibile;
}

// Gives the same verdict as PuoCancellare but tells the user why; Cancella itself refuses
// silently.
bool CasiDiLavoro::ControllaCancellazione(int k) const {
    switch (PuoCancellare(k)) {
    case Cancellazione::NessunaSelezione: MsgBox(QStringLiteral("No load case selected"), vbCritical); return false;
    case Cancellazione::PrimoCasoUnico: MsgBox(QStringLiteral("Load case 1 must not be deleted"), vbCritical); return false;
    case Cancellazione::Possibile: break;
    }
    return true;
}

void CasiDiLavoro::Cancella(int k) {
    if (PuoCancellare(k) != Cancellazione::Possibile) return;
    casi_.erase(casi_.begin() + (k - 1));
    // The position is recorded as it stands after earlier deletions. From five cases, deleting 2
    // and then 3 removes the original 2 and 4, so Applica must replay the list in the same order.
    cancellazioni_.push_back(k);
    // The envelope row goes with its case, keeping later rows aligned; there may be fewer rows
    // than cases.
    if (k <= nInviluppo()) inviluppo_.erase(inviluppo_.begin() + (k - 1));
}

bool CasiDiLavoro::Rinomina(int k, const QString& nome) {
    if (k < 1 || k > Count()) return false;
    if (nome.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("The name of a load case must not be empty"), vbExclamation);
        return false;
    }
    QString pulito;
    if (!ControllaVirgolette(nome, pulito)) return false;
    // Stores the text returned by ControllaVirgolette, not the one typed.
    casi_[static_cast<std::size_t>(k - 1)].nome = pulito;
    return true;
}

void CasiDiLavoro::ImpostaAccelerazioni(int k, const QString& x, const QString& y) {
    if (k < 1 || k > Count()) return;
    Caso& c = casi_[static_cast<std::size_t>(k - 1)];
    c.accX = static_cast<float>(NumeroDaTesto(x));
    c.accY = static_cast<float>(NumeroDaTesto(y));
}

QString CasiDiLavoro::TestoAccelerazione(float a) {
    // The shortest text that reads back as the same single-precision value,
    // with the regional decimal separator.
    QString t = QString::number(a, 'g', 7);
    // Six digits are preferred when they read back equal: 0.1 stays "0.1", but one third needs
    // "0.3333333" because 0.333333 is a different float.
    const QString corto = QString::number(a, 'g', 6);
    if (corto.toFloat() == a) t = corto;
    if (t.contains(QLatin1Char('e'))) t.replace(QLatin1Char('e'), QLatin1Char('E'));
    t.replace(QLatin1Char('.'), CarattereDecimale());
    return t;
}

bool CasiDiLavoro::Copia(int sorgente, int destinazione) {
    if (sorgente < 1 || sorgente > Count()) {
        MsgBox(QStringLiteral("Load case ") + QString::number(sorgente) + QStringLiteral(" does not exist!"),
               vbExclamation, QStringLiteral("Copy"));
        return false;
    }
    // Unlike a bad source, a bad destination is refused without a message.
    if (destinazione < 1 || destinazione > Count()) return false;
    for (int k : {sorgente, destinazione}) {
        if ((*this)(k).origine == 0) {
            MsgBox(QStringLiteral("Load case ") + QString::number(k) +
                       QStringLiteral(" is new: press OK to create it before copying loads"),
                   vbExclamation, QStringLiteral("Copy"));
            return false;
        }
    }
    // The collections know only model numbers. If case 1 of 3 was deleted in the list but not yet
    // applied, positions 1 and 2 still mean model cases 2 and 3.
    const int da = (*this)(sorgente).origine, a = (*this)(destinazione).origine;
    if (da == a) return true;
    // The selector's current case is not moved by the copy.
    GuardiaLoadCase guardia;
    ListaNodi().CopiaLoadCase(da, a);
    ListaElementi().CopiaLoadCase(da, a);
    return true;
}

void CasiDiLavoro::Applica() {
    auto& s = Stato();
    // Counts the cases the collections hold as the replay goes on. With 3 model cases and one
    // added, deleting 4 and then 2 skips the 4, removes 2 of 3 and leaves n at 2.
    int n = s.nLoadCases;
    for (int p : cancellazioni_) {
        // Cases added here come after the model's own; one deleted before OK
        // has nothing in the model to remove.
        if (p > n) continue;
        if (n == 1) {
            // The last model case: removing entry 1 of 1 is no removal for
            // the collections, so make room for an empty second entry first.
            ListaNodi().AggiornaLoadCases(2);
            ListaElementi().AggiornaLoadCases(2);
            ListaNodi().AggiornaLoadCases(2, 1);
            ListaElementi().AggiornaLoadCases(2, 1);
        } else {
            ListaNodi().AggiornaLoadCases(n, p);
            ListaElementi().AggiornaLoadCases(n, p);
        }
        --n;
    }
    cancellazioni_.clear();
    for (auto& c : casi_) c.origine = 0;
    const int nuovi = Count();
    // What survives the replay is topped up with the added cases: 2 survivors in a list of 5
    // resize the collections to 5.
    if (nuovi > n) {
        ListaNodi().AggiornaLoadCases(nuovi);
        ListaElementi().AggiornaLoadCases(nuovi);
    }

    s.nLoadCases = nuovi;
    // Entry 0 is reserved for "None", so real cases start at 1.
    s.NomiLoadCases.ReDim(0, nuovi);
    s.NomiLoadCases(0) = QStringLiteral("None");
    s.AccLoadCases.ReDim(1, std::max(nuovi, 1), 1, 2);
    for (int k = 1; k <= nuovi; ++k) {
        s.NomiLoadCases(k) = (*this)(k).nome;
        s.AccLoadCases(k, 1) = (*this)(k).accX;
        s.AccLoadCases(k, 2) = (*this)(k).accY;
        // From here the list and the model agree again, so further edits and another Applica start
        // from the right numbers.
        casi_[static_cast<std::size_t>(k - 1)].origine = k;
    }

    s.nInviluppo = nInviluppo();
    if (s.nInviluppo > 0) {
        // The array only grows, and spare rows stay in place, so nInviluppo and not the upper
        // bound tells how many rows count.
        if (!s.FattoriInviluppo.Allocato() || s.FattoriInviluppo.UBound(1) < s.nInviluppo)
            s.FattoriInviluppo.ReDimPreserve(1, s.nInviluppo, 1, 2);
        for (int k = 1; k <= s.nInviluppo; ++k) {
            s.FattoriInviluppo(k, 1) = inviluppo_[static_cast<std::size_t>(k - 1)][0];
            s.FattoriInviluppo(k, 2) = inviluppo_[static_cast<std::size_t>(k - 1)][1];
        }
    }
}

// ---------------------------------------------------------------- units

const std::array<std::array<const char*, 3>, 5>& DidascalieUnita() {
    // Rows match entries 1 to 5 of UnitaCorrenti and columns match the option index, so row 1,
    // column 2 is "kPa". Changing the order changes what a stored choice means.
    static const std::array<std::array<const char*, 3>, 5> d{{
        {"m", "cm", "mm"},
        {"Pa", "MPa", "kPa"},
        {"kg", "t", "g"},
        {"N", "kN", "MN"},
        {"m", "cm", "mm"},
    }};
    return d;
}

// A unit that is neither of the first two counts as option 2, even if it is not in the table. A
// frame outside 0 to 4 makes at() throw.
int IndiceOpzioneUnita(int frame, const QString& unita) {
    const auto& d = DidascalieUnita().at(static_cast<std::size_t>(frame));
    if (unita == QLatin1String(d[0])) return 0;
    if (unita == QLatin1String(d[1])) return 1;
    return 2;
}

SceltaUnita SceltaDaUnitaCorrenti() {
    SceltaUnita s;
    s.noUnits = NoUnits();
    // Without units the indices keep their defaults, since there is no current choice to look up.
    if (s.noUnits) return s;
    for (int i = 0; i < 5; ++i) s.indice[static_cast<std::size_t>(i)] = IndiceOpzioneUnita(i, UnitaCorrenti()(i + 1));
    return s;
}

void ApplicaUnita(const SceltaUnita& scelta) {
    // The unit names are left as they were, so only the flag changes. Otherwise each index must be
    // 0 to 2, as the lookup below is unchecked.
    if (scelta.noUnits) {
        NoUnits() = true;
        return;
    }
    NoUnits() = false;
    for (int i = 0; i < 5; ++i)
        UnitaCorrenti()(i + 1) = QString::fromLatin1(
            DidascalieUnita()[static_cast<std::size_t>(i)][static_cast<std::size_t>(scelta.indice[static_cast<std::size_t>(i)])]);
}

// ---------------------------------------------------------------- groups

void InizializzaGruppi() {
    auto& g = Gruppi();
    // Does nothing once a group exists, so it can be called before any use. The group it creates
    // takes place 1, which EliminaGruppo refuses to remove.
    if (g && g->Count() > 0) return;
    g = std::make_unique<CollezioneGruppi>();
    auto tutti = std::make_shared<GruppoElementi>();
    tutti->Nome = QStringLiteral("All elements");
    tutti->Checked = true;
    g->Add(tutti);
}

QString NomeNuovoGruppo() {
    InizializzaGruppi();
    // The count is taken before the new group is added and includes "All elements", so the first
    // user group is "Group 1" although its index is 2.
    return QStringLiteral("Group ") + QString::number(Gruppi()->Count());
}

int NuovoGruppo() {
    auto nuovo = std::make_shared<GruppoElementi>();
    // This call also creates the collection if needed, so it must come before Gruppi() is
    // dereferenced below.
    nuovo->Nome = NomeNuovoGruppo();
    nuovo->Checked = true;
    Gruppi()->Add(nuovo);
    return Gruppi()->Count();
}

bool RinominaGruppo(int g, const QString& nome) {
    auto& gruppi = Gruppi();
    if (!gruppi || g < 1 || g > gruppi->Count()) return false;
    if (nome.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("The name of a group must not be empty"), vbExclamation);
        return false;
    }
    QString pulito;
    if (!ControllaVirgolette(nome, pulito)) return false;
    for (int i = 1; i <= gruppi->Count(); ++i) {
        // Compares the cleaned name, with case significant, and skips the group itself so that
        // keeping its own name is allowed.
        if (i != g && gruppi->Item(i)->Nome == pulito) {
            MsgBox(QStringLiteral("A group named '") + pulito + QStringLiteral("' already exists"), vbExclamation);
            return false;
        }
    }
    gruppi->Item(g)->Nome = pulito;
    return true;
}


bool AssegnaGruppo(int g, QWidget* finestra) {
    auto& gruppi = Gruppi();
    if (!gruppi || g < 1 || g > gruppi->Count()) return false;
    // With no current element the pick ends as nothing selected and the group keeps its members.
    if (!ElementoCorrente()) {
        FinePrelievo(true, QStringLiteral("Elements"), finestra);
        return false;
    }
    GruppoElementi& gruppo = *gruppi->Item(g);
    // The selection replaces the old members rather than adding to them. Each element taken is
    // also deselected.
    gruppo.ElementiInclusiSvuota();
    for (const auto& el : ListaElementi()) {
        if (!el->Selezionato) continue;
        gruppo.ElementiInclusi.Add(el->iElemento);
        el->Selezionato = false;
    }
    FinePrelievo(false, QStringLiteral("Elements"), finestra);
    return true;
}

void EliminaGruppo(int g) {
    auto& gruppi = Gruppi();
    if (!gruppi || g < 2 || g > gruppi->Count()) return;
    gruppi->Remove(g);
}

} // namespace brumak
