// Starts one program for the run command (tools/run-session.sh) and ends,
// when that program has ended, whatever it started on its way (a folder
// window that an export opened, an editor it launched), and nothing else:
// the run commands of a machine share one Wine server and one desktop, and
// another run command's program, the desktop itself and Wine's own processes
// must stay. The program and everything it starts belong to a job that is
// ended with the program, or, should the keeper itself be killed (its run
// command interrupted), as soon as the Wine server closes the keeper's
// handles.
//
// run_keeper.exe <desktop> <width>x<height> <program> [arguments...]
//   The program runs on the named desktop, which is made (at that size) if
//   it does not exist yet. Returns the program's exit status, or 255 with a
//   line on standard error when it could not be started.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>

namespace {

constexpr int kCannotStart = 255;

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// One argument as the Windows command line carries it, so that the program
// reads back exactly what the keeper was handed.
void AppendArgument(std::wstring& line, const std::wstring& argument)
{
    if (!line.empty())
        line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count double only in front of a quote.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// Makes the desktop current for this thread and brings up its window: the
// desktop's process (explorer) is then the keeper's child, outside the job,
// and stays while any program of any run command uses the desktop.
bool EnterDesktop(const wchar_t* name, const wchar_t* size)
{
    HKEY sizes = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Explorer\\Desktops", 0, nullptr, 0, KEY_SET_VALUE,
            nullptr, &sizes, nullptr)
        == ERROR_SUCCESS) {
        ::RegSetValueExW(sizes, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(size),
            static_cast<DWORD>((std::wcslen(size) + 1) * sizeof(wchar_t)));
        ::RegCloseKey(sizes);
    }
    HDESK desktop = ::CreateDesktopW(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (desktop == nullptr || !::SetThreadDesktop(desktop))
        return false;
    return ::GetDesktopWindow() != nullptr;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        std::fputs("usage: run_keeper.exe <desktop> <width>x<height> <program> [arguments...]\n", stderr);
        return kCannotStart;
    }
    if (!EnterDesktop(argv[1], argv[2])) {
        std::fprintf(stderr, "run_keeper: cannot open the desktop %ls (error %lu)\n", argv[1], ::GetLastError());
        return kCannotStart;
    }
    Handle job(::CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job || !::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        std::fprintf(stderr, "run_keeper: cannot make a job (error %lu)\n", ::GetLastError());
        return kCannotStart;
    }
    std::wstring line;
    for (int i = 3; i < argc; ++i)
        AppendArgument(line, argv[i]);
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.lpDesktop = argv[1];
    PROCESS_INFORMATION started {};
    // Suspended until it belongs to the job, so that nothing it starts can
    // escape it.
    if (!::CreateProcessW(
            nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup, &started)) {
        std::fprintf(stderr, "run_keeper: cannot start %ls (error %lu)\n", argv[3], ::GetLastError());
        return kCannotStart;
    }
    Handle process(started.hProcess);
    Handle thread(started.hThread);
    if (!::AssignProcessToJobObject(job.get(), process.get())) {
        std::fprintf(stderr, "run_keeper: cannot hold %ls in a job (error %lu)\n", argv[3], ::GetLastError());
        ::TerminateProcess(process.get(), kCannotStart);
        return kCannotStart;
    }
    ::ResumeThread(thread.get());
    ::WaitForSingleObject(process.get(), INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.get(), &status);
    // What the program started on its way ends with it.
    ::TerminateJobObject(job.get(), status);
    return static_cast<int>(status);
}
