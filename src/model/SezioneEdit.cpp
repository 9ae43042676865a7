/*
 * Carries a cross-section between four forms: the flat value list CollEdit, the working arrays
 * MatSezione and Raggi, their copies in display units for the form, and the outline polygon.
 * DatiLeggeScrive packs or unpacks the list, and LeggeScriveEdit stores that list as it stands, so
 * it must be packed before saving. After any change of type, rows or radii, nVerticiCalcola has to
 * refresh nPuntiContorno before CoordinateEdit builds the outline. Working lengths are in metres
 * when units are active, and the conversions happen only on the way to and from the form.
 */
#include "model/SezioneEdit.h"

#include "common/Errori.h"
#include "common/FileRecord.h"
#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "common/Vettori.h"
#include "model/Property.h"
#include "model/VistaSezione.h"

#include <cmath>

namespace brumak {

namespace {
constexpr double DuePiGreco = 6.28318530717958;

bool Circolare(int tipo) { return tipo == SezCircolare || tipo == SezPoligono; }
// A trapezoid row holds top width, bottom width and height; the other row types hold width and
// height, or x and y.
int ColonneRiga(int tipo) { return tipo == SezTrapezi ? 3 : 2; }

constexpr int ErrOverflow = 6;

// A value of the list into its 16-bit field. One that does not fit (a damaged
// file's 3E+10) is refused, never converted out of range.
int Intero16(double v) {
    // The limits follow rounding to even on ties: -32768.5 rounds to -32768 and fits, while
    // 32767.5 would round to 32768. The negated test also refuses NaN.
    if (!(v >= -32768.5 && v < 32767.5)) throw ErroreNumerato(ErrOverflow, QStringLiteral("Overflow"));
    return static_cast<int>(std::nearbyint(v));
}

// The row count typed in the editor, as a whole number; text that is not a
// number is a conversion error for the dialog to catch.
int InteroDaTesto(const QString& testo) {
    QString t = testo.trimmed();
    // A decimal comma is accepted, but a thousands separator is not: "1.000,5" becomes "1.000.5"
    // and fails. A fraction is rounded, so "1,5" gives 2.
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || std::abs(v) > 32767.5) throw ErroreNumerato(ErrTipoNonCorrispondente, QStringLiteral("Type mismatch"));
    return Intero16(v);
}
} // namespace

// Metres in one displayed length unit: 250 mm times 0.001 is 0.25. Any unit text other than mm and
// cm gives 1.
double FattoreLunghezzaSezione() {
    if (NoUnits()) return 1.0;
    const QString u = UnitaCorrenti()(5);
    if (u == u"mm") return 0.001;
    if (u == u"cm") return 0.01;
    return 1.0;
}

// Allocates only what is still unallocated, so radii already set survive. It must run before code
// that takes references to Raggi(1) and Raggi(2).
void SezioneEdit::AssicuraRaggi() {
    if (!Raggi.Allocato()) Raggi.ReDim(1, 2);
    if (!RaggiGriglia.Allocato()) RaggiGriglia.ReDim(1, 2);
}

void SezioneEdit::RettangoloEquivalenteInserisce(double b, double H) {
    TipoSezione = SezRettangolo;
    nPuntiContorno = 4;
    // The list is filled in the order DatiLeggeScrive unpacks it: type, row count, then the row's
    // values. MatGriglia is left alone, as GrigliaScriveDati rebuilds it from MatSezione before
    // display.
    CollEdit.Clear();
    CollEdit.Add(0);
    CollEdit.Add(1);
    CollEdit.Add(b);
    CollEdit.Add(H);
    nRighe = 1;
    MatSezione.ReDim(1, 1, 1, 2);
    MatSezione(1, 1) = float(b);
    MatSezione(1, 2) = float(H);
}

// Copies the value list alone. The type, rows and radii of the result stay at their defaults until
// DatiLeggeScrive unpacks the list.
SezioneEdit SezioneEdit::CopiaEdit() const {
    SezioneEdit s;
    s.CollEdit = CopiaCollezione(CollEdit);
    return s;
}

