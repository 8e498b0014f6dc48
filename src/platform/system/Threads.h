#pragma once
// Threads: a stand-in of the platform's thread class over std::thread, the
// synchronisation call that runs code on the main (user-interface) thread,
// an auto-reset event, Sleep and a millisecond clock.
//
// Synchronize blocks the calling thread until the main thread has run the
// call. The main thread runs the pending calls from its event loop, and
// every loop of the main thread that waits for another thread must call
// CheckSynchronize while it waits (WaitFor does).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

// The thread on which the program started (the user-interface thread).
bool IsMainThread();

// Runs the calls that other threads are waiting on; only on the main
// thread (elsewhere it returns false at once). Waits up to timeoutMs for a
// call to arrive when none is pending. True when at least one call ran.
bool CheckSynchronize(int timeoutMs = 0);

// Processes the pending events of the calling thread's event loop and, on
// the main thread, the calls that other threads are waiting to run (the
// message pump of a synchronous player or of a wait loop).
void ProcessMessages();

// Runs method on the main thread and waits for it; on the main thread it
// runs at once. An exception of the method is raised again in the caller.
void Synchronize(const std::function<void()>& method);

// Current value of a monotonic millisecond clock.
int64_t TimeGetTime();
void Sleep(int ms);

enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// The destructor terminates and waits for a running thread; a derived
// class whose Execute uses its own members must do so in its own destructor
// (Terminate(); WaitFor();), before those members go.
class TThread {
public:
    explicit TThread(bool createSuspended);
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Starts a thread created suspended (once; later calls do nothing).
    void Resume();
    void Start() { Resume(); }
    // Asks Execute to stop; it polls Terminated().
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    bool Finished() const { return FFinished; }
    // Waits for Execute to return, running pending synchronised calls while
    // the caller is the main thread. Returns ReturnValue.
    int WaitFor();

    // With FreeOnTerminate the object deletes itself once finished (on the
    // main thread's event loop, after OnTerminate); nobody may touch it or
    // wait for it afterwards.
    bool FreeOnTerminate = false;
    TThreadPriority Priority = TThreadPriority::tpNormal;   // kept, not applied
    int ReturnValue = 0;
    // Runs on the main thread when Execute has returned.
    std::function<void(TThread* Sender)> OnTerminate;
    // An exception that escaped Execute (null when none).
    std::exception_ptr FatalException;

protected:
    virtual void Execute() = 0;

private:
    void Run();
    std::thread FThread;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    std::atomic<bool> FExited{false};
    bool FStarted = false;
};

// Auto-reset event: SetEvent releases one waiter (or the next caller of
// WaitFor), then the event is reset.
class TSimpleEvent {
public:
    void SetEvent();
    // True when signalled within timeoutMs (negative: no limit).
    bool WaitFor(int timeoutMs);

private:
    std::mutex FMutex;
    std::condition_variable FCond;
    bool FSignalled = false;
};

}  // namespace qv
