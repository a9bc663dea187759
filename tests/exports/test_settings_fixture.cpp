// A DLL that reads two settings from the environment, one by a narrow and
// one by a wide name: the test settings check must find both.
#include <windows.h>

extern "C" __declspec(dllexport) DWORD __stdcall ReadSettings()
{
    char narrow[8] = {};
    wchar_t wide[8] = {};
    return GetEnvironmentVariableA("LEDSUITE_FIXTURE_NARROW", narrow, 8)
        + GetEnvironmentVariableW(L"LEDSUITE_FIXTURE_WIDE", wide, 8);
}
