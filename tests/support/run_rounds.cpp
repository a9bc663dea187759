// The close requests of an interrupted run command (see run_rounds.h).
#include "run_rounds.h"

#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>

namespace {

// A dialog the user can see and answer; the hidden partner window a program
// keeps off the screen while it waits for another (1 x 1 pixels) is none.
// How long a window that refused a close is left before it is asked again.
constexpr DWORD kAskAgainMs = 500;

bool Answerable(const RECT& rect)
{
    return rect.right - rect.left >= 16 && rect.bottom - rect.top >= 16;
}

// Whether the window's thread tracks a menu or a move of a window: a close
// asked meanwhile would put its question inside that loop, which takes the
// mouse's clicks.
bool InMenu(HWND window)
{
    GUITHREADINFO info {};
    info.cbSize = sizeof info;
    constexpr DWORD kTracking = GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE | GUI_INMOVESIZE;
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info) && (info.flags & kTracking) != 0;
}

// A name or title as one field of a report line.
std::wstring Field(std::wstring text)
{
    for (wchar_t& c : text) {
        if (c == L'\t' || c == L'\r' || c == L'\n')
            c = L' ';
    }
    return text.empty() ? L"-" : text;
}

BOOL CALLBACK Collect(HWND window, LPARAM parameter)
{
    auto* windows = reinterpret_cast<std::vector<HWND>*>(parameter);
    windows->push_back(window);
    return TRUE;
}

} // namespace

bool RunTracing()
{
    static const bool tracing = ::GetEnvironmentVariableW(L"LEDSUITE_RUN_TRACE", nullptr, 0) > 0;
    return tracing;
}

// One WM_CLOSE on its way: sent from a thread of its own, which returns once
// the program has handled it (after its question, when it asks one).
struct CloseRounds::Send {
    HWND window = nullptr;
    DWORD process = 0;
    HDESK desktop = nullptr;
    // Whether the window was disabled while the close was handled: under the
    // program's question (a box or dialog disables its owner; a menu, which
    // is no question, does not).
    bool questionSeen = false;
    std::atomic<bool> done { false };
    desktop_check::Handle thread;

    static DWORD WINAPI Run(void* parameter)
    {
        auto* held = static_cast<std::shared_ptr<Send>*>(parameter);
        const std::shared_ptr<Send> send = *held;
        delete held;
        // (a thread starts on the process's first desktop; the program's
        // windows lie on the keeper's)
        ::SetThreadDesktop(send->desktop);
        ::SendMessageW(send->window, WM_CLOSE, 0, 0);
        send->done = true;
        return 0;
    }
};

CloseRounds::CloseRounds(HANDLE job, DWORD program, HDESK desktop, Reporter report)
    : m_job(job)
    , m_program(program)
    , m_desktop(desktop)
    , m_report(std::move(report))
{
}

// A close still on its way belongs to its thread, which holds it.
CloseRounds::~CloseRounds() = default;

DWORD CloseRounds::StepInterval() const
{
    return m_send ? 20 : 100;
}

void CloseRounds::Interrupt(const std::string& kind)
{
    if (!m_active) {
        m_active = true;
        m_asked.clear();
        m_announced.clear();
        m_dialogs.clear();
        m_waits.clear();
        m_menus.clear();
        m_refusals.clear();
        m_refusedAt.clear();
        Step();
        return;
    }
    if (kind == "INT") {
        Force();
        return;
    }
    const std::vector<Process> processes = Processes();
    const Process* target = Target(processes, Windows());
    m_report(L"still\t" + Field(target != nullptr ? target->name : NameOf(m_program)));
}

void CloseRounds::Step()
{
    if (!m_active)
        return;
    const std::vector<Process> processes = Processes();
    // The programs asked that have gone.
    for (auto it = m_announced.begin(); it != m_announced.end();) {
        const DWORD id = it->first;
        const bool running
            = std::any_of(processes.begin(), processes.end(), [id](const Process& p) { return p.id == id; });
        if (running || id == m_program) {
            ++it;
            continue;
        }
        m_report(L"closed\t" + Field(it->second));
        it = m_announced.erase(it);
    }
    if (m_send) {
        WatchSend();
        return;
    }
    const std::vector<Window> windows = Windows();
    if (const Process* target = Target(processes, windows))
        Ask(*target, processes, windows);
}

