#pragma once
// Enumerations and option bits shared across the GIF unit.

#include "platform/graphics/Colors.h"
#include "platform/system/Threads.h"

#include <cstdint>

namespace qv {

// How a bitmap deeper than 8 bits per pixel gets its palette when a frame is
// made from it.
enum TColorReductionMode : uint8_t {
    crmNone = 0,
    crmWindows20 = 1,
    crmWindows256 = 2,
    crmWindowsGray = 3,
    crmMonochrome = 4,
    crmGrayScale = 5,
    crmWebPalette = 6,
    crmOptimized = 7,
    crmOptimizedSystem = 8,
    crmGivenPalette = 9,
};

enum TDitherMethod : uint8_t {
    dtmNearest = 0,
    dtmFloydSteinberg = 1,
    dtmStucki = 2,
    dtmSierra = 3,
    dtmJaJuNi = 4,
    dtmSteveArche = 5,
    dtmBurkes = 6,
};

// Paint option bits of an image.
using TGIFPaintOptions = uint16_t;
constexpr TGIFPaintOptions gpoThreaded = 0x001;
constexpr TGIFPaintOptions gpoTransparent = 0x002;
constexpr TGIFPaintOptions gpoAnimate = 0x004;
constexpr TGIFPaintOptions gpoLoop = 0x008;
constexpr TGIFPaintOptions gpoLoopForever = 0x010;
constexpr TGIFPaintOptions gpoValidateCanvas = 0x020;
constexpr TGIFPaintOptions gpoPaintDirect = 0x040;
constexpr TGIFPaintOptions gpoClearOnLoop = 0x080;
constexpr TGIFPaintOptions gpoTile = 0x100;
constexpr TGIFPaintOptions gpoDither = 0x200;
constexpr TGIFPaintOptions gpoAutoDither = 0x400;
constexpr TGIFPaintOptions DefaultGIFPaintOptions = 0x060F;

// Step bits of the animation optimiser.
using TOptimizeOptions = uint8_t;
constexpr TOptimizeOptions optCrop = 1;
constexpr TOptimizeOptions optMerge = 2;
constexpr TOptimizeOptions optCleanup = 4;
constexpr TOptimizeOptions optColorMaps = 8;
constexpr TOptimizeOptions optReduceColors = 16;

enum TFrameDisposal : uint8_t {
    dspUnspecified = 0,
    dspKeep = 1,
    dspRestoreBackground = 2,
    dspRestorePrevious = 3,
};

// Priority of a threaded player: TThreadPriority of platform/system/Threads.h.

// Largest frame or screen side, and largest pixel count, that the reader and
// the model accept; bigger sizes are refused before anything is allocated.
#ifdef QV_FUZZ_MAX_SIDE
// The fuzz build refuses far smaller frames, so that inputs which claim huge
// (allowed) frames in a few bytes cannot slow the fuzzing to a crawl.
constexpr int GIFMaxImageSide = QV_FUZZ_MAX_SIDE;
constexpr int64_t GIFMaxImagePixels = int64_t(QV_FUZZ_MAX_SIDE) * QV_FUZZ_MAX_SIDE;
#else
constexpr int GIFMaxImageSide = 16384;
constexpr int64_t GIFMaxImagePixels = int64_t(64) * 1024 * 1024;
#endif
// Largest pixel count of all frames of one image read from a file together:
// a few bytes of descriptor must not be able to claim gigabytes.
constexpr int64_t GIFMaxTotalPixels = 4 * GIFMaxImagePixels;
// The frames read from one stream may hold this many pixels together
// whatever the stream's size (so a damaged small picture still reads), and
// past that at most GIFMaxPixelsPerDataByte pixels per byte of the stream.
// LZW data cannot stand for more: a code of w bits (w <= 12) stands for at
// most 2^w pixels, about 2731 pixels per byte at best. So frames that no data
// could fill (a few bytes declaring huge frames) are refused before their
// pixels are allocated and set, while every file whose frames are filled by
// their data reads.
constexpr int64_t GIFPixelsAnyStreamMayHold = int64_t(2048) * 2048;
constexpr int64_t GIFMaxPixelsPerDataByte = 4096;

}  // namespace qv
