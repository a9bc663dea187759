// The library's half of the comparison with FFmpeg's decode
// (compare/compare.py): runs the calls a plan lists on the clips it names
// and writes what each call drew, as the mean colour of the plan's patches
// of the picture, for the comparison to hold against the pictures Debian's
// ffmpeg decodes. It judges nothing itself.
//
//   reelcore_compare_probe <plan> <results>
//
// Plan lines (UTF-8):
//   clip <id> <width> <height> <path>  opens the clip onto a canvas of its size
//   patches <x,y,w,h> ...              the patches of the clip's pictures
//   limit <ms>                         how long a waiting ShowFrame may poll
//   seek <k>                           FFmpegFileSeekTo(k, FALSE)
//   seekdraw <k>                       FFmpegFileSeekTo(k, TRUE)
//   step <n>                           n times FFmpegFileForwardWait
//   length                             FFmpegFileGetFrames
//   show <k> <wait>                    FFmpegFileShowFrame(k), with wait 1 again
//                                      every millisecond until it answers 1
//   close                              FFmpegFileClose
//   plain <id> <width> <height> <path> decodes the clip with FFmpeg alone, as
//                                      the ffmpeg command does (no library)
// Result lines, written as each call returns (a crash leaves those before):
//   <id> open <handle>
//   <id> <verb> <k> <answer> <counter> <picture>
// where the picture is the patches' colours in hex (r g b each), or "-" when
// the call drew nothing. A waiting show writes its first answer, each later
// one that differs from the one before, and then "<id> show-end <k> <calls>"
// or "<id> show-timeout <k> <calls>". A plain decode writes
// "<id> plain <k> 1 0 <picture>" for each picture k (1-based) FFmpeg gives,
// converted to BGRA at the given size, then "<id> plain-end <count>".
#include "PlainClip.h"
#include "Reelcore.h"
#include "TestSupport.h"
#include "crash_guard.h"

#include <mmintrin.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The plan line that runs, for a crash report.
char g_running[512] = "";

void NameRunningLine(char* text, std::size_t size)
{
    std::snprintf(text, size, "%s", g_running);
}

// Filled in before each call: a canvas still all this colour was not drawn.
constexpr clipgen::Rgb kBlank { 255, 0, 255 };
constexpr uint32_t kBlankPixel = 0xFF00FFu;
constexpr int kForwardWaitMs = 60000;

struct SPatch {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

std::wstring Wide(const std::string& text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), wide.data(), length);
    return wide;
}

class CProbe {
public:
    explicit CProbe(FILE* out)
        : m_out(out)
    {
    }
    ~CProbe() { Close(); }
    CProbe(const CProbe&) = delete;
    CProbe& operator=(const CProbe&) = delete;

    void Run(const std::string& line);

private:
    // A clip line's id (kept), size and path, the clip before closed.
    std::string NextClip(std::istringstream& words, int& width, int& height);
    void Open(std::istringstream& words);
    void Close();
    // The patches' mean colours of what the canvas shows, or "-".
    std::string Picture() const;
    void Write(const char* verb, int k, int answer, const std::string& picture);
    void Show(int k, bool wait);
    void Plain(std::istringstream& words);
    // The patches' mean colours of a BGRA picture of the given width.
    std::string Patches(const uint8_t* bgra, int width, int height) const;

    FILE* m_out;
    std::unique_ptr<clipgen::CCanvas> m_canvas;
    std::vector<SPatch> m_patches;
    std::string m_id = "-";
    int m_handle = 0;
    DWORD m_limitMs = 60000;
};

void CProbe::Run(const std::string& line)
{
    std::snprintf(g_running, sizeof g_running, "clip %s: %s", m_id.c_str(), line.c_str());
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    int k = 0;
    if (verb == "clip") {
        Open(words);
    } else if (verb == "patches") {
        m_patches.clear();
        std::string patch;
        while (words >> patch) {
            SPatch p;
            if (std::sscanf(patch.c_str(), "%d,%d,%d,%d", &p.x, &p.y, &p.width, &p.height) == 4)
                m_patches.push_back(p);
        }
    } else if (verb == "limit") {
        words >> m_limitMs;
    } else if (verb == "close") {
        Close();
    } else if (verb == "plain") {
        Plain(words);
    } else if (m_handle <= 0) {
        return;
    } else if (verb == "seek" && words >> k) {
        const int answer = FFmpegFileSeekTo(m_handle, k, FALSE);
        Write("seek", k, answer, "-");
    } else if (verb == "seekdraw" && words >> k) {
        m_canvas->Fill(kBlank);
        const int answer = FFmpegFileSeekTo(m_handle, k, TRUE);
        Write("seekdraw", k, answer, Picture());
    } else if (verb == "step" && words >> k) {
        for (int i = 0; i < k; ++i) {
            m_canvas->Fill(kBlank);
            const int answer = FFmpegFileForwardWait(m_handle, kForwardWaitMs);
            Write("step", 0, answer, Picture());
        }
    } else if (verb == "length") {
        Write("length", 0, FFmpegFileGetFrames(m_handle), "-");
    } else if (verb == "show" && words >> k) {
        int wait = 0;
        words >> wait;
        Show(k, wait != 0);
    }
}

std::string CProbe::NextClip(std::istringstream& words, int& width, int& height)
{
    Close();
    words >> m_id >> width >> height;
    std::string path;
    std::getline(words >> std::ws, path);
    return path;
}

