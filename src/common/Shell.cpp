#include "common/Shell.h"

namespace brumak {

namespace {
InterfacciaShell neutra;
InterfacciaShell* corrente = &neutra;
} // namespace

InterfacciaShell& Shell() { return *corrente; }
void InstallaShell(InterfacciaShell* s) { corrente = s ? s : &neutra; }

} // namespace brumak
