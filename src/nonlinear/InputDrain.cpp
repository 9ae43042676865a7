/*
 * Writes the external solver's fixed-column input from the model and keeps the map from the
 * solver's group and element numbers back to the model's elements. ScriviInput runs the section
 * writers in a set order: the element groups fill the map, the element loads walk it and record
 * the largest group, and the gravity analysis derives its pattern names from that size. Writers
 * compose a line with Testo and Colonna; FineRiga moves it to a buffer that Svuota sends to disk.
 * Failures are exceptions that ScriviInput turns into messages, and completato_ turns true only
 * after the file has closed without error.
 */
#include "nonlinear/InputDrain.h"

#include "common/Errori.h"
#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "common/Windows1252.h"
#include "model/Elementi.h"
#include "model/Elemento.h"
#include "model/Modello.h"
#include "model/Nodi.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "nonlinear/CartellaDrain.h"
#include "solver/Analisi.h"
#include "solver/SistemaGlobale.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace brumak {

namespace {

constexpr double PiRayleigh = 3.14159265358979;
// Lines kept in memory before they go to disk.
constexpr std::size_t BloccoScrittura = 1 << 20;
// Elements per group in one element-load block.
constexpr int ElementiPerBlocco = 40;

const QString NomeInput = QStringLiteral("Drain.inp");

// Text that is already n characters or longer comes back whole, never cut, so that Colonna can
// still notice a value too wide for its field.
QString ADestra(const QString& t, int n) { return t.size() >= n ? t : QString(n - t.size(), u' ') + t; }

// Taken to 15 significant digits, as every number the program writes, so
// that 2.25 rounds up and 0.1 * 3 reads as 0.3.
double Quindici(double v) { return QString::number(v, 'g', 15).toDouble(); }

std::string ADestra(std::string t, int n) {
    if (static_cast<int>(t.size()) < n) t.insert(0, static_cast<std::size_t>(n) - t.size(), ' ');
    return t;
}

// The shared pattern "#.000E+00" with "." as separator: the value taken to 15
// significant digits, then rounded half away from zero; built without Qt
// strings, as the input of a large frame holds some 10^5 of them. Zero (and
// anything below 1e-99) has no integer digit: ".000E+00".
std::string TestoScientifico(int cifre, int larghezza, double v) {
    std::string s;
    // The negated comparison also sends a NaN down this branch, as a NaN fails every comparison.
    if (!(std::fabs(v) >= 1e-99)) {
        s = "." + std::string(static_cast<std::size_t>(cifre - 1), '0') + "E+00";
        return ADestra(std::move(s), larghezza);
    }
    char buf[48];
    // One digit before the separator and 14 after it give the 15 significant digits; the sign is
    // added again further down.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    char d[16];
    int n = 0;
    const char* c = buf;
    // Only digits are collected, so the decimal separator of the current locale does not matter.
    for (; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9' && n < 15) d[n++] = *c;
    int e = *c == 'e' ? std::atoi(c + 1) : 0;
    // The first cifre digits are kept and the next one decides the rounding: 2.2345 with four
    // digits keeps "2234", sees a 5 and ends as "2235", written " 2.235E+00" in ten columns.
    std::string m(d, static_cast<std::size_t>(cifre));
    if (d[cifre] >= '5') {
        int i = cifre - 1;
        // The carry runs left through the nines: 1.9996 keeps "1999", turns the three nines into
        // zeros and raises the first digit, giving 2.000E+00.
        for (; i >= 0 && m[static_cast<std::size_t>(i)] == '9'; --i) m[static_cast<std::size_t>(i)] = '0';
        if (i >= 0) ++m[static_cast<std::size_t>(i)];
        else {
            // 9.9995 to 10.00: one more in the exponent.
            m.insert(0, 1, '1');
            m.pop_back();
            ++e;
        }
    }
    if (v < 0) s += '-';
    s += m[0];
    s += '.';
    s.append(m, 1, std::string::npos);
    char esp[8];
    // The exponent gets at least two digits, but 100 and beyond take three; EsponenteControllato
    // refuses those.
    std::snprintf(esp, sizeof esp, "E%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    s += esp;
    return ADestra(std::move(s), larghezza);
}

// The frame whose check boxes a run of type tipo reads.
int FrameControlli(int tipo) { return tipo == AnalisiStaticaNonLineare ? 2 : 5; }

// A beam group writes (and checks) its hardening ratio: pushover, or "Non
// linear material" ticked in the frame the run reads (also for 0 and 5).
bool IncrudimentoBeamScritto(int tipo, const ControlliDrain& c) {
    return tipo == AnalisiPushOver || c.Materiale(FrameControlli(tipo));
}

// Groups with their real yield data: pushover, or a nonlinear dynamic or
// static run with "Non linear material" ticked. A truss group writes its
// hardening ratio only then.
bool GruppoNonLineare(int tipo, const ControlliDrain& c) {
    return tipo == AnalisiPushOver || ((tipo == AnalisiDinamicaNonLineare || tipo == AnalisiStaticaNonLineare) &&
                                       c.Materiale(FrameControlli(tipo)));
}

} // namespace

// ---- number fields

QString FormattaNumeroDrain(double valore, bool intero) {
    if (!intero) return QString::fromLatin1(TestoScientifico(4, 10, valore));
    if (!std::isfinite(valore)) return QString::number(valore);
    // The value is handled as a whole number of tenths: 2.25 becomes 22.5, rounds away from zero
    // to 23 and prints as "2.3"; 4 becomes 40 and prints as "4.", both padded to five columns.
    const double x = Quindici(valore * 10.0);
    // Beyond what a 5-column field can show the digits only need to be too many.
    if (std::fabs(x) >= 1e15) return QString::number(valore, 'f', 0) + QLatin1Char('.');
    const long long t = std::llround(x);
    const long long a = t < 0 ? -t : t;
    // The sign comes from the rounded tenths, not from the value, so -0.04 prints as "0." without
    // a minus.
    QString s = (t < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 10) + QLatin1Char('.');
    if (a % 10 != 0) s += QString::number(a % 10);
    return ADestra(s, 5);
}

QString FormattaNumeroDrain(const QString& testo, bool intero) { return FormattaNumeroDrain(NumeroDaTesto(testo), intero); }

// Three digits in nine columns: 12345 gives " 1.23E+04", with the first column free for a minus
// sign.
QString FormattaCaricoDrain(double valore) { return QString::fromLatin1(TestoScientifico(3, 9, valore)); }

QString FormattaNodoDrain(long long n) { return ADestra(QString::number(n), 10); }

// Solves xi = alfa / (2 w) + beta w / 2 at the two circular frequencies w = 2 pi f. With f1 = 1,
// f2 = 3 and both ratios 0.05, w is 6.283 and 18.850, which gives alfa = 0.4712 and beta =
// 0.00398.
bool CoefficientiRayleigh(double f1, double xi1, double f2, double xi2, double& alfa, double& beta) {
    const double w1 = 2 * PiRayleigh * f1, w2 = 2 * PiRayleigh * f2;
    const double d = w1 * w1 - w2 * w2;
    // Equal frequencies leave the two equations without a single solution; alfa and beta then keep
    // what the caller had in them.
    if (d == 0) return false;
    alfa = 2 * w1 * w2 * (w1 * xi2 - w2 * xi1) / d;
    beta = 2 * (w1 * xi1 - w2 * xi2) / d;
    return std::isfinite(alfa) && std::isfinite(beta);
}

// ---- element map

int MappaElementiDrain::nElementi(int g) const {
    // An unknown group counts as empty, which also makes Elemento answer 0 for it.
    if (g < 1 || g > nGruppi()) return 0;
    return static_cast<int>(gruppi_[static_cast<std::size_t>(g - 1)].size());
}

// Translates the solver's pair, element j of group g, both from 1, into the model's element
// number. 0 means the pair does not exist, so callers have to test the result before using it as
// an index.
int MappaElementiDrain::Elemento(int j, int g) const {
    if (j < 1 || j > nElementi(g)) return 0;
    return gruppi_[static_cast<std::size_t>(g - 1)][static_cast<std::size_t>(j - 1)];
}

int MappaElementiDrain::MaxElementiGruppo() const {
    std::size_t m = 0;
    for (const auto& v : gruppi_) m = std::max(m, v.size());
    return static_cast<int>(m);
}

// The new count is also the new group's number, as groups are numbered from 1 in the order they
// are added.
int MappaElementiDrain::NuovoGruppo() {
    gruppi_.emplace_back();
    return nGruppi();
}

// ---- failures

// Ends the writing: "Errore in ScriviInput" with the cause.
class ScrittoreInputDrain::Errore : public std::runtime_error {
public:
    explicit Errore(const QString& causa) : std::runtime_error(causa.toStdString()), causa_(causa) {}
    // The cause is kept as a QString next to the base class text, so accented letters reach the
    // message box without passing through what().
    const QString& Causa() const { return causa_; }

private:
    QString causa_;
};

// A value wider than its columns: the solver would read it shifted.
class ScrittoreInputDrain::Rifiuto : public std::runtime_error {
public:
    // The text of what() is fixed; the handler in ScriviInput builds its message from the two
    // members below.
    Rifiuto(const QString& valore, const QString& sezione)
        : std::runtime_error("field too wide"), valore_(valore), sezione_(sezione) {}
    QString valore_, sezione_;
};

// ---- writer

ScrittoreInputDrain::ScrittoreInputDrain(const QString& cartellaDrain, const QString& nomeJob,
                                         const ControlliDrain& controlli)
    : cartella_(cartellaDrain.endsWith(QLatin1Char('/')) ? cartellaDrain : cartellaDrain + QLatin1Char('/')),
      nomeJob_(nomeJob), controlli_(controlli) {}

QString ScrittoreInputDrain::PercorsoInput() const { return cartella_ + NomeInput; }

// Reports through message boxes and completato_ rather than a return value or an exception for the
// failures it handles. ErroreDatiDrain may be raised on the way and is not cleared here.
void ScrittoreInputDrain::ScriviInput() {
    completato_ = false;
    // Taken once, so that all sections are written for the same analysis type.
    tipo_ = Stato().TipoAnalisi;
    buffer_.clear();
    riga_.clear();
    sezione_ = "";
    QFile file;
    // Points at a local object: Svuota works only during this call, and the pointer is cleared
    // before returning.
    file_ = &file;
    QString causa;
    bool fallito = false;
    try {
        // Another spelling of the same name would be a second file here.
        const QDir dir(cartella_);
        for (const QString& v : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (v != NomeInput && v.compare(NomeInput, Qt::CaseInsensitive) == 0) QFile::remove(dir.filePath(v));
        file.setFileName(PercorsoInput());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Errore(QStringLiteral("Impossibile scrivere ") + PercorsoInput() + QStringLiteral(": ") +
                         file.errorString());
        // Every element's property is looked up by its number.
        for (const auto& el : ListaElementi())
            if (!ListaProperties().Item(QString::number(el->iProperty)))
                throw Errore(QStringLiteral("L'elemento ") + QString::number(el->iElemento) +
                             QStringLiteral(" usa la proprietà ") + QString::number(el->iProperty) +
                             QStringLiteral(", che non esiste."));
        // Lengths, beam marks of the nodes and local span loads, as before a solve.
        ListaNodi().InizializzaNodi();
        // The restraints need the beam marks and the masses need the lengths, so both calls come
        // before the first section.
        ListaElementi().InizializzaElementi();

        ScriviStartXX();
        ScriviNodeCoords();
        ScriviRestraints();
        ScriviMasses();
        ScriviElementGroups();
        ScriviResults();
        ScriviElemLoad();
        ScriviNodaLoad();
        ScriviAccnRec();
        ScriviForcRec();
        ScriviParameters();
        ScriviAnalisiDrain();
        sezione_ = "*STOP";
        Riga(QStringLiteral("*STOP"));
        // With true, a line still being composed is ended and written as well.
        Svuota(true);
        file.close();
        // Closing writes out what the file object still holds and may fail itself, so the error is
        // asked for only afterwards.
        if (file.error() != QFileDevice::NoError) throw Errore(file.errorString());
        completato_ = true;
    } catch (const Rifiuto& r) {
        // A field that does not fit gives two messages: this one names the value and its section,
        // the general one follows below.
        MsgBox(QStringLiteral("Il valore ") + r.valore_ + QStringLiteral(" non entra nelle sue colonne della sezione ") +
                   r.sezione_ + QStringLiteral(" di Drain.inp: il solutore lo leggerebbe spostato."),
               vbCritical);
        ErroreDatiDrain = true;
        causa = QStringLiteral("Valore troppo largo nella sezione ") + r.sezione_ + QLatin1Char('.');
        fallito = true;
    } catch (const Errore& e) {
        causa = e.Causa();
        fallito = true;
    } catch (const ErroreNumerato& e) {
        causa = e.Testo();
        fallito = true;
    } catch (const std::exception& e) {
        // Standard library failures end up here, among them the overflow_error thrown by
        // PreparaMatriceN.
        causa = QString::fromLocal8Bit(e.what());
        fallito = true;
    }
    if (fallito) {
        // What was composed goes to disk as it is: the file has no "*STOP".
        if (file.isOpen()) {
            // A second failure while saving the partial text is dropped, so the message still
            // shows the first cause.
            try {
                Svuota(false);
            } catch (const std::exception&) {
            }
            file.close();
        }
        QString testo = QStringLiteral("Errore in ScriviInput");
        if (!causa.isEmpty()) testo += QStringLiteral("\r\n") + causa;
        MsgBox(testo);
    }
    file_ = nullptr;
    buffer_.clear();
    // clear() alone may keep the capacity, which can exceed a megabyte after a large model.
    buffer_.shrink_to_fit();
    riga_.clear();
}

// ---- line model

void ScrittoreInputDrain::Testo(const QString& testo) { Testo(AWindows1252(testo).toStdString()); }

// The piece added last is remembered, so that Colonna can name it when it has run into the next
// field.
void ScrittoreInputDrain::Testo(const std::string& testo) {
    riga_ += testo;
    ultimoCampo_ = testo;
}

void ScrittoreInputDrain::Colonna(int colonna, const QString& testo, int larghezza, const char* cosa) {
    // Converted before measuring: Windows-1252 takes one byte per character, so string sizes equal
    // columns.
    Colonna(colonna, AWindows1252(testo).toStdString(), larghezza, cosa);
}

// Places testo at a 1-based column, filling the gap with blanks. Fields of a line have to be
// written from left to right. Width 0 sets no limit of its own, though the next Colonna on the
// line still catches an overrun. Example: after "S", column 3 with "110" pads to two characters
// and gives "S 110".
void ScrittoreInputDrain::Colonna(int colonna, const std::string& testo, int larghezza, const char* cosa) {
    const std::size_t prima = static_cast<std::size_t>(colonna - 1);
    // The field before has run into this one's columns.
    if (riga_.size() > prima) throw Rifiuto(DaWindows1252(QByteArray::fromStdString(ultimoCampo_)).trimmed(), QString::fromLatin1(sezione_));
    // The test above has ruled out a longer line, so this can only add blanks and never cuts text.
    riga_.resize(prima, ' ');
    if (larghezza > 0 && static_cast<int>(testo.size()) > larghezza) {
        QString sezione = QString::fromLatin1(sezione_);
        if (cosa) sezione += QStringLiteral(" (") + QString::fromLatin1(cosa) + QLatin1Char(')');
        throw Rifiuto(DaWindows1252(QByteArray::fromStdString(testo)).trimmed(), sezione);
    }
    Testo(testo);
}

// Ends the line with CR LF whatever the platform, and empties the buffer to disk once it reaches
// 1,048,576 bytes, so a large model is not held in memory as text.
void ScrittoreInputDrain::FineRiga() {
    buffer_ += riga_;
    buffer_ += "\r\n";
    riga_.clear();
    if (buffer_.size() >= BloccoScrittura) Svuota(false);
}

void ScrittoreInputDrain::Riga(const QString& testo) {
    Testo(testo);
    FineRiga();
}

void ScrittoreInputDrain::Svuota(bool tutto) {
    if (tutto && !riga_.empty()) FineRiga();
    if (buffer_.empty()) return;
    const qint64 n = file_->write(buffer_.data(), static_cast<qint64>(buffer_.size()));
    // A partial write counts as a failure too, since the solver's input would be incomplete.
    if (n != static_cast<qint64>(buffer_.size()))
        throw Errore(QStringLiteral("Impossibile scrivere ") + file_->fileName() + QStringLiteral(": ") +
                     file_->errorString());
    buffer_.clear();
}

// ---- values

std::string ScrittoreInputDrain::Sci(double v) const {
    // A NaN has to be stopped here, because TestoScientifico would print it as zero.
    if (!std::isfinite(v)) throw Errore(QStringLiteral("Valore non numerico nella sezione ") + QString::fromLatin1(sezione_));
    return EsponenteControllato(TestoScientifico(4, 10, v));
}

std::string ScrittoreInputDrain::EsponenteControllato(std::string t) const {
    // The exponent has two digits in the solver's fields.
    const std::size_t e = t.find('E');
    // "E+05" is four characters and passes; "E+100" is five and is refused.
    if (e != std::string::npos && t.size() - e > 4)
        throw Rifiuto(QString::fromLatin1(t.c_str()).trimmed(), QString::fromLatin1(sezione_));
    return t;
}

// A number with at most one decimal for the five-column fields. The width is left to Colonna:
// 1234.5 takes six characters and is refused there.
std::string ScrittoreInputDrain::Corto(double v) const {
    if (!std::isfinite(v)) throw Errore(QStringLiteral("Valore non numerico nella sezione ") + QString::fromLatin1(sezione_));
    return FormattaNumeroDrain(v, true).toStdString();
}

// The nine-column form for loads. Three digits leave room for the sign: -12345 gives "-1.23E+04",
// exactly nine characters.
std::string ScrittoreInputDrain::Carico(double v) const {
    if (!std::isfinite(v)) throw Errore(QStringLiteral("Valore non numerico nella sezione ") + QString::fromLatin1(sezione_));
    return EsponenteControllato(TestoScientifico(3, 9, v));
}

QString ScrittoreInputDrain::ConSegno(long long n) {
    // The first place holds a minus or a blank and a blank closes the number: 5 gives " 5 " and -1
    // gives "-1 ".
    return (n < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(n < 0 ? -n : n) + QLatin1Char(' ');
}

// Gives alfa for the mass lines or beta for the element groups. Runs that are not dynamic, or have
// Rayleigh damping switched off, get 0, so the callers can write the field without asking.
double ScrittoreInputDrain::Rayleigh(bool alfa) const {
    const auto& s = Stato();
    const bool dinamica = tipo_ == AnalisiDinamicaLineare || tipo_ == AnalisiDinamicaNonLineare;
    if (!dinamica || !s.RayleighAttivo) return 0;
    double a = 0, b = 0;
    if (!CoefficientiRayleigh(s.FreqRayleigh1, s.SmorzRayleigh1, s.FreqRayleigh2, s.SmorzRayleigh2, a, b))
        throw Errore(QStringLiteral("Le due frequenze dello smorzamento di Rayleigh sono uguali."));
    return alfa ? a : b;
}

// Returns c when it is an existing load case. 0 stands for no load case and passes only where the
// caller can write zero loads instead; with zeroAmmesso false, c may be used as a column index.
int ScrittoreInputDrain::ControllaLoadCase(int c, bool zeroAmmesso) const {
    const int n = Stato().nLoadCases;
    if (c > n || c < 0 || (c == 0 && !zeroAmmesso))
        throw Errore(c == 0 ? QStringLiteral("Nessun caso di carico scelto.")
                            : QStringLiteral("Il caso di carico ") + QString::number(c) +
                                  QStringLiteral(" non esiste."));
    return c;
}

// ---- *STARTXX, *NODECOORDS, *RESTRAINTS

void ScrittoreInputDrain::ScriviStartXX() {
    sezione_ = "*STARTXX";
    Riga(QStringLiteral("*STARTXX"));
    // A job name of more than eight characters ends the writing as a field too wide.
    Colonna(3, nomeJob_, 8, "job");
    Colonna(14, QStringLiteral("0"), 1, nullptr);
    Colonna(20, QStringLiteral("0"), 1, nullptr);
    Colonna(22, QStringLiteral("1"), 1, nullptr);
    Colonna(24, QStringLiteral("1"), 1, nullptr);
    Colonna(26, QStringLiteral("1"), 1, nullptr);
    Colonna(30, QStringLiteral("F"), 1, nullptr);
    Colonna(41, QStringLiteral("File da Brumak2D"), 0, nullptr);
    FineRiga();
}

void ScrittoreInputDrain::ScriviNodeCoords() {
    sezione_ = "*NODECOORDS";
    Riga(QStringLiteral("*NODECOORDS"));
    for (const auto& n : ListaNodi()) {
        // X starts at column 11, so the "C" leaves up to nine digits for the node number.
        Testo(QStringLiteral("C") + QString::number(n->iNodo));
        Colonna(11, Sci(n->x), 10, "X");
        Colonna(21, Sci(n->y), 10, "Y");
        FineRiga();
    }
}

void ScrittoreInputDrain::ScriviRestraints() {
    sezione_ = "*RESTRAINTS";
    Riga(QStringLiteral("*RESTRAINTS"));
    for (const auto& n : ListaNodi()) {
        // The solver's codes are one digit each, the node number follows them.
        const int r = n->AlmenoUnBeam ? n->r : 1;
        for (int codice : {n->Dx, n->Dy, r})
            if (codice < 0 || codice > 9)
                throw Rifiuto(QString::number(codice), QString::fromLatin1(sezione_));
        // Codes 1, 1, 0 at node 12 give "S 11012": three digits from column 3, then the node
        // number directly. A code of two digits would shift the number, hence the test above.
        Riga(QStringLiteral("S ") + QString::number(n->Dx) + QString::number(n->Dy) + QString::number(r) +
             QString::number(n->iNodo));
    }
}

// ---- *MASSES

void ScrittoreInputDrain::CalcolaMasseNodaliDrain(std::vector<double>& mX, std::vector<double>& mY) {
    // Both arrays are indexed by node number from 1; slot 0 stays zero.
    const int n = ListaNodi().Count();
    mX.assign(static_cast<std::size_t>(n) + 1, 0.0);
    mY.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (const auto& el : ListaElementi()) {
        const auto p = el->PropertyEl();
        if (!p) throw ErroreNumerato(91, QStringLiteral("Object variable not set"));
        // The lumped mass matrix: A rho L / 2 on both translations of each end.
        const double m = p->Area * p->Density * el->Luce / 2;
        ListaNodi().Item(el->iStart);
        ListaNodi().Item(el->iEnd);
        mX[static_cast<std::size_t>(el->iStart)] += m;
        mY[static_cast<std::size_t>(el->iStart)] += m;
        mX[static_cast<std::size_t>(el->iEnd)] += m;
        mY[static_cast<std::size_t>(el->iEnd)] += m;
    }
    for (const auto& nd : ListaNodi()) {
        // Masses given directly on the nodes are added to the share coming from the elements.
        mX[static_cast<std::size_t>(nd->iNodo)] += nd->MassX;
        mY[static_cast<std::size_t>(nd->iNodo)] += nd->MassY;
    }
}

void ScrittoreInputDrain::ScriviMasses() {
    sezione_ = "*MASSES";
    std::vector<double> mX, mY;
    CalcolaMasseNodaliDrain(mX, mY);
    const bool senzaMassa = std::all_of(mX.begin(), mX.end(), [](double v) { return v == 0; }) &&
                            std::all_of(mY.begin(), mY.end(), [](double v) { return v == 0; });
    // A dynamic run without mass shows its message and raises ErroreDatiDrain, but the file is
    // still written to its end.
    if (senzaMassa && (tipo_ == AnalisiDinamicaLineare || tipo_ == AnalisiDinamicaNonLineare)) {
        MsgBox(QStringLiteral("La struttura è priva di massa. Controllare i dati del problema."));
        ErroreDatiDrain = true;
    }
    Riga(QStringLiteral("*MASSES"));
    // The first two digits of the code select X and Y; the third is 0 in all the calls below, so
    // no rotational mass is written. The alfa in column 71 is the same on every line.
    auto riga = [this](const char* codice, double massa, int nodo) {
        Testo(QStringLiteral("S"));
        Colonna(3, QString::fromLatin1(codice), 3, nullptr);
        Testo(Sci(massa));
        Colonna(16, std::to_string(nodo), 0, nullptr);
        Colonna(71, Sci(Rayleigh(true)), 10, "alfa");
        FineRiga();
    };
    for (int i = 1; i < static_cast<int>(mX.size()); ++i) {
        const double x = mX[static_cast<std::size_t>(i)], y = mY[static_cast<std::size_t>(i)];
        // Equal masses share one line: 2.5 and 2.5 give a single "110", while 2.5 and 3 give a
        // "100" and a "010". A node with no mass gets no line.
        if (x != 0 && y != 0 && x == y) riga("110", x, i);
        else if (x != 0 && y != 0) {
            riga("100", x, i);
            riga("010", y, i);
        } else if (x != 0) riga("100", x, i);
        else if (y != 0) riga("010", y, i);
    }
}

// ---- *ELEMENTGROUP

void ScrittoreInputDrain::ScriviElementGroups() {
    sezione_ = "*ELEMENTGROUP";
    // The map is rebuilt from nothing on each run; otherwise group numbers would continue from the
    // previous one.
    mappa_.Azzera();
    maxElementiGruppo_ = 0;
    // Properties in the order of their first use, each with its elements.
    std::vector<std::pair<PropertyPtr, std::vector<Elemento*>>> gruppi;
    // Maps a property number to its position in gruppi. Elements using properties 3, 1, 3 give
    // group 1 for property 3, with the first and third element, and group 2 for property 1.
    QHash<int, std::size_t> indice;
    for (const auto& el : ListaElementi()) {
        const PropertyPtr p = ListaProperties().Item(QString::number(el->iProperty));
        if (!p)
            throw Errore(QStringLiteral("L'elemento ") + QString::number(el->iElemento) +
                         QStringLiteral(" usa la proprietà ") + QString::number(el->iProperty) +
                         QStringLiteral(", che non esiste."));
        auto it = indice.find(p->iProp);
        if (it == indice.end()) {
            it = indice.insert(p->iProp, gruppi.size());
            gruppi.emplace_back(p, std::vector<Elemento*>());
        }
        gruppi[*it].second.push_back(el.get());
    }
    for (auto& [p, elementi] : gruppi) {
        const int g = mappa_.NuovoGruppo();
        int j = 0;
        for (Elemento* el : elementi) {
            // Numbers restart at 1 in each group. The solver names elements in its output by this
            // number and the group, and the imports translate the pair back through the map, so
            // the two have to be filled together and in the same order.
            el->iElemDrain = ++j;
            el->iGrpElemDrain = g;
            mappa_.Aggiungi(g, el->iElemento);
        }
        Riga(QStringLiteral("*ELEMENTGROUP"));
        // Type 0 is a beam; every other value is written as a truss.
        if (p->tipo == 0) ScriviGruppoBeam(*p, g, elementi);
        else ScriviGruppoTruss(*p, g, elementi);
    }
}

void ScrittoreInputDrain::ScriviTestataGruppo(const char* tipo, const char* titolo) {
    Testo(QString::fromLatin1(tipo));
    // Event flag: only the nonlinear types carry it.
    if (tipo_ == AnalisiDinamicaNonLineare) Colonna(10, controlli_.chkEvnt5 ? QStringLiteral("1") : QStringLiteral("0"), 1, nullptr);
    else if (tipo_ == AnalisiPushOver) Colonna(10, QStringLiteral("1"), 1, nullptr);
    else if (tipo_ == AnalisiStaticaNonLineare)
        Colonna(10, controlli_.chkEvnt2 ? QStringLiteral("1") : QStringLiteral("0"), 1, nullptr);
    // Stays false for the linear analyses, which therefore write 0; each nonlinear type follows
    // its own check box.
    bool pDelta = false;
    if (tipo_ == AnalisiStaticaNonLineare) pDelta = controlli_.chkPDelta2;
    else if (tipo_ == AnalisiDinamicaNonLineare) pDelta = controlli_.chkPDelta5;
    else if (tipo_ == AnalisiPushOver) pDelta = controlli_.chkPDelta7;
    Colonna(15, pDelta ? QStringLiteral("1") : QStringLiteral("0"), 1, nullptr);
    // The damping share of the stiffness goes with the group, while alfa goes with the masses.
    Colonna(21, Sci(Rayleigh(false)), 10, "beta");
    Colonna(41, QString::fromLatin1(titolo), 0, nullptr);
    FineRiga();
}

QString ScrittoreInputDrain::MessaggioIncrudimentoNegativo(bool beam) {
    return QStringLiteral("Nell'elemento ") + (beam ? QStringLiteral("beam") : QStringLiteral("Truss")) +
           QStringLiteral(" il rapporto di incrudimento deve essere >=0. Verificare i dati inseriti");
}

// Finds the first property, in element order, whose Et/E is negative and which this analysis type
// would write. It uses the same two conditions as the group writers, so a property whose ratio
// stays out of the file is not reported. Returns null when there is none.
PropertyPtr ScrittoreInputDrain::IncrudimentoNegativo(int tipo, const ControlliDrain& controlli) {
    const bool beam = IncrudimentoBeamScritto(tipo, controlli);
    const bool truss = GruppoNonLineare(tipo, controlli);
    if (!beam && !truss) return nullptr;
    QHash<int, bool> visto;
    for (const auto& el : ListaElementi()) {
        const PropertyPtr p = ListaProperties().Item(QString::number(el->iProperty));
        // Many elements share a property; each one is examined once.
        if (!p || visto.contains(p->iProp)) continue;
        visto.insert(p->iProp, true);
        // E = 0 is the writer's own refusal.
        if (p->E == 0 || !((p->tipo == 0) ? beam : truss)) continue;
        if (p->Et / p->E < 0) return p;
    }
    return nullptr;
}

// Gives the ratio Et/E as a ten-column field. E = 0 and a negative ratio end the writing, the
// latter after a message and with ErroreDatiDrain raised; a ratio above 1 shows a message and goes
// on. Et = 2100 with E = 210000 gives 0.01, written " 1.000E-02".
std::string ScrittoreInputDrain::IncrudimentoControllato(const Property& p, bool beam) {
    if (p.E == 0)
        throw Errore(QStringLiteral("Proprietà ") + QString::number(p.iProp) +
                     QStringLiteral(": E = 0, il rapporto di incrudimento Et/E non si può calcolare."));
    const double r = p.Et / p.E;
    const QString chi = beam ? QStringLiteral("beam") : QStringLiteral("Truss");
    if (r < 0) {
        MsgBox(MessaggioIncrudimentoNegativo(beam), vbExclamation);
        ErroreDatiDrain = true;
        throw Errore(QStringLiteral("Proprietà ") + QString::number(p.iProp) +
                     QStringLiteral(": rapporto di incrudimento negativo."));
    }
    if (r > 1)
        MsgBox(QStringLiteral("Nell'elemento ") + chi + QStringLiteral(" il rapporto di incrudimento deve\r\n") +
                   QStringLiteral("essere <1. Nell'analisi sarà adottato il valore corretto."),
               vbExclamation);
    return Sci(r);
}

void ScrittoreInputDrain::ScriviGruppoBeam(const Property& p, int g, const std::vector<Elemento*>& elementi) {
    // The two conditions differ: a linear run with the material box ticked writes the ratio but
    // still takes the elastic yield values below.
    const bool incrudimento = IncrudimentoBeamScritto(tipo_, controlli_);
    const bool nonLineare = GruppoNonLineare(tipo_, controlli_);
    ScriviTestataGruppo("02", "Elemento Beam");
    // A group holds one property only, so the stiffness, end zone and yield surface tables each
    // have a single line, numbered 1.
    Testo(QStringLiteral("1"));
    Colonna(6, QStringLiteral("1"), 5, nullptr);
    Colonna(11, QStringLiteral("1"), 0, nullptr);
    FineRiga();
    // Stiffness.
    Testo(QStringLiteral("1"));
    Colonna(6, Sci(p.E), 10, "E");
    // When no ratio is written, columns 16 to 25 stay blank, because the next Colonna pads up to
    // 26.
    if (incrudimento) Colonna(16, IncrudimentoControllato(p, true), 10, "Et/E");
    Colonna(26, Sci(p.Area), 10, "Area");
    Colonna(36, Sci(p.Jota), 10, "J");
    Colonna(46, Corto(4), 5, nullptr);
    Colonna(51, Corto(4), 5, nullptr);
    Colonna(56, Corto(2), 5, nullptr);
    // An empty text adds nothing to the line; the call checks that the field before ended by
    // column 60 and pads to there.
    Colonna(61, QString(), 0, nullptr);
    Colonna(71, Corto(p.nU), 5, "nu");
    Colonna(76, QString(), 0, nullptr);
    FineRiga();
    // Rigid end zones.
    Testo(QStringLiteral("1"));
    Colonna(6, Sci(p.Xi), 10, "Xi");
    Colonna(16, Sci(p.xj), 10, "xj");
    Colonna(26, Sci(p.Yi), 10, "Yi");
    Colonna(36, Sci(p.yj), 10, "yj");
    FineRiga();
    // Yield surface.
    Testo(QStringLiteral("1"));
    // Yield moments of plus and minus 1e20 are out of reach for ordinary loads, so the beam stays
    // elastic.
    if (!nonLineare) {
        Colonna(6, QStringLiteral("1"), 5, nullptr);
        Colonna(11, Sci(1e20), 10, nullptr);
        Colonna(21, Sci(-1e20), 10, nullptr);
    } else {
        Colonna(6, std::to_string(p.YieldSrf), 5, "YieldSrf");
        Colonna(11, Sci(p.My_pos), 10, "My+");
        Colonna(21, Sci(p.My_neg), 10, "My-");
        Colonna(31, QString(), 0, nullptr);
        // Surface 1 is described by the two moments alone; the others also need the axial
        // strengths and the two points A and B as ratios.
        if (p.YieldSrf != 1) {
            Colonna(31, Sci(p.Pyc), 10, "Pyc");
            Colonna(41, Sci(p.Pyt), 10, "Pyt");
            // Corto keeps one decimal, so a ratio of 0.25 goes out as 0.3.
            Colonna(51, Corto(p.MsuMy_posA), 5, "M/My A");
            Colonna(56, Corto(p.PsuPycA), 5, "P/Pyc A");
            Colonna(61, Corto(p.MsuMy_negB), 5, "M/My B");
            Colonna(66, Corto(p.PsuPycB), 5, "P/Pyc B");
        }
    }
    FineRiga();
    // Elements.
    int j = 0;
    // The count follows the order of elementi, which makes j equal to the iElemDrain assigned in
    // ScriviElementGroups.
    for (const Elemento* el : elementi) {
        Testo(std::to_string(++j));
        Colonna(6, std::to_string(el->iStart), 10, nullptr);
        Colonna(16, std::to_string(el->iEnd), 10, nullptr);
        Colonna(26, QString(), 0, nullptr);
        Colonna(36, QStringLiteral("1"), 5, nullptr);
        Colonna(41, QStringLiteral("1"), 5, nullptr);
        Colonna(46, QStringLiteral("1"), 5, nullptr);
        Colonna(51, QStringLiteral("1"), 0, nullptr);
        FineRiga();
    }
    (void)g;
}

void ScrittoreInputDrain::ScriviGruppoTruss(const Property& p, int g, const std::vector<Elemento*>& elementi) {
    const bool nonLineare = GruppoNonLineare(tipo_, controlli_);
    ScriviTestataGruppo("01", "Elemento Truss");
    Riga(QStringLiteral("1"));
    Testo(QStringLiteral("1"));
    Colonna(6, Sci(p.E), 10, "E");
    // An elastic truss gets a hardening ratio of 1 and strengths of 1e20. Unlike the beam, it
    // depends on a single condition for both the ratio and the strengths.
    if (!nonLineare) {
        Colonna(16, Sci(1), 10, nullptr);
        Colonna(26, Sci(p.Area), 10, "Area");
        Colonna(36, Sci(1e20), 10, nullptr);
        Colonna(46, Sci(1e20), 10, nullptr);
    } else {
        Colonna(16, IncrudimentoControllato(p, false), 10, "Et/E");
        Colonna(26, Sci(p.Area), 10, "Area");
        Colonna(36, Sci(p.Syt), 10, "Syt");
        Colonna(46, Sci(p.Syc), 10, "Syc");
    }
    // One digit in column 60; columns 56 to 59 stay blank.
    Colonna(60, std::to_string(p.BuckCode), 1, "BuckCode");
    Colonna(61, QString(), 0, nullptr);
    FineRiga();
    int j = 0;
    for (const Elemento* el : elementi) {
        Testo(std::to_string(++j));
        Colonna(6, std::to_string(el->iStart), 10, nullptr);
        Colonna(16, std::to_string(el->iEnd), 10, nullptr);
        Colonna(26, QString(), 0, nullptr);
        Colonna(36, QStringLiteral("1"), 0, nullptr);
        FineRiga();
    }
    (void)g;
}

// ---- *RESULTS

void ScrittoreInputDrain::ScriviResults() {
    sezione_ = "*RESULTS";
    Riga(QStringLiteral("*RESULTS"));
    auto riga = [this](const QString& testa) {
        Testo(testa);
        // The "1" fills column 8 and the "01" follows it directly in 9 and 10.
        Colonna(8, QStringLiteral("1"), 1, nullptr);
        Testo(QStringLiteral("01"));
        FineRiga();
    };
    const auto& s = Stato();
    if (tipo_ == AnalisiDinamicaLineare || tipo_ == AnalisiDinamicaNonLineare) {
        // The order D, V, A has to stay: the step import expects the node groups of a block in
        // this order and asks the same RisultatiDinamica entries which of them are there.
        const char* tipi[] = {"D", "V", "A"};
        for (int k = 1; k <= 3; ++k)
            if (s.RisultatiDinamica.Allocato() && k <= s.RisultatiDinamica.UBound() && k >= s.RisultatiDinamica.LBound() &&
                s.RisultatiDinamica(k) == 1)
                riga(QStringLiteral("NS") + QString::fromLatin1(tipi[k - 1]));
    } else {
        riga(QStringLiteral("NSD"));
    }
    // Element results are asked for in all runs, as both imports read one line per element.
    riga(QStringLiteral("E"));
}

// ---- *ELEMLOAD

void ScrittoreInputDrain::ScriviElemLoad() {
    sezione_ = "*ELEMLOAD";
    const auto& s = Stato();
    maxElementiGruppo_ = mappa_.MaxElementiGruppo();
    // 39 elements in the largest group give one block and 85 give three; 40 give two, the second
    // with its heading only. ScriviGrav uses the same formula, and the two have to agree or it
    // would name patterns that do not exist.
    const int nPattern = maxElementiGruppo_ / ElementiPerBlocco + 1;
    int lc = 0;
    const char* titolo = "Carichi Dist *Grav";
    // Picks the load case that acts as gravity load: the first of the pair for the dynamic,
    // pushover and nonlinear static runs, the case of the run otherwise.
    switch (tipo_) {
    case AnalisiDinamicaLineare:
    case AnalisiDinamicaNonLineare:
        lc = s.LoadCasesDinamica(1);
        titolo = "Carichi Dist *Grav Dynamic";
        break;
    case AnalisiPushOver:
        lc = s.LoadCasesPushOver(1);
        titolo = "Carichi Dist *Grav PushOver";
        break;
    case AnalisiStaticaNonLineare:
        lc = s.LoadCasesNLStat(1);
        titolo = "Carichi Dist *Grav NonLinear";
        break;
    default:
        lc = s.iLoadCaseDrain;
    }
    // Case 0 is accepted; ScriviCarichiElem then writes zero forces.
    ControllaLoadCase(lc, true);
    // For each group, the number of its last element already written; slot 0 is unused.
    std::vector<int> progresso(static_cast<std::size_t>(mappa_.nGruppi()) + 1, 0);
    for (int d = 1; d <= nPattern; ++d) {
        Riga(QStringLiteral("*ELEMLOAD"));
        // The names n1, n2 and so on are the ones ScriviGrav refers to.
        Colonna(2, QStringLiteral("n") + QString::number(d), 0, nullptr);
        Colonna(41, QString::fromLatin1(titolo), 0, nullptr);
        FineRiga();
        for (int g = 1; g <= mappa_.nGruppi(); ++g) {
            int& p = progresso[static_cast<std::size_t>(g)];
            const int n = mappa_.nElementi(g);
            if (p >= n) continue;
            // A group of 85 goes out as 1-40, 41-80 and 81-85; smaller groups drop out of the
            // later blocks through the test above.
            const int ultimo = n - p > ElementiPerBlocco ? p + ElementiPerBlocco : n;
            ScriviCarichiElem(g, p + 1, ultimo, lc);
            p = ultimo;
        }
    }
}

// Writes elements primo to ultimo of group g in two lists: first the force sets, numbered from 1
// within the block, then one line per element saying which set it takes, with factor 1. For a
// block starting at 41, element 41 takes set 1 and element 42 takes set 2.
void ScrittoreInputDrain::ScriviCarichiElem(int g, int primo, int ultimo, int lc) {
    const int m = ultimo - primo + 1;
    Testo(QStringLiteral("G"));
    Colonna(2, std::to_string(g), 4, "group");
    Colonna(6, std::to_string(m), 0, nullptr);
    FineRiga();
    // Goes from the number inside the group to the model's element through the map, so mappa_ has
    // to be filled by now.
    auto elemento = [&](int i) -> Elemento& {
        const int n = mappa_.Elemento(i, g);
        if (n < 1 || n > ListaElementi().Count())
            throw Errore(QStringLiteral("L'elemento ") + QString::number(n) + QStringLiteral(" non esiste."));
        return *ListaElementi().Item(n);
    };
    // All elements of a group share the property, so the first one settles beam or truss for the
    // whole block.
    const auto prop = elemento(primo).PropertyEl();
    if (!prop) throw Errore(QStringLiteral("Proprietà del gruppo ") + QString::number(g) + QStringLiteral(" assente."));
    const bool beam = prop->tipo == 0;
    Vettore<double> F(1, 6);
    for (int i = primo; i <= ultimo; ++i) {
        Elemento& el = elemento(i);
        if (lc > 0) el.VN_ElemGlobale(F, lc);
        else F.ReDim(1, 6);
        // The fixed-end forces: the equivalent nodal loads negated.
        auto f = [&](int k) { return -F(k); };
        Testo(std::to_string(i - primo + 1));
        Colonna(6, QStringLiteral("1"), 5, nullptr);
        // A beam takes six components after a leading 1; a truss takes only the four translational
        // ones, so components 3 and 6, the moments, are left out.
        if (beam) {
            Colonna(11, Sci(1), 10, nullptr);
            Colonna(21, Sci(f(1)), 10, nullptr);
            Colonna(31, Sci(f(2)), 10, nullptr);
            Colonna(41, Sci(f(3)), 10, nullptr);
            Colonna(51, Sci(f(4)), 10, nullptr);
            Colonna(61, Sci(f(5)), 10, nullptr);
            Colonna(71, Sci(f(6)), 10, nullptr);
        } else {
            Colonna(11, Sci(f(1)), 10, nullptr);
            Colonna(21, Sci(f(2)), 10, nullptr);
            Colonna(31, Sci(f(4)), 10, nullptr);
            Colonna(41, Sci(f(5)), 10, nullptr);
        }
        FineRiga();
    }
    for (int i = primo; i <= ultimo; ++i) {
        Testo(std::to_string(i));
        Colonna(6, std::to_string(i), 10, nullptr);
        Colonna(16, std::to_string(i - primo + 1), 5, nullptr);
        Colonna(21, Sci(1), 10, nullptr);
        FineRiga();
    }
    // Nothing is pending here, so this writes an empty line after the group's lists.
    FineRiga();
}

// ---- *NODALOAD

void ScrittoreInputDrain::PreparaMatriceN(int codice) {
    // Leaves the nodal loads in Stato().MN, one column per load case, replacing what was there, so
    // a caller has to write its patterns before preparing the matrix again. Codes 0 and 7 take the
    // nodal loads alone; 5, 6 and 8 take the load matrix of an assembled system, which includes
    // the effect of imposed displacements.
    auto& s = Stato();
    const int nNodi = ListaNodi().Count();
    if (codice != 0 && codice != 5 && codice != 6 && codice != 7 && codice != 8) {
        MsgBox(QStringLiteral("Errore in PreparaMatriceN"), vbCritical);
        return;
    }
    // Three freedoms per node have to fit an int; the test comes before the product.
    if (nNodi > std::numeric_limits<int>::max() / 3) throw std::overflow_error("too many freedoms");
    s.nGdl = 3 * nNodi;
    // The full stiffness is never held.
    s.MK.Erase();
    if (codice == 0 || codice == 7) {
        s.MN.ReDim(1, s.nGdl, 1, s.nLoadCases);
        ListaNodi().MatNotiCarichiNodali(s.MN);
        return;
    }
    // The second load case of the run, the one whose column the caller reads afterwards.
    const int c2 = codice == 8 ? s.LoadCasesNLStat(2) : s.LoadCasesDinamica(2);
    // The stiffness is assembled (banded) only for what the imposed
    // displacements move into the loads.
    SistemaGlobale sistema;
    DimensionaSistema(sistema, s.nLoadCases);
    AssemblaSistema(sistema, AnalisiLineareStatica, codice != 8);
    s.MN = sistema.MN();
    // Row 3i is the moment of node i: in column c2 only the forces stay.
    for (int i = 1; i <= nNodi; ++i) s.MN(3 * i, c2) = 0;
}

void ScrittoreInputDrain::ScriviNodaLoad() {
    sezione_ = "*NODALOAD";
    const auto& s = Stato();
    switch (tipo_) {
    case AnalisiLineareStatica:
        PreparaMatriceN(0);
        ScriviPatternNodale(QStringLiteral("SLP1"), QStringLiteral("Static Load pattern"), s.iLoadCaseDrain);
        break;
    case AnalisiDinamicaLineare:
    case AnalisiDinamicaNonLineare:
        // Gravity needs the plain nodal loads, hence code 0 even in a dynamic run; ScriviForn
        // later prepares the matrix again for the force pattern.
        PreparaMatriceN(0);
        ScriviPatternNodale(QStringLiteral("DYGr"), QStringLiteral("Carichi Nodali Grav Dynamic"),
                            s.LoadCasesDinamica(1));
        break;
    case AnalisiPushOver:
        PreparaMatriceN(7);
        ScriviPatternNodale(QStringLiteral("POGr"), QStringLiteral("Carichi Nodali Grav PushOver"),
                            s.LoadCasesPushOver(1));
        // Both pushover patterns read the matrix prepared once above, each from the column of its
        // own load case.
        ScriviPatternNodale(QStringLiteral("POSi"), QStringLiteral("Carichi Sismici PushOver"),
                            s.LoadCasesPushOver(2));
        break;
    case AnalisiStaticaNonLineare:
        PreparaMatriceN(0);
        ScriviPatternNodale(QStringLiteral("NLGr"), QStringLiteral("Carichi Nodali Grav NonLinear"),
                            s.LoadCasesNLStat(1));
        // Checked before the call below, which uses this case as a column index.
        ControllaLoadCase(s.LoadCasesNLStat(2), false);
        // Replaces the matrix, so the gravity pattern has to be written already.
        PreparaMatriceN(8);
        ScriviPatternNodale(QStringLiteral("NLP1"), QStringLiteral("Non linear Load pattern"), s.LoadCasesNLStat(2));
        break;
    default:
        throw Errore(QStringLiteral("Tipo di analisi ") + QString::number(tipo_) + QStringLiteral(" non previsto."));
    }
}

// Writes one line for each node, loaded or not; case 0 gives zeros without touching the matrix.
// The name has to match the one the analysis section refers to, where it gets four columns.
void ScrittoreInputDrain::ScriviPatternNodale(const QString& nome, const QString& titolo, int c) {
    ControllaLoadCase(c, true);
    const auto& s = Stato();
    Riga(QStringLiteral("*NODALOAD"));
    Colonna(2, nome, 0, nullptr);
    Colonna(41, titolo, 0, nullptr);
    FineRiga();
    const int n = ListaNodi().Count();
    for (int i = 1; i <= n; ++i) {
        const double fx = c > 0 ? s.MN(3 * i - 2, c) : 0.0;
        const double fy = c > 0 ? s.MN(3 * i - 1, c) : 0.0;
        const double m = c > 0 ? s.MN(3 * i, c) : 0.0;
        Testo(QStringLiteral("S"));
        // Fx has only columns 2 to 10, one fewer than the other components, hence the shorter
        // form.
        Colonna(2, Carico(fx), 9, "Fx");
        Colonna(11, Sci(fy), 10, "Fy");
        Colonna(21, Sci(m), 10, "M");
        // Padded on the left, so the node number ends in column 40.
        Colonna(31, ADestra(std::to_string(i), 10), 10, "node");
        FineRiga();
    }
}

// ---- records

int ScrittoreInputDrain::ContaPuntiRecord() const {
    if (tipo_ != AnalisiDinamicaLineare && tipo_ != AnalisiDinamicaNonLineare) return 0;
    const QString nome = Stato().TipoInputDinamico == 0 ? QStringLiteral("DrainTmpAccn") : QStringLiteral("DrainTmpFrce");
    QFile f(PercorsoFileDrain(cartella_, nome));
    if (!f.open(QIODevice::ReadOnly)) throw Errore(QStringLiteral("File ") + f.fileName() + QStringLiteral(" non trovato."));
    long long righe = 0;
    // Kept across the blocks, so a line cut by the end of a block is counted once.
    bool aperta = false;
    char blocco[65536];
    for (qint64 n; (n = f.read(blocco, sizeof blocco)) > 0;)
        for (qint64 i = 0; i < n; ++i) {
            if (blocco[i] == '\n') {
                ++righe;
                aperta = false;
            } else aperta = true;
        }
    if (aperta) ++righe;
    if (righe > std::numeric_limits<int>::max()) throw Errore(QStringLiteral("Record troppo lungo."));
    return static_cast<int>(righe);
}

// Names a record, the file that holds it and the Fortran format of its lines, two numbers of 15
// columns each. The analysis section finds the record by nome, so ACC1 and FRC1 have to be the
// same in both places.
void ScrittoreInputDrain::ScriviRecord(const char* sezione, const char* nome, const char* file, const char* titolo) {
    sezione_ = sezione;
    Riga(QString::fromLatin1(sezione));
    Colonna(2, QString::fromLatin1(nome), 4, nullptr);
    Colonna(6, QString::fromLatin1(file), 15, nullptr);
    Colonna(21, QStringLiteral("(2f15.0)"), 20, nullptr);
    Colonna(41, QString::fromLatin1(titolo), 0, nullptr);
    FineRiga();
    // Column 6 comes next, so a record of more than 99999 points is refused as a field too wide.
    Testo(std::to_string(ContaPuntiRecord()));
    Colonna(6, QStringLiteral("1"), 9, nullptr);
    Colonna(15, QStringLiteral("1"), 5, nullptr);
    Colonna(20, QStringLiteral("0"), 21, nullptr);
    Colonna(41, Sci(NumeroDaTesto(controlli_.txtTimeX)), 10, "txtTimeX");
    Colonna(51, Sci(0), 10, nullptr);
    FineRiga();
}

void ScrittoreInputDrain::ScriviAccnRec() {
    if (tipo_ != AnalisiDinamicaLineare && tipo_ != AnalisiDinamicaNonLineare) return;
    // An input type of 0 writes the acceleration record here and 1 the force record in
    // ScriviForcRec, so a run gets at most one of them.
    if (Stato().TipoInputDinamico != 0) return;
    ScriviRecord("*ACCNREC", "ACC1", "DrainTmpAccn", "Accelerogramma");
}

void ScrittoreInputDrain::ScriviForcRec() {
    if (tipo_ != AnalisiDinamicaLineare && tipo_ != AnalisiDinamicaNonLineare) return;
    if (Stato().TipoInputDinamico != 1) return;
    ScriviRecord("*FORCREC", "FRC1", "DrainTmpFrce", "Forzante Dinamica");
}

// ---- *PARAMETERS

void ScrittoreInputDrain::ScriviParameters() {
    sezione_ = "*PARAMETERS";
    const auto& s = Stato();
    Riga(QStringLiteral("*PARAMETERS"));
    Testo(QStringLiteral("OS"));
    for (int c : {6, 11, 16, 21, 26}) Colonna(c, QStringLiteral("0"), 1, nullptr);
    FineRiga();
    Testo(QStringLiteral("OD"));
    for (int c : {6, 11, 21, 26, 36, 41, 51, 56, 66, 71}) Colonna(c, QStringLiteral("0"), 1, nullptr);
    FineRiga();
    Testo(QStringLiteral("OU"));
    switch (tipo_) {
    case AnalisiDinamicaLineare:
    case AnalisiDinamicaNonLineare:
        Colonna(6, QStringLiteral("1"), 5, nullptr);
        // The step interval is cut to a whole number, 2.7 going out as " 2 " from column 11; an
        // interval in time goes to column 16 instead.
        if (s.OutputPerPassi) Colonna(11, ConSegno(static_cast<long long>(std::trunc(s.IntervalloPassiOut))), 0, nullptr);
        else Colonna(16, Sci(s.IntervalloTempoOut), 10, "output interval");
        break;
    case AnalisiPushOver:
        Colonna(6, QStringLiteral("-1"), 0, nullptr);
        break;
    case AnalisiStaticaNonLineare:
        // An interval of 1 goes out as -1, the value pushover uses as well; others keep their own,
        // 5 as " 5 ".
        Colonna(6, ConSegno(s.IntervalloOutNLStat == 1 ? -1 : s.IntervalloOutNLStat), 0, nullptr);
        break;
    default:
        break;
    }
    FineRiga();
    Testo(QStringLiteral("DC"));
    Colonna(5, QStringLiteral("1"), 5, nullptr);
    Colonna(10, QStringLiteral("1"), 5, nullptr);
    Colonna(15, QStringLiteral("1"), 0, nullptr);
    FineRiga();
}

// ---- analyses

void ScrittoreInputDrain::ScriviAnalisiDrain() {
    // Each supported type begins with a gravity analysis; a linear static run ends there, the
    // others add their own analysis after it. The pattern names have to be those written by
    // ScriviNodaLoad.
    const auto& s = Stato();
    switch (tipo_) {
    case AnalisiLineareStatica:
        ScriviGrav(QStringLiteral("Analisi Statica Gravitazionale"), QStringLiteral("SLP1"), s.iLoadCaseDrain);
        break;
    case AnalisiDinamicaLineare:
    case AnalisiDinamicaNonLineare:
        ScriviGrav(QStringLiteral("Analisi Gravitaz Dynamic"), QStringLiteral("DYGr"), s.LoadCasesDinamica(1));
        if (s.TipoInputDinamico == 0) {
            sezione_ = "*ACCN";
            Testo(QStringLiteral("*ACCN"));
            Colonna(41, QStringLiteral("New Ground Acceleration Analysis"), 0, nullptr);
            FineRiga();
            Colonna(1, Sci(s.TempoTotaleDin), 10, "total time");
            Colonna(11, QStringLiteral("99999"), 9, nullptr);
            Colonna(20, QStringLiteral("1"), 1, nullptr);
            Colonna(21, Sci(s.PassoIntegrazioneDin), 10, "time step");
            FineRiga();
            // The text field only decides whether the direction is written; the factor on the line
            // comes from DirezioneDinX. The test is made in single precision, so a number too
            // small for a float counts as zero.
            if (static_cast<float>(NumeroDaTesto(controlli_.txtAccX)) != 0) {
                Testo(QStringLiteral("1"));
                Colonna(7, QStringLiteral("ACC1"), 4, nullptr);
                Colonna(11, Sci(NumeroDaTesto(s.DirezioneDinX)), 10, "X");
                FineRiga();
            }
            if (static_cast<float>(NumeroDaTesto(controlli_.txtAccY)) != 0) {
                Testo(QStringLiteral("2"));
                Colonna(7, QStringLiteral("ACC1"), 4, nullptr);
                Colonna(11, Sci(NumeroDaTesto(s.DirezioneDinY)), 10, "Y");
                FineRiga();
            }
        } else {
            ScriviForn();
        }
        break;
    case AnalisiPushOver:
        ScriviGrav(QStringLiteral("Analisi Gravitaz PushOver"), QStringLiteral("POGr"), s.LoadCasesPushOver(1));
        // Pushover passes control 0 and direction 1, so it follows a displacement along the first
        // direction, with no inertia line.
        ScriviStat(QStringLiteral("Analisi Statica PushOver"), QStringLiteral("POSi"), false, 0,
                   s.NodoControlloPushOver, 1, s.PassoSpostPushOver, s.SpostTotalePushOver, 0, 0,
                   s.LoadCasesPushOver(2));
        break;
    case AnalisiStaticaNonLineare:
        ScriviGrav(QStringLiteral("Analisi Statica Gravitaz NonLinear"), QStringLiteral("NLGr"), s.LoadCasesNLStat(1));
        // DirezioneNLStat counts from 0 and the solver's directions from 1, hence the + 1.
        ScriviStat(QStringLiteral("Analisi Statica"), QStringLiteral("NLP1"), true, s.TipoControlloNLStat,
                   s.NodoControlloNLStat, s.DirezioneNLStat + 1, s.PassoSpostNLStat, s.SpostTotaleNLStat,
                   s.PassoCaricoNLStat, s.CaricoTotaleNLStat, s.LoadCasesNLStat(2));
        break;
    default:
        break;
    }
}

void ScrittoreInputDrain::ScriviGrav(const QString& titolo, const QString& pattern, int c) {
    sezione_ = "*GRAV";
    ControllaLoadCase(c, true);
    const auto& s = Stato();
    Testo(QStringLiteral("*GRAV"));
    Colonna(41, titolo, 0, nullptr);
    FineRiga();
    // One line for each pattern ScriviElemLoad wrote, n1 up to the last; that section has to come
    // first, as it sets maxElementiGruppo_.
    const int nPattern = maxElementiGruppo_ / ElementiPerBlocco + 1;
    for (int i = 1; i <= nPattern; ++i) {
        Testo(QStringLiteral("E"));
        Colonna(7, QStringLiteral("n") + QString::number(i), 4, "pattern");
        Colonna(11, Corto(1), 5, nullptr);
        FineRiga();
    }
    Testo(QStringLiteral("N"));
    Colonna(7, pattern, 4, nullptr);
    Colonna(11, Corto(1), 5, nullptr);
    FineRiga();
    Testo(QStringLiteral("I"));
    // Without a load case the accelerations are 0, and column 0 of the table is never asked for.
    Colonna(11, Sci(c > 0 ? s.AccLoadCases(c, 1) : 0.0), 10, "acceleration X");
    Colonna(21, Sci(c > 0 ? s.AccLoadCases(c, 2) : 0.0), 10, "acceleration Y");
    FineRiga();
}

// Adds a static analysis driven by a load when controllo is 1 and by the displacement of a node
// otherwise; the step and total of the other kind are ignored. The load case c is used only when
// inerzia is true.
void ScrittoreInputDrain::ScriviStat(const QString& titolo, const QString& pattern, bool inerzia, int controllo,
                                     int nodo, int direzione, double passoSpost, double spostTotale,
                                     double passoCarico, double caricoTotale, int c) {
    sezione_ = "*STAT";
    const auto& s = Stato();
    Testo(QStringLiteral("*STAT"));
    Colonna(41, titolo, 0, nullptr);
    FineRiga();
    Testo(QStringLiteral("N"));
    Colonna(7, pattern, 4, nullptr);
    Colonna(11, Sci(1), 10, nullptr);
    FineRiga();
    if (inerzia) {
        // The case indexes AccLoadCases just below, so 0 is refused here.
        ControllaLoadCase(c, false);
        Testo(QStringLiteral("I"));
        Colonna(11, Sci(s.AccLoadCases(c, 1)), 10, "acceleration X");
        Colonna(21, Sci(s.AccLoadCases(c, 2)), 10, "acceleration Y");
        FineRiga();
    }
    if (controllo == 1) {
        Testo(QStringLiteral("L"));
        Colonna(2, Carico(passoCarico), 9, "load step");
        Colonna(11, Carico(caricoTotale), 9, "total load");
        Colonna(25, QString(), 0, nullptr);
        FineRiga();
    } else {
        Testo(QStringLiteral("D"));
        // A negative step moves the node to the second field.
        if (passoSpost >= 0) {
            Colonna(2, std::to_string(nodo), 9, "control node");
            Colonna(11, QString(), 0, nullptr);
        } else {
            // This field spans columns 11 to 24 and leaves 2 to 10 blank; the direction stands in
            // column 25 in both cases.
            Colonna(11, std::to_string(nodo), 14, "control node");
        }
        Colonna(25, std::to_string(direzione), 1, nullptr);
        Colonna(26, Sci(passoSpost), 10, "displacement step");
        Colonna(36, Sci(spostTotale), 10, "total displacement");
        FineRiga();
    }
}

void ScrittoreInputDrain::ScriviForn() {
    sezione_ = "*FORN";
    const auto& s = Stato();
    Testo(QStringLiteral("*FORN"));
    Colonna(41, QStringLiteral("New Dynamic Force Analysis"), 0, nullptr);
    FineRiga();
    Colonna(1, Sci(NumeroDaTesto(controlli_.txtTot)), 10, "txtTot");
    Colonna(11, QStringLiteral("10000"), 9, nullptr);
    Colonna(20, QStringLiteral("1"), 1, nullptr);
    Colonna(21, Sci(NumeroDaTesto(controlli_.txtTimeX)), 10, "txtTimeX");
    FineRiga();
    Testo(QStringLiteral("R"));
    // The name given to the record by ScriviForcRec.
    Colonna(7, QStringLiteral("FRC1"), 4, nullptr);
    Colonna(11, Sci(1), 10, nullptr);
    Colonna(21, Sci(1), 10, nullptr);
    Colonna(31, Sci(0), 10, nullptr);
    FineRiga();
    // The case has to exist before PreparaMatriceN clears the moments in its column and the loop
    // below reads it.
    const int c = ControllaLoadCase(s.LoadCasesDinamica(2), false);
    PreparaMatriceN(tipo_);
    const int n = ListaNodi().Count();
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= 3; ++j) {
            // Direction 1 of node 2 is row 3 * 1 + 1 = 4.
            const double v = s.MN(3 * (i - 1) + j, c);
            // Only loaded directions get a line; a node without loads does not appear.
            if (v == 0) continue;
            Testo(QStringLiteral("D"));
            Colonna(4, QStringLiteral("1"), 6, nullptr);
            Colonna(10, std::to_string(j), 1, nullptr);
            Colonna(11, Sci(v), 10, "force");
            Colonna(21, std::to_string(i), 0, nullptr);
            FineRiga();
        }
}

} // namespace brumak
