// A test program that crashes in each way a test program of the suite can:
// the debug build's trap in a timer procedure, in a window procedure reached
// through DispatchMessage, SendMessage or a dialog's modal loop, in a hook and
// in a worker thread, an access violation of its own code, an exception that
// nothing handles and a crash before the tests start. The crash checks
// (CMakeLists.txt beside this file) run one case each and pass only when the
// run failed with the crash guard's report. Without the guard, Wine lets the
// timer's and the hook's crash pass, and the others end through its crash
// debugger, whose end reads as a success.
#include "fw_testing.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <thread>

namespace {

// The check of a crash before the tests sets this.
const bool g_crashAtStart = [] {
    if (::GetEnvironmentVariableW(L"CRASH_FIXTURE_AT_START", nullptr, 0) != 0)
        __builtin_trap();
    return false;
}();

bool g_reached = false;

void Trap()
{
    __builtin_trap();
}

void WriteThroughNull()
{
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

// An address that no module maps: the write is the processor's access
// violation in the fixture's own code (a write through null is trapped
// first by the debug build's checks).
void WriteToUnmappedAddress()
{
    volatile ULONG_PTR address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
}

// What a crashed test must never reach.
void WentOn()
{
    std::printf("went on after the crash\n");
    std::fflush(stdout);
}

LRESULT CALLBACK TrapOnAppMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP) {
        g_reached = true;
        Trap();
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

HWND MakeWindow()
{
    static const ATOM registered = [] {
        WNDCLASSW windowClass {};
        windowClass.lpfnWndProc = &TrapOnAppMessage;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"CrashFixture";
        return ::RegisterClassW(&windowClass);
    }();
    EXPECT_NE(registered, 0);
    return ::CreateWindowW(L"CrashFixture", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

void CALLBACK TrapOnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    g_reached = true;
    Trap();
}

void CALLBACK WriteOnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    g_reached = true;
    WriteToUnmappedAddress();
}

LRESULT CALLBACK TrapOnWindowCreation(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        g_reached = true;
        Trap();
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

INT_PTR CALLBACK TrapOnDialogTimer(HWND hDlg, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        ::SetTimer(hDlg, 1, 10, nullptr);
        return TRUE;
    }
    if (message == WM_TIMER) {
        g_reached = true;
        Trap();
    }
    return FALSE;
}

void RaiseNobodyHandles()
{
    ::RaiseException(0xE0424242, 0, 0, nullptr);
}

TEST(Crash, TrapInTimerProcedure)
{
    HWND window = MakeWindow();
    ::SetTimer(window, 1, 10, &TrapOnTimer);
    fwtest::PumpUntil([] { return g_reached; }, 5000);
    WentOn();
}

TEST(Crash, AccessViolationInTimerProcedure)
{
    HWND window = MakeWindow();
    ::SetTimer(window, 1, 10, &WriteOnTimer);
    fwtest::PumpUntil([] { return g_reached; }, 5000);
    WentOn();
}

TEST(Crash, TrapInWindowProcedureThroughDispatchMessage)
{
    HWND window = MakeWindow();
    ::PostMessageW(window, WM_APP, 0, 0);
    fwtest::PumpUntil([] { return g_reached; }, 5000);
    WentOn();
}

TEST(Crash, TrapInWindowProcedureThroughSendMessage)
{
    HWND window = MakeWindow();
    ::SendMessageW(window, WM_APP, 0, 0);
    WentOn();
}

TEST(Crash, TrapInWindowProcedureOfAModalLoop)
{
    struct {
        DLGTEMPLATE dialog;
        WORD menu, windowClass, title;
    } resource {};
    resource.dialog.style = WS_POPUP;
    resource.dialog.cx = 50;
    resource.dialog.cy = 50;
    ::DialogBoxIndirectParamW(nullptr, &resource.dialog, nullptr, &TrapOnDialogTimer, 0);
    WentOn();
}

TEST(Crash, TrapInHookProcedure)
{
    HHOOK hook = ::SetWindowsHookExW(WH_CBT, &TrapOnWindowCreation, nullptr, ::GetCurrentThreadId());
    HWND window = MakeWindow();
    ::UnhookWindowsHookEx(hook);
    ::DestroyWindow(window);
    WentOn();
}

TEST(Crash, TrapInWorkerThread)
{
    std::thread worker(&Trap);
    worker.join();
    WentOn();
}

TEST(Crash, WriteThroughNull)
{
    WriteThroughNull();
    WentOn();
}

TEST(Crash, AccessViolation)
{
    WriteToUnmappedAddress();
    WentOn();
}

TEST(Crash, ExceptionThatNothingHandles)
{
    RaiseNobodyHandles();
    WentOn();
}

TEST(Crash, BeforeTheTests)
{
    EXPECT_FALSE(g_crashAtStart);
    WentOn();
}

} // namespace
