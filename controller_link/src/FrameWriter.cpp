// The show recorder's writer thread (see FrameWriter.h).
#include "FrameWriter.h"

#include "OfflineShowFile.h"

#include <process.h>

#include <cwchar>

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
    m_library = nullptr;
    m_left = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_left) {
        Stop();
        return false;
    }
    LARGE_INTEGER frequency {};
    QueryPerformanceFrequency(&frequency);
    // A wait spins at most as long as the last write took, and never more
    // than 0.2 ms (a large frame's write on an idle machine): a spin that
    // outlasts the work it waits for only takes a processor from others.
    m_maxSpinTicks = frequency.QuadPart / 5000;
    m_writeTicks = m_maxSpinTicks;
    m_file = &file;
    m_quit = false;
    m_ok = true;
    m_error = 0;
    m_pending = false;
    m_doneSeen = 0;
    unsigned id = 0;
    m_thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CFrameWriter::ThreadEntry, this, 0, &id));
    if (!m_thread) {
        Stop();
        return false;
    }
    m_done.WaitPast(m_doneSeen++, SpinTicks());
    return true;
}

long long CFrameWriter::SpinTicks() const
{
    const long long last = m_writeTicks.load(std::memory_order_relaxed);
    return last < m_maxSpinTicks ? last : m_maxSpinTicks;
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
        m_done.WaitPast(m_doneSeen++, SpinTicks());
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
            // The thread cannot end while the unload holds the loader lock,
            // and its code would go with the library: it gets a reference
            // to the library of its own, which keeps the code mapped until
            // the thread gives it back as it ends (FreeLibraryAndExitThread),
            // and it tells when it no longer needs anything the unload
            // frees. The library is unloaded for good after that.
            const bool unloading = s_loaderLockHeld
                && GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                    reinterpret_cast<LPCWSTR>(&CFrameWriter::ThreadEntry), &m_library);
            m_quit = true;
            m_work.Raise();
            if (unloading)
                WaitForSingleObject(m_left, INFINITE);
            else if (s_loaderLockHeld)
                m_done.WaitPast(m_doneSeen, 0); // no reference: its last signal stands for its end
            else
                WaitForSingleObject(m_thread, INFINITE);
        }
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    if (m_left)
        CloseHandle(m_left);
    m_left = nullptr;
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
        m_work.WaitPast(seen, SpinTicks());
        if (m_quit)
            break;
        // After a failure nothing more is written; the owner learns of it
        // at its next Wait.
        if (m_ok) {
            LARGE_INTEGER start {};
            QueryPerformanceCounter(&start);
            if (!m_file->Append(m_data, m_length)) {
                m_error = GetLastError();
                m_ok = false;
            }
            LARGE_INTEGER end {};
            QueryPerformanceCounter(&end);
            m_writeTicks.store(end.QuadPart - start.QuadPart, std::memory_order_relaxed);
        }
        m_done.Raise();
    }
    // The owner took the library's reference before it asked for the end.
    if (m_library) {
        // Tests stretch the way from the last write to the end (where a
        // thread may be held up for a while on a busy machine) with
        // LEDSUITE_WRITER_END_DELAY_MS (at most a second).
        wchar_t text[8] = {};
        const DWORD length = GetEnvironmentVariableW(L"LEDSUITE_WRITER_END_DELAY_MS", text, 8);
        if (length > 0 && length < 8) {
            const long delay = std::wcstol(text, nullptr, 10);
            Sleep(DWORD(delay > 0 && delay <= 1000 ? delay : 0));
        }
        Leave();
    }
    m_done.Raise();
}

void CFrameWriter::Leave()
{
    // Only what lives on this thread's stack is used once the owner knows:
    // the owner, and the library's statics with it, may be gone then, but
    // the library's code stays mapped until FreeLibraryAndExitThread gives
    // back the reference the owner took for this thread.
    const HMODULE library = m_library;
    const HANDLE left = m_left;
    SetEvent(left);
    FreeLibraryAndExitThread(library, 0);
}
