// AVI export and off-line recording: the worker's pacing (one frame message
// at a time), the stop handshake, the files opened and closed per segment,
// recorder failures, and a real AVI file written through Grenvik.
#include "JpegEncoder.h"
#include "TestSupport.h"
#include "fw_testing.h"
#include "frame_engine_fixture.h"
#include "program_video.h"
#include "show_messages.h"

#include <vfw.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace enginetest {
namespace {

// Fixture for the export and recording tests; its helpers build a small show, start an export and
// pump messages until a run has fully ended, and the fixture's fakes (m_avi, m_recorder,
// m_decoders) record what the engine did.
class FrameExportTest : public EngineFixture {
protected:
    // With the defaults the show is five frames of 8 x 4 pixels: three red in segment one, then
    // two green in segment two. The frame counts are computed before the engine is created from
    // the document.
    void TwoSegments(int first = 3, int second = 2)
    {
        AddView(m_doc.AddSegment(first), CRect(0, 0, 8, 4), { SolidEffect(RGB(255, 0, 0), first) });
        AddView(m_doc.AddSegment(second), CRect(0, 0, 8, 4), { SolidEffect(RGB(0, 255, 0), second) });
        m_doc.CountFrames();
        CreateEngine();
    }
    // Pumps until the run has ended (the engine is back in preview and its
    // worker has left).
    bool RunToEnd()
    {
        // Both conditions are checked, so a test never reads the fakes while the worker may still
        // be running; the second argument bounds the wait, and the helper reports false if the run
        // has not ended by then.
        return fwtest::PumpUntil(
            [this] { return m_engine->GetMode() == ENGINE_MODE_PREVIEW && m_engine->HasPumpExited(); }, 20000);
    }
    void ExportAvi(const CString& path, WPARAM sizeChoice = 0)
    {
        // SendMessage returns only after the engine has handled the message, so the path's address
        // in lParam stays valid for the whole call; wParam carries the size choice, 0 by default.
        m_engine->SendMessage(WM_EXPORT_AVI, sizeChoice, reinterpret_cast<LPARAM>(&path));
    }
};

// A clip of busy 1280 x 720 MJPEG pictures (each takes the decoder a while)
// whose frame i carries clipgen::FrameColour(i) in its top-left corner: the
// export writes each of its frames once, in order, none twice or left out.
TEST_F(FrameExportTest, AviExportOfAVideoWritesEveryPictureOfTheClip)
{
    constexpr int kFrames = 24;
    // The folder and the clip written into it are scoped to this test.
    clipgen::CTempFolder folder(L"engine_export_video");
    const std::wstring path = folder.File(L"numbered.avi");
    {
        // The encoder lives only inside this block, where the clip file is built and written.
        clipgen::CJpegEncoder encoder;
        ASSERT_TRUE(encoder.Ready());
        // One MJPEG stream at the clip's full size; its chunk list starts empty and is filled with
        // one encoded picture per frame below.
        clipgen::AviStream stream { clipgen::StreamKind::Mjpeg, 1280, 720, {} };
        for (int i = 0; i < kFrames; ++i)
            stream.chunks.push_back(encoder.Encode(clipgen::TexturedPicture(1280, 720, i)));
        ASSERT_TRUE(clipgen::WriteFileBytes(path, clipgen::BuildAvi({ stream }, 25)));
    }
    // The project's picture is set smaller than the clip's pictures.
    m_doc.m_settings.m_width = 320;
    m_doc.m_settings.m_height = 180;
    ProgramVideo* video = MediaProgram(MEDIA_VIDEO, path.c_str(), kFrames);
    // The program's frame count matches the clip's, so the segment spans the whole clip.
    AddView(m_doc.AddSegment(kFrames), CRect(0, 0, 320, 180), { video });
    m_doc.CountFrames();
    CreateEngine();
    m_engine->SetDecoders(nullptr); // the video library itself
    // Its own wait for a picture, as users get it, whatever the test run
    // sets for other tests: a picture the decoder gives later than that
    // must still be written.
    const clipgen::CScopedSetting shippedWait(L"LEDSUITE_REELCORE_PICTURE_WAIT_MS", nullptr);

    ExportAvi(L"C:\\out\\clip.avi");
    ASSERT_TRUE(RunToEnd());
    std::vector<int> written;
    // Each entry the fake writer keeps is one 32-bit pixel, unpacked into red, green and blue
    // bytes (0x00FF8000 gives 255, 128, 0) and mapped back to the frame index it was painted with.
    for (DWORD pixel : m_avi.m_frames) {
        written.push_back(clipgen::FrameIndexOf({ static_cast<int>((pixel >> 16) & 0xFF),
            static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF) }));
    }
    // The expected indices are 0 to 23 in order, so a duplicated, skipped or reordered picture
    // makes the two vectors differ.
    std::vector<int> expected;
    for (int i = 0; i < kFrames; ++i)
        expected.push_back(i);
    EXPECT_EQ(expected, written);
}

