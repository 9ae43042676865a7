#include "model/Nodi.h"

#include "common/FileRecord.h"
#include "common/Messaggi.h"
#include "graphics/Trasformazioni.h"
#include "model/Modello.h"
#include "model/StatoModello.h"

#include <algorithm>
#include <cmath>

namespace brumak {

void Nodi::Add(NodoPtr NodNew) { nodi_.Add(std::move(NodNew)); }

void Nodi::MaxMin(double& xMin, double& xMax, double& yMin, double& yMax) const {
    if (Count() == 0) {
        // No node, no extent (rather than the infinite limits of an empty search).
        xMin = xMax = yMin = yMax = 0;
    } else {
        MinMaxXYOggetti(Count(), nodi_, xMin, xMax, yMin, yMax);
    }
    Stato().DimensioneModello = std::max(xMax - xMin, yMax - yMin);
}

void Nodi::LeggeScriveDatiNew(FileDati& NFile, const QString& Ist, int nNod) {
    if (Ist == QLatin1String("L")) {
        nodi_.Reserve(nodi_.Count() + nNod); // the count was checked against the file's size
        for (int i = 1; i <= nNod; ++i) {
            auto nodo = std::make_shared<Nodo>();
            nodo->LeggeScriveDatiNew(NFile, Ist, nodi_.Count() + 1);
            nodi_.Add(nodo);
        }
        return;
    }
    for (const auto& nodo : nodi_) nodo->LeggeScriveDatiNew(NFile, Ist);
}

void Nodi::AggiornaLoadCases(int nOld, std::optional<int> i) {
    for (const auto& nodo : nodi_) {
        int n = nOld;
        nodo->AggiornaLoadCases(n, i);
    }
}

void Nodi::MatNotiCarichiNodali(Matrice<double>& Matrice) {
    for (const auto& nodo : nodi_) nodo->MatNotiCarichiNodali(Matrice);
}

void Nodi::AggiungiDistorsioni(DestinazioneAssemblaggio& sistema) {
    for (const auto& nodo : nodi_) nodo->AggiungiDistorsioni(sistema);
}

void Nodi::InserisciVincoli(DestinazioneAssemblaggio& sistema, bool Buckling) {
    for (const auto& nodo : nodi_) nodo->InserisciVincoli(sistema, Buckling);
}

void Nodi::DeselezionaNodi() {
    for (const auto& nodo : nodi_) {
        nodo->Selezionato = false;
        nodo->Evidenziato = false;
        nodo->PlottaNodo(false, 0);
    }
}

void Nodi::InizializzaNodi() {
    for (const auto& nodo : nodi_) nodo->AlmenoUnBeam = false;
}

bool Nodi::NodoXYesistente(double x, double y, int& iNod, int iIni) const {
    for (int k = std::max(iIni, 1); k <= Count(); ++k) {
        const auto& n = nodi_.Item(k);
        if (n->x == x && n->y == y) {
            iNod = n->iNodo;
            return true;
        }
    }
    return false;
}

NodoPtr Nodi::NodoEsistente(int iNod) const {
    if (iNod >= 1 && iNod <= Count()) return nodi_.Item(iNod);
    MsgBox(QStringLiteral("Node ") + QString::number(iNod) + QStringLiteral(" does not exist"), vbExclamation);
    return nullptr;
}

void Nodi::CancellaNodi(bool Tutti, int* nDel) {
    int cancellati = 0;
    // From the last position down, so that renumbering never touches a position still to visit.
    for (int k = Count(); k >= 1; --k) {
        const auto& n = nodi_.Item(k);
        if ((n->Selezionato || Tutti) && !n->NodoCollegato()) {
            RimuoviNodo(k);
            ++cancellati;
        }
    }
    NodoCorrente().reset();
    if (nDel) *nDel = cancellati;
}

void Nodi::RimuoviNodo(int iNod) {
    ListaElementi().AggiornaCollegamentiNodali(iNod);
    AggiornaNumerazioneNodi(iNod);
    if (NodoCorrente() == nodi_.Item(iNod)) NodoCorrente().reset();
    nodi_.Remove(iNod);
}

void Nodi::AggiornaNumerazioneNodi(int iNod) {
    for (const auto& n : nodi_)
        if (n->iNodo > iNod) n->iNodo -= 1;
}

QStringList Nodi::UnisciNodo(int iNod, int a) {
    const NodoPtr via = nodi_.Item(iNod);
    QStringList persi = nodi_.Item(a)->AssorbiNodo(*via);
    ListaElementi().ModificaNumNodi(iNod, a);
    RimuoviNodo(iNod);
    return persi;
}

void Nodi::Purga(QString& testo) {
    int d = 0;
    CancellaNodi(true, &d);
    int c = 0;
    QStringList persi;
    const int N = Count();
    for (int a = 1; a <= N; ++a) {
        if (a > Count()) break;
        int iNod = 0;
        const auto& na = nodi_.Item(a);
        if (NodoXYesistente(na->x, na->y, iNod, a + 1)) {
            persi << UnisciNodo(iNod, a);
            ControllaNumerazioneNodi();
            ++c;
        }
    }
    testo = QString::number(d) + QStringLiteral(" nodes deleted.\r\n") + QString::number(c) +
            QStringLiteral(" nodes condensed.");
    if (!persi.isEmpty()) testo += QStringLiteral("\r\n") + persi.join(QStringLiteral("\r\n"));
}

void Nodi::ControllaNumerazioneNodi() const {
    for (int k = 1; k <= Count(); ++k)
        if (nodi_.Item(k)->iNodo != k) MsgBox(QStringLiteral("Numero Nodo errato"));
}

bool Nodi::TuttiVincolati() const {
    return std::all_of(nodi_.begin(), nodi_.end(), [](const NodoPtr& n) { return n->NodoFisso(); });
}

bool Nodi::DistorsionePresente() const {
    return std::any_of(nodi_.begin(), nodi_.end(), [](const NodoPtr& n) {
        return n->DistorsioneX != 0 || n->DistorsioneY != 0 || n->DistorsioneR != 0;
    });
}

void Nodi::SpostamentoMassimo(double& dMax, int& iNodD, int& iD, double& rMax, int& iNodR, int& iSolD, int& iSolR) {
    dMax = 0;
    rMax = 0;
    auto& s = Stato();
    for (int k = 1; k <= s.nSoluzioni; ++k) {
        s.iResultsCase = k;
        for (const auto& n : nodi_) {
            const double sx = std::abs(n->SnX().Valore);
            const double sy = std::abs(n->SnY().Valore);
            const double sr = std::abs(n->SnR().Valore);
            if (sx > dMax) {
                dMax = sx;
                iNodD = n->iNodo;
                iD = 1;
                iSolD = k;
            }
            if (sy > dMax) {
                dMax = sy;
                iNodD = n->iNodo;
                iD = 2;
                iSolD = k;
            }
            if (sr > rMax) {
                rMax = sr;
                iNodR = n->iNodo;
                iSolR = k;
            }
        }
    }
}

void Nodi::CopiaLoadCase(int iFrom, int iTo) {
    auto& s = Stato();
    for (const auto& n : nodi_) {
        s.iLoadCase = iFrom;
        const double fx = n->Fx(), fy = n->Fy(), m = n->M();
        s.iLoadCase = iTo;
        n->Fx(fx);
        n->Fy(fy);
        n->M(m);
    }
}

} // namespace brumak
