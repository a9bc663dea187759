// Fakes and builders of the frame engine tests.
#include "frame_engine_fixture.h"

#include "Corvane.h"
#include "drawing_helpers.h"
#include "show_messages.h"

#include <sstream>

namespace enginetest {

namespace {

// Reads a pixel through GDI, which gives a COLORREF laid out 0x00BBGGRR, and repacks it as
// 0x00RRGGBB so it compares directly with kRed and kGreen; pure red, RGB(255, 0, 0) = 0x0000FF,
// comes back as 0xFF0000.
DWORD PixelAt(HDC dc, CPoint at)
{
    const COLORREF c = ::GetPixel(dc, at.x, at.y);
    return (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) | GetBValue(c);
}

// Converts wide text through CStringA so paths can go into the std::string decoder log.
std::string Narrow(LPCWSTR text)
{
    return std::string(CStringA(text).GetString());
}

} // namespace

// The project and preview settings get the same 8 x 4 frame at 25 frames a second, so the engine
// sees the same size whichever list GetActiveSettings picks.
CFakeDocument::CFakeDocument()
{
    m_settings.m_width = 8;
    m_settings.m_height = 4;
    m_settings.m_frameRate = 25;
    m_previewSettings.m_width = 8;
    m_previewSettings.m_height = 4;
    m_previewSettings.m_frameRate = 25;
}

CFakeDocument::~CFakeDocument()
{
    // Only the project list's views have their program and blend buffers released here; both
    // segment lists are then freed.
    for (INT_PTR s = 0; s < m_segments.GetSize(); ++s) {
        for (INT_PTR v = 0; v < m_segments[s]->m_views.GetSize(); ++v) {
            ReleaseDibBuffer(m_segments[s]->m_views[v]->m_programBuffer);
            ReleaseDibBuffer(m_segments[s]->m_views[v]->m_blendBuffer);
        }
    }
    FreeSegments(m_segments);
    FreeSegments(m_previewSegments);
}

// Answers "section key" instead of looking up text, so a test can match what the engine asked for:
// section L"Menu" with key 3 gives L"Menu 3".
CString CFakeDocument::GetLangText(LPCTSTR section, int key)
{
    CString text;
    text.Format(L"%s %d", section, key);
    return text;
}

QvSegmentGourp* CFakeDocument::AddSegment(int totalFrames)
{
    auto* segment = new QvSegmentGourp;
    // Numbers are 1-based in the order of adding: the third segment added gets 3, and AddView
    // passes that number on to its views.
    segment->m_pSegmentInfo->m_number = static_cast<int>(m_segments.GetSize()) + 1;
    segment->m_pSegmentInfo->m_totalFrames = totalFrames;
    m_segments.Add(segment);
    return segment;
}

// Only the project list is summed, into both the total and the play frames; segments of 100 and 50
// frames give 150. Call it after adding segments and before CreateEngine, as EngineRig does.
void CFakeDocument::CountFrames()
{
    int total = 0;
    for (INT_PTR s = 0; s < m_segments.GetSize(); ++s)
        total += m_segments[s]->m_pSegmentInfo->m_totalFrames;
    m_settings.m_totalFrames = total;
    m_settings.m_playFrames = total;
}

ProgramView* AddView(QvSegmentGourp* segment, const CRect& rect, std::initializer_list<Program*> programs)
{
    auto* view = new ProgramView;
    // The view number is the count of views before this one plus 1.
    view->InitNewView(segment->m_pSegmentInfo->m_number, static_cast<int>(segment->m_views.GetSize()) + 1, 1, 1);
    view->m_projectRect = rect;
    int frames = 0;
    for (Program* program : programs) {
        view->m_programs.Add(program);
        // Each program's frames are counted as an inclusive range, so start and end must be set
        // before the call: programs over 1..100 and 1..50 give the view 150 frames.
        frames += program->m_endFrame - program->m_startFrame + 1;
    }
    view->m_frames = frames;
    segment->m_views.Add(view);
    return view;
}

ProgramColorEffect* SolidEffect(COLORREF colour, int frames)
{
    auto* effect = new ProgramColorEffect;
    effect->m_style = 0;
    effect->m_orgFrames = frames;
    effect->m_startFrame = 1;
    // The end frame equals the length, so AddView counts exactly `frames` for this program.
    effect->m_endFrame = frames;
    auto* colours = new ColorTemplate;
    colours->m_changeMode = ColorTemplate::CHANGE_SOLID;
    colours->m_colors.Add(colour);
    effect->m_templates.Add(colours);
    return effect;
}

ProgramVideo* MediaProgram(int mediaKind, const CString& path, int frames)
{
    auto* video = new ProgramVideo;
    video->m_mediaKind = mediaKind;
    video->m_filePath = path;
    video->m_orgFrames = frames;
    video->m_startFrame = 1;
    video->m_endFrame = frames;
    return video;
}

int CFakeAviWriter::Init(LPCWSTR path, int width, int height, int bits, int framesPerSecond)
{
    // Every call adds its path, so a run that opens several files leaves them in order;
    // m_initResult lets a test make the open fail.
    m_paths.push_back(path);
    m_width = width;
    m_height = height;
    m_bits = bits;
    m_rate = framesPerSecond;
    return m_initResult;
}

int CFakeAviWriter::WriteFrameDC(HDC dc)
{
    // A failing write stores nothing, so the size stays at m_failWriteAt and every later write
    // fails too: with 2, the third and all later writes return -1 and m_frames keeps two pixels.
    if (static_cast<int>(m_frames.size()) == m_failWriteAt)
        return -1;
    m_frames.push_back(PixelAt(dc, CPoint(0, 0)));
    return 0;
}

int CFakeAviWriter::End()
{
    ++m_ends;
    return m_endResult;
}

int CFakeRecorder::SetSecurityFlag(int flag)
{
    m_log.push_back(L"security " + std::to_wstring(flag));
    return flag;
}

int CFakeRecorder::SetFourColor(int screen, int mode, int whiteValue)
{
    m_log.push_back(
        L"fourcolor " + std::to_wstring(screen) + L" " + std::to_wstring(mode) + L" " + std::to_wstring(whiteValue));
    return 0;
}

int CFakeRecorder::RecordingInit(int screen, LPCWSTR path, unsigned framesPerSecond)
{
    m_log.push_back(L"init " + std::to_wstring(screen) + L" " + path + L" " + std::to_wstring(framesPerSecond));
    return m_initResult;
}

int CFakeRecorder::RecordingFrameDC(HDC, int, int, int, double* sizeMiB)
{
    // m_frames counts only frames that succeeded, so once it equals m_failFrameAt every later
    // frame also fails.
    if (m_frames == m_failFrameAt) {
        m_log.push_back(L"frame failed");
        return -3;
    }
    ++m_frames;
    *sizeMiB = m_reportedSize;
    return 0;
}

int CFakeRecorder::RecordingSetLayout(const std::string& layout)
{
    m_layouts.push_back(layout);
    return 0;
}

int CFakeRecorder::RecordingStop(const RecordingSettings& settings)
{
    std::wstring line = L"stop " + std::to_wstring(settings.playSeconds) + L" " + std::to_wstring(settings.slotCount);
    // The password is shown as its first four bytes, each widened to one character; a null
    // password shows as "none".
    line += settings.password != nullptr ? L" " + std::wstring(settings.password, settings.password + 4) : L" none";
    m_log.push_back(line);
    // m_stops counts every close, failing ones included, so only the close numbered m_failStopAt
    // fails: with 1, the second close fails and the third succeeds.
    return m_stops++ == m_failStopAt ? -3 : 0;
}

int CFakeDecoders::VideoOpen(
    LPCWSTR path, HDC, int x, int y, int width, int height, int cropLeft, int cropTop, int cropRight, int cropBottom)
{
    std::ostringstream line;
    line << "video open " << Narrow(path) << " " << x << "," << y << "," << width << "," << height << " " << cropLeft
         << "," << cropTop << "," << cropRight << "," << cropBottom;
    Log(line.str());
    // Opening restarts the frame count; m_openResult, 7 by default, is the handle the engine gets
    // back.
    m_videoFrame = 0;
    return m_openResult;
}
void CFakeDecoders::VideoClose(int handle)
{
    Log("video close " + std::to_string(handle));
}
void CFakeDecoders::VideoForward(int handle)
{
    ++m_videoFrame;
    Log("video forward " + std::to_string(handle));
}
void CFakeDecoders::VideoForwardWait(int handle, int timeoutMs)
{
    ++m_videoFrame;
    Log("video forward-wait " + std::to_string(handle) + " " + std::to_string(timeoutMs));
}
void CFakeDecoders::VideoSeekTo(int handle, int frame, BOOL draw)
{
    // After a seek the frame before the one sought is current: seeking to 10 makes VideoGetFrame
    // answer 9 until a forward moves it to 10.
    m_videoFrame = frame - 1;
    Log("video seek " + std::to_string(handle) + " " + std::to_string(frame) + " " + std::to_string(draw));
}
int CFakeDecoders::VideoGetFrame(int)
{
    return m_videoFrame;
}
bool CFakeDecoders::VideoShowFrame(int handle, int frame, HWND notify, UINT)
{
    // When showing fails, the current frame stays one short of the frame asked for.
    m_videoFrame = m_showFrameResult ? frame : frame - 1;
    Log("video show " + std::to_string(handle) + " " + std::to_string(frame) + (notify != nullptr ? " notify" : ""));
    return m_showFrameResult;
}
int CFakeDecoders::SwfOpen(LPCWSTR path, HDC, int, int, int width, int height)
{
    Log("swf open " + Narrow(path) + " " + std::to_string(width) + "x" + std::to_string(height));
    return m_openResult;
}
void CFakeDecoders::SwfSeekTo(int handle, int frame)
{
    Log("swf seek " + std::to_string(handle) + " " + std::to_string(frame));
}
void CFakeDecoders::SwfForward(int handle)
{
    Log("swf forward " + std::to_string(handle));
}
void CFakeDecoders::SwfClose(int handle)
{
    Log("swf close " + std::to_string(handle));
}
void CFakeDecoders::SwfClearEnv()
{
    Log("swf clear");
}
int CFakeDecoders::TolOpen(LPCWSTR path, HDC, int, int, int width, int height)
{
    Log("tol open " + Narrow(path) + " " + std::to_string(width) + "x" + std::to_string(height));
    return m_openResult;
}
void CFakeDecoders::TolSeekTo(int handle, int frame)
{
    Log("tol seek " + std::to_string(handle) + " " + std::to_string(frame));
}
void CFakeDecoders::TolForward(int handle)
{
    Log("tol forward " + std::to_string(handle));
}
void CFakeDecoders::TolClose(int handle)
{
    Log("tol close " + std::to_string(handle));
}

void CFakeCanvas::SetFrame(CDC* image, int, int)
{
    // Frames without an image are not recorded, but they still hold the engine for m_holdMs.
    if (image != nullptr)
        m_frames.push_back(PixelAt(image->GetSafeHdc(), m_watched));
    if (m_holdMs > 0)
        ::Sleep(m_holdMs);
}

void EngineFixture::SetUp()
{
    // The host has no WS_VISIBLE, so it stays hidden; it is the engine's parent and the window
    // TakeFramesShown reads messages for.
    ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"engine host", WS_POPUP, 0, 0, 320, 200, nullptr, nullptr));
}

