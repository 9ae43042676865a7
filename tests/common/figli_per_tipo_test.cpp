// Searching children by a class of the program's own: only a class that
// declares Q_OBJECT itself can be searched for (the refusal of the others is
// checked by compiling tests/common/figli_senza_qobject.cpp).
#include "common/FigliPerTipo.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace brumak;

namespace {

// Its meta-object is QTimer's: a search for it by type would take any timer.
class SenzaMacro : public QTimer {};

class ConMacro : public SenzaMacro {
    Q_OBJECT
};

static_assert(HaMetaOggetto<QObject>);
static_assert(HaMetaOggetto<QTimer>);
static_assert(!HaMetaOggetto<SenzaMacro>);
static_assert(HaMetaOggetto<ConMacro>);

TEST(FigliPerTipo, TakesOnlyObjectsOfTheClassWithNameAndDepthPassedOn) {
    QObject genitore;
    auto* timer = new QTimer(&genitore);
    auto* senza = new SenzaMacro;
    senza->setParent(&genitore);
    auto* con = new ConMacro;
    con->setParent(&genitore);
    con->setObjectName(QStringLiteral("figlio"));
    auto* nipote = new ConMacro;
    nipote->setParent(senza);
    nipote->setObjectName(QStringLiteral("nipote"));

    EXPECT_EQ(Figli<ConMacro>(genitore), (QList<ConMacro*>{nipote, con}));  // depth first
    EXPECT_EQ(Figli<ConMacro>(genitore, Qt::FindDirectChildrenOnly), QList<ConMacro*>{con});
    EXPECT_EQ(Figli<ConMacro>(genitore, QStringLiteral("nipote")), QList<ConMacro*>{nipote});
    EXPECT_TRUE(Figli<ConMacro>(genitore, QStringLiteral("nipote"), Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_EQ(Figlio<ConMacro>(genitore, QStringLiteral("nipote")), nipote);
    EXPECT_EQ(Figlio<ConMacro>(genitore, Qt::FindDirectChildrenOnly), con);
    EXPECT_EQ(Figlio<ConMacro>(*senza), nipote);
    EXPECT_EQ(Figlio<const ConMacro>(genitore, QStringLiteral("figlio")), con);
    EXPECT_EQ(Figli<QTimer>(genitore, Qt::FindDirectChildrenOnly), (QList<QTimer*>{timer, senza, con}));
}

} // namespace

#include "figli_per_tipo_test.moc"
