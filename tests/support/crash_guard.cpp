// The crash guard (see crash_guard.h): a vectored handler sees every
// exception where it is raised, before any handler of the code that raised it
// (and before the system's dispatch of a timer procedure or hook can swallow
// it); the top-level filter sees those that no handler took. Either ends the
// process itself, which keeps the exit status.
#include "crash_guard.h"

#include "code_address.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace lstest {

namespace {

struct ExceptionName {
    DWORD code;
    const char* name;
};

// Raised by no code on purpose: fatal wherever they are raised. The debug
// build's trap for undefined behaviour and for libstdc++'s checks is ud2,
// an illegal instruction.
constexpr ExceptionName kNeverLegitimate[] = {
    { EXCEPTION_ILLEGAL_INSTRUCTION, "illegal instruction" },
    { EXCEPTION_PRIV_INSTRUCTION, "privileged instruction" },
    { EXCEPTION_INT_DIVIDE_BY_ZERO, "integer division by zero" },
    { EXCEPTION_INT_OVERFLOW, "integer overflow" },
    { EXCEPTION_STACK_OVERFLOW, "stack overflow" },
    { EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "array bounds exceeded" },
    { EXCEPTION_FLT_DIVIDE_BY_ZERO, "floating-point division by zero" },
    { EXCEPTION_FLT_INVALID_OPERATION, "invalid floating-point operation" },
    { EXCEPTION_FLT_OVERFLOW, "floating-point overflow" },
    { EXCEPTION_FLT_UNDERFLOW, "floating-point underflow" },
    { EXCEPTION_FLT_INEXACT_RESULT, "inexact floating-point result" },
    { EXCEPTION_FLT_DENORMAL_OPERAND, "denormal floating-point operand" },
    { EXCEPTION_FLT_STACK_CHECK, "floating-point stack check" },
    { EXCEPTION_NONCONTINUABLE_EXCEPTION, "continued non-continuable exception" },
    { EXCEPTION_INVALID_DISPOSITION, "invalid exception disposition" },
    { 0xC0000374, "heap corruption" },
    { 0xC0000409, "fast fail (stack buffer overrun)" },
};

// Faults that system code also raises on purpose and handles itself (a
// probed pointer): fatal where our own code raises them.
constexpr ExceptionName kFaultsOfCode[] = {
    { EXCEPTION_ACCESS_VIOLATION, "access violation" },
    { EXCEPTION_IN_PAGE_ERROR, "in-page error" },
    { EXCEPTION_DATATYPE_MISALIGNMENT, "misaligned data access" },
    { EXCEPTION_BREAKPOINT, "breakpoint" },
};

// Others that may reach the top unhandled.
constexpr ExceptionName kOthers[] = {
    { 0x80000100, "call of a system function that Wine does not implement" },
    { 0x20474343, "C++ exception" },
};

template <std::size_t N> const char* Find(const ExceptionName (&names)[N], DWORD code)
{
    for (const ExceptionName& entry : names)
        if (entry.code == code)
            return entry.name;
    return nullptr;
}

const char* NameOf(DWORD code)
{
    const char* name = Find(kNeverLegitimate, code);
    name = name != nullptr ? name : Find(kFaultsOfCode, code);
    name = name != nullptr ? name : Find(kOthers, code);
    return name != nullptr ? name : "exception";
}

std::atomic<CrashContext> g_context { nullptr };
std::atomic<DWORD> g_reporter { 0 };
PVOID g_vectored = nullptr;
DWORD g_mainThread = 0;

void Write(const char* text)
{
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

std::size_t Hex(char* text, std::size_t size, ULONG_PTR value)
{
    const int written = std::snprintf(
        text, size, "0x%0*llx", static_cast<int>(2 * sizeof(void*)), static_cast<unsigned long long>(value));
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

bool Readable(const void* address, std::size_t size)
{
    MEMORY_BASIC_INFORMATION info {};
    if (::VirtualQuery(address, &info, sizeof info) == 0 || info.State != MEM_COMMIT
        || (info.Protect & (PAGE_NOACCESS | PAGE_GUARD)) != 0)
        return false;
    const auto end = reinterpret_cast<ULONG_PTR>(info.BaseAddress) + info.RegionSize;
    return reinterpret_cast<ULONG_PTR>(address) + size <= end;
}

// What the exception record tells beyond the exception's name.
void Detail(const EXCEPTION_RECORD& record, char* text, std::size_t size)
{
    text[0] = '\0';
    if (record.ExceptionCode == EXCEPTION_ILLEGAL_INSTRUCTION) {
        const auto* at = static_cast<const unsigned char*>(record.ExceptionAddress);
        if (Readable(at, 2) && at[0] == 0x0F && at[1] == 0x0B)
            std::snprintf(text, size, ", the debug build's trap (ud2): undefined behaviour or a failed check");
        else
            std::snprintf(text, size,
                ", not at a trap instruction: where 32-bit code is emulated, an access violation shows as one");
    } else if ((record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION || record.ExceptionCode == EXCEPTION_IN_PAGE_ERROR)
        && record.NumberParameters >= 2) {
        const ULONG_PTR kind = record.ExceptionInformation[0];
        const std::size_t used = std::snprintf(text, size, ", %s ",
            kind == 0       ? "reading"
                : kind == 1 ? "writing"
                : kind == 8 ? "executing"
                            : "at");
        if (used < size)
            Hex(text + used, size - used, record.ExceptionInformation[1]);
    }
}

// The end of the stack that holds sp: the stack's pages from sp up are one
// run of committed, writable memory.
ULONG_PTR StackTop(ULONG_PTR sp)
{
    MEMORY_BASIC_INFORMATION info {};
    if (::VirtualQuery(reinterpret_cast<const void*>(sp), &info, sizeof info) == 0 || info.State != MEM_COMMIT)
        return sp;
    return reinterpret_cast<ULONG_PTR>(info.BaseAddress) + info.RegionSize;
}

// The return addresses of the frames that called the faulting code, from
// the fault's context: the frame pointer chain on 32-bit (the debug build
// keeps frame pointers), the unwind tables on 64-bit.
std::size_t CallChain(const CONTEXT& fault, ULONG_PTR* chain, std::size_t max)
{
    std::size_t count = 0;
#if defined(__i386__)
    const ULONG_PTR top = StackTop(fault.Esp);
    ULONG_PTR frame = fault.Ebp;
    while (
        count < max && frame >= fault.Esp && frame % sizeof(ULONG_PTR) == 0 && frame + 2 * sizeof(ULONG_PTR) <= top) {
        const auto* slots = reinterpret_cast<const ULONG_PTR*>(frame);
        if (slots[1] == 0)
            break;
        chain[count++] = slots[1];
        if (slots[0] <= frame)
            break;
        frame = slots[0];
    }
#elif defined(__x86_64__)
    const ULONG_PTR top = StackTop(fault.Rsp);
    CONTEXT context = fault;
    while (count < max) {
        DWORD64 imageBase = 0;
        PRUNTIME_FUNCTION function = ::RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
        if (function == nullptr) {
            // A leaf function: its return address is on top of the stack.
            if (context.Rsp < fault.Rsp || context.Rsp + sizeof(DWORD64) > top)
                break;
            context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
            context.Rsp += sizeof(DWORD64);
        } else {
            PVOID handlerData = nullptr;
            DWORD64 establisher = 0;
            ::RtlVirtualUnwind(
                UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData, &establisher, nullptr);
        }
        if (context.Rip == 0 || context.Rsp > top)
            break;
        chain[count++] = context.Rip;
    }
#endif
    return count;
}

// The report, line by line: the first says what happened before anything
// that could fail on a broken heap (the names of functions).
void Report(const EXCEPTION_POINTERS& fault, bool unhandled)
{
    const EXCEPTION_RECORD& record = *fault.ExceptionRecord;
    char running[512] = "";
    const CrashContext context = g_context.load();
    if (context != nullptr)
        context(running, sizeof running);
    char detail[256];
    Detail(record, detail, sizeof detail);
    char line[2048];
    std::snprintf(line, sizeof line, "\n%s%s%s: %s (0x%08lX)%s\n",
        unhandled ? "Unhandled exception" : "Fatal exception",
        context == nullptr       ? ""
            : running[0] != '\0' ? " in test "
                                 : " outside any test",
        running, NameOf(record.ExceptionCode), static_cast<unsigned long>(record.ExceptionCode), detail);
    Write(line);

    const DWORD thread = ::GetCurrentThreadId();
    char where[1024];
    DescribeCodeAddress(record.ExceptionAddress, where, sizeof where);
    std::snprintf(line, sizeof line, "  at %s, in %s (0x%lx)\n", where,
        thread == g_mainThread ? "the main thread" : "another thread", static_cast<unsigned long>(thread));
    Write(line);
    ULONG_PTR chain[32];
    const std::size_t count = CallChain(*fault.ContextRecord, chain, 32);
    for (std::size_t i = 0; i < count; ++i) {
        // The call lies just before the return address.
        DescribeCodeAddress(reinterpret_cast<const void*>(chain[i] - 1), where, sizeof where);
        std::snprintf(line, sizeof line, "  from %s\n", where);
        Write(line);
    }
    std::snprintf(line, sizeof line, "The process ends here with exit code 0x%08lX.\n",
        static_cast<unsigned long>(record.ExceptionCode));
    Write(line);
}

[[noreturn]] void EndProcess(EXCEPTION_POINTERS* fault, bool unhandled)
{
    const DWORD code = fault->ExceptionRecord->ExceptionCode;
    DWORD reporter = 0;
    if (!g_reporter.compare_exchange_strong(reporter, ::GetCurrentThreadId())) {
        // A fault inside the report ends the process as it is; a fault of
        // another thread waits for the first report, which ends it.
        if (reporter == ::GetCurrentThreadId())
            ::TerminateProcess(::GetCurrentProcess(), code);
        for (;;)
            ::Sleep(INFINITE);
    }
    Report(*fault, unhandled);
    // Not ExitProcess: the libraries' detach code would run on a state the
    // fault may have broken.
    ::TerminateProcess(::GetCurrentProcess(), code);
    for (;;)
        ::Sleep(INFINITE);
}

bool IsFatalWhereRaised(const EXCEPTION_RECORD& record)
{
    if (Find(kNeverLegitimate, record.ExceptionCode) != nullptr)
        return true;
    if (Find(kFaultsOfCode, record.ExceptionCode) == nullptr)
        return false;
    HMODULE module = ModuleOf(record.ExceptionAddress);
    return module == nullptr || !IsSystemModule(module);
}

LONG CALLBACK FirstChance(EXCEPTION_POINTERS* fault)
{
    if (IsFatalWhereRaised(*fault->ExceptionRecord))
        EndProcess(fault, false);
    return EXCEPTION_CONTINUE_SEARCH;
}

LONG WINAPI Unhandled(EXCEPTION_POINTERS* fault)
{
    EndProcess(fault, true);
}

// Before the program's static initialisers: a crash there counts too.
__attribute__((constructor(101))) void InstallFirst()
{
    InstallCrashGuard();
}

} // namespace

void InstallCrashGuard(CrashContext context)
{
    if (context != nullptr)
        g_context.store(context);
    if (g_vectored == nullptr) {
        g_mainThread = ::GetCurrentThreadId();
        g_vectored = ::AddVectoredExceptionHandler(1, &FirstChance);
    }
    // Each time: the C runtime's start-up sets a filter of its own.
    ::SetUnhandledExceptionFilter(&Unhandled);
}

} // namespace lstest
