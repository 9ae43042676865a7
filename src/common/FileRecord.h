#pragma once
// The record layer of every data file of the program (model file, undo
// snapshot, result files, materials file).
//
// A record is one line of comma-separated values. Every object that stores
// data lists its variables once and hands them to FileInOut, which writes
// them ("S") or reads them back into the same variables ("L"):
//
//     void Nodo::LeggeScrive(FileDati& NFile, const QString& Ist) {
//         FileInOut(Ist, NFile, iNodo, x, y, Dx, Dy, r);
//     }
//
// so writer and reader cannot drift apart. Field types: QString (quoted
// text), int (16- and 32-bit integers of the files), float (single, 7
// significant digits), double (15 digits), bool (#TRUE#/#FALSE#), QVariant
// (a value of any kind) and Vuoto (an empty field).
//
// Files are CR LF text in Windows-1252 with "." decimals whatever the locale.
//
// Failures. Reading: FileInOut closes the file, shows "Lettura incompleta del
// file" and throws ErroreNumerato(1000). Writing: the first failure shows
// "Scrittura incompleta del file" once; the file object remembers it, later
// records of the same operation are dropped silently, and Chiudi() returns
// false and leaves any previous file on disk untouched.

#include "common/Errori.h"
#include "common/MemoriaGrande.h"
#include "common/Vettore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

class QFile;
class QIODevice;
class QSaveFile;

namespace brumak {

// Errors that reach the callers of the line and table routines, with the
// numbers the program has always reported for them.
enum : int {
    ErrArgomentoNonValido = 5,  // a quoted item without its closing quote, an empty collection to write
    ErrTipoNonCorrispondente = 13, // a table value that does not fit its variable
    ErrFineFile = 62,           // input past the end of the file
};

// One data file open for one operation (the file number of the records).
// Writing goes to a temporary file beside the target that replaces it only
// when the whole operation succeeded.
class FileDati {
public:
    FileDati();
    ~FileDati(); // an unfinished write is discarded: the old file stays
    FileDati(const FileDati&) = delete;
    FileDati& operator=(const FileDati&) = delete;

    // Opens a file for reading; false (file closed) when it cannot be read.
    bool ApriLettura(const QString& percorso);
    // Reads from bytes in memory, as if they were a file.
    bool ApriLetturaDati(const QByteArray& contenuto);
    // Opens a file for writing through a temporary file in the same folder;
    // false when the temporary file cannot be created.
    bool ApriScrittura(const QString& percorso);
    // Writes to a device already open for writing (not owned; left open).
    bool ApriScrittura(QIODevice* dispositivo);
    // Appends to bytes in memory (not owned), without a device in between.
    bool ApriScrittura(std::string* destinazione);
    // A copy in memory for the program's own use, never a file: FileInOut
    // records in a compact binary form that gives every value back exactly
    // (the other record routines refuse it). The bytes are not owned and
    // must outlive the reading.
    bool ApriScritturaCopia(std::string* destinazione);
    bool ApriLetturaCopia(const std::string& contenuto);
    bool Copia() const { return copia_; }

    // Ends the operation. Writing: the file replaces the old one when every
    // record was written; otherwise the old file stays and, if no message was
    // shown yet, "Scrittura incompleta del file" is shown. Returns true when
    // the file was read, or written completely.
    bool Chiudi();
    // Drops a write in progress; the old file stays.
    void Annulla();

    bool Aperto() const;
    bool InLettura() const;
    bool InScrittura() const;
    // A write of this operation failed (also a write to a file never opened).
    bool ScritturaFallita() const { return scritturaFallita_; }
    // Reading: nothing left to read.
    bool FineFile() const;
    // Reading: bytes not read yet (0 when not reading).
    qint64 ByteRimanenti() const;
    // Reading: the line (from 1) of the value or line read last, or of the
    // end of the file; after a failed read, the line where it stopped.
    int RigaLettura() const;
    QString Percorso() const { return percorso_; }

    // The version text of the file being read or written, for the openers.
    QString Versione;

