// Starts one program for the run command (tools/run-session.sh) and ends,
// when that program has ended, whatever it started on its way (a folder
// window that an export opened, an editor it launched), and nothing else:
// the run commands of a machine share one Wine server and one desktop, and
// another run command's program, the desktop itself and Wine's own processes
// must stay. The program and everything it starts belong to a job that is
// ended with the program, or, should the keeper itself be killed (its run
// command killed), as soon as the Wine server closes the keeper's handles.
//
// run_keeper.exe [--wait <seconds>] <desktop> <width>x<height> <program> [arguments...]
//   The program runs on the named desktop, which is made (at that size) if
//   it does not exist yet. Before the program starts, the keeper brings up
//   the desktop's process itself, waiting at most <seconds> (default 600)
//   for it, and checks the desktop as the test sessions' keeper does
//   (desktop_check.h). Returns the program's exit status; 255 with a line on
//   standard error when it could not be started; kDesktopBroken with a
//   report "desktop <step>: <what>" when the desktop failed its check
//   (nothing was started).
//   Standard input carries the run command's interruptions, a line each:
//   "ask INT" (Ctrl+C), "ask TERM", "ask HUP". Each starts a round of close
//   requests to every program of the run, or, while a round asks, a Ctrl+C
//   ends them all without saving (run_rounds.h).
//   Standard output carries the keeper's reports, a line each (the rounds'
//   reports, run_rounds.h, and the desktop's), which the run command words
//   for its terminal.
//   With LEDSUITE_RUN_TRACE set, the keeper says on standard error what it
//   was asked and which windows it asked (the run command's check keeps that
//   when it fails).
#include "desktop_check.h"
#include "run_rounds.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <deque>
#include <memory>
#include <string>

namespace {

constexpr int kCannotStart = 255;
constexpr int kDesktopBroken = 254;

using desktop_check::Handle;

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

// The reports, a line each in UTF-8, on the handle the keeper was started
// with as its standard output (its children get NUL in its place).
class Reports {
public:
    explicit Reports(HANDLE output)
        : m_output(output)
    {
    }
    void operator()(const std::wstring& line) const
    {
        const std::string bytes = desktop_check::Utf8(line) + "\n";
        DWORD written = 0;
        if (m_output != nullptr && m_output != INVALID_HANDLE_VALUE)
            ::WriteFile(m_output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        if (RunTracing())
            std::fprintf(stderr, "run_keeper: report %ls\n", line.c_str());
    }

private:
    HANDLE m_output;
};

// Makes the desktop (at that size, where it is new) current for this thread,
// with its process started and waited for here and the desktop checked.
desktop_check::Outcome EnterDesktop(const wchar_t* name, const wchar_t* size, DWORD seconds, HDESK& desktop)
{
    HKEY sizes = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Explorer\\Desktops", 0, nullptr, 0, KEY_SET_VALUE,
            nullptr, &sizes, nullptr)
        == ERROR_SUCCESS) {
        ::RegSetValueExW(sizes, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(size),
            static_cast<DWORD>((std::wcslen(size) + 1) * sizeof(wchar_t)));
        ::RegCloseKey(sizes);
    }
    desktop = ::CreateDesktopW(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (desktop == nullptr || !::SetThreadDesktop(desktop)) {
        wchar_t what[128];
        std::swprintf(what, 128, L"the desktop %ls could not be opened (error %lu)", name, ::GetLastError());
        return { desktop_check::kDesktopNotServed, what };
    }
    // A desktop that another run command's program uses has its process:
    // the one started here then ends at once, and the check judges the
    // desktop as it is.
    desktop_check::Outcome outcome = desktop_check::StartDesktopProcess(name, seconds, true);
    if (outcome.status != desktop_check::kReady)
        return outcome;
    return desktop_check::CheckDesktop();
}

// The run command's interruptions, read from standard input on a thread of
// their own and handed to the main thread.
class Interruptions {
public:
    explicit Interruptions(HANDLE input)
        : m_input(input)
        , m_arrived(::CreateEventW(nullptr, FALSE, FALSE, nullptr))
    {
        ::InitializeCriticalSection(&m_lock);
    }
    ~Interruptions() { ::DeleteCriticalSection(&m_lock); }
    Interruptions(const Interruptions&) = delete;
    Interruptions& operator=(const Interruptions&) = delete;