// Each run that writes every frame (the export and the recording) has a
// video's frame wait for its own picture, within a bound; the live preview's
// forward lets a late picture go.
TEST_F(FrameExportTest, WrittenRunsWaitForEachVideoPicture)
{
    // A three-frame video whose decoder is the fixture's fake, which logs each call it gets.
    AddView(m_doc.AddSegment(3), CRect(0, 0, 8, 4), { MediaProgram(MEDIA_VIDEO, L"clip", 3) });
    m_doc.CountFrames();
    CreateEngine();
    // Each run has a name for failure messages and a starter; both runs go through the same
    // checks.
    const struct {
        const char* run;
        std::function<void()> start;
    } runs[] = {
        { "export", [this] { ExportAvi(L"C:\\out\\clip.avi"); } },
        { "recording", [this] { m_engine->SendMessage(WM_RECORD_OFFLINE, 0, 0); } },
    };
    // Keeps only the log lines that begin with "video forward" (rfind at position 0 is a prefix
    // test), then clears the log so the next call sees only newer calls.
    auto forwards = [this] {
        std::vector<std::string> found;
        for (const std::string& line : m_decoders.m_log) {
            if (line.rfind("video forward", 0) == 0)
                found.push_back(line);
        }
        m_decoders.m_log.clear();
        return found;
    };
    for (const auto& run : runs) {
        // Drops whatever earlier calls left in the log, so the check below sees only this run.
        forwards();
        run.start();
        ASSERT_TRUE(RunToEnd()) << run.run;
        // Each of the three frames must use the waiting form of the call, with the same arguments
        // in both runs.
        EXPECT_EQ(std::vector<std::string>(3, "video forward-wait 7 10000"), forwards()) << run.run;
    }
    // A single preview step forwards the video once, without the waiting form.
    m_engine->StepFrame();
    EXPECT_EQ(std::vector<std::string>({ "video forward 7" }), forwards()) << "the preview";
}

TEST_F(FrameExportTest, AviExportWritesEveryFrameOnce)
{
    TwoSegments();
    ExportAvi(L"C:\\out\\show.avi");
    // The mode has switched before SendMessage returns, while the frames are still being written
    // by the worker.
    EXPECT_EQ(ENGINE_MODE_AVI, m_engine->GetMode());
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(std::vector<std::wstring>({ L"C:\\out\\show.avi" }), m_avi.m_paths);
    // The written size and depth come from the 8 x 4 view at 32 bits per pixel, and the rate is
    // 25.
    EXPECT_EQ(8, m_avi.m_width);
    EXPECT_EQ(4, m_avi.m_height);
    EXPECT_EQ(32, m_avi.m_bits);
    EXPECT_EQ(25, m_avi.m_rate);
    EXPECT_EQ(std::vector<DWORD>({ kRed, kRed, kRed, kGreen, kGreen }), m_avi.m_frames);
    EXPECT_EQ(1, m_avi.m_ends) << "the file is finished when the show ends";
    EXPECT_TRUE(m_canvas.m_frames.empty()) << "nothing goes to the preview";
    EXPECT_FALSE(m_engine->IsPacedForAnimation());
}

