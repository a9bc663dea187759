// Test support for flows across programs: the processes of a program file
// and their visible top-level windows, looked up from outside.
#pragma once

#include "afx.h"

#include <vector>

namespace fwtest {
// The ids of the running processes whose program file is lpszExeName
// ("Pannex.exe"; letter case ignored).
std::vector<DWORD> ProcessesNamed(LPCTSTR lpszExeName);
// A visible top-level window of the process: a dialog box (class "#32770")
// or, with bDialog false, any other window such as its main window; null
// when it has none.
HWND FindProcessWindow(DWORD dwProcessId, bool bDialog);
// Waits (pumping the caller's messages) until FindProcessWindow finds one.
HWND WaitForProcessWindow(DWORD dwProcessId, bool bDialog, DWORD dwTimeoutMillis = 20000);

// Posts a click on a button of another process's dialog and waits (pumping
// the caller's messages) until the dialog has gone; false when it stays.
bool ClickProcessButton(HWND hDialog, int nButton, DWORD dwTimeoutMillis = 20000);
// Waits until the thread of another process's window takes messages again,
// so that what was posted to it before has run; false when it does not.
bool ProcessWindowSettled(HWND hWnd, DWORD dwTimeoutMillis = 20000);

// A program of the test program's own folder (the program folder) started
// as its own process, with that folder as its working folder and the
// arguments after its quoted path; ended by force if it still runs when the
// object goes, so that no program outlives the test.
class CProgramProcess {
public:
    explicit CProgramProcess(LPCTSTR lpszExeName, const CString& strArguments = CString());
    ~CProgramProcess();
    CProgramProcess(const CProgramProcess&) = delete;
    CProgramProcess& operator=(const CProgramProcess&) = delete;

    bool Started() const { return m_bStarted; }
    DWORD Id() const { return m_info.dwProcessId; }
    // Whether the process has ended, now.
    bool HasEnded() const;
    // Waits (times the sandbox's factor, without pumping the caller's
    // messages) until the process has ended; false when it still runs.
    bool Ended(DWORD dwTimeoutMillis) const;

private:
    PROCESS_INFORMATION m_info {};
    bool m_bStarted = false;
};
} // namespace fwtest
