/*
 * Keeps one replaceable function that opens the spectrum window, and answers with nothing while
 * none is installed.
 */
#include "nonlinear/FinestraSpettro.h"

namespace brumak {

namespace {
// Created at the first call, so installing works even before main has started.
AperturaFinestraSpettro& Apertura() {
    static AperturaFinestraSpettro a;
    return a;
}
} // namespace

void InstallaFinestraSpettro(AperturaFinestraSpettro apertura) { Apertura() = std::move(apertura); }

bool FinestraSpettroDisponibile() { return static_cast<bool>(Apertura()); }

std::optional<QString> MostraFinestraSpettro(QWidget* proprietario) {
    if (!Apertura()) return std::nullopt;
    return Apertura()(proprietario);
}

} // namespace brumak
