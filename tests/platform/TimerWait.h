#pragma once
// Showing that a timer has not fired, without sleeping: a reference timer of
// the same interval, started after the timer under test started (or would
// have), comes due after it, and due timers fire in the order they come due.
// Once the reference has fired twice, the other would have fired too,
// however loaded the machine.

#include "common/PumpUntil.h"

#include <QTest>
#include <QTimer>

namespace qv::test {

// Runs events until a timer of intervalMs started now has fired twice.
inline bool ReferenceTimerFiredTwice(int intervalMs)
{
    QTimer reference;
    reference.setTimerType(Qt::PreciseTimer);
    int fired = 0;
    QObject::connect(&reference, &QTimer::timeout, [&fired] { ++fired; });
    reference.start(intervalMs);
    return QTest::qWaitFor([&fired] { return fired >= 2; }, HangGuardMs);
}

}  // namespace qv::test
