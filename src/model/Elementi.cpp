/*
 * Holds the model's elements in order and runs the whole-model passes over them: file reading and
 * writing, assembly, end forces, diagrams, selection and deletion. An element's iElemento must
 * equal its 1-based position, so deletions end by renumbering, and the groups are told of each
 * removed position. Elements refer to nodes and properties by number, which is why node changes
 * are passed on here and DatiErrati looks every property up before a solve.
 */
#include "model/Elementi.h"

#include "common/FileRecord.h"
#include "common/InParti.h"
#include "common/Messaggi.h"
#include "graphics/Disegno.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"

#include <algorithm>

namespace brumak {

void Elementi::Add(ElementoPtr ElNew) { elementi_.Add(std::move(ElNew)); }

// "L" appends nEle elements numbered after those present: with 10 in the list the first one read
// is 11. The node count is handed to each element, so the nodes must be read first. Any other
// value passes over the existing elements.
void Elementi::LeggeScriveDatiNew(FileDati& NFile, const QString& Ist, int nEle) {
    if (Ist == QLatin1String("L")) {
        elementi_.Reserve(elementi_.Count() + nEle); // the count was checked against the file's size
        for (int i = 1; i <= nEle; ++i) {
            auto el = std::make_shared<Elemento>();
            el->LeggeScriveDatiNew(NFile, Ist, elementi_.Count() + 1, ListaNodi().Count());
            elementi_.Add(el);
        }
        return;
    }
    for (const auto& el : elementi_) el->LeggeScriveDatiNew(NFile, Ist);
}

void Elementi::LeggeScriveSollecitazioni(FileDati& NFile, const QString& Ist, bool SalvaN, bool InitialConditions) {
    for (const auto& el : elementi_) el->LeggeScriveSollecitazioni(NFile, Ist, SalvaN, InitialConditions);
    if (Ist == QLatin1String("L")) InizializzaElementi();
}

void Elementi::CalcolaStresses(const Matrice<double>* basso) {
    const auto& s = Stato();
    // Second order keeps the linear end forces read before the solve: they
    // give its geometric stiffness and are replaced column by column.
    if (s.TipoAnalisi != AnalisiSecondoOrdine) DimensionaIperstatiche();
    for (const auto& el : elementi_) el->Stresses(s.Spost, s.nGdl, basso);
}

void Elementi::AggiornaLoadCases(int nOld, std::optional<int> i) {
    for (const auto& el : elementi_) {
        // Every element starts from a fresh copy of nOld, so nothing a call does to n can reach
        // the next element.
        int n = nOld;
        el->AggiornaLoadCases(n, i);
    }
}

void Elementi::InizializzaElementi() {
    for (const auto& el : elementi_) el->InizializzaEl();
}

void Elementi::ReazioniIncastroPerfetto2Ordine() {
    for (const auto& el : elementi_) el->ReazioniIncastroPerfetto2Ordine();
}

void Elementi::AggiungiCarichiElem(Matrice<double>& MLOADS, int TipoAnal, bool soloCampata) {
    for (const auto& el : elementi_) el->AggiungiCarichiElem(MLOADS, TipoAnal, soloCampata);
}

void Elementi::AssemblaMK(DestinazioneAssemblaggio& MK, int TipoAnal) {
    for (const auto& el : elementi_) el->AssemblaMK(MK, TipoAnal);
}

void Elementi::DimensionaIperstatiche() {
    // Each element sizes its own tables only. On a large model they are
    // megabytes of fresh memory, whose pages the host of a virtual machine
    // backs one by one: a few threads pay for them side by side.
    const int n = elementi_.Count();
    const int nThread = PartiPer(static_cast<std::size_t>(n), 4000);
    // The first element's error, as one by one.
    EseguiInParti(nThread, [&](int k) {
        // The 1-based ranges join without gap or overlap: 10 elements in 3 parts give 1 to 3, 4 to
        // 6 and 7 to 10.
        for (int i = n * k / nThread + 1; i <= n * (k + 1) / nThread; ++i) elementi_.Item(i)->DimensionaIperstatiche();
    });
}

void Elementi::ControllaNumeri() const {
    for (int k = 1; k <= Count(); ++k)
        if (elementi_.Item(k)->iElemento != k) MsgBox(QStringLiteral("Numero errato"));
}

void Elementi::ControllaSelezionati() const {
    for (const auto& el : elementi_)
        if (el->Selezionato) MsgBox(QStringLiteral("Selezionato elemento ") + QString::number(el->iElemento));
}

void Elementi::PltMNT(const QString& Ist) {
    try {
        const auto& s = Stato();
        const int n = s.ImpostazioniDiagrammi(5).toInt() + 1;
        const double relativa = s.ImpostazioniDiagrammi(4).toDouble();
        double massimo = 0;
        // A first pass computes all diagrams and their common maximum, a second draws them, so
        // that ordinates can be compared between elements. A maximum of 0 stops in between, before
        // the division.
        for (const auto& el : elementi_) {
            el->DiagrammaEl(n, Ist);
            const double v = el->AzioneInternaMax(n);
            if (v > massimo) massimo = v;
        }
        if (massimo == 0) return;
        // With relativa at 8 the peak is a tenth of the model size: size 80 and maximum 40 give 80
        // * 0.1 / 40 * 8 / 8 = 0.2, so 40 is drawn 8 long.
        const double scala = s.DimensioneModello * 0.1 / massimo * relativa / 8;
        ImpostaYorigine(0);
        ImpostaSpessore(1);
        for (const auto& el : elementi_) el->PltMNT(n, scala, Ist);
    } catch (const std::exception&) {
        // A diagram pass that fails ends quietly.
    }
}

void Elementi::DeselezionaElementi() {
    for (const auto& el : elementi_) {
        el->Selezionato = false;
        el->Evidenziato = false;
        el->PlottaElemento();
    }
}

// Direction does not matter: an element from 3 to 7 matches 7 to 3. The search starts at iIni, or
// at 1 if that is lower, and iEl is written only on a match.
bool Elementi::ElementoIJesistente(int iStart, int iEnd, bool Messaggio, int iIni, int* iEl) const {
    for (int k = std::max(iIni, 1); k <= Count(); ++k) {
        const auto& el = elementi_.Item(k);
        if ((el->iStart == iStart && el->iEnd == iEnd) || (el->iStart == iEnd && el->iEnd == iStart)) {
            if (Messaggio)
                MsgBox(QStringLiteral("New element overlaps element ") + QString::number(el->iElemento) +
                           QStringLiteral("!\r\nCopy ignored."),
                       vbExclamation);
            if (iEl) *iEl = k;
            return true;
        }
    }
    return false;
}

ElementoPtr Elementi::ElementoEsistente(int iEl) const {
    if (iEl >= 1 && iEl <= Count()) return elementi_.Item(iEl);
    MsgBox(QStringLiteral("Element ") + QString::number(iEl) + QStringLiteral(" does not exist"), vbExclamation);
    return nullptr;
}

// Closes the gap in the node numbers: with iNod = 4, ends on 4, 5 and 6 become 3, 4 and 5.
void Elementi::AggiornaCollegamentiNodali(int iNod) {
    for (const auto& el : elementi_) {
        if (el->iStart >= iNod) el->iStart -= 1;
        if (el->iEnd >= iNod) el->iEnd -= 1;
    }
}

// Ends moved to iNew can no longer be told from those already there, so exchanging two numbers
// takes a third, unused one in between.
void Elementi::ModificaNumNodi(int iOld, int iNew) {
    for (const auto& el : elementi_) {
        if (el->iStart == iOld) el->iStart = iNew;
        if (el->iEnd == iOld) el->iEnd = iNew;
    }
}

void Elementi::CancellaElementi() {
    // Runs backwards because a removal shifts only the positions behind it, which have been
    // visited already. The groups thus receive positions that still hold, and one renumbering at
    // the end is enough.
    for (int k = Count(); k >= 1; --k) {
        if (!elementi_.Item(k)->Selezionato) continue;
        if (ElementoCorrente() == elementi_.Item(k)) ElementoCorrente().reset();
        elementi_.Remove(k);
        RinumeraGruppiDopoEliminazione(k);
    }
    RinumeraElementi();
}

void Elementi::CancellaElemento(int posizione) {
    if (ElementoCorrente() == elementi_.Item(posizione)) ElementoCorrente().reset();
    elementi_.Remove(posizione);
    RinumeraGruppiDopoEliminazione(posizione);
    RinumeraElementi();
}

void Elementi::RinumeraElementi() {
    for (int k = 1; k <= Count(); ++k) elementi_.Item(k)->iElemento = k;
}

void Elementi::Purga(QString& testo) {
    int c = 0;
    const int N = Count();
    for (int a = 1; a <= N; ++a) {
        // N is the count before any removal, so the index can pass the end of the shortened list.
        if (a > Count()) break;
        const auto& el = elementi_.Item(a);
        int p = 0;
        // Searching from a + 1 keeps an element from matching itself and keeps the lower-numbered
        // one. Only the end nodes are compared, so the deleted element may have had another
        // property or other loads.
        if (ElementoIJesistente(el->iStart, el->iEnd, false, a + 1, &p)) {
            CancellaElemento(p);
            ++c;
        }
    }
    testo = QString::number(c) + QStringLiteral(" elements deleted.");
}

bool Elementi::DatiErrati() const {
    // Property numbers need not be contiguous: each is looked up by number.
    const auto& proprieta = ListaProperties();
    for (const auto& el : elementi_) {
        if (proprieta.iPropEsistente(el->iProperty)) continue;
        MsgBox(QStringLiteral("Property ") + QString::number(el->iProperty) + QStringLiteral(" not defined"),
               vbCritical);
        return true;
    }
    return false;
}

bool Elementi::SvincoliPresenti() const {
    return std::any_of(elementi_.begin(), elementi_.end(), [](const ElementoPtr& e) { return e->SvincoliPresenti; });
}

// With InviluppoGrafico at 1, iPro is a property number; otherwise it is a group number, where 1
// means the whole model and needs no group list. Numbers are added to Col without clearing it.
void Elementi::ElementiConProperty(int iPro, Collezione<int>& Col) const {
    if (Stato().InviluppoGrafico == 1) {
        for (const auto& el : elementi_)
            if (el->iProperty == iPro) Col.Add(el->iElemento);
        return;
    }
    if (iPro == 1) {
        for (int k = 1; k <= Count(); ++k) Col.Add(k);
        return;
    }
    if (!Gruppi()) throw IndiceFuoriLimiti("no element groups");
    const auto& gruppo = Gruppi()->Item(iPro);
    if (gruppo->ElementiInclusi.Count() == 0) MsgBox(QStringLiteral("No elements in group"), vbInformation);
    for (int k : gruppo->ElementiInclusi) Col.Add(k);
}

void Elementi::Nascondi(bool Ist) {
    for (const auto& el : elementi_) el->Nascosto = Ist;
}

void Elementi::CopiaLoadCase(int iFrom, int iTo) {
    auto& s = Stato();
    for (const auto& el : elementi_) {
        // The loads are read and written for the case in s.iLoadCase, so it is switched around
        // each half and the four values wait in q[1] to q[4]. Temperatures are not copied, and
        // s.iLoadCase stays at iTo afterwards.
        s.iLoadCase = iFrom;
        double q[5];
        for (int i = 1; i <= 4; ++i) q[i] = el->qEle(i);
        s.iLoadCase = iTo;
        for (int i = 1; i <= 4; ++i) el->qEle(i, q[i]);
    }
}

} // namespace brumak
