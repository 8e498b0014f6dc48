/*
 * Works out a holder's shown size: with AutoSize on and a bitmap present, it is the bitmap's side
 * times Scale, otherwise the stored size.
 */
#include "platform/graphics/Image32Holder.h"

#include "platform/system/SysUtils.h"

#include <algorithm>

namespace qv {

int ScaledBitmapSide(int side, double scale)
{
    const long double v = static_cast<long double>(side) * scale;
    // A negative scale gives 0; side 10 at scale 0.33 gives 3.
    return int(std::clamp<long double>(Round(v), 0, 1 << 24));
}

int TImage32Holder::Width() const
{
    if (AutoSize && !FBitmap.Empty())
        return ScaledBitmapSide(FBitmap.Width(), Scale);
    return FWidth;
}

int TImage32Holder::Height() const
{
    if (AutoSize && !FBitmap.Empty())
        return ScaledBitmapSide(FBitmap.Height(), Scale);
    return FHeight;
}

}  // namespace qv
