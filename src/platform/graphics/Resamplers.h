#pragma once
// How a 32-bit bitmap is sampled when it is scaled: nearest neighbour, the
// draft resampler, or a kernel resampler (Lanczos), and the affine
// transformation that renders one bitmap into another.

#include "platform/graphics/Geometry.h"

#include <memory>
#include <string>

namespace qv {

class TBitmap32;

// Kernels of the kernel resampler; Filter(x) is the weight at distance x.
class TCustomKernel {
public:
    virtual ~TCustomKernel() = default;
    virtual std::string ClassName() const = 0;
    virtual double Filter(double x) const = 0;
    virtual double Width() const = 0;
    virtual std::unique_ptr<TCustomKernel> Clone() const = 0;
};

// sinc(x) * sinc(x / width) for |x| < width, 0 beyond; width 3 by default.
class TLanczosKernel : public TCustomKernel {
public:
    std::string ClassName() const override { return "TLanczosKernel"; }
    double Filter(double x) const override;
    double Width() const override { return FWidth; }
    void SetWidth(double width) { FWidth = width; }
    std::unique_ptr<TCustomKernel> Clone() const override { return std::make_unique<TLanczosKernel>(*this); }

private:
    double FWidth = 3;
};

enum TKernelMode { kmDynamic, kmTableNearest, kmTableLinear };

class TCustomResampler {
public:
    virtual ~TCustomResampler() = default;
    virtual std::string ClassName() const = 0;
    virtual std::unique_ptr<TCustomResampler> Clone() const = 0;
};

// Every target pixel takes the source pixel under it.
class TNearestResampler : public TCustomResampler {
public:
    std::string ClassName() const override { return "TNearestResampler"; }
    std::unique_ptr<TCustomResampler> Clone() const override { return std::make_unique<TNearestResampler>(*this); }
};

// Sampled like the nearest resampler when transforming; stretching down
// averages the source pixels each target pixel covers.
class TDraftResampler : public TCustomResampler {
public:
    std::string ClassName() const override { return "TDraftResampler"; }
    std::unique_ptr<TCustomResampler> Clone() const override { return std::make_unique<TDraftResampler>(*this); }
};

// Convolution with a kernel, separable in x and y. The kernel is widened by
// the reduction factor when stretching down. Weights are computed exactly for
// every sample (the table size is kept as a setting only).
class TKernelResampler : public TCustomResampler {
public:
    TKernelResampler();
    TKernelResampler(const TKernelResampler& other);
    TKernelResampler& operator=(const TKernelResampler& other);
    std::string ClassName() const override { return "TKernelResampler"; }
    std::unique_ptr<TCustomResampler> Clone() const override { return std::make_unique<TKernelResampler>(*this); }

    const TCustomKernel& Kernel() const { return *FKernel; }
    TCustomKernel& Kernel() { return *FKernel; }
    void SetKernel(std::unique_ptr<TCustomKernel> kernel);
    TKernelMode KernelMode() const { return FKernelMode; }
    void SetKernelMode(TKernelMode mode) { FKernelMode = mode; }
    int TableSize() const { return FTableSize; }
    void SetTableSize(int size) { FTableSize = size; }

private:
    std::unique_ptr<TCustomKernel> FKernel;
    TKernelMode FKernelMode = kmDynamic;
    int FTableSize = 32;
};

// StretchTransfer a band of target rows at a time, top to bottom, with the
// same bytes: the weights are worked out once, and each Run puts down the
// next rows. Both bitmaps must outlive it and keep their sizes; meanwhile
// the source keeps its pixels, and only the target's rows not yet put down
// may change (a caller may lay a ground there before each Run).
class TStretchRows {
public:
    TStretchRows(TBitmap32& dst, const TRect& dstRect, const TBitmap32& src, const TRect& srcRect);
    ~TStretchRows();
    TStretchRows(const TStretchRows&) = delete;
    TStretchRows& operator=(const TStretchRows&) = delete;

    // Target rows that land on the target and are still to be put down,
    // and the target's row that the next one is.
    int RowsLeft() const;
    int NextRow() const;
    // Puts down the next rows (at most those left).
    void Run(int rows);

private:
    struct TData;
    std::unique_ptr<TData> F;
};

// Stretches the source rectangle of Src onto the target rectangle of Dst
// through Src's resampler, putting the samples down with Src's drawing mode;
// the target rectangle is clipped to Dst. Called by TBitmap32::Draw when the
// two rectangles differ in size.
void StretchTransfer(TBitmap32& dst, const TRect& dstRect, const TBitmap32& src, const TRect& srcRect);

}  // namespace qv
