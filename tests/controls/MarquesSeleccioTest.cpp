// The selection handles and the resize step shared by the floor plan's sprite zone and the report designer's
// design surface.
#include "Z72.Controls.MarquesSeleccio.h"

#include <gtest/gtest.h>

// Handles are numbered row by row: 1 to 3 on top, 4 and 5 at the sides, 6 to 8 at the bottom. Each
// square is 6 pixels, so the right one starts at 10 + 40 - 6 = 44 and the centre one at 10 + 34 /
// 2 = 27. An offset of 2 pushes a corner out both ways, handle 1 to (8, 18), but moves handle 7
// only down.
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
    // The 6-pixel square starting at x 10 ends at 15, so 16 is already outside.
    EXPECT_TRUE(AssenyalaMarcaSeleccio(m, 15, 25));
    EXPECT_FALSE(AssenyalaMarcaSeleccio(m, 16, 25));
    // A null rectangle, as returned for handle 0, contains no point, not even the origin.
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
    // The step is the pointer minus the press point: from (100, 100) to (130, 125) handle 8 adds
    // 30 and 25, giving 80 x 65. A step that breaks a limit is dropped whole, not cut to the
    // limit: dragging the top to 126 would leave a height of 14, so the rectangle stays as it was,
    // while 124 leaves 16 and is taken. A fixed edge stops only its own direction.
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

// Si is a lone mark and Grup a member of a group. The answer lists just the items whose mark
// changes, with their index; a pressed index of -1 stands for empty space.
TEST(MarquesSeleccio, WhatAPressMarks) {
    using M = tZ72Marcatge;
    struct Cas {
        const char* nom;
        std::vector<M> actuals;
        int sota;
        bool afegeix;
        std::vector<tZ72CanviMarca> esperat;
    };
    // When adding, a lone mark is turned into a group member along with the new item: with item 0
    // at Si, pressing item 1 makes both Grup. A group may shrink to one: taking item 1 out of two
    // leaves item 0 at Grup.
    const Cas casos[] = {
        {"a lone item marked, the other mark goes", {M::No, M::Si, M::No}, 0, false, {{0, M::Si}, {1, M::No}}},
        {"the marked item again: nothing changes", {M::Si, M::No}, 0, false, {}},
        {"a group member keeps the group", {M::Grup, M::Grup, M::No}, 1, false, {}},
        {"an item outside the group breaks it", {M::Grup, M::Grup, M::No}, 2, false, {{0, M::No}, {1, M::No}, {2, M::Si}}},
        {"empty space unmarks everything", {M::Si, M::Grup, M::Grup}, -1, false, {{0, M::No}, {1, M::No}, {2, M::No}}},
        {"adding: the lone mark joins the group", {M::Si, M::No}, 1, true, {{0, M::Grup}, {1, M::Grup}}},
        {"adding: a member leaves the group", {M::Grup, M::Grup}, 1, true, {{1, M::No}}},
        {"adding: a lone marked item is unmarked", {M::Si, M::Grup}, 0, true, {{0, M::No}}},
        {"adding on empty space keeps the group", {M::Grup, M::Si}, -1, true, {{1, M::Grup}}},
    };
    // Vectors compare element by element, so the changes must also come in rising index order.
    for (const Cas& c : casos)
        EXPECT_EQ(CanvisMarquesEnPremer(c.actuals, c.sota, c.afegeix), c.esperat) << c.nom;
}

TEST(MarquesSeleccio, WhatARubberBandMarks) {
    // An item at (10, 10), 20 x 20: its last pixel is (29, 29).
    const QRect item(10, 10, 20, 20);
    struct Cas {
        QRect banda;
        bool solapament, tocant;
    };
    // With overlap asked for, band and item must share more than one pixel in width and in height:
    // from (28, 28) they share pixels 28 and 29, from (29, 29) just one. Touching needs a single
    // pixel. A band drawn backwards has a negative width as a QRect and still has to mark.
    const Cas casos[] = {
        {QRect(QPoint(0, 0), QPoint(50, 50)), true, true},     // around it
        {QRect(QPoint(29, 29), QPoint(40, 40)), false, true},  // its last pixel only
        {QRect(QPoint(28, 28), QPoint(40, 40)), true, true},   // two pixels each way
        {QRect(QPoint(30, 0), QPoint(40, 40)), false, false},  // beside it
        {QRect(QPoint(40, 40), QPoint(20, 20)), true, true},   // drawn from bottom right to top left
        {QRect(QPoint(15, 0), QPoint(15, 40)), false, true},   // a band one pixel wide
    };
    for (const Cas& c : casos) {
        EXPECT_EQ(BandaMarcaRectangle(c.banda, item, true), c.solapament) << c.banda.x() << "," << c.banda.y();
        EXPECT_EQ(BandaMarcaRectangle(c.banda, item, false), c.tocant) << c.banda.x() << "," << c.banda.y();
    }
}
