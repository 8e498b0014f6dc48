// Drawing and playing a GIF image: the image's draw operation, its players
// and the operations that start, stop and resume them.

#include "gif/GIFPlayer.h"

#include "gif/GIFExtensions.h"
#include "platform/system/SysUtils.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

namespace qv {

namespace {

// A function-local mutex guarding the error-handler slot. ReportPainterError takes it to read the
// slot and SetPainterErrorHandler takes it to write the slot.
std::mutex& ErrorHandlerMutex()
{
    static std::mutex m;
    return m;
}

// The one handler slot for errors of threaded players. It stays empty until SetPainterErrorHandler
// puts a handler in it.
TPainterErrorHandler& ErrorHandler()
{
    static TPainterErrorHandler handler;
    return handler;
}

// Copies the handler under the lock and calls it only after the lock is released, so a handler
// that calls SetPainterErrorHandler does not block on this non-recursive mutex. With no handler,
// the error is rethrown from a queued call on the application object; with no application, it is
// dropped. Anything the handler throws is swallowed.
void ReportPainterError(TGIFPainter* sender, std::exception_ptr error)
{
    TPainterErrorHandler handler;
    {
        std::lock_guard<std::mutex> lock(ErrorHandlerMutex());
        handler = ErrorHandler();
    }
    try {
        if (handler) {
            handler(sender, error);
        } else if (QCoreApplication* app = QCoreApplication::instance()) {
            // Raised from an event of the application's own loop, whose
            // error handler shows it and lets the program go on.
            QMetaObject::invokeMethod(app, [error] { std::rethrow_exception(error); }, Qt::QueuedConnection);
        }
    } catch (...) {
        // A failing report has nowhere further to go.
    }
}

// The threaded players whose synchronised calls are running on the
// user-interface thread now, innermost last (only that thread uses it).
std::vector<const TGIFPainter*>& PaintersInCall()
{
    // Used as a stack by TInCall: each synchronised call pushes its player on entry and pops it on
    // exit.
    static std::vector<const TGIFPainter*> painters;
    return painters;
}

// Marks one player as inside a synchronised call for the mark's lifetime. The pop runs in the
// destructor, so the entry goes even when the called method throws. InSynchronizedCall reads these
// marks.
struct TInCall {
    explicit TInCall(const TGIFPainter* painter) { PaintersInCall().push_back(painter); }
    ~TInCall() { PaintersInCall().pop_back(); }
    TInCall(const TInCall&) = delete;
    TInCall& operator=(const TInCall&) = delete;
};

// Fills rect of bitmap (clipped) with a colour.
void FillRect(TBitmap& bitmap, const TRect& rect, TColor color)
{
    // The colour is converted once rather than per pixel.
    const TColor rgb = ColorToRGB(color);
    // Right and Bottom are exclusive and the bounds are clipped to the bitmap. For example, rect
    // {-5,2,20,8} on a 10-pixel-wide bitmap fills x 0 to 9 on rows 2 to 7.
    const int x0 = std::max(rect.Left, 0), x1 = std::min(rect.Right, bitmap.Width());
    const int y0 = std::max(rect.Top, 0), y1 = std::min(rect.Bottom, bitmap.Height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            bitmap.SetPixel(x, y, rgb);
}

// Copies the pixels of source inside sourceRect, stretched by nearest
// pixel, onto the whole of target. Pixels outside source stay.
void CopyStretched(TBitmap& target, const TBitmap& source, const TRect& sourceRect)
{
    const int tw = target.Width(), th = target.Height();
    const int sw = sourceRect.Width(), sh = sourceRect.Height();
    // An empty target or source rectangle does nothing. This also keeps the divisions by th and tw
    // below off zero.
    if (tw <= 0 || th <= 0 || sw <= 0 || sh <= 0)
        return;
    for (int y = 0; y < th; ++y) {
        // Nearest-pixel row: a 10-row source into 5 target rows maps y=3 to Top+3*10/5 = Top+6.
        // The 64-bit product keeps large sizes from overflowing.
        const int sy = sourceRect.Top + int(int64_t(y) * sh / th);
        // Target rows whose source row falls outside the source keep what they had, for example
        // the background that NewBuffer filled in.
        if (sy < 0 || sy >= source.Height())
            continue;
        for (int x = 0; x < tw; ++x) {
            const int sx = sourceRect.Left + int(int64_t(x) * sw / tw);
            if (sx >= 0 && sx < source.Width())
                target.SetPixel(x, y, source.Pixel(sx, sy));
        }
    }
}

// Copies rect of source onto the same place of target (both clipped).
void CopyArea(TBitmap& target, const TBitmap& source, const TRect& rect)
{
    // Clipped to the rectangle and to both bitmaps, so neither is read or written outside its
    // size.
    const int x0 = std::max({rect.Left, 0}), y0 = std::max({rect.Top, 0});
    const int x1 = std::min({rect.Right, target.Width(), source.Width()});
    const int y1 = std::min({rect.Bottom, target.Height(), source.Height()});
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            target.SetPixel(x, y, source.Pixel(x, y));
}

// The parts of r outside s, as at most four rectangles.
std::vector<TRect> Subtract(const TRect& r, const TRect& s)
{
    // Gives full-width bands above and below the overlap, then the left and right pieces beside
    // it, so no two parts overlap. For example, r {0,0,10,10} minus s {2,3,6,7} gives {0,0,10,3},
    // {0,7,10,10}, {0,3,2,7} and {6,3,10,7}.
    if (r.IsEmpty())
        return {};
    const TRect common = IntersectRect(r, s);
    if (common.IsEmpty())
        return {r};
    std::vector<TRect> parts;
    if (common.Top > r.Top)
        parts.push_back(TRect{r.Left, r.Top, r.Right, common.Top});
    if (common.Bottom < r.Bottom)
        parts.push_back(TRect{r.Left, common.Bottom, r.Right, r.Bottom});
    if (common.Left > r.Left)
        parts.push_back(TRect{r.Left, common.Top, common.Left, common.Bottom});
    if (common.Right < r.Right)
        parts.push_back(TRect{common.Right, common.Top, r.Right, common.Bottom});
    return parts;
}

// A 32-bit bitmap prefilled with the background, so pixels that a later copy does not reach show
// the background.
std::unique_ptr<TBitmap> NewBuffer(int width, int height, TColor background)
{
    auto bitmap = std::make_unique<TBitmap>(width, height, pf32bit);
    FillRect(*bitmap, TRect{0, 0, width, height}, background);
    return bitmap;
}

// Tells the canvas and the bitmap under it that they were drawn on (for the
// composite bitmap this is the image's change notification).
void SignalCanvasChange(TCanvas& canvas)
{
    // Both notifications are sent: the canvas's own, and the one on the bitmap it draws into.
    canvas.Changed();
    canvas.Target().Changed(&canvas.Target());
}

// Watches the application for a quit request while a synchronous player
// pumps the messages: the player stops, and the request goes on to the
// application, which ends its event loop as asked.
class TQuitWatch : public QObject {
public:
    // Only the application's own thread receives its quit request.
    explicit TQuitWatch(bool& seen) : FSeen(seen), FApp(IsMainThread() ? QCoreApplication::instance() : nullptr)
    {
        // Off the application's thread FApp stays null, so the watch installs nothing and never
        // sets the flag.
        if (FApp)
            FApp->installEventFilter(this);
    }
    ~TQuitWatch() override
    {
        if (FApp)
            FApp->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter returns false, so the quit event still reaches the application; the watch
        // only records that it passed.
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance())
            FSeen = true;
        return false;
    }

private:
    // Refers to the player's FQuitSeen, which outlives each watch that SynchronousWait creates on
    // its stack.
    bool& FSeen;
    QCoreApplication* FApp;
};

// Guards the shared clock slot for both CurrentPlayerClock and SetPlayerClock.
std::mutex& PlayerClockMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<TPlayerClock>& PlayerClock()
{
    static std::shared_ptr<TPlayerClock> clock;
    return clock;
}

// Creates a default clock the first time one is asked for, or after SetPlayerClock stored null.
// Each player takes the clock once, in its constructor, so a change of clock reaches only players
// created afterwards.
std::shared_ptr<TPlayerClock> CurrentPlayerClock()
{
    std::lock_guard<std::mutex> lock(PlayerClockMutex());
    if (!PlayerClock())
        PlayerClock() = std::make_shared<TPlayerClock>();
    return PlayerClock();
}

}  // namespace

// The default time source. WaitForFrame and SynchronousWait only use differences between its
// values.
int64_t TPlayerClock::Now() { return TimeGetTime(); }

// Gives the event wait's result. WaitForFrame treats true as having been woken before the delay
// ran out.
bool TPlayerClock::Wait(TSimpleEvent& wake, int ms) { return wake.WaitFor(ms); }

void TPlayerClock::Pause(int ms) { Sleep(ms); }

// Returns the clock it replaces, which may be null if no player asked for one yet, so a caller can
// put it back.
std::shared_ptr<TPlayerClock> SetPlayerClock(std::shared_ptr<TPlayerClock> clock)
{
    std::lock_guard<std::mutex> lock(PlayerClockMutex());
    std::shared_ptr<TPlayerClock> previous = std::move(PlayerClock());
    PlayerClock() = std::move(clock);
    return previous;
}

// Returns the previous handler so a caller can restore it. An empty handler brings back the queued
// rethrow in ReportPainterError.
TPainterErrorHandler SetPainterErrorHandler(TPainterErrorHandler handler)
{
    std::lock_guard<std::mutex> lock(ErrorHandlerMutex());
    TPainterErrorHandler previous = std::move(ErrorHandler());
    ErrorHandler() = std::move(handler);
    return previous;
}

// ---------------------------------------------------------------------------
// TGIFPainter

TGIFPainter::TGIFPainter(TGIFImage* image, TGIFPaintOptions options, const TRect& rect, TCanvas& canvas,
                         TGIFPainter** cell)
    : TThread(true), FTargetImage(image), FTargetCanvas(&canvas), FTargetRect(rect), FPaintOptions(options),
      FSpeedPercent(image->FSpeedPercent), FPainterCell(cell), FShown(rect), FClock(CurrentPlayerClock())
{
    // A threaded player deletes itself when its thread ends. The terminate handler detaches it
    // first, on the user-interface thread, as the comment in Detach states.
    FreeOnTerminate = true;
    OnTerminate = [](TThread* sender) { static_cast<TGIFPainter*>(sender)->Detach(); };
    // The cell names the player at once, before it plays, so the image's pointer is already set
    // during construction.
    if (cell)
        *cell = this;
    // The wake event exists only for threaded, animated, multi-frame players with a non-negative
    // speed. WaitForFrame waits only when it exists, and RequestStop uses it to cut a wait short.
    if ((options & gpoThreaded) && (options & gpoAnimate) && image->Frames()->ItemCount() > 1 &&
        FSpeedPercent >= 0)
        FWakeEvent = std::make_unique<TSimpleEvent>();

    // The background comes from the image's override first, then from the global colour map, and
    // otherwise is the window colour.
    if (image->FBackgroundColorOverride != clNone)
        FBackgroundColor = image->FBackgroundColorOverride;
    else if (image->GlobalColorMap()->Count() > 0)
        FBackgroundColor = image->BackgroundColor();
    else
        FBackgroundColor = clWindow;

    // Disposal methods that occur in the animation.
    bool restoreBackground = (options & gpoClearOnLoop) != 0;
    // Scans every graphic control extension of every frame. Clear-on-loop counts as restoring the
    // background, because the first frame of each loop clears its area.
    bool restorePrevious = false;
    for (int i = 0; i < image->Frames()->ItemCount(); ++i) {
        const TGIFExtensionList& list = *image->Frames()->FrameAt(i)->FFrameExtensions;
        for (int j = 0; j < list.ItemCount(); ++j)
            if (auto* gce = dynamic_cast<TGIFGraphicControlExtension*>(list.ExtensionAt(j))) {
                restoreBackground = restoreBackground || gce->DisposalMethod() == dspRestoreBackground;
                restorePrevious = restorePrevious || gce->DisposalMethod() == dspRestorePrevious;
            }
    }
    // The rectangle's size is taken with negative widths and heights clamped to zero.
    const int width = std::max(rect.Width(), 0), height = std::max(rect.Height(), 0);
    const TBitmap& screen = canvas.Target();
    // With transparency, the screen under the rectangle is kept, so restoring the background shows
    // what was there rather than a flat colour. The buffer has the rectangle's size, so the copy
    // is one to one.
    if (restoreBackground && (options & gpoTransparent)) {
        FUnderlay = NewBuffer(width, height, FBackgroundColor);
        CopyStretched(*FUnderlay, screen, rect);
    }
    // The restore buffer holds the picture as frames leave it, and the compose buffer is scratch
    // space for restore-previous frames. Without any disposal to undo, neither exists and DrawStep
    // draws straight onto the target.
    if (restoreBackground || restorePrevious) {
        FRestoreBuffer = NewBuffer(width, height, FBackgroundColor);
        CopyStretched(*FRestoreBuffer, screen, rect);
        FComposeBuffer = NewBuffer(width, height, FBackgroundColor);
    }

    // The handlers are copied here, so later changes to the image's handlers do not reach a player
    // already made.
    OnAnimationStart = image->OnAnimationStart;
    OnFrameDraw = image->OnFrameDraw;
    OnFrameDrawn = image->OnFrameDrawn;
    OnAnimationLoop = image->OnAnimationLoop;
    OnAnimationEnd = image->OnAnimationEnd;
}

TGIFPainter::~TGIFPainter()
{
    // A threaded player detaches through its terminate handler; a synchronous one detaches here,
    // when CreatePainter deletes it.
    if (!Threaded())
        Detach();
}

void TGIFPainter::Launch()
{
    // A threaded player is created suspended and starts running here. A synchronous one is run by
    // CreatePainter instead, so this does nothing for it.
    if (Threaded())
        Resume();
}

// Sets the stop flag, then for a thread wakes any frame wait, lifts a low priority and resumes it
// if suspended. This lets it reach the flag soon and end. A synchronous player sees the flag in
// its own play loop.
void TGIFPainter::RequestStop()
{
    Terminate();
    if (Threaded()) {
        if (FWakeEvent)
            FWakeEvent->SetEvent();
        Priority = TThreadPriority::tpNormal;
        Resume();
    }
}

// Runs under the image's recursive list lock. It clears the cell, takes the player off the list
// and frees its buffers. Afterwards FTargetImage is null, so a second call skips this block.
void TGIFPainter::Detach()
{
    if (TGIFImage* image = FTargetImage) {
        std::lock_guard<std::recursive_mutex> lock(image->FPainterListLock);
        // A player that played to its end leaves the whole picture as it
        // ended (one that was stopped leaves a target that is going).
        if (!Terminated())
            CatchUp();
        if (FPainterCell && *FPainterCell == this)
            *FPainterCell = nullptr;
        auto& list = image->FPainterList;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        FTargetImage = nullptr;
        FUnderlay.reset();
        FRestoreBuffer.reset();
        FComposeBuffer.reset();
        FWakeEvent.reset();
    }
    // A threaded player's error has no caller to reach: it is reported here,
    // on the user-interface thread, and never raised on the player's thread.
    if (Threaded() && FCaughtError) {
        std::exception_ptr error = FCaughtError;
        // The error is cleared before it is reported, so a second Detach does not report it again.
        FCaughtError = nullptr;
        ReportPainterError(this, error);
    }
}

// Unlinks the player at once, without catching up or freeing buffers. Its own later Access calls
// then find no image. Clearing FPainterCell keeps a later Detach from touching the cell, which may
// name another player by then.
void TGIFPainter::Abandon()
{
    TGIFImage* image = FTargetImage;
    if (!image)
        return;
    std::lock_guard<std::recursive_mutex> lock(image->FPainterListLock);
    if (FPainterCell && *FPainterCell == this)
        *FPainterCell = nullptr;
    FPainterCell = nullptr;
    auto& list = image->FPainterList;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    FTargetImage = nullptr;
}

bool TGIFPainter::InSynchronizedCall() const
{
    // This can be true only on the user-interface thread, while one of this player's synchronised
    // calls is on its stack.
    if (!Threaded() || !IsMainThread())
        return false;
    const auto& painters = PaintersInCall();
    return std::find(painters.begin(), painters.end(), this) != painters.end();
}

// A threaded player runs the method on the user-interface thread and blocks until it returns,
// which is why capturing by reference is enough. A synchronous player calls it directly.
void TGIFPainter::Access(const std::function<void()>& method)
{
    if (Threaded())
        Synchronize([&] {
            TInCall mark(this);
            method();
        });
    else
        method();
}

// Does nothing once the player is stopped. For a thread, the flag is checked again on arrival,
// because a stop can come while the call waits its turn.
void TGIFPainter::RunInMainThread(const std::function<void()>& method)
{
    if (Terminated())
        return;
    if (Threaded())
        Synchronize([&] {
            // A stop may have come between the request and this call (the
            // composite this player draws on may be gone already).
            if (!Terminated()) {
                TInCall mark(this);
                method();
            }
        });
    else
        method();
}

void TGIFPainter::FireEvent(const TGraphicNotifyEvent& event)
{
    // An empty handler is skipped. A handler receives the player as sender and may change
    // FCurrentFrame, which Play reads after OnFrameDrawn.
    if (event)
        RunInMainThread([&] { event(this); });
}

void TGIFPainter::Execute()
{
    // Any exception stops the player and is kept. Detach reports it for a thread, and
    // CreatePainter rethrows it for a synchronous player.
    try {
        Play();
    } catch (...) {
        Terminate();
        FCaughtError = std::current_exception();
    }
}

void TGIFPainter::Play()
{
    const bool threaded = Threaded();
    const bool loopForever = (FPaintOptions & gpoLoopForever) != 0;
    // Records the bitmap under the target canvas at the start. PaintFrame stops the player if that
    // bitmap is later replaced or becomes empty.
    if (FPaintOptions & gpoValidateCanvas)
        FCanvasDC = &FTargetCanvas->Target();

    FCurrentFrame = 0;
    FireEvent(OnAnimationStart);
    FHasPainted = false;

    // One pass unless a loop extension sets a count. A synchronous player waits one unit before
    // its first frame, so it pumps messages; a threaded one shows its first frame at once.
    int loops = 1;
    int loopStart = 0;
    bool loopSeen = false;
    int delay = threaded ? 0 : 1;
    FPreviousDisposal = dspKeep;
    int64_t lastTime = FClock->Now();
    int64_t lastWait = 0;

    while ((loops != 0 || loopForever) && !Terminated()) {
        // Each pass restarts at the frame that carried the loop extension, which is 0 until one is
        // seen.
        FCurrentFrame = loopStart;
        if (FHasPainted)
            FireEvent(OnAnimationLoop);

        while (!Terminated()) {
            bool exists = false, empty = false;
            // Play stops at the end of the frame list, at the first empty frame, or when the image
            // has gone.
            Access([&] {
                TGIFImage* image = FTargetImage;
                if (!image || FCurrentFrame >= image->Frames()->ItemCount())
                    return;
                exists = true;
                empty = image->Frames()->FrameAt(FCurrentFrame)->IsEmpty();
            });
            if (!exists || empty)
                break;

            WaitForFrame(delay, lastTime, lastWait);
            if (Terminated())
                break;

            FireEvent(OnFrameDraw);
            if (Terminated())
                break;

            TFrameInfo info;
            Access([&] {
                TGIFImage* image = FTargetImage;
                if (!image)
                    return;
                TGIFSubImage* frame = image->Frames()->FrameAt(FCurrentFrame);
                info.Exists = true;
                const TGIFExtensionList& list = *frame->FFrameExtensions;
                // The first loop extension of the frame wins, while the last graphic control
                // extension sets the disposal.
                for (int j = 0; j < list.ItemCount(); ++j) {
                    TGIFExtension* ext = list.ExtensionAt(j);
                    if (auto* loop = dynamic_cast<TGIFAppExtNSLoop*>(ext)) {
                        if (!info.HasLoop) {
                            info.HasLoop = true;
                            info.LoopCount = loop->FLoopCount;
                        }
                    } else if (auto* gce = dynamic_cast<TGIFGraphicControlExtension*>(ext)) {
                        info.Disposal = gce->DisposalMethod();
                    }
                }
                if (frame->FControlExtension) {
                    info.HasControl = true;
                    info.Delay = frame->FControlExtension->FrameDelay();
                }
            });
            if (!info.Exists)
                break;
            // Values 4 to 7 mean nothing in GIF 89a: such frames stay, as
            // with "keep".
            FCurrentDisposal = info.Disposal <= dspRestorePrevious ? info.Disposal : dspKeep;
            // The count is taken only the first time any pass sees a loop extension. A count of 3
            // gives loops 3, then 2, 1 and 0 after three passes. A count of 0, or looping forever,
            // becomes -1 on a thread, which the decrement below never reaches 0 from.
            if (info.HasLoop && !loopSeen) {
                loopSeen = true;
                loops = info.LoopCount;
                if ((loops == 0 || loopForever) && threaded)
                    loops = -1;
                loopStart = FCurrentFrame;
            }

            RunInMainThread([this] { PaintFrame(); });
            // Recorded after painting, so the next step knows how this frame was left.
            FPreviousDisposal = FCurrentDisposal;
            if (Terminated())
                break;

            // The delay is in GIF units. A missing or zero delay uses the default, short delays
            // are raised to the minimum, and only synchronous players are capped at the maximum.
            delay = GIFDefaultDelay;
            if (info.HasControl && info.Delay > 0) {
                delay = std::max(info.Delay, GIFMinimumDelay);
                if (delay > GIFMaximumDelay && !threaded)
                    delay = GIFMaximumDelay;
            }

            const int32_t frameBefore = FCurrentFrame;
            FireEvent(OnFrameDrawn);
            if (Terminated())
                break;
            // A handler that jumped to another frame is obeyed; otherwise play advances by one
            // frame.
            if (FCurrentFrame == frameBefore)
                ++FCurrentFrame;

            // Without animation, a single frame is shown.
            if (!(FPaintOptions & gpoAnimate))
                break;
        }

        // A count of -1 is never decremented.
        if (loops > 0)
            --loops;
        if (!(FPaintOptions & gpoAnimate) || !(FPaintOptions & gpoLoop))
            break;
        // A player whose image has gone has nothing left to play.
        if (!FTargetImage)
            break;
    }

    // -1 marks that no frame is playing while OnAnimationEnd runs.
    FCurrentFrame = -1;
    FireEvent(OnAnimationEnd);
}

void TGIFPainter::WaitForFrame(int& delay, int64_t& lastTime, int64_t& lastWait)
{
    // No wait at all, and the timing values are left as they were.
    if (delay <= 0) {
        std::this_thread::yield();
        return;
    }
    // The frame about to show is rendered before the wait, so that showing
    // it costs only the copy.
    Access([this] {
        if (FTargetImage)
            FTargetImage->Frames()->FrameAt(FCurrentFrame)->RenderedBitmap();
    });
    const bool threaded = Threaded();
    const int64_t now = FClock->Now();
    bool endless = false;
    // Half the overrun is taken off. For example, with delay times GIFDelayUnitMs at 50 ms, 130 ms
    // since lastTime and a lastWait of 100, the lag is 15, so 35 ms are wanted; at speed 50 this
    // becomes MulDiv(35,100,50) = 70 ms.
    if (FSpeedPercent > 0) {
        // Half of the time spent beyond the previous wait is taken off this one.
        const int64_t lag = (now - lastTime - lastWait) / 2;
        const int64_t wanted = int64_t(delay) * GIFDelayUnitMs - lag;
        // At the smallest positive speed, 1 percent, MulDiv yields clamped*100. Because 100 is
        // less than 128, that stays within the 32-bit range.
        const int64_t clamped = std::clamp<int64_t>(wanted, std::numeric_limits<int32_t>::min() / 128,
                                                    std::numeric_limits<int32_t>::max() / 128);
        delay = MulDiv(int32_t(clamped), 100, FSpeedPercent);
        // Kept as the wait asked for, so the next frame can measure its lag against it.
        lastWait = delay;
    } else if (threaded) {
        endless = true;
        delay = -1;
    } else {
        delay = GIFMaximumDelay * GIFDelayUnitMs;
    }
    lastTime = now;

    if (threaded) {
        // A negative computed delay means no wait at all, unless the speed is 0.
        if ((delay > 0 || FSpeedPercent == 0) && FWakeEvent) {
            if (FClock->Wait(*FWakeEvent, endless ? -1 : delay)) {
                // When woken early, timing restarts from now with no lag carried over.
                lastWait = 0;
                lastTime = FClock->Now();
            }
        }
    } else {
        SynchronousWait(delay);
    }
}

void TGIFPainter::SynchronousWait(int delay)
{
    // Sleeps in slices of at most 100 ms, counting down by the time the clock shows as passed and
    // pumping messages after each slice. 250 ms becomes slices of 100, 100 and 50 when each sleep
    // is exact.
    delay = std::max(delay, 1);
    TQuitWatch watch(FQuitSeen);
    int64_t mark = FClock->Now();
    while (delay > 0 && !Terminated()) {
        FClock->Pause(delay >= 100 ? 100 : delay);
        const int64_t now = FClock->Now();
        // The elapsed time is capped at the int range before it is subtracted.
        delay -= int(std::min<int64_t>(now - mark, std::numeric_limits<int>::max()));
        mark = now;
        ProcessMessages();
        if (FQuitSeen)
            Terminate();
    }
}

void TGIFPainter::PaintFrame()
{
    // The canvas check applies only to buffered players that started with a recorded bitmap.
    if (FRestoreBuffer && (FPaintOptions & gpoValidateCanvas) && FCanvasDC &&
        (&FTargetCanvas->Target() != FCanvasDC || FCanvasDC->GetEmpty())) {
        Terminate();
        return;
    }
    const TFrameStep step{FCurrentFrame, FCurrentDisposal, FPreviousDisposal,
                          (FPaintOptions & gpoClearOnLoop) && FCurrentFrame == 0};
    // When only part of the target is shown, drawing is clipped to that part and the step is
    // remembered for the rest.
    const bool narrowed = FShown != FTargetRect;
    DrawStep(step, narrowed ? &FShown : nullptr);
    if (narrowed)
        Owe(step);
    FHasPainted = true;
    // Sent after every frame; for a composite this is how the image learns it changed.
    SignalCanvasChange(*FTargetCanvas);
}

void TGIFPainter::DrawStep(const TFrameStep& step, const TRect* clip)
{
    // The clip is in target coordinates and limits both the drawing into the buffer and the copy
    // out.
    TGIFSubImage* frame = FTargetImage->Frames()->FrameAt(step.Frame);
    const bool tile = (FPaintOptions & gpoTile) != 0;
    const bool transparent = (FPaintOptions & gpoTransparent) != 0;
    std::optional<TCanvasClip> targetClip;
    if (clip)
        targetClip.emplace(*FTargetCanvas, *clip);
    // Unbuffered players draw each frame straight onto the target.
    if (!FRestoreBuffer) {
        frame->DrawFrame(*FTargetCanvas, FTargetRect, tile, transparent);
        return;
    }

    // The buffers hold the target rectangle from their top left corner.
    const TRect whole{0, 0, FRestoreBuffer->Width(), FRestoreBuffer->Height()};
    // Target coordinates become buffer coordinates. With FTargetRect at left 100 and top 50, clip
    // {120,60,200,90} becomes {20,10,100,40}, then it is cut to the buffer.
    const TRect within = clip ? IntersectRect(TRect{clip->Left - FTargetRect.Left, clip->Top - FTargetRect.Top,
                                                    clip->Right - FTargetRect.Left,
                                                    clip->Bottom - FTargetRect.Top},
                                              whole)
                              : whole;
    // The previous frame stayed when its disposal was neither restore-background nor
    // restore-previous.
    const bool previousStayed = step.Previous != dspRestoreBackground && step.Previous != dspRestorePrevious;
    TBitmap* buffer = FRestoreBuffer.get();
    bool copyOut = true;
    // A restore-previous frame must leave the restore buffer as it was. If the previous frame
    // stayed, the target already matches that buffer, so the frame is drawn on the target and the
    // next copy-out undoes it. Otherwise the target still shows the undone frame, so the picture
    // is built in the compose buffer.
    if (step.Disposal == dspRestorePrevious) {
        if (previousStayed)
            buffer = nullptr;  // straight onto the target, never into the restore buffer
        else
            buffer = FComposeBuffer.get();
    }

    // With clear-on-loop, the area is reset in the restore buffer before the frame is drawn over
    // it.
    if (step.ClearFirst)
        RestoreFrameArea(step.Frame, within);
    if (!buffer) {
        copyOut = false;
        frame->DrawFrame(*FTargetCanvas, FTargetRect, tile, transparent);
    } else {
        // The compose buffer starts each time as the restore buffer's current state within the
        // clip.
        if (buffer == FComposeBuffer.get())
            CopyArea(*buffer, *FRestoreBuffer, within);
        TCanvas canvas(*buffer);
        if (clip)
            canvas.SetClipRect(within);
        frame->DrawFrame(canvas, whole, tile, transparent);
    }
    // The buffer has the target rectangle's size, so this copy is one to one.
    if (copyOut)
        FTargetCanvas->StretchDraw(FTargetRect, *buffer);
    // The buffer is undone for the next frame, while the target keeps showing this frame until the
    // next copy-out.
    if (step.Disposal == dspRestoreBackground)
        RestoreFrameArea(step.Frame, within);
}

// Resets the frame's area in the restore buffer, within clip, to the saved screen when it is
// transparent, otherwise to the background colour.
void TGIFPainter::RestoreFrameArea(int32_t frameIndex, const TRect& clip)
{
    if (!FRestoreBuffer || !FTargetImage)
        return;
    TBitmap& buffer = *FRestoreBuffer;
    TGIFSubImage* frame = FTargetImage->Frames()->FrameAt(frameIndex);
    const bool fromUnderlay = (FPaintOptions & gpoTransparent) && FUnderlay;
    auto restore = [&](const TRect& area) {
        const TRect r = IntersectRect(area, clip);
        if (r.IsEmpty())
            return;
        if (fromUnderlay)
            CopyArea(buffer, *FUnderlay, r);
        else
            FillRect(buffer, r, FBackgroundColor);
    };
    const TRect whole{0, 0, buffer.Width(), buffer.Height()};
    // When tiled, the frame's area is reset at each tile offset. A 16-pixel-wide image on a
    // 40-pixel buffer gives offsets x 0, 16 and 32.
    if (FPaintOptions & gpoTile) {
        const int stepX = FTargetImage->GetWidth(), stepY = FTargetImage->GetHeight();
        if (stepX <= 0 || stepY <= 0)
            return;
        for (int x = 0; x < whole.Right; x += stepX)
            for (int y = 0; y < whole.Bottom; y += stepY)
                restore(Bounds(x + frame->Left(), y + frame->Top(), frame->Width(), frame->Height()));
    } else {
        restore(frame->ScaledFrameRect(whole));
    }
}

// True when the step covers the whole buffer or target with opaque pixels, so that no earlier step
// can still show through.
bool TGIFPainter::SetsEverything(const TFrameStep& step)
{
    // An opaque frame over the whole rectangle, drawn into the buffer the
    // player keeps (a frame to be restored to what was before is not).
    if ((FPaintOptions & gpoTile) || (FRestoreBuffer && step.Disposal == dspRestorePrevious))
        return false;
    TGIFSubImage* frame = FTargetImage->Frames()->FrameAt(step.Frame);
    // Without a rendered bitmap, the frame is not counted as covering anything.
    if (!frame->RenderedBitmap())
        return false;
    if ((FPaintOptions & gpoTransparent) && frame->FIsTransparent && frame->HasTransparencyMask())
        return false;
    const TRect whole =
        FRestoreBuffer ? TRect{0, 0, FRestoreBuffer->Width(), FRestoreBuffer->Height()} : FTargetRect;
    const TRect drawn = frame->ScaledFrameRect(whole);
    return drawn.Left <= whole.Left && drawn.Top <= whole.Top && drawn.Right >= whole.Right &&
           drawn.Bottom >= whole.Bottom;
}

void TGIFPainter::Owe(const TFrameStep& step)
{
    // Each frame sets its pixels from its own picture, the background and
    // the restore buffer, never from the pixel's history before the frame
    // that last set it: drawing the frames owed in order, from the last
    // one that set everything, gives a pixel left out at any time since
    // what it shows now.
    if (SetsEverything(step))
        FOwed.clear();
    // The step is added after any clear, so the list always begins with the last step that set
    // everything, if one is kept.
    FOwed.push_back(step);
    // An animation that never sets everything would keep more and more:
    // past a loop's worth of frames they are drawn at once.
    if (FOwed.size() > size_t(FTargetImage->Frames()->ItemCount()) + 1)
        CatchUp();
}

// Replays every owed step, in order, on each part of area that lies inside the target but outside
// what is shown.
void TGIFPainter::DrawOwed(const TRect& area)
{
    if (FOwed.empty() || !FTargetImage)
        return;
    for (const TRect& part : Subtract(IntersectRect(area, FTargetRect), FShown))
        for (const TFrameStep& step : FOwed)
            DrawStep(step, &part);
}

// Parts that become visible are brought up to date before the shown area changes. Once everything
// is shown, nothing is owed any more.
void TGIFPainter::ShowOnly(const TRect& part)
{
    const TRect shown = IntersectRect(part, FTargetRect);
    if (shown == FShown)
        return;
    DrawOwed(shown);
    FShown = shown;
    if (FShown == FTargetRect)
        FOwed.clear();
}

// Draws every owed step on all that is not shown, then forgets them.
void TGIFPainter::CatchUp()
{
    DrawOwed(FTargetRect);
    FOwed.clear();
}

// ---------------------------------------------------------------------------
// TGIFImage: drawing and its players

TGIFPainter* TGIFImage::CreatePainter(TGIFPainter** cell, TCanvas& canvas, TGIFPaintOptions options,
                                      const TRect& rect)
{
    // With an empty image or rectangle, no player is made and the cell is cleared.
    if (GetEmpty() || rect.IsEmpty()) {
        if (cell)
            *cell = nullptr;
        return nullptr;
    }
    if (FFrames->ItemCount() == 1)
        options &= TGIFPaintOptions(~(gpoThreaded | gpoAnimate));
    auto* painter = TGIFPainter::CreatePlayer(this, options, rect, canvas, cell);
    {
        std::lock_guard<std::recursive_mutex> lock(FPainterListLock);
        // The player is listed under the lock before it plays, so StopPainters can reach it.
        FPainterList.push_back(painter);
    }
    // A threaded player is returned suspended, with the image's priority; the caller starts it
    // with Launch.
    if (painter->Threaded()) {
        painter->Priority = FPainterPriority;
        return painter;
    }
    // A synchronous player plays to its end right here and is deleted, and any error is rethrown
    // only after that cleanup. Such a player is never returned.
    painter->Execute();
    std::exception_ptr error = painter->FCaughtError;
    delete painter;  // detaches
    if (cell)
        *cell = nullptr;
    if (error)
        std::rethrow_exception(error);
    return nullptr;
}

void TGIFImage::ShowComposite(const TCanvas& canvas, const TRect& rect)
{
    std::lock_guard<std::recursive_mutex> lock(FPainterListLock);
    TGIFPainter* painter = FDrawingPainter;
    // This only acts for a running player that draws on the composite through its own canvas.
    if (!painter || !painter->FOwnCanvas || painter->Terminated() || !FCompositeBitmap)
        return;
    const int width = FCompositeBitmap->Width(), height = FCompositeBitmap->Height();
    const TRect shown = IntersectRect(canvas.ClipRect(), rect);
    // When tiled, or when the rectangle is degenerate, the whole composite is shown.
    if ((FPaintOptions & gpoTile) || rect.Width() <= 0 || rect.Height() <= 0) {
        painter->ShowOnly(TRect{0, 0, width, height});
        return;
    }
    if (shown.IsEmpty()) {
        // When nothing is visible, the player shows nothing and owes every frame it draws.
        painter->ShowOnly(TRect{});
        return;
    }
    // Canvas pixel (x, y) shows composite pixel ((x - rect.Left) * width /
    // rect width, (y - rect.Top) * height / rect height).
    const auto column = [&](int x) { return int(int64_t(x - rect.Left) * width / rect.Width()); };
    const auto row = [&](int y) { return int(int64_t(y - rect.Top) * height / rect.Height()); };
    // For example, rect {0,0,200,100} with a 100x50 composite and visible part {50,20,150,60}
    // gives {25,10,75,30}, since column(149) = 74 and row(59) = 29.
    painter->ShowOnly(
        TRect{column(shown.Left), row(shown.Top), column(shown.Right - 1) + 1, row(shown.Bottom - 1) + 1});
}

void TGIFImage::CatchUpComposite()
{
    std::lock_guard<std::recursive_mutex> lock(FPainterListLock);
    TGIFPainter* painter = FDrawingPainter;
    // Brings the whole composite up to date, under the same conditions as ShowComposite.
    if (painter && painter->FOwnCanvas && !painter->Terminated() && FCompositeBitmap)
        painter->CatchUp();
}

void TGIFImage::DrawComposite(TCanvas& canvas, const TRect& rect)
{
    if (!FCompositeBitmap)
        return;
    const TBitmap& composite = *FCompositeBitmap;
    if (!(FPaintOptions & gpoTile)) {
        canvas.StretchDraw(rect, composite);
        return;
    }
    const int width = GetWidth(), height = GetHeight();
    if (width <= 0 || height <= 0)
        return;
    // When tiled, the composite is drawn at its own size at every image-size step across the
    // rectangle.
    for (int x = rect.Left; x < rect.Right; x += width)
        for (int y = rect.Top; y < rect.Bottom; y += height)
            canvas.StretchDraw(Bounds(x, y, composite.Width(), composite.Height()), composite);
}

void TGIFImage::Draw(TCanvas& canvas, const TRect& rect)
{
    // FInDraw blocks a nested Draw, for example one coming from an event during this draw; the
    // guard below clears the flag on every exit.
    if (FInDraw || FFrames->ItemCount() == 0)
        return;
    FInDraw = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FInDraw};

