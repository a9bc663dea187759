// Corvane.dll as programs see it: it loads, its exports have their plain
// names, the import library binds them, and the recording and DMX ends
// answer "wrong state" when nothing was started; screens without a sender
// stay off the network; a recording left open holds the library only until
// its writer thread has left it.
#include "BenchLayout.h"
#include "Corvane.h"
#include "dll_export.h"

#include <fw_replacefile.h>

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(CorvaneDll, ExportsEveryFunctionByItsPlainName)
{
    HMODULE dll = GetModuleHandleW(L"Corvane.dll");
    ASSERT_NE(dll, nullptr); // bound at load time through the import library
    const char* names[] = { "LEDNewScreen", "LEDSetScreenNum", "LEDSetLanguage", "LEDGetLpxFilePath",
        "LEDGetPixFilePath", "LEDSetLayout", "LEDNewLayout", "LEDNewLayout2", "LEDEditLayout", "LEDClearLayout",
        "LEDLoadDxfLayout", "LEDSetFourColor", "LEDSetFiveColor", "LEDGetAdapterInfo", "LEDSetIP", "LEDSetGroup",
        "LEDSetCardType", "LEDBindIPMac", "LEDInitScreen", "LEDCheckSysNum", "LEDCheckSysOnline",
        "LEDSetProtocalVersion", "LEDSetSecurityFlag", "LEDRecordingInit", "LEDRecordingFrame", "LEDRecordingFrameDC",
        "LEDRecordingSetLayout", "LEDRecordingStop", "LEDPlayInit", "LEDPlayFrame", "LEDPlayFrameDC",
        "LEDPlayFrameSynchro", "LEDPlayStop", "LEDDMXInitDataSend", "LEDDMXDataSend", "LEDDMXEndDataSend" };
    for (const char* name : names)
        EXPECT_NE(GetProcAddress(dll, name), nullptr) << name;
    EXPECT_EQ(GetProcAddress(dll, "LEDNewScreen@0"), nullptr);
    EXPECT_EQ(GetProcAddress(dll, "_LEDNewScreen@0"), nullptr);
}

TEST(CorvaneDll, ScreenListWorksThroughTheImportLibrary)
{
    EXPECT_EQ(LEDSetScreenNum(0), 0);
    EXPECT_EQ(LEDNewScreen(), 1);
    EXPECT_EQ(LEDNewScreen(), 2);
    EXPECT_EQ(LEDSetScreenNum(3), 3);
    EXPECT_EQ(LEDSetScreenNum(-2), -1);
    EXPECT_EQ(LEDSetIP(4, 0), -1);
    EXPECT_EQ(LEDSetSecurityFlag(0), 0);
    EXPECT_EQ(LEDSetProtocalVersion(3), 3);
}

TEST(CorvaneDll, EndsWithoutAStartAnswerWrongState)
{
    RecordingSettings settings {};
    EXPECT_EQ(LEDRecordingStop(settings), -1);
    const unsigned char layout[1] = { 0 };
    EXPECT_EQ(LEDRecordingSetLayout(layout, 1), -1);
    LEDDMXEndDataSend();
}

// Screens without a sender: nothing goes to the network and no command
// runs; the editor exports are left to the in-process tests, which replace
// the UI host.
TEST(CorvaneDll, NetworkAndLayoutExportsWithoutASender)
{
    ASSERT_EQ(LEDSetScreenNum(1), 1);
    EXPECT_EQ(LEDSetLayout(1, L"x.lpx"), -2);
    EXPECT_EQ(LEDSetLayout(2, L"x.lpx"), -1);
    EXPECT_EQ(LEDSetGroup(1, 1, 1, 1, 4), 0);
    EXPECT_EQ(LEDInitScreen(1), 0);
    EXPECT_EQ(LEDBindIPMac(1), 0);
    EXPECT_EQ(LEDPlayFrameSynchro(1), 0);
    EXPECT_EQ(LEDDMXDataSend(0, nullptr, 0), -1);
    EXPECT_EQ(LEDPlayStop(), -1);
}

