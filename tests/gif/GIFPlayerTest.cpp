// The animation player: still drawing, timing, disposal, loops, the events
// and their thread, stopping and destroying players while they run, errors
// of a frame, and the painter-list lock between players and the optimiser.

#include <gtest/gtest.h>

#include "GIFOptimizerTestSupport.h"
#include "PlayedClock.h"
#include "common/PlayerThreads.h"
#include "common/PumpUntil.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "gif/GIFPlayer.h"
#include "platform/graphics/Canvas.h"
#include "platform/system/SysUtils.h"
#include "platform/system/Threads.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qv {
namespace {

using opttest::AddIndexedFrame;
using opttest::PainterListFreeElsewhere;
using opttest::TFrameOptions;
using opttest::TPicture;
using opttest::TRGB;
using test::HangGuardMs;
using test::PumpUntil;

using test::Settle;

// Every clock of these tests watches the threads of the players keeping it.
const test::TPlayerThreadWatch& PlayerThreads()
{
    // Built once on first call and shared by the whole test run: every clock below calls Note on
    // it from whatever thread asks it, and PlayersEnded hands this same object to
    // test::PlayersEnded.
    static const test::TPlayerThreadWatch watch;
    return watch;
}

// Waits until every threaded player has ended: from then on nothing more
// can happen.
bool PlayersEnded() { return test::PlayersEnded(PlayerThreads()); }

// Frames of one colour each, of the given sizes, places, delays and disposals.
struct TFrameSpec {
    // The frame's rectangle in pixels on the logical screen; Width times Height also sizes the
    // frame's index buffer in MakeImage.
    int Left, Top, Width, Height;
    TRGB Color;
    // Both are copied unchanged into the frame options; -1 is what a spec gets when it leaves them
    // out.
    int Delay = -1;
    int Disposal = -1;
    bool TransparentHole = false;  // the frame's centre pixel is transparent
};

// Each spec becomes a frame whose pixels are all index 0 of a two-entry palette, the spec's colour
// followed by black. Black is only ever used as the transparent index of the centre pixel. A
// loopCount of 0 or more adds a loop extension to frame 0; the default of -1 adds none.
std::unique_ptr<TGIFImage> MakeImage(const std::vector<TFrameSpec>& frames, int loopCount = -1)
{
    auto image = std::make_unique<TGIFImage>();
    for (const TFrameSpec& f : frames) {
        // The size is computed in size_t, so the product of the two ints is not formed in int.
        std::vector<uint8_t> indices(size_t(f.Width) * size_t(f.Height), 0);
        TFrameOptions o;
        o.Left = f.Left;
        o.Top = f.Top;
        o.Delay = f.Delay;
        o.Disposal = f.Disposal;
        if (f.TransparentHole) {
            // The centre is row Height / 2, column Width / 2. For a 4 x 2 frame that is row 1,
            // column 2, index 1 * 4 + 2 = 6, which is the pixel (2, 1) that
            // ClearOnLoopRestoresTheFirstFramesAreaEveryPass expects to see through.
            indices[size_t(f.Height / 2) * size_t(f.Width) + size_t(f.Width / 2)] = 1;
            // Index 1, the black entry, is marked transparent, so only the centre pixel is
            // see-through and the rest of the frame stays opaque.
            o.Transparent = 1;
        }
        AddIndexedFrame(*image, f.Width, f.Height, indices, {f.Color, 0x000000}, o);
    }
    if (loopCount >= 0) {
        // Later passes start at the frame that carries the extension (see
        // LaterPassesStartAtTheFrameWithTheLoopExtension), so putting it on frame 0 replays the
        // whole animation.
        TGIFSubImage* first = image->Frames()->FrameAt(0);
        auto* loop = new TGIFAppExtNSLoop(first);
        // The count is truncated to 16 bits; every test passes a small value.
        loop->FLoopCount = uint16_t(loopCount);
        first->FFrameExtensions->AppendItem(loop);
    }
    return image;
}

// Three full-screen frames of 4 x 2 pixels: red, green, blue.
std::unique_ptr<TGIFImage> ThreeFrames(int delay, int loopCount = -1)
{
    // All three frames get the same delay and cover the whole 4 x 2 screen, so each frame replaces
    // every pixel of the one before.
    return MakeImage({{0, 0, 4, 2, 0xFF0000, delay}, {0, 0, 4, 2, 0x00FF00, delay}, {0, 0, 4, 2, 0x0000FF, delay}},
                     loopCount);
}

// TColor keeps red in the low byte and blue in bits 16 to 23; this swaps them into the 0xRRGGBB
// order of TRGB. For example, TColor 0x0000FF (pure red) becomes 0xFF0000.
TRGB RGBOf(TColor c) { return TRGB((c & 0xFF) << 16) | TRGB(c & 0xFF00) | TRGB((c >> 16) & 0xFF); }

TPicture Snapshot(const TBitmap& bitmap)
{
    // The picture starts black at the bitmap's size, and every pixel is then overwritten in
    // 0xRRGGBB order, so it compares directly with opttest::Solid pictures.
    TPicture p = opttest::Solid(bitmap.Width(), bitmap.Height(), 0);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            p.At(x, y) = RGBOf(bitmap.Pixel(x, y));
    return p;
}

// A 32-bit bitmap filled with one colour, and a canvas on it.
struct TScreen {
    // Bitmap is declared before Canvas, and members are built in declaration order, so the canvas
    // is always made on a bitmap that already exists.
    TBitmap Bitmap;
    TCanvas Canvas;
    TScreen(int width, int height, TRGB fill) : Bitmap(width, height, pf32bit), Canvas(Bitmap)
    {
        // A known fill colour lets tests tell pixels a player drew from pixels it left alone;
        // 0x123456 is used wherever the canvas should show through.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Bitmap.SetPixel(x, y, opttest::ToTColor(fill));
    }
};

// What the five events reported: their order, the frame each one saw and
// whether it ran on the user-interface thread.
struct TEventLog {
    struct TEntry {
        std::string Name;
        int Frame;
        bool OnMainThread;
    };
    // Entries and Shown are filled by the handlers that Attach installs. They have no lock, and
    // PassesFollowTheLoopCountAndTheOptions checks that each entry was made on the main thread.
    std::vector<TEntry> Entries;
    std::vector<TPicture> Shown;  // the target after each frame (FrameDrawn)
    // Optional. When it is set and returns a bitmap, each "drawn" event snapshots that bitmap into
    // Shown, so a test can watch either the canvas or the composite.
    std::function<const TBitmap*()> Target;
    // The three counters are atomic because PumpUntil predicates poll them while the events update
    // them.
    std::atomic<bool> Ended{false};
    std::atomic<int> Loops{0};
    std::atomic<int> Drawn{0};

    // This replaces the image's five event handlers. Tests that need more keep the recording
    // handler and wrap it in their own.
    void Attach(TGIFImage& image)
    {
        // The outer lambda makes one handler per event name. The name is kept as a pointer to a
        // string literal, which lives for the whole program.
        auto record = [this](const char* name) {
            return [this, name](TPersistent* sender) {
                auto* painter = dynamic_cast<TGIFPainter*>(sender);
                // A sender that is not a painter fails the test, and the handler returns before
                // logging anything.
                ASSERT_NE(painter, nullptr);
                // The frame number is the painter's current frame at the moment the event fires,
                // so it is -1 for the end event.
                Entries.push_back({name, painter->FCurrentFrame, IsMainThread()});
                const std::string n = name;
                // Only three events do extra work: "drawn" takes the snapshot and counts, "loop"
                // counts passes, and "end" sets the flag that tests wait on.
                if (n == "drawn") {
                    if (Target && Target())
                        Shown.push_back(Snapshot(*Target()));
                    ++Drawn;
                } else if (n == "loop") {
                    ++Loops;
                } else if (n == "end") {
                    Ended = true;
                }
            };
        };
        image.OnAnimationStart = record("start");
        image.OnFrameDraw = record("draw");
        image.OnFrameDrawn = record("drawn");
        image.OnAnimationLoop = record("loop");
        image.OnAnimationEnd = record("end");
    }

