#pragma once
// The seismic assessment of a pushover run: the period T* of the bilinear
// equivalent system, the spectral acceleration Se(T*) and the corner period
// TC of the current design spectrum, the displacement demand of the
// equivalent system brought back by Gamma, and the verdict against dc,u.
//
// The spectrum comes from the spectra library through ServizioSpettroVerifica,
// installed by it; until then no spectrum is defined and asking for the
// spectrum window says it is not available. Tests install a fake.

#include <QColor>
#include <QString>

class QWidget;

namespace brumak {

class ServizioSpettroVerifica {
public:
    virtual ~ServizioSpettroVerifica() = default;
    // TC (s) and the elastic spectral acceleration Se (g) at T* of the current
    // spectrum; TC <= 0 when no spectrum is defined.
    virtual void SpettroSpostPOEsterno(float Tstar, float& TC, float& Se);
    // Shows the spectrum window modally over the chart window, in its
    // verification role.
    virtual void MostraFinestraSpettro(QWidget* proprietario);
};
ServizioSpettroVerifica& ServizioSpettro();
// Installs s (not owned); nullptr goes back to the one without spectrum.
ServizioSpettroVerifica* InstallaServizioSpettro(ServizioSpettroVerifica* s);

// The texts of the assessment frame. An empty optional text keeps what the
// label shows.
struct TestiVerifica {
    QString Gamma, Mstar, Fystar, dystar, Tstar, dcu; // always written
    bool SpettroMancante = false;  // TC <= 0: open the spectrum window instead
    bool BilineareMancante = false; // dy* or Fy* not positive: no period, no verdict
    QString TC, Se, dmaxstar, Uguaglianza, G1dmaxstar, Finale;
    bool Esito = false; // the verdict was computed
    bool Ok = false;
    // Values, for the labels' callers and the tests.
    double dStarEmax = 0, qStar = 0, dStarMax = 0;
};

// The displacement demand and the verdict (the second half of EseguiVerifica).
void ConfrontaPeriodi(float Tstar, float TC, float Se, double mStar, double FyStar, double gamma, float dcu,
                      TestiVerifica& t);
// The whole assessment from the state of the chart window (StatoGraph()) and
// the pushover values of Stato(); writes Tstar, TCTstar and SeTstar.
TestiVerifica CalcolaVerifica();
// The Assesment button is offered on the base-shear curve of a run whose
// load pattern has a participation factor.
bool BottoneVerificaVisibile();
// Caption of the assessment frame for the current spectrum standard.
QString TitoloFrameVerifica();

} // namespace brumak
