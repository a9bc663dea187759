// The show recorder's writer thread: appends one handed frame at a time to
// the show file while the recorder maps the next frame into its other
// buffer. It touches only the bytes handed to it and the file, and only
// between a Hand and the Wait that follows it; the owner touches neither in
// between. Neither side spins longer than a frame's write takes on an idle
// machine before it sleeps.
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
    // Returns once the count differs from `seen`, spinning at most
    // `spinTicks` performance-counter ticks before it sleeps.
    void WaitPast(unsigned seen, long long spinTicks);
    HANDLE Event() const { return m_event; }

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

    // Starts the thread for `file` and returns once it runs (a thread still
    // starting needs the loader lock, which an unload would hold while it
    // stops the thread); false when it cannot be started, or on a machine
    // of one processor, where it would only take turns with its owner.
    bool Start(COfflineShowFile& file);
    bool Running() const { return m_thread != nullptr; }
    // Hands `length` bytes to be appended; the caller leaves them alone
    // until Wait. Only one write is in flight: Wait comes first.
    void Hand(const void* data, std::size_t length);
    // Waits for the write in flight, if any: false when it (or an earlier
    // one) failed.
    bool Wait();
    // The system's error of the failed write.
    DWORD Error() const { return m_error; }
    // Waits for the write in flight and ends the thread.
    void Stop();

    // Set for good when the library unloads: the thread's end cannot be
    // waited for under the loader lock (it needs that lock to exit), and
    // when the process ends the thread is already gone, maybe mid-write.
    static void LibraryUnloading(bool processEnding);

private:
    static unsigned __stdcall ThreadEntry(void* self);
    void Run();
    // At the library's unload: tells the owner and ends, giving back the
    // library's reference the owner took for it.
    void Leave();
    // The spin of a wait: as long as the last write took, at most kMaxSpin.
    long long SpinTicks() const;

    COfflineShowFile* m_file = nullptr;
    HANDLE m_thread = nullptr;
    CSpinSignal m_work; // a write or the end is handed over
    CSpinSignal m_done; // the thread started, a write is done, or it ends
    HANDLE m_left = nullptr; // set by the thread as it ends at the unload
    HMODULE m_library = nullptr; // the thread's reference, at the unload
    unsigned m_doneSeen = 0; // the owner's count of answers taken
    long long m_maxSpinTicks = 0;
    std::atomic<long long> m_writeTicks { 0 }; // the last write's time
    const void* m_data = nullptr;
    std::size_t m_length = 0;
    bool m_quit = false;
    bool m_ok = true;
    DWORD m_error = 0;
    bool m_pending = false;

    static std::atomic<bool> s_loaderLockHeld;
    static std::atomic<bool> s_processEnding;
};
