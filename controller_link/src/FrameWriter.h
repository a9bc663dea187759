// The show recorder's writer thread: appends one handed frame at a time to
// the show file while the recorder maps the next frame into its other
// buffer. It touches only the bytes handed to it and the file, and only
// between a Hand and the Wait that follows it; the owner touches neither in
// between. Neither side spins longer than a frame's write takes on an idle
// machine before it sleeps.
//
// The thread holds a reference to the library from its start and gives it
// back only as it ends (FreeLibraryAndExitThread), so the library's code
// stays mapped as long as the thread can run it, whoever frees the library
// meanwhile. The library's unload therefore never waits for the thread: a
// caller that frees the library while a recording is open leaves it loaded
// until the thread has gone, which it does after a pause without frames;
// the unload that follows then drops the recording.
#pragma once

#include <afx.h>

#include <atomic>
#include <cstddef>

class COfflineShowFile;

// A count one thread raises and the other waits to see raised. The waiter
// spins a little before it sleeps on an event, and the event is set only
// for a waiter that sleeps: under Wine every event call is a trip to the
// server (a hand-off and its answer through events alone cost about 60 us,
// about what the overlap gains on a frame of 590 KB).
class CSpinSignal {
public:
    CSpinSignal() = default;
    ~CSpinSignal() { Close(); }
    CSpinSignal(const CSpinSignal&) = delete;
    CSpinSignal& operator=(const CSpinSignal&) = delete;

    bool Open();
    void Close();
    unsigned Count() const { return m_count.load(); }
    // Raises the count (everything written before is seen by the waiter).
    void Raise();
    // Returns true once the count differs from `seen`, spinning at most
    // `spinTicks` performance-counter ticks before it sleeps; false when it
    // still equals `seen` after `timeoutMs` milliseconds.
    bool WaitPast(unsigned seen, long long spinTicks, DWORD timeoutMs = INFINITE);

private:
    std::atomic<unsigned> m_count { 0 };
    std::atomic<bool> m_sleeping { false };
    HANDLE m_event = nullptr; // auto-reset
};

class CFrameWriter {
public:
    CFrameWriter() = default;
    ~CFrameWriter() { Stop(); }
    CFrameWriter(const CFrameWriter&) = delete;
    CFrameWriter& operator=(const CFrameWriter&) = delete;

    // Readies the writer for `file`; its thread starts with the first Hand.
    // False on a machine of one processor, where the thread would only take
    // turns with its owner, or when the writer cannot be readied.
    bool Start(COfflineShowFile& file);
    bool Ready() const { return m_file != nullptr; }
    // Hands `length` bytes to be appended; the caller leaves them alone
    // until Wait. Only one write is in flight: Wait comes first. Starts a
    // thread when none runs (the last one left after a pause); false when
    // none can be started: the caller then writes the bytes itself.
    bool Hand(const void* data, std::size_t length);
    // Waits for the write in flight, if any: false when it (or an earlier
    // one) failed.
    bool Wait();
    // The system's error of the failed write.
    DWORD Error() const { return m_error; }
    // Waits for the write in flight and ends the thread.
    void Stop();

    // Set for good when the library unloads. Its thread has left by then
    // (it held the library until it gave back its reference), or ended with
    // the process, maybe mid-write: nothing is waited for.
    static void LibraryUnloading();

    // A thread without work for this long leaves (and gives back its
    // reference to the library). Tests shorten it.
    static constexpr DWORD kIdleMs = 250;
    static void SetIdleForTests(DWORD ms);

private:
    // The thread's state, which the owner and the thread change with
    // compare-and-swap: a thread leaves only from kIdle, and the owner hands
    // work (or the end) only to a thread in kIdle.
    enum State : int {
        kNone, // no thread
        kIdle, // waiting for work, free to leave
        kHanded, // work or the end handed over
        kLeft, // gone from this object for good (maybe not yet from the code)
    };

    bool StartThread();
    // Closes the handles of a thread that left.
    void ReleaseThread();
    static unsigned __stdcall ThreadEntry(void* self);
    [[noreturn]] void Run();
    // Gives back the thread's reference and ends the thread.
    [[noreturn]] static void EndThread(HMODULE library);
    // The spin of a wait: as long as the last write took, at most kMaxSpin.
    long long SpinTicks() const;

    COfflineShowFile* m_file = nullptr;
    HANDLE m_thread = nullptr;
    std::atomic<int> m_state { kNone };
    CSpinSignal m_work; // a write or the end is handed over
    CSpinSignal m_done; // a write is done
    HANDLE m_left = nullptr; // set by the thread as it ends at the owner's asking
    HMODULE m_library = nullptr; // the thread's own reference to the library
    unsigned m_startSeen = 0; // the work count when the thread started
    unsigned m_doneSeen = 0; // the owner's count of answers taken
    long long m_maxSpinTicks = 0;
    std::atomic<long long> m_writeTicks { 0 }; // the last write's time
    const void* m_data = nullptr;
    std::size_t m_length = 0;
    bool m_quit = false;
    bool m_ok = true;
    DWORD m_error = 0;
    bool m_pending = false;

    static std::atomic<bool> s_unloading;
    static std::atomic<DWORD> s_idleMs;
};
