/*
 * Applies the values of the attribute pages to the selected nodes or elements of the model. Each
 * Applica function supplies only the change for one member; SuiSelezionati runs it over the list,
 * clears the selection and closes through FinePrelievo. When applica is false, or cancella is
 * true, the same path writes the cleared values instead. The property page also has a parser for
 * the typed number and a list object, whose Carica must run before its lookups can find an entry.
 */
#include "shell/AttributiLogica.h"

#include "common/Messaggi.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "shell/FinePrelievo.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace brumak {

namespace {

const QString kNodi = QStringLiteral("Nodes");
const QString kElementi = QStringLiteral("Elements");

// The frame of every page: nothing of the kind picked changes nothing;
// otherwise each selected member gets the values and is deselected.
template <class Lista, class Azione>
void SuiSelezionati(bool prelevato, const Lista& lista, const QString& parola, QWidget* finestra, Azione azione) {
    // This flag only says whether a current member exists; which members change depends on their
    // own Selezionato.
    if (!prelevato) {
        FinePrelievo(true, parola, finestra);
        return;
    }
    for (const auto& oggetto : lista) {
        if (!oggetto->Selezionato) continue;
        azione(*oggetto);
        // Runs even when the action returned early, so a member that was refused is deselected as
        // well.
        oggetto->Selezionato = false;
    }
    FinePrelievo(false, parola, finestra);
}

} // namespace

QString TitoloAttributi(int tipo) {
    return ModoSelezioneAttributi(tipo) == u"N" ? QStringLiteral("Node Attributes") : QStringLiteral("Beam Attributes");
}

// The three node pages give "N" and any other type falls to "E"; the title and the word for
// FinePrelievo are both derived from this answer.
QString ModoSelezioneAttributi(int tipo) {
    return tipo == PaginaVincoli || tipo == PaginaForze || tipo == PaginaMasse ? QStringLiteral("N")
                                                                               : QStringLiteral("E");
}

QString ParolaAttributi(int tipo) { return ModoSelezioneAttributi(tipo) == u"N" ? kNodi : kElementi; }

// Directions that are not ticked keep their code and distortion. Clearing a ticked one zeroes
// both, so no distortion stays behind on a freed direction.
void ApplicaVincoli(bool applica, const std::array<bool, 3>& spuntati, const std::array<double, 3>& distorsioni,
                    QWidget* finestra) {
    SuiSelezionati(NodoCorrente() != nullptr, ListaNodi(), kNodi, finestra, [&](Nodo& n) {
        // The two arrays must list the directions in the same order as spuntati and distorsioni,
        // since one index serves all four.
        int* codici[] = {&n.Dx, &n.Dy, &n.r};
        double* valori[] = {&n.DistorsioneX, &n.DistorsioneY, &n.DistorsioneR};
        for (std::size_t i = 0; i < 3; ++i) {
            if (!spuntati[i]) continue;
            *codici[i] = applica ? 1 : 0;
            *valori[i] = applica ? distorsioni[i] : 0.0;
        }
    });
}

void ApplicaForze(bool applica, const std::array<bool, 3>& spuntati, const std::array<double, 3>& forze,
                  QWidget* finestra) {
    SuiSelezionati(NodoCorrente() != nullptr, ListaNodi(), kNodi, finestra, [&](Nodo& n) {
        const auto v = [&](std::size_t i) { return applica ? forze[i] : 0.0; };
        if (spuntati[0]) n.Fx(v(0));
        if (spuntati[1]) n.Fy(v(1));
        if (spuntati[2]) n.M(v(2));
    });
}

void ApplicaCaricoDistribuito(bool applica, const std::array<bool, 2>& direzioni, bool uniforme,
                              const std::array<double, 2>& inizio, const std::array<double, 2>& fine,
                              QWidget* finestra) {
    SuiSelezionati(ElementoCorrente() != nullptr, ListaElementi(), kElementi, finestra, [&](Elemento& el) {
        for (std::size_t d = 0; d < 2; ++d) {
            if (!direzioni[d]) continue;
            const double q1 = applica ? inizio[d] : 0.0;
            const double q2 = applica ? (uniforme ? inizio[d] : fine[d]) : 0.0;
            // Each direction owns two consecutive places, start and end: direction 0 writes 1 and
            // 2, direction 1 writes 3 and 4. A uniform load of 5 puts 5 in both places and ignores
            // fine.
            const int primo = d == 0 ? 1 : 3;
            el.qEle(primo, q1);
            el.qEle(primo + 1, q2);
        }
    });
}

void ApplicaMasse(bool applica, const std::array<bool, 2>& spuntati, const std::array<double, 2>& masse,
                  QWidget* finestra) {
    // The picked node receives the masses even when the last click deselected it.
    if (NodoCorrente()) NodoCorrente()->Selezionato = true;
    // The selection forced above must precede this call, because the loop skips unselected nodes;
    // the picked node ends up deselected like the others.
    SuiSelezionati(NodoCorrente() != nullptr, ListaNodi(), kNodi, finestra, [&](Nodo& n) {
        // The sign typed is dropped: -3 is stored as 3.
        if (spuntati[0]) n.MassX = applica ? std::abs(masse[0]) : 0.0;
        if (spuntati[1]) n.MassY = applica ? std::abs(masse[1]) : 0.0;
    });
}

