// Entry point of Corvane.dll: the framework starts and ends the library's
// application object.
#include "CorvaneApp.h"
#include "FrameWriter.h"

namespace {
CCorvaneApp theApp(L"Corvane");
}

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID reserved)
{
    // The static recording session ends after this, under the loader lock;
    // when the process ends, its writer thread is gone already.
    if (reason == DLL_PROCESS_DETACH)
        CFrameWriter::LibraryUnloading(reserved != nullptr);
    return AfxDllMain(hInstance, reason);
}
