// The placement of a window's frame inside the screen's available area.
#include "results/PosizioneFinestra.h"

#include <gtest/gtest.h>

#include <QRect>

using namespace brumak;

namespace {
std::string Testo(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}
} // namespace

TEST(CorniceNelloSchermo, MovedTheLeastAndCutOnlyWhenLarger) {
    const QRect schermo(0, 0, 1600, 1000);
    const QRect sottoPannello(0, 30, 1600, 970); // a panel along the top
    const QRect secondo(1600, 0, 1280, 1024);   // a second screen on the right
    const struct {
        const char* nome;
        QRect cornice, area, attesa;
    } casi[] = {
        {"inside: unchanged", {100, 200, 330, 539}, schermo, {100, 200, 330, 539}},
        {"touching the bottom right corner", {1270, 461, 330, 539}, schermo, {1270, 461, 330, 539}},
        {"below the bottom (476 + 539)", {0, 476, 330, 539}, schermo, {0, 461, 330, 539}},
        {"past the bottom (864 + 155)", {0, 864, 294, 155}, schermo, {0, 845, 294, 155}},
        {"past the right edge", {1500, 100, 330, 200}, schermo, {1270, 100, 330, 200}},
        {"past both", {1500, 900, 330, 200}, schermo, {1270, 800, 330, 200}},
        {"above and left of the area", {-50, -20, 330, 200}, schermo, {0, 0, 330, 200}},
        {"under the panel", {200, 10, 330, 200}, sottoPannello, {200, 30, 330, 200}},
        {"taller than the area: cut from its top", {10, 300, 400, 1200}, sottoPannello, {10, 30, 400, 970}},
        {"wider than the area: cut from its left", {-100, 50, 1700, 300}, schermo, {0, 50, 1600, 300}},
        {"on the second screen, past its bottom", {1700, 900, 300, 300}, secondo, {1700, 724, 300, 300}},
        {"on the first screen, kept in the second", {100, 100, 300, 300}, secondo, {1600, 100, 300, 300}},
        {"no area: unchanged", {0, 900, 300, 300}, QRect(), {0, 900, 300, 300}},
    };
    for (const auto& c : casi) {
        const QRect r = CorniceNelloSchermo(c.cornice, c.area);
        EXPECT_EQ(Testo(r), Testo(c.attesa)) << c.nome;
        if (c.area.isValid()) EXPECT_TRUE(c.area.contains(r)) << c.nome;
    }
}

TEST(CorniceCentrata, OnTheReferenceThenInside) {
    const QRect schermo(0, 0, 1600, 1000);
    const struct {
        const char* nome;
        QRect cornice, riferimento, attesa;
    } casi[] = {
        // A 733 x 533 main window at (100, 100): centre (466.5, 366.5).
        {"centred on the owner", {0, 0, 330, 540}, {100, 100, 733, 533}, {301, 96, 330, 540}},
        // The owner in the lower right corner: centre (1233.5, 733.5); centred,
        // the 560-high window would end at 1013.
        {"owner in the corner: pushed up", {0, 0, 640, 560}, {867, 467, 733, 533}, {913, 440, 640, 560}},
        {"centred on the screen", {0, 0, 600, 400}, schermo, {500, 300, 600, 400}},
        {"larger than the screen", {0, 0, 1800, 1200}, schermo, {0, 0, 1600, 1000}},
    };
    // The centres of even and odd sizes differ by half a pixel: one pixel either way.
    for (const auto& c : casi) {
        const QRect r = CorniceCentrata(c.cornice, c.riferimento, schermo);
        EXPECT_EQ(r.size(), c.attesa.size()) << c.nome;
        EXPECT_LE((r.topLeft() - c.attesa.topLeft()).manhattanLength(), 2) << c.nome << ": " << Testo(r);
        EXPECT_TRUE(schermo.contains(r)) << c.nome;
    }
}
