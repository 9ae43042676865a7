/*
 * Checks a typed 16-bit number, names the pushover load cases and records which case receives the
 * pushover forces.
 */
#include "shell/InforLogica.h"

#include "common/Messaggi.h"
#include "model/StatoModello.h"
#include "solver/Frequenze.h"

#include <QRegularExpression>

namespace brumak {

std::optional<int> NumeroIntero16(const QString& testo) {
    // At most nine digits fit an int, so toInt cannot overflow; "40000" matches here and fails the
    // range test.
    static const QRegularExpression intero(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    const QString t = testo.trimmed();
    if (!intero.match(t).hasMatch()) return std::nullopt;
    const int n = t.toInt();
    if (n < -32768 || n > 32767) return std::nullopt;
    return n;
}

QString MessaggioNumeroLoadCase() { return QStringLiteral("The load case number must be a whole number"); }

QString PushOverLoadDid(int n) {
    switch (n) {
    case 1: return QStringLiteral("PushOver-Uniform");
    case 2: return QStringLiteral("PushOver-Modal");
    default: MsgBox(QStringLiteral("Errore in Function PushOverLoadDid")); return QString();
    }
}

bool AssegnaLoadCasePushOver(const QString& nome) {
    if (nome.isEmpty()) return false;
    int indice = 0;
    // Must precede any change to the array, so that a refusal leaves it untouched.
    if (!SubBrumak::CreaLoadCase(nome, indice)) return false;
    auto& s = Stato();
    // Grown only when index 2 is missing; existing entries are preserved.
    if (!s.LoadCasesPushOver.Allocato() || s.LoadCasesPushOver.UBound() < 2) s.LoadCasesPushOver.ReDimPreserve(1, 2);
    s.LoadCasesPushOver(2) = indice;
    return true;
}

} // namespace brumak
