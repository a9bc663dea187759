// Media file probing through the video library and the animation libraries.
#include "media_probe.h"

#include "AppPaths.h"

#include <mutex>

namespace {

// The side of every decoder opened here; it matches the 256 x 256 bitmap the caller selects into
// dc.
constexpr int kThumbSide = 256;
// The longest wait of a thumbnail for its video's first picture.
constexpr int kThumbPictureWaitMs = 2000;

// One library beside the program, loaded on first use and kept. A video's
// length is also asked from a thread of its own.
class CLateLibrary {
public:
    // Only the pointer is kept, so the name must outlive the object; each use here passes a
    // literal.
    explicit CLateLibrary(LPCWSTR name)
        : m_name(name)
    {
    }
    // call_once makes the load happen once per library, even when the length thread and the
    // interface ask at the same time. A failed load is not tried again. A module already loaded is
    // taken first, else the one in the program's folder. Returns null when the library or the
    // export is missing.
    template <class Fn> Fn Get(LPCSTR export_name)
    {
        std::call_once(m_tried, [this] {
            m_module = ::GetModuleHandleW(m_name);
            if (m_module == nullptr)
                m_module = ::LoadLibraryW(GetAppFolder() + m_name);
        });
        // Casting through void* turns the FARPROC into the wanted function type.
        return m_module != nullptr
            ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(m_module, export_name)))
            : nullptr;
    }

private:
    LPCWSTR m_name;
    std::once_flag m_tried;
    // Written only inside call_once and read after it, so every caller past call_once sees the
    // result of the one load.
    HMODULE m_module = nullptr;
};

// Function-local statics are built on first call, and C++ makes that construction thread-safe.
CLateLibrary& VideoLibrary()
{
    static CLateLibrary library(L"Reelcore.dll");
    return library;
}
CLateLibrary& SwfLibrary()
{
    static CLateLibrary library(L"Flossar.dll");
    return library;
}
CLateLibrary& TolLibrary()
{
    static CLateLibrary library(L"Kobrin.dll");
    return library;
}

using OpenVideoFn = int(__stdcall*)(LPCWSTR, HDC, int, int, int, int, int, int, int, int);
using OpenAnimationFn = int(__stdcall*)(LPCWSTR, HDC, int, int, int, int);
using HandleFn = int(__stdcall*)(int);
using SeekFn = int(__stdcall*)(int, int);
using SeekDrawFn = int(__stdcall*)(int, int, BOOL);

// The fallback stands in for the library's answer when the export is missing: -1 for opens, so
// they fail as handles; 0 for counts and steps.
template <class Fn, class... Args> int CallOr(int fallback, Fn fn, Args... args)
{
    return fn != nullptr ? fn(args...) : fallback;
}

CMediaDecoders& LibraryDecoders()
{
    static CMediaDecoders libraries;
    return libraries;
}

// The pointer SetMediaDecoders swaps; it starts at the library set.
CMediaDecoders*& CurrentDecoders()
{
    static CMediaDecoders* current = &LibraryDecoders();
    return current;
}