    // Names are joined by single spaces. Only draw, drawn and end get their frame number appended,
    // so a one-pass run reads "start draw0 drawn0 ... drawn2 end-1".
    std::string Sequence() const
    {
        std::string s;
        for (const TEntry& e : Entries)
            s += (s.empty() ? "" : " ") + e.Name + (e.Name == "draw" || e.Name == "drawn" || e.Name == "end"
                                                        ? std::to_string(e.Frame)
                                                        : std::string());
        return s;
    }
};

// Simulated time for players: a wait or a pause moves the clock on by what
// was asked (a wait also by the lateness the test gives it) and returns at
// once, so the waits a player asks for can be checked exactly. Endless
// waits, and every wait when Blocking, block on the player's real wake-up
// event instead, so that only a stop ends them.
class TSimulatedClock : public TPlayerClock {
public:
    // Lateness[n] is added to the time taken by the n-th call to Wait, counted from 0; waits past
    // the end of the list overrun by nothing.
    explicit TSimulatedClock(bool blocking = false, std::vector<int> lateness = {})
        : FBlocking(blocking), FLateness(std::move(lateness))
    {
    }
    int64_t Now() override
    {
        // Each call notes its thread with the shared watch, so the teardown check also covers
        // players that keep this clock.
        PlayerThreads().Note();
        std::lock_guard<std::mutex> lock(FMutex);
        return FTime;
    }
    bool Wait(TSimpleEvent& wake, int ms) override
    {
        PlayerThreads().Note();
        size_t n;
        {
            std::lock_guard<std::mutex> lock(FMutex);
            // n is the index of this wait among all waits asked so far, taken under the lock, so
            // concurrent calls each get their own lateness entry.
            n = FWaits.size();
            FWaits.push_back(ms);
        }
        // An endless wait (ms below 0), or any wait on a blocking clock, becomes a real wait on
        // the wake-up event. It is capped at HangGuardMs so a test cannot hang, and it never moves
        // the simulated time.
        if (FBlocking || ms < 0) {
            const bool woken = wake.WaitFor(ms < 0 ? HangGuardMs : std::min(ms, HangGuardMs));
            std::lock_guard<std::mutex> lock(FMutex);
            FWoken.push_back(woken);
            return woken;
        }
        // A wake-up that is already set ends the wait with true at once and without moving the
        // time, just as a real wake-up would.
        if (wake.WaitFor(0))
            return true;
        std::lock_guard<std::mutex> lock(FMutex);
        // Time moves by what was asked plus this wait's overrun. With lateness {20}, a first wait
        // of 120 ms moves the clock from 1000 to 1140.
        FTime += ms + (n < FLateness.size() ? FLateness[n] : 0);
        return false;
    }
    // Pauses never block and have no overrun: each one is recorded and adds exactly its length to
    // the time.
    void Pause(int ms) override
    {
        PlayerThreads().Note();
        std::lock_guard<std::mutex> lock(FMutex);
        FPauses.push_back(ms);
        FTime += ms;
    }
    // What the players asked for so far, in order.
    std::vector<int> Waits() const
    {
        std::lock_guard<std::mutex> lock(FMutex);
        return FWaits;
    }
    std::vector<int> Pauses() const
    {
        std::lock_guard<std::mutex> lock(FMutex);
        return FPauses;
    }
    // For each blocking wait that ended: whether a wake-up ended it.
    std::vector<bool> Woken() const
    {
        std::lock_guard<std::mutex> lock(FMutex);
        return FWoken;
    }

private:
    mutable std::mutex FMutex;
    // The clock starts at 1000 and only moves forward, through Wait and Pause.
    int64_t FTime = 1000;
    const bool FBlocking;
    const std::vector<int> FLateness;  // by how much the n-th wait overruns
    std::vector<int> FWaits, FPauses;
    // Only waits that took the blocking path add an entry, so its length can be shorter than that
    // of FWaits.
    std::vector<bool> FWoken;
};

// The players made during its lifetime keep the simulated time.
struct TUseSimulatedClock {
    // Players made while this object lives keep Clock. In the tests it is declared before the
    // image, so the image and its players are destroyed first and the previous clock is put back
    // after them.
    std::shared_ptr<TSimulatedClock> Clock;
    std::shared_ptr<TPlayerClock> Previous;
    template <typename... A>
    explicit TUseSimulatedClock(A&&... args) : Clock(std::make_shared<TSimulatedClock>(std::forward<A>(args)...))
    {
        // SetPlayerClock returns the clock it replaces, which the destructor puts back.
        Previous = SetPlayerClock(Clock);
    }
    ~TUseSimulatedClock() { SetPlayerClock(Previous); }
};

class GIFPlayerTest : public ::testing::Test {
protected:
    // Players keep real time, watched, unless a test sets its simulated
    // clock.
    void SetUp() override
    {
        // Every test starts on a real-time clock that notes player threads, and the clock that was
        // set before is kept to be put back.
        FPreviousClock = SetPlayerClock(std::make_shared<test::TWatchedPlayerClock>(PlayerThreads()));
    }
    void TearDown() override
    {
        // The handler of a test usually captures that test's locals, so it is removed before those
        // locals are gone.
        SetPainterErrorHandler(nullptr);
        // No player of a test runs into the next one.
        EXPECT_TRUE(PlayersEnded());
        // This runs after the check for running players, so no player can still be asking the
        // clock when it is swapped.
        SetPlayerClock(FPreviousClock);
    }

private:
    std::shared_ptr<TPlayerClock> FPreviousClock;
};

// ---------------------------------------------------------------------------
// Stills

TEST_F(GIFPlayerTest, StillsAreDrawnWithoutAPlayer)
{
    // Frames is how many of ThreeFrames' red, green and blue frames are kept; Expected is the
    // colour the whole 8 x 4 rectangle must show.
    struct Case {
        const char* Name;
        int Frames;
        TGIFPaintOptions Options;
        int StillIndex;
        TRGB Expected;
    };
    // A still index of -1, or one past the last frame, both show frame 0; index 2 shows the blue
    // frame.
    const Case cases[] = {
        {"one frame, default options", 1, DefaultGIFPaintOptions, -1, 0xFF0000},
        {"animation off, still index -1", 3, DefaultGIFPaintOptions & ~gpoAnimate, -1, 0xFF0000},
        {"animation off, still index 2", 3, DefaultGIFPaintOptions & ~gpoAnimate, 2, 0x0000FF},
        {"animation off, still index past the end", 3, DefaultGIFPaintOptions & ~gpoAnimate, 3, 0xFF0000},
        {"one frame, synchronous", 1, DefaultGIFPaintOptions & ~gpoThreaded, -1, 0xFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto image = ThreeFrames(1);
        // Frames are removed from the end until only c.Frames remain, so a one-frame case keeps
        // the red frame.
        while (image->Frames()->ItemCount() > c.Frames)
            image->Frames()->DeleteItem(image->Frames()->ItemCount() - 1);
        image->FPaintOptions = c.Options;
        image->FStillFrameIndex = c.StillIndex;
        TEventLog log;
        log.Attach(*image);
        TScreen screen(8, 4, 0x123456);
        // The 4 x 2 image is drawn into an 8 x 4 rectangle, and the whole rectangle must take the
        // still's colour.
        image->Draw(screen.Canvas, TRect{0, 0, 8, 4});
        // A still is drawn in place, without a player and without a composite bitmap.
        EXPECT_TRUE(image->FPainterList.empty());
        EXPECT_EQ(image->FDrawingPainter, nullptr);
        EXPECT_EQ(image->FCompositeBitmap, nullptr);
        EXPECT_EQ(Snapshot(screen.Bitmap), opttest::Solid(8, 4, c.Expected));
        // Settle gives any stray player time to fire events before the log is checked for being
        // empty.
        Settle();
        EXPECT_TRUE(log.Entries.empty());
    }
}

TEST_F(GIFPlayerTest, ANoFrameImageOrAnEmptyRectangleMakesNoPlayer)
{
    // An image with no frames draws nothing, so the canvas keeps its fill.
    TGIFImage empty;
    TScreen screen(4, 2, 0x123456);
    empty.Draw(screen.Canvas, TRect{0, 0, 4, 2});
    EXPECT_EQ(Snapshot(screen.Bitmap), opttest::Solid(4, 2, 0x123456));

    auto image = ThreeFrames(1);
    // The cell is seeded with a non-null value so the test can prove that a refused CreatePainter
    // writes nullptr into it.
    TGIFPainter* cell = reinterpret_cast<TGIFPainter*>(&screen);  // any non-null value
    // Rectangles are Left, Top, Right, Bottom: one of zero width, one whose Right is left of its
    // Left, and one of zero height. Each one makes no player.
    for (const TRect& r : {TRect{0, 0, 0, 2}, TRect{2, 0, 1, 2}, TRect{0, 2, 4, 2}}) {
        EXPECT_EQ(image->CreatePainter(&cell, screen.Canvas, DefaultGIFPaintOptions, r), nullptr);
        EXPECT_EQ(cell, nullptr);
    }
    EXPECT_TRUE(image->FPainterList.empty());
}

// ---------------------------------------------------------------------------
// Passes, loops and events

TEST_F(GIFPlayerTest, PassesFollowTheLoopCountAndTheOptions)
{
    struct Case {
        const char* Name;
        bool Threaded;
        int LoopCount;  // -1: no loop extension
        TGIFPaintOptions Remove;
        int Passes;
    };
    const Case cases[] = {
        {"threaded, no loop extension", true, -1, 0, 1},
        {"threaded, count 2", true, 2, 0, 2},
        {"threaded, count 3", true, 3, 0, 3},
        {"threaded, count 3 without gpoLoop", true, 3, gpoLoop, 1},
        {"synchronous, count 0", false, 0, 0, 1},
        {"synchronous, count 2", false, 2, 0, 2},
        {"synchronous, count 2 without gpoLoop", false, 2, gpoLoop, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto image = ThreeFrames(1, c.LoopCount);
        // At a speed of 2000 the waits are much shorter than at 100, so several passes fit into
        // the test's time limit.
        image->FSpeedPercent = 2000;
        // gpoPaintDirect makes the frames land on the canvas itself, which the check of the last
        // frame reads.
        image->FPaintOptions = TGIFPaintOptions((DefaultGIFPaintOptions & ~c.Remove) | gpoPaintDirect);
        if (!c.Threaded)
            image->FPaintOptions &= TGIFPaintOptions(~gpoThreaded);
        TEventLog log;
        log.Attach(*image);
        TScreen screen(4, 2, 0);
        image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
        // The end event can come while the painter is still listed, so the test then waits
        // separately for the list to empty.
        ASSERT_TRUE(PumpUntil([&] { return log.Ended.load(); }));
        ASSERT_TRUE(PumpUntil([&] { return image->FPainterList.empty(); }));
        EXPECT_EQ(image->FDrawingPainter, nullptr);

        // For a count of 2 this builds "start draw0 drawn0 draw1 drawn1 draw2 drawn2 loop draw0
        // ... drawn2 end-1". The synchronous count-0 case expects a single pass, unlike the
        // threaded count-0 player of CountZeroPlaysUntilStoppedAndStoppingFiresNoEnd.
        std::string expected = "start";
        for (int pass = 0; pass < c.Passes; ++pass) {
            if (pass > 0)
                expected += " loop";
            expected += " draw0 drawn0 draw1 drawn1 draw2 drawn2";
        }
        expected += " end-1";
        EXPECT_EQ(log.Sequence(), expected);
        for (const auto& e : log.Entries)
            EXPECT_TRUE(e.OnMainThread) << e.Name;
        // The last frame stays.
        EXPECT_EQ(Snapshot(screen.Bitmap), opttest::Solid(4, 2, 0x0000FF));
    }
}

TEST_F(GIFPlayerTest, LaterPassesStartAtTheFrameWithTheLoopExtension)
{
    auto image = ThreeFrames(1);
    image->FSpeedPercent = 2000;
    image->FPaintOptions |= gpoPaintDirect;
    TGIFSubImage* second = image->Frames()->FrameAt(1);
    // The loop extension sits on frame 1, so the second pass replays only frames 1 and 2.
    auto* loop = new TGIFAppExtNSLoop(second);
    loop->FLoopCount = 2;
    second->FFrameExtensions->AppendItem(loop);
    TEventLog log;
    log.Attach(*image);
    TScreen screen(4, 2, 0);
    image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
    ASSERT_TRUE(PumpUntil([&] { return log.Ended.load(); }));
    EXPECT_EQ(log.Sequence(), "start draw0 drawn0 draw1 drawn1 draw2 drawn2 loop draw1 drawn1 draw2 drawn2 end-1");
}

TEST_F(GIFPlayerTest, AFrameDrawnHandlerCanJump)
{
    auto image = ThreeFrames(1);
    image->FSpeedPercent = 2000;
    image->FPaintOptions |= gpoPaintDirect;
    TEventLog log;
    log.Attach(*image);
    // The recording handler is kept and called first, so the log still sees the frame before the
    // jump.
    auto record = image->OnFrameDrawn;
    image->OnFrameDrawn = [record](TPersistent* sender) {
        record(sender);
        auto* painter = static_cast<TGIFPainter*>(sender);
        // Setting the painter's frame from 0 to 2 inside the drawn event makes the player draw
        // frame 2 next, skipping frame 1.
        if (painter->FCurrentFrame == 0)
            painter->FCurrentFrame = 2;
    };
    TScreen screen(4, 2, 0);
    image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
    ASSERT_TRUE(PumpUntil([&] { return log.Ended.load(); }));
    EXPECT_EQ(log.Sequence(), "start draw0 drawn0 draw2 drawn2 end-1");
}

TEST_F(GIFPlayerTest, CountZeroPlaysUntilStoppedAndStoppingFiresNoEnd)
{
    // This runs twice: with a loop count of 0, and with a count of 1 plus gpoLoopForever. Both
    // must keep looping until stopped.
    for (TGIFPaintOptions extra : {TGIFPaintOptions(0), gpoLoopForever}) {
        SCOPED_TRACE(extra);
        auto image = ThreeFrames(1, extra ? 1 : 0);
        image->FSpeedPercent = 2000;
        image->FPaintOptions |= extra;
        TEventLog log;
        log.Attach(*image);
        TScreen screen(4, 2, 0);
        image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
        // Three loop events prove that play went past the first pass, so it is the stop that ends
        // it.
        ASSERT_TRUE(PumpUntil([&] { return log.Loops.load() >= 3; }));
        // Once StopPainters returns, the list, the drawing painter and the composite are already
        // gone; no pumping is needed first.
        image->StopPainters();
        EXPECT_TRUE(image->FPainterList.empty());
        EXPECT_EQ(image->FDrawingPainter, nullptr);
        EXPECT_EQ(image->FCompositeBitmap, nullptr);
        Settle();
        // A stopped player fires no end event, even after time to deliver late events.
        EXPECT_FALSE(log.Ended.load());
    }
}

TEST_F(GIFPlayerTest, CreatedPlayersWaitForResumePainters)
{
    auto image = ThreeFrames(1);
    image->FSpeedPercent = 2000;
    TEventLog log;
    log.Attach(*image);
    TScreen screen(4, 2, 0);
    TGIFPainter* cell = nullptr;
    // CreatePainter both returns the painter and stores it in the cell. Until ResumePainters is
    // called it draws nothing and fires no event.
    TGIFPainter* painter = image->CreatePainter(&cell, screen.Canvas, DefaultGIFPaintOptions, TRect{0, 0, 4, 2});
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(cell, painter);
    ASSERT_EQ(image->FPainterList.size(), 1u);
    Settle();
    EXPECT_TRUE(log.Entries.empty());
    image->ResumePainters();
    // The cell is set back to nullptr once the player is gone, which is why the test waits for
    // both conditions.
    ASSERT_TRUE(PumpUntil([&] { return log.Ended.load() && cell == nullptr; }));
    EXPECT_TRUE(image->FPainterList.empty());
    EXPECT_EQ(log.Sequence(), "start draw0 drawn0 draw1 drawn1 draw2 drawn2 end-1");
}

TEST_F(GIFPlayerTest, AnImageDestroyedWithAPlayerNeverLaunchedEndsIt)
{
    auto image = ThreeFrames(1);
    TEventLog log;
    log.Attach(*image);
    TScreen screen(4, 2, 0);
    TGIFPainter* cell = nullptr;
    ASSERT_NE(image->CreatePainter(&cell, screen.Canvas, DefaultGIFPaintOptions, TRect{0, 0, 4, 2}), nullptr);
    // Destroying the image ends the player it never launched, clears that player's cell, and fires
    // no event.
    image.reset();
    EXPECT_EQ(cell, nullptr);
    Settle();
    EXPECT_TRUE(log.Entries.empty());
}

// ---------------------------------------------------------------------------
// Timing

TEST_F(GIFPlayerTest, FramesLastTheirDelaysInTwelveMillisecondUnits)
{
    struct Case {
        const char* Name;
        int Speed;
        std::vector<int> Lateness;  // by how much each wait overruns
        std::vector<int> Waits;     // what the player asks for, in ms
    };
    // Two passes of delays 0, 2 and 10: 0 plays as 10 units, 2 is raised to
    // 3; a unit is 12 ms at speed 100, twice that at speed 50. The first
    // frame shows at once. Half of the time a wait overran is taken off the
    // next one (in real time, then scaled by the speed); a frame so late
    // that nothing is left to wait shows at once, and half of what it
    // over-took is given back to the one after.
    const Case cases[] = {
        {"speed 100", 100, {}, {120, 36, 120, 120, 36}},
        {"speed 50", 50, {}, {240, 72, 240, 240, 72}},
        {"speed 100, first wait 20 ms late", 100, {20}, {120, 26, 120, 120, 36}},
        {"speed 50, first wait 20 ms late", 50, {20}, {240, 52, 240, 240, 72}},
        {"speed 100, first wait 300 ms late", 100, {300}, {120, 63, 120, 36}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TUseSimulatedClock time(false, c.Lateness);
        auto image = MakeImage({{0, 0, 4, 2, 0xFF0000, 0}, {0, 0, 4, 2, 0x00FF00, 2}, {0, 0, 4, 2, 0x0000FF, 10}}, 2);
        image->FSpeedPercent = c.Speed;
        TEventLog log;
        log.Attach(*image);
        TScreen screen(4, 2, 0);
        image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
        ASSERT_TRUE(PumpUntil([&] { return log.Ended.load(); }));
        EXPECT_EQ(log.Drawn.load(), 6);
        // The waits must match exactly. With a first wait 300 ms late, half of it (150) is more
        // than the 36 ms of the next wait, so frame 2 shows at once; of the 114 ms over-taken,
        // half (57) comes off the next wait, so it is 120 - 57 = 63, and only four waits remain.
        EXPECT_EQ(time.Clock->Waits(), c.Waits);
    }
}

TEST_F(GIFPlayerTest, APlayedClockShowsTheFrameOfTheTimePlayedHoweverLateThePlayer)
{
    // The clock the help pictures are taken with. The frames last 10 units
    // (delay 0), 150, 10 and 5: they show at 0, 120, 1920 and 2040 ms, and
    // the first again at 2100. Each step plays on by some time, then the
    // frame last shown and the count of frames shown so far are checked,
    // also when every frame makes its player late (in real time the next
    // wait would be shortened by it).
    const struct {
        int Played;
        int Frame;
        int Drawn;
    } steps[] = {{0, 0, 1},    {119, 0, 1}, {1, 1, 2},   {1799, 1, 2}, {1, 2, 3},
                 {119, 2, 3},  {1, 3, 4},   {59, 3, 4},  {1, 0, 5},    {2099, 3, 8}};
    // Each schedule is played twice: once as is, and once with every frame's draw event sleeping
    // 40 ms of real time.
    for (const int lateMs : {0, 40}) {
        SCOPED_TRACE(lateMs);
        // TPlayedClock is installed directly and not through TUseSimulatedClock, so the previous
        // clock is put back by hand at the end.
        const auto clock = std::make_shared<TPlayedClock>();
        const std::shared_ptr<TPlayerClock> previous = SetPlayerClock(clock);
        auto image = MakeImage({{0, 0, 4, 2, 0xFF0000, 0},
                                {0, 0, 4, 2, 0x00FF00, 150},
                                {0, 0, 4, 2, 0x0000FF, 10},
                                {0, 0, 4, 2, 0xFFFFFF, 5}},
                               0);
        TEventLog log;
        log.Attach(*image);
        const TGraphicNotifyEvent draw = image->OnFrameDraw;
        // The saved recording handler runs first, then the handler sleeps, so each frame makes its
        // player late in real time.
        image->OnFrameDraw = [draw, lateMs](TPersistent* sender) {
            draw(sender);
            std::this_thread::sleep_for(std::chrono::milliseconds(lateMs));
        };
        TScreen screen(4, 2, 0);
        image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
        int played = 0;
        for (const auto& step : steps) {
            // Time played adds up over the steps: 0, 119, 120, 1919, 1920, 2039, 2040, 2099, 2100,
            // then 4199. In the last step the frames come at 2220, 4020 and 4140 ms, so frame 3
            // shows and 5 + 3 = 8 frames have been drawn.
            played += step.Played;
            SCOPED_TRACE(played);
            clock->Play(1, step.Played);
            int shown = -1;
            for (const TEventLog::TEntry& e : log.Entries)
                if (e.Name == "drawn")
                    shown = e.Frame;
            EXPECT_EQ(shown, step.Frame);
            EXPECT_EQ(log.Drawn.load(), step.Drawn);
        }
        // The image, and with it its player, goes before the final Play(0, 0) and before the
        // previous clock is put back.
        image.reset();
        clock->Play(0, 0);
        SetPlayerClock(previous);
    }
}

TEST_F(GIFPlayerTest, ASynchronousPlayerCutsLongDelaysToAThousandUnits)
{
    // The first frame waits one unit; the delay of 4000 units is played as
    // 1000 units of 12 ms, in pauses of at most 100 ms between looks at the
    // messages.
    TUseSimulatedClock time;
    auto image = MakeImage({{0, 0, 4, 2, 0xFF0000, 4000}, {0, 0, 4, 2, 0x00FF00, 4000}});
    // Synchronous and direct: Draw plays the whole animation before it returns, so the checks that
    // follow need no pumping.
    image->FPaintOptions = TGIFPaintOptions((DefaultGIFPaintOptions & ~gpoThreaded) | gpoPaintDirect);
    TEventLog log;
    log.Attach(*image);
    TScreen screen(4, 2, 0);
    image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
    EXPECT_TRUE(log.Ended.load());
    EXPECT_TRUE(image->FPainterList.empty());
    // The delay of 4000 units is cut to 1000 units, 1000 * 12 = 12000 ms, which is 120 pauses of
    // 100 ms. They follow the first pause of 12 ms, and no wait follows the last frame.
    std::vector<int> expected{12};
    expected.insert(expected.end(), 120, 100);
    EXPECT_EQ(time.Clock->Pauses(), expected);
    EXPECT_EQ(log.Sequence(), "start draw0 drawn0 draw1 drawn1 end-1");
}

TEST_F(GIFPlayerTest, StoppingEndsALongWaitAtOnce)
{
    // 65535 units: about 13 minutes, which only a wake-up can end early.
    TUseSimulatedClock time(true);
    auto image = MakeImage({{0, 0, 4, 2, 0xFF0000, 65535}, {0, 0, 4, 2, 0x00FF00, 65535}});
    TEventLog log;
    log.Attach(*image);
    TScreen screen(4, 2, 0);
    image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
    // The player has entered its first wait and so has already drawn frame 0.
    ASSERT_TRUE(PumpUntil([&] { return time.Clock->Waits().size() == 1; }));
    image->StopDrawingPainter();
    // The threaded player asks for the full delay of 65535 units; the cut to 1000 units applies
    // only to the synchronous player of the test above.
    EXPECT_EQ(time.Clock->Waits(), std::vector<int>{65535 * GIFDelayUnitMs});
    // true shows that the stop's wake-up ended the wait, not the hang guard.
    EXPECT_EQ(time.Clock->Woken(), std::vector<bool>{true});
    EXPECT_EQ(image->FDrawingPainter, nullptr);
    EXPECT_TRUE(image->FPainterList.empty());
    Settle();
    EXPECT_FALSE(log.Ended.load());
    EXPECT_EQ(log.Sequence(), "start draw0 drawn0");
}

TEST_F(GIFPlayerTest, SpeedZeroWaitsUntilStopped)
{
    TUseSimulatedClock time;
    auto image = ThreeFrames(1);
    image->FSpeedPercent = 0;
    TEventLog log;
    log.Attach(*image);
    TScreen screen(4, 2, 0);
    image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
    // The first frame shows at once; the wait for the second has no end.
    ASSERT_TRUE(PumpUntil([&] { return time.Clock->Waits().size() == 1; }));
    // Speed 0 asks for an endless wait (-1), which the simulated clock turns into a real wait on
    // the wake-up event.
    EXPECT_EQ(time.Clock->Waits(), std::vector<int>{-1});
    Settle();
    EXPECT_EQ(log.Drawn.load(), 1);
    // Only the wake-up sent by StopPainters can end that wait, and the log shows that no second
    // frame was drawn.
    image->StopPainters();
    EXPECT_TRUE(image->FPainterList.empty());
    EXPECT_EQ(time.Clock->Woken(), std::vector<bool>{true});
    EXPECT_EQ(log.Drawn.load(), 1);
}

TEST_F(GIFPlayerTest, ANegativeSpeedPlaysAThreadedPlayerWithoutWaiting)
{
    // 65535 units: about 13 minutes per frame at any positive speed.
    TUseSimulatedClock time;
    auto image = MakeImage({{0, 0, 4, 2, 0xFF0000, 65535}, {0, 0, 4, 2, 0x00FF00, 65535}}, 3);
    image->FSpeedPercent = -1;
    TEventLog log;
    log.Attach(*image);
    TScreen screen(4, 2, 0);
    image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
    ASSERT_TRUE(PumpUntil([&] { return log.Ended.load(); }));
    EXPECT_EQ(log.Drawn.load(), 6);
    // A negative speed plays all 3 passes of 2 frames without asking the clock for a single wait.
    EXPECT_TRUE(time.Clock->Waits().empty());
}

TEST_F(GIFPlayerTest, RestoringWithoutTransparencyFillsWithThePlayersBackgroundColour)
{
    struct Case {
        const char* Name;
        TColor Override;
        bool GlobalTable;
        TRGB Expected;
    };
    // The window colour is the last fallback, used when there is neither an override nor a global
    // colour table.
    const TRGB window = RGBOf(ColorToRGB(clWindow));
    const Case cases[] = {
        {"the override", opttest::ToTColor(0x336699), true, 0x336699},
        {"the global table's background colour", clNone, true, 0x00FF00},
        {"the window colour", clNone, false, window},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Frame 1 (columns 1 and 2) is disposed by restoring the background, and frame 2 then sets
        // the pixel (0, 0) to white. The third picture shown therefore has the fill in columns 1
        // and 2, a white corner, and red elsewhere.
        auto image = MakeImage({{0, 0, 4, 2, 0xFF0000, 1, 1}, {1, 0, 2, 2, 0x0000FF, 1, 2}, {0, 0, 1, 1, 0xFFFFFF, 1, 1}});
        if (c.GlobalTable) {
            // The global table gets two entries, black and green, and the header points at entry
            // 1, so its background colour is green.
            image->GlobalColorMap()->AppendColor(opttest::ToTColor(0x000000));
            image->GlobalColorMap()->AppendColor(opttest::ToTColor(0x00FF00));
            image->Header()->SetBackgroundIndex(1);
        }
        // clNone means no override, so the colour comes from the global table or from the window.
        image->FBackgroundColorOverride = c.Override;
        image->FSpeedPercent = 5000;
        // With gpoTransparent removed, restored areas are filled with a colour instead of letting
        // the canvas show through.
        image->FPaintOptions = TGIFPaintOptions((DefaultGIFPaintOptions & ~gpoTransparent) | gpoPaintDirect);
        TEventLog log;
        log.Attach(*image);
        TScreen screen(4, 2, 0x123456);
        log.Target = [&screen] { return &screen.Bitmap; };
        image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
        ASSERT_TRUE(PumpUntil([&] { return log.Ended.load(); }));
        ASSERT_EQ(log.Shown.size(), 3u);
        TPicture want = opttest::Solid(4, 2, 0xFF0000);
        for (int y = 0; y < 2; ++y)
            for (int x = 1; x < 3; ++x)
                want.At(x, y) = c.Expected;
        want.At(0, 0) = 0xFFFFFF;
        EXPECT_EQ(log.Shown[2], want);
    }
}

// ---------------------------------------------------------------------------
// Disposal: what the target shows after each frame, against a reference
// compositor (the restored background is what the canvas showed before).

// Animations of 6 x 4 pixels that use each disposal method, after each of
// the others.
struct TDisposalCase {
    const char* Name;
    std::vector<TFrameSpec> Frames;
};

const std::vector<TDisposalCase>& DisposalCases()
{
    // Built once on first use. The disposal codes go by the case names: 0 unspecified, 1 keep, 2
    // restore background, 3 restore previous.
    static const std::vector<TDisposalCase> cases = {
        {"keep",
         {{0, 0, 6, 4, 0xFF0000, 1, 1}, {1, 1, 2, 2, 0x00FF00, 1, 1}, {3, 2, 3, 2, 0x0000FF, 1, 1}}},
        {"unspecified",
         {{0, 0, 6, 4, 0xFF0000, 1, 0}, {1, 1, 2, 2, 0x00FF00, 1, 0}, {3, 2, 3, 2, 0x0000FF, 1, 0}}},
        {"restore background",
         {{0, 0, 6, 4, 0xFF0000, 1, 1}, {1, 1, 2, 2, 0x00FF00, 1, 2}, {3, 2, 3, 2, 0x0000FF, 1, 2},
          {0, 0, 1, 1, 0xFFFFFF, 1, 1}}},
        {"restore background on a partial first frame",
         {{1, 1, 2, 2, 0xFF0000, 1, 2}, {0, 0, 6, 4, 0x00FF00, 1, 1}}},
        {"restore previous after keep",
         {{0, 0, 6, 4, 0xFF0000, 1, 1}, {1, 1, 2, 2, 0x00FF00, 1, 3}, {3, 2, 3, 2, 0x0000FF, 1, 1}}},
        {"restore previous after restore previous",
         {{0, 0, 6, 4, 0xFF0000, 1, 1}, {1, 1, 2, 2, 0x00FF00, 1, 3}, {2, 0, 2, 2, 0x0000FF, 1, 3},
          {4, 2, 2, 2, 0xFFFF00, 1, 1}}},
        {"restore previous after restore background",
         {{0, 0, 6, 4, 0xFF0000, 1, 2}, {1, 1, 2, 2, 0x00FF00, 1, 3}, {3, 0, 2, 2, 0x0000FF, 1, 1}}},
        {"transparent holes",
         {{0, 0, 6, 4, 0xFF0000, 1, 1, true}, {1, 1, 3, 3, 0x00FF00, 1, 2, true}, {0, 0, 6, 4, 0x0000FF, 1, 1, true}}},
        {"transparent holes, then restore previous: no frame sets every pixel",
         {{0, 0, 6, 4, 0xFF0000, 1, 1, true}, {1, 1, 3, 3, 0x00FF00, 1, 2, true}, {0, 0, 6, 4, 0x0000FF, 1, 1, true},
          {2, 1, 3, 2, 0xFF00FF, 1, 3}}},
    };
    return cases;
}

TEST_F(GIFPlayerTest, DisposalIsHandledPerFrame)
{
    constexpr TRGB Canvas = 0x123456;
    struct Mode {
        const char* Name;
        TGIFPaintOptions Options;
    };
    const Mode modes[] = {
        {"threaded on the composite", DefaultGIFPaintOptions},
        {"threaded on the canvas", DefaultGIFPaintOptions | gpoPaintDirect},
        {"synchronous on the composite", DefaultGIFPaintOptions & ~gpoThreaded},
        {"synchronous on the canvas", (DefaultGIFPaintOptions & ~gpoThreaded) | gpoPaintDirect},
    };
    // Every disposal case is played in each of the four modes: threaded or synchronous, drawing on
    // the composite or on the canvas.
    for (const Mode& m : modes)
        for (const TDisposalCase& c : DisposalCases()) {
            SCOPED_TRACE(std::string(m.Name) + ": " + c.Name);
            auto image = MakeImage(c.Frames);
            image->FSpeedPercent = 5000;
            image->FPaintOptions = m.Options;
            TEventLog log;
            log.Attach(*image);
            TScreen screen(6, 4, Canvas);
            // The lambda captures the raw pointer, not the unique_ptr, and reads the composite at
            // the moment of each snapshot.
            TGIFImage* raw = image.get();
            if (m.Options & gpoPaintDirect)
                log.Target = [&screen] { return &screen.Bitmap; };
            else
                log.Target = [raw] { return raw->FCompositeBitmap.get(); };
            image->Draw(screen.Canvas, TRect{0, 0, 6, 4});
            ASSERT_TRUE(PumpUntil([&] { return log.Ended.load(); }));

            // opttest::Play gives one expected screen per frame. Its Background placeholder is
            // replaced by the canvas fill, because the restored background is what the canvas
            // showed before.
            std::vector<opttest::TShown> expected = opttest::Play(*image);
            ASSERT_EQ(log.Shown.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                TPicture want = expected[i].Screen;
                for (TRGB& p : want.Pixels)
                    if (p == opttest::Background)
                        p = Canvas;
                EXPECT_EQ(log.Shown[i], want) << "frame " << i;
            }
            // Drawing again only copies the composite (or the canvas already shows it).
            if (!(m.Options & gpoPaintDirect)) {
                TScreen again(6, 4, 0);
                image->Draw(again.Canvas, TRect{0, 0, 6, 4});
                EXPECT_EQ(Snapshot(again.Bitmap), log.Shown.back());
            }
        }
}

TEST_F(GIFPlayerTest, ClearOnLoopRestoresTheFirstFramesAreaEveryPass)
{
    constexpr TRGB Canvas = 0x123456;
    // Frame 0 has a transparent hole: with clearing, the second pass shows
    // the canvas through it instead of the last frame.
    auto image = MakeImage({{0, 0, 4, 2, 0xFF0000, 1, 1, true}, {0, 0, 4, 2, 0x00FF00, 1, 1}}, 2);
    image->FSpeedPercent = 5000;
    image->FPaintOptions |= gpoPaintDirect | gpoClearOnLoop;
    TEventLog log;
    log.Attach(*image);
    TScreen screen(4, 2, Canvas);
    log.Target = [&screen] { return &screen.Bitmap; };
    image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
    ASSERT_TRUE(PumpUntil([&] { return log.Ended.load(); }));
    ASSERT_EQ(log.Shown.size(), 4u);
    TPicture hole = opttest::Solid(4, 2, 0xFF0000);
    hole.At(2, 1) = Canvas;
    EXPECT_EQ(log.Shown[0], hole);
    // Shown[2] is frame 0 of the second pass. With clearing, the hole again shows the canvas and
    // not the green of the last frame.
    EXPECT_EQ(log.Shown[2], hole);
}

TEST_F(GIFPlayerTest, TiledDrawingRepeatsTheScreen)
{
    // Frame 0 is 2 x 2 red and restored to the background afterwards; frame 1 is one green pixel
    // that is kept.
    auto image = MakeImage({{0, 0, 2, 2, 0xFF0000, 1, 2}, {0, 0, 1, 1, 0x00FF00, 1, 1}});
    image->FSpeedPercent = 5000;
    image->FPaintOptions |= gpoPaintDirect | gpoTile;
    TEventLog log;
    log.Attach(*image);
    TScreen screen(5, 3, 0x123456);
    log.Target = [&screen] { return &screen.Bitmap; };
    image->Draw(screen.Canvas, TRect{0, 0, 5, 3});
    ASSERT_TRUE(PumpUntil([&] { return log.Ended.load(); }));
    ASSERT_EQ(log.Shown.size(), 2u);
    // Frame 0 tiled at 2 x 2 steps, then its area restored on every tile,
    // then frame 1 on every tile.
    TPicture first = opttest::Solid(5, 3, 0xFF0000);
    TPicture second = opttest::Solid(5, 3, 0x123456);
    // On the 5 x 3 screen the tiles start at x = 0, 2, 4 and y = 0, 2, so six pixels turn green
    // and the rest keep the fill.
    for (int y = 0; y < 3; y += 2)
        for (int x = 0; x < 5; x += 2)
            second.At(x, y) = 0x00FF00;
    EXPECT_EQ(log.Shown[0], first);
    EXPECT_EQ(log.Shown[1], second);
}

// ---------------------------------------------------------------------------
// Drawing while playing

TEST_F(GIFPlayerTest, DrawingAgainWhilePlayingOnlyCopiesTheComposite)
{
    auto image = ThreeFrames(1, 0);
    image->FSpeedPercent = 2000;
    TEventLog log;
    log.Attach(*image);
    TScreen screen(4, 2, 0);
    image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
    // The threaded player that started drawing; later Draw calls must not replace it.
    TGIFPainter* first = image->FDrawingPainter;
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return log.Drawn.load() >= 4; }));
    TScreen other(8, 4, 0);
    // Same size, larger, and offset rectangles on another canvas all keep the one player, because
    // Draw only copies the composite.
    for (const TRect& r : {TRect{0, 0, 4, 2}, TRect{0, 0, 8, 4}, TRect{1, 1, 3, 2}}) {
        image->Draw(other.Canvas, r);
        EXPECT_EQ(image->FDrawingPainter, first);
        EXPECT_EQ(image->FPainterList.size(), 1u);
    }
    image->StopPainters();
}

TEST_F(GIFPlayerTest, AnExistingCompositeIsDrawnAndNoPlayerStartsUntilItIsDropped)
{
    auto image = ThreeFrames(1);
    image->FSpeedPercent = 2000;
    TEventLog log;
    log.Attach(*image);
    // Asking for the composite before any drawing makes one, showing frame 0. Draw then copies it
    // and starts no player.
    ASSERT_NE(image->CompositeBitmap(), nullptr);
    TScreen screen(4, 2, 0);
    image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
    EXPECT_EQ(image->FDrawingPainter, nullptr);
    EXPECT_EQ(Snapshot(screen.Bitmap), opttest::Solid(4, 2, 0xFF0000));
    // Once the composite is dropped, the next Draw has nothing to copy and starts a player.
    image->DropCompositeBitmap();
    image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
    EXPECT_NE(image->FDrawingPainter, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return log.Ended.load(); }));
}

