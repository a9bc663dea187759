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

bool CSpinSignal::WaitPast(unsigned seen, long long spinTicks, DWORD timeoutMs)
{
    if (m_count.load() != seen)
        return true;
    if (spinTicks > 0) {
        const long long start = Ticks();
        do {
            for (int i = 0; i < 64; ++i) {
                YieldProcessor();
                if (m_count.load(std::memory_order_acquire) != seen)
                    return true;
            }
        } while (Ticks() - start < spinTicks);
    }
    // An event set for an earlier sleep may wake this one early: the count
    // decides.
    const ULONGLONG start = GetTickCount64();
    while (m_count.load() == seen) {
        DWORD wait = INFINITE;
        if (timeoutMs != INFINITE) {
            const ULONGLONG passed = GetTickCount64() - start;
            if (passed >= timeoutMs)
                return false;
            wait = DWORD(timeoutMs - passed);
        }
        m_sleeping.store(true);
        if (m_count.load() == seen)
            WaitForSingleObject(m_event, wait);
        m_sleeping.store(false);
    }
    return true;
}

std::atomic<bool> CFrameWriter::s_unloading { false };
std::atomic<DWORD> CFrameWriter::s_idleMs { CFrameWriter::kIdleMs };

void CFrameWriter::LibraryUnloading()
{
    s_unloading = true;
}

void CFrameWriter::SetIdleForTests(DWORD ms)
{
    s_idleMs = ms;
}

bool CFrameWriter::Start(COfflineShowFile& file)
{
    Stop();
    SYSTEM_INFO system {};
    GetSystemInfo(&system);
    if (system.dwNumberOfProcessors < 2 || !m_work.Open() || !m_done.Open()) {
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
    m_ok = true;
    m_error = 0;
    m_pending = false;
    m_doneSeen = 0;
    return true;
}

bool CFrameWriter::StartThread()
{
    ReleaseThread();
    // The thread's own reference to the library, taken here (never in the
    // library's entry point) and given back by the thread as it ends.
    HMODULE library = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&CFrameWriter::ThreadEntry), &library))
        return false;
    m_left = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_left) {
        FreeLibrary(library); // the caller's own reference keeps the library
        return false;
    }
    m_library = library;
    m_quit = false;
    m_startSeen = m_work.Count();
    m_state = kIdle;
    unsigned id = 0;
    m_thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CFrameWriter::ThreadEntry, this, 0, &id));
    if (!m_thread) {
        FreeLibrary(library);
        ReleaseThread();
        return false;
    }
    return true;
}

void CFrameWriter::ReleaseThread()
{
    if (m_thread)
        CloseHandle(m_thread);
    m_thread = nullptr;
    if (m_left)
        CloseHandle(m_left);
    m_left = nullptr;
    m_library = nullptr;
    m_state = kNone;
}

long long CFrameWriter::SpinTicks() const
{
    const long long last = m_writeTicks.load(std::memory_order_relaxed);
    return last < m_maxSpinTicks ? last : m_maxSpinTicks;
}

bool CFrameWriter::Hand(const void* data, std::size_t length)
{
    if (!Ready())
        return false;
    int idle = kIdle;
    if (!m_state.compare_exchange_strong(idle, kHanded)) {
        // No thread yet, or the last one left after a pause.
        if (!StartThread())
            return false;
        idle = kIdle;
        if (!m_state.compare_exchange_strong(idle, kHanded))
            return false; // it left at once: the caller writes
    }
    m_data = data;
    m_length = length;
    m_pending = true;
    m_work.Raise();
    return true;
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
    // At the unload the thread has left already (its reference held the
    // library until then), or it ended with the process: nothing is waited
    // for, and nothing could be waited for under the loader lock.
    if (m_thread && !s_unloading) {
        Wait();
        int idle = kIdle;
        if (m_state.compare_exchange_strong(idle, kHanded)) {
            m_quit = true;
            m_work.Raise();
            WaitForSingleObject(m_left, INFINITE);
        }
    }
    ReleaseThread();
    m_work.Close();
    m_done.Close();
    m_pending = false;
    m_file = nullptr;
}

unsigned __stdcall CFrameWriter::ThreadEntry(void* self)
{
    static_cast<CFrameWriter*>(self)->Run();
}

void CFrameWriter::Run()
{
    const HMODULE library = m_library;
    for (unsigned seen = m_startSeen;; ++seen) {
        while (!m_work.WaitPast(seen, SpinTicks(), s_idleMs.load())) {
            // A pause: the thread leaves, unless work was handed meanwhile
            // (its count follows). The swap is its last touch of this
            // object, which the owner may drop or reuse from then on.
            int idle = kIdle;
            if (m_state.compare_exchange_strong(idle, kLeft))
                EndThread(library);
        }
        if (m_quit) {
            // The owner closes the event once it is set: the last touch.
            SetEvent(m_left);
            EndThread(library);
        }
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
        m_state.store(kIdle);
        m_done.Raise();
    }
}

void CFrameWriter::EndThread(HMODULE library)
{
#ifdef LEDSUITE_TEST_SETTINGS
    // Tests hold the thread here, on its way out of the library's code,
    // until they set the event that LEDSUITE_WRITER_END_EVENT names (a
    // minute at most).
    wchar_t name[64] = {};
    const DWORD length = GetEnvironmentVariableW(L"LEDSUITE_WRITER_END_EVENT", name, 64);
    if (length > 0 && length < 64) {
        if (const HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, name)) {
            WaitForSingleObject(event, 60000);
            CloseHandle(event);
        }
    }
#endif
    // The library's code stays mapped until this gives back the reference.
    FreeLibraryAndExitThread(library, 0);
}