bool SezioneEdit::LeggeCerchioContinua() {
    AssicuraRaggi();
    if (TipoSezione == SezCircolare) nVerticiPoligono = 50;
    const float Re = Raggi(1), Ri = Raggi(2);
    // A hollow section has two rings, each closed by repeating its first point: 50 vertices give
    // 102 points. A NaN inner radius fails both comparisons and is refused like a negative one.
    if (Ri > 0) nPuntiContorno = 2 * nVerticiPoligono + 2;
    else if (Ri == 0) nPuntiContorno = nVerticiPoligono;
    else {
        MsgBox(QStringLiteral("Internal radius must be >= 0"), vbCritical + vbOKOnly);
        return false;
    }
    if (Ri > 0 && Ri >= Re) {
        MsgBox(QStringLiteral("External radius must be > internal radius"), vbCritical + vbOKOnly);
        return false;
    }
    if (TipoSezione == SezPoligono && nVerticiPoligono < 3) {
        MsgBox(QStringLiteral("n Vertex must be > 3"), vbCritical + vbOKOnly);
        return false;
    }
    return true;
}

bool SezioneEdit::nVerticiCalcola() {
    if (Circolare(TipoSezione)) return LeggeCerchioContinua();
    // One outline point per row for typed coordinates; otherwise each row adds two corners on the
    // right and two on the left, so 3 rows make 12 points.
    nPuntiContorno = TipoSezione == SezCoordinate ? nRighe : 4 * nRighe;
    return true;
}

// The caller must size x and y beforehand: n points for a solid section, 2n + 2 for a hollow one.
void SezioneEdit::CoordinateCerchio(Vettore<double>& x, Vettore<double>& y, bool IsDimSez) const {
    const double Re = Raggio_(1), Ri = Raggio_(2);
    // The coarse circle has 10 vertices, which must agree with the 10 and 22 points CoordinateEdit
    // allocates for it.
    const int n = (IsDimSez && TipoSezione == SezCircolare) ? 10 : nVerticiPoligono;
    if (n < 1) return;
    const double dTeta = DuePiGreco / n;
    double teta = MezzoPiGreco;
    // Outer ring clockwise from the top.
    for (int i = 1; i <= n; ++i) {
        x(i) = Re * std::cos(teta);
        y(i) = Re * std::sin(teta);
        teta -= dTeta;
    }
    if (Ri > 0) {
        // Back to the top, then the inner ring the other way: one closed outline.
        x(n + 1) = Re * std::cos(teta);
        y(n + 1) = Re * std::sin(teta);
        // The inner ring starts at the angle where the outer one closed and takes n + 1 points,
        // the last falling on its first. Running it the opposite way makes the hole subtract from
        // the enclosed area.
        for (int i = n + 2; i <= 2 * n + 2; ++i) {
            x(i) = Ri * std::cos(teta);
            y(i) = Ri * std::sin(teta);
            teta += dTeta;
        }
    }
}

