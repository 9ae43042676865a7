/*
 * Keeps an element's span loads, geometry, solve set-up and model-file record consistent with each
 * other. Span loads are stored only once some case needs them: reads fall back on one shared zero
 * load, while writes go through Carico, which makes a block for every case at once. Until that
 * block exists nCasi_ alone records how many cases the element has, so whatever changes the case
 * count must update it too. The component accessors work on the case in Stato().iLoadCase.
 * InizializzaEl needs the property first and then the length and direction, because the local
 * loads are computed from them.
 */
#include "model/Elemento.h"

#include "common/Errori.h"
#include "common/FileRecord.h"
#include "common/Gdl.h"
#include "common/Messaggi.h"
#include "common/Vettori.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/RigidezzaElemento.h"
#include "model/StatoModello.h"
#include "model/VisualizzaModello.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace brumak {

namespace {
// Inside InizializzaEl both numbers are caught and replaced by ErrDatiElemento; a direct call of
// LuceSub lets 11 reach the caller.
constexpr int ErrDivisioneZero = 11;
constexpr int ErrOggettoMancante = 91;

// What an element without a block of span loads reads for every case.
const CaricoElem& CaricoNullo() {
    // One object serves every element without a block, so it is handed out const and its Parent
    // does not tell which element is being read.
    static const CaricoElem nullo;
    return nullo;
}

} // namespace

Elemento::Elemento() {
    EndReleasesInizializza();
    // A negative count becomes 0, and ControllaCaso then rejects every case.
    nCasi_ = std::max(Stato().nLoadCases, 0);
}

void Elemento::EndRel(const Vettore<double>& EndRelIn) {
    for (int i = 1; i <= 6; ++i) EndRel_(i) = EndRelIn(i);
}

void Elemento::EndReleasesInizializza() {
    for (int i = 1; i <= 6; ++i) EndRel_(i) = -1;
}

void Elemento::ControllaCaso(int k) const {
    if (k < 1 || k > nCasi_) throw IndiceFuoriLimiti("load case " + std::to_string(k) + " outside the element's");
}

CaricoElem& Elemento::Carico(int k) {
    if (!qEle_) {
        // Checked before the allocation, so a wrong k does not leave an empty block behind.
        ControllaCaso(k);
        qEle_ = std::make_unique<Vettore<CaricoElem>>(1, nCasi_);
    }
    auto& c = (*qEle_)(k);
    c.Parent = this; // the element may have moved since
    return c;
}

const Elemento::TabellePlastiche& Elemento::PlasticheLettura() const {
    static const TabellePlastiche vuote;
    return plastiche_ ? *plastiche_ : vuote;
}

const CaricoElem& Elemento::CaricoLettura(int k) const {
    if (qEle_) return (*qEle_)(k);
    ControllaCaso(k);
    return CaricoNullo();
}

double Elemento::qEle(int i) const { return CaricoLettura(Stato().iLoadCase).qEle(i); }

void Elemento::qEle(int i, double v) {
    if (!qEle_) {
        (void)qEle(i); // the checks of the load case and the index
        // A zero can be dropped only while no block exists; afterwards it may have to overwrite a
        // load. Without a block, qEle(2, 0) ends here, while qEle(2, 500) goes on to make the
        // block.
        if (v == 0) return; // a zero where nothing is held: no block for it
    }
    Carico(Stato().iLoadCase).qEle(i, v);
}

double Elemento::Temperatura(int i) const { return CaricoLettura(Stato().iLoadCase).Temperatura(i); }

void Elemento::Temperatura(int i, double v) {
    if (!qEle_) {
        (void)Temperatura(i);
        // Tested after rounding to float: 1e-50 is non-zero as a double but would be stored as 0,
        // making a block for nothing.
        if (static_cast<float>(v) == 0) return; // kept in single precision
    }
    Carico(Stato().iLoadCase).Temperatura(i, v);
}

std::shared_ptr<Property> Elemento::PropertyEl() const { return ListaProperties().Item(iProperty); }

QString Elemento::CurvaInstab() const {
    const auto p = PropertyEl();
    return p ? p->CurvaInstab() : QString();
}

