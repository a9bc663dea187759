// The close requests of an interrupted run command (see run_keeper.cpp).
//
// Each interruption starts a round that asks every program of the run (the
// keeper's job: the program it started and whatever that started, such as
// the layout editor the show editor's controller library starts) to close
// as its close button does, one program at a time, so that each asks its
// own question about unsaved work: the programs the first one started
// first, deepest first, the first one last. A program is asked through its
// main windows (visible top-level windows that no other window owns) with a
// WM_CLOSE that waits until the program has handled it:
//   - the window went: it closed, and the round goes on;
//   - the window stays and a question came meanwhile (the window was
//     disabled under it): the user chose to keep working; the round ends,
//     and the next interruption starts a new one;
//   - the window stays and nothing came (the program refused the close,
//     as the framework does while a dialog or menu of its own is up): it is
//     asked again once its window takes input, at most twice a second.
// A program whose main window is disabled under a dialog of its own is
// asked once that dialog has ended; meanwhile the dialog is brought to the
// front. A program with a menu open (or a window being moved) is asked once
// that has ended (a question asked inside the menu's loop takes no click). Every step is reported (a line each, see
// Report below), so that the run command can say which program is asked and which waits for what. An interruption while
// a round asks (a question of it may be open) ends every program of the run without saving, when it is a Ctrl+C; any
// other interruption then only says what the round waits for.
#pragma once

#include "desktop_check.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Whether the keeper says on standard error what it was asked and which
// windows it asked (LEDSUITE_RUN_TRACE).
bool RunTracing();

class CloseRounds {
public:
    // The reports, one line each, fields separated by tabs:
    //   asking <program> <started by, or -> <asked after it, or ->
    //   dialog <program> <the dialog's title>
    //   waits <program> <the program it started, which it waits for>
    //   menu <program>          (a menu of it is open)
    //   refused <program>       (it took no close now; asked again)
    //   closed <program>
    //   kept <program>          (the round is over)
    //   still <program>         (an interruption while the round waits for it)
    //   forced <programs>       (every program of the run ends, not saved)
    using Reporter = std::function<void(const std::wstring& line)>;

    CloseRounds(HANDLE job, DWORD program, HDESK desktop, Reporter report);
    ~CloseRounds();
    CloseRounds(const CloseRounds&) = delete;
    CloseRounds& operator=(const CloseRounds&) = delete;

    // An interruption of the run command: "INT" (Ctrl+C), "TERM" or "HUP".
    void Interrupt(const std::string& kind);
    // One step of the round that runs; nothing when none does.
    void Step();
    bool Active() const { return m_active; }
    // How long to wait before the next step (a question is watched closely
    // while a close waits for its answer).
    DWORD StepInterval() const;

private:
    struct Window {
        HWND handle;
        DWORD process;
        bool visible;
        bool enabled;
        bool owned;
        bool menu;
        RECT rect;
        std::wstring title;
    };
    struct Process {
        DWORD id;
        DWORD parent;
        int depth;
        std::wstring name;
    };
    struct Send;

    std::vector<Process> Processes() const;
    std::vector<Window> Windows() const;
    const Process* Target(const std::vector<Process>& processes, const std::vector<Window>& windows) const;
    void Ask(const Process& target, const std::vector<Process>& processes, const std::vector<Window>& windows);
    void WatchSend();
    void Force();
    void End();
    std::wstring NameOf(DWORD process) const;

    HANDLE m_job;
    DWORD m_program;
    HDESK m_desktop;
    Reporter m_report;
    bool m_active = false;
    std::shared_ptr<Send> m_send;
    // This round's: the windows asked, the processes announced as asked (and
    // their names, for the report when they have gone), the dialogs and
    // waits reported.
    std::set<HWND> m_asked;
    std::vector<std::pair<DWORD, std::wstring>> m_announced;
    std::set<HWND> m_dialogs;
    std::set<DWORD> m_waits;
    std::set<DWORD> m_menus;
    std::set<DWORD> m_refusals;
    // When each window last refused a close.
    std::map<HWND, DWORD> m_refusedAt;
};
