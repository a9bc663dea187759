// The seek benchmark's clips: the list tools/bench.sh made them from
// (bench-clips.txt, one kind a line), where they are, and the library's
// seeks and steps that wait until their picture is drawn.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace clipgen {
class CCanvas;
}

namespace benchclips {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRate = 25;

struct SBenchClip {
    std::string kind;
    std::string file;
    int seconds = 0;
    // The far seek's target lies this many pictures past a key.
    int pastKey = 0;
};

// Every kind of the list LEDSUITE_BENCH_CLIP_LIST names, in its order; none
// (saying so) without one.
std::vector<SBenchClip> ListedClips();

// The clip in the benchmark's cache (LEDSUITE_BENCH_CLIP_FOLDER); false,
// saying so, when tools/bench.sh could not make it.
bool ClipPath(const SBenchClip& clip, std::wstring& path);

// A name of this run's own for the clip (in LEDSUITE_BENCH_RUN_FOLDER, which
// no other run uses), linked to its bytes (copied where links cannot be
// made): a clip no player of the process has read yet. Empty, saying so,
// when none could be made.
std::wstring FreshName(const std::wstring& clip, const std::wstring& suffix);
// Reads the whole file once, untimed, so that the library's first seek and
// FFmpeg's reference after it both find it in the system's cache (as a clip
// just copied or played is): else the first to read it pays for the disk.
// False when it cannot be read.
bool ReadWhole(const std::wstring& path);

// The size of the clip's pictures, as plain FFmpeg opens it (untimed);
// false when it does not open.
bool ClipSize(const std::wstring& path, int& width, int& height);

// The far seek's target (from 0): `pastKey` pictures past a key (one every
// ten seconds), three quarters into the clip.
int FarTarget(const SBenchClip& clip);

// Seeks to `frame` (drawing) until its picture is drawn, as the frame
// engine seeks again when a seek whose scan runs long returns before it:
// the seeks made, 0 when none drew. Only the middle pixel is marked before
// each seek and looked at: filling the whole picture each time would add
// its own cost to the library's. With a limit, no seek starts after that
// many seconds.
int SeekUntilDrawn(int handle, int frame, clipgen::CCanvas& canvas, double limitSeconds = 0);

constexpr UINT kStillNotice = WM_APP + 1;

// A message-only window for the notices of frames held still at.
class CNoticeWindow {
public:
    CNoticeWindow();
    ~CNoticeWindow();
    CNoticeWindow(const CNoticeWindow&) = delete;
    CNoticeWindow& operator=(const CNoticeWindow&) = delete;
    HWND Window() const { return m_window; }

    // Waits for a notice, at most a minute; whether one came.
    bool Wait() const;

private:
    HWND m_window = nullptr;
};

// Holds still at `frame` until its own picture is drawn, as the frame engine
// does at rest (drawing again when the library says the picture has come);
// false when it did not come.
bool HoldUntilDrawn(int handle, int frame, const CNoticeWindow& notices);

} // namespace benchclips