bool FileExists(const CString& path)
{
    DWORD attributes = ::GetFileAttributesW(path);
    // A directory of that name does not count as a file.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The calls of one animation library: SWF and TOL files take the same steps.
struct AnimationCalls {
    // Pointers to members, so each call goes through the virtual functions and reaches replacement
    // decoders too.
    int (CMediaDecoders::*open)(LPCWSTR, HDC, int, int, int, int);
    int (CMediaDecoders::*getFrames)(int);
    void (CMediaDecoders::*seekTo)(int, int);
    void (CMediaDecoders::*forward)(int);
    void (CMediaDecoders::*close)(int);
    // A negative count from the SWF library still shows a frame; from the TOL
    // library it means there is nothing to show.
    bool negativeCountIsEmpty;
};

constexpr AnimationCalls kSwfCalls = { &CMediaDecoders::SWFFileOpen, &CMediaDecoders::SWFFileGetFrames,
    &CMediaDecoders::SWFFileSeekTo, &CMediaDecoders::SWFFileForward, &CMediaDecoders::SWFFileClose, false };
constexpr AnimationCalls kTolCalls = { &CMediaDecoders::TOLFileOpen, &CMediaDecoders::TOLFileGetFrames,
    &CMediaDecoders::TOLFileSeekTo, &CMediaDecoders::TOLFileForward, &CMediaDecoders::TOLFileClose, true };

// Draws the middle frame of an animation; 0 when it does not open or has no
// frames.
int RenderAnimationThumbnail(CMediaDecoders& decoders, const AnimationCalls& calls, const CString& path, HDC dc)
{
    // Example: 9 frames seek to frame 4, and the one forward step draws it. The handle is closed
    // on every path after a successful open.
    int handle = (decoders.*calls.open)(path, dc, 0, 0, kThumbSide, kThumbSide);
    if (handle < 0)
        return 0;
    int frames = (decoders.*calls.getFrames)(handle);
    if (frames == 0 || (frames < 0 && calls.negativeCountIsEmpty)) {
        (decoders.*calls.close)(handle);
        return 0;
    }
    (decoders.*calls.seekTo)(handle, frames / 2);
    (decoders.*calls.forward)(handle);
    (decoders.*calls.close)(handle);
    return 1;
}

// Returns the library's count as it is, so a negative count from either library reaches the
// caller.
int AnimationFrameCount(const AnimationCalls& calls, HDC dc, const CString& path)
{
    CMediaDecoders& decoders = GetMediaDecoders();
    int handle = (decoders.*calls.open)(path, dc, 0, 0, kThumbSide, kThumbSide);
    if (handle < 0)
        return 0;
    int frames = (decoders.*calls.getFrames)(handle);
    (decoders.*calls.close)(handle);
    return frames;
}

} // namespace

// With no library, -1 matches the "other failures" answer of the header.
int CMediaDecoders::FFmpegFileOpen(
    LPCWSTR path, HDC dc, int x, int y, int width, int height, int cropLeft, int cropTop, int cropRight, int cropBottom)
{
    return CallOr(-1, VideoLibrary().Get<OpenVideoFn>("FFmpegFileOpen"), path, dc, x, y, width, height, cropLeft,
        cropTop, cropRight, cropBottom);
}
void CMediaDecoders::FFmpegFileForward(int handle)
{
    CallOr(0, VideoLibrary().Get<HandleFn>("FFmpegFileForward"), handle);
}
void CMediaDecoders::FFmpegFileForwardWait(int handle, int timeoutMs)
{
    using ForwardWaitFn = int(__stdcall*)(int, int);
    // A video library without the waiting step still gets one plain step, so the caller's
    // thumbnail is attempted either way.
    ForwardWaitFn fn = VideoLibrary().Get<ForwardWaitFn>("FFmpegFileForwardWait");
    if (fn != nullptr)
        fn(handle, timeoutMs);
    else
        FFmpegFileForward(handle);
}
int CMediaDecoders::FFmpegFileGetFrames(int handle)
{
    return CallOr(0, VideoLibrary().Get<HandleFn>("FFmpegFileGetFrames"), handle);
}
bool CMediaDecoders::FFmpegFileGetCountProgress(int handle, int& pictures, int& thousandths)
{
    using ProgressFn = int(__stdcall*)(int, int*, int*);
    ProgressFn fn = VideoLibrary().Get<ProgressFn>("FFmpegFileGetCountProgress");
    // False when the export is missing; pictures and thousandths are then left as the caller had
    // them.
    return fn != nullptr && fn(handle, &pictures, &thousandths) != 0;
}
void CMediaDecoders::FFmpegFileClose(int handle)
{
    using CloseFn = void(__stdcall*)(int);
    CloseFn fn = VideoLibrary().Get<CloseFn>("FFmpegFileClose");
    if (fn != nullptr)
        fn(handle);
}
int CMediaDecoders::SWFFileOpen(LPCWSTR path, HDC dc, int x, int y, int width, int height)
{
    return CallOr(-1, SwfLibrary().Get<OpenAnimationFn>("SWFFileOpen"), path, dc, x, y, width, height);
}
int CMediaDecoders::SWFFileGetFrames(int handle)
{
    return CallOr(0, SwfLibrary().Get<HandleFn>("SWFFileGetFrames"), handle);
}
void CMediaDecoders::SWFFileSeekTo(int handle, int frame)
{
    CallOr(0, SwfLibrary().Get<SeekFn>("SWFFileSeekTo"), handle, frame);
}
void CMediaDecoders::SWFFileForward(int handle)
{
    CallOr(0, SwfLibrary().Get<HandleFn>("SWFFileForward"), handle);
}
void CMediaDecoders::SWFFileClose(int handle)
{
    CallOr(0, SwfLibrary().Get<HandleFn>("SWFFileClose"), handle);
}
int CMediaDecoders::TOLFileOpen(LPCWSTR path, HDC dc, int x, int y, int width, int height)
{
    return CallOr(-1, TolLibrary().Get<OpenAnimationFn>("TOLFileOpen"), path, dc, x, y, width, height);
}
int CMediaDecoders::TOLFileGetFrames(int handle)
{
    return CallOr(0, TolLibrary().Get<HandleFn>("TOLFileGetFrames"), handle);
}
void CMediaDecoders::TOLFileSeekTo(int handle, int frame)
{
    CallOr(0, TolLibrary().Get<SeekFn>("TOLFileSeekTo"), handle, frame);
}
void CMediaDecoders::TOLFileForward(int handle)
{
    CallOr(0, TolLibrary().Get<HandleFn>("TOLFileForward"), handle);
}
void CMediaDecoders::TOLFileClose(int handle)
{
    CallOr(0, TolLibrary().Get<HandleFn>("TOLFileClose"), handle);
}