TEST_F(GIFPlayerTest, PaintDirectReplacesThePlayerForAnotherCanvasOrRectangle)
{
    auto image = ThreeFrames(1, 0);
    image->FSpeedPercent = 2000;
    image->FPaintOptions |= gpoPaintDirect;
    TScreen a(4, 2, 0), b(4, 2, 0);
    image->Draw(a.Canvas, TRect{0, 0, 4, 2});
    TGIFPainter* first = image->FDrawingPainter;
    ASSERT_NE(first, nullptr);
    // The same canvas and rectangle keep the playing painter.
    image->Draw(a.Canvas, TRect{0, 0, 4, 2});
    EXPECT_EQ(image->FDrawingPainter, first);
    // A different canvas replaces the player, and the list still holds exactly one.
    image->Draw(b.Canvas, TRect{0, 0, 4, 2});
    ASSERT_NE(image->FDrawingPainter, nullptr);
    EXPECT_EQ(image->FDrawingPainter->FTargetCanvas, &b.Canvas);
    EXPECT_EQ(image->FPainterList.size(), 1u);
    image->StopPainters();
    EXPECT_TRUE(image->FPainterList.empty());
}

TEST_F(GIFPlayerTest, AChangeOfTheCompositeIsTheImagesChange)
{
    auto image = ThreeFrames(1);
    image->FSpeedPercent = 2000;
    TEventLog log;
    log.Attach(*image);
    int changes = 0;
    bool changedOnMain = true;
    TScreen shown(4, 2, 0);
    TGIFImage* raw = image.get();
    // The handler repaints from the composite, as a picture display would; the counts prove each
    // change is reported on the main thread.
    image->OnChange = [&](TPersistent*) {
        ++changes;
        changedOnMain = changedOnMain && IsMainThread();
        raw->Draw(shown.Canvas, TRect{0, 0, 4, 2});  // as a picture display repaints
    };
    TScreen screen(4, 2, 0);
    image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
    ASSERT_TRUE(PumpUntil([&] { return log.Ended.load(); }));
    // With three frames there are at least three changes, and the last repaint must show the blue
    // frame.
    EXPECT_GE(changes, 3);
    EXPECT_TRUE(changedOnMain);
    EXPECT_EQ(Snapshot(shown.Bitmap), opttest::Solid(4, 2, 0x0000FF));
}