void CloseRounds::WatchSend()
{
    Send& send = *m_send;
    if (!::IsWindowEnabled(send.window) && ::IsWindow(send.window))
        send.questionSeen = true;
    if (!send.done)
        return;
    const bool stays = ::IsWindow(send.window) != FALSE;
    if (RunTracing())
        std::fprintf(stderr, "run_keeper: WM_CLOSE to %p handled: window %s, question %s\n",
            static_cast<void*>(send.window), stays ? "stays" : "gone", send.questionSeen ? "seen" : "not seen");
    const DWORD process = send.process;
    // (still disabled: the close came while a dialog of the program was up,
    // and was refused)
    const bool kept = stays && send.questionSeen && ::IsWindowEnabled(send.window);
    // Refused (a dialog or menu of its own was up when it came): asked again
    // once the window takes input.
    if (stays && !kept) {
        m_asked.erase(send.window);
        m_refusedAt[send.window] = ::GetTickCount();
        if (m_refusals.insert(process).second)
            m_report(L"refused\t" + Field(NameOf(process)));
    }
    m_send.reset();
    if (kept) {
        m_report(L"kept\t" + Field(NameOf(process)));
        End();
    }
}

void CloseRounds::Ask(const Process& target, const std::vector<Process>& processes, const std::vector<Window>& windows)
{
    // A menu of its own open (or its menu bar chosen by the keyboard, or a
    // window being moved): asked once that has ended.
    for (const Window& w : windows) {
        if (w.process != target.id || !w.visible || !(w.menu || InMenu(w.handle)))
            continue;
        if (m_menus.insert(target.id).second)
            m_report(L"menu\t" + Field(target.name));
        return;
    }
    // Its main windows that take input, each asked once in a round.
    for (const Window& w : windows) {
        if (w.process != target.id || !w.visible || w.owned || !w.enabled || m_asked.count(w.handle) != 0)
            continue;
        const auto refused = m_refusedAt.find(w.handle);
        if (refused != m_refusedAt.end() && ::GetTickCount() - refused->second < kAskAgainMs)
            return;
        const bool announced = std::any_of(m_announced.begin(), m_announced.end(),
            [&](const std::pair<DWORD, std::wstring>& a) { return a.first == target.id; });
        if (!announced) {
            m_announced.emplace_back(target.id, target.name);
            // Who started it, and who is asked after it.
            std::wstring by = L"-";
            std::wstring after;
            for (const Process& p : processes) {
                if (p.id == target.parent && target.id != m_program)
                    by = p.name;
                const bool shows = std::any_of(
                    windows.begin(), windows.end(), [&](const Window& x) { return x.process == p.id && x.visible; });
                if (p.id != target.id && (shows || p.id == m_program))
                    after += (after.empty() ? L"" : L", ") + p.name;
            }
            m_report(L"asking\t" + Field(target.name) + L"\t" + Field(by) + L"\t" + Field(after));
        }
        auto send = std::make_shared<Send>();
        send->window = w.handle;
        send->process = target.id;
        send->desktop = m_desktop;
        auto* held = new std::shared_ptr<Send>(send);
        send->thread.reset(::CreateThread(nullptr, 0, &Send::Run, held, 0, nullptr));
        if (!send->thread) {
            delete held;
            std::fprintf(stderr, "run_keeper: cannot start a thread (error %lu)\n", ::GetLastError());
            return;
        }
        m_asked.insert(w.handle);
        m_send = send;
        if (RunTracing())
            std::fprintf(stderr, "run_keeper: WM_CLOSE to %p \"%ls\" of %ls\n", static_cast<void*>(w.handle),
                w.title.c_str(), target.name.c_str());
        return;
    }
    // None takes input: a dialog of its own is up (asked once it has ended,
    // brought to the front meanwhile), or it waits for a program it started.
    for (const Window& w : windows) {
        if (w.process != target.id || !w.visible || !w.enabled || !Answerable(w.rect))
            continue;
        if (m_dialogs.insert(w.handle).second) {
            m_report(L"dialog\t" + Field(target.name) + L"\t" + Field(w.title));
            ::SetWindowPos(w.handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            ::SetForegroundWindow(w.handle);
        }
        return;
    }
    for (const Process& p : processes) {
        if (p.parent == target.id && p.id != target.id && m_waits.insert(target.id).second) {
            m_report(L"waits\t" + Field(target.name) + L"\t" + Field(p.name));
            return;
        }
    }
}

void CloseRounds::Force()
{
    std::wstring names;
    std::vector<Process> processes = Processes();
    std::stable_sort(
        processes.begin(), processes.end(), [](const Process& a, const Process& b) { return a.depth > b.depth; });
    for (const Process& p : processes) {
        const std::wstring item = Field(p.name);
        if ((L", " + names + L", ").find(L", " + item + L", ") == std::wstring::npos)
            names += (names.empty() ? L"" : L", ") + item;
    }
    m_report(L"forced\t" + Field(names));
    ::TerminateJobObject(m_job, 1);
    End();
}

void CloseRounds::End()
{
    m_active = false;
    m_send.reset();
    m_menus.clear();
    m_refusals.clear();
    m_refusedAt.clear();
    m_asked.clear();
    m_announced.clear();
    m_dialogs.clear();
    m_waits.clear();
}

std::wstring CloseRounds::NameOf(DWORD process) const
{
    for (const Process& p : Processes()) {
        if (p.id == process)
            return p.name;
    }
    return L"the program";
}

// The run's programs: the processes of the job (where the system cannot list
// them, the program's descendants), each with its depth below the program.
std::vector<CloseRounds::Process> CloseRounds::Processes() const
{
    struct Entry {
        DWORD parent;
        std::wstring name;
    };
    std::map<DWORD, Entry> all;
    desktop_check::Handle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (snapshot && snapshot.get() != INVALID_HANDLE_VALUE) {
        PROCESSENTRY32W entry {};
        entry.dwSize = sizeof entry;
        for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
             more = ::Process32NextW(snapshot.get(), &entry))
            all[entry.th32ProcessID] = { entry.th32ParentProcessID, entry.szExeFile };
    } else {
        (void)snapshot.release();
    }
    std::set<DWORD> members;
    // The list's ids follow its two counts (read by their place: the
    // declared array holds one).
    constexpr size_t kMost = 256;
    constexpr size_t kFirst = offsetof(JOBOBJECT_BASIC_PROCESS_ID_LIST, ProcessIdList);
    std::vector<unsigned char> list(kFirst + kMost * sizeof(ULONG_PTR));
    if (::QueryInformationJobObject(
            m_job, JobObjectBasicProcessIdList, list.data(), static_cast<DWORD>(list.size()), nullptr)) {
        JOBOBJECT_BASIC_PROCESS_ID_LIST counts {};
        std::memcpy(&counts, list.data(), kFirst);
        for (size_t i = 0; i < counts.NumberOfProcessIdsInList && i < kMost; ++i) {
            ULONG_PTR id = 0;
            std::memcpy(&id, list.data() + kFirst + i * sizeof id, sizeof id);
            members.insert(static_cast<DWORD>(id));
        }
    } else {
        members.insert(m_program);
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& [id, entry] : all) {
                if (members.count(entry.parent) != 0 && members.insert(id).second)
                    grew = true;
            }
        }
    }
    std::vector<Process> processes;
    for (DWORD id : members) {
        const auto found = all.find(id);
        if (found == all.end())
            continue;
        int depth = 0;
        for (DWORD at = id; at != m_program && depth < 64; ++depth) {
            const auto up = all.find(at);
            if (up == all.end() || members.count(up->second.parent) == 0) {
                ++depth; // below a program that has gone
                break;
            }
            at = up->second.parent;
        }
        processes.push_back({ id, found->second.parent, id == m_program ? 0 : std::max(depth, 1), found->second.name });
    }
    return processes;
}

