#pragma once
// The animation player: a thread that plays an image's frames with their
// delays, disposal methods and loop count onto a canvas rectangle.
//
// A threaded player only waits and keeps time on its own thread. Everything
// that reads or draws the image (frame list, extensions, rendering a frame's
// bitmap, painting, the five animation events) runs on the user-interface
// thread through Synchronize, the player waiting for it: the frames' cached
// bitmaps are therefore never rendered from two threads at once, and the
// image is only ever touched by one thread.
//
// Lifecycle: made suspended by TGIFImage::CreatePainter, started by Launch,
// ends when its loop count is used up or when RequestStop is called; it then
// detaches from its image (on the user-interface thread), clears the painter
// variable it was stored in and frees itself. Nobody may touch a threaded
// painter after it has detached.

#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Geometry.h"
#include "platform/system/Threads.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

// One GIF delay unit (nominally 1/100 s) lasts this long.
constexpr int GIFDelayUnitMs = 12;
// Delay of frames without a graphic control extension or with delay 0.
constexpr int GIFDefaultDelay = 10;
// Delays of 1 or 2 units are raised to this.
constexpr int GIFMinimumDelay = 3;
// Longer delays are cut to this when the player is not threaded.
constexpr int GIFMaximumDelay = 1000;

// The time a player keeps: a monotonic millisecond clock and the two ways a
// player waits for its next frame. A player takes the clock that is set when
// it is made; the default is the real 64-bit monotonic clock. Another clock
// lets a player be run in a simulated time, where what it asks for can be
// checked exactly whatever the machine's speed.
class TPlayerClock {
public:
    virtual ~TPlayerClock() = default;
    // Milliseconds of a monotonic clock.
    virtual int64_t Now();
    // A threaded player's wait: ms milliseconds (negative: without end),
    // ended early when wake is set. True when it was woken.
    virtual bool Wait(TSimpleEvent& wake, int ms);
    // A synchronous player's pause between two looks at its messages.
    virtual void Pause(int ms);
};

// Sets the clock of the players made from now on (none: the real clock).
// Returns the previous one.
std::shared_ptr<TPlayerClock> SetPlayerClock(std::shared_ptr<TPlayerClock> clock);

class TGIFPainter : public TThread, public TPersistent {
public:
    // A suspended player of image on rect of canvas. Cell, when given, is
    // set to the player and cleared when it detaches.
    TGIFPainter(TGIFImage* image, TGIFPaintOptions options, const TRect& rect, TCanvas& canvas,
                TGIFPainter** cell);
    ~TGIFPainter() override;
    const char* ClassName() const override { return "TGIFPainter"; }

    // Same as the constructor (the platform's name of it).
    static TGIFPainter* CreatePlayer(TGIFImage* image, TGIFPaintOptions options, const TRect& rect,
                                     TCanvas& canvas, TGIFPainter** cell)
    {
        return new TGIFPainter(image, options, rect, canvas, cell);
    }

    // Starts a threaded player; nothing for a synchronous one.
    void Launch();
    // Marks the player terminated and ends its current wait at once.
    void RequestStop();
    // The play loop. A synchronous player runs it on the caller's thread.
    void Execute() override;
    // Takes the player out of its image: clears its painter variable,
    // removes it from the image's painter list, forgets the image and frees
    // its buffers. Runs on the user-interface thread (a threaded player's
    // termination handler).
    void Detach();

    // Takes a stopped player out of its image at once, without waiting for
    // it to end: for a threaded player whose synchronised call (an event
    // handler or a paint) is running on this very thread, and which
    // therefore cannot end before the caller returns. It never touches the
    // image again and ends by itself.
    void Abandon();
    // Whether this thread is inside one of the player's synchronised calls.
    bool InSynchronizedCall() const;

    // Keeps only part of the target rectangle up to date at each frame, for
    // a player whose target is shown in part (the rest of a large picture
    // is off screen): the frames played are drawn there alone, and those
    // the rest has missed are kept and drawn where it comes into view. The
    // pixels that end up shown are those a player of the whole rectangle
    // shows. Runs on the user-interface thread. Every player starts with the
    // whole target rectangle.
    void ShowOnly(const TRect& part);
    // Draws the frames the part left out has missed: the whole target is
    // up to date (the part kept at each frame stays as it was).
    void CatchUp();
    // The part kept up to date at each frame.
    const TRect& ShownPart() const { return FShown; }