// ---------------------------------------------------------------------------
// Stopping and destroying while playing

TEST_F(GIFPlayerTest, DestroyingTheImageWhilePlayersRunIsClean)
{
    struct Case {
        const char* Name;
        TGIFPaintOptions Options;
        int Speed;
        int FramesFirst;
    };
    // FramesFirst is how many frames must be drawn before the image is destroyed; 0 destroys it at
    // once.
    const Case cases[] = {
        {"composite, fast", DefaultGIFPaintOptions, 2000, 2},
        {"composite, as fast as it goes", DefaultGIFPaintOptions, -1, 5},
        {"canvas, fast", DefaultGIFPaintOptions | gpoPaintDirect, 2000, 2},
        {"composite, at once", DefaultGIFPaintOptions, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Five rounds vary how far each player has got when the image goes.
        for (int round = 0; round < 5; ++round) {
            auto image = MakeImage({{0, 0, 4, 2, 0xFF0000, 1, 2}, {1, 0, 2, 2, 0x00FF00, 1, 3},
                                    {0, 0, 4, 2, 0x0000FF, 1, 1}},
                                   0);
            image->FSpeedPercent = c.Speed;
            image->FPaintOptions = c.Options;
            TEventLog log;
            log.Attach(*image);
            TScreen screen(4, 2, 0);
            image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
            // A second player on another canvas, not the drawing one.
            TScreen other(8, 4, 0);
            TGIFPainter* cell = nullptr;
            // A second player on another canvas; ResumePainters launches it next to the one Draw
            // started.
            ASSERT_NE(image->CreatePainter(&cell, other.Canvas, DefaultGIFPaintOptions, TRect{0, 0, 8, 4}), nullptr);
            image->ResumePainters();
            ASSERT_TRUE(PumpUntil([&] { return log.Drawn.load() >= c.FramesFirst; }));
            // Destroying the image with both players running clears the cell of the created one,
            // and neither fires an end event.
            image.reset();
            EXPECT_EQ(cell, nullptr);
            Settle();
            EXPECT_FALSE(log.Ended.load());
        }
    }
}

TEST_F(GIFPlayerTest, ClearingOrOptimisingTheImageStopsItsPlayers)
{
    // Clearing, optimising and assigning from another image must each stop every player before
    // returning.
    const std::vector<std::pair<const char*, std::function<void(TGIFImage&)>>> actions = {
        {"clear", [](TGIFImage& image) { image.ClearImage(); }},
        {"optimise", [](TGIFImage& image) { image.OptimizeFrames(15, crmNone, dtmNearest, 8); }},
        {"assign", [](TGIFImage& image) { image.Assign(ThreeFrames(1).get()); }},
    };
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        auto image = ThreeFrames(1, 0);
        image->FSpeedPercent = 2000;
        TEventLog log;
        log.Attach(*image);
        TScreen screen(4, 2, 0);
        image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
        ASSERT_TRUE(PumpUntil([&] { return log.Drawn.load() >= 2; }));
        // The size of the log before the action, so the test can check that no event came after
        // it.
        const size_t entries = log.Entries.size();
        action(*image);
        EXPECT_TRUE(image->FPainterList.empty());
        EXPECT_EQ(image->FDrawingPainter, nullptr);
        // All player threads have finished before the log is compared.
        ASSERT_TRUE(PlayersEnded());
        EXPECT_EQ(log.Entries.size(), entries);
    }
}

