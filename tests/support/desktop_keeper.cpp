// Keeps the desktop of a test session in use while the tests run: Wine ends
// a desktop's process (explorer) soon after its last program has gone, and
// the one the next program starts inherits that program's output pipe.
// The sandbox starts one keeper per session and ends it with the session.
// desktop_keeper.exe [ready-file]: the file is made once the desktop is up,
// so that the sandbox starts no test before (a slow, emulated start could
// otherwise let the first test with a window start the desktop itself).
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    ::GetDesktopWindow();
    if (argc > 1) {
        HANDLE ready = ::CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (ready != INVALID_HANDLE_VALUE)
            ::CloseHandle(ready);
    }
    for (;;)
        ::Sleep(INFINITE);
}