void Elemento::CurvaInstab(const QString& Curv) {
    // The curve belongs to the property, so the change reaches every element with the same
    // iProperty.
    if (const auto p = PropertyEl()) p->CurvaInstab(Curv);
}

void Elemento::LuceSub() {
    const auto& nodi = ListaNodi();
    const auto& a = nodi.Item(iStart);
    const auto& b = nodi.Item(iEnd);
    const double dx = b->x - a->x, dy = b->y - a->y;
    // Nodes at (1, 1) and (4, 5) give dx = 3, dy = 4, hence Luce 5, CosBeam 0.6 and SinBeam 0.8.
    Luce = std::sqrt(dx * dx + dy * dy);
    if (Luce == 0) throw ErroreNumerato(ErrDivisioneZero, QStringLiteral("Division by zero"));
    CosBeam = dx / Luce;
    SinBeam = dy / Luce;
}

bool Elemento::LuceAggiornata() {
    if (!EstremiCoincidenti()) {
        LuceSub();
        return true;
    }
    Luce = 0;
    return false;
}

bool Elemento::EstremiCoincidenti() const {
    const auto& nodi = ListaNodi();
    // End numbers outside the node list count as not coincident. The test matters because
    // InizializzaEl also calls this while building its error text, when a bad node number may be
    // the very cause.
    if (iStart < 1 || iStart > nodi.Count() || iEnd < 1 || iEnd > nodi.Count()) return false;
    const auto& a = nodi.Item(iStart);
    const auto& b = nodi.Item(iEnd);
    return a->x == b->x && a->y == b->y;
}

void Elemento::InizializzaEl() {
    auto& s = Stato();
    // Fetched outside the try block so that the handler can still inspect the property's values.
    const auto prop = PropertyEl();
    try {
        if (!prop) throw ErroreNumerato(ErrOggettoMancante, QStringLiteral("Object variable not set"));
        const int tipo = prop->tipo;
        VerificaTruss(tipo);
        LuceSub();
        EJ = prop->Jota * prop->E;
        EA = prop->Area * prop->E;
        SvincoliControlla();
        // On a failure inside the loop iLoadCase stays at the case being processed.
        const int salvato = s.iLoadCase;
        for (int k = 1; k <= s.nLoadCases; ++k) {
            s.iLoadCase = k;
            if (qEle_) {
                Carico(k).CalcolaCarichiLocali(tipo, SinBeam, CosBeam, Luce, prop.get());
                continue;
            }
            // No span load: the same computation on a zero load, for its
            // checks; only the case's acceleration can leave values to keep.
            ControllaCaso(k);
            CaricoElem zero;
            zero.Parent = this;
            zero.CalcolaCarichiLocali(tipo, SinBeam, CosBeam, Luce, prop.get());
            // The first case with something to keep makes the block, and later cases then take the
            // branch above. Earlier cases stay zero in it, which is what their computation gave.
            if (!zero.DerivatiNulli()) Carico(k) = zero;
        }
        s.iLoadCase = salvato;
    } catch (const std::exception&) {
        // The caught exception's own text is dropped; the causes are found again from the data.
        // With property 2 having E and Area 0, the lines after the heading are "E=0" and "Area=0".
        QString testo = QStringLiteral("Error in element ") + QString::number(iElemento) +
                        QStringLiteral(" (property ") + QString::number(iProperty) + QStringLiteral(")\r\n");
        if (prop) {
            if (prop->E == 0) testo += QStringLiteral("E=0");
            if (prop->Jota == 0) testo += QStringLiteral("\r\nJ=0");
            if (prop->Area == 0) testo += QStringLiteral("\r\nArea=0");
            // Its weight and mass per length: beyond the largest double.
            if (!std::isfinite(prop->Area * prop->Density)) {
                if (!testo.endsWith(QLatin1String("\r\n"))) testo += QStringLiteral("\r\n");
                testo += QStringLiteral("Area x Density out of range");
            }
        }
        if (EstremiCoincidenti()) {
            if (!testo.endsWith(QLatin1String("\r\n"))) testo += QStringLiteral("\r\n");
            testo += QStringLiteral("Length=0");
        }
        MsgBox(testo);
        throw ErroreNumerato(ErrDatiElemento, testo);
    }
}