void SezioneEdit::CoordinateEdit(Poligono& Contor, bool IsDimSez) {
    // Without a point count from nVerticiCalcola nothing is built, and Contor keeps what it had.
    if (nPuntiContorno < 1) return;
    AssicuraRaggi();
    int np = nPuntiContorno;
    if (TipoSezione == SezCircolare && IsDimSez) np = Raggi(2) > 0 ? 22 : 10;
    Vettore<double> x(1, np), y(1, np);

    if (Circolare(TipoSezione)) {
        CoordinateCerchio(x, y, IsDimSez);
    } else if (TipoSezione == SezCoordinate) {
        for (int i = 1; i <= nRighe; ++i) {
            x(i) = MatSezione(i, 1);
            y(i) = MatSezione(i, 2);
        }
    } else {
        // Right half from the top down, each row centred on the y axis.
        const bool trapezio = TipoSezione == SezTrapezi;
        int k = 0;
        double yc = 0;
        for (int i = 1; i <= nRighe; ++i) {
            const double w = MatSezione(i, 1);
            const double wInf = trapezio ? double(MatSezione(i, 2)) : w;
            const double h = trapezio ? double(MatSezione(i, 3)) : double(MatSezione(i, 2));
            ++k; x(k) = w / 2; y(k) = yc;
            yc -= h;
            ++k; x(k) = wInf / 2; y(k) = yc;
        }
        // Left half: the mirror image, from the bottom up.
        for (int j = 1; j <= 2 * nRighe; ++j) {
            x(2 * nRighe + j) = -x(2 * nRighe + 1 - j);
            y(2 * nRighe + j) = y(2 * nRighe + 1 - j);
        }
    }

    const bool cerchio = TipoSezione == SezCircolare;
    // ContornoEd keeps the coordinates as built, while Contor is shifted using its centroid below.
    // That shift needs xG and yG, so the properties are computed before it and again after it. A
    // circle is already centred on the origin and needs no shift.
    ContornoEd.Coordinate(x, y, np);
    ContornoEd.CaratteristicheStatiche(false, cerchio, Raggi(1), Raggi(2));
    Contor.Coordinate(x, y, np);
    Contor.CaratteristicheStatiche(false, cerchio, Raggi(1), Raggi(2));
    if (!cerchio) {
        Contor.Trasla(Contor.xG, Contor.yG);
        Contor.CaratteristicheStatiche(false, false);
    } else {
        Contor.CaratteristicheStatiche(false, true, Raggi(1), Raggi(2));
    }
}

// One transfer spans several calls. The first call clears the list or rewinds iLettura and raises
// its flag, later calls continue from there, and DatiLeggeScrive lowers the flags at the end.
void SezioneEdit::CollEditLeggeScrive(const QString& Ist, std::initializer_list<Variabile> var) {
    if (Ist == u"S") {
        if (!ScritturaSucc) {
            CollEdit.Clear();
            ScritturaSucc = true;
        }
        for (const auto& v : var) {
            if (auto pi = std::get_if<int*>(&v)) CollEdit.Add(**pi);
            else CollEdit.Add(*std::get<float*>(v));
        }
    } else {
        if (!LetturaSucc) {
            iLettura = 1;
            LetturaSucc = true;
        }
        for (const auto& v : var) {
            const double valore = CollEdit(iLettura);
            // Whole numbers share the list with the lengths as plain values, so they are
            // range-checked when they come back and may throw.
            if (auto pi = std::get_if<int*>(&v)) **pi = Intero16(valore);
            else *std::get<float*>(v) = float(valore);
            ++iLettura;
        }
    }
}

void SezioneEdit::DatiLeggeScrive(const QString& Ist) {
    const bool lettura = Ist != u"S";
    // The type travels first because it decides the layout of the rest: two radii and a vertex
    // count, or a row count followed by the rows.
    CollEditLeggeScrive(Ist, {&TipoSezione});
    if (Circolare(TipoSezione)) {
        nRighe = 0;
        AssicuraRaggi();
        CollEditLeggeScrive(Ist, {&Raggi(1), &Raggi(2), &nVerticiPoligono});
        RaggiConverti(Raggi, RaggiGriglia, true);
    } else {
        CollEditLeggeScrive(Ist, {&nRighe});
        if (nRighe > 0) {
            const int nc = ColonneRiga(TipoSezione);
            // Only reading resizes the arrays; when writing, MatSezione must already hold nRighe
            // rows. MatGriglia merely gets its size here, and MatriceFigureAssociata fills it.
            if (lettura) {
                MatSezione.ReDim(1, nRighe, 1, nc);
                MatGriglia.ReDim(1, nRighe, 1, nc);
            }
            for (int i = 1; i <= nRighe; ++i) {
                if (nc == 3) CollEditLeggeScrive(Ist, {&MatSezione(i, 1), &MatSezione(i, 2), &MatSezione(i, 3)});
                else CollEditLeggeScrive(Ist, {&MatSezione(i, 1), &MatSezione(i, 2)});
            }
        }
    }
    // Ends the transfer, so that the next one starts from a cleared list or from its first value.
    ScritturaSucc = false;
    LetturaSucc = false;
}