void CProbe::Open(std::istringstream& words)
{
    int width = 0;
    int height = 0;
    const std::string path = NextClip(words, width, height);
    m_canvas = std::make_unique<clipgen::CCanvas>(width, height);
    m_handle = FFmpegFileOpen(Wide(path).c_str(), m_canvas->DC(), 0, 0, width, height, 0, 0, 0, 0);
    std::fprintf(m_out, "%s open %d\n", m_id.c_str(), m_handle);
    std::fflush(m_out);
}

void CProbe::Close()
{
    if (m_handle > 0)
        FFmpegFileClose(m_handle);
    m_handle = 0;
    m_canvas.reset();
}

std::string CProbe::Picture() const
{
    const uint32_t* bits = m_canvas->Bits();
    const int width = m_canvas->Width();
    const int height = m_canvas->Height();
    for (const SPatch& p : m_patches) {
        for (int y = p.y; y < p.y + p.height && y < height; ++y) {
            for (int x = p.x; x < p.x + p.width && x < width; ++x) {
                if ((bits[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFFu) != kBlankPixel)
                    return Patches(reinterpret_cast<const uint8_t*>(bits), width, height);
            }
        }
    }
    return "-";
}

std::string CProbe::Patches(const uint8_t* bgra, int width, int height) const
{
    std::string text;
    for (const SPatch& p : m_patches) {
        uint64_t sums[3] = {};
        uint64_t count = 0;
        for (int y = p.y; y < p.y + p.height && y < height; ++y) {
            for (int x = p.x; x < p.x + p.width && x < width; ++x) {
                const uint8_t* pixel = bgra + (size_t(y) * size_t(width) + size_t(x)) * 4;
                sums[0] += pixel[2];
                sums[1] += pixel[1];
                sums[2] += pixel[0];
                ++count;
            }
        }
        char hex[8];
        for (const uint64_t sum : sums) {
            std::snprintf(hex, sizeof hex, "%02x", unsigned(count == 0 ? 0 : sum / count));
            text += hex;
        }
    }
    return text;
}

// FFmpeg's own decode of the whole clip, as the ffmpeg command's loop makes
// it: every packet of the stream in order, every picture received (those
// the decoder holds at the end too), each scaled to the canvas's size.
void CProbe::Plain(std::istringstream& words)
{
    int width = 0;
    int height = 0;
    plainclip::CPlainClip clip(NextClip(words, width, height));
    int count = 0;
    if (clip.Open() && width > 0 && height > 0) {
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        SwsContext* scaler = nullptr;
        std::vector<uint8_t> bgra;
        auto drain = [&] {
            while (avcodec_receive_frame(clip.context, frame) == 0) {
                plainclip::ConvertToBgra(frame, width, height, scaler, bgra);
                _mm_empty();
                std::fprintf(
                    m_out, "%s plain %d 1 0 %s\n", m_id.c_str(), ++count, Patches(bgra.data(), width, height).c_str());
            }
        };
        while (av_read_frame(clip.format, packet) >= 0) {
            if (packet->stream_index == clip.index && avcodec_send_packet(clip.context, packet) >= 0)
                drain();
            av_packet_unref(packet);
        }
        if (avcodec_send_packet(clip.context, nullptr) >= 0)
            drain();
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    std::fprintf(m_out, "%s plain-end %d\n", m_id.c_str(), count);
    std::fflush(m_out);
}

void CProbe::Write(const char* verb, int k, int answer, const std::string& picture)
{
    std::fprintf(
        m_out, "%s %s %d %d %d %s\n", m_id.c_str(), verb, k, answer, FFmpegFileGetFrame(m_handle), picture.c_str());
    std::fflush(m_out);
}

// A waiting show polls as a caller that waits for the notice would call
// again: what each answer drew is written when it differs from the answer
// before, so that a picture drawn while the frame's own was on its way is
// seen however soon it came.
void CProbe::Show(int k, bool wait)
{
    const DWORD start = GetTickCount();
    std::string before;
    int beforeAnswer = -1;
    int calls = 0;
    for (;;) {
        m_canvas->Fill(kBlank);
        const int answer = FFmpegFileShowFrame(m_handle, k, nullptr, 0);
        ++calls;
        const std::string picture = Picture();
        if (answer != beforeAnswer || picture != before)
            Write("show", k, answer, picture);
        before = picture;
        beforeAnswer = answer;
        if (!wait || answer != 0)
            break;
        if (GetTickCount() - start > m_limitMs) {
            std::fprintf(m_out, "%s show-timeout %d %d\n", m_id.c_str(), k, calls);
            std::fflush(m_out);
            return;
        }
        Sleep(1);
    }
    std::fprintf(m_out, "%s show-end %d %d\n", m_id.c_str(), k, calls);
    std::fflush(m_out);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    lstest::InstallCrashGuard(&NameRunningLine);
    if (argc != 3) {
        std::fprintf(stderr, "usage: reelcore_compare_probe <plan> <results>\n");
        return 2;
    }
    FILE* plan = _wfopen(argv[1], L"rb");
    FILE* out = _wfopen(argv[2], L"wb");
    if (plan == nullptr || out == nullptr) {
        std::fprintf(stderr, "reelcore_compare_probe: cannot open the plan or the results file\n");
        return 2;
    }
    {
        CProbe probe(out);
        std::string line;
        int c = 0;
        while ((c = std::fgetc(plan)) != EOF) {
            if (c == '\n') {
                probe.Run(line);
                line.clear();
            } else if (c != '\r') {
                line += char(c);
            }
        }
        if (!line.empty())
            probe.Run(line);
    }
    std::fprintf(out, "done\n");
    std::fclose(out);
    std::fclose(plan);
    return 0;
}
