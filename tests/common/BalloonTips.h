#pragma once
// Balloon tips in tests: a tip withdraws itself when its own time (a few
// seconds) is up, which a slow run may reach before the step that is to
// withdraw it, or before the tip has been looked at.

#include "ui/TBalloonHint.h"

#include <QTimer>

namespace qv::test {

// Keeps the tip that shows now on screen until something else withdraws it.
inline void HoldTip(TBalloonHint& tip)
{
    for (QTimer* timer : tip.findChildren<QTimer*>())
        timer->stop();
}

}  // namespace qv::test