void SezioneEdit::LeggeScriveEdit(FileDati& NFile, const QString& Ist, Property& Prop) {
    if (Ist != u"L") {
        // One line: the count and every value, each followed by a comma; the
        // empty record below ends it.
        QByteArray riga = QByteArray::number(CollEdit.Count()) + ',';
        bool scrivibile = true;
        for (double v : CollEdit) {
            // NaN or an infinity has no form a reader accepts.
            if (!std::isfinite(float(v))) scrivibile = false;
            riga += TestoNumeroRecord(double(float(v)), 7) + ',';
        }
        // One value that is not finite keeps the whole line from being written, and the failure is
        // recorded on NFile, not thrown. After an earlier failure nothing more is attempted.
        if (!NFile.ScritturaFallita() && (!scrivibile || !NFile.Scrivi(riga))) NFile.SegnalaErroreScrittura();
    } else {
        int n = 0;
        FileInOut(Ist, NFile, n);
        CollEdit.Clear();
        for (int i = 1; i <= n; ++i) {
            double v = 0;
            FileInOut(Ist, NFile, v);
            CollEdit.Add(v);
        }
        if (CollEdit.Count() > 0) Prop.TipoSezione = Intero16(CollEdit(1));
        // An exception during an earlier transfer may have left a flag raised, and unpacking would
        // then resume from the old position instead of the first value.
        ScritturaSucc = LetturaSucc = false;
        DatiLeggeScrive(QStringLiteral("L"));
        if (!nVerticiCalcola()) MsgBox(QStringLiteral("Error in Function LeggeScriveEdit"), vbCritical);
    }
    FileInOut(Ist, NFile, Vuoto, Vuoto);
}

// "L" takes the grid's values into metres; any other value goes the opposite way, so with mm a
// width of 0.3 shows as 300. The target takes the bounds of the source, and an unallocated source
// leaves the target untouched.
void SezioneEdit::MatriceFigureAssociata(const QString& Ist) {
    const double f = FattoreLunghezzaSezione();
    if (Ist == u"L") {
        if (!MatGriglia.Allocato()) return;
        MatSezione.ReDim(MatGriglia.LBound(1), MatGriglia.UBound(1), MatGriglia.LBound(2), MatGriglia.UBound(2));
        for (int i = MatGriglia.LBound(1); i <= MatGriglia.UBound(1); ++i)
            for (int j = MatGriglia.LBound(2); j <= MatGriglia.UBound(2); ++j)
                MatSezione(i, j) = float(f * MatGriglia(i, j));
    } else {
        if (!MatSezione.Allocato()) return;
        MatGriglia.ReDim(MatSezione.LBound(1), MatSezione.UBound(1), MatSezione.LBound(2), MatSezione.UBound(2));
        for (int i = MatSezione.LBound(1); i <= MatSezione.UBound(1); ++i)
            for (int j = MatSezione.LBound(2); j <= MatSezione.UBound(2); ++j)
                MatGriglia(i, j) = float(MatSezione(i, j) / f);
    }
}

void SezioneEdit::RaggiConverti(const Vettore<float>& sorgente, Vettore<float>& destinazione,
                                bool inVisualizzazione) const {
    // The two directions use reciprocal factors: 0.25 m is shown as 250 mm and read back as 0.25.
    // Only the destination is allocated on demand, so the source must already hold both radii.
    double g = 1;
    if (!NoUnits()) {
        const QString u = UnitaCorrenti()(5);
        if (u == u"mm") g = inVisualizzazione ? 1000 : 0.001;
        else if (u == u"cm") g = inVisualizzazione ? 100 : 0.01;
    }
    if (!destinazione.Allocato()) destinazione.ReDim(1, 2);
    for (int k = 1; k <= 2; ++k) destinazione(k) = float(double(sorgente(k)) * g);
}

void SezioneEdit::GrigliaScriveDati() {
    MatriceFigureAssociata(QStringLiteral("S"));
    VistaSezione& vista = VistaSezioneCorrente();
    // Row 0 and column 0 are left out, so the cell indices match the matrix indices directly.
    const int r = vista.RigheFlexGrid() - 1, c = vista.ColonneFlexGrid() - 1;
    for (int i = 1; i <= r; ++i)
        for (int j = 1; j <= c; ++j) {
            // The view's grid may be larger than the matrix; cells outside it keep their text.
            if (!MatGriglia.Allocato() || i > MatGriglia.UBound(1) || j > MatGriglia.UBound(2)) continue;
            vista.ImpostaTestoCella(i, j, FormatoNumeroLarghezza(4, 10, MatGriglia(i, j)));
        }
}