    const int count = FFrames->ItemCount();
    if (count == 1 || !(FPaintOptions & gpoAnimate)) {
        // A still frame index out of range falls back to frame 0.
        const int index = FStillFrameIndex < 0 || FStillFrameIndex >= count ? 0 : FStillFrameIndex;
        FFrames->FrameAt(index)->DrawFrame(canvas, rect, (FPaintOptions & gpoTile) != 0,
                                           (FPaintOptions & gpoTransparent) != 0);
        return;
    }
    const bool paintDirect = (FPaintOptions & gpoPaintDirect) != 0;
    // When a player already keeps a composite, the part shown is updated and the composite is
    // drawn.
    if (!paintDirect && FCompositeBitmap) {
        ShowComposite(canvas, rect);
        DrawComposite(canvas, rect);
        return;
    }

    std::lock_guard<std::recursive_mutex> lock(FPainterListLock);
    // The same canvas and rectangle are already being played, so nothing is done.
    if (FDrawingPainter && FDrawingPainter->FTargetCanvas == &canvas && FDrawingPainter->FTargetRect == rect)
        return;
    // Any other drawing player is stopped first and its composite dropped.
    StopDrawingPainter();
    TCanvas* target = &canvas;
    TRect targetRect = rect;
    std::unique_ptr<TCanvas> compositeCanvas;
    if (!paintDirect) {
        TBitmap* composite = PrepareCompositeBitmap();
        // The composite starts as the screen under the rectangle, which the player keeps as its
        // underlay.
        CopyStretched(*composite, canvas.Target(), rect);
        compositeCanvas = std::make_unique<TCanvas>(*composite);
        target = compositeCanvas.get();
        targetRect = compositeCanvas->ClipRect();
    }
    // FDrawingPainter is the player's cell, so it names the player while it plays and is cleared
    // when the player detaches.
    TGIFPainter* painter = CreatePainter(&FDrawingPainter, *target, FPaintOptions, targetRect);
    if (!painter) {
        // A synchronous player has played into the composite already: show
        // where it ended.
        if (!paintDirect)
            DrawComposite(canvas, rect);
        return;
    }
    // The player draws on the composite through its own canvas.
    painter->FOwnCanvas = std::move(compositeCanvas);
    if (!paintDirect)
        ShowComposite(canvas, rect);
    painter->Launch();
    if (paintDirect)
        return;
    // Runs pending synchronised calls until the first frame reaches the composite, or until the
    // player ends or stops, so the first draw shows a frame.
    while (FDrawingPainter && !FDrawingPainter->Terminated() && !FDrawingPainter->FHasPainted) {
        if (!CheckSynchronize(1))
            std::this_thread::yield();
    }
    DrawComposite(canvas, rect);
}

