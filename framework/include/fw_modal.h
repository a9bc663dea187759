// The one rule of the program's modal loops: while a modal dialog, a message
// box, a file, folder, colour or font picker or another loop that waits
// for the user runs, every other top-level window of the thread takes no
// input, as the system treats the owner of a modal dialog. A box or picker
// owned by an editor would otherwise leave the main window and the other
// editors usable, and a command there could free what the handler that runs
// the loop still holds (the editor, its working copy, the project's nodes).
#pragma once

#include "afx.h"

#include <vector>

// Disables every enabled top-level window of the calling thread for its
// lifetime, and enables them again at its end (with the active window and
// the focus the user left, when the loop's window took them away). Loops
// nest: an inner one disables what an outer one's dialog shows.
class CModalState {
public:
    CModalState();
    ~CModalState();
    CModalState(const CModalState&) = delete;
    CModalState& operator=(const CModalState&) = delete;

private:
    std::vector<HWND> m_disabled;
    HWND m_hWndActive = nullptr;
    HWND m_hWndFocus = nullptr;
};

// Whether hWnd is disabled by a modal loop of the calling thread that runs
// now (and not by anything else).
BOOL AFXAPI AfxIsDisabledForModalLoop(HWND hWnd);

// The rule for the loops of the system that a disabled window would end or
// escape: a popup menu (disabling its owner as the menu starts was seen to
// end the menu at once) and OLE's drag (a disabled window takes no drop).
// For its lifetime every top-level window of the thread is held: it stays
// enabled and active, takes what the loop gives it (the menu's notices, the
// drop), but refuses what AfxIsRefusedWhileDisabled refuses of a disabled
// window. A command the menu posts comes after the hold; a modal loop run
// meanwhile nests as usual.
class CModalHold {
public:
    CModalHold();
    ~CModalHold();
    CModalHold(const CModalHold&) = delete;
    CModalHold& operator=(const CModalHold&) = delete;

private:
    std::vector<HWND> m_held;
};

// Whether hWnd is held by a CModalHold of the calling thread that runs now.
BOOL AFXAPI AfxIsHeldForModalLoop(HWND hWnd);

// Whether message asks a disabled (or held) top-level window for a command
// of its menu, accelerators or buttons, or to close. The user cannot give
// these to a disabled window; one that still comes was queued before the
// loop began (or is sent by code that would end what the loop's caller
// holds), and is refused.
BOOL AFXAPI AfxIsRefusedWhileDisabled(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Our addition: dispatches one message that waits in the calling thread's
// queue, for long work of a command that keeps its windows painted and its
// progress shown, and only while a modal loop of the thread runs (the
// command holds a CModalState for the work): without one the other windows
// would take commands that free what the work reads, so nothing is
// dispatched then. A quit request is left in the queue for the program's
// own loop. FALSE when nothing was dispatched.
BOOL AFXAPI AfxPumpMessageWhileModal();
