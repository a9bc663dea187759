// Two copies of the program started from one program folder, as real
// processes: the second is refused with a word in the user's language,
// ends, and the first comes to the front and runs on, so that no copy ever
// shares the folder's exchange files with another.
#include "AppPaths.h"
#include "fw_process_windows.h"
#include "fw_testing.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <optional>
#include <string>
#include <vector>

namespace {

// Bounds of the waits (PumpUntil and Ended scale them by the sandbox's time
// factor).
constexpr DWORD kStartTimeout = 120000;
constexpr DWORD kEndTimeout = 60000;
constexpr DWORD kFrontTimeout = 10000;
// How long a refused copy is given to end while the first copy cannot
// answer: it asks the first copy to come forward and waits for its answer.
constexpr DWORD kRefusedWhileBusy = 1000;

BOOL CALLBACK CollectText(HWND child, LPARAM parameter)
{
    wchar_t text[512] = L"";
    ::GetWindowTextW(child, text, 512);
    *reinterpret_cast<std::wstring*>(parameter) += std::wstring(text) + L"\n";
    return TRUE;
}

// The texts of a window's controls.
std::wstring TextsOf(HWND window)
{
    std::wstring texts;
    ::EnumChildWindows(window, &CollectText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// A window told in a failure: its class, caption and owner.
std::string Describe(HWND window)
{
    wchar_t className[128] = L"";
    wchar_t caption[256] = L"";
    ::GetClassNameW(window, className, 128);
    ::GetWindowTextW(window, caption, 256);
    return std::string(CStringA(className).GetString()) + " \"" + CStringA(caption).GetString() + "\""
        + (::GetWindow(window, GW_OWNER) != nullptr ? " (owned)" : "");
}

struct SProcessWindows {
    DWORD process;
    std::string list;
};

BOOL CALLBACK ListVisibleWindow(HWND window, LPARAM parameter)
{
    auto* windows = reinterpret_cast<SProcessWindows*>(parameter);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process == windows->process && ::IsWindowVisible(window))
        windows->list.append(" ").append(Describe(window)).append(";");
    return TRUE;
}

// What is in front and which process shows it, and the first copy's visible
// top-level windows in Z order, told when the test fails.
std::string DescribeForeground(DWORD first, DWORD second)
{
    std::string text = "nothing is in front";
    if (const HWND front = ::GetForegroundWindow(); front != nullptr) {
        DWORD process = 0;
        ::GetWindowThreadProcessId(front, &process);
        text = "in front: " + Describe(front) + " of "
            + (process == first         ? "the first copy"
                    : process == second ? "the second copy"
                                        : "another process");
    }
    SProcessWindows windows { first, {} };
    ::EnumWindows(&ListVisibleWindow, reinterpret_cast<LPARAM>(&windows));
    return text + "; the first copy shows:" + windows.list;
}

struct SFrameSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK MatchMainFrame(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<SFrameSearch*>(parameter);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    wchar_t className[32] = L"";
    ::GetClassNameW(window, className, 32);
    if (process != search->process || !::IsWindowVisible(window) || ::GetWindow(window, GW_OWNER) != nullptr
        || wcscmp(className, L"FwFrameOrView") != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

// The process's main frame as it is now (not merely its first visible
// window, which while it starts may be another); null when it shows none.
HWND MainFrameOf(DWORD process)
{
    SFrameSearch search { process, nullptr };
    ::EnumWindows(&MatchMainFrame, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Whether the process's main frame is in front.
bool MainFrameInFront(DWORD process)
{
    const HWND frame = MainFrameOf(process);
    return frame != nullptr && ::GetForegroundWindow() == frame;
}

// A window's thread stopped for a while (as when its program is busy) and
// let go again at the latest when the object goes.
class CStoppedThread {
public:
    explicit CStoppedThread(HWND window)
        : m_thread(::OpenThread(THREAD_SUSPEND_RESUME, FALSE, ::GetWindowThreadProcessId(window, nullptr)))
    {
        m_stopped = m_thread != nullptr && ::SuspendThread(m_thread) != static_cast<DWORD>(-1);
    }
    ~CStoppedThread()
    {
        Resume();
        if (m_thread != nullptr)
            ::CloseHandle(m_thread);
    }
    CStoppedThread(const CStoppedThread&) = delete;
    CStoppedThread& operator=(const CStoppedThread&) = delete;

    bool Stopped() const { return m_stopped; }
    void Resume()
    {
        if (m_stopped)
            ::ResumeThread(m_thread);
        m_stopped = false;
    }

private:
    HANDLE m_thread;
    bool m_stopped = false;
};

// The program folder's settings file, written for the test's language and
// put back as it was.
class CSettingsLanguage {
public:
    explicit CSettingsLanguage(LPCWSTR language)
        : m_path(GetAppFolder() + L"Lang\\SoftConf.ini")
    {
        m_had = ReadAll(m_path, m_before);
        ::WritePrivateProfileStringW(L"Soft", L"Lang", language, m_path);
    }
    ~CSettingsLanguage()
    {
        if (!m_had) {
            ::DeleteFileW(m_path);
            return;
        }
        if (HANDLE file = ::CreateFileW(m_path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            ::WriteFile(file, m_before.data(), static_cast<DWORD>(m_before.size()), &written, nullptr);
            ::CloseHandle(file);
        }
    }
    CSettingsLanguage(const CSettingsLanguage&) = delete;
    CSettingsLanguage& operator=(const CSettingsLanguage&) = delete;

private:
    static bool ReadAll(const CString& path, std::vector<char>& bytes)
    {
        HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        bytes.resize(::GetFileSize(file, nullptr));
        DWORD read = 0;
        const bool ok
            = bytes.empty() || ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
        ::CloseHandle(file);
        bytes.resize(read);
        return ok;
    }

    CString m_path;
    std::vector<char> m_before;
    bool m_had = false;
};

// The first copy, started in French, with its main window up; closed at the
// end of each test.
class TwoCopies : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fwtest::ProcessesNamed(L"Vantrel.exe").empty()) << "a copy of another test still runs";
        m_french.emplace(L"1036");
        m_first.emplace(L"Vantrel.exe");
        ASSERT_TRUE(m_first->Started());
        ASSERT_TRUE(fwtest::PumpUntil([&] { return MainFrameOf(m_first->Id()) != nullptr; }, kStartTimeout))
            << "the first copy showed no main window";
        m_main = MainFrameOf(m_first->Id());
    }
    void TearDown() override
    {
        if (m_main == nullptr)
            return;
        const HWND frame = MainFrameOf(m_first->Id());
        ::PostMessageW(frame != nullptr ? frame : m_main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(m_first->Ended(kEndTimeout)) << "the first copy did not end when closed";
    }
    const fwtest::CProgramProcess& First() const { return *m_first; }

    HWND m_main = nullptr;

private:
    std::optional<CSettingsLanguage> m_french;
    std::optional<fwtest::CProgramProcess> m_first;
};

TEST_F(TwoCopies, SecondCopyFromTheSameFolderIsRefusedAndTheFirstComesToTheFront)
{
    const fwtest::CProgramProcess& first = First();
    fwtest::CProgramProcess second(L"Vantrel.exe");
    ASSERT_TRUE(second.Started());
    const HWND box = fwtest::WaitForProcessWindow(second.Id(), true, kStartTimeout);
    ASSERT_NE(box, nullptr) << "the second copy said nothing";
    EXPECT_NE(TextsOf(box).find(L"Le programme est déjà lancé !"), std::wstring::npos)
        << CStringA(TextsOf(box).c_str()).GetString();
    EXPECT_EQ(fwtest::FindProcessWindow(second.Id(), false), nullptr) << "the second copy opened a main window";

    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(second.Ended(kEndTimeout)) << "the refused copy did not end";
    EXPECT_FALSE(first.Ended(0)) << "the first copy ended";
    // The folder's mark still names the first copy.
    std::string mark;
    if (HANDLE file = ::CreateFileW(GetAppFolder() + L"TF\\Vantrel.lock", GENERIC_READ,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
        file != INVALID_HANDLE_VALUE) {
        char text[16] = {};
        DWORD read = 0;
        ::ReadFile(file, text, sizeof text - 1, &read, nullptr);
        ::CloseHandle(file);
        mark = text;
    }
    EXPECT_EQ(mark, std::to_string(first.Id()));
    EXPECT_TRUE(fwtest::PumpUntil([&] { return MainFrameInFront(first.Id()); }, kFrontTimeout))
        << "the first copy is not in front; " << DescribeForeground(first.Id(), second.Id());
}

// The first copy busy (its window's thread stopped) while the second starts
// and is answered: it reads only afterwards that the box took the focus from
// it, and the refused copy's request to come forward waits for it. It must
// still end in front, not leave the desktop or nothing there.
TEST_F(TwoCopies, FirstCopyBusyWhileTheSecondIsRefusedStillComesToTheFront)
{
    const fwtest::CProgramProcess& first = First();
    ASSERT_TRUE(fwtest::PumpUntil([&] { return MainFrameInFront(first.Id()); }, kFrontTimeout))
        << "the first copy never came to the front; " << DescribeForeground(first.Id(), 0);

    CStoppedThread busy(m_main);
    ASSERT_TRUE(busy.Stopped());
    fwtest::CProgramProcess second(L"Vantrel.exe");
    ASSERT_TRUE(second.Started());
    const HWND box = fwtest::WaitForProcessWindow(second.Id(), true, kStartTimeout);
    ASSERT_NE(box, nullptr) << "the second copy said nothing";
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    second.Ended(kRefusedWhileBusy);
    busy.Resume();

    EXPECT_TRUE(second.Ended(kEndTimeout)) << "the refused copy did not end";
    EXPECT_TRUE(fwtest::PumpUntil([&] { return MainFrameInFront(first.Id()); }, kFrontTimeout))
        << "the first copy is not in front; " << DescribeForeground(first.Id(), second.Id());
}

} // namespace
