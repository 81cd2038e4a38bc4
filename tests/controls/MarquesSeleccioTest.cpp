// The selection handles and the resize step shared by the floor plan's sprite zone and the report designer's
// design surface.
#include "Z72.Controls.MarquesSeleccio.h"

#include <gtest/gtest.h>

TEST(MarquesSeleccio, HandlesOnTheEdgesOrFurtherOut) {
    struct Cas {
        int marca, desplacament;
        QPoint esperat;
    };
    // A rectangle at (10, 20), 40 wide and 30 high.
    const Cas casos[] = {
        {1, 0, {10, 20}}, {2, 0, {27, 20}}, {3, 0, {44, 20}}, {4, 0, {10, 32}}, {5, 0, {44, 32}},
        {6, 0, {10, 44}}, {7, 0, {27, 44}}, {8, 0, {44, 44}},
        {1, 2, {8, 18}},  {3, 2, {46, 18}}, {8, 2, {46, 46}}, {7, 2, {27, 46}},
    };
    for (const Cas& c : casos) {
        const QRect r = PosicioMarcaSeleccio(10, 20, 40, 30, c.marca, c.desplacament);
        EXPECT_EQ(r.topLeft(), c.esperat) << c.marca << " " << c.desplacament;
        EXPECT_EQ(r.size(), QSize(kMidaMarcaSeleccio, kMidaMarcaSeleccio));
    }
    EXPECT_TRUE(PosicioMarcaSeleccio(10, 20, 40, 30, 0, 0).isNull());
    // The square answers on its right and bottom edges too, and not one pixel further.
    const QRect m = PosicioMarcaSeleccio(10, 20, 40, 30, 1, 0);
    EXPECT_TRUE(AssenyalaMarcaSeleccio(m, 15, 25));
    EXPECT_FALSE(AssenyalaMarcaSeleccio(m, 16, 25));
    EXPECT_FALSE(AssenyalaMarcaSeleccio(QRect(), 0, 0));
}

TEST(MarquesSeleccio, ResizeStepByEachKindOfHandle) {
    // A rectangle at (100, 100), 50 x 40, on a 400 x 300 surface, pressed at (100, 100).
    struct Cas {
        const char* nom;
        int marca;
        QPoint punter;
        tZ72LimitsRedimensio limits;
        QRect esperat;
    };
    const tZ72LimitsRedimensio cap;
    tZ72LimitsRedimensio daltFix;
    daltFix.DaltFix = true;
    tZ72LimitsRedimensio esquerraFix;
    esquerraFix.EsquerraFix = true;
    const Cas casos[] = {
        {"top left grows up and left", 1, {90, 80}, cap, QRect(90, 80, 60, 60)},
        {"bottom right grows", 8, {130, 125}, cap, QRect(100, 100, 80, 65)},
        {"top centre moves only the top", 2, {130, 110}, cap, QRect(100, 110, 50, 30)},
        {"middle right moves only the right edge", 5, {120, 60}, cap, QRect(100, 100, 70, 40)},
        {"not down to the minimum height", 2, {100, 126}, cap, QRect(100, 100, 50, 40)},
        {"just over the minimum height", 2, {100, 124}, cap, QRect(100, 124, 50, 16)},
        {"not more than half off the surface", 8, {100, 500}, cap, QRect(100, 100, 50, 40)},
        {"a fixed top edge", 1, {90, 80}, daltFix, QRect(90, 100, 60, 40)},
        {"a fixed left edge", 1, {90, 80}, esquerraFix, QRect(100, 80, 50, 60)},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(PasRedimensioMarca(QRect(100, 100, 50, 40), QSize(50, 40), QPoint(100, 100), c.punter, QSize(400, 300), c.marca, c.limits),
                  c.esperat)
            << c.nom;
}
