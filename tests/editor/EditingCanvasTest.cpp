// The editing canvas: hover frames, selecting texts and pictures, dragging
// pictures, the resize outline and handles, colour picks and centring.

#include "EditingFixture.h"

#include "editor/EditingCanvas.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScrollBar>

using namespace qv;
using namespace qv::test;

namespace {

// Drives the main form's canvas handlers directly, with canvas-local coordinates and no buttons or
// shift keys held.
class EditingCanvas : public EditingFixture {
protected:
    void Hover(int x, int y) { F->img32MouseMove(F->img32, 0, x, y); }
    bool CanvasCursorIs(Qt::CursorShape shape) const { return F->img32->cursor().shape() == shape; }

    // Adds pictures #2 .. #count as the picture page's add command leaves
    // them (row: transparent, colour, x, y, effect).
    void AddPictures(int count, int x = 5, int y = 5)
    {
        // Counting starts after the rows that already exist, so a count at or below the current
        // number of pictures adds nothing. The new rows take the sub-item order that the test
        // reads back elsewhere: index 2 is x and index 3 is y.
        for (int n = F->images->Count() + 1; n <= count; ++n) {
            F->images->addItem(QStringLiteral("Image #%1").arg(n));
            TListItem& row = F->ilv.Add();
            row.SubItems = {"1", "clWhite", QString::number(x), QString::number(y), "0"};
        }
    }

