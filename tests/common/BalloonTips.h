#pragma once
// Balloon tips in tests: a tip withdraws itself when its own time (a few
// seconds) is up, which a slow run may reach before the step that is to
// withdraw it, or before the tip has been looked at.

#include "ui/TBalloonHint.h"

#include <QFrame>
#include <QTimer>

namespace qv::test {

// Whether a tip shows now: its window is there and visible.
inline bool TipShowing(const TBalloonHint& tip)
{
    return tip.Window() != nullptr && tip.Window()->isVisible();
}

// Keeps the tip that shows now on screen until something else withdraws it.
inline void HoldTip(TBalloonHint& tip)
{
    for (QTimer* timer : tip.findChildren<QTimer*>())
        timer->stop();
}

}  // namespace qv::test