TEST_F(GIFPlayerTest, AStopFromAnEventHandlerEndsThePlayer)
{
    auto image = ThreeFrames(1, 0);
    image->FSpeedPercent = 2000;
    TEventLog log;
    log.Attach(*image);
    auto record = image->OnFrameDrawn;
    image->OnFrameDrawn = [record](TPersistent* sender) {
        record(sender);
        auto* painter = static_cast<TGIFPainter*>(sender);
        // RequestStop from the drawn event of frame 1 ends the player after that frame, without an
        // end event.
        if (painter->FCurrentFrame == 1)
            painter->RequestStop();
    };
    TScreen screen(4, 2, 0);
    image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
    ASSERT_TRUE(PumpUntil([&] { return image->FDrawingPainter == nullptr; }));
    EXPECT_EQ(log.Sequence(), "start draw0 drawn0 draw1 drawn1");
}

TEST_F(GIFPlayerTest, StoppingOrDestroyingFromTheImagesOwnEventHandlerDoesNotWaitForItself)
{
    struct Case {
        const char* Name;
        TGIFPaintOptions Options;
        bool Destroy;
    };
    const Case cases[] = {
        {"stop all, composite", DefaultGIFPaintOptions, false},
        {"stop all, canvas", DefaultGIFPaintOptions | gpoPaintDirect, false},
        {"destroy, composite", DefaultGIFPaintOptions, true},
        {"destroy, canvas", DefaultGIFPaintOptions | gpoPaintDirect, true},
        {"stop all, synchronous", (DefaultGIFPaintOptions & ~gpoThreaded) | gpoPaintDirect, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto image = ThreeFrames(1, 0);
        image->FSpeedPercent = 2000;
        image->FPaintOptions = c.Options;
        TEventLog log;
        log.Attach(*image);
        auto record = image->OnFrameDrawn;
        // A pointer to the unique_ptr lets the handler destroy the image from inside one of its
        // own events.
        std::unique_ptr<TGIFImage>* holder = &image;
        bool acted = false;
        image->OnFrameDrawn = [&, record, holder](TPersistent* sender) {
            record(sender);
            // The handler acts only once, at frame 1; later events just record.
            if (static_cast<TGIFPainter*>(sender)->FCurrentFrame != 1 || acted)
                return;
            acted = true;
            if (c.Destroy)
                holder->reset();
            else
                (*holder)->StopPainters();
        };
        TScreen screen(4, 2, 0);
        image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
        ASSERT_TRUE(PumpUntil([&] { return acted; }));
        // After the destroy case the image is null, so the painter checks apply only to the stop
        // cases.
        if (image) {
            EXPECT_TRUE(image->FPainterList.empty());
            EXPECT_EQ(image->FDrawingPainter, nullptr);
        }
        // The player taken out goes on to its end by itself.
        ASSERT_TRUE(PlayersEnded());
        EXPECT_EQ(log.Sequence(), "start draw0 drawn0 draw1 drawn1");
    }
}

TEST_F(GIFPlayerTest, MixedDrawingStoppingAndChangingStaysConsistent)
{
    // A fixed sequence of the operations a picture display and its owner
    // mix while an animation plays; players must come and go cleanly.
    auto image = MakeImage({{0, 0, 4, 2, 0xFF0000, 1, 2}, {1, 0, 2, 2, 0x00FF00, 1, 3},
                            {0, 0, 4, 2, 0x0000FF, 1, 1}},
                           0);
    image->FSpeedPercent = 4000;
    TScreen a(4, 2, 0), b(8, 4, 0);
    std::vector<TGIFPainter*> cells(3, nullptr);
    // A fixed seed gives the same sequence of operations on every run.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        // A linear congruential step. Taking bits 16 and up before the modulo gives the choice of
        // operation or cell.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 300; ++step) {
        // Nine choices: values 0 to 7 pick an operation, and 8 falls to Settle.
        switch (next(9)) {
        case 0: image->Draw(a.Canvas, TRect{0, 0, 4, 2}); break;
        case 1: image->Draw(b.Canvas, TRect{0, 0, 8, 4}); break;
        case 2: image->StopDrawingPainter(); break;
        case 3: image->DropCompositeBitmap(); break;
        case 4: image->FPaintOptions ^= gpoPaintDirect; break;
        case 5: {
            // A reference into cells, so CreatePainter stores the new player there. A new player
            // is made only when that cell is empty; a cell is emptied when its player goes.
            TGIFPainter*& cell = cells[next(3)];
            if (!cell)
                image->CreatePainter(&cell, b.Canvas, DefaultGIFPaintOptions, TRect{0, 0, 8, 4});
            break;
        }
        case 6: image->ResumePainters(); break;
        case 7: image->StopPainters(); break;
        default: Settle(); break;
        }
        // Runs calls queued from player threads, so events and removals take effect between steps.
        CheckSynchronize(0);
        // After every step the drawing painter is either null or one of the listed painters.
        ASSERT_EQ(image->FDrawingPainter == nullptr ||
                      std::find(image->FPainterList.begin(), image->FPainterList.end(), image->FDrawingPainter) !=
                          image->FPainterList.end(),
                  true)
            << "step " << step;
    }
    image->StopPainters();
    EXPECT_TRUE(image->FPainterList.empty());
    // Once StopPainters has run, every cell has been cleared.
    for (TGIFPainter* cell : cells)
        EXPECT_EQ(cell, nullptr);
    image.reset();
    Settle();
}

