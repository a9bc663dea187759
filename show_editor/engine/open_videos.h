// COpenVideos: the video decoders the frame engine holds open, by handle,
// with the file and margins each was opened for. A video program's decoder
// stays open across the frames, seeks and pauses of the show, also at rest,
// where nothing stops it when the program is edited or deleted: a program's
// handle counts as open only while the engine holds it for the program's
// present file and margins, and at rest the decoders the position does not
// draw are closed (a deleted program's among them).
#pragma once

#include <afxwin.h>

#include <chrono>
#include <map>
#include <set>
#include <vector>

class ProgramVideo;

class COpenVideos {
public:
    // The program's handle is one held for its present file and margins.
    bool Holds(const ProgramVideo& video) const;
    // The program's handle, just opened.
    void Add(const ProgramVideo& video);
    void Remove(int handle);
    // Every handle held, and then none.
    std::vector<int> TakeAll();

    // A drawing of the position at rest: the handles it draws are marked,
    // and those it does not draw are taken after it.
    void BeginPass();
    void MarkDrawn(int handle);
    std::vector<int> TakeUndrawn();

    // At rest: how long the handle's picture of `frame` has been awaited
    // (since the first ask for it; 0 then), and its wait is over.
    DWORD WaitedMs(int handle, int frame);
    void EndWait(int handle);

private:
    struct SOpened {
        CString path;
        int margins[4] = {};
    };
    static SOpened OpenedFor(const ProgramVideo& video);

    std::map<int, SOpened> m_open;
    std::set<int> m_drawn;
    struct SWait {
        int frame = 0;
        std::chrono::steady_clock::time_point since;
    };
    std::map<int, SWait> m_waits;
};
