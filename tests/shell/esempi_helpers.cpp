/*
 * Builds four small example structures directly in the program's global model collections. Each
 * example function creates a local builder whose constructor empties the model and sets the load
 * cases, display options and first group. The function then adds sections, nodes, elements, loads
 * and groups in that order, since elements are given section and node numbers, and loads and
 * groups are given element numbers. Nothing is returned: the result stays in the global
 * collections until the next reset, so building one example replaces the one before.
 */
#include "EsempiModelli.h"

#include "Fixtures.h"

#include "common/Unita.h"
#include "model/AggiungiOggetti.h"
#include "model/AzzeraModello.h"
#include "model/CatalogoProfili.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/Property.h"
#include "model/StatoModello.h"

#include <QStringList>

#include <cmath>
#include <stdexcept>

namespace brumak::test {

namespace {

// Materials, SI.
struct Materiale {
    const char* nome;
    // The concrete rows leave fy at 0, and Materia copies that zero into both yield fields of the
    // property.
    double E, nU, Alfa, Density, fy;
};
constexpr Materiale S275{"S275", 210e9, 0.3, 1.2e-5, 7850, 275e6};
constexpr Materiale C25{"C25/30", 31e9, 0.2, 1.0e-5, 2500, 0};
constexpr Materiale C30{"C30/37", 33e9, 0.2, 1.0e-5, 2500, 0};

void Materia(Property& p, const Materiale& m) {
    p.E = m.E;
    p.nU = m.nU;
    p.Alfa = m.Alfa;
    p.Density = m.Density;
    p.NomeMat = QString::fromLatin1(m.nome);
    p.fyBeam = m.fy;
    // Narrowed to float, yet 275e6 survives exactly: it is a multiple of 32, the spacing of floats
    // at that size.
    p.fyInstab = float(m.fy);
}

// Builds one example model through the model's own collections.
class Modello {
public:
    // The order of loadCases fixes the case numbers, counted from 1, that Forza, CaricoVerticale
    // and CaricoOrizzontale take later.
    Modello(const QStringList& loadCases, const QString& titolo, const QString& descrizione) {
        AzzeraModelloEsempi();
        auto& s = Stato();
        s.Sommario = Collezione<QString>{titolo, descrizione};
        s.nLoadCases = int(loadCases.size());
        s.iLoadCase = 1;
        // Slot 0 is kept for "None" and real cases start at 1, so list entry i - 1 goes to slot i:
        // in the portal, slot 1 is "Dead load" and slot 3 "Wind from left".
        s.NomiLoadCases.ReDim(0, s.nLoadCases);
        s.NomiLoadCases(0) = QStringLiteral("None");
        for (int i = 1; i <= s.nLoadCases; ++i) s.NomiLoadCases(i) = loadCases.at(i - 1);
        // Sized from nLoadCases, so that count must be set first.
        s.AccLoadCases.ReDim(1, s.nLoadCases, 1, 2);
        // Display: deformed shape at 10 % of the model, bending moment diagram.
        s.ScalaDeformataImp(1) = QStringLiteral("Percent");
        s.ScalaDeformataImp(2) = 10;
        s.ImpostazioniDiagrammi(1) = true;
        s.ImpostazioniDiagrammi(2) = false;
        s.ImpostazioniDiagrammi(3) = false;
        s.ImpostazioniDiagrammi(4) = 8;
        s.ImpostazioniDiagrammi(5) = 10;
        s.ImpostazioniDiagrammi(6) = 0;
        s.GammaM1 = 1.05f;
        // A fresh collection replaces the whole group list, with "All elements" as its first
        // entry; Gruppo appends after it.
        auto gruppi = std::make_unique<CollezioneGruppi>();
        auto tutti = std::make_shared<GruppoElementi>();
        tutti->Nome = QStringLiteral("All elements");
        tutti->Checked = true;
        gruppi->Add(tutti);
        Gruppi() = std::move(gruppi);
    }

