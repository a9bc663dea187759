// CStillVideoFetch: the pictures of the videos at the position where the
// show rests (stopped or paused). The video library's seek and step wait
// only briefly for their picture, and a far seek in a clip of large pictures
// decodes for much longer: a thread of its own asks the library for each
// picture wanted and waits for it, so that the user-interface thread never
// waits longer than the library's own short waits, and each picture that
// comes is announced to a window, which shows it.
#pragma once

#include "frame_engine_links.h"

#include <windows.h>

#include <memory>
#include <mutex>
#include <vector>

// A wait on a video by one thread, which another thread may end by closing
// that video.
class CStillWait {
public:
    // Hands over the video waited on; false when the wait has been ended
    // already (the caller then closes it itself).
    bool Publish(int handle);
    // Takes it back; false when it was closed meanwhile to end the wait.
    bool Retire(int handle);
    // Ends the wait, closing the video handed over, if any.
    void End(CEngineDecoders& decoders);
    bool Ended();

private:
    std::mutex m_lock;
    int m_handle = -1;
    bool m_ended = false;
};

class CStillVideoFetch {
public:
    CStillVideoFetch();
    ~CStillVideoFetch();
    CStillVideoFetch(const CStillVideoFetch&) = delete;
    CStillVideoFetch& operator=(const CStillVideoFetch&) = delete;

    // The window told (message, no parameters) each time a picture has come.
    void Attach(HWND window, UINT message);
    // The stills wanted now, asked of decoders, in place of those wanted
    // before: a picture no longer wanted is let go and its fetch ended.
    void Want(const std::vector<CStillVideo>& wanted, CEngineDecoders& decoders);
    // Copies the still's picture into bits (its width x height, 32 bits,
    // rows bottom-up); false while it has not come.
    bool CopyPicture(const CStillVideo& still, void* bits) const;
    // Ends the fetch under way and the thread.
    void Stop();

private:
    struct SState;
    static unsigned __stdcall ThreadEntry(void* argument);
    static void Run(const std::shared_ptr<SState>& state);

    // Shared with the thread, which may outlive a stop that gave up waiting.
    std::shared_ptr<SState> m_state;
    HANDLE m_thread = nullptr;
};
