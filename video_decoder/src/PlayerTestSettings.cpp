// Test settings of the player (see PlayerTestSettings.h). Read at each use,
// so that a test can change them while a video plays.
#include "PlayerTestSettings.h"

#include <windows.h>

#include <cwchar>

namespace {

#ifdef LEDSUITE_TEST_SETTINGS
// A whole number of milliseconds up to `most`, or -1 for none.
int SettingMs(const wchar_t* name, long most = 60000)
{
    wchar_t text[16] = {};
    const DWORD length = GetEnvironmentVariableW(name, text, 16);
    if (length == 0 || length >= 16)
        return -1;
    wchar_t* end = nullptr;
    const long value = std::wcstol(text, &end, 10);
    return end != text && *end == L'\0' && value >= 0 && value <= most ? static_cast<int>(value) : -1;
}
#endif

} // namespace

int PictureWaitMs(int shipped)
{
#ifdef LEDSUITE_TEST_SETTINGS
    const int set = SettingMs(L"LEDSUITE_REELCORE_PICTURE_WAIT_MS");
    if (set >= 0)
        return set;
#endif
    return shipped;
}

int DecodeDelayMs()
{
#ifdef LEDSUITE_TEST_SETTINGS
    const int set = SettingMs(L"LEDSUITE_REELCORE_DECODE_DELAY_MS");
    if (set >= 0)
        return set;
#endif
    return 0;
}

int ScanDelayMs()
{
#ifdef LEDSUITE_TEST_SETTINGS
    const int set = SettingMs(L"LEDSUITE_REELCORE_SCAN_DELAY_MS");
    if (set >= 0)
        return set;
#endif
    return 0;
}

int HoldReadMs()
{
#ifdef LEDSUITE_TEST_SETTINGS
    const int set = SettingMs(L"LEDSUITE_REELCORE_HOLD_READ_MS", 600000);
    if (set >= 0)
        return set;
#endif
    return 0;
}

int EndDelayMs()
{
#ifdef LEDSUITE_TEST_SETTINGS
    const int set = SettingMs(L"LEDSUITE_REELCORE_END_DELAY_MS");
    if (set >= 0)
        return set;
#endif
    return 0;
}
