#pragma once
// Drawing into a CAD program. Linux has no AutoCAD to drive, so this is a CAD
// layer of our own offering the calls the drawing code makes on AutoCAD's
// automation objects: the application, its active document, the document's
// model space and the entities added to it, each with its colour index. The
// model space collects the entities; ZoomExtents (the last call of a drawing
// into the CAD program) writes them as a DXF file in the user's data folder
// and starts the desktop's program for DXF files on it (the desktop entry
// xdg-mime names for the type, started by its Exec line). Where no program is
// set, or the one set cannot be started, the user is told where the file is.

#include "common/Vettore.h"
#include "graphics/DestinazioneDisegno.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace brumak {

// A point (x, y, z), indices 0..2.
using PuntoCad = std::array<double, 3>;

struct EntitaCad {
    enum Tipo { Linea, Cerchio, Arco, PolilineaLeggera, Testo, Solido };
    Tipo tipo = Linea;
    // Linea: start, end; Cerchio, Arco, Testo: centre or insertion point;
    // Solido: its four corners.
    std::vector<PuntoCad> punti;
    // Lightweight polyline: x1, y1, x2, y2, ... from index 0.
    std::vector<double> vertici;
    double raggio = 0;
    double angoloIniziale = 0, angoloFinale = 0;  // radians
    double altezza = 0;
    QString testo;
    // Colour index; 256 (by layer) until set.
    std::int32_t Color = 256;
};

class SpazioModelloCad {
public:
    EntitaCad& AddLine(const PuntoCad& inizio, const PuntoCad& fine);
    EntitaCad& AddCircle(const PuntoCad& centro, double raggio);
    EntitaCad& AddArc(const PuntoCad& centro, double raggio, double angoloIniziale, double angoloFinale);
    EntitaCad& AddLightWeightPolyline(const std::vector<double>& vertici);
    EntitaCad& AddText(const QString& testo, const PuntoCad& inserimento, double altezza);
    EntitaCad& AddSolid(const PuntoCad& p1, const PuntoCad& p2, const PuntoCad& p3, const PuntoCad& p4);

    int Count() const { return static_cast<int>(entita_.size()); }
    // 0-based, as the automation collections.
    const EntitaCad& Item(int i) const { return entita_.at(static_cast<std::size_t>(i)); }
    void Svuota() { entita_.clear(); }
    // The entities as an entities-only DXF file (polylines as POLYLINE, solids as SOLID).
    QByteArray Dxf() const;

private:
    std::deque<EntitaCad> entita_;
};

class DocumentoCad {
public:
    SpazioModelloCad* ModelSpace() { return &spazio_; }

private:
    SpazioModelloCad spazio_;
};

// What became of a drawing handed to the desktop's program for DXF files.
struct AperturaCad {
    bool aperta = false;
    QString voce;       // the desktop entry set for DXF files; empty when none is set
    QString fileVoce;   // the entry's file; empty when it is not found
    QString exec;       // its Exec line, escapes undone
    QString programma;  // the program the line starts; empty when the line cannot be read
};

// How the DXF file is shown: injectable, so that tests never start a program.
class ApritoreCad {
public:
    virtual ~ApritoreCad() = default;
    // Whether a program for DXF files can be started at all.
    virtual bool Disponibile() const;
    // The desktop's program for files of the type of `percorso` (its
    // desktop entry), empty when none is set.
    virtual QString Programma(const QString& percorso) const;
    // Opens the file with the desktop's program for DXF files, and says
    // which entry and program it tried.
    virtual AperturaCad Apri(const QString& percorso);
    // Folder of the file: the user's data folder.
    virtual QString Cartella() const;
};
ApritoreCad& Apritore();

// The program and arguments of a desktop entry's Exec line (its string
// escapes already undone) that open `percorso`: arguments split at blanks
// outside double quotes, a backslash inside quotes taking the next character
// as it is; %f, %F, %u and %U give the path, %c the entry's name `nome` and
// %k the entry's file `voce`, each as it is, and %% a percent sign; other
// field codes are dropped, with an argument made of them alone (or of codes
// that give nothing). A line that asks for no file gets the path as its last
// argument. Nothing when the line is empty or its quoting is broken.
std::optional<QStringList> ArgomentiExec(const QString& exec, const QString& percorso, const QString& nome = {},
                                         const QString& voce = {});