    // A flag of 1 holds that direction and 0 leaves it free, so Nodo(0, 0, 1, 1, 1) is a fixed
    // base and Nodo(0, 4) a free joint. Callers keep the returned number, because the elements,
    // loads and masses refer to nodes by it.
    int Nodo(double x, double y, int Dx = 0, int Dy = 0, int r = 0) {
        auto n = AggiungiNodo(x, y);
        n->Dx = Dx;
        n->Dy = Dy;
        n->r = r;
        return n->iNodo;
    }
    // prop is the number earlier given to Profilo or Rettangolo. The order of i and j sets the
    // start and the end of the element.
    int Asta(int i, int j, int prop) { return AggiungiElemento(i, j, prop)->iElemento; }
    // Nodal forces of a load case: N, N, N·m.
    void Forza(int nodo, int caso, double Fx, double Fy, double M = 0) {
        // Values are assigned, not added: a second call for the same node and case replaces the
        // first.
        auto& c = ListaNodi().Item(nodo)->Carico(caso);
        c.Fx = Fx;
        c.Fy = Fy;
        c.M = M;
    }
    // Uniform vertical load along an element, N/m (negative downwards).
    void CaricoVerticale(int elemento, int caso, double qy) {
        auto& c = ListaElementi().Item(elemento)->Carico(caso);
        // Entries 3 and 4 are the vertical pair, and equal values make the load uniform. The
        // portal beam with -12e3 over 6 m carries 72 kN downwards in all.
        c.qEle(3, qy);
        c.qEle(4, qy);
    }
    // Uniform horizontal load along an element, N/m.
    void CaricoOrizzontale(int elemento, int caso, double qx) {
        auto& c = ListaElementi().Item(elemento)->Carico(caso);
        // The horizontal pair is separate from the vertical one, so an element can carry both in
        // the same case.
        c.qEle(1, qx);
        c.qEle(2, qx);
    }
    void Massa(int nodo, double kg) {
        auto n = ListaNodi().Item(nodo);
        n->MassX = kg;
        n->MassY = kg;
    }

    // A rolled steel profile of the program's catalogue (tipo 0 beam, 1 truss).
    void Profilo(int numero, const QString& nome, const QString& profilo, int tipo = 0) {
        // Read from disk on the first call only; later calls share the same list.
        static const std::vector<ProfiloConsegnato> catalogo =
            LeggeCatalogoProfili(DatoProgramma(QString::fromLatin1(NomeFileCatalogoProfili)));
        const ProfiloConsegnato* r = nullptr;
        // The description must match exactly. The search runs to the end, so of two equal
        // descriptions the last one wins.
        for (const auto& c : catalogo)
            if (c.Descrizione == profilo) r = &c;
        // An unknown name stops the build before any property is added.
        if (!r) throw std::runtime_error("profile not in the catalogue: " + profilo.toStdString());
        auto p = std::make_shared<Property>();
        p->iProp = numero;
        p->NomeProp = nome;
        p->tipo = tipo;
        Materia(*p, S275);
        p->SezioneConEdit = false;
        p->DidSezione = r->Descrizione;
        auto& k = p->SezionePr;
        k.TipoSezione = r->TipoProfilo;
        // The catalogue is in millimetres and the model in metres: a height of 200 becomes 0.2.
        const double mm = 1e-3;
        k.H = float(r->Altezza * mm);
        k.b = float(r->Larghezza * mm);
        k.tw = float(r->SpessoreAnima * mm);
        k.tf = float(r->SpessoreAla * mm);
        k.R1 = float(r->R1 * mm);
        k.R2 = float(r->R2 * mm);
        // Second moments go from mm⁴ to m⁴ with 1e-3 to the fourth power, and the plastic moduli
        // below from mm³ to m³ with its cube.
        k.Jy = float(r->Jy * 1e-12);
        k.Jz = float(r->Jz * 1e-12);
        k.Wply = r->Wply * 1e-9;
        k.Wplz = r->Wplz * 1e-9;
        k.VersioneSezioneKestro = r->Versione;
        p->CurvaY = r->CurvaY;
        p->CurvaZ = r->CurvaZ;
        // The catalogue's single-precision area, to the hundredth of a mm².
        p->Area = std::round(double(r->Area) * 100) / 100 * 1e-6;
        p->CoordinateCarStat(QStringLiteral("L"));
        // The key is iProp as text, the same number that Asta receives.
        ListaProperties().Add(p, QString::number(numero));
    }

    // A rectangular concrete section b x h, m.
    void Rettangolo(int numero, const QString& nome, const Materiale& m, double b, double h) {
        auto p = std::make_shared<Property>();
        p->iProp = numero;
        p->NomeProp = nome;
        Materia(*p, m);
        p->CurvaY = QStringLiteral("b");
        p->CurvaZ = QStringLiteral("c");
        p->RettangoloEquivalenteInserisce(b, h);
        // Rounds to whole centimetres, so 0.30 by 0.50 gives "Rectangle 30x50" even if the product
        // falls a hair below 30.
        p->DidSezione = QStringLiteral("Rectangle %1x%2").arg(qRound(b * 100)).arg(qRound(h * 100));
        p->Area = b * h;
        ListaProperties().Add(p, QString::number(numero));
    }

