/*
 * Google Test cases for a Qt widget that holds movable, resizable sprites in layers. The fixture
 * gives each test a fresh 400 by 300 zone; a test adds sprites, drives the zone with calls or
 * mouse events, then compares positions, marks, list order, pointers or painted pixels. Prem, Mou
 * and Deixa are the basic gestures and build on state the zone keeps between events, so a press
 * must come before the moves and the release that belong to it. Handlers such as OnClick are set
 * to lambdas that record into locals of the test, and the expected numbers follow from the press
 * point and the sprite's rectangle.
 */
#include "Z72.Controls.Sprite.h"
#include "Z72.Util.Exception.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

// The sprite zone as the floor-plan designer and the live table map use it: marking with
// clicks, Shift and the rubber band, moving groups, resizing with limits, and the adding and
// no-editing modes. Every mouse action goes through the zone's real event handlers.
namespace {

// Google Test builds a new fixture object for each test, so marks, list order, mode and handlers
// do not carry over from one test to the next.
class ZonaSprites : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(400, 300);
        zona = new tZ72ZonaAmbSprites(&form);
        zona->setGeometry(0, 0, 400, 300);
        // Marking, dragging and resizing depend on this mode. Tests of the adding and no-editing
        // modes switch it themselves before they send events.
        zona->SetOperacioCursor(tZ72OPZ_Seleccio);
        form.show();
    }

    // A sprite without a picture starts at 100 by 100, so the wanted size is set after adding. The
    // default layer 3 is the highest that AddSprite accepts, and the default 60 by 40 is the size
    // behind most of the worked numbers below.
    tZ72Sprite* Sprite(int x, int y, int w = 60, int h = 40, int capa = 3)
    {
        tZ72Sprite* s = zona->AddSprite(QPixmap(), capa, x, y);
        s->SetWidth(w);
        s->SetHeight(h);
        return s;
    }

    void Prem(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mousePress(zona, b, m, p);
    }
    void Deixa(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(zona, b, m, p);
    }
    // Press and release fall on the same point with no move in between, so a click here can never
    // turn into a drag.
    void Clica(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        Prem(p, m, b);
        Deixa(p, m, b);
    }
    // A pointer move with the given buttons held.
    void Mou(QPoint p, Qt::MouseButtons botons = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // A move names no changed button; the held ones go in the buttons argument. That argument
        // separates a drag (left held) from a hover (Qt::NoButton). sendEvent delivers at once, so
        // the zone has reacted by the time Mou returns.
        QMouseEvent e(QEvent::MouseMove, p, zona->mapToGlobal(p), Qt::NoButton, botons, m);
        QApplication::sendEvent(zona, &e);
    }
    // The pointer jumps from start to end in one move, so the zone must work from positions and
    // cannot count on passing through the points between.
    void Arrossega(QPoint des, QPoint fins)
    {
        Prem(des);
        Mou(fins);
        Deixa(fins);
    }
    QImage Pinta()
    {
        // The image has the zone's size, so image pixels and zone coordinates match one to one.
        // Any pixel still magenta afterwards was not painted by PintaZona.
        QImage img(zona->size(), QImage::Format_RGB32);
        img.fill(Qt::magenta);
        QPainter p(&img);
        zona->PintaZona(p);
        return img;
    }

    QWidget form;
    tZ72ZonaAmbSprites* zona = nullptr;
};

