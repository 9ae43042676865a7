// Must not compile: searches by a class without Q_OBJECT, whose meta-object is
// its base's. Built only by the test FigliPerTipo.AClassWithoutQObjectIsRefused.
#include "common/FigliPerTipo.h"

#include <QTimer>

namespace {
class SenzaMacroCercata : public QTimer {};
} // namespace

QObject* CercaUno(const QObject& genitore) { return brumak::Figlio<SenzaMacroCercata>(genitore); }
qsizetype CercaTutti(const QObject& genitore) { return brumak::Figli<SenzaMacroCercata>(genitore).size(); }
