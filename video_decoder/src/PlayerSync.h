// The locks and signals between a player's caller and its decoding thread:
// the player's locks that may be waited for with a time-out, the auto-reset
// wake event of the thread, and the signal of a change to the picture queue.
// All are built on the slim lock and condition variable of Windows: under
// Wine these wait and wake within the process, where the C++ library's
// mutexes and condition variables (events and semaphores underneath) take a
// trip to the Wine server whenever the two threads meet, some tenths of a
// millisecond a frame.
//
// The waits that the two threads make once a picture first look for a short
// while before they sleep: the other side mostly answers within tens of
// microseconds, and a sleeper woken instead costs a system call on each side
// and waits for a processor again, which on a busy machine is far longer.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>

// How long a waiter looks before it sleeps.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(100);

// Looks at done() until it holds or kSpinBeforeSleep has passed; its answer.
template <class Done> bool SpinFor(Done done)
{
    const auto until = std::chrono::steady_clock::now() + kSpinBeforeSleep;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (done())
                return true;
            YieldProcessor();
        }
        if (std::chrono::steady_clock::now() >= until)
            return done();
    }
}

// A lock that can be waited for with a time-out (std::unique_lock and
// std::lock_guard take it as they take CTimedLock).
class CTimedLock {
public:
    CTimedLock() = default;
    CTimedLock(const CTimedLock&) = delete;
    CTimedLock& operator=(const CTimedLock&) = delete;

    void lock()
    {
        AcquireSRWLockExclusive(&m_lock);
        while (m_held) {
            ++m_waiting;
            SleepConditionVariableSRW(&m_free, &m_lock, INFINITE, 0);
            --m_waiting;
        }
        m_held = true;
        ReleaseSRWLockExclusive(&m_lock);
    }

    bool try_lock()
    {
        AcquireSRWLockExclusive(&m_lock);
        const bool taken = !m_held;
        m_held = true;
        ReleaseSRWLockExclusive(&m_lock);
        return taken;
    }

    template <class Rep, class Period> bool try_lock_for(const std::chrono::duration<Rep, Period>& wait)
    {
        return try_lock_until(std::chrono::steady_clock::now() + wait);
    }

    template <class Clock, class Duration> bool try_lock_until(const std::chrono::time_point<Clock, Duration>& deadline)
    {
        AcquireSRWLockExclusive(&m_lock);
        while (m_held) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                break;
            ++m_waiting;
            SleepConditionVariableSRW(&m_free, &m_lock, static_cast<DWORD>(left.count()), 0);
            --m_waiting;
        }
        const bool taken = !m_held;
        m_held = true;
        ReleaseSRWLockExclusive(&m_lock);
        return taken;
    }

    // Whether another thread waits for the lock now (the holder's hint to
    // give it a turn).
    bool Waited()
    {
        AcquireSRWLockShared(&m_lock);
        const bool waited = m_waiting > 0;
        ReleaseSRWLockShared(&m_lock);
        return waited;
    }

    void unlock()
    {
        AcquireSRWLockExclusive(&m_lock);
        m_held = false;
        const bool wake = m_waiting > 0;
        ReleaseSRWLockExclusive(&m_lock);
        if (wake)
            WakeConditionVariable(&m_free);
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_free = CONDITION_VARIABLE_INIT;
    bool m_held = false;
    int m_waiting = 0;
};

class CAutoResetEvent {
public:
    CAutoResetEvent() = default;
    CAutoResetEvent(const CAutoResetEvent&) = delete;
    CAutoResetEvent& operator=(const CAutoResetEvent&) = delete;

    // Only a waiter that sleeps is woken: one still looking sees the flag.
    void Set()
    {
        if (m_signalled.exchange(true))
            return;
        AcquireSRWLockExclusive(&m_lock);
        const bool wake = m_sleeping;
        ReleaseSRWLockExclusive(&m_lock);
        if (wake)
            WakeConditionVariable(&m_changed);
    }

    // Waits without a time-out and resets the event.
    void Wait()
    {
        if (SpinFor([this] { return m_signalled.exchange(false); }))
            return;
        AcquireSRWLockExclusive(&m_lock);
        m_sleeping = true;
        while (!m_signalled.exchange(false))
            SleepConditionVariableSRW(&m_changed, &m_lock, INFINITE, 0);
        m_sleeping = false;
        ReleaseSRWLockExclusive(&m_lock);
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_changed = CONDITION_VARIABLE_INIT;
    std::atomic<bool> m_signalled { false };
    bool m_sleeping = false; // m_lock
};

// A count of changes that a waiter can wait past. The waiter reads the count
// together with the state it waits on, under that state's own lock; whoever
// changes the state notifies after the change, so a change made between the
// waiter's look and its wait still ends the wait.
class CChangeSignal {
public:
    CChangeSignal() = default;
    CChangeSignal(const CChangeSignal&) = delete;
    CChangeSignal& operator=(const CChangeSignal&) = delete;

    uint64_t Count() { return m_count.load(); }

    void Notify()
    {
        AcquireSRWLockExclusive(&m_lock);
        ++m_count;
        const bool wake = m_sleepers > 0;
        ReleaseSRWLockExclusive(&m_lock);
        if (wake)
            WakeAllConditionVariable(&m_changed);
    }

    // Waits until the count has moved past seen or the deadline has come.
    void WaitPast(uint64_t seen, std::chrono::steady_clock::time_point deadline)
    {
        if (SpinFor([this, seen] { return m_count.load() != seen; }))
            return;
        AcquireSRWLockExclusive(&m_lock);
        ++m_sleepers;
        while (m_count.load() == seen) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            SleepConditionVariableSRW(&m_changed, &m_lock, static_cast<DWORD>(left.count()), 0);
        }
        --m_sleepers;
        ReleaseSRWLockExclusive(&m_lock);
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_changed = CONDITION_VARIABLE_INIT;
    // Changed under m_lock, so that a sleeper's look and sleep are one step
    // against Notify; read without it while looking.
    std::atomic<uint64_t> m_count { 0 };
    int m_sleepers = 0; // m_lock
};
