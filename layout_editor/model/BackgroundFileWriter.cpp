// The writer thread of a replacing file.
#include "BackgroundFileWriter.h"

#include <fw_replacefile.h>

CBackgroundFileWriter::CBackgroundFileWriter(CReplacingFile& file)
    : m_file(file)
{
}

CBackgroundFileWriter::~CBackgroundFileWriter()
{
    // When the thread was never started there is nothing to stop.
    if (m_thread == nullptr)
        return;
    ::AcquireSRWLockExclusive(&m_lock);
    // The piece in flight is finished before the stop is set, so the thread writes it and then
    // ends at the wait.
    WaitIdle();
    m_stop = true;
    ::WakeAllConditionVariable(&m_changed);
    ::ReleaseSRWLockExclusive(&m_lock);
    ::WaitForSingleObject(m_thread, INFINITE);
    ::CloseHandle(m_thread);
}

bool CBackgroundFileWriter::Start()
{
    // A second Start keeps the thread that already exists.
    if (m_thread == nullptr)
        m_thread = ::CreateThread(nullptr, 0, &Run, this, 0, nullptr);
    return m_thread != nullptr;
}

void CBackgroundFileWriter::WaitIdle()
{
    // Sleeping releases the lock and takes it back on waking; the loop rechecks m_busy, since a
    // wake can come without a change.
    while (m_busy)
        ::SleepConditionVariableSRW(&m_changed, &m_lock, INFINITE, 0);
}

bool CBackgroundFileWriter::Hand(const BYTE* data, size_t count)
{
    ::AcquireSRWLockExclusive(&m_lock);
    WaitIdle();
    // Once a write has failed, no piece is handed and m_busy stays false, so Finish and the
    // destructor do not wait.
    const bool ok = !m_failed;
    if (ok) {
        m_piece = data;
        m_count = count;
        m_busy = true;
        ::WakeAllConditionVariable(&m_changed);
    }
    ::ReleaseSRWLockExclusive(&m_lock);
    return ok;
}

bool CBackgroundFileWriter::Finish()
{
    ::AcquireSRWLockExclusive(&m_lock);
    WaitIdle();
    const bool ok = !m_failed;
    ::ReleaseSRWLockExclusive(&m_lock);
    return ok;
}

DWORD WINAPI CBackgroundFileWriter::Run(void* self)
{
    static_cast<CBackgroundFileWriter*>(self)->Serve();
    return 0;
}

void CBackgroundFileWriter::Serve()
{
    ::AcquireSRWLockExclusive(&m_lock);
    for (;;) {
        while (!m_busy && !m_stop)
            ::SleepConditionVariableSRW(&m_changed, &m_lock, INFINITE, 0);
        // Woken by the stop with no piece in flight, the thread ends; a piece handed before the
        // stop is written first.
        if (!m_busy)
            break;
        const BYTE* piece = m_piece;
        const size_t count = m_count;
        ::ReleaseSRWLockExclusive(&m_lock);
        // The file is the caller's again only once m_busy is cleared.
        bool written = m_file.Write(piece, count) != FALSE;
        // The disk takes the bytes while the caller makes the next ones:
        // the flush before the file replaces its target then has only the
        // last few left.
        m_unflushed += count;
        // With 12 MiB between flushes, pieces of 4 MiB are flushed after every third piece.
        if (written && m_unflushed >= kFlushEveryBytes) {
            m_unflushed = 0;
            written = ::FlushFileBuffers(m_file.GetHandle()) != FALSE;
        }
        ::AcquireSRWLockExclusive(&m_lock);
        // A failure sticks: later pieces are refused by Hand and Finish reports it.
        m_failed = m_failed || !written;
        m_busy = false;
        ::WakeAllConditionVariable(&m_changed);
    }
    ::ReleaseSRWLockExclusive(&m_lock);
}
