// Behaviour the GIF unit's own tests left open: cases where the written
// bytes, the reports or the results depended on a detail of the order or the
// rounding of an operation.

#include <gtest/gtest.h>

#include "GIFModelFixtures.h"

#include <utility>

using namespace qv;
using namespace qv::test;

namespace {

using Reports = std::vector<std::pair<TProgressStage, int>>;

}  // namespace

// Running reports carry the rounded percentage of the rows done, the same for
// rendering a frame as for importing one: row 32 of 48 is 67 %, not 66 %.
TEST(GIFReviewProgress, RenderingAndImportRoundThePercentageOfRows)
{
    using S = TProgressStage;
    struct Case {
        int height;
        Reports expected;
    };
    const Case cases[] = {
        {48, {{S::psStarting, 0}, {S::psRunning, 0}, {S::psRunning, 67}, {S::psEnding, 100}}},
        {70, {{S::psStarting, 0}, {S::psRunning, 0}, {S::psRunning, 46}, {S::psRunning, 91}, {S::psEnding, 100}}},
        {95, {{S::psStarting, 0}, {S::psRunning, 0}, {S::psRunning, 34}, {S::psRunning, 67}, {S::psEnding, 100}}},
    };
    for (const Case& c : cases) {
        for (const bool dithered : {false, true}) {
            SCOPED_TRACE("height " + std::to_string(c.height) + (dithered ? ", dithered" : ", plain"));
            TGIFImage image;
            if (dithered)
                image.FPaintOptions = gpoDither;
            TGIFSubImage* frame = AddFrame(image, 0, 0, 3, c.height, {}, {RGBColor(1, 2, 3), RGBColor(200, 0, 9)});
            Reports reports;
            image.OnProgress = [&](TPersistent*, TProgressStage stage, uint8_t percent, bool, const TRect&,
                                   const std::string& text) {
                if (text == "Rendering...")
                    reports.emplace_back(stage, percent);
            };
            ASSERT_NE(frame->RenderedBitmap(), nullptr);
            EXPECT_EQ(reports, c.expected);
        }
        SCOPED_TRACE("height " + std::to_string(c.height) + ", import");
        TGIFImage image;
        Reports reports;
        image.OnProgress = [&](TPersistent*, TProgressStage stage, uint8_t percent, bool, const TRect&,
                               const std::string& text) {
            if (text == "Converting...")
                reports.emplace_back(stage, percent);
        };
        TBitmap bitmap(3, c.height, pf8bit);
        image.AppendFrame(&bitmap);
        EXPECT_EQ(reports, c.expected);
    }
}

// Frame bounds may grow the logical screen up to the 16-bit limit, but the
// composite bitmap of a screen wider or taller than the unit allocates is
// refused before any memory is taken, like every other frame or screen.
TEST(GIFReviewLimits, CompositeOfAScreenPastTheLimitIsRefused)
{
    struct Case {
        int left, top;
        bool refused;
    };
    const Case cases[] = {
        {GIFMaxImageSide - 10, 0, false},
        {GIFMaxImageSide - 9, 0, true},
        {0, GIFMaxImageSide - 9, true},
        {40000, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + ", " + std::to_string(c.top));
        for (const bool prepare : {false, true}) {
            TGIFImage image;
            AddFrame(image, c.left, c.top, 10, 10, {}, {RGBColor(9, 8, 7)});
            std::string error;
            TBitmap* composite = nullptr;
            try {
                composite = prepare ? image.PrepareCompositeBitmap() : image.CompositeBitmap();
            } catch (const GIFException& e) {
                error = e.Message();
            }
            if (c.refused) {
                EXPECT_EQ(error, "Invalid image dimensions");
                EXPECT_FALSE(image.FCompositeBitmap);
            } else {
                ASSERT_NE(composite, nullptr);
                EXPECT_EQ(composite->Width(), c.left + 10);
                EXPECT_EQ(composite->Height(), c.top + 10);
            }
        }
    }
}
