#pragma once
// The settings of the solver runs the nonlinear tests write and run.

#include "model/StatoModello.h"

#include <QString>

namespace brumak::test {

// A pushover: load case `costante` held, `spinta` pushed, node `controllo`
// followed.
inline void ImpostaPushover(int costante, int spinta, int controllo) {
    auto& s = Stato();
    s.TipoAnalisi = AnalisiPushOver;
    s.LoadCasesPushOver.ReDim(1, 2);
    s.LoadCasesPushOver(1) = costante;
    s.LoadCasesPushOver(2) = spinta;
    s.NodoControlloPushOver = controllo;
}

// ... pushed until the control node has moved `totale` m, in steps of `passo` m.
inline void ImpostaPushover(int costante, int spinta, int controllo, float passo, float totale) {
    ImpostaPushover(costante, spinta, controllo);
    Stato().PassoSpostPushOver = passo;
    Stato().SpostTotalePushOver = totale;
}

// A dynamic run of type `tipo` (linear or nonlinear) on input `input` (0 a
// ground motion, 1 a force): load case 1 held, 2 the dynamic one, `durata` s
// in steps of 0.01 s, along X only, displacements written.
inline void ImpostaDinamica(int tipo, int input, float durata = 10) {
    auto& s = Stato();
    s.TipoAnalisi = tipo;
    s.TipoInputDinamico = input;
    s.LoadCasesDinamica.ReDim(1, 2);
    s.LoadCasesDinamica(1) = 1;
    s.LoadCasesDinamica(2) = 2;
    s.TempoTotaleDin = durata;
    s.PassoIntegrazioneDin = 0.01f;
    s.DirezioneDinX = QStringLiteral("1");
    s.DirezioneDinY = QStringLiteral("0");
    s.RisultatiDinamica.ReDim(1, 3);
    s.RisultatiDinamica(1) = 1;
}

} // namespace brumak::test