CMediaDecoders& GetMediaDecoders()
{
    return *CurrentDecoders();
}

CMediaDecoders* SetMediaDecoders(CMediaDecoders* decoders)
{
    CMediaDecoders* previous = CurrentDecoders();
    // Null restores the library set. The previous set is returned so a caller can put it back.
    CurrentDecoders() = decoders != nullptr ? decoders : &LibraryDecoders();
    return previous;
}

MediaFileKind MediaKindOfPath(const CString& path)
{
    // Only the text after the last dot counts. "a.swf.mp4" is a video, and "C:\a.b\clip" gives
    // "B\CLIP", also a video.
    int dot = path.ReverseFind(L'.');
    CString extension = dot >= 0 ? path.Mid(dot + 1) : CString();
    extension.MakeUpper();
    if (extension == L"SWF")
        return MEDIA_FILE_SWF;
    if (extension == L"TOL")
        return MEDIA_FILE_TOL;
    return MEDIA_FILE_VIDEO;
}

int RenderMediaThumbnail(const CString& path, HDC dc)
{
    // A missing file never reaches a decoder.
    if (!FileExists(path))
        return 0;
    CMediaDecoders& decoders = GetMediaDecoders();
    switch (MediaKindOfPath(path)) {
    case MEDIA_FILE_SWF:
        return RenderAnimationThumbnail(decoders, kSwfCalls, path, dc);
    case MEDIA_FILE_TOL:
        return RenderAnimationThumbnail(decoders, kTolCalls, path, dc);
    default: {
        // All crops are 0: the whole picture is scaled into the square.
        int handle = decoders.FFmpegFileOpen(path, dc, 0, 0, kThumbSide, kThumbSide, 0, 0, 0, 0);
        if (handle < 0)
            return 0;
        // The one step waits for the first picture: the player's own bound
        // is for a show that keeps time, and a large clip's first picture
        // takes longer than that to decode.
        decoders.FFmpegFileForwardWait(handle, kThumbPictureWaitMs);
        decoders.FFmpegFileClose(handle);
        return 1;
    }
    }
}

int GetVideoFrameCount(HDC dc, const CString& path)
{
    CMediaDecoders& decoders = GetMediaDecoders();
    // Unlike RenderMediaThumbnail, no existence check is made here; a failed open gives 0.
    int handle = decoders.FFmpegFileOpen(path, dc, 0, 0, kThumbSide, kThumbSide, 0, 0, 0, 0);
    if (handle < 0)
        return 0;
    int frames = decoders.FFmpegFileGetFrames(handle);
    decoders.FFmpegFileClose(handle);
    return frames;
}

int GetSwfFrameCount(HDC dc, const CString& path)
{
    return AnimationFrameCount(kSwfCalls, dc, path);
}

int GetTolFrameCount(HDC dc, const CString& path)
{
    return AnimationFrameCount(kTolCalls, dc, path);
}
