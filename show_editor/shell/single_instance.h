// The mark that one show editor runs: a 4096-byte page-file mapping with a
// fixed name, and a lock on a mark file in the program folder. Nothing is
// written into the mapping; only its existence counts. The mapping's name
// lives in the session's namespace only (another session, or another Wine
// prefix, sees a name of its own), while the program folder with its
// exchange files is shared by every copy started from it: the file lock
// reaches those copies too.
#pragma once

#include <windows.h>

class CSingleInstance {
public:
    enum Result {
        kClaimed, // this process holds the mark now
        kAlreadyRunning, // another process holds it
        kFailed, // the mapping could not be made at all
    };

    CSingleInstance() = default;
    ~CSingleInstance() { Release(); }
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // Claims the mapping `name` and, when `markPath` is given, the lock on
    // that file (whose text then names this process). A mark file that
    // cannot be opened at all (a folder nobody may write) marks nothing.
    Result Claim(LPCWSTR name, LPCWSTR markPath = nullptr);
    // Closes the mapping and the mark file: both are free for the next start.
    void Release();
    bool IsHeld() const { return m_mapping != nullptr; }

    // The id of the process whose id the mark file names; 0 when it names
    // none.
    static DWORD MarkedProcess(LPCWSTR markPath);

private:
    // kClaimed, or kAlreadyRunning when another process holds the lock.
    Result LockMark(LPCWSTR markPath);

    HANDLE m_mapping = nullptr;
    HANDLE m_mark = INVALID_HANDLE_VALUE;
};

// Brings the main window of the process `processId` to the front (restored
// when minimised; its open dialog, if one is up); nothing when it has none.
// The process is asked to come forward itself (CFrontRequest), so that it
// can hold the front against what its window system tells it late; its
// window is brought forward from here only when it does not answer.
void BringProcessToFront(DWORD processId);

// A main window's side of that request. Under Wine the running copy may read
// only after the refused copy's box has gone that the box took the focus from
// it, and then hands the front to the desktop window: for a moment after the
// request the window takes the front back when it went to no program.
class CFrontRequest {
public:
    // The message of the request, and the answer to it.
    static UINT Message();
    static constexpr LRESULT kBroughtToFront = 0x56414E54;

    // Answers the request message (wParam as posted by Deactivated): restores
    // `mainWindow` when minimised and puts it, or its open dialog, in front.
    LRESULT Answer(HWND mainWindow, WPARAM wParam);
    // On WM_ACTIVATEAPP(FALSE): when that moment still lasts and the front
    // went to no program, asks `mainWindow` to come forward again.
    void Deactivated(HWND mainWindow) const;

private:
    bool m_keeping = false;
    DWORD m_since = 0;
};
