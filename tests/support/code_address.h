// Where an address of code lies, for the crash guard (crash_guard.h): its
// module, whether that module is the system's, and the function that the
// module file's symbol table names there.
#pragma once

#include <windows.h>

#include <cstddef>

namespace lstest {

// The module (loaded image) that holds address, or null when no module does.
HMODULE ModuleOf(const void* address);

// Whether module was loaded from the Windows folder (the system's DLLs, the
// C runtime among them); the suite's own programs and DLLs are not.
bool IsSystemModule(HMODULE module);

// "<module>+0x<offset>" and, where the module file's symbol table names it,
// " <function>+0x<offset>", or "0x<address>" outside any module. The text is
// cut to size.
void DescribeCodeAddress(const void* address, char* text, std::size_t size);

} // namespace lstest