    bool Start()
    {
        if (!m_arrived || m_input == nullptr || m_input == INVALID_HANDLE_VALUE)
            return false;
        m_reader.reset(::CreateThread(nullptr, 0, &Read, this, 0, nullptr));
        return m_reader != nullptr;
    }
    HANDLE Arrived() const { return m_arrived.get(); }
    bool Next(std::string& kind)
    {
        ::EnterCriticalSection(&m_lock);
        const bool any = !m_queue.empty();
        if (any) {
            kind = m_queue.front();
            m_queue.pop_front();
        }
        ::LeaveCriticalSection(&m_lock);
        return any;
    }

private:
    static DWORD WINAPI Read(void* parameter)
    {
        auto* self = static_cast<Interruptions*>(parameter);
        std::string line;
        char buffer[64];
        DWORD read = 0;
        while (::ReadFile(self->m_input, buffer, sizeof buffer, &read, nullptr) && read > 0) {
            for (DWORD i = 0; i < read; ++i) {
                if (buffer[i] != '\n') {
                    if (line.size() < 64)
                        line += buffer[i];
                    continue;
                }
                if (RunTracing())
                    std::fprintf(stderr, "run_keeper: read \"%s\"\n", line.c_str());
                if (line.rfind("ask ", 0) == 0) {
                    ::EnterCriticalSection(&self->m_lock);
                    self->m_queue.push_back(line.substr(4));
                    ::LeaveCriticalSection(&self->m_lock);
                    ::SetEvent(self->m_arrived.get());
                }
                line.clear();
            }
        }
        return 0;
    }

    HANDLE m_input;
    Handle m_arrived;
    Handle m_reader;
    CRITICAL_SECTION m_lock;
    std::deque<std::string> m_queue;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    int first = 1;
    DWORD seconds = 600;
    if (argc > 2 && std::wcscmp(argv[1], L"--wait") == 0) {
        seconds = static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10));
        seconds = seconds == 0 ? 600 : seconds;
        first = 3;
    }
    if (argc - first < 3) {
        std::fputs(
            "usage: run_keeper.exe [--wait <seconds>] <desktop> <width>x<height> <program> [arguments...]\n", stderr);
        return kCannotStart;
    }
    const wchar_t* desktopName = argv[first];
    const wchar_t* size = argv[first + 1];
    const wchar_t* program = argv[first + 2];
    // The interruptions come on standard input and the reports go to
    // standard output; the desktop's process and the program get NUL in
    // their place (they inherit the keeper's).
    Interruptions interruptions(::GetStdHandle(STD_INPUT_HANDLE));
    const Reports report(::GetStdHandle(STD_OUTPUT_HANDLE));
    const HANDLE nulIn
        = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE nulOut
        = ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (nulIn == INVALID_HANDLE_VALUE || nulOut == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "run_keeper: cannot prepare its input and output (error %lu)\n", ::GetLastError());
        return kCannotStart;
    }
    Handle nulInHolder(nulIn);
    Handle nulOutHolder(nulOut);
    ::SetStdHandle(STD_INPUT_HANDLE, nulIn);
    ::SetStdHandle(STD_OUTPUT_HANDLE, nulOut);
    HDESK desktop = nullptr;
    const desktop_check::Outcome entered = EnterDesktop(desktopName, size, seconds, desktop);
    if (entered.status != desktop_check::kReady) {
        report(L"desktop\t" + desktop_check::Describe(entered));
        std::fprintf(stderr, "run_keeper: the desktop %ls failed its check: %ls\n", desktopName,
            desktop_check::Describe(entered).c_str());
        return kDesktopBroken;
    }
    Handle job(::CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job || !::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        std::fprintf(stderr, "run_keeper: cannot make a job (error %lu)\n", ::GetLastError());
        return kCannotStart;
    }
    std::wstring line;
    for (int i = first + 2; i < argc; ++i)
        AppendArgument(line, argv[i]);
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    std::wstring desktopField = desktopName;
    startup.lpDesktop = desktopField.data();
    PROCESS_INFORMATION started {};
    // Suspended until it belongs to the job, so that nothing it starts can
    // escape it.
    if (!::CreateProcessW(
            nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup, &started)) {
        std::fprintf(stderr, "run_keeper: cannot start %ls (error %lu)\n", program, ::GetLastError());
        return kCannotStart;
    }
    Handle process(started.hProcess);
    Handle thread(started.hThread);
    if (!::AssignProcessToJobObject(job.get(), process.get())) {
        std::fprintf(stderr, "run_keeper: cannot hold %ls in a job (error %lu)\n", program, ::GetLastError());
        ::TerminateProcess(process.get(), kCannotStart);
        return kCannotStart;
    }
    ::ResumeThread(thread.get());
    if (!interruptions.Start())
        std::fprintf(stderr, "run_keeper: cannot read its input (error %lu)\n", ::GetLastError());

    CloseRounds rounds(job.get(), started.dwProcessId, desktop, report);
    const HANDLE waits[] = { process.get(), interruptions.Arrived() };
    const DWORD count = interruptions.Arrived() != nullptr ? 2 : 1;
    for (;;) {
        const DWORD woke
            = ::WaitForMultipleObjects(count, waits, FALSE, rounds.Active() ? rounds.StepInterval() : INFINITE);
        if (woke == WAIT_OBJECT_0)
            break;
        // (never seen; the program still runs, and only its end ends the wait)
        if (woke == WAIT_FAILED && ::WaitForSingleObject(process.get(), 100) == WAIT_OBJECT_0)
            break;
        std::string kind;
        while (interruptions.Next(kind))
            rounds.Interrupt(kind);
        rounds.Step();
    }
    DWORD status = 0;
    ::GetExitCodeProcess(process.get(), &status);
    // What the program started on its way ends with it.
    ::TerminateJobObject(job.get(), status);
    return static_cast<int>(status);
}
