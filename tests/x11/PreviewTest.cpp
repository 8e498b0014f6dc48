// The preview of an animation larger than the area it plays in: the area
// scrolls, and a user who pages both scroll bars to their ends sees the
// animation's far corner on the screen, as the animation shows it there.
// The group runs this on a screen of 1024 x 768 too.

#include "XFixture.h"

#include "gif/GIFImage.h"
#include "ui/TImage.h"

#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <optional>

namespace qv::test::x11 {
namespace {

constexpr int kWidth = 1400;
constexpr int kHeight = 700;

class PreviewOnXServer : public XFixture {
protected:
    // Where a click pages the bar towards its end; an empty point when the
    // bar is at its end.
    static std::optional<QPoint> PageForward(QScrollBar* bar)
    {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.upsideDown = bar->invertedAppearance();
        const QRect page =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, bar);
        if (bar->value() == bar->maximum() || page.isEmpty())
            return std::nullopt;
        return bar->mapToGlobal(page.center());
    }
    // Pages the bar to its end by clicks in its groove, as a user does.
    static bool PageToEnd(QScrollBar* bar)
    {
        return WaitUntil([&] {
            if (const auto at = PageForward(bar)) {
                ClickAt(*at);
                SyncWithServer();
            }
            return bar->value() == bar->maximum();
        });
    }
};

TEST_P(PreviewOnXServer, ScrollBarsReachTheFarCornerOfALargeAnimation)
{
    EditingFixture::NewBanner(2, CustomFormatIndex, kWidth, kHeight);
    HoldTimedTips();
    ASSERT_TRUE(WaitUntil([&] { return Settled(F); })) << Placement(F);
    ClickAt(Centre(F->Previewanimbtn));
    ASSERT_TRUE(WaitUntil([&] { return !F->Previewpanel->isHidden() && F->prv->isVisible(); }));
    auto* gif = dynamic_cast<TGIFImage*>(F->prv->Graphic());
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(F->prv->size(), QSize(kWidth, kHeight));

    // The area is smaller than the animation both ways: it starts at the
    // animation's top left corner, and the scroll bars reach the rest.
    QWidget* area = F->prvbox->viewport();
    QScrollBar* across = F->prvbox->horizontalScrollBar();
    QScrollBar* down = F->prvbox->verticalScrollBar();
    ASSERT_TRUE(WaitUntil([&] { return across->isVisible() && down->isVisible(); }));
    ASSERT_LT(area->width(), kWidth);
    ASSERT_LT(area->height(), kHeight);
    EXPECT_EQ(F->prv->mapTo(area, QPoint(0, 0)), QPoint(0, 0));
    EXPECT_EQ(across->maximum(), kWidth - area->width());
    EXPECT_EQ(down->maximum(), kHeight - area->height());

    ASSERT_TRUE(PageToEnd(across));
    ASSERT_TRUE(PageToEnd(down));
    // The animation's bottom right pixel is the area's, within the screen.
    const QPoint corner = F->prv->mapToGlobal(QPoint(kWidth - 1, kHeight - 1));
    EXPECT_EQ(corner, area->mapToGlobal(QPoint(area->width() - 1, area->height() - 1)));
    EXPECT_TRUE(F->screen()->geometry().contains(corner))
        << corner.x() << "," << corner.y() << " on a screen of " << F->screen()->geometry().width() << "x"
        << F->screen()->geometry().height();

    // What the server shows at the corner is the animation's corner as
    // it plays (once the frame drawn last has been painted).
    constexpr int kSide = 64;
    const QRect patch(corner - QPoint(kSide - 1, kSide - 1), QSize(kSide, kSide));
    QImage onScreen, shown;
    EXPECT_TRUE(WaitUntil([&] {
        SyncWithServer();
        onScreen = F->screen()
                       ->grabWindow(0, patch.x(), patch.y(), kSide, kSide)
                       .toImage()
                       .convertToFormat(QImage::Format_RGB32);
        shown = gif->CompositeBitmap()->ToQImage(TRect{kWidth - kSide, kHeight - kSide, kWidth, kHeight});
        return onScreen == shown;
    })) << "the screen does not show the animation's corner";
    ClickAt(Centre(F->closeprvbtn));
    EXPECT_TRUE(WaitUntil([&] { return F->Previewpanel->isHidden(); }));
}

INSTANTIATE_TEST_SUITE_P(X, PreviewOnXServer, ::testing::Bool(), WindowManagerName);

}  // namespace
}  // namespace qv::test::x11
