/*
 * Runs a descendant's Execute on a std::thread and provides the clocks. Start works once per
 * object; Run then goes through Execute and OnTerminate, and ends by either deleting the object or
 * setting FFinished, which WaitFor sleeps on through FDone. An installed tick clock takes over
 * GetTickCount and Sleep, while the performance counter keeps reading the monotonic clock.
 */
#include "platform/rtl/Threads.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/Exceptions.h"

TThread::~TThread()
{
    if (!FThread.joinable()) return;
    if (!FFinished) {
        std::fputs("A thread was destroyed while its Execute was running; its class must call "
                   "TerminateAndWaitFor in its destructor.\n", stderr);
        std::abort();
    }
    FThread.join();
}

void TThread::TerminateAndWaitFor()
{
    Terminate();
    WaitFor();
}

void TThread::Start()
{
    if (FStarted.exchange(true))
        throw EThread("Thread already started");
    std::lock_guard guard(FLock);   // Run waits until FThread is set
    FThread = std::thread(&TThread::Run, this);
}

void TThread::Run()
{
    { std::lock_guard guard(FLock); }
    try {
        Execute();
    } catch (...) {
        FFatalException = std::current_exception();
    }
    if (OnTerminate) {
        try {
            OnTerminate(*this);
        } catch (...) {
            // An exception from Execute takes precedence; one from OnTerminate is kept only when
            // Execute ended without any.
            if (!FFatalException)
                FFatalException = std::current_exception();
        }
    }
    if (FFreeOnTerminate) {
        // Detaching must come before the delete: the destructor would otherwise find a joinable
        // thread with FFinished still false and abort.
        FThread.detach();
        delete this;
        return;
    }
    {
        // Setting the flag under the lock keeps WaitFor from missing the notification between
        // testing FFinished and falling asleep.
        std::lock_guard guard(FLock);
        FFinished = true;
    }
    FDone.notify_all();
}

Integer TThread::WaitFor()
{
    // A thread waiting for itself would block forever, since FFinished is set only after Execute
    // returns.
    if (FStarted && FThread.get_id() == std::this_thread::get_id())
        throw EThread("A thread cannot wait for itself");
    if (FStarted) {
        std::unique_lock lock(FLock);
        FDone.wait(lock, [this] { return FFinished.load(); });
    }
    return FReturnValue;
}

Integer TThread::ProcessorCount()
{
    unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<Integer>(n) : 1;
}

namespace {

Int64 MonotonicNanoseconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<Int64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

namespace {
std::atomic<TTickClock*> gTickClock = nullptr;
}  // namespace

void SetTickClock(TTickClock* clock) { gTickClock = clock; }

Cardinal GetTickCount()
{
    if (const TTickClock* clock = gTickClock) return clock->TickCount();
    return static_cast<Cardinal>(static_cast<UInt64>(MonotonicNanoseconds() / 1000000));
}

bool QueryPerformanceCounter(Int64& count)
{
    count = MonotonicNanoseconds();
    return true;
}

bool QueryPerformanceFrequency(Int64& frequency)
{
    frequency = 1000000000;
    return true;
}

void Sleep(Cardinal milliseconds)
{
    if (TTickClock* clock = gTickClock) return clock->Sleep(milliseconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
