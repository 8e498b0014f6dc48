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
