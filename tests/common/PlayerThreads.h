#pragma once
// The threads of animation players, watched through the clock they keep
// time with. A threaded player asks its clock the time on its own thread
// before it shows a frame; from then on the clock's watch counts that thread
// until the thread has ended (its thread-local storage goes after all it
// ran). A test waits for the players it started to be gone instead of
// sleeping, and counts only them: not the threads Qt starts for itself, nor
// the players of other tests, which keep other clocks.

#include "common/PumpUntil.h"
#include "gif/GIFPlayer.h"
#include "platform/system/Threads.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace qv::test {

// Copies share their counts.
class TPlayerThreadWatch {
public:
    // Called by a clock on the thread that uses it. The user-interface
    // thread, where synchronous players run, is never counted.
    void Note() const
    {
        if (IsMainThread())
            return;
        TThreadMark& mark = Mark();
        if (mark.Counts != FCounts)
            mark.CountIn(FCounts);
    }
    // Threads that used the clock.
    int Started() const { return FCounts->Started.load(); }
    // Those of them that have not ended yet.
    int Running() const { return FCounts->Started.load() - FCounts->Ended.load(); }

private:
    struct TCounts {
        std::atomic<int> Started{0};
        std::atomic<int> Ended{0};
    };
    // The counts the calling thread is in; its end is counted when the
    // thread's own storage goes.
    struct TThreadMark {
        std::shared_ptr<TCounts> Counts;
        void CountIn(std::shared_ptr<TCounts> counts)
        {
            End();
            Counts = std::move(counts);
            ++Counts->Started;
        }
        void End()
        {
            if (Counts)
                ++Counts->Ended;
            Counts.reset();
        }
        ~TThreadMark() { End(); }
    };
    static TThreadMark& Mark()
    {
        thread_local TThreadMark mark;
        return mark;
    }
    std::shared_ptr<TCounts> FCounts = std::make_shared<TCounts>();
};

// The real clock, watching the threads of the players that keep it.
class TWatchedPlayerClock : public TPlayerClock {
public:
    explicit TWatchedPlayerClock(TPlayerThreadWatch watch = {}) : Threads(std::move(watch)) {}
    int64_t Now() override
    {
        Threads.Note();
        return TPlayerClock::Now();
    }
    bool Wait(TSimpleEvent& wake, int ms) override
    {
        Threads.Note();
        return TPlayerClock::Wait(wake, ms);
    }
    void Pause(int ms) override
    {
        Threads.Note();
        TPlayerClock::Pause(ms);
    }
    const TPlayerThreadWatch Threads;
};

// Waits until every thread the watch counts has ended, then runs what those
// players left pending on the user-interface thread (their release): from
// then on nothing of theirs can happen. False when one never ended.
inline bool PlayersEnded(const TPlayerThreadWatch& watch)
{
    const bool ended = PumpUntil([&watch] { return watch.Running() == 0; });
    Settle();
    return ended;
}

}  // namespace qv::test
