// The exports of Reelcore.dll, the video decoding library. A caller knows an
// open video only by its handle (> 0); a result below 0 means the open
// failed. Every call with a handle that is not open does nothing and answers
// 0.
#pragma once

#include <windows.h>

#ifdef REELCORE_BUILDING
#define REELCORE_API
#else
#define REELCORE_API __declspec(dllimport)
#endif

// FFmpegFileOpen's failures: the file cannot be played, or its pictures are
// larger than the library scales (wider or higher than 16384 pixels, or more
// pixels than 8192 x 4320), which is found from its headers before anything
// is decoded.
#define REELCORE_OPEN_FAILED (-1)
#define REELCORE_PICTURE_TOO_LARGE (-2)

extern "C" {

// Opens a video file and starts its decoding thread. Frames are later drawn
// stretched into (x, y, x + width, y + height) of dc, after cutting the four
// crop margins off the decoded picture. Returns a handle > 0, or one of the
// failures above.
REELCORE_API int __stdcall FFmpegFileOpen(LPCWSTR path, HDC dc, int x, int y, int width, int height, int cropLeft,
    int cropTop, int cropRight, int cropBottom);

// Stops the decoding thread and frees the player; unknown handles are ignored.
// It returns promptly: a decoding thread that does not stop at once (a read
// of the file that hangs) frees the player itself once it ends, and keeps
// the library loaded until then. It may be called from another thread while
// a call of the handle runs (a length being counted): it returns at once,
// and that call soon returns 0.
REELCORE_API void __stdcall FFmpegFileClose(int handle);

// Draws the next decoded frame and counts it (counting on to the total at the
// end of the file). Returns 1 when the handle is open, else 0. It waits at
// most 12 ms for the frame's picture: a frame whose picture is late counts
// all the same and shows the newest picture decoded before its own (one that
// came late, or the one drawn before; after a seek, until the seek's first
// picture has come, the one drawn before the seek), never nothing once a
// picture has been drawn, so a clip that decodes slower than it plays holds
// up no caller that keeps time and still moves. A decoder that falls more
// than a second behind the frames counted goes on from the last key picture
// before the next frame, as players drop pictures: it stays within about a
// key's distance of the counter. The pictures are converted on the decoding
// thread: the call adds only the picture's stretch onto dc to the wait.
REELCORE_API int __stdcall FFmpegFileForward(int handle);

// FFmpegFileForward for a caller that writes every frame's picture (an
// export) rather than keeping time: it waits up to timeoutMs (0 .. 60000;
// more counts as 60000) for the frame's own picture, then goes on as
// FFmpegFileForward does. A close of the handle on another thread ends the
// wait at once, and the call then draws nothing.
REELCORE_API int __stdcall FFmpegFileForwardWait(int handle, int timeoutMs);

// Seeks to frame (1 .. total, clamped); the counter becomes frame - 1. With
// draw set the frame is drawn without counting, when its picture comes within
// 12 ms (else the picture drawn before the seek is drawn again), and the
// next forward is that of the frame after it, however late the picture
// came; without it the next forward draws the frame. Returns 1 when open,
// else 0.
REELCORE_API int __stdcall FFmpegFileSeekTo(int handle, int frame, BOOL draw);

// For a caller that holds still at frame (1 .. total, clamped), a paused or
// stopped show: draws the frame's own picture when it has been decoded and
// returns 1 (the counter is then frame, and the next forward draws the frame
// after it). Else it draws the picture drawn last again (nothing when none)
// and returns 0, while the player goes there: a step when frame is the next
// (one picture's decode, often done already), decoding on when that is
// nearer than the key picture before frame, else from that key. Once the
// picture has come, message is posted to notify (when not null), once, and
// a call for the same frame then draws it. A call for another frame
// replaces the one waiting (the decoding towards it stops at its next
// packet); a forward or a seek ends the wait for the notice. Waits at most
// 12 ms. Returns 0 when the handle is not open. The last few pictures it
// drew, and the picture on the target when it is called (drawn by a seek or
// a forward), are kept at the target's size: a frame among them (a step
// back) is drawn again at once without a decode, and returns 1. Once
// FFmpegFileClose has returned, nothing is posted for the handle.
REELCORE_API int __stdcall FFmpegFileShowFrame(int handle, int frame, HWND notify, UINT message);

REELCORE_API int __stdcall FFmpegFileGetWidth(int handle);
REELCORE_API int __stdcall FFmpegFileGetHeight(int handle);
// Total frames of the video stream: the first ask of a clip the library has
// not counted before decodes it to its end on the caller's thread (seconds
// for a long clip of large pictures), so a caller that must not freeze asks
// on a thread of its own, and may close the handle to stop it.
REELCORE_API int __stdcall FFmpegFileGetFrames(int handle);
// How far a count of the length running on another thread has got: the
// pictures counted so far and the share of the file read in thousandths
// (1000 once the length is known). Returns 1 when the handle is open, else
// 0 and leaves both as they were. It does not wait for the count.
REELCORE_API int __stdcall FFmpegFileGetCountProgress(int handle, int* pictures, int* thousandths);
// Frames drawn and counted so far.
REELCORE_API int __stdcall FFmpegFileGetFrame(int handle);
}
