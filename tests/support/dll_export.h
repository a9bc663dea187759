// A function a test looks up by name in a library it loaded itself (a copy
// it can unload), as the given function pointer type; nullptr when absent.
#pragma once

#include <windows.h>

template <typename Fn> Fn BindExport(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
