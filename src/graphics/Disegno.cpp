/*
 * Holds the one output state and sends each primitive to the target it names. A primitive maps its
 * y values, finds the target's kind from UscitaCorrente, then calls the DXF or CAD writer or a
 * surface of the screen family. The colour is stored in the form that the target of the moment
 * needs, so the target has to be set before ImpostaColore. State, cached kind and kept arrays are
 * plain globals shared by all calls, so drawing belongs on one thread.
 */
#include "graphics/Disegno.h"

#include "common/Errori.h"
#include "graphics/Autocad.h"
#include "graphics/Dxf.h"

#include <cmath>

namespace brumak {

namespace {

StatoUscita statoUscita;
SuperficieDisegno* stampante = nullptr;

// Nearest integer, halves to the even one.
double ArrotondaMezzoPari(double v) {
    // At a remainder of exactly 0.5, f goes up only when it is odd: 2.5 gives 2, 3.5 gives 4, and
    // -1.5 gives -2 because floor already landed on an even number.
    double f = std::floor(v);
    double d = v - f;
    if (d > 0.5 || (d == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
    return f;
}

[[noreturn]] void OggettoMancante() {
    throw ErroreNumerato(91, QStringLiteral("Object variable or With block variable not set"));
}

// ScalaY is a divisor and must not be 0. With y = 10, ScalaY = 2 and YOrigine = 3 the result is 8.
double MappaY(double y, double ScalaY) { return y / ScalaY + statoUscita.YOrigine; }

// The mapped y values of one primitive, in arrays kept between primitives
// (a full redraw sends tens of thousands). A target that draws through the
// primitives again while they are in use gets arrays of its own.
class YMappate {
public:
    // inUso_ counts the objects alive: the outer primitive gets level 0, one drawn from inside it
    // level 1, and from level 4 on the object's own arrays serve. Levels are given back in the
    // destructor, so these objects must end in reverse order of creation, as locals do.
    YMappate() : livello_(inUso_++) {}
    ~YMappate() { --inUso_; }
    // A copy would not raise inUso_, yet its destructor would lower it, and two primitives could
    // then share a level.
    YMappate(const YMappate&) = delete;
    YMappate& operator=(const YMappate&) = delete;
    // k: 0 or 1, the two arrays of one primitive.
    const Vettore<double>& Mappa(int k, int n, const Vettore<double>& y, double ScalaY) {
        // The caller gets a reference to this array, not a copy: it holds until the next Mappa
        // with the same k at this level, or for propri_ until the object ends.
        Vettore<double>& r = livello_ < Livelli ? riserva_[livello_][k] : propri_[k];
        r.ReDim(1, n);
        if (n < 1) return r;
        y(n);  // the indices 1..n checked once
        // The loop below walks plain pointers, so it relies on the elements lying next to each
        // other from index 1.
        const double* da = &y(1);
        double* a = &r(1);
        const double origine = statoUscita.YOrigine;
        // Same formula as MappaY; the two must stay equal, or single lines and polylines of one
        // drawing would no longer meet.
        for (int i = 0; i < n; ++i) a[i] = da[i] / ScalaY + origine;
        return r;
    }

private:
    static constexpr int Livelli = 4;
    static inline int inUso_ = 0;
    static inline Vettore<double> riserva_[Livelli][2];
    int livello_;
    Vettore<double> propri_[2];
};

enum class Tipo { Video, Stampante, Dxf, Dwg };

// The comparison is exact: "dxf" in lower case counts as the printer, like any unknown text.
Tipo TipoDi(const QString& u) {
    if (u == QLatin1String("DXF")) return Tipo::Dxf;
    if (u == QLatin1String("DWG")) return Tipo::Dwg;
    if (u == QLatin1String("VIDEO")) return Tipo::Video;
    return Tipo::Stampante;
}

// The kind of the current target, found again only when the text changes:
// every primitive asks for it.
Tipo TipoCorrente() {
    static QString ultima;
    static Tipo tipo = TipoDi(ultima);
    const QString& u = statoUscita.UscitaCorrente;
    // The cached text shares u's characters only while they are unchanged.
    if (u.constData() != ultima.constData() || u.size() != ultima.size()) {
        tipo = TipoDi(u);
        // Holding this copy also keeps the old characters alive, so their address cannot be reused
        // by a different text and mistaken for it.
        ultima = u;
    }
    return tipo;
}

// The two kinds for which ColoreCorrente holds an index instead of an RGB value.
bool FileOCad(Tipo t) { return t == Tipo::Dxf || t == Tipo::Dwg; }

} // namespace

StatoUscita& StatoDisegno() { return statoUscita; }

void AzzeraStatoDisegno() {
    // The kind cached in TipoCorrente needs no reset, since it is checked against the text at each
    // use.
    statoUscita = StatoUscita{};
    stampante = nullptr;
}

SuperficieDisegno* StampanteCorrente() { return stampante; }
void InstallaStampante(SuperficieDisegno* s) { stampante = s; }

// The colour is left alone. After a change between a file and a surface ImpostaColore has to be
// called again: a stored 1 is a colour index for DXF, but almost black as an RGB value.
void ImpostaUscita(double ScalaY, const QString& Uscita, SuperficieDisegno* Oggetto) {
    statoUscita.ScalaYCorrente = ScalaY;
    statoUscita.UscitaCorrente = Uscita;
    statoUscita.OggettoCorrente = Oggetto;
}

// An Oggetto given as nullptr counts as given and clears the current surface; just an omitted one
// keeps it.
void ParametriUscita(std::optional<double> ScalaY, std::optional<QString> Uscita,
                     std::optional<SuperficieDisegno*> Oggetto) {
    ImpostaUscita(ScalaY.value_or(statoUscita.ScalaYCorrente), Uscita.value_or(statoUscita.UscitaCorrente),
                  Oggetto.value_or(statoUscita.OggettoCorrente));
}

void ImpostaYorigine(float valore) { statoUscita.YOrigine = valore; }
void ImpostaRapportoScale(double r) { statoUscita.RapportoScale = r; }
void ImpostaTestoScalato(bool flag) { statoUscita.TestoScalato = flag; }

// Red is in the lowest byte, so index 1 gives 0xFF (red) and index 5 gives 0xFF0000 (blue). Index
// 7 has no entry and comes out black.
std::int32_t ColoreRGB(double indice) {
    if (indice == 0) return 0xFFFFFF;
    if (indice == 1) return 0xFF;
    if (indice == 2) return 0xFFFF;
    if (indice == 3) return 0xFF00;
    if (indice == 4) return 0xFFFF00;
    if (indice == 5) return 0xFF0000;
    if (indice == 6) return 0xFF00FF;
    if (indice == 8) return 0x808080;
    if (indice == 11) return 0x80;
    if (indice == 13) return 0xC000;
    return 0;
}

int IndiceVisibile(int indice, std::int32_t sfondo) {
    if (ColoreRGB(indice) != sfondo) return indice;
    // Maps any index to a start from 0 to 5: 7 gives 0, so the search begins at colour 1, and 9
    // gives 2, so it begins at colour 3. The added 6 turns a negative remainder positive (index 0
    // gives 5), and long long keeps the subtraction from overflowing at the smallest int.
    const long long primo = ((static_cast<long long>(indice) - 1) % 6 + 6) % 6;
    // Colours 1 to 6 all differ, so at most one equals the background and the second try succeeds
    // at the latest: index 1 on red gives 2.
    for (int k = 0; k < 6; ++k) {
        const int c = 1 + static_cast<int>((primo + k) % 6);
        if (ColoreRGB(c) != sfondo) return c;
    }
    return indice;
}

void ImpostaColore(double indice, std::optional<QString> Uscita) {
    if (FileOCad(Uscita ? TipoDi(*Uscita) : TipoCorrente()))
        statoUscita.ColoreCorrente = static_cast<std::int32_t>(ArrotondaMezzoPari(indice));
    else
        statoUscita.ColoreCorrente = ColoreRGB(indice);
}

void ImpostaSpessore(int spessore, std::optional<QString> Uscita, std::optional<SuperficieDisegno*> Oggetto) {
    // The new target is stored before the checks below, so it stays in force even when error 91 is
    // thrown.
    if (Uscita) statoUscita.UscitaCorrente = *std::move(Uscita);
    if (Oggetto) statoUscita.OggettoCorrente = *Oggetto;
    const QString& u = statoUscita.UscitaCorrente;
    const Tipo t = TipoCorrente();
    if (t == Tipo::Video) {
        if (!statoUscita.OggettoCorrente) OggettoMancante();
        statoUscita.OggettoCorrente->DrawWidth = spessore;
    } else if (u == QLatin1String("STAMPANTE")) {
        // A width of 1 makes 11.34 twips; at 2.4 twips per pixel that is 4.725, rounded to 5
        // pixels.
        if (!stampante) OggettoMancante();
        // One unit of width is 0.2 mm on paper (5.67 twips = 0.1 mm).
        stampante->DrawWidth =
            static_cast<int>(ArrotondaMezzoPari((spessore * 2) * 5.67 / stampante->TwipsPerPixelX()));
    }
}

// Measures the same width twice, in the current units and in millimetres: 500 units across 250 mm
// give 2. The surface is switched to millimetres for a moment and then set back.
float UnitaPerMillimetro(SuperficieDisegno& o) {
    const int modo = o.ScaleMode();
    // Read before the switch to millimetres, which changes what these calls return.
    const double l = o.ScaleLeft(), t = o.ScaleTop(), w = o.ScaleWidth(), h = o.ScaleHeight();
    o.ImpostaScaleMode(ScalaMillimetri);
    const double mm = o.ScaleWidth();
    // A user scale is described by its four values and has to be put back from them; another mode
    // is restored by its number.
    if (modo == ScalaUtente) {
        o.ImpostaScaleTop(t);
        o.ImpostaScaleLeft(l);
        o.ImpostaScaleHeight(h);
        o.ImpostaScaleWidth(w);
    } else {
        o.ImpostaScaleMode(modo);
    }
    // Tested after the scale is back, so a surface of no width is restored too.
    if (mm == 0) return 0.0f;
    return static_cast<float>(w / mm);
}

void SeparaColonneMatrice(const Matrice<double>& M, Vettore<double>& r1, Vettore<double>& r2, int& n) {
    n = M.UBound(1);
    r1.ReDim(1, n);
    r2.ReDim(1, n);
    for (int i = 1; i <= n; ++i) {
        r1(i) = M(i, 1);
        r2(i) = M(i, 2);
    }
}

DestinazioneDisegno& DestinazioneCorrente() {
    const Tipo t = TipoCorrente();
    // An unopened file is not noticed here; the writer throws error 52 when something is drawn.
    if (t == Tipo::Dxf) return DestinazioneDxf();
    if (t == Tipo::Dwg) {
        DestinazioneDisegno* d = DestinazioneDwg();
        if (!d) OggettoMancante();
        return *d;
    }
    SuperficieDisegno* s = t == Tipo::Video ? statoUscita.OggettoCorrente : stampante;
    if (!s) OggettoMancante();
    return *s;
}

Vettore<double> InDouble(const Vettore<float>& v, int n) {
    Vettore<double> r(1, n);
    for (int i = 1; i <= n; ++i) r(i) = v(i);
    return r;
}

Vettore<double> InDouble(const Vettore<float>& v) {
    // Answered before the bounds are asked for: an unallocated array gives a default-constructed
    // one.
    if (!v.Allocato()) return {};
    Vettore<double> r(v.LBound(), v.UBound());
    for (int i = v.LBound(); i <= v.UBound(); ++i) r(i) = v(i);
    return r;
}

namespace {

// The surface of the screen family for a target: the object on screen, the
// printer for any other text.
SuperficieDisegno& SuperficieDi(const QString& Uscita, SuperficieDisegno* Oggetto) {
    // The current target's kind is kept; another text is looked at anew.
    const Tipo t = &Uscita == &statoUscita.UscitaCorrente ? TipoCorrente() : TipoDi(Uscita);
    // Oggetto counts for "VIDEO" alone. Even "DXF" passed as Uscita ends on the printer here,
    // because the primitives have already taken files and CAD aside.
    SuperficieDisegno* s = t == Tipo::Video ? Oggetto : stampante;
    if (!s) OggettoMancante();
    return *s;
}

// DXF and CAD draw through their own writers, everything else through the screen family.
DestinazioneDisegno* FileOCadCorrente() {
    // nullptr means the screen family, not a missing target: without a model space
    // DestinazioneCorrente throws instead of returning.
    return FileOCad(TipoCorrente()) ? &DestinazioneCorrente() : nullptr;
}

// Returned by reference on purpose of speed: SuperficieDi recognises the state's own text by its
// address and uses the cached kind.
const QString& UscitaVideo() { return statoUscita.UscitaCorrente; }
SuperficieDisegno* OggettoVideo() { return statoUscita.OggettoCorrente; }

} // namespace

// This function and those like it below take the target as arguments and leave the one in the
// output state unchanged.
void LineaVideo(double x1, double y1, double x2, double y2, const QString& Uscita, SuperficieDisegno* Oggetto) {
    SuperficieDi(Uscita, Oggetto).Linea(x1, y1, x2, y2);
}

void PolilineaVideo(int n, const Vettore<double>& x, const Vettore<double>& y, const QString& Uscita,
                    SuperficieDisegno* Oggetto) {
    SuperficieDi(Uscita, Oggetto).Polilinea(n, x, y);
}

void PolilineaChiusaVideo(int n, const Vettore<double>& x, const Vettore<double>& y, const QString& Uscita,
                          SuperficieDisegno* Oggetto) {
    SuperficieDi(Uscita, Oggetto).PolilineaChiusa(n, x, y);
}

void CerchioVideo(double x, double y, double r, const QString& Uscita, SuperficieDisegno* Oggetto) {
    SuperficieDi(Uscita, Oggetto).Cerchio(x, y, r);
}

void ArcoVideo(double x, double y, double r, double a1, double a2, const QString& Uscita,
               SuperficieDisegno* Oggetto) {
    SuperficieDi(Uscita, Oggetto).Arco(x, y, r, a1, a2);
}

void TestoVideo(double x, double y, double h, const QString& testo, const QString& Uscita,
                SuperficieDisegno* Oggetto) {
    SuperficieDi(Uscita, Oggetto).Testo(x, y, h, testo);
}

void SolidoVideo(int n, const Vettore<double>& x, const Vettore<double>& y) {
    SuperficieDi(UscitaVideo(), OggettoVideo()).Solido(n, x, y);
}

void PlottaLinea(double x1, double y1, double x2, double y2, double ScalaY) {
    const double a = MappaY(y1, ScalaY), b = MappaY(y2, ScalaY);
    if (DestinazioneDisegno* d = FileOCadCorrente()) d->Linea(x1, a, x2, b);
    else LineaVideo(x1, a, x2, b, UscitaVideo(), OggettoVideo());
}

void PlottaLinee(int n, const Vettore<double>& x1, const Vettore<double>& y1, const Vettore<double>& x2,
                 const Vettore<double>& y2, double ScalaY) {
    YMappate m;
    // Both mapped arrays are in use during the call, hence the separate k of 0 and 1. The target
    // is called directly, since DestinazioneCorrente also covers surfaces and the printer.
    DestinazioneCorrente().Linee(n, x1, m.Mappa(0, n, y1, ScalaY), x2, m.Mappa(1, n, y2, ScalaY));
}

void PlottaPolilinea(int n, const Vettore<double>& x, const Vettore<double>& y, double ScalaY) {
    // m must live until the target returns: ym refers to an array of its level, which a primitive
    // called from inside the target would otherwise overwrite.
    YMappate m;
    const Vettore<double>& ym = m.Mappa(0, n, y, ScalaY);
    if (DestinazioneDisegno* d = FileOCadCorrente()) d->Polilinea(n, x, ym);
    else PolilineaVideo(n, x, ym, UscitaVideo(), OggettoVideo());
}
void PlottaPolilinea(int n, const Vettore<float>& x, const Vettore<float>& y, double ScalaY) {
    PlottaPolilinea(n, InDouble(x, n), InDouble(y, n), ScalaY);
}

void PolilineaChiusa(int n, const Vettore<double>& x, const Vettore<double>& y, double ScalaY) {
    YMappate m;
    const Vettore<double>& ym = m.Mappa(0, n, y, ScalaY);
    if (DestinazioneDisegno* d = FileOCadCorrente()) d->PolilineaChiusa(n, x, ym);
    else PolilineaChiusaVideo(n, x, ym, UscitaVideo(), OggettoVideo());
}
void PolilineaChiusa(int n, const Vettore<float>& x, const Vettore<float>& y, double ScalaY) {
    PolilineaChiusa(n, InDouble(x, n), InDouble(y, n), ScalaY);
}

void PlottaCerchio(double x, double y, double r, double ScalaY) {
    // Only the centre is mapped; r is not divided by ScalaY, so the circle stays round.
    const double ym = MappaY(y, ScalaY);
    if (DestinazioneDisegno* d = FileOCadCorrente()) d->Cerchio(x, ym, r);
    else CerchioVideo(x, ym, r, UscitaVideo(), OggettoVideo());
}

void PlottaArco(double x, double y, double r, double a1, double a2, double ScalaY) {
    const double ym = MappaY(y, ScalaY);
    if (DestinazioneDisegno* d = FileOCadCorrente()) d->Arco(x, ym, r, a1, a2);
    else ArcoVideo(x, ym, r, a1, a2, UscitaVideo(), OggettoVideo());
}

void PlottaTesto(double x, double y, double h, const QString& testo, double ScalaY, bool abbassa) {
    double ym = MappaY(y, ScalaY);
    if (DestinazioneDisegno* d = FileOCadCorrente()) {
        // With ym = 10 and h = 2 the text is inserted at 7. The shift is applied after the
        // mapping, so ScalaY does not affect it.
        if (abbassa) ym -= 1.5 * h;
        d->Testo(x, ym, h, testo);
    } else {
        TestoVideo(x, ym, h, testo, UscitaVideo(), OggettoVideo());
    }
}

void PlottaSolido(int n, const Vettore<double>& x, const Vettore<double>& y) {
    if (DestinazioneDisegno* d = FileOCadCorrente()) d->Solido(n, x, y);
    else SolidoVideo(n, x, y);
}
void PlottaSolido(int n, const Vettore<float>& x, const Vettore<float>& y) {
    // The arrays are copied whole with their own bounds, unlike the polylines, which copy points
    // 1..n.
    PlottaSolido(n, InDouble(x), InDouble(y));
}

} // namespace brumak
