/*
 * Hands out the installed view, or a neutral static one when the pointer is null; an installer
 * must pass nullptr before its view is destroyed.
 */
#include "model/VistaSezione.h"

namespace brumak {

namespace {
VistaSezione& Neutra() {
    static VistaSezione v;
    return v;
}
VistaSezione* installata = nullptr;
} // namespace

VistaSezione& VistaSezioneCorrente() { return installata ? *installata : Neutra(); }
void InstallaVistaSezione(VistaSezione* v) { installata = v; }

} // namespace brumak