TEST_F(FrameExportTest, AviPerSegmentOpensOneFilePerSegment)
{
    TwoSegments();
    // With one file per segment, each segment gets its own numbered file.
    m_doc.m_aviPerSegment = TRUE;
    ExportAvi(L"C:\\out\\show.avi");
    ASSERT_TRUE(RunToEnd());
    // The number goes in front of the extension, two digits, counting segments from 1.
    EXPECT_EQ(std::vector<std::wstring>({ L"C:\\out\\show_01.avi", L"C:\\out\\show_02.avi" }), m_avi.m_paths);
    EXPECT_EQ(2, m_avi.m_ends);
    EXPECT_EQ(5u, m_avi.m_frames.size());
}

TEST_F(FrameExportTest, ExportLongerThanTheShowStillFinishesItsFile)
{
    TwoSegments();
    // Asking for 50 frames of a five-frame show: the run stops at the show's end, and the file is
    // still finished.
    m_doc.m_settings.m_playFrames = 50;
    ExportAvi(L"C:\\out\\long.avi");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(5u, m_avi.m_frames.size());
    EXPECT_EQ(1, m_avi.m_ends);
}

TEST_F(FrameExportTest, AviThroughGrenvikReadsBack)
{
    TwoSegments();
    // The real writer makes a file on disk, which is read back below through the Video for Windows
    // AVIFile API.
    m_engine->SetAviWriter(nullptr); // the library itself
    wchar_t folder[MAX_PATH] {};
    ::GetTempPathW(MAX_PATH, folder);
    const CString path = CString(folder) + L"engine_export.avi";
    ::DeleteFileW(path);
    ExportAvi(path);
    ASSERT_TRUE(RunToEnd());

    ::AVIFileInit();
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIERR_OK, ::AVIFileOpenW(&file, path, OF_READ, nullptr));
    PAVISTREAM stream = nullptr;
    ASSERT_EQ(AVIERR_OK, ::AVIFileGetStream(file, &stream, streamtypeVIDEO, 0));
    AVISTREAMINFOW info {};
    ::AVIStreamInfoW(stream, &info, sizeof(info));
    // Rate divided by scale gives frames per second, e.g. 25 / 1.
    EXPECT_EQ(25u, info.dwRate / info.dwScale);
    ASSERT_EQ(5, ::AVIStreamLength(stream));
    const DWORD expected[] = { kRed, kRed, kRed, kGreen, kGreen };
    for (LONG i = 0; i < 5; ++i) {
        // One frame of 8 x 4 pixels at 32 bits fills this buffer exactly.
        DWORD pixels[8 * 4] {};
        ::AVIStreamRead(stream, i, 1, pixels, sizeof(pixels), nullptr, nullptr);
        // The first and last pixels are compared on their low 24 bits only, leaving out the top
        // byte.
        EXPECT_EQ(expected[i], pixels[0] & 0xFFFFFF) << "frame " << i;
        EXPECT_EQ(expected[i], pixels[31] & 0xFFFFFF) << "frame " << i;
    }
    ::AVIStreamRelease(stream);
    ::AVIFileRelease(file);
    ::AVIFileExit();
    ::DeleteFileW(path);
}