    // Low-level access used by the record routines.
    // Next whole line without its line end; nullopt at the end of the file.
    std::optional<QByteArray> LeggiRiga();
    // Next value of a record (see FileRecord.cpp); nullopt at the end of the file.
    struct Valore {
        enum Tipo { Numero, Testo, Booleano, Vuoto, Grezzo } tipo = Vuoto;
        // The value's bytes (a text without its quotes), seen in place in the
        // file's buffer: valid until the file is read further or closed.
        QByteArrayView testo;
        bool vero = false;
        // Numero: its value, read with the field; nullopt when it fits no double.
        std::optional<double> numero;
        bool valido = true; // false: malformed (e.g. quote not followed by a separator)
    };
    std::optional<Valore> LeggiValore();
    // Appends bytes; false (and the failure remembered) when they cannot be written.
    bool Scrivi(const QByteArray& byte);
    bool Scrivi(const char* byte, qsizetype n);
    // Records a write failure: shows the message once per operation and drops
    // the rest of the write.
    void SegnalaErroreScrittura();
    // Closes after a read failure, keeping the line where reading stopped.
    void ChiudiLettura();
    // Reading a copy: the next n bytes, or nullptr when fewer are left.
    const char* LeggiByte(qsizetype n);

private:
    // The whole file into blocco_ (dati_ over it); false on a read error.
    bool LeggiTutto(QFile& f);
    void LiberaDati();

    enum class Modo { Chiuso, Lettura, Scrittura };
    Modo modo_ = Modo::Chiuso;
    QString percorso_;
    BloccoGrande blocco_; // the file's bytes, when read from a file
    QByteArray dati_;     // the bytes being read (over blocco_ or in memory)
    qsizetype pos_ = 0;
    qsizetype inizioLetto_ = 0; // where the value or line read last began
    int rigaChiusura_ = 0;      // line where a failed read stopped
    std::unique_ptr<QSaveFile> salva_;
    QIODevice* dispositivo_ = nullptr;
    std::string* destinazione_ = nullptr;
    bool scritturaFallita_ = false;
    bool messaggioMostrato_ = false;
    bool copia_ = false;
};

// The message of a read that stopped: "Lettura incompleta del file", then
// the file's path and the line where reading stopped (a read from memory
// has no path and gives the text alone).
QString TestoLetturaIncompleta(const FileDati& f);

// A count read from a file, before it sizes anything: each of its n items
// takes at least campiPerElemento more fields (one byte each at the least),
// so a count that the rest of the file cannot hold, or a negative one, is
// damaged. Such a count fails like any incomplete read (the file is closed,
// the message shown, ErroreNumerato(1000) thrown).
void ControllaConteggio(FileDati& f, qint64 n, qint64 campiPerElemento = 1);

// A number read from a file that the program indexes by (a node's number,
// an element's end node): one outside minimo..massimo is damaged and fails
// like an incomplete read, naming the line of the value read last.
void ControllaNumero(FileDati& f, qint64 n, qint64 minimo, qint64 massimo);

// Ends a write through a QSaveFile: the file replaces the target only when
// every byte reached it. Qt's commit() reports success even when its own last
// flush of the buffered bytes fails (a full disk), so the bytes are flushed
// here first and the write cancelled when they cannot be. Every file the
// program writes ends through here.
bool ConfermaSalvataggio(QSaveFile& file);

// An empty field of a record: written as nothing, its value ignored on reading.
struct CampoVuoto {};
inline constexpr CampoVuoto Vuoto{};

// One entry of a field list: a reference to the caller's variable and its type.
class Campo {
public:
    enum class Tipo { Testo, Intero, Singolo, Doppio, Booleano, Variante, Vuoto };
    Campo(QString& v) : tipo_(Tipo::Testo), p_(&v) {}
    Campo(int& v) : tipo_(Tipo::Intero), p_(&v) {}
    Campo(float& v) : tipo_(Tipo::Singolo), p_(&v) {}
    Campo(double& v) : tipo_(Tipo::Doppio), p_(&v) {}
    Campo(bool& v) : tipo_(Tipo::Booleano), p_(&v) {}
    Campo(QVariant& v) : tipo_(Tipo::Variante), p_(&v) {}
    Campo(CampoVuoto) : tipo_(Tipo::Vuoto), p_(nullptr) {}

