/*
 * Reads numbers typed with regional separators and checks that the chosen separators work. The
 * separators are one shared state, set directly or from a locale, and must be in place before
 * NumeroDaTesto is called. That function turns the text into a form with a decimal point and
 * passes it to NumeroIniziale, which converts the longest numeric start and ignores what follows.
 * The checks use the same path to read back a sample number.
 */
#include "common/NumeriRegionali.h"

#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace brumak {

SeparatoriRegionali& Separatori() {
    static SeparatoriRegionali s;
    return s;
}

// Stores both characters as given, with no comparison between them and no message, unlike
// ControllaSeparatori.
void ImpostaSeparatori(QChar decimale, QChar migliaia) {
    Separatori().CarattereDecimale = decimale;
    Separatori().CarattereMigliaia = migliaia;
}

namespace {

const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

QString TraVirgolette(QChar c) { return QStringLiteral("\"") + c + QStringLiteral("\""); }

// The power of ten of the first significant digit of digits, an optional
// point, digits and an optional exponent "e" with its sign; the exponent
// saturates, which keeps the sign of the result.
long long Grandezza(const std::string& numero) {
    const auto e = numero.find('e');
    const std::string mantissa = numero.substr(0, e);
    long long esponente = 0;
    if (e != std::string::npos) {
        std::size_t j = e + 1;
        const bool meno = j < numero.size() && numero[j] == '-';
        if (j < numero.size() && (numero[j] == '+' || numero[j] == '-')) ++j;
        // Capped at every digit, so a very long exponent cannot overflow the integer.
        for (; j < numero.size(); ++j) esponente = std::min(esponente * 10 + (numero[j] - '0'), 1000000000LL);
        if (meno) esponente = -esponente;
    }
    // Without a point, find gives npos and the minimum puts the point just after the last digit.
    const auto punto = std::min(mantissa.find('.'), mantissa.size());
    const auto prima = mantissa.find_first_of("123456789");
    if (prima == std::string::npos) return -1; // zero: never beyond
    // "1234" has its point at 4 and first digit at 0, giving 3; "0.005" has them at 1 and 4,
    // giving -3.
    const long long posizione = prima < punto ? static_cast<long long>(punto - prima) - 1
                                              : -static_cast<long long>(prima - punto);
    return posizione + esponente;
}

bool Cifra(QChar c, int base, int& valore) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') valore = u - u'0';
    else if (u >= u'a' && u <= u'f') valore = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F') valore = u - u'A' + 10;
    else return false;
    // The base is checked last: '8' in base 8 sets valore to 8 but returns false, which ends the
    // caller's loop.
    return valore < base;
}

} // namespace

double NumeroIniziale(const QString& testo, bool* oltre) {
    // Cleared before any return, so only a decimal number too large for a double leaves it true.
    if (oltre) *oltre = false;
    QString t;
    t.reserve(testo.size());
    // Blanks go even from between digits, so "1 234" reads as 1234.
    for (QChar c : testo)
        if (c != u' ' && c != u'\t' && c != u'\n') t += c;

    const int n = static_cast<int>(t.size());
    int i = 0;
    // "&H1F" gives 31 and "&O17" gives 15, stopping at the first character that is not a digit of
    // the base. With another letter after the & the decimal reading below finds no digit and gives
    // 0.
    if (n >= 2 && t[0] == u'&') {
        const QChar b = t[1].toUpper();
        const int base = b == u'H' ? 16 : b == u'O' ? 8 : 0;
        if (base) {
            double v = 0;
            int cifra = 0;
            for (i = 2; i < n && Cifra(t[i], base, cifra); ++i) v = v * base + cifra;
            return std::isfinite(v) ? v : 0.0;
        }
    }

    std::string s;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-') s += '-';
        ++i;
    }
    bool cifre = false;
    // isDigit also accepts digits of other scripts; the test below 128 keeps the cast to char to
    // ASCII.
    for (; i < n && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        s += static_cast<char>(t[i].unicode());
        cifre = true;
    }
    if (i < n && t[i] == u'.') {
        s += '.';
        for (++i; i < n && t[i].unicode() >= u'0' && t[i].unicode() <= u'9'; ++i) {
            s += static_cast<char>(t[i].unicode());
            cifre = true;
        }
    }
    if (!cifre) return 0.0;
    // D is accepted as an exponent letter like E and is written as "e", the form from_chars reads:
    // "1.5D3" gives 1500.
    if (i < n && QStringLiteral("EeDd").contains(t[i])) {
        std::string esp = "e";
        int j = i + 1;
        if (j < n && (t[j] == u'+' || t[j] == u'-')) esp += static_cast<char>(t[j++].unicode());
        bool cifreEsp = false;
        for (; j < n && t[j].unicode() >= u'0' && t[j].unicode() <= u'9'; ++j) {
            esp += static_cast<char>(t[j].unicode());
            cifreEsp = true;
        }
        // An exponent without digits is dropped whole, so "2e+" reads as 2.
        if (cifreEsp) s += esp;
    }
    double v = 0;
    const char* inizio = s.data();
    if (*inizio == '-') ++inizio;  // from_chars reads the minus itself, but not "-.5"
    std::string corpo(inizio);
    if (!corpo.empty() && corpo[0] == '.') corpo.insert(corpo.begin(), '0');
    // from_chars takes a point whatever the locale, which is why the text is brought to that form
    // first.
    const auto r = std::from_chars(corpo.data(), corpo.data() + corpo.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond a double or below its smallest step: the place of the first
        // significant digit plus the exponent tells which.
        if (oltre) *oltre = Grandezza(corpo) > 0;
        return 0.0;
    }
    if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;
    // The minus was left out of corpo, so it is put back here.
    return s[0] == '-' ? -v : v;
}


