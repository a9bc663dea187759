// The signals between a player's caller and its decoding thread: the
// auto-reset wake event of the thread, and the signal of a change to the
// picture queue. Both are built on the slim lock and condition variable of
// Windows: under Wine these wait and wake within the process, where the C++
// library's condition variables (semaphores underneath) take a trip to the
// Wine server on every wait and wake, some tenths of a millisecond a frame.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>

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