TEST_F(FrameExportTest, RecordingOpensAndClosesAFilePerSegment)
{
    TwoSegments();
    // A hidden window that keeps the progress counts the engine posts to the main window.
    CProgressWindow main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    m_doc.m_mainWindow = main.GetSafeHwnd();
    // These durations reappear in each file's stop line below.
    m_doc.m_segments[0]->m_pSegmentInfo->m_timePlay.m_durationSeconds = 11;
    m_doc.m_segments[1]->m_pSegmentInfo->m_timePlay.m_durationSeconds = 22;
    m_doc.m_segments[1]->m_fourColorMode = 3;
    m_doc.m_segments[1]->m_whiteValue = 9;
    m_doc.m_encryption = TRUE;
    // Every file is handed the project's own layout bytes.
    const std::string layout("QVTNLAYOUT\0 the project's own", 29);
    m_doc.m_settings.m_layoutBytes = layout;
    m_doc.m_settings.m_layoutHeld = true;
    m_engine->SendMessage(WM_RECORD_OFFLINE, 0, 0);
    ASSERT_TRUE(RunToEnd());
    // One copy per file; both segments open a file.
    EXPECT_EQ(std::vector<std::string>({ layout, layout }), m_recorder.m_layouts);
    // Each segment opens a numbered file, and each open is followed by its close.
    const std::vector<std::wstring> expected = {
        L"security 0",
        L"init 1 C:\\offline\\OFF001.arm 25",
        L"stop 11 13 abcd",
        L"security 0",
        L"init 1 C:\\offline\\OFF002.arm 25",
        L"stop 22 13 abcd",
    };
    EXPECT_EQ(expected, m_recorder.m_log);
    EXPECT_EQ(5, m_recorder.m_frames);
    EXPECT_EQ(std::vector<int>({ 0, 3009 }), m_doc.m_fourColor);
    // The progress counts are posted, so they reach the window only once pending messages are
    // pumped.
    fwtest::PumpPending();
    // One count per recorded frame, 1 to 5.
    EXPECT_EQ(std::vector<int>({ 1, 2, 3, 4, 5 }), main.m_progress);
    main.DestroyWindow();
}

TEST_F(FrameExportTest, OneFileRunsEachOpenTheirOwnFile)
{
    TwoSegments();
    // One file for the whole show: its log adds a line carrying the project's colour mode (11) and
    // white value (77).
    m_doc.m_filePerSegment = FALSE;
    m_doc.m_settings.m_colorMode = 11;
    m_doc.m_settings.m_whiteValue = 77;
    // Two runs, one after the other; each must open, and then close, a file of its own.
    for (int run = 0; run < 2; ++run) {
        m_engine->SendMessage(WM_RECORD_OFFLINE, 0, 0);
        ASSERT_TRUE(RunToEnd());
    }
    const std::vector<std::wstring> one = {
        L"security 0",
        L"init 1 C:\\offline\\OFF001.arm 25",
        L"fourcolor 1 11 77",
        L"stop 0 13 none",
    };
    // The expected log is one run's log twice: both runs name their file OFF001.
    std::vector<std::wstring> expected = one;
    expected.insert(expected.end(), one.begin(), one.end());
    EXPECT_EQ(expected, m_recorder.m_log);
}

TEST_F(FrameExportTest, SizeLimitSplitsTheRecording)
{
    AddView(m_doc.AddSegment(2), CRect(0, 0, 8, 4), { SolidEffect(RGB(255, 0, 0), 2) });
    m_doc.CountFrames();
    CreateEngine();
    // With a two-frame show, this limit and this reported size make the recording split into three
    // files, each opened and closed.
    m_doc.m_sizeLimit = 1;
    m_recorder.m_reportedSize = 1024.0;
    m_engine->SendMessage(WM_RECORD_OFFLINE, 0, 0);
    ASSERT_TRUE(RunToEnd());
    const std::vector<std::wstring> expected = {
        L"security 0",
        L"init 1 C:\\offline\\OFF001.arm 25",
        L"stop 0 13 none",
        L"security 0",
        L"init 1 C:\\offline\\OFF002.arm 25",
        L"stop 0 13 none",
        L"security 0",
        L"init 1 C:\\offline\\OFF003.arm 25",
        L"stop 0 13 none",
    };
    EXPECT_EQ(expected, m_recorder.m_log);

    // "No Limit" never splits.
    m_recorder.m_log.clear();
    // 65535 is the "No Limit" value, so even a very large reported size gives one file: three log
    // lines.
    m_doc.m_sizeLimit = 65535;
    m_recorder.m_reportedSize = 1e9;
    m_engine->SendMessage(WM_RECORD_OFFLINE, 0, 0);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(3u, m_recorder.m_log.size());
}

