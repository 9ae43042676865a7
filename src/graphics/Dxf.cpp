/*
 * Writes drawing entities as DXF text to one open file. ScrittoreDxf builds bytes in memory as
 * pairs of lines, a group code and its value; each drawing function fills a writer in the current
 * colour and Scrivi appends the result. ApreFileDxf has to come first and starts the section,
 * ChiudeFileDxf ends it and saves; drawing outside that span throws error 52. The primitives reach
 * these functions through DestinazioneDxf.
 */
#include "graphics/Dxf.h"

#include "common/Errori.h"
#include "common/FileRecord.h"
#include "common/Windows1252.h"
#include "graphics/Disegno.h"

#include <QSaveFile>
#include <cmath>
#include <memory>

namespace brumak {

QString NumeroDxf(double v) {
    // NaN and infinity have no DXF notation and become 0. Zero also has to leave here, before the
    // logarithm below.
    if (v == 0 || !std::isfinite(v)) return QStringLiteral("0");
    const double a = std::abs(v);
    if (a >= 1e-10 && a < 1e15) {
        QString s = QString::number(v, 'g', 15);
        if (!s.contains(QLatin1Char('e'))) return s;
        // Small values in plain decimals, 15 significant digits.
        const int esponente = static_cast<int>(std::floor(std::log10(a)));
        // For 0.00001234 esponente is -5, which gives 19 decimals: four zeros and 15 significant
        // digits. The loop then trims the trailing zeros.
        s = QString::number(v, 'f', 14 - esponente);
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
        return s;
    }
    // Outside that range the exponent form is kept, with 15 significant digits: 1e15 becomes
    // 1.00000000000000E+15.
    return QString::number(v, 'E', 14);
}

// Colour 5 becomes five spaces and a 5; a number longer than six characters is kept whole.
QString CampoColoreDxf(std::int32_t colore) { return QString::number(colore).rightJustified(6, QLatin1Char(' ')); }

void ScrittoreDxf::riga(const QString& testo) {
    dati_ += AWindows1252(testo);
    // Written out because the file is opened without text mode, so the line ends are the same on
    // each platform.
    dati_ += "\r\n";
}

// A reader takes the lines two by two, so valore must not contain a line break.
void ScrittoreDxf::coppia(const char* codice, const QString& valore) {
    riga(QLatin1String(codice));
    riga(valore);
}

// The file consists of an ENTITIES section alone, without header or tables; Chiusura must follow
// the last entity.
void ScrittoreDxf::Apertura() {
    coppia("  0", QStringLiteral("SECTION"));
    coppia("  2", QStringLiteral("ENTITIES"));
}

void ScrittoreDxf::Chiusura() {
    coppia("  0", QStringLiteral("ENDSEC"));
    coppia("  0", QStringLiteral("EOF"));
}

// Common start of an entity: its type, layer 0 and the colour. Polilinea and Testo write their
// own, since the former puts group 66 before the colour and the latter pads the colour
// differently.
void ScrittoreDxf::testa(const QString& entita, std::int32_t colore) {
    coppia("  0", entita);
    coppia("  8", QStringLiteral("0"));
    coppia(" 62", CampoColoreDxf(colore));
}

void ScrittoreDxf::punto(const char* cx, const char* cy, const char* cz, double x, double y) {
    coppia(cx, NumeroDxf(x));
    coppia(cy, NumeroDxf(y));
    coppia(cz, QStringLiteral("0.0"));
}

void ScrittoreDxf::Linea(double x1, double y1, double x2, double y2, std::int32_t colore) {
    testa(QStringLiteral("LINE"), colore);
    punto(" 10", " 20", " 30", x1, y1);
    punto(" 11", " 21", " 31", x2, y2);
}

void ScrittoreDxf::Cerchio(double x, double y, double r, std::int32_t colore) {
    testa(QStringLiteral("CIRCLE"), colore);
    punto(" 10", " 20", " 30", x, y);
    coppia(" 40", NumeroDxf(r));
}

void ScrittoreDxf::Arco(double x, double y, double r, double a1, double a2, std::int32_t colore) {
    testa(QStringLiteral("ARC"), colore);
    punto(" 10", " 20", " 30", x, y);
    coppia(" 40", NumeroDxf(r));
    // DXF wants degrees: an angle of half pi comes out as 90, apart from the last digits.
    coppia(" 50", NumeroDxf(180.0 * a1 / 3.14159265358979));
    coppia(" 51", NumeroDxf(180.0 * a2 / 3.14159265358979));
}

void ScrittoreDxf::Polilinea(int n, const Vettore<double>& x, const Vettore<double>& y, bool chiusa,
                             std::int32_t colore) {
    coppia("  0", QStringLiteral("POLYLINE"));
    coppia("  8", QStringLiteral("0"));
    // Announces that VERTEX entities follow; SEQEND below marks their end.
    coppia(" 66", QStringLiteral("     1"));
    coppia(" 62", CampoColoreDxf(colore));
    coppia(" 10", QStringLiteral("0.0"));
    coppia(" 20", QStringLiteral("0.0"));
    coppia(" 30", QStringLiteral("0.0"));
    auto vertice = [this](double xv, double yv) {
        coppia("  0", QStringLiteral("VERTEX"));
        coppia("  8", QStringLiteral("0"));
        punto(" 10", " 20", " 30", xv, yv);
    };
    for (int i = 1; i <= n; ++i) vertice(x(i), y(i));
    // The figure is closed by repeating the first point, not by a flag: a closed triangle has four
    // vertices.
    if (chiusa && n >= 1) vertice(x(1), y(1));
    coppia("  0", QStringLiteral("SEQEND"));
    coppia("  8", QStringLiteral("0"));
}

void ScrittoreDxf::Testo(double x, double y, double h, const QString& testo, std::int32_t colore) {
    coppia("  0", QStringLiteral("TEXT"));
    coppia("  8", QStringLiteral("0"));
    coppia(" 62", QLatin1Char(' ') + QString::number(colore) + QLatin1Char(' '));
    punto(" 10", " 20", " 30", x, y);
    coppia(" 40", NumeroDxf(h));
    // A line break would end the value line and break the file's pairing.
    QString una = testo;
    // The pair goes first, so that a CR LF leaves one space and not two.
    una.replace(QLatin1String("\r\n"), QLatin1String(" "));
    una.replace(QLatin1Char('\r'), QLatin1Char(' '));
    una.replace(QLatin1Char('\n'), QLatin1Char(' '));
    coppia("  1", una);
}

// Corners are written in the order received. A DXF SOLID runs around its edge as 1, 2, 4, 3, so
// points given in outline order would draw a bow tie.
void ScrittoreDxf::Solido(const double (&x)[4], const double (&y)[4], std::int32_t colore) {
    static const char* codiciX[4] = {" 10", " 11", " 12", " 13"};
    static const char* codiciY[4] = {" 20", " 21", " 22", " 23"};
    static const char* codiciZ[4] = {" 30", " 31", " 32", " 33"};
    testa(QStringLiteral("SOLID"), colore);
    for (int k = 0; k < 4; ++k) punto(codiciX[k], codiciY[k], codiciZ[k], x[k], y[k]);
}

namespace {

int numeroFile = 0;
// Whether a file is open depends on this pointer alone; numeroFile keeps its value after closing.
std::unique_ptr<QSaveFile> fileDxf;

[[noreturn]] void NessunFile() { throw ErroreNumerato(52, QStringLiteral("Bad file name or number")); }
[[noreturn]] void ErroreAccesso(const QString& percorso) {
    throw ErroreNumerato(75, QStringLiteral("Path/File access error: ") + percorso);
}

// Appends what s built to the open file.
void Scrivi(const ScrittoreDxf& s) {
    if (!fileDxf) NessunFile();
    // A partial write counts as a failure too.
    if (fileDxf->write(s.Dati()) != s.Dati().size()) ErroreAccesso(fileDxf->fileName());
}

// Expected to be a colour index, so ImpostaColore must have been called for "DXF" or "DWG".
std::int32_t Colore() { return StatoDisegno().ColoreCorrente; }

class DestinazioneFileDxf : public DestinazioneDisegno {
public:
    void Linea(double x1, double y1, double x2, double y2) override { LineaDxf(x1, y1, x2, y2); }
    void Polilinea(int n, const Vettore<double>& x, const Vettore<double>& y) override { PolilineaDxf(n, x, y); }
    void PolilineaChiusa(int n, const Vettore<double>& x, const Vettore<double>& y) override {
        PolilineaChiusaDxf(n, x, y);
    }
    void Cerchio(double x, double y, double r) override { CerchioDxf(x, y, r); }
    void Arco(double x, double y, double r, double a1, double a2) override { ArcoDxf(x, y, r, a1, a2); }
    void Testo(double x, double y, double h, const QString& testo) override { TestoDxf(x, y, h, testo); }
    void Solido(int n, const Vettore<double>& x, const Vettore<double>& y) override { SolidoDxf(n, x, y); }
};

} // namespace

int nFileDxf() { return fileDxf ? numeroFile : 0; }

void ApreFileDxf(const QString& percorso, int nFile) {
    numeroFile = nFile;
    // QSaveFile writes to a temporary file until the commit. Replacing one that is still open
    // discards it, and its destination stays as it was.
    fileDxf = std::make_unique<QSaveFile>(percorso);
    if (!fileDxf->open(QIODevice::WriteOnly)) {
        // Without this nFileDxf would report an open file after the failure.
        fileDxf.reset();
        ErroreAccesso(percorso);
    }
    ScrittoreDxf s;
    s.Apertura();
    Scrivi(s);
}

void ChiudeFileDxf() {
    if (!fileDxf) NessunFile();
    ScrittoreDxf s;
    s.Chiusura();
    // Taken out of the global first, so the file counts as closed even when an error is thrown
    // below.
    std::unique_ptr<QSaveFile> f = std::move(fileDxf);
    const QString nome = f->fileName();
    const bool scritto = f->write(s.Dati()) == s.Dati().size();
    // Makes the commit discard the data, so that a cut-off drawing does not replace an existing
    // file.
    if (!scritto) f->cancelWriting();
    // ConfermaSalvataggio stands first so that it runs even after a failed write.
    if (!ConfermaSalvataggio(*f) || !scritto) ErroreAccesso(nome);
}

void LineaDxf(double x1, double y1, double x2, double y2) {
    // The entity is complete in memory before the file is touched; if building it throws, no half
    // entity is left behind.
    ScrittoreDxf s;
    s.Linea(x1, y1, x2, y2, Colore());
    Scrivi(s);
}

void CerchioDxf(double x, double y, double r) {
    ScrittoreDxf s;
    s.Cerchio(x, y, r, Colore());
    Scrivi(s);
}

void ArcoDxf(double x, double y, double r, double a1, double a2) {
    ScrittoreDxf s;
    s.Arco(x, y, r, a1, a2, Colore());
    Scrivi(s);
}

void PolilineaDxf(int n, const Vettore<double>& x, const Vettore<double>& y) {
    ScrittoreDxf s;
    s.Polilinea(n, x, y, false, Colore());
    Scrivi(s);
}

void PolilineaChiusaDxf(int n, const Vettore<double>& x, const Vettore<double>& y) {
    ScrittoreDxf s;
    s.Polilinea(n, x, y, true, Colore());
    Scrivi(s);
}

void TestoDxf(double x, double y, double h, const QString& testo) {
    ScrittoreDxf s;
    s.Testo(x, y, h, testo, Colore());
    Scrivi(s);
}

// With n = 5 this outlines points 1 to 4 and returns to 1; the last point is left out.
void SolidoDxf(int n, const Vettore<double>& x, const Vettore<double>& y) { PolilineaChiusaDxf(n - 1, x, y); }

DestinazioneDisegno& DestinazioneDxf() {
    // One object serves all calls, as it has no data of its own: file and colour are looked up at
    // each call.
    static DestinazioneFileDxf d;
    return d;
}

} // namespace brumak
