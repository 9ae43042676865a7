/*
 * Turns numbers into display and file text by building a small format pattern and letting
 * FormatoPattern carry it out. A pattern is parsed into a Schema, then the value becomes a string
 * of decimal digits that is rounded, split and trimmed as text in either the fixed or the
 * scientific writer. The formatters for significant digits, columns and listings differ mainly in
 * how they choose the pattern and what they do with the sign column and trailing zeros. Texts for
 * 32-bit values take a separate path through std::to_chars. The set of width messages already
 * shown is the one state kept between calls.
 */
#include "common/FormatoNumeri.h"

#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"

#include <QSet>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace brumak {

namespace {

// The parts of a format pattern.
struct Schema {
    QString prefisso;        // literal characters before the digits (a blank)
    bool raggruppa = false;  // "," in the integer part
    int minIntere = 0;       // "0" placeholders of the integer part
    // Kept apart from the decimal counts because "#,##0." has a point and no decimals, and must
    // still end in the decimal character.
    bool punto = false;      // the pattern has a decimal character
    int decObbligati = 0;    // "0" after the point
    int decOpzionali = 0;    // "#" after the point
    bool scientifico = false;
    bool segnoEsponenteSempre = false;  // "E+" rather than "E-"
    // A minimum, not a limit: with "E+00" an exponent of 7 is written 07, and 100 keeps its three
    // digits.
    int cifreEsponente = 0;
};

// Reads the pattern in one pass from left to right: prefix, integer part, decimals, exponent. Each
// stage stops at the first character it does not know, and whatever follows the last stage is
// ignored.
Schema LeggiSchema(const QString& p) {
    Schema s;
    int i = 0;
    const int n = p.size();
    while (i < n && !QStringLiteral("#0,.").contains(p[i])) s.prefisso += p[i++];
    for (; i < n && QStringLiteral("#0,").contains(p[i]); ++i) {
        if (p[i] == u',') s.raggruppa = true;
        else if (p[i] == u'0') ++s.minIntere;
    }
    if (i < n && p[i] == u'.') {
        s.punto = true;
        for (++i; i < n && (p[i] == u'0' || p[i] == u'#'); ++i) {
            if (p[i] == u'0') ++s.decObbligati;
            else ++s.decOpzionali;
        }
    }
    if (i < n && (p[i] == u'E' || p[i] == u'e')) {
        s.scientifico = true;
        ++i;
        // Tests the sign and steps over it in the same expression, so the loop below starts on the
        // exponent zeros.
        if (i < n && (p[i] == u'+' || p[i] == u'-')) s.segnoEsponenteSempre = p[i++] == u'+';
        for (; i < n && p[i] == u'0'; ++i) ++s.cifreEsponente;
    }
    return s;
}

// The 15 significant digits of a > 0 and its decimal exponent: a ~ d0.d1d2... x 10^e.
void Cifre15(double a, std::string& cifre, int& esponente) {
    char buf[40];
    // One digit before the point and 14 after it make the 15 digits. The value must be finite,
    // since "inf" or "nan" would leave no digits for the callers to index.
    std::snprintf(buf, sizeof buf, "%.14e", a);
    cifre.clear();
    const char* c = buf;
    for (; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') cifre += *c;
    esponente = *c == 'e' ? std::atoi(c + 1) : 0;
}

// Adds one unit to the last digit of a decimal digit string.
void Incrementa(std::string& s) {
    int i = static_cast<int>(s.size()) - 1;
    for (; i >= 0; --i) {
        if (s[static_cast<std::size_t>(i)] == '9') {
            s[static_cast<std::size_t>(i)] = '0';
        } else {
            ++s[static_cast<std::size_t>(i)];
            return;
        }
    }
    s.insert(s.begin(), '1');
}

// a >= 0 times 10^decimali, rounded half away from zero, as a digit string.
std::string InteroScalato(double a, int decimali) {
    if (a == 0) return "0";
    std::string d;
    int e = 0;
    Cifre15(a, d, e);
    const int scala = e - 14 + decimali;  // a * 10^decimali = d * 10^scala
    if (scala >= 0) {
        d.append(static_cast<std::size_t>(scala), '0');
        return d;
    }
    // Number of leading digits that survive. For 1.0005 with 3 decimals, e = 0 gives scala = -11
    // and tieni = 4: "1000" is kept, the next digit is 5, and the result is "1001".
    const int tieni = 15 + scala;
    // Below zero the value is under a tenth of the last unit kept, so it cannot round up. At
    // exactly zero it still can: 0.5 without decimals starts from "0", sees the digit 5 and gives
    // "1".
    if (tieni < 0) return "0";
    std::string s = tieni > 0 ? d.substr(0, static_cast<std::size_t>(tieni)) : std::string(1, '0');
    if (d[static_cast<std::size_t>(tieni)] >= '5') Incrementa(s);
    return s;
}

QString Raggruppa(const QString& intere, QChar migliaia) {
    if (migliaia.isNull()) return intere;
    QString r;
    const int n = intere.size();
    for (int i = 0; i < n; ++i) {
        // Counts the digits still to come, so groups are formed from the right: with six digits
        // the separator goes in before index 3, as in 123,456.
        if (i > 0 && (n - i) % 3 == 0) r += migliaia;
        r += intere[i];
    }
    return r;
}

QString Segno(bool negativo, const Schema& s, const QString& corpo) {
    if (!negativo) return s.prefisso + corpo;
    QString pre = s.prefisso;
    // The minus takes the place of one blank, so positive and negative texts keep the same width.
    if (pre.startsWith(u' ')) pre.remove(0, 1);
    return QStringLiteral("-") + pre + corpo;
}

QString FormattaFisso(double v, const Schema& s) {
    const double a = std::fabs(v);
    const int decimali = s.decObbligati + s.decOpzionali;
    std::string cifre = InteroScalato(a, decimali);
    // Pads on the left so that at least one integer digit remains after the split. 0.05 with 3
    // decimals arrives as "50", becomes "0050" and splits into "0" and "050".
    if (static_cast<int>(cifre.size()) < decimali + 1)
        cifre.insert(0, static_cast<std::size_t>(decimali + 1) - cifre.size(), '0');
    QString intere = QString::fromStdString(cifre.substr(0, cifre.size() - static_cast<std::size_t>(decimali)));
    QString frazione = QString::fromStdString(cifre.substr(cifre.size() - static_cast<std::size_t>(decimali)));
    // Judged on the rounded digits, not on v, so that -0.0004 with 3 decimals comes out as 0.000
    // without a minus.
    const bool zero = cifre.find_first_not_of('0') == std::string::npos;
    while (frazione.size() > s.decObbligati && frazione.endsWith(u'0')) frazione.chop(1);

    while (intere.size() > 1 && intere.startsWith(u'0')) intere.remove(0, 1);
    if (intere == QStringLiteral("0") && s.minIntere == 0) intere.clear();
    while (intere.size() < s.minIntere) intere.prepend(u'0');
    // Grouping comes after the zero stripping and padding, which work on plain digits and would be
    // upset by separators.
    if (s.raggruppa) intere = Raggruppa(intere, CarattereMigliaia());

    QString corpo = intere;
    // A bare "." ends the text with the decimal character; optional decimals
    // that all vanish take the character away with them.
    if (s.punto && (s.decOpzionali == 0 || !frazione.isEmpty()))
        corpo += CarattereDecimale() + frazione;
    return Segno(v < 0 && !zero, s, corpo);
}

// Writes exactly one digit before the decimal character, whatever the integer placeholders say;
// grouping is not applied here.
QString FormattaScientifico(double v, const Schema& s) {
    const double a = std::fabs(v);
    const int decimali = s.decObbligati + s.decOpzionali;
    std::string mantissa;
    int e = 0;
    if (a == 0) {
        mantissa.assign(static_cast<std::size_t>(decimali + 1), '0');
    } else {
        std::string d;
        Cifre15(a, d, e);
        // Only 15 digits are available, so a longer mantissa is filled with zeros further down.
        const int tieni = std::min(decimali + 1, 15);
        mantissa = d.substr(0, static_cast<std::size_t>(tieni));
        if (tieni < 15 && d[static_cast<std::size_t>(tieni)] >= '5') Incrementa(mantissa);
        // With 2 decimals 9.996 keeps "999", rounds to "1000", then drops the last zero and raises
        // the exponent, giving 1.00E+01.
        if (static_cast<int>(mantissa.size()) > tieni) {  // 9.99.. rounded up to 10.0..
            mantissa.pop_back();
            ++e;
        }
        mantissa.append(static_cast<std::size_t>(decimali + 1 - tieni), '0');
    }
    QString intera = QString(QChar(mantissa[0]));
    QString frazione = QString::fromStdString(mantissa.substr(1));
    while (frazione.size() > s.decObbligati && frazione.endsWith(u'0')) frazione.chop(1);
    QString corpo = intera;
    if (s.punto && (s.decOpzionali == 0 || !frazione.isEmpty())) corpo += CarattereDecimale() + frazione;
    QString esp = QString::number(std::abs(e));
    while (esp.size() < s.cifreEsponente) esp.prepend(u'0');
    corpo += QStringLiteral("E");
    if (e < 0) corpo += u'-';
    else if (s.segnoEsponenteSempre) corpo += u'+';
    corpo += esp;
    return Segno(v < 0 && a != 0, s, corpo);
}

// One set shared by AvvisoUnaVolta, which fills it, and AzzeraAvvisiFormato, which empties it. It
// is created on first use.
QSet<QString>& AvvisiMostrati() {
    static QSet<QString> mostrati;
    return mostrati;
}

// A width message of the formatters, once per run.
void AvvisoUnaVolta(const QString& testo) {
    if (AvvisiMostrati().contains(testo)) return;
    // Recorded before the box is shown, so a formatter that runs while the box is open would find
    // the message already there. The key is the full text, so a different minimum width counts as
    // a new message.
    AvvisiMostrati().insert(testo);
    MsgBox(testo, vbOKOnly);
}

// A count of zero or less gives an empty text, which lets callers pass a difference such as cifre
// - k unchecked.
QString Zeri(int n) { return QString(std::max(0, n), u'0'); }

// Steps 1 and 2 shared by FormatoNumeroCifre and FormatoNumeroTesto: the
// regional text of |v|, its digit count c and its integer digits d.
void ContaCifre(double v, QString& s, int& c, int& d) {
    const double a = std::fabs(v);
    s = TestoRegionale(a);
    const int pos = s.indexOf(CarattereDecimale());
    if (pos >= 0) {
        if (a >= 1) {
            c = static_cast<int>(s.size()) - 1;
            d = pos;
        } else {
            // Takes off the leading "0" and the decimal character; zeros after it still count, so
            // 0.075 gives c = 3 and d = 0.
            c = static_cast<int>(s.size()) - 2;
            d = 0;
        }
    } else {
        c = d = static_cast<int>(s.size());
    }
}

} // namespace

QString FormatoPattern(double v, const QString& pattern) {
    // Non-finite values leave here, before the pattern is read, because the digit routines below
    // need a finite number.
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    const Schema s = LeggiSchema(pattern);
    return s.scientifico ? FormattaScientifico(v, s) : FormattaFisso(v, s);
}

QString TestoRegionale(double v) {
    if (!std::isfinite(v)) return FormatoPattern(v, QStringLiteral("0"));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    QString t = QString::fromLatin1(buf);
    const int e = t.indexOf(u'E');
    if (e >= 0) {
        // "1.5E-05" like the old runtime: sign always, at least two digits.
        QString esp = t.mid(e + 1);
        const QChar segno = esp.startsWith(u'-') ? u'-' : u'+';
        if (esp.startsWith(u'-') || esp.startsWith(u'+')) esp.remove(0, 1);
        while (esp.size() > 2 && esp.startsWith(u'0')) esp.remove(0, 1);
        while (esp.size() < 2) esp.prepend(u'0');
        t = t.left(e) + u'E' + segno + esp;
    }
    t.replace(u'.', CarattereDecimale());
    return t;
}

QString SeparatoreDecimale() { return QString(CarattereDecimale()); }

QString FormatoNumero(double v) {
    // A fraction too small for eight decimals still selects the longer pattern, but its optional
    // decimals all vanish, so 5.000000001 shows as 5.
    const bool frazionario = std::isfinite(v) && v != std::trunc(v);
    return FormatoPattern(v, frazionario ? QStringLiteral("#,##0.########") : QStringLiteral("#,##0"));
}

QString FormatoCifreSignificative(int cifre, double v, QString* pattern) {
    if (!std::isfinite(v)) {  // a failed solve must still be shown, not crash the grid
        if (pattern) pattern->clear();
        return (v < 0 ? QString() : QStringLiteral(" ")) + FormatoPattern(v, QString());
    }
    const double a = std::fabs(v);
    // The lower bound keeps log10 away from zero, whose result of minus infinity could not be
    // converted to int.
    const double lg = a < 1e-20 ? -20.0 : std::log10(a);
    // k is the number of integer digits, or zero and below for smaller values: 123.4 gives 3, 0.05
    // gives -1. The small addend keeps a power of ten from falling into the decade below when its
    // logarithm comes out slightly short.
    const int k = static_cast<int>(std::floor(lg + 0.000001)) + 1;
    if (k <= -19) {
        if (pattern) pattern->clear();
        return QStringLiteral(" 0");
    }
    QString p = QStringLiteral("#,##0");
    // With 4 digits, 123.4 gets 4 - 3 = 1 decimal, and 0.05 gets 4 + 1 = 5, written 0.05000.
    if (a <= 1 || k < cifre) p = QStringLiteral("#,##0.") + Zeri(cifre - k);
    QString t = FormatoPattern(v, p);
    if (v >= 0) t.prepend(u' ');
    if (pattern) *pattern = p;
    return t;
}

QString FormatoNumeroLarghezza(int cifre, int larghezza, double v, QString* pattern) {
    QString q = FormatoCifreSignificative(cifre, v, pattern);
    if (q.size() <= larghezza) return q;
    // cifre + 6 is the room for the sign column, the digits, the decimal character and "E+00". The
    // scientific text is returned whole even if it is wider than the field.
    if (larghezza < cifre + 6) AvvisoUnaVolta(QStringLiteral("n. caratteri minimo = %1").arg(cifre + 6));
    const QString p = QStringLiteral(" 0.") + Zeri(cifre - 1) + QStringLiteral("E+00");
    if (pattern) *pattern = p;
    return FormatoPattern(v, p);
}

QString FormatoNumeroColonna(int cifre, int larghezza, double v, bool togliSpazio) {
    QString s = FormatoNumeroLarghezza(cifre, larghezza, v);
    // Without a decimal character the ending zeros belong to the integer part, and removing them
    // would turn 1,200 into another number.
    if (s.contains(SeparatoreDecimale())) {
        bool tolto = false;
        int pos = 0;
        // Works on the mantissa, so " 1.200E+07" becomes " 1.2E+07". The loop cannot pass the
        // decimal character, since that is not a zero.
        while (UltimaCifraZero(s, pos)) {
            s.remove(pos - 1, 1);
            tolto = true;
        }
        if (tolto) {
            // pos is where the last removed zero stood; look at the character before it.
            const int prima = pos - 1;
            // For " 2.000" the last zero removed stood at position 4, so prima is 3 and the
            // decimal character there goes too, leaving " 2".
            if (prima >= 1 && prima <= s.size() && s[prima - 1] == CarattereDecimale()) s.remove(prima - 1, 1);
        }
    }
    // Zero is not positive, so it keeps its blank.
    if (togliSpazio && v > 0) s.remove(0, 1);
    return s;
}

bool UltimaCifraZero(const QString& s, int& posizione) {
    const int e = s.indexOf(u'E');
    // The 0-based index of "E" equals the 1-based position of the character before it, hence no
    // correction by one.
    const int pos = e >= 0 ? e : static_cast<int>(s.size());  // 1-based position of the last mantissa digit
    if (pos <= 0 || s[pos - 1] != u'0') return false;
    // Written only on success: FormatoNumeroColonna relies on its pos keeping the last zero
    // removed after the final call returns false.
    posizione = pos;
    return true;
}

QString AllineaADestra(int n, const QString& testo) {
    // The clamp matters because right() returns the whole text for a negative count.
    if (testo.size() >= n) return testo.right(std::max(0, n));
    return QString(n - testo.size(), u' ') + testo;
}

namespace {
// The inverse of the cifre + 6 rule: a 10-character field leaves 4 digits.
int CifreEffettive(int cifre, int larghezza) {
    if (larghezza < cifre + 6) return larghezza - 6;
    return cifre;
}
} // namespace

QString FormatoEsponenziale(int cifre, int larghezza, double v) {
    if (larghezza < cifre + 6) {
        AvvisoUnaVolta(QStringLiteral("n. caratteri minimo = %1\r\nIl numero viene troncato a %2 cifre significative")
                           .arg(cifre + 6)
                           .arg(larghezza - 6));
    }
    const int n = CifreEffettive(cifre, larghezza);
    const QString t = FormatoPattern(v, QStringLiteral("#.") + Zeri(n - 1) + QStringLiteral("E+00"));
    // A text wider than the field is returned uncut, unlike in AllineaADestra, since losing its
    // first characters would change the number.
    return t.size() >= larghezza ? t : QString(larghezza - t.size(), u' ') + t;
}

QString FormatoEsponenzialePunto(int cifre, int larghezza, double v) {
    QString t = FormatoEsponenziale(cifre, larghezza, v);
    // The decimal character of the mantissa, wherever a long exponent or a
    // narrow field has put it.
    const int e = t.indexOf(u'E');
    const int pos = t.lastIndexOf(CarattereDecimale(), e >= 0 ? e : -1);
    if (pos >= 0) t[pos] = u'.';
    return t;
}

QString FormatoNumeroCifre(int cifre, double v, QString* pattern) {
    QString s;
    int c = 0, d = 0;
    ContaCifre(v, s, c, d);
    QString p;
    // Values with fewer digits than asked keep their plain regional text and an empty pattern, so
    // 0.5 with 4 digits stays " 0.5", while 0.12345 becomes " 1.235E-01".
    if (c >= cifre) {
        const double a = std::fabs(v);
        if (a < 1) p = QStringLiteral("#.") + Zeri(cifre - 1) + QStringLiteral("E+00");
        else if (d >= cifre) p = QStringLiteral("#,##0");
        else p = QStringLiteral("#,##0.") + Zeri(cifre - d);
        // Formats the absolute value; the sign column is added once, at the end, from v.
        s = FormatoPattern(a, p);
    }
    if (pattern) *pattern = (p == QStringLiteral("#,##0")) ? QString() : p;
    return (v < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + s;
}

QString FormatoNumeroTesto(int cifre, double v) {
    QString s;
    int c = 0, d = 0;
    ContaCifre(v, s, c, d);
    const double a = std::fabs(v);
    if (c >= cifre) {
        QString p;
        // For values from 1 up the integer digits use up part of cifre: 12.345 with 4 gets two
        // decimals. Below 1 the leading zero counts as one digit, leaving cifre - 1 decimals.
        if (d >= cifre) p = QStringLiteral("#,##0");
        else p = QStringLiteral("#,##0.") + Zeri(a >= 1 ? cifre - d : cifre - 1);
        s = FormatoPattern(a, p);
    }
    QString r = (v < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + s;
    // This form arises when one digit is asked of a value below 1: the pattern is then "#,##0."
    // and 0.3 gives "0.".
    const QString zeroPunto = QStringLiteral("0") + CarattereDecimale();
    if (r == QStringLiteral("-") + zeroPunto || r == QStringLiteral(" ") + zeroPunto) r = QStringLiteral(" 0");
    return r;
}

void AzzeraAvvisiFormato() { AvvisiMostrati().clear(); }

} // namespace brumak

namespace brumak {

double SingoloComeDigitato(float v) {
    if (!std::isfinite(v) || v == 0) return static_cast<double>(v);
    // Scientific: the plain form writes a large integral single's every
    // digit (1156427136), not its shortest (1.1564271E+09).
    char buf[32];
    const auto fine = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
    // Starts from the plain widening, so d holds a usable value even if the parse does not set it.
    double d = static_cast<double>(v);
    std::from_chars(buf, fine, d);
    return d;
}

QString TestoSingoloPunto(float v) {
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    // Also catches negative zero, which is written without a sign.
    if (v == 0) return QStringLiteral("0");
    // The shortest digits that read back as the same single (up to nine):
    // never fewer, or a value written and read again would change.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const QString t = QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
    const bool negativo = t.startsWith(u'-');
    const int e = static_cast<int>(t.indexOf(u'e'));
    // Digits without sign or point; together with the exponent they are all the layouts below
    // need. 0.075 gives "75" and -2.
    QString cifre = t.mid(negativo ? 1 : 0, e - (negativo ? 1 : 0)).remove(u'.');
    const int esponente = t.mid(e + 1).toInt();
    while (cifre.size() > 1 && cifre.endsWith(u'0')) cifre.chop(1);
    const int n = static_cast<int>(cifre.size());
    QString s;
    // Three layouts. 1200 has digits "12" and exponent 3, so two zeros are added. 0.075 needs one
    // leading zero plus two digits, which fits in 7. 0.033333335 needs 1 + 8 = 9 places, more than
    // its 8 digits, so it goes to the exponent form.
    if (esponente >= 0 && esponente < 7) {
        if (n <= esponente + 1) s = cifre + QString(esponente + 1 - n, u'0');
        else s = cifre.left(esponente + 1) + u'.' + cifre.mid(esponente + 1);
    } else if (esponente < 0 && (-esponente - 1) + n <= std::max(7, n)) {
        s = QStringLiteral("0.") + QString(-esponente - 1, u'0') + cifre;
    } else {
        s = cifre.left(1);
        if (n > 1) s += u'.' + cifre.mid(1);
        const int a = std::abs(esponente);
        s += QStringLiteral("E") + (esponente < 0 ? u'-' : u'+') + (a < 10 ? QStringLiteral("0") : QString()) +
             QString::number(a);
    }
    return negativo ? u'-' + s : s;
}

QString TestoSingolo(float v) {
    QString t = TestoSingoloPunto(v);
    // The text holds at most one point, so the replacement touches nothing but the decimal
    // character.
    t.replace(u'.', CarattereDecimale());
    return t;
}

} // namespace brumak