TEST_F(FrameExportTest, RecorderFailureStopsTheRunWithAMessage)
{
    TwoSegments();
    // Opening a file fails, so the run must stop before recording anything.
    m_recorder.m_initResult = -3;
    fwtest::CScriptedUiHost host;
    // The scripted host answers the one expected message box with IDOK; a pending count of 0 below
    // shows the box was raised.
    host.ExpectMessageBox(IDOK, L"HINT 12");
    m_engine->SendMessage(WM_RECORD_OFFLINE, 0, 0);
    ASSERT_TRUE(RunToEnd());
    fwtest::PumpPending();
    EXPECT_EQ(0, m_recorder.m_frames) << "nothing is recorded";
    EXPECT_EQ(0u, host.PendingCount());
    EXPECT_EQ(ENGINE_MODE_PREVIEW, m_engine->GetMode());
}

TEST_F(FrameExportTest, UnbuiltLibraryRecorderIsAFailureToo)
{
    TwoSegments();
    // Without a recorder set, the engine falls back to the library, which must fail the same way
    // as a failing init.
    m_engine->SetRecorder(nullptr); // the controller library itself
    fwtest::CScriptedUiHost host;
    host.ExpectMessageBox(IDOK, L"HINT 12");
    m_engine->SendMessage(WM_RECORD_OFFLINE, 0, 0);
    ASSERT_TRUE(RunToEnd());
    fwtest::PumpPending();
    EXPECT_EQ(0u, host.PendingCount());
    EXPECT_EQ(ENGINE_MODE_PREVIEW, m_engine->GetMode());
}

TEST_F(FrameExportTest, AFailedRecordingIsClosedReportedAndNeverAnnouncedAsDone)
{
    // One row per way a recording can end: the failing frame or close is given as a 0-based index,
    // and -1 means it never fails.
    struct Case {
        const char* name;
        int failFrameAt; // recording of this frame fails
        int failStopAt; // this close fails (0 first file)
        bool filePerSegment;
        // A -1 after the last good count marks the failure; the last row ends with 50, the frame
        // count asked for, so the run is shown as complete.
        std::vector<int> progress; // counts posted to the main window
        bool failed;
        int playFrames = 5;
    };
    const Case cases[] = {
        { "all written", -1, -1, true, { 1, 2, 3, 4, 5 }, false },
        { "one file, all written", -1, -1, false, { 1, 2, 3, 4, 5 }, false },
        { "second frame fails", 1, -1, true, { 1, -1 }, true },
        { "first file cannot be closed", -1, 0, true, { 1, 2, 3, -1 }, true },
        { "last file cannot be closed", -1, 1, true, { 1, 2, 3, 4, -1 }, true },
        { "the one file cannot be closed", -1, 0, false, { 1, 2, 3, 4, -1 }, true },
        // The show ends before the frames asked for: the run is complete.
        { "more frames asked than the show has", -1, -1, true, { 1, 2, 3, 4, 5, 50 }, false, 50 },
    };
    TwoSegments();
    CProgressWindow main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    m_doc.m_mainWindow = main.GetSafeHwnd();
    m_doc.m_sizeLimit = 65535;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case, so its counters and log start empty.
        m_recorder = CFakeRecorder();
        m_recorder.m_failFrameAt = c.failFrameAt;
        m_recorder.m_failStopAt = c.failStopAt;
        m_doc.m_filePerSegment = c.filePerSegment;
        m_doc.m_settings.m_playFrames = c.playFrames;
        main.m_progress.clear();
        fwtest::CScriptedUiHost host;
        if (c.failed)
            host.ExpectMessageBox(IDOK, L"HINT 70");
        m_engine->SendMessage(WM_RECORD_OFFLINE, 0, 0);
        ASSERT_TRUE(RunToEnd());
        fwtest::PumpPending();
        EXPECT_EQ(c.progress, main.m_progress);
        EXPECT_EQ(0u, host.PendingCount());
        // Every file opened was closed.
        int inits = 0;
        int stops = 0;
        for (const std::wstring& line : m_recorder.m_log) {
            inits += line.rfind(L"init ", 0) == 0 ? 1 : 0;
            stops += line.rfind(L"stop ", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(inits, stops);
        EXPECT_EQ(ENGINE_MODE_PREVIEW, m_engine->GetMode());
        EXPECT_TRUE(m_engine->HasPumpExited());
    }
}

TEST_F(FrameExportTest, AFailedAviWriteEndsTheFileAndTellsTheUser)
{
    // failWriteAt is a 0-based frame index, -1 for none; "ends" is how many times the file is
    // finished.
    struct Case {
        const char* name;
        int initResult;
        int failWriteAt;
        int endResult;
        size_t framesWritten;
        int ends;
        bool failed;
    };
    const Case cases[] = {
        { "all written", 0, -1, 0, 5, 1, false },
        { "cannot start", -1, -1, 0, 0, 0, true },
        { "third frame fails", 0, 2, 0, 2, 1, true },
        { "cannot finish", 0, -1, -1, 5, 1, true },
    };
    TwoSegments();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh writer for each case, so its counts start at zero.
        m_avi = CFakeAviWriter();
        m_avi.m_initResult = c.initResult;
        m_avi.m_failWriteAt = c.failWriteAt;
        m_avi.m_endResult = c.endResult;
        fwtest::CScriptedUiHost host;
        if (c.failed)
            host.ExpectMessageBox(IDOK, L"HINT 71");
        ExportAvi(L"C:\\out\\show.avi");
        ASSERT_TRUE(RunToEnd());
        fwtest::PumpPending();
        EXPECT_EQ(c.framesWritten, m_avi.m_frames.size());
        EXPECT_EQ(c.ends, m_avi.m_ends) << "a started file is ended once";
        EXPECT_EQ(0u, host.PendingCount());
    }
}