void ApplicaTemperatura(bool applica, bool uguali, float t1, float t2, QWidget* finestra) {
    const float a = applica ? t1 : 0.0f;
    // With equal temperatures t2 is ignored and t1 goes to both places.
    const float b = applica ? (uguali ? t1 : t2) : 0.0f;
    SuiSelezionati(ElementoCorrente() != nullptr, ListaElementi(), kElementi, finestra, [&](Elemento& el) {
        el.Temperatura(1, a);
        el.Temperatura(2, b);
    });
}

// Reads back the coding that ApplicaSvincoli writes: -1 fixed, 0 released, a positive stiffness
// partial. A partial release stored with stiffness 0 therefore reads back as Rilascio.
Svincolo SvincoloDaValore(double v) {
    if (v < 0) return Svincolo::Fisso;
    if (v == 0) return Svincolo::Rilascio;
    return Svincolo::Parziale;
}

void ApplicaSvincoli(bool cancella, int estremo, const std::array<Svincolo, 3>& scelte,
                     const std::array<double, 3>& rigidezze, QWidget* finestra) {
    // The releases of both ends share one vector counted from 1: end 0 uses places 1 to 3, any
    // other value of estremo places 4 to 6.
    const int offset = estremo == 0 ? 0 : 3;
    SuiSelezionati(ElementoCorrente() != nullptr, ListaElementi(), kElementi, finestra, [&](Elemento& el) {
        // An element whose property is missing is taken as a beam; the
        // checks before a solve report the missing property.
        const auto prop = el.PropertyEl();
        // Clearing skips this test, so it also reaches truss elements.
        if (!cancella && prop && prop->tipo == 1) {
            MsgBox(QStringLiteral("End releases not allowed for Truss element N°") + QString::number(el.iElemento),
                   vbInformation);
            // Leaves only this element's action; the loop goes on, and each further selected truss
            // shows its own message.
            return;
        }
        // The whole vector is read, changed and written back so that the other end keeps its three
        // values.
        Vettore<double> rel = el.EndRel();
        for (std::size_t k = 0; k < 3; ++k) {
            double v = -1;
            if (!cancella) {
                switch (scelte[k]) {
                case Svincolo::Fisso: v = -1; break;
                case Svincolo::Rilascio: v = 0; break;
                case Svincolo::Parziale: v = rigidezze[k]; break;
                }
            }
            rel(offset + static_cast<int>(k) + 1) = v;
        }
        el.EndRel(rel);
    });
}

// ---- property page

std::optional<int> NumeroProprietaAttributi(const QString& testo) {
    // Only digits with an optional plus sign pass, so "3.5", "-2" and empty text give no number.
    static const QRegularExpression cifre(QStringLiteral("^\\+?([0-9]+)$"));
    const auto m = cifre.match(testo.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    QString numero = m.captured(1);
    while (numero.size() > 1 && numero.front() == u'0') numero.remove(0, 1);
    // Leading zeros are removed first, so they do not count towards the length. Ten digits always
    // fit a qlonglong, and the range test below can then refuse 2147483648 without overflow.
    if (numero.size() > 10) return std::nullopt;
    const qlonglong n = numero.toLongLong();
    if (n < 1 || n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(n);
}

QString MessaggioProprietaNonValida() {
    return QStringLiteral("The property number must be a whole number from 1 to ") +
           QString::number(std::numeric_limits<int>::max());
}

void ApplicaProprieta(int n, const std::function<void(int)>& aggiungi, QWidget* finestra) {
    SuiSelezionati(ElementoCorrente() != nullptr, ListaElementi(), kElementi, finestra, [&](Elemento& el) {
        el.iProperty = n;
        // Called once per changed element, after its number is set, so it can receive the same n
        // repeatedly; an empty function is allowed.
        if (aggiungi) aggiungi(n);
    });
}

QStringList ListaProprietaAttributi::Carica() {
    QStringList voci;
    if (!tabella_.Carica(ListaProperties(), voci)) {
        // A failed load may leave partial results, so table and entries are both reset; with voci_
        // at 0 the lookups then answer -1 or 0.
        tabella_ = TabellaComboProp{};
        voci.clear();
    }
    voci_ = static_cast<int>(voci.size());
    return voci;
}

int ListaProprietaAttributi::Indice(int n) const {
    if (voci_ == 0) return -1;
    const int i = tabella_.iCombo(n);
    // The index from iCombo is accepted only if it maps back to n; otherwise the number counts as
    // not listed.
    return tabella_.iPropFunz(i) == n ? i : -1;
}

int ListaProprietaAttributi::NumeroIniziale(int iPropertyCorrente) const {
    if (voci_ == 0) return 0;
    if (Indice(iPropertyCorrente) >= 0) return iPropertyCorrente;
    if (iPropertyCorrente < Numero(0)) return Numero(0);
    // Takes the last listed number below the current one, which relies on ascending order: with 2,
    // 5 and 9 listed, 7 gives 5 and 20 gives 9, while 1 was already answered with 2 above.
    int scelto = Numero(0);
    for (int i = 0; i < voci_ && Numero(i) < iPropertyCorrente; ++i) scelto = Numero(i);
    return scelto;
}

} // namespace brumak
