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
//   A line "close" on standard input (the run command, interrupted) closes
//   the program as its user would: each of its main windows gets WM_CLOSE
//   once, as from its close button, so that it asks about unsaved work on its
//   screen. A window that a dialog of the program disables gets it when the
//   dialog is gone, and one that appears later (the main window after a
//   first dialog) gets it too.
//   With LEDSUITE_RUN_TRACE set, the keeper says on standard error what it
//   was asked and which windows it asked (the run command's check keeps that
//   when it fails).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCannotStart = 255;

bool Tracing()
{
    static const bool tracing = ::GetEnvironmentVariableW(L"LEDSUITE_RUN_TRACE", nullptr, 0) > 0;
    return tracing;
}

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

// Reads the run command's lines from standard input; "close" sets the event.
// The handle is read here alone: the keeper's children get NUL instead.
struct CommandReader {
    HANDLE input = nullptr;
    HANDLE close = nullptr;
};

DWORD WINAPI ReadCommands(void* parameter)
{
    const auto* reader = static_cast<const CommandReader*>(parameter);
    std::string line;
    char buffer[64];
    DWORD read = 0;
    while (::ReadFile(reader->input, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        for (DWORD i = 0; i < read; ++i) {
            if (buffer[i] != '\n') {
                if (line.size() < 64)
                    line += buffer[i];
                continue;
            }
            if (Tracing())
                std::fprintf(stderr, "run_keeper: read \"%s\"\n", line.c_str());
            if (line == "close")
                ::SetEvent(reader->close);
            line.clear();
        }
    }
    return 0;
}

// The program's windows that its close button would close: visible, enabled
// (no dialog of its own in front) top-level windows that no other window owns.
struct CloseRound {
    DWORD process = 0;
    std::vector<HWND>* asked = nullptr;
    bool listing = false;
};

BOOL CALLBACK AskToClose(HWND window, LPARAM parameter)
{
    auto* round = reinterpret_cast<CloseRound*>(parameter);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process != round->process)
        return TRUE;
    const bool asked = std::find(round->asked->begin(), round->asked->end(), window) != round->asked->end();
    if (round->listing) {
        wchar_t title[64] = L"";
        ::GetWindowTextW(window, title, 64);
        std::fprintf(stderr, "run_keeper: window %p \"%ls\" visible %d enabled %d owner %p asked %d\n",
            static_cast<void*>(window), title, ::IsWindowVisible(window) ? 1 : 0, ::IsWindowEnabled(window) ? 1 : 0,
            static_cast<void*>(::GetWindow(window, GW_OWNER)), asked ? 1 : 0);
    }
    if (!::IsWindowVisible(window) || !::IsWindowEnabled(window) || ::GetWindow(window, GW_OWNER) != nullptr || asked)
        return TRUE;
    round->asked->push_back(window);
    const BOOL posted = ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (Tracing())
        std::fprintf(
            stderr, "run_keeper: WM_CLOSE to %p: %s\n", static_cast<void*>(window), posted ? "posted" : "not posted");
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        std::fputs("usage: run_keeper.exe <desktop> <width>x<height> <program> [arguments...]\n", stderr);
        return kCannotStart;
    }
    // The commands come on standard input; the desktop's process and the
    // program get NUL in its place (they inherit the keeper's).
    CommandReader reader;
    reader.input = ::GetStdHandle(STD_INPUT_HANDLE);
    Handle closeRequested(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    reader.close = closeRequested.get();
    const HANDLE nul
        = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (!closeRequested || nul == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "run_keeper: cannot prepare its input (error %lu)\n", ::GetLastError());
        return kCannotStart;
    }
    Handle nulHolder(nul);
    ::SetStdHandle(STD_INPUT_HANDLE, nul);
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
    if (reader.input != nullptr && reader.input != INVALID_HANDLE_VALUE) {
        Handle commands(::CreateThread(nullptr, 0, ReadCommands, &reader, 0, nullptr));
        if (!commands)
            std::fprintf(stderr, "run_keeper: cannot read its input (error %lu)\n", ::GetLastError());
    }
    const HANDLE waits[] = { process.get(), closeRequested.get() };
    if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        // Asked to close: each main window once, also those that appear or
        // become enabled later, until the program has ended.
        std::vector<HWND> asked;
        CloseRound round { started.dwProcessId, &asked };
        int rounds = 0;
        do {
            // (traced: the program's windows listed now and then)
            round.listing = Tracing() && rounds++ % 40 == 0;
            ::EnumWindows(AskToClose, reinterpret_cast<LPARAM>(&round));
        } while (::WaitForSingleObject(process.get(), 250) == WAIT_TIMEOUT);
    }
    DWORD status = 0;
    ::GetExitCodeProcess(process.get(), &status);
    // What the program started on its way ends with it.
    ::TerminateJobObject(job.get(), status);
    return static_cast<int>(status);
}