void Elemento::VettorePosizionamento(Vettore<int>& NCODE) const {
    int gdl[6];
    Gdl(gdl);
    NCODE.ReDim(1, 6);
    // Shifts from the array's base 0 to the vector's base 1: gdl[3], the end node's X, becomes
    // NCODE(4).
    for (int i = 0; i < 6; ++i) NCODE(i + 1) = gdl[i];
}

void Elemento::Gdl(int (&gdl)[6]) const {
    gdl[0] = GdlX(iStart);
    gdl[1] = GdlY(iStart);
    gdl[2] = GdlRotazione(iStart);
    gdl[3] = GdlX(iEnd);
    gdl[4] = GdlY(iEnd);
    gdl[5] = GdlRotazione(iEnd);
}

// The namespace is needed: the bare name would find this member instead of the free function.
// CosBeam and SinBeam must already be current.
void Elemento::MatTrasform(Matrice<double>& T) const { brumak::MatTrasform(T, CosBeam, SinBeam); }

void Elemento::LeggeScriveDatiNew(FileDati& NFile, const QString& Ist, int posizione, int nNodi) {
    FileInOut(Ist, NFile, iElemento, iStart, iEnd, iProperty, kStart, kEnd);
    if (posizione > 0 && Ist == QLatin1String("L")) {
        ControllaNumero(NFile, iElemento, posizione, posizione);
        ControllaNumero(NFile, iStart, 1, nNodi);
        ControllaNumero(NFile, iEnd, 1, nNodi);
    }
    FileInOut(Ist, NFile, EndRel_(1), EndRel_(2), EndRel_(3), EndRel_(4), EndRel_(5), EndRel_(6));
    const int n = Stato().nLoadCases;
    if (Ist != QLatin1String("L")) {
        // Writing reads the loads only: an unloaded element writes zero records.
        for (int k = 1; k <= n; ++k) {
            // Works on a copy, since the load returned may be the shared zero object.
            CaricoElem c = CaricoLettura(k);
            c.LeggeScriveDatiCaricoElem(NFile, Ist);
        }
        return;
    }
    // Reading replaces every span load; zero records leave no block.
    qEle_.reset();
    // Must precede the loop: Carico checks k against this count and sizes the new block by it.
    nCasi_ = std::max(n, 0);
    for (int k = 1; k <= n; ++k) {
        CaricoElem c;
        c.LeggeScriveDatiCaricoElem(NFile, Ist);
        if (!c.Nullo()) Carico(k) = c;
    }
}

void Elemento::AggiornaLoadCases(int& n, std::optional<int> i) {
    if (qEle_) {
        if (!i) qEle_->ReDimPreserve(1, n);
        else EliminaElemento(*qEle_, n, *i, 1);
        // Taken from the block itself, so the count and the storage cannot disagree.
        nCasi_ = qEle_->Size();
        return;
    }
    if (!i) {
        nCasi_ = std::max(n, 0);
    } else if (n >= 2 && *i >= 1 && *i <= n) {
        // As the removal from a block: the cases after i move down.
        if (n > nCasi_) throw IndiceFuoriLimiti("index " + std::to_string(n) + " outside the array");
        // With no loads stored only the count moves: n = 3 and i = 2 leave n and nCasi_ at 2. As n
        // is the caller's variable, a loop over several elements must give each one the count from
        // before the removal.
        nCasi_ = --n;
    }
}

void Elemento::VerificaTruss(int tipo) {
    // Marks are only set here, never cleared, so a truss sharing a node with a beam leaves the
    // mark alone whatever the order of the elements.
    if (tipo != 0) return;
    ListaNodi().Item(iStart)->AlmenoUnBeam = true;
    ListaNodi().Item(iEnd)->AlmenoUnBeam = true;
}

void Elemento::BlipElemento() {
    const auto& a = ListaNodi().Item(iStart);
    const auto& b = ListaNodi().Item(iEnd);
    LampeggiaPunto((a->x + b->x) / 2, (a->y + b->y) / 2);
}

} // namespace brumak
