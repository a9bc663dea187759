// Modules and function names of code addresses. The names come from the COFF
// symbol table that the GNU linker leaves in each module file (the debug
// build's DWARF is more than the report needs), read once per module.
#include "code_address.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace lstest {

namespace {

// A symbol table larger than this is no table of ours.
constexpr DWORD kMaxSymbols = 16u << 20;
constexpr DWORD kMaxStrings = 512u << 20;

// The symbol table of the module last asked about: the report asks about a
// few addresses, mostly of one module. Only the reporting thread uses it.
struct SymbolTable {
    HMODULE module = nullptr;
    BYTE* memory = nullptr;
    DWORD count = 0; // IMAGE_SYMBOL records at memory
    const char* strings = nullptr; // the string table, its size first
    DWORD stringsSize = 0;
};
SymbolTable g_table;

const IMAGE_NT_HEADERS* HeadersOf(HMODULE module)
{
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE)
        return nullptr;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return nt->Signature == IMAGE_NT_SIGNATURE ? nt : nullptr;
}

bool ReadAt(HANDLE file, ULONGLONG offset, void* to, DWORD size)
{
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(file, at, nullptr, FILE_BEGIN))
        return false;
    auto* into = static_cast<BYTE*>(to);
    while (size > 0) {
        DWORD read = 0;
        if (!::ReadFile(file, into, size, &read, nullptr) || read == 0)
            return false;
        into += read;
        size -= read;
    }
    return true;
}

