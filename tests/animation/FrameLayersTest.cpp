#include "FrameTestSupport.h"

#include "compositions/AutoPosition.h"
#include "platform/system/SysUtils.h"

namespace qv {
namespace {

using FrameLayers = FrameFixture;

// Frame of alternation k with the slot's own position in force.
std::unique_ptr<TBitmap32> AtSlot(TFrameBanner& f, int k, int slot, TPoint p)
{
    f.Banner.AutoPositions[size_t(slot)] = false;
    f.Banner.TextPositions[size_t(slot)] = p;
    auto frame = f.AltFrameStatic(k);
    f.Banner.AutoPositions[size_t(slot)] = true;
    return frame;
}

TEST_F(FrameLayers, StillFrameHasTheBannersSizeAndBackground)
{
    for (auto [W, H] : {std::pair{468, 60}, std::pair{300, 250}, std::pair{31, 17}}) {
        Open(cnTwoTexts, W, H);
        SetLine(0, -1, 0, "");  // no text #1
        SetLine(1, -1, 0, "");  // nor alternation 1
        auto frame = f->AltFrameStatic(1);
        ASSERT_EQ(frame->Width(), W);
        ASSERT_EQ(frame->Height(), H);
        TBitmap32 white(W, H);
        white.Clear(clWhite32);
        EXPECT_TRUE(SameFrame(*frame, white)) << W << "x" << H;
    }
}

TEST_F(FrameLayers, AutomaticPositionsOfComposition2)
{
    // 468 x 60: text #1 at (150, 4), the alternating text at (150, 35),
    // whatever the lines are.
    Open(cnTextsImages);
    AddPicture(1, 400, 40, Color32(255, 0, 0), false);
    for (int k = 1; k <= 3; ++k) {
        auto automatic = f->AltFrameStatic(k);
        const int slot = k == 3 ? psAlternation3 : k - 1;
        EXPECT_TRUE(SameFrame(*automatic, *AtSlot(*f, k, slot, TPoint{150, 35}))) << "alternation " << k;
        // One pixel elsewhere is another frame.
        EXPECT_FALSE(SameFrame(*automatic, *AtSlot(*f, k, slot, TPoint{151, 35}))) << "alternation " << k;
    }
    auto automatic = f->AltFrameStatic(1);
    EXPECT_TRUE(SameFrame(*automatic, *AtSlot(*f, 1, psText1, TPoint{150, 4})));
}

TEST_F(FrameLayers, Composition3CentresEachAlternationOnItsOwnLine)
{
    Open(cnTwoTexts, 300, 250);
    for (int k = 1; k <= 3; ++k) {
        const TSize e = Extent(1, k - 1);
        const TPoint p{int(Round((300 - e.cx) / 2.0L)), 148};
        const int slot = k == 3 ? psAlternation3 : k - 1;
        EXPECT_TRUE(SameFrame(*f->AltFrameStatic(k), *AtSlot(*f, k, slot, p))) << "alternation " << k;
    }
    // Text #1 centred on its own line, 17 rows down.
    const TSize e = Extent(0, 0);
    EXPECT_TRUE(SameFrame(*f->AltFrameStatic(1), *AtSlot(*f, 1, psText1, TPoint{int(Round((300 - e.cx) / 2.0L)), 17})));
}

TEST_F(FrameLayers, Composition1CentresBothWaysWithTiesToEven)
{
    Open(cnOneText, 468, 60);
    for (int k = 1; k <= 3; ++k) {
        const TSize e = Extent(0, k - 1);
        const TPoint p{int(Round((468 - e.cx) / 2.0L)), int(Round((60 - e.cy) / 2.0L))};
        const int slot = k == 3 ? psAlternation3 : k - 1;
        EXPECT_TRUE(SameFrame(*f->AltFrameStatic(k), *AtSlot(*f, k, slot, p))) << "alternation " << k;
    }
}

TEST_F(FrameLayers, EachAlternationFollowsOnlyItsOwnSlot)
{
    Open(cnTwoTexts);
    auto third = f->AltFrameStatic(3);
    // Slots 0 and 1 do not move alternation 3.
    f->Banner.AutoPositions[psAlternation1] = false;
    f->Banner.AutoPositions[psAlternation2] = false;
    f->Banner.TextPositions[psAlternation1] = TPoint{3, 3};
    f->Banner.TextPositions[psAlternation2] = TPoint{9, 9};
    EXPECT_TRUE(SameFrame(*third, *f->AltFrameStatic(3)));
    // Slot 3 does: alternation 3 drawn at its own position is the same frame
    // shifted, so the text's box moves by the difference.
    f->Banner.AutoPositions.fill(true);
    auto none = [&] {
        SetLine(1, -1, 2, "");
        auto b = f->AltFrameStatic(3);
        SetLine(1, -1, 2, "Charlie trois");
        return b;
    }();
    const TRect box1 = DifferenceBox(*AtSlot(*f, 3, psAlternation3, TPoint{20, 10}), *none);
    const TRect box2 = DifferenceBox(*AtSlot(*f, 3, psAlternation3, TPoint{57, 13}), *none);
    ASSERT_FALSE(box1.IsEmpty());
    EXPECT_EQ(box2.Left - box1.Left, 37);
    EXPECT_EQ(box2.Top - box1.Top, 3);
    EXPECT_EQ(box2.Width(), box1.Width());
    EXPECT_EQ(box2.Height(), box1.Height());
}

TEST_F(FrameLayers, FirstTextIsPartOfEveryAlternationFrameOfCompositions2And3)
{
    for (int composition : {cnTextsImages, cnTwoTexts}) {
        Open(composition);
        if (composition == cnTextsImages)
            AddPicture(1, 440, 50, Color32(0, 0, 255), false);
        SetLine(1, -1, 0, "");
        auto withFirst = f->AltFrameStatic(1);
        SetLine(0, -1, 0, "");
        auto without = f->AltFrameStatic(1);
        const TRect box = DifferenceBox(*withFirst, *without);
        ASSERT_FALSE(box.IsEmpty()) << composition;
        // Text #1 lies in its cell near the top (y = 4 at 468 x 60).
        const TSize e = Extent(0, 0);
        EXPECT_GE(box.Top, 4);
        EXPECT_LE(box.Bottom, 4 + e.cy);
    }
}

TEST_F(FrameLayers, ShadowOfAWhiteTextOnWhiteIsTheOnlyThingSeen)
{
    Open(cnTwoTexts);
    SetLine(1, tcColor, 0, "clWhite");
    SetLine(0, -1, 0, "");
    auto plain = f->AltFrameStatic(1);
    TBitmap32 white(468, 60);
    white.Clear(clWhite32);
    EXPECT_TRUE(SameFrame(*plain, white));

    SetLine(1, tcShadow, 0, "1");
    auto shadowed = f->AltFrameStatic(1);
    const TRect box = DifferenceBox(*shadowed, white);
    ASSERT_FALSE(box.IsEmpty());
    const TSize e = Extent(1, 0);
    const TPoint p{int(Round((468 - e.cx) / 2.0L)), 35};
    // Grey, and one pixel right of and below the text.
    EXPECT_GE(box.Left, p.X + 1);
    EXPECT_GE(box.Top, p.Y + 1);
    bool darkest = false;
    for (int y = box.Top; y < box.Bottom; ++y)
        for (int x = box.Left; x < box.Right; ++x) {
            const TColor32 c = shadowed->Pixel(x, y);
            EXPECT_EQ(unsigned(RedComponent(c)), unsigned(GreenComponent(c)));
            EXPECT_EQ(unsigned(GreenComponent(c)), unsigned(BlueComponent(c)));
            EXPECT_GE(unsigned(RedComponent(c)), 128u);
            darkest = darkest || unsigned(RedComponent(c)) == 128;
        }
    EXPECT_TRUE(darkest) << "fully covered shadow pixels are grey 128";
    // Any other flag text is no shadow.
    SetLine(1, tcShadow, 0, "11");
    EXPECT_TRUE(SameFrame(*f->AltFrameStatic(1), white));
}

TEST_F(FrameLayers, PicturesBlendTheirTransparentColourAway)
{
    Open(cnTextsImages);
    SetLine(0, -1, 0, "");
    SetLine(1, -1, 0, "");
    f->Banner.Background.Solid = TColor(0x00FF0000);  // blue background
    const TColor32 blue = Color32(0, 0, 255);
    const TColor32 red = Color32(255, 0, 0);
    struct Case {
        bool transparent;
        TColor32 leftHalf;
    };
    for (const Case c : {Case{true, blue}, Case{false, clWhite32}, Case{true, blue}}) {
        AddPicture(1, 20, 10, red, c.transparent);
        auto frame = f->AltFrameStatic(1);
        EXPECT_EQ(frame->Pixel(20, 10), c.leftHalf) << c.transparent;
        EXPECT_EQ(frame->Pixel(24, 17), c.leftHalf) << c.transparent;
        EXPECT_EQ(frame->Pixel(25, 10), red);
        EXPECT_EQ(frame->Pixel(29, 17), red);
        EXPECT_EQ(frame->Pixel(30, 10), blue);
        EXPECT_EQ(frame->Pixel(20, 18), blue);
        // The picture's own bitmap carries the transparency it was drawn with.
        EXPECT_EQ(unsigned(AlphaComponent(f->Pictures[0].Bitmap().Pixel(0, 0))), c.transparent ? 0u : 255u);
    }
}

TEST_F(FrameLayers, OnlyListedPicturesAreDrawnLaterOnesOnTopAndClipped)
{
    Open(cnTextsImages);
    SetLine(0, -1, 0, "");
    SetLine(1, -1, 0, "");
    const TColor32 colours[6] = {Color32(255, 0, 0), Color32(0, 255, 0), Color32(0, 0, 255),
                                 Color32(255, 255, 0), Color32(0, 255, 255), Color32(255, 0, 255)};
    // Six pictures overlapping by half, the first partly left of the
    // banner, the last partly right of it.
    for (int k = 1; k <= 6; ++k)
        AddPicture(k, k == 6 ? 460 : -5 + (k - 1) * 5, 20, colours[k - 1], true);
    // Only three are listed: pictures 4 to 6 stay out.
    f->Banner.PictureItems = 3;
    auto frame = f->AltFrameStatic(1);
    EXPECT_EQ(frame->Pixel(0, 20), colours[0]);   // right half of picture 1, clipped on the left
    EXPECT_EQ(frame->Pixel(5, 20), colours[1]);   // picture 2 over picture 1
    EXPECT_EQ(frame->Pixel(10, 20), colours[2]);  // picture 3 over picture 2
    EXPECT_EQ(frame->Pixel(15, 20), clWhite32);   // picture 4 not drawn
    EXPECT_EQ(frame->Pixel(467, 20), clWhite32);  // picture 6 not drawn
    // With all six listed, the last one is clipped on the right.
    f->Banner.PictureItems = 6;
    frame = f->AltFrameStatic(1);
    EXPECT_EQ(frame->Pixel(15, 20), colours[3]);
    EXPECT_EQ(frame->Pixel(468 - 1, 20), colours[5]);
    EXPECT_EQ(frame->Pixel(462, 20), clWhite32);  // its white half is transparent
}

TEST_F(FrameLayers, PictureWithoutItsRowIsLeftOut)
{
    // A project may hold no picture item at all: picture 1 then has no
    // place to be drawn at, and the frame is still made.
    Open(cnTextsImages);
    SetLine(0, -1, 0, "");
    SetLine(1, -1, 0, "");
    f->Pictures[0].Bitmap().SetSize(10, 10);
    f->Pictures[0].Bitmap().Clear(Color32(255, 0, 0));
    auto frame = f->AltFrameStatic(1);
    TBitmap32 white(468, 60);
    white.Clear(clWhite32);
    EXPECT_TRUE(SameFrame(*frame, white));
}

TEST_F(FrameLayers, BadNumbersFailTheFrame)
{
    Open(cnTextsImages);
    AddPicture(1, 0, 0, Color32(255, 0, 0), false);
    f->Banner.ImageRows.SetSubItem(0, icPosX, "dix");
    EXPECT_THROW(f->AltFrameStatic(1), EConvertError);
    f->Banner.ImageRows.SetSubItem(0, icPosX, "10");
    SetLine(1, tcSize, 1, "grand");
    EXPECT_NO_THROW(f->AltFrameStatic(1));
    EXPECT_THROW(f->AltFrameStatic(2), EConvertError);
    // A missing line is an empty text whose empty size fails as well.
    SetLine(1, tcSize, 1, "12");
    f->Banner.TextRows.SetSubItem(1, tcStyle, "1\r0");
    EXPECT_THROW(f->AltFrameStatic(3), EConvertError);
}

TEST_F(FrameLayers, BordersComeLast)
{
    Open(cnTwoTexts);
    SetLine(0, -1, 0, "");
    SetLine(1, -1, 0, "WWW");
    f->Banner.Borders.Left = true;
    f->Banner.Borders.Color = TColor(0x000000FF);
    // The text reaches over the left edge, under the border.
    auto frame = AtSlot(*f, 1, psAlternation1, TPoint{-3, 20});
    SetLine(1, -1, 0, "");
    auto bare = f->AltFrameStatic(1);
    const TRect box = DifferenceBox(*frame, *bare);
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_EQ(box.Left, 1) << "the text's ink starts under the border";
    for (int y = 1; y < 60; ++y)
        ASSERT_EQ(frame->Pixel(0, y), Color32(255, 0, 0)) << y;
}

}  // namespace
}  // namespace qv