TEST(CorvaneDll, ColourModesAndExchangePaths)
{
    ASSERT_EQ(LEDSetScreenNum(2), 2);
    EXPECT_EQ(LEDSetFourColor(0, 1, 0), 0);
    EXPECT_EQ(LEDSetFiveColor(2, 1, 0.5, 0.5, 0, 0.5, 0.5, 0, 0), 0);
    EXPECT_EQ(LEDSetFiveColor(3, 1, 0.5, 0.5, 0, 0.5, 0.5, 0, 0), -1);
    const wchar_t* lpx = LEDGetLpxFilePath(1);
    ASSERT_NE(lpx, nullptr);
    const std::wstring path(lpx);
    ASSERT_GE(path.size(), 18u);
    EXPECT_EQ(path.substr(path.size() - 18), L"\\TF\\LEDScreen1.lpx");
    EXPECT_EQ(std::wstring(LEDGetPixFilePath(1)), path.substr(0, path.size() - 3) + L"pix");
}

// Threads that keep every processor of the machine busy while they live:
// the unload below then finds the recorder's thread anywhere in its work,
// and preempted at any instruction.
class CBusyProcessors {
public:
    CBusyProcessors()
    {
        const unsigned count = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < count; ++i) {
            m_threads.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed))
                    YieldProcessor();
            });
        }
    }
    ~CBusyProcessors()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop { false };
    std::vector<std::thread> m_threads;
};

int ThreadsOfThisProcess()
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    int count = 0;
    THREADENTRY32 entry {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    CloseHandle(snapshot);
    return count;
}

// Holds the recorder's writer threads of this process on their way out of
// the library, after their last touch of the recording and before they give
// back their reference to it, until Release (debug builds only; see
// FrameWriter.cpp).
class CWriterEndHold {
public:
    CWriterEndHold()
    {
        m_event = CreateEventW(nullptr, TRUE, FALSE, kName);
        SetEnvironmentVariableW(L"LEDSUITE_WRITER_END_EVENT", kName);
    }
    ~CWriterEndHold()
    {
        Release();
        SetEnvironmentVariableW(L"LEDSUITE_WRITER_END_EVENT", nullptr);
        CloseHandle(m_event);
    }
    CWriterEndHold(const CWriterEndHold&) = delete;
    CWriterEndHold& operator=(const CWriterEndHold&) = delete;
    bool Held() const { return m_event != nullptr; }
    void Hold() { ResetEvent(m_event); }
    void Release() { SetEvent(m_event); }

private:
    static constexpr const wchar_t* kName = L"CorvaneDllTestWriterEnd";
    HANDLE m_event = nullptr;
};

// A copy of Corvane.dll (one the test can unload), recording a show of 128
// ports of 170 lamps: 48 slots of 1536 bytes, 74 KB a frame, each written
// by the recorder's writer thread.
class CRecordingCopy {
public:
    CRecordingCopy()
        : layout(corvane_bench::TempPath(L"corvane_unload.lpx"))
        , show(corvane_bench::TempPath(L"corvane_unload.arm"))
        , copy(corvane_bench::TempPath(L"CorvaneUnload.dll"))
        , pixels(std::size_t(1088) * 20 * 4 + 4, 9)
    {
        m_ready = corvane_bench::WriteGridLayout(layout, { 8, 16, 170, 1088, 20 });
        wchar_t original[MAX_PATH] = {};
        m_ready = m_ready && GetModuleFileNameW(GetModuleHandleW(L"Corvane.dll"), original, MAX_PATH) > 0
            && CopyFileW(original, copy.c_str(), FALSE);
    }
    ~CRecordingCopy()
    {
        DeleteFileW(copy.c_str());
        DeleteFileW(layout.c_str());
    }
    CRecordingCopy(const CRecordingCopy&) = delete;
    CRecordingCopy& operator=(const CRecordingCopy&) = delete;
    bool Ready() const { return m_ready; }

