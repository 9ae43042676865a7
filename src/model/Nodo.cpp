#include "model/Nodo.h"

#include "common/FileRecord.h"
#include "common/Gdl.h"
#include "common/Messaggi.h"
#include "common/Unita.h"
#include "common/Vettori.h"
#include "model/DestinazioneAssemblaggio.h"
#include "model/Modello.h"
#include "model/StatoModello.h"
#include "model/VisualizzaModello.h"

namespace brumak {

void CaricoNodale::LeggeScriveDatiCaricoNodale(FileDati& NFile, const QString& Ist) {
    FileInOut(Ist, NFile, Fx, Fy, M);
}

Nodo::Nodo() { CarichiNodali.ReDim(1, Stato().nLoadCases); }

CaricoNodale& Nodo::Carico(int k) {
    auto& c = CarichiNodali(k);
    if (!c) c.emplace();
    return *c;
}

CaricoNodale Nodo::CaricoLetto(int k) const {
    const auto& c = CarichiNodali(k);
    return c ? *c : CaricoNodale{};
}

double Nodo::Fx() { return Carico(Stato().iLoadCase).Fx; }
void Nodo::Fx(double v) { Carico(Stato().iLoadCase).Fx = v; }
double Nodo::Fy() { return Carico(Stato().iLoadCase).Fy; }
void Nodo::Fy(double v) { Carico(Stato().iLoadCase).Fy = v; }
double Nodo::M() { return Carico(Stato().iLoadCase).M; }
void Nodo::M(double v) { Carico(Stato().iLoadCase).M = v; }
double Nodo::FyLoad(int iLoad) { return Carico(iLoad).Fy; }

void Nodo::LeggeScriveDatiNew(FileDati& NFile, const QString& Ist, int posizione) {
    if (Stato().SalvaDeformata) CoordinateDeformate();
    FileInOut(Ist, NFile, iNodo, x, y, Dx, Dy, r, DistorsioneX, DistorsioneY, DistorsioneR, MassX, MassY);
    const int n = Stato().nLoadCases;
    if (Ist == QLatin1String("L")) {
        if (posizione > 0) ControllaNumero(NFile, iNodo, posizione, posizione);
        // A new node is sized for the cases already: no second block.
        if (CarichiNodali.Allocato() && CarichiNodali.LBound() == 1 && CarichiNodali.Size() == n) {
            for (auto& c : CarichiNodali) c.reset();
        } else {
            CarichiNodali.ReDim(1, n);
        }
    }
    for (int k = 1; k <= n; ++k) Carico(k).LeggeScriveDatiCaricoNodale(NFile, Ist);
}

void Nodo::CoordinateDeformate() {
    const double scala = ScalaDeformata();
    x += scala * SnX().Valore;
    y += scala * SnY().Valore;
}

// ---- solver

void Nodo::InserisciVincoli(DestinazioneAssemblaggio& sistema, bool Buckling) {
    if (Dx == 1) sistema.InserisciVincolo(GdlNodoX(), DistorsioneX, Buckling);
    if (Dy == 1) sistema.InserisciVincolo(GdlNodoY(), DistorsioneY, Buckling);
    if (RotazioneVincolata()) sistema.InserisciVincolo(GdlNodoRot(), DistorsioneR, Buckling);
}

void Nodo::AggiungiDistorsioni(DestinazioneAssemblaggio& sistema) {
    if (Dx == 1) sistema.AggiungiDistorsione(GdlNodoX(), DistorsioneX);
    if (Dy == 1) sistema.AggiungiDistorsione(GdlNodoY(), DistorsioneY);
    if (r == 1) sistema.AggiungiDistorsione(GdlNodoRot(), DistorsioneR);
}

void Nodo::MatNotiCarichiNodali(Matrice<double>& MN) {
    GuardiaLoadCase guardia;
    for (int k = 1; k <= Stato().nLoadCases; ++k) {
        Stato().iLoadCase = k;
        MNcarichiNodaliSub(MN, k);
    }
}

void Nodo::MNcarichiNodaliSub(Matrice<double>& MN, int iLo) {
    const auto& s = Stato();
    if (s.SolutoreInterno) {
        MN(GdlNodoX(), iLo) = s.AccLoadCases(iLo, 1) * MassX + Fx();
        MN(GdlNodoY(), iLo) = s.AccLoadCases(iLo, 2) * MassY + Fy();
    } else {
        MN(GdlNodoX(), iLo) = Fx();
        MN(GdlNodoY(), iLo) = Fy();
    }
    MN(GdlNodoRot(), iLo) = M();
}

void Nodo::AggiungiMxMy(Matrice<double>& MatM) {
    if (Dx == 0) MatM(GdlNodoX(), GdlNodoX()) += MassX;
    if (Dy == 0) MatM(GdlNodoY(), GdlNodoY()) += MassY;
}

void Nodo::AggiungiMassaElementi(Matrice<double>& MatM, double MDens) {
    if (Dx == 0) MatM(GdlNodoX(), GdlNodoX()) += MDens;
    if (Dy == 0) MatM(GdlNodoY(), GdlNodoY()) += MDens;
}

bool Nodo::NodoFisso() const { return Dx == 1 && Dy == 1 && r == 1; }

// ---- results

ValoreRisultato Nodo::Spostamento(int gdl) const {
    const auto& s = Stato();
    if (s.iResultsCase <= s.nSoluzioni) return ValoreRisultato::Singolo(s.Spost(gdl, s.iResultsCase));
    Vettore<double> v(1, s.nSoluzioni);
    for (int k = 1; k <= s.nSoluzioni; ++k) v(k) = s.Spost(gdl, k);
    double minimo = 0, massimo = 0;
    InviluppoCombinazione(v, minimo, massimo, s.TipoAnalisi, s.FattoriInviluppo, s.nInviluppo, s.FattoriInviluppo9,
                          s.nInviluppo9);
    return ValoreRisultato::DaCoppia(minimo, massimo);
}

ValoreRisultato Nodo::SnX() const { return Spostamento(GdlX(iNodo)); }
ValoreRisultato Nodo::SnY() const { return Spostamento(GdlY(iNodo)); }
ValoreRisultato Nodo::SnR() const { return Spostamento(GdlRotazione(iNodo)); }

double Nodo::ReazioneCaso(int Ist) {
    double R = 0;
    if (Stato().iLoadCase <= Stato().nLoadCases) R = Ist == 0 ? -Fx() : Ist == 1 ? -Fy() : -M();
    for (const auto& el : ListaElementi())
        if (el->iStart == iNodo || el->iEnd == iNodo) R += el->ReazioneEl(iNodo, Ist);
    return R;
}

ValoreRisultato Nodo::Reazione(int Ist) {
    auto& s = Stato();
    if (s.iResultsCase <= s.nSoluzioni) return ValoreRisultato::Singolo(ReazioneCaso(Ist));
    Vettore<double> v(1, s.nSoluzioni);
    {
        GuardiaCasi guardia;
        for (int k = 1; k <= s.nSoluzioni; ++k) {
            s.iLoadCase = k;
            s.iResultsCase = k;
            v(k) = ReazioneCaso(Ist);
        }
    }
    double minimo = 0, massimo = 0;
    InviluppoCombinazione(v, minimo, massimo, s.TipoAnalisi, s.FattoriInviluppo, s.nInviluppo, s.FattoriInviluppo9,
                          s.nInviluppo9);
    return ValoreRisultato::DaCoppia(minimo, massimo);
}

// ---- load cases

void Nodo::AggiornaLoadCases(int& n, std::optional<int> i) {
    if (!i) CarichiNodali.ReDimPreserve(1, n);
    else EliminaElemento(CarichiNodali, n, *i, 1);
}

// ---- editing

void Nodo::Muovi(double xIn, double yIn) {
    const double xN = x + xIn, yN = y + yIn;
    Selezionato = false;
    auto& nodi = ListaNodi();
    // The node itself is not a node to merge with.
    int j = 0;
    bool trovato = nodi.NodoXYesistente(xN, yN, j, 1);
    if (trovato && j == iNodo) trovato = nodi.NodoXYesistente(xN, yN, j, iNodo + 1);
    if (!trovato) {
        x = xN;
        y = yN;
        return;
    }
    const QString domanda = QStringLiteral("Node ") + QString::number(iNodo) + QStringLiteral(" will everlap node ") +
                            QString::number(j) + QStringLiteral(".\r\nKeep node ") + QString::number(iNodo) +
                            QStringLiteral("?");
    if (MsgBox(domanda, vbYesNo) == vbYes) {
        x = xN;
        y = yN;
        return;
    }
    // Merged away: keep this object alive until the member returns.
    NodoPtr mantieni = iNodo >= 1 && iNodo <= nodi.Count() ? nodi.Item(iNodo) : NodoPtr();
    const QStringList persi = nodi.UnisciNodo(iNodo, j);
    if (!persi.isEmpty()) MsgBox(persi.join(QStringLiteral("\r\n")), vbExclamation);
}

void Nodo::Copia(double IncX, double IncY, int& iNew, bool msg) {
    Selezionato = false;
    const double xN = x + IncX, yN = y + IncY;
    auto& nodi = ListaNodi();
    int esistente = 0;
    if (nodi.NodoXYesistente(xN, yN, esistente, 1)) {
        iNew = esistente;
        if (msg)
            MsgBox(QStringLiteral("Node with x=") + FormatoLunghezza(xN, -1) + QStringLiteral(" y=") +
                       FormatoLunghezza(yN, -1) + UnitaLunghezzaLabel(true) + QStringLiteral(" already exists!"),
                   vbInformation);
        return;
    }
    auto nuovo = std::make_shared<Nodo>();
    iNew = nodi.Count() + 1;
    nuovo->iNodo = iNew;
    nuovo->x = xN;
    nuovo->y = yN;
    nuovo->Dx = Dx;
    nuovo->Dy = Dy;
    nuovo->r = r;
    nuovo->DistorsioneX = DistorsioneX;
    nuovo->DistorsioneY = DistorsioneY;
    nuovo->DistorsioneR = DistorsioneR;
    nuovo->MassX = MassX;
    nuovo->MassY = MassY;
    CopiaCarichiNodo(*nuovo);
    nodi.Add(nuovo);
}

void Nodo::CopiaCarichiNodo(Nodo& destinazione) {
    GuardiaLoadCase guardia;
    for (int k = 1; k <= Stato().nLoadCases; ++k) {
        Stato().iLoadCase = k;
        destinazione.Fx(Fx());
        destinazione.Fy(Fy());
        destinazione.M(M());
    }
}

void Nodo::SelezionaNodo() {
    Selezionato = !Selezionato;
    PlottaNodo(false, 0);
}

bool Nodo::NodoCollegato() const {
    for (const auto& el : ListaElementi())
        if (el->iStart == iNodo || el->iEnd == iNodo) return true;
    return false;
}

QStringList Nodo::AssorbiNodo(Nodo& altro) {
    QStringList persi;
    struct Direzione {
        const char* nome;
        int& codice;
        double& distorsione;
        int codiceAltro;
        double distorsioneAltro;
    };
    Direzione direzioni[] = {{"X", Dx, DistorsioneX, altro.Dx, altro.DistorsioneX},
                             {"Y", Dy, DistorsioneY, altro.Dy, altro.DistorsioneY},
                             {"R", r, DistorsioneR, altro.r, altro.DistorsioneR}};
    for (auto& d : direzioni) {
        if (d.codiceAltro != 1) continue;
        if (d.codice != 1) {
            d.codice = 1;
            d.distorsione = d.distorsioneAltro;
        } else if (d.distorsione != d.distorsioneAltro) {
            persi << QStringLiteral("Node ") + QString::number(altro.iNodo) + QStringLiteral(": imposed displacement ") +
                         QString::fromLatin1(d.nome) + QStringLiteral(" not kept (node ") + QString::number(iNodo) +
                         QStringLiteral(" keeps its own)");
        }
    }
    MassX += altro.MassX;
    MassY += altro.MassY;
    const int n = std::min(nCarichi(), altro.nCarichi());
    for (int k = 1; k <= n; ++k) {
        if (!altro.CarichiNodali(k)) continue;
        auto& c = Carico(k);
        const auto& a = *altro.CarichiNodali(k);
        c.Fx += a.Fx;
        c.Fy += a.Fy;
        c.M += a.M;
    }
    return persi;
}

} // namespace brumak
