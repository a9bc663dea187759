// Entry point of Corvane.dll: the framework starts and ends the library's
// application object.
#include "CorvaneApp.h"
#include "FrameWriter.h"

namespace {
CCorvaneApp theApp(L"Corvane");
}

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID)
{
    // The static recording session ends after this, under the loader lock.
    // A writer thread holds the library while it runs: by now it has left,
    // or it ended with the process.
    if (reason == DLL_PROCESS_DETACH)
        CFrameWriter::LibraryUnloading();
    return AfxDllMain(hInstance, reason);
}