// Reads the module file's symbol and string tables into g_table.
bool LoadSymbols(HMODULE module)
{
    if (g_table.module == module)
        return g_table.memory != nullptr;
    if (g_table.memory != nullptr)
        ::VirtualFree(g_table.memory, 0, MEM_RELEASE);
    g_table = SymbolTable {};
    g_table.module = module;

    const IMAGE_NT_HEADERS* nt = HeadersOf(module);
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
    if (nt == nullptr || length == 0 || length >= MAX_PATH)
        return false;
    const ULONGLONG at = nt->FileHeader.PointerToSymbolTable;
    const DWORD count = nt->FileHeader.NumberOfSymbols;
    if (at == 0 || count == 0 || count > kMaxSymbols)
        return false;
    HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const DWORD symbolBytes = count * IMAGE_SIZEOF_SYMBOL;
    LARGE_INTEGER fileSize {};
    DWORD stringsSize = 0;
    bool ok = ::GetFileSizeEx(file, &fileSize) && at + symbolBytes + 4 <= static_cast<ULONGLONG>(fileSize.QuadPart)
        && ReadAt(file, at + symbolBytes, &stringsSize, 4) && stringsSize >= 4 && stringsSize <= kMaxStrings
        && at + symbolBytes + stringsSize <= static_cast<ULONGLONG>(fileSize.QuadPart);
    BYTE* memory = nullptr;
    if (ok) {
        // The tables end with a zero byte, so that no name runs past them.
        memory = static_cast<BYTE*>(
            ::VirtualAlloc(nullptr, SIZE_T(symbolBytes) + stringsSize + 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        ok = memory != nullptr && ReadAt(file, at, memory, symbolBytes + stringsSize);
    }
    ::CloseHandle(file);
    if (!ok) {
        if (memory != nullptr)
            ::VirtualFree(memory, 0, MEM_RELEASE);
        return false;
    }
    g_table.memory = memory;
    g_table.count = count;
    g_table.strings = reinterpret_cast<const char*>(memory + symbolBytes);
    g_table.stringsSize = stringsSize;
    return true;
}

// The symbol's name: up to 8 characters in the record, or a string of the
// string table.
void SymbolName(const IMAGE_SYMBOL& symbol, char* name, std::size_t size)
{
    if (symbol.N.Name.Short != 0) {
        const std::size_t length = strnlen(reinterpret_cast<const char*>(symbol.N.ShortName), 8);
        std::snprintf(name, size, "%.*s", static_cast<int>(length), reinterpret_cast<const char*>(symbol.N.ShortName));
    } else if (symbol.N.Name.Long >= 4 && symbol.N.Name.Long < g_table.stringsSize) {
        std::snprintf(name, size, "%s", g_table.strings + symbol.N.Name.Long);
    } else {
        name[0] = '\0';
    }
}

// The function of the module's symbol table that starts closest below rva.
bool FunctionAt(HMODULE module, ULONG_PTR rva, char* name, std::size_t size, ULONG_PTR& offset)
{
    if (!LoadSymbols(module))
        return false;
    const IMAGE_NT_HEADERS* nt = HeadersOf(module);
    const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(nt);
    const int sectionCount = nt->FileHeader.NumberOfSections;
    const IMAGE_SYMBOL* best = nullptr;
    ULONG_PTR bestStart = 0;
    for (DWORD i = 0; i < g_table.count; ++i) {
        const auto* symbol = reinterpret_cast<const IMAGE_SYMBOL*>(g_table.memory + i * IMAGE_SIZEOF_SYMBOL);
        if (ISFCN(symbol->Type) && symbol->SectionNumber > 0 && symbol->SectionNumber <= sectionCount) {
            const ULONG_PTR start = ULONG_PTR(sections[symbol->SectionNumber - 1].VirtualAddress) + symbol->Value;
            if (start <= rva && (best == nullptr || start > bestStart)) {
                best = symbol;
                bestStart = start;
            }
        }
        i += symbol->NumberOfAuxSymbols;
    }
    if (best == nullptr)
        return false;
    char raw[1024];
    SymbolName(*best, raw, sizeof raw);
    // 32-bit names carry the C decoration's underscore before the C++ one,
    // and a __stdcall function's argument size after it.
    char* mangled = raw;
    if (sizeof(void*) == 4 && mangled[0] == '_')
        ++mangled;
    if (char* at = std::strrchr(mangled, '@'); sizeof(void*) == 4 && at != nullptr && at != mangled
        && std::strspn(at + 1, "0123456789") == std::strlen(at + 1) && at[1] != '\0')
        *at = '\0';
    int status = -1;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::snprintf(name, size, "%s", status == 0 && demangled != nullptr ? demangled : mangled);
    std::free(demangled);
    offset = rva - bestStart;
    return name[0] != '\0';
}

} // namespace

HMODULE ModuleOf(const void* address)
{
    MEMORY_BASIC_INFORMATION info {};
    if (::VirtualQuery(address, &info, sizeof info) == 0 || info.State != MEM_COMMIT || info.Type != MEM_IMAGE)
        return nullptr;
    return static_cast<HMODULE>(info.AllocationBase);
}

bool IsSystemModule(HMODULE module)
{
    wchar_t windows[MAX_PATH];
    wchar_t path[MAX_PATH];
    const UINT windowsLength = ::GetWindowsDirectoryW(windows, MAX_PATH);
    const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
    if (windowsLength == 0 || windowsLength >= MAX_PATH || length == 0 || length >= MAX_PATH)
        return false;
    return length > windowsLength && _wcsnicmp(path, windows, windowsLength) == 0 && path[windowsLength] == L'\\';
}

void DescribeCodeAddress(const void* address, char* text, std::size_t size)
{
    HMODULE module = ModuleOf(address);
    char path[MAX_PATH] = "";
    const DWORD length = module != nullptr ? ::GetModuleFileNameA(module, path, MAX_PATH) : 0;
    if (length == 0 || length >= MAX_PATH) {
        std::snprintf(text, size, "0x%p", address);
        return;
    }
    const char* file = std::strrchr(path, '\\');
    file = file != nullptr ? file + 1 : path;
    const ULONG_PTR rva = reinterpret_cast<ULONG_PTR>(address) - reinterpret_cast<ULONG_PTR>(module);
    char function[512];
    ULONG_PTR offset = 0;
    if (!IsSystemModule(module) && FunctionAt(module, rva, function, sizeof function, offset))
        std::snprintf(text, size, "%s+0x%lx %s+0x%lx", file, static_cast<unsigned long>(rva), function,
            static_cast<unsigned long>(offset));
    else
        std::snprintf(text, size, "%s+0x%lx", file, static_cast<unsigned long>(rva));
}

} // namespace lstest