// ---------------------------------------------------------------------------
// A composite shown in part (a large picture of which a window shows a
// corner): each frame is drawn where the canvas's clip shows the composite,
// the frames the rest missed are drawn where it comes into view, and what
// shows is what a player of the whole composite shows.

// A screen whose canvas's clip shows only part of it.
struct TPartScreen : TScreen {
    TPartScreen(int width, int height, const TRect& part, TRGB fill = 0) : TScreen(width, height, fill)
    {
        // The clip limits what the canvas shows to part, as a window showing a corner of a large
        // picture.
        Canvas.SetClipRect(part);
    }
};

TPicture PartOf(const TPicture& p, const TRect& r)
{
    // A rectangle of negative size gives an empty picture, so the empty part compares as equal.
    TPicture part = opttest::Solid(std::max(r.Width(), 0), std::max(r.Height(), 0), 0);
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            part.At(x - r.Left, y - r.Top) = p.At(x, y);
    return part;
}

// Both pictures must have the same size; pixels are compared by their position in the pixel array.
int ChangedPixels(const TPicture& before, const TPicture& after)
{
    int changed = 0;
    for (size_t i = 0; i < before.Pixels.size(); ++i)
        changed += before.Pixels[i] != after.Pixels[i];
    return changed;
}

TEST_F(GIFPlayerTest, ACompositeShownInPartShowsWhatAPlayerOfTheWholeShows)
{
    constexpr TRGB Canvas = 0x123456;
    const int w = 6, h = 4;
    // The parts shown in turn, one more after each frame; the empty one
    // shows nothing.
    const std::vector<TRect> parts = {{0, 0, 3, 2}, {3, 2, 6, 4}, {}, {2, 1, 5, 3}, {5, 0, 6, 4}, {0, 0, 6, 4},
                                      {0, 3, 6, 4}, {1, 0, 2, 4}};
    for (const TDisposalCase& c : DisposalCases()) {
        SCOPED_TRACE(c.Name);
        // Three passes: the frames missed run across the loops.
        auto play = [&](bool inPart, std::vector<TPicture>& shots, std::vector<TRect>& shown) {
            // Three passes, so frames missed while out of view carry over into later loops.
            auto image = MakeImage(c.Frames, 3);
            image->FSpeedPercent = 5000;
            TGIFImage* raw = image.get();
            std::atomic<bool> ended{false};
            size_t next = 0;
            image->OnFrameDrawn = [&](TPersistent* sender) {
                auto* painter = static_cast<TGIFPainter*>(sender);
                shots.push_back(Snapshot(*raw->FCompositeBitmap));
                // The part the painter drew of this frame, compared against the whole-screen run
                // below.
                shown.push_back(painter->ShownPart());
                if (inPart) {
                    // As a window that scrolls repaints what it shows.
                    TPartScreen screen(w, h, parts[++next % parts.size()]);
                    raw->Draw(screen.Canvas, TRect{0, 0, w, h});
                }
            };
            image->OnAnimationEnd = [&](TPersistent*) { ended = true; };
            // The reference run shows the whole screen on the canvas fill; the run in part starts
            // on a black screen clipped to parts[0].
            TPartScreen screen(w, h, inPart ? parts[0] : TRect{0, 0, w, h}, Canvas);
            image->Draw(screen.Canvas, TRect{0, 0, w, h});
            EXPECT_TRUE(PumpUntil([&] { return ended.load(); }));
            EXPECT_TRUE(PumpUntil([&] { return raw->FDrawingPainter == nullptr; }));
            // Played to its end, the player leaves the whole composite.
            shots.push_back(Snapshot(*raw->FCompositeBitmap));
        };
        std::vector<TPicture> expected, shots;
        std::vector<TRect> wholeParts, shown;
        // Run first in full, as the reference, then in part.
        play(false, expected, wholeParts);
        play(true, shots, shown);
        ASSERT_EQ(shots.size(), expected.size());
        for (const TRect& r : wholeParts)
            EXPECT_EQ(r, (TRect{0, 0, w, h}));
        int partsUsed = 0;
        // Each frame is compared only inside the part it drew; the last shot, taken after the end,
        // is compared whole.
        for (size_t i = 0; i + 1 < shots.size(); ++i) {
            EXPECT_EQ(PartOf(shots[i], shown[i]), PartOf(expected[i], shown[i])) << "frame " << i;
            // Counts the frames whose shown part differs from the one before, proving that the
            // view really moved.
            partsUsed += i > 0 && !(shown[i] == shown[i - 1]);
        }
        EXPECT_GE(partsUsed, 4);
        EXPECT_EQ(shots.back(), expected.back());
    }
}

