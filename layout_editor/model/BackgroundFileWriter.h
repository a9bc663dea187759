// Writes the pieces of a replacing file on a thread of its own, one piece at
// a time, so that the caller makes the next piece while the disk takes the
// last one. The thread waits on a slim lock's condition variable: under
// Wine that stays within the process, where an event costs a trip to the
// server on every hand-over.
#pragma once

#include <windows.h>

#include <cstddef>

class CReplacingFile;

class CBackgroundFileWriter {
public:
    explicit CBackgroundFileWriter(CReplacingFile& file);
    // Waits for the piece in flight and ends the thread.
    ~CBackgroundFileWriter();
    CBackgroundFileWriter(const CBackgroundFileWriter&) = delete;
    CBackgroundFileWriter& operator=(const CBackgroundFileWriter&) = delete;

    // Starts the thread; false when none could be made (the caller then
    // writes in line).
    bool Start();
    bool Started() const { return m_thread != nullptr; }
    // Waits until the piece handed before is written, then hands this one
    // on. Its bytes must stay as they are until the next Hand or Finish
    // returns. False once a write failed: nothing more is written.
    bool Hand(const BYTE* data, size_t count);
    // Waits until the piece in flight is written; false when any write
    // failed.
    bool Finish();

private:
    static DWORD WINAPI Run(void* self);
    void Serve();
    // With the lock held: until no piece is in flight.
    void WaitIdle();

    // The thread flushes what it wrote whenever this much more was written.
    static constexpr size_t kFlushEveryBytes = 12u << 20;

    CReplacingFile& m_file;
    size_t m_unflushed = 0; // the thread's own
    HANDLE m_thread = nullptr;
    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_changed = CONDITION_VARIABLE_INIT;
    const BYTE* m_piece = nullptr;
    size_t m_count = 0;
    bool m_busy = false;
    bool m_stop = false;
    bool m_failed = false;
};
