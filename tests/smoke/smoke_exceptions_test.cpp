// Exceptions that code raises and handles itself are no crash: the crash
// guard of every test program (tests/support/crash_guard.h) lets them pass,
// where it raised, and in a callback the system dispatches.
#include "fw_testing.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

int g_caught = 0;

void ThrowFromDeepDown(int depth)
{
    if (depth == 0)
        throw std::runtime_error("handled");
    ThrowFromDeepDown(depth - 1);
}

void CALLBACK DebugStringAndThrowOnTimer(HWND hWnd, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(hWnd, id);
    ::OutputDebugStringW(L"a debug string from a timer procedure");
    try {
        ThrowFromDeepDown(3);
    } catch (const std::runtime_error&) {
        ++g_caught;
    }
}

// Wine raises the debug string as an exception and handles it itself.
TEST(SmokeExceptions, ADebugStringIsNoCrash)
{
    ::OutputDebugStringA("a debug string");
    ::OutputDebugStringW(L"a wide debug string");
    SUCCEED();
}

// The 64-bit build throws a C++ exception through the system's exception
// dispatch.
TEST(SmokeExceptions, ACaughtCppExceptionIsNoCrash)
{
    EXPECT_THROW(ThrowFromDeepDown(5), std::runtime_error);
}

TEST(SmokeExceptions, HandledExceptionsInATimerProcedureAreNoCrash)
{
    g_caught = 0;
    HWND window = ::CreateWindowW(L"STATIC", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ::SetTimer(window, 1, 10, &DebugStringAndThrowOnTimer);
    fwtest::PumpUntil([] { return g_caught != 0; }, 5000);
    ::DestroyWindow(window);
    EXPECT_EQ(g_caught, 1);
}

// System code probes a pointer through an access violation it handles:
// that is no fault of the test.
TEST(SmokeExceptions, APointerThatTheSystemProbesIsNoCrash)
{
    const char* run32 = std::getenv("LEDSUITE_RUN32");
    if (sizeof(void*) == 4 && run32 != nullptr && std::strcmp(run32, "emulated") == 0)
        GTEST_SKIP() << "where 32-bit code is emulated, an access violation arrives as an illegal instruction, "
                        "which the system's probe does not catch";
    const auto* nowhere = reinterpret_cast<const wchar_t*>(static_cast<ULONG_PTR>(16));
    EXPECT_TRUE(::IsBadReadPtr(nowhere, 4));
    EXPECT_EQ(::lstrlenW(nowhere), 0);
}

} // namespace
