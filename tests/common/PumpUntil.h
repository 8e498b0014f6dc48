#pragma once
// Waiting on the user-interface thread for something other threads bring
// about (a player's frames, its end), running meanwhile the events and the
// calls those threads wait on.

#include "platform/system/Threads.h"

#include <QCoreApplication>

#include <cstdint>
#include <functional>

namespace qv::test {

// Long enough for any loaded machine: only a thread that hangs reaches it.
constexpr int HangGuardMs = 60000;

// Runs the pending events and synchronised calls until done() holds; false
// when timeoutMs passed first.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = HangGuardMs)
{
    const int64_t start = TimeGetTime();
    while (!done()) {
        if (TimeGetTime() - start > timeoutMs)
            return false;
        CheckSynchronize(2);
        QCoreApplication::processEvents();
    }
    return true;
}

// Runs the calls and events pending on the user-interface thread (the
// release of a player that has ended is queued on the application's event
// loop).
inline void Settle()
{
    for (int i = 0; i < 5; ++i) {
        CheckSynchronize(1);
        QCoreApplication::processEvents();
    }
}

}  // namespace qv::test
