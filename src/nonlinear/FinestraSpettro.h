#pragma once
// The spectrum window belongs to the spectra library, above this one: the
// options window opens it through this seam, which the spectra library
// installs (InstallaFinestraSpettroOpzioni). Until then no spectrum window exists.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace brumak {

// Shows the spectrum window modally in its normal role; the title of the
// spectrum it handed to the spectral analysis, or nothing when it closed
// without handing one.
using AperturaFinestraSpettro = std::function<std::optional<QString>(QWidget* proprietario)>;

void InstallaFinestraSpettro(AperturaFinestraSpettro apertura);
bool FinestraSpettroDisponibile();
std::optional<QString> MostraFinestraSpettro(QWidget* proprietario);

} // namespace brumak
