/*
 * One process-wide queue of pending calls links Synchronize, which producing threads call, to
 * CheckSynchronize, which runs them on the main thread. Each call record carries its own Done flag
 * and any captured exception, and both are guarded by the queue mutex. The main thread drains the
 * queue when its event loop gets a queued wake-up, or inside wait loops such as WaitFor. TThread
 * wraps std::thread: it runs Execute, keeps any escaping exception, runs OnTerminate through
 * Synchronize and may delete itself afterwards. TSimpleEvent is a bool flag behind a mutex and a
 * condition variable.
 */
#include "platform/system/Threads.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <chrono>
#include <deque>
#include <memory>

namespace qv {

namespace {

// One call waiting for the main thread.
struct TSyncCall {
    std::function<void()> Method;
    std::exception_ptr Error;
    // Done is written and read only under the queue mutex, which the Finished wait predicate
    // relies on.
    bool Done = false;
};

struct TSyncQueue {
    std::mutex Mutex;
    std::condition_variable Arrived;   // a call was queued (main thread waits)
    std::condition_variable Finished;  // a call was run (callers wait)
    // Both the waiting caller and the draining main thread hold a reference, so a record lives
    // until the later of the two lets go.
    std::deque<std::shared_ptr<TSyncCall>> Pending;
};

TSyncQueue& Queue()
{
    // A function-local static is built on first use, and that initialisation is thread-safe.
    static TSyncQueue queue;
    return queue;
}

// The thread that first touches the queue from the application's thread;
// without an application, the thread that loaded the program.
std::thread::id& MainThreadId()
{
    // Set once, on the first call from any thread; every later call returns that same id.
    static std::thread::id id = std::this_thread::get_id();
    return id;
}

// Makes sure the main thread's event loop runs the queue soon.
void WakeMainThread()
{
    // Without an application object nothing is posted, and the queue then runs only through
    // explicit CheckSynchronize calls such as those in WaitFor or ProcessMessages.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { CheckSynchronize(0); }, Qt::QueuedConnection);
}

}  // namespace

bool IsMainThread()
{
    // With an application, the main thread is the application object's thread, not the cached id.
    if (QCoreApplication* app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == MainThreadId();
}

bool CheckSynchronize(int timeoutMs)
{
    // Off the main thread the queue is left untouched.
    if (!IsMainThread())
        return false;
    TSyncQueue& q = Queue();
    std::deque<std::shared_ptr<TSyncCall>> calls;
    {
        std::unique_lock<std::mutex> lock(q.Mutex);
        // It waits only when nothing is pending and the timeout is positive; the predicate guards
        // against spurious wake-ups.
        if (q.Pending.empty() && timeoutMs > 0)
            q.Arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !q.Pending.empty(); });
        // Swapping takes the whole batch, so the methods run without the mutex held; calls queued
        // meanwhile wait for the next CheckSynchronize.
        calls.swap(q.Pending);
    }
    for (const auto& call : calls) {
        try {
            call->Method();
        } catch (...) {
            // The exception is stored for the waiting caller to raise again, instead of escaping
            // into the event loop.
            call->Error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(q.Mutex);
            // Done is set under the mutex, so a waiter cannot miss it between testing its
            // predicate and going to sleep.
            call->Done = true;
        }
        // Several threads may be waiting, each on its own call, so all are woken and each re-tests
        // its own Done.
        q.Finished.notify_all();
    }
    // True whenever the batch was non-empty, even if some methods threw.
    return !calls.empty();
}

void ProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    CheckSynchronize(0);
}

void Synchronize(const std::function<void()>& method)
{
    if (!method)
        return;
    // Queueing from the main thread would leave it waiting on itself, so the call runs directly.
    if (IsMainThread()) {
        method();
        return;
    }
    TSyncQueue& q = Queue();
    auto call = std::make_shared<TSyncCall>();
    call->Method = method;
    {
        std::lock_guard<std::mutex> lock(q.Mutex);
        q.Pending.push_back(call);
    }
    // Arrived wakes a main thread blocked in CheckSynchronize with a timeout (WaitFor's 5 ms
    // loop); WakeMainThread covers a main thread that is sitting in its event loop.
    q.Arrived.notify_all();
    WakeMainThread();
    {
        std::unique_lock<std::mutex> lock(q.Mutex);
        // This returns only once the main thread has drained the queue, so the main thread must
        // run its event loop or call CheckSynchronize.
        q.Finished.wait(lock, [&] { return call->Done; });
    }
    if (call->Error)
        std::rethrow_exception(call->Error);
}

int64_t TimeGetTime()
{
    using namespace std::chrono;
    // The steady clock's epoch is unspecified, so only differences between two readings mean
    // anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Sleep(int ms)
{
    // A negative delay is treated as 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms < 0 ? 0 : ms));
}

// ---- TThread --------------------------------------------------------------------

TThread::TThread(bool createSuspended)
{
    (void)MainThreadId();
    // A thread not created suspended starts at once, from the base constructor.
    if (!createSuspended)
        Resume();
}

TThread::~TThread()
{
    if (!FThread.joinable())
        return;
    // Joining its own thread would fail, for example when the object is destroyed from Execute or
    // OnTerminate, so the thread is detached instead.
    if (FThread.get_id() == std::this_thread::get_id()) {
        FThread.detach();
        return;
    }
    // This returns only if Execute polls Terminated.
    Terminate();
    WaitFor();
}

void TThread::Resume()
{
    // FStarted makes Resume one-shot.
    if (FStarted)
        return;
    FStarted = true;
    FThread = std::thread([this] { Run(); });
}

void TThread::Run()
{
    try {
        Execute();
    } catch (...) {
        // The exception is kept, not raised again, and the thread then ends normally.
        FatalException = std::current_exception();
    }
    // This is set before OnTerminate runs, so Finished() is already true inside the handler.
    FFinished = true;
    // OnTerminate and the release run on the main thread, as the platform
    // does; a main thread waiting in WaitFor runs them.
    const bool freeSelf = FreeOnTerminate;
    if (OnTerminate) {
        try {
            // An exception thrown by OnTerminate is discarded.
            Synchronize([this] { OnTerminate(this); });
        } catch (...) {
        }
    }
    if (freeSelf) {
        // The deletion is queued to the main event loop; without an application object the object
        // is not deleted here.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [this] { delete this; }, Qt::QueuedConnection);
    }
    // Nothing of this object is touched after this store.
    FExited = true;
}

int TThread::WaitFor()
{
    if (!FStarted)
        return ReturnValue;
    // The worker may be blocked in Synchronize for OnTerminate, so a bare join on the main thread
    // would deadlock; synchronised calls are drained every 5 ms until Run stores FExited.
    if (IsMainThread()) {
        while (!FExited)
            CheckSynchronize(5);
    }
    // Other threads go straight to the join.
    if (FThread.joinable())
        FThread.join();
    return ReturnValue;
}

// ---- TSimpleEvent ------------------------------------------------------------------

void TSimpleEvent::SetEvent()
{
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FSignalled = true;
    }
    // One waiter is released, matching the auto-reset rule.
    FCond.notify_one();
}

bool TSimpleEvent::WaitFor(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(FMutex);
    if (timeoutMs < 0)
        FCond.wait(lock, [this] { return FSignalled; });
    else if (!FCond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return FSignalled; }))
        return false;
    // Taking the signal resets it. Two SetEvent calls before any wait still release only one
    // WaitFor, since the flag is a bool.
    FSignalled = false;
    return true;
}

}  // namespace qv
