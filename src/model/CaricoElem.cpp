#include "model/CaricoElem.h"

#include "common/FileRecord.h"
#include "model/Property.h"

namespace brumak {

CaricoElem::CaricoElem() {
    q_.ReDim(1, 4);
    t_.ReDim(1, 2);
    qEleLocale.ReDim(1, 4);
    ReazioniIncastro.ReDim(1, 6);
}

void CaricoElem::LeggeScriveDatiCaricoElem(FileDati& nFile, const QString& Ist) {
    FileInOut(Ist, nFile, q_(1), q_(2), q_(3), q_(4));
    // Face temperatures came with version 1.4.
    if (Ist != QLatin1String("L") || VersioneModelloAlmeno(QStringLiteral("1.4"))) FileInOut(Ist, nFile, t_(1), t_(2));
}

} // namespace brumak
