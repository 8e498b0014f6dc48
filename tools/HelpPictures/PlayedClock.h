#pragma once
// A clock for animation players whose time moves only when its owner plays
// it: a player's wait ends when the time played reaches its end, then the
// player shows its next frame and starts its next wait while the time stands
// still. A picture taken of a playing animation therefore shows the frame of
// the time played, however slow the machine or late the player. The players
// are counted by their threads, from their first look at the clock to the
// thread's end; the user-interface thread is never counted.

#include "gif/GIFPlayer.h"
#include "platform/system/Threads.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>

namespace qv {

// The players made while it is set (SetPlayerClock) keep its time.
class TPlayedClock : public TPlayerClock {
public:
    int64_t Now() override
    {
        Count();
        std::lock_guard<std::mutex> lock(FState->Mutex);
        return FState->Time;
    }
    bool Wait(TSimpleEvent& wake, int ms) override
    {
        Count();
        int64_t end;
        {
            std::lock_guard<std::mutex> lock(FState->Mutex);
            end = ms < 0 ? std::numeric_limits<int64_t>::max() : FState->Time + ms;
            FState->Ends.insert(end);
        }
        bool woken = false;
        // A stop ends the wait at once; the time played, at its next look.
        while (!(woken = wake.WaitFor(1))) {
            std::lock_guard<std::mutex> lock(FState->Mutex);
            if (FState->Time >= end)
                break;
        }
        std::lock_guard<std::mutex> lock(FState->Mutex);
        FState->Ends.erase(FState->Ends.find(end));
        return woken;
    }
    void Pause(int ms) override
    {
        std::lock_guard<std::mutex> lock(FState->Mutex);
        FState->Time += ms;
    }

    // Plays the given number of players for ms milliseconds: the time moves
    // from the end of one wait to the next, and each time every player has
    // shown what fell due and waits again before it moves on. Players that
    // were stopped are first waited for until their threads end (the count
    // 0 waits for every player to end).
    void Play(int players, int ms)
    {
        const int64_t until = Now() + ms;
        for (;;) {
            WaitForPlayers(players);
            std::lock_guard<std::mutex> lock(FState->Mutex);
            const auto next = FState->Ends.begin();
            if (next == FState->Ends.end() || *next > until) {
                FState->Time = until;
                return;
            }
            FState->Time = *next;
        }
    }

private:
    struct TState {
        std::mutex Mutex;
        int64_t Time = 0;
        std::multiset<int64_t> Ends;  // of the waits under way
        int Players = 0;              // threads that looked at the clock and have not ended
    };
    // Counts the calling thread among the players until it ends (the
    // user-interface thread, where no player of the pictures runs, is not
    // counted).
    void Count()
    {
        struct TMark {
            std::shared_ptr<TState> State;
            void CountIn(const std::shared_ptr<TState>& state)
            {
                End();
                State = state;
                std::lock_guard<std::mutex> lock(State->Mutex);
                ++State->Players;
            }
            void End()
            {
                if (!State)
                    return;
                std::lock_guard<std::mutex> lock(State->Mutex);
                --State->Players;
            }
            ~TMark() { End(); }
        };
        thread_local TMark mark;
        if (mark.State != FState && !IsMainThread())
            mark.CountIn(FState);
    }
    // Runs the user-interface thread's work until exactly that many players
    // run and each of them waits for a time to come.
    void WaitForPlayers(int players)
    {
        QElapsedTimer guard;
        guard.start();
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(FState->Mutex);
                const auto ahead = FState->Ends.upper_bound(FState->Time);
                if (FState->Players == players && std::distance(ahead, FState->Ends.end()) == players)
                    return;
            }
            if (guard.elapsed() > 120000)
                throw std::runtime_error("the animations shown do not reach their next frame");
            CheckSynchronize(1);
            QCoreApplication::processEvents();
        }
    }

    const std::shared_ptr<TState> FState = std::make_shared<TState>();
};

}  // namespace qv