    bool Threaded() const { return (FPaintOptions & gpoThreaded) != 0; }
    // The colour that "restore to background" uses.
    TColor BackgroundColor() const { return FBackgroundColor; }

    TGIFImage* FTargetImage;
    TCanvas* FTargetCanvas;
    TRect FTargetRect;
    TGIFPaintOptions FPaintOptions;
    int32_t FSpeedPercent;
    // The frame being played; -1 before and after playing. An OnFrameDrawn
    // handler may set it to jump to another frame.
    int32_t FCurrentFrame = -1;
    TFrameDisposal FCurrentDisposal = dspKeep;
    TFrameDisposal FPreviousDisposal = dspKeep;
    std::unique_ptr<TBitmap> FRestoreBuffer;
    std::unique_ptr<TBitmap> FComposeBuffer;
    std::unique_ptr<TBitmap> FUnderlay;
    // With gpoValidateCanvas: the bitmap the canvas drew on when playing
    // began. A canvas whose bitmap lost its pixels counts as invalid.
    const TBitmap* FCanvasDC = nullptr;
    std::atomic<bool> FHasPainted{false};
    TGIFPainter** FPainterCell;
    std::unique_ptr<TSimpleEvent> FWakeEvent;
    // An error that ended the play loop (reported when the player detaches,
    // on the user-interface thread, or raised to the caller of a synchronous
    // player).
    std::exception_ptr FCaughtError;
    TGraphicNotifyEvent OnAnimationStart;
    TGraphicNotifyEvent OnFrameDraw;
    TGraphicNotifyEvent OnFrameDrawn;
    TGraphicNotifyEvent OnAnimationLoop;
    TGraphicNotifyEvent OnAnimationEnd;
    // The canvas over the image's composite bitmap that a drawing player
    // draws on (none when it draws on its caller's canvas).
    std::unique_ptr<TCanvas> FOwnCanvas;

private:
    // A frame as it was played: enough to draw it again elsewhere.
    struct TFrameStep {
        int32_t Frame = 0;
        TFrameDisposal Disposal = dspKeep;
        TFrameDisposal Previous = dspKeep;
        bool ClearFirst = false;
    };

    // What the play loop needs of one frame, read on the user-interface thread.
    struct TFrameInfo {
        bool Exists = false;
        bool Empty = false;
        bool HasLoop = false;
        int LoopCount = 0;
        bool HasControl = false;
        int Delay = 0;
        TFrameDisposal Disposal = dspKeep;
    };

    void Play();
    // Runs method on the user-interface thread (threaded) or here, also
    // when the player is terminated.
    void Access(const std::function<void()>& method);
    // Runs method on the user-interface thread (threaded) or here, unless
    // the player is terminated (checked again where it runs).
    void RunInMainThread(const std::function<void()>& method);
    void FireEvent(const TGraphicNotifyEvent& event);
    void WaitForFrame(int& delay, int64_t& lastTime, int64_t& lastWait);
    void SynchronousWait(int delay);
    // Draws the current frame.
    void PaintFrame();
    // Draws a frame within clip (target coordinates; none: wherever the
    // frame reaches, as a player of the whole target does).
    void DrawStep(const TFrameStep& step, const TRect* clip);
    // Restores the area of a frame in the restore buffer, within clip
    // (buffer coordinates).
    void RestoreFrameArea(int32_t frameIndex, const TRect& clip);
    // Keeps a frame drawn in the shown part only for the rest.
    void Owe(const TFrameStep& step);
    // Whether drawing the frame sets every pixel of the target and of the
    // restore buffer whatever they held before.
    bool SetsEverything(const TFrameStep& step);
    // Draws the frames owed within the parts of area that lie outside the
    // shown part.
    void DrawOwed(const TRect& area);

    TColor FBackgroundColor = clWindow;
    // The part of the target rectangle kept up to date at each frame, and
    // the frames drawn since the rest of it was last up to date (from the
    // last one that set everything), in the order they were played.
    TRect FShown;
    std::vector<TFrameStep> FOwed;
    bool FQuitSeen = false;
    std::shared_ptr<TPlayerClock> FClock;
};

// Reports an error that a threaded player caught; runs on the
// user-interface thread when the player detaches. The default raises the
// error from the application's event loop, where the application's error
// handler shows it. Returns the previous handler.
using TPainterErrorHandler = std::function<void(TGIFPainter* sender, std::exception_ptr error)>;
TPainterErrorHandler SetPainterErrorHandler(TPainterErrorHandler handler);

}  // namespace qv