void SezioneEdit::FormScriveDati() {
    VistaSezione& vista = VistaSezioneCorrente();
    if (!Circolare(TipoSezione)) {
        // The row count and grid set-up come first because GrigliaScriveDati takes its loop limits
        // from the view.
        vista.ImpostaRigheGriglia(QString::number(nRighe));
        if (nRighe > 0) {
            vista.InizializzaGrigliaCorrente(0);
            GrigliaScriveDati();
        }
    } else {
        AssicuraRaggi();
        RaggiConverti(Raggi, RaggiGriglia, true);
        vista.ImpostaRaggio(0, FormatoNumeroColonna(4, 10, RaggiGriglia(1), false));
        vista.ImpostaRaggio(1, FormatoNumeroColonna(4, 10, RaggiGriglia(2), false));
        // A circle shows no vertex count, since LeggeCerchioContinua sets its own to 50.
        if (TipoSezione == SezPoligono) vista.ImpostaRaggio(2, QString::number(nVerticiPoligono));
    }
}

void SezioneEdit::RaggiLeggeForm() {
    VistaSezione& vista = VistaSezioneCorrente();
    AssicuraRaggi();
    // Zero rows make FormLeggeDati skip the grid for radius-based types.
    nRighe = 0;
    RaggiGriglia(1) = float(NumeroDaTesto(vista.Raggio(0)));
    RaggiGriglia(2) = float(NumeroDaTesto(vista.Raggio(1)));
    if (TipoSezione == SezPoligono) nVerticiPoligono = Intero16(NumeroDaTesto(vista.Raggio(2)));
    RaggiConverti(RaggiGriglia, Raggi, false);
}

bool SezioneEdit::FormLeggeDati(Property& /*Prop*/) {
    VistaSezione& vista = VistaSezioneCorrente();
    // The option's index is the type code, and the first selected one wins; with none selected the
    // previous type remains.
    for (int i = 0; i <= 6; ++i)
        if (vista.OpzioneTipoSezione(i)) {
            TipoSezione = i;
            break;
        }
    if (!Circolare(TipoSezione)) nRighe = InteroDaTesto(vista.RigheGriglia());
    else RaggiLeggeForm();

    if (nRighe > 0) {
        // Sized from the typed row count and not from the view's grid, which is why the loop below
        // checks every cell against these bounds.
        MatGriglia.ReDim(1, nRighe, 1, ColonneRiga(TipoSezione));
        // The grid's cells from row 1 and column 1; a grid larger than the
        // rows stops the reading with its error box.
        const int r = vista.RigheFlexGrid() - 1, c = vista.ColonneFlexGrid() - 1;
        bool errore = false;
        for (int i = 1; i <= r && !errore; ++i)
            for (int j = 1; j <= c; ++j) {
                if (i > MatGriglia.UBound(1) || j > MatGriglia.UBound(2)) {
                    errore = true;
                    break;
                }
                MatGriglia(i, j) = float(NumeroDaTesto(vista.TestoCella(i, j)));
            }
        // The box does not end the method: the cells read so far are still converted, and the
        // returned value comes from nVerticiCalcola alone.
        if (errore) MsgBox(QStringLiteral("Errore in LeggeGriglia"), vbCritical);
        MatriceFigureAssociata(QStringLiteral("L"));
    }
    return nVerticiCalcola();
}

double SezioneEdit::Wplastico(Poligono& Contor) const {
    if (Contor.nVertici() == 0) return 0;
    // A circle is computed from its exact radii and not from the straight sides of its outline; a
    // regular polygon goes by its outline.
    if (TipoSezione == SezCircolare) return Contor.Wplastico(nullptr, false, true, Raggio_(1), Raggio_(2));
    return Contor.Wplastico(nullptr, false, false);
}

} // namespace brumak