TEST_F(FrameExportTest, TheAviNameLosesItsExtensionAtTheDot)
{
    struct Case {
        LPCWSTR typed;
        LPCWSTR file;
        LPCWSTR folder;
        LPCWSTR base;
    };
    // Only a final ".avi" (in any case) counts as the extension: "night.show" gets ".avi" added
    // and keeps "night.show" as its base.
    for (const Case& c : { Case { L"C:\\out\\show.avi", L"C:\\out\\show.avi", L"C:\\out", L"show" },
             Case { L"C:\\out\\Show.AVI", L"C:\\out\\Show.AVI", L"C:\\out", L"Show" },
             Case { L"C:\\out\\ab", L"C:\\out\\ab.avi", L"C:\\out", L"ab" },
             Case { L"C:\\out\\v1.2.avi", L"C:\\out\\v1.2.avi", L"C:\\out", L"v1.2" },
             Case { L"C:\\out\\night.show", L"C:\\out\\night.show.avi", L"C:\\out", L"night.show" } }) {
        CString file = c.typed;
        CString folder;
        CString base;
        // The typed name is changed in place, and the folder and base are filled in.
        SplitAviPath(file, folder, base);
        EXPECT_EQ(file, CString(c.file)) << c.typed;
        EXPECT_EQ(folder, CString(c.folder)) << c.typed;
        EXPECT_EQ(base, CString(c.base)) << c.typed;
    }
    // One file per segment of a name typed without an extension.
    TwoSegments();
    m_doc.m_aviPerSegment = TRUE;
    ExportAvi(L"C:\\out\\ab");
    ASSERT_TRUE(RunToEnd());
    // A name typed without an extension still gets numbered per-segment files with ".avi" added.
    EXPECT_EQ(std::vector<std::wstring>({ L"C:\\out\\ab_01.avi", L"C:\\out\\ab_02.avi" }), m_avi.m_paths);
}

TEST_F(FrameExportTest, DestroyingTheEngineEndsARunningRecording)
{
    // A 100000-frame segment keeps the recording running while the engine is destroyed.
    AddView(m_doc.AddSegment(100000), CRect(0, 0, 8, 4), { SolidEffect(RGB(255, 0, 0), 100) });
    m_doc.CountFrames();
    CreateEngine();
    m_engine->SendMessage(WM_RECORD_OFFLINE, 0, 0);
    ASSERT_TRUE(fwtest::PumpUntil([this] { return m_recorder.m_frames > 0; }, 5000));
    m_engine->DestroyWindow();
    // The worker has already left by the time DestroyWindow returns.
    EXPECT_TRUE(m_engine->HasPumpExited());
    EXPECT_EQ(ENGINE_MODE_PREVIEW, m_engine->GetMode());
    ASSERT_FALSE(m_recorder.m_log.empty());
    EXPECT_EQ(m_recorder.m_log.back().rfind(L"stop ", 0), 0u) << "the open file is closed";
    // Frames still queued for the destroyed engine record nothing when pumped.
    const int frames = m_recorder.m_frames;
    fwtest::PumpPending();
    EXPECT_EQ(frames, m_recorder.m_frames);
}

