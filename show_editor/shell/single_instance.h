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
void BringProcessToFront(DWORD processId);