TEST_F(GIFPlayerTest, EachFrameOfACompositeShownInPartDrawsThatPartAlone)
{
    // Frames over the whole screen that change every pixel, and a last one
    // that is restored to the background, so that the player draws each
    // frame into its restore buffer, then copies it into the composite:
    // the pixels a frame changes there are those it draws.
    const int w = 40, h = 30;
    auto image = MakeImage({{0, 0, w, h, 0xFF0000, 1, 1}, {0, 0, w, h, 0x00FF00, 1, 1}, {0, 0, w, h, 0x0000FF, 1, 1},
                            {0, 0, 1, 1, 0xFFFFFF, 1, 2}});
    image->FSpeedPercent = 5000;
    TGIFImage* raw = image.get();
    // Bounds gives left 5, top 7 and a size of 10 x 10, so the part covers x 5 to 14 and y 7 to
    // 16: 100 pixels.
    const TRect part = Bounds(5, 7, 10, 10);
    // Both copies start black. Red, green and blue each change every pixel of the frame before, so
    // each frame's change count is exactly the number of pixels it drew.
    TPicture composite = opttest::Solid(w, h, 0), restore = composite;
    std::vector<int> compositeChanges, restoreChanges;
    std::atomic<bool> ended{false};
    image->OnFrameDrawn = [&](TPersistent* sender) {
        auto* painter = static_cast<TGIFPainter*>(sender);
        // Every drawn frame must have a restore buffer, because the last frame is disposed by
        // restoring the background.
        ASSERT_NE(painter->FRestoreBuffer, nullptr);
        const TPicture nowComposite = Snapshot(*raw->FCompositeBitmap);
        const TPicture nowRestore = Snapshot(*painter->FRestoreBuffer);
        compositeChanges.push_back(ChangedPixels(composite, nowComposite));
        restoreChanges.push_back(ChangedPixels(restore, nowRestore));
        composite = nowComposite;
        restore = nowRestore;
    };
    image->OnAnimationEnd = [&](TPersistent*) { ended = true; };
    TPartScreen screen(w, h, part);
    image->Draw(screen.Canvas, TRect{0, 0, w, h});
    ASSERT_TRUE(PumpUntil([&] { return ended.load(); }));
    ASSERT_EQ(compositeChanges.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        // For the three full-screen frames, exactly the 100 pixels of the part change in both the
        // composite and the restore buffer.
        EXPECT_EQ(compositeChanges[i], part.Width() * part.Height()) << "frame " << i;
        EXPECT_EQ(restoreChanges[i], part.Width() * part.Height()) << "frame " << i;
    }
    // The corner frame lies outside the part: nothing of it is drawn
    // until the rest is brought up to date, at the end.
    EXPECT_EQ(compositeChanges[3], 0);
    EXPECT_EQ(restoreChanges[3], 0);
    // Once the player has gone, the rest of the composite has been brought up to date: blue with
    // the white corner of the last frame.
    ASSERT_TRUE(PumpUntil([&] { return raw->FDrawingPainter == nullptr; }));
    TPicture last = opttest::Solid(w, h, 0x0000FF);
    last.At(0, 0) = 0xFFFFFF;
    EXPECT_EQ(Snapshot(*raw->FCompositeBitmap), last);
}

// ---------------------------------------------------------------------------
// Errors

TEST_F(GIFPlayerTest, AnErrorOfAThreadedPlayerIsReportedOnTheUserInterfaceThread)
{
    struct Case {
        const char* Name;
        bool InRendering;  // else in an event handler
    };
    // The failure is raised either while frame 1 renders or from the draw event of frame 1.
    for (const Case& c : {Case{"a frame that fails to render", true}, Case{"a failing event handler", false}}) {
        SCOPED_TRACE(c.Name);
        auto image = ThreeFrames(1, 0);
        image->FSpeedPercent = 2000;
        TEventLog log;
        log.Attach(*image);
        bool renderedOffMain = false;
        TGIFImage* raw = image.get();
        if (c.InRendering) {
            // renderedOffMain records whether any progress report came from a thread other than
            // the main one.
            image->OnProgress = [&, raw](TPersistent* sender, TProgressStage stage, uint8_t, bool, const TRect&,
                                          const std::string& message) {
                renderedOffMain = renderedOffMain || !IsMainThread();
                // Only the start of rendering frame 1 raises, so frame 0 draws normally first.
                if (message == "Rendering..." && stage == TProgressStage::psStarting &&
                    sender == raw->Frames()->FrameAt(1))
                    RaiseGIFError("Frame 1 is damaged");
            };
        } else {
            auto record = image->OnFrameDraw;
            image->OnFrameDraw = [record](TPersistent* sender) {
                record(sender);
                if (static_cast<TGIFPainter*>(sender)->FCurrentFrame == 1)
                    throw Exception("Frame 1 is damaged");
            };
        }
        std::vector<std::string> reported;
        bool reportedOnMain = true;
        TGIFPainter* reporter = nullptr;
        // The exception arrives as an exception_ptr; it is rethrown here to read its message.
        SetPainterErrorHandler([&](TGIFPainter* sender, std::exception_ptr error) {
            reportedOnMain = reportedOnMain && IsMainThread();
            reporter = sender;
            try {
                std::rethrow_exception(error);
            } catch (const Exception& e) {
                reported.push_back(e.Message());
            }
        });
        TScreen screen(4, 2, 0);
        image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
        // The player Draw started, kept so the test can check it is the one that reported.
        TGIFPainter* painter = image->FDrawingPainter;
        ASSERT_TRUE(PumpUntil([&] { return !reported.empty(); }));
        EXPECT_EQ(reported, std::vector<std::string>{"Frame 1 is damaged"});
        EXPECT_TRUE(reportedOnMain);
        EXPECT_EQ(reporter, painter);
        // Every progress report, including the failing one, came on the main thread.
        EXPECT_FALSE(renderedOffMain);
        // The failing player has been removed, and no end event follows.
        EXPECT_EQ(image->FDrawingPainter, nullptr);
        EXPECT_TRUE(image->FPainterList.empty());
        Settle();
        EXPECT_FALSE(log.Ended.load());
        // The image plays again when drawn again.
        image->OnProgress = nullptr;
        image->OnFrameDraw = nullptr;
        image->DropCompositeBitmap();
        image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
        EXPECT_NE(image->FDrawingPainter, nullptr);
        image->StopPainters();
    }
}