TEST_F(FrameExportTest, StopRequestsEndTheWorkerWithoutDeadlock)
{
    AddView(m_doc.AddSegment(100000), CRect(0, 0, 8, 4), { SolidEffect(RGB(255, 0, 0), 100) });
    m_doc.CountFrames();
    CreateEngine();
    // wParam 1 asks to stop and 0 starts a recording.
    m_engine->SendMessage(WM_RECORD_OFFLINE, 1, 0); // outside a recording: nothing
    EXPECT_EQ(ENGINE_MODE_PREVIEW, m_engine->GetMode());
    // Thirty quick start-stop cycles: odd runs stop after a frame is recorded, even runs stop at
    // once, so both orders of the stop handshake are exercised.
    for (int run = 0; run < 30; ++run) {
        m_engine->SendMessage(WM_RECORD_OFFLINE, 0, 0);
        if (run % 2 == 1)
            fwtest::PumpUntil([this] { return m_recorder.m_frames > 0; }, 2000);
        m_engine->SendMessage(WM_RECORD_OFFLINE, 1, 0);
        // The stop is synchronous: when SendMessage returns, the worker has exited and the engine
        // is back in preview.
        EXPECT_TRUE(m_engine->HasPumpExited()) << "run " << run;
        EXPECT_EQ(ENGINE_MODE_PREVIEW, m_engine->GetMode());
    }
    // A frame message still queued after the stop renders nothing.
    const int frames = m_recorder.m_frames;
    fwtest::PumpPending();
    EXPECT_EQ(frames, m_recorder.m_frames);
    EXPECT_TRUE(TakeFramesShown().empty());
}

TEST_F(FrameExportTest, QuittingARecordingClosesItsOpenFile)
{
    AddView(m_doc.AddSegment(100000), CRect(0, 0, 8, 4), { SolidEffect(RGB(255, 0, 0), 100) });
    m_doc.CountFrames();
    CreateEngine();
    m_engine->SendMessage(WM_RECORD_OFFLINE, 0, 0);
    ASSERT_TRUE(fwtest::PumpUntil([this] { return m_recorder.m_frames > 0; }, 5000));
    m_engine->SendMessage(WM_RECORD_OFFLINE, 1, 0);
    ASSERT_FALSE(m_recorder.m_log.empty());
    int inits = 0;
    for (const std::wstring& line : m_recorder.m_log)
        inits += line.rfind(L"init ", 0) == 0 ? 1 : 0;
    // Stopping partway leaves exactly one file opened, and the last call closes it.
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(m_recorder.m_log.back().rfind(L"stop ", 0), 0u) << "the open file is closed";
    EXPECT_EQ(ENGINE_MODE_PREVIEW, m_engine->GetMode());
}