    // The group stores element numbers, so the elements must have been created first.
    void Gruppo(const QString& nome, const QList<int>& elementi) {
        auto g = std::make_shared<GruppoElementi>();
        g->Nome = nome;
        g->Checked = true;
        for (int e : elementi) g->ElementiInclusi.Add(e);
        Gruppi()->Add(g);
    }
};

// Fixed-base steel portal: HE 200 B columns 4 m high, IPE 300 beam 6 m long.
void Portale() {
    Modello m({QStringLiteral("Dead load"), QStringLiteral("Snow"), QStringLiteral("Wind from left")},
              QStringLiteral("Steel portal frame"),
              QStringLiteral("Span 6 m, height 4 m, fixed bases; HE 200 B columns, IPE 300 beam"));
    m.Profilo(1, QStringLiteral("Column"), QStringLiteral("HE 200 B"));
    m.Profilo(2, QStringLiteral("Beam"), QStringLiteral("IPE 300"));
    // The portal test addresses the two bases as nodes 1 and 4, so this order of creation matters.
    const int a = m.Nodo(0, 0, 1, 1, 1), b = m.Nodo(0, 4), c = m.Nodo(6, 4), d = m.Nodo(6, 0, 1, 1, 1);
    const int colSx = m.Asta(a, b, 1), trave = m.Asta(b, c, 2), colDx = m.Asta(d, c, 1);
    m.CaricoVerticale(trave, 1, -12e3);
    m.CaricoVerticale(trave, 2, -9e3);
    // Wind: pressure on the windward column, suction on the leeward one.
    m.CaricoOrizzontale(colSx, 3, 3e3);
    // Both columns are pushed towards positive X. With the force at b the total is 3 x 4 + 1.5 x 4
    // + 5 = 23 kN, which the bases must balance.
    m.CaricoOrizzontale(colDx, 3, 1.5e3);
    m.Forza(b, 3, 5e3, 0);
    m.Gruppo(QStringLiteral("Columns"), {colSx, colDx});
    m.Gruppo(QStringLiteral("Beam"), {trave});
}

// Concrete beam continuous over three spans of 5 m, 30 x 50 cm.
void TraveContinua() {
    Modello m({QStringLiteral("Self weight and finishes"), QStringLiteral("Live load, span 1"),
               QStringLiteral("Live load, spans 1 and 3")},
              QStringLiteral("Continuous beam"),
              QStringLiteral("Three spans of 5 m on four supports; C25/30, 30x50 cm"));
    m.Rettangolo(1, QStringLiteral("Beam 30x50"), C25, 0.30, 0.50);
    int nodi[4];
    // Supports stand at x = 0, 5, 10 and 15. All hold Y, but only the first holds X, which is
    // enough to stop the beam sliding.
    for (int i = 0; i < 4; ++i) nodi[i] = m.Nodo(5.0 * i, 0, i == 0 ? 1 : 0, 1, 0);
    int campate[3];
    for (int i = 0; i < 3; ++i) campate[i] = m.Asta(nodi[i], nodi[i + 1], 1);
    for (int e : campate) m.CaricoVerticale(e, 1, -25e3);
    m.CaricoVerticale(campate[0], 2, -15e3);
    // Each case has its own loads, so span 1 is loaded again here rather than inherited from case
    // 2.
    m.CaricoVerticale(campate[0], 3, -15e3);
    m.CaricoVerticale(campate[2], 3, -15e3);
}

// Pratt roof truss: span 12 m in four panels, depth 2.5 m, pinned joints.
void Travatura() {
    Modello m({QStringLiteral("Roof load"), QStringLiteral("Wind uplift")}, QStringLiteral("Roof truss"),
              QStringLiteral("Pratt truss, span 12 m, depth 2.5 m; HE 120 A chords, UPN 100 web members"));
    m.Profilo(1, QStringLiteral("Chord"), QStringLiteral("HE 120 A"), 1);
    m.Profilo(2, QStringLiteral("Web member"), QStringLiteral("UPN 100"), 1);
    int basso[5];
    // The left end is pinned and the right end holds only Y; the three lower joints between them
    // are free.
    for (int i = 0; i < 5; ++i) basso[i] = m.Nodo(3.0 * i, 0, i == 0 ? 1 : 0, i == 0 || i == 4 ? 1 : 0, 0);
    int alto[3];
    for (int i = 0; i < 3; ++i) alto[i] = m.Nodo(3.0 * (i + 1), 2.5);
    // The truss test refers to elements by number, so the order below matters: 1 to 4 bottom
    // chord, 5 and 6 top chord, 7 and 8 end diagonals, 9 to 11 verticals, 12 and 13 inner
    // diagonals.
    QList<int> corrente, anima;
    for (int i = 0; i < 4; ++i) corrente << m.Asta(basso[i], basso[i + 1], 1);
    for (int i = 0; i < 2; ++i) corrente << m.Asta(alto[i], alto[i + 1], 1);
    corrente << m.Asta(basso[0], alto[0], 1) << m.Asta(alto[2], basso[4], 1);
    for (int i = 0; i < 3; ++i) anima << m.Asta(basso[i + 1], alto[i], 2);
    anima << m.Asta(alto[0], basso[2], 2) << m.Asta(alto[2], basso[2], 2);
    for (int n : alto) {
        m.Forza(n, 1, 0, -30e3);
        // The uplift is -0.4 times the roof load, a ratio the truss test uses to check this case.
        m.Forza(n, 2, 0, 12e3);
    }
    m.Gruppo(QStringLiteral("Chords"), corrente);
    m.Gruppo(QStringLiteral("Web"), anima);
}

// Concrete frame of two bays (5 m) and three storeys (3.2 m), fixed bases,
// with floor masses for the dynamic analyses.
void Telaio() {
    Modello m({QStringLiteral("Dead loads"), QStringLiteral("Live loads"), QStringLiteral("Wind X"),
               QStringLiteral("Seismic X")},
              QStringLiteral("Three-storey frame"),
              QStringLiteral("Two bays of 5 m, storeys of 3.2 m; C30/37, columns 40x40, beams 30x60"));
    m.Rettangolo(1, QStringLiteral("Column 40x40"), C30, 0.40, 0.40);
    m.Rettangolo(2, QStringLiteral("Beam 30x60"), C30, 0.30, 0.60);
    const int piani = 3, campate = 2;
    // Indexed by level, then by column line, with level 0 at the ground: 4 x 3 = 12 nodes.
    int nodo[piani + 1][campate + 1];
    for (int p = 0; p <= piani; ++p)
        for (int c = 0; c <= campate; ++c) {
            const bool base = p == 0;
            // The bool becomes 1 or 0, so ground nodes are fully fixed and the others free.
            nodo[p][c] = m.Nodo(5.0 * c, 3.2 * p, base, base, base);
        }
    QList<int> pilastri, travi;
    for (int p = 0; p < piani; ++p)
        for (int c = 0; c <= campate; ++c) pilastri << m.Asta(nodo[p][c], nodo[p + 1][c], 1);
    for (int p = 1; p <= piani; ++p)
        for (int c = 0; c < campate; ++c) {
            const int t = m.Asta(nodo[p][c], nodo[p][c + 1], 2);
            travi << t;
            const bool copertura = p == piani;
            m.CaricoVerticale(t, 1, copertura ? -25e3 : -30e3);
            m.CaricoVerticale(t, 2, copertura ? -5e3 : -12e3);
        }
    // Wind on the windward face, storey forces; seismic forces grow with height.
    const double vento[piani + 1] = {0, 8e3, 8e3, 4e3};
    const double sisma[piani + 1] = {0, 10e3, 20e3, 30e3};
    for (int p = 1; p <= piani; ++p) {
        m.Forza(nodo[p][0], 3, vento[p], 0);
        m.Forza(nodo[p][0], 4, sisma[p], 0);
        // Floor mass from the dead load, lumped at the nodes by tributary length.
        const double massaPiano = (p == piani ? 25e3 : 30e3) * 10.0 / 9.81;
        // The middle node takes half a bay from each side and the outer ones half a bay each. The
        // shares 0.25, 0.5 and 0.25 add up to the whole floor: about 7645, 15291 and 7645 kg.
        for (int c = 0; c <= campate; ++c) m.Massa(nodo[p][c], massaPiano * (c == 1 ? 0.5 : 0.25));
    }
    m.Gruppo(QStringLiteral("Columns"), pilastri);
    m.Gruppo(QStringLiteral("Beams"), travi);
}

} // namespace

// Shared by the builder's constructor and the test fixture, so both start from the same empty
// model and units.
void AzzeraModelloEsempi() {
    AzzeraModelloProva({.loadCaseIniziale = false, .disegno = false, .unita = true});
    NoUnits() = false;
    UnitaDefault();
}

// The table is built once and the reference stays valid until the program ends. Listing an example
// does not build it: the caller runs the stored function, which overwrites the current model.
const std::vector<EsempioModello>& EsempiModelli() {
    static const std::vector<EsempioModello> esempi = {
        {QStringLiteral("Portal.bmk"), Portale},
        {QStringLiteral("ContinuousBeam.bmk"), TraveContinua},
        {QStringLiteral("Truss.bmk"), Travatura},
        {QStringLiteral("MultiStorey.bmk"), Telaio},
    };
    return esempi;
}

} // namespace brumak::test
