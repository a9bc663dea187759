/*
 * Helpers that turn the benchmark's clip list into SBenchClip entries, find each clip's file in
 * the cache folder and give it a fresh name in the run folder. They also pre-read a file into the
 * system's cache and drive the library's seeks and still holds until a picture is drawn.
 * ListedClips feeds ClipPath, and FreshName then gives a clip no player has read. SeekUntilDrawn
 * and HoldUntilDrawn are the measured loops. HoldUntilDrawn sleeps on the CNoticeWindow's queue
 * between its calls of FFmpegFileShowFrame.
 */
#include "BenchClips.h"

#include "PlainClip.h"
#include "Reelcore.h"
#include "TestSupport.h"
#include "bench.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace benchclips {

namespace {

// The variable's value, empty when unset.
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

std::vector<SBenchClip> ListedClips()
{
    std::vector<SBenchClip> clips;
    const std::string list = Variable("LEDSUITE_BENCH_CLIP_LIST");
    std::ifstream in(std::filesystem::path(plainclip::Wide(list)));
    // An unset variable gives an empty path, which does not open either: both cases print the note
    // and return no clips.
    if (list.empty() || !in) {
        std::printf("no list of the seek benchmark's clips: tools/bench.sh names it\n");
        return clips;
    }
    // kind | decoders | file | seconds | pictures past a key | source | options
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines, lines starting with '#' and separator rows starting with '-' are skipped.
        if (line.empty() || line[0] == '#' || line[0] == '-')
            continue;
        std::vector<std::string> fields;
        std::istringstream columns(line);
        std::string field;
        while (std::getline(columns, field, '|'))
            fields.push_back(field);
        // Rows with fewer than five columns are dropped; the decoders, source and options columns
        // are never read, and atoi makes a non-numeric seconds or past-key field 0.
        if (fields.size() < 5)
            continue;
        clips.push_back({ fields[0], fields[2], std::atoi(fields[3].c_str()), std::atoi(fields[4].c_str()) });
    }
    return clips;
}

bool ClipPath(const SBenchClip& clip, std::wstring& path)
{
    const std::string folder = Variable("LEDSUITE_BENCH_CLIP_FOLDER");
    path = plainclip::Wide(folder + "\\" + clip.file);
    if (folder.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::printf(
            "no clip of %s: tools/bench.sh makes it where the ffmpeg encoder is installed\n", clip.kind.c_str());
        return false;
    }
    return true;
}

std::wstring FreshName(const std::wstring& clip, const std::wstring& suffix)
{
    const std::string folder = Variable("LEDSUITE_BENCH_RUN_FOLDER");
    const size_t slash = clip.find_last_of(L"\\/");
    const std::wstring leaf = slash == std::wstring::npos ? clip : clip.substr(slash + 1);
    // Without a dot, substr(0, npos) keeps the whole leaf and no extension is added:
    // "C:\cache\a.mp4" with suffix "cold" becomes "<run folder>\a.cold.mp4".
    const size_t dot = leaf.rfind(L'.');
    // The extension stays last: some containers are known by it.
    const std::wstring name = plainclip::Wide(folder) + L"\\" + leaf.substr(0, dot) + L"." + suffix
        + (dot == std::wstring::npos ? L"" : leaf.substr(dot));
    // Clears a name left by an earlier run, since CreateHardLinkW fails on an existing name.
    DeleteFileW(name.c_str());
    if (folder.empty()
        || (!CreateHardLinkW(name.c_str(), clip.c_str(), nullptr) && !CopyFileW(clip.c_str(), name.c_str(), FALSE))) {
        bench::Check(false, "the clip could not be given a name of its own");
        return L"";
    }
    return name;
}

bool ReadWhole(const std::wstring& path)
{
    const HANDLE file = CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::vector<uint8_t> buffer(size_t { 1 } << 20);
    bool ok = true;
    // read starts at 1 so the first ReadFile runs; the loop ends at end of file (0 bytes read) or
    // on a failed read.
    for (DWORD read = 1; ok && read > 0;)
        ok = ReadFile(file, buffer.data(), DWORD(buffer.size()), &read, nullptr) != FALSE;
    CloseHandle(file);
    return ok;
}

bool ClipSize(const std::wstring& path, int& width, int& height)
{
    const plainclip::CPlainClip plain(plainclip::Utf8(path));
    if (!plain.Open())
        return false;
    width = plain.context->width;
    height = plain.context->height;
    return width > 0 && height > 0;
}

int FarTarget(const SBenchClip& clip)
{
    constexpr int kKeyEvery = 250;
    // Integer division rounds down to a key every 250 pictures: 40 seconds and pastKey 3 give 1000
    // / 4 * 3 = 750, 750 / 250 * 250 = 750, plus 3 = 753.
    return clip.seconds * kRate / 4 * 3 / kKeyEvery * kKeyEvery + clip.pastKey;
}

int SeekUntilDrawn(int handle, int frame, clipgen::CCanvas& canvas, double limitSeconds)
{
    constexpr clipgen::Rgb kBlank { 255, 0, 255 };
    constexpr int kMostSeeks = 100000;
    const double until = bench::Now() + limitSeconds;
    // A limit of 0 or less leaves only the cap of kMostSeeks.
    for (int seeks = 1; seeks <= kMostSeeks && (limitSeconds <= 0 || bench::Now() < until); ++seeks) {
        canvas.Put(canvas.Width() / 2, canvas.Height() / 2, kBlank);
        FFmpegFileSeekTo(handle, frame, TRUE);
        const clipgen::Rgb shown = canvas.At(canvas.Width() / 2, canvas.Height() / 2);
        if (shown.r != kBlank.r || shown.g != kBlank.g || shown.b != kBlank.b)
            return seeks;
    }
    return 0;
}

// HWND_MESSAGE makes the window message-only: it shows nothing and only takes posted messages.
CNoticeWindow::CNoticeWindow()
    : m_window(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr))
{
}

CNoticeWindow::~CNoticeWindow()
{
    if (m_window != nullptr)
        DestroyWindow(m_window);
}

bool CNoticeWindow::Wait() const
{
    const double until = bench::Now() + 60;
    MSG msg;
    while (bench::Now() < until) {
        if (PeekMessageW(&msg, m_window, kStillNotice, kStillNotice, PM_REMOVE))
            return true;
        // Sleeps at most 1 ms, or until a message is posted to the thread, before peeking again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_POSTMESSAGE);
    }
    return false;
}

bool HoldUntilDrawn(int handle, int frame, const CNoticeWindow& notices)
{
    // Any answer but 1 waits for the window's next notice before asking again; the window and
    // kStillNotice are handed to the library with each call.
    while (FFmpegFileShowFrame(handle, frame, notices.Window(), kStillNotice) != 1) {
        if (!notices.Wait())
            return false;
    }
    return true;
}

} // namespace benchclips