    void ExpectOutlineShown(bool shown, const char* where)
    {
        // The outline rectangle and its four handles must share one visibility; `where` labels
        // which step failed.
        for (TShape* s : {F->shap, F->Shape1, F->Shape2, F->Shape3, F->Shape4})
            EXPECT_EQ(s->Visible(), shown) << where << " " << s->objectName().toStdString();
    }
};

// ---- Geometry rules ------------------------------------------------------------

TEST(EditingCanvasGeometry, HitRectanglesCountOnlyPointsStrictlyInside)
{
    // Strictly inside means x 11..39 and y 21..24. Each case sits on an edge or one pixel inside
    // it.
    const THitRect r{10, 20, 30, 5};  // x 10..40, y 20..25
    const struct { int x, y; bool inside; } cases[] = {
        {10, 22, false}, {11, 22, true}, {39, 22, true}, {40, 22, false},
        {20, 20, false}, {20, 21, true}, {20, 24, true}, {20, 25, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrictlyInside(r, c.x, c.y), c.inside) << c.x << "," << c.y;
    // A rectangle at the far end of the coordinate range does not wrap.
    EXPECT_FALSE(StrictlyInside(THitRect{INT32_MAX - 1, 0, 100, 100}, INT32_MIN + 5, 5));
}

TEST(EditingCanvasGeometry, OutlineBandIsThreePixelsAlongTheEdge)
{
    // A 300 x 250 banner.
    for (int x : {0, 1, 2, 297, 298, 299})
        EXPECT_TRUE(InEdgeBand(300, 250, x, 100)) << x;
    for (int x : {3, 150, 296})
        EXPECT_FALSE(InEdgeBand(300, 250, x, 100)) << x;
    for (int y : {0, 1, 2, 247, 248, 249})
        EXPECT_TRUE(InEdgeBand(300, 250, 100, y)) << y;
    for (int y : {3, 246})
        EXPECT_FALSE(InEdgeBand(300, 250, 100, y)) << y;
}

TEST(EditingCanvasGeometry, CentringDraggingAndPickingArithmetic)
{
    // The offset is (area - side) / 2, truncated: (500 - 468) / 2 = 16 and (501 - 468) / 2 = 33 /
    // 2 = 16. A side larger than the area gives 0.
    EXPECT_EQ(CentredOffset(500, 468), 16);
    EXPECT_EQ(CentredOffset(501, 468), 16);  // halves truncate
    EXPECT_EQ(CentredOffset(400, 468), 0);   // too large: top left

    // The new side is side + delta, held to 1..4096. For example, 468 - 468 = 0 becomes 1, and
    // 4000 + 97 = 4097 becomes 4096. The delta is a long long, so 1 + 2^40 also ends at 4096.
    const struct { int side; long long delta; int result; } drags[] = {
        {468, 10, 478}, {468, -10, 458}, {468, -467, 1}, {468, -468, 1}, {468, -100000, 1},
        {4000, 96, 4096}, {4000, 97, 4096}, {1, 1LL << 40, 4096},
    };
    for (const auto& d : drags)
        EXPECT_EQ(DraggedSide(d.side, d.delta), d.result) << d.side << " " << d.delta;

    // When the first pair of sizes equals the second, the point comes back unchanged.
    const TPickPoint same = PickPointOf(100, 300, 100, 300, 50, 250);
    EXPECT_EQ(same.X, 50);
    EXPECT_EQ(same.Y, 250);
    // Half of each size difference is taken off the point: 105 - 100 = 5, 5 / 2 = 2, 10 - 2 = 8;
    // 60 - 50 = 10, 10 / 2 = 5, 10 - 5 = 5.
    const TPickPoint wider = PickPointOf(105, 60, 100, 50, 10, 10);  // (5 div 2, 10 div 2)
    EXPECT_EQ(wider.X, 8);
    EXPECT_EQ(wider.Y, 5);
}

// ---- Hover frames ----------------------------------------------------------------

TEST_F(EditingCanvas, TextFrameShowsOneInsideTheRectangleNotOnItsBorder)
{
    // A composition 1 banner in format 0 is 468 x 60.
    NewBanner(1, 0);
    // The rectangles are stored after NewBanner because its redraw writes them. Slot 1 covers the
    // whole canvas, yet composition 1 shows no text #2 frame.
    F->FItemRects.Store(0, THitRect{100, 10, 50, 20});
    F->FItemRects.Store(1, THitRect{0, 0, 468, 60});  // composition 1 has no text #2 frame

    // x 100 is the rectangle's left border, which does not count as inside, so no frame shows and
    // the cursor stays an arrow.
    Hover(100, 20);
    EXPECT_FALSE(F->cadre->Visible());
    EXPECT_TRUE(CanvasCursorIs(Qt::ArrowCursor));

    Hover(101, 20);
    EXPECT_TRUE(F->cadre->Visible());
    EXPECT_EQ(F->cadre->geometry(), QRect(100, 10, 50, 20));
    EXPECT_TRUE(CanvasCursorIs(Qt::PointingHandCursor));
    EXPECT_FALSE(F->cadre2->Visible());
    EXPECT_FALSE(F->cadre3->Visible());

    // A point outside every stored rectangle hides the frame. The help caption is set first so the
    // test can see the canvas empty it.
    F->Help->SetCaption(QStringLiteral("autre aide"));
    Hover(200, 30);
    EXPECT_FALSE(F->cadre->Visible());
    EXPECT_TRUE(F->Help->Caption().isEmpty()) << "the canvas clears the quick help";
}

TEST_F(EditingCanvas, TextTwoFrameFollowsTheSelectedAlternation)
{
    // Composition 3 has a text #2 with alternations; choosing row 1 fills Values with that text's
    // alternations.
    NewBanner(3, 0);
    ChooseText(1);
    // Choosing redraws, which writes the rectangles: set them after.
    ChooseAlternation(1);
    F->FItemRects.Store(1, THitRect{10, 10, 20, 20});
    F->FItemRects.Store(2, THitRect{100, 10, 20, 20});
    F->FItemRects.Store(3, THitRect{200, 10, 20, 20});
    Hover(15, 15);
    // With alternation 1 selected, the text #2 frame follows slot 2 (slot 1 plus the alternation),
    // so a point in slot 1 shows nothing.
    EXPECT_FALSE(F->cadre2->Visible()) << "alternation 1's rectangle is not the one shown";
    Hover(105, 15);
    EXPECT_TRUE(F->cadre2->Visible());
    EXPECT_EQ(F->cadre2->geometry(), QRect(100, 10, 20, 20));

    // With no alternation selected, no slot is used for text #2.
    F->Values->SetSelected(nullptr);
    Hover(105, 15);
    EXPECT_FALSE(F->cadre2->Visible()) << "no alternation selected: no text #2 frame";
}

TEST_F(EditingCanvas, PictureFramesOnlyInCompositionTwoAndForPicturesThatExist)
{
    NewBanner(2, 0);
    // Pictures #1 .. #6 side by side, 20 x 20 each.
    for (int k = 0; k < 6; ++k)
        F->FItemRects.Store(TItemRects::FirstPicture + k, THitRect{300 + 25 * k, 30, 20, 20});
    // Hovers at the middle of picture p's rectangle (10 pixels into both sides) and returns that
    // picture's frame visibility.
    const auto frameShownAt = [&](int p) {
        Hover(300 + 25 * (p - 1) + 10, 40);
        return F->PictureFrame(p)->Visible();
    };
    // A new composition 2 banner has one picture row. Rectangles stored for #2..#6 give no frame
    // until rows exist for those pictures.
    EXPECT_TRUE(frameShownAt(1));
    EXPECT_EQ(F->cadre3->geometry(), QRect(300, 30, 20, 20));
    EXPECT_FALSE(frameShownAt(2));
    AddPictures(4);
    for (int p = 2; p <= 4; ++p)
        EXPECT_TRUE(frameShownAt(p)) << p;
    for (int p = 5; p <= 6; ++p)
        EXPECT_FALSE(frameShownAt(p)) << p;

    // Overlapping items each show their frame; the later one lies above.
    F->FItemRects.Store(TItemRects::FirstPicture + 1, THitRect{300, 30, 20, 20});
    Hover(310, 40);
    EXPECT_TRUE(F->cadre3->Visible());
    EXPECT_TRUE(F->cadre4->Visible());
    EXPECT_EQ(F->img32->childAt(310, 40), F->cadre4);
}

TEST_F(EditingCanvas, OutlineAndHandlesAlongTheEdge)
{
    // Format 2 is 300 x 250. L and T place the outline in the canvas's parent coordinates.
    NewBanner(1, 2);  // 300 x 250
    ASSERT_EQ(F->img32->width(), 300);
    const int L = F->img32->x(), T = F->img32->y();

    Hover(150, 100);
    ExpectOutlineShown(false, "inside");
    Hover(298, 100);
    ExpectOutlineShown(true, "right band");
    // The outline runs 2 pixels outside the banner, so it is 300 + 4 = 304 by 250 + 4 = 254. Each
    // 8 x 8 handle is centred on the middle of its side: 254 / 2 = 127 down for the side handles
    // and 304 / 2 = 152 across for the top and bottom ones.
    EXPECT_EQ(F->shap->geometry(), QRect(L - 2, T - 2, 304, 254));
    EXPECT_EQ(F->Shape1->geometry(), QRect(L - 2 - 4, T - 2 + 127 - 4, 8, 8));
    EXPECT_EQ(F->Shape2->geometry(), QRect(L - 2 + 304 - 4, T - 2 + 127 - 4, 8, 8));
    EXPECT_EQ(F->Shape3->geometry(), QRect(L - 2 + 152 - 4, T - 2 - 4, 8, 8));
    EXPECT_EQ(F->Shape4->geometry(), QRect(L - 2 + 152 - 4, T - 2 + 254 - 4, 8, 8));
    // (296, 246) is the last point before the band starts at 297 and 247.
    Hover(296, 246);
    ExpectOutlineShown(false, "last inner point");

    // The handles lie beneath the canvas: where they overlap it, the canvas
    // has the mouse.
    Hover(0, 100);
    EXPECT_EQ(F->boxContents->childAt(L + 1, F->Shape1->y() + 4), F->img32);
    EXPECT_EQ(F->boxContents->childAt(L - 3, F->Shape1->y() + 4), F->Shape1);

    // Over the area around the canvas: near the banner the outline stays,
    // farther than 8 pixels it goes; the text frames always go.
    Hover(0, 0);
    // A text rectangle reaching past the banner's top left lets a hover at (1, 1) show both the
    // text frame and the outline.
    F->FItemRects.Store(0, THitRect{-5, -5, 20, 20});
    Hover(1, 1);
    ASSERT_TRUE(F->cadre->Visible());
    // The x is offset by the canvas's left, so 300 + 8 lands 8 pixels past the banner's 300-pixel
    // width. The outline stays there, but the text frame hides.
    F->boxMouseMove(F->box, 0, L + 300 + 8, T + 10);
    ExpectOutlineShown(true, "8 pixels right of the banner");
    EXPECT_FALSE(F->cadre->Visible());
    F->boxMouseMove(F->box, 0, L + 300 + 9, T + 10);
    ExpectOutlineShown(false, "9 pixels right of the banner");
}

TEST_F(EditingCanvas, WhileAPickWaitsFramesAndHandlesStayAsTheyAre)
{
    NewBanner(1, 0);
    F->FItemRects.Store(0, THitRect{100, 10, 50, 20});
    Hover(120, 20);
    ASSERT_TRUE(F->cadre->Visible());
    // Button2 starts a border-colour pick. While it waits, a hover leaves the text frame as it
    // was, does not show the outline, and keeps the cross cursor.
    F->Button2Click(F->Button2);
    EXPECT_TRUE(CanvasCursorIs(Qt::CrossCursor));
    Hover(1, 1);
    EXPECT_TRUE(F->cadre->Visible());
    ExpectOutlineShown(false, "pick active");
    EXPECT_TRUE(CanvasCursorIs(Qt::CrossCursor));
}

// ---- Selecting texts ---------------------------------------------------------------

TEST_F(EditingCanvas, ReleaseOnATextFrameSelectsThatText)
{
    // Text 2 is chosen first, so the release on cadre must switch the selection to text 1. The
    // release must also bring the texts page forward from TabAnim.
    NewBanner(3, 0);
    ChooseText(1);
    F->Pages->setCurrentWidget(F->TabAnim);
    F->cadreMouseUp(F->cadre, mbRight, 0, 3, 3);
    EXPECT_EQ(F->Pages->currentWidget(), F->TabTexts);
    EXPECT_EQ(F->Texts->ItemIndex(), 0);
    EXPECT_EQ(F->Txt->Text(), GetTextLine(Member(0, mValues), 0));
    EXPECT_FALSE(F->Txt->hasSelectedText());
    // The first line of the first alternation goes into Txt, with nothing selected and the cursor
    // at its end.
    EXPECT_EQ(F->Txt->cursorPosition(), F->Txt->Text().length());

    F->cadre2MouseUp(F->cadre2, mbLeft, 0, 3, 3);
    EXPECT_EQ(F->Texts->ItemIndex(), 1);
    EXPECT_EQ(F->Txt->Text(), GetTextLine(Member(1, mValues), 0));

    // The text already selected is not chosen again: its alternation stays.
    ChooseAlternation(1);
    F->cadre2MouseUp(F->cadre2, mbLeft, 0, 3, 3);
    EXPECT_EQ(F->SelectedAlternation(), 1);
    EXPECT_EQ(F->Txt->Text(), GetTextLine(Member(1, mValues), 1));
}

TEST_F(EditingCanvas, ChoosingTextOneFromTheCanvasMarksTheBannerModified)
{
    NewBanner(2, 0);
    ChooseText(1);
    // Modified() follows the save button's enabled state, so disabling the button clears it.
    MarkUnmodified();
    F->cadreMouseUp(F->cadre, mbLeft, 0, 3, 3);
    EXPECT_TRUE(F->Modified());
}

// ---- Dragging pictures -----------------------------------------------------------

TEST_F(EditingCanvas, DragMovesThePictureAndItsPositionFields)
{
    NewBanner(2, 0);
    // A new composition 2 banner puts picture #1 at (55, 7).
    ASSERT_EQ(F->ilv.SubItem(0, 2), "55");
    ASSERT_EQ(F->ilv.SubItem(0, 3), "7");
    F->Pages->setCurrentWidget(F->TabTexts);
    // Hovering inside picture #1 shows its frame before the press.
    Hover(60, 10);
    ASSERT_TRUE(F->cadre3->Visible());

    // The press at frame-local (10, 10) selects row 0 and starts drag slot 0.
    F->PictureFrameMouseDown(1, mbLeft, ssLeft, 10, 10);
    EXPECT_EQ(F->images->ItemIndex(), 0);
    EXPECT_TRUE(PictureDragState[0].Active);
    // The deltas come from the press point: x 55 + (25 - 10) = 70, y 7 + (4 - 10) = 1. The fields,
    // the row and the redrawn rectangle all take them, and the frame hides.
    F->PictureFrameMouseMove(1, ssLeft, 25, 4);
    EXPECT_EQ(F->imgx->Value(), 70);
    EXPECT_EQ(F->imgy->Value(), 1);
    EXPECT_EQ(F->ilv.SubItem(0, 2), "70");
    EXPECT_EQ(F->ilv.SubItem(0, 3), "1");
    EXPECT_EQ(F->FItemRects.Load(TItemRects::FirstPicture).Left, 70) << "the banner was redrawn";
    EXPECT_FALSE(F->cadre3->Visible());
    // Coordinates stay those of the frame at the press.
    F->PictureFrameMouseMove(1, ssLeft, 5, 15);
    // The deltas are still taken from the press, not from the last move: x 55 + (5 - 10) = 50, y 7
    // + (15 - 10) = 12.
    EXPECT_EQ(F->imgx->Value(), 50);
    EXPECT_EQ(F->imgy->Value(), 12);

    // The release ends the drag, brings the pictures page forward and keeps row 0 selected.
    F->PictureFrameMouseUp(1, mbLeft, 0, 5, 15);
    EXPECT_FALSE(PictureDragState[0].Active);
    EXPECT_EQ(F->Pages->currentWidget(), F->TabImages);
    EXPECT_EQ(F->images->ItemIndex(), 0);
    // Moves after the release do nothing.
    F->PictureFrameMouseMove(1, 0, 100, 100);
    EXPECT_EQ(F->imgx->Value(), 50);
}

TEST_F(EditingCanvas, DragOfALaterPictureStartsFromItsRow)
{
    NewBanner(2, 0);
    // Rows 2 and 3 are added at (200, 20), then row index 2 gets (120, -4). The right button drags
    // too.
    AddPictures(3, 200, 20);
    F->ilv.SetSubItem(2, 2, "120");
    F->ilv.SetSubItem(2, 3, "-4");
    F->PictureFrameMouseDown(3, mbRight, ssRight, 3, 3);
    EXPECT_EQ(F->images->ItemIndex(), 2);
    // 120 + (13 - 3) = 130 and -4 + (5 - 3) = -2. The drag starts from the row's own values, and
    // only that row changes.
    F->PictureFrameMouseMove(3, ssRight, 13, 5);
    EXPECT_EQ(F->ilv.SubItem(2, 2), "130");
    EXPECT_EQ(F->ilv.SubItem(2, 3), "-2");
    EXPECT_EQ(F->ilv.SubItem(0, 2), "55") << "picture #1 stays";
    F->PictureFrameMouseUp(3, mbRight, 0, 13, 5);
    EXPECT_EQ(F->images->ItemIndex(), 2);
}

TEST_F(EditingCanvas, PressAndReleaseWithoutMovingLeavesThePicture)
{
    // A press and release at one point leave (200, 20) as they were, but still bring the pictures
    // page forward and select row 1.
    NewBanner(2, 0);
    AddPictures(2, 200, 20);
    F->PictureFrameMouseDown(2, mbLeft, ssLeft, 7, 7);
    F->PictureFrameMouseUp(2, mbLeft, 0, 7, 7);
    EXPECT_EQ(F->ilv.SubItem(1, 2), "200");
    EXPECT_EQ(F->ilv.SubItem(1, 3), "20");
    EXPECT_EQ(F->Pages->currentWidget(), F->TabImages);
    EXPECT_EQ(F->images->ItemIndex(), 1);
}

TEST_F(EditingCanvas, PositionsFarOutAreHeldToTheFieldsRange)
{
    // Start and delta together pass the 32-bit range. The fields end at their limits of plus and
    // minus 99999999.
    NewBanner(2, 0);
    F->ilv.SetSubItem(0, 2, "2147483647");
    F->ilv.SetSubItem(0, 3, "-2147483648");
    F->PictureFrameMouseDown(1, mbLeft, ssLeft, 0, 0);
    F->PictureFrameMouseMove(1, ssLeft, 2000000000, -2000000000);
    EXPECT_EQ(F->imgx->Value(), 99999999);
    EXPECT_EQ(F->imgy->Value(), -99999999);
}

// A frame hidden during its drag keeps the mouse until the release.
TEST_F(EditingCanvas, FrameKeepsTheMouseUntilTheReleaseThroughRealEvents)
{
    NewBanner(2, 0);
    // The frame is placed on picture #1 at (55, 7) and shown. The events then go through Qt, so
    // the widget's own press, move and release handling is exercised.
    F->cadre3->SetBounds(55, 7, 60, 40);
    F->cadre3->SetVisible(true);
    const auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(p), F->cadre3->mapToGlobal(QPointF(p)), b, held, Qt::NoModifier);
        QApplication::sendEvent(F->cadre3, &e);
    };
    send(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {20, 12}, Qt::NoButton, Qt::LeftButton);
    // 55 + (20 - 10) = 65 and 7 + (12 - 10) = 9.
    EXPECT_EQ(F->imgx->Value(), 65);
    EXPECT_EQ(F->imgy->Value(), 9);
    EXPECT_FALSE(F->cadre3->Visible());
    // Visible() reports the frame off, while the widget itself is not hidden, so it keeps
    // receiving the moves of the drag.
    EXPECT_FALSE(F->cadre3->isHidden()) << "still there for the rest of the drag";
    // 55 + (30 - 10) = 75. After the release the widget is really hidden.
    send(QEvent::MouseMove, {30, 12}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(F->imgx->Value(), 75);
    send(QEvent::MouseButtonRelease, {30, 12}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(F->cadre3->isHidden());
    EXPECT_EQ(F->Pages->currentWidget(), F->TabImages);
}

// The canvas's own mouse events reach the handlers.
TEST_F(EditingCanvas, RealMouseEventsOnTheCanvas)
{
    NewBanner(1, 0);
    F->FItemRects.Store(0, THitRect{100, 10, 50, 20});
    const auto send = [&](QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(p), target->mapToGlobal(QPointF(p)), b, held, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };
    // A hover move carries no held buttons.
    send(F->img32, QEvent::MouseMove, {120, 20}, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(F->cadre->Visible());
    // x 1 is in the left band: the text frame hides and the outline shows.
    send(F->img32, QEvent::MouseMove, {1, 30}, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(F->cadre->Visible());
    ExpectOutlineShown(true, "left band");

    // A handle dragged with the mouse.
    MarkUnmodified();
    // The right handle is moved 24 - 4 = 20 pixels right, so the width becomes 468 + 20 = 488.
    send(F->Shape2, QEvent::MouseButtonPress, {4, 4}, Qt::LeftButton, Qt::LeftButton);
    send(F->Shape2, QEvent::MouseMove, {24, 4}, Qt::NoButton, Qt::LeftButton);
    send(F->Shape2, QEvent::MouseButtonRelease, {24, 4}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(F->FBannerWidth, 488);
    EXPECT_TRUE(F->Modified());

    // A pick finished by a release on the canvas.
    F->img32->Bitmap().SetPixel(5, 5, 0xFF0000FFu);
    // Button2 waits for a border pick; the press and release on the canvas end it and clear the
    // flag.
    F->Button2->click();
    send(F->img32, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    send(F->img32, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(F->clbord->SelectionColor(), 0x00FF0000);
    EXPECT_FALSE(PickBorderColor);
}

// ---- Resizing with the handles ---------------------------------------------------

TEST_F(EditingCanvas, HandlesResizeTheBannerWithinItsLimits)
{
    NewBanner(1, 0);  // 468 x 60
    const struct {
        // A member pointer lets one table drive any handle. The numbers show Shape1 is the left
        // handle (moving it left widens), Shape2 the right, Shape3 the top (moving up grows) and
        // Shape4 the bottom.
        TShape* TMainform::*handle;
        int dx, dy;
        int width, height;
    } cases[] = {
        {&TMainform::Shape1, -10, 0, 478, 60},  // left handle 10 to the left: 10 wider
        {&TMainform::Shape1, 10, 0, 458, 60},
        {&TMainform::Shape2, 12, 0, 480, 60},
        {&TMainform::Shape3, 0, -5, 468, 65},
        {&TMainform::Shape4, 0, 7, 468, 67},
        {&TMainform::Shape4, 0, -1000, 468, 1},
        {&TMainform::Shape1, 1000, 0, 1, 60},
        {&TMainform::Shape2, 5000, 0, 4096, 60},
        {&TMainform::Shape3, 0, -5000, 468, 4096},
    };
    for (const auto& c : cases) {
        // Each case starts again from 468 x 60, unmodified, so no case builds on the size or the
        // flag left by another.
        F->FBannerWidth = 468;
        F->FBannerHeight = 60;
        F->RedrawBanner(false);
        MarkUnmodified();
        TShape* handle = F->*c.handle;
        // One handler set serves all four handles; the sender tells which side moves.
        F->Shape2MouseDown(handle, mbLeft, ssLeft, 4, 4);
        F->Shape2MouseMove(handle, ssLeft, 4 + c.dx, 4 + c.dy);
        F->Shape2MouseUp(handle, mbLeft, 0, 4 + c.dx, 4 + c.dy);
        const std::string what = handle->objectName().toStdString() + " " + std::to_string(c.dx) + "," +
                                 std::to_string(c.dy);
        EXPECT_EQ(F->FBannerWidth, c.width) << what;
        EXPECT_EQ(F->FBannerHeight, c.height) << what;
        EXPECT_EQ(F->img32->Bitmap().Width(), c.width) << what;
        EXPECT_EQ(F->img32->Bitmap().Height(), c.height) << what;
        EXPECT_TRUE(F->Modified()) << what;
        EXPECT_FALSE(SizeDragState.Active) << what;
    }
}

TEST_F(EditingCanvas, MovingOverAHandleWithoutADragRedrawsAndMarksModified)
{
    NewBanner(1, 0);
    MarkUnmodified();
    // A move with no press leaves the size but still redraws, marks the banner modified and shows
    // the width in status panel 1.
    F->Shape2MouseMove(F->Shape2, 0, 50, 3);
    EXPECT_EQ(F->FBannerWidth, 468);
    EXPECT_TRUE(F->Modified());
    EXPECT_EQ(F->Statusbar->PanelText(1).contains("468"), true);
}

TEST_F(EditingCanvas, ResizedCanvasIsCentredAgain)
{
    NewBanner(1, 0);
    // The window is resized and its events run, so the viewport has its final size before the
    // position is read.
    F->resize(1100, 760);
    QApplication::processEvents();
    const QSize area = F->box->viewport()->size();
    // The canvas sits at truncated halves of the space left over in the viewport.
    EXPECT_EQ(F->img32->pos(), QPoint((area.width() - 468) / 2, (area.height() - 60) / 2));

    F->Shape2MouseDown(F->Shape2, mbLeft, ssLeft, 4, 4);
    // Dragging the right handle by 101 makes 569 pixels, and the canvas is centred again at its
    // new width.
    F->Shape2MouseMove(F->Shape2, ssLeft, 4 + 101, 4);
    EXPECT_EQ(F->img32->width(), 569);
    EXPECT_EQ(F->img32->pos(), QPoint((area.width() - 569) / 2, (area.height() - 60) / 2));

    // A banner larger than the area sits at its top left and scrolls.
    F->FBannerWidth = 2000;
    F->FBannerHeight = 1000;
    F->RedrawBanner(false);
    QApplication::processEvents();
    EXPECT_EQ(F->img32->pos(), QPoint(0, 0));
    EXPECT_GE(F->boxContents->width(), 2000);
    EXPECT_GT(F->box->horizontalScrollBar()->maximum(), 0);
}

// ---- Colour picks ------------------------------------------------------------------

TEST_F(EditingCanvas, EachXButtonPicksIntoItsPicker)
{
    NewBanner(2, 0);
    // Each row pairs an x button with the picker it fills and the flag that marks its pick as
    // waiting.
    const struct {
        const char* name;
        TButton* button;
        TColorPickerButton* picker;
        bool* flag;
    } picks[] = {
        {"background", F->Button16, F->Cl, &PickBackgroundColor},
        {"transparent", F->Button17, F->transclimg, &PickTransparentColor},
        {"text", F->dxButton2, F->ct, &PickTextColor},
        {"border", F->Button2, F->clbord, &PickBorderColor},
    };
    for (const auto& p : picks) {
        // A pixel of its own, with an alpha that the pick drops.
        F->img32->Bitmap().SetPixel(400, 50, 0x7F123456u);
        p.button->click();
        EXPECT_TRUE(*p.flag) << p.name;
        EXPECT_TRUE(CanvasCursorIs(Qt::CrossCursor)) << p.name;
        // A release with any button finishes the pick.
        F->img32MouseUp(F->img32, mbRight, 0, 400, 50);
        // 0x7F123456 loses its alpha, and red 12, green 34, blue 56 go into the picker in reverse
        // byte order: 0x00563412.
        EXPECT_EQ(p.picker->SelectionColor(), 0x00563412) << p.name;
        EXPECT_FALSE(*p.flag) << p.name;
        EXPECT_TRUE(CanvasCursorIs(Qt::ArrowCursor)) << p.name;
    }
    // The background colour went through its change handler into the banner.
    EXPECT_EQ(F->img32->Bitmap().Pixel(460, 2), 0xFF123456u);
}

TEST_F(EditingCanvas, TwoPicksTakeTheColourOfTheSameRelease)
{
    NewBanner(1, 0);
    // The picked pixel is banner background, so both waiting picks must read back exactly the
    // colour set here.
    F->Cl->SetSelectionColor(0x00102030);
    F->Button17Click(F->Button17);
    F->dxButton2Click(F->dxButton2);
    F->img32MouseUp(F->img32, mbLeft, 0, 2, 2);
    EXPECT_EQ(F->transclimg->SelectionColor(), 0x00102030);
    EXPECT_EQ(F->ct->SelectionColor(), 0x00102030);
    EXPECT_FALSE(PickTransparentColor);
    EXPECT_FALSE(PickTextColor);
}

TEST_F(EditingCanvas, ReleaseOutsideTheBannerLeavesThePickWaiting)
{
    // Format 4 takes its own size, here 100 x 300. Each point is one past the size or before zero,
    // so both picks keep waiting with the cross cursor.
    NewBanner(1, 4, 100, 300);
    F->Cl->SetSelectionColor(clWhite);
    F->img32->Bitmap().SetPixel(50, 250, 0xFF00FF00u);
    F->Button16Click(F->Button16);
    F->Button2Click(F->Button2);
    for (QPoint p : {QPoint(50, 300), QPoint(50, 301), QPoint(-1, 10), QPoint(100, 10)}) {
        F->img32MouseUp(F->img32, mbLeft, 0, p.x(), p.y());
        EXPECT_TRUE(PickBackgroundColor) << p.x() << "," << p.y();
        EXPECT_TRUE(PickBorderColor);
        EXPECT_TRUE(CanvasCursorIs(Qt::CrossCursor));
    }
    EXPECT_EQ(F->Cl->SelectionColor(), clWhite) << "the new banner's background";
    F->img32MouseUp(F->img32, mbLeft, 0, 50, 250);
    // Green is 0x00FF00 in both byte orders.
    EXPECT_EQ(F->Cl->SelectionColor(), 0x0000FF00);
    EXPECT_FALSE(PickBackgroundColor);
    EXPECT_FALSE(PickBorderColor);
}

TEST_F(EditingCanvas, PickNeverReadsPastWhatWasDrawn)
{
    NewBanner(1, 0);
    // The banner's size says more than the canvas holds (a redraw that
    // stopped early): nothing is picked there.
    F->FBannerWidth = 1000;
    F->img32->Bitmap().SetSize(468, 60);
    F->Button16Click(F->Button16);
    F->img32MouseUp(F->img32, mbLeft, 0, 700, 10);
    EXPECT_TRUE(PickBackgroundColor);
}

TEST_F(EditingCanvas, XButtonsSitBesideTheirPickersWithTheirHints)
{
    // The background and transparent-colour hints have two lines; the text and border ones have
    // one.
    const struct { TButton* TMainform::*button; TColorPickerButton* TMainform::*picker; int lines; } cases[] = {
        {&TMainform::Button16, &TMainform::Cl, 2},
        {&TMainform::Button17, &TMainform::transclimg, 2},
        {&TMainform::dxButton2, &TMainform::ct, 1},
        {&TMainform::Button2, &TMainform::clbord, 1},
    };
    for (const auto& c : cases) {
        TButton* b = F->*c.button;
        EXPECT_EQ(b->Caption(), "x");
        // Each x button shares its picker's parent, so it sits in the same panel.
        EXPECT_EQ(b->parentWidget(), (F->*c.picker)->parentWidget());
        EXPECT_EQ(b->Hint().split(QLatin1Char('\n')).size(), c.lines) << b->objectName().toStdString();
        EXPECT_TRUE(b->Hint().contains(QString::fromUtf8("piquer"))) << b->objectName().toStdString();
    }
    // Through the button as the user clicks it.
    F->Button17->click();
    EXPECT_TRUE(PickTransparentColor);
}

}  // namespace

namespace {

// A picture of the design area with a hover frame on picture #1 and the
// resize outline, written for viewing.
TEST_F(EditingCanvas, PictureOfTheFramesAndHandles)
{
    NewBanner(2, 0);
    // The window is given a fixed size and its events run before anything is placed.
    F->resize(963, 681);
    QApplication::processEvents();
    // Picture #1 at the top left corner: a point of its left edge band is
    // inside it too.
    F->ilv.SetSubItem(0, 2, "0");
    F->ilv.SetSubItem(0, 3, "0");
    F->RedrawBanner(false);
    const int L = F->img32->x(), T = F->img32->y();
    Hover(1, 10);
    ASSERT_TRUE(F->cadre3->Visible());
    ASSERT_TRUE(F->shap->Visible());
    // The whole scroll area is grabbed, so the outline and handles outside the canvas appear in
    // the picture.
    const QImage picture = F->box->grab().toImage();
    QDir().mkpath(QV_TEST_OUTPUT_DIR);
    EXPECT_TRUE(picture.save(QStringLiteral(QV_TEST_OUTPUT_DIR "/canvas-frames.png")));
    // The outline is black two pixels outside the banner; the handle's
    // square is black.
    const QPoint origin = F->boxContents->mapTo(F->box, QPoint(0, 0));
    EXPECT_EQ(picture.pixelColor(origin + QPoint(L - 2, T + 20)), QColor(Qt::black));
    // QRect::center() of an 8-pixel side is 3 pixels in, so 3 more is pixel 6, still inside the
    // square.
    EXPECT_EQ(picture.pixelColor(origin + F->Shape2->geometry().center() + QPoint(3, 0)), QColor(Qt::black));
}

}  // namespace
