#pragma once
// Each input is read into an empty model, as a freshly started program has,
// so that no input depends on the one before it.

#include "../model/AzzeraModello.h"
#include "model/SpettroNTCRecord.h"

namespace brumak::fuzz {

inline void ModelloVuoto() {
    test::AzzeraModelloProva({.disegno = false, .unita = true});
    SpettroNTC().Azzera();
}

} // namespace brumak::fuzz