// The entry's Name in the language of the user's messages (LC_ALL,
// LC_MESSAGES, LANG) as the desktop entries' rules choose it: Name[ll_CC@m],
// Name[ll_CC], Name[ll@m], Name[ll], then Name.
QString NomeVoce(const QString& fileVoce);
// Installs a (not owned); nullptr goes back to the desktop's.
void InstallaApritoreCad(ApritoreCad* a);

class ApplicazioneCad {
public:
    explicit ApplicazioneCad(const QString& classe);
    bool Visible = false;
    QString Caption() const { return QStringLiteral("Brumak 2D - CAD"); }
    DocumentoCad* ActiveDocument() { return &documento_; }
    const QString& Classe() const { return classe_; }
    // Writes the drawing collected so far (DXF in the user's data folder),
    // opens it, and starts an empty drawing for the next one. A file that
    // cannot be written or opened gives the message that AutoCAD cannot be opened.
    void ZoomExtents();
    // Path of the last file written.
    const QString& FileScritto() const { return fileScritto_; }

private:
    QString classe_;
    DocumentoCad documento_;
    QString fileScritto_;
};

// The CAD objects of the output state; they stay until the next connection.
struct StatoAutocad {
    std::shared_ptr<ApplicazioneCad> AppAutocad;
    DocumentoCad* DocAutocad = nullptr;
    SpazioModelloCad* ModelSpaceAutocad = nullptr;
    EntitaCad* TestoAutocad = nullptr;
};
StatoAutocad& Autocad();
void AzzeraAutocad();

// The messages of the CAD layer, in the language of the program's messages
// (Lingua). The CAD program cannot be opened.
QString MessaggioAutocadNonDisponibile();
// A drawing handed over as a file, written but not opened: why (no program
// set, its entry or its Exec line unreadable, the program not started, with
// the entry and the program named) and where the file is, for the user to
// open it.
QString MessaggioDisegnoNonAperto(const AperturaCad& esito, const QString& percorso);
// Not written at all.
QString MessaggioDisegnoNonScritto(const QString& percorso);

// Connects: the application (version 17, else any), its active document and
// model space. False, with the message, when no application is obtained.
bool ApreAutocad();
// oggetto = the running instance of the class progId, else a new one; true
// when either succeeded.
bool OttieneOggettoCom(const QString& progId, std::shared_ptr<ApplicazioneCad>& oggetto);
// Brings the window titled so to the front; the CAD layer has none of its own.
void AttivaFinestra(const QString& titolo);

// Writers: one entity each in contenitore, coloured ColoreCorrente.
void LineaDwg(double x1, double y1, double x2, double y2, SpazioModelloCad& contenitore);
void CerchioDwg(double x, double y, double r, SpazioModelloCad& contenitore);
void ArcoDwg(double x, double y, double r, double a1, double a2, SpazioModelloCad& contenitore);
void PolilineaDwg(int n, const Vettore<double>& x, const Vettore<double>& y, SpazioModelloCad& contenitore);
// The n points and the first again; the closed flag is not set.
void PolilineaChiusaDwg(int n, const Vettore<double>& x, const Vettore<double>& y, SpazioModelloCad& contenitore);
void TestoDwg(double x, double y, double h, const QString& testo, SpazioModelloCad& contenitore);
// Solid of points 1..4 into ModelSpaceAutocad, y mapped by YTrasformata. Any
// n other than 4 is reported first; arrays shorter than 4 points repeat their
// last point.
void SolidDwg(int n, const Vettore<double>& x, const Vettore<double>& y);

PuntoCad PuntoDwg(double x, double y);
PuntoCad PuntoDwgTrasformato(double x, double y);
double YTrasformata(double y);
std::vector<double> VerticiDwg(const Vettore<double>& x, const Vettore<double>& y, int n);

// The "DWG" target of the primitives; nullptr without a model space.
DestinazioneDisegno* DestinazioneDwg();

} // namespace brumak
