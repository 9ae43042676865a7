/*
 * Ties the span load of an element to the pure functions of CarichiCampata.h. CalcolaCarichiLocali
 * gathers what they need from the parent element, the property and the model state, and stores the
 * answer in the derived fields. The end rotations and the second-order increments start from those
 * fields, so the set-up has to come first. ReverseqEle turns the given load and the derived values
 * together, which keeps them consistent without a new computation.
 */
#include "model/CaricoElem.h"

#include "common/Errori.h"
#include "common/FileRecord.h"
#include "common/FormatoNumeri.h"
#include "model/CarichiCampata.h"
#include "model/Elemento.h"
#include "model/Property.h"
#include "model/StatoModello.h"

namespace brumak {

namespace {

constexpr int ErrOggettoMancante = 91;

Elemento& Proprietario(Elemento* Parent) {
    if (!Parent) throw ErroreNumerato(ErrOggettoMancante, QStringLiteral("Object variable not set"));
    return *Parent;
}

} // namespace

bool CaricoElem::Nullo() const {
    for (const double v : q_)
        if (v != 0) return false;
    for (const float v : t_)
        if (v != 0) return false;
    return true;
}

bool CaricoElem::DerivatiNulli() const {
    for (const double v : qEleLocale)
        if (v != 0) return false;
    for (const double v : ReazioniIncastro)
        if (v != 0) return false;
    return DeformazioneTermica == 0 && DeltaDeformazioneTermica == 0 && CurvaturaTermica == 0;
}

void CaricoElem::LeggeScriveDatiCaricoElem(FileDati& nFile, const QString& Ist) {
    FileInOut(Ist, nFile, q_(1), q_(2), q_(3), q_(4));
    // Face temperatures came with version 1.4.
    if (Ist != QLatin1String("L") || VersioneModelloAlmeno(QStringLiteral("1.4"))) FileInOut(Ist, nFile, t_(1), t_(2));
}

void CaricoElem::CalcolaCarichiLocali(int TipoProp, double SinBeam, double CosBeam, double L, const Property* Prop) {
    const Elemento& el = Proprietario(Parent);
    if (!Prop) throw ErroreNumerato(ErrOggettoMancante, QStringLiteral("Object variable not set"));
    const auto& s = Stato();
    DatiCampata d;
    d.el = DatiRigidezza{L, el.EJ, el.EA, TipoProp, el.SvincoliPresenti};
    d.EndRel = el.EndRel();
    d.SinBeam = SinBeam;
    d.CosBeam = CosBeam;
    d.Alfa = Prop->Alfa;
    // The height as typed where the faces differ, the only place it is read:
    // its digits cost an element's set-up a tenth more.
    const float altezza = Prop->AltezzaTotale();
    d.AltezzaTotale = t_(1) != t_(2) ? SingoloComeDigitato(altezza) : altezza;
    d.SolutoreInterno = s.SolutoreInterno;
    d.Area = Prop->Area;
    d.Density = Prop->Density;
    // The acceleration counts only for the internal solver.
    if (s.SolutoreInterno) {
        d.ax = s.AccLoadCases(s.iLoadCase, 1);
        d.ay = s.AccLoadCases(s.iLoadCase, 2);
    }
    // The namespace is spelled out because the member of the same name hides the free function.
    // The derived fields are assigned only after it returns, so an exception leaves the previous
    // values in place.
    const CarichiCampata r = brumak::CalcolaCarichiLocali(q_, SingoloComeDigitato(t_(1)), SingoloComeDigitato(t_(2)), d);
    qEleLocale = r.qEleLocale;
    ReazioniIncastro = r.ReazioniIncastro;
    DeformazioneTermica = r.Termici.DeformazioneTermica;
    DeltaDeformazioneTermica = r.Termici.DeltaDeformazioneTermica;
    CurvaturaTermica = r.Termici.CurvaturaTermica;
}

void CaricoElem::RotazioniTraveAppoggiata(double L, double EJ, double& fi10, double& fi20) const {
    const ValoriTermici t{DeformazioneTermica, DeltaDeformazioneTermica, CurvaturaTermica};
    brumak::RotazioniTraveAppoggiata(L, EJ, CaricoLocaleDa(qEleLocale, t), fi10, fi20);
}

void CaricoElem::ReazioniIncastroPerfettoSub2Ordine(double L) {
    Elemento& el = Proprietario(Parent);
    // Fresh first-order values: the increments must not pile up over calls.
    el.InizializzaEl();
    // N, the thermal values and the stiffnesses are all read after InizializzaEl, so that they
    // belong to the same state as the reactions they correct.
    const double N = el.Iperstat(1).Valore;
    const ValoriTermici t{DeformazioneTermica, DeltaDeformazioneTermica, CurvaturaTermica};
    // The type is passed as TipoBeam without consulting the property, so the caller must only ask
    // this of beams.
    const DatiRigidezza d{L, el.EJ, el.EA, TipoBeam, el.SvincoliPresenti};
    brumak::ReazioniIncastroPerfettoSub2Ordine(ReazioniIncastro, CaricoLocaleDa(qEleLocale, t), d, el.EndRel(), N);
}

void CaricoElem::ReverseqEle() {
    // The thermal values are separate fields here, so they travel through a temporary and must be
    // copied back after the call.
    ValoriTermici t{DeformazioneTermica, DeltaDeformazioneTermica, CurvaturaTermica};
    brumak::ReverseqEle(q_, t_, qEleLocale, ReazioniIncastro, t);
    DeformazioneTermica = t.DeformazioneTermica;
    DeltaDeformazioneTermica = t.DeltaDeformazioneTermica;
    CurvaturaTermica = t.CurvaturaTermica;
}

} // namespace brumak