void ControllaImpostazioniInternazionali(bool silenzioso, QChar* decimale, const QLocale& locale) {
    const QString t12 = locale.toString(1.2);
    // The decimal character is read off the formatted text: "1,2" has it in second place.
    const QChar dec = t12.size() >= 2 ? t12[1] : QChar(u'.');
    if (decimale) *decimale = dec;
    const QString gruppo = locale.groupSeparator();
    ControllaSeparatori(dec, gruppo.isEmpty() ? QChar() : gruppo[0], silenzioso);
}

void ControllaSeparatori(QChar dec, QChar mig, bool silenzioso) {
    Separatori().TastoDecimaleKeypad = false;
    // A grouping character equal to the decimal one could not be told apart
    // from it: treated as none.
    if (mig == dec) mig = QChar();
    Separatori().CarattereDecimale = dec;
    Separatori().CarattereMigliaia = mig;

    // Reported even when silenzioso is true; the read-back test is then skipped, with the
    // separators already stored.
    if (mig.isNull()) {
        MsgBox(QStringLiteral("Errore nelle impostazioni internazionali del pannello di controllo.") + CR +
                   QStringLiteral("Il separatore decimale è stato impostato come ") + TraVirgolette(dec) + CR +
                   QStringLiteral("E' stato impostato lo stesso carattere per il simbolo raggruppamento cifre.") +
                   CR + QStringLiteral("Cambiare il simbolo raggruppamento cifre e riavviare il programma."),
               vbCritical, QStringLiteral("ERRORE"));
        return;
    }

    const double prova = 1234567.8;
    // Exact equality is meant: the sample has one decimal, and reading its text correctly gives
    // the same nearest double as the literal. The separators must be stored before this, since
    // NumeroDaTesto uses them.
    if (NumeroDaTesto(FormatoPattern(prova, QStringLiteral("#,#.#"))) != prova) {
        MsgBox(QStringLiteral("Errore sconosciuto nelle impostazioni internazionali del pannello di controllo.") +
                   CR + QStringLiteral("Provare a cambiare i simboli del separatore decimale") + CR +
                   QStringLiteral("e del raggruppamento cifre e riavviare il programma."),
               vbCritical, QStringLiteral("ERRORE"));
    }

    // Advice only, and the one message that silenzioso holds back.
    if (mig == u',' && dec == u'.' && !silenzioso) {
        MsgBox(QStringLiteral("E' impostato come separatore decimale ") + TraVirgolette(dec) +
                   QStringLiteral(" e come separatore delle migliaia ") + TraVirgolette(mig) + CRLF +
                   QStringLiteral("Se la lingua è Italiano è meglio usare la  ") + TraVirgolette(u',') +
                   QStringLiteral(" come separatore decimale.") + CRLF +
                   QStringLiteral("Il programma funzionerà comunque correttamente se si usa ") +
                   QStringLiteral("come separatore delle migliaia lo spazio,") + CRLF +
                   QStringLiteral("impostazione consigliata perchè elimina qualunque ambiguità.") + CRLF +
                   QStringLiteral("Il tastierino numerico inserisce il separatore decimale scelto nelle "
                                  "impostazioni internazionali."),
               vbExclamation, QStringLiteral("ATTENZIONE "));
    }
}

double NumeroDaTesto(const QString& testo) {
    QString t = testo;
    const QChar mig = CarattereMigliaia();
    // Grouping characters must go before the decimal one becomes a point. With '.' for thousands
    // and ',' for decimals, "1.234,5" becomes "1234,5" and then "1234.5"; in the other order the
    // new point would be removed too.
    if (!mig.isNull()) t.remove(mig);
    const QChar dec = CarattereDecimale();
    const int pos = t.indexOf(dec);
    // Only the first decimal character is changed, so with ',' the text "1,2,3" becomes "1.2,3"
    // and reads as 1.2.
    if (pos >= 0) t[pos] = u'.';
    return NumeroIniziale(t);
}

// Positions count from 1: position 2 of "abc" gives "ac". A position outside the text returns it
// unchanged.
QString CancellaCarattere(const QString& testo, int posizione) {
    if (posizione <= 0 || posizione > testo.size()) return testo;
    QString r = testo;
    r.remove(posizione - 1, 1);
    return r;
}

QString SostituisceCarattere(const QString& testo, int posizione, QChar carattere) {
    QString r = testo;
    if (posizione >= 1 && posizione <= r.size()) r[posizione - 1] = carattere;
    return r;
}

// Replaces every comma whatever the regional separators are, so "1,234.5" becomes "1.234.5".
QString VirgolaInPunto(const QString& testo) {
    QString r = testo;
    r.replace(u',', u'.');
    return r;
}

} // namespace brumak