    Tipo tipo() const { return tipo_; }
    template <class T> T& rif() const { return *static_cast<T*>(p_); }

private:
    Tipo tipo_;
    void* p_;
};

// One record of the fields listed, in both directions ("S" writes, "L" reads).
void FileInOutCampi(const QString& Ist, FileDati& NFile, std::span<const Campo> campi);
template <class... T>
void FileInOut(const QString& Ist, FileDati& NFile, T&&... campi) {
    static_assert(sizeof...(T) > 0, "a record has at least one field");
    const Campo lista[] = {Campo(std::forward<T>(campi))...};
    FileInOutCampi(Ist, NFile, std::span<const Campo>(lista));
}

// A record that files older than versioneRecord do not hold. Writing: as
// FileInOut. Reading: when versioneFile (compared as text) is older, the file
// is closed and ErroreNumerato(1010) is thrown, which openers take as the end
// of a complete file.
void FileInOutCondCampi(const QString& Ist, FileDati& NFile, const QString& versioneFile,
                        const QString& versioneRecord, std::span<const Campo> campi);
template <class... T>
void FileInOutCond(const QString& Ist, FileDati& NFile, const QString& versioneFile,
                   const QString& versioneRecord, T&&... campi) {
    static_assert(sizeof...(T) > 0, "a record has at least one field");
    const Campo lista[] = {Campo(std::forward<T>(campi))...};
    FileInOutCondCampi(Ist, NFile, versioneFile, versioneRecord, std::span<const Campo>(lista));
}

// A line of quoted texts, line breaks inside an item coded as two characters
// of code 1. Reading replaces the collection with the items of one whole line
// (a line that does not begin with a quote is a single item). Errors (end of
// file, missing closing quote, empty collection to write) are thrown to the
// caller as ErroreNumerato with the file still open.
void FileInOutStringColl(const QString& Ist, FileDati& NFile, Collezione<QString>& coll);

// The version header: a line of two texts, the text and the version.
// "L" reads them (version "0" when the line holds one item); any other Ist
// writes testo and versioneDaScrivere.
void FileInOutVersione(const QString& Ist, FileDati& NFile, QString& testo, QString& versioneLetta,
                       const QString& versioneDaScrivere);

// A table, one line per row (first index), the values of the second index
// in order. Reading fills the table's existing bounds. A table never sized is
// neither written nor read. Read errors are thrown with the file still open.
void FileInOutMat(const QString& Ist, FileDati& NFile, Matrice<double>& t);
void FileInOutMat(const QString& Ist, FileDati& NFile, Matrice<float>& t);
void FileInOutMat(const QString& Ist, FileDati& NFile, Matrice<int>& t);
// A one-dimensional array, one value per line.
void FileInOutMat(const QString& Ist, FileDati& NFile, Vettore<double>& v);
void FileInOutMat(const QString& Ist, FileDati& NFile, Vettore<float>& v);
void FileInOutMat(const QString& Ist, FileDati& NFile, Vettore<int>& v);

// Every line break (CR LF, or a lone LF or CR) replaced by two characters of code 1.
QString CodificaACapo(const QString& testo);
// Takes the first quoted item off the front of riga (which begins with a
// double quote) and returns it with each pair of code-1 characters turned
// into CR LF; riga keeps what follows the closing quote and one separator.
// Throws ErroreNumerato(5) when the closing quote is missing.
QString EstraeStringaVirgolette(QString& riga);
// true (and destinazione = sorgente) when sorgente holds no double quote;
// otherwise shows "Errore: carattere \" non ammesso" and leaves destinazione.
bool ControllaVirgolette(const QString& sorgente, QString& destinazione);

// The text of a number as the records write it: "." decimals, at most
// cifre significant digits, ".5", "-.25", "2.1E+11", "1.5E-07".
QByteArray TestoNumeroRecord(double valore, int cifre);

} // namespace brumak