// The worker reads nothing of the project: a program that the preview drew
// last and that was freed before the next export (the project replaced in
// between) is never touched again. The program lives in pages of its own,
// released after it was drawn, so that any later read of it faults.
TEST_F(FrameExportTest, TheWorkerNeverReadsAProgramFreedBeforeTheExport)
{
    // The program gets whole pages of its own, so it can be released below and any later access to
    // it faults.
    void* pages = ::VirtualAlloc(nullptr, sizeof(ProgramVideo), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    ASSERT_NE(pages, nullptr);
    auto* animation = new (pages) ProgramVideo;
    animation->m_mediaKind = MEDIA_SWF;
    animation->m_filePath = L"C:\\media\\spin.swf";
    animation->m_orgFrames = 3;
    animation->m_startFrame = 1;
    animation->m_endFrame = 3;
    ProgramView* view = AddView(m_doc.AddSegment(3), CRect(0, 0, 8, 4), { animation });
    m_doc.CountFrames();
    CreateEngine();
    m_engine->SeekToFrame(0);
    EXPECT_TRUE(m_engine->IsPacedForAnimation()) << "the preview drew the animation";

    // The view no longer lists the program, so the project no longer reaches it.
    view->m_programs.RemoveAll();
    // The destructor is called by hand because the object was placed with placement new; the pages
    // are then freed.
    animation->~ProgramVideo();
    ASSERT_TRUE(::VirtualFree(pages, 0, MEM_RELEASE));
    m_engine->StopPlay();

    // Three exports of the three-frame show give nine frames written and three files ended.
    for (int run = 0; run < 3; ++run) {
        ExportAvi(L"C:\\out\\after.avi");
        ASSERT_TRUE(RunToEnd()) << run;
        EXPECT_FALSE(m_engine->IsPacedForAnimation());
    }
    EXPECT_EQ(9u, m_avi.m_frames.size());
    EXPECT_EQ(3, m_avi.m_ends);
}

TEST_F(FrameExportTest, WorkerKeepsOneFrameMessageInFlight)
{
    AddView(m_doc.AddSegment(100000), CRect(0, 0, 8, 4), { SolidEffect(RGB(255, 0, 0), 100) });
    m_doc.CountFrames();
    CreateEngine();
    m_engine->SendMessage(WM_RECORD_OFFLINE, 0, 0);
    // Without the message loop no frame is rendered, so the worker posts one
    // message and waits.
    ::Sleep(200);
    MSG msg;
    int queued = 0;
    // The filter removes only WM_NEXT_FRAME messages for the engine's window, counting them.
    while (::PeekMessageW(&msg, m_engine->GetSafeHwnd(), WM_NEXT_FRAME, WM_NEXT_FRAME, PM_REMOVE))
        ++queued;
    EXPECT_EQ(1, queued);
    // Handling one frame message records one frame, after which the worker posts exactly one more.
    m_engine->SendMessage(WM_NEXT_FRAME, 0, 0);
    ::Sleep(200);
    queued = 0;
    while (::PeekMessageW(&msg, m_engine->GetSafeHwnd(), WM_NEXT_FRAME, WM_NEXT_FRAME, PM_REMOVE))
        ++queued;
    EXPECT_EQ(1, queued);
    EXPECT_EQ(1, m_recorder.m_frames);
    m_engine->SendMessage(WM_RECORD_OFFLINE, 1, 0);
    EXPECT_TRUE(m_engine->HasPumpExited());
}

} // namespace
} // namespace enginetest

namespace enginetest {
namespace {

// An export dialog that the user closes at once with the given result.
class CClosedExportDialog : public CAviExportDialog {
public:
    // Stands in for the export dialog: RunModal returns the given result without showing anything,
    // there is no window, and progress calls do nothing.
    explicit CClosedExportDialog(INT_PTR result)
        : m_result(result)
    {
    }
    INT_PTR RunModal() override { return m_result; }
    HWND GetSafeHwnd() const override { return nullptr; }
    void BeginProgress(int) override { }
    BOOL StepProgress(int) override { return FALSE; }

private:
    INT_PTR m_result;
};

TEST_F(FrameExportTest, ACancelledExportDialogDoesNotBlockTheNextExport)
{
    TwoSegments();
    int made = 0;
    // The factory is called once per export request; the first dialog returns 2 (IDCANCEL), the
    // later ones 1 (IDOK).
    m_engine->SetExportDialogFactory([&made](CCanvasContainer*, CEngineDocument*) -> CAviExportDialog* {
        ++made;
        return new CClosedExportDialog(made == 1 ? 2 : 1);
    });
    // With no path in lParam, each send builds a dialog through the factory, as the count of 2
    // below shows.
    m_engine->SendMessage(WM_EXPORT_AVI, 0, 0);
    m_engine->SendMessage(WM_EXPORT_AVI, 0, 0);
    EXPECT_EQ(2, made);
    // Neither send leaves the engine out of preview.
    EXPECT_EQ(ENGINE_MODE_PREVIEW, m_engine->GetMode());
}

} // namespace
} // namespace enginetest