    // Loads the copy and records `frames` frames into the open show file.
    HMODULE LoadAndRecord(int frames)
    {
        HMODULE dll = LoadLibraryW(copy.c_str());
        EXPECT_NE(dll, nullptr);
        if (dll == nullptr)
            return nullptr;
        auto screens = BindExport<decltype(&LEDSetScreenNum)>(dll, "LEDSetScreenNum");
        auto setLayout = BindExport<decltype(&LEDSetLayout)>(dll, "LEDSetLayout");
        auto group = BindExport<decltype(&LEDSetGroup)>(dll, "LEDSetGroup");
        auto init = BindExport<decltype(&LEDRecordingInit)>(dll, "LEDRecordingInit");
        auto frame = BindExport<decltype(&LEDRecordingFrame)>(dll, "LEDRecordingFrame");
        EXPECT_TRUE(screens && setLayout && group && init && frame);
        if (!(screens && setLayout && group && init && frame))
            return dll;
        EXPECT_EQ(screens(1), 1);
        EXPECT_EQ(setLayout(1, layout.c_str()), 0);
        EXPECT_EQ(group(1, 1, 1, 0, 8), 0);
        EXPECT_EQ(init(1, show.c_str(), 25), 0);
        double size = 0;
        for (int i = 0; i < frames; ++i)
            EXPECT_EQ(frame(pixels.data(), 1, &size), 0);
        // The header blocks (2 MiB) and the frames.
        EXPECT_DOUBLE_EQ(size, (2097152.0 + frames * (48 * 1536.0 + 512)) / 1048576.0);
        return dll;
    }
    bool Loaded() const { return GetModuleHandleW(copy.c_str()) != nullptr; }
    // Waits (within a minute) until the copy is gone from the process.
    bool WaitUntilUnloaded() const
    {
        for (int i = 0; i < 6000 && Loaded(); ++i)
            Sleep(10);
        return !Loaded();
    }
    // The recording's file as it is being written.
    bool RecordingFileExists() const
    {
        return GetFileAttributesW(AfxReplacementTempPath(show.c_str())) != INVALID_FILE_ATTRIBUTES;
    }
    bool ShowFileExists() const { return GetFileAttributesW(show.c_str()) != INVALID_FILE_ATTRIBUTES; }

    const std::wstring layout;
    const std::wstring show;
    const std::wstring copy;
    std::vector<unsigned char> pixels;

private:
    bool m_ready = false;
};

// The recorder's writer thread holds the library from its start: a copy
// freed while the thread is at work stays loaded, its recording open and its
// file still being written, until the thread has left it (held here on its
// way out); the unload that follows drops the recording and leaves no show
// file.
TEST(CorvaneDll, AFreedLibraryStaysUntilItsRecordingThreadHasLeft)
{
    CRecordingCopy recording;
    ASSERT_TRUE(recording.Ready());
    CWriterEndHold hold;
    ASSERT_TRUE(hold.Held());
    HMODULE dll = recording.LoadAndRecord(3);
    ASSERT_NE(dll, nullptr);
    EXPECT_TRUE(FreeLibrary(dll));
    EXPECT_EQ(GetModuleHandleW(recording.copy.c_str()), dll);
    EXPECT_TRUE(recording.RecordingFileExists());
    EXPECT_FALSE(recording.ShowFileExists());

    hold.Release();
    ASSERT_TRUE(recording.WaitUntilUnloaded());
    EXPECT_FALSE(recording.RecordingFileExists());
    EXPECT_FALSE(recording.ShowFileExists());
}

// A copy of the library, freed while its recording is open with a frame of
// 74 KB still being written by the recorder's thread, many times over on a
// machine kept busy: the library stays while the thread runs (held on its
// way out here), the thread never runs the library's code once it is gone
// (else the process ends here), the library goes once the thread has left
// it, and the show file's temporary goes with the library each time.
TEST(CorvaneDll, AnOpenRecordingDoesNotHoldUpTheUnload)
{
    CRecordingCopy recording;
    ASSERT_TRUE(recording.Ready());
    CWriterEndHold hold;
    ASSERT_TRUE(hold.Held());
    const int threadsBefore = ThreadsOfThisProcess();
    auto busy = std::make_unique<CBusyProcessors>();
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        hold.Hold();
        // Rounds end at each point of the hand-over: a write in flight or
        // just done.
        HMODULE dll = recording.LoadAndRecord(2 + round % 3);
        ASSERT_NE(dll, nullptr);
        EXPECT_TRUE(FreeLibrary(dll));
        EXPECT_EQ(GetModuleHandleW(recording.copy.c_str()), dll);
        hold.Release();
        ASSERT_TRUE(recording.WaitUntilUnloaded());
        EXPECT_FALSE(recording.RecordingFileExists());
        EXPECT_FALSE(recording.ShowFileExists());
    }
    busy.reset();
    // Every recorder's thread ended after its unload (a thread's end takes
    // a moment on a busy machine: waited for, within a minute). The system
    // may keep a worker thread or two of its own after the first load; a
    // recorder's thread left behind would add one for every round.
    int threadsAfter = ThreadsOfThisProcess();
    for (int i = 0; i < 6000 && threadsAfter > threadsBefore + 2; ++i) {
        Sleep(10);
        threadsAfter = ThreadsOfThisProcess();
    }
    EXPECT_LE(threadsAfter, threadsBefore + 2);
}

} // namespace