std::vector<CloseRounds::Window> CloseRounds::Windows() const
{
    std::vector<HWND> handles;
    ::EnumWindows(&Collect, reinterpret_cast<LPARAM>(&handles));
    std::vector<Window> windows;
    for (HWND handle : handles) {
        Window w { handle, 0, false, false, false, false, {}, {} };
        ::GetWindowThreadProcessId(handle, &w.process);
        w.visible = ::IsWindowVisible(handle) != FALSE;
        w.enabled = ::IsWindowEnabled(handle) != FALSE;
        w.owned = ::GetWindow(handle, GW_OWNER) != nullptr;
        wchar_t kind[16] = L"";
        ::GetClassNameW(handle, kind, 16);
        w.menu = std::wcscmp(kind, L"#32768") == 0;
        ::GetWindowRect(handle, &w.rect);
        wchar_t title[128] = L"";
        ::GetWindowTextW(handle, title, 128);
        w.title = title;
        windows.push_back(std::move(w));
    }
    return windows;
}

// The program to ask now: one the run's first program started (deepest
// first) that shows a window or was asked and has not ended yet, else the
// first program itself.
const CloseRounds::Process* CloseRounds::Target(
    const std::vector<Process>& processes, const std::vector<Window>& windows) const
{
    const Process* target = nullptr;
    const Process* program = nullptr;
    for (const Process& p : processes) {
        if (p.id == m_program) {
            program = &p;
            continue;
        }
        const bool shows = std::any_of(
            windows.begin(), windows.end(), [&](const Window& w) { return w.process == p.id && w.visible; });
        const bool asked = std::any_of(m_announced.begin(), m_announced.end(),
            [&](const std::pair<DWORD, std::wstring>& a) { return a.first == p.id; });
        if (!shows && !asked)
            continue;
        if (target == nullptr || p.depth > target->depth || (p.depth == target->depth && p.id < target->id))
            target = &p;
    }
    return target != nullptr ? target : program;
}
