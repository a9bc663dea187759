// The show recorder's writer thread (see FrameWriter.h).
#include "FrameWriter.h"

#include "OfflineShowFile.h"

#include <process.h>

namespace {

long long Ticks()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

} // namespace

bool CSpinSignal::Open()
{
    Close();
    m_count = 0;
    m_sleeping = false;
    m_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    return m_event != nullptr;
}

void CSpinSignal::Close()
{
    if (m_event)
        CloseHandle(m_event);
    m_event = nullptr;
}

void CSpinSignal::Raise()
{
    // Sequentially consistent, like the waiter's mark and look: either it
    // sees the count, or this sees it asleep.
    m_count.fetch_add(1);
    if (m_sleeping.load())
        SetEvent(m_event);
}

void CSpinSignal::WaitPast(unsigned seen, long long spinTicks)
{
    if (m_count.load() != seen)
        return;
    if (spinTicks > 0) {
        const long long start = Ticks();
        do {
            for (int i = 0; i < 64; ++i) {
                YieldProcessor();
                if (m_count.load(std::memory_order_acquire) != seen)
                    return;
            }
        } while (Ticks() - start < spinTicks);
    }
    // An event set for an earlier sleep may wake this one early: the count
    // decides.
    while (m_count.load() == seen) {
        m_sleeping.store(true);
        if (m_count.load() == seen)
            WaitForSingleObject(m_event, INFINITE);
        m_sleeping.store(false);
    }
}

std::atomic<bool> CFrameWriter::s_loaderLockHeld { false };
std::atomic<bool> CFrameWriter::s_processEnding { false };

void CFrameWriter::LibraryUnloading(bool processEnding)
{
    s_processEnding = processEnding;
    s_loaderLockHeld = true;
}

bool CFrameWriter::Start(COfflineShowFile& file)
{
    Stop();
    SYSTEM_INFO system {};
    GetSystemInfo(&system);
    if (system.dwNumberOfProcessors < 2 || !m_work.Open() || !m_done.Open())
        return false;
    LARGE_INTEGER frequency {};
    QueryPerformanceFrequency(&frequency);
    // The owner waits for a write up to about 2 ms before it sleeps: longer
    // than a frame's write takes. The thread waits for the next frame only
    // about 0.5 ms, longer than mapping a large frame takes, so that it does
    // not hold a processor while the program makes a slow frame.
    m_spinTicks = frequency.QuadPart / 500;
    m_idleSpinTicks = frequency.QuadPart / 2000;
    m_file = &file;
    m_quit = false;
    m_ok = true;
    m_error = 0;
    m_pending = false;
    m_doneSeen = 0;
    unsigned id = 0;
    m_thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CFrameWriter::ThreadEntry, this, 0, &id));
    if (!m_thread)
        return false;
    m_done.WaitPast(m_doneSeen++, m_spinTicks);
    return true;
}

void CFrameWriter::Hand(const void* data, std::size_t length)
{
    m_data = data;
    m_length = length;
    m_pending = true;
    m_work.Raise();
}

bool CFrameWriter::Wait()
{
    if (m_pending) {
        m_done.WaitPast(m_doneSeen++, m_spinTicks);
        m_pending = false;
    }
    return m_ok;
}

void CFrameWriter::Stop()
{
    if (m_thread) {
        // A thread ended with the process raises nothing any more.
        if (!s_processEnding) {
            Wait();
            m_quit = true;
            m_work.Raise();
            // Under the loader lock the thread's own last signal stands for
            // its end: it has left the write and the file by then.
            if (s_loaderLockHeld)
                m_done.WaitPast(m_doneSeen, 0);
            else
                WaitForSingleObject(m_thread, INFINITE);
        }
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    m_work.Close();
    m_done.Close();
    m_pending = false;
    m_file = nullptr;
}

unsigned __stdcall CFrameWriter::ThreadEntry(void* self)
{
    static_cast<CFrameWriter*>(self)->Run();
    return 0;
}

void CFrameWriter::Run()
{
    m_done.Raise(); // running
    for (unsigned seen = 0;; ++seen) {
        m_work.WaitPast(seen, m_idleSpinTicks);
        if (m_quit)
            break;
        // After a failure nothing more is written; the owner learns of it
        // at its next Wait.
        if (m_ok && !m_file->Append(m_data, m_length)) {
            m_error = GetLastError();
            m_ok = false;
        }
        m_done.Raise();
    }
    m_done.Raise();
}