void EngineFixture::TearDown()
{
    // The engine window is destroyed before the object is deleted, and the host last; if
    // CreateEngine never ran, m_engine is null and only the host is destroyed.
    if (m_engine != nullptr) {
        m_engine->DestroyWindow();
        delete m_engine;
        m_engine = nullptr;
    }
    m_host.DestroyWindow();
}

void EngineFixture::CreateEngine()
{
    m_engine = new CCanvasContainer;
    // The fakes are wired before Create so that the work done during Create and
    // RebuildFrameBuffers reaches them.
    m_engine->SetDocument(&m_doc);
    m_engine->SetCanvas(&m_canvas);
    m_engine->SetAviWriter(&m_avi);
    m_engine->SetRecorder(&m_recorder);
    m_engine->SetDecoders(&m_decoders);
    ASSERT_TRUE(m_engine->Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 200), &m_host, 100));
    m_engine->RebuildFrameBuffers();
    ASSERT_NE(nullptr, m_engine->GetOutputDC());
    // Frame-shown messages and canvas frames queued during setup are dropped, so a test counts
    // only its own frames.
    TakeFramesShown();
    m_canvas.m_frames.clear(); // the relayout's hand-over of the empty image
}

DWORD EngineFixture::OutputPixel(int x, int y) const
{
    ::GdiFlush();
    const DWORD* bits = m_engine->GetOutputBits();
    const int w = m_engine->GetFrameWidth();
    const int h = m_engine->GetFrameHeight();
    // The output rows are stored bottom-up, so y is flipped: with a height of 4, y 0 reads the
    // last stored row. The mask drops the top byte.
    return bits[static_cast<size_t>(h - 1 - y) * w + x] & 0xFFFFFF;
}

std::vector<int> EngineFixture::TakeFramesShown()
{
    std::vector<int> frames;
    MSG msg;
    // Only WM_FRAME_SHOWN messages for the host are removed; any other message stays queued.
    while (::PeekMessageW(&msg, m_host.GetSafeHwnd(), WM_FRAME_SHOWN, WM_FRAME_SHOWN, PM_REMOVE))
        frames.push_back(static_cast<int>(msg.wParam));
    return frames;
}

} // namespace enginetest
