// Corvane.dll as programs see it: it loads, its exports have their plain
// names, the import library binds them, and the recording and DMX ends
// answer "wrong state" when nothing was started; screens without a sender
// stay off the network; a recording left open does not hold up the unload.
#include "BenchLayout.h"
#include "Corvane.h"
#include "dll_export.h"

#include <gtest/gtest.h>

#include <string>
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
        "LEDRecordingStop", "LEDPlayInit", "LEDPlayFrame", "LEDPlayFrameDC", "LEDPlayFrameSynchro", "LEDPlayStop",
        "LEDDMXInitDataSend", "LEDDMXDataSend", "LEDDMXEndDataSend" };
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

// A copy of the library, unloaded while its recording is open with a frame
// of 590 KB still being written by the recorder's thread: the unload waits
// for the write but not for the thread's end (which needs the loader lock
// the unload holds), and the show file's temporary goes with it.
TEST(CorvaneDll, AnOpenRecordingDoesNotHoldUpTheUnload)
{
    const std::wstring layout = corvane_bench::TempPath(L"corvane_unload.lpx");
    const std::wstring show = corvane_bench::TempPath(L"corvane_unload.arm");
    const std::wstring copy = corvane_bench::TempPath(L"CorvaneUnload.dll");
    ASSERT_TRUE(corvane_bench::WriteGridLayout(layout, { 64, 16, 170, 1088, 160 }));
    wchar_t original[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(GetModuleHandleW(L"Corvane.dll"), original, MAX_PATH), 0u);
    ASSERT_TRUE(CopyFileW(original, copy.c_str(), FALSE));
    HMODULE dll = LoadLibraryW(copy.c_str());
    ASSERT_NE(dll, nullptr);
    auto screens = BindExport<decltype(&LEDSetScreenNum)>(dll, "LEDSetScreenNum");
    auto setLayout = BindExport<decltype(&LEDSetLayout)>(dll, "LEDSetLayout");
    auto group = BindExport<decltype(&LEDSetGroup)>(dll, "LEDSetGroup");
    auto init = BindExport<decltype(&LEDRecordingInit)>(dll, "LEDRecordingInit");
    auto frame = BindExport<decltype(&LEDRecordingFrame)>(dll, "LEDRecordingFrame");
    ASSERT_TRUE(screens && setLayout && group && init && frame);
    EXPECT_EQ(screens(1), 1);
    EXPECT_EQ(setLayout(1, layout.c_str()), 0);
    EXPECT_EQ(group(1, 1, 1, 0, 8), 0);
    EXPECT_EQ(init(1, show.c_str(), 25), 0);
    std::vector<unsigned char> pixels(std::size_t(1088) * 160 * 4 + 4, 9);
    double size = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frame(pixels.data(), 1, &size), 0);
    EXPECT_GT(size, 3 * 0.5);
    EXPECT_TRUE(FreeLibrary(dll));
    EXPECT_EQ(GetModuleHandleW(copy.c_str()), nullptr);
    EXPECT_EQ(GetFileAttributesW(show.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileW(copy.c_str());
    DeleteFileW(layout.c_str());
}

} // namespace
