// The factor the test sandbox sets for every time limit of the tests
// (LEDSUITE_TIME_FACTOR: 4 where 32-bit code runs under the emulator, else
// 1): a bound that a test judges by is scaled by it.
#pragma once

#include <windows.h>

#include <cwchar>

inline DWORD LedSuiteTimeFactor()
{
    static const DWORD factor = [] {
        wchar_t text[16] = {};
        const DWORD n = ::GetEnvironmentVariableW(L"LEDSUITE_TIME_FACTOR", text, 16);
        const long value = (n > 0 && n < 16) ? std::wcstol(text, nullptr, 10) : 1;
        return static_cast<DWORD>(value >= 1 && value <= 50 ? value : 1);
    }();
    return factor;
}
