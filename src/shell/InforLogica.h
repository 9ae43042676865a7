#pragma once
// The plain logic of the multipurpose dialog's choice roles: the number typed
// for the load case to copy from, and the load case that receives the
// pushover forces.

#include <QString>

#include <optional>

namespace brumak {

// A whole number in the 16-bit range (-32768 .. 32767), else nothing.
std::optional<int> NumeroIntero16(const QString& testo);
// The message for a number the copy box refuses.
QString MessaggioNumeroLoadCase();

// The pushover load case of pattern n: 1 "PushOver-Uniform", 2
// "PushOver-Modal"; any other n shows "Errore in Function PushOverLoadDid"
// and gives "".
QString PushOverLoadDid(int n);
// Finds the load case of that name (asking whether to replace it) or appends
// one, and records its number in LoadCasesPushOver(2). False, with nothing
// changed, when the user keeps the existing case or the name is empty.
bool AssegnaLoadCasePushOver(const QString& nome);

} // namespace brumak