// Runs f and hands back the message of the Exception it throws, or a null QString when it throws
// nothing. Comparing the result with a non-empty text therefore fails if the call was accepted.
// Exceptions of other types pass through to Google Test.
QString missatge(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

TEST_F(ZonaSprites, AddSpriteTakesThePicturesSizeAndRefusesLayersAboveThree)
{
    QPixmap dibuix(30, 20);
    // A QPixmap made from a size alone has undefined contents until it is filled.
    dibuix.fill(Qt::red);
    tZ72Sprite* s = zona->AddSprite(dibuix, 2, 5, 7);
    EXPECT_EQ(QRect(s->X(), s->Y(), s->Width(), s->Height()), QRect(5, 7, 30, 20));
    EXPECT_EQ(s->Capa, 2);
    EXPECT_FALSE(s->Dibuix.isNull());
    tZ72Sprite* buit = zona->AddSprite(QPixmap(), 0, 1, 2);
    EXPECT_EQ(QSize(buit->Width(), buit->Height()), QSize(100, 100));
    EXPECT_EQ(missatge([&] { zona->AddSprite(QPixmap(), 4, 0, 0); }), "Capa supera MAXCAPES");
    // The two accepted sprites are counted after the refused layer 4, so this also proves that the
    // failed call left nothing behind in the list.
    EXPECT_EQ(zona->LlistaSprites->Count(), 2);
    // A sprite can only be built on a zone; an ordinary widget as owner is refused in the
    // constructor.
    EXPECT_EQ(missatge([&] { tZ72Sprite fora(&form); }), "Owner ha de ser tZ72ZonaAmbSprites");
}

TEST_F(ZonaSprites, CursorSpriteStaysLastAndLeavesWithTheMode)
{
    Sprite(0, 0);
    zona->SetOperacioCursor(tZ72OPZ_Alta);
    tZ72Sprite* cursor = zona->PosaSpriteaCursor(QPixmap(), 3);
    EXPECT_FALSE(cursor->Visible);
    EXPECT_EQ(zona->SpriteCursor, cursor);
    // New sprites go in just before the cursor sprite. The list is then first sprite, nou, third
    // sprite, cursor, which puts nou at index 1 and keeps the cursor at the end.
    tZ72Sprite* nou = Sprite(10, 10);
    Sprite(20, 20);
    EXPECT_EQ(zona->LlistaSprites->Last(), cursor);
    EXPECT_EQ(zona->LlistaSprites->IndexOf(nou), 1);
    // A second cursor sprite replaces the first.
    tZ72Sprite* segon = zona->PosaSpriteaCursor(QPixmap(), 3);
    // Still four entries: the replaced cursor sprite has left the list, so cursor must not be used
    // from here on.
    EXPECT_EQ(zona->LlistaSprites->Count(), 4);
    EXPECT_EQ(zona->LlistaSprites->Last(), segon);
    // Deleting the cursor sprite directly must also clear the zone's SpriteCursor, or the zone
    // would go on pointing at a deleted object.
    zona->DeleteSprite(segon);
    EXPECT_EQ(zona->SpriteCursor, nullptr);
    zona->PosaSpriteaCursor(QPixmap(), 3);
    // Leaving the adding mode removes the cursor sprite too: four entries become the three
    // ordinary ones.
    zona->SetOperacioCursor(tZ72OPZ_Seleccio);
    EXPECT_EQ(zona->SpriteCursor, nullptr);
    EXPECT_EQ(zona->LlistaSprites->Count(), 3);
}

TEST_F(ZonaSprites, ListIndexesOutsideTheListAreRefused)
{
    // With one sprite in the list, 1 is the first index past the end. Get and Put throw with the
    // index in the message, while IndexOf answers -1 for a pointer that is not there.
    tZ72Sprite* s = Sprite(0, 0);
    EXPECT_EQ(zona->LlistaSprites->Get(0), s);
    EXPECT_EQ(missatge([&] { zona->LlistaSprites->Get(1); }), "tZ72Sprite : Get,Index=1");
    EXPECT_EQ(missatge([&] { zona->LlistaSprites->Get(-1); }), "tZ72Sprite : Get,Index=-1");
    EXPECT_EQ(missatge([&] { zona->LlistaSprites->Put(3, s); }), "tZ72Sprite : Put,Index=3");
    EXPECT_EQ(zona->LlistaSprites->IndexOf(nullptr), -1);
}

TEST_F(ZonaSprites, HitTestPrefersHigherLayersThenLaterSpritesAndFindsHiddenOnes)
{
    tZ72Sprite* terra = Sprite(0, 0, 200, 200, 0);
    tZ72Sprite* mesa = Sprite(50, 50, 40, 40, 3);
    tZ72Sprite* ornament = Sprite(60, 60, 60, 60, 2);
    tZ72Sprite* mesa2 = Sprite(70, 70, 40, 40, 3);
    EXPECT_EQ(zona->SpriteaPosicio(10, 10), terra);
    // The point lies in mesa (layer 3) and ornament (layer 2). ornament was added later, yet the
    // higher layer decides first; order of adding only breaks ties within one layer, as at 75, 75,
    // where mesa2 beats mesa.
    EXPECT_EQ(zona->SpriteaPosicio(65, 65), mesa);
    EXPECT_EQ(zona->SpriteaPosicio(75, 75), mesa2);
    EXPECT_EQ(zona->SpriteaPosicio(115, 115), ornament);
    // Right and bottom edges lie outside.
    EXPECT_EQ(zona->SpriteaPosicio(119, 80), ornament);
    // ornament starts at 60 and is 60 wide, so it covers columns 60 to 119, and column 120 already
    // belongs to terra below it.
    EXPECT_EQ(zona->SpriteaPosicio(120, 80), terra);
    EXPECT_EQ(zona->SpriteaPosicio(80, 120), terra);
    EXPECT_EQ(zona->SpriteaPosicio(200, 10), nullptr);
    mesa2->Visible = false;
    EXPECT_EQ(zona->SpriteaPosicio(75, 75), mesa2);
}

TEST_F(ZonaSprites, BringToFrontAndSendToBackReorderTheList)
{
    // All three share one position and layer, so only the list order tells them apart. The end of
    // the list is the front and index 0 is the back.
    tZ72Sprite* a = Sprite(0, 0);
    tZ72Sprite* b = Sprite(0, 0);
    tZ72Sprite* c = Sprite(0, 0);
    a->BringToFront();
    EXPECT_EQ(zona->LlistaSprites->Items(), (QList<tZ72Sprite*>{b, c, a}));
    a->SendToBack();
    EXPECT_EQ(zona->LlistaSprites->Items(), (QList<tZ72Sprite*>{a, b, c}));
    c->SendToBack();
    EXPECT_EQ(zona->LlistaSprites->Items(), (QList<tZ72Sprite*>{c, a, b}));
}

TEST_F(ZonaSprites, HandleSquaresAndTheirSixPixelAreas)
{
    tZ72Sprite* s = Sprite(10, 20, 60, 40);
    s->EdicioMostraMarquesSeleccio(tZ72SPRM_Si);
    // Squares are 5 by 5. The far ones start 6 pixels before the sprite's end: 10 + 60 - 6 = 64
    // and 20 + 40 - 6 = 54. The middle ones start halfway between near and far: (10 + 64) / 2 = 37
    // and (20 + 54) / 2 = 37.
    const tZ72MarquesSeleccioSprite& m = *s->EdicioMarquesSeleccio;
    // Columns 10, 37, 64; rows 20, 37, 54.
    const struct {
        tZ72MarcaSeleccio marca;
        QRect rect;
    } casos[] = {{tZ72SPR_msM11, {10, 20, 5, 5}}, {tZ72SPR_msM12, {37, 20, 5, 5}}, {tZ72SPR_msM13, {64, 20, 5, 5}},
                 {tZ72SPR_msM21, {10, 37, 5, 5}}, {tZ72SPR_msM23, {64, 37, 5, 5}}, {tZ72SPR_msM31, {10, 54, 5, 5}},
                 {tZ72SPR_msM32, {37, 54, 5, 5}}, {tZ72SPR_msM33, {64, 54, 5, 5}}};
    for (const auto& c : casos) {
        EXPECT_EQ(m.Posicio(c.marca), c.rect) << int(c.marca);
        // The sensitive area is one pixel larger than the drawn square to the right and below:
        // offsets 0 to 5 hit, while 6 and -1 miss.
        EXPECT_TRUE(m.Assenyalant(c.marca, c.rect.left() + 5, c.rect.top() + 5)) << int(c.marca);
        EXPECT_FALSE(m.Assenyalant(c.marca, c.rect.left() + 6, c.rect.top())) << int(c.marca);
        EXPECT_FALSE(m.Assenyalant(c.marca, c.rect.left() - 1, c.rect.top())) << int(c.marca);
    }
}

TEST_F(ZonaSprites, ClickMarksAloneAndShiftBuildsAGroup)
{
    tZ72Sprite* a = Sprite(20, 20);
    tZ72Sprite* b = Sprite(150, 20);
    tZ72Sprite* c = Sprite(20, 150);
    Clica({40, 40});
    EXPECT_EQ(a->TipusMarcatge(), tZ72SPRM_Si);
    Clica({170, 40});
    EXPECT_EQ(a->TipusMarcatge(), tZ72SPRM_No);
    EXPECT_EQ(b->TipusMarcatge(), tZ72SPRM_Si);
    EXPECT_EQ(zona->LlistaSprites->Last(), b) << "the clicked sprite comes to the front";
    // Shift-click on another sprite turns the lone mark into a group of two.
    Clica({40, 170}, Qt::ShiftModifier);
    EXPECT_EQ(b->TipusMarcatge(), tZ72SPRM_Grup);
    EXPECT_EQ(c->TipusMarcatge(), tZ72SPRM_Grup);
    // A click on a member without Shift keeps the whole group.
    Clica({170, 40});
    EXPECT_EQ(b->TipusMarcatge(), tZ72SPRM_Grup);
    EXPECT_EQ(c->TipusMarcatge(), tZ72SPRM_Grup);
    // Shift-click on a member takes it out.
    Clica({40, 170}, Qt::ShiftModifier);
    EXPECT_EQ(c->TipusMarcatge(), tZ72SPRM_No);
    // The handle object exists only while a sprite is marked, so code that reads
    // EdicioMarquesSeleccio must check the mark first. b stays a group member although it is now
    // the only one.
    EXPECT_FALSE(c->EdicioMarquesSeleccio);
    // A plain click ends the group; Shift-click on the sprite marked alone unmarks it.
    Clica({40, 40});
    EXPECT_EQ(b->TipusMarcatge(), tZ72SPRM_No);
    EXPECT_EQ(a->TipusMarcatge(), tZ72SPRM_Si);
    Clica({40, 40}, Qt::ShiftModifier);
    EXPECT_EQ(a->TipusMarcatge(), tZ72SPRM_No);
}

TEST_F(ZonaSprites, ClickOnEmptySpaceUnmarksEverythingThroughAnEmptyBand)
{
    tZ72Sprite* a = Sprite(20, 20);
    tZ72Sprite* b = Sprite(150, 20);
    Clica({40, 40});
    Clica({170, 40}, Qt::ShiftModifier);
    // A press on empty space opens the band, and the release closes it. With no move in between
    // the band touches no sprite, so the same path that marks sprites ends up clearing all the
    // marks.
    Prem({300, 250});
    EXPECT_TRUE(zona->RubberBandActiu());
    Deixa({300, 250});
    EXPECT_FALSE(zona->RubberBandActiu());
    EXPECT_EQ(a->TipusMarcatge(), tZ72SPRM_No);
    EXPECT_EQ(b->TipusMarcatge(), tZ72SPRM_No);
}

TEST_F(ZonaSprites, RubberBandMarksTheSpritesItTouchesAsAGroup)
{
    tZ72Sprite* a = Sprite(20, 20);
    tZ72Sprite* b = Sprite(150, 20);
    tZ72Sprite* c = Sprite(20, 150);
    Clica({40, 170});
    ASSERT_EQ(c->TipusMarcatge(), tZ72SPRM_Si);
    // Drawn from bottom right to top left; it touches a and b, not c.
    Prem({250, 100});
    Mou({100, 100});
    // RubberBand keeps the press point as first corner and the pointer as second, without sorting
    // them. Drawn leftwards its width is negative (100 - 250 + 1 = -149), so callers must
    // normalise it before using it as an area.
    EXPECT_EQ(zona->RubberBand(), QRect(QPoint(250, 100), QPoint(100, 100)));
    Mou({30, 10});
    Deixa({30, 10});
    EXPECT_EQ(a->TipusMarcatge(), tZ72SPRM_Grup);
    EXPECT_EQ(b->TipusMarcatge(), tZ72SPRM_Grup);
    // The band replaces the earlier marking: c was marked alone before and lies outside the band,
    // so it loses its mark.
    EXPECT_EQ(c->TipusMarcatge(), tZ72SPRM_No);
    EXPECT_FALSE(zona->RubberBandActiu());
    // The sprite's last column does not count: a band starting there misses it.
    Arrossega({79, 5}, {140, 70});
    EXPECT_EQ(a->TipusMarcatge(), tZ72SPRM_No);
    EXPECT_EQ(b->TipusMarcatge(), tZ72SPRM_No);
    Arrossega({78, 5}, {140, 70});
    EXPECT_EQ(a->TipusMarcatge(), tZ72SPRM_Grup);
}

TEST_F(ZonaSprites, GroupDragMovesEveryMemberAndStopsPerAxisAtTheEdge)
{
    tZ72Sprite* a = Sprite(20, 100, 60, 40);
    tZ72Sprite* b = Sprite(150, 100, 60, 40);
    tZ72Sprite* c = Sprite(300, 200, 60, 40);
    Arrossega({10, 90}, {220, 150});
    ASSERT_EQ(a->TipusMarcatge(), tZ72SPRM_Grup);
    ASSERT_EQ(b->TipusMarcatge(), tZ72SPRM_Grup);
    Prem({170, 110});
    // The pointer has moved by +10, +20 since the press, and both members shift by exactly that. c
    // was outside the band and stays put.
    Mou({180, 130});
    EXPECT_EQ(QPoint(a->X(), a->Y()), QPoint(30, 120));
    EXPECT_EQ(QPoint(b->X(), b->Y()), QPoint(160, 120));
    EXPECT_EQ(QPoint(c->X(), c->Y()), QPoint(300, 200));
    EXPECT_EQ(zona->CursorActual(), -21);
    // Far to the left: a would leave by more than half its width, so the group stops on x and
    // goes on following the pointer on y.
    Mou({120, 60});
    EXPECT_EQ(QPoint(a->X(), a->Y()), QPoint(-30, 50));
    // x would now be 20 - 70 = -50 and is refused for the whole group, so b also keeps its x of
    // 100. y is judged separately and follows to 100 - 40 = 60.
    Mou({100, 70});
    EXPECT_EQ(QPoint(a->X(), a->Y()), QPoint(-30, 60)) << "x blocked, y still follows";
    EXPECT_EQ(QPoint(b->X(), b->Y()), QPoint(100, 60));
    // Coming back is always allowed.
    Mou({140, 70});
    EXPECT_EQ(a->X(), -10);
    Deixa({140, 70});
    EXPECT_EQ(a->TipusMarcatge(), tZ72SPRM_Grup);
}

TEST_F(ZonaSprites, ShiftDragMovesNothing)
{
    tZ72Sprite* a = Sprite(20, 100);
    Clica({30, 110});
    Prem({30, 110}, Qt::ShiftModifier);
    // The sprite is under the pointer, the left button is down and the pointer travels far, so
    // Shift is the one thing that keeps the sprite in place.
    Mou({80, 150}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(QPoint(a->X(), a->Y()), QPoint(20, 100));
}

TEST_F(ZonaSprites, ResizeFollowsThePointerWithinTheLimits)
{
    tZ72Sprite* s = Sprite(100, 100, 60, 40);
    Clica({120, 120});
    ASSERT_EQ(s->TipusMarcatge(), tZ72SPRM_Si);
    // Bottom-right handle at (154, 134).
    Prem({156, 136});
    Mou({176, 146});
    EXPECT_EQ(QRect(s->X(), s->Y(), s->Width(), s->Height()), QRect(100, 100, 80, 50));
    // Shrinking stops at the default minimum: never below 16.
    Mou({100, 100});
    EXPECT_EQ(QSize(s->Width(), s->Height()), QSize(80, 50));
    Mou({115, 115});
    EXPECT_EQ(QSize(s->Width(), s->Height()), QSize(19, 19));
    Mou({112, 112});
    EXPECT_EQ(QSize(s->Width(), s->Height()), QSize(16, 16));
    Mou({111, 111});
    EXPECT_EQ(QSize(s->Width(), s->Height()), QSize(16, 16)) << "15 is not above the minimum";
    Deixa({111, 111});
    // The release drops the active handle; without that, later moves could go on resizing.
    EXPECT_EQ(s->EdicioMarquesSeleccio->fQuadratActiu, tZ72SPR_msCap);

    // A handler may lower the minima; the maxima set no limit.
    int crides = 0;
    // The parameters come in the order height, width for the minima and again for the maxima. They
    // arrive filled with the defaults, 15 and -1, and the handler overwrites what it wants to
    // change.
    zona->OnObteMinMaxInfoSprite = [&](tZ72Sprite* sp, int& minH, int& minW, int& maxH, int& maxW) {
        EXPECT_EQ(sp, s);
        EXPECT_EQ(QList<int>({minH, minW, maxH, maxW}), QList<int>({15, 15, -1, -1}));
        ++crides;
        minH = minW = 4;
        maxH = maxW = 20;
    };
    Prem({s->X() + s->Width() - 3, s->Y() + s->Height() - 3});
    // From 16 the pointer goes back 7 pixels, which gives 9. The default minimum of 15 would have
    // refused it; the handler's 4 lets it through.
    Mou({s->X() + 6, s->Y() + 6});
    EXPECT_EQ(QSize(s->Width(), s->Height()), QSize(9, 9));
    Mou({s->X() + 100, s->Y() + 50});
    EXPECT_EQ(QSize(s->Width(), s->Height()), QSize(103, 53)) << "the maxima are ignored";
    Deixa({s->X() + 100, s->Y() + 50});
    // Two calls for two moves: the limits are asked for again during the drag, so a handler must
    // be cheap and give steady answers.
    EXPECT_EQ(crides, 2);
}

TEST_F(ZonaSprites, TopLeftHandlePutsTheCornerOnThePointer)
{
    tZ72Sprite* s = Sprite(100, 100, 60, 40);
    Clica({120, 120});
    Prem({103, 102});  // inside M11, 3 and 2 pixels from the corner
    // The size grows by the travel from the press, 13 and 22, but the corner lands on the pointer
    // itself. The 3 and 2 pixels of press offset therefore shift the far edges: the right one goes
    // from 160 to 90 + 73 = 163.
    Mou({90, 80});
    EXPECT_EQ(QRect(s->X(), s->Y(), s->Width(), s->Height()), QRect(90, 80, 73, 62));
}

TEST_F(ZonaSprites, ResizeKeepsTheCentreInsideTheZone)
{
    tZ72Sprite* s = Sprite(300, 100, 60, 40);
    Clica({320, 120});
    // Middle-right handle at (354, 117); the zone is 400 wide.
    Prem({356, 119});
    // Width 60 + 94 = 154 puts the centre at 300 + 77 = 377, still inside the 400. The next move
    // is refused as a whole and this width stays.
    Mou({450, 119});
    EXPECT_EQ(s->Width(), 154);
    Mou({500, 119});
    EXPECT_EQ(s->Width(), 154) << "300 + 204 / 2 would reach the edge";
    EXPECT_EQ(s->Height(), 40) << "an edge handle leaves the other axis alone";
    Deixa({500, 119});
}

TEST_F(ZonaSprites, OnANarrowSpriteTheFirstOverlappingHandleWins)
{
    // At width 6 the left, middle and right columns all start at 100 (100 + 6 - 6), so M11, M12
    // and M13 cover each other at this point and the order of the search decides.
    tZ72Sprite* s = Sprite(100, 100, 6, 40);
    s->EdicioMostraMarquesSeleccio(tZ72SPRM_Si);
    Prem({101, 101});
    EXPECT_EQ(s->EdicioMarquesSeleccio->fQuadratActiu, tZ72SPR_msM11);
    Deixa({101, 101});
}

TEST_F(ZonaSprites, RightClickOnlySendsTheSpriteToTheBack)
{
    tZ72Sprite* a = Sprite(20, 20);
    tZ72Sprite* b = Sprite(40, 30);
    // Each click point lies in one sprite only: 25, 25 is left of b and 90, 60 is right of and
    // below a. The shared area is kept for the last check.
    Clica({25, 25});
    Clica({90, 60}, Qt::ShiftModifier);
    ASSERT_EQ(b->TipusMarcatge(), tZ72SPRM_Grup);
    ASSERT_EQ(zona->LlistaSprites->Last(), b);
    // The right button changes the list order and nothing else: the group survives, and 45, 35,
    // which lies in both sprites, now finds a.
    Clica({90, 60}, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(zona->LlistaSprites->Get(0), b);
    EXPECT_EQ(a->TipusMarcatge(), tZ72SPRM_Grup);
    EXPECT_EQ(b->TipusMarcatge(), tZ72SPRM_Grup);
    EXPECT_EQ(zona->SpriteaPosicio(45, 35), a) << "now under a";
}

TEST_F(ZonaSprites, HoverPointerShowsHandlesAndTheHand)
{
    Sprite(100, 100, 60, 40);
    Sprite(250, 100, 60, 40);
    Clica({120, 120});
    const struct {
        QPoint p;
        int cursor;
    } casos[] = {{{101, 101}, -8}, {{156, 136}, -8}, {{156, 101}, -6}, {{101, 136}, -6}, {{129, 101}, -7},
                 {{129, 136}, -7}, {{101, 118}, -9}, {{156, 118}, -9}, {{120, 120}, -21}, {{260, 101}, -21},
                 {{20, 20}, 0}};
    // The marked sprite has handles at columns 100, 127, 154 and rows 100, 117, 134. Opposite
    // corners share one pointer number, as do opposite edges. The second sprite is not marked, so
    // it shows the hand everywhere and no handles.
    for (const auto& c : casos) {
        Mou(c.p, Qt::NoButton);
        EXPECT_EQ(zona->CursorActual(), c.cursor) << c.p.x() << "," << c.p.y();
    }
    Mou({101, 101}, Qt::NoButton);
    EXPECT_EQ(zona->cursor().shape(), Qt::SizeFDiagCursor);
}

TEST_F(ZonaSprites, NoEditingModeReportsClicksAndShowsEachSpritesPointer)
{
    zona->SetOperacioCursor(tZ72OPZ_NoEdicio);
    tZ72Sprite* mesa = Sprite(20, 20);
    // In the no-editing mode the pointer comes from the sprite's own CursorNoEdicio. Empty space
    // falls back to 0.
    mesa->CursorNoEdicio = -21;
    QList<tZ72Sprite*> clics;
    zona->OnClick = [&](tZ72ZonaAmbSprites* z, tZ72Sprite* s) {
        EXPECT_EQ(z, zona);
        clics << s;
    };
    Clica({30, 30});
    Clica({300, 200});
    // One report per click, not one each for press and release. A click on empty space is reported
    // too, with a null sprite, so handlers must check for it.
    EXPECT_EQ(clics, (QList<tZ72Sprite*>{mesa, nullptr}));
    EXPECT_EQ(mesa->TipusMarcatge(), tZ72SPRM_No);
    Mou({30, 30}, Qt::NoButton);
    EXPECT_EQ(zona->cursor().shape(), Qt::PointingHandCursor);
    Mou({300, 200}, Qt::NoButton);
    EXPECT_EQ(zona->CursorActual(), 0);
    // Dragging in this mode moves nothing.
    Prem({30, 30});
    Mou({90, 90});
    Deixa({90, 90});
    EXPECT_EQ(QPoint(mesa->X(), mesa->Y()), QPoint(20, 20));
}

TEST_F(ZonaSprites, AddingModeMovesTheGhostAndReportsItsCorner)
{
    zona->SetOperacioCursor(tZ72OPZ_Alta);
    struct Alta {
        Qt::MouseButton boto;
        Qt::KeyboardModifiers shift;
        QPoint p;
    };
    QList<Alta> altes;
    zona->OnOperacioAlta = [&](tZ72ZonaAmbSprites*, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        altes.append({b, m, QPoint(x, y)});
    };
    // Without a ghost: the cross, and the pointer itself.
    Mou({50, 60}, Qt::NoButton);
    EXPECT_EQ(zona->CursorActual(), -3);
    // The handler runs once per click. The size is asserted before indexing, because reading a
    // missing element of a QList is not allowed.
    Clica({50, 60});
    ASSERT_EQ(altes.size(), 1);
    EXPECT_EQ(altes[0].p, QPoint(50, 60));

    QPixmap fantasma(41, 30);
    fantasma.fill(Qt::green);
    tZ72Sprite* cursor = zona->PosaSpriteaCursor(fantasma, 3);
    Mou({100, 100}, Qt::NoButton);
    EXPECT_TRUE(cursor->Visible);
    // The ghost is centred on the pointer with whole-number division: 100 - 41 / 2 = 80 and 100 -
    // 30 / 2 = 85.
    EXPECT_EQ(QPoint(cursor->X(), cursor->Y()), QPoint(80, 85));
    EXPECT_EQ(zona->CursorActual(), -1);
    // In this mode the right button also reports an addition instead of sending a sprite to the
    // back. Button and modifiers are passed on unchanged, and the point is the ghost's corner, not
    // the pointer.
    Clica({100, 100}, Qt::ControlModifier, Qt::RightButton);
    ASSERT_EQ(altes.size(), 2);
    EXPECT_EQ(altes[1].p, QPoint(80, 85));
    EXPECT_EQ(altes[1].boto, Qt::RightButton);
    EXPECT_EQ(altes[1].shift, Qt::ControlModifier);
    // Once the pointer has left, no more moves arrive, so the leave event has to hide the ghost.
    QEvent surt(QEvent::Leave);
    QApplication::sendEvent(zona, &surt);
    EXPECT_FALSE(cursor->Visible);
}

TEST_F(ZonaSprites, DoubleClickAsksForPropertiesOfTheSpriteOrTheZone)
{
    tZ72Sprite* s = Sprite(20, 20);
    QList<tZ72Sprite*> demanats;
    zona->OnDefineixPropietats = [&](tZ72ZonaAmbSprites*, tZ72Sprite* sp) {
        // Checked inside the handler, since the band must already be closed while the owner's code
        // runs, not just after the gesture ends.
        EXPECT_FALSE(zona->RubberBandActiu());
        demanats << sp;
    };
    // Follows Qt's order for a double click: press, release, double-click event, release. The last
    // release has no plain press of its own and must not start or leave a band.
    auto dobleClic = [this](QPoint p) {
        Clica(p);
        QMouseEvent dc(QEvent::MouseButtonDblClick, p, zona->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
        QApplication::sendEvent(zona, &dc);
        Deixa(p);
    };
    dobleClic({30, 30});
    dobleClic({300, 200});
    EXPECT_EQ(demanats, (QList<tZ72Sprite*>{s, nullptr}));
    EXPECT_FALSE(zona->RubberBandActiu());
    // Adding mode asks nothing.
    zona->SetOperacioCursor(tZ72OPZ_Alta);
    dobleClic({30, 30});
    EXPECT_EQ(demanats.size(), 2);
}

TEST_F(ZonaSprites, DeleteSpritesMarcatsKeepsTheOthersInOrder)
{
    tZ72Sprite* a = Sprite(20, 20);
    tZ72Sprite* b = Sprite(100, 20);
    tZ72Sprite* c = Sprite(180, 20);
    tZ72Sprite* d = Sprite(260, 20);
    // Both kinds of mark count as marked. One marked sprite is in the middle and one at the end,
    // so removal must cope with the list shrinking under it. b and d are gone afterwards.
    b->EdicioMostraMarquesSeleccio(tZ72SPRM_Grup);
    d->EdicioMostraMarquesSeleccio(tZ72SPRM_Si);
    zona->DeleteSpritesMarcats();
    EXPECT_EQ(zona->LlistaSprites->Items(), (QList<tZ72Sprite*>{a, c}));
}

TEST_F(ZonaSprites, PaintsLayersInOrderWithHandlesAndSkipsHiddenSprites)
{
    zona->ColorFons = 0x00FFFFFF;
    tZ72Sprite* dalt = Sprite(40, 40, 60, 40, 3);
    // Colours hold red in the lowest byte and blue in the third, the reverse of the usual RRGGBB
    // order.
    dalt->ColorFons = 0x000000FF;  // red
    // The lower layer is added last on purpose: painting by order of adding alone would put blue
    // on top at 60, 50.
    tZ72Sprite* baix = Sprite(20, 20, 60, 40, 1);
    baix->ColorFons = 0x00FF0000;  // blue
    QImage img = Pinta();
    EXPECT_EQ(img.pixelColor(25, 25), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(60, 50), QColor(Qt::red)) << "layer 3 lies over layer 1";
    EXPECT_EQ(img.pixelColor(98, 78), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(99, 60), QColor(Qt::white)) << "the default fill leaves out the last column";
    EXPECT_EQ(img.pixelColor(399, 299), QColor(Qt::magenta)) << "the background leaves out the last column and row";

    // A lone mark is drawn black with its edge handles; a group mark is grey with corners only.
    // The top middle handle of dalt covers columns 67 to 71, and that of baix would cover 47 to
    // 51.
    dalt->EdicioMostraMarquesSeleccio(tZ72SPRM_Si);
    baix->EdicioMostraMarquesSeleccio(tZ72SPRM_Grup);
    img = Pinta();
    EXPECT_EQ(img.pixelColor(42, 42), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(69, 42), QColor(Qt::black)) << "edge handle of a sprite marked alone";
    EXPECT_EQ(img.pixelColor(22, 22), QColor(128, 128, 128));
    EXPECT_EQ(img.pixelColor(49, 22), QColor(Qt::blue)) << "no edge handles on a group member";

    dalt->Visible = false;
    img = Pinta();
    EXPECT_EQ(img.pixelColor(90, 70), QColor(Qt::white)) << "a hidden sprite paints nothing, not even marks";

    // Returning true tells the zone that the sprite has been painted, so the default fill is left
    // out; the marks come afterwards, on top of the handler's green.
    baix->OnDibuixaSprite = [](tZ72Sprite* s, QPainter& c) {
        c.fillRect(s->X(), s->Y(), 10, 10, Qt::green);
        return true;
    };
    img = Pinta();
    EXPECT_EQ(img.pixelColor(25, 25), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(35, 35), QColor(Qt::white)) << "the default painting was skipped";
    EXPECT_EQ(img.pixelColor(22, 22), QColor(128, 128, 128)) << "marks are still drawn";
}

TEST_F(ZonaSprites, ALineSpriteShowsItsEndHandlesOnlyAndKeepsItsOtherEdge)
{
    zona->ColorFons = 0x00FFFFFF;
    // A horizontal line keeps its top edge, a vertical one its left edge; each shows two handles.
    const struct {
        bool horitzontal;
        QRect abans;
        QPoint altraMarca, senseMarca;
        // The horizontal case drags M11 by -11, -11: x becomes 89 and the width 80 + 11 = 91,
        // while y and height stay. The vertical case swaps the axes.
        QRect despres;
    } casos[] = {{true, {100, 100, 80, 20}, {175, 101}, {138, 101}, {89, 100, 91, 20}},
                 {false, {100, 100, 20, 80}, {101, 175}, {101, 138}, {100, 89, 20, 91}}};
    for (const auto& c : casos) {
        tZ72Sprite* s = Sprite(c.abans.x(), c.abans.y(), c.abans.width(), c.abans.height());
        s->ColorFons = 0x00FF0000;  // blue
        // The flags are named after the middle handles, but the black pixels expected here lie at
        // the two ends of the kept edge, at the corner M11 and the corner across from it. The
        // middle of that edge shows the fill.
        s->NomesMarquesM21iM23 = c.horitzontal;
        s->NomesMarquesM12iM32 = !c.horitzontal;
        s->EdicioMostraMarquesSeleccio(tZ72SPRM_Si);
        const QImage img = Pinta();
        EXPECT_EQ(img.pixelColor(101, 101), QColor(Qt::black)) << c.horitzontal;
        EXPECT_EQ(img.pixelColor(c.altraMarca), QColor(Qt::black)) << c.horitzontal;
        EXPECT_EQ(img.pixelColor(c.senseMarca), QColor(Qt::blue)) << c.horitzontal;
        Prem({100, 100});
        ASSERT_EQ(s->EdicioMarquesSeleccio->fQuadratActiu, tZ72SPR_msM11);
        Mou({89, 89});
        EXPECT_EQ(QRect(s->X(), s->Y(), s->Width(), s->Height()), c.despres) << c.horitzontal;
        Deixa({89, 89});
        // The next case uses the same corner, so this sprite has to go first or it would share the
        // pixels and the hit test.
        zona->DeleteSprite(s);
    }
}

TEST_F(ZonaSprites, HandlesStandOutByTheZonesOffsetAndAGroupsFirstMemberIsRed)
{
    zona->ColorFons = 0x00FFFFFF;
    zona->DesplacamentMarques = 2;
    tZ72Sprite* s = Sprite(10, 20, 60, 40);
    s->EdicioMostraMarquesSeleccio(tZ72SPRM_PrimerGrup);
    // The offset pushes handles outwards on each side: near ones from 10, 20 to 8, 18, far ones
    // from 64, 54 to 66, 56. Handles can therefore lie outside the sprite's own rectangle.
    EXPECT_EQ(s->EdicioMarquesSeleccio->Posicio(tZ72SPR_msM11), QRect(8, 18, 5, 5));
    EXPECT_EQ(s->EdicioMarquesSeleccio->Posicio(tZ72SPR_msM33), QRect(66, 56, 5, 5));
    const QImage img = Pinta();
    EXPECT_EQ(img.pixelColor(8, 18), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(70, 60), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(37, 18), QColor(Qt::white)) << "no edge handles on a group member";
}

TEST_F(ZonaSprites, PatternSpritesTileTheirPictureAndOthersStretchIt)
{
    QPixmap quadres(2, 2);
    quadres.fill(Qt::white);
    {
        QPainter p(&quadres);
        p.fillRect(0, 0, 1, 1, Qt::black);
    }
    tZ72Sprite* trama = zona->AddSprite(quadres, 0, 0, 0);
    trama->SetWidth(20);
    trama->SetHeight(20);
    trama->EsImatgePattern = true;
    tZ72Sprite* estirat = zona->AddSprite(quadres, 0, 100, 100);
    estirat->SetWidth(21);
    estirat->SetHeight(21);
    const QImage img = Pinta();
    // The 2 by 2 tile repeats from the sprite's corner, so even columns on even rows are black.
    // Stretched over about 20 pixels, each source pixel covers roughly 10, and the sampled points
    // lie well inside their quarters.
    EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(3, 2), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(105, 105), QColor(Qt::black)) << "the top-left quarter of the stretched picture";
    EXPECT_EQ(img.pixelColor(115, 115), QColor(Qt::white));
}

TEST_F(ZonaSprites, DesignerScreenshot)
{
    zona->ColorFons = 0x00F0F0F0;
    Sprite(20, 20, 80, 60)->ColorFons = 0x0080C080;
    Sprite(150, 40, 60, 60)->ColorFons = 0x00C08080;
    Sprite(260, 40, 60, 60)->ColorFons = 0x00C08080;
    tZ72Sprite* sol = Sprite(260, 150, 100, 50);
    sol->ColorFons = 0x008080C0;
    Clica({170, 60});
    Clica({280, 60}, Qt::ShiftModifier);
    Clica({40, 40});
    Prem({40, 40});
    Deixa({40, 40});
    Clica({170, 60}, Qt::ShiftModifier);
    // Set directly, which bypasses the click rules; by clicks alone a lone mark would end the
    // group.
    sol->EdicioMostraMarquesSeleccio(tZ72SPRM_Si);
    zona->SetOperacioCursor(tZ72OPZ_Alta);
    zona->PosaSpriteaCursor(QPixmap(), 3)->ColorFons = 0x00FFFFFF;
    Mou({120, 220}, Qt::NoButton);
    const QImage img = zona->grab().toImage();
    img.save(QStringLiteral("/tmp/panels_sprites.png"));
    Deixa({380, 280});
    // Only the size is asserted, the picture is for looking at. grab scales with the device pixel
    // ratio, so 400 by 300 holds at a ratio of 1.
    EXPECT_EQ(img.size(), QSize(400, 300));
}

}  // namespace