void TGIFImage::DropCompositeBitmap()
{
    {
        std::lock_guard<std::recursive_mutex> lock(FPainterListLock);
        // The player is only asked to stop here; the bitmap is released after the lock is dropped.
        if (FDrawingPainter)
            FDrawingPainter->RequestStop();
    }
    FCompositeBitmap.reset();
}

void TGIFImage::StopDrawingPainter()
{
    // The lock is released between rounds, so the player's detach, which takes it on the
    // user-interface thread, can run. A synchronous player's own play loop sees the stop, so there
    // is nothing to wait for.
    for (;;) {
        {
            std::lock_guard<std::recursive_mutex> lock(FPainterListLock);
            if (!FDrawingPainter)
                break;
            FDrawingPainter->RequestStop();
            if (!FDrawingPainter->Threaded())
                break;
            // Called from the player's own event or paint: it cannot end
            // before this returns.
            if (FDrawingPainter->InSynchronizedCall()) {
                FDrawingPainter->Abandon();
                break;
            }
        }
        // The player detaches (and so clears FDrawingPainter) through a
        // synchronised call on the user-interface thread.
        if (!(IsMainThread() && CheckSynchronize(1)))
            std::this_thread::yield();
    }
    DropCompositeBitmap();
}

void TGIFImage::StopPainters()
{
    // The composite is dropped on every way out of this method.
    struct DropAtEnd {
        TGIFImage& image;
        ~DropAtEnd() { image.DropCompositeBitmap(); }
    } dropAtEnd{*this};
    for (;;) {
        bool wait = false;
        {
            std::lock_guard<std::recursive_mutex> lock(FPainterListLock);
            if (FPainterList.empty())
                break;
            // A copy is walked because Abandon changes the list, newest player first.
            const std::vector<TGIFPainter*> painters = FPainterList;
            for (auto it = painters.rbegin(); it != painters.rend(); ++it) {
                (*it)->RequestStop();
                // A player whose event or paint called this cannot end before
                // it returns: it is taken out now instead of awaited.
                if ((*it)->InSynchronizedCall())
                    (*it)->Abandon();
                else
                    wait = wait || (*it)->Threaded();
            }
        }
        // Synchronous players end when their caller's play loop sees the stop.
        if (!wait)
            break;
        if (!(IsMainThread() && CheckSynchronize(1)))
            std::this_thread::yield();
    }
}

// Calls Launch on every listed player; it does nothing for a synchronous one.
void TGIFImage::ResumePainters()
{
    std::lock_guard<std::recursive_mutex> lock(FPainterListLock);
    for (TGIFPainter* painter : FPainterList)
        painter->Launch();
}

}  // namespace qv
