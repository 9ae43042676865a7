// Where a window opening goes so that none of the program's windows is left
// hidden under one kept on top: frames by hand on a 1280 x 800 area.
#include "results/FinestreScoperte.h"

#include <QRegion>

#include <gtest/gtest.h>

using namespace brumak;

namespace {

const QRect Area(0, 0, 1280, 800);

// The part of `r` no frame of `sopra` covers.
QRegion Vista(const QRect& r, const QList<QRect>& sopra) {
    QRegion v(r);
    for (const QRect& s : sopra) v -= s;
    return v;
}

struct Caso {
    const char* nome;
    QRect cornice;
    bool sopra;
    QList<QRect> sempreSopra, sotto;
    bool ferma;       // stays where it is
    bool tuttaVista;  // every window beneath is then wholly in view
};

} // namespace

TEST(FinestreScoperte, NoWindowIsLeftHiddenUnderOneKeptOnTop) {
    const QRect peek(324, 0, 332, 564), impostazioni(340, 144, 299, 265);
    const Caso casi[] = {
        {"settings opening under the query window", impostazioni, false, {peek}, {}, false, true},
        {"query window opening over the settings", peek, true, {}, {impostazioni}, false, true},
        {"nothing covered", QRect(700, 100, 300, 200), false, {peek}, {}, true, true},
        {"a tool window beside a window", QRect(700, 0, 332, 564), true, {}, {impostazioni}, true, true},
        // No room on either side: the window beneath is left partly in view.
        {"screen too narrow", QRect(0, 0, 1200, 780), true, {}, {QRect(40, 40, 1200, 700)}, false, false},
        {"partly covered", QRect(600, 200, 300, 200), false, {peek}, {}, false, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QPoint posto = PostoScoperto(c.cornice, c.sopra, c.sempreSopra, c.sotto, Area);
        const QRect nuova(posto, c.cornice.size());
        EXPECT_TRUE(Area.contains(nuova));
        if (c.ferma) EXPECT_EQ(posto, c.cornice.topLeft());
        QList<QRect> sopra = c.sempreSopra, sotto = c.sotto;
        (c.sopra ? sopra : sotto) << nuova;
        for (const QRect& s : sotto) {
            const QRegion v = Vista(s, sopra);
            EXPECT_FALSE(v.isEmpty());
            if (c.tuttaVista) EXPECT_EQ(v, QRegion(s));
        }
    }
}