TEST_F(GIFPlayerTest, AnErrorOfASynchronousPlayerReachesTheCallerOfDraw)
{
    auto image = ThreeFrames(1);
    image->FSpeedPercent = 2000;
    image->FPaintOptions &= TGIFPaintOptions(~gpoThreaded);
    image->OnFrameDraw = [](TPersistent* sender) {
        if (static_cast<TGIFPainter*>(sender)->FCurrentFrame == 1)
            throw Exception("Frame 1 is damaged");
    };
    TScreen screen(4, 2, 0);
    // Without a thread, the handler's exception leaves Draw itself.
    try {
        image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Frame 1 is damaged");
    }
    // The in-draw flag is cleared even though Draw ended with an exception.
    EXPECT_FALSE(image->FInDraw);
    EXPECT_TRUE(image->FPainterList.empty());
    EXPECT_EQ(image->FDrawingPainter, nullptr);
    // The painter list is free for another thread.
    EXPECT_TRUE(PainterListFreeElsewhere(*image));
}

// ---------------------------------------------------------------------------
// The painter-list lock between players and the optimiser

// A gate that threads wait at until another opens it; it stays open.
struct TGate {
    std::mutex Mutex;
    std::condition_variable Opened;
    bool IsOpen = false;
    // The flag is set under the lock and the waiters are woken after it is released.
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            IsOpen = true;
        }
        Opened.notify_all();
    }
    // Returns false if the gate is still shut after timeoutMs; the predicate also passes at once
    // when the gate is already open.
    bool Pass(int timeoutMs = HangGuardMs)
    {
        std::unique_lock<std::mutex> lock(Mutex);
        return Opened.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return IsOpen; });
    }
};

// What a player and an optimiser did, in the order they did it, each step
// noting whether it held the painter list (no other thread could take it).
struct TStepLog {
    std::mutex Mutex;
    std::vector<std::string> Steps;
    bool AllHeld = true;

    void Add(TGIFImage& image, const std::string& step)
    {
        // Whether another thread could take the painter list is asked before the log's own mutex
        // is taken.
        const bool held = !PainterListFreeElsewhere(image);
        std::lock_guard<std::mutex> lock(Mutex);
        Steps.push_back(step);
        AllHeld = AllHeld && held;
    }

    // A synchronous player's events and the optimiser's start and end.
    void Attach(TGIFImage& image)
    {
        // These replace the image's handlers; every step runs Add with the image itself.
        image.OnAnimationStart = [this, &image](TPersistent*) { Add(image, "play"); };
        image.OnFrameDrawn = [this, &image](TPersistent* sender) {
            Add(image, "frame " + std::to_string(static_cast<TGIFPainter*>(sender)->FCurrentFrame));
        };
        image.OnAnimationEnd = [this, &image](TPersistent*) { Add(image, "played"); };
        image.OnProgress = [this, &image](TPersistent*, TProgressStage stage, uint8_t, bool, const TRect&,
                                          const std::string& m) {
            // Only the optimiser's starting and ending stages are logged; any stage other than
            // starting or running is logged as "optimised".
            if (m == "Optimizing..." && stage != TProgressStage::psRunning)
                Add(image, stage == TProgressStage::psStarting ? "optimise" : "optimised");
        };
    }
};

// The steps of one synchronous pass over the three frames of ThreeFrames.
const std::vector<std::string> PlayedSteps = {"play", "frame 0", "frame 1", "frame 2", "played"};

TEST_F(GIFPlayerTest, TheOptimiserWaitsForAPlayerThatHoldsThePainterList)
{
    // A synchronous player plays entirely under the lock (on a worker thread
    // here, held at its first frame): the optimiser, called meanwhile, starts
    // only after the player's last event, and each runs under the lock.
    TUseSimulatedClock time;
    auto image = ThreeFrames(1);
    image->FPaintOptions = TGIFPaintOptions((DefaultGIFPaintOptions & ~gpoThreaded) | gpoPaintDirect);
    TStepLog log;
    log.Attach(*image);
    TGate playing, release, optimiserCalled;
    // The player announces that frame 0 is reached, then blocks there until the test opens
    // release.
    image->OnFrameDraw = [&](TPersistent* sender) {
        if (static_cast<TGIFPainter*>(sender)->FCurrentFrame == 0) {
            playing.Open();
            release.Pass();
        }
    };
    TScreen screen(4, 2, 0);
    // Synchronous Draw on a worker thread plays the whole animation under the lock.
    std::thread player([&] { image->Draw(screen.Canvas, TRect{0, 0, 4, 2}); });
    ASSERT_TRUE(playing.Pass());
    // While the player is held, the painter list cannot be taken by another thread.
    EXPECT_FALSE(PainterListFreeElsewhere(*image));
    std::thread optimiser([&] {
        // Opened just before OptimizeFrames is called, so the optimiser has at least started when
        // release opens.
        optimiserCalled.Open();
        image->OptimizeFrames(15, crmNone, dtmNearest, 8);
    });
    optimiserCalled.Pass();
    release.Open();
    player.join();
    optimiser.join();
    std::vector<std::string> expected = PlayedSteps;
    // The optimiser's steps come only after every step of the player.
    expected.insert(expected.end(), {"optimise", "optimised"});
    EXPECT_EQ(log.Steps, expected);
    EXPECT_TRUE(log.AllHeld);
}

TEST_F(GIFPlayerTest, APlayerWaitsForTheOptimiserThatHoldsThePainterList)
{
    // The optimiser holds the lock for its whole run (held here at its
    // start): a player drawn meanwhile starts only after it has ended.
    TUseSimulatedClock time;
    auto image = ThreeFrames(1);
    image->FPaintOptions = TGIFPaintOptions((DefaultGIFPaintOptions & ~gpoThreaded) | gpoPaintDirect);
    TStepLog log;
    log.Attach(*image);
    TGate optimising, release, playerCalled;
    // The StepLog handler is kept and called first, so the optimiser's start is logged before the
    // hold.
    auto record = image->OnProgress;
    image->OnProgress = [&, record](TPersistent* sender, TProgressStage stage, uint8_t percent, bool redraw,
                                    const TRect& r, const std::string& m) {
        record(sender, stage, percent, redraw, r, m);
        // The optimiser blocks at its start, inside its hold of the painter list.
        if (m == "Optimizing..." && stage == TProgressStage::psStarting) {
            optimising.Open();
            release.Pass();
        }
    };
    // OptimizeFrames on a worker thread holds the painter list for its whole run.
    std::thread optimiser([&] { image->OptimizeFrames(15, crmNone, dtmNearest, 8); });
    ASSERT_TRUE(optimising.Pass());
    EXPECT_FALSE(PainterListFreeElsewhere(*image));
    TScreen screen(4, 2, 0);
    std::thread player([&] {
        playerCalled.Open();
        // This Draw must wait until the optimiser releases the list; the log shows the player's
        // steps after the optimiser's.
        image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
    });
    playerCalled.Pass();
    release.Open();
    optimiser.join();
    player.join();
    std::vector<std::string> expected{"optimise", "optimised"};
    expected.insert(expected.end(), PlayedSteps.begin(), PlayedSteps.end());
    EXPECT_EQ(log.Steps, expected);
    EXPECT_TRUE(log.AllHeld);
}

// ---------------------------------------------------------------------------
// Canvas validation and quitting during synchronous play

TEST_F(GIFPlayerTest, APlayerWhoseCanvasLostItsPixelsStopsWithoutDrawing)
{
    auto image = MakeImage({{0, 0, 4, 2, 0xFF0000, 1, 2}, {0, 0, 4, 2, 0x00FF00, 1, 2}}, 0);
    image->FSpeedPercent = 2000;
    // gpoValidateCanvas makes the player check its canvas before drawing.
    image->FPaintOptions |= gpoPaintDirect | gpoValidateCanvas;
    TEventLog log;
    log.Attach(*image);
    TScreen screen(4, 2, 0);
    image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
    ASSERT_TRUE(PumpUntil([&] { return log.Drawn.load() >= 1; }));
    // The bitmap loses its pixels while the player runs; the player must stop without an end
    // event.
    screen.Bitmap.SetSize(0, 0);
    ASSERT_TRUE(PumpUntil([&] { return image->FDrawingPainter == nullptr; }));
    EXPECT_FALSE(log.Ended.load());
}

TEST_F(GIFPlayerTest, AQuitRequestEndsSynchronousPlay)
{
    TUseSimulatedClock time;
    // Delays of 100 units, a count of 0 and gpoLoopForever: without the quit request the play
    // would never end.
    auto image = ThreeFrames(100, 0);
    image->FPaintOptions = TGIFPaintOptions((DefaultGIFPaintOptions & ~gpoThreaded) | gpoPaintDirect |
                                            gpoLoopForever);
    TEventLog log;
    log.Attach(*image);
    auto record = image->OnFrameDrawn;
    bool seenQuit = false;
    image->OnFrameDrawn = [&, record](TPersistent* sender) {
        record(sender);
        // A quit request is posted after each frame; the player should notice it during its next
        // wait.
        QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
        // A player that missed the request would play forever: the log
        // shows it went on.
        if (static_cast<TGIFPainter*>(sender)->FCurrentFrame > 0)
            static_cast<TGIFPainter*>(sender)->RequestStop();
    };
    // The filter records that a quit event reached the application object and returns false, so
    // the event is not consumed.
    struct QuitSpy : QObject {
        bool& Seen;
        explicit QuitSpy(bool& seen) : Seen(seen) { QCoreApplication::instance()->installEventFilter(this); }
        ~QuitSpy() override { QCoreApplication::instance()->removeEventFilter(this); }
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (o == QCoreApplication::instance() && e->type() == QEvent::Quit)
                Seen = true;
            return false;
        }
    } spy(seenQuit);
    TScreen screen(4, 2, 0);
    image->Draw(screen.Canvas, TRect{0, 0, 4, 2});
    // Draw returned after frame 0, so the quit posted in its drawn event ended the play.
    EXPECT_EQ(log.Sequence(), "start draw0 drawn0");
    // It ended in the first pause of the wait for the next frame.
    EXPECT_EQ(time.Clock->Pauses(), (std::vector<int>{12, 100}));
    // The request went on to the application.
    EXPECT_TRUE(seenQuit);
    // Ended by the quit request, the synchronous player leaves the list empty.
    EXPECT_TRUE(image->FPainterList.empty());
}

}  // namespace
}  // namespace qv
