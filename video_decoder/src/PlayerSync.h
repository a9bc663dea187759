// The locks and signals between a player's caller and its decoding thread:
// the player's locks that may be waited for with a time-out, the auto-reset
// wake event of the thread, and the signal of a change to the picture queue.
// All are built on the slim lock and condition variable of Windows: under
// Wine these wait and wake within the process, where the C++ library's
// mutexes and condition variables (events and semaphores underneath) take a
// trip to the Wine server whenever the two threads meet, some tenths of a
// millisecond a frame.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>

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

    void Set()
    {
        AcquireSRWLockExclusive(&m_lock);
        m_signalled = true;
        ReleaseSRWLockExclusive(&m_lock);
        WakeConditionVariable(&m_changed);
    }

    // Waits without a time-out and resets the event.
    void Wait()
    {
        AcquireSRWLockExclusive(&m_lock);
        while (!m_signalled)
            SleepConditionVariableSRW(&m_changed, &m_lock, INFINITE, 0);
        m_signalled = false;
        ReleaseSRWLockExclusive(&m_lock);
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_changed = CONDITION_VARIABLE_INIT;
    bool m_signalled = false;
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

    uint64_t Count()
    {
        AcquireSRWLockShared(&m_lock);
        const uint64_t count = m_count;
        ReleaseSRWLockShared(&m_lock);
        return count;
    }

    void Notify()
    {
        AcquireSRWLockExclusive(&m_lock);
        ++m_count;
        ReleaseSRWLockExclusive(&m_lock);
        WakeAllConditionVariable(&m_changed);
    }

    // Waits until the count has moved past seen or the deadline has come.
    void WaitPast(uint64_t seen, std::chrono::steady_clock::time_point deadline)
    {
        AcquireSRWLockExclusive(&m_lock);
        while (m_count == seen) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            SleepConditionVariableSRW(&m_changed, &m_lock, static_cast<DWORD>(left.count()), 0);
        }
        ReleaseSRWLockExclusive(&m_lock);
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_changed = CONDITION_VARIABLE_INIT;
    uint64_t m_count = 0;
};
